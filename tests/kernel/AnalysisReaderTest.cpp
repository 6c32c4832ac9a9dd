#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "kernel/BlockAnalysis.h"
#include "tests/kernel/ModelFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// A 4 x 1 strip: bottom nodes 1..5 at y = 0, top nodes 6..10 running back from (4,1) to
// (0,1), so that the counter-clockwise loop reads 1, 2, ..., 10.
std::string StripMesh() {
    std::ostringstream s;
    s << "10 1 8\n";
    for (int i = 0; i < 5; ++i) s << i + 1 << " " << i << " 0\n";
    for (int i = 0; i < 5; ++i) s << i + 6 << " " << 4 - i << " 1\n";
    s << "1 10\n";
    for (int i = 1; i <= 10; ++i) s << i << " " << i << "\n";
    auto top = [](int x) { return 10 - x; };
    int c = 1;
    for (int i = 0; i < 4; ++i) {
        s << c++ << " " << i + 1 << " " << i + 2 << " " << top(i + 1) << "\n";
        s << c++ << " " << i + 1 << " " << top(i + 1) << " " << top(i) << "\n";
    }
    s << "1\n";
    return s.str();
}

// Records of a list by (start, end) node number.
template <class List>
std::map<std::pair<int, int>, typename std::decay<decltype(*std::declval<List>().begin())>::type> ByEnds(
    const List& list) {
    std::map<std::pair<int, int>, typename std::decay<decltype(*list.begin())>::type> out;
    for (const auto& r : list) out[{r.GetStartNode()->number + 1, r.GetEndNode()->number + 1}] = r;
    return out;
}

std::pair<int, int> E(int a, int b) { return {a, b}; }

int CountFor(const IntensiveDisplacementList& list, int node) {
    int n = 0;
    for (const auto& r : list) n += r.node->number + 1 == node;
    return n;
}

}  // namespace

TEST(AnalysisReader, MaterialWordsAnyCaseAndYieldCarryOver) {
    ScopedTempDir dir;
    const std::string analysis =
        "2 5\n4\n"
        "a elastic 1.0e5 0.2 1.0\n"
        "b PLASTIC 2.0e5 0.3 2.0 250.0\n"
        "c ElAsTiC 3.0e5 0.25 3.0\n"
        "d Plastic 4.0e5 0.3 4.0 300.0\n"
        "0\n0\n0\n0\n0\n";
    AnalysisModel m;
    std::string out;
    ASSERT_EQ(LoadModel(m, GridMesh(1, 1), analysis, &out), 1) << out;
    EXPECT_EQ(m.ProblemType, 2);
    EXPECT_EQ(m.ProblemOption, 5);
    EXPECT_EQ(m.PlasticFlag, 1);
    ASSERT_EQ(m.MaterialCount, 4);
    EXPECT_EQ(m.Materials[0].GetModelName(), "ELASTIC");
    EXPECT_EQ(m.Materials[0].GetYieldStress(), 0.0);
    EXPECT_EQ(m.Materials[1].GetModelName(), "PLASTIC");
    EXPECT_EQ(m.Materials[2].GetModelName(), "ELASTIC");
    EXPECT_EQ(m.Materials[2].GetYieldStress(), 250.0);  // from the plastic material before it
    EXPECT_EQ(m.Materials[2].index, 2);
    EXPECT_EQ(m.Materials[2].analysisType, 2);
    EXPECT_GT(m.Materials[2].GetElasticMatrix()[0][0], 3.0e5);  // plane strain is stiffer
}

TEST(AnalysisReader, PointLoadsPrescribedNodesLoadLinesAndGravity) {
    ScopedTempDir dir;
    const std::string conditions =
        "2\n3 0.0 0.0 10.0 -5.0\n4 1.5 2.5 0.0 1.0\n"   // point loads
        "2\n1 1 0.0 0.0\n2 7.0 8.0\n"                   // a one-row load line: no segment
        "2 0 0.0 0.0\n3 1.0 1.0\n"                      // n = 0 still reads one row
        "2\n1 0.0 0.0 2 -0.01\n2 0.0 0.0 3 0.5 0.25\n"  // prescribed nodes
        "0\n";
    AnalysisModel m;
    std::string out;
    ASSERT_EQ(LoadModel(m, GridMesh(1, 1), ElasticAnalysis(conditions, "1 0", "1 9.81 0.6 -0.8\n"), &out), 1)
        << out;
    ASSERT_EQ(m.PointLoads.Count(), 2);
    EXPECT_EQ(m.PointLoads.ValueAt(0).node->number, 2);
    EXPECT_EQ(m.PointLoads.ValueAt(0).fx, 10.0);
    EXPECT_EQ(m.PointLoads.ValueAt(1).r2, 2.5);
    EXPECT_EQ(m.LoadSegments.Count(), 0);

    ASSERT_EQ(m.PenaltyConstraints.Count(), 2);
    ASSERT_EQ(m.EliminatedConstraints.Count(), 2);
    const IntensiveDisplacement& p = m.PenaltyConstraints.ValueAt(0);
    EXPECT_EQ(p.type, 2);
    EXPECT_EQ(p.ux, 0.0);
    EXPECT_EQ(p.uy, -0.01);
    EXPECT_EQ(m.Nodes[0].constraint, 2);
    EXPECT_EQ(m.Nodes[1].constraint, 3);
    EXPECT_EQ(m.EliminatedConstraints.ValueAt(1).uy, 0.25);

    // Both lines load nothing, and each is named where the file lists it.
    EXPECT_EQ(m.InputWarnings,
              (std::vector<std::string>{
                  "Warning: file \"t.in\", line 8: load line 1 has one row: a load line loads the boundary between "
                  "its rows, so this one loads nothing.",
                  "Warning: file \"t.in\", line 10: load line 2 has 0 rows (its first row is read all the same): a "
                  "load line loads the boundary between its rows, so this one loads nothing."}));

    EXPECT_EQ(m.GravityFlag, 1);
    EXPECT_EQ(m.Gravity, 9.81);
    EXPECT_EQ(m.GravityX, 0.6);
    EXPECT_EQ(m.GravityY, -0.8);
}

TEST(AnalysisReader, PrescribedLineIsSplitAtEveryLoopNodeWithChordValues) {
    ScopedTempDir dir;
    // Type 1 from node 5 (ux 0) to node 9 (ux 1); the loop runs 5, 6, 7, 8, 9.
    const std::string conditions = "0\n0\n0\n1\n1 2 0.0 0.0 1\n5 0.0\n9 1.0\n";
    AnalysisModel m;
    std::string out;
    ASSERT_TRUE(LoadAndSetUp(m, StripMesh(), ElasticAnalysis(conditions), &out)) << out;

    auto segs = ByEnds(m.PrescribedSegments);
    ASSERT_EQ(segs.size(), 4u);
    for (auto ends : {std::make_pair(5, 6), std::make_pair(6, 7), std::make_pair(7, 8), std::make_pair(8, 9)})
        EXPECT_EQ(segs.count(ends), 1u) << ends.first << "-" << ends.second;

    // Each cut interpolates along the chord of the piece that remains: 5-9, then 5-8, 5-7.
    const double v8 = std::sqrt(5.0) / std::sqrt(10.0);
    const double v7 = v8 * std::sqrt(2.0) / std::sqrt(5.0);
    const double v6 = v7 * 1.0 / std::sqrt(2.0);
    EXPECT_NEAR(segs[E(8, 9)].ux0, v8, 1e-15);
    EXPECT_EQ(segs[E(8, 9)].ux1, 1.0);
    EXPECT_NEAR(segs[E(7, 8)].ux0, v7, 1e-15);
    EXPECT_NEAR(segs[E(6, 7)].ux0, v6, 1e-15);
    EXPECT_EQ(segs[E(5, 6)].ux0, 0.0);
    EXPECT_NEAR(segs[E(5, 6)].ux1, v6, 1e-15);

    // Every node of the line, listed or cut, is held by the penalty and by elimination.
    for (int node : {5, 6, 7, 8, 9}) {
        EXPECT_EQ(m.Nodes[node - 1].constraint, 1);
        EXPECT_EQ(CountFor(m.PenaltyConstraints, node), 1) << node;
        EXPECT_EQ(CountFor(m.EliminatedConstraints, node), 1) << node;
    }
    for (const auto& r : m.PenaltyConstraints) {
        if (r.node->number + 1 == 7) {
            EXPECT_NEAR(r.ux, v7, 1e-15);
        }
        if (r.node->number + 1 == 6) {
            EXPECT_NEAR(r.ux, v6, 1e-15);
        }
    }
}

TEST(AnalysisReader, LoadLineIsSplitWithInterpolatedTractions) {
    ScopedTempDir dir;
    const std::string conditions = "0\n1\n1 2 0.0 0.0\n1 0.0 -1.0\n4 3.0 -4.0\n0\n0\n";
    AnalysisModel m;
    std::string out;
    ASSERT_TRUE(LoadAndSetUp(m, StripMesh(), ElasticAnalysis(conditions), &out)) << out;
    auto segs = ByEnds(m.LoadSegments);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_DOUBLE_EQ(segs[E(1, 2)].tx1, 1.0);
    EXPECT_DOUBLE_EQ(segs[E(1, 2)].ty1, -2.0);
    EXPECT_DOUBLE_EQ(segs[E(2, 3)].tx0, 1.0);
    EXPECT_DOUBLE_EQ(segs[E(2, 3)].tx1, 2.0);
    EXPECT_DOUBLE_EQ(segs[E(3, 4)].ty0, -3.0);
    EXPECT_EQ(segs[E(3, 4)].ty1, -4.0);
    // Loads constrain nothing.
    for (const Node& n : m.Nodes) EXPECT_EQ(n.constraint, 0);
}

TEST(AnalysisReader, NodesHeldBySeveralRecordsCarryTheUnionOfTheirDirections) {
    ScopedTempDir dir;
    // Prescribed nodes: node 3 twice (ux 0.1), node 1 (uy 0). Lines along the loop: 1-3 in
    // x (ux 0 to 0.2, cut at 2), 3-5 in y (cut at 4), 5-6 in x.
    const std::string conditions =
        "0\n0\n"
        "3\n3 0.0 0.0 1 0.1\n3 0.0 0.0 1 0.1\n1 0.0 0.0 2 0.0\n"
        "3\n"
        "1 2 0.0 0.0 1\n1 0.0\n3 0.2\n"
        "2 2 0.0 0.0 2\n3 0.0\n5 0.0\n"
        "3 2 0.0 0.0 1\n5 0.0\n6 0.0\n";
    AnalysisModel m;
    std::string out;
    ASSERT_TRUE(LoadAndSetUp(m, StripMesh(), ElasticAnalysis(conditions), &out)) << out;
    // The line gives node 3 another ux than the node section; the first value stays.
    EXPECT_EQ(out,
              "Warning: node 3 is prescribed ux = 0.1 by prescribed node 1 and ux = 0.2 by prescribed line 1; "
              "ux = 0.1 of prescribed node 1, the first in the analysis file, is kept.\n");

    // One eliminated record per node, in the order of each node's first record: prescribed
    // nodes, then the lines in file order, each node a line meets between two rows in its
    // place between them.
    std::vector<int> order;
    for (const auto& r : m.EliminatedConstraints) order.push_back(r.node->number + 1);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 4, 5, 6}));
    auto record = [&m](int node) {
        for (const auto& r : m.EliminatedConstraints)
            if (r.node->number + 1 == node) return r;
        return IntensiveDisplacement();
    };
    const struct { int node, type; double ux, uy; } expected[] = {
        {3, 3, 0.1, 0.0},  // union of the x records and the y line; the first ux
        {1, 3, 0.0, 0.0},  // a y node that ends an x line: the corner of two rollers
        {5, 3, 0.0, 0.0},
        {6, 1, 0.0, 0.0},
        {4, 2, 0.0, 0.0},  // cut nodes take their own line's type, not their end node's
        {2, 1, 0.1, 0.0},  // halfway along the chord from 0 to 0.2
    };
    for (const auto& e : expected) {
        const IntensiveDisplacement r = record(e.node);
        EXPECT_EQ(r.type, e.type) << e.node;
        EXPECT_EQ(m.Nodes[static_cast<std::size_t>(e.node - 1)].constraint, e.type) << e.node;
        EXPECT_NEAR(r.ux, e.ux, 1e-15) << e.node;
        if (r.PrescribesY()) {
            EXPECT_EQ(r.uy, e.uy) << e.node;
        }
    }
    // The penalty list keeps one record per prescribed node, per listed line node and per
    // cut node, as read: node 3 twice in the node section and once in each of two lines.
    EXPECT_EQ(CountFor(m.PenaltyConstraints, 3), 4);
    EXPECT_EQ(CountFor(m.PenaltyConstraints, 1), 2);
    EXPECT_EQ(CountFor(m.PenaltyConstraints, 5), 2);
    EXPECT_EQ(CountFor(m.PenaltyConstraints, 6), 1);
    for (const auto& r : m.PenaltyConstraints) {
        if (r.node->number + 1 == 4) {
            EXPECT_EQ(r.type, 2);
        }
        if (r.node->number + 1 == 2) {
            EXPECT_EQ(r.type, 1);
        }
    }
}

// A line that passes a node between two rows holds it in the line's place in the file, as a
// row listed there would: line 1 (rows 1 and 3, clamped) comes before line 2, which gives
// node 2 ux = 0.001, so line 1's 0 is kept at node 2 whether line 1 lists node 2 or not. The
// two files are one model, record for record, and the warning names the value kept and
// the line that gives it.
TEST(AnalysisReader, ANodeALineMeetsBetweenItsRowsCountsInTheLinesPlace) {
    const char* const lineTwo = "2 2 0.0 0.0 1\n2 0.001\n3 0.0\n";
    const std::string passed = std::string("0\n0\n0\n2\n1 2 0.0 0.0 3\n1 0.0 0.0\n3 0.0 0.0\n") + lineTwo;
    const std::string listed =
        std::string("0\n0\n0\n2\n1 3 0.0 0.0 3\n1 0.0 0.0\n2 0.0 0.0\n3 0.0 0.0\n") + lineTwo;
    struct Read {
        std::string console;
        std::vector<std::vector<double>> eliminated, penalty;  // node, type, ux, uy
    };
    auto read = [](const std::string& conditions) {
        ScopedTempDir dir;
        AnalysisModel m;
        Read r;
        EXPECT_TRUE(LoadAndSetUp(m, StripMesh(), ElasticAnalysis(conditions), &r.console)) << r.console;
        auto rows = [](const IntensiveDisplacementList& list) {
            std::vector<std::vector<double>> out;
            for (const auto& c : list) out.push_back({c.node->number + 1.0, c.type + 0.0, c.ux, c.uy});
            return out;
        };
        r.eliminated = rows(m.EliminatedConstraints);
        r.penalty = rows(m.PenaltyConstraints);
        return r;
    };
    const Read a = read(passed), b = read(listed);
    EXPECT_EQ(a.console,
              "Warning: node 2 is prescribed ux = 0 by prescribed line 1 and ux = 0.001 by prescribed line 2; "
              "ux = 0 of prescribed line 1, the first in the analysis file, is kept.\n");
    EXPECT_EQ(b.console, a.console);
    EXPECT_EQ(a.eliminated, (std::vector<std::vector<double>>{{1, 3, 0, 0}, {2, 3, 0, 0}, {3, 3, 0, 0}}));
    EXPECT_EQ(b.eliminated, a.eliminated);
    EXPECT_EQ(b.penalty, a.penalty);
}

TEST(AnalysisReader, LoadLineRunsFromRowToRowInTheLoopsDirection) {
    ScopedTempDir dir;
    // The right edge of a 2 x 2 grid: nodes 3, 6, 9 at x = 2, which the loop 1 2 3 6 9 8 7 4
    // passes in that order; tx = 1 + y given at each listed node. Its own stretch: in loop
    // order, or against it in more than two rows (which, walked along the loop, would run
    // round it twice), or as two neighbouring rows. Exact consistent forces 2/3, 2, 4/3.
    const std::map<int, double> rightEdge{{3, 2.0 / 3.0}, {6, 2.0}, {9, 4.0 / 3.0}};
    // Rows 9 and 3 alone run from 9 on along the loop, over the top, the left edge and the
    // bottom: a uniform tx = 1 there gives 1 at each node between and 1/2 at the two ends.
    const std::map<int, double> longWay{{9, 0.5}, {8, 1.0}, {7, 1.0}, {4, 1.0}, {1, 1.0}, {2, 1.0}, {3, 0.5}};
    const struct {
        const char* rows;
        int segments;
        const std::map<int, double>& forces;
    } cases[] = {
        {"3 1.0 0.0\n9 3.0 0.0\n", 2, rightEdge},
        {"3 1.0 0.0\n6 2.0 0.0\n9 3.0 0.0\n", 2, rightEdge},
        {"9 3.0 0.0\n6 2.0 0.0\n3 1.0 0.0\n", 2, rightEdge},
        {"9 1.0 0.0\n3 1.0 0.0\n", 6, longWay},
    };
    for (const auto& c : cases) {
        const char* rows = c.rows;
        const int n = static_cast<int>(std::count(rows, rows + std::strlen(rows), '\n'));
        const std::string conditions = "0\n1\n1 " + std::to_string(n) + " 0.0 0.0\n" + rows + "0\n0\n";
        AnalysisModel m;
        std::string out;
        ASSERT_TRUE(LoadAndSetUp(m, GridMesh(2, 2), ElasticAnalysis(conditions), &out)) << out;
        EXPECT_EQ(m.LoadSegments.Count(), c.segments) << rows;
        BlockAnalysis b;
        b.SetModel(&m);
        b.ExtractBlock();
        b.NodeBoundingBox();
        b.RenumberNodes();
        b.BuildGlobalToLocal();
        std::vector<double> force(static_cast<std::size_t>(2 * b.NodeCount), 0.0);
        b.AssembleDistributedLoads(force);
        for (const Node& node : m.Nodes) {
            const auto e = static_cast<std::size_t>(b.EquationOf(&node));
            const auto it = c.forces.find(node.number + 1);
            EXPECT_NEAR(force[e], it == c.forces.end() ? 0.0 : it->second, 1e-14) << rows << " node " << node.number + 1;
            EXPECT_EQ(force[e + 1], 0.0);
        }
    }
}

TEST(AnalysisReader, PrescribedLineListedAgainstTheLoopInSeveralRowsConstrainsItsOwnStretch) {
    ScopedTempDir dir;
    // The top of the strip runs 6, 7, 8, 9, 10 along the loop from x = 4 to x = 0. Listed
    // 10, 8, 6 with ux = x, it is walked against the loop as a whole: cuts at 9 and 7 with
    // ux 1 and 3, nothing below.
    std::string out;
    {
        AnalysisModel m;
        const std::string conditions = "0\n0\n0\n1\n1 3 0.0 0.0 1\n10 0.0\n8 2.0\n6 4.0\n";
        ASSERT_TRUE(LoadAndSetUp(m, StripMesh(), ElasticAnalysis(conditions), &out)) << out;
        EXPECT_EQ(m.PrescribedSegments.Count(), 4);
        for (const auto& r : m.PrescribedSegments)
            EXPECT_EQ(std::abs(r.GetStartNode()->number - r.GetEndNode()->number), 1);
        for (int node = 1; node <= 10; ++node) EXPECT_EQ(m.Nodes[node - 1].constraint, node >= 6 ? 1 : 0) << node;
        ASSERT_EQ(m.PenaltyConstraints.Count(), 5);
        for (const auto& r : m.PenaltyConstraints) EXPECT_NEAR(r.ux, m.Nodes[r.node->number].x, 1e-15);
    }
    // Listed 10, 6 alone, it runs from 10 on along the loop, down the left end, along the
    // bottom and up to 6, and 7, 8, 9 are free.
    {
        AnalysisModel m;
        const std::string conditions = "0\n0\n0\n1\n1 2 0.0 0.0 1\n10 0.0\n6 4.0\n";
        ASSERT_TRUE(LoadAndSetUp(m, StripMesh(), ElasticAnalysis(conditions), &out)) << out;
        EXPECT_EQ(m.PrescribedSegments.Count(), 6);
        for (int node = 1; node <= 10; ++node)
            EXPECT_EQ(m.Nodes[node - 1].constraint, node >= 7 && node <= 9 ? 0 : 1) << node;
        EXPECT_EQ(m.PenaltyConstraints.Count(), 7);
    }

    // Both ways equally long (nodes 1 and 4 of a single square, whose loop is 1, 2, 4, 3):
    // the record is taken in the loop's direction, 1 -> 2 -> 4 or 4 -> 3 -> 1.
    for (const auto& [rows, cut] : {std::make_pair("1 0.0\n4 0.0\n", 2), std::make_pair("4 0.0\n1 0.0\n", 3)}) {
        AnalysisModel sq;
        const std::string conditions = std::string("0\n0\n0\n1\n1 2 0.0 0.0 1\n") + rows;
        ASSERT_TRUE(LoadAndSetUp(sq, GridMesh(1, 1), ElasticAnalysis(conditions), &out)) << out;
        ASSERT_EQ(sq.PenaltyConstraints.Count(), 3) << rows;
        EXPECT_EQ(CountFor(sq.PenaltyConstraints, cut), 1) << rows;
        EXPECT_EQ(CountFor(sq.PenaltyConstraints, 5 - cut), 0) << rows;
        EXPECT_EQ(sq.Nodes[5 - cut - 1].constraint, 0) << rows;
    }
}

// Lines whose rows the walk cannot take along the loop once: two neighbours listed against
// the loop mean the segment between them; rows that wind round the loop further than once
// either way are refused, the line named with its place in the file.
TEST(AnalysisReader, LinesAreWalkedOnceAlongTheLoopOrRefused) {
    ScopedTempDir dir;
    // The 2 x 2 grid, loop 1 2 3 6 9 8 7 4.
    const struct {
        const char* name;
        std::string conditions;
        std::vector<std::pair<int, int>> segments;  // the split records, (start, end)
        const char* refusal;
    } cases[] = {
        {"two neighbours against the loop", "0\n1\n1 2 0.0 0.0\n2 0.0 1.0\n1 0.0 1.0\n0\n0\n", {{2, 1}}, nullptr},
        {"two neighbours against the loop, prescribed", "0\n0\n0\n1\n1 2 0.0 0.0 2\n6 0.0\n3 0.0\n", {{6, 3}},
         nullptr},
        {"round the whole loop from a row back to it", "0\n1\n1 3 0.0 0.0\n1 0.0 1.0\n9 0.0 1.0\n1 0.0 1.0\n0\n0\n",
         {{1, 2}, {2, 3}, {3, 6}, {6, 9}, {9, 8}, {8, 7}, {7, 4}, {4, 1}}, nullptr},
        {"a row twice, further than once round either way",
         "0\n1\n7 4 0.0 0.0\n1 0.0 1.0\n3 0.0 1.0\n1 0.0 1.0\n3 0.0 1.0\n0\n0\n", {},
         "Error: file \"t.in\", line 6: load line 1 (4 rows, from node 1 to node 3) runs over the segment between "
         "nodes 2 and 3 of boundary loop 1 twice, whichever way round the loop its rows are walked; a line covers "
         "each segment once."},
        {"a prescribed line round the loop and on", "0\n0\n0\n2\n1 2 0.0 0.0 1\n1 0.0\n2 0.0\n"
         "2 6 0.0 0.0 1\n1 0.0\n3 0.0\n9 0.0\n7 0.0\n1 0.0\n3 0.0\n",
         {}, "Error: file \"t.in\", line 11: prescribed line 2 (6 rows, from node 1 to node 3) runs over the segment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisModel m;
        std::string out;
        const bool ok = LoadAndSetUp(m, GridMesh(2, 2), ElasticAnalysis(c.conditions), &out);
        if (c.refusal) {
            EXPECT_FALSE(ok);
            EXPECT_NE(out.find(c.refusal), std::string::npos) << out;
            continue;
        }
        ASSERT_TRUE(ok) << out;
        std::vector<std::pair<int, int>> segments;
        for (const auto& r : m.LoadSegments) segments.push_back(E(r.GetStartNode()->number + 1, r.GetEndNode()->number + 1));
        for (const auto& r : m.PrescribedSegments)
            segments.push_back(E(r.GetStartNode()->number + 1, r.GetEndNode()->number + 1));
        std::sort(segments.begin(), segments.end());
        std::vector<std::pair<int, int>> expected = c.segments;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(segments, expected);
    }
}

TEST(AnalysisReader, IncompressibleMaterialInPlaneStress) {
    ScopedTempDir dir;
    // nu = 0.5 has a finite plane-stress matrix: E / (1 - nu^2) (1, nu; nu, 1) and G = E / 3.
    for (const char* type : {"0 0", "1 0"}) {
        AnalysisModel m;
        std::string out;
        const std::string analysis = std::string(type) + "\n1\nRubber Elastic 3.0 0.5 1.0\n0\n0\n0\n0\n0\n";
        ASSERT_EQ(LoadModel(m, GridMesh(1, 1), analysis, &out), 1) << out;
        const Matrix& d = m.Materials[0].GetElasticMatrix();
        EXPECT_DOUBLE_EQ(d[0][0], 4.0);
        EXPECT_DOUBLE_EQ(d[1][1], 4.0);
        EXPECT_DOUBLE_EQ(d[0][1], 2.0);
        EXPECT_DOUBLE_EQ(d[2][2], 1.0);
        EXPECT_DOUBLE_EQ(m.Materials[0].G, 1.0);
    }
}

// A modulus is refused when the elastic matrix it gives leaves the finite, normal doubles,
// and the message gives the moduli that the material's Poisson's ratio allows: both printed
// ends are read and give a matrix of finite, normal entries, and one per cent beyond either
// is refused again.
TEST(AnalysisReader, ModulusOutsideTheNormalDoublesIsRefusedWithItsRange) {
    ScopedTempDir dir;
    const struct {
        const char* problem;
        const char* nu;
        const char* plane;
        const char* large;  // a modulus whose matrix overflows; none where D's largest entry is E
    } cases[] = {
        {"1 0", "0.3", "plane-stress", "1.7e308"},        {"2 0", "0.3", "plane-strain", "1.7e308"},
        {"2 0", "0.4999999999", "plane-strain", "1e300"}, {"0 0", "0", "plane-stress", nullptr},
        {"1 0", "-0.9", "plane-stress", "1.7e308"},       {"2 0", "1e-300", "plane-strain", nullptr},
    };
    // What reading a model of modulus `e` says: empty when it is read.
    const auto readWith = [](const auto& c, const std::string& e, quarn::Matrix* d = nullptr) {
        AnalysisModel m;
        std::string out;
        const std::string analysis = std::string(c.problem) + "\n1\nRubber Elastic " + e + " " + c.nu +
                                     " 1.0\n0\n0\n0\n0\n0\n";
        if (LoadModel(m, GridMesh(1, 1), analysis, &out) == 1 && d) *d = m.Materials[0].GetElasticMatrix();
        return out;
    };
    for (const auto& c : cases) {
        for (const char* e : {c.large, "4.9e-324"}) {
            if (!e) continue;
            SCOPED_TRACE(std::string(c.plane) + ", nu = " + c.nu + ", E = " + e);
            const std::string refused = readWith(c, e);
            const std::string opening = "Error: file \"t.in\", line 3: Young's modulus ";
            ASSERT_EQ(refused.compare(0, opening.size(), opening), 0) << refused;
            const std::string range = std::string(" of material 1 \"Rubber\" is outside the range in which the ") +
                                      c.plane +
                                      " elastic matrix has finite, normal entries in double precision: with "
                                      "Poisson's ratio " +
                                      c.nu + " that is E from ";
            const std::size_t at = refused.find(range);
            ASSERT_NE(at, std::string::npos) << refused;
            char* end = nullptr;
            const double lowest = std::strtod(refused.c_str() + at + range.size(), &end);
            ASSERT_EQ(std::string(end, 4), " to ") << refused;
            const double highest = std::strtod(end + 4, &end);
            EXPECT_EQ(std::string(end), ".\n") << refused;
            for (const double inside : {lowest, highest}) {
                char text[40];
                std::snprintf(text, sizeof text, "%.17g", inside);
                quarn::Matrix d;
                EXPECT_EQ(readWith(c, text, &d), "") << text;
                ASSERT_EQ(d.Rows(), 3);
                for (const double entry : {d[0][0], d[0][1], d[2][2]})
                    EXPECT_TRUE(std::isnormal(entry) || (entry == 0.0 && std::strcmp(c.nu, "0") == 0)) << text;
            }
            for (const double outside : {lowest * 0.99, highest * 1.01}) {
                if (!std::isfinite(outside)) continue;
                char text[40];
                std::snprintf(text, sizeof text, "%.17g", outside);
                const std::string again = readWith(c, text);
                EXPECT_NE(again.find(range), std::string::npos) << again;
            }
        }
    }
}
