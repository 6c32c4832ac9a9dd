// What the refiner accepts and refuses: malformed block meshes and refinement lists leave
// both output files as they were; the factor rules; the argument count.
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/RefineMeshFile.h"
#include "tests/refine/RefineFixtures.h"
#include "tests/support/TestSupport.h"
#include "tools/refine/Refiner.h"

namespace {

using quarn::RefineMeshFile;
using namespace quarn_test;

// A 2 x 2 grid of unit squares: nodes 1..9 row by row, node 5 in the middle.
RefineMeshFile Grid() { return BlockMesh(quarn_gen::RectangleMesh(2.0, 2.0, 2, 2)); }

const char* const kOldTem = "the mesh file of the step before\n";

// A refiner that hangs on bad input is stopped after 30 s, which fails the exit-code check.
RunResult RunRefine(const std::vector<std::string>& args) { return RunProgram(BinaryPath("refine"), args, 30); }

void WriteMesh(const RefineMeshFile& m, const std::string& path) {
    std::string error;
    ASSERT_TRUE(m.Write(path, error)) << error;
}

struct BadInput {
    const char* name;
    // Prepares B.msh and B.adp in the current folder (both valid before).
    std::function<void(RefineMeshFile& mesh, std::string& adp)> edit;
    // When given, what becomes of the bytes of B.msh; nothing at all removes the file.
    std::function<std::string(const std::string& bytes)> bytes;
    const char* file;   // the file the message must name
    const char* fault;  // a phrase of the message
};

TEST(RefineInput, MalformedFilesAreRefusedAndLeaveBothOutputs) {
    auto none = [](RefineMeshFile&, std::string&) {};
    auto mesh = [](std::function<void(RefineMeshFile&)> f) {
        return [f](RefineMeshFile& m, std::string&) { f(m); };
    };
    const std::vector<BadInput> cases = {
        {"missing mesh", none, [](const std::string&) { return std::string(); }, "B.msh", "cannot read"},
        {"truncated mesh", none, [](const std::string& b) { return b.substr(0, b.size() - 5); }, "B.msh",
         "more than the file holds"},
        {"mesh cut in its counts", none, [](const std::string& b) { return b.substr(0, 10); }, "B.msh",
         "before its three counts"},
        {"node count beyond the file", none,
         [](const std::string& b) {
             std::string c = b;
             c[0] = '\x40';
             c[1] = '\x42';
             c[2] = '\x0f';
             return c;
         },
         "B.msh", "too short"},
        {"cell node out of range", mesh([](RefineMeshFile& m) { m.cells[3].vertices[1] = 10; }), nullptr, "B.msh",
         "names node 10, outside 1..9"},
        {"loop node out of range", mesh([](RefineMeshFile& m) { m.loops[0].members[2].node = 0; }), nullptr, "B.msh",
         "names node 0, outside 1..9"},
        {"node numbered out of order", mesh([](RefineMeshFile& m) { m.nodes[4].number = 7; }), nullptr, "B.msh",
         "node record 5 has number 7"},
        {"NaN coordinate", mesh([](RefineMeshFile& m) { m.nodes[4].y = std::nan(""); }), nullptr, "B.msh",
         "not finite"},
        {"zero spacing", mesh([](RefineMeshFile& m) { m.nodes[2].spacing = 0.0; }), nullptr, "B.msh",
         "spacing must be positive"},
        {"zero-area cell", mesh([](RefineMeshFile& m) { m.cells[0] = {1, {1, 2, 3}}; }), nullptr, "B.msh",
         "zero area"},
        {"clockwise cell",
         mesh([](RefineMeshFile& m) { std::swap(m.cells[5].vertices[1], m.cells[5].vertices[2]); }), nullptr,
         "B.msh", "is clockwise"},
        {"repeated vertex", mesh([](RefineMeshFile& m) { m.cells[2].vertices[2] = m.cells[2].vertices[0]; }),
         nullptr, "B.msh", "repeats a vertex"},
        {"hanging node",
         mesh([](RefineMeshFile& m) {
             // The middle of cell 1's interior edge splits cell 1 only.
             const RefineMeshFile::CellRecord c = m.cells[0];
             auto at = [&](int j) { return m.nodes[static_cast<std::size_t>(c.vertices[j % 3] - 1)]; };
             int j = 0;
             while (at(j).x + at(j + 1).x == 0.0 || at(j).y + at(j + 1).y == 0.0) ++j;
             const int a = c.vertices[j], b = c.vertices[(j + 1) % 3], r = c.vertices[(j + 2) % 3];
             const double mx = 0.5 * (at(j).x + at(j + 1).x), my = 0.5 * (at(j).y + at(j + 1).y);
             m.nodes.push_back({10, mx, my, 0.3});
             m.cells[0] = {1, {a, 10, r}};
             m.cells.push_back({static_cast<int>(m.cells.size() + 1), {10, b, r}});
         }),
         nullptr, "B.msh", "not conforming"},
        {"loop too short", mesh([](RefineMeshFile& m) { m.loops[0].members.resize(2); }), nullptr, "B.msh",
         "at least 3"},
        {"list with a negative count", [](RefineMeshFile&, std::string& adp) { adp = "-1\n"; }, nullptr, "B.adp",
         "negative count -1"},
        {"list of more nodes than the mesh", [](RefineMeshFile&, std::string& adp) { adp = "10\n"; }, nullptr,
         "B.adp", "more than the mesh's 9"},
        {"list with an unknown node", [](RefineMeshFile&, std::string& adp) { adp = AdpText({{12, "0.5"}}); },
         nullptr, "B.adp", "names node 12, outside 1..9"},
        {"list with a non-number", [](RefineMeshFile&, std::string& adp) { adp = AdpText({{5, "half"}}); }, nullptr,
         "B.adp", "\"half\" is not a number"},
        {"list cut short", [](RefineMeshFile&, std::string& adp) { adp = "2\n5 0.5\n"; }, nullptr, "B.adp",
         "ends within entry 2"},
        // A NUL inside a number ended the conversion there: 0.5 was read and the rest unseen.
        {"list with a NUL inside a factor",
         [](RefineMeshFile&, std::string& adp) { adp = AdpText({{5, std::string("0.5\0002", 5)}}); }, nullptr, "B.adp",
         "the factor \"0.5\\x002\" is not a number"},
        {"list with a NUL inside a node",
         [](RefineMeshFile&, std::string& adp) { adp = AdpText({{5, "0.5"}}).replace(2, 1, std::string("5\0007", 3)); },
         nullptr, "B.adp", "the node \"5\\x007\" is not an integer"},
        {"missing list", [](RefineMeshFile&, std::string& adp) { adp.clear(); }, nullptr, "B.adp", "cannot open"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        RefineMeshFile m = Grid();
        std::string adp = AdpText({{5, "0.5"}});
        c.edit(m, adp);
        WriteMesh(m, "B.msh");
        if (c.bytes) {
            const std::string b = c.bytes(ReadFile("B.msh"));
            if (b.empty())
                std::filesystem::remove("B.msh");
            else
                WriteFile("B.msh", b);
        }
        if (!adp.empty()) WriteFile("B.adp", adp);
        WriteFile("t_1.tem", kOldTem);
        const bool hadMesh = FileExists("B.msh");
        const std::string before = hadMesh ? ReadFile("B.msh") : std::string();

        const RunResult r = RunRefine({"B.msh", "B.adp", "t_1.tem", "B.msh"});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(std::string("\"") + c.file + "\""), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.fault), std::string::npos) << r.output;
        EXPECT_EQ(ReadFile("t_1.tem"), kOldTem);
        EXPECT_EQ(FileExists("B.msh"), hadMesh);
        if (hadMesh) {
            EXPECT_EQ(ReadFile("B.msh"), before);
        }
        // Nothing else is left in the folder.
        int files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(".")) ++files;
        EXPECT_EQ(files, 1 + static_cast<int>(hadMesh) + static_cast<int>(!adp.empty()));
    }
}

// Only regular files are read: a named pipe held the refiner up for ever, a directory passed
// for a list without a count; both are refused naming the file, and the outputs stay.
TEST(RefineInput, InputsThatAreNotRegularFilesAreRefused) {
    const struct {
        const char* file;
        bool pipe;  // else a directory
        const char* message;
    } cases[] = {
        {"B.msh", false, "refine: \"B.msh\" is a directory, not a regular file\n"},
        {"B.msh", true, "refine: \"B.msh\" is a named pipe, not a regular file\n"},
        {"B.adp", false, "refine: \"B.adp\" is a directory, not a regular file\n"},
        {"B.adp", true, "refine: \"B.adp\" is a named pipe, not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.pipe ? " a named pipe" : " a directory"));
        ScopedTempDir dir;
        WriteMesh(Grid(), "B.msh");
        WriteFile("B.adp", AdpText({{5, "0.5"}}));
        WriteFile("t_1.tem", kOldTem);
        std::filesystem::remove(c.file);
        if (c.pipe) {
            ASSERT_EQ(mkfifo(c.file, 0600), 0);
        } else {
            std::filesystem::create_directory(c.file);
        }
        const RunResult r = RunRefine({"B.msh", "B.adp", "t_1.tem", "B.msh"});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(r.output, c.message);
        EXPECT_EQ(ReadFile("t_1.tem"), kOldTem);
    }
}

// A block mesh followed by 150 MB of zero bytes is read under a 450 MB cap (held once) and
// refused for its trailing bytes; under a 100 MB cap it cannot be held, and the zero device
// never ends: each a message and status 1, not an abort.
TEST(RefineInput, AMeshLargerThanTheMemoryIsAFailureOfItsOwn) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space cap";
    ScopedTempDir dir;
    WriteMesh(Grid(), "B.msh");
    const std::string mesh = ReadFile("B.msh");
    WriteFile("Big.msh", mesh + std::string(150u << 20, '\0'));
    std::filesystem::create_symlink("/dev/zero", "Zero.msh");
    WriteFile("B.adp", AdpText({{5, "0.5"}}));
    WriteFile("t_1.tem", kOldTem);
    constexpr unsigned long long kMiB = 1ULL << 20;
    const struct {
        const char* mesh;
        unsigned long long cap;
        const char* message;
    } cases[] = {
        {"Big.msh", 450 * kMiB, "refine: \"Big.msh\" goes on for 157286400 bytes after its last cell\n"},
        {"Big.msh", 100 * kMiB, "refine: \"Big.msh\" is too large for the memory\n"},
        {"Zero.msh", 450 * kMiB, "refine: \"Zero.msh\" is a character device, not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " under " + std::to_string(c.cap / kMiB) + " MiB");
        const RunResult r = RunProgram(BinaryPath("refine"), {c.mesh, "B.adp", "t_1.tem", c.mesh}, 60, c.cap);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(r.output, c.message);
        EXPECT_EQ(ReadFile("t_1.tem"), kOldTem);
    }
}

TEST(RefineInput, WrongArgumentCountPrintsUsage) {
    ScopedTempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"B.msh", "B.adp", "t_1.tem"}, {"B.msh", "B.adp", "t_1.tem", "B.msh", "x"}}) {
        const RunResult r = RunRefine(args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("Usage: refine"), std::string::npos) << r.output;
    }
}

TEST(RefineInput, CountZeroCopiesTheMesh) {
    ScopedTempDir dir;
    const RefineMeshFile m = BlockMesh(SquareWithHole());
    WriteMesh(m, "B.msh");
    const std::string before = ReadFile("B.msh");
    WriteFile("B.adp", AdpText({}));
    const RunResult r = RunRefine({"B.msh", "B.adp", "t_1.tem", "B.msh"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(ReadFile("B.msh"), before);
    EXPECT_EQ(ReadFile("t_1.tem"), quarn::refine::MeshText(m));
}

// Non-finite and non-positive factors halve the spacing, factors above 1 keep it, a node
// listed twice takes the smaller; the program takes all of them as written.
TEST(RefineInput, FactorRules) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double value;
        double effective;
    };
    const std::vector<Case> cases = {
        {"nan", std::nan(""), 0.5}, {"inf", inf, 0.5}, {"-inf", -inf, 0.5}, {"0", 0.0, 0.5},
        {"-2.5E-01", -0.25, 0.5},   {"2.5E-01", 0.25, 0.25}, {"1.0", 1.0, 1.0}, {"3", 3.0, 1.0},
    };
    const RefineMeshFile m = Grid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(quarn::refine::EffectiveFactor(c.value), c.effective);
        ScopedTempDir dir;
        WriteMesh(m, "B.msh");
        WriteFile("B.adp", AdpText({{5, c.text}, {9, "0.75"}, {9, c.text}}));
        const RunResult r = RunRefine({"B.msh", "B.adp", "t_1.tem", "B.msh"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        RefineMeshFile out;
        std::string error;
        ASSERT_TRUE(out.Read("B.msh", error)) << error;
        EXPECT_EQ(out.nodes[4].spacing, c.effective * m.nodes[4].spacing);
        EXPECT_EQ(out.nodes[8].spacing, std::min(0.75, c.effective) * m.nodes[8].spacing);
        EXPECT_EQ(out.nodes[0].spacing, m.nodes[0].spacing);
    }
}

// A factor so small that the spacing it gives underflows: the spacing stays positive, so the
// refiner takes its own output at the next step.
TEST(RefineInput, TinyFactorsKeepTheSpacingPositive) {
    ScopedTempDir dir;
    WriteMesh(Grid(), "B.msh");
    WriteFile("B.adp", AdpText({{5, "4.9406564584124654e-324"}, {1, "1e-300"}}));
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const RunResult r = RunRefine({"B.msh", "B.adp", "t.tem", "B.msh"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        RefineMeshFile out;
        std::string error;
        ASSERT_TRUE(out.Read("B.msh", error)) << error;
        for (const auto& n : out.nodes) EXPECT_GE(n.spacing, std::numeric_limits<double>::min()) << n.number;
    }
}

}  // namespace
