/*
 * Fills a node's displacements, strains and stresses from one binary result record, and derives
 * lengths, principal values and equivalent measures from the stored components.
 */
#include "QuarnPost/core/Node.h"

#include <cmath>

#include "kernel/BinaryIO.h"

namespace quarn::post {

// All 64 bytes are read before any field is written, so a short record leaves the node as it was;
// the eight doubles follow in record order, 8 bytes apart.
bool Node::ReadResult(std::FILE* file) {
    unsigned char record[64];
    if (std::fread(record, 1, sizeof record, file) != sizeof record) return false;
    double* fields[8] = {&ux, &uy, &exx, &eyy, &exy, &sxx, &syy, &sxy};
    for (int i = 0; i < 8; ++i) *fields[i] = quarn::GetDouble(record + 8 * i);
    return true;
}

double Node::DisplacementMagnitude() const { return std::sqrt(ux * ux + uy * uy); }
double Node::VelocityMagnitude() const { return std::sqrt(vx * vx + vy * vy); }
double Node::AccelerationMagnitude() const { return std::sqrt(ax * ax + ay * ay); }
double Node::ForceMagnitude() const { return std::sqrt(fx * fx + fy * fy); }

double Node::PrincipalStrain1() const {
    const double g = exy * 0.5;
    return ((exx + eyy) + std::sqrt((exx - eyy) * (exx - eyy) + 4.0 * g * g)) * 0.5;
}

double Node::PrincipalStrain2() const {
    const double g = exy * 0.5;
    return ((exx + eyy) - std::sqrt((exx - eyy) * (exx - eyy) + 4.0 * g * g)) * 0.5;
}

double Node::EquivalentStrain() const {
    const double g = exy * 0.5;
    return (2.0 / std::sqrt(3.0)) * std::sqrt((exx * exx + eyy * eyy - exx * eyy) / 3.0 + g * g);
}

double Node::PrincipalStress1() const {
    return ((sxx + syy) + std::sqrt((sxx - syy) * (sxx - syy) + 4.0 * sxy * sxy)) * 0.5;
}

double Node::PrincipalStress2() const {
    return ((sxx + syy) - std::sqrt((sxx - syy) * (sxx - syy) + 4.0 * sxy * sxy)) * 0.5;
}

// This is the plane-stress form: sxx = 100 alone gives 100, and sxy = 50 alone gives 50·√3 ≈ 86.6.
double Node::MisesStress() const { return std::sqrt(sxx * sxx + syy * syy - sxx * syy + 3.0 * sxy * sxy); }

}  // namespace quarn::post
