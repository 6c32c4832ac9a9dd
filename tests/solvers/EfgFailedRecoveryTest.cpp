// A recovery that fails after a good solve stops the element-free Galerkin programs with its
// own reason alone: the system was solved, so nothing about a singular stiffness follows.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "kernel/AdaptiveLoop.h"
#include "kernel/BinaryIO.h"
#include "solvers/efg/EfgPrograms.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// The program with its shape values damaged once the block is prepared: the first value of
// the first integration point's record, which only the recovery reads.
quarn::SolverProgram DamagingTheShapeValues(quarn::SolverProgram program, quarn::AdaptiveRules rules) {
    rules.prepare = [inner = rules.prepare](quarn::BlockAnalysis& block) {
        if (!inner(block)) return false;
        std::FILE* f = std::fopen("Block1.fi", "r+b");
        if (!f) return false;
        unsigned char bytes[8];
        quarn::PutDouble(bytes, 5.0);
        const bool written = std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
        return std::fclose(f) == 0 && written;
    };
    program.analyse = quarn::AdaptiveAnalysis(rules);
    return program;
}

}  // namespace

TEST(EfgFailedRecovery, ARefusedShapeCacheIsTheOnlyReasonGiven) {
    const struct {
        const char* name;
        quarn::SolverProgram program;
        quarn::AdaptiveRules rules;
    } programs[] = {
        {"QuarnAppEFGold", quarn::BucketEfgProgram(), quarn::BucketEfgAdaptiveRules()},
        {"QuarnAppEFGNew", quarn::CandidateEfgProgram(), quarn::CandidateEfgAdaptiveRules()},
    };
    Problem p;
    p.mesh = RectangleMesh(2.0, 1.0, 4, 2);
    p.analysis.fixedLines.push_back({3, {{10, 3, 0.0, 0.0}, {5, 3, 0.0, 0.0}, {0, 3, 0.0, 0.0}}});
    p.analysis.loadLines.push_back({{4, 1.0, 0.0}, {9, 1.0, 0.0}, {14, 1.0, 0.0}});
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        ScopedTempDir dir;
        const MethodRun run = RunProgram(DamagingTheShapeValues(program.program, program.rules), p, "plate");
        EXPECT_EQ(run.status, 1) << run.transcript;
        EXPECT_NE(run.transcript.find("Error: the shape-function cache \"Block1.fi\" is corrupt: its record of "
                                      "integration point 1 holds no shape functions of that point.\n"),
                  std::string::npos)
            << run.transcript;
        EXPECT_EQ(run.transcript.find("singular"), std::string::npos) << run.transcript;
        EXPECT_EQ(run.transcript.find("Error: the stiffness matrix"), std::string::npos) << run.transcript;
        EXPECT_FALSE(FileExists("plate.out"));
        EXPECT_FALSE(FileExists("plate.msg"));
    }
}
