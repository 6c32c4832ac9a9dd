// The incremental-iterative elastoplastic analysis of a meshfree block: an elastic solution,
// a first step to just below first yield, then load increments to the full load, each
// solved by Newton iterations (the tangent of the points' states formed and factorised
// again whenever an iteration brings the error below every earlier one) with a return to
// the yield surface at every stress point. After the
// first step and after every converged increment the nodal results go to the text result
// file and one result record of nodes and stress points is appended to the binary result
// file, whose header counts the records.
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
    // message when an increment did not converge or a result could not be written (the
    // records written before stay, and the header counts them).
    bool RunPlastic();
    // One increment; false when it did not converge (Failure() says why).
    bool IterateIncrement(int increment);
    // One iteration with the factorised tangent; returns the norm of the residual and keeps
    // the norm its rounding cannot get below.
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
    int RecordsWritten() const { return records_; }
    const std::string& Failure() const { return failure_; }
    const LoadStepControl& StepControl() const { return control_; }

private:
    int equationCount_ = 0;
    BlockAnalysis* block_ = nullptr;  // not owned
    double stepFactor_ = 1.0;
    std::vector<double> rightHandSide_;  // load increment, then each iteration's correction
    std::vector<double> incrementDisplacement_;
    std::vector<double> residual_;
    std::vector<double> external_;  // the applied load of the current iteration
    std::vector<GaussPoint> start_;   // the block's stress points as the increment found them
    double tolerance_ = 1.0e-10;
    // The last residual's rounding floor: a few units of rounding of the terms that cancel in
    // it (the penalty forces and the load), below which no correction can take the residual.
    double roundingFloor_ = 0.0;
    LoadStepControl control_;
    SkylineSolver solver_;
    int records_ = 0;
    std::string failure_;

    bool WriteRecord(int count);
    // The stiffness of the points' current states assembled with the penalty terms and
    // factorised; false with the reason in failure_.
    bool FormTangent();
};

// The plastic follow-on of the element-free Galerkin programs: the model is read and set up
// again, and every block is prepared as a meshfree block and analysed by `plastic`. The
// result file stays open at its stored position, so the records follow what the program
// wrote before. False after a message.
bool RunPlasticFollowOn(AnalysisModel& model, PlasticAnalysis& plastic);

}  // namespace quarn
