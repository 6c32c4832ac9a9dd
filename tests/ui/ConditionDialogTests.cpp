// The four boundary-condition dialogs without windows: what they show, how each control
// changes the record and the condition, what OK refuses, and what OK and Cancel leave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionKinds.h"
#include "modeller/model/Entity.h"
#include "modeller/ui/core/ConditionDialogState.h"
#include "modeller/ui/core/DirectionBitmaps.h"
#include "platform/NumberText.h"
#include "tests/generators/ModelExamples.h"

using namespace brisel;
using namespace brisel::model;
using quarn::platform::ShortestText;

namespace {

// Pi to full double precision, used for arc ends and radian angles; the model's own two pi is
// shorter, which the circle cases allow for.
constexpr double kFullPi = 3.14159265358979323846;

// Compares stored bytes, so -0.0 differs from 0.0 and no rounding passes unnoticed.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field of two records, bit for bit.
::testing::AssertionResult SameRecord(const ConditionRecord& a, const ConditionRecord& b) {
    // The seven double fields appear in the same order in both arrays and in the names. The
    // failure message gives the first field that differs in shortest text, which makes even a
    // last-bit difference visible.
    const double da[] = {a.t0, a.t1, a.startValue, a.endValue, a.startWeight, a.endWeight, a.angle};
    const double db[] = {b.t0, b.t1, b.startValue, b.endValue, b.startWeight, b.endWeight, b.angle};
    const char* names[] = {"t0", "t1", "startValue", "endValue", "startWeight", "endWeight", "angle"};
    for (int i = 0; i < 7; ++i)
        if (!SameBits(da[i], db[i]))
            return ::testing::AssertionFailure()
                   << names[i] << ": " << ShortestText(da[i]) << " vs " << ShortestText(db[i]);
    // The five integer fields are compared with != and reported together, without naming the one
    // that differs.
    if (a.kind != b.kind || a.direction != b.direction || a.reversed != b.reversed ||
        a.fixedAngle != b.fixedAngle || a.oppositeSide != b.oppositeSide)
        return ::testing::AssertionFailure() << "an integer field differs";
    return ::testing::AssertionSuccess();
}

// Returns a copy filled by GetRecord, so it keeps the condition's state at the time of the call
// even as the dialog changes the condition afterwards.
ConditionRecord RecordOf(const CBoundaryCondition& condition) {
    ConditionRecord record;
    condition.GetRecord(record);
    return record;
}

// A model with one entity and one condition on it, and a dialog over the condition that
// counts its repaints.
struct Fixture {
    // Declared before build, which is constructed from it, so the document exists when the builder
    // is made.
    CBriselDoc doc;
    quarn_gen::ModelBuilder build{doc};
    // Each test sets entity before calling Open, which puts the condition on it.
    CEntity* entity = nullptr;
    CBoundaryCondition* condition = nullptr;
    int repaints = 0;
    std::unique_ptr<ConditionDialogState> dialog;

    // Creates the condition from the record, then the dialog over it with a repaint-counting
    // callback, and opens it; the tests read everything through dialog afterwards.
    void Open(const ConditionRecord& record) {
        condition = build.Condition(entity, record);
        // The callback captures this Fixture, so repaints counts every preview the dialog asks
        // for.
        dialog = std::make_unique<ConditionDialogState>(*condition, [this] { ++repaints; });
        dialog->Open();
    }
    const ConditionDialogIds& Ids() const { return dialog->Ids(); }
};

// Builds a record of the given kind and span; the intensive cases pass only t0 and leave t1 at 0.
ConditionRecord Record(int kind, double t0, double t1 = 0.0) {
    return quarn_gen::ConditionValues(kind, t0, t1, 1.0, 1.0);
}

// The two displacement and two loading kinds; tests that loop over this array check all four
// dialogs.
const int kAllKinds[] = {ConditionKinds::kDistributedDisplacement, ConditionKinds::kDistributedLoading,
                         ConditionKinds::kIntensiveDisplacement, ConditionKinds::kIntensiveLoading};

// Loads keep their angle in radians and displacements in degrees, so many expectations branch on
// this.
bool IsLoadKind(int kind) {
    return kind == ConditionKinds::kDistributedLoading || kind == ConditionKinds::kIntensiveLoading;
}

}  // namespace

// Each case lists the texts of the start row and, for distributed kinds, the end row: relative
// parameter, X, and Y where shown. On the line from (0,0) to (10,0), t 0.2 shows X 2. On an arc
// the X edit holds the angle in degrees and Y is hidden, so t 0.5 of a quarter arc shows 45.
TEST(ConditionDialog, OpeningShowsThePositionAsTheEntityMeasuresIt) {
    using namespace ConditionKinds;
    struct Case {
        const char* shape;
        int kind;
        double t0, t1;
        std::vector<std::string> relative, x, y;  // start, end
        const char* xLabel;
    };
    const Case cases[] = {
        {"line", kDistributedDisplacement, 0.2, 0.7, {"0.2", "0.7"}, {"2", "7"}, {"0", "0"}, "X"},
        {"line", kIntensiveLoading, 0.25, 0, {"0.25"}, {"2.5"}, {"0"}, "X"},
        // A quarter of the circle: the model's own 2 pi is ten decimals, so its quarter
        // point lies a hair beyond 90 degrees.
        {"circle", kDistributedLoading, 0.0, 0.5, {"0", "0.5"}, {"0", "180.0000000005848"}, {}, "Rel. angle"},
        {"arc", kIntensiveDisplacement, 0.5, 0, {"0.5"}, {"45"}, {}, "Relative angle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " kind " + std::to_string(c.kind));
        Fixture s;
        const std::string shape = c.shape;
        s.entity = shape == "line"     ? s.build.Line(0, 0, 10, 0)
                   : shape == "circle" ? s.build.Circle(1, 1, 2)
                                       : s.build.Arc(0, 0, 1, 0.0, kFullPi / 2);
        s.Open(Record(c.kind, c.t0, c.t1));
        const ConditionDialogIds& ids = s.Ids();
        // The rows come from the case, so intensive kinds check their single row only.
        for (std::size_t row = 0; row < c.relative.size(); ++row) {
            EXPECT_EQ(s.dialog->Text(ids.relative[row]), c.relative[row]);
            EXPECT_EQ(s.dialog->Text(ids.x[row]), c.x[row]);
            // The Y edit is shown only for lines; an empty y list marks a circle or an arc.
            EXPECT_EQ(s.dialog->IsShown(ids.y[row]), !c.y.empty());
            if (!c.y.empty()) {
                EXPECT_EQ(s.dialog->Text(ids.y[row]), c.y[row]);
            }
        }
        // The label names what the X edit holds: a coordinate on lines, or an angle on circles and
        // arcs, worded differently for the two.
        EXPECT_EQ(s.dialog->LabelText(ids.xLabel), c.xLabel);
        EXPECT_EQ(s.dialog->IsShown(ids.yLabel), !c.y.empty());
        // Opening hands nothing to the condition and repaints nothing.
        EXPECT_EQ(s.repaints, 0);
    }
}

// Each field gets a value that shows distinctly: 123456.789 and 1e-7 test plain and exponent form,
// -1 is the weight meaning none, and direction, reversed, fixed angle and opposite side all take
// non-default choices.
TEST(ConditionDialog, OpeningShowsValuesWeightsAndAnglesInDegrees) {
    using namespace ConditionKinds;
    for (const int kind : kAllKinds) {
        SCOPED_TRACE(kind);
        Fixture s;
        s.entity = s.build.Line(0, 0, 10, 0);
        ConditionRecord record = Record(kind, 0.5, 1.0);
        record.startValue = 123456.789;
        record.endValue = 1e-7;
        record.startWeight = 0.1;
        record.endWeight = -1.0;
        // Loads keep radians, displacements degrees: both show degrees.
        record.angle = IsLoadKind(kind) ? kFullPi / 2 : 30.0;
        record.direction = 3;
        record.reversed = 1;
        record.fixedAngle = 1;
        record.oppositeSide = 1;
        s.Open(record);
        const ConditionDialogIds& ids = s.Ids();
        EXPECT_EQ(s.dialog->Text(ids.value[0]), "123456.789");
        EXPECT_EQ(s.dialog->Text(ids.weight[0]), "0.1");
        // A zero id means the kind has no end value edit, as with the intensive kinds.
        if (ids.value[1]) {
            EXPECT_EQ(s.dialog->Text(ids.value[1]), "1e-07");
            EXPECT_EQ(s.dialog->Text(ids.weight[1]), "-1");
        }
        // kFullPi / 2 radians and 30 degrees both show as whole degrees.
        EXPECT_EQ(s.dialog->Text(ids.angle), IsLoadKind(kind) ? "90" : "30");
        EXPECT_TRUE(s.dialog->IsChecked(ids.marker));
        if (IsLoadKind(kind)) {
            // For loads, fixedAngle picks the angle-reference list entry and reversed checks the
            // away radio; the angle edit stays open.
            EXPECT_EQ(s.dialog->Selection(ids.fixedAngleList), 1);
            EXPECT_FALSE(s.dialog->IsChecked(ids.radioOnto));
            EXPECT_TRUE(s.dialog->IsChecked(ids.radioAway));
            EXPECT_TRUE(s.dialog->IsEnabled(ids.angle));
        } else {
            // Displacements select their direction list entry; entry 3 is not both axes, so the
            // angle edit is closed.
            EXPECT_EQ(s.dialog->Selection(ids.directionList), 3);
            EXPECT_FALSE(s.dialog->IsEnabled(ids.angle));
        }
    }
}

// A slanted line and an arc make the X, Y and angle texts conversions of t0 and t1 rather than the
// stored numbers themselves; OK with nothing typed must still store the record unchanged.
TEST(ConditionDialog, UnchangedOkKeepsEveryBit) {
    // Numbers that a six-decimal or single-precision round trip would change.
    for (const int kind : kAllKinds) {
        for (const char* shape : {"line", "arc"}) {
            SCOPED_TRACE(std::to_string(kind) + " " + shape);
            Fixture s;
            s.entity = std::string(shape) == "line" ? s.build.Line(0, 0, 3, 7)
                                                    : s.build.Arc(0.5, 0.5, 0.3, 0.1, 2.0);
            ConditionRecord record = Record(kind, 0.1, kFullPi / 4);
            record.startValue = 123456.789;
            record.endValue = 1e-7;
            record.startWeight = 0.1;
            record.endWeight = 1e-7;
            record.angle = IsLoadKind(kind) ? kFullPi / 2 : 0.1;
            s.Open(record);
            // Taken before OK, so the comparison is against the record as it was opened.
            const ConditionRecord saved = RecordOf(*s.condition);
            // No domain is passed, so OK only writes the condition.
            ASSERT_TRUE(s.dialog->Ok(nullptr));
            EXPECT_TRUE(SameRecord(RecordOf(*s.condition), saved));
        }
    }
}

// Typing other texts and then the shown ones again must leave the condition as it was opened, even
// though the shown X and angle texts are conversions of the stored t0 and angle.
TEST(ConditionDialog, TextTypedBackToWhatWasShownStandsForTheShownValue) {
    Fixture s;
    s.entity = s.build.Line(0, 0, 3, 7);
    ConditionRecord record = Record(ConditionKinds::kIntensiveLoading, 0.1);
    record.angle = 1.0;  // 57.29577951308232 degrees
    s.Open(record);
    const ConditionDialogIds& ids = s.Ids();
    // Saved before the edits below overwrite them.
    const std::string x = s.dialog->Text(ids.x[0]);
    const std::string angle = s.dialog->Text(ids.angle);
    s.dialog->OnText(ids.x[0], "1.5");
    s.dialog->OnText(ids.angle, "45");
    // On the line to (3,7), X 1.5 is half of 3, so t0 becomes 0.5; this proves the typed X took
    // effect before it is typed back.
    EXPECT_EQ(s.dialog->GetEditedRecord().t0, 0.5);
    s.dialog->OnText(ids.x[0], x);
    s.dialog->OnText(ids.angle, angle);
    ASSERT_TRUE(s.dialog->Ok(nullptr));
    EXPECT_TRUE(SameRecord(RecordOf(*s.condition), s.dialog->GetSavedRecord()));
}

TEST(ConditionDialog, TypedPositionsFollowTheEntity) {
    using namespace ConditionKinds;
    enum Column { Rel, X, Y };
    struct Case {
        const char* what;
        const char* shape;
        Column column;
        const char* typed;
        // The start parameter afterwards (nullopt: unchanged at 0.2), then the texts of
        // the relative, X and Y edits.
        std::optional<double> t0;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"x on a line", "line", X, "5", 0.5, {"0.5", "5", "0"}},
        {"y on a slanted line", "slant", Y, "2", 0.5, {"0.5", "5", "2"}},
        {"relative on a line", "line", Rel, "0.75", 0.75, {"0.75", "7.5", "0"}},
        {"relative 1 on a line", "line", Rel, "1", 1.0, {"1", "10", "0"}},
        {"x on a vertical line", "vertical", X, "5", std::nullopt, {"0.2", "5", "2"}},
        {"y on a vertical line", "vertical", Y, "5", 0.5, {"0.5", "0", "5"}},
        {"x off the line", "line", X, "11", std::nullopt, {"0.2", "11", "0"}},
        {"relative above 1", "line", Rel, "1.5", std::nullopt, {"1.5", "2", "0"}},
        {"relative below 0", "line", Rel, "-0.1", std::nullopt, {"-0.1", "2", "0"}},
        {"relative not a number", "line", Rel, "0.5x", std::nullopt, {"0.5x", "2", "0"}},
        {"angle on an arc", "arc", X, "45", 0.5, {"0.5", "45", ""}},
        {"angle off the arc", "arc", X, "120", std::nullopt, {"0.2", "120", ""}},
        {"relative on an arc", "arc", Rel, "0.5", 0.5, {"0.5", "45", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture s;
        const std::string shape = c.shape;
        s.entity = shape == "line"       ? s.build.Line(0, 0, 10, 0)
                   : shape == "slant"    ? s.build.Line(0, 0, 10, 4)
                   : shape == "vertical" ? s.build.Line(0, 0, 0, 10)
                                         : s.build.Arc(0, 0, 1, 0.0, kFullPi / 2);
        s.Open(Record(kDistributedDisplacement, 0.2, 0.9));
        const ConditionDialogIds& ids = s.Ids();
        // Indexed by the Column enum, whose order matches this array.
        const int columns[] = {ids.relative[0], ids.x[0], ids.y[0]};
        s.dialog->OnText(columns[c.column], c.typed);
        const double t0 = RecordOf(*s.condition).t0;
        if (c.t0) {
            // Positions found from X or Y carry rounding, hence the tolerance; an accepted
            // position previews once, a refused one not at all.
            EXPECT_NEAR(t0, *c.t0, 1e-15);
            EXPECT_EQ(s.repaints, 1);
        } else {
            EXPECT_EQ(t0, 0.2);
            EXPECT_EQ(s.repaints, 0);
        }
        // The edited record follows the condition's t0 in both outcomes.
        EXPECT_EQ(s.dialog->GetEditedRecord().t0, t0);
        EXPECT_EQ(s.dialog->Text(ids.relative[0]), c.texts[0]);
        EXPECT_EQ(s.dialog->Text(ids.x[0]), c.texts[1]);
        // On arcs the Y edit is hidden and its expected text goes unused.
        if (s.dialog->IsShown(ids.y[0])) {
            EXPECT_EQ(s.dialog->Text(ids.y[0]), c.texts[2]);
        }
        // The end point is not touched.
        EXPECT_EQ(RecordOf(*s.condition).t1, 0.9);
    }
}

// The circle centred at (1,1) with radius 2 has its quarter point at (1,3); typing 90 in the angle
// edit must place t0 there.
TEST(ConditionDialog, NinetyDegreesOnACircleIsItsQuarterPoint) {
    Fixture s;
    s.entity = s.build.Circle(1, 1, 2);
    s.Open(Record(ConditionKinds::kIntensiveDisplacement, 0.0));
    s.dialog->OnText(s.Ids().x[0], "90");
    const double t0 = RecordOf(*s.condition).t0;
    // The model's 2 pi has ten decimals: 90 true degrees is a hair before its 0.25.
    EXPECT_NEAR(t0, 0.25, 1e-11);
    double x = 0.0, y = 0.0;
    ASSERT_TRUE(s.entity->PointAt(t0, x, y));
    // x may differ from 1 by the rounding of the cosine, but y must come out exactly 3.
    EXPECT_NEAR(x, 1.0, 1e-15);
    EXPECT_EQ(y, 3.0);
    // The relative edit then shows t0 in its shortest text, not 0.25.
    EXPECT_EQ(s.dialog->Text(s.Ids().relative[0]), ShortestText(t0));
}

// For each kind and field, the table gives the double that must be stored and whether the edit
// repaints at once. Of the values, only distributed loading's preview; weights never do. Angles
// stay in degrees for displacements and become radians for loads, so 180 stores kFullPi.
TEST(ConditionDialog, EachValueWeightAndAngleEditStoresAndPreviewsAsItsDialogDoes) {
    using namespace ConditionKinds;
    enum Field { StartValue, EndValue, StartWeight, EndWeight, Angle };
    struct Case {
        int kind;
        Field field;
        const char* typed;
        double stored;
        bool previews;
    };
    const Case cases[] = {
        {kDistributedDisplacement, StartValue, "0.1", 0.1, false},
        {kDistributedDisplacement, EndValue, "-2.5", -2.5, false},
        {kDistributedDisplacement, StartWeight, "0.25", 0.25, false},
        {kDistributedDisplacement, Angle, "30", 30.0, false},  // degrees as typed
        {kDistributedLoading, StartValue, "1e-7", 1e-7, true},
        {kDistributedLoading, EndValue, "123456.789", 123456.789, true},
        {kDistributedLoading, EndWeight, "3", 3.0, false},
        {kDistributedLoading, Angle, "180", kFullPi, true},  // radians
        {kIntensiveDisplacement, StartValue, "0.1", 0.1, false},
        {kIntensiveDisplacement, StartWeight, "2", 2.0, false},
        {kIntensiveDisplacement, Angle, "45", 45.0, false},
        {kIntensiveLoading, StartValue, "7", 7.0, false},
        {kIntensiveLoading, StartWeight, "0.5", 0.5, false},
        {kIntensiveLoading, Angle, "90", kFullPi / 2, true},
        {kIntensiveLoading, Angle, "-45", -kFullPi / 4, true},
        // Any negative weight is none, the model's -1.
        {kIntensiveLoading, StartWeight, "-5", -1.0, false},
        {kDistributedDisplacement, EndWeight, "-0.5", -1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " field " + std::to_string(c.field) + " " + c.typed);
        Fixture s;
        s.entity = s.build.Line(0, 0, 10, 0);
        ConditionRecord record = Record(c.kind, 0.1, 0.9);
        // Both axes keeps the angle edit open for the displacement kinds.
        record.direction = kDirectionBothAxes;
        s.Open(record);
        const ConditionDialogIds& ids = s.Ids();
        // Indexed by the Field enum, in the same order.
        const int controls[] = {ids.value[0], ids.value[1], ids.weight[0], ids.weight[1], ids.angle};
        // An accepted text returns an empty string.
        EXPECT_TRUE(s.dialog->OnText(controls[c.field], c.typed).empty());
        const ConditionRecord& edited = s.dialog->GetEditedRecord();
        const double fields[] = {edited.startValue, edited.endValue, edited.startWeight,
                                 edited.endWeight, edited.angle};
        EXPECT_TRUE(SameBits(fields[c.field], c.stored)) << ShortestText(fields[c.field]);
        EXPECT_EQ(s.repaints, c.previews ? 1 : 0);
        // A previewed edit is already in the condition; any other edit leaves the condition at the
        // saved record until OK.
        EXPECT_TRUE(SameRecord(RecordOf(*s.condition), c.previews ? edited : s.dialog->GetSavedRecord()));
        // OK hands over what did not preview.
        ASSERT_TRUE(s.dialog->Ok(nullptr));
        EXPECT_TRUE(SameRecord(RecordOf(*s.condition), edited));
    }
}

// Each direction code from 0 to 4 is selected in turn. The angle edit opens only at
// kDirectionBothAxes, and each selection writes the code to the condition and repaints once, so
// after code n there have been n + 1 repaints.
TEST(ConditionDialog, TheAngleEditIsOpenOnlyForBothAxes) {
    for (const int kind : {ConditionKinds::kDistributedDisplacement, ConditionKinds::kIntensiveDisplacement}) {
        Fixture s;
        s.entity = s.build.Line(0, 0, 10, 0);
        s.Open(Record(kind, 0.1, 0.9));  // both axes
        const ConditionDialogIds& ids = s.Ids();
        EXPECT_TRUE(s.dialog->IsEnabled(ids.angle));
        for (int code = 0; code < 5; ++code) {
            s.dialog->OnSelect(ids.directionList, code);
            EXPECT_EQ(s.dialog->IsEnabled(ids.angle), code == kDirectionBothAxes) << code;
            EXPECT_EQ(RecordOf(*s.condition).direction, code);
            EXPECT_EQ(s.repaints, code + 1);
        }
        // A refused OK would hold the user at an edit they cannot reach.
        s.dialog->OnText(ids.angle, "");
        // Direction 4 closes the angle edit, so its empty text must not block OK: CheckForOk
        // returns no refusal.
        s.dialog->OnSelect(ids.directionList, 4);
        EXPECT_FALSE(s.dialog->CheckForOk());
    }
    EXPECT_EQ(DisplacementDirectionEntries(),
              (std::vector<std::string>{"X-Axis", "Y-Axis", "X,Y-Axes", "Surface normal", "Surface tangent"}));
}

// The onto radio starts checked, so clicking it again neither changes nor repaints anything. Each
// of the six real changes (away, fixed angle 1, marker on, and their reversals) repaints once, and
// undoing them all leaves the saved record.
TEST(ConditionDialog, LoadDirectionReferenceAndMarkerPreviewAtOnce) {
    for (const int kind : {ConditionKinds::kDistributedLoading, ConditionKinds::kIntensiveLoading}) {
        SCOPED_TRACE(kind);
        Fixture s;
        s.entity = s.build.Line(0, 0, 10, 0);
        s.Open(Record(kind, 0.1, 0.9));
        const ConditionDialogIds& ids = s.Ids();
        EXPECT_TRUE(s.dialog->IsChecked(ids.radioOnto));
        s.dialog->OnCheck(ids.radioOnto, true);  // already checked: nothing
        EXPECT_EQ(s.repaints, 0);
        s.dialog->OnCheck(ids.radioAway, true);
        EXPECT_EQ(RecordOf(*s.condition).reversed, 1);
        EXPECT_FALSE(s.dialog->IsChecked(ids.radioOnto));
        s.dialog->OnSelect(ids.fixedAngleList, 1);
        EXPECT_EQ(RecordOf(*s.condition).fixedAngle, 1);
        s.dialog->OnCheck(ids.marker, true);
        EXPECT_EQ(RecordOf(*s.condition).oppositeSide, 1);
        s.dialog->OnCheck(ids.radioOnto, true);
        s.dialog->OnSelect(ids.fixedAngleList, 0);
        s.dialog->OnCheck(ids.marker, false);
        EXPECT_EQ(s.repaints, 6);
        EXPECT_TRUE(SameRecord(RecordOf(*s.condition), s.dialog->GetSavedRecord()));
    }
    // The list order fixes what fixedAngle means: 0 is the surface normal, 1 the X-axis.
    EXPECT_EQ(AngleReferenceEntries(), (std::vector<std::string>{"Surface normal vector", "X-Axis"}));
}

// Every control is changed, some of them previewing, so the condition differs from the saved
// record before Cancel; Cancel must put back every bit and repaint once.
TEST(ConditionDialog, CancelAfterLiveChangesRestoresTheConditionExactly) {
    for (const int kind : kAllKinds) {
        SCOPED_TRACE(kind);
        Fixture s;
        s.entity = s.build.Line(0, 0, 3, 7);
        ConditionRecord record = Record(kind, 0.1, kFullPi / 4);
        record.startValue = 0.1;
        record.endValue = 1e-7;
        record.angle = IsLoadKind(kind) ? kFullPi / 2 : 0.1;
        s.Open(record);
        const ConditionDialogIds& ids = s.Ids();
        s.dialog->OnText(ids.relative[0], "0.5");
        s.dialog->OnText(ids.y[0], "7");
        s.dialog->OnText(ids.value[0], "9");
        s.dialog->OnText(ids.weight[0], "0.3");
        s.dialog->OnText(ids.angle, "12");
        s.dialog->OnCheck(ids.marker, true);
        if (IsLoadKind(kind))
            s.dialog->OnCheck(ids.radioAway, true);
        else
            s.dialog->OnSelect(ids.directionList, 4);
        const ConditionRecord saved = s.dialog->GetSavedRecord();
        // Makes sure the live changes reached the condition, or the Cancel check would prove
        // nothing.
        ASSERT_FALSE(SameRecord(RecordOf(*s.condition), saved));
        const int before = s.repaints;
        s.dialog->Cancel();
        EXPECT_TRUE(SameRecord(RecordOf(*s.condition), saved));
        EXPECT_EQ(s.repaints, before + 1);
    }
}

// Each case types one bad or borderline text after a valid value edit. Refused are a relative
// value outside 0 to 1, a weight of 0 or -0 (-0 does not count as negative), and anything
// unreadable, such as "inf", "nan", "1e999" or the comma in "1,5". An X off the entity, a negative
// value and a 720 degree angle pass.
TEST(ConditionDialog, OkRefusesTextsThatAreNoNumberOrOutOfRange) {
    using namespace ConditionKinds;
    enum Field { Rel, X, Value, Weight, Angle };
    struct Case {
        int kind;
        Field field;
        const char* typed;
        const char* message;  // nullptr: accepted
    };
    const char* const number = "Please enter a number.";
    const char* const weight = "Please enter a number greater than 0, or a negative number for none.";
    const Case cases[] = {
        {kDistributedDisplacement, Rel, "1.5", "Please enter a number between 0 and 1."},
        {kIntensiveLoading, Rel, "-0.25", "Please enter a number between 0 and 1."},
        {kDistributedLoading, Rel, "", number},
        {kDistributedLoading, X, "abc", number},
        {kIntensiveDisplacement, X, "inf", number},
        {kDistributedDisplacement, X, "11", nullptr},  // off the entity: ignored
        {kDistributedLoading, Value, "1e999", number},
        {kIntensiveDisplacement, Value, "-3", nullptr},
        {kIntensiveLoading, Weight, "0", weight},
        {kDistributedDisplacement, Weight, "-0", weight},
        {kDistributedLoading, Weight, "1,5", number},
        {kIntensiveLoading, Angle, "nan", number},
        {kDistributedDisplacement, Angle, "720", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " field " + std::to_string(c.field) + " '" + c.typed + "'");
        Fixture s;
        s.entity = s.build.Line(0, 0, 10, 0);
        const ConditionRecord record = Record(c.kind, 0.2, 0.8);
        s.Open(record);
        const ConditionDialogIds& ids = s.Ids();
        const int controls[] = {ids.relative[0], ids.x[0], ids.value[0], ids.weight[0], ids.angle};
        // A valid edit comes first, so the refusal must come from the field under test and the
        // refused OK has a pending change it must not store.
        s.dialog->OnText(ids.value[0], "4");  // an edit that is fine
        s.dialog->OnText(controls[c.field], c.typed);
        const auto refusal = s.dialog->CheckForOk();
        if (!c.message) {
            EXPECT_FALSE(refusal);
            EXPECT_TRUE(s.dialog->Ok(nullptr));
            continue;
        }
        ASSERT_TRUE(refusal);
        // The refusal names the control that holds the bad text, together with its message.
        EXPECT_EQ(refusal->id, controls[c.field]);
        EXPECT_EQ(refusal->message, c.message);
        // Refused: the dialog stays open and the condition keeps what it had.
        const ConditionRecord before = RecordOf(*s.condition);
        const int repaints = s.repaints;
        EXPECT_FALSE(s.dialog->Ok(nullptr));
        EXPECT_TRUE(SameRecord(RecordOf(*s.condition), before));
        EXPECT_EQ(s.repaints, repaints);
    }
}

// A square loop of four sides with default weights is meshed first, with an intensive displacement
// at the middle of the first side. Changing only the value keeps the mesh, its cell count and the
// loop's node generation. Moving the position or changing the weight discards the mesh and places
// the loop's nodes again.
TEST(ConditionDialog, OkThatMovesTheSpanOrAWeightPlacesTheBoundaryNodesAgain) {
    struct Case {
        const char* what;
        int control;  // 0 relative, 1 weight, 2 value, 3 nothing
        const char* typed;
        bool meshKept;
    };
    const Case cases[] = {
        {"unchanged", 3, "", true},
        {"value", 2, "5", true},
        {"position", 0, "0.25", false},
        {"weight", 1, "0.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture s;
        const std::vector<CEntity*> sides = s.build.Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        CBoundary* loop = s.build.Loop(sides);
        for (CEntity* side : sides) side->SetDefaultWeights(1.0, 1.0);
        s.entity = sides[0];
        ConditionRecord record = Record(ConditionKinds::kIntensiveDisplacement, 0.5);
        record.startWeight = 1.0;
        s.condition = s.build.Condition(s.entity, record);
        // The mesh must exist before the dialog opens, so that its being kept or rebuilt can be
        // seen.
        ASSERT_EQ(s.doc.DiscretizeDomain(), 1);
        const int cells = s.doc.GetDomain().GetCellCount();
        const int nodes = loop->NodeCount();
        const int generation = loop->GetNodeGeneration();
        ASSERT_GT(cells, 0);

        // An empty callback: repaints are not counted in this test.
        ConditionDialogState dialog(*s.condition, {});
        dialog.Open();
        const ConditionDialogIds& ids = dialog.Ids();
        // Id 0 serves the unchanged case, which types an empty text.
        const int controls[] = {ids.relative[0], ids.weight[0], ids.value[0], 0};
        dialog.OnText(controls[c.control], c.typed);
        // Passing the domain lets OK act on the mesh.
        ASSERT_TRUE(dialog.Ok(&s.doc.GetDomain()));
        EXPECT_EQ(s.doc.GetDomain().IsMeshCurrent(), c.meshKept);
        EXPECT_EQ(s.doc.GetDomain().GetCellCount() == cells, c.meshKept);
        EXPECT_EQ(loop->GetNodeGeneration() == generation, c.meshKept);
        // A finer spacing at the point puts more nodes round it.
        if (c.control == 1) {
            EXPECT_GT(loop->NodeCount(), nodes);
        }
    }
}

// The onto and away pictures must exist and 187 must not; the arrows' direction is then judged by
// where their pixels lie.
TEST(ConditionDialog, DirectionPicturesPointOntoAndAwayFromTheSurface) {
    Picture onto, away, none;
    ASSERT_TRUE(DirectionBitmap(IDB_DIRECTION_ONTO, onto));
    ASSERT_TRUE(DirectionBitmap(IDB_DIRECTION_AWAY, away));
    EXPECT_FALSE(DirectionBitmap(187, none));
    // The head's weight lies where the arrow points: the arrow's pixels of 185 gather
    // nearer the surface (the diagonal from the lower left to the upper right) than 186's.
    const auto meanDistance = [](const Picture& p) {
        // The surface colour is sampled near the lower-left corner, which lies on the surface
        // line.
        const Rgba surface = p.at(4, p.height - 5);
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const Rgba c = p.at(x, y);
                // Surface and transparent pixels are not part of the arrow.
                if (c == surface || c.a == 0) continue;
                // Only the free side, where the arrow stands.
                if (x + y >= p.width - 1) continue;
                // The distance from the line x + y = width - 1, in pixel steps: the top-left pixel
                // scores width - 1 and pixels on the line score 0.
                sum += (p.width - 1) - (x + y);
                ++count;
            }
        // A picture with no arrow pixels scores 0.
        return count ? sum / count : 0.0;
    };
    EXPECT_EQ(onto.width, kDirectionBitmapSize);
    // Onto's arrow, with its head at the surface, lies nearer to it on average.
    EXPECT_LT(meanDistance(onto), meanDistance(away));
}
