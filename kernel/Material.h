// A self-contained material record keyed by its model word: "ISOELASTIC", "ISOPERFECT",
// "ISOHARDENING" or "ISOMIXED". It shares the elastic and elastoplastic formulas of
// BlockMaterial; stresses are (sxx, syy, sxy), strains use the engineering shear.
#pragma once

#include <string>

#include "kernel/Matrix.h"

namespace quarn {

class Material {
public:
    // The name holds the model word; stored upper-cased.
    void SetName(const std::string& text);
    const std::string& GetName() const { return name; }
    void SetYoungsModulus(double v) { E = v; }
    void SetPoissonRatio(double v) { nu = v; }
    void SetYieldStress(double v) { sy = v; }
    void SetParameters(const double* values, int count);
    // Divides every curve strain and stress by sqrt(3).
    void ScaleCurve();

    // Plane stress for type 1, plane strain for type 2; computed only in two dimensions, else
    // (and for other types) D stays as it was.
    const Matrix& ElasticMatrix(int dimension, int type);
    // The tangent at the stress: perfect plasticity for ISOPERFECT, the curve's hardening at ep
    // for ISOHARDENING, D for ISOELASTIC; ISOMIXED leaves it as it was.
    const Matrix& TangentMatrix(double ep, const double* stress);
    // Adds the stress of the strain increment. ISOELASTIC: elastically. ISOPERFECT: elastic
    // predictor; when it leaves the surface J2 = sy^2 / 3, the part of the increment up to the
    // surface is elastic, the rest goes with the tangent, and the stress is scaled back onto
    // the surface. ISOHARDENING and ISOMIXED leave the stress unchanged. 1 when the point
    // yielded, else 0. Needs the elastic matrix.
    int StressUpdate(double* stress, const double* strainIncrement);

    static constexpr int kMaxParameters = 30;
    static constexpr int kMaxCurvePoints = 100;
    std::string name;
    double E = 0.0;
    double nu = 0.0;
    double sy = 0.0;
    double parameters[kMaxParameters] = {};
    int parameterCount = 0;
    double curveStrains[kMaxCurvePoints] = {};
    double curveStresses[kMaxCurvePoints] = {};
    int curveCount = 0;
    int type = 0;
    Matrix D;
    Matrix Dep;
};

}  // namespace quarn
