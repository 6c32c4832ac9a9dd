// Drawn entities: drawing through the renderer, conditions they own, the archive form.
#include <gtest/gtest.h>

#include <cmath>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/Entity.h"
#include "modeller/model/ModelArchive.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/modeller/RecordingRenderer.h"

using namespace brisel::model;

namespace {

// Draws the entity into a fresh recording renderer at the given scale and keeps only the line
// calls, so colour and stipple calls do not count toward the chord counts below.
std::vector<RenderCall> DrawnLines(const CEntity& entity, double scale = 1.0) {
    RecordingRenderer renderer;
    entity.Draw(renderer, scale);
    return renderer.Of(RenderCall::Line);
}

}  // namespace

// The expected counts fit one chord per whole degree of sweep, rounded down: one radian is about
// 57.3 degrees, so 57 chords, and half a degree gives none. Dashing draws every other chord, so 57
// becomes 28.
TEST(EntityDrawing, ChordCountsOfCirclesAndArcs) {
    struct Case {
        const char* what;
        CEntity entity;
        int chords;
    };
    // An arc stored with its end below its start sweeps the long way round: 2π − 1 is about 5.28
    // radians, or 302.7 degrees, so 302 chords.
    const Case cases[] = {
        {"circle", CEntity("CIRCLE", 0, 0, 0, 0, 5, 255, "", 0), 360},
        {"dashed circle", CEntity("CIRCLE", 0, 0, 0, 0, 5, 255, "", 1), 180},
        {"arc of one radian", CEntity("ARC", 0, 0, 0.0, 1.0, 5, 255, "", 0), 57},
        {"dashed arc of one radian", CEntity("ARC", 0, 0, 0.0, 1.0, 5, 255, "", 1), 28},
        {"arc of half a degree", CEntity("ARC", 0, 0, 0.0, 0.5 * kDegToRad, 5, 255, "", 0), 0},
        {"arc stored end below start", CEntity("ARC", 0, 0, 1.0, 0.0, 5, 255, "", 0), 302},
    };
    for (const Case& c : cases) EXPECT_EQ(static_cast<int>(DrawnLines(c.entity).size()), c.chords) << c.what;
}

// The centre (1, 2) and radius 5 at scale 2 become centre (2, 4) and radius 10, so every vertex
// must lie 10 from (2, 4) and have z equal to 0.
TEST(EntityDrawing, ChordsLieOnTheScaledCircleAndDashesSkipEveryOther) {
    const CEntity arc("ARC", 1, 2, 0.0, 1.0, 5, 255, "", 0);
    const CEntity dashed("ARC", 1, 2, 0.0, 1.0, 5, 255, "", 1);
    const auto solid = DrawnLines(arc, 2.0);
    const auto dashes = DrawnLines(dashed, 2.0);
    for (const auto& chord : solid)
        for (const auto& v : chord.vertices) {
            EXPECT_NEAR(std::hypot(v.x - 2.0, v.y - 4.0), 10.0, 1e-9);
            EXPECT_EQ(v.z, 0.0);
        }
    // Chords meet end to end; the dashes are the solid chords 0, 2, 4, ...
    for (std::size_t i = 1; i < solid.size(); ++i)
        EXPECT_NEAR(solid[i].vertices[0].x, solid[i - 1].vertices[1].x, 1e-12);
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        EXPECT_NEAR(dashes[i].vertices[0].x, solid[2 * i].vertices[0].x, 1e-12);
        EXPECT_NEAR(dashes[i].vertices[1].y, solid[2 * i].vertices[1].y, 1e-12);
    }
    // The last chord ends exactly at the end angle even though 57 whole degrees fall short of one
    // radian, so the chords split the sweep evenly instead of stepping by whole degrees.
    EXPECT_NEAR(solid.back().vertices[1].x, 2.0 + 10.0 * std::cos(1.0), 1e-9);
}

// Line style 1 sets the stipple before drawing and switches it off afterwards. Scaling by 2 maps
// (1, 2) to (2, 4) and (3, 4) to (6, 8). The line is lifted to z = 0.1, which the test compares as
// a float widened to double.
TEST(EntityDrawing, LinesAndSquaresWithStipple) {
    RecordingRenderer renderer;
    CEntity("LINE", 1, 2, 3, 4, 0, 255, "", 1).Draw(renderer, 2.0);
    ASSERT_EQ(renderer.calls.size(), 5u);
    EXPECT_EQ(renderer.calls[0].kind, RenderCall::Color);
    EXPECT_EQ(renderer.calls[0].r, 1.0);  // colour 255 is pure red
    EXPECT_EQ(renderer.calls[1].kind, RenderCall::Stipple);
    EXPECT_EQ(renderer.calls[1].factor, 1);
    EXPECT_EQ(renderer.calls[1].pattern, 0x00FF);
    EXPECT_EQ(renderer.calls[2].kind, RenderCall::StippleOn);
    EXPECT_EQ(renderer.calls[3].vertices[0].x, 2.0);
    EXPECT_EQ(renderer.calls[3].vertices[1].y, 8.0);
    EXPECT_EQ(renderer.calls[3].vertices[0].z, static_cast<double>(0.1f));
    EXPECT_EQ(renderer.calls[4].kind, RenderCall::StippleOff);

    // The square's two stored points are opposite corners, (0, 0) and (2, 1). Its sides start up
    // the left edge and then go round clockwise.
    const auto sides = DrawnLines(CEntity("SQUARE", 0, 0, 2, 1, 0, 255, "", 0));
    ASSERT_EQ(sides.size(), 4u);
    const double expected[4][4] = {{0, 0, 0, 1}, {0, 1, 2, 1}, {2, 1, 2, 0}, {2, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sides[i].vertices[0].x, expected[i][0]);
        EXPECT_EQ(sides[i].vertices[0].y, expected[i][1]);
        EXPECT_EQ(sides[i].vertices[1].x, expected[i][2]);
        EXPECT_EQ(sides[i].vertices[1].y, expected[i][3]);
    }
    // A POLYGON entity draws no lines of its own.
    EXPECT_TRUE(DrawnLines(CEntity("POLYGON", 0, 0, 1, 1, 0, 255, "", 0)).empty());
}

// The colour value keeps red in its low byte: 0xffa000 is red 0, green 160 and blue 255.
// Highlighting is applied after joining the loop and still wins over the boundary colour.
TEST(EntityDrawing, ColourFollowsBoundaryAndHighlightAndComesAfterConditions) {
    Model model;
    CEntity* side = model.Polygon({{0, 0}, {1, 0}, {1, 1}})[0];
    side->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kIntensiveLoading), 0.5);
    side->CommitCondition();
    const auto firstColour = [&]() {
        RecordingRenderer renderer;
        side->Draw(renderer, 1.0);
        // The condition draws first in its own colour; the shape's colour is the last one set.
        EXPECT_EQ(renderer.calls.front().kind, RenderCall::Color);
        EXPECT_EQ(renderer.calls.front().r, 0.5);
        const auto colours = renderer.Of(RenderCall::Color);
        return colours.back();
    };
    RenderCall own = firstColour();
    EXPECT_EQ(own.r, 1.0);
    EXPECT_EQ(own.b, 0.0);

    model.Loop({side});
    RenderCall boundary = firstColour();  // 0xffa000
    EXPECT_EQ(boundary.r, 0.0);
    EXPECT_NEAR(boundary.g, 160.0 / 255.0, 1e-15);
    EXPECT_EQ(boundary.b, 1.0);

    side->SetHighlight(1);  // 0xff80
    RenderCall selected = firstColour();
    EXPECT_EQ(selected.r, 128 * kByteToUnit);
    EXPECT_EQ(selected.g, 1.0);
    side->SetHighlight(2);  // 0xd0d0d0
    RenderCall greyed = firstColour();
    EXPECT_EQ(greyed.r, 208 * kByteToUnit);
    EXPECT_EQ(greyed.b, 208 * kByteToUnit);
}

// Creation indices 0 to 3 map, in that order, to the four condition kinds. Each new create
// replaces the pending condition, and the new condition points back to its entity.
TEST(EntityConditions, CreateCommitCancelAttachDetach) {
    CEntity line("LINE", 0, 0, 1, 0, 0, 255, "", 0);
    const int kinds[4] = {ConditionKinds::kIntensiveLoading, ConditionKinds::kIntensiveDisplacement,
                          ConditionKinds::kDistributedLoading, ConditionKinds::kDistributedDisplacement};
    for (int index = 0; index < 4; ++index) {
        CBoundaryCondition* pending = line.CreateCondition(index, 0.25);
        ASSERT_NE(pending, nullptr);
        EXPECT_EQ(pending->GetKind(), kinds[index]);
        EXPECT_EQ(pending->GetEntity(), &line);
        EXPECT_EQ(line.GetPendingCondition(), pending);
    }
    // An unknown index still drops the pending condition, so the commit that follows has nothing
    // to add and returns 0.
    EXPECT_EQ(line.CreateCondition(7, 0.5), nullptr);  // replaces and leaves none
    EXPECT_EQ(line.CommitCondition(), 0);

    CBoundaryCondition* force =
        line.CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kIntensiveLoading), 0.5);
    EXPECT_EQ(line.CommitCondition(), 1);
    EXPECT_EQ(line.GetPendingCondition(), nullptr);
    ASSERT_EQ(line.GetConditions().size(), 1u);
    EXPECT_EQ(line.GetConditions()[0], force);

    line.CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kDistributedDisplacement), 0.5);
    line.CancelCondition();
    EXPECT_EQ(line.GetPendingCondition(), nullptr);

    // Attached twice in a row, detached at once; the entity still deletes it only once.
    line.AttachCondition(force);
    // The list ends with two entries and not three, and detaching force empties it. So a null
    // attach adds nothing, a duplicate attach is kept, and detaching removes every copy.
    line.AttachCondition(nullptr);
    EXPECT_EQ(line.GetConditions().size(), 2u);
    line.DetachCondition(force);
    EXPECT_TRUE(line.GetConditions().empty());
    line.AttachCondition(force);
    line.AttachCondition(force);
}

// The label prefix starts at byte 48: 4 bytes for the type, 40 for the five doubles and 4 for the
// colour. The type "ARC" uses the same one-byte length form.
TEST(EntityArchive, WritesAndReadsBackTheSameBytes) {
    // Labels at the edges of the length prefix: one byte below 255, then 255 with a 16-bit
    // length below 65534, then 255, 0xffff and a 32-bit length.
    struct Case {
        std::size_t length;
        std::string prefix;
    } cases[] = {
        {0, std::string("\x00", 1)},
        {254, "\xfe"},
        {255, std::string("\xff\xff\x00", 3)},
        {65533, "\xff\xfd\xff"},
        {65534, std::string("\xff\xff\xff\xfe\xff\x00\x00", 7)},
        {70000, std::string("\xff\xff\xff\x70\x11\x01\x00", 7)},
    };
    for (const Case& c : cases) {
        const std::string label(c.length, 'q');
        CEntity original("ARC", 1.5, -2.25, 0.125, 3.0, 2.0, 0x00a1b2c3, label, 1);
        ArchiveWriter writer;
        original.Serialize(writer);
        const std::string& bytes = writer.Bytes();
        // "ARC" (4 bytes), five doubles, colour, label with its prefix, line style.
        ASSERT_EQ(bytes.size(), 4 + 40 + 4 + c.prefix.size() + c.length + 4) << c.length;
        EXPECT_EQ(bytes.substr(48, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(bytes.substr(0, 4), std::string("\x03" "ARC"));
        // The line style 1 takes the last four bytes, low byte first.
        EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x01\x00\x00\x00", 4));

        CEntity copy;
        ArchiveReader reader(bytes);
        ASSERT_TRUE(copy.Serialize(reader)) << c.length;
        EXPECT_EQ(reader.Remaining(), 0u);
        EXPECT_EQ(copy.GetType(), "ARC");
        EXPECT_EQ(copy.GetLabel(), label);
        ArchiveWriter again;
        copy.Serialize(again);
        // Reading the archive and writing it again must reproduce it byte for byte, and the read
        // must use up every byte.
        EXPECT_EQ(again.Bytes(), bytes) << c.length;
    }
}

// Every cut short of the full archive must fail, and the target must keep its old type and label.
// So reading either sets the whole entity or changes none of it.
TEST(EntityArchive, ShortArchiveIsRejectedAndLeavesTheEntity) {
    CEntity original("LINE", 1, 2, 3, 4, 0, 255, "wall", 0);
    ArchiveWriter writer;
    original.Serialize(writer);
    const std::string bytes = writer.Bytes();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        CEntity target("CIRCLE", 9, 9, 0, 0, 1, 7, "kept", 0);
        const std::string shortBytes = bytes.substr(0, cut);
        ArchiveReader reader(shortBytes);
        EXPECT_FALSE(target.Serialize(reader)) << cut;
        EXPECT_EQ(target.GetType(), "CIRCLE");
        EXPECT_EQ(target.GetLabel(), "kept");
    }
    // A string that claims 4 GB in a few bytes is refused before anything is allocated.
    const std::string claim("\xff\xff\xff\xff\xff\xff\xff" "abc", 10);
    ArchiveReader reader(claim);
    std::string text;
    EXPECT_FALSE(reader.ReadString(text));
    // A refused string leaves the reader where it was: all ten bytes are still unread.
    EXPECT_EQ(reader.Remaining(), claim.size());
}
