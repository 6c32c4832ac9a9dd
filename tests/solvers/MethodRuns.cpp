/*
 * Runs the solver programs in process on generated problems and measures what they give. RunMethod
 * and RunProgram write the problem as base.tem and base.in, then hand over to RunProgramOn.
 * RunProgramOn wraps the block-energy hook so that the unrounded energy lands in the MethodRun,
 * runs the solver with stdout captured, and masks its time stamps. It reads the result file only
 * on status 0. The check helpers compare energies across transformed copies or against finite
 * elements, and FieldError scores nodal displacements against a known field.
 */
#include "tests/solvers/MethodRuns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "solvers/smoothed/SmoothedPrograms.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/TestSupport.h"

namespace quarn_test {

// Method::kFiniteElements breaks out of the switch, as would any value the cases do not list, so
// both end at the finite-element program below.
quarn::SolverProgram MethodProgram(Method m) {
    switch (m) {
        case Method::kEdgeSmoothing: return quarn::EdgeSmoothedLinearProgram();
        case Method::kNodeSmoothing: return quarn::NodeSmoothedLinearProgram();
        case Method::kQuadraticPim: return quarn::QuadraticEdgeSmoothedProgram();
        case Method::kNodeQuadraticPim: return quarn::NodeSmoothedQuadraticProgram();
        case Method::kRadialPim: return quarn::RadialEdgeSmoothedProgram();
        case Method::kFiniteElements: break;
    }
    return quarn::FiniteElementProgram();
}

const char* MethodName(Method m) {
    switch (m) {
        case Method::kEdgeSmoothing: return "ES";
        case Method::kNodeSmoothing: return "NS";
        case Method::kQuadraticPim: return "ESPIM";
        case Method::kNodeQuadraticPim: return "NSPIM";
        case Method::kRadialPim: return "ESRPIM";
        case Method::kFiniteElements: break;
    }
    return "FEM";
}

MethodRun RunMethod(Method m, const quarn_gen::Problem& p, const std::string& base) {
    return RunProgram(MethodProgram(m), p, base);
}

MethodRun RunProgram(quarn::SolverProgram program, const quarn_gen::Problem& p, const std::string& base) {
    if (!quarn_gen::WriteProblem(p, base)) {
        ADD_FAILURE() << "cannot write " << base;
        // The default MethodRun has status -1, so a problem that could not be written never counts
        // as a successful run.
        return MethodRun();
    }
    return RunProgramOn(std::move(program), base);
}

MethodRun RunMethodOn(Method m, const std::string& base) { return RunProgramOn(MethodProgram(m), base); }

MethodRun RunProgramOn(quarn::SolverProgram program, const std::string& base) {
    MethodRun run;
    // The energy as the run computes it, before the console rounds it.
    program.blockEnergy = [inner = program.blockEnergy, &run](const quarn::BlockAnalysis& b) {
        run.energy = inner ? inner(b) : b.BlockEnergy();
        return run.energy;
    };
    std::string argument = base + ".in", name = "solver";
    // Arguments laid out as main would get them: a program name, the .in path and a closing null,
    // with argc 2 below.
    std::vector<char*> argv{name.data(), argument.data(), nullptr};
    testing::internal::CaptureStdout();
    run.status = quarn::SolverRun(program, [] {}).Run(2, argv.data());
    run.transcript = MaskTimeStamps(testing::internal::GetCapturedStdout());
    // On a failed run, result stays empty.
    if (run.status == 0) run.result = ReadResultFile(base + program.resultSuffix);
    return run;
}

double ConstantStrainError(const quarn_gen::Problem& p, const MethodRun& run) {
    return FieldError(p, run, quarn_gen::ConstantStrainDisplacement);
}

void ExpectTheSameEnergyTransformed(Method m, const quarn_gen::Problem& p, double tolerance) {
    ExpectTheSameEnergy(
        p, SixTransforms(p, 3),
        [m](const quarn_gen::Problem& q) {
            const MethodRun run = RunMethod(m, q, "transformed");
            EXPECT_EQ(run.status, 0) << run.transcript;
            return run.energy;
        },
        tolerance);
}

void ExpectSofterThanFiniteElements(Method m, const quarn_gen::Problem& p, double most) {
    const MethodRun fem = RunMethod(Method::kFiniteElements, p, "fem");
    const MethodRun run = RunMethod(m, p, "softer");
    ASSERT_EQ(fem.status, 0) << fem.transcript;
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(run.transcript.find("Warning"), std::string::npos) << run.transcript;
    // With most = 1.2, for example, the method may be up to 20 % softer than the finite elements,
    // but no stiffer.
    EXPECT_GT(run.energy, fem.energy);
    EXPECT_LT(run.energy, most * fem.energy);
}

double FieldError(const quarn_gen::Problem& p, const MethodRun& run, void (*field)(double, double, double&, double&)) {
    double worst = 0.0, largest = 0.0;
    for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i) {
        double ux = 0.0, uy = 0.0;
        field(p.mesh.nodes[i][0], p.mesh.nodes[i][1], ux, uy);
        // Step 0's results, indexed in mesh node order; at() throws if the file holds fewer steps
        // or nodes.
        const auto& r = run.result.nodeResults.at(0).at(i);
        worst = std::max(worst, std::hypot(r[0] - ux, r[1] - uy));
        largest = std::max(largest, std::hypot(ux, uy));
    }
    // Relative to the largest exact displacement: a worst miss of 0.002 against a largest 0.1
    // gives 0.02.
    return worst / largest;
}

}  // namespace quarn_test
