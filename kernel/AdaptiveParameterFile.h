// The adaptive-parameter file (".pa" beside the project): six lines that steer the
// refinement loop of the adaptive edge-smoothed solver. The modeller writes it, the solver
// reads it at every refinement step; both go through this one writer and reader.
#pragma once

#include <string>
#include <vector>

namespace quarn {

// The six values in file order; the defaults are what the modeller proposes.
struct AdaptiveParameters {
    double RefineFraction = 0.1;      // share of the nodes refined per step, 0 < f < 1
    int ScalingUpdateMode = 0;        // 0 error indicator, 1 uniform value, 2 element area
    double ScalingUpdateValue = 0.5;  // the uniform value, 0 to 1
    double UnrefinementScaling = 1.0; // 0 to 1
    double AllowableError = 0.07;     // the global error that stops the loop, > 0
    int MaxRefinementSteps = 5;       // >= 1
};

// The range each value must lie in; the reader and the modeller's dialog share them.
bool ValidRefineFraction(double value);
bool ValidScalingUpdateMode(int value);
bool ValidScalingValue(double value);  // the scaling update value and unrefinement scaling
bool ValidAllowableError(double value);
bool ValidRefinementSteps(int value);

// base + ".pa"; no length limit.
std::string AdaptiveParameterFileName(const std::string& base);

// One value as the file holds it: "%lf" (six decimals) where that reads back to the same
// bits, else the shortest text that does, so 1e-7 is never written as 0.000000.
std::string AdaptiveParameterNumber(double value);

// The file's text: six lines, each ending in a line feed.
std::string AdaptiveParameterText(const AdaptiveParameters& values);

// Writes the file through a temporary file in the same folder that is renamed over it, so
// a failed write leaves the old file as it was. Empty on success, else a message that names
// the file and the reason.
std::string WriteAdaptiveParameterFile(const std::string& path, const AdaptiveParameters& values);

// Whose ranges a reading applies. kDialog: the dialog's ranges; a line that is missing or
// bad keeps its value and is named in `problems`. kSolver: what the refinement loop can run
// with (a fraction from 0 to 1, a mode 0 to 2, positive finite scalings, a finite error of at
// least 0, any whole number of steps); missing trailing lines keep their values silently,
// every present line that breaks its range is a problem, and the solver stops on it.
enum class AdaptiveParameterRules { kDialog, kSolver };

struct AdaptiveParameterRead {
    bool found = false;                 // the file exists
    std::string error;                  // it exists but could not be read
    std::vector<std::string> problems;  // one per value kept: "<file>, line N: ..."
};

// Reads the six lines into `values`. A line that holds something other than one number of
// its kind, or a number out of range, keeps the value `values` had, and is named in
// `problems`; so is a missing line under the dialog's rules. Lines may end in a line feed or
// a carriage return and line feed.
AdaptiveParameterRead ReadAdaptiveParameterFile(
    const std::string& path, AdaptiveParameters& values,
    AdaptiveParameterRules rules = AdaptiveParameterRules::kDialog);
// The same over text already read; `name` names the file in the problems.
std::vector<std::string> ParseAdaptiveParameters(
    const std::string& text, const std::string& name, AdaptiveParameters& values,
    AdaptiveParameterRules rules = AdaptiveParameterRules::kDialog);

}  // namespace quarn
