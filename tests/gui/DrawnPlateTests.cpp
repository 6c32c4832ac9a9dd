// The quarter plate with a hole drawn in an empty window with the pointer and the keyboard
// only, as a user draws it: the saved project is the bundled one to the byte, the project
// opened again meshes to the bundled mesh, and the finite-element program solves it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "modeller/ui/core/CommandIds.h"
#include "tests/generators/ModelExamples.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/ResultFileReader.h"

using namespace quarn_test;

namespace {

std::string Post(int command) { return "post:" + std::to_string(command); }
std::string Tool(int command) { return "toolbar:" + std::to_string(command); }

// A point typed into the drawing view: its first character opens the "x,y = " box, which
// then takes the whole text.
std::vector<std::string> TypePoint(const std::string& point) {
    return {std::string("key:") + point[0], "type:1254:" + point, "key:Return"};
}

// A click on model point (x, y) with the pointer coming from a nearby spot, as a hand moves.
std::vector<std::string> ClickAt(double x, double y) {
    const std::string at = "@" + std::to_string(x) + "," + std::to_string(y);
    return {"pointer-move:" + at, "pointer-click:" + at};
}

// A condition placed along a boundary line with three clicks (its start, its end, then one
// between them that opens the dialog; apart, so that no two make a double click), the span
// typed exactly in the dialog.
std::vector<std::string> PlaceAlong(int command, const char* caption, double x1, double y1, double x2,
                                    double y2) {
    std::vector<std::string> steps = {Tool(command)};
    for (const auto& click : {ClickAt(x1, y1), ClickAt(x2, y2)})
        steps.insert(steps.end(), click.begin(), click.end());
    const auto last = ClickAt((x1 + x2) / 2, (y1 + y2) / 2);
    steps.insert(steps.end(), last.begin(), last.end());
    steps.push_back(std::string("dialog:") + caption);
    steps.push_back("type:1267:0");
    steps.push_back("type:1025:1");
    return steps;
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class DrawnPlate : public BriselGui {
protected:
    // The steps that draw, load, mesh and save the plate from an empty window.
    std::vector<std::string> Draw(const std::string& project) {
        return Join({
            // A click into the view gives it the keyboard.
            {"pointer-click:400,300", Tool(brisel::ID_DRAW_LINE)},
            TypePoint("1,0"), TypePoint("10,0"), TypePoint("10,10"), TypePoint("0,10"), TypePoint("0,1"),
            {"key:Escape", Tool(brisel::ID_ZOOM_ALL), "dump:" + File("outline.txt"),
             // The hole: its centre typed, both ends snapped to the line ends near the clicks.
             Tool(brisel::ID_DRAW_ARC)},
            TypePoint("0,0"), ClickAt(1.04, 0.03), ClickAt(0.03, 1.04),
            {"dump:" + File("drawn.txt"), Tool(brisel::ID_SELECT_BOUNDARY)}, ClickAt(5, 0.02),
            {"key:Return", "dump:" + File("selected.txt")},
            // y fixed along the bottom, x along the left side.
            PlaceAlong(brisel::ID_ESSENTIAL_BOUNDARY, "Distribution Displacement", 3, 0, 7, 0),
            {"choose:1185:1", "type:1190:0", "type:1194:0", "click:1"},
            PlaceAlong(brisel::ID_ESSENTIAL_BOUNDARY, "Distribution Displacement", 0, 8, 0, 3),
            {"choose:1185:0", "type:1190:0", "type:1194:0", "click:1"},
            // The unit tension pulls the right side along x.
            PlaceAlong(brisel::ID_TRACTION, "Distributed Loading", 10, 3, 10, 7),
            {"type:1165:1", "type:1169:1", "choose:1266:1", "type:1171:0", "click:1",
             "conditions:" + File("conditions.txt"),
             Post(brisel::ID_MATERIAL_CREATE), "dialog:Material", "type:1222:Steel", "type:1241:2e5",
             "type:1242:0.3", "type:1243:7.8", "answer:no", "click:1", Post(brisel::ID_MATERIAL_SELECT),
             "dialog:Material", "type:1250:Steel", "click:1", Tool(brisel::ID_DISCRETE_DOMAIN),
             "file:" + project, Tool(brisel::ID_SAVE_PROJECT), "dump:" + File("saved.txt")},
        });
    }
};

std::string Bundled(const std::string& file) {
    return std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/" + file;
}

TEST_F(DrawnPlate, DrawnInAnEmptyWindowItSavesTheBundledProjectAndSolves) {
    std::filesystem::create_directories(File("drawn"));
    std::filesystem::create_directories(File("again"));
    Run(Draw(File("drawn/plate.proj")));
    // Where it went wrong when it did: the outline, the hole, the boundary.
    EXPECT_EQ(ReadState(File("outline.txt")).at("doc.model"), "4 0 0 0");
    EXPECT_EQ(ReadState(File("drawn.txt")).at("doc.model"), "5 0 0 0");
    EXPECT_EQ(ReadState(File("selected.txt")).at("doc.model"), "5 1 0 0");
    const State saved = ReadState(File("saved.txt"));
    // The only message box: the question after the material was created.
    EXPECT_EQ(saved.at("message"), "Material\tDo you want to create another material");
    EXPECT_EQ(ReadFile(File("drawn/plate.proj")), ReadFile(Bundled("plate.proj")))
        << ReadFile(File("conditions.txt"));

    // Made before the project had a place, the library is in the data folder; the first save
    // writes it beside the project, where the project opened again finds its material.
    EXPECT_EQ(ReadFile(File("quarn/material.mat")), ReadFile(Bundled("material.mat")));
    EXPECT_EQ(ReadFile(File("drawn/material.mat")), ReadFile(Bundled("material.mat")));

    // Opened again from the command line, meshed and saved: the bundled mesh.
    Run({Tool(brisel::ID_DISCRETE_DOMAIN), "file:" + File("again/plate.proj"), Tool(brisel::ID_SAVE_PROJECT),
         "dump:" + File("again.txt")},
        File("drawn/plate.proj"));
    EXPECT_EQ(ReadState(File("again.txt")).count("message"), 0u);
    for (const char* ending : {".proj", ".tem", ".in"})
        EXPECT_EQ(ReadFile(File(std::string("again/plate") + ending)), ReadFile(Bundled(std::string("plate") + ending)))
            << ending;

    // Three times the far tension at the top of the hole.
    const RunResult run = RunProgram(BinaryPath("QuarnAppFEM"), {File("again/plate.in")}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const ResultFile result = ReadResultFile(File("again/plateFEM.out"));
    ASSERT_EQ(result.nodeResults.size(), 1u);
    bool found = false;
    for (std::size_t i = 0; i < result.nodeMesh.size(); ++i)
        if (std::fabs(result.nodeMesh[i].x) < 1e-9 && std::fabs(result.nodeMesh[i].y - 1.0) < 1e-9) {
            found = true;
            EXPECT_NEAR(result.nodeResults[0][i][5], 3.0, 0.05 * 3.0);
        }
    EXPECT_TRUE(found) << "no node at the top of the hole";
}

}  // namespace
