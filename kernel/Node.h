// A field node of the solver's model.
#pragma once

#include <cstdio>

#include "kernel/Codes.h"

namespace quarn {

class Node {
public:
    // Constraint bits.
    static constexpr int kConstrainX = ConstraintTypes::kX;
    static constexpr int kConstrainY = ConstraintTypes::kY;
    // Flag bits.
    static constexpr int kIrregular = 1;
    static constexpr int kVisibilityTest = 2;
    // Phase values with a meaning of their own.
    static constexpr int kPhaseUnset = -100;
    static constexpr int kPhaseBoundary = -1;

    Node() = default;
    virtual ~Node() = default;
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;

    void SetBlock(int b) { block = b; }
    int ResetTopology();

    int GetBoundaryLoop() const { return loop; }
    void SetBoundaryLoop(int l) { loop = l; }
    bool IsOnBoundary() const { return loop != -1; }
    bool IsIrregular() const { return (flags & kIrregular) != 0; }
    void SetIrregular() { flags |= kIrregular; }
    bool NeedsVisibilityTest() const { return (flags & kVisibilityTest) != 0; }
    void SetVisibilityTest() { flags |= kVisibilityTest; }

    int AddConstraint(int t) { return constraint |= t; }
    int ConstrainX() { return constraint |= kConstrainX; }
    int ConstrainY() { return constraint |= kConstrainY; }

    void PrincipalStress(double& s1, double& s2, double& angle) const;
    double EquivalentStress() const;
    void PrincipalStrain(double& e1, double& e2, double& angle) const;
    double EquivalentStrain() const;
    double EnergyDensity() const;

    void ClearResults();
    void ClearStress() { sxx = syy = sxy = 0.0; }
    void ClearStrain() { exx = eyy = gxy = 0.0; }
    int ClearDisplacement() { ux = uy = 0.0; return 0; }

    // The node's result record: ux, uy, exx, eyy, gxy, sxx, syy, sxy (64 bytes).
    static constexpr int kResultRecordSize = 64;
    bool WriteResult(std::FILE* f) const;
    bool ReadResult(std::FILE* f);

    int number = -1;
    int block = 0;
    int loop = -1;
    int phase = kPhaseUnset;
    int material = -1;
    int constraint = 0;
    int flags = 0;
    double x = 0.0, y = 0.0;
    double ux = 0.0, uy = 0.0;
    double vx = 0.0, vy = 0.0;
    double ax = 0.0, ay = 0.0;
    double fx = 0.0, fy = 0.0;
    double exx = 0.0, eyy = 0.0, gxy = 0.0;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    double area = 0.0;
    double radius = 0.0;
};

// Whether two nodes stand on one place (the two faces of a crack, say).
inline bool SamePlace(const Node& a, const Node& b) { return a.x == b.x && a.y == b.y; }
// Ascending x, then y: what settles an order that the distances leave open, whatever the
// numbering.
inline bool BeforeByCoordinates(const Node& a, const Node& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

}  // namespace quarn
