// A node of the viewer's loaded step: its position and nodal results, and the values the
// drawing derives from them.
#pragma once

#include <cstdio>

namespace quarn::post {

class Node {
public:
    Node() = default;
    virtual ~Node() = default;
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;

    // One node result record: 8 doubles into ux, uy, exx, eyy, exy, sxx, syy, sxy. False
    // when the file ends first (the node then keeps what it held).
    bool ReadResult(std::FILE* file);

    double DisplacementMagnitude() const;
    double VelocityMagnitude() const;
    double AccelerationMagnitude() const;
    double ForceMagnitude() const;
    // The strain the files store is the engineering shear gxy; the principal and equivalent
    // strains take the tensor component gxy / 2.
    double PrincipalStrain1() const;
    double PrincipalStrain2() const;
    double EquivalentStrain() const;
    double PrincipalStress1() const;
    double PrincipalStress2() const;
    double MisesStress() const;

    int number = -1;
    int block = 0;
    int loop = -1;
    int phase = -100;
    int material = -1;
    int constraints = 0;
    int flags = 0;
    double x = 0.0, y = 0.0;
    double ux = 0.0, uy = 0.0;
    double vx = 0.0, vy = 0.0;  // no file fills them
    double ax = 0.0, ay = 0.0;
    double fx = 0.0, fy = 0.0;
    double exx = 0.0, eyy = 0.0, exy = 0.0;  // exy as stored: the engineering shear strain
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    double area = 0.0, radius = 0.0;  // not used by the viewer
};

}  // namespace quarn::post
