// A material of the analysis file: elastic constants and the elastic matrix D for plane
// stress (analysis types 0 and 1) or plane strain (type 2).
#pragma once

#include <string>

#include "kernel/Matrix.h"

namespace quarn {

class BlockMaterial {
public:
    BlockMaterial() = default;
    virtual ~BlockMaterial() = default;
    BlockMaterial(const BlockMaterial&) = default;
    BlockMaterial& operator=(const BlockMaterial&) = default;

    void SetIndex(int i) { index = i; }
    void SetName(const std::string& text);        // stored upper-cased
    void SetModelName(const std::string& text);   // stored upper-cased
    const std::string& GetModelName() const { return modelName; }
    const std::string& GetName() const { return name; }
    // The name as SetName was given it, for messages that quote the analysis file.
    const std::string& GetNameAsWritten() const { return writtenName; }
    void SetYoungsModulus(double v) { E = v; }
    void SetDensity(double v) { density = v; }
    void SetPoissonRatio(double v) { nu = v; }
    void SetYieldStress(double v) { sy0 = v; }
    void SetFurtherConstant(double v) { further = v; }
    void SetAnalysisType(int t) { analysisType = t; }
    int GetAnalysisType() const { return analysisType; }
    void SetParameters(const double* values, int count);

    double GetYoungsModulus() const { return E; }
    double GetPoissonRatio() const { return nu; }
    double GetDensity() const { return density; }
    double GetYieldStress() const { return sy0; }
    double GetShearModulus() const { return G; }

    // G = E / (2 (1 + nu)) and, for analysis types 0 to 2, D.
    void ComputeElasticity();
    const Matrix& GetElasticMatrix() const { return D; }
    // The smallest eigenvalue of D over its largest (D's reciprocal condition number); 0
    // when D is not set or not finite. At or below the machine epsilon D is singular in
    // double precision, as a plane-strain D becomes when nu nears 0.5 (the ratio is then
    // (1 - 2 nu) / 2).
    double ElasticConditionRatio() const;
    // True when D is set and each of its entries is a finite, normal double, or zero where
    // Poisson's ratio 0 makes it so: below the smallest normal double an entry keeps few
    // digits or none, above the largest it is infinite.
    bool ElasticEntriesNormal() const;
    // The moduli E from `lowest` to `highest` for which D, at this material's Poisson's
    // ratio and analysis type, passes ElasticEntriesNormal (D scales with E).
    void NormalModulusRange(double& lowest, double& highest) const;

    // --- von Mises plasticity with mixed isotropic and kinematic hardening ----------------
    // Stresses are (sxx, syy, sxy); the out-of-plane stress is taken as zero in the deviator.
    // Only a material whose model word is PLASTIC yields; any other stays elastic whatever
    // yield stress its line carried.
    bool IsPlastic() const { return modelName == "PLASTIC"; }
    void SetHardening(double slope) { H = slope; }
    void SetIsotropicFraction(double fraction) { beta = fraction; }
    // Yield stress and hardening slope at the equivalent plastic strain ep: the curve when
    // there is one, else sy0 + H ep and H.
    double YieldStress(double ep) const;
    double HardeningSlope(double ep) const;
    // Second invariant of the deviator.
    static double J2(const double* stress);
    // The return of the trial stress onto the yield surface |dev(sigma - alpha)| = R, the
    // plastic strain along its normal and the surface grown by the hardening of that strain;
    // ep, R, the stress and the back stress are updated, and dgamma (when given) receives the
    // plastic multiplier (the norm of the plastic strain increment). 1 when the point
    // yielded, 0 when the trial was elastic (nothing changes).
    int RadialReturn(double& ep, double& R, double* stress, double* back, double* dgamma = nullptr) const;
    int UpdateStressPoint(double& ep, double& R, double* stress, double* back, double* dgamma = nullptr) const {
        return RadialReturn(ep, R, stress, back, dgamma);
    }
    // The elastoplastic tangent of RadialReturn at the state it returned, with dgamma the
    // plastic multiplier of that return (plane stress or plane strain by the analysis type;
    // dgamma 0 gives the continuum tangent), kept in Dep until the next call.
    const Matrix& ElastoplasticMatrix(double ep, const double* stress, const double* back, double dgamma = 0.0);
    // Mode 1 turns a curve of total strains into one of plastic strains.
    void ConvertCurve(int mode);
    // Scales the in-plane deviator so that the von Mises equivalent stress sqrt(3 J2) equals the
    // radius (a yield stress, not the deviatoric-norm radius R). A zero stress, or a radius
    // below the least equivalent stress the scaling reaches, leaves the stress as it was.
    static void ScaleToYieldSurface(double* stress, double radius);

    int index = 0;
    std::string name;
    std::string writtenName;
    std::string modelName;
    double density = 0.0;
    double E = 0.0;
    double nu = 0.0;
    double further = 0.0;
    double sy0 = 0.0;
    double G = 0.0;
    double H = 0.0;
    double beta = 1.0;
    static constexpr int kMaxParameters = 30;
    static constexpr int kMaxCurvePoints = 100;
    double parameters[kMaxParameters] = {};
    double curveStrains[kMaxCurvePoints] = {};
    double curveStresses[kMaxCurvePoints] = {};
    int analysisType = 0;
    int curveCount = 0;
    Matrix D;
    Matrix Dep;
};

// Upper-cases ASCII letters.
std::string UpperCase(std::string text);

}  // namespace quarn
