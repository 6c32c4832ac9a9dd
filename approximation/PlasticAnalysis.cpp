#include "approximation/PlasticAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kernel/AnalysisModel.h"
#include "kernel/BinaryIO.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"

namespace quarn {

// --- load steps -------------------------------------------------------------------------

double LoadStepControl::NextStep(int i) {
    nominal_ = i == 0 ? 0.99 * firstYieldFactor_ : i == 1 ? 0.2 * firstYieldFactor_ : 0.1;
    const double step = std::min(nominal_, 1.0 - cumulative_);
    cumulative_ += step;
    if (std::fabs(1.0 - cumulative_) < kEndTolerance) cumulative_ = 1.0;
    step_ = step;
    return step;
}

// --- the analysis -----------------------------------------------------------------------

bool PlasticAnalysis::SetUp(BlockAnalysis* block) {
    block_ = block;
    equationCount_ = block->Skyline.EquationCount();
    rightHandSide_.assign(static_cast<std::size_t>(equationCount_), 0.0);
    incrementDisplacement_.assign(rightHandSide_.size(), 0.0);
    residual_.assign(rightHandSide_.size(), 0.0);
    control_.Reset();
    stepFactor_ = 1.0;
    records_ = 0;
    failure_.clear();
    // Nodal values come from the three points of each cell, point j nearest vertex j.
    bool ordered = block->GaussPointCount == 3 * block->CellCount;
    for (int c = 0; ordered && c < block->CellCount; ++c)
        for (int j = 0; j < 3; ++j)
            if (block->GetGaussPoint(3 * c + j)->cell != block->GetCell(c)->number) ordered = false;
    if (!ordered)
        Reportf("Error: the plastic analysis of block %s needs three integration points in every cell, in cell "
                "order.\n",
                block->Name.c_str());
    return ordered;
}

double PlasticAnalysis::FirstYieldFactor() const {
    double a = 1.0;
    for (int k = 0; k < block_->GaussPointCount; ++k) {
        const GaussPoint& p = *block_->GetGaussPoint(k);
        const BlockMaterial& m = *block_->GetMaterial(p.material);
        if (!m.IsPlastic()) continue;
        const double se = p.EquivalentStress();
        if (se > 0.0 && a > m.YieldStress(0.0) / se) a = m.YieldStress(0.0) / se;
    }
    return a;
}

bool PlasticAnalysis::WriteResults() {
    AnalysisModel& model = *block_->GetModel();
    return model.WriteNodeResults() >= 0 && model.WriteGaussPointResults() >= 0;
}

bool PlasticAnalysis::WriteIncrementCount(int n) {
    AnalysisModel& model = *block_->GetModel();
    std::FILE* f = model.Output.GetOutFile();
    if (!f) return false;
    unsigned char bytes[4];
    PutInt32(bytes, n);
    const bool ok = std::fseek(f, model.MagicLength + 4, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, f) == 4 &&
                    std::fflush(f) == 0;
    model.Output.SeekOutMark();
    return ok;
}

bool PlasticAnalysis::WriteRecord(int count) {
    // The displacements written are the field at the nodes; the iterations go on with the
    // parameters.
    if (!block_->WithFieldDisplacements([this] { return block_->WriteMsgFile() && WriteResults(); }) ||
        !WriteIncrementCount(count)) {
        Reportf("Error: cannot write the results of load step %d.\n", count);
        return false;
    }
    records_ = count;
    return true;
}

bool PlasticAnalysis::RunPlastic() {
    BlockAnalysis& b = *block_;
    // The elastic solution for the full load.
    rightHandSide_ = b.Force;
    solver_.Init(b.Skyline, rightHandSide_.data());
    if (!solver_.Solve()) {
        Reportf("Plastic analysis stopped at increment 0: the stiffness has a zero pivot in equation %d; load "
                "factor 0 reached.\n",
                solver_.FailedEquation());
        return false;
    }
    b.AddNodalDisplacements(rightHandSide_);
    if (!b.PointStressFromCache()) return false;

    // The first step, to just below first yield, scales the elastic solution.
    control_.SetFirstYieldFactor(FirstYieldFactor());
    stepFactor_ = control_.NextStep(0);
    for (int k = 0; k < b.GetNodeCount(); ++k) {
        Node* n = b.GetNode(k);
        n->ux *= stepFactor_;
        n->uy *= stepFactor_;
    }
    if (!b.PointStressFromCache() || !b.NodalStressFromShape() || !WriteRecord(1)) return false;

    for (int i = 1; !control_.FullLoadReached(); ++i) {
        const double reached = control_.CumulativeFactor();
        stepFactor_ = control_.NextStep(i);
        for (std::size_t e = 0; e < rightHandSide_.size(); ++e) rightHandSide_[e] = b.Force[e] * stepFactor_;
        if (!IterateIncrement(i)) {
            Reportf("Plastic analysis stopped at increment %d: %s; load factor %g reached.\n", i, failure_.c_str(),
                    reached);
            return false;
        }
        b.ClearNodalResults();
        b.ExtrapolateToNodes();
        if (!WriteRecord(i + 1)) return false;
    }
    return true;
}

bool PlasticAnalysis::FormTangent() {
    BlockAnalysis& b = *block_;
    b.ClearStiffness();
    b.RestorePenaltyTerms();
    if (!b.AssembleStiffnessFromCache()) {
        failure_ = "the shape-function cache cannot be read";
        return false;
    }
    solver_.Init(b.Skyline, rightHandSide_.data());
    if (!solver_.Factorize()) {
        failure_ = "the tangent stiffness is singular (zero pivot in equation " +
                   std::to_string(solver_.FailedEquation()) + ")";
        return false;
    }
    return true;
}

bool PlasticAnalysis::IterateIncrement(int increment) {
    BlockAnalysis& b = *block_;
    failure_.clear();
    // Every iteration takes the points from the state the increment found them in, with the
    // whole displacement of the increment so far, so a correction that overshoots leaves no
    // plastic strain behind. The first tangent is that state's: D_ep at the points that
    // yielded in the increment before (on their surface, the continuum tangent), D elsewhere.
    start_.resize(static_cast<std::size_t>(b.GaussPointCount));
    for (int k = 0; k < b.GaussPointCount; ++k) {
        GaussPoint& p = *b.GetGaussPoint(k);
        p.plasticMultiplier = 0.0;
        start_[static_cast<std::size_t>(k)] = p;
    }
    if (!FormTangent()) return false;

    double s = 0.0;
    for (double f : rightHandSide_) s += f * f;
    // The residual cannot fall below a small fraction of the whole load, so a last step cut
    // short to end at the full load is measured against the step the rule gave: against
    // its own small load the error could stay above the tolerance for good.
    const double cut = control_.CurrentStep(), nominal = control_.NominalStep();
    if (cut > 0.0 && cut < nominal) s *= (nominal / cut) * (nominal / cut);
    std::fill(incrementDisplacement_.begin(), incrementDisplacement_.end(), 0.0);
    double error = 1.0, least = HUGE_VAL;
    int iteration = 0;
    bool converged = false;
    while (!converged) {
        const double r = Iterate();
        ++iteration;
        error = s > 0.0 ? r / std::sqrt(s) : r;
        // A residual at its rounding floor is as balanced as the arithmetic can make it.
        converged = error <= tolerance_ || r <= roundingFloor_;
        Reportf("Increment: %d, Iteration: %d, Factor: %13.4E, Error: %-13.4E, Tolerance: %-13.4E\n", increment,
                iteration, stepFactor_, error, tolerance_);
        if (!std::isfinite(error)) {
            failure_ = "the residual is not finite";
            return false;
        }
        if (iteration >= kMaxIterations) break;
        // Kept for the whole increment, the first tangent lets the plastic zone that spreads
        // within a large increment near the limit load answer with its elastic stiffness, and
        // the error then falls by a few per cent an iteration. Formed again from the state
        // each iteration returned, it is the derivative of the update, and the error falls
        // quadratically. It is formed again only from a state better than any before it in
        // the increment: an error that stalls at the rounding of the residual, or a state past
        // the limit load, then costs a substitution an iteration, not a factorisation.
        if (!converged && error < least) {
            least = error;
            if (!FormTangent()) return false;
        }
    }
    if (!converged) {
        failure_ = "no convergence in " + std::to_string(kMaxIterations) + " iterations";
        return false;
    }
    return true;
}

double PlasticAnalysis::Iterate() {
    BlockAnalysis& b = *block_;
    solver_.SetRightHandSide(rightHandSide_.data());
    solver_.Resolve();
    for (std::size_t e = 0; e < rightHandSide_.size(); ++e) incrementDisplacement_[e] += rightHandSide_[e];
    b.AddNodalDisplacements(rightHandSide_);
    if (!b.UpdateStressPoints(start_, incrementDisplacement_, residual_)) return std::nan("");
    external_.resize(b.Force.size());
    const double factor = control_.CumulativeFactor();
    for (std::size_t e = 0; e < external_.size(); ++e) external_[e] = b.Force[e] * factor;
    const double r = b.Residual(external_, residual_);
    // The penalty forces are 1e5 times the stiffness times displacements that nearly cancel
    // the prescribed values, so the residual's rounding is that of those terms, far above
    // the tolerance times the load on a fine mesh: there it stalls at about a third of it.
    roundingFloor_ = 8.0 * std::numeric_limits<double>::epsilon() * b.PenaltyForceScale(external_);
    rightHandSide_.swap(residual_);  // the residual is the next right-hand side; its old buffer is refilled
    return r;
}

// --- the follow-on of the programs --------------------------------------------------------

bool RunPlasticFollowOn(AnalysisModel& model, PlasticAnalysis& plastic) {
    model.Release();
    if (!model.ReadInput()) return false;
    model.BuildCandidateLists();
    if (!model.SetUp()) return false;
    for (int i = 0; i < model.GetBlockCount(); ++i) {
        BlockAnalysis block;
        block.BlockIndex = i;
        block.SetModel(&model);
        if (!block.PrepareMeshfree() || !plastic.SetUp(&block) || !plastic.RunPlastic()) return false;
    }
    return true;
}

}  // namespace quarn
