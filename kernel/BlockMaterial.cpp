#include "kernel/BlockMaterial.h"

#include <algorithm>
#include <cctype>

namespace quarn {

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void BlockMaterial::SetName(const std::string& text) { name = UpperCase(text); }

void BlockMaterial::SetModelName(const std::string& text) { modelName = UpperCase(text); }

void BlockMaterial::SetParameters(const double* values, int count) {
    const int n = std::max(0, std::min(count, kMaxParameters));
    std::copy(values, values + n, parameters);
    curveCount = n;
}

void BlockMaterial::ComputeElasticity() {
    G = E * 0.5 / (nu + 1.0);
    if (analysisType < 0 || analysisType > 2) return;
    D = Matrix(3, 3);
    Dep = Matrix(3, 3);
    double k, n;
    if (analysisType == 2) {
        n = nu / (1.0 - nu);
        k = E / (1.0 - nu * nu) / (1.0 - n * n);
    } else {
        n = nu;
        k = E / (1.0 - nu * nu);
    }
    D[0][0] = k;
    D[0][1] = k * n;
    D[1][0] = k * n;
    D[1][1] = k;
    D[2][2] = k * (1.0 - n) / 2.0;
}

}  // namespace quarn
