// The cantilever and the two-material bar on which the methods are compared with their
// closed-form solutions, and the readings the comparisons take from a run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"

namespace quarn_test {

// The end shear as exactly integrated nodal forces, so that what is left of the error is the
// method's own.
inline quarn_gen::Problem Beam(int ny, double jitter) {
    return quarn_gen::Cantilever(ny, jitter, quarn_gen::EndShear::kNodalForces);
}

// At (48, 6), on the neutral axis of the loaded end; a boundary node, never moved.
inline double TipDeflection(const MethodRun& run, int ny) {
    const auto tip = static_cast<std::size_t>(quarn_gen::GridIndex(4 * ny, 4 * ny, ny / 2));
    return run.result.nodeResults.at(0).at(tip)[1];
}

// A bar of 4 x 1 pulled by a uniform traction of 1 at both ends and held only against rigid
// motion at x = 0 (both directions at the lower corner, x at the upper one). nu = 0, so the
// stress is 1 throughout and each half stretches by its length over its modulus: the left
// half (cells left of x = 2) of E 1000, the right one of 4000, an end displacement of
// 2/1000 + 2/4000.
constexpr double kSoftModulus = 1000.0, kStiffModulus = 4000.0;
constexpr double kSeriesStretch = 2.0 / kSoftModulus + 2.0 / kStiffModulus;

inline quarn_gen::Problem SeriesBar(int ny) {
    quarn_gen::Problem p = quarn_gen::PulledRectangle(4.0, 1.0, 4 * ny, ny, 1.0);
    for (const auto& cell : p.mesh.cells) {
        double x = 0.0;
        for (int v : cell) x += p.mesh.nodes[static_cast<std::size_t>(v)][0];
        p.mesh.cellMaterials.push_back(x < 6.0 ? 0 : 1);
    }
    p.analysis.materials = {"Soft Elastic 1000.0 0.0 1.0", "Stiff Elastic 4000.0 0.0 1.0"};
    return p;
}

// The largest departure of the bar's loaded end (x = 4) from the series stretch.
inline double SeriesEndError(const MethodRun& run, int ny) {
    double worst = 0.0;
    for (int j = 0; j <= ny; ++j) {
        const auto n = static_cast<std::size_t>(quarn_gen::GridIndex(4 * ny, 4 * ny, j));
        worst = std::max(worst, std::fabs(run.result.nodeResults.at(0).at(n)[0] - kSeriesStretch));
    }
    return worst;
}

// The largest difference of two runs' nodal results, column by column over the column's
// largest magnitude.
inline double LargestRelativeDifference(const ResultFile& a, const ResultFile& b) {
    const auto& ra = a.nodeResults.at(0);
    const auto& rb = b.nodeResults.at(0);
    EXPECT_EQ(ra.size(), rb.size());
    double worst = 0.0;
    for (std::size_t k = 0; k < 8; ++k) {
        double scale = 0.0, difference = 0.0;
        for (std::size_t n = 0; n < std::min(ra.size(), rb.size()); ++n) {
            scale = std::max(scale, std::fabs(ra[n][k]));
            difference = std::max(difference, std::fabs(ra[n][k] - rb[n][k]));
        }
        if (scale > 0.0) worst = std::max(worst, difference / scale);
    }
    return worst;
}

}  // namespace quarn_test
