// Runs the meshfree block of the element-free Galerkin programs on a mesh and analysis file
// and prints the time of each step, for the benchmarks.
//
//   quarn_meshfree_driver [--plastic | --estimate] <name>.in <method code 1-6> [search mode] [points per cell]
//                         [--at x y]
//
// With --estimate it also runs the error estimate of the solved block and writes the block
// mesh for the refiner (Block1.err, Block1.adp, Block1.msh), and prints their times.
// With --plastic it runs the plastic follow-on of the element-free Galerkin programs after
// the elastic solve: the result file <name>.out holds the header, the mesh, the elastic
// result block and one record per load step; it prints the steps, iterations and times.
// With --at it also prints the displacement the approximation gives at (x, y), which for
// moving least squares differs from the nodal values of the result file.
// Writes <name>.msg and the block's cache files in the current folder; exit 0 after a
// complete run, 1 after a failure (reported), 2 after the usage lines.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "approximation/MeshfreeSetUp.h"
#include "approximation/PlasticAnalysis.h"
#include "kernel/BlockAnalysis.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point& since) {
    const auto now = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(now - since).count();
    since = now;
    return s;
}

// The cell of the block holding (x, y), -1 when none does.
int CellHolding(quarn::BlockAnalysis& block, double x, double y) {
    for (int c = 0; c < block.CellCount; ++c) {
        const quarn::Cell& cell = *block.GetCell(c);
        const quarn::Node& a = *cell.vertices[0];
        const quarn::Node& b = *cell.vertices[1];
        const quarn::Node& d = *cell.vertices[2];
        auto side = [x, y](const quarn::Node& p, const quarn::Node& q) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        if (side(a, b) >= 0.0 && side(b, d) >= 0.0 && side(d, a) >= 0.0) return cell.number;
    }
    return -1;
}

bool ParseInt(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    quarn::approx::MeshfreeSettings settings;
    bool plastic = false, estimate = false;
    if (argc > 1 && (std::string(argv[1]) == "--plastic" || std::string(argv[1]) == "--estimate")) {
        plastic = std::string(argv[1]) == "--plastic";
        estimate = !plastic;
        --argc;
        ++argv;
    }
    bool at = false;
    double atX = 0.0, atY = 0.0;
    if (argc >= 6 && std::string(argv[argc - 3]) == "--at") {
        at = true;
        atX = std::strtod(argv[argc - 2], nullptr);
        atY = std::strtod(argv[argc - 1], nullptr);
        argc -= 3;
    }
    if (argc < 3 || argc > 5 || !ParseInt(argv[2], 1, 6, settings.methodCode) ||
        (argc > 3 && !ParseInt(argv[3], 0, 1, settings.searchMode)) ||
        (argc > 4 && !ParseInt(argv[4], 1, 7, settings.pointsPerCell))) {
        std::fprintf(stderr,
                     "usage: %s [--plastic | --estimate] <name>.in <method code 1-6> [search mode 0|1] "
                     "[points per cell 1-7] [--at x y]\n",
                     argv[0]);
        return 2;
    }
    auto clock = std::chrono::steady_clock::now();
    quarn::AnalysisModel model;
    model.Output.SetSuffixes(".out", ".log");
    if (!quarn::approx::ReadMeshfreeModel(model, argv[1], settings)) return 1;
    const double read = Seconds(clock);
    if (model.GetBlockCount() != 1) {
        std::fprintf(stderr, "Error: the model has %d blocks; one block is analysed.\n", model.GetBlockCount());
        return 1;
    }
    if (plastic) {
        if (model.WriteHeader() < 0 || model.WriteMesh() < 0) {
            std::fprintf(stderr, "Error: cannot write \"%s\".\n", model.Output.ResultName().c_str());
            return 1;
        }
    }
    quarn::BlockAnalysis block;
    block.SetModel(&model);
    if (!block.PrepareMeshfree()) return 1;
    const double prepare = Seconds(clock);
    if (!block.Solve()) {
        std::fprintf(stderr, "Error: the block cannot be solved (equation %d).\n", block.FailedEquation());
        return 1;
    }
    const double solve = Seconds(clock);
    if (!block.WriteMsgFile()) {
        std::fprintf(stderr, "Error: cannot write \"%s\".\n",
                     model.FileNames[quarn::AnalysisModel::kMessageFile].c_str());
        return 1;
    }
    if (plastic && (model.WriteNodeResults() < 0 || model.WriteGaussPointResults() < 0)) {
        std::fprintf(stderr, "Error: cannot write \"%s\".\n", model.Output.ResultName().c_str());
        return 1;
    }
    const double write = Seconds(clock);
    const auto& t = block.PreparationTimes;
    std::printf("nodes %d\ncells %d\npoints %d\nequations %d\nprofile %ld\n", block.GetNodeCount(), block.CellCount,
                block.GaussPointCount, block.Skyline.EquationCount(), block.Skyline.ProfileLength());
    std::printf("read %.3f\nsearch %.3f\ncache %.3f\nprofile_time %.3f\nloads %.3f\nstiffness %.3f\n", read, t.search,
                t.cache, t.profile, t.loads, t.stiffness);
    std::printf("prepare %.3f\nsolve %.3f\nwrite %.3f\nmean_support %.2f\n", prepare, solve, write,
                block.MeanSupportSize);
    if (estimate) {
        double ratio = 0.0;
        const int result = block.ErrorEstimate(ratio);
        const double estimateTime = Seconds(clock);
        if (result == quarn::BlockAnalysis::kEstimateFailed || !block.WriteMeshBinary()) return 1;
        std::printf("estimate %.3f\nratio %.6e\nestimate_result %d\nmesh_binary %.3f\n", estimateTime, ratio, result,
                    Seconds(clock));
    }
    if (at) {
        quarn::GaussPoint p;
        p.x = atX;
        p.y = atY;
        p.cell = CellHolding(block, atX, atY);
        if (p.cell < 0) {
            std::fprintf(stderr, "Error: (%g, %g) lies in no cell.\n", atX, atY);
            return 1;
        }
        const quarn::Cell& cell = model.Cells[static_cast<std::size_t>(p.cell)];
        p.phase = cell.phase;
        p.material = cell.material;
        double u[2], strain[3], stress[3];
        if (!block.PointSolution(p, u, strain, stress, model.GetMaterial(p.material)->GetElasticMatrix())) return 1;
        std::printf("at %.17g %.17g\nux %.10e\nuy %.10e\n", atX, atY, u[0], u[1]);
    }
    // The follow-on reads the model again: the elastic block's tables are gone after it.
    block.Release();
    if (plastic) {
        quarn::PlasticAnalysis analysis;
        const bool ok = quarn::RunPlasticFollowOn(model, analysis);
        std::printf("plastic %.3f\nrecords %d\nload_factor %.17g\nplastic_ok %d\n", Seconds(clock),
                    analysis.RecordsWritten(), analysis.ConvergedFactor(), ok ? 1 : 0);
        if (!ok) return 1;
    }
    return 0;
}
