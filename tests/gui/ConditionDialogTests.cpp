// The four boundary-condition dialogs in Brisel, typed into with real keys: an untouched OK
// keeps every bit, edits give the expected record, refusals keep the dialog open, and
// Cancel after live changes gives back the condition and the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionKinds.h"
#include "modeller/model/Entity.h"
#include "modeller/model/TextFormat.h"
#include "modeller/ui/core/CommandIds.h"
#include "platform/NumberText.h"
#include "tests/generators/ModelExamples.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
using namespace brisel::model;

namespace {

constexpr double kFullPi = 3.14159265358979323846;

class ConditionDialogs : public BriselGui {
protected:
    // Four entities with one condition each, saved as a project:
    //   0 line (0,0)-(10,0), distributed displacement
    //   1 line (0,2)-(10,6), distributed load
    //   2 arc about (5,10), radius 3, from 0 to pi, point displacement
    //   3 circle about (15,5), radius 2, point force
    // Values the project file carries exactly: 0.1, 1e-7, 123456.789.
    std::string WriteProject() {
        quarn_gen::ModelBuilder build(doc_);
        using namespace ConditionKinds;
        ConditionRecord r = quarn_gen::ConditionValues(kDistributedDisplacement, 0.1, 0.9, 0.1, 1e-7);
        r.startWeight = 123456.789;
        r.angle = 0.1;
        build.Condition(build.Line(0, 0, 10, 0), r);

        r = quarn_gen::ConditionValues(kDistributedLoading, 0.2, 0.8, 123456.789, 0.1);
        r.startWeight = 0.1;
        r.endWeight = 1e-7;
        r.angle = 0.5;
        r.fixedAngle = 1;
        build.Condition(build.Line(0, 2, 10, 6), r);

        r = quarn_gen::ConditionValues(kIntensiveDisplacement, 0.25, 0.0, 1e-7, 0.0);
        r.startWeight = 0.1;
        r.direction = 3;
        build.Condition(build.Arc(5, 10, 3, 0.0, kFullPi), r);

        r = quarn_gen::ConditionValues(kIntensiveLoading, 0.5, 0.0, 0.1, 0.0);
        r.startWeight = 123456.789;
        build.Condition(build.Circle(15, 5, 2), r);

        const std::string path = File("model.proj");
        EXPECT_EQ(WriteTextFile(path, doc_.ProjectText(), ".proj"), "");
        return path;
    }

    // The steps that open the project and run the Edit of entity e's first condition.
    std::vector<std::string> Open() {
        return {"file:" + WriteProject(), "post:" + std::to_string(brisel::ID_FILE_OPEN),
                "post:" + std::to_string(brisel::ID_ZOOM_ALL)};
    }
    static std::vector<std::string> Edit(int entity, const char* caption) {
        return {"condition:" + std::to_string(entity) + ",0", std::string("dialog:") + caption};
    }
    static std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    CBriselDoc doc_;
};

const char* const kCaptions[] = {"Distribution Displacement", "Distributed Loading",
                                 "Intensive Displacement", "Intensive Force"};

// The record line the conditions step writes for the condition.
std::string Line(int kind, double t0, double t1, int direction, double startValue,
                 double endValue, double startWeight, double endWeight, double angle,
                 int reversed, int fixedAngle, int oppositeSide) {
    using quarn::platform::ShortestText;
    return std::to_string(kind) + ' ' + ShortestText(t0) + ' ' + ShortestText(t1) +
           ' ' + std::to_string(direction) + ' ' + ShortestText(startValue) + ' ' +
           ShortestText(endValue) + ' ' + ShortestText(startWeight) + ' ' +
           ShortestText(endWeight) + ' ' + ShortestText(angle) + ' ' +
           std::to_string(reversed) + ' ' + std::to_string(fixedAngle) + ' ' +
           std::to_string(oppositeSide);
}

TEST_F(ConditionDialogs, AnUntouchedOkKeepsEveryBit) {
    std::vector<std::vector<std::string>> steps = {Open(), {"conditions:" + File("before.txt")}};
    for (int e = 0; e < 4; ++e) {
        steps.push_back(Edit(e, kCaptions[e]));
        steps.push_back({"controls:" + File("open" + std::to_string(e) + ".txt"), "click:1"});
    }
    steps.push_back({"conditions:" + File("after.txt")});
    // Ninety degrees typed is a right angle to the last bit, shown again as 90.
    steps.push_back(Edit(3, kCaptions[3]));
    steps.push_back({"type:1160:90", "key:Return", "conditions:" + File("typed.txt")});
    steps.push_back(Edit(3, kCaptions[3]));
    steps.push_back({"controls:" + File("ninety.txt"), "key:Return", "conditions:" + File("kept.txt")});
    Run(Join(steps));

    const State before = ReadState(File("before.txt"));
    const State after = ReadState(File("after.txt"));
    for (int e = 0; e < 4; ++e) {
        const std::string key = "condition." + std::to_string(e) + ".0";
        EXPECT_EQ(after.at(key), before.at(key)) << key;
    }
    EXPECT_EQ(after.at("condition.result"), "1");

    const State span = ReadState(File("open0.txt"));
    EXPECT_EQ(span.at("dialog.title"), "Distribution Displacement");
    EXPECT_EQ(span.at("dialog.clipped"), "0");
    EXPECT_EQ(span.at("control.1267.text"), "0.1");
    EXPECT_EQ(span.at("control.1163.text"), "1");
    EXPECT_EQ(span.at("control.1168.text"), "0");
    EXPECT_EQ(span.at("control.1190.text"), "0.1");
    EXPECT_EQ(span.at("control.1194.text"), "1e-07");
    EXPECT_EQ(span.at("control.1166.text"), "123456.789");
    EXPECT_EQ(span.at("control.1185.text"), "X,Y-Axes");
    EXPECT_EQ(span.at("control.1171.enabled"), "1");
    const State load = ReadState(File("open1.txt"));
    EXPECT_EQ(load.at("control.1266.text"), "X-Axis");
    EXPECT_EQ(load.at("control.1172.checked"), "1");
    const State arc = ReadState(File("open2.txt"));
    EXPECT_EQ(arc.at("control.1272.text"), "Relative angle");
    // A quarter of the arc's sweep, which the project file keeps to twelve decimals.
    EXPECT_NEAR(std::stod(arc.at("control.1180.text")), 45.0, 1e-9);
    EXPECT_EQ(arc.at("control.1181.shown"), "0");
    EXPECT_EQ(arc.at("control.1171.enabled"), "0");
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(ReadState(File("open" + std::to_string(e) + ".txt")).at("dialog.clipped"), "0") << e;

    const std::string typed = ReadState(File("typed.txt")).at("condition.3.0");
    EXPECT_EQ(typed, Line(4, 0.5, -1, 2, 0.1, 0, 123456.789, -1, kFullPi / 2, 0, 0, 0));
    EXPECT_EQ(ReadState(File("ninety.txt")).at("control.1160.text"), "90");
    EXPECT_EQ(ReadState(File("kept.txt")).at("condition.3.0"), typed);
}

TEST_F(ConditionDialogs, TypedEditsGiveTheExpectedRecord) {
    Run(Join({Open(),
              // Along the line: x 5 is the middle; the end value and the start weight; Y axis
              // closes the angle; the marker goes over.
              Edit(0, kCaptions[0]),
              {"click:1163", "type:1163:5", "controls:" + File("moved.txt"), "type:1194:-2.5", "type:1166:0.25",
               "choose:1185:1", "controls:" + File("direction.txt"), "check:1274:1", "click:1"},
              // On the slanted line y 4 is the middle; the load pulls, relative to the
              // surface normal, at 30 degrees.
              Edit(1, kCaptions[1]),
              {"type:1164:4", "check:1173:1", "choose:1266:0", "type:1171:30", "click:1"},
              // On the arc: half way, a value, both axes and 45 degrees.
              Edit(2, kCaptions[2]),
              {"type:1270:0.5", "type:1182:3", "choose:1185:2", "type:1171:45", "click:1"},
              // On the circle: at 90 degrees, no weight, the marker over; a value that is no
              // number is refused first.
              Edit(3, kCaptions[3]),
              {"type:1157:90", "type:1161:-5", "check:1275:1", "type:1159:abc", "click:1",
               "controls:" + File("refused.txt"), "type:1159:7", "click:1",
               "dump:" + File("state.txt"), "conditions:" + File("edited.txt")}}));

    const State moved = ReadState(File("moved.txt"));
    EXPECT_EQ(moved.at("control.1267.text"), "0.5");
    EXPECT_EQ(moved.at("control.1164.text"), "0");
    EXPECT_EQ(ReadState(File("direction.txt")).at("control.1171.enabled"), "0");

    const State refused = ReadState(File("refused.txt"));
    EXPECT_EQ(refused.at("dialog.title"), "Intensive Force");
    EXPECT_EQ(refused.at("dialog.focus"), "1159");
    const State state = ReadState(File("state.txt"));
    EXPECT_NE(state.at("message").find("\tPlease enter a number."), std::string::npos)
        << state.at("message");

    // The circle's own measure of the angle: its 2 pi has ten decimals.
    double quarter = 0.0;
    ASSERT_EQ(doc_.GetEntity(3)->ConvertParameter(2, 90 * (kFullPi / 180), quarter), 1);

    const State edited = ReadState(File("edited.txt"));
    EXPECT_EQ(edited.at("condition.0.0"), Line(1, 0.5, 0.9, 1, 0.1, -2.5, 0.25, -1, 0.1, 0, 0, 1));
    EXPECT_EQ(edited.at("condition.1.0"),
              Line(2, 0.5, 0.8, 2, 123456.789, 0.1, 0.1, 1e-7, 30 * (kFullPi / 180), 1, 0, 0));
    EXPECT_EQ(edited.at("condition.2.0"), Line(3, 0.5, -1, 2, 3, 0, 0.1, -1, 45, 0, 0, 0));
    EXPECT_EQ(edited.at("condition.3.0"), Line(4, quarter, -1, 2, 7, 0, -1, -1, 0, 0, 0, 1));
}

TEST_F(ConditionDialogs, CancelAfterLiveChangesGivesBackTheConditionAndTheDrawing) {
    Run(Join({Open(),
              {"capture:" + File("before.bmp"), "conditions:" + File("before.txt")},
              Edit(1, kCaptions[1]),
              {"click:1267", "type:1267:0.5", "type:1165:9", "check:1173:1", "check:1275:1",
               "capture:" + File("during.bmp"), "conditions:" + File("during.txt"), "click:2",
               "capture:" + File("after.bmp"), "conditions:" + File("after.txt")},
              Edit(0, kCaptions[0]),
              {"type:1025:0.5", "choose:1185:3", "check:1274:1", "capture:" + File("during0.bmp"),
               "key:Escape", "capture:" + File("after0.bmp"), "conditions:" + File("after0.txt")}}));

    const State before = ReadState(File("before.txt"));
    const State during = ReadState(File("during.txt"));
    EXPECT_EQ(during.at("condition.1.0"),
              Line(2, 0.5, 0.8, 2, 9, 0.1, 0.1, 1e-7, 0.5, 1, 1, 1));
    EXPECT_EQ(ReadState(File("after.txt")).at("condition.1.0"), before.at("condition.1.0"));
    EXPECT_EQ(ReadState(File("after.txt")).at("condition.result"), "0");
    EXPECT_EQ(ReadState(File("after0.txt")).at("condition.0.0"), before.at("condition.0.0"));

    // The drawing follows the live changes and comes back to the pixel.
    const std::string first = ReadFile(File("before.bmp"));
    ASSERT_FALSE(first.empty());
    EXPECT_NE(ReadFile(File("during.bmp")), first);
    EXPECT_EQ(ReadFile(File("after.bmp")), first);
    EXPECT_NE(ReadFile(File("during0.bmp")), first);
    EXPECT_EQ(ReadFile(File("after0.bmp")), first);
}

}  // namespace

namespace {

// Every number field of the four dialogs is as wide as the value it opens with: a point on
// the arc has coordinates of seventeen digits.
TEST_F(ConditionDialogs, NumberFieldsHoldTheValuesTheyShow) {
    std::vector<std::vector<std::string>> steps = {Open()};
    for (int e = 0; e < 4; ++e) {
        steps.push_back(Edit(e, kCaptions[e]));
        steps.push_back({"controls:" + File("fields" + std::to_string(e) + ".txt"), "key:Escape"});
    }
    Run(Join(steps), "", Screen::Desktop);
    std::size_t longest = 0;
    for (int e = 0; e < 4; ++e) {
        const State s = ReadState(File("fields" + std::to_string(e) + ".txt"));
        EXPECT_EQ(s.at("dialog.narrow"), "0")
            << kCaptions[e] << ": " << s.at("narrow") << " shows \""
            << s.at("control." + s.at("narrow") + ".text") << "\" in "
            << s.at("control." + s.at("narrow") + ".rect");
        for (const auto& [key, value] : s)
            if (key.size() > 5 && key.compare(key.size() - 5, 5, ".text") == 0)
                longest = std::max(longest, value.size());
    }
    EXPECT_GE(longest, 17u);
}

}  // namespace
