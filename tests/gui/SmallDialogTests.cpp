// The small dialogs typed into with real keys: "Edit entity" on a segment of the model tree,
// the typed point and radius boxes, "Source Node", "Option", "Zoom - Set scale factor",
// "Average Length", and the help book.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionKinds.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/Entity.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/generators/ModelExamples.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
using namespace brisel::model;

namespace {

// Builds the "post:" step from a command's number, so that tests can post commands, such as Save,
// Options and Zoom, into the running program.
std::string Post(int command) { return "post:" + std::to_string(command); }

// Splits text at any run of whitespace, so "0.1 1e-07 0.1 1e-07" gives four words; an empty or
// all-blank text gives none. The tests use it to pick one field of a "view" state line or of a
// condition record.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Follows a "file:" step, which gives the path that the open command then takes; RunSteps puts the
// two in that order.
const std::string kOpenProject = Post(brisel::ID_FILE_OPEN);
// "Line 1" of Boundary 1 is the rectangle's bottom, entity 0; Return on it in the tree is
// the double click's activation.
const std::vector<std::string> kEditBottom = {"pane:tree", "tree:Line 1", "key:Return",
                                              "dialog:Edit entity"};

// The fixture for the dialog tests. Each test builds its steps, runs them once through RunSteps,
// and then reads the state files that the steps' dump, controls and small-dialogs entries left in
// the test's folder.
class SmallDialogs : public BriselGui {
protected:
    // A 4 x 2 rectangle whose bottom carries point loads at 0.25, 0.5 and 0.75, default
    // weights 0.5 on every side, and one seed node; saved (meshed) as a project.
    std::string WriteProject(double bottomStart = 0.5, double bottomEnd = 0.5) {
        CBriselDoc doc;
        quarn_gen::ModelBuilder build(doc);
        // The sides come back in the polygon's order, so sides[0] runs from (0,0) to (4,0): the
        // bottom, entity 0, that kEditBottom edits.
        const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
        build.Loop(sides);
        for (CEntity* side : sides)
            side->SetDefaultWeights(0.5, 0.5);
        for (double t : {0.25, 0.5, 0.75})
            build.Condition(sides[0], quarn_gen::ConditionValues(ConditionKinds::kIntensiveLoading,
                                                                 t, 0.0, 1.0, 0.0));
        // The Source Node test reads these four values back: 123456.789, 0.1, 1e-07 and 0.5 in
        // controls 1124 to 1127.
        build.Seed(123456.789, 0.1, 1e-7, 0.5);
        // The mesh must exist before the write, so that the first write puts out the solver files
        // along with the project.
        EXPECT_EQ(doc.DiscretizeDomain(), 1);
        WriteReport report;
        EXPECT_EQ(doc.WriteProjectFiles(File("box"), report), 1) << report.error;
        // Weights the mesher could not honour are the user's all the same.
        sides[0]->SetDefaultWeights(bottomStart, bottomEnd);
        EXPECT_EQ(doc.WriteProjectFiles(File("box"), report), 1) << report.error;
        return File("box.proj");
    }

    // Runs the steps, on the opened project when one is given.
    void RunSteps(std::vector<std::string> steps, const std::string& project = "") {
        // The file step and the open command go in front, in that order, so that every later step
        // acts on the opened project. With no project, the steps run on whatever the program
        // starts with.
        if (!project.empty())
            steps.insert(steps.begin(), {"file:" + project, kOpenProject});
        Run(steps);
    }

    // A step that writes the dialog-related state (conditions, weights, undo, highlight, mesh,
    // seed, view) to that file at this point of the run.
    std::string SmallState(const std::string& name) { return "small-dialogs:" + File(name); }
};

TEST_F(SmallDialogs, EditEntityCancelPutsADeletedConditionBackAtTheEnd) {
    // Taken before the dialog opens, but after the open steps that RunSteps puts first, so it
    // shows the project as loaded.
    std::vector<std::string> steps = {SmallState("before.txt")};
    steps.insert(steps.end(), kEditBottom.begin(), kEditBottom.end());
    // Index 1 of list 1256 is the load at 0.5, and click 4 deletes it; click 2 is Cancel.
    steps.insert(steps.end(), {"controls:" + File("shown.txt"), SmallState("open.txt"),
                               "choose:1256:1", "click:4", "controls:" + File("deleted.txt"),
                               SmallState("deleted-state.txt"), "click:2", SmallState("after.txt"),
                               "dump:" + File("after-dump.txt")});
    // Default weights, so the only edit in this run is the deletion.
    RunSteps(steps, WriteProject());

    const State before = ReadState(File("before.txt"));
    EXPECT_EQ(before.at("entity.0.conditions"), "4@0.25 4@0.5 4@0.75");
    EXPECT_NE(before.at("undo"), "0");

    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("dialog.id"), "278");
    EXPECT_EQ(shown.at("dialog.clipped"), "0");
    EXPECT_EQ(shown.at("control.1256.items"),
              "Boundary Condition #0\tBoundary Condition #1\tBoundary Condition #2");
    EXPECT_EQ(shown.at("control.1257.text"), "Associated boundary conditions");
    EXPECT_EQ(shown.at("control.1277.text"), "0.5");
    EXPECT_EQ(shown.at("control.1278.text"), "0.5");
    // The entity is highlighted while the dialog is up.
    EXPECT_EQ(ReadState(File("open.txt")).at("entity.0.highlight"), "1");

    // The second line goes; the third keeps its number.
    EXPECT_EQ(ReadState(File("deleted.txt")).at("control.1256.items"),
              "Boundary Condition #0\tBoundary Condition #2");
    const State deleted = ReadState(File("deleted-state.txt"));
    EXPECT_EQ(deleted.at("entity.0.conditions"), "4@0.25 4@0.75");
    EXPECT_EQ(deleted.at("undo"), "0");

    // Cancel: back at the end; the undo history stays empty; the highlight is the entity's own.
    const State after = ReadState(File("after.txt"));
    EXPECT_EQ(after.at("entity.0.conditions"), "4@0.25 4@0.75 4@0.5");
    EXPECT_EQ(after.at("undo"), "0");
    EXPECT_EQ(after.at("entity.0.highlight"), "0");
    const State dump = ReadState(File("after-dump.txt"));
    EXPECT_EQ(dump.count("message"), 0u);
    EXPECT_EQ(dump.at("window").find("Edit entity"), std::string::npos);
}

// The "answer:" step comes first, so the answer is ready for the question that OK raises later.
// Choosing index 0 picks the load at 0.25.
TEST_F(SmallDialogs, EditEntityOkAsksWhetherTheDeletedConditionGoes) {
    const std::string project = WriteProject();
    // Both runs open the same project file. The steps hold no save, so each run starts again from
    // the three loads.
    for (const std::string answer : {"yes", "no"}) {
        SCOPED_TRACE(answer);
        std::vector<std::string> steps = {"answer:" + answer};
        steps.insert(steps.end(), kEditBottom.begin(), kEditBottom.end());
        steps.insert(steps.end(), {"choose:1256:0", "click:4", "click:1",
                                   SmallState(answer + ".txt"), "dump:" + File(answer + "-dump.txt")});
        RunSteps(steps, project);
        EXPECT_EQ(ReadState(File(answer + "-dump.txt")).at("message"),
                  "Delete Boundary Conditions\tDo you really want to delete the boundary conditions");
        // Yes removes the load at 0.25. No keeps it, but puts it back last, as Cancel does in the
        // test above.
        EXPECT_EQ(ReadState(File(answer + ".txt")).at("entity.0.conditions"),
                  answer == "yes" ? "4@0.5 4@0.75" : "4@0.5 4@0.75 4@0.25");
    }
}

// The bundled plate's "Line 1" carries one condition. "Edit condition" and OK without
// touching a field, then OK, changes nothing; nor does "Delete condition", then Cancel: the
// project's solver files stand for it and a save keeps them to the byte. A value typed into
// the condition's dialog is a change, and so is the second of three conditions taken off and
// put back by Cancel, which puts it last: a save without a mesh then removes the files.
TEST_F(SmallDialogs, EditEntityCountsAsAChangeOnlyWhereTheProjectFileChanges) {
    // The bytes of each bundled file as copied, to be compared after two saves that must change
    // nothing.
    std::map<std::string, std::string> bundled;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole")) {
        const std::string name = entry.path().filename().string();
        std::filesystem::copy_file(entry.path(), File(name));
        bundled[name] = ReadFile(File(name));
    }
    // Per the test's comment, click 1042 is "Edit condition"; it opens the first condition's
    // dialog over the entity's.
    const std::vector<std::string> editCondition = {"choose:1256:0", "click:1042", "dialog:Distribution Displacement"};
    // Saves through the drawing pane, with the file step giving the path that the save command
    // takes.
    const auto save = [this](const std::string& project) {
        return std::vector<std::string>{"pane:drawing", "file:" + File(project), Post(brisel::ID_SAVE_PROJECT)};
    };
    // Flattens the step groups, in order, into one run.
    const auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const std::vector<std::string>& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // First run: an untouched OK of the condition and the entity, then a delete undone by Cancel,
    // with a save after each. Both dumps must show the document unmodified.
    RunSteps(join({kEditBottom, editCondition, {"click:1", "dialog:Edit entity", "click:1", "dump:" + File("ok.txt")},
                   save("plate.proj"), kEditBottom, {"choose:1256:0", "click:4", "click:2", "dump:" + File("cancelled.txt")},
                   save("plate.proj"), {"dump:" + File("kept.txt")}}),
             File("plate.proj"));
    EXPECT_EQ(ReadState(File("ok.txt")).at("doc.modified"), "0");
    EXPECT_EQ(ReadState(File("cancelled.txt")).at("doc.modified"), "0");
    EXPECT_EQ(ReadState(File("kept.txt")).count("message"), 0u) << ReadState(File("kept.txt"))["message"];
    // Every bundled file must still exist and match its bytes, so the two saves rewrote nothing.
    for (const auto& [name, bytes] : bundled)
        EXPECT_TRUE(FileExists(File(name)) && ReadFile(File(name)) == bytes) << name;

    const std::string box = WriteProject();
    // Second run, on a fresh box project: typing 0.5 into 1190 is a change, and so is taking off
    // the second of three loads and putting it back last. Each save then reports that there is no
    // mesh.
    RunSteps(join({kEditBottom, editCondition,
                   {"type:1190:0.5", "click:1", "dialog:Edit entity", "click:1", "dump:" + File("typed.txt")},
                   save("plate.proj"), {"file:" + box, kOpenProject}, kEditBottom,
                   {"choose:1256:1", "click:4", "click:2", SmallState("put-back.txt"), "dump:" + File("put-back-dump.txt")},
                   save("box.proj"), {"dump:" + File("removed.txt")}}),
             File("plate.proj"));
    EXPECT_EQ(ReadState(File("typed.txt")).at("doc.modified"), "1");
    EXPECT_EQ(ReadState(File("put-back.txt")).at("entity.0.conditions"), "4@0.25 4@0.75 4@0.5");
    EXPECT_EQ(ReadState(File("put-back-dump.txt")).at("doc.modified"), "1");
    // The message expected from a save without a mesh: it names the two solver files (.tem and
    // .in) that the save removed. One such message per save, in the order of the saves.
    const auto noMesh = [this](const std::string& name) {
        return "Error\tThe domain has no mesh; discretise it before the solver files are written.|The following files "
               "were removed, so that no solver starts on them:|'" + File(name + ".tem") + "'|'" + File(name + ".in") + "'";
    };
    EXPECT_EQ(ReadState(File("removed.txt"))["message"], noMesh("plate") + "\n" + noMesh("box"));
    // The removal must really have happened for both projects, not only been reported.
    for (const char* name : {"plate.tem", "plate.in", "box.tem", "box.in"}) EXPECT_FALSE(FileExists(File(name))) << name;
}

// The first edit is an untouched Return, the second types 0.25 into the start weight.
TEST_F(SmallDialogs, EditEntityAChangedWeightClearsTheMeshAndAnUnchangedOkKeepsIt) {
    std::vector<std::string> steps = {"pane:drawing", Post(brisel::ID_DISCRETE_DOMAIN),
                                      SmallState("meshed.txt")};
    steps.insert(steps.end(), kEditBottom.begin(), kEditBottom.end());
    steps.insert(steps.end(), {"key:Return", SmallState("kept.txt")});
    steps.insert(steps.end(), kEditBottom.begin(), kEditBottom.end());
    steps.insert(steps.end(), {"type:1277:0.25", "key:Return", SmallState("changed.txt")});
    RunSteps(steps, WriteProject());

    const State meshed = ReadState(File("meshed.txt"));
    ASSERT_NE(meshed.at("mesh"), "0");
    const State kept = ReadState(File("kept.txt"));
    // An unchanged OK must leave the mesh exactly as it was.
    EXPECT_EQ(kept.at("mesh"), meshed.at("mesh"));
    EXPECT_EQ(kept.at("entity.0"), "0.5 0.5 0.5 0.5");
    const State changed = ReadState(File("changed.txt"));
    EXPECT_EQ(changed.at("mesh"), "0");
    // The four numbers change in their first and third places, from 0.5 to 0.25, so control 1277
    // sets both of them; the mesh is then gone.
    EXPECT_EQ(changed.at("entity.0"), "0.25 0.5 0.25 0.5");
}

TEST_F(SmallDialogs, EditEntityKeepsUntouchedWeightsRefusesBadOnesAndDeletesTheEntity) {
    std::vector<std::string> steps;
    steps.insert(steps.end(), kEditBottom.begin(), kEditBottom.end());
    steps.insert(steps.end(), {"controls:" + File("shown.txt"), "key:Return", SmallState("kept.txt")});
    steps.insert(steps.end(), kEditBottom.begin(), kEditBottom.end());
    // "abc" and then 0 are each refused with the dialog still up. Cancel answers the first delete
    // question and keeps the entity; OK answers the second and deletes it.
    steps.insert(steps.end(), {"type:1277:abc", "key:Return", "controls:" + File("abc.txt"),
                               "type:1277:0", "click:1", "controls:" + File("zero.txt"),
                               "answer:cancel", "click:1259", SmallState("kept-entity.txt"),
                               "answer:ok", "click:1259", SmallState("deleted.txt"),
                               "dump:" + File("deleted-dump.txt")});
    // Uneven weights, so the dialog must show them as stored: 0.1 and 1e-07.
    RunSteps(steps, WriteProject(0.1, 1e-7));

    EXPECT_EQ(ReadState(File("shown.txt")).at("control.1277.text"), "0.1");
    EXPECT_EQ(ReadState(File("shown.txt")).at("control.1278.text"), "1e-07");
    // An untouched Return writes the same four values back, with 1e-07 kept and not rounded.
    EXPECT_EQ(ReadState(File("kept.txt")).at("entity.0"), "0.1 1e-07 0.1 1e-07");

    // Each refusal leaves the dialog up with the focus on the weight.
    const State abc = ReadState(File("abc.txt"));
    EXPECT_EQ(abc.at("dialog.title"), "Edit entity");
    EXPECT_EQ(abc.at("dialog.focus"), "1277");
    EXPECT_EQ(ReadState(File("zero.txt")).at("dialog.focus"), "1277");
    EXPECT_EQ(ReadState(File("kept-entity.txt")).at("entity.0"), "0.1 1e-07 0.1 1e-07");

    // OK to the question deletes the entity with its boundary and ends the dialog.
    const State deleted = ReadState(File("deleted.txt"));
    // The deletion takes the bottom with its boundary; the state no longer has entity 3 or
    // boundary 0.
    EXPECT_EQ(deleted.count("entity.3"), 0u);
    EXPECT_EQ(deleted.count("boundary.0"), 0u);
    EXPECT_EQ(deleted.at("entity.0.conditions"), "");
    const State dump = ReadState(File("deleted-dump.txt"));
    // One line per message, in the order shown: the two refusals, then both delete questions,
    // including the one answered with Cancel.
    EXPECT_EQ(dump.at("message"),
              "Quarn2D\tPlease enter a number.\n"
              "Quarn2D\tPlease enter a number greater than 0, or a negative number for none.\n"
              "Delete Entity\tAre you sure you want to delete this entity with boundary and "
              "associated boundary conditions?\n"
              "Delete Entity\tAre you sure you want to delete this entity with boundary and "
              "associated boundary conditions?");
    EXPECT_EQ(dump.at("window").find("Edit entity"), std::string::npos);
    // After the deletion, the model tree holds only the model and its domain.
    EXPECT_EQ(dump.at("tree.item"), "0 0 Model +\n1 1 Domain 1");
}

TEST_F(SmallDialogs, TheTypedPointAndRadiusBoxesTakeWholeNumbers) {
    // The point box opens with "-" already typed, and each "type:1254" step replaces its text. OK
    // is enabled only for a complete pair, so "-2.5," and "1,2abc" leave it disabled.
    RunSteps({"point-box:-", "controls:" + File("minus.txt"), "type:1254:-2.5,3",
         "controls:" + File("point.txt"), "type:1254:-2.5,", "controls:" + File("half.txt"),
         "type:1254:1,2abc", "controls:" + File("trailing.txt"), "type:1254:0.1,123456.789",
         "key:Return", "radius-box:-", "controls:" + File("radius-minus.txt"), "type:1255:1e-7",
         "controls:" + File("radius.txt"), "key:Return", "dump:" + File("dump.txt"),
         SmallState("boxes.txt")});

    const State minus = ReadState(File("minus.txt"));
    EXPECT_EQ(minus.at("dialog.id"), "276");
    EXPECT_EQ(minus.at("dialog.title"), "");
    EXPECT_EQ(minus.at("control.1254.text"), "-");
    EXPECT_EQ(minus.at("dialog.focus"), "1254");
    EXPECT_EQ(minus.at("control.1.enabled"), "0");
    EXPECT_EQ(ReadState(File("point.txt")).at("control.1.enabled"), "1");
    EXPECT_EQ(ReadState(File("half.txt")).at("control.1.enabled"), "0");
    EXPECT_EQ(ReadState(File("trailing.txt")).at("control.1.enabled"), "0");

    // The minus sign does not open the radius box with anything in it.
    const State radiusMinus = ReadState(File("radius-minus.txt"));
    // The radius box opens from a "-" too, but starts empty.
    EXPECT_EQ(radiusMinus.at("dialog.id"), "277");
    EXPECT_EQ(radiusMinus.at("control.1255.text"), "");
    EXPECT_EQ(radiusMinus.at("control.1.enabled"), "0");
    EXPECT_EQ(ReadState(File("radius.txt")).at("control.1.enabled"), "1");

    const State boxes = ReadState(File("boxes.txt"));
    // The point box's state after OK on "0.1,123456.789": its first field 1, the two coordinates
    // as typed, then 0.
    EXPECT_EQ(boxes.at("pointbox"), "1 0.1 123456.789 0");
    EXPECT_EQ(boxes.at("radiusbox"), "1 1e-07");
    EXPECT_EQ(ReadState(File("dump.txt")).count("message"), 0u);
}

TEST_F(SmallDialogs, SourceNodeKeepsUntouchedValuesAndRefusesBadOnes) {
    // Each refusal leaves the dialog up, so the next steps type into the same one. The first
    // Return is refused for 1126 = 0, the next for 1127 = -1, and the third for 1124 = "x"; the
    // last Return is accepted.
    RunSteps({"seed:0", "dialog:Source Node", "controls:" + File("shown.txt"), "key:Return",
                  SmallState("kept.txt"), "seed:0", "dialog:Source Node", "type:1126:0",
                  "key:Return", "type:1126:2", "type:1127:-1", "key:Return", "type:1127:0",
                  "type:1124:x", "key:Return", "type:1124:-3.5", "key:Return",
              SmallState("typed.txt"), "dump:" + File("dump.txt")},
             WriteProject());
    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("dialog.id"), "165");
    EXPECT_EQ(shown.at("dialog.clipped"), "0");
    EXPECT_EQ(shown.at("control.1124.text"), "123456.789");
    EXPECT_EQ(shown.at("control.1125.text"), "0.1");
    EXPECT_EQ(shown.at("control.1126.text"), "1e-07");
    EXPECT_EQ(shown.at("control.1127.text"), "0.5");
    EXPECT_EQ(ReadState(File("kept.txt")).at("seed.0"), "123456.789 0.1 1e-07 0.5");
    // The values left after the refusals: 1124 = -3.5, 1126 = 2 and 1127 = 0, while 1125 keeps 0.1
    // because it was never typed into.
    EXPECT_EQ(ReadState(File("typed.txt")).at("seed.0"), "-3.5 0.1 2 0");
    EXPECT_EQ(ReadState(File("dump.txt")).at("message"),
              "Quarn2D\tPlease enter a number greater than 0.\n"
              "Quarn2D\tPlease enter a number of at least 0.\n"
              "Quarn2D\tPlease enter a number.");
}

TEST_F(SmallDialogs, OptionTakesTypedValuesAndKeepsThemOnAnUntouchedOk) {
    const std::string open = Post(brisel::ID_OPTIONS);
    // Four weights are typed and the node-number box is checked. The dialog is then reopened
    // twice: for an untouched OK, and for a refused 0 that Cancel ends.
    RunSteps({"pane:drawing", SmallState("defaults.txt"), open, "dialog:Option",
         "controls:" + File("shown.txt"), "check:1018:1", "type:1022:0.1", "type:1016:1e-7",
         "type:1178:123456.789", "type:1025:1.5707963267948966", "key:Return",
         SmallState("typed.txt"), open, "dialog:Option", "key:Return", SmallState("kept.txt"),
         open, "dialog:Option", "type:1016:0", "key:Return", "controls:" + File("zero.txt"),
         "click:2", SmallState("cancelled.txt"), "dump:" + File("dump.txt")});

    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("dialog.id"), "142");
    EXPECT_EQ(shown.at("dialog.clipped"), "0");
    EXPECT_EQ(shown.at("control.1018.text"), "Show Node Number");
    EXPECT_EQ(shown.at("control.1018.checked"), "0");
    EXPECT_EQ(shown.at("control.1022.text"), "1");
    EXPECT_EQ(shown.at("control.1016.text"), "3");
    EXPECT_EQ(shown.at("control.1025.text"), "6");

    // view=scale panX panY snap nodeNumbers; doc=lineWidth nodeSize weightScale speed
    const State typed = ReadState(File("typed.txt"));
    // Controls 1022, 1016 and 1025 set the first three doc fields, with 1.5707963267948966 kept to
    // every digit; speed stays at 1000.
    EXPECT_EQ(typed.at("doc"), "0.1 1e-07 1.5707963267948966 1000");
    const std::vector<std::string> view = Words(typed.at("view"));
    ASSERT_EQ(view.size(), 5u);
    // Control 1178 sets the snap, and the checked 1018 sets nodeNumbers to 1.
    EXPECT_EQ(view[3], "123456.789");
    EXPECT_EQ(view[4], "1");
    const State kept = ReadState(File("kept.txt"));
    EXPECT_EQ(kept.at("doc"), typed.at("doc"));
    EXPECT_EQ(kept.at("view"), typed.at("view"));
    EXPECT_EQ(ReadState(File("zero.txt")).at("dialog.focus"), "1016");
    // Cancel after the refused 0 leaves the values from the first OK in place.
    EXPECT_EQ(ReadState(File("cancelled.txt")).at("doc"), typed.at("doc"));
    EXPECT_EQ(ReadState(File("dump.txt")).at("message"),
              "Quarn2D\tPlease enter a number greater than 0.");
}

TEST_F(SmallDialogs, ZoomArrowsWrapAndTheScaleKeepsItsBits) {
    const std::string open = Post(brisel::ID_ZOOM_BY);
    const std::string shown = "dialog:Zoom - Set scale factor";
    // After "200", Up gives 1 and two Downs give 200 and then 199, so the arrows wrap between 1
    // and 200.
    RunSteps({"pane:drawing", open, shown, "controls:" + File("shown.txt"), "type:1007:200", "key:Up",
         "controls:" + File("up.txt"), "key:Down", "key:Down", "controls:" + File("down.txt"),
         "type:1007:0.1", "key:Return", SmallState("typed.txt"), open, shown, "key:Return",
         SmallState("kept.txt"), open, shown, "type:1007:2e9", "key:Return",
         "controls:" + File("refused.txt"), "click:2", "dump:" + File("dump.txt")});

    const State first = ReadState(File("shown.txt"));
    EXPECT_EQ(first.at("dialog.id"), "134");
    EXPECT_EQ(first.at("dialog.clipped"), "0");
    EXPECT_EQ(first.at("control.1007.text"), "1");
    EXPECT_EQ(first.at("control.1214.class"), "wxSpinButton");
    EXPECT_EQ(ReadState(File("up.txt")).at("control.1007.text"), "1");
    EXPECT_EQ(ReadState(File("down.txt")).at("control.1007.text"), "199");

    const std::string view = ReadState(File("typed.txt")).at("view");
    // The typed 0.1 becomes the view's scale, its first field.
    EXPECT_EQ(view.substr(0, 4), "0.1 ");
    EXPECT_EQ(ReadState(File("kept.txt")).at("view"), view);
    EXPECT_EQ(ReadState(File("refused.txt")).at("dialog.focus"), "1007");
    // 2e9 is out of the range that the message gives, so the dialog stays up with the focus on
    // 1007 until Cancel.
    EXPECT_EQ(ReadState(File("dump.txt")).at("message"),
              "Quarn2D\tPlease enter a number between 1e-09 and 1e+09.");
}

TEST_F(SmallDialogs, AverageLengthOfTheSelectedBoundary) {
    // The command acts on the boundary selected in the tree, so the tree step comes before it; the
    // dialog's title is "Dialog".
    const std::vector<std::string> open = {"pane:tree", "tree:Boundary 1",
                                           Post(brisel::ID_TREE_AVERAGE_LENGTH), "dialog:Dialog"};
    std::vector<std::string> steps = open;
    steps.insert(steps.end(), {"controls:" + File("shown.txt"), "type:1005:0.1", "key:Return",
                               SmallState("typed.txt")});
    steps.insert(steps.end(), open.begin(), open.end());
    steps.insert(steps.end(), {"key:Return", SmallState("kept.txt")});
    steps.insert(steps.end(), open.begin(), open.end());
    steps.insert(steps.end(), {"type:1005:1e-7", "key:Return", SmallState("small.txt")});
    RunSteps(steps, WriteProject());

    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("dialog.id"), "254");
    EXPECT_EQ(shown.at("dialog.clipped"), "0");
    EXPECT_EQ(ReadState(File("typed.txt")).at("boundary.0"), "0.1");
    EXPECT_EQ(ReadState(File("kept.txt")).at("boundary.0"), "0.1");
    // 1e-7 is taken as typed and shown as 1e-07, just as an untouched OK keeps 0.1.
    EXPECT_EQ(ReadState(File("small.txt")).at("boundary.0"), "1e-07");
}

TEST_F(SmallDialogs, EditConditionRunsTheConditionsDialogOverTheEntityDialog) {
    std::vector<std::string> steps = kEditBottom;
    // Index 1 is the load at 0.5. Its value goes into control 1159, and OK returns to the entity
    // dialog, which stays open.
    steps.insert(steps.end(),
                 {"choose:1256:1", "click:1042", "dialog:Intensive Force", "dump:" + File("over.txt"),
                  "type:1159:2.5", "click:1", "dialog:Edit entity", "conditions:" + File("edited.txt"),
                  // Help from the condition's dialog; the run then ends both dialogs, the
                  // inner one first.
                  "click:1042", "dialog:Intensive Force", "click:1206",
                  "until:window=Quarn2D Help: Intensive Force\t0",
                  "dump:" + File("help.txt")});
    RunSteps(steps, WriteProject());

    // Both dialogs are up, the entity's beneath the condition's.
    const std::string over = ReadState(File("over.txt")).at("window");
    EXPECT_NE(over.find("Edit entity\t1"), std::string::npos) << over;
    EXPECT_NE(over.find("Intensive Force\t1"), std::string::npos) << over;
    // The selected load, and it alone, carries the typed value.
    const State edited = ReadState(File("edited.txt"));
    // The fifth word of each record is the load's value. WriteProject gave every load 1.0, so only
    // index 1 shows 2.5.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Words(edited.at("condition.0." + std::to_string(c)))[4], c == 1 ? "2.5" : "1")
            << c;
    // The condition dialog's Help opens the book at the dialog's own page.
    const std::string help = ReadState(File("help.txt")).at("window");
    EXPECT_NE(help.find("Quarn2D Help: Intensive Force"), std::string::npos) << help;
}

TEST_F(SmallDialogs, TopicsOpensTheHelpBook) {
    // Waits until the help window is listed before it dumps, so the dump cannot come too early.
    RunSteps({Post(brisel::ID_HELP_TOPICS), "until:window=Quarn2D Help: Quarn2D\t0", "dump:" + File("help.txt")});
    const State s = ReadState(File("help.txt"));
    EXPECT_NE(s.at("window").find("Quarn2D Help: Quarn2D\t0"), std::string::npos) << s.at("window");
    EXPECT_EQ(s.count("message"), 0u);
    EXPECT_EQ(s.at("command.32870"), "110");
}

}  // namespace
