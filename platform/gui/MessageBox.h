// Message boxes of the programs. Under the test harness they are not shown: their text
// and caption are logged and they return the answer the test scripted (the first button
// when it scripted none), so a test never waits for a click; where the test asks for the
// toolkit's own box, it is logged, shown and worked with real input.
#pragma once

#include <string>

#include <wx/defs.h>

class wxWindow;

namespace quarn::gui {

// `style` takes the wxMessageBox flags (wxOK, wxYES_NO, wxICON_...); the result is wxOK,
// wxYES, wxNO or wxCANCEL.
int MessageBox(wxWindow* parent, const std::string& text, const std::string& caption,
               long style = wxOK);

}  // namespace quarn::gui
