// One re-entrant corner on the path from a source node around the boundary, with the
// distance of the corner from the source along that path.
#pragma once

#include "kernel/BoundaryNode.h"

namespace quarn {
class Node;
}  // namespace quarn

namespace quarn::approx {

class RelayCurve;

class RelayPoint {
public:
    RelayPoint() = default;
    explicit RelayPoint(BoundaryNode* cornerNode) : corner(cornerNode) {}
    virtual ~RelayPoint() = default;
    RelayPoint(const RelayPoint&) = default;
    // Copies every field but the curve.
    RelayPoint& operator=(const RelayPoint& other);

    // Level 1, seen straight from a source that is not on a boundary, or from a boundary node.
    void InitFromPoint(double x, double y, double radius);
    void InitFromBoundaryNode(const BoundaryNode& source, double radius);
    // Seen from the upper relay point, around its corner.
    void InitNextLevel();

    // 1 when the point lies in the sector that this corner shadows.
    int InShadowOfPoint(double x, double y) const;
    // The same for a boundary node; a node on the shadow's edge line counts only when its
    // loop runs away from the shadow there.
    int InShadowOfBoundaryNode(const BoundaryNode& b) const;
    // 1 and the equivalent distance from the source with its gradient in the point, when the
    // point lies in the shadow sector; else 0.
    // A point on the boundary seen from its `side` of the material is in the sector where
    // the points of that material beside it are.
    int DistanceToPoint(double x, double y, double& r, double& drdx, double& drdy,
                        const MaterialSide* side = nullptr) const;
    int DistanceToBoundaryNode(const BoundaryNode& b, double& r, double& drdx, double& drdy) const;
    // The same distance without the sector test.
    int DistanceThroughCorner(double x, double y, double& r, double& drdx, double& drdy) const;

    void SetUpper(RelayPoint* u) { upper = u; }
    void SetCurve(RelayCurve* c) { curve = c; }
    void SetLevel(int l) { level = l; }
    void SetDistance(double d) { equivalentDistance = d; }
    void SetRemainingRadius(double r) { remainingRadius = r; }
    void SetGradient(double gx, double gy) { gradientX = gx; gradientY = gy; }
    Node* GetNode() const;
    int CornerFlag() const;
    // Model number of the upper relay point's corner node; -1 at level 1.
    int UpperNodeNumber() const;

    BoundaryNode* corner = nullptr;
    // The corner's sector of material that the path comes from: the corner's own, or at a
    // node that several loops share the sector that holds the source or the upper corner.
    CornerSector sector;
    RelayPoint* upper = nullptr;
    RelayCurve* curve = nullptr;
    int level = 0;
    int sign = 1;    // -1: the shadow runs along the corner's e_p, +1: along its e_n
    int status = 1;  // 0 when the source radius does not reach past the corner
    double directionX = 0.0, directionY = 0.0;  // last straight leg, towards the corner
    double edgeX = 0.0, edgeY = 0.0;            // boundary edge the shadow runs along
    double equivalentDistance = 0.0;
    double remainingRadius = 0.0;
    double sourceRadius = 0.0;
    double sourceX = 0.0, sourceY = 0.0;  // where the path starts
    double gradientX = 0.0, gradientY = 0.0;  // of the equivalent distance, at the corner

private:
    // The corner's sector that holds the direction towards (x, y).
    void FaceTowards(double x, double y);
    // Edge and sign from the last leg. For a corner of angle <= 0 reached along its edges, the
    // side of them that the material at `from` (the source or the upper corner) reaches
    // decides, else the direction `tie` (from's towards its next node; none: null).
    void ChooseEdge(double tolerance, const double* tie, const BoundaryNode* from);
    // Shadow-sector test of the unit direction n from the corner; `tolerance` widens the
    // sector, a boundary node b on the edge line needs its loop to run away from it, and a
    // point with a `side` on the line of the leg or of the edge is where that side leans.
    bool InSector(double nx, double ny, double tolerance, const BoundaryNode* b, const MaterialSide* side) const;
    // Distance from the source through this corner to a point at `dist` in unit direction n,
    // theta being the angle of n from the continued leg, with its gradient in the point; u is
    // the deformed support's radius there. Infinite when the support cannot reach round.
    void Bend(double nx, double ny, double dist, double theta, double& r, double& drdx, double& drdy,
              double& u) const;
    int DistanceInSector(double x, double y, double tolerance, const BoundaryNode* b, const MaterialSide* side,
                         bool testSector, double& r, double& drdx, double& drdy) const;
};

}  // namespace quarn::approx
