// Small plane-vector helpers of the support and visibility geometry.
#pragma once

#include <array>
#include <cmath>

namespace quarn::approx {

inline double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
// a.x b.y - a.y b.x: positive when b lies counter-clockwise of a.
inline double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
inline double Dot(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

// The second moments of a set of points about their centroid, from which their principal
// axes follow (the eigenvectors of [[uu, uv], [uv, vv]]).
struct SecondMoments {
    double uu = 0.0, vv = 0.0, uv = 0.0;
};

// The second moments of the n points whose offsets from any one origin `offset(i)` gives as
// {u, v}, about their centroid.
template <class Offset>
SecondMoments SecondMomentsOf(int n, Offset offset) {
    double cu = 0.0, cv = 0.0;
    for (int i = 0; i < n; ++i) {
        const std::array<double, 2> d = offset(i);
        cu += d[0];
        cv += d[1];
    }
    cu /= n;
    cv /= n;
    SecondMoments m;
    for (int i = 0; i < n; ++i) {
        const std::array<double, 2> d = offset(i);
        const double du = d[0] - cu, dv = d[1] - cv;
        m.uu += du * du;
        m.vv += dv * dv;
        m.uv += du * dv;
    }
    return m;
}

}  // namespace quarn::approx
