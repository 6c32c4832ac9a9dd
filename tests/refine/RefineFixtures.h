// Block meshes for the refiner's tests, built from the test generators' plane meshes.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/RefineMeshFile.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

namespace quarn_test {

// The block mesh of a plane mesh with the spacing the kernel gives a node:
// sqrt(2 x nodal area / number of cells at the node), the nodal area a third of its cells'.
inline quarn::RefineMeshFile BlockMesh(const quarn_gen::PlaneMesh& m) {
    quarn::RefineMeshFile f;
    std::vector<double> area(m.nodes.size(), 0.0);
    std::vector<int> cellsAt(m.nodes.size(), 0);
    for (std::size_t k = 0; k < m.cells.size(); ++k) {
        const auto& c = m.cells[k];
        const auto& p0 = m.nodes[static_cast<std::size_t>(c[0])];
        const auto& p1 = m.nodes[static_cast<std::size_t>(c[1])];
        const auto& p2 = m.nodes[static_cast<std::size_t>(c[2])];
        const double a = 0.5 * ((p2[1] - p0[1]) * (p1[0] - p0[0]) - (p1[1] - p0[1]) * (p2[0] - p0[0]));
        for (int v : c) {
            area[static_cast<std::size_t>(v)] += a / 3.0;
            ++cellsAt[static_cast<std::size_t>(v)];
        }
        f.cells.push_back({static_cast<int>(k + 1), {c[0] + 1, c[1] + 1, c[2] + 1}});
    }
    for (std::size_t i = 0; i < m.nodes.size(); ++i)
        f.nodes.push_back({static_cast<int>(i + 1), m.nodes[i][0], m.nodes[i][1],
                           std::sqrt(2.0 * area[i] / cellsAt[i])});
    for (std::size_t l = 0; l < m.loops.size(); ++l) {
        quarn::RefineMeshFile::LoopRecord r;
        r.number = static_cast<int>(l + 1);
        for (std::size_t j = 0; j < m.loops[l].size(); ++j) r.members.push_back({static_cast<int>(j + 1), m.loops[l][j] + 1});
        f.loops.push_back(r);
    }
    return f;
}

// The nodes, loops and cells of a text mesh file whose nodes are numbered 1..N in order.
inline quarn_gen::PlaneMesh TemMesh(const std::string& text) {
    const std::vector<std::string> t = quarn_test::Tokens(text);
    std::size_t at = 0;
    auto integer = [&] { return std::stoi(t.at(at++)); };
    auto real = [&] { return std::stod(t.at(at++)); };
    quarn_gen::PlaneMesh m;
    const int nodes = integer(), loops = integer(), cells = integer();
    for (int i = 0; i < nodes; ++i) {
        integer();
        const double x = real();
        m.nodes.push_back({x, real()});
    }
    for (int l = 0; l < loops; ++l) {
        integer();
        std::vector<int> loop(static_cast<std::size_t>(integer()));
        for (int& v : loop) {
            integer();
            v = integer() - 1;
        }
        m.loops.push_back(loop);
    }
    for (int k = 0; k < cells; ++k) {
        integer();
        const int a = integer() - 1, b = integer() - 1;
        m.cells.push_back({a, b, integer() - 1});
    }
    return m;
}

// A 3 x 3 square with the middle square cut out: an outer loop counter-clockwise and a hole
// loop clockwise, each with the domain on its left.
inline quarn_gen::PlaneMesh SquareWithHole() {
    quarn_gen::PlaneMesh m = quarn_gen::RectangleMesh(3.0, 3.0, 3, 3);
    const int a = quarn_gen::GridIndex(3, 1, 1), b = quarn_gen::GridIndex(3, 2, 1);
    const int c = quarn_gen::GridIndex(3, 2, 2), d = quarn_gen::GridIndex(3, 1, 2);
    std::vector<std::array<int, 3>> kept;
    for (const auto& cell : m.cells) {
        int inside = 0;
        for (int v : cell) inside += (v == a || v == b || v == c || v == d);
        if (inside < 3) kept.push_back(cell);
    }
    m.cells = kept;
    m.loops.push_back({a, d, c, b});
    return m;
}

// A refinement list as the estimator writes it: count, entries, the three summary lines.
struct Listed {
    int node;
    std::string factor;
};
inline std::string AdpText(const std::vector<Listed>& list) {
    std::string s = std::to_string(list.size()) + "\n";
    for (const Listed& e : list) s += std::to_string(e.node) + " " + e.factor + "\n";
    s += "Global Energy in Block:   1.00000E+00\nGlobal Error in Block:   1.00000E-01\n"
         "Error Ratio in Block:   1.00000E-01\n";
    return s;
}

inline double CellArea(const quarn::RefineMeshFile& m, const quarn::RefineMeshFile::CellRecord& c) {
    const auto& p0 = m.nodes[static_cast<std::size_t>(c.vertices[0] - 1)];
    const auto& p1 = m.nodes[static_cast<std::size_t>(c.vertices[1] - 1)];
    const auto& p2 = m.nodes[static_cast<std::size_t>(c.vertices[2] - 1)];
    return 0.5 * ((p2.y - p0.y) * (p1.x - p0.x) - (p1.y - p0.y) * (p2.x - p0.x));
}

}  // namespace quarn_test
