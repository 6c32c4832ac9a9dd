// Models built in code with the modeller's own library, the way its commands build them:
// the bundled examples and the models of the modeller's tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brisel::model {
class CBriselDoc;
class CBoundary;
class CBoundaryCondition;
class CEntity;
struct ConditionRecord;
}  // namespace brisel::model

namespace quarn_gen {

using namespace brisel::model;

// A closed chain of lines through the points in order, each made by line(x1, y1, x2, y2).
template <class MakeLine>
std::vector<CEntity*> ClosedChain(const std::vector<std::pair<double, double>>& points, MakeLine line) {
    std::vector<CEntity*> lines;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        lines.push_back(line(a.first, a.second, b.first, b.second));
    }
    return lines;
}

// Values of a condition of the kind (1 distributed displacement, 2 distributed load, 3 point
// displacement, 4 point force) over [t0, t1], or at t0 for the point kinds, going from the
// start value to the end value; everything else as a new condition has it.
ConditionRecord ConditionValues(int kind, double t0, double t1, double startValue, double endValue);

// Adds entities, boundaries, seed nodes and conditions to a document.
class ModelBuilder {
public:
    explicit ModelBuilder(CBriselDoc& doc) : doc_(doc) {}

    CEntity* Line(double x1, double y1, double x2, double y2);
    // Angles in radians, counter-clockwise from the start to the end angle.
    CEntity* Arc(double cx, double cy, double r, double startAngle, double endAngle);
    CEntity* Circle(double cx, double cy, double r);
    // A closed chain of lines through the points in order.
    std::vector<CEntity*> Polygon(const std::vector<std::pair<double, double>>& points);
    // A boundary of the entities, each run from its start to its end unless its orientation
    // says 1; linked and handed to the domain.
    CBoundary* Loop(const std::vector<CEntity*>& entities, const std::vector<int>& orientations = {});
    void Seed(double x, double y, double weight, double effectRadius);
    // Attaches a condition of the record's kind with the record's values.
    CBoundaryCondition* Condition(CEntity* entity, const ConditionRecord& record);

private:
    CBriselDoc& doc_;
};

// The cantilever of the analytical solution (48 x 12, E 3e7, nu 0.3, plane stress), clamped
// along x = 0 and loaded at x = 48 by a downward shear of total 1000 that follows the
// parabola in six linear pieces. Boundary spacing h at the corners; discretised.
bool BuildCantilever(CBriselDoc& doc, double spacing);
// A quarter of a square plate of half-width 10 with a hole of radius 1 at its centre, pulled
// along x by a unit traction at x = 10, with symmetry conditions on the two cut edges; a
// steel-like material from the library. Discretised.
bool BuildPlateWithHole(CBriselDoc& doc);

// Spacing of the bundled cantilever example.
constexpr double kExampleCantileverSpacing = 0.75;

// Writes the bundled examples into the folder: cantilever/cantilever.tem and .in, and
// plate-with-hole/plate.tem and .in (the two subfolders must exist). "" on success, else
// what went wrong.
std::string WriteExamples(const std::string& folder);

}  // namespace quarn_gen
