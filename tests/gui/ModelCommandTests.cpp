// The drawing view's modelling commands in the running modeller: posted as a menu or toolbar
// would post them, their effect read back from the state dumps, the model tree and the
// message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/generators/ModelExamples.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
using namespace brisel::model;

namespace {

// Builds the step that posts a command id as a menu or toolbar would, e.g. ID_UNDO gives "post:"
// followed by its number.
std::string Post(int command) { return "post:" + std::to_string(command); }
// The state-dump key of a command's state; these tests expect "111" for the checked command, "110"
// for an available unchecked one and "100" for a greyed one.
std::string Key(int command) { return "command." + std::to_string(command); }

// Adds helpers that build step lists for Run; the steps only take effect when Run is given them,
// and the Dump and Model readers only work after that Run has written the files.
class ModelCommands : public BriselGui {
protected:
    // A meshed 4 x 2 rectangle saved as a project, opened with the drawing view active.
    std::vector<std::string> OpenRectangle() {
        // ASSERT_* cannot be used here because gtest allows it only in functions returning void,
        // so a failed mesh or write is reported with EXPECT and the steps are still returned.
        CBriselDoc doc;
        quarn_gen::ModelBuilder build(doc);
        build.Loop(build.Polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}}));
        EXPECT_EQ(doc.DiscretizeDomain(), 1);
        WriteReport report;
        EXPECT_EQ(doc.WriteProjectFiles(File("box"), report), 1) << report.error;
        // These three steps must come first in any Join, because every later step acts on the
        // opened project in the drawing view.
        return {"file:" + File("box.proj"), Post(brisel::ID_FILE_OPEN), "pane:drawing"};
    }

    // The dumps of both kinds under one name.
    std::vector<std::string> Dumps(const std::string& name) {
        // Both dumps are taken at the same point in the run, so one name reads both views of the
        // same moment: Dump reads name.txt, Model reads name-model.txt.
        return {"dump:" + File(name + ".txt"), "modelling:" + File(name + "-model.txt")};
    }
    State Dump(const std::string& name) { return ReadState(File(name + ".txt")); }
    State Model(const std::string& name) { return ReadState(File(name + "-model.txt")); }

    // Steps run in the order given here, so each Dumps entry records the state after the posts
    // listed before it.
    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
};

// False when the dump has no tree.item key; otherwise a substring search of its text.
bool HasTreeItem(const State& dump, const std::string& text) {
    const auto items = dump.find("tree.item");
    return items != dump.end() && items->second.find(text) != std::string::npos;
}

}  // namespace

// Each start command is posted and dumped in turn, so each row checks the state that one command
// leaves behind.
TEST_F(ModelCommands, StartCommandsSetCodeFlagsAndPrompt) {
    Run(Join({OpenRectangle(), {Post(brisel::ID_DRAW_SQUARE)}, Dumps("square"),
              {Post(brisel::ID_DRAW_ARC)}, Dumps("arc"), {Post(brisel::ID_SELECT_BOUNDARY)},
              Dumps("boundary"), {Post(brisel::ID_TRACTION)}, Dumps("traction"),
              {Post(brisel::ID_SELECT_BOUNDARY), Post(brisel::ID_FORCE)}, Dumps("force")}));

    const struct {
        const char* name;
        const char* command;
        const char* prompt;
        const char* flags;  // snap, picking, mouse mode, modelling, boundary under construction
        int checked;
    } rows[] = {
        {"square", "900 0 0", "First Point: ", "1 0 0 1 0", brisel::ID_DRAW_SQUARE},
        {"arc", "3 0 0", "Center Point: ", "1 0 0 1 0", brisel::ID_DRAW_ARC},
        {"boundary", "200 0 0", "Select Boundary.", "1 1 0 1 0", brisel::ID_SELECT_BOUNDARY},
        {"traction", "502 0 0", "Select Entity ", "1 0 0 1 0", brisel::ID_TRACTION},
        // Loading clears the picking Select boundary set.
        {"force", "501 0 0", "Position:       ", "1 0 0 1 0", brisel::ID_FORCE},
    };
    // SCOPED_TRACE labels every failure inside the loop with the row's name, because the five rows
    // share the same assertions.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const State dump = Dump(row.name);
        const State model = Model(row.name);
        EXPECT_EQ(dump.at("doc.command"), row.command);
        EXPECT_EQ(dump.at("prompt.text"), row.prompt);
        EXPECT_EQ(model.at("view.flags"), row.flags);
        EXPECT_EQ(model.at(Key(row.checked)), "111");
        // Circle is never started in this run, so it must stay available but unchecked whatever
        // command is active.
        EXPECT_EQ(model.at(Key(brisel::ID_DRAW_CIRCLE)), "110");
    }
}

// Modelling is toggled twice: off greys only the geometry commands, and the second toggle turns
// the view's flag back on.
TEST_F(ModelCommands, WithoutModellingTheGeometryCommandsGrey) {
    Run(Join({OpenRectangle(), Dumps("on"), {Post(brisel::ID_MODELING)}, Dumps("off"),
              {Post(brisel::ID_MODELING)}, Dumps("again")}));
    const State on = Model("on");
    const State off = Model("off");
    for (int command : {brisel::ID_DRAW_LINE, brisel::ID_DRAW_SQUARE, brisel::ID_DRAW_CIRCLE,
                        brisel::ID_DRAW_ARC, brisel::ID_SOURCE_POINT}) {
        // Greyed geometry commands read "100", while the commands in the next list keep "110", so
        // turning modelling off does not disable selection, meshing or loading.
        EXPECT_EQ(on.at(Key(command)), "110") << command;
        EXPECT_EQ(off.at(Key(command)), "100") << command;
    }
    for (int command : {brisel::ID_SELECT_BOUNDARY, brisel::ID_DISCRETE_DOMAIN, brisel::ID_FORCE,
                        brisel::ID_TRACTION, brisel::ID_ESSENTIAL_BOUNDARY,
                        brisel::ID_NODAL_DISPLACEMENT})
        EXPECT_EQ(off.at(Key(command)), "110") << command;
    EXPECT_EQ(on.at(Key(brisel::ID_MODELING)), "111");
    EXPECT_EQ(off.at(Key(brisel::ID_MODELING)), "110");
    EXPECT_EQ(Dump("off").at("view.modeling"), "0");
    EXPECT_EQ(Dump("again").at("view.modeling"), "1");
    // A boundary exists, so Select objects is greyed.
    EXPECT_EQ(on.at(Key(brisel::ID_SELECT_OBJECTS)), "100");
}

TEST_F(ModelCommands, ClearAnsweredNoKeepsEverythingYesEmptiesTheModel) {
    // The answer is queued before Clear is posted, so the message box that Clear raises takes it;
    // "no" has to keep the active Select boundary command as well as the model.
    Run(Join({OpenRectangle(), {Post(brisel::ID_SELECT_BOUNDARY), "answer:no", Post(brisel::ID_CLEAR)},
              Dumps("no"), {"answer:yes", Post(brisel::ID_CLEAR)}, Dumps("yes")}));
    const State no = Dump("no");
    EXPECT_EQ(no.at("message"), "Quarn2D\tClear the screen? ");
    // Only the first four characters are compared, so the later fields of doc.model are not pinned
    // by this test.
    EXPECT_EQ(no.at("doc.model").substr(0, 4), "4 1 ");
    EXPECT_EQ(no.at("doc.command"), "200 0 0");
    // The undo pair goes from "5 0" to "4 1" after one undo and back to "5 0" after redo (see the
    // next test); "0 0" after Clear means nothing is left to take back.
    EXPECT_EQ(Model("no").at("undo"), "5 0");
    EXPECT_TRUE(HasTreeItem(no, "Boundary 1"));

    const State yes = Dump("yes");
    EXPECT_EQ(yes.at("doc.model"), "0 0 0 0");
    // Only the first field of doc.command is checked, so Clear must reset the active command but
    // the other fields are left free.
    EXPECT_EQ(yes.at("doc.command").substr(0, 2), "0 ");
    EXPECT_FALSE(HasTreeItem(yes, "Boundary 1"));
    const State model = Model("yes");
    EXPECT_EQ(model.at("undo"), "0 0");
    EXPECT_EQ(model.at("view.flags"), "0 0 0 1 0");
    // Nothing left to clear, select or take back.
    for (int command : {brisel::ID_CLEAR, brisel::ID_UNDO, brisel::ID_SELECT_BOUNDARY})
        EXPECT_EQ(model.at(Key(command)), "100") << command;
}

TEST_F(ModelCommands, UndoThenRedoOfTheBoundaryBringsItBackInTheTree) {
    Run(Join({OpenRectangle(), Dumps("opened"), {Post(brisel::ID_UNDO)}, Dumps("undone"),
              {Post(brisel::ID_REDO)}, Dumps("redone")}));
    const State opened = Dump("opened");
    EXPECT_TRUE(HasTreeItem(opened, "Boundary 1"));
    // Nothing has been undone yet, so Redo starts greyed.
    EXPECT_EQ(Model("opened").at(Key(brisel::ID_REDO)), "100");

    // The boundary goes, and with it the mesh; its lines stay.
    const State undone = Dump("undone");
    EXPECT_EQ(undone.at("doc.model"), "4 0 0 0");
    EXPECT_FALSE(HasTreeItem(undone, "Boundary 1"));
    const State undoneModel = Model("undone");
    EXPECT_EQ(undoneModel.at("undo"), "4 1");
    EXPECT_EQ(undoneModel.at(Key(brisel::ID_REDO)), "110");
    EXPECT_EQ(undoneModel.at(Key(brisel::ID_SELECT_OBJECTS)), "110");
    EXPECT_EQ(undoneModel.at("entity.0"), "LINE 0 0 0 0");

    const State redone = Dump("redone");
    EXPECT_EQ(redone.at("doc.model").substr(0, 4), "4 1 ");
    EXPECT_TRUE(HasTreeItem(redone, "Boundary 1"));
    EXPECT_EQ(Model("redone").at("undo"), "5 0");
    EXPECT_EQ(Model("redone").at("entity.0"), "LINE 0 0 1 0");
}

TEST_F(ModelCommands, TheBarCommandsShowAndHideTheirBars) {
    Run(Join({OpenRectangle(), Dumps("shown"), {Post(brisel::ID_VIEW_DRAWBAR)}, Dumps("nodraw"),
              {Post(brisel::ID_VIEW_DRAW_EDIT_BAR)}, Dumps("noedit"),
              {Post(brisel::ID_VIEW_DRAW_EDIT_BAR), Post(brisel::ID_MODELING), "until:bars=111"},
              Dumps("modeling")}));
    // Main toolbar, drawing edit bar, draw bar.
    EXPECT_EQ(Dump("shown").at("bars"), "111");
    EXPECT_EQ(Model("shown").at(Key(brisel::ID_VIEW_DRAWBAR)), "111");
    EXPECT_EQ(Dump("nodraw").at("bars"), "110");
    EXPECT_EQ(Model("nodraw").at(Key(brisel::ID_VIEW_DRAWBAR)), "110");
    EXPECT_EQ(Dump("noedit").at("bars"), "100");
    EXPECT_EQ(Model("noedit").at(Key(brisel::ID_VIEW_DRAW_EDIT_BAR)), "110");
    // Modeling brings the draw bar back.
    EXPECT_EQ(Dump("modeling").at("bars"), "111");
}

TEST_F(ModelCommands, PlaceholdersTellThatTheyAreNotImplemented) {
    Run(Join({OpenRectangle(), {Post(brisel::ID_DRAW_DELETE), Post(brisel::ID_DELETE_LOADING)},
              Dumps("stubs")}));
    const State dump = Dump("stubs");
    EXPECT_EQ(dump.at("message"),
              "OnDrawDelete\tNot implemented yet\nOnDeleteLoading\tNot implemented yet");
    // After both placeholder commands, doc.command must read "102 0 0".
    EXPECT_EQ(dump.at("doc.command"), "102 0 0");
    // Cut waits for a selected entity; Paste never comes.
    EXPECT_EQ(Model("stubs").at(Key(brisel::ID_DRAW_DELETE)), "100");
    EXPECT_EQ(Model("stubs").at(Key(brisel::ID_PASTE_ENTITY)), "100");
}
