// The domain's mesher: the mesh invariants on a range of shapes, the advancing front's
// worked values, seed insertion and refinement by weight, repeatability, and the inputs that
// cannot be meshed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "modeller/model/BoundaryNode.h"
#include "modeller/model/BoundarySegment.h"
#include "modeller/model/ConditionKinds.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/WriteReport.h"
#include "tests/modeller/MeshChecks.h"
#include "modeller/model/ModelMath.h"
#include "modeller/model/SourceNode.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;

using quarn_gen::ModelBuilder;

namespace {

// A named way to build a model into a fresh document. This lets the same shape be built and meshed
// more than once, and by several tests.
struct Shape {
    const char* name;
    std::function<void(ModelBuilder&)> build;
};

// Built on the first call and shared by the tests below. Every shape in it is expected to mesh,
// and the two with seeds also exercise the order of seed nodes.
const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"unit square", [](ModelBuilder& b) { b.Loop(b.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}})); }},
        {"square with a square hole drawn counter-clockwise",
         [](ModelBuilder& b) {
             // The hole is drawn counter-clockwise, like the outer loop. Orientation is left to
             // the domain, which turns holes clockwise.
             b.Loop(b.Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
             b.Loop(b.Polygon({{1.5, 1.5}, {2.5, 1.5}, {2.5, 2.5}, {1.5, 2.5}}));
         }},
        {"L-shape", [](ModelBuilder& b) { b.Loop(b.Polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})); }},
        {"circle", [](ModelBuilder& b) { b.Loop({b.Circle(0, 0, 1)}); }},
        {"plate with a circular hole",
         [](ModelBuilder& b) {
             b.Loop(b.Polygon({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}));
             // The hole's centre is 0.5 off the plate's centre, so the mesh has no mirror symmetry
             // to lean on.
             b.Loop({b.Circle(0.5, 0, 1)});
         }},
        {"slot of lines and arcs",
         [](ModelBuilder& b) {
             // Two straight sides are joined by half circles of radius 1 centred at x = 1 and x =
             // -1. The right arc runs from -pi/2 to pi/2 and the left from pi/2 to 3pi/2, so the
             // ends meet at (±1, ±1) and the loop closes.
             b.Loop({b.Line(-1, -1, 1, -1), b.Arc(1, 0, 1, -kHalfPi, kHalfPi), b.Line(1, 1, -1, 1),
                     b.Arc(-1, 0, 1, kHalfPi, kThreeHalfPi)});
         }},
        {"quarter plate with seeds",
         [](ModelBuilder& b) {
             // A 10 by 10 quarter plate whose corner is cut by an arc of radius 1. The second list
             // holds one value for each of the five entities, 1 only for the arc.
             b.Loop({b.Line(1, 0, 10, 0), b.Line(10, 0, 10, 10), b.Line(10, 10, 0, 10), b.Line(0, 10, 0, 1),
                     b.Arc(0, 0, 1, 0.0, kHalfPi)},
                    {0, 0, 0, 0, 1});
             // Two seeds of different weight with effect radii far apart, so both kinds of growth
             // meet in one mesh.
             b.Seed(5, 5, 0.2, 1.0);
             b.Seed(2, 8, 0.5, 0.005);
         }},
        {"seed beside a slot hole",
         [](ModelBuilder& b) {
             b.Loop(b.Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
             // A slot 0.2 high runs from x = 1 to 3 with its lower edge at y = 1.9. The seed of
             // weight 0.05 sits 0.1 below it, so small cells must fit between seed and hole.
             b.Loop(b.Polygon({{1, 1.9}, {1, 2.1}, {3, 2.1}, {3, 1.9}}));
             b.Seed(2, 1.8, 0.05, 0.2);
         }},
    };
    return shapes;
}

}  // namespace

// For each shape the test checks three things. The mesh holds the invariants. At least one
// interior node lies beyond the seeds and the boundary. The first nodes are the document's seeds
// in their order, since every seed here lies inside its domain.
TEST(Mesher, EveryShapeGivesAValidMesh) {
    for (const Shape& shape : Shapes()) {
        CBriselDoc doc;
        ModelBuilder build(doc);
        shape.build(build);
        ASSERT_EQ(doc.DiscretizeDomain(), 1) << shape.name << ": " << doc.GetDomain().GetMessage();
        mesh_checks::ExpectValidMesh(doc.GetDomain(), shape.name);
        // Nodes are ordered seeds, boundary nodes, then interior nodes, so the interior count is
        // the total less the other two.
        const int interior = static_cast<int>(doc.GetDomain().GetNodes().size()) - doc.GetDomain().GetSeedCount() -
                             doc.GetDomain().GetBoundaryNodeCount();
        EXPECT_GT(interior, 0) << shape.name;
        EXPECT_EQ(doc.GetDomain().GetSeedCount(), static_cast<int>(doc.GetSourceNodes().size())) << shape.name;
        // Each seed node is the document's own source node object, compared by address, not a new
        // node at the same position.
        for (int i = 0; i < doc.GetDomain().GetSeedCount(); ++i)
            EXPECT_EQ(doc.GetDomain().GetNodes()[static_cast<std::size_t>(i)],
                      static_cast<CNode*>(doc.GetSourceNodes()[static_cast<std::size_t>(i)].get()));
    }
}

// Meshes each shape in two fresh documents and once more inside each. Node coordinates, cell
// indices and the solver texts must all match exactly.
TEST(Mesher, ASecondRunGivesTheSameMeshAndFiles) {
    for (const Shape& shape : Shapes()) {
        std::vector<double> numbers[2];
        std::string files[2];
        for (int run = 0; run < 2; ++run) {
            CBriselDoc doc;
            ModelBuilder build(doc);
            shape.build(build);
            ASSERT_EQ(doc.DiscretizeDomain(), 1) << shape.name;
            numbers[run] = mesh_checks::MeshNumbers(doc.GetDomain());
            const mesh_checks::SolverTexts texts = mesh_checks::Compose(doc);
            ASSERT_TRUE(texts.written) << texts.report.error;
            // The mesh and analysis texts are joined, so one comparison covers both files.
            files[run] = texts.tem + texts.in;
            // Discretising the same document again changes nothing either.
            ASSERT_EQ(doc.DiscretizeDomain(), 1) << shape.name;
            EXPECT_EQ(mesh_checks::MeshNumbers(doc.GetDomain()), numbers[run]) << shape.name;
        }
        EXPECT_EQ(numbers[0], numbers[1]) << shape.name;
        EXPECT_EQ(files[0], files[1]) << shape.name;
    }
}

TEST(Mesher, UnitSquareFrontUsesTheBoundaryNodesFromTheFirstEdge) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    CBoundary* square = build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    CDomain& domain = doc.GetDomain();
    // The loop is collected after orienting, so its nodes run in the direction the mesh is built
    // with.
    domain.OrientBoundaries();
    std::vector<CNode*> loop;
    square->CollectNodes(loop);
    ASSERT_EQ(loop.size(), 52u);

    // The front alone: its triangles use the 52 boundary nodes, and Euler's count is 50.
    ASSERT_EQ(domain.Discretize(), 1);
    ASSERT_EQ(domain.GetBoundaryNodeCount(), 52);
    const CBackgroundCell* first = domain.GetCell(0);
    const auto& side = square->GetSegment(0)->GetNodes();
    // The first cell stands on the first edge of the first segment, its first two vertices in
    // segment order.
    EXPECT_TRUE(first->GetVertex(0) == side[0] && first->GetVertex(1) == side[1]);
    // Boundary nodes are numbered from 1 in node array order. With no seeds they fill the first 52
    // places.
    for (int i = 0; i < 52; ++i) EXPECT_EQ(domain.GetNodes()[static_cast<std::size_t>(i)]->GetNumber(), i + 1);
    // More than 52 nodes shows that refinement added interior nodes after the front.
    EXPECT_GT(domain.GetNodes().size(), 52u);
}

// OrientBoundaries makes the outer loop counter-clockwise (positive signed area) and the holes
// clockwise, whichever way each was drawn.
TEST(Mesher, HolesRunClockwiseAndTheFirstOfEqualLoopsIsOuter) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    CBoundary* outer = build.Loop(build.Polygon({{0, 0}, {0, 4}, {4, 4}, {4, 0}}));  // drawn clockwise
    CBoundary* hole = build.Loop(build.Polygon({{1, 1}, {2, 1}, {2, 2}, {1, 2}}));   // counter-clockwise
    doc.GetDomain().OrientBoundaries();
    EXPECT_GT(outer->GetSignedArea(), 0.0);
    EXPECT_LT(hole->GetSignedArea(), 0.0);

    // Two unit squares of equal area lie side by side. The first is taken as outer and the second
    // is turned clockwise as a hole, though it lies outside. Meshing such a pair is refused in the
    // test of inputs that cannot be meshed.
    CBriselDoc twins;
    ModelBuilder pair(twins);
    CBoundary* a = pair.Loop(pair.Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    CBoundary* b = pair.Loop(pair.Polygon({{3, 0}, {4, 0}, {4, 1}, {3, 1}}));
    twins.GetDomain().OrientBoundaries();
    EXPECT_GT(a->GetSignedArea(), 0.0);
    EXPECT_LT(b->GetSignedArea(), 0.0);
}

TEST(Mesher, CentroidsNeedAlphaTimesTheirWeight) {
    // An equilateral triangle of side 1 whose corners weigh 1: the centroid lies 0.57735 from
    // each corner, so Alpha 0.75 keeps it out and Alpha 0.5 lets it in, alone.
    for (double alpha : {0.75, 0.5}) {
        CBriselDoc doc;
        ModelBuilder build(doc);
        // The height of an equilateral triangle of side 1: sqrt(1 - 0.25), about 0.866.
        const double h = std::sqrt(0.75);
        const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {1, 0}, {0.5, h}});
        build.Loop(sides);
        for (CEntity* side : sides) side->SetDefaultWeights(1.0, 1.0);
        // Each corner is 1/sqrt(3), about 0.57735, from the centroid. At weight 1, Alpha 0.75 asks
        // for 0.75 and Alpha 0.5 asks for 0.5, so only the second admits it.
        doc.m_dAlpha = alpha;
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        const auto& nodes = doc.GetDomain().GetNodes();
        // Either the three corners alone, or the corners plus the centroid, which splits the
        // triangle into three cells.
        ASSERT_EQ(nodes.size(), alpha == 0.75 ? 3u : 4u) << alpha;
        if (alpha == 0.5) {
            double x, y;
            nodes[3]->GetPosition(&x, &y);
            // The centroid of (0,0), (1,0) and (0.5,h) is (0.5, h/3), matched to rounding.
            EXPECT_NEAR(x, 0.5, 1e-15);
            EXPECT_NEAR(y, h / 3.0, 1e-15);
            EXPECT_EQ(doc.GetDomain().GetCellCount(), 3);
        }
    }
}

TEST(Mesher, SeedsCapTheWeightOfTheNodesAroundThem) {
    // With the effect radius R a seed of weight 0.01 caps the weight at distance d at
    // 0.01 e^(d / R); an effect radius of 0.01 of the scale's unit or less grows with
    // e^(d / unit) instead (the unit square's unit is a tenth: its boundary is 4 long).
    for (double radius : {0.1, 0.0005}) {
        CBriselDoc doc;
        ModelBuilder build(doc);
        build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
        // Both radii end with the same growth length of 0.1. The radius 0.1 is used as it stands.
        // The radius 0.0005 is below 0.01 × 0.1 = 0.001, so it gives way to the unit.
        build.Seed(0.5, 0.5, 0.01, radius);
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        mesh_checks::ExpectValidMesh(doc.GetDomain(), "seeded square");
        const CDomain& domain = doc.GetDomain();
        const double unit = domain.GetScale().Unit();
        ASSERT_DOUBLE_EQ(unit, 0.1);
        int close = 0;
        // Index 53 skips the seed and the 52 boundary nodes, so only interior nodes are checked.
        for (std::size_t i = 53; i < domain.GetNodes().size(); ++i) {
            double x, y;
            domain.GetNodes()[i]->GetPosition(&x, &y);
            const double d = std::hypot(x - 0.5, y - 0.5);
            // At d = 0.05 the cap is 0.01 e^0.5, about 0.0165.
            const double cap = 0.01 * std::exp(d / (radius > 0.01 * unit ? radius : unit));
            // The relative margin of 1e-12 allows for rounding in the exponential.
            EXPECT_LE(domain.GetNodes()[i]->GetWeight(), cap * (1.0 + 1e-12)) << radius;
            close += d < 0.05;
        }
        // More than five nodes within 0.05 of the seed shows that the small weight pulled nodes
        // in, not merely that no node exceeded its cap.
        EXPECT_GT(close, 5) << radius;
    }
}

TEST(Mesher, InputsThatCannotBeMeshedEndQuicklyWithoutAMesh) {
    const std::vector<Shape> cases = {
        {"crossing loops",
         [](ModelBuilder& b) {
             b.Loop(b.Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
             b.Loop(b.Polygon({{1, 1}, {3, 1}, {3, 3}, {1, 3}}));
         }},
        {"loop crossing itself", [](ModelBuilder& b) { b.Loop(b.Polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}})); }},
        {"hole outside the outer loop",
         [](ModelBuilder& b) {
             b.Loop(b.Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
             b.Loop(b.Polygon({{6, 1}, {7, 1}, {7, 2}, {6, 2}}));
         }},
        {"two loops of equal area",
         [](ModelBuilder& b) {
             b.Loop(b.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
             b.Loop(b.Polygon({{3, 0}, {4, 0}, {4, 1}, {3, 1}}));
         }},
        {"island inside a hole",
         [](ModelBuilder& b) {
             b.Loop(b.Polygon({{0, 0}, {6, 0}, {6, 6}, {0, 6}}));
             b.Loop(b.Polygon({{1, 1}, {5, 1}, {5, 5}, {1, 5}}));
             b.Loop(b.Polygon({{2, 2}, {4, 2}, {4, 4}, {2, 4}}));
         }},
        {"one open line", [](ModelBuilder& b) { b.Loop({b.Line(0, 0, 1, 0)}); }},
        {"weights of zero",
         [](ModelBuilder& b) {
             const std::vector<CEntity*> sides = b.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
             b.Loop(sides);
             // Zero weights on every side ask for a spacing no refinement reaches, so the domain
             // must refuse them rather than refine without end.
             for (CEntity* side : sides) side->SetDefaultWeights(0.0, 0.0);
         }},
    };
    for (const Shape& shape : cases) {
        CBriselDoc doc;
        ModelBuilder build(doc);
        shape.build(build);
        // Each case also carries a seed at (0.5, 0.5), so a refusal must drop the seed nodes as
        // well.
        build.Seed(0.5, 0.5, 0.1, 1.0);
        // A refused shape must come back at once; a loop that never ends meets the test's
        // time limit instead.
        EXPECT_EQ(doc.DiscretizeDomain(), 0) << shape.name;
        // A refusal leaves nothing behind: no nodes, no cells, a message saying why, and a mesh
        // marked not current.
        EXPECT_TRUE(doc.GetDomain().GetNodes().empty()) << shape.name;
        EXPECT_EQ(doc.GetDomain().GetCellCount(), 0) << shape.name;
        EXPECT_FALSE(doc.GetDomain().GetMessage().empty()) << shape.name;
        EXPECT_FALSE(doc.GetDomain().IsMeshCurrent()) << shape.name;
    }
}

TEST(Mesher, SeedsOutsideTheDomainAreLeftOut) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    build.Loop(build.Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    build.Loop(build.Polygon({{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
    build.Seed(3, 3, 0.3, 0.5);     // inside
    build.Seed(9, 9, 0.3, 0.5);     // outside the outer loop
    build.Seed(1.5, 1.5, 0.3, 0.5); // in the hole
    build.Seed(2, 0, 0.3, 0.5);     // on the boundary
    build.Seed(3.2, 0.6, 0.3, 0.5); // inside
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    const CDomain& domain = doc.GetDomain();
    mesh_checks::ExpectValidMesh(domain, "seeds outside");
    // Two of the five seeds are inside, so the node array starts with the first and the fifth
    // seeds, in document order.
    ASSERT_EQ(domain.GetSeedCount(), 2);
    EXPECT_EQ(domain.GetNodes()[0], static_cast<CNode*>(doc.GetSourceNodes()[0].get()));
    EXPECT_EQ(domain.GetNodes()[1], static_cast<CNode*>(doc.GetSourceNodes()[4].get()));
    EXPECT_EQ(doc.GetSourceNodes().size(), 5u);  // the document keeps them all

    // Without boundaries there is nothing to mesh and no seed stays.
    CBriselDoc empty;
    ModelBuilder(empty).Seed(0, 0, 1, 1);
    // An empty domain is no error, so the result is 1, yet the seed is not kept as a node.
    EXPECT_EQ(empty.DiscretizeDomain(), 1);
    EXPECT_TRUE(empty.GetDomain().GetNodes().empty());
    EXPECT_EQ(empty.GetDomain().GetCellCount(), 0);
}

TEST(Mesher, BoundaryChangesClearTheMesh) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    EXPECT_TRUE(doc.GetDomain().IsMeshCurrent());
    // A boundary discretised again replaces the nodes the mesh was built on.
    doc.GetBoundary(0)->DiscretizeBoundary();
    EXPECT_FALSE(doc.GetDomain().IsMeshCurrent());
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    // Adding a loop clears the mesh at once, with no further call to discretise.
    build.Loop(build.Polygon({{0.2, 0.2}, {0.2, 0.4}, {0.4, 0.4}, {0.4, 0.2}}));
    EXPECT_EQ(doc.GetDomain().GetCellCount(), 0);
    EXPECT_TRUE(doc.GetDomain().GetNodes().empty());
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    // Deleting that loop clears the mesh again.
    doc.DeleteBoundary(doc.GetBoundary(1));
    EXPECT_EQ(doc.GetDomain().GetCellCount(), 0);
}

TEST(Mesher, WeightsThatAskForTooManyNodesAreRefusedBeforeThePassThatWouldPassTheBound) {
    // The unit square at spacing 0.01 asks for some 20,000 nodes; with room for 3,000 the
    // pass that would pass the bound is not run, and the message says how far it would go.
    const auto square = [](ModelBuilder& b, double weight) {
        const std::vector<CEntity*> sides = b.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        b.Loop(sides);
        for (CEntity* side : sides) side->SetDefaultWeights(weight, weight);
    };
    {
        CBriselDoc doc;
        ModelBuilder build(doc);
        square(build, 0.01);
        // The limit is set on the domain before meshing. The refusal names the node count before
        // the refused pass and the count that pass would reach.
        doc.GetDomain().SetNodeLimit(3000);
        EXPECT_EQ(doc.DiscretizeDomain(), 0);
        EXPECT_TRUE(doc.GetDomain().GetNodes().empty());
        unsigned long held = 0, wanted = 0;
        // The format holds the fixed message text and reads the two counts. A return of 2 shows
        // the message has exactly this shape.
        ASSERT_EQ(std::sscanf(doc.GetDomain().GetMessage().c_str(),
                              "The node weights ask for more than 3000 nodes in this domain: the next refinement "
                              "pass would take the mesh from %lu to %lu nodes.",
                              &held, &wanted),
                  2)
            << doc.GetDomain().GetMessage();
        EXPECT_LE(held, 3000u);
        EXPECT_GT(wanted, 3000u);
        // Room enough: the same square meshes.
        doc.GetDomain().SetNodeLimit(CDomain::kMaxMeshNodes);
        EXPECT_EQ(doc.DiscretizeDomain(), 1);
    }
    // Small weights on every side, a seed of 1e-9, a boundary of 1e-6: refused before any
    // pass past the bound is run (a bound of 20,000 nodes keeps the test short; the rule is
    // the same at 200,000).
    const std::vector<Shape> cases = {
        {"unit square of weight 3e-3", [&](ModelBuilder& b) { square(b, 3e-3); }},
        {"seed of weight 1e-9",
         [](ModelBuilder& b) {
             b.Loop(b.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
             b.Seed(0.5, 0.5, 1e-9, 1.0);
         }},
        {"boundary of weight 1e-6", [&](ModelBuilder& b) { square(b, 1e-6); }},
    };
    for (const Shape& shape : cases) {
        CBriselDoc doc;
        ModelBuilder build(doc);
        shape.build(build);
        doc.GetDomain().SetNodeLimit(20000);
        EXPECT_EQ(doc.DiscretizeDomain(), 0) << shape.name;
        const std::string& message = doc.GetDomain().GetMessage();
        unsigned long held = 0, wanted = 0;
        // When the message has the pass form, its two counts must fall on either side of 20000.
        // Otherwise it must be the boundary form.
        if (std::sscanf(message.c_str(),
                        "The node weights ask for more than 20000 nodes in this domain: the next refinement pass "
                        "would take the mesh from %lu to %lu nodes.",
                        &held, &wanted) == 2) {
            EXPECT_LE(held, 20000u) << shape.name;
            EXPECT_GT(wanted, 20000u) << shape.name;
        } else {
            // A boundary alone beyond the bound is refused before the front.
            EXPECT_NE(message.find("boundary nodes, more than the 20000 a mesh may have."), std::string::npos)
                << shape.name << ": " << message;
        }
    }
}

TEST(Mesher, AMeshTheSolversWouldRefuseIsNotWritten) {
    // A condition's start weight of 1e-9 packs nodes into a corner closer than the twelve
    // decimals the file keeps can hold apart: cells fold there, or a node is left out of
    // every cell.
    const std::vector<Shape> cases = {
        {"unit square",
         [](ModelBuilder& b) {
             const std::vector<CEntity*> sides = b.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
             b.Loop(sides);
             // A distributed displacement is placed on sides[3], from (0,1) to (0,0), with a start
             // weight of 1e-9. This crowds nodes where that side meets its neighbours.
             ConditionRecord r = quarn_gen::ConditionValues(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, 0.0, 0.0);
             r.startWeight = 1e-9;
             b.PlaceCondition(sides[3], r);
         }},
        {"plate with a hole",
         [](ModelBuilder& b) {
             CEntity* bottom = b.Line(1, 0, 10, 0);
             b.Line(10, 0, 10, 10);
             b.Line(10, 10, 0, 10);
             CEntity* left = b.Line(0, 10, 0, 1);
             b.ArcThrough(0, 0, 1, 0, 0, 1);
             // The bottom line is selected before the condition is placed on the left line.
             b.SelectBoundary(bottom);
             ConditionRecord r = quarn_gen::ConditionValues(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, 0.0, 0.0);
             r.startWeight = 1e-9;
             b.PlaceCondition(left, r);
         }},
    };
    quarn_test::ScopedTempDir folder;
    for (const Shape& shape : cases) {
        CBriselDoc doc;
        ModelBuilder build(doc);
        shape.build(build);
        // Meshing itself succeeds. Only the writer refuses, because it checks the cells at their
        // written coordinates.
        ASSERT_EQ(doc.DiscretizeDomain(), 1) << shape.name;
        WriteReport report;
        // The result is 0 and neither file appears, so nothing is written in part.
        EXPECT_EQ(doc.WriteSolverFiles("m", report), 0) << shape.name;
        // rfind from position 0 checks that the error starts with this text. The cells it then
        // names differ from shape to shape.
        EXPECT_EQ(report.error.rfind("The mesh was not written: the solvers would refuse it.\nCells without a positive "
                                     "area at their written coordinates (folded or too thin): ",
                                     0),
                  0u)
            << shape.name << ": " << report.error;
        EXPECT_FALSE(quarn_test::FileExists("m.tem")) << shape.name;
        EXPECT_FALSE(quarn_test::FileExists("m.in")) << shape.name;
    }
}
