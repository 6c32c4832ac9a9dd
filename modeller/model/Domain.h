// The region enclosed by the outer boundary less its holes, and the mesh the solvers read:
// field nodes and background triangles. The boundaries are triangulated by an advancing
// front on their nodes alone; seed nodes go in by Delaunay cavity insertion, and the interior
// is filled by inserting triangle centroids wherever the local weight allows.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "modeller/model/Geometry.h"

namespace brisel::model {

class CBackgroundCell;
class CBoundary;
class CNode;
class CSourceNode;
class Renderer;
class SeedField;
struct WriteReport;

class CDomain {
public:
    using SeedArray = std::vector<std::unique_ptr<CSourceNode>>;

    CDomain();
    ~CDomain();
    CDomain(const CDomain&) = delete;
    CDomain& operator=(const CDomain&) = delete;

    // Borrows the document's seed nodes (null: none).
    void SetSourceNodes(const SeedArray* seeds) { seeds_ = seeds; }

    // Any change of the boundary set clears the mesh and the orientation.
    CBoundary* AddBoundary(std::unique_ptr<CBoundary> boundary);
    // Takes the boundary out and hands it back (null when it is not in the domain); dropping
    // the result deletes it.
    std::unique_ptr<CBoundary> RemoveBoundary(const CBoundary* boundary);
    std::unique_ptr<CBoundary> RemoveBoundary(int index);
    int GetBoundaryCount() const { return static_cast<int>(boundaries_.size()); }
    // Null outside [0, count).
    CBoundary* GetBoundary(int index) const;

    // Alpha: least distance of a new interior node from the nodes around it, in units of its
    // weight. Beta: least distance between the nodes of one refinement pass. The ratio limits
    // a boundary segment's two end weights.
    // Coefficients at or below these leave the mesher running for minutes or hours (Alpha
    // 0.1 takes half a minute on the 48 x 12 beam with 0.75 spacing, 0.2 under two seconds;
    // Beta does not change the time), so the project reader and the dialog refuse them.
    static constexpr double kAlphaFloor = 0.2;
    static constexpr double kBetaFloor = 0.0;

    void SetAlpha(double alpha) { alpha_ = alpha; }
    void SetBeta(double beta) { beta_ = beta; }
    void SetMaxWeightRatio(double ratio) { maxWeightRatio_ = ratio; }
    // Most nodes a mesh may have; beyond it neither the modeller nor the solvers stay
    // usable, so the mesher refuses, before the work, a step that would pass it.
    static constexpr std::size_t kMaxMeshNodes = 200000;
    void SetNodeLimit(std::size_t limit) { nodeLimit_ = limit; }
    double GetAlpha() const { return alpha_; }
    double GetBeta() const { return beta_; }

    void ClearMesh();
    // 1 meshed, 0 not meshable (no mesh is left; GetMessage says why).
    int Discretize();
    // Node i of the array gets the number i + 1.
    void NumberNodes();
    // Once per change of the boundary set: the loop of largest area runs counter-clockwise,
    // the others clockwise, so the domain lies to the left of every boundary edge.
    void OrientBoundaries();
    // Triangles on the boundary nodes alone; 0 when some front edge finds no admissible
    // node, the loops cross or are wrongly nested, or the triangles do not tile the domain.
    // Takes the scale of the tolerances of this and the later steps from the boundaries.
    int TriangulateBoundary();
    // Inserts the seed nodes at the head of the node array; those that no triangle holds (or
    // that lie on the boundary) leave the node array.
    void InsertSeedNodes();
    // One refinement pass: 1 when it inserted at least one node, 0 when it found none to
    // insert; -1, with nothing inserted, when its nodes would take the node count past the
    // bound. `wanted` is the node count the pass would reach.
    int RefineNodes(std::size_t bound, std::size_t& wanted);

    // What the last discretisation cost in the steps whose count could grow with the product
    // of the seeds and the cells: cells tested for holding a seed, and seed influences
    // weighed for the refinement's candidates.
    struct Work {
        std::size_t cellTests = 0;
        std::size_t seedOffers = 0;
    };
    const Work& GetWork() const { return work_; }

    // The scale of the mesher's tolerances: that of the longest boundary, set by
    // TriangulateBoundary.
    const LengthScale& GetScale() const { return scale_; }

    // Seed nodes, then boundary nodes loop by loop, then interior nodes.
    const std::vector<CNode*>& GetNodes() const { return nodes_; }
    int GetSeedCount() const { return seedCount_; }
    int GetBoundaryNodeCount() const { return boundaryNodeCount_; }
    int GetCellCount() const { return static_cast<int>(cells_.size()); }
    CBackgroundCell* GetCell(int index) const;
    // Why the last discretisation failed, and what the boundaries could not honour.
    const std::string& GetMessage() const { return message_; }
    // A mesh exists and its boundary nodes are still those of the boundaries.
    bool IsMeshCurrent() const;

    // Flags: 1 interior nodes, 2 boundary nodes, 4 cells, 8 node numbers.
    void Draw(Renderer& renderer, double scale, int flags) const;
    void ExportFig(std::string& out, double scale, bool boundaryNodes, bool cells) const;
    // The "Boundary" sections of the project file; the entity indexes must be stamped.
    void WriteBoundaries(std::string& out) const;

    // The mesh file; numbers the nodes as it writes them. 0, with the report's error and
    // nothing written, when there is no current mesh.
    int WriteMesh(std::string& out, WriteReport& report);
    // The four condition blocks of the analysis file: point forces, distributed loads, point
    // displacements, distributed displacements. Each count is the number of entries written;
    // conditions that cannot be written are left out with a warning.
    int WriteConditions(std::string& out, WriteReport& report);

private:
    // The cell array keeps its order when cells go; removed cells leave an empty slot until
    // the next compaction, so that a removal does not shift the whole array. Each cell knows
    // its slot.
    void AppendCell(std::unique_ptr<CBackgroundCell> cell);
    void RemoveCell(CBackgroundCell* cell);
    void CompactCells();
    // Takes an interior node out of the node array and deletes it.
    void DropInteriorNode(CNode* node);
    // Checks the loops before the front runs: no two chords cross, every other loop lies
    // inside the outer one and outside the others.
    bool CheckLoops(const std::vector<std::vector<GeoPoint>>& loops);
    // Why the solvers would refuse the mesh with the nodes at their written coordinates (a
    // cell without positive area, a node of no cell); empty when they would read it. The
    // nodes must be numbered.
    std::string CheckWrittenMesh(const std::vector<GeoPoint>& written) const;
    // Most nodes the refinement may reach for the weights of the boundary and seed nodes.
    std::size_t NodeBound(double area) const;

    std::vector<std::unique_ptr<CBoundary>> boundaries_;
    std::vector<CNode*> nodes_;
    // The interior nodes in node-array order; seeds belong to the document and boundary
    // nodes to their segments.
    std::vector<std::unique_ptr<CNode>> interiorNodes_;
    std::vector<std::unique_ptr<CBackgroundCell>> cells_;
    // Beside each cell of the array, the weight refinement found at its centroid, which
    // depends only on the cell's vertices and the seeds; kUnweighed before it was found.
    struct CellWeight {
        bool weighed;
        double weight;
    };
    static constexpr CellWeight kUnweighed{false, 0.0};
    std::vector<CellWeight> cellWeights_;
    std::size_t emptySlots_ = 0;
    const SeedArray* seeds_ = nullptr;
    int seedCount_ = 0;
    int boundaryNodeCount_ = 0;
    bool oriented_ = false;
    double alpha_ = 1.0;
    double beta_ = 1.0;
    double maxWeightRatio_ = 6.0;
    std::size_t nodeLimit_ = kMaxMeshNodes;
    LengthScale scale_;
    // Area enclosed by the boundary chords, from the last triangulation.
    double chordArea_ = 0.0;
    bool meshed_ = false;
    std::vector<int> meshGenerations_;
    Work work_;
    // The seeds' pull on the refinement's weights, made at the first pass after the seeds
    // went in.
    std::unique_ptr<SeedField> seedField_;
    std::string message_;
};

}  // namespace brisel::model
