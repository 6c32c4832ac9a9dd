// The tabulated curve that shapes a support domain behind a corner: an involute of a
// circle, kept as a table of polar angle against curve parameter.
#pragma once

#include <vector>

namespace quarn::approx {

class RelayCurve {
public:
    // Kind 1: involute of a circle centred at the corner, its angles shifted by offset (a
    // negative offset counts as 0). Kind 2: involute of a circle through the corner, the
    // offset entering the radius. At least 100 table points.
    RelayCurve(int kind, int count, double offset);
    RelayCurve() = default;
    virtual ~RelayCurve() = default;

    // Scales the curve to pass through radius r0 at angle theta0. Returns 0 for kinds 1 and
    // 2, kind - 2 for any other kind (whose scale stays as it was).
    int SetScale(double r0, double theta0);
    // Radius of the scaled curve at angle theta and its derivative along the exact curve.
    void Evaluate(double theta, double& r, double& drdtheta) const;
    // Curve parameter at angle theta, interpolated linearly in the table; angles outside
    // the table take the parameter of its nearer end.
    double ParameterAt(double theta) const;
    // Copies both tables (count entries each); returns the count.
    int GetTables(double* angleTable, double* parameterTable) const;

    int kind = 0;
    int count = 0;
    double scale = 0.0;
    double offset = 0.0;
    std::vector<double> angles;      // polar angle of table point i, in table order
    std::vector<double> parameters;  // t_i = i 2 pi / (count - 1)
};

}  // namespace quarn::approx
