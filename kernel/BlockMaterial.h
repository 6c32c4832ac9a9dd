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
    void SetYoungsModulus(double v) { E = v; }
    void SetDensity(double v) { density = v; }
    void SetPoissonRatio(double v) { nu = v; }
    void SetYieldStress(double v) { sy0 = v; }
    void SetFurtherConstant(double v) { further = v; }
    void SetAnalysisType(int t) { analysisType = t; }
    void SetParameters(const double* values, int count);

    double GetYoungsModulus() const { return E; }
    double GetPoissonRatio() const { return nu; }
    double GetDensity() const { return density; }
    double GetYieldStress() const { return sy0; }
    double GetShearModulus() const { return G; }

    // G = E / (2 (1 + nu)) and, for analysis types 0 to 2, D.
    void ComputeElasticity();
    const Matrix& GetElasticMatrix() const { return D; }

    int index = 0;
    std::string name;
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
