#include "tests/generators/MeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "kernel/RefineMeshFile.h"
#include "tools/refine/Refiner.h"

namespace quarn_gen {

namespace {

std::string Real(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

}  // namespace

std::string PlaneMesh::TemText() const {
    std::ostringstream s;
    s << nodes.size() << " " << loops.size() << " " << cells.size() << "\n";
    for (std::size_t i = 0; i < nodes.size(); ++i)
        s << i + 1 << " " << Real(nodes[i][0]) << " " << Real(nodes[i][1]) << "\n";
    for (std::size_t l = 0; l < loops.size(); ++l) {
        s << l + 1 << " " << loops[l].size() << "\n";
        for (std::size_t j = 0; j < loops[l].size(); ++j) s << j + 1 << " " << loops[l][j] + 1 << "\n";
    }
    for (std::size_t c = 0; c < cells.size(); ++c)
        s << c + 1 << " " << cells[c][0] + 1 << " " << cells[c][1] + 1 << " " << cells[c][2] + 1 << "\n";
    s << "1\n";
    int groups = 0;
    for (int m : cellMaterials) groups = std::max(groups, m + 1);
    if (groups > 0) {
        // One group alone would not be listed, and its cells would fall back to material 0.
        groups = std::max(groups, 2);
        s << groups << "\n";
        for (int g = 0; g < groups; ++g) {
            std::vector<int> members;
            for (std::size_t c = 0; c < cellMaterials.size(); ++c)
                if (cellMaterials[c] == g) members.push_back(static_cast<int>(c));
            s << g + 1 << " " << members.size() << " " << g + 1 << "\n";
            for (int c : members) s << c + 1 << "\n";
        }
    }
    return s.str();
}

namespace {
void Values(std::ostringstream& s, const FixRow& r) {
    if (r.type == 1) s << " " << Real(r.ux);
    if (r.type == 2) s << " " << Real(r.uy);
    if (r.type == 3) s << " " << Real(r.ux) << " " << Real(r.uy);
}
}  // namespace

std::string AnalysisSpec::InText() const {
    std::ostringstream s;
    s << problemType << " 0\n";
    if (materials.empty()) {
        s << "1\n" << material << "\n";
    } else {
        s << materials.size() << "\n";
        for (const std::string& m : materials) s << m << "\n";
    }
    s << pointLoads.size() << "\n";
    for (const PointLoad& p : pointLoads) s << p.node + 1 << " 0.0 0.0 " << Real(p.fx) << " " << Real(p.fy) << "\n";
    s << loadLines.size() << "\n";
    for (std::size_t l = 0; l < loadLines.size(); ++l) {
        s << l + 1 << " " << loadLines[l].size() << " 0.0 0.0\n";
        for (const LoadRow& r : loadLines[l]) s << r.node + 1 << " " << Real(r.tx) << " " << Real(r.ty) << "\n";
    }
    s << fixedNodes.size() << "\n";
    for (const FixRow& r : fixedNodes) {
        s << r.node + 1 << " 0.0 0.0 " << r.type;
        Values(s, r);
        s << "\n";
    }
    s << fixedLines.size() << "\n";
    for (std::size_t l = 0; l < fixedLines.size(); ++l) {
        s << l + 1 << " " << fixedLines[l].rows.size() << " 0.0 0.0 " << fixedLines[l].type << "\n";
        for (const FixRow& r : fixedLines[l].rows) {
            s << r.node + 1;
            Values(s, r);
            s << "\n";
        }
    }
    s << "0\n";
    return s.str();
}

PlaneMesh RectangleMesh(double length, double height, int nx, int ny, double jitter, unsigned seed) {
    PlaneMesh m;
    const double hx = length / nx, hy = height / ny;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = GridIndex(nx, i, j), b = GridIndex(nx, i + 1, j);
            const int c = GridIndex(nx, i + 1, j + 1), d = GridIndex(nx, i, j + 1);
            if ((i + j) % 2 == 0) {
                m.cells.push_back({a, b, c});
                m.cells.push_back({a, c, d});
            } else {
                m.cells.push_back({a, b, d});
                m.cells.push_back({b, c, d});
            }
        }
    // The cells each node completes: those whose other vertices come before it.
    std::vector<std::vector<std::size_t>> completes(static_cast<std::size_t>((nx + 1) * (ny + 1)));
    for (std::size_t c = 0; c < m.cells.size(); ++c)
        completes[static_cast<std::size_t>(*std::max_element(m.cells[c].begin(), m.cells[c].end()))].push_back(c);
    auto positive = [&m](const std::array<int, 3>& cell) {
        const auto& p = m.nodes[static_cast<std::size_t>(cell[0])];
        const auto& q = m.nodes[static_cast<std::size_t>(cell[1])];
        const auto& r = m.nodes[static_cast<std::size_t>(cell[2])];
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]) > 0.0;
    };

    unsigned state = seed * 2654435761u + 12345u;
    auto random = [&state]() {  // uniform in [-1, 1), the same on every machine
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    };
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const double x = i * hx, y = j * hy;
            m.nodes.push_back({x, y});
            if (i == 0 || i == nx || j == 0 || j == ny || jitter <= 0.0) continue;
            // Above a quarter of the spacing a move can fold a cell together with its
            // neighbours' moves: such a move is drawn again, and after a few tries the node
            // stays where it was, which up to a third of the spacing no earlier move can fold.
            // A mesh without a fold draws the same numbers as without the check.
            const std::vector<std::size_t>& cells = completes[m.nodes.size() - 1];
            for (int attempt = 0; attempt < 16; ++attempt) {
                m.nodes.back() = {x + jitter * hx * random(), y + jitter * hy * random()};
                if (std::all_of(cells.begin(), cells.end(), [&](std::size_t c) { return positive(m.cells[c]); }))
                    break;
                m.nodes.back() = {x, y};
            }
        }
    std::vector<int> loop;
    for (int i = 0; i < nx; ++i) loop.push_back(GridIndex(nx, i, 0));
    for (int j = 0; j < ny; ++j) loop.push_back(GridIndex(nx, nx, j));
    for (int i = nx; i > 0; --i) loop.push_back(GridIndex(nx, i, ny));
    for (int j = ny; j > 0; --j) loop.push_back(GridIndex(nx, 0, j));
    m.loops.push_back(loop);
    return m;
}

Problem PulledRectangle(double length, double height, int nx, int ny, double sigma, double jitter, unsigned seed) {
    Problem p;
    p.mesh = RectangleMesh(length, height, nx, ny, jitter, seed);
    std::vector<LoadRow> right, left;
    for (int j = 0; j <= ny; ++j) right.push_back({GridIndex(nx, nx, j), sigma, 0.0});
    for (int j = ny; j >= 0; --j) left.push_back({GridIndex(nx, 0, j), -sigma, 0.0});
    p.analysis.loadLines = {right, left};
    p.analysis.fixedNodes = {{GridIndex(nx, 0, 0), 3, 0.0, 0.0}, {GridIndex(nx, 0, ny), 1, 0.0, 0.0}};
    return p;
}

Problem Strip(int nx) {
    constexpr int ny = 8;
    Problem p;
    p.mesh = RectangleMesh(1.5 * nx, 12.0, nx, ny);
    std::vector<LoadRow> top;
    for (int i = nx; i >= 0; --i) top.push_back({GridIndex(nx, i, ny), 0.0, -1.0});
    p.analysis.loadLines.push_back(top);
    AnalysisSpec::Line bottom{3, {}};
    for (int i = 0; i <= nx; ++i) bottom.rows.push_back({GridIndex(nx, i, 0), 3, 0.0, 0.0});
    p.analysis.fixedLines.push_back(bottom);
    return p;
}

void CantileverDisplacement(double x, double y, double& ux, double& uy) {
    // Timoshenko's beam: P = 1000 downwards, I = 144, k = P / (6 E I).
    const double k = 1000.0 / (6.0 * 3.0e7 * 144.0);
    const double yc = y - 6.0;
    ux = k * yc * (x * (288.0 - 3.0 * x) - 2.3 * (36.0 - yc * yc));
    uy = -k * (x * (x * (144.0 - x) + 198.0) + 0.9 * yc * yc * (48.0 - x));
}

Problem Cantilever(int ny, double jitter, EndShear shear) {
    const int nx = 4 * ny;
    Problem p;
    p.mesh = RectangleMesh(48.0, 12.0, nx, ny, jitter);
    auto traction = [](double y) {
        const double yc = y - 6.0;
        return -1000.0 / (2.0 * 144.0) * (36.0 - yc * yc);
    };
    auto endY = [&p, nx](int j) { return p.mesh.nodes[static_cast<std::size_t>(GridIndex(nx, nx, j))][1]; };
    if (shear == EndShear::kLoadLine) {
        std::vector<LoadRow> end;
        for (int j = 0; j <= ny; ++j) end.push_back({GridIndex(nx, nx, j), 0.0, traction(endY(j))});
        p.analysis.loadLines.push_back(end);
    } else {
        // Per segment the traction (quadratic) times a hat function (linear) is a cubic,
        // which Simpson's rule integrates exactly.
        std::vector<double> f(static_cast<std::size_t>(ny) + 1, 0.0);
        for (int j = 0; j < ny; ++j) {
            const double y0 = endY(j), y1 = endY(j + 1), h = y1 - y0;
            const double t0 = traction(y0), tm = traction(0.5 * (y0 + y1)), t1 = traction(y1);
            f[static_cast<std::size_t>(j)] += h / 6.0 * (t0 + 2.0 * tm);
            f[static_cast<std::size_t>(j) + 1] += h / 6.0 * (2.0 * tm + t1);
        }
        // The corners too: the traction vanishes there, but not along their segments.
        for (int j = 0; j <= ny; ++j)
            p.analysis.pointLoads.push_back({GridIndex(nx, nx, j), 0.0, f[static_cast<std::size_t>(j)]});
    }
    for (int j = 0; j <= ny; ++j) {
        const int n = GridIndex(nx, 0, j);
        double ux, uy;
        CantileverDisplacement(0.0, p.mesh.nodes[static_cast<std::size_t>(n)][1], ux, uy);
        p.analysis.fixedNodes.push_back({n, 3, ux, uy});
    }
    return p;
}

double LoadLineResultant(const PlaneMesh& mesh, const std::vector<LoadRow>& rows) {
    double resultant = 0.0;
    for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
        const double h = mesh.nodes[static_cast<std::size_t>(rows[j + 1].node)][1] -
                         mesh.nodes[static_cast<std::size_t>(rows[j].node)][1];
        resultant += 0.5 * h * (rows[j].ty + rows[j + 1].ty);
    }
    return resultant;
}

Problem PlasticCantilever(int ny, double loadFactor) {
    const int nx = 8 * ny;
    const double length = 96.0, depth = 12.0, c = 0.5 * depth;
    Problem p;
    p.mesh = RectangleMesh(length, depth, nx, ny);
    p.analysis.material = "Steel Plastic 2.0e5 0.3 7.8 250";
    std::vector<LoadRow> end;
    for (int j = 0; j <= ny; ++j) {
        const int n = GridIndex(nx, nx, j);
        const double yc = p.mesh.nodes[static_cast<std::size_t>(n)][1] - c;
        end.push_back({n, 0.0, c * c - yc * yc});
    }
    const double resultant = LoadLineResultant(p.mesh, end);
    // The corners carry no traction: a plain 0 rather than -0 in the file.
    for (LoadRow& r : end)
        if (r.ty != 0.0) r.ty *= -loadFactor * kPlasticCantileverLimitLoad / resultant;
    p.analysis.loadLines.push_back(end);
    AnalysisSpec::Line clamp{3, {}};
    for (int j = ny; j >= 0; --j) clamp.rows.push_back({GridIndex(nx, 0, j), 3, 0.0, 0.0});
    p.analysis.fixedLines.push_back(clamp);
    return p;
}

Problem PlasticDisk(int nr, int nq, double pressure) {
    const double a = 1.0, b = 2.0, pi = 3.14159265358979323846, h = 0.5 * pi / nq;
    Problem p;
    PlaneMesh& m = p.mesh;
    for (int j = 0; j <= nr; ++j) {
        const double r = a + (b - a) * j / nr;
        for (int i = 0; i <= nq; ++i) {
            // The axes exactly, so that the symmetry lines hold their nodes exactly.
            const double c = i == nq ? 0.0 : std::cos(h * i), s = i == 0 ? 0.0 : std::sin(h * i);
            m.nodes.push_back({r * c, r * s});
        }
    }
    std::vector<int> loop;
    for (int j = 0; j < nr; ++j) loop.push_back(DiskIndex(nq, 0, j));
    for (int i = 0; i < nq; ++i) loop.push_back(DiskIndex(nq, i, nr));
    for (int j = nr; j > 0; --j) loop.push_back(DiskIndex(nq, nq, j));
    for (int i = nq; i > 0; --i) loop.push_back(DiskIndex(nq, i, 0));
    m.loops.push_back(loop);
    for (int j = 0; j < nr; ++j)
        for (int i = 0; i < nq; ++i) {
            const int a0 = DiskIndex(nq, i, j), b0 = DiskIndex(nq, i, j + 1);
            const int c = DiskIndex(nq, i + 1, j + 1), d = DiskIndex(nq, i + 1, j);
            if ((i + j) % 2 == 0) {
                m.cells.push_back({a0, b0, c});
                m.cells.push_back({a0, c, d});
            } else {
                m.cells.push_back({a0, b0, d});
                m.cells.push_back({b0, c, d});
            }
        }
    AnalysisSpec& an = p.analysis;
    an.material = "Steel Plastic 2.0e5 0.3 7.8 250";
    // The pressure pushes the inner edge outwards. Its nodal values, linear along each chord,
    // are raised by h / sin h so that every chord carries the force of its arc.
    const double scale = pressure * h / std::sin(h);
    std::vector<LoadRow> inner;
    for (int i = nq; i >= 0; --i) {
        const auto& n = m.nodes[static_cast<std::size_t>(DiskIndex(nq, i, 0))];
        inner.push_back({DiskIndex(nq, i, 0), scale * n[0] / a, scale * n[1] / a});
    }
    an.loadLines.push_back(inner);
    AnalysisSpec::Line bottom{2, {}};
    for (int j = 0; j <= nr; ++j) bottom.rows.push_back({DiskIndex(nq, 0, j), 2, 0.0, 0.0});
    AnalysisSpec::Line left{1, {}};
    for (int j = nr; j >= 0; --j) left.rows.push_back({DiskIndex(nq, nq, j), 1, 0.0, 0.0});
    an.fixedLines.push_back(bottom);
    an.fixedLines.push_back(left);
    return p;
}

int PlateIndex(int nq, int i, int j) { return i + (2 * nq + 1) * j; }

namespace {

// The quarter plate halfWidth x halfHeight with a hole of radius a at the corner (0, 0):
// 2 nq angular divisions, even in angle on the hole, and nr radial ones graded towards it.
// The first nq + 1 rays end on the right edge, the others on the top edge, where a ray of the
// square plate would meet them stretched to the rectangle; the symmetry conditions hold the
// two cut edges. The analysis holds no material and no load.
Problem QuarterPlateWithHole(int nq, int nr, double halfWidth, double halfHeight, double a) {
    const double pi = 3.14159265358979323846;
    const int nt = 2 * nq;
    Problem p;
    PlaneMesh& m = p.mesh;
    for (int j = 0; j <= nr; ++j) {
        // Radial grading: finer near the hole, where the stress varies fastest.
        const double s = std::pow(static_cast<double>(j) / nr, 1.6);
        for (int i = 0; i <= nt; ++i) {
            const double t = 0.5 * pi * i / nt;
            double hx = a * std::cos(t), hy = a * std::sin(t);
            double ox, oy;
            if (i <= nq) {
                ox = halfWidth;
                oy = halfHeight * std::tan(t);
            } else {
                ox = i == nt ? 0.0 : halfWidth / std::tan(t);
                oy = halfHeight;
            }
            if (i == 0) hy = oy = 0.0;
            if (i == nt) hx = ox = 0.0;
            m.nodes.push_back({hx + s * (ox - hx), hy + s * (oy - hy)});
        }
    }
    std::vector<int> loop;
    for (int j = 0; j < nr; ++j) loop.push_back(PlateIndex(nq, 0, j));
    for (int i = 0; i < nt; ++i) loop.push_back(PlateIndex(nq, i, nr));
    for (int j = nr; j > 0; --j) loop.push_back(PlateIndex(nq, nt, j));
    for (int i = nt; i > 0; --i) loop.push_back(PlateIndex(nq, i, 0));
    m.loops.push_back(loop);
    for (int j = 0; j < nr; ++j)
        for (int i = 0; i < nt; ++i) {
            const int a0 = PlateIndex(nq, i, j), b = PlateIndex(nq, i, j + 1);
            const int c = PlateIndex(nq, i + 1, j + 1), d = PlateIndex(nq, i + 1, j);
            m.cells.push_back({a0, b, c});
            m.cells.push_back({a0, c, d});
        }
    AnalysisSpec& an = p.analysis;
    AnalysisSpec::Line bottom{2, {}};
    for (int j = 0; j <= nr; ++j) bottom.rows.push_back({PlateIndex(nq, 0, j), 2, 0.0, 0.0});
    AnalysisSpec::Line left{1, {}};
    for (int j = nr; j >= 0; --j) left.rows.push_back({PlateIndex(nq, nt, j), 1, 0.0, 0.0});
    an.fixedLines.push_back(bottom);
    an.fixedLines.push_back(left);
    return p;
}

// The tension along x on the right edge of such a plate, as a load line from the bottom up.
void PullRightEdge(Problem& p, int nq, int nr, double tension) {
    std::vector<LoadRow> right;
    for (int i = 0; i <= nq; ++i) right.push_back({PlateIndex(nq, i, nr), tension, 0.0});
    p.analysis.loadLines.push_back(right);
}

}  // namespace

Problem PlateWithHole(int nq, int nr) {
    Problem p = QuarterPlateWithHole(nq, nr, 10.0, 10.0, 1.0);
    p.analysis.material = "Steel Elastic 2.0e5 0.3 7.8";
    PullRightEdge(p, nq, nr, 1.0);
    return p;
}

Problem PlasticPlate(int nq, int nr, double tension) {
    Problem p = QuarterPlateWithHole(nq, nr, 18.0, 10.0, 5.0);
    p.analysis.material = "Steel Plastic 2.0e5 0.3 7.8 250";
    PullRightEdge(p, nq, nr, tension);
    return p;
}

PlaneMesh HingedSquares(int n) {
    const PlaneMesh square = RectangleMesh(n, n, n, n);
    PlaneMesh m = square;
    for (std::size_t k = 1; k < square.nodes.size(); ++k)
        m.nodes.push_back({square.nodes[k][0] + n, square.nodes[k][1] + n});
    auto second = [n](int k) { return HingedSquaresIndex(n, k); };
    std::vector<int> loop;
    for (int k : square.loops[0]) loop.push_back(second(k));
    m.loops.push_back(loop);
    for (const auto& c : square.cells) m.cells.push_back({second(c[0]), second(c[1]), second(c[2])});
    return m;
}

namespace {

// The boundary loops of counter-clockwise cells: every edge that no cell runs the other way,
// chained with the body on the left. Where several such edges leave a node, the one that
// keeps to the sector of the body the loop arrived in goes on: the first clockwise from the
// way back. A loop that then passes a node twice is cut there into two.
std::vector<std::vector<int>> TraceLoops(const PlaneMesh& m) {
    std::vector<std::pair<int, int>> edges;
    for (const auto& c : m.cells)
        for (int k = 0; k < 3; ++k) edges.push_back({c[static_cast<std::size_t>(k)], c[static_cast<std::size_t>((k + 1) % 3)]});
    std::sort(edges.begin(), edges.end());
    std::vector<std::vector<int>> leaving(m.nodes.size());
    for (const auto& e : edges)
        if (!std::binary_search(edges.begin(), edges.end(), std::make_pair(e.second, e.first)))
            leaving[static_cast<std::size_t>(e.first)].push_back(e.second);
    auto angle = [&m](int from, int to) {
        const auto& a = m.nodes[static_cast<std::size_t>(from)];
        const auto& b = m.nodes[static_cast<std::size_t>(to)];
        return std::atan2(b[1] - a[1], b[0] - a[0]);
    };
    std::vector<std::vector<int>> loops;
    for (std::size_t start = 0; start < leaving.size(); ++start) {
        if (leaving[start].empty()) continue;
        std::vector<int> loop{static_cast<int>(start)};
        int previous = -1, at = static_cast<int>(start);
        for (;;) {
            std::vector<int>& out = leaving[static_cast<std::size_t>(at)];
            std::size_t pick = 0;
            if (previous >= 0 && out.size() > 1) {
                const double back = angle(at, previous);
                double best = 10.0;
                for (std::size_t k = 0; k < out.size(); ++k) {
                    double turn = back - angle(at, out[k]);
                    while (turn <= 0.0) turn += 2.0 * std::acos(-1.0);
                    if (turn < best) {
                        best = turn;
                        pick = k;
                    }
                }
            }
            const int next = out[pick];
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(pick));
            if (next == static_cast<int>(start) && leaving[start].empty()) break;
            previous = at;
            at = next;
            loop.push_back(at);
        }
        loops.push_back(loop);
    }
    // A node passed twice: the stretch between the two passes becomes a loop of its own.
    for (std::size_t l = 0; l < loops.size(); ++l)
        for (bool cut = true; cut;) {
            cut = false;
            std::vector<int>& loop = loops[l];
            for (std::size_t p = 0; p < loop.size() && !cut; ++p) {
                const auto q = std::find(loop.begin() + static_cast<std::ptrdiff_t>(p) + 1, loop.end(), loop[p]);
                if (q == loop.end()) continue;
                std::vector<int> inner(loop.begin() + static_cast<std::ptrdiff_t>(p), q);
                loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(p) + 1, q + 1);
                loops.push_back(std::move(inner));
                cut = true;
            }
        }
    return loops;
}

}  // namespace

PlaneMesh CutPlate(const PlateCuts& cuts) {
    const int nx = cuts.nx, ny = cuts.ny;
    auto square = [nx](int i, int j) { return static_cast<std::size_t>(i + nx * j); };
    std::vector<int> keep(static_cast<std::size_t>(nx * ny), 3);  // bit 1: below, bit 2: above the diagonal
    for (const auto& r : cuts.removed) keep[square(r[0], r[1])] = 0;
    for (const auto& h : cuts.halves) keep[square(h.i, h.j)] = h.above ? 2 : 1;
    // A grid node's key is i + (nx + 1) j; a crack's second copy adds (nx + 1)(ny + 1).
    const int grid = (nx + 1) * (ny + 1);
    // The nodes of the squares that are not whole, where a hole's edge runs.
    std::vector<char> cut(static_cast<std::size_t>(grid), 0);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            if (keep[square(i, j)] != 3)
                for (int a = 0; a < 2; ++a)
                    for (int b = 0; b < 2; ++b) cut[static_cast<std::size_t>(i + a + (nx + 1) * (j + b))] = 1;
    // A crack's mouth on the edge x = 0 or on a hole's edge is doubled with its faces.
    auto doubled = [&cuts, &cut, nx](int i, int j) {
        for (const auto& c : cuts.cracks) {
            if (j != c.j) continue;
            if (c.i0 < i && i < c.i1) return true;
            if (i == c.i0 && (i == 0 || cut[static_cast<std::size_t>(i + (nx + 1) * j)])) return true;
        }
        return false;
    };
    auto onCrack = [&cuts](int i, int j) {
        for (const auto& c : cuts.cracks)
            if (j == c.j && c.i0 <= i && i <= c.i1) return true;
        return false;
    };
    // The key of corner (i, j) of a square whose bottom edge lies on line `row`.
    auto key = [&](int i, int j, int row) { return i + (nx + 1) * j + (j == row && doubled(i, j) ? grid : 0); };
    std::vector<std::array<int, 3>> cells;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int k = keep[square(i, j)];
            if (k == 0) continue;
            const int a = key(i, j, j), b = key(i + 1, j, j), c = key(i + 1, j + 1, j), d = key(i, j + 1, j);
            if (k != 3 || !cuts.alternate || (i + j) % 2 == 0) {
                if (k & 1) cells.push_back({a, b, c});
                if (k & 2) cells.push_back({a, c, d});
            } else {
                cells.push_back({a, b, d});
                cells.push_back({b, c, d});
            }
        }
    std::vector<int> number(static_cast<std::size_t>(2 * grid), -1);
    PlaneMesh m;
    for (const auto& c : cells)
        for (int v : c) number[static_cast<std::size_t>(v)] = 0;
    for (int v = 0; v < 2 * grid; ++v) {
        if (number[static_cast<std::size_t>(v)] < 0) continue;
        number[static_cast<std::size_t>(v)] = static_cast<int>(m.nodes.size());
        const int i = (v % grid) % (nx + 1), j = (v % grid) / (nx + 1);
        double x = i * cuts.dx, y = j * cuts.dy;
        if (0 < i && i < nx && 0 < j && j < ny && !cut[static_cast<std::size_t>(v % grid)] && !onCrack(i, j)) {
            x += cuts.jitter[0] * cuts.dx * std::sin(1.7 * i + 2.3 * j);
            y += cuts.jitter[1] * cuts.dy * std::cos(2.9 * i + 1.1 * j);
        }
        m.nodes.push_back({x, y});
    }
    for (auto& c : cells) {
        for (int& v : c) v = number[static_cast<std::size_t>(v)];
        m.cells.push_back(c);
    }
    m.loops = TraceLoops(m);
    return m;
}

std::vector<int> LoopRun(const PlaneMesh& mesh, const std::function<bool(double x, double y)>& on) {
    std::vector<int> longest;
    for (const auto& loop : mesh.loops) {
        const std::size_t n = loop.size();
        auto holds = [&](std::size_t k) {
            const auto& xy = mesh.nodes[static_cast<std::size_t>(loop[k % n])];
            return on(xy[0], xy[1]);
        };
        for (std::size_t k = 0; k < n; ++k) {
            if (holds(k) || !holds(k + 1)) continue;
            std::vector<int> run;
            for (std::size_t j = k + 1; j <= k + n && holds(j); ++j) run.push_back(loop[j % n]);
            if (run.size() > longest.size()) longest = run;
        }
    }
    return longest;
}

void CutIntoFans(PlaneMesh& mesh, const std::vector<int>& face, int pieces,
                 const std::function<bool(double x, double y)>& which) {
    using Point = std::array<double, 2>;
    for (std::size_t k = 0; k + 1 < face.size(); ++k) {
        const int a = face[k], b = face[k + 1];
        const Point pa = mesh.nodes[static_cast<std::size_t>(a)], pb = mesh.nodes[static_cast<std::size_t>(b)];
        if (which && !which(0.5 * (pa[0] + pb[0]), 0.5 * (pa[1] + pb[1]))) continue;
        std::vector<int> added;
        for (int i = 1; i < pieces; ++i) {
            const double t = static_cast<double>(i) / pieces;
            added.push_back(static_cast<int>(mesh.nodes.size()));
            mesh.nodes.push_back({pa[0] + t * (pb[0] - pa[0]), pa[1] + t * (pb[1] - pa[1])});
        }
        for (auto& loop : mesh.loops)
            for (std::size_t j = 0; j < loop.size(); ++j)
                if (loop[j] == a && loop[(j + 1) % loop.size()] == b)
                    loop.insert(loop.begin() + static_cast<std::ptrdiff_t>(j) + 1, added.begin(), added.end());
        for (std::size_t c = 0; c < mesh.cells.size(); ++c) {
            const auto cell = mesh.cells[c];
            for (int r = 0; r < 3; ++r) {
                if (cell[static_cast<std::size_t>(r)] != a || cell[static_cast<std::size_t>((r + 1) % 3)] != b) continue;
                const int apex = cell[static_cast<std::size_t>((r + 2) % 3)];
                std::vector<int> chain{a};
                chain.insert(chain.end(), added.begin(), added.end());
                chain.push_back(b);
                mesh.cells[c] = {chain[0], chain[1], apex};
                for (std::size_t i = 1; i + 1 < chain.size(); ++i) mesh.cells.push_back({chain[i], chain[i + 1], apex});
                break;
            }
        }
    }
}

Problem TouchingHolePlate(bool holeFirst) {
    PlateCuts cuts;
    cuts.nx = 6;
    cuts.ny = 5;
    cuts.removed = {{1, 1}, {2, 1}, {3, 1}};
    cuts.halves = {{0, 1, true}};
    Problem p;
    p.mesh = CutPlate(cuts);
    p.analysis.material = "Plate Elastic 1000.0 0.3 1.0";
    AnalysisSpec::Line held{3, {}};
    for (int n : LoopRun(p.mesh, [](double x, double) { return x == 6.0; })) held.rows.push_back({n, 3, 0.0, 0.0});
    p.analysis.fixedLines.push_back(held);
    std::vector<LoadRow> pressed;
    for (int n : LoopRun(p.mesh, [](double x, double y) { return y == 1.0 && x <= 4.0; }))
        pressed.push_back({n, 0.0, -1.0});
    p.analysis.loadLines.push_back(pressed);
    if (holeFirst) std::reverse(p.mesh.loops.begin(), p.mesh.loops.end());
    return p;
}

Problem HeldAndPulled(const PlateCuts& cuts, bool bothSides) {
    Problem p;
    p.mesh = CutPlate(cuts);
    p.analysis.material = "Steel Elastic 2.0e5 0.3 7.8";
    double right = 0.0, top = 0.0;
    for (const auto& xy : p.mesh.nodes) {
        right = std::max(right, xy[0]);
        top = std::max(top, xy[1]);
    }
    AnalysisSpec::Line held{3, {}};
    for (int n : LoopRun(p.mesh, [right](double x, double) { return x == right; }))
        held.rows.push_back({n, 3, 0.0, 0.0});
    p.analysis.fixedLines.push_back(held);
    if (bothSides) {
        AnalysisSpec::Line left{3, {}};
        for (int n : LoopRun(p.mesh, [](double x, double) { return x == 0.0; })) left.rows.push_back({n, 3, 0.0, 0.0});
        p.analysis.fixedLines.push_back(left);
    }
    std::vector<LoadRow> pulled;
    for (int n : LoopRun(p.mesh, [top](double, double y) { return y == top; })) {
        const double x = p.mesh.nodes[static_cast<std::size_t>(n)][0];
        pulled.push_back({n, 3.0 + x, 20.0 - 2.0 * x});
    }
    p.analysis.loadLines.push_back(pulled);
    return p;
}

Problem LPlateWithTouchingHole() {
    PlateCuts cuts;
    cuts.nx = 6;
    cuts.ny = 6;
    cuts.alternate = true;
    for (int i = 3; i < 6; ++i)
        for (int j = 3; j < 6; ++j) cuts.removed.push_back({i, j});
    cuts.removed.push_back({2, 2});
    return HeldAndPulled(cuts);
}

Problem ThreeTriangularHoles() {
    PlateCuts cuts;
    cuts.nx = 6;
    cuts.ny = 4;
    // Round the node (3, 2) the upper triangles of the squares (3, 2), (2, 1) and (3, 1) go.
    cuts.halves = {{3, 2, false}, {2, 1, false}, {3, 1, false}};
    return HeldAndPulled(cuts);
}

namespace {
constexpr double kBarExx = 1.0e-3, kBarEyy = -0.4e-3, kBarGxy = 0.6e-3;
constexpr double kBarE = 2.0e5, kBarNu = 0.3;
}  // namespace

void ConstantStrainDisplacement(double x, double y, double& ux, double& uy) {
    ux = kBarExx * x + 0.5 * kBarGxy * y;
    uy = 0.5 * kBarGxy * x + kBarEyy * y;
}

Problem ConstantStrainBar(double aspect, double degrees, double jitter, unsigned seed, double grade, int nx, int ny) {
    constexpr double length = 20.0;
    const double height = length / nx / aspect * ny;
    Problem p;
    p.mesh = RectangleMesh(length, height, nx, ny, jitter, seed);
    if (grade != 1.0) {
        // Each row maps onto its graded place, a jittered node keeping its share of its row.
        std::vector<double> top(ny + 1, 0.0);
        for (int j = 0; j < ny; ++j)
            top[static_cast<std::size_t>(j) + 1] = top[static_cast<std::size_t>(j)] + std::pow(grade, j);
        for (auto& xy : p.mesh.nodes) {
            const double row = std::clamp(xy[1] / height * ny, 0.0, static_cast<double>(ny));
            const int j = std::min(static_cast<int>(row), ny - 1);
            const double lower = top[static_cast<std::size_t>(j)], upper = top[static_cast<std::size_t>(j) + 1];
            xy[1] = height * (lower + (row - j) * (upper - lower)) / top[static_cast<std::size_t>(ny)];
        }
    }
    const double a = degrees * std::acos(-1.0) / 180.0, c = std::cos(a), s = std::sin(a);
    for (auto& xy : p.mesh.nodes) xy = {c * xy[0] - s * xy[1], s * xy[0] + c * xy[1]};

    const double k = kBarE / (1.0 - kBarNu * kBarNu);
    const double sxx = k * (kBarExx + kBarNu * kBarEyy), syy = k * (kBarEyy + kBarNu * kBarExx);
    const double sxy = kBarE / (2.0 * (1.0 + kBarNu)) * kBarGxy;
    // One load line a side, in loop order; the outward normal of the unturned side (nx0, ny0).
    auto side = [&](std::vector<int> nodes, double nx0, double ny0) {
        const double n0 = c * nx0 - s * ny0, n1 = s * nx0 + c * ny0;
        std::vector<LoadRow> rows;
        for (int node : nodes) rows.push_back({node, sxx * n0 + sxy * n1, sxy * n0 + syy * n1});
        p.analysis.loadLines.push_back(rows);
    };
    std::vector<int> bottom, right, top;
    for (int i = 0; i <= nx; ++i) bottom.push_back(GridIndex(nx, i, 0));
    for (int j = 0; j <= ny; ++j) right.push_back(GridIndex(nx, nx, j));
    for (int i = nx; i >= 0; --i) top.push_back(GridIndex(nx, i, ny));
    side(bottom, 0.0, -1.0);
    side(right, 1.0, 0.0);
    side(top, 0.0, 1.0);
    AnalysisSpec::Line left{3, {}};
    for (int j = ny; j >= 0; --j) {
        const int node = GridIndex(nx, 0, j);
        double ux = 0.0, uy = 0.0;
        ConstantStrainDisplacement(p.mesh.nodes[static_cast<std::size_t>(node)][0],
                                   p.mesh.nodes[static_cast<std::size_t>(node)][1], ux, uy);
        left.rows.push_back({node, 3, ux, uy});
    }
    p.analysis.fixedLines.push_back(left);
    p.analysis.material = "Steel Elastic 2.0e5 0.3 1.0";
    return p;
}

namespace {

// A plate of nx x ny squares, length x height, in RectangleMesh's checkerboard, with a cut of
// no width along the grid row `row` from node i0 to node i1 (CutPlate; i0 = 0: an edge crack,
// its mouth doubled too). Held along the bottom, pulled along the top.
Problem CutAlongARow(double length, double height, int nx, int ny, int row, int i0, int i1) {
    PlateCuts cuts;
    cuts.nx = nx;
    cuts.ny = ny;
    cuts.dx = length / nx;
    cuts.dy = height / ny;
    cuts.alternate = true;
    cuts.cracks = {{row, i0, i1}};
    Problem p;
    p.mesh = CutPlate(cuts);
    AnalysisSpec::Line bottom{3, {}};
    for (int i = 0; i <= nx; ++i) bottom.rows.push_back({GridIndex(nx, i, 0), 3, 0.0, 0.0});
    p.analysis.fixedLines.push_back(bottom);
    std::vector<LoadRow> top;
    for (int i = nx; i >= 0; --i) top.push_back({GridIndex(nx, i, ny), 0.0, 1.0});
    p.analysis.loadLines.push_back(top);
    p.analysis.material = "Steel Elastic 1000 0.3 1.0";
    return p;
}

}  // namespace

Problem EdgeCrackedSquare(int n) { return CutAlongARow(2.0, 2.0, n, n, n / 2, 0, n / 2); }

Problem SlitPlate(int perUnit) {
    return CutAlongARow(4.0, 2.0, 4 * perUnit, 2 * perUnit, perUnit, perUnit, 3 * perUnit);
}

namespace {

// Prescribed line of both directions at zero along the bottom y = 0, and the material of the
// cracked plates.
void HeldAlongTheBottom(Problem& p) {
    AnalysisSpec::Line held{3, {}};
    for (int n : LoopRun(p.mesh, [](double, double y) { return y == 0.0; })) held.rows.push_back({n, 3, 0.0, 0.0});
    p.analysis = AnalysisSpec();
    p.analysis.material = "Soft Elastic 1000 0.3 1.0";
    p.analysis.fixedLines = {held};
}

// The traction ty = 1 along the top y = top, in loop order.
std::vector<LoadRow> PulledAlongTheTop(const PlaneMesh& mesh, double top) {
    std::vector<LoadRow> rows;
    for (int n : LoopRun(mesh, [top](double, double y) { return y == top; })) rows.push_back({n, 0.0, 1.0});
    return rows;
}

// A pressure of 1 on each face of a crack, square to it into the face's material, which lies
// to the left of the face's way along the loop: one load line a face, in loop order.
std::vector<std::vector<LoadRow>> PressureOnFaces(const PlaneMesh& mesh, const std::array<std::vector<int>, 2>& faces) {
    std::vector<std::vector<LoadRow>> lines;
    for (const std::vector<int>& face : faces) {
        const auto& a = mesh.nodes[static_cast<std::size_t>(face.front())];
        const auto& b = mesh.nodes[static_cast<std::size_t>(face.back())];
        const double dx = b[0] - a[0], dy = b[1] - a[1], length = std::hypot(dx, dy);
        std::vector<LoadRow> rows;
        // + 0.0: a face along x has no x component, not -0.
        for (int node : face) rows.push_back({node, -dy / length + 0.0, dx / length + 0.0});
        lines.push_back(rows);
    }
    return lines;
}

// Held along the bottom (HeldAlongTheBottom), then pulled along the top or, unless `pulled`,
// pressed on the faces of the crack from a to b (PressureOnFaces; the face from a to b alone
// when `oneFace`).
void PulledOrPressed(Problem& p, bool pulled, std::array<double, 2> a, std::array<double, 2> b, bool oneFace = false) {
    HeldAlongTheBottom(p);
    if (pulled) {
        p.analysis.loadLines = {PulledAlongTheTop(p.mesh, 2.0)};
        return;
    }
    p.analysis.loadLines = PressureOnFaces(p.mesh, CrackFacesAlong(p.mesh, a, b));
    if (oneFace) p.analysis.loadLines.resize(1);
}

// The square [0, 2]^2 of n x n squares in RectangleMesh's checkerboard, to be cut.
PlateCuts CutSquare(int n) {
    PlateCuts cuts;
    cuts.nx = cuts.ny = n;
    cuts.dx = cuts.dy = 2.0 / n;
    cuts.alternate = true;
    return cuts;
}

}  // namespace

std::array<std::vector<int>, 2> CrackFacesAlong(const PlaneMesh& mesh, std::array<double, 2> a,
                                                std::array<double, 2> b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1], length = std::hypot(dx, dy);
    auto on = [&](int node) {
        const auto& p = mesh.nodes[static_cast<std::size_t>(node)];
        const double t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (length * length);
        const double off = std::fabs((p[0] - a[0]) * dy - (p[1] - a[1]) * dx) / length;
        return off <= 1e-9 * length && t >= -1e-9 && t <= 1.0 + 1e-9;
    };
    auto at = [&](int node, const std::array<double, 2>& q) {
        const auto& p = mesh.nodes[static_cast<std::size_t>(node)];
        return std::hypot(p[0] - q[0], p[1] - q[1]) <= 1e-9 * length;
    };
    for (const auto& loop : mesh.loops) {
        const std::size_t n = loop.size();
        // The stretch along the segment: from a member on it whose predecessor is not (or,
        // when the whole loop lies on it, from the member at a) on round the loop.
        std::size_t start = n;
        for (std::size_t k = 0; k < n && start == n; ++k)
            if (on(loop[k]) && !on(loop[(k + n - 1) % n])) start = k;
        const bool whole = start == n;
        if (whole)
            for (std::size_t k = 0; k < n && start == n; ++k)
                if (at(loop[k], a)) start = k;
        if (start == n) continue;
        std::vector<int> run;
        for (std::size_t j = start; j < start + n && on(loop[j % n]); ++j) run.push_back(loop[j % n]);
        if (whole) run.push_back(loop[start]);
        if (run.size() < 3 || !at(run.front(), a)) continue;
        const auto tip = std::find_if(run.begin(), run.end(), [&](int node) { return at(node, b); });
        if (tip == run.end()) continue;
        return {std::vector<int>(run.begin(), tip + 1), std::vector<int>(tip, run.end())};
    }
    return {};
}

Problem EdgeCrackTo(int n, double mouthY, std::array<double, 2> tip, bool pulled) {
    Problem p;
    p.mesh = EdgeCrackedSquare(n).mesh;
    const double tx = tip[0], ty = tip[1];
    for (auto& xy : p.mesh.nodes) {
        const double x = xy[0] <= 1.0 ? xy[0] * tx : tx + (xy[0] - 1.0) * (2.0 - tx);
        const double c = x < tx ? mouthY + (ty - mouthY) * (x / tx) : ty;  // the crack's row at x
        xy = {x, xy[1] <= 1.0 ? xy[1] * c : c + (xy[1] - 1.0) * (2.0 - c)};
    }
    PulledOrPressed(p, pulled, {0.0, mouthY}, tip);
    return p;
}

Problem CentreCrack(int n, bool pulled) {
    PlateCuts cuts = CutSquare(n);
    cuts.cracks = {{n / 2, n / 4, 3 * n / 4}};
    Problem p;
    p.mesh = CutPlate(cuts);
    PulledOrPressed(p, pulled, {0.5, 1.0}, {1.5, 1.0});
    return p;
}

namespace {
constexpr double kPatchSxx = 1.0, kPatchSyy = 0.5, kPatchSxy = 0.25;
constexpr double kPatchE = 1000.0, kPatchNu = 0.3;
}  // namespace

void UniformStressDisplacement(double x, double y, double& ux, double& uy) {
    const double exx = (kPatchSxx - kPatchNu * kPatchSyy) / kPatchE;
    const double eyy = (kPatchSyy - kPatchNu * kPatchSxx) / kPatchE;
    const double gxy = 2.0 * (1.0 + kPatchNu) * kPatchSxy / kPatchE;
    ux = exx * x + 0.5 * gxy * y;
    uy = 0.5 * gxy * x + eyy * y;
}

Problem UniformStressSquare(int n) {
    Problem p;
    p.mesh = RectangleMesh(2.0, 2.0, n, n);
    p.analysis.material = "Patch Elastic 1000 0.3 1.0";
    AnalysisSpec::Line left{3, {}};
    for (int node : LoopRun(p.mesh, [](double x, double) { return x == 0.0; })) {
        const auto& xy = p.mesh.nodes[static_cast<std::size_t>(node)];
        double ux = 0.0, uy = 0.0;
        UniformStressDisplacement(xy[0], xy[1], ux, uy);
        left.rows.push_back({node, 3, ux, uy});
    }
    p.analysis.fixedLines = {left};
    // The traction of the stress on each of the other sides, its outward normal (nx, ny).
    auto side = [&p](const std::function<bool(double, double)>& on, double nx, double ny) {
        std::vector<LoadRow> rows;
        for (int node : LoopRun(p.mesh, on))
            rows.push_back({node, kPatchSxx * nx + kPatchSxy * ny, kPatchSxy * nx + kPatchSyy * ny});
        p.analysis.loadLines.push_back(rows);
    };
    side([](double, double y) { return y == 0.0; }, 0.0, -1.0);
    side([](double x, double) { return x == 2.0; }, 1.0, 0.0);
    side([](double, double y) { return y == 2.0; }, 0.0, 1.0);
    return p;
}

Problem InclinedEdgeCrack(int n, bool pulled) {
    Problem p;
    p.mesh = EdgeCrackedSquare(n).mesh;
    for (auto& xy : p.mesh.nodes) {
        const double x = xy[0], y = xy[1], c = 0.5 + 0.5 * x;  // the crack's line at x
        xy[1] = y <= 1.0 ? y * c : c + (y - 1.0) * (2.0 - c);
    }
    // Along the loop the upper face comes first (the loop runs down the left edge to the
    // mouth); a pressure pushes each face into its material, square to the crack.
    PulledOrPressed(p, pulled, {0.0, 0.5}, {1.0, 1.0});
    return p;
}

Problem CrackFromAHole(int n, bool pulled) {
    PlateCuts cuts = CutSquare(n);
    const int e = n / 8;  // squares in an eighth of the side
    for (int i = e; i < 3 * e; ++i)
        for (int j = 3 * e; j < 5 * e; ++j) cuts.removed.push_back({i, j});
    cuts.cracks = {{4 * e, 3 * e, 5 * e}};
    Problem p;
    p.mesh = CutPlate(cuts);
    // The hole's loop runs clockwise, down its right edge to the mouth and along the upper
    // face first; a pressure pushes that face up into its material.
    PulledOrPressed(p, pulled, {0.75, 1.0}, {1.25, 1.0}, true);
    return p;
}

bool RefinedAround(PlaneMesh& mesh, double spacing, int rounds, const ListedNodes& listed, std::string& error) {
    quarn::RefineMeshFile in;
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i)
        in.nodes.push_back({static_cast<int>(i + 1), mesh.nodes[i][0], mesh.nodes[i][1], spacing});
    for (std::size_t l = 0; l < mesh.loops.size(); ++l) {
        in.loops.push_back({static_cast<int>(l + 1), {}});
        for (std::size_t j = 0; j < mesh.loops[l].size(); ++j)
            in.loops.back().members.push_back({static_cast<int>(j + 1), mesh.loops[l][j] + 1});
    }
    for (std::size_t c = 0; c < mesh.cells.size(); ++c)
        in.cells.push_back({static_cast<int>(c + 1), {mesh.cells[c][0] + 1, mesh.cells[c][1] + 1, mesh.cells[c][2] + 1}});
    for (int round = 0; round < rounds; ++round) {
        std::vector<quarn::refine::ListedNode> list;
        for (int n : listed(mesh, round)) list.push_back({n + 1, 0.5});
        quarn::RefineMeshFile out;
        if (!quarn::refine::Refine(in, list, out, error)) return false;
        in = out;
        mesh.nodes.clear();
        for (const auto& n : in.nodes) mesh.nodes.push_back({n.x, n.y});
        mesh.loops.clear();
        for (const auto& l : in.loops) {
            mesh.loops.emplace_back();
            for (const auto& m : l.members) mesh.loops.back().push_back(m.node - 1);
        }
        mesh.cells.clear();
        for (const auto& c : in.cells) mesh.cells.push_back({c.vertices[0] - 1, c.vertices[1] - 1, c.vertices[2] - 1});
        // Cells of one material stay so; the refiner keeps no materials.
        mesh.cellMaterials.clear();
    }
    return true;
}

namespace {

using Point = std::array<double, 2>;

// The crack of a CrackModel as a polyline: its vertices on the grid row y = 1 (their x) and
// where they are drawn, from the mouth (or the left tip) to the tip.
struct CrackLine {
    std::vector<double> grid;
    std::vector<Point> drawn;
};

CrackLine CrackLineOf(const CrackModel& m) {
    const double a = m.degrees * std::acos(-1.0) / 180.0, c = std::cos(a), s = std::sin(a);
    switch (m.shape) {
    case CrackModel::Shape::kEdge:
        return {{0.0, 1.0}, {{0.0, 1.0 - 0.5 * s}, {c, 1.0 + 0.5 * s}}};
    case CrackModel::Shape::kCentre:
        return {{0.5, 1.5}, {{1.0 - 0.5 * c, 1.0 - 0.5 * s}, {1.0 + 0.5 * c, 1.0 + 0.5 * s}}};
    case CrackModel::Shape::kKinked:
        return {{0.0, 0.5, 1.0}, {{0.0, 1.0}, {0.5, 1.0}, {0.5 + 0.5 * c, 1.0 + 0.5 * s}}};
    case CrackModel::Shape::kSquareHole:
    case CrackModel::Shape::kRoundHole:
        break;
    }
    return {{0.75, 1.25}, {{0.75, 1.0}, {0.75 + 0.5 * c, 1.0 + 0.5 * s}}};
}

// Linear interpolation through (xs[k], ys[k]), held constant beyond the ends; a knot exactly.
double Through(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
    if (x <= xs.front()) return ys.front();
    for (std::size_t k = 1; k < xs.size(); ++k) {
        if (x == xs[k]) return ys[k];
        if (x < xs[k]) return ys[k - 1] + (x - xs[k - 1]) * (ys[k] - ys[k - 1]) / (xs[k] - xs[k - 1]);
    }
    return ys.back();
}

// Where the plate's grid point (x, y) of [0, 2]^2 is drawn. Round a round hole the square
// hole's edge goes first onto the circle, and the cells out to twice the hole's half-width
// follow in part (the grid row of the crack, which runs from the hole's centre, stays where it
// is). Then the columns of the crack's vertices move to where they are drawn, the rest in
// between in proportion, and each column's nodes move along it so that the row y = 1 runs
// along the crack (straight on past its ends); the plate's edges stay where they are.
Point DrawnAt(const CrackModel& m, const CrackLine& line, double x, double y) {
    if (m.shape == CrackModel::Shape::kRoundHole) {
        const double ox = x - 0.5, oy = y - 1.0;
        const double square = std::max(std::fabs(ox), std::fabs(oy)), radius = std::hypot(ox, oy);
        if (square > 0.0 && square < 0.5) {
            const double t = std::min(1.0, (0.5 - square) / 0.25);
            const double f = 1.0 + t * (square / radius - 1.0);
            x = 0.5 + f * ox;
            y = 1.0 + f * oy;
        }
    }
    std::vector<double> gx{0.0}, dx{0.0}, cx, cy;
    for (std::size_t k = 0; k < line.grid.size(); ++k) {
        if (line.grid[k] > gx.back()) {
            gx.push_back(line.grid[k]);
            dx.push_back(line.drawn[k][0]);
        }
        cx.push_back(line.drawn[k][0]);
        cy.push_back(line.drawn[k][1]);
    }
    gx.push_back(2.0);
    dx.push_back(2.0);
    const double px = x == 2.0 ? 2.0 : Through(gx, dx, x);
    const double row = Through(cx, cy, px);
    if (y == 1.0) return {px, row};
    if (y < 1.0) return {px, y * row};
    return {px, y < 2.0 ? row + (y - 1.0) * (2.0 - row) : 2.0};
}

// The loop members at `at` (a crack's end: a tip once, a mouth twice).
std::vector<std::pair<std::size_t, std::size_t>> MembersAt(const PlaneMesh& mesh, const Point& at) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t l = 0; l < mesh.loops.size(); ++l)
        for (std::size_t j = 0; j < mesh.loops[l].size(); ++j)
            if (mesh.nodes[static_cast<std::size_t>(mesh.loops[l][j])] == at) found.push_back({l, j});
    return found;
}

bool InPart(const CrackLine& line, const Point& p, CrackModel::Part part) {
    if (part == CrackModel::Part::kWhole) return true;
    double length = 0.0;
    for (std::size_t k = 1; k < line.drawn.size(); ++k)
        length += std::hypot(line.drawn[k][0] - line.drawn[k - 1][0], line.drawn[k][1] - line.drawn[k - 1][1]);
    const Point& tip = line.drawn.back();
    const bool nearTip = std::hypot(p[0] - tip[0], p[1] - tip[1]) < 0.5 * length;
    return nearTip == (part == CrackModel::Part::kTipHalf);
}

// Cuts every segment of `face` whose middle lies in `part` into fans (CutIntoFans).
void FanAlong(PlaneMesh& mesh, const std::vector<int>& face, int pieces, const CrackLine& line,
              CrackModel::Part part) {
    CutIntoFans(mesh, face, pieces, [&](double x, double y) { return InPart(line, {x, y}, part); });
}

}  // namespace

std::array<std::vector<int>, 2> CrackedPlateFaces(const PlaneMesh& mesh, const CrackModel& model) {
    const CrackLine line = CrackLineOf(model);
    const bool centre = model.shape == CrackModel::Shape::kCentre;
    const Point start = DrawnAt(model, line, line.grid.front(), 1.0);
    const Point tip = DrawnAt(model, line, line.grid.back(), 1.0);
    auto isEnd = [&](int node) {
        const Point& p = mesh.nodes[static_cast<std::size_t>(node)];
        return p == start || p == tip;
    };
    std::array<std::vector<int>, 2> faces;
    std::vector<std::pair<std::size_t, std::size_t>> tips = MembersAt(mesh, tip);
    if (centre) {
        const auto more = MembersAt(mesh, start);
        tips.insert(tips.end(), more.begin(), more.end());
    }
    const double ux = tip[0] - start[0], uy = tip[1] - start[1];
    for (const auto& [l, j] : tips) {
        const std::vector<int>& loop = mesh.loops[l];
        const std::size_t n = loop.size();
        for (const int step : {1, -1}) {
            std::vector<int> face{loop[j]};
            for (std::size_t k = 1; k < n; ++k) {
                face.push_back(loop[(j + n + static_cast<std::size_t>(step) * k) % n]);
                if (isEnd(face.back())) break;
            }
            if (step < 0) std::reverse(face.begin(), face.end());
            // The material lies on the left of the way along the loop.
            const Point& a = mesh.nodes[static_cast<std::size_t>(face.front())];
            const Point& b = mesh.nodes[static_cast<std::size_t>(face.back())];
            const bool upper = (b[0] - a[0]) * ux + (b[1] - a[1]) * uy > 0.0;
            faces[upper ? 0 : 1] = face;
        }
    }
    return faces;
}

Problem CrackedPlate(const CrackModel& model) {
    const CrackLine line = CrackLineOf(model);
    const int n = model.n;
    auto column = [n](double x) { return static_cast<int>(std::lround(x * n / 2.0)); };
    PlateCuts cuts;
    cuts.nx = cuts.ny = n;
    cuts.dx = cuts.dy = 2.0 / n;
    cuts.alternate = true;
    if (model.shape == CrackModel::Shape::kSquareHole || model.shape == CrackModel::Shape::kRoundHole) {
        const int e = n / 8;
        for (int i = e; i < 3 * e; ++i)
            for (int j = 3 * e; j < 5 * e; ++j) cuts.removed.push_back({i, j});
    }
    cuts.cracks = {{n / 2, column(line.grid.front()), column(line.grid.back())}};
    Problem p;
    p.mesh = CutPlate(cuts);
    for (auto& xy : p.mesh.nodes) xy = DrawnAt(model, line, xy[0], xy[1]);

    const Point tip = DrawnAt(model, line, line.grid.back(), 1.0);
    auto tipOf = [&](const PlaneMesh& mesh, int node) {
        const Point& q = mesh.nodes[static_cast<std::size_t>(node)];
        return q == tip || (model.shape == CrackModel::Shape::kCentre && q == DrawnAt(model, line, line.grid.front(), 1.0));
    };
    for (int f = 0; f < 2; ++f) {
        const CrackModel::Split& split = model.faces[static_cast<std::size_t>(f)];
        if (split.rounds < 1) continue;
        const auto faceListed = [&](const PlaneMesh& mesh, int) {
            std::vector<int> listed;
            const std::array<std::vector<int>, 2> faces = CrackedPlateFaces(mesh, model);
            for (int node : faces[static_cast<std::size_t>(f)])
                if (!tipOf(mesh, node) && InPart(line, mesh.nodes[static_cast<std::size_t>(node)], split.part))
                    listed.push_back(node);
            return listed;
        };
        // A refiner that stops leaves the mesh of the rounds it made, said on the console.
        std::string error;
        if (!RefinedAround(p.mesh, 2.0 / n, split.rounds, faceListed, error)) std::fprintf(stderr, "refine: %s\n", error.c_str());
    }
    for (int f = 0; f < 2; ++f) {
        const CrackModel::Split& split = model.faces[static_cast<std::size_t>(f)];
        if (split.fan > 1)
            FanAlong(p.mesh, CrackedPlateFaces(p.mesh, model)[static_cast<std::size_t>(f)], split.fan, line, split.part);
    }

    HeldAlongTheBottom(p);
    if (model.pulled) {
        p.analysis.loadLines = {PulledAlongTheTop(p.mesh, 2.0)};
        return p;
    }
    // A pressure pushes each face into its material, on the left of the way along the loop:
    // one load line for each straight piece, from one vertex of the crack to the next.
    std::vector<Point> corners;
    for (std::size_t k = 0; k < line.grid.size(); ++k) corners.push_back(DrawnAt(model, line, line.grid[k], 1.0));
    for (const std::vector<int>& face : CrackedPlateFaces(p.mesh, model)) {
        std::vector<int> piece{face.front()};
        for (std::size_t k = 1; k < face.size(); ++k) {
            piece.push_back(face[k]);
            const Point& q = p.mesh.nodes[static_cast<std::size_t>(face[k])];
            if (k + 1 < face.size() && std::find(corners.begin(), corners.end(), q) == corners.end()) continue;
            const Point& a = p.mesh.nodes[static_cast<std::size_t>(piece.front())];
            const double ex = q[0] - a[0], ey = q[1] - a[1], length = std::hypot(ex, ey);
            std::vector<LoadRow> rows;
            for (int node : piece) rows.push_back({node, -ey / length, ex / length});
            p.analysis.loadLines.push_back(rows);
            piece = {face[k]};
        }
    }
    return p;
}

bool WriteProblem(const Problem& p, const std::string& base) {
    std::ofstream tem(base + ".tem"), in(base + ".in");
    tem << p.mesh.TemText();
    in << p.analysis.InText();
    return static_cast<bool>(tem) && static_cast<bool>(in);
}

}  // namespace quarn_gen
