// The viewer's generated result files read back by the tests' own readers of solver files,
// their text files against what QuarnAppFEM writes, the malformed variants against the good
// file, and the sparse file beyond 2 GiB.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BinaryIO.h"
#include "tests/generators/ResultFileGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"

using namespace quarn_gen;
using namespace quarn_test;

namespace {

// Sums the sizes of the mesh's loops. This total is what a step's segment count, read back from
// the file, must equal.
std::uint64_t Segments(const PlaneMesh& m) {
    std::uint64_t s = 0;
    for (const auto& loop : m.loops) s += loop.size();
    return s;
}

}  // namespace

// Three refinement steps of 45, 153 and 561 nodes and four increments on the last, walked by
// the adaptive programs' reader: counts, offsets, markers and the points inside their cells.
TEST(ResultGenerator, StepsAndIncrementsReadBackWithTheirMarkers) {
    ScopedTempDir dir;
    const ResultSet r = PlateSteps(4);
    ASSERT_TRUE(WriteResultFile(r, "plate.out"));
    // The layout is computed from the result set alone, not from the file. It therefore gives
    // independent expected values for the file size and the offset of each step and increment.
    const ResultLayout layout = LayoutOf(r);
    const AdaptiveResults a = ReadAdaptiveResults("plate.out");
    // The reader's fault text is printed only when the file is rejected.
    ASSERT_TRUE(a.valid) << a.fault;
    ASSERT_EQ(a.count, 3);
    ASSERT_EQ(a.increments, 4);
    EXPECT_EQ(a.size, layout.size);
    const int nodes[] = {45, 153, 561};
    for (int k = 0; k < 3; ++k) {
        const Step& s = a.steps[static_cast<std::size_t>(k)];
        EXPECT_EQ(s.nodes, nodes[k]);
        // Each cell carries three points, so the point count is always three times the cell count.
        EXPECT_EQ(s.points, 3 * s.cells);
        EXPECT_EQ(static_cast<std::uint64_t>(s.segments), Segments(r.steps[static_cast<std::size_t>(k)].mesh));
        EXPECT_EQ(s.offset, layout.stepOffsets[static_cast<std::size_t>(k)]);
        // Every node result starts with its step's marker. A block read from the wrong offset
        // would show another step's marker or none at all.
        for (const auto& v : s.nodeResults) ASSERT_EQ(v[0], RefinementMarker(k));
        // p / 3 picks the cell and p % 3 the vertex that gets weight 2/3; the other two vertices
        // get 1/6 each. For example, p = 7 is vertex 1 of cell 2, weighted 2/3, 1/6, 1/6 with sum
        // 1.
        for (std::size_t p = 0; p < s.pointXy.size(); ++p) {
            // Point j of cell i sits at 2/3 of the way from the opposite edge's midpoint to vertex j.
            const auto& c = s.cellNodes[p / 3];
            double x = 0.0, y = 0.0;
            for (int v = 0; v < 3; ++v) {
                const double w = v == static_cast<int>(p % 3) ? 2.0 / 3.0 : 1.0 / 6.0;
                x += w * s.xy[static_cast<std::size_t>(c[static_cast<std::size_t>(v)])][0];
                y += w * s.xy[static_cast<std::size_t>(c[static_cast<std::size_t>(v)])][1];
            }
            ASSERT_NEAR(s.pointXy[p][0], x, 1e-12);
            ASSERT_NEAR(s.pointXy[p][1], y, 1e-12);
            // Point states follow (cell + vertex) % 3. For example, p = 5 is cell 1 vertex 2,
            // giving 3 % 3 = 0 and state 1. p = 4 is cell 1 vertex 1, giving 2 and state 0.
            ASSERT_EQ(s.results.pointStates[p], (p / 3 + p % 3) % 3 == 0 ? 1 : 0);
        }
    }
    // The increments belong to the last step, so each block holds that mesh's 561 node records.
    for (int k = 0; k < 4; ++k) {
        const StoredBlock& b = a.incrementBlocks[static_cast<std::size_t>(k)];
        ASSERT_EQ(b.nodes.size(), 561u);
        for (const auto& v : b.nodes) ASSERT_EQ(v[0], IncrementMarker(k));
        EXPECT_EQ(b.points.front()[0], IncrementMarker(k));
    }
    // The linear field at a node of the last mesh.
    const auto& xy = a.steps[2].xy[100];
    const auto& v = a.incrementBlocks[3].nodes[100];
    // These are exact equalities, so the generator must evaluate the same expressions in the same
    // order. Any reordering could change the last bit.
    EXPECT_EQ(v[1], 1e-3 * (xy[0] + 2.0 * xy[1]));
    EXPECT_EQ(v[5], 100.0 + 10.0 * xy[0]);
}

// One step: the increments start where the viewer's offset formula says, and the single
// default point is the one QuarnAppFEM writes.
TEST(ResultGenerator, IncrementOffsetsOfOneStepAndTheDefaultPoint) {
    ScopedTempDir dir;
    // Both sets use the same 45-node mesh and three increments and differ only in how points are
    // laid out.
    const ResultSet three = MakeResultSet({PlateWithHole(4, 4).mesh}, 3, PointLayout::kThreePerCell);
    const ResultSet one = MakeResultSet({PlateWithHole(4, 4).mesh}, 3, PointLayout::kDefaultPoint);
    for (const ResultSet* r : {&three, &one}) {
        ASSERT_TRUE(WriteResultFile(*r, "one.out"));
        const ResultFile f = ReadResultFile("one.out");
        // n, c and s are the mesh's node, cell and segment counts. g is 3 * 64 = 192 points for
        // three per cell, or the single default point.
        const std::uint64_t n = 45, c = 64, s = 24, g = r == &three ? 3 * c : 1;
        EXPECT_EQ(f.nodes, 45);
        EXPECT_EQ(f.cells, 64);
        EXPECT_EQ(f.segments, 24);
        EXPECT_EQ(static_cast<std::uint64_t>(f.points), g);
        const ResultLayout layout = LayoutOf(*r);
        for (std::uint64_t k = 0; k < 3; ++k)
            EXPECT_EQ(layout.incrementOffsets[k], 64 + 16 + 20 * n + 24 * c + 16 * s + 28 * g + (k + 1) * (64 * n + 108 * g));
        EXPECT_EQ(f.size, layout.size);
        // The step's block and the three increments, each with its marker.
        ASSERT_EQ(f.nodeResults.size(), 4u);
        EXPECT_EQ(f.nodeResults[0][7][0], RefinementMarker(0));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(f.nodeResults[static_cast<std::size_t>(k) + 1][7][0], IncrementMarker(k));
    }
    // This reads the default-point file, since that set was the last one written in the loop.
    const ResultFile f = ReadResultFile("one.out");
    EXPECT_EQ(f.magic, "{QuarnCenterForTovi}");
    // The last six header values are the record widths used in the offset formula above.
    EXPECT_EQ(f.header, (std::array<int, 11>{1, 3, 1, 0, 1, 20, 24, 16, 28, 64, 108}));
    ASSERT_EQ(f.pointMesh.size(), 1u);
    EXPECT_EQ(f.pointMesh[0].block, 1);
    EXPECT_EQ(f.pointMesh[0].phase, 1);
    EXPECT_EQ(f.pointMesh[0].material, 1);
    EXPECT_EQ(f.pointMesh[0].x, 0.0);
    // The default point's single result entry is numbered 0 and holds only zeros.
    EXPECT_EQ(f.pointResults[0][0].first, 0);
    for (double v : f.pointResults[0][0].second) EXPECT_EQ(v, 0.0);
}

// Steps 2 and 3 of equal node, cell and segment counts but other coordinates.
TEST(ResultGenerator, EqualCountStepsDifferInCoordinatesOnly) {
    ScopedTempDir dir;
    ASSERT_TRUE(WriteResultFile(EqualCountSteps(2), "equal.out"));
    const AdaptiveResults a = ReadAdaptiveResults("equal.out");
    ASSERT_TRUE(a.valid) << a.fault;
    ASSERT_EQ(a.count, 3);
    const Step &second = a.steps[1], &third = a.steps[2];
    EXPECT_EQ(second.nodes, third.nodes);
    EXPECT_EQ(second.cells, third.cells);
    EXPECT_EQ(second.segments, third.segments);
    EXPECT_EQ(second.cellNodes, third.cellNodes);
    // The EXPECT_NE guards against x = 0, where scaling by 1.5 would leave the coordinate equal
    // and the first check would prove nothing.
    EXPECT_EQ(third.xy[5][0], 1.5 * second.xy[5][0]);
    EXPECT_NE(third.xy[5][0], second.xy[5][0]);
    // Increment 1's marker shows the increment blocks still follow the equal-count steps at the
    // right offset.
    EXPECT_EQ(a.incrementBlocks[1].nodes[0][0], IncrementMarker(1));
}

// A QuarnAppFEM run's files rebuilt from its mesh, its node values and (for the text file) the
// node order of its first column: both equal to the byte.
TEST(ResultGenerator, FilesEqualQuarnAppFemsToTheByte) {
    ScopedTempDir dir;
    const Problem p = PlateWithHole(4, 4);
    ASSERT_TRUE(WriteProblem(p, "plate"));
    // The solver reads plate.in and writes plateFEM.out and plate.msg, which the rest of the test
    // rebuilds.
    const RunResult run = RunProgram(BinaryPath("QuarnAppFEM"), {"plate.in"}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const ResultFile f = ReadResultFile("plateFEM.out");
    // The coordinates come from the solver's binary file rather than the problem. That way the
    // rebuilt files print exactly the values the solver stored.
    PlaneMesh mesh = p.mesh;
    std::vector<NodeValues> nodes;
    for (int i = 0; i < f.nodes; ++i) {
        mesh.nodes[static_cast<std::size_t>(i)] = {f.nodeMesh[static_cast<std::size_t>(i)].x,
                                                   f.nodeMesh[static_cast<std::size_t>(i)].y};
        nodes.push_back(f.nodeResults[0][static_cast<std::size_t>(i)]);
    }
    const std::string text = ReadFile("plate.msg");
    const std::vector<std::string> tokens = Tokens(text);
    std::vector<int> order;
    // The text file's node numbers are one-based and sit at every third token from token 6. So i =
    // 0 reads token 6 and i = 1 reads token 9, each minus one.
    for (int i = 0; i < f.nodes; ++i) order.push_back(std::stoi(tokens[6 + 3 * static_cast<std::size_t>(i)]) - 1);
    EXPECT_EQ(MessageText(mesh, nodes, order), text);

    // The rebuilt binary has no increments and one default point, with the solver's node values in
    // place of the generated ones.
    ResultSet r = MakeResultSet({mesh}, 0, PointLayout::kDefaultPoint);
    r.steps[0].nodes = nodes;
    EXPECT_TRUE(ResultFileBytes(r) == ReadFile("plateFEM.out"));
}

// A generated pair passes the check the solver tests make of a text file against its binary.
TEST(ResultGenerator, GeneratedTextFileMatchesItsBinaryFile) {
    ScopedTempDir dir;
    const ResultSet r = MakeResultSet({PlateWithHole(8, 8).mesh}, 0, PointLayout::kDefaultPoint);
    ASSERT_TRUE(WriteResultFile(r, "plate.out"));
    WriteFile("plate.msg", MessageText(r, 0));
    ExpectMessageFileMatches("plate.msg", ReadResultFile("plate.out"));
}

// Each malformed binary file is the good one changed at its one place: a field rewritten
// (bytes outside [at, at + 4) or [at, at + 8) equal) or the file cut inside the named part.
TEST(ResultGenerator, BinaryVariantsChangeOnePlace) {
    // With one increment, the layout has three step offsets and one increment offset.
    const ResultSet r = PlateSteps(1);
    const std::string good = ResultFileBytes(r);
    const ResultLayout l = LayoutOf(r);
    // The first step has 45 nodes and 64 cells. The last step has 561 nodes, 1024 cells, 96
    // segments and 3 * 1024 points.
    const std::uint64_t first = l.stepOffsets[0], n0 = 45, c0 = 64;
    const std::uint64_t last = l.stepOffsets[2], n = 561, c = 1024, s = 96, g = 3072;
    const std::uint64_t inc = l.incrementOffsets[0];
    const std::int32_t huge = 2147483647;
    struct Change { const char* name; std::uint64_t at; int width; std::int32_t value; };
    // The 20-byte magic is followed by eleven int32s, so offset 20 + 4i holds header[i]; for
    // example, 40 is header[5], the node record width of 20. Offset first + 16 + 20 * 45 + 24 * 17
    // = first + 1324 is the first vertex of cell 17. The value 45 there equals the node count, one
    // past the last valid index.
    const Change changes[] = {
        {"out-wrong-magic", 19, 1, 0},           {"out-node-record-24", 40, 4, 24},
        {"out-no-steps", 20, 4, 0},              {"out-increments-negative", 24, 4, -1},
        {"out-two-blocks", 36, 4, 2},            {"out-negative-nodes", first, 4, -1},
        {"out-negative-cells", first + 4, 4, -1}, {"out-negative-segments", first + 8, 4, -1},
        {"out-negative-points", first + 12, 4, -1}, {"out-huge-nodes", first, 4, huge},
        {"out-huge-cells", first + 4, 4, huge},  {"out-huge-segments", first + 8, 4, huge},
        {"out-huge-points", first + 12, 4, huge}, {"out-no-nodes", first, 4, 0},
        {"out-vertex-negative", first + 16 + 20 * n0 + 24 * 17, 4, -1},
        {"out-vertex-n", first + 16 + 20 * n0 + 24 * 17, 4, 45},
        {"out-segment-end-n", first + 16 + 20 * n0 + 24 * c0 + 4, 4, 45},
        {"out-infinite-coordinate", first + 16 + 4, 8, 0},
    };
    // Each variant must keep the file size. It must match the good bytes outside its window and
    // differ inside it.
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.name);
        const std::string v = OutVariant(r, ch.name);
        ASSERT_EQ(v.size(), good.size());
        EXPECT_EQ(v.substr(0, ch.at), good.substr(0, ch.at));
        EXPECT_EQ(v.substr(ch.at + static_cast<std::uint64_t>(ch.width)), good.substr(ch.at + static_cast<std::uint64_t>(ch.width)));
        EXPECT_NE(v.substr(ch.at, static_cast<std::uint64_t>(ch.width)), good.substr(ch.at, static_cast<std::uint64_t>(ch.width)));
        const auto* p = reinterpret_cast<const unsigned char*>(v.data()) + ch.at;
        if (ch.width == 4) {
            EXPECT_EQ(quarn::GetInt32(p), ch.value);
        } else if (ch.width == 8) {
            // The coordinate is checked only for being infinite, since its sign or exact bits are
            // not fixed by the table.
            EXPECT_TRUE(std::isinf(quarn::GetDouble(p)));
        }
    }
    struct Cut { const char* name; std::uint64_t start, length; };
    // These are the start offsets of the last step's parts, each one the previous start plus its
    // count times its record width.
    const std::uint64_t nodes = last + 16, cells = nodes + 20 * n, segments = cells + 24 * c, points = segments + 16 * s,
                        results = points + 28 * g;
    // A cut must end strictly inside its part: longer than the start and shorter than start +
    // length.
    const Cut cuts[] = {
        {"out-short", 0, 20},           {"out-header-cut", 20, 44},
        {"out-cut-counts", last, 16},   {"out-cut-nodes", nodes, 20 * n},
        {"out-cut-cells", cells, 24 * c}, {"out-cut-segments", segments, 16 * s},
        {"out-cut-points", points, 28 * g}, {"out-cut-node-results", results, 64 * n},
        {"out-cut-point-results", results + 64 * n, 108 * g}, {"out-cut-increment", inc, 64 * n + 108 * g},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const std::string v = OutVariant(r, cut.name);
        EXPECT_GT(v.size(), cut.start);
        EXPECT_LT(v.size(), cut.start + cut.length);
        // Every cut file is a prefix of the good file, so it differs only by where it ends.
        EXPECT_EQ(v, good.substr(0, v.size()));
    }
    // Together the two tables name every variant the generator knows. An unknown name yields an
    // empty string.
    EXPECT_EQ(std::size(changes) + std::size(cuts), OutVariantNames().size());
    EXPECT_EQ(OutVariant(r, "out-unknown"), "");
}

// Each malformed text file is the good one with one line changed or the stress section gone;
// the run-together file differs only in blanks, and its six-digit numbers touch.
TEST(ResultGenerator, TextVariantsChangeOnePlace) {
    const ResultSet r = PlateSteps(0);
    const PlaneMesh& mesh = r.steps[0].mesh;
    const std::string good = MessageText(mesh, r.steps[0].nodes);
    const std::vector<std::string> goodTokens = Tokens(good);
    // 1 + 45 + 25 + 64 = 135 is the index of the line that msg-letter changes.
    const std::size_t n = 45, displacements = 1 + n + (1 + 24) + 64;
    // The changed line and the text now at position `at` of it.
    struct Change { const char* name; std::size_t line, at; const char* text; };
    const Change changes[] = {
        {"msg-negative-count", 0, 0, "    -1     1    45"},
        {"msg-node-zero", 1, 0, "     0   "},
        {"msg-node-above", 1, 0, "    46   "},
        {"msg-node-twice", 2, 0, "     1   "},
        {"msg-letter", displacements, 9, "O.0000E+00"},
    };
    // Splitting stops at the last newline, so text after it would not count as a line.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(text.substr(start, end - start));
        return out;
    };
    const std::vector<std::string> goodLines = lines(good);
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.name);
        const std::vector<std::string> v = lines(MsgVariant(mesh, r.steps[0].nodes, ch.name));
        ASSERT_EQ(v.size(), goodLines.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i == ch.line) {
                EXPECT_NE(v[i], goodLines[i]);
                EXPECT_EQ(v[i].find(ch.text), ch.at) << v[i];
            } else {
                EXPECT_EQ(v[i], goodLines[i]) << i;
            }
        }
    }
    const std::vector<std::string> cut = lines(MsgVariant(mesh, r.steps[0].nodes, "msg-no-stresses"));
    // Dropping the stresses removes exactly the last n = 45 lines.
    EXPECT_EQ(cut, std::vector<std::string>(goodLines.begin(), goodLines.end() - static_cast<long>(n)));

    // More than 100000 nodes push the counts and node numbers to six digits, which fill their
    // fields.
    const PlaneMesh big = RunTogetherMesh();
    ASSERT_GE(big.nodes.size(), 100000u);
    const std::vector<NodeValues> values = MakeResultSet({big}, 0, PointLayout::kDefaultPoint).steps[0].nodes;
    const std::string wide = MessageText(big, values);
    const std::string together = MsgVariant(big, values, "msg-run-together");
    auto withoutBlanks = [](std::string t) {
        t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
        return t;
    };
    // Only spaces are removed, so line breaks, digits and signs must still match exactly.
    EXPECT_EQ(withoutBlanks(together), withoutBlanks(wide));
    EXPECT_EQ(together.substr(0, together.find('\n')), "100002     1100002     1     1100000");
    EXPECT_EQ(wide.substr(0, wide.find('\n')), " 100002     1 100002     1     1 100000");
}

// The 40,000-node file of one step holds what its layout says.
TEST(ResultGenerator, LargePlateHasAbout40000Nodes) {
    ScopedTempDir dir;
    const ResultSet r = LargePlate();
    ASSERT_TRUE(WriteResultFile(r, "large.out"));
    const ResultFile f = ReadResultFile("large.out");
    EXPECT_EQ(f.nodes, 40186);
    EXPECT_EQ(f.points, 3 * f.cells);
    EXPECT_EQ(f.size, LayoutOf(r).size);
    ASSERT_EQ(f.nodeResults.size(), 1u);
    // 40185 is the last node index of the 40186 nodes.
    EXPECT_EQ(f.nodeResults[0][40185][0], RefinementMarker(0));
}

// About 3 GiB whose last increment starts beyond 2^31, on little real disk: the increments
// between are holes.
TEST(ResultGenerator, SparseFileBeyondTwoGiB) {
    ScopedTempDir dir;
    {
        // The probe file grows to 64 MiB through ftruncate alone. If it then occupies 1 MiB or
        // more of 512-byte blocks, the file system keeps no holes and the test is skipped.
        const int fd = ::open("probe", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const bool cut = ::ftruncate(fd, 64 << 20) == 0;
        struct stat st{};
        const bool statted = ::fstat(fd, &st) == 0;
        ::close(fd);
        ::unlink("probe");
        if (!cut || !statted || st.st_blocks * 512 >= (1 << 20)) GTEST_SKIP() << "the file system has no sparse files";
    }
    ResultLayout layout;
    // The 64-bit shift is needed because 3 << 30 = 3221225472 does not fit a 32-bit int.
    const std::uint64_t bytes = std::uint64_t{3} << 30;
    ASSERT_TRUE(WriteSparseResultFile("sparse.out", bytes, &layout));
    struct stat st{};
    ASSERT_EQ(::stat("sparse.out", &st), 0);
    EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), layout.size);
    EXPECT_GE(layout.size, bytes);
    // Fewer than 16 MiB actually allocated shows that the roughly 3 GiB between the written parts
    // are holes.
    EXPECT_LT(st.st_blocks * 512, 16 << 20);
    const std::uint64_t lastAt = layout.incrementOffsets.back();
    // Past 2^31 the offset no longer fits a signed 32-bit value.
    EXPECT_GT(lastAt, std::uint64_t{1} << 31);

    const int fd = ::open("sparse.out", O_RDONLY);
    ASSERT_GE(fd, 0);
    unsigned char head[64], node[64], hole[64], point[108];
    // Within the last increment, 561 node records of 64 bytes (35904 bytes) come before the point
    // block.
    const std::uint64_t pointsAt = lastAt + 64 * 561;
    // Each read names its own offset, and the chain stops at the first short read.
    const bool read = ::pread(fd, head, 64, 0) == 64 && ::pread(fd, node, 64, static_cast<off_t>(lastAt)) == 64 &&
                      ::pread(fd, hole, 64, static_cast<off_t>(layout.incrementOffsets[1])) == 64 &&
                      ::pread(fd, point, 108, static_cast<off_t>(pointsAt)) == 108;
    ::close(fd);
    ASSERT_TRUE(read);
    // Offset 24 is header[1], the increment count.
    const int increments = quarn::GetInt32(head + 24);
    EXPECT_EQ(static_cast<std::size_t>(increments), layout.incrementOffsets.size());
    EXPECT_EQ(quarn::GetDouble(node), IncrementMarker(increments - 1));
    // The second increment lies inside a hole, so its bytes read back as zero.
    EXPECT_EQ(quarn::GetDouble(hole), 0.0);
    // A point record begins with an int32, here 1, followed at offset 4 by a double carrying the
    // increment's marker.
    EXPECT_EQ(quarn::GetInt32(point), 1);
    EXPECT_EQ(quarn::GetDouble(point + 4), IncrementMarker(increments - 1));
}
