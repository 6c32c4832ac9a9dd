// The logic of the modeller's small value dialogs, without a window: what their edits
// accept, the typed point and radius, the zoom box's arrows and where the values go. The
// edits' numbers are read and shown as NumberText.h does it.
#pragma once

#include <string>
#include <vector>

#include "modeller/ui/core/ModelNames.h"
#include "platform/NumberText.h"

namespace brisel {

class DrawingViewState;

// One edit of a dialog: its control id, its label and what it accepts.
struct NumberFieldSpec {
    int control = 0;
    const char* label = "";
    quarn::platform::NumberRule rule;
};

// ---- the typed point and radius boxes ----

// The edit's text when the box opens on the character typed in the drawing view: a digit,
// or for the point box a minus sign, is put in; anything else leaves the edit empty.
std::string PointInputInitialText(int typed);
std::string RadiusInputInitialText(int typed);

// "x,y": two finite numbers separated by a comma. A minus sign after the second number is
// the mark that also ends a chain of lines. OK is enabled only for a complete point.
struct PointInput {
    bool complete = false;
    double x = 0.0;
    double y = 0.0;
    bool endsLine = false;
};
PointInput ReadPointInput(const std::string& text);

// One number > 0; OK is enabled only for such a radius.
struct RadiusInput {
    bool complete = false;
    double radius = 0.0;
};
RadiusInput ReadRadiusInput(const std::string& text);

// ---- "Source Node" ----

enum SourceNodeField { kSourceX, kSourceY, kSourceWeight, kSourceEffectRadius };
const std::vector<NumberFieldSpec>& SourceNodeFields();

// ---- "Option" ----

struct OptionValues {
    int showNodeNumbers = 0;
    double lineWidth = 0.0;
    double nodeSize = 0.0;
    double snapSize = 0.0;
    double weightScale = 0.0;
    int simulationSpeed = 0;
};
enum OptionField { kOptionLineWidth, kOptionNodeSize, kOptionSnapSize, kOptionWeightScale };
const std::vector<NumberFieldSpec>& OptionFields();
// The track bar of the simulation speed: its range and tick step.
constexpr int kSpeedMinimum = 0;
constexpr int kSpeedMaximum = 5000;
constexpr int kSpeedTick = 100;

// The node-number switch and the snap size from the drawing view, the line width, node
// size, weight scale and simulation speed from the document.
OptionValues ReadOptions(const CBriselDoc& doc, const DrawingViewState& view);
void ApplyOptions(const OptionValues& values, CBriselDoc& doc, DrawingViewState& view);
// The four edits in field order, and back.
std::vector<double> OptionNumbers(const OptionValues& values);
void SetOptionNumbers(const std::vector<double>& numbers, OptionValues& values);

// ---- "Zoom - Set scale factor" ----

const std::vector<NumberFieldSpec>& ZoomFields();
// The arrows step the scale factor as a whole number from 1 to 200 and wrap round. The text
// is read as a number and cut to a whole one (anything else counts as the lowest value);
// `step` is +1 for up and -1 for down. The new text of the edit.
constexpr int kZoomSpinMinimum = 1;
constexpr int kZoomSpinMaximum = 200;
std::string ZoomSpinText(const std::string& text, int step);

// ---- "Average Length" ----

const std::vector<NumberFieldSpec>& AverageLengthFields();
// The tree command's part before the dialog: without a drawing view nothing happens (null).
// Otherwise the selection goes, the command code becomes the nodes mode, the selected item
// becomes the chosen one, and the boundary of a selected boundary item is returned; null
// when no boundary item is selected.
CBoundary* BeginAverageLength(CBriselDoc& doc, DrawingViewState* view, int selectedData);
// After OK: the boundary takes the value and the view shows its nodes.
void FinishAverageLength(CBriselDoc& doc, DrawingViewState& view, CBoundary& boundary,
                         double averageLength);

}  // namespace brisel
