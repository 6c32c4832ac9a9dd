// The pruned boundary fragments and the relay points of one irregular source node: the
// source's distance to a point measured round the re-entrant corners that hide it.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "kernel/BoundaryNode.h"
#include "approximation/RelayPoint.h"

namespace quarn {
class Node;
}  // namespace quarn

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
    // fragments, or a point on the void side of a fragment of a source that needs the
    // visibility test). Through the newest relay point whose shadow holds the target, else
    // in a straight line.
    int RelayDistance(const Node& target, double& r, double& drdx, double& drdy) const;
    int RelayDistanceToPoint(double x, double y, double& r, double& drdx, double& drdy) const;
    // For a member of the fragments; no side test.
    int RelayDistanceToBoundaryNode(const BoundaryNode& b, double& r, double& drdx, double& drdy) const;
    // 1 when b's node is a member of any fragment.
    int FragmentsContain(const BoundaryNode& b) const;
    void Dump(std::FILE* f) const;

    Node* source = nullptr;
    FragmentList fragments;
    std::vector<std::unique_ptr<RelayPoint>> relays;  // in creation order

private:
    const BoundaryNode* FindMember(int modelNumber) const;
    void StraightDistance(double x, double y, double& r, double& drdx, double& drdy) const;
};

}  // namespace quarn::approx
