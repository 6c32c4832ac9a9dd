// A background triangle of the viewer's loaded step, its vertices in the document's nodes.
#pragma once

namespace quarn::post {

class Node;

class Cell {
public:
    Cell() = default;
    virtual ~Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;

    // area = half the cross product of the edges from vertex 0: positive counter-clockwise.
    void ComputeArea();
    // (x, y) in the triangle or on its edges. Only a counter-clockwise cell of non-zero area
    // holds points; a weight that is not a number counts as negative.
    bool Contains(double x, double y) const;
    // The nodal values at (x, y) by area coordinates into `out` (position, motion, strain,
    // stress; block, phase and material from the cell). False, `out` untouched, when the
    // cell does not contain the point.
    bool Interpolate(double x, double y, Node& out) const;

    int number = 0;
    int block = 0;
    int phase = 0;
    int material = 0;
    Node* vertices[3] = {nullptr, nullptr, nullptr};  // not owned: the document's nodes
    double area = 0.0;

private:
    // Twice the areas of the sub-triangles opposite each vertex; false at the first
    // negative one (or one that is not a number).
    bool Weights(double x, double y, double w[3]) const;
};

}  // namespace quarn::post
