// The same problem written again in a way that leaves its physics as it was: renumbered,
// its loops listed in another order and from other members, turned by 90 degrees or by any
// angle, mirrored or measured in another unit of length. A method whose answer follows the
// physics alone gives the same energy (times s^2 in a unit s times smaller) and the same
// displacements, carried along.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"

namespace quarn_test {

// The problem with every node and cell renumbered by a shuffle of `seed` (nodes[i] of the
// original is node to[i] of the copy) and each cell starting from another vertex.
struct RenumberedProblem {
    quarn_gen::Problem problem;
    std::vector<int> to;
};

inline RenumberedProblem Renumbered(const quarn_gen::Problem& p, unsigned seed) {
    std::mt19937 random(seed);
    RenumberedProblem out;
    const std::size_t n = p.mesh.nodes.size();
    out.to.resize(n);
    std::iota(out.to.begin(), out.to.end(), 0);
    std::shuffle(out.to.begin(), out.to.end(), random);
    auto to = [&out](int k) { return out.to[static_cast<std::size_t>(k)]; };

    quarn_gen::Problem& q = out.problem;
    q.analysis = p.analysis;
    q.mesh.nodes.resize(n);
    for (std::size_t i = 0; i < n; ++i) q.mesh.nodes[static_cast<std::size_t>(out.to[i])] = p.mesh.nodes[i];
    for (const auto& loop : p.mesh.loops) {
        q.mesh.loops.emplace_back();
        for (int k : loop) q.mesh.loops.back().push_back(to(k));
    }
    std::vector<std::size_t> cellOrder(p.mesh.cells.size());
    std::iota(cellOrder.begin(), cellOrder.end(), 0);
    std::shuffle(cellOrder.begin(), cellOrder.end(), random);
    for (std::size_t c : cellOrder) {
        const auto& v = p.mesh.cells[c];
        const int first = static_cast<int>(random() % 3);
        q.mesh.cells.push_back({to(v[static_cast<std::size_t>(first)]), to(v[static_cast<std::size_t>((first + 1) % 3)]),
                                to(v[static_cast<std::size_t>((first + 2) % 3)])});
        if (!p.mesh.cellMaterials.empty()) q.mesh.cellMaterials.push_back(p.mesh.cellMaterials[c]);
    }
    for (auto& load : q.analysis.pointLoads) load.node = to(load.node);
    for (auto& line : q.analysis.loadLines)
        for (auto& row : line) row.node = to(row.node);
    for (auto& fix : q.analysis.fixedNodes) fix.node = to(fix.node);
    for (auto& line : q.analysis.fixedLines)
        for (auto& row : line.rows) row.node = to(row.node);
    return out;
}

// The loops listed in an order shuffled by `seed`, each from a member the shuffle picks: the
// same boundary, written otherwise.
inline quarn_gen::Problem LoopsReordered(const quarn_gen::Problem& p, unsigned seed) {
    std::mt19937 random(seed);
    quarn_gen::Problem q = p;
    std::shuffle(q.mesh.loops.begin(), q.mesh.loops.end(), random);
    for (auto& loop : q.mesh.loops)
        std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(random() % loop.size()), loop.end());
    return q;
}

// Mirrored in the y axis: (x, y) becomes (-x, y), and so do loads and prescribed values.
// Cells and loops run the other way, so that they stay counter-clockwise and keep the body
// on their left, and the rows of every line with them.
inline quarn_gen::Problem Mirrored(const quarn_gen::Problem& p) {
    quarn_gen::Problem q = p;
    for (auto& xy : q.mesh.nodes) xy = {-xy[0], xy[1]};
    for (auto& c : q.mesh.cells) std::swap(c[1], c[2]);
    for (auto& loop : q.mesh.loops) std::reverse(loop.begin(), loop.end());
    for (auto& load : q.analysis.pointLoads) load.fx = -load.fx;
    for (auto& line : q.analysis.loadLines) {
        for (auto& row : line) row.tx = -row.tx;
        std::reverse(line.begin(), line.end());
    }
    for (auto& fix : q.analysis.fixedNodes) fix.ux = -fix.ux;
    for (auto& line : q.analysis.fixedLines) {
        for (auto& row : line.rows) row.ux = -row.ux;
        std::reverse(line.rows.begin(), line.rows.end());
    }
    return q;
}

// Turned by 90 degrees counter-clockwise about the origin: (x, y) becomes (-y, x), and so do
// loads and prescribed displacements; a prescribed x becomes a prescribed y and the reverse.
inline quarn_gen::Problem Rotated(const quarn_gen::Problem& p) {
    quarn_gen::Problem q = p;
    for (auto& xy : q.mesh.nodes) xy = {-xy[1], xy[0]};
    for (auto& load : q.analysis.pointLoads) load = {load.node, -load.fy, load.fx};
    for (auto& line : q.analysis.loadLines)
        for (auto& row : line) row = {row.node, -row.ty, row.tx};
    auto turn = [](quarn_gen::FixRow& r) {
        const double ux = r.ux, uy = r.uy;
        if (r.type == 1) r = {r.node, 2, 0.0, ux};
        else if (r.type == 2) r = {r.node, 1, -uy, 0.0};
        else r = {r.node, r.type, -uy, ux};
    };
    for (auto& fix : q.analysis.fixedNodes) turn(fix);
    for (auto& line : q.analysis.fixedLines) {
        for (auto& row : line.rows) turn(row);
        if (line.type == 1 || line.type == 2) line.type = 3 - line.type;
    }
    return q;
}

// Turned by `degrees` counter-clockwise about the origin, loads and prescribed values turned
// with it. A prescribed x or y alone has no counterpart at an angle other than a multiple of
// 90 degrees: the problem must hold its nodes in both directions (type 3), or this throws.
inline quarn_gen::Problem Rotated(const quarn_gen::Problem& p, double degrees) {
    const double a = degrees * std::acos(-1.0) / 180.0, c = std::cos(a), s = std::sin(a);
    auto turn = [c, s](double& x, double& y) {
        const double tx = c * x - s * y, ty = s * x + c * y;
        x = tx;
        y = ty;
    };
    quarn_gen::Problem q = p;
    for (auto& xy : q.mesh.nodes) turn(xy[0], xy[1]);
    for (auto& load : q.analysis.pointLoads) turn(load.fx, load.fy);
    for (auto& line : q.analysis.loadLines)
        for (auto& row : line) turn(row.tx, row.ty);
    auto turnFixed = [&turn](quarn_gen::FixRow& r) {
        if (r.type != 3) throw std::invalid_argument("a prescribed x or y alone cannot be turned by any angle");
        turn(r.ux, r.uy);
    };
    for (auto& fix : q.analysis.fixedNodes) turnFixed(fix);
    for (auto& line : q.analysis.fixedLines) {
        if (line.type != 3) throw std::invalid_argument("a prescribed x or y alone cannot be turned by any angle");
        for (auto& row : line.rows) turn(row.ux, row.uy);
    }
    return q;
}

// Every length times s: coordinates, prescribed displacements and point loads (a force per
// unit thickness); tractions and the material stay, so displacements grow by s and the
// energy by s^2.
inline quarn_gen::Problem Scaled(const quarn_gen::Problem& p, double s) {
    quarn_gen::Problem q = p;
    for (auto& xy : q.mesh.nodes) xy = {xy[0] * s, xy[1] * s};
    for (auto& load : q.analysis.pointLoads) load = {load.node, load.fx * s, load.fy * s};
    for (auto& fix : q.analysis.fixedNodes) fix = {fix.node, fix.type, fix.ux * s, fix.uy * s};
    for (auto& line : q.analysis.fixedLines)
        for (auto& row : line.rows) row = {row.node, row.type, row.ux * s, row.uy * s};
    return q;
}

// A problem written again one way, and the unit its lengths are then measured in.
struct Transformed {
    const char* name;
    quarn_gen::Problem problem;
    double unit;
};

// Renumbered with its loops listed otherwise (by the two seeds), turned by 30 degrees,
// mirrored and measured in units of 1e-6.
inline std::vector<Transformed> FourTransforms(const quarn_gen::Problem& p, unsigned nodeSeed, unsigned loopSeed) {
    return {{"renumbered", LoopsReordered(Renumbered(p, nodeSeed).problem, loopSeed), 1.0},
            {"turned by 30 degrees", Rotated(p, 30.0), 1.0},
            {"mirrored", Mirrored(p), 1.0},
            {"unit 1e-6", Scaled(p, 1e-6), 1e-6}};
}

// Turned by 30 and by 90 degrees (with the floating-point cosine and sine), mirrored,
// renumbered (by the seed) and measured in units of 1e3 and 1e-3.
inline std::vector<Transformed> SixTransforms(const quarn_gen::Problem& p, unsigned nodeSeed) {
    return {{"turned by 30 degrees", Rotated(p, 30.0), 1.0},
            {"turned by 90 degrees", Rotated(p, 90.0), 1.0},
            {"mirrored", Mirrored(p), 1.0},
            {"renumbered", Renumbered(p, nodeSeed).problem, 1.0},
            {"unit 1e3", Scaled(p, 1e3), 1e3},
            {"unit 1e-3", Scaled(p, 1e-3), 1e-3}};
}

// Each transformed problem's energy, over its unit squared, is the drawn one's to `tolerance`
// of it; `energy` solves a problem and gives its energy.
template <class Energy>
void ExpectTheSameEnergy(const quarn_gen::Problem& drawn, const std::vector<Transformed>& variants, Energy energy,
                         double tolerance) {
    const double reference = energy(drawn);
    ASSERT_GT(reference, 0.0);
    for (const Transformed& v : variants)
        EXPECT_NEAR(energy(v.problem) / (v.unit * v.unit), reference, tolerance * reference) << v.name;
}

}  // namespace quarn_test
