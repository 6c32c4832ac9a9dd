// A member of a closed boundary loop with its corner geometry.
#pragma once

#include <vector>

#include "kernel/RingList.h"

namespace quarn {

class Node;
class BoundaryNode;

// The side of the material that a point on the boundary belongs to, as the unit direction
// from the point into that material. Where a test of what the boundary hides meets a tie at
// such a point (it lies on the line of a boundary edge or of a shadow's edge), the point is
// taken as the limit of the points inside that material: the two faces of a crack, which lie
// on one line, are then told apart.
struct MaterialSide {
    double x = 0.0, y = 0.0;
};
// A point seen from several sides at once (a node where loops meet) counts as seen from a
// support node when any of them sees it; none: the point itself decides its ties.
using MaterialSides = std::vector<MaterialSide>;

// A sector of material at a boundary node: from the edge towards `next` counter-clockwise to
// the edge towards `previous`. At a node of one loop the two edges are that loop's; at a node
// that several loops share, each sector lies between one loop's edge towards its next node
// and the first edge towards a previous node counter-clockwise from it, of whichever loop.
struct CornerSector {
    Node* previous = nullptr;
    Node* next = nullptr;
    double epx = 0.0, epy = 0.0;   // towards previous
    double enx = 0.0, eny = 0.0;   // towards next
    double angle = 3.141592653589793;  // counter-clockwise from e_p to e_n: outside the sector
    int corner = 0;                    // 1 when the sector is re-entrant (angle below pi)

    // 1 when the direction (dx, dy) from the corner lies in the sector, edges included. A
    // point on the boundary seen from its `side` of the material is the limit of the points of
    // that material beside it: where it lies on an edge's line (to a sine of 1e-10) or on the
    // corner itself, the side decides as it leans off that line.
    int Holds(double dx, double dy, const MaterialSide* side = nullptr) const;
    // 1 when the corner hides part of the sector from a source in direction (dx, dy); 2 when
    // the source lies behind a corner whose two edges run the same way (the tip of a crack),
    // on their line, where the side of the crack the source sees decides.
    int CastsShadow(double dx, double dy) const;
    // The direction that halves the sector: at a face of a crack, square to the face into
    // its material; at the tip, straight ahead of the crack.
    MaterialSide Middle() const;
};

// The sectors of material at a node that several loops share, from the members the loops
// have there: one from each member's edge towards its next node, so one per loop. Every
// member keeps them all; the node is a re-entrant corner when one of them is.
void JoinLoopsAtNode(const std::vector<BoundaryNode*>& members);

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
    // except in the closed sector vertically opposite the sector outside the material. At a
    // node that several loops share, the sector of material the source lies in decides: a
    // corner that is not re-entrant there, or a source in none of them, hides nothing.
    // A point on the line of a crack's faces behind its tip sees both sides: no shadow.
    int CastsShadowFromPoint(double x, double y) const;
    int CastsShadowFromNode(const Node& n) const;
    // The same for a boundary node as the source: on the faces' line behind a crack's tip,
    // the tip hides the side of the crack that the source's own material does not reach.
    int CastsShadowFromBoundaryNode(const BoundaryNode& source) const;
    // 1 when the direction from the corner to (x, y) lies in the material sector, from the
    // direction towards the next node counter-clockwise to that towards the previous one,
    // edges included; at a node that several loops share, in any of its sectors.
    int InMaterialSector(double x, double y) const;
    // The same for the direction (dx, dy) from the corner, for a point seen from its `side`
    // of the material as CornerSector::Holds takes it.
    int MaterialHolds(double dx, double dy, const MaterialSide* side = nullptr) const;
    // The middle of each sector of material at the node: the loop's own, or at a node that
    // several loops share, each of theirs.
    MaterialSides Middles() const;
    // Whether a straight line from this node reaches (x, y) through its own material: the
    // direction lies in a sector of material here, for a point seen from any of its `sides`
    // (none: the point itself decides its ties). Beyond the node's own edges lies the other
    // side of the boundary, the other face of a crack too, whether or not a node of that face
    // stands near.
    bool ReachesStraight(double x, double y, const MaterialSides& sides) const;
    // The sector of material in the direction of (x, y), edges included: the loop's own at a
    // node of one loop. False at a shared node when no sector holds the direction.
    bool SectorToward(double x, double y, CornerSector& sector) const;
    // The loop's own sector.
    CornerSector OwnSector() const;
    // True when n is the previous or next node of any loop through this node.
    bool IsLoopNeighbour(const Node* n) const;
    bool IsShared() const { return !sectors.empty(); }

    Node* node = nullptr;
    Node* previous = nullptr;
    Node* next = nullptr;
    int loop = 0;
    double epx = 0.0, epy = 0.0;   // towards the previous node
    double enx = 0.0, eny = 0.0;   // towards the next node
    double angle = 3.141592653589793;
    int corner = 0;
    // At a node that several loops share, the sectors of material between them (as
    // JoinLoopsAtNode leaves them); empty at a node of one loop.
    std::vector<CornerSector> sectors;

private:
    // The sector towards (x, y) in which the corner may hide something from a source there:
    // the loop's own at a node of one loop; false at a shared node where no sector holds the
    // direction or the one that does is not re-entrant.
    bool ShadowingSector(double x, double y, CornerSector& sector) const;
};

// A closed loop in loop order: the first member's previous is the last member.
using BoundaryLoop = RingList<BoundaryNode>;

// A run of consecutive loop members, in loop order; its segments run from each member but
// the last to that member's next node.
using Fragment = std::vector<BoundaryNode*>;
using FragmentList = std::vector<Fragment>;

}  // namespace quarn
