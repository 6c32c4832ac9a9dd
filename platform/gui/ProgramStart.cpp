#include "platform/gui/ProgramStart.h"

#include <csignal>

#include <wx/init.h>

namespace quarn::gui {

namespace {

std::vector<std::string>& Arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

bool IsAscii(const char* text) {
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    return true;
}

}  // namespace

int RunWindowProgram(int argc, char** argv) {
    std::vector<std::string>& arguments = Arguments();
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    // The write then fails with EFBIG, which the writers report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The toolkit's options are plain ASCII; an argument beyond it is a name only the program
    // reads, and the toolkit would warn that it drops it.
    std::vector<char*> shown;
    for (int i = 0; i < argc; ++i)
        if (i == 0 || IsAscii(argv[i])) shown.push_back(argv[i]);
    int count = static_cast<int>(shown.size());
    shown.push_back(nullptr);
    return wxEntry(count, shown.data());
}

std::vector<std::string> ProgramArguments(const wxAppConsole& app) {
    // The toolkit's arguments are those it was shown, less its own options, in their order.
    std::vector<std::string> left;
    for (int i = 1; i < app.argc; ++i) left.push_back(app.argv[i].utf8_string());
    std::vector<std::string> arguments;
    std::size_t next = 0;
    for (const std::string& given : Arguments()) {
        if (!IsAscii(given.c_str())) {
            arguments.push_back(given);
        } else if (next < left.size() && left[next] == given) {
            arguments.push_back(given);
            ++next;
        }
    }
    return arguments;
}

}  // namespace quarn::gui
