// Runs the finite-element program and the two linear smoothed-domain programs in process on
// the same generated problem, for comparing their results with each other and with exact
// solutions.
#pragma once

#include <string>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/ResultFileReader.h"

namespace quarn_test {

enum class Method { kFiniteElements, kEdgeSmoothing, kNodeSmoothing };
const char* MethodName(Method m);

struct MethodRun {
    int status = -1;
    std::string transcript;  // the console, time stamps masked
    double energy = 0.0;     // the block energy as computed, not as printed
    ResultFile result;       // read when the run succeeded
};

// Writes the problem as base.tem / base.in in the current folder and runs the method's
// program on base.in, its pauses passed over.
MethodRun RunMethod(Method m, const quarn_gen::Problem& p, const std::string& base);

}  // namespace quarn_test
