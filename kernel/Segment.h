// A straight boundary segment between two nodes; the base of the distributed records.
#pragma once

#include <vector>

namespace quarn {

class Node;

class Segment {
public:
    Segment() = default;
    Segment(Node* start, Node* end) : start_(start), end_(end) {}
    virtual ~Segment() = default;
    Segment(const Segment&) = default;
    Segment& operator=(const Segment&) = default;

    void SetNodes(Node* start, Node* end) { start_ = start; end_ = end; }
    Node* GetStartNode() const { return start_; }
    Node* GetEndNode() const { return end_; }

    double Length() const;

    // Gauss-Legendre points along the segment. A count below 0 or above 6 becomes 4; a
    // count of 0 gives no points. Returns the number of points written; x, y and w must
    // hold at least that many. The weights include the factor Length / 2.
    int GaussPoints(int count, double* x, double* y, double* w) const;
    // The same rule on each of `pieces` equal parts of the segment, part after part, into x,
    // y and w (resized to count x pieces; the weights include the part's length / 2). One
    // part gives the points of GaussPoints exactly. Returns the number of points.
    int GaussPoints(int count, int pieces, std::vector<double>& x, std::vector<double>& y,
                    std::vector<double>& w) const;

    // True when (x - x1)(x - x2) > 0 or (y - y1)(y - y2) > 0: the point lies outside the
    // segment's coordinate box.
    bool OutsideBox(double x, double y) const;
    // Distance of the point from the start node over the segment's length.
    double DistanceRatio(double x, double y) const;
    // Parameter in [0, 1] of the chord point nearest to (x, y).
    double NearestChordParameter(double x, double y) const;
    // Values varying linearly from (a0, b0) at the start node to (a1, b1) at the end node:
    // at (x, y) by its distance from the start node, 0 outside the coordinate box (outputs
    // untouched); or at the nearest chord point, defined everywhere.
    int LinearBetween(double x, double y, double a0, double b0, double a1, double b1, double& va,
                      double& vb) const;
    void NearestBetween(double x, double y, double a0, double b0, double a1, double b1, double& va,
                        double& vb) const;

    // Linear shape values by distance from the start node.
    void LinearShape(double x, double y, double& n1, double& n2) const;
    void LinearShapeDerivatives(double x, double y, double dndx[2], double dndy[2]) const;

    // Two integers carried into the result file's segment records unchanged.
    int tag0 = 0;
    int tag1 = -1;

protected:
    Node* start_ = nullptr;
    Node* end_ = nullptr;
};

}  // namespace quarn
