// The start of a window program, before the toolkit's own. The toolkit turns the command
// line into text by the locale and drops an argument it cannot convert (a name holding the
// byte 0xff under a UTF-8 locale), or converts it into other characters (a name in UTF-8
// with no locale set); a file is named by bytes whatever the locale, so the program takes
// its arguments as the bytes it was given. A write beyond the file-size limit is made a
// failure the program reports, not the end of it.
#pragma once

#include <string>
#include <vector>

#include <wx/app.h>

namespace quarn::gui {

// Keeps the arguments, then runs the toolkit's main loop on the program's application.
int RunWindowProgram(int argc, char** argv);

// The program's arguments after its name, as the bytes it was given, less those the toolkit
// took for itself (its own options, such as --display); `app` is the running application.
std::vector<std::string> ProgramArguments(const wxAppConsole& app);

}  // namespace quarn::gui

// In place of wxIMPLEMENT_APP: the program's own main, which starts through RunWindowProgram.
#define QUARN_IMPLEMENT_WINDOW_PROGRAM(appname)                                  \
    wxIMPLEMENT_WX_THEME_SUPPORT wxIMPLEMENT_APP_NO_MAIN(appname);               \
    int main(int argc, char** argv) {                                            \
        wxDISABLE_DEBUG_SUPPORT();                                               \
        return quarn::gui::RunWindowProgram(argc, argv);                         \
    }
