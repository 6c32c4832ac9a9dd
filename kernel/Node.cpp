/*
 * Forwards a node's stress (sxx, syy, sxy) and strain (exx, eyy, gxy) to the StressMeasures
 * helpers, and clears parts of its state. It also writes and reads the node's result record: eight
 * doubles, ux through sxy, each 8 bytes and always in the same order.
 */
#include "kernel/Node.h"

#include "kernel/BinaryIO.h"
#include "kernel/StressMeasures.h"

namespace quarn {

// Clears loop membership, flags, block and constraint. Coordinates, phase, material and results
// stay as they were; the return value is always 0.
int Node::ResetTopology() {
    loop = -1;
    flags = 0;
    block = 0;
    constraint = 0;
    return 0;
}

void Node::PrincipalStress(double& s1, double& s2, double& angle) const {
    PrincipalValues(sxx, syy, sxy, s1, s2, angle);
}

double Node::EquivalentStress() const { return EquivalentStressOf(sxx, syy, sxy); }

void Node::PrincipalStrain(double& e1, double& e2, double& angle) const {
    PrincipalValues(exx, eyy, gxy, e1, e2, angle);
}

double Node::EquivalentStrain() const { return EquivalentStrainOf(exx, eyy, gxy); }

double Node::EnergyDensity() const { return EnergyDensityOf(sxx, syy, sxy, exx, eyy, gxy); }

void Node::ClearResults() {
    // Velocities, accelerations, forces, strain and stress are cleared, while displacements ux and
    // uy are kept.
    vx = vy = ax = ay = fx = fy = 0.0;
    ClearStrain();
    ClearStress();
}

bool Node::WriteResult(std::FILE* f) const {
    RecordBuffer r;
    for (double v : {ux, uy, exx, eyy, gxy, sxx, syy, sxy}) r.Real(v);
    return r.WriteTo(f);
}

bool Node::ReadResult(std::FILE* f) {
    unsigned char b[kResultRecordSize];
    // A null file or a short read returns false with every field unchanged.
    if (!f || std::fread(b, 1, sizeof b, f) != sizeof b) return false;
    double* fields[] = {&ux, &uy, &exx, &eyy, &gxy, &sxx, &syy, &sxy};
    // Field i is taken from bytes 8i to 8i + 7, matching the order WriteResult uses.
    for (int i = 0; i < 8; ++i) *fields[i] = GetDouble(b + 8 * i);
    return true;
}

}  // namespace quarn
