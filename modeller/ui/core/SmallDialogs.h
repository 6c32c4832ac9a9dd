// The logic of the modeller's small value dialogs, without a window: what their edits show,
// what they accept and where the values go. Numbers are read whole as doubles and shown in
// the shortest text that reads back as the same double; an edit whose text is still the one
// shown gives back the value it was filled from bit for bit, so opening a dialog and
// pressing OK changes nothing.
#pragma once

#include <string>
#include <vector>

#include "modeller/ui/core/ModelNames.h"

namespace brisel {

class DrawingViewState;

// ---- numbers in edits ----

// What an edit accepts besides being a finite number.
struct NumberRange {
    enum Kind {
        kFinite,               // any finite number
        kPositive,             // > 0
        kNonNegative,          // >= 0
        kPositiveOrNegative,   // > 0, or negative for none (a weight)
        kClosed,               // low <= v <= high
    };
    Kind kind = kFinite;
    double low = 0.0;
    double high = 0.0;
};

// The shortest text that reads back as the same double ("0.1", "1e-07", "123456.789").
std::string NumberText(double value);
// The whole text as one finite number; white space around it is allowed.
bool ReadNumber(const std::string& text, double& value);
bool InRange(double value, const NumberRange& range);

constexpr const char* kEnterNumberMessage = "Please enter a number.";
// "Please enter a number between %1 and %2." with the range's bounds; the bounds of an open
// end are the nearest doubles inside it.
std::string RangeMessage(const NumberRange& range);

// The value an edit gives back on OK. While the text is the one the edit was filled with
// (NumberText of the original), the original comes back unchanged; otherwise the text must
// hold a number in range, and the message says what is wrong when it does not.
struct FieldResult {
    bool ok = false;
    double value = 0.0;
    std::string message;
};
FieldResult ReadField(const std::string& text, double original, const NumberRange& range);

// One edit of a dialog: its control id, its label and what it accepts.
struct NumberFieldSpec {
    int control = 0;
    const char* label = "";
    NumberRange range;
};

// Reads every edit of a form in order. False at the first edit that is refused: `bad` is its
// position and `message` the text to show; the values are then unchanged.
bool ReadForm(const std::vector<NumberFieldSpec>& specs, const std::vector<std::string>& texts,
              std::vector<double>& values, int& bad, std::string& message);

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
