// An integration (stress) point with its elastoplastic state.
#pragma once

#include <cstdio>

namespace quarn {

class GaussPoint {
public:
    GaussPoint() = default;
    virtual ~GaussPoint() = default;
    GaussPoint(const GaussPoint&) = default;
    GaussPoint& operator=(const GaussPoint&) = default;

    void PrincipalStress(double& s1, double& s2, double& angle) const;
    double EquivalentStress() const;
    void PrincipalStrain(double& e1, double& e2, double& angle) const;
    double EquivalentStrain() const;
    double Energy() const;
    double WeightedDisplacementSquare() const { return (ux * ux + uy * uy) * weight; }

    void ClearResults();

    void SetDisplacement(double dx, double dy) { ux = dx; uy = dy; }
    void SetStrain(double a, double b, double c) { exx = a; eyy = b; gxy = c; }
    void SetStress(double a, double b, double c) { sxx = a; syy = b; sxy = c; }
    void SetBackStress(double a, double b, double c) { bxx = a; byy = b; bxy = c; }
    void GetDisplacement(double& dx, double& dy) const { dx = ux; dy = uy; }
    void GetStrain(double& a, double& b, double& c) const { a = exx; b = eyy; c = gxy; }
    void GetStress(double& a, double& b, double& c) const { a = sxx; b = syy; c = sxy; }
    void GetBackStress(double& a, double& b, double& c) const { a = bxx; b = byy; c = bxy; }
    void AddDisplacement(double d0, double d1) { ux += d0; uy += d1; }
    void AddStrain(double a, double b, double c) { exx += a; eyy += b; gxy += c; }

    // The point's result record: state (int32), then ux, uy, exx, eyy, gxy, sxx, syy, sxy,
    // back stress xx, yy, xy, equivalent plastic strain, yield radius (108 bytes).
    static constexpr int kResultRecordSize = 108;
    bool WriteResult(std::FILE* f) const;
    bool ReadResult(std::FILE* f);

    int phase = 0;
    int block = 0;
    int material = 0;
    int cell = 0;
    int state = 0;
    double x = 0.0, y = 0.0;
    double weight = 0.0;
    double ux = 0.0, uy = 0.0;
    double extra[4] = {0.0, 0.0, 0.0, 0.0};
    double exx = 0.0, eyy = 0.0, gxy = 0.0;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    double bxx = 0.0, byy = 0.0, bxy = 0.0;
    double plasticStrain = 0.0;
    double yieldRadius = 0.0;
    // The plastic multiplier of the point's last return (0 when it stayed elastic), which the
    // tangent of that return needs; not part of the result record.
    double plasticMultiplier = 0.0;
};

}  // namespace quarn
