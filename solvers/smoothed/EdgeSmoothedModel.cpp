#include "solvers/smoothed/EdgeSmoothedModel.h"

#include <string>

#include "kernel/AdaptiveParameterFile.h"
#include "kernel/Reporter.h"

namespace quarn {

EdgeSmoothedModel::EdgeSmoothedModel() {
    IndicatorMode = 2;
    AllowableError = 0.02;
    RefineFraction = 0.1;
    InitialNodeFactor = 3.0;
    RefinementStep = 0;
    MaxRefinementSteps = 4;
    // Without a parameter file the modeller's proposals hold: the error ratios listed and
    // the refiner's spacing unscaled.
    ScalingUpdateMode = 0;
    UnrefinementScaling = 1.0;
    ScalingUpdateValue = 0.5;
    // One result file and one log name for all refinement steps: base + ".out", ".log".
    Output.SetSuffixes(".out", ".log");
}

bool EdgeSmoothedModel::ReadAdaptiveParameters() {
    // Lines the file does not hold keep what the model has, so that a short file changes
    // only its own values, at the first step as at every later one.
    AdaptiveParameters values;
    values.RefineFraction = RefineFraction;
    values.ScalingUpdateMode = ScalingUpdateMode;
    values.ScalingUpdateValue = ScalingUpdateValue;
    values.UnrefinementScaling = UnrefinementScaling;
    values.AllowableError = AllowableError;
    values.MaxRefinementSteps = MaxRefinementSteps;
    const std::string name = AdaptiveParameterFileName(FileNames[kBaseName]);
    const AdaptiveParameterRead read = ReadAdaptiveParameterFile(name, values, AdaptiveParameterRules::kSolver);
    if (!read.found) return true;
    if (!read.error.empty()) {
        Reportf("Error: %s.\n", read.error.c_str());
        return false;
    }
    if (!read.problems.empty()) {
        for (const std::string& problem : read.problems) Reportf("Error: %s\n", problem.c_str());
        return false;
    }
    RefineFraction = values.RefineFraction;
    ScalingUpdateMode = values.ScalingUpdateMode;
    ScalingUpdateValue = values.ScalingUpdateValue;
    UnrefinementScaling = values.UnrefinementScaling;
    AllowableError = values.AllowableError;
    MaxRefinementSteps = values.MaxRefinementSteps;
    return true;
}

int EdgeSmoothedModel::ReadInput() {
    // The parameters first, at every step, so that a file changed while the loop runs
    // steers the next step.
    if (!ReadAdaptiveParameters()) return 0;
    return SmoothedModel::ReadInput();
}

}  // namespace quarn
