#include "kernel/AnalysisModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <system_error>

#include "kernel/BinaryIO.h"
#include "kernel/Reporter.h"
#include "kernel/TokenReader.h"

namespace quarn {

// --- naming ---------------------------------------------------------------------------

void AnalysisModel::SetBaseName(const std::string& argument) {
    FileNames[kAnalysisFile] = argument;
    const std::size_t slash = argument.find_last_of('/');
    const std::size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = argument.find('.', componentStart);
    FileNames[kBaseName] = dot == std::string::npos ? argument : argument.substr(0, dot);
}

namespace {

// The refinement steps stored in an earlier adaptive run's result file; 0 with the reason in
// `fault` when the file is not a result file, 0 and no fault when there is no such file.
int EarlierAdaptiveSteps(const std::string& path, const std::string& magic, std::string& fault) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return 0;
    // A pipe or a device would keep the reader waiting, a folder holds no count.
    if (!fs::is_regular_file(status)) {
        fault = "it is not a regular file";
        return 0;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    unsigned char header[AnalysisModel::kResultHeaderSize];
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const bool read = f && std::fread(header, 1, sizeof header, f) == sizeof header;
    if (f) std::fclose(f);
    if (!read || ec) {
        fault = "it is shorter than a result file's header";
        return 0;
    }
    if (magic.compare(0, magic.size(), reinterpret_cast<const char*>(header), magic.size()) != 0) {
        fault = "it does not begin with \"" + magic + "\"";
        return 0;
    }
    for (int i = 0; i < 6; ++i)
        if (GetInt32(header + 40 + 4 * i) != AnalysisModel::kResultRecordSizes[i]) {
            fault = "its header does not give a result file's record sizes";
            return 0;
        }
    // Every step stores at least the four counts of its mesh.
    const std::int32_t steps = GetInt32(header + magic.size());
    const std::uintmax_t most = size > sizeof header ? (size - sizeof header) / 16 : 0;
    if (steps < 1 || static_cast<std::uintmax_t>(steps) > most) {
        fault = "its step count " + std::to_string(steps) + " is not between 1 and the " + std::to_string(most) +
                " steps its size can hold";
        return 0;
    }
    return steps;
}

}  // namespace

int AnalysisModel::EarlierAdaptiveSteps(const std::string& path, std::string& fault) {
    const AnalysisModel defaults;
    return quarn::EarlierAdaptiveSteps(path, defaults.Magic.substr(0, static_cast<std::size_t>(defaults.MagicLength)),
                                       fault);
}

void AnalysisModel::MakeFileNames() {
    const std::string& base = FileNames[kBaseName];
    // An adaptive program that ran on this project before stored its refinement steps at
    // the magic's end of its result file; continue from the mesh of its last step.
    const std::string earlier = base + ".out";
    std::string fault;
    const int steps = quarn::EarlierAdaptiveSteps(earlier, Magic.substr(0, static_cast<std::size_t>(MagicLength)), fault);
    NameFilesAfterStem(steps > 1 ? base + "_" + std::to_string(steps - 1) : base);
    if (!fault.empty())
        Reportf("Warning: \"%s\" is not a result file (%s); the mesh file read is \"%s\".\n", earlier.c_str(),
                fault.c_str(), FileNames[kMeshFile].c_str());
    else if (steps > 1)
        Reportf("The earlier adaptive run's result file \"%s\" holds %d refinement steps; the mesh file read is "
                "\"%s\".\n",
                earlier.c_str(), steps, FileNames[kMeshFile].c_str());
}

void AnalysisModel::MakeStepFileNames() {
    const std::string& base = FileNames[kBaseName];
    NameFilesAfterStem(RefinementStep != 0 ? base + "_" + std::to_string(RefinementStep) : base);
}

void AnalysisModel::NameFilesAfterStem(const std::string& stem) {
    FileNames[kMeshFile] = stem + ".tem";
    FileNames[kMeshDump] = stem + ".ppp";
    FileNames[kMessageFile] = stem + ".msg";
    FileNames[kCheckFile] = stem + ".chk";
    FileNames[kErrorFile] = stem + ".err";
    FileNames[kAdaptFile] = stem + ".adp";
}

int AnalysisModel::ReadInput() {
    // The file being read, for a message on running out of memory.
    const std::string* reading = &FileNames[kMeshFile];
    try {
        const auto open = [](TokenReader& in, const std::string& path, const char* what) {
            const platform::InputCheck check = in.Open(path);
            if (!check) throw InputError(InputFileMessage(check, what, path));
        };
        TokenReader mesh;
        open(mesh, FileNames[kMeshFile], "the mesh file");
        ReadMeshFile(mesh);
        reading = &FileNames[kAnalysisFile];
        TokenReader analysis;
        open(analysis, FileNames[kAnalysisFile], "the analysis file");
        ReadAnalysisFile(analysis);
        // Phase groups name materials by number before the analysis file says how many there
        // are; no line of the analysis file is at fault, so none is named.
        for (const Cell& c : Cells)
            if (c.material >= MaterialCount)
                throw InputError("Error: file \"" + analysis.Name() + "\": cell " + std::to_string(c.number + 1) +
                                 " uses material " + std::to_string(c.material + 1) + ", but the file defines " +
                                 std::to_string(MaterialCount) + ".");
    } catch (const InputError& e) {
        Reportf("%s\n", e.what());
        return 0;
    } catch (const std::bad_alloc&) {
        Reportf("%s\n", InputFileMessage(platform::InputCheck{platform::InputProblem::kNoMemory, 0, {}},
                                         reading == &FileNames[kMeshFile] ? "the mesh file" : "the analysis file",
                                         *reading)
                             .c_str());
        return 0;
    }
    return 1;
}

// --- set-up ---------------------------------------------------------------------------

namespace {

// A relative area (below) at most this is a flat cell, not a small one.
constexpr double kFlatCellArea = 1e-12;

// Twice the cell's area over the square of its longest coordinate offset: a flat cell gives
// nearly 0, one of any size with a body about 1, free of underflow.
double RelativeArea(const Cell& c) {
    const Node &a = *c.vertices[0], &b = *c.vertices[1], &d = *c.vertices[2];
    const double length = std::max({std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(d.x - a.x),
                                    std::fabs(d.y - a.y)});
    if (!(length > 0.0)) return 0.0;
    return ((d.y - a.y) / length) * ((b.x - a.x) / length) - ((b.y - a.y) / length) * ((d.x - a.x) / length);
}

}  // namespace

void AnalysisModel::CheckMesh() const {
    const std::string file = "Error: file \"" + FileNames[kMeshFile] + "\": ";
    for (const Cell& c : Cells) {
        // Below the smallest normal double an area keeps few digits or none, and every
        // stiffness and weight built on it would carry that error; above the largest it is
        // infinite (or, from infinite offsets, not a number), whichever way the cell runs.
        if (c.area >= std::numeric_limits<double>::min() && c.area <= std::numeric_limits<double>::max()) continue;
        const std::string cell = file + "cell " + std::to_string(c.number + 1);
        if (!std::isfinite(c.area)) throw InputError(cell + " has no finite area: its coordinates are too large.");
        // Reversing the vertices mends a clockwise cell, not a flat one.
        if (c.area < 0.0) throw InputError(cell + " runs clockwise: its vertices must run counter-clockwise.");
        if (std::fabs(RelativeArea(c)) <= kFlatCellArea)
            throw InputError(cell + " has no area: its three vertices lie on one line.");
        throw InputError(cell + " is too small for double precision: its area is below 2.2e-308 (sides below "
                                "about 1e-154); draw the model in a larger unit of length.");
    }
    for (int i = 0; i < NodeCount; ++i)
        if (NodeCells[static_cast<std::size_t>(i)].Empty())
            throw InputError(file + "node " + std::to_string(i + 1) + " belongs to no cell.");
}

bool AnalysisModel::SetUp() {
    try {
        for (Cell& c : Cells) c.ComputeArea();
        CheckMesh();
        ComputeNodalRadii();
        BuildDomains();
        if (PointsInEveryCell)
            CreateGaussPoints();
        else
            CreateDefaultGaussPoint();
        SetUpBoundaryCorners();
        SplitBoundaryConditions();
        Output.SetNames(FileNames[kBaseName]);
        if (!Output.OpenOut())
            throw InputError("Error: cannot create the result file \"" + Output.ResultName() + "\".");
    } catch (const InputError& e) {
        Reportf("%s\n", e.what());
        return false;
    }
    return true;
}

void AnalysisModel::ComputeNodalRadii() {
    for (Cell& c : Cells) {
        const double a = c.area * 0.3333333333333333;
        for (Node* v : c.vertices) v->area += a;
    }
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
        const int n = i < NodeCells.size() ? NodeCells[i].Count() : 0;
        Node& node = Nodes[i];
        node.radius = n > 0 ? SearchRadiusFactor * std::sqrt(2.0 * node.area / n) : 0.0;
    }
    for (const Cell& c : Cells)
        for (Node* v : c.vertices) {
            if (v->phase == Node::kPhaseUnset)
                v->phase = c.phase;
            else if (v->phase != c.phase)
                v->phase = Node::kPhaseBoundary;
        }
    for (const Cell& c : Cells)
        for (Node* v : c.vertices) {
            if (v->material == -1)
                v->material = c.material;
            else if (Materials[static_cast<std::size_t>(c.material)].GetYoungsModulus() >
                     Materials[static_cast<std::size_t>(v->material)].GetYoungsModulus())
                v->material = c.material;
        }
}

void AnalysisModel::CreateDefaultGaussPoint() {
    GaussPointCount = 1;
    GaussPoints.assign(1, GaussPoint());
    GaussPoint& g = GaussPoints[0];
    g.phase = 1;
    g.block = 1;
    g.material = 1;
    g.cell = 0;
    for (BlockTableRow& row : BlockTable) {
        row.gaussPointCount = 0;
        for (const GaussPoint& p : GaussPoints)
            if (p.block == row.index) ++row.gaussPointCount;
    }
}

void AnalysisModel::CreateGaussPoints() {
    if (GaussPointsPerCell < 1 || GaussPointsPerCell > 7) GaussPointsPerCell = 3;
    const int perCell = GaussPointsPerCell;
    GaussPointCount = CellCount * perCell;
    GaussPoints.assign(static_cast<std::size_t>(GaussPointCount), GaussPoint());
    for (int c = 0; c < CellCount; ++c)
        Cells[static_cast<std::size_t>(c)].GaussPoints(c, perCell, &GaussPoints[static_cast<std::size_t>(c * perCell)]);
    for (BlockTableRow& row : BlockTable) row.gaussPointCount = 0;
    for (GaussPoint& p : GaussPoints) {
        for (BlockTableRow& row : BlockTable)
            if (row.index == p.block) ++row.gaussPointCount;
        // An elastic material keeps whatever yield stress its line carried; only a plastic
        // one has a yield surface.
        const BlockMaterial& m = Materials[static_cast<std::size_t>(p.material)];
        p.yieldRadius = m.GetModelName() == "PLASTIC" ? std::sqrt(2.0 / 3.0) * m.GetYieldStress() : 0.0;
    }
}

void AnalysisModel::SetUpBoundaryCorners() {
    IndexLoopPositions();
    for (BoundaryLoop& loop : Loops) {
        const int m = loop.Count();
        for (int i = 0; i < m; ++i) {
            BoundaryNode& b = loop.ValueAt(i);
            b.previous = loop.ValueAt(i == 0 ? m - 1 : i - 1).node;
            b.next = loop.ValueAt(i == m - 1 ? 0 : i + 1).node;
            b.CornerGeometry();
        }
    }
    // At a node that several loops share the material lies in the sectors between the loops'
    // edges (where every loop's material sector holds, for a hole that touches the outer
    // boundary): every member there takes them all, whichever loop the file lists first.
    std::vector<BoundaryNode*> members;
    for (std::size_t i = 0; i < sharedLoops_.size();) {
        const int number = sharedLoops_[i].first;
        members.clear();
        for (int l : LoopsHolding(number)) {
            BoundaryLoop& loop = Loops[static_cast<std::size_t>(l)];
            const int at = LoopPosition(loop, number);
            if (at >= 0) members.push_back(&loop.ValueAt(at));
        }
        if (members.size() > 1) JoinLoopsAtNode(members);
        while (i < sharedLoops_.size() && sharedLoops_[i].first == number) ++i;
    }
}

void AnalysisModel::Release() {
    Nodes = {};
    EdgeDomainList = {};
    Cells = {};
    NodeCells = {};
    CellCandidates = {};
    NodeCandidates = {};
    GaussPoints = {};
    PhaseInterfaces = {};
    BlockTable = {};
    Materials = {};
    PrescribedSegments.Clear();
    LoadSegments.Clear();
    PointLoads.Clear();
    PenaltyConstraints.Clear();
    EliminatedConstraints.Clear();
    Loops = {};
    TurnedLoops = {};
    loopPlaces_ = {};
    loadLines_ = {};
    prescribedLines_ = {};
}

// --- lookups --------------------------------------------------------------------------

BoundaryLoop* AnalysisModel::GetBoundaryLoop(int n) {
    if (Loops.empty()) return nullptr;
    const int count = static_cast<int>(Loops.size());
    if (n >= count) n = count - 1;
    if (n < 0) n = 0;
    return &Loops[static_cast<std::size_t>(n)];
}

bool AnalysisModel::LoopTurned(int l) const {
    return l >= 0 && static_cast<std::size_t>(l) < TurnedLoops.size() && TurnedLoops[static_cast<std::size_t>(l)];
}

const BoundaryNode& AnalysisModel::ListedMember(int l, int j) const {
    const BoundaryLoop& loop = Loops[static_cast<std::size_t>(l)];
    // Turning keeps the first member and reverses the others.
    return loop.ValueAt(LoopTurned(l) && j > 0 ? loop.Count() - j : j);
}

BoundaryNode* AnalysisModel::FindBoundaryNode(const Node* node) {
    BoundaryLoop* loop = GetBoundaryLoop(node->loop);
    if (!loop) return nullptr;
    const int at = LoopPosition(*loop, node->number);
    return at < 0 ? nullptr : &loop->ValueAt(at);
}

void AnalysisModel::IndexLoopPositions() {
    loopPlaces_.assign(Nodes.size(), LoopPlace());
    sharedLoops_.clear();
    const int loops = static_cast<int>(Loops.size());
    for (int l = 0; l < loops; ++l) {
        const BoundaryLoop& loop = Loops[static_cast<std::size_t>(l)];
        for (int j = 0; j < loop.Count(); ++j) {
            const int number = loop.ValueAt(j).node->number;
            if (number < 0 || static_cast<std::size_t>(number) >= Nodes.size()) continue;
            // The loop a look-up of the node goes to, as GetBoundaryLoop picks it.
            const int own = std::min(std::max(Nodes[static_cast<std::size_t>(number)].loop, 0), loops - 1);
            LoopPlace& place = loopPlaces_[static_cast<std::size_t>(number)];
            if (own == l && place.loop < 0)
                place = {l, j};
            else if (own != l)
                sharedLoops_.push_back({number, l});
        }
    }
    std::sort(sharedLoops_.begin(), sharedLoops_.end());
}

std::vector<int> AnalysisModel::LoopsHolding(int number) {
    if (loopPlaces_.size() != Nodes.size()) IndexLoopPositions();
    std::vector<int> loops;
    if (number < 0 || static_cast<std::size_t>(number) >= loopPlaces_.size()) return loops;
    const int own = loopPlaces_[static_cast<std::size_t>(number)].loop;
    if (own >= 0) loops.push_back(own);
    for (auto it = std::lower_bound(sharedLoops_.begin(), sharedLoops_.end(), std::make_pair(number, -1));
         it != sharedLoops_.end() && it->first == number; ++it)
        loops.push_back(it->second);
    return loops;
}

int AnalysisModel::LoopPosition(const BoundaryLoop& loop, int number) {
    if (loopPlaces_.size() != Nodes.size()) IndexLoopPositions();
    const std::less<const BoundaryLoop*> before;
    const bool held = !before(&loop, Loops.data()) && before(&loop, Loops.data() + Loops.size());
    const int l = held ? static_cast<int>(&loop - Loops.data()) : -1;
    if (l >= 0 && number >= 0 && static_cast<std::size_t>(number) < loopPlaces_.size()) {
        const LoopPlace& place = loopPlaces_[static_cast<std::size_t>(number)];
        if (place.loop == l && place.position < loop.Count() && loop.ValueAt(place.position).node->number == number)
            return place.position;
    }
    // Another loop than the node's own, or loops changed since the index was built.
    for (int j = 0; j < loop.Count(); ++j)
        if (loop.ValueAt(j).node->number == number) return j;
    return -1;
}

int AnalysisModel::NodeInPhase(const Node* node, int phase) const {
    if (node->phase == phase) return 1;
    if (node->phase != Node::kPhaseBoundary) return 0;
    for (const PhaseInterface& pi : PhaseInterfaces)
        if (pi.JoinsPhase(node, phase)) return 1;
    return 0;
}

}  // namespace quarn
