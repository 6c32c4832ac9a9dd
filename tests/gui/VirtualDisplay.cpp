#include "tests/gui/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace quarn_test {

namespace {

using Clock = std::chrono::steady_clock;

// How long the server and the window manager may take to come up on a loaded machine.
constexpr auto kStartLimit = std::chrono::seconds(30);
// How long they may take to end before they are killed.
constexpr auto kEndLimit = std::chrono::seconds(5);

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Starts a program with an argument vector (no shell): standard input from the null device,
// output into `log`, and the descriptor `keep` (when >= 0) left open in it. It is sent
// SIGTERM when this process ends, however it ends, so that no server outlives its test.
pid_t StartChild(std::vector<std::string> argv, std::vector<std::string> env, const std::string& log,
                 int keep) {
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const std::vector<char*> args = Pointers(argv);
    const std::vector<char*> envp = Pointers(env);
    const pid_t parent = getpid();
    pid_t pid = -1;
    if (null >= 0 && out >= 0)
        pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        dup2(null, 0);
        dup2(out, 1);
        dup2(out, 2);
        if (keep >= 0)
            fcntl(keep, F_SETFD, 0);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    if (null >= 0)
        close(null);
    if (out >= 0)
        close(out);
    return pid;
}

// Whether the child has ended (and is reaped).
bool Ended(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void End(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto limit = Clock::now() + kEndLimit;
    while (!Ended(pid)) {
        if (Clock::now() > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
}

std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& change : changes)
            replaced = replaced || entry.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

std::string Located(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return dir + "/" + program;
    return program;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-x-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error_ = "cannot make a folder for the X server";
        return;
    }
    folder_ = pattern;
    authority_ = folder_ + "/Xauthority";
    if (!WriteAuthority()) {
        error_ = "cannot write " + authority_;
        return;
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error_ = "cannot make a pipe";
        return;
    }
    // The server picks the first free display number, takes it by its lock file (so that two
    // servers started at once never share one) and writes it to `ready` once it accepts
    // clients.
    server_ = StartChild({Located("Xvfb"), "-displayfd", std::to_string(ready[1]), "-screen", "0",
                          "1280x1024x24", "-nolisten", "tcp", "-auth", authority_},
                         Environment({}), folder_ + "/server.log", ready[1]);
    close(ready[1]);
    std::string number;
    const auto limit = Clock::now() + kStartLimit;
    while (server_ > 0 && (number.empty() || number.back() != '\n')) {
        pollfd p{ready[0], POLLIN, 0};
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count());
        char c[16];
        const ssize_t n = left > 0 && poll(&p, 1, left) > 0 ? read(ready[0], c, sizeof c) : 0;
        if (n <= 0)
            break;
        number.append(c, std::size_t(n));
    }
    close(ready[0]);
    if (number.empty() || number.back() != '\n') {
        error_ = server_ > 0 ? "Xvfb did not come up: " + ServerLog() : "cannot start Xvfb";
        End(server_);
        return;
    }
    number.pop_back();
    name_ = ":" + number;
    // The programs the test starts take the display from the environment, as under a desktop.
    setenv("DISPLAY", name_.c_str(), 1);
    setenv("XAUTHORITY", authority_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    StopWindowManager();
    End(server_);
    if (!name_.empty()) {
        unsetenv("DISPLAY");
        unsetenv("XAUTHORITY");
    }
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

bool VirtualDisplay::WriteAuthority() {
    // One entry that the server takes as its only key and every client of any display finds:
    // family "wild", no address, no display number, the cookie of the usual protocol.
    unsigned char cookie[16];
    if (getrandom(cookie, sizeof cookie, 0) != ssize_t(sizeof cookie))
        return false;
    std::string entry;
    const auto field = [&entry](const std::string& bytes) {
        entry += char(bytes.size() >> 8);
        entry += char(bytes.size() & 0xff);
        entry += bytes;
    };
    entry += "\xff\xff";
    field("");
    field("");
    field("MIT-MAGIC-COOKIE-1");
    field(std::string(reinterpret_cast<const char*>(cookie), sizeof cookie));
    const int fd = open(authority_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = write(fd, entry.data(), entry.size()) == ssize_t(entry.size());
    return close(fd) == 0 && written;
}

std::string VirtualDisplay::ServerLog() const {
    std::ifstream in(folder_ + "/server.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool VirtualDisplay::StartWindowManager() {
    if (manager_ > 0)
        return true;
    if (!Running())
        return false;
    // Its settings are the system's; what it would keep of its own stays in the private folder.
    manager_ = StartChild({Located("openbox"), "--sm-disable"},
                          Environment({"XDG_CONFIG_HOME=" + folder_, "XDG_CACHE_HOME=" + folder_,
                                       "XDG_DATA_HOME=" + folder_}),
                          folder_ + "/manager.log", -1);
    if (manager_ <= 0) {
        error_ = "cannot start openbox";
        return false;
    }
    if (!WaitForWindowManager()) {
        std::ifstream in(folder_ + "/manager.log");
        std::ostringstream log;
        log << in.rdbuf();
        error_ = "openbox did not come up: " + log.str();
        End(manager_);
        return false;
    }
    return true;
}

bool VirtualDisplay::WaitForWindowManager() {
    Display* display = XOpenDisplay(name_.c_str());
    if (!display)
        return false;
    // A window manager announces itself on the root window once it has taken the screen
    // over; windows mapped from then on are its to place.
    bool ready = false;
    const auto limit = Clock::now() + kStartLimit;
    while (!ready && Clock::now() < limit) {
        if (Ended(manager_)) {
            manager_ = -1;
            break;
        }
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ready = check != None &&
                XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                   &format, &count, &after, &data) == Success &&
                type == XA_WINDOW && count == 1;
        if (data)
            XFree(data);
        if (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(display);
    return ready;
}

void VirtualDisplay::StopWindowManager() { End(manager_); }

bool VirtualDisplay::CentrePointer() {
    Display* display = XOpenDisplay(name_.c_str());
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    XWarpPointer(display, None, RootWindow(display, screen), 0, 0, 0, 0, DisplayWidth(display, screen) / 2,
                 DisplayHeight(display, screen) / 2);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace quarn_test
