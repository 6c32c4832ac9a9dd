// Times the steps of a finite-element run on one input, and the factorisation alone with
// several thread counts (checking that every count gives the same factors to the bit).
//
//   quarn_skyline_bench <base>.in [threads ...]     (default: 1 and the machine's count)
//
// A count of 0 is the program's own choice. After each factorisation the row groups each
// thread finished are listed, the calling thread's first.
//
// Run it in the input's folder; it writes the result files there as the program does.
// Not a test.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kernel/AnalysisModel.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/ParallelSlices.h"
#include "kernel/SkylineSolver.h"

using namespace quarn;

namespace {

using Clock = std::chrono::steady_clock;

struct Stopwatch {
    Clock::time_point start = Clock::now();
    double Lap(const char* label) {
        const Clock::time_point now = Clock::now();
        const double s = std::chrono::duration<double>(now - start).count();
        std::printf("  %-28s %8.3f s\n", label, s);
        start = now;
        return s;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quarn_skyline_bench <base>.in [threads ...]\n");
        return 2;
    }
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1, HardwareThreads()};

    // The console text of the kernel is dropped, so that the timings (on standard error)
    // stay readable.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    std::FILE* out = stderr;

    auto model = std::make_unique<AnalysisModel>();
    model->SetBaseName(argv[1]);
    model->MakeFileNames();
    std::fprintf(out, "%s\n", argv[1]);
    Stopwatch w;
    auto lap = [&](const char* label) {
        const Clock::time_point now = Clock::now();
        std::fprintf(out, "  %-30s %8.3f s\n", label, std::chrono::duration<double>(now - w.start).count());
        w.start = now;
    };
    if (!model->ReadInput()) return 1;
    lap("read mesh and analysis");
    if (!model->SetUp()) return 1;
    lap("model set-up");
    if (model->WriteHeader() < 0 || model->WriteMesh() < 0) return 1;
    lap("result file: mesh");

    BlockAnalysis block;
    block.SetModel(model.get());
    block.ExtractBlock();
    block.NodeBoundingBox();
    block.RenumberNodes();
    block.BuildGlobalToLocal();
    block.MakeBlockFileNames();
    lap("extraction and numbering");
    block.ComputeProfile();
    block.AllocateSkyline();
    lap("profile and allocation");
    block.AssembleLoads();
    block.AssembleStiffness();
    lap("loads and stiffness");
    block.ApplyDisplacementConditions();
    lap("elimination");
    const SkylineMatrix& k = block.Skyline;
    std::fprintf(out, "  (%d equations, profile %ld values, %.0f MB)\n", k.EquationCount(), k.ProfileLength(),
                 static_cast<double>(k.ProfileLength()) * 8.0 / 1.0e6);

    // The factorisation alone, on copies, with each thread count.
    std::vector<double> reference;
    for (int threads : counts) {
        SkylineMatrix copy = k;
        std::vector<double> b = block.Force;
        SkylineSolver solver;
        solver.Init(copy, b.data());
        solver.SetThreadCount(threads);
        const Clock::time_point t0 = Clock::now();
        const int ok = solver.Factorize();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        const double* v = copy.Values();
        bool same = true;
        if (reference.empty())
            reference.assign(v, v + copy.ProfileLength());
        else
            same = std::memcmp(reference.data(), v, reference.size() * sizeof(double)) == 0;
        char label[40];
        if (threads > 0)
            std::snprintf(label, sizeof label, "factorise, %2d thread(s)", threads);
        else
            std::snprintf(label, sizeof label, "factorise, program's choice");
        std::string shares;
        for (int g : solver.ThreadShares()) shares += (shares.empty() ? "" : " ") + std::to_string(g);
        std::fprintf(out, "  %-30s %8.3f s%s%s  groups: %s\n", label, s, ok ? "" : "  FAILED",
                     same ? "" : "  DIFFERENT FACTORS", shares.c_str());
    }
    reference = {};
    {
        w.start = Clock::now();
        const SparseSymmetricMatrix sparse = k.NonZeros();
        lap("copy of the non-zero entries");
        std::fprintf(out, "  (%zu non-zero entries)\n", sparse.values.size());
        SkylineMatrix copy = k;
        std::vector<double> b = block.Force;
        SkylineSolver solver;
        solver.Init(copy, b.data());
        solver.Factorize();
        w.start = Clock::now();
        solver.Resolve();
        lap("reduction and back substitution");
    }
    w.start = Clock::now();

    if (!block.Solve()) return 1;
    lap("block solve (program's way)");
    const SolveReport& report = block.LastSolve();
    std::fprintf(out, "  (relative residual %.3e, %zu small pivots)\n", report.relativeResidual,
                 report.smallPivots.size());
    block.ComputeCellStresses();
    block.AverageNodalStresses();
    lap("cell and nodal stresses");
    if (!block.WriteMsgFile()) return 1;
    lap("stresses and text results");
    if (model->WriteNodeResults() < 0 || model->WriteGaussPointResults() < 0) return 1;
    lap("result file: results");
    block.Release();
    model->Release();
    lap("release");
    return 0;
}
