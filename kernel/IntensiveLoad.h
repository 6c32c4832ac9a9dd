// A point load of the analysis file.
#pragma once

namespace quarn {

class Node;

class IntensiveLoad {
public:
    IntensiveLoad() = default;
    IntensiveLoad(Node* n, double spare1, double spare2, double forceX, double forceY)
        : node(n), r1(spare1), r2(spare2), fx(forceX), fy(forceY) {}
    virtual ~IntensiveLoad() = default;
    IntensiveLoad(const IntensiveLoad&) = default;
    IntensiveLoad& operator=(const IntensiveLoad&) = default;

    Node* node = nullptr;
    double r1 = 0.0, r2 = 0.0;  // read from the file, not used
    double fx = 0.0, fy = 0.0;
};

}  // namespace quarn
