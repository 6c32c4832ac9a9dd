/*
 * Holds the samples of a section and derives everything else from them. ComputeGeometry sets the
 * tangent and normal from the first and last valid samples, plus each sample's distance from the
 * first. ComputeValues then evaluates one quantity code per sample into Values and keeps their
 * Minimum and Maximum. Because it reads the normal, tangent and distances, ComputeGeometry must
 * run first, and SampleSectionLine calls it after each fill. The helpers rotate the stored strain
 * and stress tensors into the section's frame.
 */
#include "QuarnPost/core/SectionLine.h"

#include <algorithm>
#include <cmath>

namespace quarn::post {

namespace {

// The stored shear strain is the engineering gxy: the tensor component is half of it.
double NormalStrain(const Node& s, double nx, double ny) {
    // Computes nᵀεn with the tensor shear exy/2, which is why the cross term has no factor 2. For
    // the 45° normal (-0.7071, 0.7071) it gives 0.5·exx - 0.5·exy + 0.5·eyy.
    return nx * nx * s.exx + nx * ny * s.exy + ny * ny * s.eyy;
}

// The engineering shear strain on the section, twice the tensor component, so that a
// horizontal line gives the stored gxy back as its stress counterpart gives sxy.
double ShearStrain(const Node& s, double nx, double ny) {
    return 2.0 * nx * ny * (s.exx - s.eyy) + (ny * ny - nx * nx) * s.exy;
}

double NormalStress(const Node& s, double nx, double ny) {
    // The traction normal to a cut whose normal is n: a horizontal line, n=(0,1), gives syy.
    return nx * nx * s.sxx + 2.0 * nx * ny * s.sxy + ny * ny * s.syy;
}

double ShearStress(const Node& s, double nx, double ny) {
    // For n=(0,1) the first term vanishes and the result is sxy.
    return nx * ny * (s.sxx - s.syy) + (ny * ny - nx * nx) * s.sxy;
}

}  // namespace

// All three vectors are sized to kCapacity up front, so any index below 1000 is valid whatever
// SampleCount says.
SectionLine::SectionLine()
    : Samples(static_cast<std::size_t>(kCapacity)),
      Distances(static_cast<std::size_t>(kCapacity), 0.0),
      Values(static_cast<std::size_t>(kCapacity), 0.0) {}

SectionLine::~SectionLine() = default;

std::size_t SectionLine::ValidCount() const {
    // At least 1, so Samples[n-1] and Values[0] stay in range even when SampleCount is 0.
    return static_cast<std::size_t>(std::clamp(SampleCount, 1, kCapacity));
}

void SectionLine::ComputeGeometry() {
    const std::size_t n = ValidCount();
    const Node& first = Samples[0];
    const Node& last = Samples[n - 1];
    const double d = std::hypot(last.x - first.x, last.y - first.y);
    // The fill refuses a line whose ends meet; the direction then stays as it was.
    if (d > 0.0 && std::isfinite(d)) {
        TangentX = (last.x - first.x) / d;
        TangentY = (last.y - first.y) / d;
        // The tangent is turned +90°: tangent (1,0) gives normal (0,1).
        NormalX = -TangentY;
        NormalY = TangentX;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Node& s = Samples[i];
        // Straight-line distances from the first sample, not running sums, so a gap across a hole
        // shows as a jump in distance.
        Distances[i] = std::hypot(s.x - first.x, s.y - first.y);
    }
}

bool SectionLine::IsQuantityCode(int code) {
    // The cases of the switch below, plus 0 and 54.
    return code == 0 || (code >= 1 && code <= 10) || (code >= 16 && code <= 23) || (code >= 32 && code <= 39) ||
           (code >= 48 && code <= 54);
}

void SectionLine::ComputeValues(int code) {
    QuantityCode = code;
    // Values stay as they were; only the range is zeroed.
    if (code == 0) {
        Minimum = 0.0;
        Maximum = 0.0;
        return;
    }
    const std::size_t n = ValidCount();
    const double nx = NormalX, ny = NormalY, tx = TangentX, ty = TangentY;
    if (code == 54) {
        // The strips are one sampling step wide everywhere: across a hole the gap between
        // two samples is not the width of the stress they carry.
        const double h = SampleStep > 0.0 ? SampleStep : (n > 1 ? Distances[1] - Distances[0] : 0.0);
        std::vector<double> normal(n);
        for (std::size_t i = 0; i < n; ++i) normal[i] = NormalStress(Samples[i], nx, ny);
        double moment = 0.0, force = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            // The moment about the first sample is Σ h·σn·(d_i − d_0), and the force is Σ h·σn.
            moment += h * normal[i] * (Distances[i] - Distances[0]);
            force += h * normal[i];
        }
        Values[0] = moment;
        // The moment about sample i is M − F·(d_i − d_0). With h=1, distances 0 and 1 and σn
        // values 2 and 4: M=4 and F=6, so Values becomes 4 and -2.
        for (std::size_t i = 1; i < n; ++i) Values[i] = moment - force * (Distances[i] - Distances[0]);
    } else if (IsQuantityCode(code)) {
        for (std::size_t i = 0; i < n; ++i) {
            const Node& s = Samples[i];
            double v = 0.0;
            switch (code) {
                case 1: v = s.DisplacementMagnitude(); break;
                case 2: v = s.VelocityMagnitude(); break;
                case 3: v = s.AccelerationMagnitude(); break;
                case 4: v = s.ForceMagnitude(); break;
                case 5: v = s.ux; break;
                case 6: v = s.uy; break;
                case 7: v = s.vx; break;
                case 8: v = s.vy; break;
                case 9: v = s.ax; break;
                case 10: v = s.ay; break;
                case 16: v = s.exx; break;
                case 17: v = s.eyy; break;
                case 18: v = s.exy; break;
                case 19: v = s.PrincipalStrain1(); break;
                case 20: v = s.PrincipalStrain2(); break;
                case 21: v = s.EquivalentStrain(); break;
                case 22: v = NormalStrain(s, nx, ny); break;
                case 23: v = ShearStrain(s, nx, ny); break;
                case 32: v = s.sxx; break;
                case 33: v = s.syy; break;
                case 34: v = s.sxy; break;
                case 35: v = s.PrincipalStress1(); break;
                case 36: v = s.PrincipalStress2(); break;
                case 37: v = s.MisesStress(); break;
                case 38: v = NormalStress(s, nx, ny); break;
                case 39: v = ShearStress(s, nx, ny); break;
                case 48: v = s.ux * nx + s.uy * ny; break;
                case 49: v = s.ux * tx + s.uy * ty; break;
                case 50: v = s.vx * nx + s.vy * ny; break;
                case 51: v = s.vx * tx + s.vy * ty; break;
                case 52: v = s.ax * nx + s.ay * ny; break;
                case 53: v = s.ax * tx + s.ay * ty; break;
                default: break;
            }
            Values[i] = v;
        }
    }
    // The range spans the valid samples, including stale values after an unknown code.
    Minimum = Maximum = Values[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (Minimum > Values[i]) Minimum = Values[i];
        if (Maximum < Values[i]) Maximum = Values[i];
    }
}

}  // namespace quarn::post
