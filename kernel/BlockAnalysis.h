// One block's analysis: its share of the model through local numbering tables, the
// equation numbering, the skyline stiffness, the force vector and the block's files.
#pragma once

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kernel/AnalysisModel.h"
#include "kernel/Bucket.h"
#include "kernel/Codes.h"
#include "kernel/KernelLists.h"
#include "kernel/RingList.h"
#include "kernel/ShapeCache.h"
#include "kernel/SkylineMatrix.h"
#include "kernel/SkylineSolver.h"

namespace quarn {

namespace approx {
class MlsInterpolant;
class RelayCurve;
class RelayPoint;
class RelayPoints;
}  // namespace approx

// Where a load or a prescribed value acts, beside its coordinates, so that one on a face of a
// crack takes its values from the support as that face's material sees it, never from both
// faces: the body it belongs to (BlockAnalysis::kAnyBody, -1, for any); on the boundary the
// sides of the material it acts from (the ties of what the boundary hides settled as from
// inside that material); on a crack's face the face's node, whose own support the
// candidate lists give (BlockAnalysis::LoadPointSupport); and for a load along a boundary
// edge of a finely integrated cell whose points take the cell's own candidates, that cell
// (its model number; -1 for none), whose support and shape functions the stiffness beside
// the edge has (BlockAnalysis::LoadSites).
struct LoadSite {
    int body = -1;
    MaterialSides sides;
    const Node* face = nullptr;
    int cell = -1;
};

class BlockAnalysis {
public:
    // Extensions of the eight block files, in the order of BlockFileNames.
    enum BlockFile { kCheck = 0, kShapeSupports, kShapeValues, kShapeDx, kShapeDy, kError, kAdapt, kMesh };

    BlockAnalysis() = default;
    virtual ~BlockAnalysis() { Release(); }
    BlockAnalysis(const BlockAnalysis&) = delete;
    BlockAnalysis& operator=(const BlockAnalysis&) = delete;

    void SetModel(AnalysisModel* model) { Model = model; }
    AnalysisModel* GetModel() const { return Model; }

    // --- extraction and numbering --------------------------------------------------------
    // Virtual: a program whose block keeps more of the extraction (a total area) adds it.
    virtual void ExtractBlock();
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

    // --- meshfree preparation (the element-free Galerkin programs) -------------------------
    // Extraction, numbering, shape-function cache, profile, loads, penalty constraints (saved)
    // and stiffness from the cache. Every step below returns false after a message when it
    // cannot go on; the block is then not fit to be solved.
    bool PrepareMeshfree();
    // Supports and shape functions of every integration point (IntegrationPointShape) into
    // the four cache files.
    bool WriteShapeCache();
    // The support of an integration point (a point of a cell, in its phase) and the shape
    // functions there: the kernel's by MethodCode (1 to 6, MeshfreeShapeAtPoint), or those of
    // a program's block with shape functions of its own (OwnIntegrationShapes). 0 after a
    // message when the support or the shape functions failed.
    int IntegrationPointShape(const GaussPoint& point, int* nodes, int& count, double* phi, double* phix,
                              double* phiy);
    // Slender cells. The three points of a cell integrate the stiffness poorly where the
    // cell is far longer than the supports of its points are wide: along it the supports
    // change within a fraction of its length, and near a boundary they can hold little more
    // than one row of nodes, where the shape functions' derivatives grow steeply. A cell whose
    // longest edge is at least kFinelyIntegrated times its height onto that edge (above the
    // 4.8 that the mesher and the refiner leave in the bundled examples and their refinements),
    // and every cell at least kAlongSlenderCells slender whose cached points a corner of such
    // a cell supports, takes its stiffness from finer points (AssembleFinerStiffness), and
    // the boundary edges of those cells take the loads and penalty terms along them on
    // parts (SegmentPieces). How finely both go is FinerAgreement's; the uniform-strain
    // check of the solve (SolveReport::uniformStrainError) says whether it was fine enough
    // (TrustFinerIntegration). The integration points of the result files, of the estimate
    // and of the plastic analysis stay the cells' own three.
    static constexpr double kFinelyIntegrated = 5.0;
    // A cell round a slender one is integrated finely too where it is at least this slender:
    // among jittered cells of 4:1 turned by 73 degrees the supports the slender ones leave
    // spoil the three points of their neighbours as well (the patch was off by 2.6 % with 3
    // here), while the halves of squares round the few slender cells of a jittered mesh (2)
    // keep their three points and their cost.
    static constexpr double kAlongSlenderCells = 2.5;
    // Marks the slender cells and those round them in FinerCells, and cuts every boundary
    // edge of those cells into equal parts, halved for as long as the integrals of the shape
    // values along the edge change by more than EdgeAgreement() of its length. False after
    // a message when the shape values at a point of an edge cannot be formed or its parts
    // reach their limit short of that agreement.
    bool FindSlenderCells();
    // The stiffness of the cells marked in FinerCells into the store. Each cell is cut into
    // pieces, a slender piece across its length only (into its two halves across its
    // longest edge), for as long as a piece's own three points and those of its pieces give
    // the integrals of the shape functions' gradients (what the stiffness gives the nodes
    // under a uniform strain) differently by more than FinerAgreement of the cell's, in
    // proportion to the piece's area; the points of the last pieces serve. False after a
    // message when the shape functions at a point cannot be formed or a cell's pieces reach
    // their limit short of that agreement.
    bool AssembleFinerStiffness();
    std::vector<char> FinerCells;  // by model cell number; empty when no cell is slender
    bool HasFinerCells() const { return !FinerCells.empty(); }
    bool IsFinerCell(int modelCell) const {
        return static_cast<std::size_t>(modelCell) < FinerCells.size() && FinerCells[static_cast<std::size_t>(modelCell)];
    }
    // How many equal parts the Gauss points of the segment are spread over: 1 unless it is a
    // boundary edge of a finely integrated cell.
    int SegmentPieces(const Segment& segment) const;
    // The agreement the finer points and the edges' parts seek. A block starts each step at
    // kFirstFinerAgreement; TrustFinerIntegration tightens it for another pass.
    static constexpr double kFirstFinerAgreement = 5e-2;
    double FinerAgreement = kFirstFinerAgreement;
    // Where the solve's check does not judge the integration (see FindSlenderCells), the
    // cells seek this agreement at once.
    static constexpr double kUncheckedAgreement = 1e-3;
    // Where the points take their cell's candidates, whose shape functions jump where a
    // node's weight reaches its radius, the cells seek the first agreement of a checked block.
    static constexpr double kCandidateAgreement = kFirstFinerAgreement;
    double SoughtAgreement() const;
    double EdgeAgreement() const;
    // After a solve: kTrusted when the block has no finely integrated cells or the system
    // holds a uniform strain to kUniformStrainTolerance; kFiner when it does not but a finer
    // integration may (FinerAgreement tightened; prepare and solve the block again);
    // kUntrusted after a message naming the cause when no finer integration the block may
    // take would. Back to kFirstFinerAgreement unless kFiner.
    enum FinerVerdict { kTrusted = 0, kFiner = 1, kUntrusted = -1 };
    int TrustFinerIntegration();
    static constexpr double kUniformStrainTolerance = 5e-3;
    static constexpr int kFinerPasses = 4;
    // The profile from the cached supports, the nodes that reach the finely integrated cells
    // (their points are placed later, as their stiffness is assembled) and the supports of
    // the penalty nodes and points, which couple nodes no integration point may couple.
    bool ComputeProfileFromCache();
    // The stiffness of the cached points; with `slenderCellsFinely` the finely integrated
    // cells' from their finer points in place of their cached points (the elastic stiffness
    // of a pass, which also gathers what the uniform-strain check needs; the plastic
    // analysis, which follows the states of the cached points, forms it from them).
    bool AssembleStiffnessFromCache(bool slenderCellsFinely = false);
    // One integration point's B^T D B times its weight into the store, formed from B times
    // the weight's square root so that no unit of length overflows it.
    bool AddGaussPointStiffness(const GaussPoint& point, int n, const int* nodes, const double* dndx,
                                const double* dndy);
    // out = B^T D B (2n x 2n) for the derivatives of n support nodes, without the weight.
    static void GaussPointStiffnessMatrix(const Matrix& d, int n, const double* dndx, const double* dndy,
                                          Matrix& out);
    // The force vector: distributed loads through the shape functions, point loads, gravity.
    bool AssembleLoadsMeshfree();
    bool AssembleDistributedLoadsMeshfree(std::vector<double>& force);
    // Every point load at its node's position through AddPointLoadMeshfree, at the node's
    // site (NodeSite).
    bool AssemblePointLoadsMeshfree(std::vector<double>& force);
    // (fx, fy) at (x, y) shared among the support nodes of the point (of `body`) by the
    // shape values that a penalty term there takes (PenaltyValuesAtPoint): the force does
    // work on the displacement the approximation gives at the point, which a penalty term
    // at a held node holds, and not on the parameter of a node, which it does not.
    // The point's support and values are those of `site` (the loaded node's NodeSite).
    bool AddPointLoadMeshfree(double x, double y, double fx, double fy, std::vector<double>& force,
                              const LoadSite& site);
    // Gravity through the cached shape values into BodyForce, then added to `force`.
    bool AssembleBodyForce(std::vector<double>& force);
    // The distributed loads with the traction of a benchmark (DistributedLoad::
    // PrescribedTraction of `functionType`, 2 the plate with a hole) in place of the records'
    // values, at four points a segment; support and values by MethodCode: 1 the point's
    // support and MLS at the point, 2 the nearer end node's support and MLS at the point, 3
    // and 4 radial, 5 and 6 polynomial point interpolation at the end node over the point's
    // (odd) or the end node's (even) support. No program calls it.
    bool AssembleBenchmarkTractions(std::vector<double>& force, int functionType = 2);
    // Penalty terms of the prescribed nodes, then of the prescribed segments. A segment's
    // four points share the factor in proportion to their Gauss weights (the weights over
    // the length), as one node has it whole. Where records give one direction of a node
    // different values, every term there holds the value the eliminated list keeps.
    bool ApplyPenaltyConditions();
    bool ApplyPenaltyNodes(double factor, std::vector<double>& force);
    bool ApplyPenaltySegments(double factor, std::vector<double>& force);
    // As ApplyPenaltySegments, with every term at the segment's start node (points 0 and 1)
    // or end node (points 2 and 3) and the value the benchmark `functionType` gives at that
    // node (DistributedDisplacement::PrescribedDisplacement: 2 zero; a type other than 1 to
    // 3 the record's own linear values). No program calls it.
    bool ApplyPenaltySegmentsAtNodes(double factor, std::vector<double>& force, int functionType = 2);
    // alpha = ec x factor; alpha phi phi^T into the prescribed directions' equations and
    // alpha u phi into the force. The node form is the point form at the node's site
    // (NodeSite); the point form takes the support and values of `site`.
    bool AddPenaltyAtNode(const Node* node, double ec, int type, double ux, double uy, double factor,
                          std::vector<double>& force);
    bool AddPenaltyAtPoint(double x, double y, double ec, int type, double ux, double uy, double factor,
                           std::vector<double>& force, const LoadSite& site = {});
    // At a node: its body; on the boundary the middle of its own loop's sector of material,
    // or at a node that loops share without a second node on its place (a pinch: one point
    // of material, whose load acts on all its sectors together) the middle of each of its
    // sectors; the node itself as the face when it lies on a face of a crack (OnCrackFace).
    LoadSite NodeSite(const Node* node);
    // At the points of a boundary segment nearer its start, and at those nearer its end: the
    // segment's body, square to it into the material of its loop, and CrackFaceNode.
    std::array<LoadSite, 2> SegmentSites(const Segment& segment);
    // SegmentSites for a load along the segment, with the cell beside it where that cell is
    // finely integrated from its own candidates (PointsTakeCellCandidates). A prescribed line
    // keeps SegmentSites: held through each cell's own candidates, the values along it would
    // be held once for every cell beside it, more ways than the line has.
    std::array<LoadSite, 2> LoadSites(const Segment& segment);
    // Saves every non-zero entry of the store with its position (the store holds the penalty
    // terms alone when this runs).
    void PenaltyTerms();
    void RestorePenaltyTerms();
    // v += K_pen u, u the nodes' current displacements.
    void AddPenaltyForces(std::vector<double>& v) const;
    // The Euclidean norm of the per-equation sums of |K_pen(e, f) u(f)| and |external(e)|: the
    // size of the terms that cancel in the residual, whose rounding no solve can get below.
    double PenaltyForceScale(const std::vector<double>& external) const;
    // q(a idx(i) + t) += s p(t) v(i), i < count, t < a.
    static void AccumulateOuterProduct(const double* p, int a, const int* idx, int count, const double* v, double s,
                                       double* q);
    // --- meshfree recovery -----------------------------------------------------------------
    // Displacement, strain and stress at the point from its support by MethodCode; 0 when the
    // support or the shape functions failed (reported).
    int PointSolution(const GaussPoint& point, double u[2], double strain[3], double stress[3], const Matrix& d);
    // u = sum phi_i u_i over the `count` block nodes (0 without phi), strain from the
    // derivatives (engineering shear), stress = D strain.
    void FieldFromShape(int count, const int* nodes, const double* phi, const double* phix, const double* phiy,
                        const Matrix& d, double u[2], double strain[3], double stress[3]) const;
    // The node's strain and stress from the derivatives of its support's shape functions and
    // its material's elastic matrix.
    void NodeFieldFromShape(Node& node, int count, const int* nodes, const double* phix, const double* phiy) const;
    // Displacement, strain and stress of every integration point from the cache.
    bool PointStressFromCache();
    // Strain and stress of every node from the shape functions at the node; the shape values
    // are kept in NodeShapes.
    bool NodalStressFromShape();
    // The shape values at the block nodes as the last nodal recovery formed them, node after
    // node in block order: node k's support and values are entries start[k] to start[k + 1].
    struct NodalShapeValues {
        std::vector<std::size_t> start{0};
        std::vector<int> nodes;
        std::vector<double> values;
        void Clear();
        void Append(int count, const int* support, const double* phi);
        int NodeCount() const { return static_cast<int>(start.size()) - 1; }
    };
    NodalShapeValues NodeShapes;
    // The approximated field at every block node, ux and uy: the node's shape values times
    // the nodal parameters (the solved displacements) of its support. Moving least squares
    // do not interpolate, so the field at a node is not its parameter. Empty unless
    // NodeShapes holds every block node.
    std::vector<std::array<double, 2>> FieldAtNodes() const;
    // Runs `write` with the displacement of every block node set to the field at the node,
    // then gives the nodes their parameters back, so that what is written (the text and the
    // binary results) is the displacement while what goes on (penalty forces, plastic
    // iterations, estimates) keeps working on the parameters. A block without NodeShapes for
    // every node (the finite-element and smoothed blocks) writes its nodal values as they are.
    bool WithFieldDisplacements(const std::function<bool()>& write);
    // Support and shape functions at an integration point by MethodCode: a scan of the block's
    // nodes for the odd codes, the point's cell candidates for the even ones (kept to the
    // point's phase when inPhase), then MLS, radial or polynomial point interpolation. 0 when
    // the code has no meshfree approximation or the support or the shape functions failed
    // (reported by the routines).
    int MeshfreeShapeAtPoint(const GaussPoint& point, bool inPhase, int* nodes, int& count, double* phi,
                             double* phix, double* phiy);
    // --- error estimation and the block files of the refiner ------------------------------
    // Result of ErrorEstimate when the block cannot be estimated (no meshfree method, points
    // per cell not as set up, a failed point solution) or its files cannot be written; the
    // message has been printed and the block's stored estimate is unchanged.
    static constexpr int kEstimateFailed = -2;
    // Node-based estimate of a solved meshfree block: compares each cell's integration-point
    // energy with the energy at its centroid, spreads the differences to the vertices (the
    // nodal error goes into ax), writes the ".err" and ".adp" files, stores and prints the
    // block's energy, error and ratio. Returns 1 when the ratio is above AllowableError,
    // else 0; -1 from step 1 on when the ratio grew; kEstimateFailed as above. The ratio of
    // a block without energy and without error is 0.
    int ErrorEstimate(double& ratio);
    // Edge-based estimate of a solved block whose model holds its edge smoothing domains
    // (strain, stress and area set): by IndicatorMode, 1 the spread of the domain energies
    // of each cell, 2 the largest jump J between the domains of a cell, 3 the largest jump
    // between consecutive domains at a node (any other mode: no error). J is the energy of
    // the difference of two domains' states, taken as |J|. Nodal error sqrt(sum / nodal
    // area) into ax, U = sum of energy x area over the domains, ratio E / U (0 when U is 0);
    // the ".err" and ".adp" files, result and stored values as ErrorEstimate. This form also
    // stores in ay the error of the nodal strain and stress against the plate with a hole
    // (ExactPlateDisp) and prints four digits; it builds NodeEdgeLists when it has none.
    // kEstimateFailed after a message when a cell has no edge domains, a nodal error or the
    // ratio is not finite, or a file cannot be written.
    int ErrorEstimateEdge(double& ratio);
    // Per model node: the indices in the model's EdgeDomainList of the domains whose edge
    // starts or ends there, increasing; built anew from the domains.
    void BuildNodeEdgeIndex();
    // The block mesh for the refiner (".msh"), nodes in model-number order; the spacing is
    // the nodal spacing times `spacingFactor`. False after a message when it cannot be written.
    bool WriteMeshBinary(double spacingFactor = 1.0);
    // Text writers and benchmark reports that no program calls. The writers return false
    // after a message when their file cannot be written. `kind` 1 is the cantilever beam,
    // any other value the plate with a hole.
    bool WriteMeshText(const std::string& fileName);
    bool WriteStressPointText();
    bool WriteMeshRaw();
    bool WriteDataFile();
    bool WriteBeamSolution();
    bool WritePlateSolution();
    // Relative errors over the integration points against the exact field:
    // sqrt(sum w |u - u_ex|^2 / sum w |u_ex|^2) and
    // sqrt(sum w (s - s_ex).(e - e_ex) / sum w s_ex.e_ex). Printed as two ratios under a
    // heading, or, with the model's EfgEnergyNormLines, as the displacement ratio, the exact
    // energy 1/2 sum w s_ex.e_ex and the energy of the error 1/2 sum w (s - s_ex).(e - e_ex).
    void EnergyNormError(int kind, double& displacementError, double& energyError);
    // sqrt(sum |u - u_ex|^2) / sqrt(sum |u_ex|^2) over the block nodes.
    void NodalDisplacementError(int kind, double& error);
    // Sum over the three stress components of sum |s - s_ex| / sum |s_ex| at the nodes.
    void PlateStressErrors(double& error);
    // --- the call of the mesh refiner ------------------------------------------------------
    // Runs the refiner on the block's ".msh" and ".adp" files for the model's mesh file of
    // the next step and waits for it. 1 when the new mesh has at most TargetNodeCount nodes,
    // 0 when it has more; -1 after a message when the refiner did not end well or did not
    // leave a mesh file and a ".msh" whose counts agree.
    int RefineMesh();
    // --- the plastic analysis of a meshfree block ---------------------------------------------
    // ux(k) += v(2k), uy(k) += v(2k + 1) for every block node.
    void AddNodalDisplacements(const std::vector<double>& v);
    // The displacements of the block nodes, ux(k) at 2k and uy(k) at 2k + 1: read into v
    // (resized), or set to base + v.
    void GetNodalDisplacements(std::vector<double>& v) const;
    void SetNodalDisplacements(const std::vector<double>& base, const std::vector<double>& v);
    // Strains, stresses and the other nodal results of every block node to 0; displacements stay.
    void ClearNodalResults();
    // The store zeroed for a new stiffness.
    void ClearStiffness();
    // Stress update of every stress point from its state `start` (the block's points in block
    // order, as the increment found them) for the displacement increment du since then:
    // elastic trial, return for plastic materials, the point's state (1 when it yielded in
    // this increment); out = the forces of the return (sum of w B^T (trial - returned)).
    // False when the cache could not be read (reported).
    bool UpdateStressPoints(const std::vector<GaussPoint>& start, const std::vector<double>& du,
                            std::vector<double>& out);
    // out += sum over the stress points of w B^T sigma.
    bool InternalForces(std::vector<double>& out);
    // out = external - internal - penalty forces; the Euclidean norm of out (not a number when
    // the cache could not be read).
    double Residual(const std::vector<double>& external, std::vector<double>& out);
    // Nodal strains and stresses from the three stress points of each cell.
    void ExtrapolateToNodes();
    // Adds to every stress point the displacement and strain of the nodes' displacements.
    bool AccumulatePointStrains();
    // Adds v to the symmetric pair (r, s) of the store; false after a message when the pair
    // lies above its column's profile (it would land in another column).
    bool AddToProfile(int r, int s, double v);
    // The four cache file names of the block, in the order .dm, .fi, .dfx, .dfy.
    std::array<std::string, 4> ShapeCacheNames() const;
    // The support of every integration point as the cache's writer found it, record by record.
    ShapeCacheSupports CacheSupports;
    // Opens the block's cache for the files of `which` (shape_cache::FileBits), its records
    // held to CacheSupports; false after a message.
    bool OpenShapeCache(ShapeCacheReader& cache, int which);
    // Reads the record of integration point k and checks it against the point: shape
    // functions that reproduce their basis (moving least squares, polynomial interpolation)
    // must do so there, values and derivatives alike. A record of another point, nodes out
    // of their places or values of no shape functions stop the reading with a message that
    // calls the cache corrupt.
    bool NextShapeRecord(ShapeCacheReader& cache, int k);
    // Every node where two phase groups of the block meet must be held by a phase interface
    // joining them, or the meshfree supports, which stay within a phase, leave it out of
    // both; false after a message naming the node and the groups.
    bool CheckPhaseInterfaces();
    // Average support size of the last NodalStressFromShape.
    double MeanSupportSize = 0.0;
    // Wall seconds of the steps of the last PrepareMeshfree.
    struct MeshfreeTimes {
        double search = 0.0;     // search structures and irregular nodes
        double cache = 0.0;      // supports and shape functions into the cache
        double profile = 0.0;    // profile and store
        double loads = 0.0;      // loads and penalty terms
        double stiffness = 0.0;  // stiffness from the cache
    };
    MeshfreeTimes PreparationTimes;

    // --- checks before and after the solve -------------------------------------------------
    // A part whose held x directions all lie within this fraction of its size of one line
    // y = y0, and its held y directions of one line x = x0, is taken to turn about (x0, y0).
    static constexpr double kRigidBodyTolerance = 1.0e-9;
    // Held directions of every block-local node (bit 1 x, bit 2 y) from the eliminated list.
    std::vector<int> EliminatedDirections() const;
    // Every part of the block (its cells joined through shared edges) must be held against
    // both translations and the rotation by the given directions (bit 1 x, bit 2 y per
    // block-local node). A vertex where a part meets a part already held pins it there (both
    // translations), so a part hanging on another by one node still turns about it unless
    // its own supports hold it. Empty when every part is held; otherwise the free motion of
    // the first part that is not, by its smallest node number, e.g. "the part holding node
    // 12 is free to translate in y". Needs the numbering of Prepare.
    std::string FindRigidBodyMotion(const std::vector<int>& held) const;
    // The same for the directions of the eliminated list.
    std::string FindRigidBodyMotion() const;
    // Empty when every value the result files take from the block is finite: the nodal
    // displacements, strains, stresses and principal stresses, the values at the block's
    // integration points, and the block energy; otherwise what and where, e.g. "the
    // displacement ux of node 5 is inf". Reads the recovered stresses (WriteMsgFile).
    std::string FindNonFiniteResult() const;

    // --- solution and results ------------------------------------------------------------
    // Solves the block and stores the nodal displacements; a meshfree block then recovers the
    // integration-point and nodal strains and stresses. False when the system is singular
    // (FailedEquation then names the equation) or the recovery failed (reported). LastSolve tells what the solve
    // found: the failed equation, small pivots and the residual of the solution.
    bool Solve();
    int FailedEquation() const { return lastSolve_.failedEquation; }
    const SolveReport& LastSolve() const { return lastSolve_; }
    void ComputeCellStresses();
    void AverageNodalStresses();
    // Recovers strains and stresses and writes the text result file; false when it cannot
    // be written.
    bool WriteMsgFile();
    // Writes the text result file from the nodal values as they stand. With errorColumns
    // the strain section carries the nodal error (ax) and ay in place of exx and eyy.
    bool WriteMessageText(bool errorColumns = false);
    // The strain energy of the block's solution; a program's block may integrate it its own way.
    virtual double BlockEnergy() const;
    // Frees the block's arrays and lists; the object stays usable for the next pass.
    virtual void Release();

    // --- shape functions: weights, moving least squares, point interpolation -------------
    // Every routine takes a support list of block-local node numbers and fills one value
    // (and x and y derivative) per support node in list order. The routines returning int
    // give 1 on success and 0 on failure, after printing why and zeroing their outputs.
    // Polynomial basis, in the fixed order of degree and balance; m <= kMaxBasisTerms terms
    // are tabulated, further outputs are zero.
    static constexpr int kMaxBasisTerms = 50;
    static void PolynomialBasis(double x, double y, int m, double* out);
    static void PolynomialBasisDx(double x, double y, int m, double* out);
    static void PolynomialBasisDy(double x, double y, int m, double* out);
    // Cubic-spline weights of the support nodes at (x, y), the distance scaled by each
    // node's own radius; the scaled form reaches nodes beyond their radius (mesh candidate
    // lists) through RadiusScale times the farthest distance. Irregular nodes measure their
    // distance along their relay path; a point on the boundary with `sides` is seen from
    // those sides of the material (the face of a crack that a load acts on).
    void ComputeWeights(double x, double y, const int* nodes, int n, double* w, double* wx, double* wy,
                        const MaterialSides& sides = {});
    void ComputeScaledWeights(double x, double y, const int* nodes, int n, double* w, double* wx, double* wy);
    void ComputeWeightsAtNode(const Node& node, const int* nodes, int n, double* w, double* wx, double* wy);
    void ComputeScaledWeightsAtNode(const Node& node, const int* nodes, int n, double* w, double* wx, double* wy);
    // Moving least squares with m basis terms (the Linear forms: 1, x, y). MlsShapeAtPoint
    // takes the plain weights unless the model's CandidateEfgShapes is set; the others, and
    // MlsShapeAtPoint then, choose by SearchMode (the scaled weights under candidate lists).
    int MlsShapeAtPoint(double x, double y, const int* nodes, int n, double* phi, double* phix, double* phiy, int m);
    int MlsValuesAtPoint(double x, double y, const int* nodes, int n, double* phi, int m,
                         const MaterialSides& sides = {});
    int MlsShapeAtNode(const Node& node, const int* nodes, int n, double* phi, double* phix, double* phiy, int m);
    int MlsValuesAtNode(const Node& node, const int* nodes, int n, double* phi, int m);
    int MlsLinearShapeAtPoint(double x, double y, const int* nodes, int n, double* phi, double* phix, double* phiy);
    int MlsLinearValuesAtPoint(double x, double y, const int* nodes, int n, double* phi);
    int MlsLinearShapeAtNode(const Node& node, const int* nodes, int n, double* phi, double* phix, double* phiy);
    int MlsLinearValuesAtNode(const Node& node, const int* nodes, int n, double* phi);
    // Polynomial point interpolation. The node list is sorted by distance and may shrink:
    // count returns how many leading entries stay valid (the rest are 0). Supports of more
    // than kMaxBasisTerms nodes are refused.
    int PimShape(double x, double y, int* nodes, int& count, double* phi, double* phix, double* phiy);
    int PimValues(double x, double y, int* nodes, int& count, double* phi);
    int PimShapeAtNode(const Node& node, int* nodes, int& count, double* phi, double* phix, double* phiy);
    int PimValuesAtNode(const Node& node, int* nodes, int& count, double* phi);
    // Solves phi^T W = e0 (and e1, e2 for the derivatives) for the n x n moment matrix W,
    // dropping dependent nodes and monomials; W is not changed.
    void InvertMatrix(const double* W, int* nodes, int n, double* phi, double* phix, double* phiy, int& count);
    // Solves L^T z = rhs with the packed lower factor and writes z[i] to out[rowOrder[i]].
    void BackSubstitute(const double* packed, const double* rhs, const int* rowOrder, int packedSize, int n,
                        double* out);
    // Radial point interpolation with the multiquadric basis alone.
    int RpimShape(double x, double y, const int* nodes, int n, double* phi, double* phix, double* phiy);
    int RpimValues(double x, double y, const int* nodes, int n, double* phi);
    int RpimShapeAtNode(const Node& node, const int* nodes, int n, double* phi, double* phix, double* phiy);
    int RpimValuesAtNode(const Node& node, const int* nodes, int n, double* phi);
    double Multiquadric(double r, double c) const;
    // --- end of shape functions ----------------------------------------------------------

    // --- support domains, visibility near concave boundaries, relay points ---------------
    // The support searches fill a caller's array with room for MaxNodes block-local node
    // numbers (all MaxNodes entries cleared first) and stop at MaxNodes nodes, keeping the
    // first ones in search order. A support shorter than its minimum is reported on the
    // console; the point and Gauss-point searches then return 0, the node searches (which
    // return whether a boundary node was met) leave it to the caller to compare the count.

    // Bucket grid over the block's nodes. Returns the number of buckets, or 0 after a
    // message (and without a grid) when more than Bucket::kCapacity nodes lie too close
    // together for any number of cuts to separate them.
    int BuildBuckets();
    // Adds the cuts the box needs to BucketCount; 0 when the cutting depth ran out.
    int CountBuckets(double x0, double y0, double x1, double y1);
    // Writes the leaves of the box from index next on; returns the next free index.
    int FillBuckets(double x0, double y0, double x1, double y1, int& next);
    // Nodes strictly within the node's radius, the radius grown by 1.5 until MinNodes are
    // found; the node keeps the final radius. Returns 1 when a selected node lies on a
    // boundary loop. When the radius covers the whole grid and still too few nodes are
    // found, the search ends with a message and count < MinNodes. Only nodes of the node's
    // own body count.
    int FindSupportNodesByRadius(Node* node, int& count, int* nodes);
    // Every block node whose own radius strictly covers (x, y), in block order; 1 when at
    // least BasisSize were found. A point of a known body (an integration point, a point of
    // a boundary segment, a node) passes it, so that the support keeps to that body.
    int FindSupportNodesOfPoint(double x, double y, int* nodes, int& count, int body = kAnyBody);
    // Every block node whose support radius reaches into the cell (of any phase or body),
    // in block order: a superset of the support of every point of the cell. Where the
    // cell's points take its candidates (PointsTakeCellCandidates), the candidates.
    void NodesReachingCell(const Cell& cell, std::vector<int>& nodes) const;
    // Whether the integration points take their supports from their cell's candidate list
    // (the even method codes, unless the program's block has shape functions of its own).
    bool PointsTakeCellCandidates() const;
    int FindSupportNodesOfPointInPhase(double x, double y, int phase, int* nodes, int& count, int body = kAnyBody);
    // The node's mesh candidates: interior ones always, boundary ones only within their own
    // radius. Returns 1 when any candidate examined lies on a boundary loop.
    int FindSupportNodesOfNode(int modelNode, int* nodes, int& count);
    int FindSupportNodesOfNodeInPhase(int modelNode, int phase, int* nodes, int& count);
    // As the node form over the candidates of the point's cell; 1 when at least BasisSize.
    int FindSupportNodesOfGaussPoint(const GaussPoint* point, int* nodes, int& count);
    int FindSupportNodesOfGaussPointInPhase(const GaussPoint* point, int phase, int* nodes, int& count);
    int NodeInPhase(const Node* node, int phase) const { return Model->NodeInPhase(node, phase); }
    // Bodies: the block's cells joined through shared vertices. A body's supports never
    // take a node of another body, however close: two bodies that touch along coincident
    // nodes of their own loops, or lie a hair apart, pass no stiffness, load or constraint
    // to each other, as finite elements pass none. FindBodies numbers them once the block
    // is numbered; a block of one body keeps NodeBody empty and searches as before.
    static constexpr int kAnyBody = -1;
    void FindBodies();
    // The body of a block node or a model cell; kAnyBody in a block of one body.
    int BodyOf(const Node* node) const;
    int BodyOfCell(int modelCell) const;
    bool InBody(int local, int body) const {
        return body == kAnyBody || NodeBody.empty() || NodeBody[static_cast<std::size_t>(local)] == body;
    }

    // Places: the two faces of a crack lie on one line, each with nodes of its own along it
    // (two nodes on one place where both faces have one there, one where the other face's
    // segment passes by). FindSharedPlaces, once the block is numbered, enters the segments
    // of the block's loops in a grid and marks the boundary nodes that lie on a segment other
    // than their own (OnFace).
    void FindSharedPlaces();
    // The node lies on a face of a crack: on a segment of the loops that does not end at it,
    // the other face's, to a part in 1e10 of that segment, whether or not that face has a node
    // there. The tip, whose two segments are its own, lies on no face.
    bool OnCrackFace(const Node* node) const;
    // The node of a crack's face whose own support stands for a point of the segment that
    // lies nearer its start (or its end), when another boundary segment lies on the
    // segment's place: the nearer end, unless it lies on no face (the tip), then the other.
    // Null for a segment of no crack's face.
    const Node* CrackFaceNode(const Segment& segment, bool nearStart) const;
    // Whether (x, y) lies within the node's support radius: nearer than the radius by more
    // than a part in kOnRadius of it, so that a point the geometry puts at the radius (a node
    // as far from another as that one reaches) lies beyond it however its coordinates round.
    static constexpr double kOnRadius = 1e-10;
    static bool WithinRadius(double x, double y, const Node& n);
    // The support of a point where a load or a prescribed value acts, within the site's
    // body: the point's own, except under the candidate lists on a crack's face (the site's
    // face node), where the point's would reach both faces alike and the face's node gives
    // the support its own side of the crack has. Along an edge of a finely integrated cell of
    // the site, that cell's candidates at the point, as its stiffness points take them. 1 when
    // it holds at least BasisSize nodes.
    int LoadPointSupport(double x, double y, const LoadSite& site, int* nodes, int& count);

    // The first part of the meshfree preparation: the block extracted and numbered, its
    // bodies and shared places, the bucket grid when `buckets`, and every node's support
    // domain with its relay record. False after a message.
    bool PrepareSupports(bool buckets);
    // Fragments: runs of the support's boundary nodes with one more loop node at each end.
    // With `reach`, the source node of the support, the segments of its body's loops that
    // pass nearer it than its radius and that no such fragment holds make fragments of their
    // own too, runs of them broken at re-entrant corners.
    void BuildFragments(int count, const int* nodes, FragmentList& fragments, const Node* reach = nullptr);
    // 1 material side, 0 void side; the boundary-node form gives 2 for a member (not the last).
    static int FragmentSideOfBoundaryNode(const BoundaryNode& b, const Fragment& fragment);
    // A point on the boundary seen from its `side` of the material lies on that side of a
    // segment whose line it lies on.
    static int FragmentSideOfPoint(double x, double y, const Fragment& fragment, const MaterialSide* side = nullptr);
    int FragmentSideOfNode(const Node* node, const Fragment& fragment);
    // Remove the fragments the source sees from their void side and those lying beyond them.
    static void PruneFragmentsForBoundaryNode(const BoundaryNode& source, FragmentList& fragments);
    static void PruneFragmentsForPoint(double x, double y, FragmentList& fragments);
    void PruneFragments(const Node* source, FragmentList& fragments);
    // -1 for parallel segments; else bit 1: the crossing lies strictly inside P1P2's range in
    // x or y, bit 2: inside P3P4's closed box. 3 means P1P2 crosses P3P4.
    static int SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                   double y4);
    // 1 when the fragments hide the target from the source.
    static int IsHiddenFromBoundaryNode(const BoundaryNode& source, const Node* target, const FragmentList& fragments);
    static int IsHiddenFromPoint(double x, double y, const Node* target, const FragmentList& fragments);
    int IsHidden(const Node* source, const Node* target, const FragmentList& fragments);
    // Fills CornerNodes with the re-entrant corners of the block's loops; returns the loop count.
    int CollectCornerNodes();
    // Builds and prunes the fragments of a support and appends their inner re-entrant
    // corners to `corners`; the node forms set the node's visibility-test bit when pruning
    // removed a fragment.
    void PrepareVisibility(Node* source, int count, const int* nodes, FragmentList& fragments,
                           std::vector<BoundaryNode*>& corners);
    void PrepareVisibilityAtBoundaryNode(BoundaryNode& source, int count, const int* nodes, FragmentList& fragments,
                                         std::vector<BoundaryNode*>& corners);
    void PrepareVisibilityAtPoint(double x, double y, int count, const int* nodes, FragmentList& fragments,
                                  std::vector<BoundaryNode*>& corners);

    // The relay record of an irregular node; null for a regular one.
    approx::RelayPoints* FindRelayPoints(const Node* node) const;
    // Examines every block node's support and gives the nodes that the boundary affects a
    // relay record. Returns 1, or 0 when a support search fell short (reported).
    int FindIrregularNodes();
    void SetUpIrregularNode(Node* node, int count, const int* nodes);
    // Relay points of the candidate corners, level by level. 0 when the first level made
    // none, 1 when every candidate was settled, -1 when a later pass settled none.
    int BuildRelayPoints(Node* source, std::vector<BoundaryNode*>& candidates, const FragmentList& fragments,
                         std::vector<std::unique_ptr<approx::RelayPoint>>& relays);
    int BuildRelayPointsAtPoint(double x, double y, double radius, std::vector<BoundaryNode*>& candidates,
                                const FragmentList& fragments, std::vector<std::unique_ptr<approx::RelayPoint>>& relays);
    // --- end of support domains, visibility and relay points --------------------------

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
    int SearchMode = SearchModes::kBucketRadius;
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
    // What PenaltyTerms saved: each non-zero entry with its store position, column and row.
    struct PenaltyEntry {
        long position;
        int column;
        int row;
        double value;
    };
    std::vector<PenaltyEntry> SavedPenaltyTerms;
    // Set by PrepareMeshfree: the solve recovers from the shape functions and the text
    // result file is written from the nodal values as they stand.
    bool Meshfree = false;
    // The block stiffness: equation count, profile length, diagonal addresses and values.
    SkylineMatrix Skyline;
    std::vector<double> Force;           // right-hand side; the solution after Solve
    std::vector<double> BodyForce;
    AnalysisModel* Model = nullptr;
    int BasisSize = 3;
    int MaxNodes = 0;
    int MinNodes = 0;
    std::vector<int> ProfileMinNode;     // per block node: the smallest node it is coupled to
    std::array<std::string, 8> BlockFileNames;
    int TargetNodeCount = 0;
    // The figures of the last error estimate, which the next one compares with.
    double BlockError = 0.0;
    double BlockEnergyValue = 0.0;
    double ErrorRatio = 0.0;
    // See BuildNodeEdgeIndex; empty until built, freed by Release.
    std::vector<IndexList> NodeEdgeLists;
    // --- support domains, visibility and relay points -----------------------------------
    std::vector<int> NodeBody;               // per block-local node; empty for one body
    std::vector<char> OnFace;                // per block-local node (FindSharedPlaces)
    std::vector<Bucket> Buckets;             // BucketCount leaf boxes of the grid
    // Per box the largest support radius of its nodes, or empty when the grid does not hold
    // every node of the block: the point scan then visits only the boxes within reach. Set
    // by BuildBuckets and raised by FindSupportNodesByRadius; a radius changed otherwise
    // after the grid was built needs RefreshBucketReach.
    std::vector<double> BucketReach;
    void RefreshBucketReach();
    std::vector<BoundaryNode*> CornerNodes;  // re-entrant corners of the block's loops
    // Held by shared pointers so that the kernel can free them without their definitions.
    std::shared_ptr<approx::RelayCurve> Curve;                     // shapes every relay path
    std::vector<std::shared_ptr<approx::RelayPoints>> RelayRecords;  // one per irregular node
    // --- end of support domains, visibility and relay points --------------------------

protected:
    // The edge-based estimate behind both forms of ErrorEstimateEdge: `exactPlateError`
    // adds the plate error in ay; the console lines carry `digits` digits after the point.
    // With `rankByErrorEnergy` the refinement list ranks and scales the nodes by their error
    // energy, sqrt(error sum x nodal area), in place of the nodal error.
    int EstimateFromEdgeDomains(double& ratio, bool exactPlateError, int digits, bool rankByErrorEnergy = false);
    // The end shared by the estimates: writes the ".err" file (nodal errors in block order)
    // and the ".adp" list, then gives the result, stores energy, error and ratio and prints
    // them with `digits` digits after the point. The listed nodes carry ScalingUpdateValue
    // when `byScalingMode` and the model's ScalingUpdateMode is 1 or 2, else the largest
    // unlisted error over their own. `listErrors`, when given (one value per block node),
    // takes the place of the nodal errors in choosing and scaling the listed nodes; the
    // ".err" file keeps the nodal errors. kEstimateFailed, nothing stored, when a file cannot
    // be written.
    int FinishEstimate(const std::vector<double>& nodalErrors, double energy, double error, double ratio,
                       bool byScalingMode, int digits, double& out,
                       const std::vector<double>* listErrors = nullptr);
    // The node-based estimate behind ErrorEstimate with the solution at each cell's centroid
    // taken from `centroidSolution` (arguments and result as PointSolution), so that a
    // program whose block has its own point solution can give it.
    using CentroidSolver = std::function<int(const GaussPoint& centroid, double u[2], double strain[3],
                                             double stress[3], const Matrix& d)>;
    int EstimateFromCentroids(double& ratio, const CentroidSolver& centroidSolution);

    // Set by a program's block whose integration points take shape functions of its own
    // (not virtual: the finite-element program links no shape functions).
    using IntegrationShapes =
        std::function<int(const GaussPoint& point, int* nodes, int& count, double* phi, double* phix, double* phiy)>;
    IntegrationShapes OwnIntegrationShapes;

    // The meshfree preparation in its order with the caller's `assembleLoads` for the force
    // vector with every penalty term (which PenaltyTerms then saves). The bucket grid is
    // built when `buckets`.
    bool PrepareMeshfreeWith(bool buckets, const std::function<bool()>& assembleLoads);

    // Runs at the end of a successful Solve, once the nodal displacements are stored: the
    // recovery the block's method needs before its results can be written.
    virtual bool RecoverFromSolution() { return meshfreeRecovery_ ? meshfreeRecovery_(*this) : true; }

private:
    SolveReport lastSolve_;
    // Set by PrepareMeshfree: the recovery Solve runs once the displacements are stored (the
    // recovery needs the shape functions, which the finite-element program does not link).
    bool (*meshfreeRecovery_)(BlockAnalysis&) = nullptr;
    bool profileFault_ = false;  // AddToProfile reported a pair outside the profile
    // The parts of the edges of the slender cells, by the edge's two model node numbers
    // (the lower first).
    std::map<std::pair<int, int>, int> edgePieces_;
    // The boundary edges of the block, each from the corner it leaves to the one it reaches
    // with the material on its left: where a uniform stress would load the block.
    std::vector<Segment> boundaryEdges_;
    void FindBoundaryEdges();
    // Per block node (x, y): the integral of its shape function's gradient over the stiffness
    // points less that of the shape value times the outward normal along the boundary edges
    // that no prescribed line holds; under the uniform stress s the loads of that stress miss
    // what the stiffness gives under its strain by s times it. Three such vectors of 2 x
    // NodeCount, one after the other: the edges free in both directions (less the gradients),
    // those held in y alone (loading the x equations only) and those held in x alone. Empty
    // where the check does not run (see FindSlenderCells).
    std::vector<double> uniformStrainDefect_;
    // Gathers the boundary part of uniformStrainDefect_; false after a message.
    bool SubtractBoundaryMoments();
    // With the factorised store of the solve: the displacements by which the system misses
    // three unit strains (their defects' loads solved), into uniformStrainSolutions_; then,
    // once the recovery has formed the shape values at the nodes, the largest displacement
    // of the field these give at a node (the three together) over the largest displacement
    // of a unit strain about the block's centre, or not a number where it is not measured.
    void SolveUniformStrains(SkylineSolver& solver);
    double UniformStrainError() const;
    std::vector<std::vector<double>> uniformStrainSolutions_;
    // The passes of this step so far, while TrustFinerIntegration tries finer ones.
    int finerPasses_ = 0;
    // Work storage of the point loops of the meshfree assembly and recovery, MaxNodes
    // entries each once SizePointBuffers has run.
    std::vector<int> penaltyNodes_;
    std::vector<double> penaltyValues_;
    std::vector<double> pointDx_, pointDy_;
    // An integration point's derivatives times the square root of its weight (AddGaussPointStiffness).
    std::vector<double> scaledDx_, scaledDy_;
    void SizePointBuffers();
    // The support of (x, y) at `site` (LoadPointSupport) and the moving-least-squares values
    // there, seen from its side, into penaltyNodes_ and penaltyValues_: what a penalty term
    // and a point load at the point share. False when the support falls short or the moment
    // matrix is singular (reported).
    bool PenaltyValuesAtPoint(double x, double y, const LoadSite& site, int& count);
    // The member of a loop at `a` whose next or previous node is `b`: a segment of that loop
    // runs between them. Null when none does.
    const BoundaryNode* LoopMemberToward(const Node* a, const Node* b) const;
    // The segments of the block's loops by the cells of a grid they pass (FindSharedPlaces):
    // which of them a point lies on. Cells as wide as the mean segment, each segment entered
    // at points no further apart, so that the segments through a point are among those of
    // its cell and the eight round it.
    struct LoopSegmentGrid {
        double x0 = 0.0, y0 = 0.0, cell = 1.0;
        std::vector<std::pair<const Node*, const Node*>> segments;
        std::vector<BoundaryNode*> starts;  // each segment's member at its first node
        std::vector<std::pair<std::pair<long long, long long>, int>> entries;  // sorted by cell
    };
    LoopSegmentGrid loopSegments_;
    // The relay record of each model node that has one (SetUpIrregularNode), by model number:
    // the weights ask for it at every support node of every point.
    std::vector<approx::RelayPoints*> relayIndex_;
    // The members at the start of every segment of the block's loops that passes nearer
    // (x, y) than r, to a part in kOnRadius of r, each once, in the grid's order.
    void LoopSegmentsWithin(double x, double y, double r, std::vector<BoundaryNode*>& starts) const;
    // The segments within the source's radius that no fragment holds yet, added to the
    // fragments of the support (model numbers, sorted; BuildFragments with a reach).
    void AddSegmentsWithinReach(const Node& source, const std::vector<int>& support, FragmentList& fragments) const;
    // Whether (x, y) lies on a segment of the block's loops, to a part in 1e10 of its length,
    // other than the segments that `skip` names as their own (the node's, or one segment).
    template <class Skip>
    bool OnLoopSegment(double x, double y, Skip skip) const;
    // Work storage of SortNodesByDistance, which runs once per evaluation point.
    std::vector<double> sortDistances_;
    std::vector<int> sortIndices_;

    // --- shape functions: work storage and shared cores -----------------------------------
    friend class approx::MlsInterpolant;
    // Work storage kept between calls so that an evaluation allocates nothing once the
    // buffers have grown to the largest support; no result carries over from one call.
    struct ShapeScratch {
        // weights and the distances behind them
        std::vector<double> w, wx, wy, dist, gradX, gradY;
        std::vector<int> reached;
        // moving least squares
        std::vector<double> basis, a, ainv, ax, ay, ainvx, ainvy, product, inverseWork;
        std::vector<double> p0, p0x, p0y, g, gx, gy;
        // point interpolation
        std::vector<double> moment, work, reduced[2], rhs, packed, solution, discardX, discardY;
        std::vector<int> rowOrder, columnOrder, independentOrder, keepRow, keepColumn;
        // radial point interpolation
        std::vector<double> gram, radius, rbf, rbfx, rbfy;
        std::vector<int> pivotRow, pivotColumn;
    };
    ShapeScratch shapeScratch_;
    enum class WeightRule { kPlain, kBySearchMode };
    // Distance d from a support node to (x, y), or to the node `at` when given. A straight
    // distance comes with (gx, gy) = the offset of the point from the node; a relay distance
    // with its gradient.
    enum SupportReach { kUnreached = 0, kStraight = 1, kAlongRelay = 2 };
    // A point with `sides` is seen from those sides of the material (RelayDistanceToPoint),
    // the nearest way from any of them counting.
    int SupportDistance(const Node& support, double x, double y, const Node* at, const MaterialSides& sides,
                        double& d, double& gx, double& gy);
    void SupportWeights(double x, double y, const Node* at, const MaterialSides& sides, const int* nodes, int n,
                        double* w, double* wx, double* wy, bool scaled);
    int MlsEvaluate(double x, double y, const Node* at, const int* nodes, int n, double* phi, double* phix,
                    double* phiy, int m, WeightRule rule, bool linearShapeAtPoint = false,
                    const MaterialSides& sides = {});
    // What follows "Error: not invertible\n" after a singular moment matrix: the weights one
    // a line, nothing, or "matrix not invertible\n" ("Matrix ..." in MlsLinearShapeAtPoint).
    enum class SingularTail { kWeights, kNothing, kMatrixLine, kCapitalMatrixLine };
    // MLS from given weights: the basis is taken at the nodes' offsets from (ox, oy) and at
    // the point's.
    int MlsFromWeights(double x, double y, double ox, double oy, const int* nodes, int n, const double* w,
                       const double* wx, const double* wy, double* phi, double* phix, double* phiy, int m,
                       SingularTail tail);
    int PimEvaluate(double x, double y, int* nodes, int& count, double* phi, double* phix, double* phiy);
    int RpimEvaluate(double x, double y, const int* nodes, int n, double* phi, double* phix, double* phiy);
    // --- end of shape functions ----------------------------------------------------------

    // --- support domains, visibility and relay points: shared cores ---------------------
    // A box at this depth of cutting that still holds too many nodes ends the grid: its
    // sides have shrunk by 2^32, so its nodes are as good as coincident.
    static constexpr int kMaxBucketDepth = 64;
    // Cuts the box in two along its longer side and its parts with too many nodes again;
    // `inside` holds the box's nodes in block order. With fill false it counts the cuts in
    // BucketCount, otherwise it writes the leaves from index next on. False when the depth ran out.
    bool SplitBucketBox(double x0, double y0, double x1, double y1, const std::vector<int>& inside, int depth,
                        bool fill, int& next);
    // The cuts of the grid as a tree, so that a search visits only the boxes near its point.
    // A branch is a box of the grid: a bucket (a leaf) or the two halves it was cut into,
    // their buckets in order. Parents come before their halves; the first is the whole box.
    struct BucketBranch {
        double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;  // the smallest box around its buckets
        double reach = 0.0;   // the largest BucketReach of its buckets
        int first = 0;        // its buckets are first to last - 1
        int last = 0;
        int lower = -1;       // the halves' branches; -1 for a bucket
        int upper = -1;
    };
    std::vector<BucketBranch> bucketTree_;
    // Calls visit(b) for every bucket b in ascending order whose branches all pass
    // near(branch), until visit returns false.
    template <class Near, class Visit>
    void VisitBuckets(const Near& near, const Visit& visit) const;
    // Calls visit(k) for every node k of the buckets, in bucket order, whose branch and own
    // box pass near(x0, y0, x1, y1, reach), with the box and the farthest reach of its nodes.
    template <class Near, class Visit>
    void VisitNodesWithinReach(const Near& near, const Visit& visit) const;
    std::vector<int> NodesInBox(double x0, double y0, double x1, double y1) const;
    void ClearSupport(int* nodes) const;
    // Point scan and candidate walk; anyPhase false keeps only the nodes of `phase`, and a
    // body other than kAnyBody only the nodes of that body.
    int ScanSupportNodes(double x, double y, bool anyPhase, int phase, int body, int* nodes, int& count);
    // The nodes of the point scan in block order, visiting only the boxes within reach.
    void ScanBucketsWithinReach(double x, double y, bool anyPhase, int phase, int body);
    std::vector<int> scanHits_;
    // While set, the point scan takes these nodes (in block order, every node that reaches
    // the points scanned among them) in place of the grid: the finer points of one cell.
    const std::vector<int>* scanCandidates_ = nullptr;

    // Keeps BucketReach an upper bound once the node's radius has grown.
    void RaiseBucketReach(const Node& node);
    int WalkCandidates(const IndexList* candidates, double x, double y, bool anyPhase, int phase, int* nodes,
                       int& count);
    const IndexList* CandidateList(const std::vector<IndexList>& lists, int index) const;
    // --- end of support domains, visibility and relay points --------------------------
};

}  // namespace quarn
