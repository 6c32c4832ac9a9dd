// Section lines in the result viewer's window: a line dragged in section mode or typed in
// Section Properties, the curve window plotting a quantity along it, the samples exported
// as text, and the windows closing in order. The file is generated: its stresses are linear
// (sxx = 100 + 10 x, syy = -50 + 5 y, sxy = 20 + x - y), so every sample's value is known.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuarnPost/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
using namespace quarn::post;

namespace {

std::vector<double> Reals(const std::string& text) {
    std::vector<double> values;
    std::istringstream in(text);
    for (double v; in >> v;) values.push_back(v);
    return values;
}

std::vector<std::string> Messages(const State& s) {
    std::vector<std::string> lines;
    const auto found = s.find("message");
    if (found == s.end()) return lines;
    std::istringstream in(found->second);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// A line dragged across the plate: its ends lie under the press and release points, the curve
// window plots sxx along it within the line's range, and the exported samples carry the
// linear field's values at their points.
TEST_F(QuarnPostGui, DraggedSectionPlotsAndExportsTheLinearField) {
    const std::string file = GeneratedSteps(0);
    Post({PostCommand(ID_CREATE_SECTION), "pointer-down:@2,2.5", "pointer-move:@5,2.5", "pointer-up:@8,2.5",
          "dump:" + File("line.txt"), PostCommand(ID_SHOW_CURVES), "until:curve.open=1", CurveCommand(ID_CURVE_STRESS_XX),
          "until:curve.quantity=32", "dump:" + File("curve.txt"), "curve-capture:" + File("curve.bmp"),
          "file:" + File("samples.dat"), PostCommand(ID_EXPORT_SECTION_DATA), "dump:" + File("exported.txt")},
         file);
    const State line = ReadState(File("line.txt"));
    const std::vector<double> ends = Reals(line.at("section.line"));
    ASSERT_EQ(ends.size(), 4u);
    const double pixel = 1.0 / std::stod(line.at("view.scale"));
    EXPECT_NEAR(ends[0], 2.0, 2 * pixel);
    EXPECT_NEAR(ends[1], 2.5, 2 * pixel);
    EXPECT_NEAR(ends[2], 8.0, 2 * pixel);
    EXPECT_NEAR(ends[3], 2.5, 2 * pixel);
    EXPECT_EQ(Int(line, "section.samples"), 1000);
    EXPECT_EQ(Int(line, "curve.open"), 0);

    const State curve = ReadState(File("curve.txt"));
    EXPECT_EQ(Int(curve, "curve.open"), 1);
    EXPECT_EQ(Int(curve, "curve.quantity"), 32);
    EXPECT_EQ(Int(curve, "curve.samples"), 1000);
    const std::vector<double> y = Reals(curve.at("curve.y"));
    ASSERT_EQ(y.size(), 2u);
    EXPECT_LE(y[0], 100 + 10 * ends[0] + 1e-9);
    EXPECT_GE(y[1], 100 + 10 * ends[2] - 1e-9);
    // The curve in its default magenta.
    const brisel::RgbImage picture = ReadImage(File("curve.bmp"));
    int magenta = 0;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        magenta += picture.rgb[i] == 255 && picture.rgb[i + 1] == 0 && picture.rgb[i + 2] == 255;
    EXPECT_GT(magenta, 100);

    // x y distance ux uy vx vy ax ay exx eyy exy sxx syy sxy, one line a sample.
    std::ifstream in(File("samples.dat"));
    ASSERT_TRUE(in.good());
    int rows = 0;
    for (std::string text; std::getline(in, text); ++rows) {
        EXPECT_EQ(text.size(), 195u);
        const std::vector<double> v = Reals(text);
        ASSERT_EQ(v.size(), 15u) << text;
        const double x = v[0], yy = v[1];
        EXPECT_NEAR(v[2], std::hypot(x - ends[0], yy - ends[1]), 1e-3 * (1 + v[2]));
        EXPECT_NEAR(v[12], 100 + 10 * x, 1e-3 * std::fabs(100 + 10 * x));
        EXPECT_NEAR(v[13], -50 + 5 * yy, 1e-3 * std::fabs(-50 + 5 * yy));
        EXPECT_NEAR(v[14], 20 + x - yy, 1e-3 * std::fabs(20 + x - yy));
    }
    EXPECT_EQ(rows, 1000);
    EXPECT_TRUE(Messages(ReadState(File("exported.txt"))).empty());
}

// Section Properties replaces the line by one between the typed points and replots the open
// curve window; typed points beside the plate leave no line and say so. A new Create Section
// asks before the line goes, and No keeps it. Without a line Show Curves says so.
TEST_F(QuarnPostGui, TypedSectionAndTheQuestionsAroundIt) {
    const std::string file = GeneratedSteps(0);
    const auto typed = [](const char* sx, const char* sy, const char* ex, const char* ey) {
        return std::vector<std::string>{PostCommand(ID_SECTION_PROPERTIES), "dialog:Section Properties",
                                        std::string("type:1095:") + sx,   std::string("type:1096:") + sy,
                                        std::string("type:1097:") + ex,   std::string("type:1068:") + ey,
                                        "click:1"};
    };
    std::vector<std::string> steps = {PostCommand(ID_SHOW_CURVES), "dump:" + File("none.txt"),
                                      PostCommand(ID_CREATE_SECTION), "pointer-down:@2,2.5", "pointer-up:@8,2.5",
                                      PostCommand(ID_SHOW_CURVES), "until:curve.open=1", CurveCommand(ID_CURVE_STRESS_XX),
                                      "until:curve.quantity=32", "dump:" + File("dragged.txt")};
    for (const auto& part : {typed("1.5", "3", "9", "3"), std::vector<std::string>{"until:section.line=1.5 3 9 3", "dump:" + File("typed.txt"),
                                                                                  "answer:no", PostCommand(ID_CREATE_SECTION),
                                                                                  "dump:" + File("kept.txt")},
                             typed("-5", "-5", "-2", "-5"), std::vector<std::string>{"dump:" + File("beside.txt")}})
        steps.insert(steps.end(), part.begin(), part.end());
    Post(steps, file);

    EXPECT_EQ(Int(ReadState(File("none.txt")), "curve.open"), 0);
    EXPECT_EQ(Int(ReadState(File("dragged.txt")), "curve.samples"), 1000);
    const State typedState = ReadState(File("typed.txt"));
    const std::vector<double> ends = Reals(typedState.at("section.line"));
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_NEAR(ends[0], 1.5, 1e-12);
    EXPECT_NEAR(ends[1], 3.0, 1e-12);
    EXPECT_NEAR(ends[2], 9.0, 1e-12);
    EXPECT_NEAR(ends[3], 3.0, 1e-12);
    // The open curve plots the new line: distances up to 7.5, sxx from 115 to 190.
    EXPECT_EQ(Int(typedState, "curve.quantity"), 32);
    EXPECT_NEAR(Reals(typedState.at("curve.x"))[1], 7.5, 1e-9);
    const std::vector<double> y = Reals(typedState.at("curve.y"));
    EXPECT_LE(y[0], 115.0 + 1e-9);
    EXPECT_GE(y[1], 190.0 - 1e-9);

    const State kept = ReadState(File("kept.txt"));
    EXPECT_EQ(kept.at("section.line"), typedState.at("section.line"));
    EXPECT_EQ(Int(kept, "view.mode"), 0);
    const State beside = ReadState(File("beside.txt"));
    EXPECT_EQ(beside.count("section.line"), 0u);
    EXPECT_EQ(Int(beside, "curve.samples"), 0);
    EXPECT_EQ(Messages(beside),
              (std::vector<std::string>{"Section Curve\tThere is no section line.",
                                        "Create Section\tThe existing section line will be destroyed.|Continue anyway?",
                                        "Section Properties\tSection properties are not defined properly.|No section "
                                        "line is created."}));
}

// A drag from beside the plate to beyond it keeps the covered part; a zoom wipes the line,
// Show Section Line draws it again; a drag wholly beside the plate (left of it after the zoom
// about the model origin) leaves no line and no message.
TEST_F(QuarnPostGui, DragsAcrossAndBesideTheMesh) {
    const std::string file = GeneratedSteps(0);
    Post({PostCommand(ID_CREATE_SECTION), "pointer-down:@-1,2.5", "pointer-move:@5,2.5", "pointer-up:@11,2.5",
          "dump:" + File("across.txt"), PostCommand(ID_ZOOM_IN), "dump:" + File("zoomed.txt"),
          PostCommand(ID_SHOW_SECTION_LINE), "dump:" + File("shown.txt"), "answer:yes", PostCommand(ID_CREATE_SECTION),
          "pointer-down:5,300", "pointer-move:50,300", "pointer-up:100,300", "dump:" + File("beside.txt")},
         file);
    const State across = ReadState(File("across.txt"));
    const double pixel = 1.0 / std::stod(across.at("view.scale"));
    const std::vector<double> ends = Reals(across.at("section.line"));
    ASSERT_EQ(ends.size(), 4u);
    // The first and last pixels over the plate [0, 10] along y = 2.5.
    EXPECT_NEAR(ends[0], 0.0, 1.5 * pixel);
    EXPECT_NEAR(ends[2], 10.0, 1.5 * pixel);
    EXPECT_NEAR(ends[1], 2.5, 1.5 * pixel);
    EXPECT_EQ(Int(across, "section.shown"), 1);
    const std::string show = "command." + std::to_string(ID_SHOW_SECTION_LINE);
    EXPECT_EQ(across.at(show), "111");
    const State zoomed = ReadState(File("zoomed.txt"));
    EXPECT_EQ(Int(zoomed, "section.shown"), 0);
    EXPECT_EQ(zoomed.at(show), "110");
    EXPECT_EQ(Int(ReadState(File("shown.txt")), "section.shown"), 1);

    const State beside = ReadState(File("beside.txt"));
    EXPECT_EQ(beside.count("section.line"), 0u);
    EXPECT_EQ(Int(beside, "view.mode"), 0);
    EXPECT_EQ(beside.at("command." + std::to_string(ID_REMOVE_SECTION)).substr(0, 2), "10");
    EXPECT_EQ(Messages(beside),
              std::vector<std::string>{"Create Section\tThe existing section line will be destroyed.|Continue anyway?"});
}

// The curve window: empty until a quantity is chosen, its picture saved and copied as shown,
// emptied with the line and replotted with the next one, back to its defaults when reopened.
TEST_F(QuarnPostGui, CurveWindowFollowsTheLine) {
    const std::string file = GeneratedSteps(0);
    const std::vector<std::string> drag = {PostCommand(ID_CREATE_SECTION), "pointer-down:@2,2.5", "pointer-move:@5,2.5",
                                           "pointer-up:@8,2.5"};
    std::vector<std::string> steps = drag;
    for (const std::string& s :
         {PostCommand(ID_SHOW_CURVES), std::string("until:curve.open=1"), "dump:" + File("empty.txt"),
          CurveCommand(ID_CURVE_STRESS_XX), std::string("until:curve.quantity=32"), "dump:" + File("plotted.txt"),
          "curve-capture:" + File("capture.bmp"), "file:" + File("saved.bmp"), CurveCommand(ID_CURVE_SAVE),
          CurveCommand(ID_CURVE_COPY_IMAGE), "clipboard:" + File("clipboard.bmp"), PostCommand(ID_REMOVE_SECTION), "dump:" + File("removed.txt")})
        steps.push_back(s);
    steps.insert(steps.end(), drag.begin(), drag.end());
    for (const std::string& s :
         {"dump:" + File("again.txt"), CurveCommand(ID_CURVE_CLOSE), std::string("until:curve.open=0"),
          "dump:" + File("closed.txt"), PostCommand(ID_SHOW_CURVES), std::string("until:curve.open=1"),
          "dump:" + File("reopened.txt")})
        steps.push_back(s);
    Post(steps, file);

    const State empty = ReadState(File("empty.txt"));
    EXPECT_EQ(Int(empty, "curve.open"), 1);
    EXPECT_EQ(Int(empty, "curve.quantity"), 0);
    EXPECT_EQ(empty.at("curve.enabled"), "000");
    const State plotted = ReadState(File("plotted.txt"));
    EXPECT_EQ(Int(plotted, "curve.quantity"), 32);
    EXPECT_EQ(plotted.at("curve.enabled"), "111");
    EXPECT_TRUE(ReadImage(File("saved.bmp")).rgb == ReadImage(File("capture.bmp")).rgb);
    EXPECT_TRUE(ReadImage(File("clipboard.bmp")).rgb == ReadImage(File("capture.bmp")).rgb);
    EXPECT_EQ(Int(ReadState(File("removed.txt")), "curve.samples"), 0);
    const State again = ReadState(File("again.txt"));
    EXPECT_EQ(Int(again, "curve.samples"), 1000);
    EXPECT_EQ(Int(again, "curve.quantity"), 32);
    EXPECT_EQ(Int(ReadState(File("closed.txt")), "curve.open"), 0);
    const State reopened = ReadState(File("reopened.txt"));
    EXPECT_EQ(Int(reopened, "curve.open"), 1);
    EXPECT_EQ(Int(reopened, "curve.quantity"), 0);
}
