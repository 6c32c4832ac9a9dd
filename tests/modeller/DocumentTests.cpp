// The modeller's document (entities, boundaries, seeds, materials, the undo stacks and what
// survives clearing the model), seed nodes, and the domain's drawing and figure export.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "modeller/model/BoundarySegment.h"
#include "tests/modeller/MeshChecks.h"
#include "modeller/model/ModelArchive.h"
#include "tests/modeller/RecordingRenderer.h"
#include "modeller/model/SourceNode.h"
#include "modeller/model/SourceNodeEditor.h"
#include "modeller/model/TextFormat.h"

using namespace brisel::model;

using quarn_gen::ModelBuilder;

namespace {

// An action that notes in a shared log when it runs and when it goes.
class LoggedAction : public CUndoAction {
public:
    // Holds the log by reference, so the vector passed in must outlive every action built on it;
    // the destructor entry is what lets the tests see when a stack releases an action.
    LoggedAction(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    ~LoggedAction() override { log_.push_back("delete " + name_); }
    std::string GetName() const override { return name_; }

protected:
    // Only these hooks are overridden, yet calling Undo twice below logs a single entry, so the
    // base class's Undo runs DoUndo once until the action is redone.
    void DoUndo() override { log_.push_back("undo " + name_); }
    void DoRedo() override { log_.push_back("redo " + name_); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Records the four values it is handed, then overwrites all four with 4, 5, 0.25 and 2 whatever it
// returns, so a test can see whether the seed keeps its old values when the editor reports false.
class FixedEditor : public SourceNodeEditor {
public:
    explicit FixedEditor(bool ok) : ok_(ok) {}
    bool EditSourceNode(double& x, double& y, double& weight, double& effectRadius) override {
        seen = {x, y, weight, effectRadius};
        x = 4;
        y = 5;
        weight = 0.25;
        effectRadius = 2;
        return ok_;
    }
    std::vector<double> seen;

private:
    bool ok_;
};

}  // namespace

// The start folder is compared with the working directory at test time, so nothing earlier in the
// run may change directory.
TEST(Document, NewDocument) {
    CBriselDoc doc;
    EXPECT_EQ(doc.GetEntityCount(), 0);
    EXPECT_EQ(doc.GetBoundaryCount(), 0);
    EXPECT_TRUE(doc.GetDomain().GetNodes().empty());
    EXPECT_EQ(doc.m_dAlpha, 0.75);
    EXPECT_EQ(doc.m_dBeta, 1.0);
    EXPECT_EQ(doc.m_dWeightScale, 6.0);
    EXPECT_EQ(doc.m_dNodeSize, 3.0);
    EXPECT_EQ(doc.m_dLineWidth, 1.0);
    EXPECT_EQ(doc.m_nSimulationSpeed, 1000);
    EXPECT_EQ(doc.m_nStep, -1);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_TRUE(doc.m_strMaterialName.empty());
    EXPECT_EQ(doc.m_strStartFolder, std::filesystem::current_path().string());
    ColorRef background, line, rubberBand;
    // Setting a line colour first shows that ResetColors overwrites it: the line comes back as
    // 255, not 7.
    doc.SetLineColor(7);
    doc.ResetColors();
    doc.GetColors(background, line, rubberBand);
    EXPECT_EQ(background, 0xffffffu);
    EXPECT_EQ(line, 255u);
    EXPECT_EQ(rubberBand, 255u);
    // An entity never added to the document is not found and gives -1.
    CEntity stranger;
    EXPECT_EQ(doc.FindEntity(&stranger), -1);
}

TEST(Document, DeletingAnEntityTakesItsBoundaryAndTheUndoHistory) {
    std::vector<std::string> log;
    CBriselDoc doc;
    ModelBuilder build(doc);
    const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    CEntity* loose = build.Line(2, 2, 3, 3);
    build.Loop(sides);
    // The square's four sides make one loop; the test needs 1 from DiscretizeDomain before it goes
    // on.
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    doc.PushUndo(std::make_unique<LoggedAction>("a", log));
    doc.m_pPickedEntity = sides[1];
    // Entities keep build order: the four sides are 0 to 3, so the loose line is 4.
    EXPECT_EQ(doc.FindEntity(loose), 4);

    // Deleting one side breaks the loop: the picked pointer is cleared, the boundary and mesh go,
    // the other sides lose their segment, later entities shift down by one, and the undo history
    // is dropped with each action destroyed.
    doc.DeleteEntity(sides[1]);
    EXPECT_EQ(doc.m_pPickedEntity, nullptr);
    EXPECT_EQ(doc.GetBoundaryCount(), 0);
    EXPECT_EQ(doc.GetDomain().GetCellCount(), 0);
    EXPECT_EQ(doc.GetEntityCount(), 4);
    for (CEntity* side : {sides[0], sides[2], sides[3]}) EXPECT_EQ(side->GetSegment(), nullptr);
    EXPECT_EQ(doc.FindEntity(loose), 3);
    EXPECT_TRUE(doc.GetUndoStack().empty());
    EXPECT_EQ(log, std::vector<std::string>{"delete a"});

    // A null entity is ignored and the count stays at 4.
    doc.DeleteEntity(nullptr);
    EXPECT_EQ(doc.GetEntityCount(), 4);
    doc.ClearSelection();
    for (int i = 0; i < doc.GetEntityCount(); ++i) EXPECT_EQ(doc.GetEntity(i)->GetLineStyle(), 0);
}

TEST(Document, UndoStacks) {
    std::vector<std::string> log;
    CBriselDoc doc;
    // Pushed in order a, b, c, so c is at the back of the undo stack.
    for (const char* name : {"a", "b", "c"}) doc.PushUndo(std::make_unique<LoggedAction>(name, log));
    // Take "c" and "b" back the way the undo command does.
    for (int i = 0; i < 2; ++i) {
        // Each round moves the back of the undo stack to the redo stack before undoing it, so
        // after two rounds the redo stack holds c then b.
        doc.GetRedoStack().push_back(std::move(doc.GetUndoStack().back()));
        doc.GetUndoStack().pop_back();
        doc.GetRedoStack().back()->Undo();
        doc.GetRedoStack().back()->Undo();  // a second time does nothing
    }
    EXPECT_TRUE(doc.GetRedoStack().back()->IsUndone());
    // A new action discards what could have been redone.
    doc.PushUndo(std::make_unique<LoggedAction>("d", log));
    // Each undo is logged once; pushing d destroyed the redo stack from its front, c before b.
    EXPECT_EQ(log, (std::vector<std::string>{"undo c", "undo b", "delete c", "delete b"}));
    EXPECT_TRUE(doc.GetRedoStack().empty());
    log.clear();
    // Moves a, now at the front, to the redo stack, leaving d alone on the undo side.
    doc.GetRedoStack().push_back(std::move(doc.GetUndoStack().front()));
    doc.GetUndoStack().erase(doc.GetUndoStack().begin());
    // Pushing e discards a from the redo stack; the log is cleared afterwards so only the
    // deletions made by ClearUndo are checked.
    doc.PushUndo(std::make_unique<LoggedAction>("e", log));
    // f and g go straight onto the redo stack without PushUndo, so nothing is discarded.
    doc.GetRedoStack().push_back(std::make_unique<LoggedAction>("f", log));
    doc.GetRedoStack().push_back(std::make_unique<LoggedAction>("g", log));
    log.clear();
    // The undo stack goes from its last action, the redo stack from its first.
    doc.ClearUndo();
    // The undo stack d, e is freed from the back (e, d) and the redo stack f, g from the front (f,
    // g).
    EXPECT_EQ(log, (std::vector<std::string>{"delete e", "delete d", "delete f", "delete g"}));
}

TEST(Document, ClearModelKeepsMaterialsAndSettings) {
    std::vector<std::string> log;
    CBriselDoc doc;
    ModelBuilder build(doc);
    build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    build.Seed(0.5, 0.5, 0.1, 0.1);
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    CMaterial steel;
    steel.SetName("Steel");
    // The material, its selected name and the changed alpha are set up to show that ClearModel
    // leaves them as they are.
    doc.GetMaterials().push_back(steel);
    doc.m_strMaterialName = "Steel";
    doc.m_dAlpha = 0.6;
    doc.PushUndo(std::make_unique<LoggedAction>("a", log));

    // Clears entities, boundaries, seed nodes, domain nodes and the undo stack, destroying the
    // pending action.
    doc.ClearModel();
    EXPECT_EQ(doc.GetEntityCount(), 0);
    EXPECT_EQ(doc.GetBoundaryCount(), 0);
    EXPECT_TRUE(doc.GetSourceNodes().empty());
    EXPECT_TRUE(doc.GetDomain().GetNodes().empty());
    EXPECT_TRUE(doc.GetUndoStack().empty());
    EXPECT_EQ(log, std::vector<std::string>{"delete a"});
    ASSERT_EQ(doc.GetMaterials().size(), 1u);
    EXPECT_EQ(doc.m_strMaterialName, "Steel");
    EXPECT_EQ(doc.m_dAlpha, 0.6);

    // The new domain borrows the document's seed nodes again.
    build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    build.Seed(0.5, 0.5, 0.1, 0.1);
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    // One seed, not two: the seed from before ClearModel went with the cleared source nodes.
    EXPECT_EQ(doc.GetDomain().GetSeedCount(), 1);
}

TEST(Document, SeedNodes) {
    // Arguments are x, y, weight and effect radius, in the order the editor sees them.
    CSourceNode seed(1, 2, 0.5, 0.3);
    EXPECT_EQ(seed.GetColor(), 0x707070u);
    EXPECT_EQ(seed.GetWeight(), 0.5);
    FixedEditor cancel(false);
    // The editor has already written new values into its arguments, yet the position stays at 1,
    // so the seed changes only when the editor returns true.
    EXPECT_FALSE(seed.Edit(cancel));
    EXPECT_EQ(cancel.seen, (std::vector<double>{1, 2, 0.5, 0.3}));
    double x, y;
    seed.GetPosition(&x, &y);
    EXPECT_EQ(x, 1.0);
    FixedEditor ok(true);
    EXPECT_TRUE(seed.Edit(ok));
    seed.GetPosition(&x, &y);
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(y, 5.0);
    EXPECT_EQ(seed.GetWeight(), 0.25);
    EXPECT_EQ(seed.GetEffectRadius(), 2.0);

    std::string project;
    // Writes the edited values after the SourceNode header, each as a 24-wide field with twelve
    // decimals on one indented line.
    seed.WriteProject(project);
    EXPECT_EQ(project, Format("SourceNode 4\n   %24.12f %24.12f %24.12f %24.12f\n", 4.0, 5.0, 0.25, 2.0));
    std::string figure;
    // The record is compared as one whole string at scale 20, so any change in field order or
    // rounding breaks this check.
    seed.ExportFig(figure, 20.0);
    EXPECT_EQ(figure, "1 1 0 1 4 4 100 1 20 1.00 1 0.0 80 -99 32 32 48 -131 112 -67\n");
}

TEST(Document, DomainDrawingAndFigure) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    std::string before;
    // Before DiscretizeDomain the domain writes nothing, even with both flags set.
    doc.GetDomain().ExportFig(before, 20.0, true, true);
    EXPECT_EQ(before, "");  // nothing is discretised yet
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    const CDomain& domain = doc.GetDomain();
    // The test takes 52 of the nodes to be the square's boundary nodes, as the outline drawing
    // confirms, and the rest as interior.
    const int interior = static_cast<int>(domain.GetNodes().size()) - 52;

    RecordingRenderer cells;
    // Flag 4 gives three line calls for each cell.
    domain.Draw(cells, 2.0, 4);
    EXPECT_EQ(cells.Count(RenderCall::Line), 3 * domain.GetCellCount());
    RecordingRenderer inside;
    // Flags 1 and 8 give one point and one label for each interior node.
    domain.Draw(inside, 2.0, 1 | 8);
    ASSERT_EQ(inside.Count(RenderCall::Point), interior);
    EXPECT_EQ(inside.Count(RenderCall::Text), interior);
    double x, y;
    domain.GetNodes().back()->GetPosition(&x, &y);
    // Compared exactly: the drawn x is the node's x times the scale 2.0.
    EXPECT_EQ(inside.Of(RenderCall::Point)[0].vertices[0].x, 2.0 * x);  // from the last node back
    // The last node is labelled with the node count, so labels number nodes from 1.
    EXPECT_EQ(inside.Of(RenderCall::Text)[0].text, std::to_string(domain.GetNodes().size()));
    RecordingRenderer outline;
    // Flags 2 and 8 draw the boundary nodes with their labels.
    domain.Draw(outline, 2.0, 2 | 8);
    EXPECT_EQ(outline.Count(RenderCall::Point), 52);
    EXPECT_EQ(outline.Count(RenderCall::Text), 52);

    std::string figure;
    domain.ExportFig(figure, 20.0, true, true);
    // Each record ends with a newline, so counting newlines counts records: 52 for the nodes plus
    // two times three for each cell.
    const std::size_t circles = static_cast<std::size_t>(std::count(figure.begin(), figure.end(), '\n'));
    EXPECT_EQ(circles, 52u + 2u * 3u * static_cast<std::size_t>(domain.GetCellCount()));
    // rfind from position 0 succeeds only if the figure starts with this prefix.
    EXPECT_EQ(figure.rfind("1 1 0 1 1 1 100 1 20 1.00 1 0.0 0 0 32 32", 0), 0u);

    // Without cells the boundary nodes lose their numbers.
    doc.GetDomain().ClearMesh();
    RecordingRenderer bare;
    doc.GetDomain().Draw(bare, 2.0, 1 | 2 | 4 | 8);
    // Only 52 points come out with all four flags, so after ClearMesh the interior nodes are no
    // longer drawn either.
    EXPECT_EQ(bare.Count(RenderCall::Point), 52);
    EXPECT_EQ(bare.Count(RenderCall::Text), 0);
}

TEST(Document, ArchiveHoldsTheEntities) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    build.Line(0, 0, 1, 2);
    build.Arc(1, 1, 2, 0.5, 2.5);
    build.Circle(-1, 3, 0.5);
    ArchiveWriter writer;
    // The same Serialize call writes when given a writer; given a reader it reads and returns
    // whether it succeeded.
    doc.Serialize(writer);
    const std::string bytes = writer.Bytes();
    // The leading four bytes are checked exactly; the bad cases below change them or cut the
    // archive short.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\0\0\0", 4));

    CBriselDoc copy;
    ArchiveReader reader(bytes);
    ASSERT_TRUE(copy.Serialize(reader));
    // Reading must use up every byte, and each copy must write the same text as its source, in the
    // same order.
    EXPECT_EQ(reader.Remaining(), 0u);
    ASSERT_EQ(copy.GetEntityCount(), 3);
    EXPECT_TRUE(copy.GetUndoStack().empty());
    for (int i = 0; i < 3; ++i) {
        std::string a, b;
        doc.GetEntity(i)->WriteText(a);
        copy.GetEntity(i)->WriteText(b);
        EXPECT_EQ(a, b);
    }

    // A short archive, or a count beyond what the bytes hold, leaves the document as it was.
    std::string bigCount = bytes;
    // Overwrites the last of the four leading bytes, raising the count far beyond what follows.
    bigCount[3] = '\x7f';
    // Each bad input must fail and leave a fresh document with no entities.
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bigCount, std::string("\xff\xff\xff\xff", 4)}) {
        CBriselDoc target;
        ArchiveReader badReader(bad);
        EXPECT_FALSE(target.Serialize(badReader));
        EXPECT_EQ(target.GetEntityCount(), 0);
    }
}
