// The elastic-perfectly plastic cantilever under end shear, run as the element-free Galerkin
// programs run it (moving least squares on cell candidate lists, the elastic solution, then
// the plastic follow-on), against the beam theory of its collapse: the clamped section
// becomes fully plastic at the limit load P_L = sy h^2 / (4 L), yield starts at the faces
// next to the clamp at 2/3 of it, and the elastic core there shrinks to zero as P_L is
// approached.
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/MeshfreeSetUp.h"
#include "approximation/PlasticAnalysis.h"
#include "kernel/AnalysisModel.h"
#include "kernel/BinaryIO.h"
#include "kernel/BlockAnalysis.h"
#include "tests/approx/DomainFixtures.h"
#include "tests/generators/MeshGenerator.h"

using namespace quarn;
using namespace quarn_test;

namespace {

constexpr double kLength = 96.0, kDepth = 12.0;
constexpr double kLimitLoad = quarn_gen::kPlasticCantileverLimitLoad;
constexpr double kLoad = 1.2;  // the analysis file's usual load in units of the limit load

// One run of the cantilever at 8 ny x ny squares under `load` P_L; the stress-point records
// of the plastic follow-on are read back from the result file.
struct CantileverRun {
    bool completed = true;  // RunPlastic's answer
    std::string output;
    std::vector<double> recordLoads;  // in units of the limit load
    std::vector<std::array<double, 2>> points;
    std::vector<std::vector<GaussPoint>> records;

    void Run(int ny, double load = kLoad) {
        ScopedTempDir dir;
        const quarn_gen::Problem p = quarn_gen::PlasticCantilever(ny, load);
        ASSERT_TRUE(quarn_gen::WriteProblem(p, "beam"));
        AnalysisModel model;
        model.Output.SetSuffixes(".out", ".log");
        PlasticAnalysis plastic;
        bool prepared = false;
        output = Reported([&] {
            approx::MeshfreeSettings settings;  // code 2 and the rest as the programs have them
            if (!approx::ReadMeshfreeModel(model, "beam.in", settings) || model.WriteHeader() < 0 ||
                model.WriteMesh() < 0)
                return;
            {
                BlockAnalysis block;
                block.SetModel(&model);
                if (!block.PrepareMeshfree() || !block.Solve() || !block.WriteMsgFile() ||
                    model.WriteNodeResults() < 0 || model.WriteGaussPointResults() < 0)
                    return;
                block.Release();
            }
            prepared = true;
            completed = RunPlasticFollowOn(model, plastic);
        });
        ASSERT_TRUE(prepared) << output;
        for (const GaussPoint& g : model.GaussPoints) points.push_back({g.x, g.y});

        for (double factor : plastic.RecordFactors()) recordLoads.push_back(load * factor);

        // Header, mesh, the elastic result block, then one block per record.
        const long nodes = static_cast<long>(model.Nodes.size());
        const long cells = static_cast<long>(model.Cells.size());
        const long gauss = static_cast<long>(points.size());
        long segments = 0;
        for (const BoundaryLoop& loop : model.Loops) segments += loop.Count();
        const long mesh = 16 + 20 * nodes + 24 * cells + 16 * segments + 28 * gauss;
        const long block = 64 * nodes + GaussPoint::kResultRecordSize * gauss;
        model.Output.CloseOut();
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(model.Output.ResultName().c_str(), "rb"),
                                                                &std::fclose);
        ASSERT_TRUE(f);
        unsigned char count[4];
        ASSERT_EQ(std::fseek(f.get(), model.MagicLength + 4, SEEK_SET), 0);
        ASSERT_EQ(std::fread(count, 1, 4, f.get()), 4u);
        ASSERT_EQ(GetInt32(count), plastic.RecordsWritten());
        for (int k = 1; k <= plastic.RecordsWritten(); ++k) {
            ASSERT_EQ(std::fseek(f.get(), 64 + mesh + k * block + 64 * nodes, SEEK_SET), 0);
            std::vector<GaussPoint> record(static_cast<std::size_t>(gauss));
            for (GaussPoint& g : record) ASSERT_TRUE(g.ReadResult(f.get()));
            records.push_back(record);
        }
    }
};

// 65 x 9 nodes: the clamped section has four rows of cells on either side of the axis. Each
// run is made once, by the first test that needs it: the one past the limit load spends most
// of its time on the halved attempts of the increment that passes the limit, which only the
// test of the stop needs; the growth of the plastic zones is read below the limit.
const CantileverRun& RunOnce(double load) {
    static std::map<double, CantileverRun> runs;
    auto found = runs.find(load);
    if (found == runs.end()) {
        found = runs.emplace(load, CantileverRun()).first;
        found->second.Run(8, load);
    }
    return found->second;
}

// The upper end of the loads at which the zones are checked: the last record holds it.
constexpr double kZonesLoad = 0.92;

// The increments converge up to the limit load and the one that passes it does not: the
// analysis stops with its message at the load the last record holds, and the records written
// before it stay.
TEST(PlasticCantilever, CarriesTheLimitLoadAndStopsPastIt) {
    const CantileverRun& r = RunOnce(kLoad);
    ASSERT_FALSE(r.records.empty()) << r.output;
    ASSERT_EQ(r.recordLoads.size(), r.records.size());
    for (std::size_t k = 0; k < r.recordLoads.size(); ++k)
        std::printf("[ cantilever] record %zu: load %.4f P_L\n", k + 1, r.recordLoads[k]);
    EXPECT_FALSE(r.completed);
    const double last = r.recordLoads.back();
    EXPECT_GE(last, 0.85);
    EXPECT_LE(last, 1.15);
    char reached[64];
    std::snprintf(reached, sizeof reached, "; load factor %g reached.\n", last / kLoad);
    const std::size_t stop = r.output.find("Plastic analysis stopped at increment ");
    ASSERT_NE(stop, std::string::npos) << r.output.substr(r.output.size() - 400);
    EXPECT_NE(r.output.find(reached, stop), std::string::npos) << r.output.substr(stop);

    // The first record stays just below first yield.
    for (const GaussPoint& g : r.records.front()) ASSERT_EQ(g.plasticStrain, 0.0);
}

// At 0.80 to 0.92 P_L the section next to the clamp has yielded from both faces beyond
// 0.42 h from the axis (beam theory: beyond 0.39 to 0.25 h) and keeps an elastic core; over
// the outer 30 % of the span the moment stays below half the first-yield moment.
TEST(PlasticCantilever, PlasticZonesGrowFromTheFacesAtTheClamp) {
    const CantileverRun& r = RunOnce(kZonesLoad);
    ASSERT_FALSE(r.records.empty()) << r.output;
    int chosen = -1;
    for (std::size_t k = 0; k < r.recordLoads.size(); ++k)
        if (r.recordLoads[k] >= 0.80 && r.recordLoads[k] <= 0.92) chosen = static_cast<int>(k);
    ASSERT_GE(chosen, 0) << "no record between 0.80 and 0.92 P_L";
    const std::vector<GaussPoint>& record = r.records[static_cast<std::size_t>(chosen)];
    int faces = 0, core = 0, free = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const double x = r.points[i][0], d = std::fabs(r.points[i][1] - 0.5 * kDepth);
        const double ep = record[i].plasticStrain;
        if (x < kLength / 16.0 && d > 0.42 * kDepth) {
            EXPECT_GT(ep, 0.0) << "face point (" << x << ", " << r.points[i][1] << ")";
            ++faces;
        }
        if (x < kLength / 16.0 && d < 0.15 * kDepth) {
            EXPECT_EQ(ep, 0.0) << "core point (" << x << ", " << r.points[i][1] << ")";
            ++core;
        }
        if (x > 0.7 * kLength) {
            EXPECT_EQ(ep, 0.0) << "point (" << x << ", " << r.points[i][1] << ")";
            ++free;
        }
    }
    std::printf("[ cantilever] record %d at %.4f P_L: %d face, %d core and %d outer points checked\n", chosen + 1,
                r.recordLoads[static_cast<std::size_t>(chosen)], faces, core, free);
    EXPECT_GT(faces, 0);
    EXPECT_GT(core, 0);
    EXPECT_GT(free, 0);
}

// Below the limit load every increment converges, however short the last one is cut to end
// at the full load. The residual cannot fall below about 2e-11 of the full load, so measured
// against the load of a last step of 0.055 (0.9 P_L on 33 x 5 nodes) or 0.033 (0.88 P_L) it
// would stay above the tolerance for all 1000 iterations.
TEST(PlasticCantileverShortLastStep, Converges) {
    for (double load : {0.88, 0.9}) {
        SCOPED_TRACE("load " + std::to_string(load) + " P_L");
        CantileverRun r;
        r.Run(4, load);
        EXPECT_TRUE(r.completed) << r.output.substr(r.output.size() > 400 ? r.output.size() - 400 : 0);
        ASSERT_FALSE(r.recordLoads.empty());
        EXPECT_EQ(r.recordLoads.back(), load);
    }
}

}  // namespace
