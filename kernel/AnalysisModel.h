// The solver's model: settings, nodes, cells, integration points, materials, boundary
// loops, loads and constraints, file names, the block table and the result file.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kernel/BlockMaterial.h"
#include "kernel/BoundaryLoopCheck.h"
#include "kernel/BoundaryNode.h"
#include "kernel/Cell.h"
#include "kernel/Codes.h"
#include "kernel/GaussPoint.h"
#include "kernel/KernelLists.h"
#include "kernel/Node.h"
#include "kernel/OutputFiles.h"
#include "kernel/PhaseInterface.h"
#include "kernel/RingList.h"

namespace quarn {

class TokenReader;

struct BlockTableRow {
    int index = 0;
    std::string name;      // the stem of the block's files
    int nodeCount = 0;
    int cellCount = 0;
    int phaseCount = 0;
    int gaussPointCount = 0;
    int loopCount = 0;
};

class AnalysisModel {
public:
    // Slots of FileNames.
    enum FileSlot {
        kBaseName = 0,
        kAnalysisFile = 1,
        kMeshFile = 2,
        kMeshDump = 3,
        kMessageFile = 4,
        kCheckFile = 5,
        kErrorFile = 6,
        kAdaptFile = 7
    };

    AnalysisModel() = default;
    virtual ~AnalysisModel() = default;
    AnalysisModel(const AnalysisModel&) = delete;
    AnalysisModel& operator=(const AnalysisModel&) = delete;

    // --- naming and reading -------------------------------------------------------------
    // Slot 1 = the argument; slot 0 = the argument up to the first '.' of its last path
    // component (a '.' in a folder name does not cut the path).
    void SetBaseName(const std::string& argument);
    // Stem from the step count of an earlier adaptive run's base + ".out"; slots 2 to 7.
    // Only a regular file with a result file's header and a step count its size can hold
    // counts; any other file of that name is reported as not a result file and the stem
    // stays the base name. A count that moves the stem to a later step is reported with the
    // mesh file it names.
    void MakeFileNames();
    // The refinement steps an earlier adaptive run stored in the result file at `path`, as
    // MakeFileNames counts them; 0 with the reason in `fault` when it is not a result file,
    // 0 and no fault when there is no such file.
    static int EarlierAdaptiveSteps(const std::string& path, std::string& fault);
    // The record sizes at bytes 40 to 63 of a result file's header: node and cell mesh,
    // segment, point mesh, node result and point result records.
    static constexpr int kResultHeaderSize = 64;
    static constexpr int kResultRecordSizes[6] = {20, 24, 16, 28, 64, 108};
    // Stem from RefinementStep, as the adaptive programs name the mesh of each step: the base
    // name at step 0, else base + "_" + step; slots 2 to 7.
    void MakeStepFileNames();
    // Reads the mesh file (slot 2), then the analysis file (slot 1). Returns 1 on success;
    // 0 after printing a message when a file cannot be opened or is not valid.
    // A program's own model may read more, or read its mesh its own way.
    virtual int ReadInput();
    // The readers proper; they throw InputError with a message naming the file and place.
    // The mesh reader ends with CheckCellEdges and CheckLoops.
    virtual void ReadMeshFile(TokenReader& in);
    // Throws InputError naming `fileName` and the cells when an edge has three or more
    // cells or two cells running it the same way (the mesh does not conform or overlaps
    // itself): no program analyses such a mesh. Needs the per-node cell lists. Adds to
    // `boundaryEdges`, when given, every edge that has a cell on one side only.
    void CheckCellEdges(const std::string& fileName, std::vector<CellEdge>* boundaryEdges = nullptr) const;
    // Throws InputError naming `fileName` and the loop, node or edge when the boundary loops
    // do not go once each round the boundary that those edges make (CheckBoundaryLoops).
    void CheckLoops(const std::string& fileName, const std::vector<CellEdge>& boundaryEdges) const;
    void ReadAnalysisFile(TokenReader& in);

    // --- set-up -------------------------------------------------------------------------
    // Checks the mesh, derives nodal areas, radii, phases and materials, the default
    // integration point and the boundary corners, splits the boundary conditions along the
    // loops and creates the result file. Returns false after printing a message.
    virtual bool SetUp();
    void ComputeNodalRadii();
    // What a program's model builds over the mesh once the nodal areas are known (its
    // smoothing domains); the kernel builds nothing there.
    virtual void BuildDomains() {}
    void CreateDefaultGaussPoint();
    // GaussPointsPerCell points in every cell, cell by cell (a count outside 1 to 7 becomes
    // 3 and is stored back); per-block counts; each point's initial yield radius.
    void CreateGaussPoints();
    void SetUpBoundaryCorners();
    // Cuts every distributed record into one record per boundary segment, then merges the
    // eliminated records per node. A node that a prescribed line meets between two of its
    // rows enters the node-constraint lists between those rows' records, so that it counts
    // in its line's place, as a row listed there would. Each line runs from each of its rows to the next along the
    // loop that holds both, in the loop's direction as the mesh file lists it; a line that
    // would then cover a segment twice, or a line of two neighbouring rows listed against
    // the loop, runs the other way as a whole. A later split of the same lines (the next
    // mesh of an adaptive run) walks each the way it took the first time, while that way
    // covers no segment twice. Throws InputError naming the line when a record does not run
    // along one loop or the line covers a segment twice either way.
    void SplitBoundaryConditions();
    // A load or prescribed line of the analysis file as the split sees it: where the file
    // lists it ("file \"m.in\", line 7"), what it is ("load line 2") and its records in the
    // segment list, one for each row but the first, from `first` on. A prescribed line's
    // rows also stand in the node-constraint lists, one record each, from `rows` on (-1 for
    // a load line).
    struct ConditionLine {
        std::string place;
        std::string name;
        int first = 0;
        int count = 0;
        int rows = -1;
    };
    // One eliminated record per node, in the order of each node's first record: the union
    // of the directions its records prescribe, each direction with the first value given.
    // A later record giving a direction another value is reported with a warning that names
    // both values, the records of the file that give them and the value kept.
    void MergeEliminatedConstraints();

    // --- binary result file ----------------------------------------------------------------
    // Each writes at the stored position and returns the new stored position, or -1 when
    // the file is not open or a write failed.
    long WriteHeader();
    long WriteMesh();
    long WriteNodeResults();
    long WriteGaussPointResults();
    // The node records, or the integration-point records, of a mesh block alone: no counts
    // before them. No program of the suite calls them.
    long WriteNodeMesh();
    long WriteGaussPointMesh();

    // Frees every array and list; counts, settings, the way each line of the analysis file
    // took along its loop (for the next mesh of the run) and the result file stay.
    virtual void Release();

    // --- lookups ------------------------------------------------------------------------
    int GetBlockCount() const { return BlockCount; }
    Node* GetNode(int i) { return &Nodes[static_cast<std::size_t>(i)]; }
    GaussPoint* GetGaussPoint(int i) { return &GaussPoints[static_cast<std::size_t>(i)]; }
    BlockMaterial* GetMaterial(int i) { return &Materials[static_cast<std::size_t>(i)]; }
    // n at or past the loop count gives the last loop, n < 0 the first; null without loops.
    BoundaryLoop* GetBoundaryLoop(int n);
    // Whether loop `l` has been turned round since it was read (TurnedLoops).
    bool LoopTurned(int l) const;
    // Member j of loop `l` as the mesh file lists the loop.
    const BoundaryNode& ListedMember(int l, int j) const;
    // The member of the node's loop whose node has the node's number; null when none.
    BoundaryNode* FindBoundaryNode(const Node* node);
    // Position in `loop` (one of Loops) of its first member at the node numbered `number`;
    // -1 when it has none. Answered from an index of every node's place in the loop that
    // its loop number names, so that finding a place does not walk the loop; the index is
    // built by SetUpBoundaryCorners, or at the first look-up after Release.
    int LoopPosition(const BoundaryLoop& loop, int number);
    // The loops that hold the node numbered `number`: its own loop first, then, for a node
    // that loops share (a hole touching another boundary), the others in file order. Empty
    // for a node on no loop. From the same index as LoopPosition.
    std::vector<int> LoopsHolding(int number);
    int NodeInPhase(const Node* node, int phase) const;

    // --- mesh candidate lists of the support search -----------------------------------------
    // The lists the support search of the meshfree programs walks, after a mesh was read:
    // per-cell (the cell's vertices for MethodCode 6, rings of cells otherwise) and per-node
    // ones, whenever SearchMode is 0 or the method's search is the cell search (even code).
    // Returns 1, or 0 when a list stayed below its minimum (reported).
    int BuildCandidateLists();
    // Reads the binary twin of the mesh file; with SearchMode 0 it also builds the candidate
    // lists. Throws InputError naming the file when it cannot be read or is not valid;
    // returns 1, or 0 when a candidate list stayed below its minimum (reported).
    int ReadBinaryMesh(const std::string& path);
    // Per-cell candidates: the cell's three vertices.
    void BuildCellVertexLists();
    // Per-cell candidates grown ring of cells by ring to MinRingNodes nodes, per-node ones to
    // MinNodes. A list whose connected mesh holds fewer nodes stops growing; 0 then (reported).
    int BuildTriangleRings();
    int BuildNodeRings();
    // The other cell that has both nodes as vertices, or -1.
    int NeighbourCellAcross(int a, int b, int cell) const;

    // --- cell neighbours and edge smoothing domains --------------------------------------------
    // Neighbour j of every cell: the cell across its edge j (vertex j to j + 1), null on the
    // boundary; from the per-node cell lists of a mesh whose edges CheckCellEdges passed.
    void LinkCellNeighbours();
    void BuildCellNeighbours() { LinkCellNeighbours(); }
    // One EdgeDomain per distinct edge in EdgeDomainList, cells in order and edges 0, 1, 2
    // within a cell; each cell points at the records of its edges. Needs the neighbours.
    void BuildEdgeDomains();
    void BuildEdgeList() { BuildEdgeDomains(); }
    // Interpolation nodes per cell (lists resized to one per cell and refilled), model numbers:
    // the vertices 0, 1, 2 first. kQuadratic then appends the opposite nodes of edges 0, 1, 2
    // when the cell has all three and no edge with both ends on boundary loops, else the list
    // stays at three. kGrownToSix appends each opposite node not yet listed, then, while
    // fewer than six, the other vertices of the cells around vertices 0, 1, 2 nearest the
    // centroid first, with every node as near as the sixth (to a part in 1e10), so that
    // neither the numbering nor the order or rounding of the coordinates picks among nodes
    // the geometry does not part. It takes no node on the
    // place of one already listed, no boundary node whose sectors of material (its loop's
    // corner, or at a node that loops share the sectors between all of theirs) do not hold
    // the centroid, so that of the faces of a crack only the cell's own counts wherever the
    // other face has its nodes, nor a node that an edge without a neighbour, among the cells
    // around the vertices, hides from the centroid. Needs the neighbours.
    enum class CellSupportRule { kQuadratic, kGrownToSix };
    void BuildCellSupportLists(std::vector<IndexList>& lists, CellSupportRule rule);

    // --- settings and data --------------------------------------------------------------
    int ProblemType = 1;
    int ProblemOption = 0;
    int PhaseGroupCount = 1;
    int BlockCount = 1;
    int NodeCount = 0;
    int CellCount = 0;
    int LoopCount = 1;
    int PrescribedLineCount = 0;
    int PhaseInterfaceCount = 0;
    int GaussPointCount = 0;
    int GaussPointsPerCell = 3;
    // Set by the meshfree programs: SetUp makes GaussPointsPerCell points in every cell
    // (CreateGaussPoints) instead of the single default point.
    bool PointsInEveryCell = false;
    // Set by the element-free Galerkin programs, which word a short support more tersely.
    bool ShortSupportMessages = false;
    // Set by the element-free Galerkin programs: their energy-norm check against a benchmark
    // prints the relative displacement error, the global energy and the global energy error.
    bool EfgEnergyNormLines = false;
    // Set by the candidate-list element-free Galerkin program: its moving least squares at a
    // point take their weights by SearchMode as the other forms do, and a singular moment
    // matrix is reported in a line of its own instead of by its weights.
    bool CandidateEfgShapes = false;
    int MaterialCount = 1;
    double SearchRadiusFactor = 4.0;
    std::vector<Node> Nodes;
    int MinRingNodes = 10;
    int MinNodes = 0;
    int MaxNodes = 0;
    double RadiusScale = 1.0;
    int MethodCode = 0;
    int BasisMode = 1;
    int SearchMode = SearchModes::kBucketRadius;
    double RbfExponent = 0.95;
    double RbfShapeParameter = 1.0;
    std::vector<IndexList> NodeCells;       // per node: its cells, in file order
    std::vector<IndexList> CellCandidates;  // per cell: candidate support nodes
    std::vector<IndexList> NodeCandidates;  // per node: candidate support nodes
    std::vector<Cell> Cells;
    // Edge smoothing domains in creation order; the cells point into them. Shared pointers
    // let the kernel free records whose class it does not define.
    std::vector<std::shared_ptr<EdgeDomain>> EdgeDomainList;
    std::vector<BoundaryLoop> Loops;
    // Per loop, true when the program has turned it round since reading it, keeping its
    // first member (approx::OrientLoops): the mesh file lists it the other way. The lines of
    // the analysis file are walked, and the block mesh for the refiner written, as the file
    // lists each loop. A loop without an entry is as read.
    std::vector<bool> TurnedLoops;
    std::vector<PhaseInterface> PhaseInterfaces;
    std::vector<GaussPoint> GaussPoints;
    std::vector<BlockMaterial> Materials;
    int GravityFlag = 0;
    double Gravity = 9.8;
    double GravityX = 0.0;
    double GravityY = -1.0;
    IntensiveLoadList PointLoads;
    IntensiveDisplacementList PenaltyConstraints;     // prescribed nodes and every node of a prescribed line
    IntensiveDisplacementList EliminatedConstraints;  // one per node held, line nodes included
    DistributedLoadList LoadSegments;
    DistributedDisplacementList PrescribedSegments;
    // What the analysis file read last holds that is analysed, but likely not as meant (a
    // load line of fewer than two rows), one line of text each, ready to print. The program
    // prints them once, after its first read.
    std::vector<std::string> InputWarnings;
    std::array<std::string, 8> FileNames;
    std::vector<BlockTableRow> BlockTable;
    int PlasticFlag = 0;
    int IsAdaptive = 1;
    int IndicatorMode = 3;
    double AllowableError = 0.02;
    double RefineFraction = 0.1;
    double InitialNodeFactor = 3.0;
    int RefinementStep = 0;
    int MaxRefinementSteps = 4;
    // How the refinement list values its nodes (1 and 2: every listed node gets
    // ScalingUpdateValue; 0: the error ratios) and the factor on the nodal spacing of the
    // refiner's mesh. A parameter file sets them; these are the values without one.
    int ScalingUpdateMode = 0;
    double UnrefinementScaling = 1.0;
    double ScalingUpdateValue = 0.5;
    OutputFiles Output;
    std::string Magic = "{QuarnCenterForTovi}";
    int MagicLength = 20;

private:
    void IndexLoopPositions();
    struct LoopPlace {
        int loop = -1;
        int position = -1;
    };
    std::vector<LoopPlace> loopPlaces_;  // per node number; loop -1: on no loop
    // (node number, loop) for every loop that holds a node besides its own, in that order.
    std::vector<std::pair<int, int>> sharedLoops_;
    void NameFilesAfterStem(const std::string& stem);
    long FinishWrite(bool ok);
    void CheckMesh() const;
    void ReadMaterials(TokenReader& in);
    void ReadPrescribedLines(TokenReader& in);
    // The lines the analysis file listed, in file order, for the split.
    std::vector<ConditionLine> loadLines_;
    std::vector<ConditionLine> prescribedLines_;
    // The way each of those lines took along its loop on the first mesh of the run (1 as
    // listed, 2 the other way) with the line's rows, kept through Release: on a refined
    // mesh the line keeps to the same stretch, though nodes now lie between two rows that
    // were neighbours.
    struct LineWay {
        char way = 0;
        std::vector<int> rows;
    };
    std::vector<LineWay> loadLineWays_;
    std::vector<LineWay> prescribedLineWays_;
};

// The smallest value other than `except` found in both ascending lists from positions i and
// j on: 1 and the value, or 0 when there is none.
int CommonElementExcept(const IndexList& a, const IndexList& b, int i, int j, int except, int& value);

}  // namespace quarn
