/*
 * Parses a binary result file through a cursor that checks bounds, filling a ResultFile with the
 * header, the first step's mesh records and the result blocks after them. ExpectMessageFileMatches
 * then checks a text result file against that record. WriteStepCountFile builds the opposite case,
 * with a header and empty steps only, in the layout ReadAdaptiveResults reads.
 */
#include "tests/support/ResultFileReader.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BinaryIO.h"
#include "tests/support/TestSupport.h"

namespace quarn_test {

namespace {

struct Cursor {
    const std::string& bytes;
    std::size_t pos = 0;
    const unsigned char* Take(std::size_t n) {
        // A read past the end throws "result file too short" instead of reaching beyond the
        // string.
        if (pos + n > bytes.size()) throw std::runtime_error("result file too short");
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + pos;
        pos += n;
        return p;
    }
    int Int() { return quarn::GetInt32(Take(4)); }
    double Real() { return quarn::GetDouble(Take(8)); }
};

}  // namespace

ResultFile ReadResultFile(const std::string& path) {
    const std::string bytes = ReadFile(path);
    ResultFile r;
    r.size = bytes.size();
    Cursor c{bytes};
    // The magic is stored as read, not compared; eleven header ints follow, making 64 bytes before
    // the counts.
    r.magic.assign(reinterpret_cast<const char*>(c.Take(20)), 20);
    for (int& v : r.header) v = c.Int();
    r.nodes = c.Int();
    r.cells = c.Int();
    r.segments = c.Int();
    r.points = c.Int();
    for (int i = 0; i < r.nodes; ++i) {
        ResultFile::NodeMesh n;
        n.block = c.Int();
        n.x = c.Real();
        n.y = c.Real();
        r.nodeMesh.push_back(n);
    }
    for (int i = 0; i < r.cells; ++i) {
        ResultFile::CellMesh m;
        for (int& v : m.v) v = c.Int();
        m.block = c.Int();
        m.phase = c.Int();
        m.material = c.Int();
        r.cellMesh.push_back(m);
    }
    for (int i = 0; i < r.segments; ++i) {
        ResultFile::SegmentMesh s;
        s.a = c.Int();
        s.b = c.Int();
        s.c = c.Int();
        s.d = c.Int();
        r.segmentMesh.push_back(s);
    }
    for (int i = 0; i < r.points; ++i) {
        ResultFile::PointMesh p;
        p.block = c.Int();
        p.phase = c.Int();
        p.material = c.Int();
        p.x = c.Real();
        p.y = c.Real();
        r.pointMesh.push_back(p);
    }
    // Result blocks repeat to the end of the file, each sized by the counts above, and a partial
    // last block throws through Take.
    while (c.pos < bytes.size()) {
        std::vector<std::array<double, 8>> nodes(static_cast<std::size_t>(r.nodes));
        for (auto& n : nodes)
            for (double& v : n) v = c.Real();
        std::vector<std::pair<int, std::array<double, 13>>> points(static_cast<std::size_t>(r.points));
        for (auto& p : points) {
            p.first = c.Int();
            for (double& v : p.second) v = c.Real();
        }
        r.nodeResults.push_back(nodes);
        r.pointResults.push_back(points);
    }
    return r;
}

void WriteStepCountFile(const std::string& path, int steps) {
    std::string out = "{QuarnCenterForTovi}";
    auto put = [&out](int v) {
        unsigned char b[4];
        quarn::PutInt32(b, v);
        out.append(reinterpret_cast<char*>(b), 4);
    };
    // The step count goes at byte 20 and increments 0 at byte 24; after three further values come
    // the six record sizes that StepBytes and BlockBytes use, and the header totals 64 bytes.
    for (int v : {steps, 0, 1, 0, 1, 20, 24, 16, 28, 64, 108}) put(v);
    // Each step an empty mesh block: its four counts.
    for (int s = 0; s < steps; ++s)
        for (int i = 0; i < 4; ++i) put(0);
    WriteFile(path, out);
}

void ExpectMessageFileMatches(const std::string& msgPath, const ResultFile& r) {
    const std::vector<std::string> t = Tokens(ReadFile(msgPath));
    std::size_t pos = 0;
    auto next = [&]() { return std::stod(t.at(pos++)); };
    auto close = [](double text, double binary) {
        // The relative tolerance of 5e-5 suits text printed to 5 digits: for a binary 2.0 the text
        // may differ by 1e-4, and the tiny absolute term lets a binary 0 match a text 0.
        return std::fabs(text - binary) <= 5e-5 * std::fabs(binary) + 1e-300;
    };
    const int n = r.nodes;
    ASSERT_FALSE(r.nodeResults.empty());
    // The text opens with n, 1, n, two unchecked tokens and the cell count; every token is parsed
    // with stod, so counts are compared as doubles.
    EXPECT_EQ(next(), n);
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(next(), n);
    next();
    next();
    EXPECT_EQ(next(), r.cells);
    for (int i = 0; i < n; ++i) {
        // Node lines may come in any order, since the 1-based number picks the binary node to
        // compare.
        const std::size_t node = static_cast<std::size_t>(next()) - 1;
        EXPECT_TRUE(close(next(), r.nodeMesh.at(node).x)) << "node " << node + 1;
        EXPECT_TRUE(close(next(), r.nodeMesh.at(node).y)) << "node " << node + 1;
    }
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(next(), r.segments);
    for (int i = 0; i < r.segments; ++i) {
        EXPECT_EQ(next(), i + 1);
        EXPECT_EQ(next(), r.segmentMesh.at(static_cast<std::size_t>(i)).a + 1);
    }
    // The cell lines, four tokens each, are skipped unchecked.
    pos += 4 * static_cast<std::size_t>(r.cells);
    for (int section = 0; section < 3; ++section)
        for (int i = 0; i < n; ++i) {
            const auto& res = r.nodeResults[0].at(static_cast<std::size_t>(next()) - 1);
            const int count = section == 2 ? 5 : 3;
            for (int c = 0; c < count; ++c) {
                const double v = next();
                // Displacements and a 0.0, strains, stresses and two principal values.
                const int field = section == 0 ? c : section == 1 ? 2 + c : 5 + c;
                // The displacement section's third value must be exactly 0.0, and the stress
                // section's last two values are not compared; its first three map to fields 5 to
                // 7.
                if (section == 0 && c == 2) {
                    EXPECT_EQ(v, 0.0);
                } else if (!(section == 2 && c >= 3)) {
                    EXPECT_TRUE(close(v, res[static_cast<std::size_t>(field)])) << section << " " << i << " " << v;
                }
            }
        }
    // Every token must be consumed, so extra text fails.
    EXPECT_EQ(pos, t.size());
}

}  // namespace quarn_test
