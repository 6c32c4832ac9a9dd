// The inputs that the point-interpolation programs (QuarnAppESPIM, QuarnAppNSPIM,
// QuarnAppESRPIM) refuse, run in process: the message, the exit status, no result left
// behind, and one console pause at the end of the run, never more.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/SolverEntry.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    int pauses = 0;
    std::string transcript;  // time stamps masked
};

Outcome RunInProcess(const quarn::SolverProgram& program, const std::vector<std::string>& arguments) {
    Outcome o;
    std::vector<std::string> words{"solver"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    o.status = quarn::SolverRun(program, [&o] { ++o.pauses; }).Run(static_cast<int>(words.size()), argv.data());
    o.transcript = MaskTimeStamps(testing::internal::GetCapturedStdout());
    return o;
}

const char* const kCacheSuffixes[] = {".dm", ".dfx", ".dfy"};

// The program's recovery, after `meddle` has had its way with the block's derivative cache.
quarn::SolverProgram MeddlingWithTheCache(Method m, std::function<void()> meddle) {
    quarn::SolverProgram program = MethodProgram(m);
    program.writeMessageFile = [inner = program.writeMessageFile, meddle](quarn::BlockAnalysis& b) {
        meddle();
        return inner(b);
    };
    return program;
}

}  // namespace

TEST(PimPrograms, RefuseMalformedInputWithAMessage) {
    ScopedTempDir dir;
    const Problem good = Cantilever(2);
    ASSERT_TRUE(WriteProblem(good, "good"));
    Problem rubber = good;
    rubber.analysis.material = "Rubber Hyperelastic 1.0e3 0.45 1.0";
    ASSERT_TRUE(WriteProblem(rubber, "rubber"));
    Problem loose = good;
    loose.analysis.fixedNodes.clear();
    loose.analysis.fixedLines.clear();
    ASSERT_TRUE(WriteProblem(loose, "loose"));
    ASSERT_TRUE(WriteProblem(good, "two"));
    std::string mesh = ReadFile("two.tem");
    mesh.replace(mesh.size() - 2, 2, "2\nA 1 1 1 0\n1\n1\nB 1 1 1 0\n2\n2\n");
    WriteFile("two.tem", mesh);

    // The derivative cache of the radial program on the same mesh: other support lists,
    // other records.
    ASSERT_EQ(RunMethod(Method::kRadialPim, good, "radial").status, 0);
    for (const char* s : kCacheSuffixes) fs::copy_file(std::string("Block1") + s, std::string("radial") + s);
    const auto cutShort = [] {
        fs::resize_file("Block1.dfx", fs::file_size("Block1.dfx") / 2 + 3);
    };
    const auto replaced = [] {
        for (const char* s : kCacheSuffixes)
            fs::copy_file(std::string("radial") + s, std::string("Block1") + s, fs::copy_options::overwrite_existing);
    };

    const std::vector<Method> all = {Method::kQuadraticPim, Method::kNodeQuadraticPim, Method::kRadialPim};
    const struct {
        const char* name;
        std::vector<Method> methods;
        std::vector<std::string> args;
        std::function<void()> meddle;
        int status;
        std::vector<std::string> messages;
    } cases[] = {
        {"no argument", all, {}, nullptr, 2, {"Error: No input datafile.\nUsage: quarn datafile\n"}},
        // The argument follows the message as it was given, without a newline.
        {"missing file", all, {"missing.in"}, nullptr, 1,
         {"Error: cannot open the mesh file \"missing.tem\".\n", "Please input the correct file!\nmissing.in"}},
        {"unknown material model", all, {"rubber.in"}, nullptr, 1, {"Material model can not be recognized.\n"}},
        {"no supports", all, {"loose.in"}, nullptr, 1, {"Error: the model can move as a rigid body"}},
        {"two blocks", all, {"two.in"}, nullptr, 1, {"has 2 blocks; the solvers analyse one-block models.\n"}},
        {"cache cut short before the recovery", {Method::kQuadraticPim, Method::kRadialPim}, {"good.in"}, cutShort,
         1, {"Error: the smoothed-derivative cache \"Block1.dfx\" ends within the record of edge domain "}},
        {"cache replaced by another program's", {Method::kQuadraticPim}, {"good.in"}, replaced, 1,
         {"Error: the smoothed-derivative cache \"Block1.dm\" does not hold the nodes of edge domain ",
          "another run may have replaced it, or it is corrupt.\n"}},
    };
    for (const auto& c : cases) {
        for (Method m : c.methods) {
            SCOPED_TRACE(std::string(c.name) + ", " + MethodName(m));
            const quarn::SolverProgram program = c.meddle ? MeddlingWithTheCache(m, c.meddle) : MethodProgram(m);
            const Outcome o = RunInProcess(program, c.args);
            EXPECT_EQ(o.status, c.status) << o.transcript;
            for (const std::string& message : c.messages)
                EXPECT_NE(o.transcript.find(message), std::string::npos) << o.transcript;
            // The console's pause, once, at the end (it waits only for a terminal).
            EXPECT_EQ(o.pauses, 1);
            EXPECT_EQ(o.transcript.find(" Block energy: "), std::string::npos) << o.transcript;
            if (!c.args.empty()) {
                const std::string base = c.args[0].substr(0, c.args[0].size() - 3);
                EXPECT_FALSE(FileExists(base + program.resultSuffix));
                EXPECT_FALSE(FileExists(base + ".msg"));
            }
        }
    }
    // The same folder and input go on to run cleanly.
    for (Method m : all) EXPECT_EQ(RunMethod(m, good, "good").status, 0) << MethodName(m);
}
