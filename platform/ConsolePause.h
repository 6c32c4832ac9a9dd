// Stand-in for the command processor's "PAUSE" at the end of a console run.
#pragma once

namespace quarn::platform {

// Prints "Press any key to continue . . ." and waits for one key, but only when standard
// input is a terminal; otherwise returns at once, so that a program started by another
// program or a test never hangs.
void ConsolePause();

}  // namespace quarn::platform
