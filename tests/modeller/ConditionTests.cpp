// Boundary conditions: values, flags, records, project-file sections, drawing and figures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeller/model/ConditionEditor.h"
#include "modeller/model/DistributedDisplacement.h"
#include "modeller/model/DistributedLoading.h"
#include "modeller/model/Entity.h"
#include "modeller/model/IntensiveDisplacement.h"
#include "modeller/model/IntensiveLoading.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/modeller/RecordingRenderer.h"
#include "modeller/model/TokenReader.h"

using namespace brisel::model;
using namespace brisel::model::ConditionKinds;

namespace {

// A unit LINE from (0, 0) to (1, 0): its left normal is +y and its tangent +x, so every expected
// component below can be read straight off the axes.
CEntity HorizontalLine() { return CEntity("LINE", 0, 0, 1, 0, 0, 255, "", 0); }

// The four condition kinds, for the tests that run each check once per kind.
constexpr int kAllKinds[] = {kDistributedDisplacement, kDistributedLoading, kIntensiveDisplacement,
                             kIntensiveLoading};

// Builds a condition of the given kind on the entity with zero parameters. Distributed kinds take
// a start and an end parameter, point kinds only one. The default branch serves kIntensiveLoading
// and any other value.
std::unique_ptr<CBoundaryCondition> Make(int kind, CEntity* entity) {
    switch (kind) {
        case kDistributedDisplacement: return std::make_unique<CDistributedDisplacement>(entity, 0, 0);
        case kDistributedLoading: return std::make_unique<CDistributedLoading>(entity, 0, 0);
        case kIntensiveDisplacement: return std::make_unique<CIntensiveDisplacement>(entity, 0);
        default: return std::make_unique<CIntensiveLoading>(entity, 0);
    }
}

// Copies the condition's current fields into a fresh record, so a test can inspect them or alter a
// copy and hand it back through SetRecord.
ConditionRecord Record(const CBoundaryCondition& condition) {
    ConditionRecord record;
    condition.GetRecord(record);
    return record;
}

}  // namespace

// With the initial start value of 1.0, the force at t = 0.5 is a unit vector. Only its direction
// changes with the flags.
TEST(Conditions, PointForceComponents) {
    CEntity line = HorizontalLine();
    CIntensiveLoading force(&line, 0.5);
    double x, y;
    force.ValueAt(0.5, x, y);  // along the left normal
    EXPECT_NEAR(x, 0.0, 1e-10);
    EXPECT_NEAR(y, 1.0, 1e-10);
    // Flag value 4 alone flips the arrow against the normal. Because 2 is not set, the direction
    // still follows the normal.
    force.SetFlags(4);  // reversed
    force.ValueAt(0.5, x, y);
    EXPECT_NEAR(x, 0.0, 1e-10);
    EXPECT_NEAR(y, -1.0, 1e-10);
    // Flag value 2 alone measures the direction from the absolute angle, which is 0 here, so the
    // force points along +x whatever the line's normal is.
    force.SetFlags(2);  // absolute angle 0
    force.ValueAt(0.5, x, y);
    EXPECT_NEAR(x, 1.0, 1e-10);
    EXPECT_NEAR(y, 0.0, 1e-10);
}

// fixedAngle 1 with angle 0 keeps the load along x, so only the interpolated magnitude shows up in
// x.
TEST(Conditions, DistributedValuesInterpolateAlongTheSpan) {
    CEntity line = HorizontalLine();
    CDistributedLoading load(&line, 0, 0);
    ConditionRecord record = Record(load);
    record.t0 = 0.2;
    record.t1 = 0.6;
    record.startValue = 1.0;
    record.endValue = 3.0;
    record.fixedAngle = 1;
    load.SetRecord(record);
    double x, y;
    // The value at 0.4 is linear between the ends: 1 + (0.4 - 0.2) / 0.4 * (3 - 1) = 2.
    load.ValueAt(0.4, x, y);
    EXPECT_NEAR(x, 2.0, 1e-12);
    EXPECT_NEAR(y, 0.0, 1e-12);

    // A span run backwards is the same span seen from its other end.
    record.t0 = 0.6;
    // Once the ends are swapped, interpolation runs from t0 = 0.6. At 0.5 the value is 1 + (0.6 -
    // 0.5) / 0.4 * 2 = 1.5.
    record.t1 = 0.2;
    load.SetRecord(record);
    load.ValueAt(0.5, x, y);
    EXPECT_NEAR(x, 1.5, 1e-12);
}

// Directions 0 and 1 ignore the angle, which is why 30 degrees is given there. Directions 2 and 4
// use it in degrees, and at 180 the tangent reverses.
TEST(Conditions, DisplacementDirections) {
    CEntity line = HorizontalLine();  // left normal +y, tangent +x
    struct Case {
        int direction;
        double angleDegrees;
        double x, y;
    } cases[] = {
        {0, 30, 2.0, 0.0},                    // x axis only
        {1, 30, 0.0, 2.0},                    // y axis only
        {2, 0, 2.0, 0.0},                     // the angle alone
        {2, 90, 0.0, 2.0},                    // typed in degrees
        {3, 0, 0.0, 2.0},                     // along the normal
        {4, 0, 2.0, 0.0},                     // along the tangent
        {4, 180, -2.0, 0.0},
    };
    // Each case starts from a fresh support, so no field from a previous case carries over.
    for (const Case& c : cases) {
        CIntensiveDisplacement support(&line, 0);
        ConditionRecord record = Record(support);
        record.t0 = 0.5;
        record.direction = c.direction;
        record.startValue = 2.0;
        record.angle = c.angleDegrees;
        support.SetRecord(record);
        double x, y;
        support.ValueAt(0.5, x, y);
        EXPECT_NEAR(x, c.x, 1e-9) << "direction " << c.direction << " angle " << c.angleDegrees;
        EXPECT_NEAR(y, c.y, 1e-9) << "direction " << c.direction << " angle " << c.angleDegrees;
    }
}

TEST(Conditions, FlagsParametersAndRecords) {
    CEntity line = HorizontalLine();
    CIntensiveLoading force(&line, 0.0);
    // SetFlags returns the flags it stored. A point force keeps every bit of 7.
    EXPECT_EQ(force.SetFlags(7), 7);
    EXPECT_EQ(force.GetFlags(), 7);
    force.SetFlags(5);
    EXPECT_EQ(force.GetFlags(), 5);
    // Flags 5 lack bit 2, so the record reports no fixed angle.
    EXPECT_EQ(Record(force).fixedAngle, 0);

    CIntensiveDisplacement support(&line, 0.0);
    // A point support keeps only bit 1: 7 is stored as 1, and 6 as 0.
    EXPECT_EQ(support.SetFlags(7), 1);
    EXPECT_EQ(support.GetFlags(), 1);
    support.SetFlags(6);
    EXPECT_EQ(support.GetFlags(), 0);

    // The constructor's two numbers do not set the span. t0 stays 0 until parameters 1 and 2 are
    // set, and parameter 3 leaves both ends as they are.
    CDistributedDisplacement span(&line, 0.3, 0.7);  // the span arrives later
    EXPECT_EQ(Record(span).t0, 0.0);
    span.SetParameter(1, 0.3);
    span.SetParameter(2, 0.7);
    span.SetParameter(3, 0.9);
    EXPECT_EQ(Record(span).t0, 0.3);
    EXPECT_EQ(Record(span).t1, 0.7);
    EXPECT_EQ(Record(force).t1, -1.0);  // point kinds have no end

    // Initial values by kind, and a record of another kind changes nothing.
    const struct {
        int kind;
        double startValue;
        int direction;
    } initial[] = {{kDistributedDisplacement, 0.0, 2},
                   {kDistributedLoading, 1.0, 2},
                   {kIntensiveDisplacement, 0.0, 2},
                   {kIntensiveLoading, 1.0, 2}};
    // Each kind starts with startWeight -1, and loading kinds start with a value of 1.
    for (const auto& expected : initial) {
        auto condition = Make(expected.kind, &line);
        ConditionRecord record = Record(*condition);
        EXPECT_EQ(record.kind, expected.kind);
        EXPECT_EQ(record.startValue, expected.startValue);
        EXPECT_EQ(record.startWeight, -1.0);
        ConditionRecord other = record;
        // kind % 4 + 1 always names a different kind among 1 to 4. SetRecord must ignore a record
        // whose kind does not match, so startValue stays at its initial value.
        other.kind = expected.kind % 4 + 1;
        other.startValue = 99.0;
        condition->SetRecord(other);
        EXPECT_EQ(Record(*condition).startValue, expected.startValue);
    }
}

// Every field is set to a value that differs from its initial one, so the round trip shows that
// each field is really written and read back.
TEST(Conditions, ProjectSectionsReadBackTheSameFields) {
    CEntity line = HorizontalLine();
    line.SetIndex(3);
    for (int kind : kAllKinds) {
        auto condition = Make(kind, &line);
        ConditionRecord record = Record(*condition);
        record.t0 = 0.125;
        // Only distributed kinds carry an end parameter. Point kinds keep -1.
        record.t1 = kind == kDistributedDisplacement || kind == kDistributedLoading ? 0.875 : -1.0;
        record.direction = 4;
        record.startValue = -2.5;
        record.endValue = 7.25;
        record.startWeight = 0.03;
        record.endWeight = 0.06;
        record.angle = 0.3;
        record.reversed = 1;
        record.fixedAngle = 1;
        // The marker side is stored as a flag, so 5 reads back as 1.
        record.oppositeSide = 5;  // any non-zero marker side is written as 1
        condition->SetRecord(record);
        std::string text;
        condition->WriteProject(text);

        TokenReader in(text);
        std::string keyword;
        int count = 0, index = 0;
        ASSERT_TRUE(in.ReadWord(keyword));
        ASSERT_TRUE(in.ReadInt(count));
        ASSERT_TRUE(in.ReadInt(index));
        EXPECT_EQ(index, 3);
        // Indexed by kind, with 0 unused. This is the number of values each kind's section
        // declares after its keyword.
        const int counts[] = {0, 10, 11, 7, 8};
        EXPECT_EQ(count, counts[kind]) << keyword;
        auto copy = Make(kind, &line);
        EXPECT_EQ(copy->ReadProject(in), 0) << keyword;
        EXPECT_TRUE(in.AtEnd());
        const ConditionRecord back = Record(*copy);
        EXPECT_EQ(back.t0, 0.125);
        EXPECT_EQ(back.startValue, -2.5);
        EXPECT_EQ(back.startWeight, 0.03);
        EXPECT_EQ(back.oppositeSide, 1);
        std::string again;
        copy->WriteProject(again);
        // Writing the copy must reproduce the original text exactly, so no field is lost or
        // reformatted.
        EXPECT_EQ(again, text) << keyword;

        // Every value counted in the section: without its last one the section is refused.
        const std::string cut = text.substr(0, text.find_last_not_of(" \n"));
        // Trailing spaces and the newline are trimmed, then everything from the last space on is
        // dropped. The section therefore ends one value short of its declared count.
        TokenReader shortIn(cut.substr(0, cut.find_last_of(' ')));
        shortIn.ReadWord(keyword);
        shortIn.ReadInt(count);
        shortIn.ReadInt(index);
        // ReadProject returns 2 for a section that stops early, the same code it returns for a
        // non-numeric token.
        EXPECT_EQ(Make(kind, &line)->ReadProject(shortIn), 2) << keyword;
    }
}

// The section keyword and its count of values come first. The remaining lines start with the
// entity index in a four-wide field, and the values follow with twelve decimals.
TEST(Conditions, ProjectSectionLayout) {
    CEntity line = HorizontalLine();
    line.SetIndex(2);
    CIntensiveLoading force(&line, 0.5);
    std::string text;
    force.WriteProject(text);
    EXPECT_EQ(text,
              "IntensiveLoading 8\n"
              "   2           0.500000000000           0.000000000000 0\n"
              "   0           1.000000000000          -1.000000000000 0\n");
    TokenReader in("0.5 0.0 x 0 1.0 -1.0 0");
    CIntensiveLoading other(&line, 0.0);
    // The third token is a word, so reading stops there with result 2.
    EXPECT_EQ(other.ReadProject(in), 2);  // a word where a number belongs
    EXPECT_EQ(Record(other).angle, 0.0);
    // Reading is not rolled back: t0 already holds the 0.5 read before the failure, not the
    // constructor's 0.0.
    EXPECT_EQ(Record(other).t0, 0.5);     // what was read before stays
}

// Bit 1 puts the arrow on the other side of the line. Bit 4 puts the head at the attachment point
// instead of the far end.
TEST(ConditionDrawing, PointForceArrow) {
    CEntity line = HorizontalLine();
    struct Case {
        int flags;
        double shaftFromY, shaftToY, headY, barbY;
    } cases[] = {
        {0, 0, 48, 48, 48 - 14 * std::cos(kTruePi - 2.6169466804488)},  // head at the far end
        {4, 0, 48, 0, 14 * std::cos(kTruePi - 2.6169466804488)},        // reversed: head at P
        {1, -48, 0, 0, -14 * std::cos(kTruePi - 2.6169466804488)},      // opposite side
        {5, -48, 0, -48, -48 + 14 * std::cos(kTruePi - 2.6169466804488)},
    };
    for (const Case& c : cases) {
        CIntensiveLoading force(&line, 0.5);
        force.SetFlags(c.flags);
        RecordingRenderer renderer;
        // The second argument scales model coordinates, so t = 0.5 on the unit line lands at x =
        // 5.
        force.Draw(renderer, 10.0);  // arrow scale is capped at 2
        ASSERT_EQ(renderer.calls.size(), 3u);
        // Each arrow makes three renderer calls: the colour, the shaft and a three-vertex head
        // whose middle vertex is the tip.
        EXPECT_EQ(renderer.calls[0].b, 1.0);
        const auto& shaft = renderer.calls[1].vertices;
        EXPECT_NEAR(shaft[0].x, 5.0, 1e-9);
        EXPECT_NEAR(shaft[0].y, c.shaftFromY, 1e-9) << c.flags;
        EXPECT_NEAR(shaft[1].y, c.shaftToY, 1e-9) << c.flags;
        const auto& head = renderer.calls[2].vertices;
        ASSERT_EQ(head.size(), 3u);
        EXPECT_NEAR(head[1].y, c.headY, 1e-9) << c.flags;
        EXPECT_NEAR(head[0].y, c.barbY, 1e-6) << c.flags;
        EXPECT_NEAR(head[2].y, c.barbY, 1e-6) << c.flags;
        EXPECT_NEAR(head[0].x - 5.0, -(head[2].x - 5.0), 1e-6);  // barbs mirror the shaft
    }
    // Highlighting changes the colour call alone: green goes to 1 and blue to 0.5.
    CIntensiveLoading highlighted(&line, 0.5);
    highlighted.SetHighlighted(1);
    RecordingRenderer renderer;
    highlighted.Draw(renderer, 1.0);
    EXPECT_EQ(renderer.calls[0].g, 1.0);
    EXPECT_EQ(renderer.calls[0].b, 0.5);
}

TEST(ConditionDrawing, DistributedSymbolsAreJoined) {
    CEntity line("LINE", 0, 0, 300, 0, 0, 255, "", 0);
    CDistributedLoading load(&line, 0, 0);
    load.SetParameter(2, 1.0);
    RecordingRenderer renderer;
    load.Draw(renderer, 1.0);
    // ArrowCount gives 10 symbols for a 300-long line, placed 300 / 9 apart from end to end.
    const int arrows = line.ArrowCount(0.0, 1.0, 1.0);
    EXPECT_EQ(arrows, 10);
    EXPECT_EQ(renderer.Count(RenderCall::Strip), arrows);
    // One strip per arrowhead, one line per shaft, and one joining line between each pair of
    // neighbours, which makes 10 + 9 lines.
    EXPECT_EQ(renderer.Count(RenderCall::Line), arrows + arrows - 1);
    const auto lines = renderer.Of(RenderCall::Line);
    // Shaft 0, shaft 1, then the join of their tails, which sit on the line.
    EXPECT_NEAR(lines[1].vertices[0].x, 300.0 / 9, 1e-9);
    EXPECT_NEAR(lines[2].vertices[0].x, 0.0, 1e-9);
    EXPECT_NEAR(lines[2].vertices[1].x, 300.0 / 9, 1e-9);
    EXPECT_NEAR(lines[2].vertices[1].y, 0.0, 1e-9);

    CDistributedDisplacement supports(&line, 0, 0);
    supports.SetParameter(2, 1.0);
    ConditionRecord record = Record(supports);
    record.direction = 0;
    supports.SetRecord(record);
    RecordingRenderer lined;
    supports.Draw(lined, 1.0);
    // Per symbol two thin lines and a thick base at width + 2, then the width restored;
    // the bases' midpoints are joined.
    EXPECT_EQ(lined.Count(RenderCall::Line), 3 * arrows + arrows - 1);
    // Each symbol sets the wider width once and restores it once.
    EXPECT_EQ(lined.Count(RenderCall::Width), 2 * arrows);
    for (const auto& call : lined.Of(RenderCall::Line)) EXPECT_TRUE(call.width == 1.0 || call.width == 3.0);
    // The final call is the last join, drawn after the width has been restored to 1.
    EXPECT_EQ(lined.calls.back().kind, RenderCall::Line);
    EXPECT_EQ(lined.calls.back().width, 1.0);

    record.direction = 2;
    supports.SetRecord(record);
    RecordingRenderer circled;
    supports.Draw(circled, 1.0);
    EXPECT_EQ(circled.Count(RenderCall::Loop), arrows);
    // Direction 2 draws each symbol as a closed loop of 20 vertices, with one line per symbol and
    // the joins still drawn.
    EXPECT_EQ(circled.Of(RenderCall::Loop)[0].vertices.size(), 20u);
    EXPECT_EQ(circled.Count(RenderCall::Line), arrows + arrows - 1);
}

TEST(ConditionFigures, ArrowsAndSupports) {
    CEntity line = HorizontalLine();
    CIntensiveLoading force(&line, 0.5);
    std::string fig;
    force.ExportFig(fig, 20.0);
    // At scale 20, the point force becomes one polyline record with an arrow line and two points.
    EXPECT_EQ(fig,
              "2 1 0 1 4 0 100 1 -1 6.40 1 0 12 1 0 2\n"
              "  1 1 1.0 57.60 144.00\n"
              "        10 0 10 -479\n");
    force.SetFlags(4);
    fig.clear();
    force.ExportFig(fig, 20.0);
    // The reversed flag changes only the header line's two arrow fields, here compared through its
    // first 39 characters.
    EXPECT_EQ(fig.substr(0, 39), "2 1 0 1 4 0 100 1 -1 6.40 1 0 12 0 1 2\n");
    force.SetFlags(5);
    fig.clear();
    force.ExportFig(fig, 20.0);
    // On the opposite side, the far end's y changes sign from -479 to 480.
    EXPECT_EQ(fig,
              "2 1 0 1 4 0 100 1 -1 6.40 1 0 12 1 0 2\n"
              "  1 1 1.0 57.60 144.00\n"
              "        10 0 10 480\n");

    CIntensiveDisplacement support(&line, 0);
    support.SetParameter(1, 0.5);
    fig.clear();
    support.ExportFig(fig, 20.0);  // both directions: a circle and the base line
    // A support fixed in both directions is written as a circle record plus a thicker base line.
    EXPECT_EQ(fig,
              "1 1 0 1 4 0 100 1 -1 6.40 1 0.0 10 -77 88 88 -77 -165 98 10\n"
              "2 1 0 3 4 0 100 1 -1 6.40 0 0 12 0 0 2\n"
              "        100 -155 -79 -155\n");

    CDistributedLoading load(&line, 0, 0);
    load.SetParameter(2, 1.0);
    fig.clear();
    load.ExportFig(fig, 20.0);  // three arrows, their tips joined by two dashed links
    // Three arrows at three lines each, plus two dashed links at two lines each, give 13 lines.
    EXPECT_EQ(std::count(fig.begin(), fig.end(), '\n'), 3 * 3 + 2 * 2);
    EXPECT_NE(fig.find("2 1 1 1 4 0 100 1 -1 6.40 0 0 12 0 0 2\n        0 -479 10 -479\n"),
              std::string::npos);
}

namespace {

// Records which visit method the condition called. Only intensive loading returns 1, so the test
// can see that Edit passes the visit's result through.
class CountingEditor : public ConditionEditor {
public:
    int EditDistributedDisplacement(CDistributedDisplacement&) override { return Note(kDistributedDisplacement); }
    int EditDistributedLoading(CDistributedLoading&) override { return Note(kDistributedLoading); }
    int EditIntensiveDisplacement(CIntensiveDisplacement&) override { return Note(kIntensiveDisplacement); }
    int EditIntensiveLoading(CIntensiveLoading&) override { return Note(kIntensiveLoading); }
    int last = 0;

private:
    int Note(int kind) {
        last = kind;
        return kind == kIntensiveLoading ? 1 : 0;
    }
};

}  // namespace

// Each kind must call its own visit method and return that method's result unchanged.
TEST(Conditions, EditRunsTheDialogOfTheKind) {
    CEntity line = HorizontalLine();
    CountingEditor editor;
    for (int kind : kAllKinds) {
        EXPECT_EQ(Make(kind, &line)->Edit(editor), kind == kIntensiveLoading ? 1 : 0);
        EXPECT_EQ(editor.last, kind);
    }
}
