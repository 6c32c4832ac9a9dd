/*
 * Builds the named refined problems. NamedRefinedProblem reads a name piece by piece with Take and
 * WholeNumber and makes a base problem: the uniform-stress square or one of the crack models with
 * its load. It then hands RefinedAround a ListedNodes made by NodesNear or CrackFace. Each
 * listed-nodes function is called with the mesh and the round number and returns the nodes whose
 * cells that round splits.
 */
#include "tests/generators/RefinedMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>


namespace quarn_gen {

ListedNodes NodesNear(double x, double y, double radius) {
    return [x, y, radius](const PlaneMesh& mesh, int round) {
        // Round 0 uses the radius itself, and each later round halves it: a radius of 0.13 gives
        // 0.0325 at round 2. A node lying exactly at the distance is listed.
        const double within = std::ldexp(radius, -round);
        std::vector<int> listed;
        for (std::size_t i = 0; i < mesh.nodes.size(); ++i)
            if (std::hypot(mesh.nodes[i][0] - x, mesh.nodes[i][1] - y) <= within) listed.push_back(static_cast<int>(i));
        return listed;
    };
}

ListedNodes CrackFace(std::array<double, 2> a, std::array<double, 2> b, int face) {
    return [a, b, face](const PlaneMesh& mesh, int) {
        // The faces are taken from whatever mesh is passed in on each call, so they follow the
        // mesh as it is refined.
        const auto faces = CrackFacesAlong(mesh, a, b);
        // face must be 0 or 1. Nodes that lie on both faces are left out of the list.
        const std::vector<int>& other = faces[static_cast<std::size_t>(1 - face)];
        std::vector<int> listed;
        for (int n : faces[static_cast<std::size_t>(face)])
            if (std::find(other.begin(), other.end(), n) == other.end()) listed.push_back(n);
        return listed;
    };
}

namespace {

// "<what>-<rest>": true with the rest when the name starts so.
bool Take(const std::string& name, const std::string& what, std::string& rest) {
    // The name must hold `what` followed by a dash. A shorter name compares unequal, so nothing
    // past its end is read.
    if (name.compare(0, what.size() + 1, what + "-") != 0) return false;
    rest = name.substr(what.size() + 1);
    return true;
}

// The whole of `text` as a number from `least` to `most`.
bool WholeNumber(const std::string& text, long least, long most, long& k) {
    char* end = nullptr;
    k = std::strtol(text.c_str(), &end, 10);
    // Fails on empty text, on trailing characters or on a value out of range. strtol still accepts
    // leading blanks and a sign.
    return end != text.c_str() && *end == '\0' && k >= least && k <= most;
}

}  // namespace

bool NamedRefinedProblem(const std::string& name, Problem& p, std::string& error) {
    // The cell side is 0.125. Taking 1.04 of it reaches the nodes one cell away along the axes
    // despite rounding, but not the diagonal ones 0.177 away.
    constexpr double kCell = 2.0 / 16;
    std::string rest;
    long k = 0;
    if (Take(name, "spot-patch", rest)) {
        if (!WholeNumber(rest, 0, 12, k)) {
            error = "no depth of 0 to 12 in " + name;
            return false;
        }
        p = UniformStressSquare(16);
        return RefinedAround(p.mesh, kCell, static_cast<int>(k), NodesNear(1.0, 1.0, 1.04 * kCell), error);
    }
    if (Take(name, "fan-patch", rest)) {
        if (!WholeNumber(rest, 1, 1000, k)) {
            error = "no number of pieces of 1 to 1000 in " + name;
            return false;
        }
        p = UniformStressSquare(16);
        // Exact comparisons pick the segments lying on y = 2 and on x = 2.
        for (const auto& side : {std::function<bool(double, double)>([](double, double y) { return y == 2.0; }),
                                 std::function<bool(double, double)>([](double x, double) { return x == 2.0; })})
            CutIntoFans(p.mesh, LoopRun(p.mesh, side), static_cast<int>(k));
        return true;
    }
    std::array<double, 2> a{}, b{};
    // The "crack" test needs "crack-", so a name like "crack30-..." falls through to the next
    // test.
    if (Take(name, "crack", rest)) {
        a = {0.0, 1.0};
        b = {1.0, 1.0};
    } else if (Take(name, "crack30", rest)) {
        a = {0.0, 0.5};
        b = {std::sqrt(3.0) / 2.0, 1.0};
    } else if (Take(name, "centre", rest)) {
        a = {0.5, 1.0};
        b = {1.5, 1.0};
    } else {
        error = "no model " + name;
        return false;
    }
    int face = -1, splits = 0;
    // At most one prefix matches, because after a match rest holds only the load. For example,
    // "crack30-lower-split-3-pull" gives face 1, 3 splits and a rest of "pull".
    for (const char* which : {"upper", "lower"}) {
        std::string tail;
        if (!Take(rest, std::string(which) + "-split", tail)) continue;
        const std::size_t dash = tail.find('-');
        if (dash == std::string::npos || !WholeNumber(tail.substr(0, dash), 1, 6, k)) {
            error = "no number of splits of 1 to 6 in " + name;
            return false;
        }
        face = std::string(which) == "upper" ? 0 : 1;
        splits = static_cast<int>(k);
        rest = tail.substr(dash + 1);
    }
    if (rest != "pressure" && rest != "pull") {
        error = "no load \"pressure\" or \"pull\" at the end of " + name;
        return false;
    }
    const bool pulled = rest == "pull";
    // Only the centre crack starts at x = 0.5. The edge cracks pass a's height, which is 1 or 0.5.
    p = a[0] == 0.5 ? CentreCrack(16, pulled) : EdgeCrackTo(16, a[1], b, pulled);
    // With no split prefix, face stays -1 and the crack model is returned unrefined.
    return face < 0 || RefinedAround(p.mesh, kCell, splits, CrackFace(a, b, face), error);
}

}  // namespace quarn_gen
