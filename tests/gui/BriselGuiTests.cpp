// The modeller's window under a virtual X server: started with a window size, driven by
// posted command ids, observed through state dumps and captures of the drawing view.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <tuple>

#include "modeller/model/BackgroundCell.h"
#include "modeller/ui/core/BitmapFile.h"
#include "modeller/model/BoundaryNode.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/model/Entity.h"
#include "modeller/model/ModelArchive.h"
#include "tests/generators/ModelExamples.h"
#include "tests/gui/GuiTestSupport.h"
#include "modeller/model/Node.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;

using namespace quarn_test;
using brisel::RgbImage;

namespace {

TEST_F(BriselGui, StartsWithOneProjectWindowItsPanesAndMenuStates) {
    Run({"dump:" + File("start.txt")});
    const State s = ReadState(File("start.txt"));
    EXPECT_EQ(s.at("frame.size"), "1000 700");
    EXPECT_EQ(s.at("frame.title"), "Quarn2D");
    EXPECT_EQ(s.at("status.0"), "Ready");
    EXPECT_EQ(s.at("documents"), "1");
    EXPECT_EQ(s.at("bars"), "111");
    EXPECT_EQ(s.at("activepane"), "drawing");

    // Tree a quarter of the width; drawing view four fifths of the height, prompt the rest.
    const auto [width, height] = Pair(s, "project.client");
    const int sash = Int(s, "project.sash");
    EXPECT_EQ(Int(s, "tree.width"), width / 4);
    EXPECT_EQ(Int(s, "drawing.height"), height * 4 / 5);
    EXPECT_EQ(Int(s, "prompt.height"), height - height * 4 / 5 - sash);

    // Images from the toolbars by command (the drawing bar's for the drawing commands),
    // the single bitmap for the web-page command, none for the text window.
    EXPECT_EQ(s.at("menuimage.57600"), "128 0");
    EXPECT_EQ(s.at("menuimage.32803"), "155 1");
    EXPECT_EQ(s.at("menuimage.32779"), "159 7");
    EXPECT_EQ(s.at("menuimage.32885"), "234 0");
    EXPECT_EQ(s.at("menuimage.32939"), "-1 -1");

    // handled, enabled, checked
    EXPECT_EQ(s.at("command.32939"), "111");  // text window starts checked
    EXPECT_EQ(s.at("command.32888"), "110");  // never checked
    EXPECT_EQ(s.at("command.32891"), "110");
    EXPECT_EQ(s.at("command.57664"), "110");
    EXPECT_EQ(s.at("command.57651"), "000");  // no handler anywhere: disabled
}

// Started as from a desktop, the frame is maximised by the window manager some time after it
// shows; the first step sees it at the size it keeps.
TEST_F(BriselGui, ADesktopStartShowsTheFirstStepTheMaximisedFrame) {
    Run({"dump:" + File("first.txt"), "screenshot:" + File("screen.bmp")}, "", Screen::Desktop);
    const State s = ReadState(File("first.txt"));
    // The whole screen: nothing on it reserves a part.
    EXPECT_EQ(s.at("frame.size"), "1280 1024");
    const RgbImage screen = ReadImage(File("screen.bmp"));
    EXPECT_EQ(screen.width, 1280);
    EXPECT_EQ(screen.height, 1024);
}

TEST_F(BriselGui, StatusBarClockRuns) {
    Run({"dump:" + File("a.txt"), "until-changed:status.6", "dump:" + File("b.txt")});
    const std::string first = ReadState(File("a.txt")).at("status.6");
    const std::string second = ReadState(File("b.txt")).at("status.6");
    for (const std::string& clock : {first, second}) {
        int h = -1, m = -1, sec = -1;
        char tail = 0;
        EXPECT_EQ(clock.size(), 8u) << clock;
        EXPECT_EQ(std::sscanf(clock.c_str(), "%2d:%2d:%2d%c", &h, &m, &sec, &tail), 3) << clock;
        EXPECT_TRUE(h >= 0 && h < 24 && m >= 0 && m < 60 && sec >= 0 && sec < 60) << clock;
    }
    EXPECT_NE(first, second);
}

TEST_F(BriselGui, TextWindowCommandHidesAndRestoresThePromptPane) {
    const std::string text = std::to_string(brisel::ID_TEXT_WINDOW);
    Run({"post:" + text, "dump:" + File("hidden.txt"), "post:" + text,
         "dump:" + File("shown.txt")});

    const State hidden = ReadState(File("hidden.txt"));
    const auto [width, height] = Pair(hidden, "project.client");
    (void)width;
    EXPECT_EQ(hidden.at("textwindow"), "0");
    EXPECT_EQ(hidden.at("prompt.shown"), "0");
    EXPECT_EQ(Int(hidden, "drawing.height"), height);
    EXPECT_EQ(hidden.at("command.32939"), "110");

    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("textwindow"), "1");
    EXPECT_EQ(shown.at("prompt.shown"), "1");
    EXPECT_EQ(Int(shown, "drawing.height"), height * 4 / 5);
    EXPECT_EQ(Int(shown, "prompt.height"), height - height * 4 / 5 - Int(shown, "project.sash"));
    EXPECT_EQ(shown.at("command.32939"), "111");
}

TEST_F(BriselGui, AboutBoxRunsModallyUntilClosed) {
    Run({"post:" + std::to_string(brisel::ID_APP_ABOUT), "dump:" + File("open.txt"),
         "close-dialogs", "dump:" + File("closed.txt")});
    EXPECT_NE(ReadState(File("open.txt")).at("window").find("About Quarn2D\t1"),
              std::string::npos);
    EXPECT_EQ(ReadState(File("closed.txt")).at("window").find("About Quarn2D"),
              std::string::npos);
}

TEST_F(BriselGui, ClosingAndReopeningTheProjectWindow) {
    Run({"post:" + std::to_string(brisel::ID_FILE_CLOSE), "dump:" + File("closed.txt"),
         "post:" + std::to_string(brisel::ID_FILE_NEW), "dump:" + File("new.txt")});
    const State closed = ReadState(File("closed.txt"));
    EXPECT_EQ(closed.at("documents"), "0");
    EXPECT_EQ(closed.at("command.32939"), "000");  // the text window belongs to the window
    EXPECT_EQ(closed.at("command.57602"), "100");
    const State reopened = ReadState(File("new.txt"));
    EXPECT_EQ(reopened.at("documents"), "1");
    EXPECT_EQ(reopened.at("textwindow"), "1");
}

TEST_F(BriselGui, CapturedDrawingViewHasTheBackgroundInItsCorners) {
    Run({"dump:" + File("state.txt"), "capture:" + File("view.bmp")});
    const State s = ReadState(File("state.txt"));
    const std::string bmp = ReadFile(File("view.bmp"));
    ASSERT_GE(bmp.size(), 54u);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bmp[at])) | std::uint32_t(std::uint8_t(bmp[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bmp[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(bmp[at + 3])) << 24;
    };
    const int w = int(u32(18)), h = int(u32(22));
    EXPECT_EQ(h, Int(s, "drawing.height"));
    const auto [clientWidth, clientHeight] = Pair(s, "project.client");
    (void)clientHeight;
    EXPECT_EQ(w, clientWidth - Int(s, "tree.width") - Int(s, "project.sash"));
    const std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
    ASSERT_EQ(bmp.size(), 54 + stride * std::size_t(h));
    for (int y : {0, h - 1})
        for (int x : {0, w - 1}) {
            const std::size_t at = 54 + std::size_t(y) * stride + std::size_t(x) * 3;
            EXPECT_EQ(bmp.substr(at, 3), std::string(3, '\xff')) << x << "," << y;
        }
}

#if QUARN_GUI_SANITIZED
TEST_F(BriselGui, SuppressionsStillReportOurOwnLeaks) {
    const RunResult result = RunUnderX(BinaryPath("gui_leak_probe"), {});
    EXPECT_EQ(result.signal, SIGABRT) << result.output;  // a sanitizer's report ends it like a crash
    EXPECT_NE(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("LeakProbe.cpp"), std::string::npos) << result.output;
}
#endif

}  // namespace

namespace {

constexpr Rgb kWhite{255, 255, 255};

TEST_F(BriselGui, OpenedProjectIsDrawnWhereZoomAllPutsItAndMeshedOnRequest) {
    CBriselDoc plate;
    const std::string project = WritePlateProject(plate);
    Run({"file:" + project, "post:" + std::to_string(brisel::ID_FILE_OPEN),
         "post:" + std::to_string(brisel::ID_ZOOM_ALL), "capture:" + File("outline.bmp"),
         "dump:" + File("outline.txt"), "post:" + std::to_string(brisel::ID_DISCRETE_DOMAIN),
         "capture:" + File("nodes.bmp"), "post:" + std::to_string(brisel::ID_BACKGROUND_CELLS),
         "capture:" + File("mesh.bmp"), "dump:" + File("mesh.txt")});

    const State s = ReadState(File("outline.txt"));
    EXPECT_EQ(s.at("doc.title"), "plate.proj");
    EXPECT_EQ(s.at("doc.model"), "5 1 0 0");  // entities, boundaries, nodes, cells
    EXPECT_EQ(s.at("view.fontlists"), "256");
    EXPECT_EQ(s.at("dialog"), "open\t*.proj|*.proj");
    EXPECT_EQ(s.at("tree.item"),
              "0 0 Model +\n1 1 Domain 1 +\n2 2 Boundary 1 +\n3 3 Line 1\n3 11 Line 2\n"
              "3 19 Line 3\n3 27 Line 4\n3 35 Arc 1");
    EXPECT_EQ(s.at("command.32821"), "110");  // a boundary exists: Discrete domain enabled

    // The transform Zoom All gives this drawing in this window: the arc's whole circle counts,
    // so the box is -1..10 both ways.
    brisel::DrawingViewState expected;
    std::tie(expected.m_nCx, expected.m_nCy) = Pair(s, "view.size");
    ASSERT_TRUE(expected.ZoomAll(plate));
    brisel::DrawingViewState view;
    ReadTransform(s, view);
    EXPECT_DOUBLE_EQ(view.m_dScale, expected.m_dScale);
    EXPECT_DOUBLE_EQ(view.m_dPanX, expected.m_dPanX);
    EXPECT_DOUBLE_EQ(view.m_dPanY, expected.m_dPanY);
    EXPECT_DOUBLE_EQ(view.m_dScale, view.m_nCy / 22.0);
    EXPECT_DOUBLE_EQ(view.m_dPanY, view.m_nCy / 4.0 + view.m_dScale);

    const RgbImage outline = ReadImage(File("outline.bmp"));
    ASSERT_EQ(outline.width, view.m_nCx);
    ASSERT_EQ(outline.height, view.m_nCy);
    for (int column : {0, outline.width - 1})
        for (int row : {0, outline.height - 1})
            EXPECT_EQ(PixelFromBottom(outline, column, row), kWhite) << column << ',' << row;
    // Every segment in the boundary's colour where the transform puts it, and nothing drawn
    // inside the plate before it is meshed.
    const Rgb boundary = ColorOf(0xffa000);
    for (int i = 0; i < plate.GetEntityCount(); ++i)
        for (double t = 0.05; t < 1.0; t += 0.1) {
            double x, y;
            ASSERT_TRUE(plate.GetEntity(i)->PointAt(t, x, y));
            EXPECT_TRUE(ColorNear(outline, view, x, y, boundary, 1))
                << plate.GetEntity(i)->GetType() << " at t=" << t;
        }
    EXPECT_TRUE(ColorNear(outline, view, 6.0, 6.0, kWhite, 0));

    // The mesh: the same nodes and triangles as the model the project came from. Nodes are
    // drawn after the triangles at their depth, so they are looked for before the triangles
    // are shown: interior nodes in their colour, boundary nodes red, wherever no other node
    // is close enough to cover them.
    const State m = ReadState(File("mesh.txt"));
    const CDomain& domain = plate.GetDomain();
    EXPECT_EQ(m.at("doc.model"), "5 1 " + std::to_string(domain.GetNodes().size()) + ' ' +
                                     std::to_string(domain.GetCellCount()));
    EXPECT_EQ(m.at("command.32846"), "111");
    const RgbImage nodes = ReadImage(File("nodes.bmp"));
    const std::vector<CNode*>& all = domain.GetNodes();
    int interior = 0, onBoundary = 0;
    for (const CNode* node : all) {
        const GeoPoint p = node->Position();
        bool alone = true;
        for (const CNode* other : all)
            if (other != node && std::hypot(other->Position().x - p.x, other->Position().y - p.y) *
                                         view.m_dScale < 5.0)
                alone = false;
        if (!alone)
            continue;
        const bool boundaryNode = dynamic_cast<const CBoundaryNode*>(node) != nullptr;
        const Rgb color = boundaryNode ? Rgb{255, 0, 0} : ColorOf(node->GetColor());
        EXPECT_TRUE(ColorNear(nodes, view, p.x, p.y, color, 1)) << p.x << ',' << p.y;
        ++(boundaryNode ? onBoundary : interior);
    }
    EXPECT_GT(interior, 50);
    EXPECT_GT(onBoundary, 10);
    const RgbImage mesh = ReadImage(File("mesh.bmp"));
    const Rgb cellColor{255, 102, 102};
    int cellsSeen = 0;
    for (int i = 0; i < domain.GetCellCount(); ++i) {
        const CBackgroundCell* cell = domain.GetCell(i);
        const GeoPoint a = cell->GetVertex(0)->Position(), b = cell->GetVertex(1)->Position();
        cellsSeen += ColorNear(mesh, view, (a.x + b.x) / 2, (a.y + b.y) / 2, cellColor, 1);
    }
    // Edges on the boundary are covered by the boundary's own lines.
    EXPECT_GT(cellsSeen, domain.GetCellCount() * 3 / 4);
}

TEST_F(BriselGui, PromptFollowsTheCommandAndTheTreeFocusCancelsIt) {
    Run({"post:" + std::to_string(brisel::ID_DRAW_LINE), "dump:" + File("line.txt"),
         "pane:tree", "dump:" + File("tree.txt")});
    const State line = ReadState(File("line.txt"));
    EXPECT_EQ(line.at("prompt.text"), "First Point: ");
    EXPECT_EQ(line.at("doc.command"), std::to_string(CommandCodes::kLine) + " 0 0");
    EXPECT_EQ(line.at("command.32803"), "111");
    const State tree = ReadState(File("tree.txt"));
    EXPECT_EQ(tree.at("activepane"), "tree");
    EXPECT_EQ(tree.at("doc.command"), std::to_string(CommandCodes::kIdle) + " 0 0");
    EXPECT_EQ(tree.at("prompt.text"), "");
    EXPECT_EQ(tree.at("command.32803"), "000");  // the tree has no line command
}

TEST_F(BriselGui, BackgroundColorActsThroughThePromptPane) {
    const std::string colour = std::to_string(brisel::ID_BACKGROUND_COLOR);
    Run({"dump:" + File("drawing.txt"), "pane:prompt", "colour:00C040", "post:" + colour,
         "capture:" + File("view.bmp"), "dump:" + File("prompt.txt")});
    // The drawing view has a colour command of its own under the same id.
    EXPECT_EQ(ReadState(File("drawing.txt")).at("command.32775"), "110");
    const State s = ReadState(File("prompt.txt"));
    EXPECT_EQ(s.at("command.32775"), "110");
    EXPECT_EQ(s.at("dialog"), "colour");
    EXPECT_EQ(s.at("doc.colors"), std::to_string(0x40c000) + " 255 255");
    const RgbImage view = ReadImage(File("view.bmp"));
    EXPECT_EQ(PixelFromBottom(view, 0, 0), (Rgb{0, 192, 64}));
    EXPECT_EQ(PixelFromBottom(view, view.width - 1, view.height - 1), (Rgb{0, 192, 64}));
}

// On a desktop, where a window manager frames the window: the screenshot holds the title bar
// and the drawing view where the window says it is.
TEST_F(BriselGui, SavedImagePrintedPageAndPreviewShowTheViewsPixels) {
    CBriselDoc plate;
    const std::string project = WritePlateProject(plate);
    Run({"file:" + project, "post:" + std::to_string(brisel::ID_FILE_OPEN),
         "post:" + std::to_string(brisel::ID_ZOOM_ALL), "file:" + File("saved"),
         "post:" + std::to_string(brisel::ID_SAVE_IMAGE), "capture:" + File("view.bmp"),
         "screenshot:" + File("screen.bmp"), "print:" + File("page.bmp"),
         "dump:" + File("state.txt"), "post:" + std::to_string(brisel::ID_FILE_PRINT_PREVIEW),
         "until:window=Print Preview\t0", "dump:" + File("preview.txt")},
        "", Screen::Desktop);
    const State s = ReadState(File("state.txt"));
    // The preview shows in its own frame (and goes with the program).
    EXPECT_NE(ReadState(File("preview.txt")).at("window").find("Print Preview\t0"),
              std::string::npos);
    EXPECT_EQ(s.at("dialog"), "open\t*.proj|*.proj\nsave\tBitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*");

    // The name got its ending; the file is the headers and the padded rows, nothing more.
    const auto [width, height] = Pair(s, "view.size");
    const std::string saved = ReadFile(File("saved.bmp"));
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    ASSERT_EQ(saved.size(), 14 + 40 + stride * std::size_t(height));
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(saved[at])) | std::uint32_t(std::uint8_t(saved[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(saved[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(saved[at + 3])) << 24;
    };
    EXPECT_EQ(saved.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), saved.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(int(u32(18)), width);
    EXPECT_EQ(int(u32(22)), height);
    EXPECT_EQ(saved[28], 24);

    // What was saved is what the view draws, and what the screen shows of it.
    const RgbImage image = ReadImage(File("saved.bmp"));
    const RgbImage view = ReadImage(File("view.bmp"));
    EXPECT_EQ(image.rgb, view.rgb);
    const RgbImage screen = ReadImage(File("screen.bmp"));
    const auto [left, top] = Pair(s, "drawing.origin");
    int differing = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const std::uint8_t* a = image.PixelFromTop(column, row);
            const std::uint8_t* b = screen.PixelFromTop(left + column, top + row);
            differing += !std::equal(a, a + 3, b);
        }
    EXPECT_EQ(differing, 0);

    // The printed page: the image across the page's width at its own aspect, white below.
    const RgbImage page = ReadImage(File("page.bmp"));
    ASSERT_EQ(page.width, 1700);
    ASSERT_EQ(page.height, 2200);
    const brisel::PageRect target = brisel::PrintRectangle(width, height, 1700, 200, 200);
    EXPECT_EQ(target.Width(), 1700);
    EXPECT_EQ(target.Height(), height * 1700 / width);
    const RgbImage expected =
        brisel::StretchImage(image, 0, 0, width, height, target.Width(), target.Height());
    int wrong = 0;
    for (int row = 0; row < target.Height(); ++row)
        for (int column = 0; column < target.Width(); ++column) {
            const std::uint8_t* a = expected.PixelFromTop(column, row);
            const std::uint8_t* b = page.PixelFromTop(column, row);
            wrong += !std::equal(a, a + 3, b);
        }
    EXPECT_EQ(wrong, 0);
    for (int row = target.Height(); row < page.height; row += 50)
        EXPECT_EQ(PixelFromBottom(page, 850, page.height - 1 - row), kWhite) << row;
}

}  // namespace

namespace {

TEST_F(BriselGui, ADrawingArchiveNamedOnTheCommandLineOpensWithItsEntitiesOnly) {
    CBriselDoc plate;
    ASSERT_TRUE(quarn_gen::BuildPlateWithHole(plate));
    ArchiveWriter archive;
    plate.Serialize(archive);
    WriteFile(File("plate.qdr"), archive.Bytes());
    Run({"post:" + std::to_string(brisel::ID_ZOOM_ALL), "dump:" + File("state.txt")},
        File("plate.qdr"));
    const State s = ReadState(File("state.txt"));
    EXPECT_EQ(s.at("doc.title"), "Quarn2D");
    EXPECT_EQ(s.at("doc.model"), "5 0 0 0");
    EXPECT_EQ(s.count("tree.item"), 0u);  // the tree fills only when boundaries change

    // A file cut short opens no document, and the program does not start.
    WriteFile(File("short.qdr"), archive.Bytes().substr(0, archive.Bytes().size() - 3));
    const RunResult bad = RunBrisel({"dump:" + File("never.txt")}, File("short.qdr"));
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_EQ(bad.signal, 0) << bad.output;  // refused, not crashed
    EXPECT_NE(bad.output.find("harness: message Quarn2D\tThe file is not a drawing of Quarn2D"),
              std::string::npos)
        << bad.output;
    EXPECT_EQ(bad.output.find("LeakSanitizer"), std::string::npos) << bad.output;
    EXPECT_FALSE(FileExists(File("never.txt")));
}

}  // namespace

namespace {

TEST_F(BriselGui, TreeSelectionHighlightsInTheDrawingAndDeleteTakesTheSelectedBoundary) {
    CBriselDoc plate;
    const std::string project = WritePlateProject(plate);
    const std::string del = "post:" + std::to_string(brisel::ID_TREE_DELETE);
    Run({"file:" + project, "post:" + std::to_string(brisel::ID_FILE_OPEN),
         "post:" + std::to_string(brisel::ID_ZOOM_ALL), "pane:tree", "tree:Boundary 1",
         "capture:" + File("boundary.bmp"), "tree:Arc 1", "capture:" + File("arc.bmp"),
         del, "dump:" + File("kept.txt"), "tree:Boundary 1", del, "dump:" + File("gone.txt")});
    const State kept = ReadState(File("kept.txt"));
    brisel::DrawingViewState view;
    ReadTransform(kept, view);

    // Selecting a boundary colours it; selecting one of its segments gives the boundary its
    // colour back and highlights the segment alone.
    const Rgb highlight = ColorOf(0xff80), boundary = ColorOf(0xffa000);
    const RgbImage selectedBoundary = ReadImage(File("boundary.bmp"));
    const RgbImage selectedArc = ReadImage(File("arc.bmp"));
    const CEntity* right = plate.GetEntity(1);
    const CEntity* arc = plate.GetEntity(4);
    for (double t : {0.25, 0.5, 0.75}) {
        double x, y;
        right->PointAt(t, x, y);
        EXPECT_TRUE(ColorNear(selectedBoundary, view, x, y, highlight, 1)) << t;
        EXPECT_TRUE(ColorNear(selectedArc, view, x, y, boundary, 1)) << t;
        arc->PointAt(t, x, y);
        EXPECT_TRUE(ColorNear(selectedBoundary, view, x, y, highlight, 1)) << t;
        EXPECT_TRUE(ColorNear(selectedArc, view, x, y, highlight, 1)) << t;
    }

    // "Delete" on a segment keeps the boundary and rebuilds the tree (no item highlighted);
    // on the boundary it deletes it.
    EXPECT_EQ(kept.at("doc.model"), "5 1 0 0");
    EXPECT_EQ(kept.at("activepane"), "tree");
    EXPECT_EQ(kept.at("tree.item").substr(0, 32), "0 0 Model +\n1 1 Domain 1 +\n2 2 B");
    const State gone = ReadState(File("gone.txt"));
    EXPECT_EQ(gone.at("doc.model"), "5 0 0 0");
    EXPECT_EQ(gone.at("tree.item"), "0 0 Model +\n1 1 Domain 1");
}

}  // namespace
