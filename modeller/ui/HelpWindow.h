// The modeller's help book in a window: opened at the page of a help context by the Help
// buttons of the dialogs and the commands they route, and at its topics by "Topics". The
// book is the file beside the running program; the window stays open beside the modeller's
// own and goes with it.
#pragma once

#include <string>

class wxApp;
class wxEvent;
class wxWindow;

// Opens the book at a page; false, after saying why, when the book cannot be read.
bool ShowHelpPage(const std::string& page);
// Opens the book at the page of a help context; false for a context the book does not know.
bool ShowHelpContext(int context);

// The Help menu's "Topics" on the application.
void BindHelpCommands(wxApp& app);
// A Help button (or a help command a dialog routes) of any dialog: opens the book at the
// button's context. True when the event was such a click and has been handled.
bool HandleHelpButton(wxEvent& event);
