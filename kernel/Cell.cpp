/*
 * Computes the geometry and linear-elastic quantities of a three-node triangle: signed area,
 * quadrature points, constant shape-function gradients, the 6 by 6 stiffness matrix, and strain,
 * stress and energy from the vertex displacements. ComputeArea stores the signed area that
 * GaussPoints, ShapeDerivatives, ElementStiffness and CellStrainStress read, so it must run after
 * the vertices are set and before those calls. Quadrature rules sit in one table, looked up by
 * point count and placed in a triangle through barycentric coordinates.
 */
#include "kernel/Cell.h"

#include <cmath>

#include "kernel/GaussPoint.h"
#include "kernel/Matrix.h"
#include "kernel/Node.h"
#include "kernel/Reporter.h"

namespace quarn {

double Cell::ComputeArea() {
    const Node& a = *vertices[0];
    const Node& b = *vertices[1];
    const Node& c = *vertices[2];
    // Half the cross product of b - a and c - a: for a (0, 0), b (1, 0), c (0, 1) the area is 0.5
    // * (1 * 1 - 0 * 0) = 0.5, and swapping b and c gives -0.5.
    area = 0.5 * ((c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x));
    return area;
}

int Cell::GetNodeNumbers(int numbers[3]) const {
    for (int i = 0; i < 3; ++i) numbers[i] = vertices[i]->number;
    return 3;
}

namespace {

// A rule of count points at barycentric coordinates (1 - l1 - l2, l1, l2) with weights w.
struct TriangleRule {
    int count;
    double l1[7], l2[7], w[7];
};

const double kThird = 1.0 / 3.0;
const double kSixth = 1.0 / 6.0;
const double kTwoThirds = 2.0 / 3.0;

// Each rule's weights sum to one, for the 4-point rule -0.5625 + 3 * 25/48 = 1, so a rule's point
// weights add up to the triangle's absolute area.
const TriangleRule kRules[] = {
    {1, {kThird}, {kThird}, {1.0}},
    {3, {kSixth, kTwoThirds, kSixth}, {kSixth, kSixth, kTwoThirds}, {kThird, kThird, kThird}},
    {4, {kThird, 0.2, 0.6, 0.2}, {kThird, 0.2, 0.2, 0.6}, {-0.5625, 25.0 / 48.0, 25.0 / 48.0, 25.0 / 48.0}},
    {6,
     {0.091576213509771, 0.816847572980459, 0.091576213509771, 0.445948490915965, 0.10810301816807,
      0.445948490915965},
     {0.091576213509771, 0.091576213509771, 0.816847572980459, 0.445948490915965, 0.445948490915965,
      0.10810301816807},
     {0.109951743655322, 0.109951743655322, 0.109951743655322, 0.223381589678011, 0.223381589678011,
      0.223381589678011}},
    {7,
     {kThird, 0.101286507323456, 0.797426985353087, 0.101286507323456, 0.470142064105115, 0.05971587178977,
      0.470142064105115},
     {kThird, 0.101286507323456, 0.101286507323456, 0.797426985353087, 0.470142064105115, 0.470142064105115,
      0.05971587178977},
     {0.225, 0.125939180544827, 0.125939180544827, 0.125939180544827, 0.132394152788506, 0.132394152788506,
      0.132394152788506}},
};

// Linear search by count; counts with no row, such as 2 or 5, give null.
const TriangleRule* RuleOf(int count) {
    for (const TriangleRule& r : kRules)
        if (r.count == count) return &r;
    return nullptr;
}

// Positions and weights of `rule` (null: vertex 0 and weight 0) in the triangle a, b, c of
// the area `area`.
void PlaceRule(const TriangleRule* rule, int count, double ax, double ay, double bx, double by, double cx, double cy,
               double area, GaussPoint* points) {
    for (int i = 0; i < count; ++i) {
        const double l1 = rule ? rule->l1[i] : 0.0;
        const double l2 = rule ? rule->l2[i] : 0.0;
        const double w = rule ? rule->w[i] : 0.0;
        GaussPoint& p = points[i];
        // With l1 = l2 = 1/3 the one-point rule sits at the centroid.
        p.x = ax * (1.0 - l1 - l2) + l1 * bx + l2 * cx;
        p.y = ay * (1.0 - l1 - l2) + l1 * by + l2 * cy;
        // Taking the absolute area gives each weight the sign of w, whichever way the vertices
        // run.
        p.weight = std::fabs(area) * w;
    }
}

}  // namespace

void Cell::RulePoints(const double x[3], const double y[3], int count, GaussPoint* points) {
    // The area comes from the given corners rather than a cell, so this static form needs no
    // ComputeArea; counts with no rule place points at corner 0 with weight 0 and print no
    // message.
    const double area = 0.5 * ((y[2] - y[0]) * (x[1] - x[0]) - (y[1] - y[0]) * (x[2] - x[0]));
    PlaceRule(RuleOf(count), count, x[0], y[0], x[1], y[1], x[2], y[2], area, points);
}

int Cell::GaussPoints(int cellNumber, int count, GaussPoint* points) const {
    // Out-of-range counts fall back to the 3-point rule; 2 and 5 pass through and find no rule.
    if (count <= 0 || count > 7) count = 3;
    const TriangleRule* rule = RuleOf(count);
    if (!rule) Reportf("Error: %d gauss points not available\n", count);
    const Node& a = *vertices[0];
    const Node& b = *vertices[1];
    const Node& c = *vertices[2];
    // Weights use the stored area, so ComputeArea must have run; at the default of 0 every weight
    // is 0.
    PlaceRule(rule, count, a.x, a.y, b.x, b.y, c.x, c.y, area, points);
    for (int i = 0; i < count; ++i) {
        GaussPoint& p = points[i];
        p.phase = phase;
        p.block = block;
        p.material = material;
        p.cell = cellNumber;
    }
    return count;
}

void Cell::ShapeDerivatives(double nx[3], double ny[3]) const {
    const double twoA = 2.0 * area;
    for (int i = 0; i < 3; ++i) {
        // Cyclic j and k give the gradient of vertex i's shape function: for a (0, 0), b (1, 0), c
        // (0, 1) and area 0.5, nx[0] = (0 - 1) / 1 = -1 and ny[0] = (0 - 1) / 1 = -1, the gradient
        // of 1 - x - y.
        const Node& j = *vertices[(i + 1) % 3];
        const Node& k = *vertices[(i + 2) % 3];
        nx[i] = (j.y - k.y) / twoA;
        ny[i] = (k.x - j.x) / twoA;
    }
}

void Cell::ElementStiffness(const Matrix& d, int numbers[3], Matrix& ke) const {
    // A ke of any other shape is replaced by a fresh 6 by 6 matrix; its rows and columns 2i and 2i
    // + 1 are vertex i's x and y.
    if (ke.Rows() != 6 || ke.Cols() != 6) ke = Matrix(6, 6);
    GetNodeNumbers(numbers);
    // A B^T D B = (1/2) P^T D P with P = B sqrt(2 |A|): P's entries are edge lengths over the
    // square root of twice the area, of order one in every unit of length, where the
    // products of B's entries overflow in a model of cells 1e-150 across.
    const double root = std::sqrt(std::fabs(2.0 * area));
    // Since B = P sqrt(2|A|) / (2A), A B^T D B = A * 2|A| / (4A^2) * P^T D P = (sign A / 2) P^T D
    // P, so half carries the sign of A and ke equals A B^T D B for either orientation.
    const double half = area < 0.0 ? -0.5 : 0.5;
    double px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        const Node& j = *vertices[(i + 1) % 3];
        const Node& k = *vertices[(i + 2) % 3];
        px[i] = (j.y - k.y) / root;
        py[i] = (k.x - j.x) / root;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double xi = px[i], yi = py[i], xj = px[j], yj = py[j];
            // Each 2 by 2 block is B_i^T D B_j, where vertex i's x column of B is (px, 0, py) and
            // its y column is (0, py, px), with strains ordered exx, eyy, gxy as D's rows.
            ke[2 * i][2 * j] = half * (xi * (d[0][0] * xj + d[0][2] * yj) + yi * (d[2][0] * xj + d[2][2] * yj));
            ke[2 * i][2 * j + 1] = half * (xi * (d[0][1] * yj + d[0][2] * xj) + yi * (d[2][1] * yj + d[2][2] * xj));
            ke[2 * i + 1][2 * j] = half * (yi * (d[1][0] * xj + d[1][2] * yj) + xi * (d[2][0] * xj + d[2][2] * yj));
            ke[2 * i + 1][2 * j + 1] =
                half * (yi * (d[1][1] * yj + d[1][2] * xj) + xi * (d[2][1] * yj + d[2][2] * xj));
        }
}

void Cell::CellStrainStress(const Matrix& d) {
    double nx[3], ny[3];
    ShapeDerivatives(nx, ny);
    // gxy is the engineering shear du_x/dy + du_y/dx, the third strain that D's rows and columns
    // multiply, as in ElementStiffness.
    exx = eyy = gxy = 0.0;
    for (int i = 0; i < 3; ++i) {
        exx += nx[i] * vertices[i]->ux;
        eyy += ny[i] * vertices[i]->uy;
        gxy += ny[i] * vertices[i]->ux + nx[i] * vertices[i]->uy;
    }
    sxx = d[0][0] * exx + d[0][1] * eyy + d[0][2] * gxy;
    syy = d[1][0] * exx + d[1][1] * eyy + d[1][2] * gxy;
    sxy = d[2][0] * exx + d[2][1] * eyy + d[2][2] * gxy;
}

// Half of stress times strain; the absolute value makes it non-negative.
double Cell::CellEnergy() const { return std::fabs(0.5 * (sxx * exx + syy * eyy + sxy * gxy)); }

}  // namespace quarn
