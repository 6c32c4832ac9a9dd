// A background triangle of the solver's model.
#pragma once

namespace quarn {

class Node;
class EdgeDomain;

class Cell {
public:
    Cell() = default;
    virtual ~Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;

    // Stores and returns the signed area: positive for counter-clockwise vertices.
    double ComputeArea();
    double Area() { return ComputeArea(); }

    // Vertex 0 for 0, vertex 1 for 1, vertex 2 for any other value.
    Node* GetNode(int i) const { return i == 0 ? vertices[0] : i == 1 ? vertices[1] : vertices[2]; }

    int number = -1;
    int block = 0;
    int phase = 0;
    int material = 0;
    Node* vertices[3] = {nullptr, nullptr, nullptr};
    Cell* neighbours[3] = {nullptr, nullptr, nullptr};
    EdgeDomain* edges[3] = {nullptr, nullptr, nullptr};
    double area = 0.0;
    double exx = 0.0, eyy = 0.0, gxy = 0.0;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
};

}  // namespace quarn
