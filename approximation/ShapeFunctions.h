// Helpers shared by the weight functions, the moving-least-squares routines of the block and
// the stand-alone interpolant.
#pragma once

#include <vector>

namespace quarn {
class BlockAnalysis;
class Cell;
class Node;
}

namespace quarn::approx {

// Cubic-spline weight W(s) and its slope dW/ds for a scaled distance s >= 0; zero from s > 1.
void CubicSplineWeight(double s, double& w, double& dw);

// Weight of a node at offset (dx, dy) from the point (point minus node) over the straight
// distance scaled by `length`, with its x and y derivatives (zero where the point sits on
// the node).
void StraightWeight(double dx, double dy, double length, double& w, double& wx, double& wy);

// The distance from (ox, oy) to the farthest of the n support nodes (block-local numbers), or
// 1 when every node sits on that point. The moving-least-squares bases measure the nodes'
// offsets in this length, so that their moment matrices hold numbers near 1 whatever the
// unit of length, and the pivot tests stay relative.
double SupportLength(const BlockAnalysis& block, double ox, double oy, const int* nodes, int n);

// True when the nodes lie on one straight line to within a part in a million of `size` (a
// single node, or none, does).
bool OnOneLine(const std::vector<const Node*>& nodes, double size);

// After "Error: not invertible" for the moment matrix at (x, y): one line saying why, from the
// n support nodes (block-local numbers) and their weights w: fewer nodes with a weight than
// the m basis terms, or all of them on one line (relative to the support's size); then the
// cause and what the user can do about it: the boundary hiding the rest of the support where
// it took the weight of support nodes that would have spread it off one line; else slender
// cells where a cell of the block that holds the point is slender (or none holds it); else
// the reach of the supports: no other node's support reaches the point.
void ReportSingularSupport(const BlockAnalysis& block, double x, double y, const int* nodes, int n, const double* w,
                           int m);

// Shape functions that miss the constant or the linear field by more than this (values; the
// derivatives times the support's size) are refused: a moment matrix that can be inverted
// but only just leaves them so, and their derivatives then steep beyond what any rule
// integrates.
constexpr double kReproductionLimit = 1e-6;

// How far the shape functions of the n nodes at (x, y) miss 1, x and y (values) and, with
// derivatives (phix not null), their derivatives: the largest difference of their sums
// against 1 and against the nodes' offsets from (x, y) in `length`, the derivatives times
// `length`; infinite where any sum is not a number.
double LinearFieldMiss(const BlockAnalysis& block, double x, double y, const int* nodes, int n, const double* phi,
                       const double* phix, const double* phiy, double length);

// Whether the shape functions of the n support nodes at (x, y) reproduce 1, x and y (values),
// and, with derivatives (phix not null), their derivatives, to kReproductionLimit with the
// positions measured from (x, y) in `length`, the support's size. When not, one line says
// where, by how much and what to do (the slender cells' advice), and the result is false.
bool ReproducesLinearField(const BlockAnalysis& block, double x, double y, const int* nodes, int n, const double* w,
                           const double* phi, const double* phix, const double* phiy, double length);

// Whether a cell of the block that holds (x, y) is slender enough to leave supports of nodes
// on one line; `held`, when given, is set when some cell holds the point.
bool HeldBySlenderCell(const BlockAnalysis& block, double x, double y, bool* held = nullptr);

// What to do where slender cells leave a support short: "cells much longer than wide leave
// such supports: refine across them".
const char* SlenderCellsAdvice();

// The cell's longest edge over its height onto that edge, L^2 / (2 area); infinite for a cell
// of no area. A square's halves give 2, an equilateral triangle 1.15.
double Slenderness(const Cell& cell);

}  // namespace quarn::approx
