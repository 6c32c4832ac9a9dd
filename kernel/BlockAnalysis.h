// One block's analysis: its share of the model through local numbering tables, the
// equation numbering, the skyline stiffness, the force vector and the block's files.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "AnalysisModel.h"
#include "KernelLists.h"
#include "RingList.h"

namespace quarn {

class BlockAnalysis {
public:
    // Extensions of the eight block files, in the order of BlockFileNames.
    enum BlockFile { kCheck = 0, kShapeValues, kShapeIndex, kShapeDx, kShapeDy, kError, kAdapt, kMesh };

    BlockAnalysis() = default;
    virtual ~BlockAnalysis() { Release(); }
    BlockAnalysis(const BlockAnalysis&) = delete;
    BlockAnalysis& operator=(const BlockAnalysis&) = delete;

    void SetModel(AnalysisModel* model) { Model = model; }
    AnalysisModel* GetModel() const { return Model; }

    // --- extraction and numbering --------------------------------------------------------
    void ExtractBlock();
    void SetName(const std::string& name) { Name = name; }
    void MakeBlockFileNames();
    void NodeBoundingBox();
    // Orders the nodes by distance from a point far outside the bounding box, so that the
    // stiffness profile stays narrow.
    void RenumberNodes();
    void BuildGlobalToLocal();
    // Sorts block-local node numbers by increasing distance from (x, y).
    void SortNodesByDistance(double x, double y, int* nodes, int count);
    void SortByDistance(double x, double y, NodeList& list, int count);

    int GetNodeCount() const { return NodeCount; }
    void SetNodeCount(int n) { NodeCount = n; }
    int GetModelNodeNumber(int k) const { return LocalNodeMap[static_cast<std::size_t>(k)]; }
    Node* GetNode(int k) const { return Model->GetNode(LocalNodeMap[static_cast<std::size_t>(k)]); }
    Cell* GetCell(int k) const { return &Model->Cells[static_cast<std::size_t>(LocalCellMap[static_cast<std::size_t>(k)])]; }
    GaussPoint* GetGaussPoint(int k) const {
        return Model->GetGaussPoint(LocalGaussPointMap[static_cast<std::size_t>(k)]);
    }
    BlockMaterial* GetMaterial(int m) const { return Model->GetMaterial(m); }
    BoundaryLoop* GetBoundaryLoop(int n) const { return Model->GetBoundaryLoop(n); }
    BoundaryNode* FindBoundaryNode(const Node* node) const { return Model->FindBoundaryNode(node); }
    // Block-local equation of the x displacement of a model node (y is the next one).
    int EquationOf(const Node* node) const { return 2 * EquationOrder[static_cast<std::size_t>(node->number)]; }

    // --- finite-element preparation -------------------------------------------------------
    // Extraction, numbering, profile, loads, stiffness and prescribed displacements.
    void Prepare();
    void ComputeProfile();
    void AllocateSkyline();
    void AssembleLoads();
    void AssembleDistributedLoads(std::vector<double>& force);
    void AssemblePointLoads(std::vector<double>& force);
    void AddNodalForce(const Node* node, double fx, double fy, std::vector<double>& force);
    void AssembleStiffness();
    void ApplyDisplacementConditions();
    // Profile value of the symmetric pair of equations (r, s).
    double& ProfileEntry(int r, int s);

    // --- solution and results ------------------------------------------------------------
    // Solves the block and stores the nodal displacements. False when the system is
    // singular; FailedEquation then names the equation.
    bool Solve();
    int FailedEquation() const { return failedEquation_; }
    void ComputeCellStresses();
    void AverageNodalStresses();
    // Recovers strains and stresses and writes the text result file; false when it cannot
    // be written.
    bool WriteMsgFile();
    double BlockEnergy() const;

    void Release();

    // --- data -----------------------------------------------------------------------------
    int BlockIndex = 0;
    std::string Name;
    int NodeCount = 0;
    int CellCount = 0;
    int GaussPointCount = 0;
    int RowPhaseCount = 0;
    int LoopCount = 0;
    int BucketCount = 0;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    std::vector<int> LocalNodeMap;       // block-local node -> model node
    double RadiusScale = 1.0;
    int MethodCode = 0;
    int BasisMode = 1;
    int SearchMode = 1;
    double RbfExponent = 0.95;
    double RbfShapeParameter = 1.0;
    std::vector<int> EquationOrder;      // model node -> block-local node
    std::vector<int> LocalCellMap;       // block-local cell -> model cell
    std::vector<int> LocalGaussPointMap; // block-local point -> model point
    std::vector<int> BlockLoops;         // model numbers of the block's loops
    IntensiveLoadList PointLoads;
    DistributedLoadList DistributedLoads;
    IntensiveDisplacementList PenaltyConstraints;
    IntensiveDisplacementList EliminatedConstraints;
    DistributedDisplacementList SegmentConstraints;
    double PenaltyFactor = 1.0e5;
    int EquationCount = 0;
    long ProfileLength = 0;
    std::vector<long> DiagonalAddresses; // 1-based position of each column's diagonal
    std::vector<double> Stiffness;       // profile values
    std::vector<double> Force;           // right-hand side; the solution after Solve
    std::vector<double> BodyForce;
    AnalysisModel* Model = nullptr;
    int BasisSize = 3;
    int MaxNodes = 0;
    int MinNodes = 0;
    std::vector<int> ProfileMinNode;     // per block node: the smallest node it is coupled to
    std::array<std::string, 8> BlockFileNames;
    int TargetNodeCount = 0;
    double BlockError = 0.0;
    double BlockEnergyValue = 0.0;
    double ErrorRatio = 0.0;

private:
    int failedEquation_ = -1;
};

}  // namespace quarn
