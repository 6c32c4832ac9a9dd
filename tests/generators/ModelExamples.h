// Models built in code with the modeller's own library, the way its commands build them:
// the bundled examples and the models of the modeller's tests.
#pragma once

#include <cstdint>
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

// The colour a drawing view gives the entities drawn in it.
constexpr std::uint32_t kDrawnColor = 0x800000;

// Adds entities, boundaries, seed nodes and conditions to a document; the entities in the
// colour given.
class ModelBuilder {
public:
    explicit ModelBuilder(CBriselDoc& doc, std::uint32_t color = 255) : doc_(doc), color_(color) {}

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

    // ---- as the drawing view's commands make them ----
    // The Arc command's three clicks: the centre, a point giving the radius and the start
    // angle, a point giving the end angle; the arc runs counter-clockwise between them.
    CEntity* ArcThrough(double cx, double cy, double x1, double y1, double x2, double y2);
    // Select boundary clicked on the entity, then Enter: the loop chained from it the way the
    // command chains, linked, added with its undo record and an average length of 2% of its
    // length. Null, with nothing added, when the chain does not close.
    CBoundary* SelectBoundary(CEntity* clicked);
    // A loading command's condition: placed at the record's parameters, given its values by
    // the dialog and committed with its undo record.
    CBoundaryCondition* PlaceCondition(CEntity* entity, const ConditionRecord& record);
    // A material made by the Create dialog of the elastic model (modulus, Poisson's ratio,
    // density), then chosen in the Select dialog.
    void CreateAndSelectMaterial(const std::string& name, double modulus, double poisson, double density);

private:
    CBriselDoc& doc_;
    std::uint32_t color_;
};

// The bundled examples are drawn as a user draws them in an empty window: entities in
// drawing order and the drawing colour, boundaries chosen with Select boundary, conditions
// placed with the loading commands, a material created and selected.

// The cantilever of the analytical solution (48 x 12, steel in inch-pound units: E 3e7,
// nu 0.3, plane stress), clamped along x = 0 and loaded at x = 48 by a downward shear of
// total 1000 that follows the parabola in six linear pieces. Boundary spacing h at the
// corners; discretised.
bool BuildCantilever(CBriselDoc& doc, double spacing);
// A quarter of a square plate of half-width 10 with a hole of radius 1 at its centre, pulled
// along x by a unit traction at x = 10, with symmetry conditions on the two cut edges;
// steel (E 2e5, nu 0.3). Discretised.
bool BuildPlateWithHole(CBriselDoc& doc);
// A bracket: a 20 x 10 plate with its top corners rounded by arcs of radius 3 and a round
// hole of radius 2 at (10, 5), clamped along x = 0 and pulled down by a point force of 1000
// in the middle of its right edge; a seed node refines the bridge above the hole; steel.
// Discretised.
bool BuildBracket(CBriselDoc& doc);

// Spacing of the bundled cantilever example.
constexpr double kExampleCantileverSpacing = 0.75;

// The bundled examples: folder and base name under the examples folder.
struct ExampleProject {
    const char* folder;
    const char* name;
};
inline constexpr ExampleProject kExampleProjects[] = {
    {"cantilever", "cantilever"}, {"plate-with-hole", "plate"}, {"bracket", "bracket"}};
// The files each project has beside it.
inline constexpr const char* kExampleEndings[] = {".proj", ".tem", ".in"};
constexpr const char* kMaterialLibraryName = "material.mat";

// Writes the bundled examples into the folder, each as a project saved in its own subfolder
// (made when missing) with its material library, then opened again, meshed and saved with
// its solver files: what Open project, Discrete domain and Save project give from it. "" on
// success, else what went wrong.
std::string WriteExamples(const std::string& folder);

}  // namespace quarn_gen
