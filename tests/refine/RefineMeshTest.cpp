// What a refined mesh must be: old nodes kept bit for bit, cells counter-clockwise and
// conforming, boundary nodes on their chords or, along a curve, on its circle, loops in their
// direction, the area kept, the cells at listed nodes halved; readable by the kernel; again
// from its own output; the same bytes on every run; spacings positive however small the
// factors.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "kernel/RefineMeshFile.h"
#include "kernel/Reporter.h"
#include "tests/refine/RefineFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using quarn::RefineMeshFile;
using namespace quarn_test;

double TotalArea(const RefineMeshFile& m) {
    double sum = 0.0;
    for (const auto& c : m.cells) sum += CellArea(m, c);
    return sum;
}

// Largest area of the cells at each node.
std::vector<double> LargestCellAt(const RefineMeshFile& m) {
    std::vector<double> largest(m.nodes.size(), 0.0);
    for (const auto& c : m.cells)
        for (int v : c.vertices) {
            double& l = largest[static_cast<std::size_t>(v - 1)];
            l = std::max(l, CellArea(m, c));
        }
    return largest;
}

// Checks `after` against the mesh it was refined from. New boundary nodes lie on the chord
// between their old neighbours, or off it by at most `bulge` times its length where the
// boundary is curved; the area changes by no more than those slivers.
void ExpectRefinedFrom(const RefineMeshFile& before, const RefineMeshFile& after, const std::set<int>& listed,
                       double bulge = 0.0) {
    const std::size_t n = before.nodes.size();
    ASSERT_GT(after.nodes.size(), n);
    for (std::size_t i = 0; i < after.nodes.size(); ++i) {
        ASSERT_EQ(after.nodes[i].number, static_cast<int>(i + 1));
        EXPECT_GT(after.nodes[i].spacing, 0.0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(after.nodes[i].x, before.nodes[i].x) << "node " << i + 1;
        EXPECT_EQ(after.nodes[i].y, before.nodes[i].y) << "node " << i + 1;
    }

    // Counter-clockwise cells of positive area covering the same area.
    for (std::size_t k = 0; k < after.cells.size(); ++k) {
        EXPECT_EQ(after.cells[k].number, static_cast<int>(k + 1));
        EXPECT_GT(CellArea(after, after.cells[k]), 0.0) << "cell " << k + 1;
    }
    double slivers = 0.0;
    for (const auto& l : before.loops)
        for (std::size_t j = 0; j < l.members.size(); ++j) {
            const auto& a = before.nodes[static_cast<std::size_t>(l.members[j].node - 1)];
            const auto& b = before.nodes[static_cast<std::size_t>(l.members[(j + 1) % l.members.size()].node - 1)];
            slivers += bulge * ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        }
    EXPECT_NEAR(TotalArea(after), TotalArea(before), 1e-12 * TotalArea(before) + slivers);

    // Conforming: each directed cell edge once; one without its reverse is a loop segment
    // in the loop's direction, and every loop segment is such an edge.
    std::set<std::pair<int, int>> edges, segments;
    std::vector<char> inCell(after.nodes.size(), 0);
    for (const auto& c : after.cells)
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(edges.emplace(c.vertices[j], c.vertices[(j + 1) % 3]).second);
            inCell[static_cast<std::size_t>(c.vertices[j] - 1)] = 1;
        }
    for (const auto& l : after.loops)
        for (std::size_t j = 0; j < l.members.size(); ++j)
            segments.emplace(l.members[j].node, l.members[(j + 1) % l.members.size()].node);
    for (const auto& [a, b] : edges)
        if (edges.count({b, a}) == 0) {
            EXPECT_EQ(segments.count({a, b}), 1u) << "edge " << a << "-" << b;
        }
    for (const auto& [a, b] : segments) {
        EXPECT_EQ(edges.count({a, b}), 1u) << "segment " << a << "-" << b;
        EXPECT_EQ(edges.count({b, a}), 0u) << "segment " << a << "-" << b;
    }
    EXPECT_EQ(std::count(inCell.begin(), inCell.end(), 0), 0);

    // Loops: same numbers, old members in their order from the same first member, new
    // members on (or near) the chord between their old neighbours, in order along it.
    ASSERT_EQ(after.loops.size(), before.loops.size());
    for (std::size_t l = 0; l < after.loops.size(); ++l) {
        SCOPED_TRACE("loop " + std::to_string(l + 1));
        const auto& was = before.loops[l].members;
        const auto& now = after.loops[l].members;
        EXPECT_EQ(after.loops[l].number, before.loops[l].number);
        std::vector<int> old;
        for (std::size_t j = 0; j < now.size(); ++j) {
            EXPECT_EQ(now[j].position, static_cast<int>(j + 1));
            if (now[j].node <= static_cast<int>(n)) old.push_back(now[j].node);
        }
        std::vector<int> expected;
        for (const auto& m : was) expected.push_back(m.node);
        ASSERT_EQ(old, expected);
        ASSERT_EQ(now.front().node, was.front().node);
        std::size_t j = 0;
        for (std::size_t i = 0; i < was.size(); ++i) {
            const auto& a = after.nodes[static_cast<std::size_t>(was[i].node - 1)];
            const auto& b = after.nodes[static_cast<std::size_t>(was[(i + 1) % was.size()].node - 1)];
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            double along = 0.0;
            for (++j; j < now.size() && now[j].node > static_cast<int>(n); ++j) {
                const auto& p = after.nodes[static_cast<std::size_t>(now[j].node - 1)];
                EXPECT_LE(std::abs((p.x - a.x) * dy - (p.y - a.y) * dx), (1e-12 + bulge) * len2)
                    << "node " << now[j].node;
                const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
                EXPECT_GT(t, along);
                EXPECT_LT(t, 1.0);
                along = t;
            }
        }
    }

    // The cells at every listed node are at most half the largest there was.
    const std::vector<double> was = LargestCellAt(before), now = LargestCellAt(after);
    for (int v : listed)
        EXPECT_LE(now[static_cast<std::size_t>(v - 1)], 0.5 * was[static_cast<std::size_t>(v - 1)] * (1.0 + 1e-12))
            << "node " << v;
}

// About every tenth node, with factors as the estimator writes them.
std::vector<Listed> EveryTenth(std::size_t nodes, std::size_t offset) {
    const char* const factors[] = {" 5.00000E-01", " 8.12500E-01", "       nan", " 1.00000E+00", " 6.66667E-01"};
    std::vector<Listed> list;
    for (std::size_t i = offset; i < nodes; i += 10) list.push_back({static_cast<int>(i + 1), factors[list.size() % 5]});
    return list;
}

std::set<int> Nodes(const std::vector<Listed>& list) {
    std::set<int> s;
    for (const Listed& e : list) s.insert(e.node);
    return s;
}

RefineMeshFile ReadMesh(const std::string& path) {
    RefineMeshFile m;
    std::string error;
    EXPECT_TRUE(m.Read(path, error)) << error;
    return m;
}

void RunRefine(const std::string& msh, const std::string& adp, const std::string& tem) {
    const RunResult r = RunProgram(BinaryPath("refine"), {msh, adp, tem, msh}, 60);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
}

// The kernel reads the mesh file and sets the model up without a word; its nodes are those
// of the block mesh, bit for bit.
void ExpectKernelReads(const std::string& stem, const RefineMeshFile& mesh) {
    WriteFile(stem + ".in", "1 0\n1\nSteel Elastic 2.0e5 0.3 7.8\n0\n0\n0\n0\n0\n");
    quarn::AnalysisModel model;
    model.SetBaseName(stem + ".in");
    model.MakeFileNames();
    quarn::ReportCapture report;
    ASSERT_EQ(model.ReadInput(), 1) << report.Text();
    ASSERT_TRUE(model.SetUp()) << report.Text();
    EXPECT_EQ(report.Text(), "");
    ASSERT_EQ(model.NodeCount, static_cast<int>(mesh.nodes.size()));
    EXPECT_EQ(model.CellCount, static_cast<int>(mesh.cells.size()));
    for (int i = 0; i < model.NodeCount; ++i) {
        EXPECT_EQ(model.GetNode(i)->x, mesh.nodes[static_cast<std::size_t>(i)].x);
        EXPECT_EQ(model.GetNode(i)->y, mesh.nodes[static_cast<std::size_t>(i)].y);
    }
}

struct MeshCase {
    const char* name;
    quarn_gen::PlaneMesh mesh;
    double bulge;  // of new boundary nodes off their chord, over its length
};

TEST(RefineMesh, TwoRoundsKeepTheMeshSoundAndReadable) {
    const std::vector<MeshCase> cases = {
        {"cantilever 17 x 5", quarn_gen::Cantilever(4).mesh, 0.0},
        {"jittered cantilever 33 x 9", quarn_gen::Cantilever(8, 0.3).mesh, 0.0},
        // A quarter hole of 8 chords turning 11.25 degrees each: an arc of 11.25 degrees
        // stands 0.025 chords off its chord.
        {"plate with a hole", quarn_gen::PlateWithHole(4, 6).mesh, 0.03},
        {"square with a hole loop", SquareWithHole(), 0.0},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        const RefineMeshFile before = BlockMesh(c.mesh);
        std::string error;
        ASSERT_TRUE(before.Write("B.msh", error)) << error;
        const std::vector<Listed> first = EveryTenth(before.nodes.size(), 3);
        WriteFile("B.adp", AdpText(first));
        RunRefine("B.msh", "B.adp", "t_1.tem");
        const RefineMeshFile after = ReadMesh("B.msh");
        ExpectRefinedFrom(before, after, Nodes(first), c.bulge);
        ExpectKernelReads("t_1", after);

        // The next step starts from what the refiner left.
        const std::vector<Listed> second = EveryTenth(after.nodes.size(), 7);
        WriteFile("B.adp", AdpText(second));
        RunRefine("B.msh", "B.adp", "t_2.tem");
        const RefineMeshFile again = ReadMesh("B.msh");
        ExpectRefinedFrom(after, again, Nodes(second), c.bulge);
        ExpectKernelReads("t_2", again);
    }
}

TEST(RefineMesh, SameInputGivesTheSameBytes) {
    ScopedTempDir dir;
    const RefineMeshFile mesh = BlockMesh(quarn_gen::PlateWithHole(4, 6).mesh);
    std::string error;
    ASSERT_TRUE(mesh.Write("B.msh", error)) << error;
    ASSERT_TRUE(mesh.Write("C.msh", error)) << error;
    WriteFile("B.adp", AdpText(EveryTenth(mesh.nodes.size(), 1)));
    RunRefine("B.msh", "B.adp", "t_1.tem");
    RunRefine("C.msh", "B.adp", "u_1.tem");
    EXPECT_EQ(ReadFile("B.msh"), ReadFile("C.msh"));
    EXPECT_EQ(ReadFile("t_1.tem"), ReadFile("u_1.tem"));
}

// A listed node in a uniform grid: the edges at it end no longer than its target spacing
// within the passes a call makes, and new nodes take half their edge as spacing.
TEST(RefineMesh, EdgesAtAListedNodeShrinkToItsSpacing) {
    ScopedTempDir dir;
    const quarn_gen::PlaneMesh grid = quarn_gen::RectangleMesh(4.0, 4.0, 4, 4);
    const RefineMeshFile before = BlockMesh(grid);
    const int centre = quarn_gen::GridIndex(4, 2, 2) + 1;
    std::string error;
    ASSERT_TRUE(before.Write("B.msh", error)) << error;
    WriteFile("B.adp", AdpText({{centre, "5.0E-01"}}));
    RunRefine("B.msh", "B.adp", "t_1.tem");
    const RefineMeshFile after = ReadMesh("B.msh");
    ExpectRefinedFrom(before, after, {centre});
    const auto& c = after.nodes[static_cast<std::size_t>(centre - 1)];
    EXPECT_EQ(c.spacing, 0.5 * before.nodes[static_cast<std::size_t>(centre - 1)].spacing);
    for (const auto& cell : after.cells)
        for (int j = 0; j < 3; ++j) {
            const int a = cell.vertices[j], b = cell.vertices[(j + 1) % 3];
            const auto& p = after.nodes[static_cast<std::size_t>(a - 1)];
            const auto& q = after.nodes[static_cast<std::size_t>(b - 1)];
            const double length = std::hypot(p.x - q.x, p.y - q.y);
            if (a == centre || b == centre) {
                EXPECT_LE(length, c.spacing) << a << "-" << b;
            }
        }
    // A new node lies halfway between two nodes at its spacing's distance: the ends of the
    // edge it cut.
    for (std::size_t i = before.nodes.size(); i < after.nodes.size(); ++i) {
        const auto& m = after.nodes[i];
        bool cut = false;
        for (const auto& p : after.nodes) {
            if (std::abs(std::hypot(p.x - m.x, p.y - m.y) - m.spacing) > 1e-14) continue;
            for (const auto& q : after.nodes)
                cut = cut || (q.x == 2.0 * m.x - p.x && q.y == 2.0 * m.y - p.y);
        }
        EXPECT_TRUE(cut) << "node " << i + 1;
    }
}

// The new loop members of `after` between each pair of consecutive old members of `before`:
// the old pair and the new nodes (0-based) between them.
struct NewMembers {
    int from, to;
    std::vector<int> inner;
};
std::vector<NewMembers> NewRuns(const RefineMeshFile& before, const RefineMeshFile& after) {
    const int n = static_cast<int>(before.nodes.size());
    std::vector<NewMembers> runs;
    for (const auto& l : after.loops) {
        std::size_t j = 0;
        while (j < l.members.size()) {
            NewMembers r{l.members[j].node - 1, -1, {}};
            for (++j; j < l.members.size() && l.members[j].node > n; ++j) r.inner.push_back(l.members[j].node - 1);
            r.to = l.members[j % l.members.size()].node - 1;
            if (!r.inner.empty()) runs.push_back(r);
        }
    }
    return runs;
}

// The bundled plate's quarter hole: radius 1 about the origin, 14 chords turning 6.4 degrees
// between the corners (1, 0) and (0, 1), where it meets the straight edges at right angles.
// Two rounds at every node on the hole. Along the inner chords every new node lies on the
// circle; on a chord beside a corner the boundary turns by a right angle at one end, so it
// counts as a corner there and its new nodes stay on the chord.
TEST(RefineMesh, TheBundledPlatesHoleStaysRound) {
    ScopedTempDir dir;
    const RefineMeshFile first =
        BlockMesh(TemMesh(ReadFile(std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/plate.tem")));
    auto radius = [](const RefineMeshFile::NodeRecord& r) { return std::hypot(r.x, r.y); };
    std::string error;
    ASSERT_TRUE(first.Write("B.msh", error)) << error;
    RefineMeshFile mesh = first;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Listed> list;
        for (const auto& r : mesh.nodes)
            if (std::abs(radius(r) - 1.0) < 0.01) list.push_back({r.number, "0.5"});
        WriteFile("B.adp", AdpText(list));
        RunRefine("B.msh", "B.adp", "t.tem");
        const RefineMeshFile after = ReadMesh("B.msh");
        // A 6.4 degree arc stands 0.014 chords off its chord.
        ExpectRefinedFrom(mesh, after, Nodes(list), 0.015);
        mesh = after;
    }

    int onArc = 0, onChord = 0;
    for (const NewMembers& r : NewRuns(first, mesh)) {
        const auto& a = mesh.nodes[static_cast<std::size_t>(r.from)];
        const auto& b = mesh.nodes[static_cast<std::size_t>(r.to)];
        if (std::abs(radius(a) - 1.0) > 1e-9 || std::abs(radius(b) - 1.0) > 1e-9) continue;
        const bool besideCorner = a.x == 0.0 || a.y == 0.0 || b.x == 0.0 || b.y == 0.0;
        for (int v : r.inner) {
            const auto& p = mesh.nodes[static_cast<std::size_t>(v)];
            if (besideCorner) {
                const double dx = b.x - a.x, dy = b.y - a.y;
                EXPECT_LE(std::abs((p.x - a.x) * dy - (p.y - a.y) * dx), 1e-12 * (dx * dx + dy * dy))
                    << "node " << v + 1 << " beside a corner";
                ++onChord;
            } else {
                EXPECT_LE(std::abs(radius(p) - 1.0), 1e-3) << "node " << v + 1 << " at (" << p.x << ", " << p.y << ")";
                ++onArc;
            }
        }
    }
    // Every one of the 12 inner chords and both chords beside the corners were cut twice.
    EXPECT_GE(onArc, 12 * 3);
    EXPECT_GE(onChord, 2 * 3);
}

// A curve whose boundary cell is thinner than the arc is high: the arc point would turn the
// cell's halves clockwise, so the cut stays at the chord's midpoint; the same cell four
// times higher takes the arc point. Five nodes on the unit circle at 110, 100, 90, 80 and 70
// degrees (chords turning 10 degrees), the cell on the chord from 90 to 80 degrees with its
// third vertex `height` above the chord's midpoint, three nodes above at y = 1.5.
TEST(RefineMesh, AThinCellAtACurveIsCutAtTheChord) {
    const double pi = 3.14159265358979323846;
    for (const double height : {0.002, 0.02}) {
        SCOPED_TRACE("height " + std::to_string(height));
        ScopedTempDir dir;
        quarn_gen::PlaneMesh m;
        for (int k = 0; k < 5; ++k) {
            const double angle = (110.0 - 10.0 * k) * pi / 180.0;
            m.nodes.push_back({std::cos(angle), std::sin(angle)});  // 0..4
        }
        const std::array<double, 2> p2 = m.nodes[2], p3 = m.nodes[3];
        const double dx = p3[0] - p2[0], dy = p3[1] - p2[1], chord = std::hypot(dx, dy);
        m.nodes.push_back({0.5 * (p2[0] + p3[0]) - height * dy / chord, 0.5 * (p2[1] + p3[1]) + height * dx / chord});
        m.nodes.push_back({m.nodes[0][0], 1.5});  // 6
        m.nodes.push_back({0.5 * (p2[0] + p3[0]), 1.5});
        m.nodes.push_back({m.nodes[4][0], 1.5});  // 8
        m.loops = {{0, 1, 2, 3, 4, 8, 7, 6}};
        m.cells = {{0, 1, 6}, {1, 2, 6}, {2, 7, 6}, {2, 3, 5}, {2, 5, 7}, {5, 3, 7}, {3, 4, 7}, {4, 8, 7}};
        const RefineMeshFile before = BlockMesh(m);
        std::string error;
        ASSERT_TRUE(before.Write("B.msh", error)) << error;
        WriteFile("B.adp", AdpText({{3, "0.5"}}));
        RunRefine("B.msh", "B.adp", "t.tem");
        const RefineMeshFile after = ReadMesh("B.msh");
        // A 10 degree arc stands 0.022 chords off its chord.
        ExpectRefinedFrom(before, after, {3}, 0.025);
        // The chord's midpoint is a node when the cut kept to the chord, and every node cut
        // into it lies on the chord; else every one lies on the circle.
        bool midpoint = false;
        int cuts = 0;
        for (const NewMembers& r : NewRuns(before, after)) {
            if (r.from != 2 || r.to != 3) continue;
            for (int v : r.inner) {
                const auto& p = after.nodes[static_cast<std::size_t>(v)];
                ++cuts;
                midpoint = midpoint || (p.x == 0.5 * (p2[0] + p3[0]) && p.y == 0.5 * (p2[1] + p3[1]));
                if (height < 0.01) {
                    EXPECT_LE(std::abs((p.x - p2[0]) * dy - (p.y - p2[1]) * dx), 1e-12 * chord * chord) << v + 1;
                } else {
                    EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12) << v + 1;
                }
            }
        }
        EXPECT_GT(cuts, 0);
        EXPECT_EQ(midpoint, height < 0.01);
    }
}

}  // namespace
