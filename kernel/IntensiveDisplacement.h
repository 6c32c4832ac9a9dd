// A prescribed displacement at a node: type 1 x, 2 y, 3 both.
#pragma once

#include "kernel/Codes.h"

namespace quarn {

class Node;

class IntensiveDisplacement {
public:
    IntensiveDisplacement() = default;
    IntensiveDisplacement(Node* n, int t, double spare1, double spare2, double valueX, double valueY)
        : node(n), type(t), r1(spare1), r2(spare2), ux(valueX), uy(valueY) {}
    virtual ~IntensiveDisplacement() = default;
    IntensiveDisplacement(const IntensiveDisplacement&) = default;
    IntensiveDisplacement& operator=(const IntensiveDisplacement&) = default;

    bool PrescribesX() const { return type == ConstraintTypes::kX || type == ConstraintTypes::kXY; }
    bool PrescribesY() const { return type == ConstraintTypes::kY || type == ConstraintTypes::kXY; }

    Node* node = nullptr;
    int type = 0;
    double r1 = 0.0, r2 = 0.0;  // read from the file, not used
    double ux = 0.0, uy = 0.0;
    // The record of the analysis file that gave it, for messages: prescribed node k as k,
    // prescribed line k as -k (its listed rows and the nodes met between them); 0 for none.
    int origin = 0;
};

}  // namespace quarn
