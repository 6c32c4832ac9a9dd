/*
 * Gives a block its share of the model and orders its nodes. ExtractBlock copies the block row and
 * the model's settings, then keeps the nodes, cells, Gauss points, loops and load records whose
 * block matches. NodeBoundingBox sets the box that RenumberNodes measures from. BuildGlobalToLocal
 * inverts the node order that RenumberNodes leaves. Release empties every table so the same object
 * can take the next pass.
 */
#include "kernel/BlockAnalysis.h"

#include <cmath>
#include <utility>

#include "kernel/HeapSort.h"

namespace quarn {

void BlockAnalysis::ExtractBlock() {
    AnalysisModel& m = *Model;
    const BlockTableRow& row = m.BlockTable[static_cast<std::size_t>(BlockIndex)];
    // Every filter below compares records with the index stored in the row, not with the row's
    // position in the table.
    BlockIndex = row.index;
    RowPhaseCount = row.phaseCount;
    SetName(row.name);
    // Provisional: recounted further down from the loops that are actually found.
    LoopCount = row.loopCount;

    MinNodes = m.MinNodes;
    MaxNodes = m.MaxNodes;
    RadiusScale = m.RadiusScale;
    MethodCode = m.MethodCode;
    BasisMode = m.BasisMode;
    SearchMode = m.SearchMode;
    RbfExponent = m.RbfExponent;
    RbfShapeParameter = m.RbfShapeParameter;

    // The tables hold what the records say belongs to the block, so a block row whose
    // counts disagree with the records cannot overrun them.
    LocalNodeMap.clear();
    for (const Node& n : m.Nodes)
        if (n.block == BlockIndex) LocalNodeMap.push_back(n.number);
    LocalCellMap.clear();
    for (const Cell& c : m.Cells)
        if (c.block == BlockIndex) LocalCellMap.push_back(c.number);
    LocalGaussPointMap.clear();
    for (std::size_t i = 0; i < m.GaussPoints.size(); ++i)
        if (m.GaussPoints[i].block == BlockIndex) LocalGaussPointMap.push_back(static_cast<int>(i));
    NodeCount = static_cast<int>(LocalNodeMap.size());
    CellCount = static_cast<int>(LocalCellMap.size());
    GaussPointCount = static_cast<int>(LocalGaussPointMap.size());

    // The target is set at step 0 only, and later steps keep it; the cast truncates, so 205 nodes
    // with a factor of 1.5 give 307.
    if (m.RefinementStep == 0) TargetNodeCount = static_cast<int>(NodeCount * m.InitialNodeFactor);

    BlockLoops.clear();
    // A loop belongs to the block of its first member's node; an empty loop has no first member
    // and is skipped.
    for (std::size_t l = 0; l < m.Loops.size(); ++l)
        if (!m.Loops[l].Empty() && m.Loops[l].ValueAt(0).node->block == BlockIndex)
            BlockLoops.push_back(static_cast<int>(l));
    LoopCount = static_cast<int>(BlockLoops.size());

    // Node records follow the block of their node; segment records follow the block of their start
    // node.
    auto inBlock = [this](const Node* n) { return n->block == BlockIndex; };
    PenaltyConstraints.Clear();
    for (const auto& r : m.PenaltyConstraints)
        if (inBlock(r.node)) PenaltyConstraints.Append(r);
    EliminatedConstraints.Clear();
    for (const auto& r : m.EliminatedConstraints)
        if (inBlock(r.node)) EliminatedConstraints.Append(r);
    PointLoads.Clear();
    for (const auto& r : m.PointLoads)
        if (inBlock(r.node)) PointLoads.Append(r);
    SegmentConstraints.Clear();
    for (const auto& r : m.PrescribedSegments)
        if (inBlock(r.GetStartNode())) SegmentConstraints.Append(r);
    DistributedLoads.Clear();
    for (const auto& r : m.LoadSegments)
        if (inBlock(r.GetStartNode())) DistributedLoads.Append(r);
}

void BlockAnalysis::MakeBlockFileNames() {
    static const char* const kExtensions[8] = {".chk", ".dm", ".fi", ".dfx", ".dfy", ".err", ".adp", ".msh"};
    for (int i = 0; i < 8; ++i) BlockFileNames[static_cast<std::size_t>(i)] = Name + kExtensions[i];
}

void BlockAnalysis::NodeBoundingBox() {
    // Needs at least one node, since the box starts from node 0.
    const Node* first = GetNode(0);
    xmin = xmax = first->x;
    ymin = ymax = first->y;
    for (int k = 1; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        if (n->x < xmin) xmin = n->x;
        if (n->y < ymin) ymin = n->y;
        if (n->x > xmax) xmax = n->x;
        if (n->y > ymax) ymax = n->y;
    }
}

void BlockAnalysis::RenumberNodes() {
    const double w = xmax - xmin, h = ymax - ymin;
    // The reference point lies ten spans beyond the box along its longer side, so the distances
    // grow almost along that side. For example, a box of 0..10 by 0..2 gives (-100, 0).
    const double rx = w >= h ? xmin - 10.0 * w : xmin;
    const double ry = w >= h ? ymin : ymin - 10.0 * h;
    std::vector<double> d(static_cast<std::size_t>(NodeCount));
    std::vector<int> idx(static_cast<std::size_t>(NodeCount));
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        d[static_cast<std::size_t>(k)] = std::sqrt((rx - n->x) * (rx - n->x) + (ry - n->y) * (ry - n->y));
        idx[static_cast<std::size_t>(k)] = k;
    }
    // Sorted by increasing distance, with idx moved alongside, so idx[k] is the old local number
    // of the k-th nearest node.
    HeapSortWithIndices(d, idx);
    std::vector<int> renumbered(static_cast<std::size_t>(NodeCount));
    for (int k = 0; k < NodeCount; ++k)
        renumbered[static_cast<std::size_t>(k)] = LocalNodeMap[static_cast<std::size_t>(idx[static_cast<std::size_t>(k)])];
    LocalNodeMap = std::move(renumbered);
}

void BlockAnalysis::BuildGlobalToLocal() {
    // Model nodes outside the block keep -1.
    EquationOrder.assign(Model->Nodes.size(), -1);
    for (int k = 0; k < NodeCount; ++k)
        EquationOrder[static_cast<std::size_t>(LocalNodeMap[static_cast<std::size_t>(k)])] = k;
}

void BlockAnalysis::SortNodesByDistance(double x, double y, int* nodes, int count) {
    std::vector<double>& d = sortDistances_;
    std::vector<int>& idx = sortIndices_;
    d.resize(static_cast<std::size_t>(count));
    // The indices start as the given node numbers, not as positions, so the sort returns the same
    // numbers in a new order.
    idx.assign(nodes, nodes + count);
    for (int i = 0; i < count; ++i) {
        // The numbers are read as block-local.
        const Node* n = GetNode(nodes[i]);
        d[static_cast<std::size_t>(i)] = std::sqrt((x - n->x) * (x - n->x) + (y - n->y) * (y - n->y));
    }
    HeapSortWithIndices(d, idx);
    for (int i = 0; i < count; ++i) nodes[i] = idx[static_cast<std::size_t>(i)];
}

void BlockAnalysis::SortByDistance(double x, double y, NodeList& list, int count) {
    std::vector<int> values;
    // Only the first count entries, and no more than the list holds, are sorted; Clear drops any
    // beyond them.
    for (int i = 0; i < count && i < list.Count(); ++i) values.push_back(list.ValueAt(i));
    list.Clear();
    SortNodesByDistance(x, y, values.data(), static_cast<int>(values.size()));
    for (int v : values) list.Append(v);
}

void BlockAnalysis::Release() {
    // Assigning empty containers releases their storage, which clear() alone would keep.
    LocalNodeMap = {};
    EquationOrder = {};
    LocalCellMap = {};
    LocalGaussPointMap = {};
    BlockLoops = {};
    NodeEdgeLists = {};
    Skyline.Release();
    BodyForce = {};
    Force = {};
    ProfileMinNode = {};
    PointLoads.Clear();
    DistributedLoads.Clear();
    PenaltyConstraints.Clear();
    EliminatedConstraints.Clear();
    SegmentConstraints.Clear();
    NodeBody = {};
    OnFace = {};
    loopSegments_ = {};
    Buckets = {};
    BucketReach = {};
    bucketTree_ = {};
    BucketCount = 0;
    CornerNodes = {};
    RelayRecords = {};
    relayIndex_ = {};
    Curve.reset();
    SavedPenaltyTerms = {};
    FinerCells = {};
    edgePieces_ = {};
    boundaryEdges_ = {};
    uniformStrainDefect_ = {};
    NodeShapes.Clear();
    Meshfree = false;
    meshfreeRecovery_ = nullptr;
    profileFault_ = false;
}

}  // namespace quarn
