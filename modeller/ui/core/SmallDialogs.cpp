/*
 * Holds the logic behind the small value dialogs without their windows: reading the typed point
 * and radius, the field tables with their control ids and number rules, moving the option values,
 * stepping the zoom box's arrows and the average-length tree command. The option values travel
 * through ReadOptions, then OptionNumbers into the edits, then SetOptionNumbers back, then
 * ApplyOptions. BeginAverageLength runs before the dialog; FinishAverageLength runs only after OK,
 * with the boundary that BeginAverageLength returned.
 */
#include "modeller/ui/core/SmallDialogs.h"

#include <cmath>

#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/CommandCodes.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/ModelTree.h"

namespace brisel {

namespace {

using quarn::platform::AnyNumber;
using quarn::platform::NonNegativeNumber;
using quarn::platform::ParseWholeNumber;
using quarn::platform::PositiveNumber;

// The six ASCII whitespace characters, tested one by one.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Strips blanks at both ends; an all-blank text becomes empty.
std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

// ---- the typed point and radius boxes ----

std::string PointInputInitialText(int typed) {
    // The point box takes a leading minus so a negative x can be typed at once; the radius box
    // does not, because a radius must be above 0.
    if ((typed >= '0' && typed <= '9') || typed == '-')
        return std::string(1, static_cast<char>(typed));
    return {};
}

std::string RadiusInputInitialText(int typed) {
    if (typed >= '0' && typed <= '9')
        return std::string(1, static_cast<char>(typed));
    return {};
}

PointInput ReadPointInput(const std::string& text) {
    PointInput input;
    // Only the first comma splits the text; without a comma the point stays incomplete.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return input;
    // Only the second part is trimmed here; the first part goes to the parser exactly as typed.
    std::string second = Trimmed(text.substr(comma + 1));
    bool endsLine = false;
    // "1,2-": the minus after the second number ends the line, unless it is all there is.
    if (second.size() > 1 && second.back() == '-') {
        // "1,2-" leaves "2" and sets endsLine; a lone "-" is kept and goes to the parser as it is.
        second.pop_back();
        endsLine = true;
    }
    double x = 0.0, y = 0.0;
    // Both numbers must parse, or nothing is set: a half-typed "3," stays incomplete with x and y
    // at 0.
    if (!ParseWholeNumber(text.substr(0, comma), x) || !ParseWholeNumber(second, y))
        return input;
    input.complete = true;
    input.x = x;
    input.y = y;
    input.endsLine = endsLine;
    return input;
}

RadiusInput ReadRadiusInput(const std::string& text) {
    RadiusInput input;
    double r = 0.0;
    // Zero and negative numbers leave the radius incomplete, so "0" or "-3" keep OK disabled.
    if (ParseWholeNumber(text, r) && r > 0.0) {
        input.complete = true;
        input.radius = r;
    }
    return input;
}

// ---- "Source Node" ----

const std::vector<NumberFieldSpec>& SourceNodeFields() {
    // Built on the first call and shared by reference with every later call.
    static const std::vector<NumberFieldSpec> fields = {
        {1124, "X", AnyNumber()},
        {1125, "Y", AnyNumber()},
        {1126, "Weight", PositiveNumber()},
        {1127, "Effect Radius", NonNegativeNumber()},
    };
    return fields;
}

// ---- "Option" ----

const std::vector<NumberFieldSpec>& OptionFields() {
    static const std::vector<NumberFieldSpec> fields = {
        {1022, "Line Width", PositiveNumber()},
        {1016, "Node Size", PositiveNumber()},
        {1178, "Snap Size ", PositiveNumber()},
        {1025, "Scale of weight factor", PositiveNumber()},
    };
    return fields;
}

OptionValues ReadOptions(const CBriselDoc& doc, const DrawingViewState& view) {
    OptionValues values;
    // The node-number switch and the snap size come from the view and the rest from the document;
    // ApplyOptions writes the same six values back to the same places.
    values.showNodeNumbers = view.m_bShowNodeNumbers;
    values.lineWidth = doc.m_dLineWidth;
    values.nodeSize = doc.m_dNodeSize;
    values.snapSize = view.m_dSnapTolerance;
    values.weightScale = doc.m_dWeightScale;
    values.simulationSpeed = doc.m_nSimulationSpeed;
    return values;
}

void ApplyOptions(const OptionValues& values, CBriselDoc& doc, DrawingViewState& view) {
    view.m_bShowNodeNumbers = values.showNodeNumbers;
    doc.m_dLineWidth = values.lineWidth;
    doc.m_dNodeSize = values.nodeSize;
    view.m_dSnapTolerance = values.snapSize;
    doc.m_dWeightScale = values.weightScale;
    doc.m_nSimulationSpeed = values.simulationSpeed;
}

std::vector<double> OptionNumbers(const OptionValues& values) {
    // Same order as the OptionField enum, which SetOptionNumbers indexes by.
    return {values.lineWidth, values.nodeSize, values.snapSize, values.weightScale};
}

void SetOptionNumbers(const std::vector<double>& numbers, OptionValues& values) {
    // A list of any other length changes nothing. showNodeNumbers and simulationSpeed are never
    // touched here.
    if (numbers.size() != 4)
        return;
    values.lineWidth = numbers[kOptionLineWidth];
    values.nodeSize = numbers[kOptionNodeSize];
    values.snapSize = numbers[kOptionSnapSize];
    values.weightScale = numbers[kOptionWeightScale];
}

// ---- "Zoom - Set scale factor" ----

const std::vector<NumberFieldSpec>& ZoomFields() {
    static const std::vector<NumberFieldSpec> fields = {
        {1007, "Scale factor", quarn::platform::NumberRange(1e-9, 1e9)},
    };
    return fields;
}

std::string ZoomSpinText(const std::string& text, int step) {
    double value = 0.0;
    // Text that does not parse starts from the lowest value.
    int position = kZoomSpinMinimum;
    if (ParseWholeNumber(text, value)) {
        // The number is cut toward zero and clamped before the step: "3.7" stepped up gives "4",
        // and "500" is held at 200, then wraps to "1".
        const double whole = std::trunc(value);
        position = whole < kZoomSpinMinimum   ? kZoomSpinMinimum
                   : whole > kZoomSpinMaximum ? kZoomSpinMaximum
                                              : static_cast<int>(whole);
    }
    // Only the sign of step counts; a step of 0 returns the clamped value unchanged.
    position += step > 0 ? 1 : step < 0 ? -1 : 0;
    // Wraps round: up from 200 gives 1, down from 1 gives 200.
    if (position > kZoomSpinMaximum)
        position = kZoomSpinMinimum;
    if (position < kZoomSpinMinimum)
        position = kZoomSpinMaximum;
    return std::to_string(position);
}

// ---- "Average Length" ----

const std::vector<NumberFieldSpec>& AverageLengthFields() {
    static const std::vector<NumberFieldSpec> fields = {{1005, "Average Length", AnyNumber()}};
    return fields;
}

CBoundary* BeginAverageLength(CBriselDoc& doc, DrawingViewState* view, int selectedData) {
    if (!view)
        return nullptr;
    // These steps come before the selection is checked, so with no selection the selection is
    // still cleared and the mode still becomes nodes.
    doc.ClearSelection();
    doc.m_nSubCommand = 0;
    doc.m_nCommand = CommandCodes::kNodes;
    // Without a selected item the chosen item keeps its old value.
    if (selectedData < 0)
        return nullptr;
    view->m_nChosenItem = selectedData;
    // Only a boundary item carries a boundary's index; a segment's number is its position.
    if (TreeItemKindOf(selectedData) != kTreeBoundary)
        return nullptr;
    // Data 18 decodes to kind 2 and index 2, the document's third boundary.
    return doc.GetBoundary(TreeItemIndexOf(selectedData));
}

void FinishAverageLength(CBriselDoc& doc, DrawingViewState& view, CBoundary& boundary,
                         double averageLength) {
    boundary.SetAverageLength(averageLength);
    // Flag 1 and the switch code are the state ApplyTreeModeCommand sets when the boundary-node
    // switch goes on, so the tree's switch item shows checked; m_bRepaint asks for a repaint.
    view.m_nBoundaryNodeFlag = 1;
    doc.m_nCommand = CommandCodes::kBoundaryNodeSwitch;
    doc.m_bRepaint = true;
}

}  // namespace brisel
