#include "solvers/smoothed/EdgeSmoothedModel.h"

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

int EdgeSmoothedModel::ReadInput() {
    // The place of the adaptive parameter file (base name + ".pa"), which the refinement
    // loop reads before the mesh at every step; a single pass keeps the settings as built.
    return SmoothedModel::ReadInput();
}

}  // namespace quarn
