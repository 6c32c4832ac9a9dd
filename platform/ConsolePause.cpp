/*
 * Waits for one key on a terminal, with the terminal put into and back out of single-key input.
 */
#include "platform/ConsolePause.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace quarn::platform {

void ConsolePause() {
    if (!isatty(STDIN_FILENO)) return;
    std::fputs("Press any key to continue . . . ", stdout);
    std::fflush(stdout);

    termios saved{};
    bool raw = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (raw) {
        termios t = saved;
        // Turning off canonical mode and echo, with VMIN 1 and VTIME 0, makes read return after
        // the first byte, with no Enter needed and no echo.
        t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        raw = tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0;
    }
    char c;
    ssize_t ignored = read(STDIN_FILENO, &c, 1);
    (void)ignored;
    // The settings are restored only when they were actually changed.
    if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

}  // namespace quarn::platform
