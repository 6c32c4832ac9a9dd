// What the tests of the adaptive solver programs share: running a program with a chosen
// refiner, reading its result file step by step, and picking its console apart.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace quarn_test {

// Sets an environment variable for the lifetime of the object, restoring what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

// One refinement step of the result file.
struct Step {
    int nodes = 0, cells = 0, segments = 0, points = 0;
    std::vector<std::array<double, 2>> xy;
    std::vector<std::array<int, 3>> cellNodes;
    std::vector<std::array<double, 8>> nodeResults;
};

// Bytes of one step in the result file: its counts, mesh records and result records.
long StepBytes(int nodes, int cells, int segments, int points);
// Bytes of the result file's header.
constexpr long kResultHeaderBytes = 64;

// The adaptive result file: the count at byte 20, then exactly that many steps.
struct AdaptiveResults {
    bool valid = false;
    std::string fault;
    int count = 0;
    std::vector<Step> steps;
};
AdaptiveResults ReadAdaptiveResults(const std::string& path);

// The nodes and cells of a text mesh file.
Step ReadMeshText(const std::string& path);

struct AdaptiveRunResult {
    RunResult result;
    std::string console;  // time stamps masked
};

// Runs `program` on `argument` in the current directory. `refinerMode` is the test
// refiner's mode, or "stand-in" for the suite's own refiner; the test refiner writes its
// arguments to "refiner-called" whenever it runs.
AdaptiveRunResult RunAdaptive(const std::string& program, const std::string& argument, const std::string& refinerMode);

// How many passes the console announced ("Refinement step: ").
int StepLines(const std::string& console);

}  // namespace quarn_test
