// The smoothing domain of one triangle edge: a third of each triangle that shares the edge
// (of its one triangle on the boundary). Over it the strain is the area-weighted mean of
// the triangles' constant strains.
#pragma once

#include <vector>

namespace quarn {

class Cell;
class Matrix;
class Node;

// An integration point on the boundary of an edge domain: its place, the cell whose
// interpolation nodes it takes, the smoothing weights (the outward normal's components times
// the point's share of the side length, over the domain area) and whether it lies on the
// body's boundary.
struct BoundaryPoint {
    double x = 0.0, y = 0.0;
    int cell = 0;
    double wx = 0.0, wy = 0.0;
    int flag = 0;
};

class EdgeDomain {
public:
    EdgeDomain() = default;
    virtual ~EdgeDomain() = default;

    void SetStartNode(Node* n) { startNode_ = n; }
    Node* GetStartNode() const { return startNode_; }
    void SetEndNode(Node* n) { endNode_ = n; }
    Node* GetEndNode() const { return endNode_; }
    void SetFirstCell(Cell* c) { firstCell_ = c; }
    Cell* GetFirstCell() const { return firstCell_; }
    void SetSecondCell(Cell* c) { secondCell_ = c; }
    Cell* GetSecondCell() const { return secondCell_; }

    // 4 with a second cell, else 3.
    int GetNodeCount() const { return secondCell_ ? 4 : 3; }
    // Model numbers of the first cell's vertices in their order and, with a second cell,
    // its vertex off the edge; returns 3 or 4.
    int GetDomainNodes(int nodes[4]) const;

    // K = B^T D B x area (2n x 2n, sized by the caller) of the smoothed strain matrix B;
    // writes the domain nodes and stores the area.
    void SmoothedStiffness(const Matrix& d, int nodes[4], Matrix& k);
    // Strain = B u of the domain nodes' displacements, stress = D strain; both set.
    void SmoothedStrainStress(const Matrix& d);
    void ComputeStrainStress(const Matrix& d) { SmoothedStrainStress(d); }
    // |1/2 (sxx exx + syy eyy + sxy gxy)|: the energy density of the domain.
    double Energy() const;

    // The smoothed derivatives' numerators: per domain node the x and y derivatives of the
    // cells' shape functions times a third of each cell's area, summed; returns the domain
    // area (a third of the cells' areas). Dividing by the area gives the smoothed B.
    double DerivativeSums(double bx[4], double by[4]) const;

    // Gauss points of the domain's closed boundary, k a side (1 or 2; any other k is 2),
    // c1 and c2 being the cells' centroids: sides c1-E, S-c1, c2-S, E-c2 with an interior
    // edge (the first two in the first cell), E-S, c1-E, S-c1 on the boundary (the first k
    // points on the body's edge, flagged). The sum of wx f over the points is the mean of
    // df/dx over the domain wherever the rule integrates f n_x exactly along every side;
    // wy likewise. Uses the cells' stored areas; `points` is resized to 4k or 3k, the count
    // returned.
    int BoundaryGaussPoints(int k, std::vector<BoundaryPoint>& points) const;

    int number = 0;
    int kind = 0;
    int material = 0;  // never set: the domain's D comes from its cells
    double exx = 0.0, eyy = 0.0, gxy = 0.0;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    double area = 0.0;
    int tag = 0;

private:
    Node* startNode_ = nullptr;
    Node* endNode_ = nullptr;
    Cell* firstCell_ = nullptr;
    Cell* secondCell_ = nullptr;
};

}  // namespace quarn
