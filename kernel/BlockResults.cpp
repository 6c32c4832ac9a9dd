// Solution of a block, strain and stress recovery, the text result file and the energy.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kernel/BlockAnalysis.h"
#include "kernel/SkylineSolver.h"
#include "kernel/TextFields.h"

namespace quarn {

bool BlockAnalysis::Solve() {
    lastSolve_ = SolveReport{};
    // What the residual is measured against: the system as it stands before the solve.
    const SparseSymmetricMatrix system = Skyline.NonZeros();
    const std::vector<double> load = Force;
    SkylineSolver solver;
    solver.Init(Skyline, Force.data());
    const int ok = solver.Solve();
    if (ok) SolveUniformStrains(solver);
    Skyline.ReleaseValues();
    lastSolve_.smallPivots = solver.SmallPivots();
    if (!ok) {
        lastSolve_.stiffnessFinite =
            std::all_of(system.values.begin(), system.values.end(), [](double v) { return std::isfinite(v); });
        lastSolve_.failedEquation = solver.FailedEquation();
        lastSolve_.relativeResidual = std::numeric_limits<double>::quiet_NaN();
        lastSolve_.largestSolution = std::numeric_limits<double>::quiet_NaN();
        return false;
    }
    std::vector<double> ku(Force.size());
    system.Multiply(Force.data(), ku.data());
    // Both norms in units of the largest load, so that their squares neither overflow nor
    // underflow whatever the scale of the loads.
    double scale = 0.0;
    for (double f : load) scale = std::max(scale, std::fabs(f));
    if (!(scale > 0.0) || !std::isfinite(scale)) scale = 1.0;
    double residual = 0.0, norm = 0.0;
    for (std::size_t e = 0; e < ku.size(); ++e) {
        const double r = (ku[e] - load[e]) / scale;
        const double f = load[e] / scale;
        residual += r * r;
        norm += f * f;
    }
    lastSolve_.relativeResidual = norm > 0.0 ? std::sqrt(residual / norm) : std::sqrt(residual);
    for (double u : Force) lastSolve_.largestSolution = std::max(lastSolve_.largestSolution, std::fabs(u));
    for (int k = 0; k < NodeCount; ++k) {
        Node* n = GetNode(k);
        const std::size_t e = static_cast<std::size_t>(EquationOf(n));
        n->ux = Force[e];
        n->uy = Force[e + 1];
    }
    if (!RecoverFromSolution()) return false;
    lastSolve_.uniformStrainError = UniformStrainError();
    uniformStrainSolutions_.clear();
    return true;
}

void BlockAnalysis::SolveUniformStrains(SkylineSolver& solver) {
    uniformStrainSolutions_.clear();
    const std::size_t nodes = static_cast<std::size_t>(NodeCount);
    if (nodes == 0 || CellCount < 1 || uniformStrainDefect_.size() != 6 * nodes) return;
    // The stresses in units of the largest modulus, and the displacements back in the
    // model's, so that no modulus the reader takes overflows them.
    const Matrix& d = GetMaterial(GetCell(0)->material)->GetElasticMatrix();
    double modulus = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) modulus = std::max(modulus, std::fabs(d[i][j]));
    if (!(modulus > 0.0) || !std::isfinite(modulus)) return;
    // Three unit strains whose components, with the shear's halved, are orthonormal, so that
    // the sum of the squared displacements they give is the same in every orientation.
    const double strains[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, std::sqrt(2.0)}};
    for (const auto& strain : strains) {
        double stress[3];
        for (int i = 0; i < 3; ++i)
            stress[i] = (d[i][0] * strain[0] + d[i][1] * strain[1] + d[i][2] * strain[2]) / modulus;
        // The loads of the uniform stress less what the stiffness gives under its strain.
        std::vector<double> rhs(2 * nodes);
        const double* all = uniformStrainDefect_.data();
        const double* xRows = all + 2 * nodes;  // of edges held in y
        const double* yRows = all + 4 * nodes;  // of edges held in x
        for (std::size_t k = 0; k < nodes; ++k) {
            const double gx = all[2 * k] + xRows[2 * k], gy = all[2 * k + 1] + xRows[2 * k + 1];
            const double hx = all[2 * k] + yRows[2 * k], hy = all[2 * k + 1] + yRows[2 * k + 1];
            rhs[2 * k] = -(stress[0] * gx + stress[2] * gy);
            rhs[2 * k + 1] = -(stress[2] * hx + stress[1] * hy);
        }
        uniformStrainSolutions_.push_back(std::move(rhs));
    }
    double* loads[3];
    for (int k = 0; k < 3; ++k) loads[k] = uniformStrainSolutions_[static_cast<std::size_t>(k)].data();
    solver.Resolve(loads, 3);
    for (std::vector<double>& u : uniformStrainSolutions_)
        for (double& value : u) value *= modulus;
}

double BlockAnalysis::UniformStrainError() const {
    const double none = std::numeric_limits<double>::quiet_NaN();
    const std::size_t nodes = static_cast<std::size_t>(NodeCount);
    if (uniformStrainSolutions_.empty() || NodeShapes.NodeCount() != NodeCount) return none;
    // The largest displacement of a unit strain about the block's centre is its largest
    // distance from there.
    double cx = 0.0, cy = 0.0;
    for (int k = 0; k < NodeCount; ++k) {
        cx += GetNode(k)->x;
        cy += GetNode(k)->y;
    }
    cx /= NodeCount;
    cy /= NodeCount;
    double reach = 0.0;
    for (int k = 0; k < NodeCount; ++k) reach = std::max(reach, std::hypot(GetNode(k)->x - cx, GetNode(k)->y - cy));
    if (!(reach > 0.0)) return none;
    // The field at each node, which is what a run writes there, not the parameters.
    double worst = 0.0;
    for (std::size_t k = 0; k < nodes; ++k) {
        double squares = 0.0;
        for (const std::vector<double>& u : uniformStrainSolutions_) {
            double ux = 0.0, uy = 0.0;
            for (std::size_t e = NodeShapes.start[k]; e < NodeShapes.start[k + 1]; ++e) {
                const std::size_t j = static_cast<std::size_t>(NodeShapes.nodes[e]);
                ux += NodeShapes.values[e] * u[2 * j];
                uy += NodeShapes.values[e] * u[2 * j + 1];
            }
            squares += ux * ux + uy * uy;
        }
        worst = std::max(worst, squares);
    }
    return std::sqrt(worst) / reach;
}

void BlockAnalysis::ComputeCellStresses() {
    for (int c = 0; c < CellCount; ++c) {
        Cell* cell = GetCell(c);
        cell->CellStrainStress(GetMaterial(cell->material)->GetElasticMatrix());
    }
}

void BlockAnalysis::AverageNodalStresses() {
    for (int k = 0; k < NodeCount; ++k) {
        Node* n = GetNode(k);
        const auto& cells = Model->NodeCells[static_cast<std::size_t>(n->number)];
        // Areas relative to the largest: a stress times an area overflows in a model 1e150 across.
        double largest = 0.0;
        for (int c : cells) largest = std::max(largest, GetCell(c)->area);
        double s = 0.0, e[3] = {0.0, 0.0, 0.0}, t[3] = {0.0, 0.0, 0.0};
        for (int c : cells) {
            const Cell* cell = GetCell(c);
            const double a = cell->area / largest;
            s += a;
            e[0] += a * cell->exx;
            e[1] += a * cell->eyy;
            e[2] += a * cell->gxy;
            t[0] += a * cell->sxx;
            t[1] += a * cell->syy;
            t[2] += a * cell->sxy;
        }
        n->exx = e[0] / s;
        n->eyy = e[1] / s;
        n->gxy = e[2] / s;
        n->sxx = t[0] / s;
        n->syy = t[1] / s;
        n->sxy = t[2] / s;
    }
}

bool BlockAnalysis::WriteMsgFile() {
    // The meshfree recovery has already given the nodes their strains and stresses.
    if (!Meshfree) {
        ComputeCellStresses();
        AverageNodalStresses();
    }
    return WriteMessageText(false);
}

bool BlockAnalysis::WriteMessageText(bool errorColumns) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(Model->FileNames[AnalysisModel::kMessageFile].c_str(), "w"));
    if (!file) return false;
    std::FILE* f = file.get();
    // The lines are formed in a buffer written in large pieces. Integer fields are six
    // wide; " %5d" writes the same bytes as "%6d" up to 99999 and keeps a blank before
    // larger numbers, so the fields never run together.
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::string text;
    text.reserve(kPiece + 256);
    bool written = true;
    auto flush = [&](std::size_t above) {
        if (text.size() > above) {
            written = written && std::fwrite(text.data(), 1, text.size(), f) == text.size();
            text.clear();
        }
    };
    auto integer = [&](int v) {
        text += ' ';
        AppendInteger(text, v, 5);
    };
    auto real = [&](double v) { AppendScientific(text, v, 13, 4); };
    auto endLine = [&] {
        text += '\n';
        flush(kPiece);
    };
    for (int v : {NodeCount, LoopCount, NodeCount, 1, 1, CellCount}) integer(v);
    endLine();
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        integer(n->number + 1);
        real(n->x);
        real(n->y);
        endLine();
    }
    for (std::size_t i = 0; i < BlockLoops.size(); ++i) {
        const BoundaryLoop* loop = GetBoundaryLoop(BlockLoops[i]);
        AppendInteger(text, static_cast<int>(i) + 1, 0);
        text += "  ";
        AppendInteger(text, loop->Count(), 0);
        endLine();
        int j = 0;
        for (const BoundaryNode& b : *loop) {
            integer(++j);
            integer(b.node->number + 1);
            endLine();
        }
    }
    for (int c = 0; c < CellCount; ++c) {
        const Cell* cell = GetCell(c);
        integer(c + 1);
        for (const Node* v : cell->vertices) integer(v->number + 1);
        endLine();
    }
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        integer(n->number + 1);
        real(n->ux);
        real(n->uy);
        real(0.0);
        endLine();
    }
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        integer(n->number + 1);
        real(errorColumns ? n->ax : n->exx);
        real(errorColumns ? n->ay : n->eyy);
        real(n->gxy);
        endLine();
    }
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        double s1, s2, angle;
        n->PrincipalStress(s1, s2, angle);
        integer(n->number + 1);
        for (double v : {n->sxx, n->syy, n->sxy, s1, s2}) real(v);
        endLine();
    }
    flush(0);
    written = written && !std::ferror(f);
    return std::fclose(file.release()) == 0 && written;
}

double BlockAnalysis::BlockEnergy() const {
    double e = 0.0;
    for (int c = 0; c < CellCount; ++c) {
        const Cell* cell = GetCell(c);
        e += cell->CellEnergy() * cell->area;
    }
    return e;
}

// --- the field at the nodes of a meshfree block ---------------------------------------------

void BlockAnalysis::NodalShapeValues::Clear() {
    start.assign(1, 0);
    nodes.clear();
    values.clear();
}

void BlockAnalysis::NodalShapeValues::Append(int count, const int* support, const double* phi) {
    nodes.insert(nodes.end(), support, support + count);
    values.insert(values.end(), phi, phi + count);
    start.push_back(nodes.size());
}

std::vector<std::array<double, 2>> BlockAnalysis::FieldAtNodes() const {
    std::vector<std::array<double, 2>> field;
    if (NodeShapes.NodeCount() != NodeCount) return field;
    field.resize(static_cast<std::size_t>(NodeCount));
    for (std::size_t k = 0; k < field.size(); ++k) {
        double ux = 0.0, uy = 0.0;
        for (std::size_t e = NodeShapes.start[k]; e < NodeShapes.start[k + 1]; ++e) {
            const Node* n = GetNode(NodeShapes.nodes[e]);
            ux += NodeShapes.values[e] * n->ux;
            uy += NodeShapes.values[e] * n->uy;
        }
        field[k] = {ux, uy};
    }
    return field;
}

bool BlockAnalysis::WithFieldDisplacements(const std::function<bool()>& write) {
    const std::vector<std::array<double, 2>> field = FieldAtNodes();
    if (field.empty()) return write();
    // The nodes themselves, not their block numbers: `write` may release the block.
    std::vector<Node*> nodes(field.size());
    std::vector<std::array<double, 2>> parameters(field.size());
    for (std::size_t k = 0; k < field.size(); ++k) {
        Node* n = GetNode(static_cast<int>(k));
        nodes[k] = n;
        parameters[k] = {n->ux, n->uy};
        n->ux = field[k][0];
        n->uy = field[k][1];
    }
    const bool ok = write();
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        nodes[k]->ux = parameters[k][0];
        nodes[k]->uy = parameters[k][1];
    }
    return ok;
}

}  // namespace quarn
