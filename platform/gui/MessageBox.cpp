/*
 * Sends a message box to the active test harness first, and shows the toolkit's box only when no
 * harness runs or the harness answers with its marker for the toolkit's box.
 */
#include "platform/gui/MessageBox.h"

#include <wx/msgdlg.h>

#include "platform/gui/TestHarness.h"
#include "platform/gui/WindowText.h"

namespace quarn::gui {

int MessageBox(wxWindow* parent, const std::string& text, const std::string& caption,
               long style) {
    if (TestHarness* harness = TestHarness::Active()) {
        const int answer = harness->AnswerMessage(text, caption, style);
        if (answer != TestHarness::kToolkitMessageBox)
            return answer;
    }
    return wxMessageBox(WindowText(text), WindowText(caption), style, parent);
}

}  // namespace quarn::gui
