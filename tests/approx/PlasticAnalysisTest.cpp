// The incremental-iterative plastic analysis of a meshfree block: its load steps, bars
// stretched past yield against the closed form of linear hardening, the result records in
// the file, elastic materials beside plastic ones, and the ways an analysis stops.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/approx/PlasticFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

constexpr double kE = 2.0e5, kYield = 250.0, kH = 2.0e4;

// Uniaxial stress and plastic strain at strain e under linear hardening H.
void ClosedForm(double e, double h, double& stress, double& plastic) {
    const double ey = kYield / kE;
    if (e <= ey) {
        stress = kE * e;
        plastic = 0.0;
        return;
    }
    stress = kYield + kE * h / (kE + h) * (e - ey);
    plastic = (stress - kYield) / h;
}

// The cumulative factor of record k (1-based) by the step rule of first-yield factor a.
double RecordFactor(double a, int k) {
    if (k == 1) return 0.99 * a;
    return std::min(1.0, 1.19 * a + 0.1 * (k - 2));
}

// The nodal displacements of a ".msg" file in node order: (number, ux, uy).
struct MsgDisplacement {
    int number;
    double ux, uy;
};
std::vector<MsgDisplacement> MsgDisplacements(const std::string& path) {
    const std::vector<std::string> t = Tokens(ReadFile(path));
    std::size_t p = 0;
    auto next = [&]() -> const std::string& { return t.at(p++); };
    const int nodes = std::stoi(next()), loops = std::stoi(next());
    next();
    next();
    next();
    const int cells = std::stoi(next());
    p += 3 * static_cast<std::size_t>(nodes);
    for (int l = 0; l < loops; ++l) {
        next();
        p += 2 * static_cast<std::size_t>(std::stoi(next()));
    }
    p += 4 * static_cast<std::size_t>(cells);
    std::vector<MsgDisplacement> out;
    for (int k = 0; k < nodes; ++k) {
        MsgDisplacement d;
        d.number = std::stoi(next());
        d.ux = std::stod(next());
        d.uy = std::stod(next());
        next();
        out.push_back(d);
    }
    return out;
}

// The ".msg" holds the nodes of `block` to the five digits it prints.
void ExpectMsgMatches(const std::string& path, const ResultBlock& block) {
    for (const MsgDisplacement& d : MsgDisplacements(path)) {
        const Node& n = block.nodes.at(static_cast<std::size_t>(d.number - 1));
        EXPECT_NEAR(d.ux, n.ux, 5e-5 * std::fabs(n.ux) + 1e-300) << "node " << d.number;
        EXPECT_NEAR(d.uy, n.uy, 5e-5 * std::fabs(n.uy) + 1e-300) << "node " << d.number;
    }
}

// Copies of the result file taken as each increment starts to iterate: copy i holds the
// records written before increment i. The ".msg" must then match the newest record.
struct FileSnapshots {
    std::vector<ResultFile> files;

    void Watch(PlasticRun& run) {
        run.onReport = [this, &run](const std::string& text) {
            int increment = 0;
            char rest = 0;
            if (std::sscanf(text.c_str(), "Increment: %d, Iteration: 1%c", &increment, &rest) != 2 || rest != ',')
                return;
            ResultFile f = run.Results();
            EXPECT_EQ(f.recordCount, increment);
            if (f.BlocksHeld() >= 2) ExpectMsgMatches(run.model.FileNames[AnalysisModel::kMessageFile],
                                                     f.Block(static_cast<int>(f.BlocksHeld() - 1)));
            files.push_back(std::move(f));
        };
    }

    // Every record, once written, stays as it was.
    void ExpectKeptIn(const ResultFile& last) const {
        for (const ResultFile& f : files)
            for (int b = 1; b <= f.recordCount; ++b)
                EXPECT_TRUE(f.BlockBytesOf(b) == last.BlockBytesOf(b)) << "record " << b << " was rewritten";
    }
};

// The file holds the header, the mesh, the elastic block and `records` records, counted.
void ExpectLayout(const ResultFile& f, int records, const AnalysisModel& model) {
    EXPECT_EQ(f.recordCount, records);
    EXPECT_EQ(f.nodeCount, static_cast<int>(model.Nodes.size()));
    EXPECT_EQ(f.pointCount, static_cast<int>(model.GaussPoints.size()));
    EXPECT_EQ(static_cast<long>(f.bytes.size()), f.BlockOffset(records + 1));
}

// The last record of the file is the state the analysis ended with, to the bit: at the
// nodes the field there (not the parameters, which the model keeps) and the nodal strains
// and stresses, at the points everything.
void ExpectLastRecordIsTheState(const ResultFile& f, const AnalysisModel& model, const BlockAnalysis& block) {
    const ResultBlock r = f.Block(f.recordCount);
    const std::vector<std::array<double, 2>> field = block.FieldAtNodes();
    ASSERT_EQ(field.size(), model.Nodes.size());
    for (int j = 0; j < block.GetNodeCount(); ++j) {
        const std::size_t k = static_cast<std::size_t>(block.GetModelNodeNumber(j));
        const Node& a = r.nodes[k];
        const Node& b = model.Nodes[k];
        const std::array<double, 2>& u = field[static_cast<std::size_t>(j)];
        EXPECT_TRUE(a.ux == u[0] && a.uy == u[1] && a.exx == b.exx && a.eyy == b.eyy && a.gxy == b.gxy &&
                    a.sxx == b.sxx && a.syy == b.syy && a.sxy == b.sxy)
            << "node " << k;
    }
    for (std::size_t k = 0; k < model.GaussPoints.size(); ++k) {
        const GaussPoint& a = r.points[k];
        const GaussPoint& b = model.GaussPoints[k];
        EXPECT_TRUE(a.state == b.state && a.ux == b.ux && a.uy == b.uy && a.exx == b.exx && a.eyy == b.eyy &&
                    a.gxy == b.gxy && a.sxx == b.sxx && a.syy == b.syy && a.sxy == b.sxy && a.bxx == b.bxx &&
                    a.byy == b.byy && a.bxy == b.bxy && a.plasticStrain == b.plasticStrain &&
                    a.yieldRadius == b.yieldRadius)
            << "point " << k;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Load steps: 0.99 of the first-yield factor a, then 0.2 a, then tenths, never past 1.

TEST(LoadStepControl, StepsEndExactlyAtTheFullLoad) {
    struct Case {
        double a;
        std::vector<double> factors;
    };
    const Case cases[] = {
        {1.0, {0.99, 1.0}},
        {0.7, {0.693, 0.833, 0.933, 1.0}},
        {0.5, {0.495, 0.595, 0.695, 0.795, 0.895, 0.995, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("a = " + std::to_string(c.a));
        LoadStepControl s;
        s.SetFirstYieldFactor(c.a);
        for (std::size_t i = 0; i < c.factors.size(); ++i) {
            EXPECT_FALSE(s.FullLoadReached());
            s.NextStep(static_cast<int>(i));
            EXPECT_NEAR(s.CumulativeFactor(), c.factors[i], 1e-12) << "step " << i;
        }
        EXPECT_TRUE(s.FullLoadReached());
        EXPECT_EQ(s.CumulativeFactor(), 1.0);
    }
    // However small a is, ten tenths and the two first steps reach the load.
    for (double a : {1e-3, 1e-9, 1e-15, 1e-300}) {
        SCOPED_TRACE("a = " + std::to_string(a));
        LoadStepControl s;
        s.SetFirstYieldFactor(a);
        int steps = 0;
        while (!s.FullLoadReached() && steps < 20) {
            EXPECT_GT(s.NextStep(steps++), 0.0);
            EXPECT_LE(s.CumulativeFactor(), 1.0);
        }
        EXPECT_LE(steps, 12);
        EXPECT_EQ(s.CumulativeFactor(), 1.0);
    }
}

// Through the analysis: the bar stretched so far that first yield comes at a = 1 (never),
// 0.7 and 0.5 of the load writes 2, 4 and 7 records, each counted in the header.
TEST(PlasticAnalysis, RecordCountFollowsTheFirstYieldFactor) {
    struct Case {
        double a;
        int records;
    };
    for (const Case& c : {Case{1.25, 2}, Case{0.7, 4}, Case{0.5, 7}}) {
        SCOPED_TRACE("a = " + std::to_string(c.a));
        BarSpec bar;
        bar.nx = 10;
        bar.endDisplacement = bar.length * kYield / kE / c.a;
        PlasticRun run;
        ASSERT_TRUE(run.Run(bar, MethodCodes::kPimCandidates, kH)) << run.output;
        EXPECT_NEAR(run.plastic.StepControl().FirstYieldFactor(), std::min(c.a, 1.0), 0.01 * c.a);
        EXPECT_EQ(run.plastic.RecordsWritten(), c.records);
        EXPECT_EQ(run.plastic.CumulativeFactor(), 1.0);
        ExpectLayout(run.Results(), c.records, run.model);
    }
}

// Below first yield the analysis is the elastic one in two steps: nothing yields, and the
// full load gives back the elastic solution.
TEST(PlasticAnalysis, BelowFirstYieldTheLastRecordIsTheElasticSolution) {
    BarSpec bar;
    bar.nx = 10;
    bar.poissonRatio = 0.3;
    bar.endDisplacement = 0.01;  // 200 against 250
    PlasticRun run;
    ASSERT_TRUE(run.Run(bar, MethodCodes::kPimCandidates, kH)) << run.output;
    const ResultFile f = run.Results();
    ExpectLayout(f, 2, run.model);
    for (int b = 1; b <= 2; ++b)
        for (const GaussPoint& g : f.Block(b).points) {
            EXPECT_EQ(g.plasticStrain, 0.0);
            EXPECT_EQ(g.state, 0);
        }
    const ResultBlock elastic = f.Block(0), last = f.Block(2);
    double scale = 0.0, worst = 0.0;
    for (std::size_t k = 0; k < elastic.points.size(); ++k) scale = std::max(scale, std::fabs(elastic.points[k].sxx));
    for (std::size_t k = 0; k < elastic.points.size(); ++k) {
        const GaussPoint& a = elastic.points[k];
        const GaussPoint& b = last.points[k];
        worst = std::max({worst, std::fabs(a.sxx - b.sxx), std::fabs(a.syy - b.syy), std::fabs(a.sxy - b.sxy)});
    }
    EXPECT_LT(worst / scale, 1e-10);
    double uscale = 0.0, uworst = 0.0;
    for (std::size_t k = 0; k < elastic.nodes.size(); ++k) {
        uscale = std::max(uscale, std::fabs(elastic.nodes[k].ux));
        uworst = std::max({uworst, std::fabs(elastic.nodes[k].ux - last.nodes[k].ux),
                           std::fabs(elastic.nodes[k].uy - last.nodes[k].uy)});
    }
    EXPECT_LT(uworst / uscale, 1e-10);
}

// ---------------------------------------------------------------------------------------
// The bar 10 x 1 (nu 0, plane stress, H 2e4) stretched by 0.08125: strain 0.008125 at the
// full load, 375 and plastic strain 0.00625. Eleven records; record k holds the state at the
// factor of the step rule, everywhere the same strain.
//
// The ends are held by the penalty through the approximation at the boundary points, which
// leaves the points of the first and last unit of length up to 1.3 % (code 6) and 1.4 %
// (code 2) off the uniform strain, and lowers the first-yield factor by 0.5 % and 0.7 %
// below 2/13 (an end point's elastic stress is that much above 1625). Over x in [2, 8] code 6
// holds strain, stress and plastic strain within 1.8e-4 in every record; code 2, whose
// approximation steps where the candidate lists change, within 4.5e-3.

TEST(PlasticAnalysis, BarInDisplacementControlFollowsLinearHardening) {
    struct Case {
        int code;
        double inner;  // relative bound over x in [2, 8]
        double all;    // relative bound over every point
    };
    for (const Case& c : {Case{MethodCodes::kPimCandidates, 2.5e-4, 2e-2}, Case{MethodCodes::kMlsCandidates, 6e-3, 2e-2}}) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        BarSpec bar;
        PlasticRun run;
        FileSnapshots snapshots;
        snapshots.Watch(run);
        ASSERT_TRUE(run.Run(bar, c.code, kH)) << run.output;
        const ResultFile f = run.Results();
        ASSERT_EQ(run.plastic.RecordsWritten(), 11);
        ExpectLayout(f, 11, run.model);
        ExpectLastRecordIsTheState(f, run.model, run.block);
        snapshots.ExpectKeptIn(f);
        EXPECT_EQ(snapshots.files.size(), 10u);
        ExpectMsgMatches(run.model.FileNames[AnalysisModel::kMessageFile], f.Block(11));

        const double a = run.plastic.StepControl().FirstYieldFactor();
        EXPECT_NEAR(a, 2.0 / 13.0, 0.01 * 2.0 / 13.0);
        double inner = 0.0, all = 0.0, radius = 0.0;
        for (int k = 1; k <= 11; ++k) {
            const ResultBlock r = f.Block(k);
            const double e = RecordFactor(a, k) * 0.008125;
            double s, ep;
            ClosedForm(e, kH, s, ep);
            for (std::size_t p = 0; p < r.points.size(); ++p) {
                const GaussPoint& g = r.points[p];
                const double x = run.model.GaussPoints[p].x;
                const double err = std::max({std::fabs(g.exx - e) / e, std::fabs(g.sxx - s) / s,
                                             std::fabs(g.plasticStrain - ep) / e});
                all = std::max(all, err);
                if (x >= 2.0 && x <= 8.0) inner = std::max(inner, err);
                const double r0 = std::sqrt(2.0 / 3.0) * (kYield + kH * g.plasticStrain);
                radius = std::max(radius, std::fabs(g.yieldRadius - r0) / r0);
                EXPECT_EQ(g.state, k > 1 ? 1 : 0) << "record " << k << " point " << p;
            }
        }
        std::printf("[ bar      ] code %d: first-yield factor %.6f (2/13 %+.2f %%), largest error over x in [2, 8] "
                    "%.2e, over the bar %.2e\n",
                    c.code, a, 100.0 * (a * 6.5 - 1.0), inner, all);
        EXPECT_LT(inner, c.inner);
        EXPECT_LT(all, c.all);
        EXPECT_LT(radius, 1e-12);
    }
}

// With nu 0.3 the bar's stress stays uniaxial as it yields, and the plastic strain flows
// along the normal of the plane-stress surface: mid-length follows the closed form as with
// nu 0 (375 and plastic strain 0.00625 at the full load).
TEST(PlasticAnalysis, BarWithPoissonRatioFollowsTheClosedForm) {
    BarSpec bar;
    bar.poissonRatio = 0.3;
    PlasticRun run;
    ASSERT_TRUE(run.Run(bar, MethodCodes::kPimCandidates, kH)) << run.output;
    ASSERT_EQ(run.plastic.RecordsWritten(), 11);
    double s, ep;
    ClosedForm(0.008125, kH, s, ep);
    int mid = 0;
    for (const GaussPoint& g : run.model.GaussPoints) {
        if (std::fabs(g.x - 5.0) > 0.5) continue;
        ++mid;
        EXPECT_NEAR(g.sxx, s, 1e-4 * s);
        EXPECT_NEAR(g.syy, 0.0, 1e-4 * s);
        EXPECT_NEAR(g.plasticStrain, ep, 1e-4 * ep);
    }
    EXPECT_GT(mid, 0);
}

// ---------------------------------------------------------------------------------------
// The thick disk of radii 1 and 2 (E 2e5, nu 0.3, plane stress, sy 250; limit pressure
// 192.44) under internal pressure, a quarter in 8 x 24 divisions with the candidate-list
// moving least squares, against the closed form of the radial displacement of its outer edge.
// The tangent formed from the state each iteration returned takes every increment to the
// tolerance in a handful of iterations; the elastic stiffness needed up to 557 (and 1000, the
// cap, a little nearer the limit).

namespace {

// The mean radial displacement of the field (not the nodal parameters) at the block's nodes
// on the outer edge, with the spread between them.
double OuterRadialDisplacement(PlasticRun& run, double& spread) {
    double sum = 0.0, lo = HUGE_VAL, hi = -HUGE_VAL;
    int count = 0;
    for (int k = 0; k < run.block.GetNodeCount(); ++k) {
        const Node& n = *run.block.GetNode(k);
        const double r = std::hypot(n.x, n.y);
        if (std::fabs(r - 2.0) > 1e-9) continue;
        const Cell& cell = run.model.Cells.at(static_cast<std::size_t>(*run.model.NodeCells.at(static_cast<std::size_t>(n.number)).begin()));
        GaussPoint at;
        at.x = n.x;
        at.y = n.y;
        at.cell = cell.number;
        at.phase = cell.phase;
        at.material = cell.material;
        double u[2], strain[3], stress[3];
        EXPECT_EQ(run.block.PointSolution(at, u, strain, stress, run.model.Materials[0].GetElasticMatrix()), 1);
        const double ur = (u[0] * n.x + u[1] * n.y) / r;
        sum += ur;
        lo = std::min(lo, ur);
        hi = std::max(hi, ur);
        ++count;
    }
    EXPECT_EQ(count, 25);
    spread = hi - lo;
    return sum / count;
}

// The most iterations any increment of the output took.
int MostIterations(const std::string& output) {
    int most = 0;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        int increment = 0, iteration = 0;
        if (std::sscanf(line.c_str(), "Increment: %d, Iteration: %d,", &increment, &iteration) == 2)
            most = std::max(most, iteration);
    }
    return most;
}

}  // namespace

TEST(PlasticAnalysis, ThickDiskNearTheLimitLoad) {
    struct Case {
        double pressure, outer;
    };
    for (const Case& c : {Case{150.0, 1.10354e-3}, Case{185.0, 1.83931e-3}, Case{190.0, 2.11027e-3}}) {
        SCOPED_TRACE("p = " + std::to_string(c.pressure));
        const quarn_gen::Problem disk = quarn_gen::PlasticDisk(8, 24, c.pressure);
        PlasticRun run;
        ASSERT_TRUE(run.Prepare(disk.mesh.TemText(), disk.analysis.InText(), MethodCodes::kMlsCandidates, 0.0))
            << run.output;
        const bool ok = run.RunPlastic();
        ASSERT_TRUE(ok) << run.output.substr(run.output.size() - std::min<std::size_t>(run.output.size(), 600));
        EXPECT_EQ(run.plastic.CumulativeFactor(), 1.0);
        const int most = MostIterations(run.output);
        double spread = 0.0;
        const double outer = OuterRadialDisplacement(run, spread);
        std::printf("[ disk     ] p = %g: u_r(b) %.6e against %.6e (%+.3f %%), spread %.1e; at most %d iterations "
                    "an increment\n",
                    c.pressure, outer, c.outer, 100.0 * (outer / c.outer - 1.0), spread, most);
        EXPECT_LE(most, 10);
        EXPECT_NEAR(outer, c.outer, 5e-3 * c.outer);
    }
}

// A field linear in x and y, given at the three points of every cell, comes back exactly at
// every node: each cell's extrapolation to its vertices is exact for it, and so is the mean.
// The disk's cells are of many shapes and sizes, and each component has a slope of its own.
TEST(PlasticAnalysis, ExtrapolationReturnsALinearFieldAtTheNodes) {
    const quarn_gen::Problem disk = quarn_gen::PlasticDisk(4, 6, 100.0);
    PlasticRun run;
    ASSERT_TRUE(run.Prepare(disk.mesh.TemText(), disk.analysis.InText(), MethodCodes::kMlsCandidates, 0.0))
        << run.output;
    const double field[6][3] = {{1e-3, 2e-4, -3e-4}, {-2e-3, 5e-4, 1e-4}, {4e-4, -1e-4, 6e-4},
                                {120.0, 35.0, -20.0}, {-80.0, 10.0, 45.0}, {15.0, -25.0, 30.0}};
    auto at = [&field](int i, double x, double y) { return field[i][0] + field[i][1] * x + field[i][2] * y; };
    for (int k = 0; k < run.block.GaussPointCount; ++k) {
        GaussPoint& g = *run.block.GetGaussPoint(k);
        g.SetStrain(at(0, g.x, g.y), at(1, g.x, g.y), at(2, g.x, g.y));
        g.SetStress(at(3, g.x, g.y), at(4, g.x, g.y), at(5, g.x, g.y));
    }
    run.block.ClearNodalResults();
    run.block.ExtrapolateToNodes();
    for (int k = 0; k < run.block.GetNodeCount(); ++k) {
        const Node& n = *run.block.GetNode(k);
        const double got[6] = {n.exx, n.eyy, n.gxy, n.sxx, n.syy, n.sxy};
        for (int i = 0; i < 6; ++i) {
            const double want = at(i, n.x, n.y), scale = std::fabs(field[i][0]) + 2.0 * std::fabs(field[i][1]) +
                                                         2.0 * std::fabs(field[i][2]);
            EXPECT_NEAR(got[i], want, 1e-13 * scale) << "node " << n.number + 1 << " component " << i;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The left half elastic (the second material): its points never yield and keep sxx = E e,
// while the plastic half carries the yield.

TEST(PlasticAnalysis, ElasticMaterialBesidePlasticNeverYields) {
    BarSpec bar;
    bar.elasticBelow = 5.0;
    PlasticRun run;
    ASSERT_TRUE(run.Run(bar, MethodCodes::kPimCandidates, kH)) << run.output;
    ASSERT_EQ(run.model.Materials.size(), 2u);
    ASSERT_FALSE(run.model.Materials[1].IsPlastic());
    const ResultFile f = run.Results();
    ASSERT_GE(f.recordCount, 3);
    int elastic = 0;
    double lo = HUGE_VAL, hi = 0.0;
    for (int k = 1; k <= f.recordCount; ++k) {
        const ResultBlock r = f.Block(k);
        for (std::size_t p = 0; p < r.points.size(); ++p) {
            const GaussPoint& g = r.points[p];
            if (run.model.GaussPoints[p].material == 0) {
                const double x = run.model.GaussPoints[p].x;
                if (k == f.recordCount && x > 7.0 && x < 8.0) {
                    lo = std::min(lo, g.plasticStrain);
                    hi = std::max(hi, g.plasticStrain);
                }
                continue;
            }
            ++elastic;
            EXPECT_EQ(g.plasticStrain, 0.0);
            EXPECT_EQ(g.state, 0);
            EXPECT_EQ(g.yieldRadius, 0.0);
            EXPECT_NEAR(g.sxx, kE * g.exx, 1e-9 * std::fabs(g.sxx)) << "record " << k << " point " << p;
        }
    }
    EXPECT_GT(elastic, 0);
    // The uniform stress of the two halves in series is 479.17, plastic strain 0.011458; the
    // plastic half takes 1.4 % more (0.01161 to 0.01164 over x in (7, 8)). Yielding, it
    // narrows (lateral plastic strain -ep / 2) where the elastic half (nu 0) does not, and the
    // interface holds the two together: the plastic cells next to it carry a lateral stress
    // (syy about 110 over x in (5, 5.5)), yield less and stretch 0.0010 less, which the rest of
    // the plastic half takes on. The zone is a cell long on this mesh, so the excess falls
    // with the spacing: 1.4, 0.9 and 0.7 % at 0.5, 0.25 and 0.125 (1.4, 0.7 and 0.4 % for a
    // bar a quarter as high), towards what the lateral constraint over the bar's height leaves.
    std::printf("[ two mats ] plastic strain over x in (7, 8): %.6f to %.6f\n", lo, hi);
    EXPECT_NEAR(lo, 0.011458, 0.025 * 0.011458);
    EXPECT_NEAR(hi, 0.011458, 0.025 * 0.011458);
}

// ---------------------------------------------------------------------------------------
// Failures.

// A perfectly plastic bar pulled by 300 per unit area carries at most 250: the second
// increment (to 0.99 of the load) cannot converge, nor can its halves that pass 250. The
// analysis stops with the reason and the load factor the bar carried, keeps the first record,
// writes the part of the increment that converged as the second, counts both and waits for
// nothing.
TEST(PlasticAnalysis, LoadBeyondTheLimitStopsAtTheLoadTheBarCarries) {
    BarSpec bar;
    bar.length = 4.0;
    bar.nx = 4;
    bar.ny = 1;
    bar.endTraction = 300.0;
    PlasticRun run;
    FileSnapshots snapshots;
    snapshots.Watch(run);
    EXPECT_FALSE(run.Run(bar, MethodCodes::kPimCandidates, 0.0));
    const double first = RecordFactor(run.plastic.StepControl().FirstYieldFactor(), 1);
    const double reached = run.plastic.ConvergedFactor();
    EXPECT_GT(reached, first);
    EXPECT_LE(reached * 300.0, 250.0 * (1.0 + 1e-9));
    EXPECT_GT(reached * 300.0, 250.0 * 0.995);
    char stop[80];
    std::snprintf(stop, sizeof stop, " times; load factor %g reached.\n", reached);
    const std::string tail = run.output.substr(run.output.size() - std::min(run.output.size(), std::strlen(stop)));
    EXPECT_EQ(tail, stop);
    EXPECT_NE(run.output.find("\nPlastic analysis stopped at increment 1: no convergence at load factor "),
              std::string::npos);
    EXPECT_NE(run.plastic.Failure().find(" with the increment halved 6 times"), std::string::npos)
        << run.plastic.Failure();
    EXPECT_EQ(run.plastic.RecordsWritten(), 2);
    ASSERT_EQ(run.plastic.RecordFactors().size(), 2u);
    EXPECT_EQ(run.plastic.RecordFactors()[0], first);
    EXPECT_EQ(run.plastic.RecordFactors()[1], reached);
    const ResultFile f = run.Results();
    ExpectLayout(f, 2, run.model);
    ASSERT_EQ(snapshots.files.size(), 1u);
    snapshots.ExpectKeptIn(f);
    ExpectLastRecordIsTheState(f, run.model, run.block);
    // The first record is the elastic solution scaled to just below first yield; the second
    // the stress of the load reached, uniform but for what the penalty ends leave.
    const ResultBlock elastic = f.Block(0), firstRecord = f.Block(1), last = f.Block(2);
    for (std::size_t k = 0; k < elastic.nodes.size(); ++k)
        EXPECT_NEAR(firstRecord.nodes[k].ux, first * elastic.nodes[k].ux,
                    1e-12 * std::fabs(elastic.nodes[k].ux) + 1e-300);
    for (const GaussPoint& g : last.points) EXPECT_NEAR(g.sxx, reached * 300.0, 0.01 * 250.0);
}

TEST(PlasticAnalysis, SetUpRefusesOtherThanThreePointsPerCell) {
    for (int points : {1, 4}) {
        SCOPED_TRACE(std::to_string(points) + " points per cell");
        BarSpec bar;
        bar.nx = 4;
        bar.ny = 1;
        bar.length = 4.0;
        PlasticRun run;
        ASSERT_TRUE(run.Prepare(bar, MethodCodes::kMlsCandidates, kH, points)) << run.output;
        ReportCapture report;
        const bool ok = run.plastic.SetUp(&run.block);
        const std::string said = report.Take();
        EXPECT_FALSE(ok);
        EXPECT_EQ(said, "Error: the plastic analysis of block Block1 needs three integration points in every cell, in "
                        "cell order.\n");
    }
}
