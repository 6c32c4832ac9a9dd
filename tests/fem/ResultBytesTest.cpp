// The binary result file of a one-triangle model, compared with its bytes as written out
// by hand below: little-endian 32-bit integers and IEEE doubles, records without gaps.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string HexDigitsOnly(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p)
        if (std::isxdigit(static_cast<unsigned char>(*p))) out += *p;
    return out;
}

}  // namespace

TEST(ResultBytes, OneTriangleWithEveryNodePrescribed) {
    ScopedTempDir dir;
    // The unit right triangle, plane strain with nu = 0 (so D = diag(4, 4, 2)); every node
    // prescribed, so the results are exact: exx 0.5, eyy 0.25, gxy 0.125, stresses 2, 1, 0.25.
    WriteFile("tri.tem", "3 1 1\n1 0 0\n2 1 0\n3 0 1\n1 3\n1 1\n2 2\n3 3\n1 1 2 3\n1\n");
    WriteFile("tri.in",
              "2 0\n1\nSolid Elastic 4.0 0.0 1.0\n0\n0\n3\n"
              "1 0.0 0.0 3 0.0 0.0\n2 0.0 0.0 3 0.5 0.0\n3 0.0 0.0 3 0.125 0.25\n0\n0\n");
    const RunResult run = RunProgram(BinaryPath("QuarnAppFEM"), {"tri.in"}, 60);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const char* const expected =
        // header: magic, steps 1, increments 0, problem type 2, option 0, blocks 1, record sizes
        "7b517561726e43656e746572466f72546f76697d"
        "01000000 00000000 02000000 00000000 01000000"
        "14000000 18000000 10000000 1c000000 40000000 6c000000"
        // mesh block: 3 nodes, 1 cell, 3 segments, 1 point
        "03000000 01000000 03000000 01000000"
        // nodes: block, x, y
        "00000000 0000000000000000 0000000000000000"
        "00000000 000000000000f03f 0000000000000000"
        "00000000 0000000000000000 000000000000f03f"
        // cell: vertices 0 1 2, block 0, phase 0, material 0
        "00000000 01000000 02000000 00000000 00000000 00000000"
        // segments: node, next node, 0, -1
        "00000000 01000000 00000000 ffffffff"
        "01000000 02000000 00000000 ffffffff"
        "02000000 00000000 00000000 ffffffff"
        // the default point: block 1, phase 1, material 1 at (0, 0)
        "01000000 01000000 01000000 0000000000000000 0000000000000000"
        // node results: ux, uy, exx 0.5, eyy 0.25, gxy 0.125, sxx 2, syy 1, sxy 0.25
        "0000000000000000 0000000000000000"
        "000000000000e03f 000000000000d03f 000000000000c03f"
        "0000000000000040 000000000000f03f 000000000000d03f"
        "000000000000e03f 0000000000000000"  // ux 0.5
        "000000000000e03f 000000000000d03f 000000000000c03f"
        "0000000000000040 000000000000f03f 000000000000d03f"
        "000000000000c03f 000000000000d03f"  // ux 0.125, uy 0.25
        "000000000000e03f 000000000000d03f 000000000000c03f"
        "0000000000000040 000000000000f03f 000000000000d03f"
        // point result: state 0 and thirteen zeros
        "00000000"
        "0000000000000000 0000000000000000 0000000000000000 0000000000000000"
        "0000000000000000 0000000000000000 0000000000000000 0000000000000000"
        "0000000000000000 0000000000000000 0000000000000000 0000000000000000"
        "0000000000000000";
    const std::string want = HexDigitsOnly(expected);
    ASSERT_EQ(want.size(), 2u * 540u);  // 64 + (16 + 60 + 24 + 48 + 28) + (192 + 108)
    const std::string got = Hex(ReadFile("triFEM.out"));
    std::size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    EXPECT_EQ(got, want) << "first difference at byte " << at / 2;
}
