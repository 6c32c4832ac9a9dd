// Structured meshes and analysis files for tests, examples and benchmarks, written in the
// solvers' text formats.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quarn_gen {

struct PlaneMesh {
    std::vector<std::array<double, 2>> nodes;  // node i is number i + 1 in the file
    std::vector<std::vector<int>> loops;       // 0-based nodes in loop order
    std::vector<std::array<int, 3>> cells;     // counter-clockwise
    // Material of each cell (0-based, in the order of the analysis file); empty: material 0
    // throughout. Written as one phase group per material from 0 to the largest, so that a
    // mesh of material 1 alone still names it.
    std::vector<int> cellMaterials;
    std::string TemText() const;
};

// A row of a load line: node (0-based) and traction.
struct LoadRow { int node; double tx, ty; };
// A prescribed node: node (0-based), type 1 x, 2 y, 3 both, values.
struct FixRow { int node; int type; double ux, uy; };
struct PointLoad { int node; double fx, fy; };

struct AnalysisSpec {
    int problemType = 1;
    std::string material = "Steel Elastic 3.0e7 0.3 1.0";
    // When not empty, the material lines in order, in place of `material`.
    std::vector<std::string> materials;
    std::vector<PointLoad> pointLoads;
    std::vector<std::vector<LoadRow>> loadLines;
    std::vector<FixRow> fixedNodes;
    // Prescribed lines: type and rows (node, ux, uy) in loop order.
    struct Line { int type; std::vector<FixRow> rows; };
    std::vector<Line> fixedLines;
    std::string InText() const;
};

// An L x H rectangle of nx x ny squares split into two triangles each, the diagonals
// alternating; interior nodes moved by up to `jitter` times the spacing (deterministic; up to
// a third of the spacing every cell stays counter-clockwise).
// Node (i, j) has index i + (nx + 1) j; one counter-clockwise loop from (0, 0).
PlaneMesh RectangleMesh(double length, double height, int nx, int ny, double jitter = 0.0, unsigned seed = 1);
inline int GridIndex(int nx, int i, int j) { return i + (nx + 1) * j; }


// The cantilever of length 48 and depth 12 (E 3e7, nu 0.3, plane stress) with 4 ny x ny
// squares, a parabolic end shear of total 1000 downwards at x = 48 and the exact
// displacements prescribed at x = 0. A `jitter` above 0 (0.3 at most keeps the cells
// reasonably shaped) moves the interior nodes as RectangleMesh does; the boundary nodes, and
// with them the loads and supports, stay.
// The end shear is a load line through its nodal values by default, whose piecewise-linear
// traction falls short of the parabola's area; kNodalForces gives it as point loads, the
// integral of the parabolic traction times each end node's hat function, which carry the
// whole 1000 and do the same work as the parabola on every displacement linear along the end.
enum class EndShear { kLoadLine, kNodalForces };
struct Problem { PlaneMesh mesh; AnalysisSpec analysis; };

// Uniform tension sigma along x on a RectangleMesh: equal and opposite tractions on the two
// ends (load lines in loop order), a pin at (0, 0) and a roller in x at (0, H), which stop
// the rigid motions and carry no load. The analysis keeps its default material.
Problem PulledRectangle(double length, double height, int nx, int ny, double sigma, double jitter = 0.0,
                        unsigned seed = 1);
// The resultant of a load line along x = const: the integral over y of its piecewise-linear
// ty between consecutive rows. Nodal values of a curved traction lose the trapezoid rule's
// error here, which the tests scale away to apply an exact resultant.
double LoadLineResultant(const PlaneMesh& mesh, const std::vector<LoadRow>& rows);
Problem Cantilever(int ny, double jitter = 0.0, EndShear shear = EndShear::kLoadLine);
// Exact displacement of that cantilever.
void CantileverDisplacement(double x, double y, double& ux, double& uy);

// The cantilever of length 96 and depth 12 (E 2e5, nu 0.3, plane stress, elastic-perfectly
// plastic with yield stress 250) of 8 ny x ny squares, clamped along x = 0, under a parabolic
// end shear downwards at x = 96 whose resultant is exactly `loadFactor` times the limit load
// 250 * 12^2 / (4 * 96) = 93.75: the nodal values are scaled so that the piecewise-linear
// line carries the whole of it.
Problem PlasticCantilever(int ny, double loadFactor);
constexpr double kPlasticCantileverLimitLoad = 93.75;

// A quarter of the thick disk of inner radius 1 and outer radius 2 (E 2e5, nu 0.3, plane
// stress, elastic-perfectly plastic with yield stress 250) under the internal pressure
// `pressure`, in nr radial and nq angular divisions, symmetry conditions on the two cut edges.
// The analytic limit pressure is 192.44. Node (i, j) at angle index i (0 along y = 0) and
// radius index j (0 on the inner edge) has index i + (nq + 1) j.
Problem PlasticDisk(int nr, int nq, double pressure);
constexpr double kPlasticDiskLimitPressure = 192.44;
inline int DiskIndex(int nq, int i, int j) { return i + (nq + 1) * j; }

// A long strip of depth 12 and length 1.5 nx: nx x 8 squares. Its bottom edge is held by a
// prescribed line (both directions, zero), and a load line of unit pressure (ty = -1) runs
// along the whole top edge, both listed node by node in loop order as the modeller writes
// them: a model whose boundary conditions run along thousands of boundary nodes.
Problem Strip(int nx);

// A quarter of a square plate (half-width 10) with a circular hole of radius 1 at the
// centre under unit tension along x; symmetry conditions on the two cut edges. The mesh has
// 2 nq angular and nr radial divisions, graded towards the hole.
Problem PlateWithHole(int nq, int nr);
// Node of the plate mesh at angular index i (0 along y = 0) and radial index j (0 on the hole).
int PlateIndex(int nq, int i, int j);
// The same mesh on a quarter of the plate 36 x 20 with a hole of radius 5 (quarter 18 x 10,
// E 2e5, nu 0.3, plane stress, elastic-perfectly plastic with yield stress 250) under the
// tension `tension` along x on its right edge. The net section, half the height, carries
// the limit tension 125.
Problem PlasticPlate(int nq, int nr, double tension);
constexpr double kPlasticPlateLimitTension = 125.0;

// Two n x n squares of unit cells (RectangleMesh), the second standing on the top right
// corner of the first and sharing that one node with it, each with its own loop: a hinge.
// Node k of the first square keeps its index; node k > 0 of the second is n (n + 2) + k,
// its node 0 the hinge.
PlaneMesh HingedSquares(int n);
inline int HingedSquaresIndex(int n, int k) { return k == 0 ? GridIndex(n, n, n) : n * (n + 2) + k; }

// A plate of nx x ny squares of dx x dy that something cuts: squares left out, squares that
// keep one of the two triangles of their diagonal from (i, j) to (i + 1, j + 1), and cracks
// along grid lines whose nodes are doubled, the squares above a crack taking the second
// copies. The other squares are split along that diagonal too, or along alternating ones.
// Interior nodes away from every cut move by a fixed pattern of up to `jitter` times the
// spacing along x and y. Nodes are numbered row by row from the bottom left, a node that no cell uses
// left out, the second copies of crack nodes after the rest. The loops run round the cells
// with the body on their left; where the boundary passes a node twice (a hole that touches
// another boundary there, two bodies that meet there) it is written as two loops that share
// the node, each passing it once.
struct PlateCuts {
    int nx = 4, ny = 4;
    double dx = 1.0, dy = 1.0;
    bool alternate = false;
    std::array<double, 2> jitter{0.0, 0.0};
    std::vector<std::array<int, 2>> removed;
    struct Half { int i, j; bool above; };
    std::vector<Half> halves;
    // Along y = j dy from node i0 to node i1: the nodes strictly between are doubled, and node
    // i0 too when it lies on the edge x = 0 or on the edge of a hole (the crack's mouth).
    struct Crack { int j, i0, i1; };
    std::vector<Crack> cracks;
};
PlaneMesh CutPlate(const PlateCuts& cuts);
// The longest run of consecutive members of a loop that `on` holds, in loop order (a side of
// the plate, say).
std::vector<int> LoopRun(const PlaneMesh& mesh, const std::function<bool(double x, double y)>& on);
// Cuts every segment a -> b of `face` (consecutive members of a loop, in loop order) whose
// middle `which` holds (every segment without it) into `pieces` equal pieces, and the cell
// beside it into a fan of `pieces` cells from its third vertex, each that many times as
// slender. The new nodes go into the loop between a and b and are numbered after the rest.
void CutIntoFans(PlaneMesh& mesh, const std::vector<int>& face, int pieces,
                 const std::function<bool(double x, double y)>& which = {});

// A plate of CutPlate held along its right edge (the largest x), and along its left edge
// (x = 0) too when `bothSides`, and pulled along its top edge (the largest y) by the traction
// (3 + x, 20 - 2 x), every line in loop order and every prescribed row of type 3 (so that
// the problem can be turned by any angle). Plane stress, E 2e5, nu 0.3.
Problem HeldAndPulled(const PlateCuts& cuts, bool bothSides = false);

// The L-shaped plate of 6 x 6 unit squares less its top right 3 x 3, whose hole, the square
// [2, 3]^2, touches the re-entrant corner (3, 3) at that node alone: two loops share the
// node, the material reaching it from two opposite quadrants. The diagonals alternate.
// HeldAndPulled: held at x = 6, pulled along y = 6.
Problem LPlateWithTouchingHole();
// The plate of 6 x 4 unit squares, every diagonal from bottom left to top right, that has
// lost three of the six triangles round the node (3, 2), every other one: three triangular
// holes meet at that node, each a loop of its own. HeldAndPulled: held at x = 6, pulled along
// y = 4.
Problem ThreeTriangularHoles();

// The plate 6 x 5 of unit squares whose hole, the triangle (0, 1), (1, 1), (1, 2) and the
// squares [1, 4] x [1, 2], touches the edge x = 0 at the node (0, 1): two loops share that
// node. Plane stress, E 1000, nu 0.3; held along x = 6 by a prescribed line, pressed down by
// the traction ty = -1 along the hole's lower face, both in loop order. The loops are
// listed outer first, or the hole first.
Problem TouchingHolePlate(bool holeFirst = false);

// The constant-strain patch on slender cells: a bar 20 long of nx x ny (8 x 4) cells of aspect
// `aspect` : 1 (RectangleMesh's checkerboard of diagonals, its interior nodes moved by up to
// `jitter` of the spacing as RectangleMesh moves them with `seed`), its rows graded so that
// each is `grade` times as high as the one below it (the bar's height kept, the mean row at
// the aspect), turned by `degrees` about the origin, in the uniform strain exx = 1e-3, eyy = -0.4e-3, gxy = 0.6e-3 of the
// fixed axes (E 2e5, nu 0.3, plane stress). Its left end is held at the exact linear field by
// a prescribed line, the other three sides are loaded, side by side, by the exact traction.
// A method that passes the patch test moves every node by ConstantStrainDisplacement.
Problem ConstantStrainBar(double aspect, double degrees, double jitter = 0.0, unsigned seed = 1, double grade = 1.0,
                          int nx = 8, int ny = 4);
void ConstantStrainDisplacement(double x, double y, double& ux, double& uy);

// Two plates with a cut of no width along a grid row (a crack of CutPlate): the nodes along
// the cut are doubled, the cells on each side take their own copies, and a loop runs along
// both faces, so that the material lies to its left on each face. Both are rectangles of
// squares split in the checkerboard of RectangleMesh (E 1000, nu 0.3, plane stress), held
// along the bottom by a prescribed line and pulled by ty = 1 along the top.
// The square [0, 2]^2 of n x n squares (n even) with an edge crack along y = 1 from x = 0 to
// the tip at x = 1; the outer loop runs down the left edge to the crack's mouth, along the
// upper face to the tip and back along the lower face.
Problem EdgeCrackedSquare(int n);
// The plate [0, 4] x [0, 2] of `perUnit` squares per unit of length with a slit along y = 1
// from x = 1 to x = 3: a second loop (a hole of no width) from the left tip along the upper
// face to the right tip and back along the lower face.
Problem SlitPlate(int perUnit);
// The square [0, 2]^2 of n x n cells with an edge crack of slope 1:2 from its mouth (0, 0.5)
// to its tip (1, 1): the mesh of EdgeCrackedSquare(n) with every column of nodes stretched
// along y so that the crack's row runs along the crack (below it y becomes y (1 + x) / 2,
// above it the rest of the column shares the rest of the height). With n a power of two
// every coordinate is an exact binary fraction and the faces are exactly straight. E 1000,
// nu 0.3, plane stress, held along the bottom by a prescribed line; a pressure of 1 on both
// faces, or, when `pulled`, the traction ty = 1 along the top and no load on the faces.
Problem InclinedEdgeCrack(int n, bool pulled);
// The square [0, 2]^2 of n x n squares (n a multiple of 8) with the square hole
// [0.25, 0.75] x [0.75, 1.25] and a crack from the middle of the hole's right edge, its mouth
// (0.75, 1), to the tip (1.25, 1): one loop runs round the hole and along both faces. E 1000,
// nu 0.3, plane stress, held along the bottom by a prescribed line; a pressure of 1 on the
// upper face alone, or, when `pulled`, the traction ty = 1 along the top and no load on the
// faces.
Problem CrackFromAHole(int n, bool pulled);

// The two stretches of a loop that run along the crack from a to b (to 1e-9 of its length):
// the first from a to b, its material on its left (above a crack that runs along x), the
// second from b back to a. A node at a or b that both faces share (an edge crack's tip, a
// slit's two tips) ends both. Empty when no loop runs along the segment from a.
std::array<std::vector<int>, 2> CrackFacesAlong(const PlaneMesh& mesh, std::array<double, 2> a,
                                                std::array<double, 2> b);
// The square [0, 2]^2 of n x n squares (n even) with an edge crack from its mouth
// (0, mouthY) to `tip`: the mesh of EdgeCrackedSquare(n), whose crack runs along y = 1 from
// x = 0 to 1, with every row's nodes of x <= 1 moved onto [0, tip x] and the others onto the
// rest of the row, then every column stretched along y so that the crack's row runs along the
// crack, and from the tip on at the tip's height. EdgeCrackTo(n, 1, {1, 1}) is
// EdgeCrackedSquare(n)'s mesh; EdgeCrackTo(16, 0.5, {cos 30 degrees, 1}) a crack at 30
// degrees. E 1000, nu 0.3, plane stress, held along the bottom by a prescribed line; a
// pressure of 1 on both faces, or, when `pulled`, the traction ty = 1 along the top and no
// load on the faces.
Problem EdgeCrackTo(int n, double mouthY, std::array<double, 2> tip, bool pulled);
// The square [0, 2]^2 of n x n squares (n a multiple of 4) with a crack inside it along
// y = 1 from (0.5, 1) to (1.5, 1), a loop of its own; loads and supports as EdgeCrackTo.
Problem CentreCrack(int n, bool pulled);
// The square [0, 2]^2 of n x n squares in RectangleMesh's checkerboard under the uniform
// stress sxx = 1, syy = 0.5, sxy = 0.25 (E 1000, nu 0.3, plane stress): its left side held
// at UniformStressDisplacement by a prescribed line, the other three loaded by the exact
// traction, one load line a side. A method that passes the patch test moves every node by
// UniformStressDisplacement, on any mesh of the square whose boundary runs along its sides.
Problem UniformStressSquare(int n);
void UniformStressDisplacement(double x, double y, double& ux, double& uy);
// The nodes a refinement round (0, 1, ...) lists, picked from the mesh as it then stands
// (0-based).
using ListedNodes = std::function<std::vector<int>(const PlaneMesh&, int round)>;

// The mesh refined by the suite's refiner `rounds` times, each time round the nodes that
// `listed` picks, to half their spacing: the refiner's own uneven meshes, as an adaptive run
// leaves them, built without an estimate. Every node starts with the spacing `spacing` (the
// mesh's cell side, say); the refiner carries the spacings on from round to round as it
// writes them. Old nodes keep their numbers and places, new boundary nodes go into their
// loops. False with the refiner's reason in `error`.
bool RefinedAround(PlaneMesh& mesh, double spacing, int rounds, const ListedNodes& listed, std::string& error);

// A crack in the square [0, 2]^2 of n x n cells (n a multiple of 8; RectangleMesh's
// checkerboard bent so that one grid row runs along the crack). E 1000, nu 0.3, plane
// stress, held along the bottom by a prescribed line; a pressure of 1 on both faces (one load
// line for each straight piece of each face, in loop order), or, when `pulled`, the traction
// ty = 1 along the top and no load on the faces. The shapes, the crack at `degrees` to x:
//   kEdge        from its mouth (0, 1 - sin a / 2) on the left edge to its tip
//                (cos a, 1 + sin a / 2);
//   kCentre      from (1 - cos a / 2, 1 - sin a / 2) to (1 + cos a / 2, 1 + sin a / 2): a loop
//                of its own;
//   kKinked      an edge crack along y = 1 to the kink (0.5, 1), then 0.5 long at a;
//   kSquareHole  from the middle (0.75, 1) of the right edge of the hole
//                [0.25, 0.75] x [0.75, 1.25], 0.5 long at a;
//   kRoundHole   the same from the hole of radius 0.25 round (0.5, 1) (the square hole's
//                mesh drawn onto the circle, the plate's cells further out as they were).
// Each face may be split more finely than the other, the upper face (the material on the
// left of the way from the mouth, or the left tip, to the tip) first: by `rounds` of the
// suite's refiner round its nodes but the tips (RefinedAround), then by cutting every
// segment of the face's `part` into `fan` equal pieces, the cell beside it into a fan of
// cells `fan` times as slender.
struct CrackModel {
    enum class Shape { kEdge, kCentre, kKinked, kSquareHole, kRoundHole };
    enum class Part { kWhole, kMouthHalf, kTipHalf };
    struct Split {
        int rounds = 0;
        int fan = 1;
        Part part = Part::kWhole;
    };
    Shape shape = Shape::kEdge;
    int n = 16;
    double degrees = 0.0;
    bool pulled = false;
    std::array<Split, 2> faces;  // upper, lower
};
Problem CrackedPlate(const CrackModel& model);
// The faces of the crack of a CrackedPlate mesh (upper, lower), each in loop order from one
// end of the crack to the other; a node on a face between the nodes of the other stands on
// that face alone.
std::array<std::vector<int>, 2> CrackedPlateFaces(const PlaneMesh& mesh, const CrackModel& model);

bool WriteProblem(const Problem& p, const std::string& base);

}  // namespace quarn_gen
