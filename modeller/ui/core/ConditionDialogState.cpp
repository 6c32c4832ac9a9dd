/*
 * Holds, apart from any window, the state of the dialog that edits one boundary condition: a map
 * from control number to its text, exact shown value and flags, plus two copies of the condition's
 * record. The constructor copies the record into saved_ and edited_; Open fills the controls from
 * edited_, and the window layer passes each edit to OnText, OnSelect or OnCheck. These update
 * edited_ and, once live_ is set, push it into the condition and repaint, so the drawing previews
 * the edit. Ok checks the edited fields, commits, and rediscretises the boundary when span or
 * weights moved; Cancel writes saved_ back.
 */
#include "modeller/ui/core/ConditionDialogState.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BoundarySegment.h"
#include "modeller/model/ConditionKinds.h"
#include "modeller/model/Domain.h"
#include "modeller/model/Entity.h"
#include "platform/NumberText.h"

namespace brisel {

namespace {

using model::ConditionRecord;
using quarn::platform::ShortestText;

// The whole text one finite number, blanks around it allowed.
std::optional<double> ParseDialogNumber(const std::string& text) {
    double value = 0.0;
    if (!quarn::platform::ParseWholeNumber(text, value)) return std::nullopt;
    return value;
}

// Degrees are converted with pi to full precision, so that a typed 90 is the radian value
// of a right angle to the last bit and pi/2 reads 90.
constexpr double kPi = 3.14159265358979323846;
// Example: a typed 45 becomes 45 * pi / 180, about 0.785398 radians; the load angle is stored in
// radians and shown in degrees.
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// A negative weight means none; the model's "none" is -1.
constexpr double kNoWeight = -1.0;


// Brace pairs hold the first and second row's controls, that is the start and end of a distributed
// span; the single-row intensive kinds leave the second as 0. A 0 marks a control the dialog does
// not have, which is why the handlers return at once for id 0 and RangeMessage skips zero numbers.
// The displacement tables fill slots that the load tables leave at 0, and the reverse.
const ConditionDialogIds kDistributedDisplacementIds = {
    187, "Distribution Displacement",
    {1267, 1025}, {1163, 1167}, {1164, 1168}, 1269, 1268,
    {1190, 1194}, {1166, 1170}, 1171,
    1185, 0, 0, 0, 1274, 1200, "Relative angle"};

const ConditionDialogIds kDistributedLoadingIds = {
    181, "Distributed Loading",
    {1267, 1025}, {1163, 1167}, {1164, 1168}, 1269, 1268,
    {1165, 1169}, {1166, 1170}, 1171,
    0, 1266, 1172, 1173, 1275, 1201, "Rel. angle"};

const ConditionDialogIds kIntensiveDisplacementIds = {
    185, "Intensive Displacement",
    {1270, 0}, {1180, 0}, {1181, 0}, 1272, 1271,
    {1182, 0}, {1184, 0}, 1171,
    1185, 0, 0, 0, 1273, 1205, "Relative angle"};

const ConditionDialogIds kIntensiveForceIds = {
    175, "Intensive Force",
    {1261, 0}, {1157, 0}, {1158, 0}, 1264, 1265,
    {1159, 0}, {1161, 0}, 1160,
    0, 1260, 1154, 1263, 1275, 1206, "Relative angle"};

// Compares the exact bit pattern, so -0.0 and 0.0 differ and a NaN equals an identical NaN, unlike
// ==; this lets ReadBackText and SpanOrWeightsChanged detect any change of the stored value.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The shortest text of a number that, read back and carried back through convert, gives
// target to the bit; the shortest text of shown itself when no rounding of it does.
template <class Convert>
std::string ReadBackText(double shown, double target, Convert convert) {
    // Example: for an angle of pi/2 radians, shown is about 90; at one digit the text 9e+01 reads
    // back as 90, which converted gives pi/2 to the bit, so "90" is returned. Seventeen
    // significant digits write any double exactly, so the loop ends there; a precision whose
    // conversion gives nullopt just moves on to the next. Non-finite values show as empty text.
    if (!std::isfinite(shown)) return "";
    for (int digits = 1; digits <= 17; ++digits) {
        std::array<char, 64> buffer{};
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), shown,
                                           std::chars_format::general, digits);
        const std::optional<double> rounded =
            ParseDialogNumber(std::string(buffer.data(), written.ptr));
        if (!rounded) continue;
        const std::optional<double> back = convert(*rounded);
        if (back && SameBits(*back, target)) return ShortestText(*rounded);
    }
    return ShortestText(shown);
}

// Load kinds keep their angle in radians but show degrees, and have the angle-reference list and
// the two radio buttons; displacement kinds show the angle as stored and have the direction list.
bool IsLoad(ConditionDialogKind kind) {
    return kind == ConditionDialogKind::DistributedLoading || kind == ConditionDialogKind::IntensiveForce;
}

// Distributed kinds have two rows, for the start and end of the span; intensive kinds have one.
bool IsDistributed(ConditionDialogKind kind) {
    return kind == ConditionDialogKind::DistributedDisplacement ||
           kind == ConditionDialogKind::DistributedLoading;
}

}  // namespace

// Any value not named in the switch falls through to the intensive-force table, so a table is
// always returned.
const ConditionDialogIds& ConditionDialogIdsOf(ConditionDialogKind kind) {
    switch (kind) {
        case ConditionDialogKind::DistributedDisplacement:
            return kDistributedDisplacementIds;
        case ConditionDialogKind::DistributedLoading:
            return kDistributedLoadingIds;
        case ConditionDialogKind::IntensiveDisplacement:
            return kIntensiveDisplacementIds;
        case ConditionDialogKind::IntensiveForce:
            break;
    }
    return kIntensiveForceIds;
}

// Maps the model's condition kind numbers onto the dialog's four kinds; any other kind gives
// nullopt.
std::optional<ConditionDialogKind> ConditionDialogKindOf(int conditionKind) {
    using namespace model::ConditionKinds;
    switch (conditionKind) {
        case kDistributedDisplacement:
            return ConditionDialogKind::DistributedDisplacement;
        case kDistributedLoading:
            return ConditionDialogKind::DistributedLoading;
        case kIntensiveDisplacement:
            return ConditionDialogKind::IntensiveDisplacement;
        case kIntensiveLoading:
            return ConditionDialogKind::IntensiveForce;
        default:
            return std::nullopt;
    }
}

// A list position is stored unchanged as the record's direction code, so reordering these entries
// would change what stored records mean.
const std::vector<std::string>& DisplacementDirectionEntries() {
    static const std::vector<std::string> entries = {"X-Axis", "Y-Axis", "X,Y-Axes", "Surface normal",
                                                     "Surface tangent"};
    return entries;
}

// Position 0 stores fixedAngle 0, position 1 stores 1.
const std::vector<std::string>& AngleReferenceEntries() {
    static const std::vector<std::string> entries = {"Surface normal vector", "X-Axis"};
    return entries;
}

// ---- ConditionDialogState ----------------------------------------------------------------

ConditionDialogState::ConditionDialogState(model::CBoundaryCondition& condition, Repaint repaint)
    : condition_(&condition),
      entity_(condition.GetEntity()),
      repaint_(std::move(repaint)),
      kind_(ConditionDialogKindOf(condition.GetKind()).value()),
      ids_(&ConditionDialogIdsOf(kind_)) {
    // ids_ is initialised from kind_, so kind_ must stay declared ahead of ids_ in the class; a
    // condition whose kind ConditionDialogKindOf does not map makes value() throw
    // std::bad_optional_access. Arcs and circles count as curved: their position shows as one
    // angle in degrees and the Y controls are hidden. A null entity leaves curved_ as it was
    // initialised.
    if (entity_) {
        const model::EntityKind shape = entity_->GetKind();
        curved_ = shape == model::EntityKind::Arc || shape == model::EntityKind::Circle;
    }
    // saved_ is kept for Cancel and for SpanOrWeightsChanged; edited_ is the working copy that
    // every handler changes.
    condition.GetRecord(saved_);
    condition.GetRecord(edited_);
}

const ConditionDialogState::Control* ConditionDialogState::Find(int id) const {
    const auto it = controls_.find(id);
    // Null for a number with no entry in controls_, and then the queries below give their
    // defaults: empty text, enabled, shown, selection -1, unchecked.
    return it == controls_.end() ? nullptr : &it->second;
}

std::string ConditionDialogState::Text(int id) const {
    const Control* control = Find(id);
    return control ? control->text : std::string();
}

bool ConditionDialogState::IsEnabled(int id) const {
    const Control* control = Find(id);
    return !control || control->enabled;
}

bool ConditionDialogState::IsShown(int id) const {
    const Control* control = Find(id);
    return !control || control->shown;
}

std::string ConditionDialogState::LabelText(int id) const {
    // For arcs and circles the X field holds an angle, so its label takes the table's curved text;
    // a number other than the two labels gives empty text.
    if (id == ids_->xLabel) return curved_ ? ids_->curvedXLabel : "X";
    if (id == ids_->yLabel) return "Y";
    return std::string();
}

int ConditionDialogState::Selection(int id) const {
    const Control* control = Find(id);
    return control ? control->selection : -1;
}

bool ConditionDialogState::IsChecked(int id) const {
    const Control* control = Find(id);
    return control && control->checked;
}

// Sets text and shownText together and keeps the exact value behind them, so ValueOf and the
// handlers can tell an untouched field and return shownValue instead of parsing rounded text.
void ConditionDialogState::Show(int id, const std::string& text, double value) {
    Control& control = At(id);
    control.text = control.shownText = text;
    control.shownValue = value;
    control.filled = true;
}

std::optional<double> ConditionDialogState::ValueOf(int id, const std::string& text) const {
    const Control* control = Find(id);
    // Unchanged text returns the stored value bit for bit; edited text is parsed, and gives
    // nullopt when it is not one finite number.
    if (control && control->filled && text == control->shownText) return control->shownValue;
    return ParseDialogNumber(text);
}

void ConditionDialogState::Open() {
    // live_ stays 0 while the fields are filled, so text echoed back during filling is dropped by
    // the handlers that check it, and ApplyRecord does not push anything.
    live_ = 0;
    const ConditionDialogIds& ids = *ids_;
    const int rows = IsDistributed(kind_) ? 2 : 1;
    const double parameters[2] = {edited_.t0, edited_.t1};
    const double values[2] = {edited_.startValue, edited_.endValue};
    const double weights[2] = {edited_.startWeight, edited_.endWeight};
    // Arcs and circles show their position as one angle, so the Y label and every row's Y field
    // are hidden; CheckForOk skips hidden fields.
    if (curved_) {
        At(ids.yLabel).shown = false;
        for (int row = 0; row < rows; ++row) At(ids.y[row]).shown = false;
    }
    for (int row = 0; row < rows; ++row) {
        Show(ids.relative[row], ShortestText(parameters[row]), parameters[row]);
        ShowPosition(row, parameters[row]);
        Show(ids.value[row], ShortestText(values[row]), values[row]);
        Show(ids.weight[row], ShortestText(weights[row]), weights[row]);
    }
    // The load's angle text is chosen by ReadBackText, so leaving it untouched or retyping it
    // gives the stored radians back exactly.
    if (IsLoad(kind_)) {
        const double radians = edited_.angle;
        Show(ids.angle,
             ReadBackText(radians * kDegreesPerRadian, radians,
                          [](double degrees) { return std::optional<double>(degrees * kRadiansPerDegree); }),
             radians);
        At(ids.fixedAngleList).selection = edited_.fixedAngle ? 1 : 0;
        At(ids.radioOnto).checked = edited_.reversed == 0;
        At(ids.radioAway).checked = edited_.reversed != 0;
        At(ids.marker).checked = edited_.oppositeSide != 0;
    } else {
        Show(ids.angle, ShortestText(edited_.angle), edited_.angle);
        const int codes = static_cast<int>(DisplacementDirectionEntries().size());
        // A direction code outside the list shows as no selection (-1) rather than as a wrong
        // entry.
        At(ids.directionList).selection =
            edited_.direction >= 0 && edited_.direction < codes ? edited_.direction : -1;
        At(ids.marker).checked = edited_.oppositeSide != 0;
    }
    live_ = 1;
    // Runs after live_ is set, so that the angle field's enabled state matches the loaded
    // direction.
    SetAngleEnabled();
}

// Returns the numbers of the fields rewritten so the caller can copy their texts to the window.
// Each field's shownValue is t itself, not the coordinate, so an untouched X or Y field gives t
// straight back in OnText. ReadBackText targets t: the text chosen is the shortest coordinate that
// converts back to the same parameter. A failed conversion shows empty text.
std::vector<int> ConditionDialogState::ShowPosition(int row, double t) {
    const int xId = ids_->x[row];
    const int yId = ids_->y[row];
    double result = 0.0;
    if (curved_) {
        const bool ok = entity_ && entity_->ConvertParameter(1, t, result);
        Show(xId,
             ok ? ReadBackText(result * kDegreesPerRadian, t,
                               [&](double degrees) { return ParameterOf(false, degrees); })
                : std::string(),
             t);
        return {xId};
    }
    const bool okX = entity_ && entity_->ConvertParameter(1, t, result);
    Show(xId, okX ? ReadBackText(result, t, [&](double x) { return ParameterOf(false, x); }) : "", t);
    const bool okY = entity_ && entity_->ConvertParameter(2, t, result);
    Show(yId, okY ? ReadBackText(result, t, [&](double y) { return ParameterOf(true, y); }) : "", t);
    return {xId, yId};
}

// The inverse of ShowPosition: a typed coordinate, X or Y, or for curves an angle in degrees
// converted to radians first, becomes the entity's parameter; nullopt when there is no entity or
// it cannot convert the value.
std::optional<double> ConditionDialogState::ParameterOf(bool fromY, double typed) const {
    if (!entity_) return std::nullopt;
    double t = 0.0;
    if (curved_) {
        if (entity_->ConvertParameter(2, typed * kRadiansPerDegree, t)) return t;
        return std::nullopt;
    }
    if (entity_->ConvertParameter(fromY ? 4 : 3, typed, t)) return t;
    return std::nullopt;
}

// Row 0 is the start of the span (t0); any other row is its end (t1).
void ConditionDialogState::SetParameter(int row, double t) {
    if (row == 0)
        edited_.t0 = t;
    else
        edited_.t1 = t;
}

void ConditionDialogState::SetAngleEnabled() {
    // For displacement kinds the angle is editable only with the both-axes direction; the enabled
    // state of a load angle is not changed here.
    if (!IsLoad(kind_)) At(ids_->angle).enabled = edited_.direction == kDirectionBothAxes;
}

void ConditionDialogState::ApplyRecord(const ConditionRecord& record) {
    // Does nothing until Open has finished, so the model and the drawing change only from the
    // user's edits; Ok and Cancel set live_ themselves before writing.
    if (!live_) return;
    condition_->SetRecord(record);
    if (repaint_) repaint_();
}

std::vector<int> ConditionDialogState::OnText(int id, const std::string& text) {
    const ConditionDialogIds& ids = *ids_;
    std::vector<int> rewritten;
    // Number 0 stands for a control the kind lacks and never matches. The text is stored first, so
    // CheckForOk still sees it even when a handler below refuses the value.
    if (id == 0) return rewritten;
    At(id).text = text;
    const int rows = IsDistributed(kind_) ? 2 : 1;
    const bool load = IsLoad(kind_);

    for (int row = 0; row < rows; ++row) {
        if (id == ids.relative[row]) {
            if (!live_) return rewritten;
            const std::optional<double> v = ValueOf(id, text);
            // An out-of-range or unreadable parameter leaves edited_ unchanged while the text
            // stays, and CheckForOk refuses it at Ok. Example: typing 0.5 in row 0 sets t0 to 0.5
            // and rewrites that row's X and Y (only X for curves) from the entity.
            if (!v || !(*v >= 0.0 && *v <= 1.0)) return rewritten;
            SetParameter(row, *v);
            live_ = 0;
            rewritten = ShowPosition(row, *v);
            live_ = 1;
            ApplyRecord(edited_);
            return rewritten;
        }
        if (id == ids.x[row] || id == ids.y[row]) {
            if (!live_) return rewritten;
            const bool fromY = id == ids.y[row];
            const Control& control = At(id);
            std::optional<double> t;
            // An untouched field gives its stored t and skips a rounding round trip; a typed
            // coordinate is mapped to t through the entity.
            if (control.filled && text == control.shownText) {
                t = control.shownValue;
            } else if (const std::optional<double> typed = ParseDialogNumber(text)) {
                t = ParameterOf(fromY, *typed);
            }
            if (!t) return rewritten;
            live_ = 0;
            Show(ids.relative[row], ShortestText(*t), *t);
            rewritten.push_back(ids.relative[row]);
            // The other coordinate follows; the one typed keeps its text.
            if (!curved_) {
                const int otherId = fromY ? ids.x[row] : ids.y[row];
                double other = 0.0;
                // For a straight entity the other coordinate is recomputed from the new t; when
                // that fails, its text is cleared but its shown value still records t.
                if (entity_ && entity_->ConvertParameter(fromY ? 1 : 2, *t, other)) {
                    Show(otherId,
                         ReadBackText(other, *t,
                                      [&](double typed) { return ParameterOf(!fromY, typed); }),
                         *t);
                } else {
                    Show(otherId, "", *t);
                }
                rewritten.push_back(otherId);
            }
            live_ = 1;
            SetParameter(row, *t);
            ApplyRecord(edited_);
            return rewritten;
        }
        if (id == ids.value[row] || id == ids.weight[row]) {
            // The load's span values and weights wait for the dialog to be open; the others
            // are taken whenever they change.
            if (load && rows == 2 && !live_) return rewritten;
            const Control& control = At(id);
            const bool asShown = control.filled && text == control.shownText;
            std::optional<double> v = asShown ? control.shownValue : ParseDialogNumber(text);
            if (!v) return rewritten;
            // Only a distributed load previews value changes; the other kinds' values, and every
            // weight, wait in edited_ until Ok. A typed negative weight, say -5, is stored as -1,
            // while an untouched one keeps its loaded value exactly.
            if (id == ids.value[row]) {
                (row == 0 ? edited_.startValue : edited_.endValue) = *v;
                if (load && rows == 2) ApplyRecord(edited_);
            } else {
                // The discretisation skips a condition whose weight is below -2 altogether,
                // so every typed "none" becomes the model's own.
                if (!asShown && *v < 0.0) v = kNoWeight;
                (row == 0 ? edited_.startWeight : edited_.endWeight) = *v;
            }
            return rewritten;
        }
    }
    if (id == ids.angle) {
        // The angle of a distributed load is ignored until the dialog is live. A load angle typed
        // in degrees, say 90, is stored as pi/2 radians; a displacement angle is stored as typed
        // and is not previewed.
        if (kind_ == ConditionDialogKind::DistributedLoading && !live_) return rewritten;
        const Control& control = At(id);
        std::optional<double> angle;
        if (control.filled && text == control.shownText) {
            angle = control.shownValue;
        } else if (const std::optional<double> typed = ParseDialogNumber(text)) {
            angle = load ? *typed * kRadiansPerDegree : *typed;
        }
        if (!angle) return rewritten;
        edited_.angle = *angle;
        if (load) ApplyRecord(edited_);
    }
    return rewritten;
}

void ConditionDialogState::OnSelect(int id, int index) {
    const ConditionDialogIds& ids = *ids_;
    if (id == 0) return;
    if (id == ids.directionList) {
        // An index outside the list is ignored; a valid one updates the selection, the record and
        // the angle field's enabled state before the preview.
        if (index < 0 || index >= static_cast<int>(DisplacementDirectionEntries().size())) return;
        At(id).selection = index;
        edited_.direction = index;
        SetAngleEnabled();
        ApplyRecord(edited_);
    } else if (id == ids.fixedAngleList) {
        // The angle reference of a distributed load waits for the dialog to be live, like its
        // other load fields.
        if (kind_ == ConditionDialogKind::DistributedLoading && !live_) return;
        if (index < 0 || index >= static_cast<int>(AngleReferenceEntries().size())) return;
        At(id).selection = index;
        edited_.fixedAngle = index != 0 ? 1 : 0;
        ApplyRecord(edited_);
    }
}

void ConditionDialogState::OnCheck(int id, bool checked) {
    const ConditionDialogIds& ids = *ids_;
    if (id == 0) return;
    // The marker checkbox maps straight to oppositeSide and is previewed for every kind.
    if (id == ids.marker) {
        At(id).checked = checked;
        edited_.oppositeSide = checked ? 1 : 0;
        ApplyRecord(edited_);
    } else if (id == ids.radioOnto || id == ids.radioAway) {
        // Uncheck notifications and clicks on the button already checked are ignored; otherwise
        // the pair is set so that exactly one is checked, and reversed follows the away button.
        if (!checked || At(id).checked) return;
        const bool away = id == ids.radioAway;
        At(ids.radioOnto).checked = !away;
        At(ids.radioAway).checked = away;
        edited_.reversed = away ? 1 : 0;
        ApplyRecord(edited_);
    }
}

std::string ConditionDialogState::RangeMessage(int id, double value) const {
    const ConditionDialogIds& ids = *ids_;
    // Both rows are tried even for single-row kinds; the nonzero tests keep the absent second
    // row's 0 from matching.
    for (int row = 0; row < 2; ++row) {
        if (ids.relative[row] && id == ids.relative[row] && !(value >= 0.0 && value <= 1.0))
            return quarn::platform::EnterNumberBetweenText(0.0, 1.0);
        // A weight is a node spacing: zero would ask for endless nodes.
        if (ids.weight[row] && id == ids.weight[row]) {
            const quarn::platform::NumberRule weight = quarn::platform::WeightNumber();
            if (!weight.Accepts(value)) return weight.refusal;
        }
    }
    return std::string();
}

// Fields are tested in on-screen order (positions, then values and weights, then the angle), so
// the first refusal names the topmost bad field. Hidden, disabled and untouched fields are
// skipped, so values loaded from the model are not checked again. X and Y fields need only be
// numbers; RangeMessage limits relative positions to 0 to 1 and weights to the platform's weight
// rule.
std::optional<ConditionDialogState::Refusal> ConditionDialogState::CheckForOk() const {
    const ConditionDialogIds& ids = *ids_;
    const int rows = IsDistributed(kind_) ? 2 : 1;
    std::vector<int> order;
    for (int row = 0; row < rows; ++row) {
        order.push_back(ids.relative[row]);
        order.push_back(ids.x[row]);
        order.push_back(ids.y[row]);
    }
    for (int row = 0; row < rows; ++row) {
        order.push_back(ids.value[row]);
        order.push_back(ids.weight[row]);
    }
    order.push_back(ids.angle);
    for (const int id : order) {
        const Control* control = Find(id);
        if (!control || !control->shown || !control->enabled) continue;
        if (control->filled && control->text == control->shownText) continue;
        const std::optional<double> value = ParseDialogNumber(control->text);
        if (!value) return Refusal{id, quarn::platform::EnterNumberText()};
        const std::string message = RangeMessage(id, *value);
        if (!message.empty()) return Refusal{id, message};
    }
    return std::nullopt;
}

bool ConditionDialogState::SpanOrWeightsChanged() const {
    const bool distributed = IsDistributed(kind_);
    // A bitwise comparison, so any change, even to -0.0, counts; the end row is compared only for
    // distributed kinds.
    if (!SameBits(saved_.t0, edited_.t0) || !SameBits(saved_.startWeight, edited_.startWeight))
        return true;
    return distributed &&
           (!SameBits(saved_.t1, edited_.t1) || !SameBits(saved_.endWeight, edited_.endWeight));
}

bool ConditionDialogState::Ok(model::CDomain* domain) {
    // A refusal leaves the condition and edited_ as they are, so the dialog can stay open for
    // correction.
    if (CheckForOk()) return false;
    live_ = 1;
    condition_->SetRecord(edited_);
    // The boundary nodes carry the conditions' spans and weights, and the mesh is built on
    // those nodes.
    if (SpanOrWeightsChanged() && entity_) {
        // When the entity, its segment or its boundary is missing, the record is still committed
        // but nothing is rediscretised; a null domain skips only the clearing of the mesh.
        if (model::CBoundarySegment* segment = entity_->GetSegment()) {
            if (model::CBoundary* boundary = segment->GetBoundary()) {
                boundary->DiscretizeBoundary();
                if (domain) domain->ClearMesh();
            }
        }
    }
    if (repaint_) repaint_();
    return true;
}

void ConditionDialogState::Cancel() {
    // live_ is forced so that ApplyRecord writes saved_ back even if Open never finished, undoing
    // every preview pushed while the dialog was open.
    live_ = 1;
    ApplyRecord(saved_);
}

}  // namespace brisel
