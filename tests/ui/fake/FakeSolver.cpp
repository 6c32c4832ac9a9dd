// Stands in for a solver or the viewer in the launch tests: it appends to the file named by
// QUARN_FAKE_RECORD how it was started (arguments, working folder, open descriptors, what
// standard input gives, its parent's working folder and how many of its parent's children
// are left unreaped), writes one line to standard output and one to standard
// error, then waits while the file named by QUARN_FAKE_HOLD is missing, and exits with
// QUARN_FAKE_EXIT (0 when unset).
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string Target(const std::string& link) {
    char buffer[4096];
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    return n < 0 ? std::string("?") : std::string(buffer, static_cast<std::size_t>(n));
}

// Children of `parent` that ended and were never waited for.
int ZombieChildren(pid_t parent) {
    int count = 0;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
                continue;
            std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
            std::string line;
            std::getline(stat, line);
            // pid (name) state ppid ...: the name may hold blanks and parentheses.
            const std::size_t close = line.rfind(')');
            if (close == std::string::npos)
                continue;
            char state = 0;
            long ppid = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 &&
                ppid == parent && state == 'Z')
                ++count;
        }
        closedir(proc);
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    std::string record = "pid=" + std::to_string(getpid()) + "\n";
    record += "argc=" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i)
        record += "argv" + std::to_string(i) + "=" + argv[i] + "\n";
    char folder[4096];
    record += std::string("cwd=") + (getcwd(folder, sizeof folder) ? folder : "?") + "\n";
    const std::string parent = "/proc/" + std::to_string(getppid());
    record += "parentcwd=" + Target(parent + "/cwd") + "\n";
    record += "zombies=" + std::to_string(ZombieChildren(getppid())) + "\n";

    // The descriptors open now, other than the one that lists them.
    std::string descriptors;
    if (DIR* dir = opendir("/proc/self/fd")) {
        const int own = dirfd(dir);
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
                continue;
            descriptors += std::string(descriptors.empty() ? "" : ",") + entry->d_name;
            record += std::string("fd") + entry->d_name + "=" +
                      Target(std::string("/proc/self/fd/") + entry->d_name) + "\n";
        }
        closedir(dir);
    }
    record += "fds=" + descriptors + "\n";

    char byte;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    record += std::string("stdin=") +
              (got == 0 ? "eof" : got > 0 ? "data" : std::string("error ") + std::strerror(errno)) +
              "\n";

    if (const char* path = std::getenv("QUARN_FAKE_RECORD")) {
        std::ofstream out(path, std::ios::app);
        out << record << "end\n";
    }
    std::printf("standard output of %s\n", argv[0]);
    std::fflush(stdout);
    std::fprintf(stderr, "standard error of %s\n", argv[0]);

    if (const char* hold = std::getenv("QUARN_FAKE_HOLD")) {
        for (int i = 0; i < 6000 && access(hold, F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const char* status = std::getenv("QUARN_FAKE_EXIT");
    return status ? std::atoi(status) : 0;
}
