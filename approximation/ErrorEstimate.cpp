// The node-based error estimate of a solved meshfree block, the ".err" and ".adp" files
// that every estimate ends with, the block mesh handed to the refiner (".msh"), and the
// writers and benchmark reports kept for checking results by hand.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kernel/BenchmarkSolutions.h"
#include "kernel/BinaryIO.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/HeapSort.h"
#include "kernel/RefineMeshFile.h"
#include "kernel/Reporter.h"

namespace quarn {

namespace {

// A file written through the C library; Close tells whether every byte reached it and
// reports the file when not.
class OutFile {
public:
    // The stream is opened at once; if fopen fails, f_ stays null, Printf and Write do nothing,
    // and only Close reports the failure.
    OutFile(std::string path, const char* mode) : path_(std::move(path)), f_(std::fopen(path_.c_str(), mode)) {}
    // Closes without a report only when Close was never called; Close nulls f_ so the file is not
    // closed twice.
    ~OutFile() {
        if (f_) std::fclose(f_);
    }
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    // The format attribute lets the compiler check each call's arguments against its format
    // string, with argument 1 being the implicit this.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!f_) return;
        va_list args;
        va_start(args, format);
        std::vfprintf(f_, format, args);
        va_end(args);
    }
    void Write(const RecordBuffer& r) {
        // A failed record write is remembered so that Close can report it, even though later
        // writes still go ahead.
        if (f_ && !r.WriteTo(f_)) failed_ = true;
    }
    bool Close() {
        // Success needs an opened stream, no failed record, no stream error flag and, on the next
        // line, a successful fclose, which also flushes buffered output.
        bool ok = f_ != nullptr && !failed_ && !std::ferror(f_);
        if (f_ && std::fclose(f_) != 0) ok = false;
        f_ = nullptr;
        if (!ok) Reportf("Error: cannot write the file \"%s\".\n", path_.c_str());
        return ok;
    }

private:
    std::string path_;
    std::FILE* f_;
    bool failed_ = false;
};

// How many nodes the refinement list names: the integer part of n x fraction, kept to
// 0 .. n - 1 so that one unselected error is left to scale the others by.
int RefineCount(int n, double fraction) {
    // Zero for an empty block, a NaN or infinite fraction, or a fraction of zero or less; with n =
    // 1 the cap below also gives zero.
    if (n < 1 || !std::isfinite(fraction) || fraction <= 0.0) return 0;
    // For example n = 10 and fraction 0.25 give floor(2.5) = 2 nodes; n = 4 and fraction 1 give 4,
    // which the cap lowers to 3.
    const double k = std::floor(static_cast<double>(n) * fraction);
    return k >= static_cast<double>(n - 1) ? n - 1 : static_cast<int>(k);
}

double Dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Exact(int kind, double x, double y, double u[2], double strain[3], double stress[3]) {
    // Kind 1 selects the beam solution; every other kind falls to the plate solution.
    if (kind == 1)
        ExactBeam(x, y, u, strain, stress);
    else
        ExactPlateDisp(x, y, u, strain, stress);
}

}  // namespace

// --- the estimate -------------------------------------------------------------------------

int BlockAnalysis::ErrorEstimate(double& ratio) {
    // The estimate itself is shared; only the way the centroid's solution is found is passed in,
    // here the block's own point solution.
    return EstimateFromCentroids(ratio, [this](const GaussPoint& centroid, double u[2], double strain[3],
                                               double stress[3], const Matrix& d) {
        return PointSolution(centroid, u, strain, stress, d);
    });
}

int BlockAnalysis::EstimateFromCentroids(double& ratio, const CentroidSolver& centroidSolution) {
    // Only codes in the meshfree range reach the estimate; nothing is written or changed on this
    // path.
    if (MethodCode < MethodCodes::kMlsScan || MethodCode > MethodCodes::kPimCandidates) {
        Reportf("Error: block %s has no meshfree approximation (method code %d); its error cannot be estimated.\n",
                Name.c_str(), MethodCode);
        return kEstimateFailed;
    }
    const int perCell = Model->GaussPointsPerCell;
    // The product is taken in long so that a large cell count times points per cell cannot
    // overflow int before the comparison.
    if (perCell < 1 || static_cast<long>(GaussPointCount) != static_cast<long>(CellCount) * perCell) {
        Reportf("Error: block %s has %d integration points for %d cells of %d points; its error cannot be "
                "estimated.\n",
                Name.c_str(), GaussPointCount, CellCount, perCell);
        return kEstimateFailed;
    }
    // Maps model node numbers to block-local indices; nodes outside the block keep -1, so cell
    // vertices from other blocks add nothing to the sums.
    std::vector<int> local(Model->Nodes.size(), -1);
    for (int k = 0; k < NodeCount; ++k) local[static_cast<std::size_t>(GetModelNodeNumber(k))] = k;

    // Each cell's energy from its integration points against the energy of the solution at
    // its centroid; the difference is shared among the vertices.
    std::vector<double> sums(static_cast<std::size_t>(NodeCount), 0.0);
    double pointEnergy = 0.0, centroidEnergy = 0.0;
    GaussPoint centroid;
    for (int i = 0; i < CellCount; ++i) {
        Cell* cell = GetCell(i);
        double esp = 0.0;
        // The points of cell i are stored contiguously, cell by cell, which the count check above
        // guarantees lines up.
        for (int k = 0; k < perCell; ++k) esp += GetGaussPoint(i * perCell + k)->Energy();
        // A one-point rule for the cell gives the single point at which the solution is compared.
        cell->GaussPoints(cell->number, 1, &centroid);
        double u[2], strain[3], stress[3];
        if (!centroidSolution(centroid, u, strain, stress, GetMaterial(cell->material)->GetElasticMatrix())) {
            Reportf("Error: the solution at the centroid of cell %d is not available; the error of block %s "
                    "cannot be estimated.\n",
                    cell->number + 1, Name.c_str());
            return kEstimateFailed;
        }
        centroid.SetDisplacement(u[0], u[1]);
        centroid.SetStrain(strain[0], strain[1], strain[2]);
        centroid.SetStress(stress[0], stress[1], stress[2]);
        const double ec = centroid.Energy();
        pointEnergy += esp;
        centroidEnergy += ec;
        // The cell's energy gap is split equally over its three vertices; shares that fall on
        // vertices outside the block are dropped.
        const double share = std::fabs(esp - ec) / 3.0;
        for (const Node* v : cell->vertices) {
            const int k = local[static_cast<std::size_t>(v->number)];
            if (k >= 0) sums[static_cast<std::size_t>(k)] += share;
        }
    }
    const double energy = pointEnergy;
    // The block error is the gap of the totals, not the sum of the cell gaps, so the per-cell
    // differences of opposite sign can cancel here while the nodal sums cannot.
    const double error = std::fabs(pointEnergy - centroidEnergy);
    // A block without load has neither energy nor error: nothing to refine.
    const double blockRatio = energy == 0.0 && error == 0.0 ? 0.0 : error / energy;

    std::vector<double> errors(static_cast<std::size_t>(NodeCount));
    for (int k = 0; k < NodeCount; ++k) {
        Node* node = GetNode(k);
        // Each node's ax field is overwritten with its error: the square root of its collected
        // share over its area, e.g. a sum of 0.08 on area 2 gives 0.2.
        node->ax = std::sqrt(sums[static_cast<std::size_t>(k)] / node->area);
        errors[static_cast<std::size_t>(k)] = node->ax;
    }
    // No separate list errors are passed, so the nodal errors also rank the refinement list;
    // scaling mode is off and the console shows four digits.
    return FinishEstimate(errors, energy, error, blockRatio, false, 4, ratio);
}

int BlockAnalysis::FinishEstimate(const std::vector<double>& nodalErrors, double energy, double error,
                                  double blockRatio, bool byScalingMode, int digits, double& ratio,
                                  const std::vector<double>* listErrors) {
    // The .err file comes first; if it cannot be written, no .adp is written and the block's
    // stored energy, error and ratio keep their previous values.
    OutFile err(BlockFileNames[kError], "w");
    err.Printf("Nodal energy error converted from cell energy error: numerical - exact\n");
    for (int k = 0; k < NodeCount; ++k)
        err.Printf("%6d%15.5E\n", GetNode(k)->number + 1, nodalErrors[static_cast<std::size_t>(k)]);
    if (!err.Close()) return kEstimateFailed;

    // A copy is sorted, so nodalErrors stays in node order for the caller; listErrors, when given,
    // ranks the nodes instead.
    std::vector<double> errors = listErrors ? *listErrors : nodalErrors;

    const int n = NodeCount;
    const int count = RefineCount(n, Model->RefineFraction);
    // In scaling mode with update mode 1 or 2, every listed node gets the same model value instead
    // of a ratio.
    const bool uniform = byScalingMode && (Model->ScalingUpdateMode == 1 || Model->ScalingUpdateMode == 2);
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) order[static_cast<std::size_t>(k)] = k;
    // After the sort, order[j] holds the node index of errors[j]; the listed nodes are the last
    // count entries.
    HeapSortWithIndices(errors, order);
    OutFile adp(BlockFileNames[kAdapt], "w");
    // The first line holds the count, followed by one line per listed node with its one-based
    // model number and factor.
    adp.Printf("%6d\n", count);
    if (count > 0) {
        // The largest error left out sets the scale of the listed ones.
        const double kept = errors[static_cast<std::size_t>(n - count - 1)];
        for (int j = n - count; j < n; ++j)
            adp.Printf("%6d%15.5E\n", GetNode(order[static_cast<std::size_t>(j)])->number + 1,
                       uniform ? Model->ScalingUpdateValue : kept / errors[static_cast<std::size_t>(j)]);
    }
    adp.Printf("Global Energy in Block: %15.5E\n", energy);
    adp.Printf("Global Error in Block: %15.5E\n", error);
    adp.Printf("Error Ratio in Block: %15.5E\n", blockRatio);
    if (!adp.Close()) return kEstimateFailed;

    // Result 1 means the ratio exceeds the allowed error, 0 means it does not.
    int result = blockRatio > Model->AllowableError ? 1 : 0;
    // Compared with the previous step's ratio before it is overwritten below; after the first step
    // a growing ratio returns -1 whatever the allowance.
    if (Model->RefinementStep > 0 && blockRatio > ErrorRatio) result = -1;
    BlockEnergyValue = energy;
    BlockError = error;
    ErrorRatio = blockRatio;
    Reportf("\t\tBlock relative error: %13.*e\n", digits, blockRatio);
    Reportf("\t\tBlock energy error: %13.*e\n", digits, error);
    Reportf("\t\tBlock energy: %13.*e\n", digits, energy);
    ratio = blockRatio;
    return result;
}

// --- the block mesh for the refiner and the text writers ------------------------------------

namespace {

// Block-local nodes in increasing model number, whatever the equation order.
std::vector<int> NodesByModelNumber(const BlockAnalysis& block) {
    // Indices 0 .. NodeCount - 1 are sorted by their model numbers, so the writers list nodes the
    // same way whatever the equation numbering.
    std::vector<int> order(static_cast<std::size_t>(block.NodeCount));
    for (int k = 0; k < block.NodeCount; ++k) order[static_cast<std::size_t>(k)] = k;
    std::sort(order.begin(), order.end(),
              [&block](int a, int b) { return block.GetModelNodeNumber(a) < block.GetModelNodeNumber(b); });
    return order;
}

// The spacing given to the refiner is the node's support radius divided back by the model's search
// radius factor.
double NodalSpacing(const Node& n, double searchRadiusFactor) { return n.radius / searchRadiusFactor; }

}  // namespace

bool BlockAnalysis::WriteMeshBinary(double spacingFactor) {
    RefineMeshFile file;
    for (int k : NodesByModelNumber(*this)) {
        const Node* n = GetNode(k);
        // Nodes go out one-based in model-number order, their spacing multiplied by the caller's
        // factor.
        file.nodes.push_back({n->number + 1, n->x, n->y, NodalSpacing(*n, Model->SearchRadiusFactor) * spacingFactor});
    }
    // Each loop as the mesh file listed it, so that the refined meshes list it alike and the
    // lines of the analysis file run along the same stretches at every step.
    for (std::size_t i = 0; i < BlockLoops.size(); ++i) {
        RefineMeshFile::LoopRecord loop;
        loop.number = static_cast<int>(i) + 1;
        const int l = BlockLoops[i];
        const int m = Model->Loops[static_cast<std::size_t>(l)].Count();
        // Members are taken in the model's listed order through ListedMember, each numbered
        // one-based within its loop.
        for (int j = 0; j < m; ++j) loop.members.push_back({j + 1, Model->ListedMember(l, j).node->number + 1});
        file.loops.push_back(std::move(loop));
    }
    for (int k = 0; k < CellCount; ++k) {
        const Cell* c = GetCell(k);
        RefineMeshFile::CellRecord r;
        r.number = k + 1;
        // Only the three vertex numbers of each triangular cell are written, one-based, and cells
        // are numbered by their block order.
        for (int v = 0; v < 3; ++v) r.vertices[v] = c->vertices[v]->number + 1;
        file.cells.push_back(r);
    }
    std::string error;
    if (!file.Write(BlockFileNames[kMesh], error)) {
        Reportf("Error: %s.\n", error.c_str());
        return false;
    }
    return true;
}

bool BlockAnalysis::WriteMeshText(const std::string& fileName) {
    OutFile f(fileName, "w");
    // A header line with the counts of nodes, loops and cells comes before the three sections in
    // the same order.
    f.Printf("%6d%6d%6d\n", NodeCount, LoopCount, CellCount);
    for (int k : NodesByModelNumber(*this)) {
        const Node* n = GetNode(k);
        f.Printf("%6d%13.4E%13.4E%13.4E\n", n->number + 1, n->x, n->y, NodalSpacing(*n, Model->SearchRadiusFactor));
    }
    for (std::size_t i = 0; i < BlockLoops.size(); ++i) {
        const BoundaryLoop& loop = Model->Loops[static_cast<std::size_t>(BlockLoops[i])];
        f.Printf("%d  %d\n", static_cast<int>(i) + 1, loop.Count());
        int position = 0;
        // Positions within a loop count from 1 and follow the loop's own iteration order.
        for (const BoundaryNode& b : loop) f.Printf("%6d%6d\n", ++position, b.node->number + 1);
    }
    for (int k = 0; k < CellCount; ++k) {
        const Cell* c = GetCell(k);
        f.Printf("%6d%6d%6d%6d\n", k + 1, c->vertices[0]->number + 1, c->vertices[1]->number + 1,
                 c->vertices[2]->number + 1);
    }
    return f.Close();
}

bool BlockAnalysis::WriteStressPointText() {
    OutFile f(Model->FileNames[AnalysisModel::kMeshDump], "w");
    // The header gives the node, loop, integration point and cell counts, with two fixed values
    // between the last two.
    f.Printf("%6d%6d%6d%6d%6d%6d\n", NodeCount, LoopCount, GaussPointCount, 0, 1, CellCount);
    const std::vector<int> nodes = NodesByModelNumber(*this);
    for (int k : nodes) {
        const Node* n = GetNode(k);
        f.Printf("%6d%13.4E%13.4E\n", n->number + 1, n->x, n->y);
    }
    for (std::size_t i = 0; i < BlockLoops.size(); ++i) {
        const BoundaryLoop& loop = Model->Loops[static_cast<std::size_t>(BlockLoops[i])];
        f.Printf("%d  %d\n", static_cast<int>(i) + 1, loop.Count());
        int position = 0;
        for (const BoundaryNode& b : loop) f.Printf("%6d%6d\n", ++position, b.node->number + 1);
    }
    for (int k = 0; k < GaussPointCount; ++k) {
        const GaussPoint* p = GetGaussPoint(k);
        f.Printf("%6d%13.4E%13.4E\n", k + 1, p->x, p->y);
    }
    for (int k = 0; k < CellCount; ++k) {
        const Cell* c = GetCell(k);
        f.Printf("%6d%6d%6d%6d\n", k + 1, c->vertices[0]->number + 1, c->vertices[1]->number + 1,
                 c->vertices[2]->number + 1);
    }
    // Displacements follow the same node order as the coordinates above, each with a third column
    // of zero.
    for (int k : nodes) {
        const Node* n = GetNode(k);
        f.Printf("%6d%13.4E%13.4E%13.4E\n", n->number + 1, n->ux, n->uy, 0.0);
    }
    for (int k = 0; k < GaussPointCount; ++k) {
        const GaussPoint* p = GetGaussPoint(k);
        // Each integration point has two lines: its strains, then its stresses followed by two
        // zero columns.
        f.Printf("%6d%13.4E%13.4E%13.4E\n", k + 1, p->exx, p->eyy, p->gxy);
        f.Printf("%6d%13.4E%13.4E%13.4E%13.4E%13.4E\n", k + 1, p->sxx, p->syy, p->sxy, 0.0, 0.0);
    }
    return f.Close();
}

bool BlockAnalysis::WriteMeshRaw() {
    // Written in binary, and unlike the text writers every node number here is zero-based.
    OutFile f(Model->FileNames[AnalysisModel::kMeshDump], "wb");
    RecordBuffer r;
    r.Int(NodeCount);
    r.Int(LoopCount);
    r.Int(CellCount);
    // The first record holds only the three counts; r is cleared and reused for each following
    // record.
    f.Write(r);
    for (int k : NodesByModelNumber(*this)) {
        const Node& n = *GetNode(k);
        r.Clear();
        // Each node record holds seven integers followed by eighteen reals; ax carries the nodal
        // error if an estimate has stored one.
        for (int v : {n.number, n.block, n.loop, n.phase, n.material, n.constraint, n.flags}) r.Int(v);
        for (double v : {n.x, n.y, n.ux, n.uy, n.vx, n.vy, n.ax, n.ay, n.fx, n.fy, n.exx, n.eyy, n.gxy, n.sxx,
                         n.syy, n.sxy, n.area, n.radius})
            r.Real(v);
        f.Write(r);
    }
    for (int l : BlockLoops) {
        const BoundaryLoop& loop = Model->Loops[static_cast<std::size_t>(l)];
        r.Clear();
        r.Int(loop.Count());
        // A loop record is its member count followed by the zero-based node numbers in loop order.
        for (const BoundaryNode& b : loop) r.Int(b.node->number);
        f.Write(r);
    }
    for (int k = 0; k < CellCount; ++k) {
        const Cell* c = GetCell(k);
        r.Clear();
        for (const Node* v : c->vertices) r.Int(v->number);
        f.Write(r);
    }
    return f.Close();
}

bool BlockAnalysis::WriteDataFile() {
    OutFile f(Model->FileNames[AnalysisModel::kBaseName] + ".dat", "w");
    f.Printf("0.4       0.4\n");
    f.Printf("%6d\n", LoopCount);
    int total = 0;
    for (int l : BlockLoops) {
        const int m = Model->Loops[static_cast<std::size_t>(l)].Count();
        // Each loop gets the first and last one-based positions of its nodes in the combined list;
        // loops of 5 and 3 nodes give "1 5" and "6 8", and a total of 8.
        f.Printf("%6d", total + 1);
        f.Printf("%6d\n", total + m);
        total += m;
    }
    f.Printf("%6d\n", total);
    for (int l : BlockLoops)
        for (const BoundaryNode& b : Model->Loops[static_cast<std::size_t>(l)])
            f.Printf("%d  %13.4e  %13.4e  %13.4e\n", b.node->number + 1, b.node->x, b.node->y, 0.5 * b.node->radius);
    f.Printf("Traction Nodes\n");
    int position = 0;
    for (const DistributedLoad& d : DistributedLoads)
        f.Printf("%d %d %d %13.4e %13.4e %13.4e %13.4e\n", position++, d.GetStartNode()->number,
                 d.GetEndNode()->number, d.tx0, d.ty0, d.tx1, d.ty1);
    f.Printf("Essential Nodes\n");
    position = 0;
    for (const DistributedDisplacement& d : SegmentConstraints)
        f.Printf("%d %d %d %13.4e %13.4e %13.4e %13.4e %d\n", position++, d.GetStartNode()->number,
                 d.GetEndNode()->number, d.ux0, d.uy0, d.ux1, d.uy1, d.type);
    return f.Close();
}

// --- benchmark reports ----------------------------------------------------------------------

bool BlockAnalysis::WriteBeamSolution() {
    // The file name is fixed, so each call overwrites the previous report in the working
    // directory.
    OutFile f("solution_beam.txt", "w");
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        double u[2], strain[3], stress[3];
        ExactBeam(n->x, n->y, u, strain, stress);
        // Two lines per node, numerical then exact, compared at the node's own coordinates.
        f.Printf("numer disp (%lg,%lg): (ux,uy) = (%lg,%lg)\n", n->x, n->y, n->ux, n->uy);
        f.Printf("exact disp (%lg,%lg): (ux,uy) = (%lg,%lg)\n", n->x, n->y, u[0], u[1]);
    }
    return f.Close();
}

bool BlockAnalysis::WritePlateSolution() {
    OutFile f("solution_plate.txt", "w");
    f.Printf("check displacement at (x,y) = (5,5)\n\n");
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        // Only nodes whose x lies within 1e-10 of zero are reported.
        if (!(std::fabs(n->x) < 1e-10)) continue;
        double u[2], strain[3], stress[3];
        ExactPlateDisp(n->x, n->y, u, strain, stress);
        f.Printf("node (%lg,%lg):\n", n->x, n->y);
        f.Printf("\tnumer displacement\t(ux,uy) = (%lg, %lg)\n", n->ux, n->uy);
        f.Printf("\texact displacement (ux,uy) = (%lg, %lg)\n", u[0], u[1]);
        f.Printf("\tnumer strain\t(exx,eyy,exy) = (%lg, %lg, %lg)\n", n->exx, n->eyy, n->gxy);
        f.Printf("\texact strain\t(exx,eyy,exy) = (%lg, %lg, %lg)\n", strain[0], strain[1], strain[2]);
        f.Printf("\tnumer stress\t(sxx,syy,sxy) = (%lg, %lg, %lg)\n", n->sxx, n->syy, n->sxy);
        f.Printf("\texact stress\t(sxx,syy,sxy) = (%lg, %lg, %lg)\n", stress[0], stress[1], stress[2]);
    }
    return f.Close();
}

void BlockAnalysis::EnergyNormError(int kind, double& displacementError, double& energyError) {
    // These are weighted sums over the integration points: displacement difference, exact
    // displacement, error energy and exact energy.
    double du = 0.0, uu = 0.0, de = 0.0, ee = 0.0;
    for (int k = 0; k < GaussPointCount; ++k) {
        const GaussPoint& p = *GetGaussPoint(k);
        double u[2], strain[3], stress[3];
        Exact(kind, p.x, p.y, u, strain, stress);
        const double dux = p.ux - u[0], duy = p.uy - u[1];
        const double ds[3] = {p.sxx - stress[0], p.syy - stress[1], p.sxy - stress[2]};
        const double dstrain[3] = {p.exx - strain[0], p.eyy - strain[1], p.gxy - strain[2]};
        du += p.weight * (dux * dux + duy * duy);
        uu += p.weight * (u[0] * u[0] + u[1] * u[1]);
        // The error energy is the product of the stress difference and the strain difference,
        // weighted like the exact energy below.
        de += p.weight * Dot3(ds, dstrain);
        ee += p.weight * Dot3(stress, strain);
    }
    // Both results are relative norms, e.g. du = 0.01 and uu = 4 give sqrt(0.0025) = 0.05.
    displacementError = std::sqrt(du / uu);
    energyError = std::sqrt(de / ee);
    if (Model->EfgEnergyNormLines) {
        // The element-free Galerkin programs give the two energies behind the ratio: the
        // exact solution's and that of the error.
        Reportf("\t\tRelativeDispError = %lg\n", displacementError);
        // The halves are the strain energies that belong to the two weighted sums; this branch
        // returns before the relative stress line is printed.
        Reportf("\t\tGlobalEnergy = %lg\n", 0.5 * ee);
        Reportf("\t\tGlobalEnergyError = %lg\n", 0.5 * de);
        return;
    }
    Report(kind == 1 ? "\n\t\tError estimate for Beam\n" : "\n\t\tError estimate for Plate\n");
    Reportf("\t\tRelative displacement error = %lg\n", displacementError);
    Reportf("\t\tRelative stress/strain error = %lg\n", energyError);
}

void BlockAnalysis::NodalDisplacementError(int kind, double& error) {
    double du = 0.0, uu = 0.0;
    // Unlike EnergyNormError, the sum runs over nodes with no weights, a discrete L2 norm at node
    // positions.
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        double u[2], strain[3], stress[3];
        Exact(kind, n->x, n->y, u, strain, stress);
        du += (n->ux - u[0]) * (n->ux - u[0]) + (n->uy - u[1]) * (n->uy - u[1]);
        uu += u[0] * u[0] + u[1] * u[1];
    }
    // The root of each sum is taken separately; this equals the root of their quotient.
    error = std::sqrt(du) / std::sqrt(uu);
    Report("\n\t\tError estimation for nodal displacement using an L2-norm\n");
    Report(kind == 1 ? "\t\tFor Beam:\t" : "\t\tFor Plate:\t");
    Reportf("Relative error = %lg\n", error);
}

void BlockAnalysis::PlateStressErrors(double& error) {
    Report("\n\t\terror estimation for plate\n");
    double diff[3] = {0.0, 0.0, 0.0}, exact[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        double s[3];
        ExactPlateStress(n->x, n->y, s);
        const double got[3] = {n->sxx, n->syy, n->sxy};
        for (int c = 0; c < 3; ++c) {
            // Absolute differences and absolute exact values are added per component, giving an L1
            // relative error for each.
            diff[c] += std::fabs(got[c] - s[c]);
            exact[c] += std::fabs(s[c]);
        }
    }
    // For example summed differences of 2 against exact sums of 10 give 0.2 for that component.
    const double r[3] = {diff[0] / exact[0], diff[1] / exact[1], diff[2] / exact[2]};
    Report("\t\tRelative Stress errors:\n");
    Reportf("\t\t\tsxx: %lg\n", r[0]);
    Reportf("\t\t\tsyy: %lg\n", r[1]);
    Reportf("\t\t\tsxy: %lg\n\n", r[2]);
    // The returned error is the sum of the three component ratios, not their mean.
    error = r[0] + r[1] + r[2];
}

}  // namespace quarn
