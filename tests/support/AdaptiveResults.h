// The adaptive programs seen from outside: run with a chosen refiner, their result file taken
// apart step by step, their text mesh files and their console's stop lines.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace quarn_test {

// One result block: 8 doubles a node; a point's state and its 13 doubles (displacements,
// strains, stresses, back stresses, equivalent plastic strain, yield radius).
struct StoredBlock {
    std::vector<std::array<double, 8>> nodes;
    std::vector<int> pointStates;
    std::vector<std::array<double, 13>> points;
};
constexpr std::size_t kPlasticStrainField = 11;

// Bytes of the result file's header, of one step's result block and of a whole step (its
// counts, mesh records and result block).
constexpr std::size_t kResultHeaderBytes = 64;
std::size_t BlockBytes(const struct Step& s);
std::size_t StepBytes(const struct Step& s);

// One refinement step of the result file.
struct Step {
    int nodes = 0, cells = 0, segments = 0, points = 0;
    std::vector<std::array<double, 2>> xy;
    std::vector<std::array<int, 3>> cellNodes;
    std::vector<std::array<double, 2>> pointXy;
    std::vector<std::array<double, 8>> nodeResults;
    StoredBlock results;
    std::size_t offset = 0;  // of its counts
};

// The adaptive result file: the count at byte 20, then exactly that many steps; after them
// the count at byte 24 of load increments, each a result block of the last step's nodes and
// points.
struct AdaptiveResults {
    bool valid = false;
    std::string fault;
    int count = 0;
    int increments = 0;
    std::vector<Step> steps;
    std::vector<StoredBlock> incrementBlocks;
    std::size_t size = 0;
};

AdaptiveResults ReadAdaptiveResults(const std::string& path);

// The nodes and cells (0-based) of a text mesh file.
Step ReadMeshText(const std::string& path);

// The lines after "Refinement process is stopped ", up to the line "Ending Time: ".
std::string StopLinesOf(const std::string& console);

// How many passes the console announced.
int StepLines(const std::string& console);

// The number printed right after the first `label` in a console ("Block energy: "); -1 when
// the label is missing.
double FirstFigure(const std::string& console, const std::string& label);

// The strain energy of a stored pass of the element-free Galerkin programs: half of stress
// times strain over the three equal-weight points of every cell.
double StrainEnergy(const Step& s);

struct AdaptiveRunResult {
    RunResult result;
    std::string console;  // time stamps masked
};

// Runs the program of this tree named `program` on `argument` in the current folder with
// empty standard input. `refinerMode` is a mode of the test refiner, which then records its
// arguments in "refiner-called", or "stand-in" for the suite's own refiner.
AdaptiveRunResult RunAdaptive(const std::string& program, const std::string& argument, const std::string& refinerMode,
                              int timeoutSeconds = 120);

// The first pass of an element-free Galerkin program on `in` (base.in, whose result file is
// base.out) in the current folder, run with the test refiner's mode "none": the refiner
// leaves no mesh, so the run ends after that pass with status 1 and the pass stays stored as
// the result file's one step. A run that ends otherwise adds a failure to the test and gives
// an empty step. `console`, when given, receives the console.
Step RunFirstPass(const std::string& program, const std::string& in, std::string* console = nullptr);

}  // namespace quarn_test
