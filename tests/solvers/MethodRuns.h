// Runs the finite-element program and the smoothed-domain programs in process on the same
// generated problem, for comparing their results with each other and with exact solutions.
#pragma once

#include <string>

#include "kernel/SolverEntry.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/ResultFileReader.h"

namespace quarn_test {

enum class Method {
    kFiniteElements,
    kEdgeSmoothing,
    kNodeSmoothing,
    kQuadraticPim,      // QuarnAppESPIM
    kNodeQuadraticPim,  // QuarnAppNSPIM
    kRadialPim,         // QuarnAppESRPIM
};
const char* MethodName(Method m);

struct MethodRun {
    int status = -1;
    std::string transcript;  // the console, time stamps masked
    double energy = 0.0;     // the block energy as computed, not as printed
    ResultFile result;       // read when the run succeeded
};

// The program description that the method's main() runs.
quarn::SolverProgram MethodProgram(Method m);

// Writes the problem as base.tem / base.in in the current folder and runs the method's
// program on base.in, its pauses passed over.
MethodRun RunMethod(Method m, const quarn_gen::Problem& p, const std::string& base);
// The same with a program description of the caller's (a method's, its hooks wrapped).
MethodRun RunProgram(quarn::SolverProgram program, const quarn_gen::Problem& p, const std::string& base);
// Runs the method's program, or the caller's description, on base.in as it lies in the
// current folder (with the mesh it names, base.tem or the last mesh of an earlier adaptive
// run).
MethodRun RunMethodOn(Method m, const std::string& base);
MethodRun RunProgramOn(quarn::SolverProgram program, const std::string& base);

// Solves p with QuarnAppFEM and with the method m (in the current folder): both end with
// status 0, m with no warning, and m's energy lies above QuarnAppFEM's, whose triangles are
// the stiffer, by less than `most` times it.
void ExpectSofterThanFiniteElements(Method m, const quarn_gen::Problem& p, double most);

// The method's energy of p turned by 30 and 90 degrees, mirrored, renumbered and rescaled
// (SixTransforms) is the drawn one's to `tolerance`, every run ending with status 0.
void ExpectTheSameEnergyTransformed(Method m, const quarn_gen::Problem& p, double tolerance);

// The largest nodal error of a run of the constant-strain bar (quarn_gen::ConstantStrainBar,
// in problem `p`) against quarn_gen::ConstantStrainDisplacement, over the largest displacement.
double ConstantStrainError(const quarn_gen::Problem& p, const MethodRun& run);
// The same against any linear field: its displacement at (x, y).
double FieldError(const quarn_gen::Problem& p, const MethodRun& run, void (*field)(double, double, double&, double&));

}  // namespace quarn_test
