// Solutions of the meshfree block against known fields: the linear patch, a rigid motion
// imposed across two materials, and the cantilever under end shear.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/MeshfreeSetUp.h"
#include "kernel/BlockAnalysis.h"
#include "tests/approx/DomainFixtures.h"
#include "tests/generators/MeshGenerator.h"

using namespace quarn;
using namespace quarn_test;
using quarn::approx::MeshfreeSettings;

namespace {

// A model read with the meshfree set-up, prepared and solved in a folder of its own.
struct SolvedBlock {
    ScopedTempDir dir;
    AnalysisModel model;
    BlockAnalysis block;
    std::string output;

    bool Run(const std::string& tem, const std::string& in, int code, int pointsPerCell = 3,
             double penaltyFactor = 0.0) {
        WriteFile("t.tem", tem);
        WriteFile("t.in", in);
        MeshfreeSettings s;
        s.methodCode = code;
        s.pointsPerCell = pointsPerCell;
        bool ok = false;
        output = Reported([&] {
            ok = approx::ReadMeshfreeModel(model, "t.in", s);
            if (!ok) return;
            block.SetModel(&model);
            if (penaltyFactor > 0.0) block.PenaltyFactor = penaltyFactor;
            ok = block.PrepareMeshfree() && block.Solve();
        });
        return ok;
    }

    // The approximation at (x, y): displacement and stress from the shape functions of a
    // point in a cell that holds (x, y).
    bool At(double x, double y, double u[2], double stress[3]) {
        GaussPoint p;
        p.x = x;
        p.y = y;
        p.cell = -1;
        for (const Cell& c : model.Cells) {
            auto side = [x, y](const Node* a, const Node* b) {
                return (b->x - a->x) * (y - a->y) - (b->y - a->y) * (x - a->x);
            };
            const double tol = -1e-12;
            if (side(c.vertices[0], c.vertices[1]) >= tol && side(c.vertices[1], c.vertices[2]) >= tol &&
                side(c.vertices[2], c.vertices[0]) >= tol) {
                p.cell = c.number;
                p.phase = c.phase;
                p.material = c.material;
                break;
            }
        }
        if (p.cell < 0) {
            ADD_FAILURE() << "(" << x << ", " << y << ") lies in no cell";
            return false;
        }
        double strain[3];
        int ok = 0;
        output += Reported(
            [&] { ok = block.PointSolution(p, u, strain, stress, model.GetMaterial(p.material)->GetElasticMatrix()); });
        EXPECT_EQ(ok, 1) << output;
        return ok == 1;
    }
};

// ---------------------------------------------------------------------------------------
// Patch test: a linear field prescribed on the whole boundary of a jittered 8 x 6 mesh.

constexpr int kPatchNx = 8, kPatchNy = 6;

void PatchField(double x, double y, double& ux, double& uy) {
    ux = 1.0e-3 + 2.0e-3 * x + 1.0e-3 * y;
    uy = -5.0e-4 + 1.0e-3 * x - 1.5e-3 * y;
}

// Plane stress, E 3e7, nu 0.3: the constant stress of the field.
std::array<double, 3> PatchStress() {
    const double e = 3.0e7, nu = 0.3, c = e / (1.0 - nu * nu);
    const double exx = 2.0e-3, eyy = -1.5e-3, gxy = 1.0e-3 + 1.0e-3;
    return {c * (exx + nu * eyy), c * (nu * exx + eyy), c * 0.5 * (1.0 - nu) * gxy};
}

// The mesh with the field prescribed along its four sides, as four lines corner to corner
// in loop order (the lines give the penalty segments as well as the nodes).
quarn_gen::Problem PatchProblem() {
    quarn_gen::Problem p;
    p.mesh = quarn_gen::RectangleMesh(8.0, 6.0, kPatchNx, kPatchNy, 0.3, 7);
    auto row = [&](int i, int j) {
        const int n = quarn_gen::GridIndex(kPatchNx, i, j);
        double ux, uy;
        PatchField(p.mesh.nodes[static_cast<std::size_t>(n)][0], p.mesh.nodes[static_cast<std::size_t>(n)][1], ux, uy);
        return quarn_gen::FixRow{n, 3, ux, uy};
    };
    quarn_gen::AnalysisSpec::Line bottom{3, {}}, right{3, {}}, top{3, {}}, left{3, {}};
    for (int i = 0; i <= kPatchNx; ++i) bottom.rows.push_back(row(i, 0));
    for (int j = 0; j <= kPatchNy; ++j) right.rows.push_back(row(kPatchNx, j));
    for (int i = kPatchNx; i >= 0; --i) top.rows.push_back(row(i, kPatchNy));
    for (int j = kPatchNy; j >= 0; --j) left.rows.push_back(row(0, j));
    p.analysis.fixedLines = {bottom, right, top, left};
    return p;
}

struct PatchErrors {
    double displacement = 0.0;  // largest nodal error / range of the field over the nodes
    double stress = 0.0;        // largest integration-point error / largest exact component
};

// Solves the patch with `code`; the nodal error is that of the approximation at each node
// (for the interpolating code 6 also of the nodal values themselves). A penalty factor of 0
// keeps the block's own.
PatchErrors SolvePatch(int code, int pointsPerCell, double penaltyFactor = 0.0) {
    PatchErrors e;
    SolvedBlock s;
    const quarn_gen::Problem p = PatchProblem();
    if (!s.Run(p.mesh.TemText(), p.analysis.InText(), code, pointsPerCell, penaltyFactor)) {
        ADD_FAILURE() << "code " << code << ": " << s.output;
        e.displacement = e.stress = HUGE_VAL;
        return e;
    }
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const Node& n : s.model.Nodes) {
        double ux, uy;
        PatchField(n.x, n.y, ux, uy);
        lo = std::min({lo, ux, uy});
        hi = std::max({hi, ux, uy});
    }
    const double range = hi - lo;
    for (const Node& n : s.model.Nodes) {
        double ux, uy, u[2], stress[3];
        PatchField(n.x, n.y, ux, uy);
        if (!s.At(n.x, n.y, u, stress)) break;
        e.displacement = std::max({e.displacement, std::fabs(u[0] - ux) / range, std::fabs(u[1] - uy) / range});
        if (code == MethodCodes::kPimCandidates)
            e.displacement =
                std::max({e.displacement, std::fabs(n.ux - ux) / range, std::fabs(n.uy - uy) / range});
    }
    const std::array<double, 3> exact = PatchStress();
    const double scale = std::max({std::fabs(exact[0]), std::fabs(exact[1]), std::fabs(exact[2])});
    for (int k = 0; k < s.block.GaussPointCount; ++k) {
        const GaussPoint& g = *s.block.GetGaussPoint(k);
        const double got[3] = {g.sxx, g.syy, g.sxy};
        for (int r = 0; r < 3; ++r) e.stress = std::max(e.stress, std::fabs(got[r] - exact[r]) / scale);
    }
    std::printf("[ patch    ] code %d, %d points per cell, penalty factor %.0e: displacement error %.3e, stress "
                "error %.3e\n",
                code, pointsPerCell, s.block.PenaltyFactor, e.displacement, e.stress);
    return e;
}

// The linear triangle holds the linear field exactly; what is left is the penalty's: the
// constraints act on moving-least-squares values at the boundary points, whose supports
// reach interior nodes with small weights, so some combinations of nodal values are held
// only weakly. With the block's factor (1e5) the error is about 1e-3; it falls as the
// factor grows, which shows that it is the constraint's and not the stiffness's.
TEST(MeshfreeSolution, PatchTestOfTheLinearTriangleIsExactUpToThePenalty) {
    const PatchErrors usual = SolvePatch(MethodCodes::kPimCandidates, 3);
    EXPECT_LT(usual.displacement, 2e-3);
    EXPECT_LT(usual.stress, 5e-2);
    const PatchErrors stiff = SolvePatch(MethodCodes::kPimCandidates, 3, 1.0e12);
    EXPECT_LT(stiff.displacement, 1e-6);
    EXPECT_LT(stiff.stress, 1e-4);
}

// Moving least squares with Gauss points in the cells integrates rational functions
// inexactly, so the patch holds only approximately and better with more points. With cell
// candidate lists (code 2) the support changes from cell to cell and the approximation
// steps across cell edges, which no number of points removes. The jittered patch has cells
// slender enough to be integrated finely, and with candidate lists so is every cell that
// their corners support, whatever the count: the count then moves the errors little
// (1.21e-2 and 0.268 with three points, 1.16e-2 and 0.268 with seven).
TEST(MeshfreeSolution, PatchTestOfMovingLeastSquaresImprovesWithMorePoints) {
    for (int code : {MethodCodes::kMlsScan, MethodCodes::kMlsCandidates}) {
        SCOPED_TRACE("code " + std::to_string(code));
        const PatchErrors three = SolvePatch(code, 3);
        const PatchErrors seven = SolvePatch(code, 7);
        if (code == MethodCodes::kMlsScan) {
            EXPECT_LT(seven.displacement, three.displacement);
            EXPECT_LT(seven.stress, three.stress);
            EXPECT_LT(three.displacement, 2e-3);
            EXPECT_LT(three.stress, 5e-2);
            EXPECT_LT(seven.displacement, 1e-3);
            EXPECT_LT(seven.stress, 1e-2);
        } else {
            EXPECT_LT(seven.displacement, three.displacement);
            for (const PatchErrors& e : {three, seven}) {
                EXPECT_LT(e.displacement, 3e-2);
                EXPECT_LT(e.stress, 0.5);
            }
        }
    }
}

// Radial and polynomial point interpolation carry no weight that vanishes at the edge of
// the support, so the approximation steps wherever the support changes and the patch is
// not held; the figures are printed, and only a sane result is required.
TEST(MeshfreeSolution, PatchTestOfPointInterpolationIsSane) {
    for (int code : {MethodCodes::kRpimScan, MethodCodes::kRpimCandidates, MethodCodes::kPimScan}) {
        SCOPED_TRACE("code " + std::to_string(code));
        const PatchErrors e = SolvePatch(code, 3);
        EXPECT_TRUE(std::isfinite(e.displacement) && std::isfinite(e.stress));
        EXPECT_LT(e.displacement, 0.05);
        EXPECT_LT(e.stress, 2.0);
    }
}

// ---------------------------------------------------------------------------------------
// Two materials side by side, E 3e7 and 3e6, the bottom edge across the interface moved by
// (0.01, 0) and the rest free: the body translates, and the approximation on the edge meets
// the imposed value. Shape values of one material weighted by the modulus of the other
// would impose something else near the interface.

TEST(MeshfreeSolution, ImposedDisplacementAcrossTwoMaterials) {
    const int nx = 8, ny = 4;
    quarn_gen::PlaneMesh mesh = quarn_gen::RectangleMesh(4.0, 2.0, nx, ny);
    // Phase 1 (material 1) left of x = 2, phase 2 (material 2) right of it.
    std::vector<int> left, right;
    for (std::size_t c = 0; c < mesh.cells.size(); ++c) {
        double cx = 0.0;
        for (int v : mesh.cells[c]) cx += mesh.nodes[static_cast<std::size_t>(v)][0] / 3.0;
        (cx < 2.0 ? left : right).push_back(static_cast<int>(c) + 1);
    }
    std::ostringstream tem;
    tem << mesh.TemText() << "2\n1 " << left.size() << " 1\n";
    for (int c : left) tem << c << "\n";
    tem << "2 " << right.size() << " 2\n";
    for (int c : right) tem << c << "\n";
    tem << "1\n1 " << ny + 1 << " 1 2\n";
    for (int j = 0; j <= ny; ++j) tem << quarn_gen::GridIndex(nx, nx / 2, j) + 1 << "\n";
    std::ostringstream in;
    in << "1 0\n2\nStiff Elastic 3.0e7 0.3 1.0\nSoft Elastic 3.0e6 0.3 1.0\n0\n0\n0\n1\n1 " << nx + 1
       << " 0.0 0.0 3\n";
    for (int i = 0; i <= nx; ++i) in << quarn_gen::GridIndex(nx, i, 0) + 1 << " 0.01 0.0\n";
    in << "0\n";

    for (int code : {MethodCodes::kMlsScan, MethodCodes::kMlsCandidates}) {
        SCOPED_TRACE("code " + std::to_string(code));
        SolvedBlock s;
        ASSERT_TRUE(s.Run(tem.str(), in.str(), code)) << s.output;
        ASSERT_EQ(s.model.Nodes[static_cast<std::size_t>(quarn_gen::GridIndex(nx, nx / 2, 0))].phase,
                  Node::kPhaseBoundary);
        double worst = 0.0;
        for (int k = 0; k <= 40; ++k) {
            double u[2], stress[3];
            if (!s.At(0.1 * k, 0.0, u, stress)) break;
            worst = std::max({worst, std::fabs(u[0] - 0.01) / 0.01, std::fabs(u[1]) / 0.01});
        }
        std::printf("[ interface] code %d: largest relative error on the edge %.3e\n", code, worst);
        EXPECT_LT(worst, 1e-4);
    }
}

// ---------------------------------------------------------------------------------------
// The cantilever of length 48 and depth 12 under an end shear of 1000: tip deflection
// -0.0089 at (48, 6).

// The generator gives the parabolic end shear as nodal values of a piecewise-linear
// traction; its resultant falls short of 1000 by the trapezoid rule's error (1.6 % with 8
// divisions). The values are scaled so that the traction applied carries exactly 1000, and
// what is left is the error of the approximation.
quarn_gen::Problem ScaledCantilever(int ny) {
    quarn_gen::Problem p = quarn_gen::Cantilever(ny);
    std::vector<quarn_gen::LoadRow>& rows = p.analysis.loadLines.at(0);
    const double resultant = quarn_gen::LoadLineResultant(p.mesh, rows);
    for (quarn_gen::LoadRow& r : rows) r.ty *= -1000.0 / resultant;
    return p;
}

double TipDeflection(int ny, int code) {
    SolvedBlock s;
    const quarn_gen::Problem p = ScaledCantilever(ny);
    if (!s.Run(p.mesh.TemText(), p.analysis.InText(), code)) {
        ADD_FAILURE() << s.output;
        return HUGE_VAL;
    }
    double u[2], stress[3];
    if (!s.At(48.0, 6.0, u, stress)) return HUGE_VAL;
    std::printf("[ cantilever] ny %d, code %d: tip deflection %.5e (error %.2f %%)\n", ny, code, u[1],
                100.0 * (u[1] + 0.0089) / 0.0089);
    return u[1];
}

// Moving least squares and the linear triangle converge. Radial point interpolation on
// scanned supports stays about 1.7 % short on both grids, and on cell candidate lists it
// moves away (4.5 % then 11.9 % short): its values step across every cell edge where the
// candidate list changes (up to 4e-4 of the tip deflection on both grids), so refining adds
// edges without shrinking the steps. Polynomial point interpolation on scanned supports is
// within 0.2 % on both grids without a trend. Those three hold the bound measured here.
TEST(MeshfreeSolution, CantileverTipDeflection) {
    const double exact = -0.0089;
    struct Expect {
        int code;
        bool converges;      // closer on the finer grid
        double coarseBound;  // relative error at ny = 8
        double fineBound;    // relative error at ny = 16
    };
    const Expect table[] = {
        {MethodCodes::kMlsScan, true, 0.01, 0.01},        {MethodCodes::kMlsCandidates, true, 0.01, 0.01},
        {MethodCodes::kRpimScan, false, 0.05, 0.05},      {MethodCodes::kRpimCandidates, false, 0.05, 0.15},
        {MethodCodes::kPimScan, false, 0.05, 0.05},       {MethodCodes::kPimCandidates, true, 0.05, 0.05},
    };
    for (const Expect& t : table) {
        SCOPED_TRACE("code " + std::to_string(t.code));
        const double coarse = TipDeflection(8, t.code);
        const double fine = TipDeflection(16, t.code);
        if (t.converges) {
            EXPECT_LT(std::fabs(fine - exact), std::fabs(coarse - exact));
        }
        EXPECT_LT(std::fabs(coarse - exact), t.coarseBound * std::fabs(exact));
        EXPECT_LT(std::fabs(fine - exact), t.fineBound * std::fabs(exact));
    }
}

}  // namespace
