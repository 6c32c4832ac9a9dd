// The drawing view's modelling commands without a window: what each does to the document's
// command code and step and to the view's editing state (drawing, boundary selection,
// loading, selecting and moving entities, clearing, undo and redo, the bars, the
// placeholders), and when its menu item and toolbar button are enabled or checked.
#pragma once

#include <string>
#include <vector>

#include "modeller/ui/core/FrameCommands.h"
#include "modeller/ui/core/ModelNames.h"

namespace brisel {

class DrawingViewState;

// What the modelling commands ask of the windows round the drawing view.
class ModelCommandHost {
public:
    virtual ~ModelCommandHost() = default;
    // The drawing view paints at once.
    virtual void Repaint() = 0;
    // The prompt pane shows the prompt of the current code and step at once; with `erase`
    // its background is cleared first.
    virtual void RefreshPrompt(bool erase) = 0;
    // A message box with an OK button, owned by the drawing view.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // The application's question with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // False when the view is not in a project window with its model tree.
    virtual bool HasModelTree() = 0;
    virtual void RebuildModelTree() = 0;
    // The main frame's bars, named by their resource (IDR_DRAWBAR, IDR_DRAW_EDIT_BAR).
    virtual bool IsBarShown(int bar) = 0;
    virtual void ShowBar(int bar, bool show) = 0;
    // Shows the bar once the command that asks for it has returned.
    virtual void ShowBarLater(int bar) = 0;
};

// The "Discrete domain" command's box when the domain cannot be meshed: "This domain is not
// meshable!", then the mesher's reason on the lines below when it gave one.
std::string NotMeshableText(const std::string& reason);

// What the enable and check rules of the bar commands look at.
struct BarsShown {
    bool drawBar = true;
    bool drawEditBar = true;
};

inline constexpr const char* kNotImplementedText = "Not implemented yet";
inline constexpr const char* kClearQuestion = "Clear the screen? ";

// The commands RunModelCommand handles, and those with an enable or check rule here.
const std::vector<int>& ModelCommands();
const std::vector<int>& ModelCommandsWithState();

// `handled` is false for a command without a rule here.
CommandState ModelCommandState(int command, const CBriselDoc& doc, const DrawingViewState& view,
                               const BarsShown& bars);

// Runs a modelling command; false, with nothing changed, when it is not one.
bool RunModelCommand(int command, CBriselDoc& doc, DrawingViewState& view, ModelCommandHost& host);

// Ends the running command before the model changes under it: what it left half made is
// taken back, and no boundary under construction is left, whatever the code.
void EndRunningCommand(CBriselDoc& doc, DrawingViewState& view);

}  // namespace brisel
