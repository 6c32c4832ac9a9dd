// The modeller's help book: an HTML book shipped beside the programs, one page per help
// context. The Help buttons of the dialogs and the routed help commands name a context; the
// book is opened at that context's page. The map lives here, without a window, so that it
// is checked against the book itself.
#pragma once

#include <string>
#include <vector>

namespace brisel {

// The book's file beside the running program, and the page of "Topics".
constexpr const char* kHelpBookFile = "Brisel.htb";
constexpr const char* kHelpTopicsPage = "index.html";

struct HelpContext {
    int context = 0;
    const char* page = "";
    const char* title = "";
};

// Every context the modeller uses, with its page and title.
const std::vector<HelpContext>& HelpContexts();
// The page of a context; empty for a context the book does not know.
std::string HelpPageOf(int context);

// The control or command that asks for help, and its context: the Help buttons of the four
// condition dialogs, and the help commands routed by the Source Node and Option dialogs and
// by the table no dialog uses. 0 for any other id.
int HelpContextOfControl(int control);

}  // namespace brisel
