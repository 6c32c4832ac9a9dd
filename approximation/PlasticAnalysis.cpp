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
    correction_.assign(rightHandSide_.size(), 0.0);
    control_.Reset();
    stepFactor_ = 1.0;
    converged_ = 0.0;
    records_ = 0;
    recordFactors_.clear();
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
    recordFactors_.push_back(converged_);
    return true;
}

bool PlasticAnalysis::RunPlastic() {
    BlockAnalysis& b = *block_;
    // The analysis follows the states of the cached points, three a cell, and forms every
    // tangent from them: where the preparation integrated slender cells at finer points, the
    // elastic stiffness is formed from them too, so that it is the tangent of the first state.
    if (b.HasFinerCells()) {
        b.ClearStiffness();
        b.RestorePenaltyTerms();
        if (!b.AssembleStiffnessFromCache()) return false;
    }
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
    converged_ = control_.CumulativeFactor();
    if (!b.PointStressFromCache() || !b.NodalStressFromShape() || !WriteRecord(1)) return false;

    for (int i = 1; !control_.FullLoadReached(); ++i) {
        const double written = converged_;
        stepFactor_ = control_.NextStep(i);
        const bool ok = IterateIncrement(i);
        // A converged state past the last record is written, also the part of an increment
        // that converged before the rest of it failed: the records show how far the body
        // carried the load.
        if (ok || converged_ > written) {
            b.ClearNodalResults();
            b.ExtrapolateToNodes();
            if (!WriteRecord(i + 1)) return false;
        }
        if (!ok) {
            Reportf("Plastic analysis stopped at increment %d: %s; load factor %g reached.\n", i, failure_.c_str(),
                    converged_);
            return false;
        }
    }
    return true;
}

PlasticAnalysis::Outcome PlasticAnalysis::FormTangent() {
    BlockAnalysis& b = *block_;
    b.ClearStiffness();
    b.RestorePenaltyTerms();
    if (!b.AssembleStiffnessFromCache()) {
        failure_ = "the shape-function cache cannot be read";
        return Outcome::kStop;
    }
    solver_.Init(b.Skyline, rightHandSide_.data());
    if (!solver_.Factorize()) {
        failure_ = "the tangent stiffness is singular (zero pivot in equation " +
                   std::to_string(solver_.FailedEquation()) + ")";
        return Outcome::kRetry;
    }
    return Outcome::kDone;
}

void PlasticAnalysis::SaveStart() {
    BlockAnalysis& b = *block_;
    start_.resize(static_cast<std::size_t>(b.GaussPointCount));
    for (int k = 0; k < b.GaussPointCount; ++k) {
        GaussPoint& p = *b.GetGaussPoint(k);
        // The first tangent is that of the converged state: at a point on its surface the
        // continuum tangent.
        p.plasticMultiplier = 0.0;
        start_[static_cast<std::size_t>(k)] = p;
    }
    b.GetNodalDisplacements(startDisplacement_);
}

void PlasticAnalysis::RestoreStart() {
    BlockAnalysis& b = *block_;
    for (int k = 0; k < b.GaussPointCount; ++k) *b.GetGaussPoint(k) = start_[static_cast<std::size_t>(k)];
    std::fill(incrementDisplacement_.begin(), incrementDisplacement_.end(), 0.0);
    b.SetNodalDisplacements(startDisplacement_, incrementDisplacement_);
}

bool PlasticAnalysis::IterateIncrement(int increment) {
    failure_.clear();
    const double end = control_.CumulativeFactor();
    // The residual cannot fall below a small fraction of the whole load, so a step cut short,
    // to end at the full load or by the cuts below, is measured against the step the rule
    // gave: against its own small load the error could stay above the tolerance for good.
    double scale = 0.0;
    for (double f : block_->Force) scale += f * f;
    scale = std::sqrt(scale) * std::max(control_.NominalStep(), control_.CurrentStep());

    // Every attempt starts from the last converged state. One that fails is undone and the
    // rest of the increment is tried in two halves, each in turn cut again when it fails:
    // near the limit load a whole increment can lead the iteration out of the region where
    // Newton's method converges, while a shorter one stays in it. The iterations of all the
    // attempts count against the cap of the increment.
    double step = end - converged_;
    int cuts = 0, iteration = 0;
    while (converged_ < end) {
        const bool last = step >= (end - converged_) * (1.0 - 1e-12);
        target_ = last ? end : converged_ + step;
        SaveStart();
        const Outcome outcome = Balance(increment, target_ - converged_, scale, iteration);
        if (outcome == Outcome::kDone) {
            converged_ = target_;
            continue;
        }
        RestoreStart();
        if (outcome == Outcome::kStop) return false;
        if (cuts == kMaxIncrementCuts) {
            char text[64];
            std::snprintf(text, sizeof text, "%g", target_);
            failure_ = "no convergence at load factor " + std::string(text) + " (" + failure_ +
                       ") with the increment halved " + std::to_string(cuts) + " times";
            return false;
        }
        ++cuts;
        step = 0.5 * (target_ - converged_);
    }
    return true;
}

double PlasticAnalysis::Evaluate(const std::vector<double>& du) {
    BlockAnalysis& b = *block_;
    b.SetNodalDisplacements(startDisplacement_, du);
    if (!b.UpdateStressPoints(start_, du, residual_)) return std::nan("");
    external_.resize(b.Force.size());
    for (std::size_t e = 0; e < external_.size(); ++e) external_[e] = b.Force[e] * target_;
    const double r = b.Residual(external_, residual_);
    // The penalty forces are 1e5 times the stiffness times displacements that nearly cancel
    // the prescribed values, so the residual's rounding is that of those terms, far above
    // the tolerance times the load on a fine mesh: there it stalls at about a third of it.
    roundingFloor_ = 8.0 * std::numeric_limits<double>::epsilon() * b.PenaltyForceScale(external_);
    return r;
}

PlasticAnalysis::Outcome PlasticAnalysis::Balance(int increment, double step, double scale, int& iteration) {
    stepFactor_ = step;
    // The converged state balances the load before the step: what is out of balance is the
    // load of the step.
    for (std::size_t e = 0; e < rightHandSide_.size(); ++e) rightHandSide_[e] = block_->Force[e] * step;
    std::fill(incrementDisplacement_.begin(), incrementDisplacement_.end(), 0.0);
    // The tangent is formed from the current state at every iteration: it is the derivative
    // of the stress update there, so the error falls quadratically once it is small, also
    // where the plastic zone spreads within the increment.
    std::vector<double> errors;
    for (;;) {
        const Outcome tangent = FormTangent();
        if (tangent != Outcome::kDone) return tangent;
        const double r = Iterate();
        ++iteration;
        const double error = scale > 0.0 ? r / scale : r;
        Reportf("Increment: %d, Iteration: %d, Factor: %13.4E, Error: %-13.4E, Tolerance: %-13.4E\n", increment,
                iteration, stepFactor_, error, tolerance_);
        if (!std::isfinite(error)) {
            failure_ = "the residual is not finite";
            return Outcome::kStop;
        }
        // A residual at its rounding floor is as balanced as the arithmetic can make it. The
        // floor grows with the displacements, so a state carried far off by a load the body
        // cannot bear (a mechanism, displacements thousands of times the elastic ones) would
        // pass for balanced at any error: a balanced state's floor stays far below
        // kRoundingErrorBound.
        if (error <= tolerance_ || (r <= roundingFloor_ && error <= kRoundingErrorBound)) return Outcome::kDone;
        if (iteration >= kMaxIterations) {
            failure_ = "no convergence in " + std::to_string(kMaxIterations) + " iterations";
            return Outcome::kStop;
        }
        errors.push_back(error);
        if (errors.size() > static_cast<std::size_t>(kStallIterations) &&
            error > 0.5 * errors[errors.size() - 1 - kStallIterations]) {
            failure_ = "the error stalls";
            return Outcome::kRetry;
        }
    }
}

namespace {

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t e = 0; e < a.size(); ++e) sum += a[e] * b[e];
    return sum;
}

}  // namespace

double PlasticAnalysis::Iterate() {
    residual_ = rightHandSide_;
    solver_.SetRightHandSide(rightHandSide_.data());
    solver_.Resolve();
    correction_.swap(rightHandSide_);  // the correction; the old buffer takes the trial states
    // The stress update from the converged state is the derivative of a convex energy of the
    // increment, whose minimum is the balanced state: the out-of-balance force along the
    // correction, s(t) = correction . residual at t times the correction, falls as t grows.
    // A correction that overshoots leaves at its end a residual that pushes back along it
    // (s(1) < 0) by more than a fraction of what drove it (s(0)); it is then shortened to
    // where s is that small (regula falsi between 0 and 1), so that a plastic zone spreading
    // too far or a point unloading does not throw the iteration off.
    std::vector<double>& trial = rightHandSide_;
    auto at = [&](double t) {
        for (std::size_t e = 0; e < trial.size(); ++e) trial[e] = incrementDisplacement_[e] + t * correction_[e];
        return Evaluate(trial);
    };
    const double s0 = Dot(correction_, residual_);
    double r = at(1.0);
    const double s1 = Dot(correction_, residual_);
    if (s1 < -kLineSearchSlack * s0 && std::isfinite(r)) {
        double lo = 0.0, slo = s0, hi = 1.0, shi = s1;
        int keptSide = 0;
        for (int k = 0; k < kMaxLineSearchSteps; ++k) {
            const double t = lo + slo * (hi - lo) / (slo - shi);
            r = at(t);
            const double st = Dot(correction_, residual_);
            if (!std::isfinite(r) || std::fabs(st) <= kLineSearchSlack * s0) break;
            // Illinois: an end kept twice in a row has its value halved, so that the bracket
            // closes from both sides.
            if (st > 0.0) {
                lo = t;
                slo = st;
                if (keptSide == 1) shi *= 0.5;
                keptSide = 1;
            } else {
                hi = t;
                shi = st;
                if (keptSide == -1) slo *= 0.5;
                keptSide = -1;
            }
        }
    }
    incrementDisplacement_.swap(trial);
    rightHandSide_ = residual_;  // the residual is the next right-hand side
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
