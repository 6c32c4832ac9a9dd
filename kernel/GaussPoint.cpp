/*
 * Derives a stress point's principal, equivalent and energy measures from its stored components,
 * and writes or reads its fixed-size result record.
 */
#include "kernel/GaussPoint.h"

#include "kernel/BinaryIO.h"
#include "kernel/StressMeasures.h"

namespace quarn {

void GaussPoint::PrincipalStress(double& s1, double& s2, double& angle) const {
    PrincipalValues(sxx, syy, sxy, s1, s2, angle);
}

double GaussPoint::EquivalentStress() const { return EquivalentStressOf(sxx, syy, sxy); }

void GaussPoint::PrincipalStrain(double& e1, double& e2, double& angle) const {
    PrincipalValues(exx, eyy, gxy, e1, e2, angle);
}

double GaussPoint::EquivalentStrain() const { return EquivalentStrainOf(exx, eyy, gxy); }

double GaussPoint::Energy() const { return EnergyDensityOf(sxx, syy, sxy, exx, eyy, gxy) * weight; }

// Position, weight, state, plastic strain, yield radius and plastic multiplier are kept.
void GaussPoint::ClearResults() {
    ux = uy = 0.0;
    for (double& e : extra) e = 0.0;
    exx = eyy = gxy = 0.0;
    sxx = syy = sxy = 0.0;
    bxx = byy = bxy = 0.0;
}

bool GaussPoint::WriteResult(std::FILE* f) const {
    RecordBuffer r;
    r.Int(state);
    for (double v : {ux, uy, exx, eyy, gxy, sxx, syy, sxy, bxx, byy, bxy, plasticStrain, yieldRadius})
        r.Real(v);
    return r.WriteTo(f);
}

bool GaussPoint::ReadResult(std::FILE* f) {
    unsigned char b[kResultRecordSize];
    // The whole record is read into b first, so a short read returns false with every field
    // untouched.
    if (!f || std::fread(b, 1, sizeof b, f) != sizeof b) return false;
    state = GetInt32(b);
    double* fields[] = {&ux, &uy, &exx, &eyy, &gxy, &sxx, &syy, &sxy,
                        &bxx, &byy, &bxy, &plasticStrain, &yieldRadius};
    // Field i starts at byte 4 + 8 i, after the int32 state, which puts the last field,
    // yieldRadius, at byte 100.
    for (int i = 0; i < 13; ++i) *fields[i] = GetDouble(b + 4 + 8 * i);
    return true;
}

}  // namespace quarn
