/*
 * Writes the mesh and analysis texts to files in a temporary folder, reads them with the kernel's
 * analysis model and runs its set-up, then copies the counts, the first material's four properties
 * and the summed loads into a SolverView. If reading or set-up fails, the view's error holds the
 * captured report text, or a fixed phrase when nothing was reported.
 */
#include "tests/modeller/SolverReader.h"

#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "kernel/Reporter.h"
#include "tests/support/TestSupport.h"

SolverView ReadWithSolver(const std::string& tem, const std::string& in) {
    SolverView view;
    quarn_test::ScopedTempDir folder;
    quarn_test::WriteFile("t.tem", tem);
    quarn_test::WriteFile("t.in", in);
    quarn::AnalysisModel model;
    model.SetBaseName("t.in");
    model.MakeFileNames();
    quarn::ReportCapture report;
    // Only a return of 1 counts as a successful read.
    if (model.ReadInput() != 1) {
        view.error = report.Text().empty() ? "not read" : report.Text();
        return view;
    }
    // The set-up checks the mesh, links the loops and splits the lines along them.
    if (!model.SetUp()) {
        view.error = report.Text().empty() ? "not set up" : report.Text();
        return view;
    }
    view.nodes = model.NodeCount;
    view.loops = model.LoopCount;
    view.cells = model.CellCount;
    // Assumes at least one material; front on an empty container is undefined.
    const quarn::BlockMaterial& material = model.Materials.front();
    view.material[0] = material.GetYoungsModulus();
    view.material[1] = material.GetPoissonRatio();
    view.material[2] = material.GetDensity();
    view.material[3] = material.GetYieldStress();
    view.pointLoads = model.PointLoads.Count();
    view.loadSegments = model.LoadSegments.Count();
    view.prescribedSegments = model.PrescribedSegments.Count();
    view.eliminatedConstraints = model.EliminatedConstraints.Count();
    for (int i = 0; i < model.PointLoads.Count(); ++i) {
        view.forceX += model.PointLoads.ValueAt(i).fx;
        view.forceY += model.PointLoads.ValueAt(i).fy;
    }
    // Linear tractions: the mean of the two ends over the chord.
    for (int i = 0; i < model.LoadSegments.Count(); ++i) {
        const quarn::DistributedLoad& s = model.LoadSegments.ValueAt(i);
        // For example, tx0 = 1, tx1 = 3 over length 2 gives 0.5 * 4 * 2 = 4.
        view.forceX += 0.5 * (s.tx0 + s.tx1) * s.Length();
        view.forceY += 0.5 * (s.ty0 + s.ty1) * s.Length();
    }
    return view;
}
