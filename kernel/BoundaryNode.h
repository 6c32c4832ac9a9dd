// A member of a closed boundary loop with its corner geometry.
#pragma once

#include "RingList.h"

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

}  // namespace quarn
