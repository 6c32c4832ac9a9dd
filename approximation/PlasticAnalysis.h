// The incremental-iterative elastoplastic analysis of a meshfree block: an elastic solution,
// a first step to just below first yield, then load increments to the full load, each
// solved by Newton iterations with the tangent of the points' current states (formed and
// factorised at every iteration) and a return to the yield surface at every stress point. A
// correction that raises the residual is shortened along its direction, and an increment
// whose iteration fails is cut in halves, a bounded number of times, before the analysis
// stops. After the first step and after every converged increment the nodal results go to
// the text result file and one result record of nodes and stress points is appended to the
// binary result file, whose header counts the records.
#pragma once

#include <string>
#include <vector>

#include "kernel/GaussPoint.h"
#include "kernel/SkylineSolver.h"

namespace quarn {

class AnalysisModel;
class BlockAnalysis;

// The load steps: 0.99 of the first-yield factor, then 0.2 of it, then tenths of the full
// load. The control owns the cumulative factor: a step never takes it past 1, and a factor
// within kEndTolerance of 1 is exactly 1, so the last step ends at the full load.
class LoadStepControl {
public:
    static constexpr double kEndTolerance = 1.0e-12;

    void Reset() { *this = LoadStepControl(); }
    void SetFirstYieldFactor(double a) { firstYieldFactor_ = a; }
    double FirstYieldFactor() const { return firstYieldFactor_; }
    // The step of step index i, already added to the cumulative factor.
    double NextStep(int i);
    double CumulativeFactor() const { return cumulative_; }
    double CurrentStep() const { return step_; }
    // The step the rule gave before it was cut to end at the full load.
    double NominalStep() const { return nominal_; }
    bool FullLoadReached() const { return cumulative_ == 1.0; }

private:
    double firstYieldFactor_ = 0.0;
    double cumulative_ = 0.0;
    double step_ = 0.0;
    double nominal_ = 0.0;
};

class PlasticAnalysis {
public:
    static constexpr int kMaxIterations = 1000;
    // A correction is shortened when at its end the out-of-balance force along it pushes back
    // by more than this fraction of what drove it, in at most so many trial lengths; an
    // increment is halved at most kMaxIncrementCuts times before the analysis stops.
    static constexpr double kLineSearchSlack = 0.5;
    static constexpr int kMaxLineSearchSteps = 8;
    static constexpr int kMaxIncrementCuts = 6;
    // An iteration whose error has not halved over this many iterations has lost Newton's
    // convergence: beyond the load the body carries it creeps on without end.
    static constexpr int kStallIterations = 10;
    // The largest error taken as converged where the residual stands at its rounding floor.
    static constexpr double kRoundingErrorBound = 1.0e-6;

    PlasticAnalysis() = default;
    virtual ~PlasticAnalysis() = default;
    PlasticAnalysis(const PlasticAnalysis&) = delete;
    PlasticAnalysis& operator=(const PlasticAnalysis&) = delete;

    // Links a prepared meshfree block (BlockAnalysis::PrepareMeshfree), sizes the vectors
    // and starts the load from zero. False after a message when the block's stress points
    // are not three per cell in cell order.
    bool SetUp(BlockAnalysis* block);
    void SetTolerance(double tolerance) { tolerance_ = tolerance; }
    double Tolerance() const { return tolerance_; }
    // The whole analysis of the block. True when the full load was reached; false after a
    // message when an increment did not converge however it was cut, or a result could not be
    // written. The records written before stay, and the header counts them; a part of the
    // failed increment that converged is written as one more record.
    bool RunPlastic();
    // One increment, from the converged state to the step control's cumulative factor, cut
    // in halves where the iteration fails; false when it still fails (Failure() says why),
    // with the block at the last state that converged.
    bool IterateIncrement(int increment);
    // One Newton iteration with the factorised tangent: the correction, shortened where at
    // its end the residual pushes back along it. Returns the norm of the residual it leaves
    // and keeps the norm its rounding cannot get below.
    double Iterate();
    // The largest factor of the elastic solution that keeps every point of a plastic
    // material within its initial yield stress (1 at most).
    double FirstYieldFactor() const;
    // Node and stress-point results appended to the result file; false when a write failed.
    bool WriteResults();
    // The record count at its place in the header; false when the write failed.
    bool WriteIncrementCount(int n);

    double StepFactor() const { return stepFactor_; }
    double CumulativeFactor() const { return control_.CumulativeFactor(); }
    // The load factor of the last converged state.
    double ConvergedFactor() const { return converged_; }
    int RecordsWritten() const { return records_; }
    // The load factor of each record written, in order.
    const std::vector<double>& RecordFactors() const { return recordFactors_; }
    const std::string& Failure() const { return failure_; }
    const LoadStepControl& StepControl() const { return control_; }

private:
    int equationCount_ = 0;
    BlockAnalysis* block_ = nullptr;  // not owned
    double stepFactor_ = 1.0;
    std::vector<double> rightHandSide_;  // load increment, then each iteration's residual
    std::vector<double> correction_;     // the last iteration's solution of the tangent
    std::vector<double> incrementDisplacement_;
    std::vector<double> residual_;
    std::vector<double> external_;  // the applied load of the current iteration
    // The converged state the current attempt started from: the block's stress points and
    // the nodal parameters (2 per node).
    std::vector<GaussPoint> start_;
    std::vector<double> startDisplacement_;
    double tolerance_ = 1.0e-10;
    double converged_ = 0.0;  // load factor of the block's last converged state
    double target_ = 0.0;     // load factor the current attempt balances
    // The last residual's rounding floor: a few units of rounding of the terms that cancel in
    // it (the penalty forces and the load), below which no correction can take the residual.
    double roundingFloor_ = 0.0;
    LoadStepControl control_;
    SkylineSolver solver_;
    int records_ = 0;
    std::vector<double> recordFactors_;
    std::string failure_;

    // How a part of the analysis ended: done; failed where a shorter load step may succeed;
    // failed for good. The reason of a failure is in failure_.
    enum class Outcome { kDone, kRetry, kStop };

    bool WriteRecord(int count);
    // The stiffness of the points' current states assembled with the penalty terms and
    // factorised: kRetry when it is singular.
    Outcome FormTangent();
    // Newton iterations from the saved state to the load factor target_ over the load step
    // `step`, the error measured against the force `scale`, counted on from `iteration`:
    // kRetry when they lose their convergence.
    Outcome Balance(int increment, double step, double scale, int& iteration);
    // The block at the saved state with the increment `du` since then: nodal parameters,
    // stress points and the residual into residual_; returns its norm.
    double Evaluate(const std::vector<double>& du);
    void SaveStart();
    void RestoreStart();
};

// The plastic follow-on of the element-free Galerkin programs: the model is read and set up
// again, and every block is prepared as a meshfree block and analysed by `plastic`. The
// result file stays open at its stored position, so the records follow what the program
// wrote before. False after a message.
bool RunPlasticFollowOn(AnalysisModel& model, PlasticAnalysis& plastic);

}  // namespace quarn
