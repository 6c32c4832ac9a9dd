// A member of a closed boundary loop with its corner geometry.
#pragma once

#include <vector>

#include "kernel/RingList.h"

namespace quarn {

class Node;

class BoundaryNode {
public:
    BoundaryNode() = default;
    virtual ~BoundaryNode() = default;
    BoundaryNode(const BoundaryNode&) = default;
    BoundaryNode& operator=(const BoundaryNode&) = default;

    // Unit vectors towards the previous and next loop nodes, the counter-clockwise angle
    // from the first to the second (the sector outside the material) and the re-entrant flag.
    void CornerGeometry();
    bool IsReentrantCorner() const { return corner != 0; }
    // 1 when the corner hides part of the material from a source at (x, y): everywhere
    // except in the closed sector vertically opposite the sector outside the material.
    int CastsShadowFromPoint(double x, double y) const;
    int CastsShadowFromNode(const Node& n) const;
    // 1 when the direction from the corner to (x, y) lies in the material sector, from the
    // direction towards the next node counter-clockwise to that towards the previous one,
    // edges included.
    int InMaterialSector(double x, double y) const;

    Node* node = nullptr;
    Node* previous = nullptr;
    Node* next = nullptr;
    int loop = 0;
    double epx = 0.0, epy = 0.0;   // towards the previous node
    double enx = 0.0, eny = 0.0;   // towards the next node
    double angle = 3.141592653589793;
    int corner = 0;
};

// A closed loop in loop order: the first member's previous is the last member.
using BoundaryLoop = RingList<BoundaryNode>;

// A run of consecutive loop members, in loop order; its segments run from each member but
// the last to that member's next node.
using Fragment = std::vector<BoundaryNode*>;
using FragmentList = std::vector<Fragment>;

}  // namespace quarn
