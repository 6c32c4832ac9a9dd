// The commands that open the small dialogs, bound to the windows that handle them, and the
// one handler shared by the commands that do nothing.
#pragma once

#include <iosfwd>

class BriselDocument;
class CDisplacementview;
class CQuarnTreeView;
class CSplitterView;
class wxCommandEvent;
class wxWindow;

namespace brisel::model {
class CEntity;
}  // namespace brisel::model

namespace quarn::gui {
struct HarnessStep;
}  // namespace quarn::gui

// The commands the drawing view, the model tree and the document handle here: "Options...",
// "Zoom by...", the tree's double click on a segment and its "Average Length", and the
// commands that do nothing.
void BindSmallDialogCommands(CDisplacementview& view);
void BindSmallDialogCommands(CQuarnTreeView& tree);
void BindSmallDialogCommands(BriselDocument& doc);

// The handler of every command that is accepted and does nothing.
void OnNothing(wxCommandEvent& event);

// Runs "Edit entity" on an entity of the document; the drawing view may be null. The
// caller rebuilds the model tree afterwards.
int RunEditEntityDialog(wxWindow* parent, brisel::model::CEntity& entity, CDisplacementview* view,
                        BriselDocument& doc);

// The test harness's steps for the dialogs that no command of their own opens yet, on the
// active project window; each opens its dialog and returns without waiting for it:
//   point-box:C    the "x,y = " box as if C had been typed in the drawing view
//   radius-box:C   the "radius = " box
//   seed:N         seed node N (from 0) edited through the Source Node dialog
//   small-dialogs:PATH  what they gave and the values the small dialogs change, as key=value
//                  lines (numbers in their shortest exact text):
//                  pointbox=RESULT X Y ENDSLINE, radiusbox=RESULT R, seed.N=X Y WEIGHT RADIUS,
//                  view=SCALE PANX PANY SNAP NODENUMBERS, doc=LINEWIDTH NODESIZE WEIGHTSCALE
//                  SPEED, undo=COUNT, mesh=CELLS, boundary.B=AVERAGELENGTH,
//                  entity.E=START END OWNSTART OWNEND, entity.E.conditions=IDS (each
//                  condition by the number it had when first listed, so an order can be
//                  followed), entity.E.highlight=H
// False for any other step, and when the window or the thing named is missing.
bool RunSmallDialogStep(const quarn::gui::HarnessStep& step, CSplitterView* window);
