/*
 * Works on the straight chord from start_ to end_. It gives the chord's length and its
 * Gauss-Legendre points: either once over the whole chord, or repeated over equal pieces with the
 * weights scaled to length. It also interpolates two values given at the ends, either by the
 * point's distance from start_ or by its projection onto the chord.
 */
#include "kernel/Segment.h"

#include <cmath>
#include <cstddef>

#include "kernel/Node.h"

namespace quarn {

namespace {

double Distance(double x0, double y0, double x1, double y1) {
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

// Gauss-Legendre abscissae and weights on [-1, 1], in increasing abscissa.
const double kAbscissae[7][6] = {
    {},
    {0.0},
    {-0.577350269189626, 0.577350269189626},
    {-0.774596669241483, 0.0, 0.774596669241483},
    {-0.861136311594053, -0.339981043584856, 0.339981043584856, 0.861136311594053},
    {-0.906179845938664, -0.538469310105683, 0.0, 0.538469310105683, 0.906179845938664},
    {-0.932469514203152, -0.661209386466265, -0.238619186083197, 0.238619186083197, 0.661209386466265,
     0.932469514203152},
};
// Each row sums to 2, the length of [-1, 1]. Scaled by half the length, the weights then sum to
// the segment's length.
const double kWeights[7][6] = {
    {},
    {2.0},
    {1.0, 1.0},
    {0.5555555555555556, 0.8888888888888888, 0.5555555555555556},
    {0.347854845137454, 0.652145154862546, 0.652145154862546, 0.347854845137454},
    {0.236926885056189, 0.478628670499366, 0.568888888888889, 0.478628670499366, 0.236926885056189},
    {0.171324492379170, 0.360761573048139, 0.467913934572691, 0.467913934572691, 0.360761573048139,
     0.171324492379170},
};

}  // namespace

double Segment::Length() const { return Distance(start_->x, start_->y, end_->x, end_->y); }

int Segment::GaussPoints(int count, double* x, double* y, double* w) const {
    // A count out of 0..6 falls back to 4; 0 gives no points. The arrays must hold count entries.
    if (count < 0 || count > 6) count = 4;
    const double half = Length() / 2.0;
    for (int i = 0; i < count; ++i) {
        const double xi = kAbscissae[count][i];
        // xi = -1 lands on start_, xi = 1 on end_, and xi = 0 on the midpoint.
        x[i] = (end_->x * (1.0 + xi) + start_->x * (1.0 - xi)) / 2.0;
        y[i] = (end_->y * (1.0 + xi) + start_->y * (1.0 - xi)) / 2.0;
        w[i] = half * kWeights[count][i];
    }
    return count;
}

int Segment::GaussPoints(int count, int pieces, std::vector<double>& x, std::vector<double>& y,
                         std::vector<double>& w) const {
    if (count < 0 || count > 6) count = 4;
    if (pieces < 1) pieces = 1;
    const std::size_t total = static_cast<std::size_t>(count) * static_cast<std::size_t>(pieces);
    x.resize(total);
    y.resize(total);
    w.resize(total);
    if (pieces == 1) return GaussPoints(count, x.data(), y.data(), w.data());
    // Half the length of one piece, which scales that piece's weights.
    const double half = Length() / 2.0 / pieces;
    std::size_t k = 0;
    for (int p = 0; p < pieces; ++p)
        for (int i = 0; i < count; ++i, ++k) {
            // The abscissa of the whole segment's [-1, 1] that the part's abscissa falls on.
            const double xi = (2.0 * p + 1.0 + kAbscissae[count][i]) / pieces - 1.0;
            x[k] = (end_->x * (1.0 + xi) + start_->x * (1.0 - xi)) / 2.0;
            y[k] = (end_->y * (1.0 + xi) + start_->y * (1.0 - xi)) / 2.0;
            w[k] = half * kWeights[count][i];
        }
    return static_cast<int>(total);
}

bool Segment::OutsideBox(double x, double y) const {
    // A product above zero means the coordinate lies beyond both ends on the same side; points on
    // the box's edge count as inside.
    return (x - start_->x) * (x - end_->x) > 0.0 || (y - start_->y) * (y - end_->y) > 0.0;
}

double Segment::DistanceRatio(double x, double y) const {
    // The straight distance to start_, not a projection, so a point off the line gets a larger
    // ratio.
    return Distance(x, y, start_->x, start_->y) / Length();
}

double Segment::NearestChordParameter(double x, double y) const {
    const double dx = end_->x - start_->x, dy = end_->y - start_->y;
    const double ll = dx * dx + dy * dy;
    if (ll <= 0.0) return 0.0;
    // The projection onto the chord, clamped to [0, 1]; a zero-length chord gives 0.
    const double t = ((x - start_->x) * dx + (y - start_->y) * dy) / ll;
    return t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
}

int Segment::LinearBetween(double x, double y, double a0, double b0, double a1, double b1, double& va,
                           double& vb) const {
    // Outside the box it returns 0 and leaves va and vb untouched.
    if (OutsideBox(x, y)) return 0;
    const double t = DistanceRatio(x, y);
    va = a0 + t * (a1 - a0);
    vb = b0 + t * (b1 - b0);
    return 1;
}

void Segment::NearestBetween(double x, double y, double a0, double b0, double a1, double b1, double& va,
                             double& vb) const {
    const double t = NearestChordParameter(x, y);
    va = a0 + t * (a1 - a0);
    vb = b0 + t * (b1 - b0);
}

void Segment::LinearShape(double x, double y, double& n1, double& n2) const {
    // n1 + n2 = 1, and on the chord n2 rises from 0 at start_ to 1 at end_.
    const double t = Distance(x, y, start_->x, start_->y) / Length();
    n1 = 1.0 - t;
    n2 = t;
}

void Segment::LinearShapeDerivatives(double x, double y, double dndx[2], double dndy[2]) const {
    const double l = Length();
    const double de = Distance(x, y, end_->x, end_->y);
    const double ds = Distance(x, y, start_->x, start_->y);
    // Takes n1 as the distance to end_ over the length and n2 as the distance to start_ over the
    // length, which match LinearShape on the chord. The gradient of a distance d to a point p is
    // (x - p) / d.
    dndx[0] = (x - end_->x) / (l * de);
    dndy[0] = (y - end_->y) / (l * de);
    dndx[1] = (x - start_->x) / (l * ds);
    dndy[1] = (y - start_->y) / (l * ds);
}

}  // namespace quarn
