// One pass of the drawing view through a recording renderer: what is drawn, in which order,
// where, and what analysis mode switches off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/DrawingPass.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "tests/generators/ModelExamples.h"
#include "modeller/model/SourceNode.h"

using namespace brisel::model;

using brisel::DrawingViewState;

namespace {

// Each call as a short line of text; vertices in the frame they were given in.
class RecordingViewRenderer : public brisel::ViewRenderer {
public:
    void SetColor(double r, double g, double b) override {
        Log("color " + Num(r) + ' ' + Num(g) + ' ' + Num(b));
    }
    void DrawLine(const RenderVertex& a, const RenderVertex& b) override {
        Log("line " + V(a) + ' ' + V(b));
    }
    void DrawStrip(const std::vector<RenderVertex>& v) override { Log("strip " + Vs(v)); }
    void DrawLoop(const std::vector<RenderVertex>& v) override { Log("loop " + Vs(v)); }
    void DrawPoint(const RenderVertex& at) override { Log("point " + V(at)); }
    void SetLineStipple(int, unsigned short) override { Log("stipple"); }
    void EnableLineStipple(bool on) override { Log(on ? "stipple on" : "stipple off"); }
    double GetLineWidth() const override { return width_; }
    void SetLineWidth(double width) override {
        width_ = width;
        Log("width " + Num(width));
    }
    void DrawRasterText(const RenderVertex& at, const std::string& text) override {
        Log("text " + V(at) + ' ' + text);
    }
    void Clear(double r, double g, double b) override {
        Log("clear " + Num(r) + ' ' + Num(g) + ' ' + Num(b));
    }
    void PushTranslation(double x, double y, double z) override {
        Log("push " + Num(x) + ' ' + Num(y) + ' ' + Num(z));
    }
    void PopTransform() override { Log("pop"); }
    void SetPointSize(double size) override { Log("pointsize " + Num(size)); }
    void Finish() override { Log("finish"); }

    std::vector<std::string> calls;

    // Position of the first call that starts with the text; -1 when there is none.
    int Find(const std::string& start, int from = 0) const {
        for (int i = from; i < int(calls.size()); ++i)
            if (calls[std::size_t(i)].rfind(start, 0) == 0)
                return i;
        return -1;
    }
    int Count(const std::string& start) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c.rfind(start, 0) == 0;
        return n;
    }

private:
    void Log(std::string text) { calls.push_back(std::move(text)); }
    static std::string Num(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    static std::string V(const RenderVertex& v) { return Num(v.x) + ',' + Num(v.y); }
    static std::string Vs(const std::vector<RenderVertex>& vs) {
        std::string out;
        for (const RenderVertex& v : vs)
            out += (out.empty() ? "" : " ") + V(v);
        return out;
    }
    double width_ = 1.0;
};

}  // namespace

TEST(DrawingPass, BackgroundTransformThenPreviewAndEntitiesLastFirstThenTheDomain) {
    CBriselDoc doc;
    doc.SetBackgroundColor(0x0000ff);  // red
    doc.m_dNodeSize = 4.0;
    doc.m_dLineWidth = 2.0;
    doc.AddEntity("LINE", 0, 0, 1, 0, 0, 0x000010, "", 0);  // drawn last
    doc.AddEntity("LINE", 0, 1, 1, 1, 0, 0x000020, "", 0);  // drawn first
    doc.GetPreviewEntity().SetType("LINE");
    doc.GetPreviewEntity().SetLine(0, 2, 1, 2, 0x000030, 1);
    doc.AddSourceNode(std::make_unique<CSourceNode>(0.5, 0.5, 1.0, 0.0));
    DrawingViewState view;
    view.m_nCx = 200;
    view.m_nCy = 100;
    view.m_dScale = 10.0;
    view.m_dPanX = 20.0;
    view.m_dPanY = 30.0;

    RecordingViewRenderer r;
    brisel::RunDrawingPass(r, doc, view, 3, 4);
    ASSERT_GE(r.calls.size(), 6u);
    EXPECT_EQ(r.calls[0], "clear 1 0 0");
    EXPECT_EQ(r.calls[1], "push 23 34 -4.5");
    EXPECT_EQ(r.calls[2], "pointsize 4");
    EXPECT_EQ(r.calls[3], "width 2");
    // The dashed preview, then the second entity, then the first, at model x scale.
    const int preview = r.Find("line 0,20 10,20");
    const int second = r.Find("line 0,10 10,10");
    const int first = r.Find("line 0,0 10,0");
    EXPECT_EQ(r.Find("stipple on"), preview - 1);
    EXPECT_LT(preview, second);
    EXPECT_LT(second, first);
    // The seed node after the entities, then the transform is restored and drawing finished.
    EXPECT_LT(first, r.Find("point 5,5"));
    EXPECT_EQ(r.calls[r.calls.size() - 2], "pop");
    EXPECT_EQ(r.calls.back(), "finish");
    EXPECT_EQ(r.Count("loop"), 0);  // no snap marker, rectangle or grips
}

TEST(DrawingPass, OverlaysFollowTheirSwitches) {
    CBriselDoc doc;
    doc.SetRubberBandColor(0x00ff00);
    DrawingViewState view;
    view.m_nCy = 100;
    view.m_dScale = 4.0;
    view.m_dPanX = 10.0;
    view.m_dPanY = 20.0;
    view.m_dSnapTolerance = 1.5;  // 6 pixels
    view.m_bSnapped = 1;
    view.m_ptSnap = {2.0, 3.0};
    view.m_bShowSelectRect = 1;
    view.m_rectSelect = {50, 10, 70, 40};

    {  // Without a command there is no snap marker.
        RecordingViewRenderer r;
        brisel::RunDrawingPass(r, doc, view);
        EXPECT_EQ(r.Count("line"), 0);
    }
    doc.m_nCommand = CommandCodes::kLine;
    RecordingViewRenderer r;
    brisel::RunDrawingPass(r, doc, view);
    // An X of 12 pixels across around the snap point.
    const int marker = r.Find("line 2,6 14,18");
    ASSERT_GE(marker, 1);
    EXPECT_EQ(r.calls[std::size_t(marker) - 1], "color 0 0 0");
    EXPECT_EQ(r.calls[std::size_t(marker) + 1], "line 14,6 2,18");
    // The rectangle on the pixels the mouse touched: rows counted from the top, less the pan.
    const int rect = r.Find("loop");
    ASSERT_GE(rect, 1);
    EXPECT_EQ(r.calls[std::size_t(rect) - 1], "color 0 1 0");
    EXPECT_EQ(r.calls[std::size_t(rect)], "loop 40,70 60,70 60,40 40,40");

    // Without modelling, neither entities nor the marker; the rectangle stays.
    view.m_bModeling = 0;
    doc.AddEntity("LINE", 0, 0, 1, 0, 0, 255, "", 0);
    RecordingViewRenderer off;
    brisel::RunDrawingPass(off, doc, view);
    EXPECT_EQ(off.Count("line"), 0);
    EXPECT_EQ(off.Count("loop"), 1);
}

TEST(DrawingPass, SelectedEntitiesShowTheirGripsInSelectObjectsMode) {
    CBriselDoc doc;
    doc.AddEntity("LINE", 0, 0, 2, 0, 0, 255, "", 1);
    doc.AddEntity("CIRCLE", 0, 0, 0, 0, 1, 255, "", 1);
    doc.AddEntity("ARC", 0, 0, 0, 1.5707963268, 1, 255, "", 1);
    doc.AddEntity("LINE", 5, 5, 6, 5, 0, 255, "", 0);  // not selected
    doc.m_nCommand = CommandCodes::kSelectObjects;
    DrawingViewState view;
    view.m_dScale = 10.0;
    view.m_dSnapTolerance = 0.6;  // grips of half-size 2 pixels
    RecordingViewRenderer r;
    brisel::RunDrawingPass(r, doc, view);
    EXPECT_EQ(r.Count("loop"), 3 + 4 + 3);
    EXPECT_GE(r.Find("loop 8,-2 12,-2 12,2 8,2"), 0);  // the line's midpoint
    EXPECT_GE(r.Find("loop -12,-2 -8,-2 -8,2 -12,2"), 0);  // the circle's left point
    EXPECT_EQ(r.Find("loop 48,48"), -1);
}

TEST(DrawingPass, DomainFlagsAndAnalysisModeEndingModelling) {
    CBriselDoc doc;
    DrawingViewState view;
    EXPECT_EQ(brisel::DomainDrawFlags(doc, view), 3);
    doc.m_bShowCells = true;
    EXPECT_EQ(brisel::DomainDrawFlags(doc, view), 7);
    view.m_bShowNodeNumbers = 1;
    EXPECT_EQ(brisel::DomainDrawFlags(doc, view), 15);
    doc.m_bShowCells = false;
    EXPECT_EQ(brisel::DomainDrawFlags(doc, view), 11);

    // In analysis mode the entities are drawn once more, then no longer, also after the
    // mode changes back.
    doc.AddEntity("LINE", 0, 0, 1, 0, 0, 255, "", 0);
    doc.m_nPipelineMode = 3;
    RecordingViewRenderer first;
    brisel::RunDrawingPass(first, doc, view);
    EXPECT_EQ(first.Count("line"), 1);
    EXPECT_EQ(view.m_bModeling, 0);
    doc.m_nPipelineMode = 0;
    RecordingViewRenderer later;
    brisel::RunDrawingPass(later, doc, view);
    EXPECT_EQ(later.Count("line"), 0);
}

TEST(DrawingPass, AMeshedDomainDrawsNodesAndOnRequestItsTriangles) {
    CBriselDoc doc;
    ASSERT_TRUE(quarn_gen::BuildPlateWithHole(doc));
    DrawingViewState view;
    RecordingViewRenderer nodes;
    brisel::RunDrawingPass(nodes, doc, view);
    EXPECT_EQ(nodes.Count("point "), int(doc.GetDomain().GetNodes().size()));
    const int entityLines = nodes.Count("line");
    doc.m_bShowCells = true;
    RecordingViewRenderer cells;
    brisel::RunDrawingPass(cells, doc, view);
    EXPECT_EQ(cells.Count("line") - entityLines, 3 * doc.GetDomain().GetCellCount());
}
