// The pruned boundary fragments and the relay points of one irregular source node: the
// source's distance to a point measured round the re-entrant corners that hide it.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "kernel/BoundaryNode.h"
#include "kernel/Node.h"
#include "approximation/RelayPoint.h"

namespace quarn::approx {


class RelayPoints {
public:
    RelayPoints() = default;
    explicit RelayPoints(Node* sourceNode) : source(sourceNode) {}
    virtual ~RelayPoints() = default;
    RelayPoints(const RelayPoints&) = delete;
    RelayPoints& operator=(const RelayPoints&) = delete;

    // Distance from the source to the target and its gradient with respect to the target's
    // position: 1, or 0 when the target is out of reach (a boundary node outside the
    // fragments, a point on the void side of a fragment of a source that needs the
    // visibility test, or a target that no relay point reaches beyond the source's own edges).
    // Through a relay point whose shadow holds the target, else in a
    // straight line: of the relay points that give a distance, those that lie on the path of
    // another that does are passed over (the straight leg from them would cross the boundary
    // the other bends round), and the shortest of the rest counts. Where several of them are
    // as short as each other (ways round either side of a hole), the distance has a ridge:
    // its gradient is the mean of theirs, whichever way the model is turned or numbered.
    int RelayDistance(const Node& target, double& r, double& drdx, double& drdy) const;
    // A point on the boundary with a `side` is seen from that side of the material.
    int RelayDistanceToPoint(double x, double y, double& r, double& drdx, double& drdy,
                             const MaterialSide* side = nullptr) const;
    // For a member of the fragments; no side test.
    int RelayDistanceToBoundaryNode(const BoundaryNode& b, double& r, double& drdx, double& drdy) const;
    // 1 when b's node is a member of any fragment.
    int FragmentsContain(const BoundaryNode& b) const;
    void Dump(std::FILE* f) const;

    Node* source = nullptr;
    // The source's member of its loop when it lies on the boundary: the straight distance
    // reaches only the points in its own material (BoundaryNode::ReachesStraight).
    const BoundaryNode* member = nullptr;
    FragmentList fragments;
    std::vector<std::unique_ptr<RelayPoint>> relays;  // in creation order

    // Of the relay points in `relays` (pointers) for which `distance` gives one (true and r,
    // dr/dx, dr/dy), the position of one that counts by the rule above, -1 when none gives a
    // distance, with its distance and the gradient the rule gives. `tied`, when given,
    // receives how many count as the shortest: within a part in 1e10 of each other, so that
    // the rounding of the coordinates does not part them.
    template <class Relays, class Distance>
    static int Nearest(const Relays& relays, Distance distance, double& r, double& drdx, double& drdy,
                       int* tied = nullptr);

private:
    const BoundaryNode* FindMember(int modelNumber) const;
    void StraightDistance(double x, double y, double& r, double& drdx, double& drdy) const;
};

template <class Relays, class Distance>
int RelayPoints::Nearest(const Relays& relays, Distance distance, double& r, double& drdx, double& drdy, int* tied) {
    struct Reached {
        const RelayPoint* relay;
        int position;
        double r, drdx, drdy;
        bool passed;  // the upper, at some level, of another that reaches the point
    };
    // Few relay points reach a point; the rest are passed over without allocation.
    constexpr std::size_t kKept = 16;
    Reached kept[kKept];
    std::vector<Reached> more;
    std::size_t count = 0;
    int position = -1;
    for (const auto& p : relays) {
        Reached e{&*p, ++position, 0.0, 0.0, 0.0, false};
        if (!distance(*p, e.r, e.drdx, e.drdy)) continue;
        if (count < kKept)
            kept[count] = e;
        else
            more.push_back(e);
        ++count;
    }
    auto at = [&](std::size_t i) -> Reached& { return i < kKept ? kept[i] : more[i - kKept]; };
    // Passed over when it is the upper, at any level, of another that reaches the point.
    for (std::size_t j = 0; j < count; ++j)
        for (const RelayPoint* u = at(j).relay->upper; u; u = u->upper)
            for (std::size_t i = 0; i < count; ++i)
                if (at(i).relay == u) at(i).passed = true;
    const Reached* nearest = nullptr;
    for (std::size_t i = 0; i < count; ++i)
        if (!at(i).passed && (!nearest || at(i).r < nearest->r)) nearest = &at(i);
    if (tied) *tied = 0;
    if (!nearest) return -1;
    const double reach = nearest->r * (1.0 + 1e-10);
    int ties = 0;
    double gx = 0.0, gy = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const Reached& e = at(i);
        if (e.r > reach || e.passed) continue;
        gx += e.drdx;
        gy += e.drdy;
        ++ties;
    }
    r = nearest->r;
    drdx = ties > 1 ? gx / ties : nearest->drdx;
    drdy = ties > 1 ? gy / ties : nearest->drdy;
    if (tied) *tied = ties;
    return nearest->position;
}

}  // namespace quarn::approx
