// A background triangle of the solver's model.
#pragma once

namespace quarn {

class Node;
class EdgeDomain;
class GaussPoint;
class Matrix;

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
    // Model numbers of the three vertices; returns 3.
    int GetNodeNumbers(int numbers[3]) const;
    // Edge i joins vertices i and i + 1.
    void SetNeighbour(int i, Cell* c) { neighbours[i] = c; }
    Cell* GetNeighbour(int i) const { return neighbours[i]; }
    void SetEdge(int i, EdgeDomain* e) { edges[i] = e; }
    EdgeDomain* GetEdge(int i) const { return edges[i]; }
    // The neighbour's vertex off edge i; null while the edge has no neighbour.
    void SetOppositeNode(int i, Node* n) { opposites[i] = n; }
    Node* GetOppositeNode(int i) const { return opposites[i]; }

    // Triangle rule of 1, 3, 4, 6 or 7 points written into points[0..]; a count of 0 or
    // less or above 7 means 3. Counts 2 and 5 have no rule: a message, and points at
    // vertex 0 with weight 0. Returns the number of points written.
    int GaussPoints(int cellNumber, int count, GaussPoint* points) const;
    // The positions and weights of the same rule (count 1, 3, 4, 6 or 7) in the triangle of
    // the corners (x[i], y[i]), i = 0, 1, 2; the other fields of the points stay as they are.
    static void RulePoints(const double x[3], const double y[3], int count, GaussPoint* points);

    // Ke = A B^T D B for the stored signed area A; numbers = the vertices' model numbers.
    void ElementStiffness(const Matrix& d, int numbers[3], Matrix& ke) const;
    // Constant strain from the vertex displacements, stress = D strain.
    void CellStrainStress(const Matrix& d);
    // |1/2 (sxx exx + syy eyy + sxy gxy)|
    double CellEnergy() const;
    // Derivatives of the three linear shape functions.
    void ShapeDerivatives(double nx[3], double ny[3]) const;

    int number = -1;
    int block = 0;
    int phase = 0;
    int material = 0;
    Node* vertices[3] = {nullptr, nullptr, nullptr};
    Cell* neighbours[3] = {nullptr, nullptr, nullptr};
    EdgeDomain* edges[3] = {nullptr, nullptr, nullptr};
    Node* opposites[3] = {nullptr, nullptr, nullptr};
    double area = 0.0;
    double exx = 0.0, eyy = 0.0, gxy = 0.0;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
};

}  // namespace quarn
