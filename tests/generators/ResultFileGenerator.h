// Result files for the viewer's tests, written in the solvers' layouts: the binary result
// file of refinement steps and load increments, the text result file of one step, their
// malformed variants and a sparse file beyond 2 GiB.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/generators/MeshGenerator.h"

namespace quarn_gen {

// The eight node values in file order: ux, uy, exx, eyy, gxy (engineering), sxx, syy, sxy.
using NodeValues = std::array<double, 8>;

// An integration point: its mesh record and its result record (state and the 13 values
// ux, uy, exx, eyy, gxy, sxx, syy, sxy, bxx, byy, bxy, equivalent plastic strain, yield
// radius).
struct ResultPoint {
    int block = 1, phase = 1, material = 1;
    double x = 0.0, y = 0.0;
    int state = 0;
    std::array<double, 13> values{};
};

// Node and point results of one result block.
struct ResultBlock {
    std::vector<NodeValues> nodes;
    std::vector<ResultPoint> points;  // only state and values are written
};

// One refinement step: its mesh, its integration points and its result block.
struct RefinementStep {
    PlaneMesh mesh;
    std::vector<ResultPoint> points;
    std::vector<NodeValues> nodes;
};

struct ResultSet {
    int problemType = 1, problemOption = 0;
    std::vector<RefinementStep> steps;
    std::vector<ResultBlock> increments;  // on the last step's mesh
};

// Where the parts of a result file start, in bytes.
struct ResultLayout {
    std::vector<std::uint64_t> stepOffsets;       // of each step's four counts
    std::vector<std::uint64_t> stepResultOffsets; // of each step's result block
    std::vector<std::uint64_t> incrementOffsets;
    std::uint64_t size = 0;
};
ResultLayout LayoutOf(const ResultSet& r);
std::uint64_t MeshBlockBytes(std::uint64_t n, std::uint64_t c, std::uint64_t s, std::uint64_t g);
std::uint64_t ResultBlockBytes(std::uint64_t n, std::uint64_t g);

// The step marker: every node of a generated step carries it as ux, so that the loaded
// step can be told from its values. Refinement step k (0-based) has -(k + 1), load
// increment k (0-based) has k + 1; no step has 0.
double RefinementMarker(int k);
double IncrementMarker(int k);

// Node values at (x, y) of a step with the given marker.
using NodeField = std::function<NodeValues(double x, double y, double marker)>;
// ux = marker; uy = 1e-3 (x + 2 y) with its constant strains exx = 0, eyy = 2e-3,
// gxy = 1e-3; stresses linear: sxx = 100 + 10 x, syy = -50 + 5 y, sxy = 20 + x - y.
NodeValues MarkedLinearField(double x, double y, double marker);
// A smooth field with ux = marker: the others are sines and cosines of x and y.
NodeValues MarkedSmoothField(double x, double y, double marker);

enum class PointLayout {
    kDefaultPoint,  // g = 1: the point QuarnAppFEM writes (block 1, phase 1, material 1 at
                    // (0, 0), all results 0)
    kThreePerCell,  // g = 3 c: three points inside each cell (block, phase, material 0)
    kPlasticNearHole,  // the same points, yielded only near the hole: within a distance
                       // 1.5 + 0.75 marker of the origin in increment steps (1.5 in
                       // refinement steps), with state 1 there and 0 elsewhere
};

// A result file of one refinement step per mesh and `increments` load increments on the
// last. Node values come from `field` with each step's marker. With kThreePerCell point j
// of cell i lies at the barycentric point with weight 2/3 at vertex j, carries the field's
// values at its position (marker included) and state 1 when (i + j) % 3 == 0, else 0; its
// equivalent plastic strain is the point's index times 1e-6 and its yield radius 250.
ResultSet MakeResultSet(const std::vector<PlaneMesh>& meshes, int increments, PointLayout points,
                        const NodeField& field = MarkedLinearField);

// Plate-with-hole meshes of nq = nr = 4, 8, 16 (45, 153 and 561 nodes), g = 3 c.
ResultSet PlateSteps(int increments, PointLayout points = PointLayout::kThreePerCell);
// The same three steps, but step 3 (index 2) is step 2's mesh with every coordinate scaled
// by 1.5: equal node, cell and segment counts, other coordinates.
ResultSet EqualCountSteps(int increments);
// One step of about 40,000 nodes (plate nq = nr = 141: 40,186 nodes, 79,524 cells), g = 3 c,
// the smooth field.
ResultSet LargePlate();

// The bytes of the binary result file.
std::string ResultFileBytes(const ResultSet& r);
bool WriteResultFile(const ResultSet& r, const std::string& path);

// The text result file of refinement step `step` (or, with increment >= 0, of that
// increment on the last step's mesh), as QuarnAppFEM writes it. `order` lists the node
// indices in the order of the node sections (the solver's equation order); empty gives
// 0, 1, ... n - 1.
std::string MessageText(const ResultSet& r, int step, int increment = -1, const std::vector<int>& order = {});
std::string MessageText(const PlaneMesh& mesh, const std::vector<NodeValues>& nodes,
                        const std::vector<int>& order = {});

// Malformed variants, each a small change of a good file at one place.
// Binary ("out-..."), made from ResultFileBytes(PlateSteps(...)) or any good file: the count,
// record and coordinate faults sit in refinement step 0 (which an open does not load), cuts
// in the last refinement step, "out-cut-increment" in the last increment.
// Text ("msg-..."), made from a good MessageText.
std::vector<std::string> OutVariantNames();
std::vector<std::string> MsgVariantNames();
// The variant `name` of the good binary file of `r`; empty for an unknown name.
std::string OutVariant(const ResultSet& r, const std::string& name);
// The variant `name` of a good text file of `mesh` and `nodes` (natural order); empty for an
// unknown name. "msg-run-together" needs a mesh of at least 100,000 nodes: it is the same
// file with six-wide integer fields and no blank before them, as a writer of "%6d" fields
// gives, so that the numbers of six digits touch their neighbours.
std::string MsgVariant(const PlaneMesh& mesh, const std::vector<NodeValues>& nodes, const std::string& name);
// A thin rectangle of 100,002 nodes for "msg-run-together".
PlaneMesh RunTogetherMesh();

// A sparse binary file of about `bytes` bytes: the plate mesh nq = nr = 16 (g = 3 c) as its
// only refinement step, then as many increments as reach `bytes`. Only the header, the step
// and the last increment (marker included; its points' state 1) are written; the increments
// between are holes and read as zeros. Returns false when the file cannot be written.
bool WriteSparseResultFile(const std::string& path, std::uint64_t bytes, ResultLayout* layout = nullptr);

}  // namespace quarn_gen
