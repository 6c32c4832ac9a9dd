// A distributed condition draws no more symbols in a pass than the view can show, however
// long its entity: a load on a very long line once drew millions of arrows each paint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/ui/core/DrawingPass.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "tests/generators/ModelExamples.h"

using namespace brisel::model;

namespace {

// Counts the separate line segments of a pass and keeps nothing else.
class CountingRenderer : public brisel::ViewRenderer {
public:
    void SetColor(double, double, double) override {}
    void DrawLine(const RenderVertex&, const RenderVertex&) override { ++lines; }
    void DrawStrip(const std::vector<RenderVertex>&) override {}
    void DrawLoop(const std::vector<RenderVertex>&) override {}
    void DrawPoint(const RenderVertex&) override {}
    void SetLineStipple(int, unsigned short) override {}
    void EnableLineStipple(bool) override {}
    double GetLineWidth() const override { return 1.0; }
    void SetLineWidth(double) override {}
    void DrawRasterText(const RenderVertex&, const std::string&) override {}
    void Clear(double, double, double) override {}
    void PushTranslation(double, double, double) override {}
    void PopTransform() override {}
    void SetPointSize(double) override {}
    void Finish() override {}

    long lines = 0;
};

// Lines one pass draws for a line of the length carrying the condition, minus those it
// draws for the bare line, in a view of the size at the scale.
long ConditionLines(int kind, double length, double scale, int width, int height) {
    long counts[2] = {0, 0};
    for (int loaded = 0; loaded < 2; ++loaded) {
        CBriselDoc doc;
        quarn_gen::ModelBuilder build(doc);
        CEntity* line = build.Line(0, 0, length, 0);
        if (loaded) build.Condition(line, quarn_gen::ConditionValues(kind, 0.0, 1.0, 1.0, 1.0));
        brisel::DrawingViewState view;
        view.m_nCx = width;
        view.m_nCy = height;
        view.m_dScale = scale;
        CountingRenderer r;
        brisel::RunDrawingPass(r, doc, view);
        counts[loaded] = r.lines;
    }
    return counts[1] - counts[0];
}

TEST(ConditionSymbols, AsManyAsTheViewCanShow) {
    for (int kind : {ConditionKinds::kDistributedLoading, ConditionKinds::kDistributedDisplacement}) {
        // A line across an 800 x 600 view: the cap leaves the row as it was.
        CBriselDoc doc;
        CEntity* ten = quarn_gen::ModelBuilder(doc).Line(0, 0, 10, 0);
        const long arrows = ten->ArrowCount(0.0, 1.0, 60.0);
        ASSERT_GT(arrows, 3);
        const long usual = ConditionLines(kind, 10, 60.0, 800, 600);
        EXPECT_EQ(usual, ConditionLines(kind, 10, 60.0, 100000, 100000)) << kind;
        // A symbol's lines and the link to the next one.
        const long perSymbol = usual / arrows + 1;

        // A line of 1e8 at one pixel a unit once asked for 3.3 million symbols.
        const long longLine = ConditionLines(kind, 1e8, 1.0, 800, 600);
        EXPECT_GE(longLine, 3 * (perSymbol - 1)) << kind;
        EXPECT_LE(longLine, (800 + 600) * perSymbol) << kind;
        // A view not sized yet still caps the row.
        EXPECT_LE(ConditionLines(kind, 1e8, 1.0, 0, 0), 4096 * perSymbol) << kind;
    }
}

}  // namespace
