#include "modeller/ui/core/SmallDialogs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/CommandCodes.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/ModelTree.h"

namespace brisel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The bounds the range message names.
void MessageBounds(const NumberRange& range, double& low, double& high) {
    const double largest = std::numeric_limits<double>::max();
    const double smallest = std::numeric_limits<double>::denorm_min();
    switch (range.kind) {
    case NumberRange::kClosed:
        low = range.low;
        high = range.high;
        return;
    case NumberRange::kPositive:
    case NumberRange::kPositiveOrNegative:
        low = smallest;
        high = largest;
        return;
    case NumberRange::kNonNegative:
        low = 0.0;
        high = largest;
        return;
    case NumberRange::kFinite:
        low = -largest;
        high = largest;
        return;
    }
}

void Replace(std::string& text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
}

constexpr NumberRange kAnyNumber{NumberRange::kFinite, 0.0, 0.0};
constexpr NumberRange kPositive{NumberRange::kPositive, 0.0, 0.0};
constexpr NumberRange kNonNegative{NumberRange::kNonNegative, 0.0, 0.0};

}  // namespace

// ---- numbers in edits ----

std::string NumberText(double value) {
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

bool ReadNumber(const std::string& text, double& value) {
    std::string number = Trimmed(text);
    // A plus sign is allowed before the digits; from_chars takes only the minus.
    const bool plus = !number.empty() && number[0] == '+';
    if (plus)
        number.erase(0, 1);
    if (number.empty() || number[0] == '+' || (plus && number[0] == '-') || IsBlank(number[0]))
        return false;
    double v = 0.0;
    const char* end = number.data() + number.size();
    const std::from_chars_result r = std::from_chars(number.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool InRange(double value, const NumberRange& range) {
    if (!std::isfinite(value))
        return false;
    switch (range.kind) {
    case NumberRange::kFinite:
        return true;
    case NumberRange::kPositive:
        return value > 0.0;
    case NumberRange::kNonNegative:
        return value >= 0.0;
    case NumberRange::kPositiveOrNegative:
        return value != 0.0;
    case NumberRange::kClosed:
        return value >= range.low && value <= range.high;
    }
    return false;
}

std::string RangeMessage(const NumberRange& range) {
    double low = 0.0, high = 0.0;
    MessageBounds(range, low, high);
    std::string message = "Please enter a number between %1 and %2.";
    Replace(message, "%1", NumberText(low));
    Replace(message, "%2", NumberText(high));
    return message;
}

FieldResult ReadField(const std::string& text, double original, const NumberRange& range) {
    FieldResult result;
    if (text == NumberText(original)) {
        result.ok = true;
        result.value = original;
        return result;
    }
    double value = 0.0;
    if (!ReadNumber(text, value)) {
        result.message = kEnterNumberMessage;
        return result;
    }
    if (!InRange(value, range)) {
        result.message = RangeMessage(range);
        return result;
    }
    result.ok = true;
    result.value = value;
    return result;
}

bool ReadForm(const std::vector<NumberFieldSpec>& specs, const std::vector<std::string>& texts,
              std::vector<double>& values, int& bad, std::string& message) {
    if (texts.size() != specs.size() || values.size() != specs.size())
        return false;
    std::vector<double> read(values.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const FieldResult field = ReadField(texts[i], values[i], specs[i].range);
        if (!field.ok) {
            bad = static_cast<int>(i);
            message = field.message;
            return false;
        }
        read[i] = field.value;
    }
    values = read;
    return true;
}

// ---- the typed point and radius boxes ----

std::string PointInputInitialText(int typed) {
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
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return input;
    std::string second = Trimmed(text.substr(comma + 1));
    bool endsLine = false;
    // "1,2-": the minus after the second number ends the line, unless it is all there is.
    if (second.size() > 1 && second.back() == '-') {
        second.pop_back();
        endsLine = true;
    }
    double x = 0.0, y = 0.0;
    if (!ReadNumber(text.substr(0, comma), x) || !ReadNumber(second, y))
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
    if (ReadNumber(text, r) && r > 0.0) {
        input.complete = true;
        input.radius = r;
    }
    return input;
}

// ---- "Source Node" ----

const std::vector<NumberFieldSpec>& SourceNodeFields() {
    static const std::vector<NumberFieldSpec> fields = {
        {1124, "X", kAnyNumber},
        {1125, "Y", kAnyNumber},
        {1126, "Weight", kPositive},
        {1127, "Effect Radius", kNonNegative},
    };
    return fields;
}

// ---- "Option" ----

const std::vector<NumberFieldSpec>& OptionFields() {
    static const std::vector<NumberFieldSpec> fields = {
        {1022, "Line Width", kPositive},
        {1016, "Node Size", kPositive},
        {1178, "Snap Size ", kPositive},
        {1025, "Scale of weight factor", kPositive},
    };
    return fields;
}

OptionValues ReadOptions(const CBriselDoc& doc, const DrawingViewState& view) {
    OptionValues values;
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
    return {values.lineWidth, values.nodeSize, values.snapSize, values.weightScale};
}

void SetOptionNumbers(const std::vector<double>& numbers, OptionValues& values) {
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
        {1007, "Scale factor", {NumberRange::kClosed, 1e-9, 1e9}},
    };
    return fields;
}

std::string ZoomSpinText(const std::string& text, int step) {
    double value = 0.0;
    int position = kZoomSpinMinimum;
    if (ReadNumber(text, value)) {
        const double whole = std::trunc(value);
        position = whole < kZoomSpinMinimum   ? kZoomSpinMinimum
                   : whole > kZoomSpinMaximum ? kZoomSpinMaximum
                                              : static_cast<int>(whole);
    }
    position += step > 0 ? 1 : step < 0 ? -1 : 0;
    if (position > kZoomSpinMaximum)
        position = kZoomSpinMinimum;
    if (position < kZoomSpinMinimum)
        position = kZoomSpinMaximum;
    return std::to_string(position);
}

// ---- "Average Length" ----

const std::vector<NumberFieldSpec>& AverageLengthFields() {
    static const std::vector<NumberFieldSpec> fields = {{1005, "Average Length", kAnyNumber}};
    return fields;
}

CBoundary* BeginAverageLength(CBriselDoc& doc, DrawingViewState* view, int selectedData) {
    if (!view)
        return nullptr;
    doc.ClearSelection();
    doc.m_nSubCommand = 0;
    doc.m_nCommand = CommandCodes::kNodes;
    if (selectedData < 0)
        return nullptr;
    view->m_nChosenItem = selectedData;
    // Only a boundary item carries a boundary's index; a segment's number is its position.
    if (TreeItemKindOf(selectedData) != kTreeBoundary)
        return nullptr;
    return doc.GetBoundary(TreeItemIndexOf(selectedData));
}

void FinishAverageLength(CBriselDoc& doc, DrawingViewState& view, CBoundary& boundary,
                         double averageLength) {
    boundary.SetAverageLength(averageLength);
    view.m_nBoundaryNodeFlag = 1;
    doc.m_nCommand = CommandCodes::kBoundaryNodeSwitch;
    doc.m_bRepaint = true;
}

}  // namespace brisel
