// The edge smoothing domains of a model as the linear edge-smoothed pass builds them: the
// records, their stiffness against the finite-element one, the model's settings, names and
// release, and the meshes refused at reading.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/EdgeDomain.h"
#include "kernel/Matrix.h"
#include "kernel/Reporter.h"
#include "solvers/smoothed/EdgeSmoothedBlock.h"
#include "solvers/smoothed/EdgeSmoothedModel.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// Writes base.tem and base.in and reads them into the model; ReadInput's result.
int ReadProblem(quarn::EdgeSmoothedModel& m, const Problem& p, const std::string& base) {
    // A failed write is only recorded, so ReadInput still runs and reports the missing files
    // itself. SetBaseName must come before MakeStepFileNames, which derives the mesh and message
    // names from the base name. ReadInput returns 1 on success and 0 when it refuses the mesh.
    EXPECT_TRUE(WriteProblem(p, base));
    m.SetBaseName(base + ".in");
    m.MakeStepFileNames();
    return m.ReadInput();
}

// Only the mesh is filled: one boundary loop, no loads or supports, and the analysis left at
// Problem's defaults.
Problem Triangles(std::vector<std::array<double, 2>> nodes, std::vector<int> loop,
                  std::vector<std::array<int, 3>> cells) {
    Problem p;
    p.mesh.nodes = std::move(nodes);
    p.mesh.loops = {std::move(loop)};
    p.mesh.cells = std::move(cells);
    return p;
}

// What a record is made of, by numbers, for comparing two reads of one mesh.
struct Record {
    // Node and cell numbers are the model's own 0-based ones; `second` is -1 for a domain on the
    // boundary.
    int start, end, first, second;
    double area;
    // Areas compare exactly, because two reads of the same mesh must give identical values, not
    // merely close ones.
    bool operator==(const Record& o) const {
        return start == o.start && end == o.end && first == o.first && second == o.second && area == o.area;
    }
};

// One record per domain in list order, so comparing two vectors also checks that the domains come
// in the same order. DerivativeSums returns the area and fills bx and by with one entry per domain
// node, at most four here; the sums themselves are discarded.
std::vector<Record> Records(const quarn::AnalysisModel& m) {
    std::vector<Record> out;
    for (const std::shared_ptr<quarn::EdgeDomain>& e : m.EdgeDomainList) {
        double bx[4], by[4];
        out.push_back({e->GetStartNode()->number, e->GetEndNode()->number, e->GetFirstCell()->number,
                       e->GetSecondCell() ? e->GetSecondCell()->number : -1, e->DerivativeSums(bx, by)});
    }
    return out;
}

}  // namespace

// With one triangle every edge is a boundary edge: domain j runs from vertex j to vertex j + 1, so
// the cell's edge j is list entry j.
TEST(EdgeDomains, OneTriangleHasThreeBoundaryDomainsAndNoNeighbours) {
    ScopedTempDir dir;
    quarn::EdgeSmoothedModel m;
    ASSERT_EQ(ReadProblem(m, Triangles({{0.0, 0.0}, {2.0, 0.1}, {0.7, 1.6}}, {0, 1, 2}, {{0, 1, 2}}), "one"), 1);
    ASSERT_TRUE(m.SetUp());
    const quarn::Cell& c = m.Cells[0];
    ASSERT_EQ(m.EdgeDomainList.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        const quarn::EdgeDomain& e = *m.EdgeDomainList[static_cast<std::size_t>(j)];
        EXPECT_EQ(c.neighbours[j], nullptr);
        EXPECT_EQ(c.edges[j], &e);
        EXPECT_EQ(e.GetStartNode(), c.vertices[j]);
        EXPECT_EQ(e.GetEndNode(), c.vertices[(j + 1) % 3]);
        EXPECT_EQ(e.GetFirstCell(), &c);
        EXPECT_EQ(e.GetSecondCell(), nullptr);
        EXPECT_EQ(e.GetNodeCount(), 3);
    }
}

TEST(EdgeDomains, TwoTrianglesShareOneInteriorDomain) {
    ScopedTempDir dir;
    quarn::EdgeSmoothedModel m;
    // The shared edge is edge 2 (node 3 to node 1) of the first cell, edge 0 of the second.
    ASSERT_EQ(ReadProblem(m, Triangles({{0.0, 0.0}, {2.0, 0.0}, {2.2, 1.7}, {0.1, 1.5}}, {0, 1, 2, 3},
                                       {{0, 1, 2}, {0, 2, 3}}),
                          "two"),
              1);
    // Linked at reading, before any set-up.
    quarn::Cell& p = m.Cells[0];
    quarn::Cell& q = m.Cells[1];
    // The neighbour slots are indexed by edge: the shared edge is slot 2 of the first cell and
    // slot 0 of the second, and both cells' other two slots stay null.
    EXPECT_EQ(p.neighbours[2], &q);
    EXPECT_EQ(q.neighbours[0], &p);
    for (const quarn::Cell* c : {&p, &q})
        EXPECT_EQ(std::count(std::begin(c->neighbours), std::end(c->neighbours), nullptr), 2);

    ASSERT_TRUE(m.SetUp());
    // Five domains: the first cell's three edges, then only the two new edges of the second, so
    // the shared one keeps index 2 and runs 2 to 0 as the first cell walks it.
    ASSERT_EQ(m.EdgeDomainList.size(), 5u);
    const quarn::EdgeDomain& shared = *m.EdgeDomainList[2];
    EXPECT_EQ(p.edges[2], &shared);
    EXPECT_EQ(q.edges[0], &shared);
    EXPECT_EQ(shared.GetStartNode()->number, 2);
    EXPECT_EQ(shared.GetEndNode()->number, 0);
    EXPECT_EQ(shared.GetFirstCell(), &p);
    EXPECT_EQ(shared.GetSecondCell(), &q);
    int nodes[4];
    ASSERT_EQ(shared.GetDomainNodes(nodes), 4);
    EXPECT_EQ(std::vector<int>(nodes, nodes + 4), (std::vector<int>{0, 1, 2, 3}));
    double bx[4], by[4];
    // The shared domain takes a third of each cell's area: 1.7 for the first cell and 1.565 for
    // the second give 3.265 / 3, about 1.0883.
    EXPECT_NEAR(shared.DerivativeSums(bx, by), (p.area + q.area) / 3.0, 1e-15);
    // The four other domains touch one cell each and hold only that cell's three nodes.
    for (std::size_t i : {0u, 1u, 3u, 4u}) EXPECT_EQ(m.EdgeDomainList[i]->GetNodeCount(), 3) << i;
}

TEST(EdgeDomains, AModellerMeshHasOneDomainPerEdgeOnEveryRead) {
    ScopedTempDir dir;
    const std::string example = std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/";
    WriteFile("plate.tem", ReadFile(example + "plate.tem"));
    WriteFile("plate.in", ReadFile(example + "plate.in"));
    quarn::EdgeSmoothedModel m;
    m.SetBaseName("plate.in");
    m.MakeStepFileNames();
    ASSERT_EQ(m.ReadInput(), 1);
    ASSERT_TRUE(m.SetUp());

    // n cells have 3n sides; each of the m boundary edges is one side, every other edge two.
    std::map<std::pair<int, int>, int> sides;
    for (const quarn::Cell& c : m.Cells)
        for (int j = 0; j < 3; ++j) {
            const int a = c.vertices[j]->number, b = c.vertices[(j + 1) % 3]->number;
            ++sides[{std::min(a, b), std::max(a, b)}];
        }
    const long boundary = std::count_if(sides.begin(), sides.end(), [](const auto& s) { return s.second == 1; });
    long loopMembers = 0;
    for (const quarn::BoundaryLoop& loop : m.Loops) loopMembers += loop.Count();
    EXPECT_EQ(boundary, loopMembers);
    const std::size_t n = m.Cells.size();
    ASSERT_GT(n, 100u);
    // 3n sides plus b boundary edges, halved, is the edge count: for two cells that is (6 + 4) / 2
    // = 5, as in the test above.
    EXPECT_EQ(m.EdgeDomainList.size(), (3 * n + static_cast<std::size_t>(boundary)) / 2);
    EXPECT_EQ(m.EdgeDomainList.size(), sides.size());
    for (const quarn::Cell& c : m.Cells)
        for (int j = 0; j < 3; ++j) {
            const quarn::EdgeDomain* e = c.edges[j];
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->GetFirstCell() == &c || e->GetSecondCell() == &c);
            // A domain has a second cell exactly when the cell has a neighbour across that edge.
            EXPECT_EQ(e->GetSecondCell() != nullptr, c.neighbours[j] != nullptr);
        }

    const std::vector<Record> first = Records(m);
    // Release empties the domain list but keeps the file names, so ReadInput can run again without
    // SetBaseName.
    m.Release();
    EXPECT_TRUE(m.EdgeDomainList.empty());
    ASSERT_EQ(m.ReadInput(), 1);
    ASSERT_TRUE(m.SetUp());
    EXPECT_TRUE(Records(m) == first);
}

// Each of the two problem types is checked, and the element stiffness comes from the model's first
// material.
TEST(EdgeDomains, OneTrianglesSmoothedStiffnessIsItsFiniteElementStiffness) {
    ScopedTempDir dir;
    for (int problemType : {1, 2}) {
        Problem p = Triangles({{0.3, -0.2}, {2.1, 0.4}, {0.9, 1.7}}, {0, 1, 2}, {{0, 1, 2}});
        p.analysis.problemType = problemType;
        quarn::EdgeSmoothedModel m;
        ASSERT_EQ(ReadProblem(m, p, "one"), 1);
        ASSERT_TRUE(m.SetUp());
        quarn::EdgeSmoothedBlock block;
        block.SetModel(&m);
        ASSERT_TRUE(block.PrepareSmoothed());

        quarn::Matrix ke(6, 6);
        int numbers[3];
        m.Cells[0].ElementStiffness(m.GetMaterial(0)->GetElasticMatrix(), numbers, ke);
        double largest = 0.0;
        for (int r = 0; r < 6; ++r)
            for (int s = 0; s < 6; ++s) largest = std::max(largest, std::fabs(ke[r][s]));
        for (int r = 0; r < 6; ++r)
            for (int s = 0; s <= r; ++s) {
                // Row r of ke belongs to node numbers[r / 2] and direction r % 2; EquationOf gives
                // the node's first equation.
                const int er = block.EquationOf(m.GetNode(numbers[r / 2])) + r % 2;
                const int es = block.EquationOf(m.GetNode(numbers[s / 2])) + s % 2;
                EXPECT_NEAR(block.ProfileEntry(er, es), ke[r][s], 1e-12 * largest)
                    << "problem " << problemType << ", entry " << r << ", " << s;
            }
    }
}

TEST(EdgeDomains, NodalValuesAverageTheDomainsOfTheEdgesThatMeetAtTheNode) {
    ScopedTempDir dir;
    quarn::EdgeSmoothedModel m;
    ASSERT_EQ(ReadProblem(m, Triangles({{0.0, 0.0}, {2.0, 0.0}, {2.2, 1.7}, {0.1, 1.5}}, {0, 1, 2, 3},
                                       {{0, 1, 2}, {0, 2, 3}}),
                          "two"),
              1);
    ASSERT_TRUE(m.SetUp());
    quarn::EdgeSmoothedBlock block;
    block.SetModel(&m);
    ASSERT_TRUE(block.PrepareSmoothed());
    // A field of varying strain, so that the weights and the domains taken show.
    for (quarn::Node& n : m.Nodes) {
        n.ux = 1e-3 * n.x * n.y;
        n.uy = 2e-3 * n.x * n.x - 1e-3 * n.y;
    }
    // Domain stresses are computed before the node lists are built, the order in which the nodal
    // averages are formed.
    block.ComputeEdgeDomainStresses();
    block.BuildNodeEdgeLists();

    // Domains 0 to 4: 1-2, 2-3, 3-1 (shared), 3-4, 4-1 (model numbers + 1).
    const std::vector<std::vector<int>> lists = {{0, 2, 4}, {0, 1}, {1, 2, 3}, {3, 4}};
    ASSERT_EQ(block.NodeEdgeLists.size(), lists.size());
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const quarn::IndexList& list = block.NodeEdgeLists[k];
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), lists[k]) << "node " << k + 1;
        double w = 0.0, exx = 0.0, sxy = 0.0;
        for (int d : lists[k]) {
            const quarn::EdgeDomain& e = *m.EdgeDomainList[static_cast<std::size_t>(d)];
            w += e.area;
            exx += e.exx * e.area;
            sxy += e.sxy * e.area;
        }
        // The nodal value is the area-weighted mean over the listed domains; stresses carry the
        // modulus, hence the looser tolerance for sxy.
        EXPECT_NEAR(m.Nodes[k].exx, exx / w, 1e-15) << "node " << k + 1;
        EXPECT_NEAR(m.Nodes[k].sxy, sxy / w, 1e-9) << "node " << k + 1;
    }
    // The shared domain holds node 2 (model number 1) without ending there; its strain differs
    // from the boundary domains' so that taking it in would show.
    EXPECT_GT(std::fabs(m.EdgeDomainList[2]->exx - m.Nodes[1].exx), 1e-5);

    // Releasing the block clears its node lists, but BlockEnergy still works, because it sums half
    // of stress times strain times area over the model's domains.
    block.Release();
    EXPECT_TRUE(block.NodeEdgeLists.empty());
    // The strain energy reads the model's domains alone.
    double energy = 0.0;
    for (const auto& e : m.EdgeDomainList)
        energy += 0.5 * (e->sxx * e->exx + e->syy * e->eyy + e->sxy * e->gxy) * e->area;
    EXPECT_NEAR(block.BlockEnergy(), energy, 1e-12 * energy);
}

TEST(EdgeDomains, MeshesTheDomainsCannotBeBuiltOnAreRefusedAtReading) {
    ScopedTempDir dir;
    // Node 4 (0.5, -1) lies below edge 1-2 and node 5 (0.4, 0.5) above it, on the same side as
    // node 3.
    const std::vector<std::array<double, 2>> nodes = {{0.0, 0.0}, {1.0, 0.0}, {0.5, 1.0}, {0.5, -1.0}, {0.4, 0.5}};
    const struct {
        const char* base;
        std::vector<std::array<int, 3>> cells;
        const char* message;
    } cases[] = {
        {"three", {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}},
         "Error: file \"three.tem\": the edge from node 1 to node 2 belongs to cells 1, 2 and 3; an edge may "
         "belong to one or two cells.\n"},
        {"overlap", {{0, 1, 2}, {0, 1, 4}},
         "Error: file \"overlap.tem\": cells 1 and 2 both run from node 1 to node 2: they overlap along that "
         "edge.\n"},
    };
    for (const auto& c : cases) {
        quarn::ReportCapture report;
        quarn::EdgeSmoothedModel m;
        // Both meshes are refused inside ReadInput with 0, and the message is the whole of the
        // captured report.
        EXPECT_EQ(ReadProblem(m, Triangles(nodes, {0, 3, 1, 2}, c.cells), c.base), 0) << c.base;
        EXPECT_EQ(report.Text(), c.message);
    }
}

TEST(EdgeSmoothedModel, SettingsNamesAndWhatSurvivesARelease) {
    ScopedTempDir dir;
    quarn::EdgeSmoothedModel m;
    EXPECT_EQ(m.IndicatorMode, 2);
    EXPECT_EQ(m.AllowableError, 0.02);
    EXPECT_EQ(m.RefineFraction, 0.1);
    EXPECT_EQ(m.InitialNodeFactor, 3.0);
    EXPECT_EQ(m.RefinementStep, 0);
    EXPECT_EQ(m.MaxRefinementSteps, 4);
    EXPECT_EQ(m.ScalingUpdateMode, 0);
    EXPECT_EQ(m.UnrefinementScaling, 1.0);
    EXPECT_EQ(m.ScalingUpdateValue, 0.5);

    // The stem follows the step; the result file is the base name's at every step.
    m.SetBaseName("plate.a.in");
    EXPECT_EQ(m.FileNames[quarn::AnalysisModel::kBaseName], "plate");
    m.Output.SetNames(m.FileNames[quarn::AnalysisModel::kBaseName]);
    EXPECT_EQ(m.Output.ResultName(), "plate.out");
    EXPECT_EQ(m.Output.LogName(), "plate.log");
    // Step 0 has no suffix and step 3 adds "_3" to the mesh and message names, while the analysis
    // file keeps its given name at every step.
    for (const auto& [step, mesh, message] : {std::make_tuple(0, "plate.tem", "plate.msg"),
                                              std::make_tuple(3, "plate_3.tem", "plate_3.msg")}) {
        m.RefinementStep = step;
        m.MakeStepFileNames();
        EXPECT_EQ(m.FileNames[quarn::AnalysisModel::kMeshFile], mesh);
        EXPECT_EQ(m.FileNames[quarn::AnalysisModel::kMessageFile], message);
        EXPECT_EQ(m.FileNames[quarn::AnalysisModel::kAnalysisFile], "plate.a.in");
    }

    // Two set-ups with a release between: one result file, opened by the first, kept open
    // at its stored position by the release, neither reopened nor cut by the second.
    const Problem strip = Triangles({{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {0.0, 1.0}}, {0, 1, 2, 3},
                                    {{0, 1, 2}, {0, 2, 3}});
    // RefinementStep was left at 3 by the loop above, so the step-3 mesh name is the one read.
    WriteFile("plate_3.tem", strip.mesh.TemText());
    WriteFile("plate.a.in", strip.analysis.InText());
    // These settings are changed before the read, so the checks after Release show that they
    // survive it.
    m.IndicatorMode = 1;
    m.AllowableError = 0.05;
    m.MethodCode = quarn::MethodCodes::kEdgeSmoothing;
    ASSERT_EQ(m.ReadInput(), 1);
    ASSERT_TRUE(m.SetUp());
    std::FILE* const file = m.Output.GetOutFile();
    ASSERT_NE(file, nullptr);
    const long header = m.WriteHeader();
    ASSERT_GT(header, 0);
    // WriteMesh returns the file offset after the step it wrote: the header plus a fixed size for
    // this two-cell strip.
    ASSERT_EQ(m.WriteMesh(), header + 16 + 20 * 4 + 24 * 2 + 16 * 4 + 28);
    const long mark = m.Output.GetOutMark();
    const auto names = m.FileNames;

    // Release empties every model collection but keeps the settings, step, method, file names, and
    // the open result file with its mark.
    m.Release();
    EXPECT_TRUE(m.Nodes.empty() && m.Cells.empty() && m.NodeCells.empty() && m.EdgeDomainList.empty() &&
                m.Loops.empty() && m.Materials.empty() && m.GaussPoints.empty() && m.BlockTable.empty());
    EXPECT_EQ(m.IndicatorMode, 1);
    EXPECT_EQ(m.AllowableError, 0.05);
    EXPECT_EQ(m.RefinementStep, 3);
    EXPECT_EQ(m.MethodCode, quarn::MethodCodes::kEdgeSmoothing);
    EXPECT_EQ(m.FileNames, names);
    EXPECT_EQ(m.Output.GetOutFile(), file);
    EXPECT_EQ(m.Output.GetOutMark(), mark);

    ASSERT_EQ(m.ReadInput(), 1);
    ASSERT_TRUE(m.SetUp());
    EXPECT_EQ(m.Output.GetOutFile(), file);
    EXPECT_EQ(m.Output.GetOutMark(), mark);
    EXPECT_EQ(m.EdgeDomainList.size(), 5u);
    // Nothing was written past the mark, so the second set-up neither cut nor rewrote the file.
    EXPECT_EQ(FileSize("plate.out"), mark);
    // The second mesh is appended after the mark and has the same size as the first: mark + (mark
    // - header).
    EXPECT_EQ(m.WriteMesh(), 2 * mark - header);
    // The result file keeps the base name at every step, so no step-suffixed ".out" file appears.
    EXPECT_FALSE(FileExists("plate_3.out"));
}
