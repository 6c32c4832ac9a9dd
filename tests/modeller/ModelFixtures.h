// Small models built by hand for the modeller tests.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryNode.h"
#include "modeller/model/BoundarySegment.h"
#include "modeller/model/Entity.h"
#include "tests/generators/ModelExamples.h"

using namespace brisel::model;

inline const double kTruePi = std::acos(-1.0);

// Entities of a model with the boundaries chained from them; the boundaries are declared
// last so they go before the entities they refer to.
struct Model {
    std::vector<std::unique_ptr<CEntity>> entities;
    std::vector<std::unique_ptr<CBoundary>> boundaries;

    CEntity* Line(double x1, double y1, double x2, double y2) {
        entities.push_back(std::make_unique<CEntity>("LINE", x1, y1, x2, y2, 0.0, 255, "", 0));
        return entities.back().get();
    }
    CEntity* Arc(double cx, double cy, double r, double start, double end) {
        entities.push_back(std::make_unique<CEntity>("ARC", cx, cy, start, end, r, 255, "", 0));
        return entities.back().get();
    }
    CEntity* Circle(double cx, double cy, double r) {
        entities.push_back(std::make_unique<CEntity>("CIRCLE", cx, cy, 0.0, 0.0, r, 255, "", 0));
        return entities.back().get();
    }
    // A closed polygon of lines through the points, in the given order.
    std::vector<CEntity*> Polygon(const std::vector<std::pair<double, double>>& points) {
        return quarn_gen::ClosedChain(points, [this](double x1, double y1, double x2, double y2) {
            return Line(x1, y1, x2, y2);
        });
    }
    // A loop of the entities, each traversed from start to end unless flagged; not linked.
    CBoundary* Loop(const std::vector<CEntity*>& members, const std::vector<int>& orientations = {}) {
        boundaries.push_back(std::make_unique<CBoundary>());
        for (std::size_t i = 0; i < members.size(); ++i)
            boundaries.back()->AddSegment(members[i], i < orientations.size() ? orientations[i] : 0);
        return boundaries.back().get();
    }
    // The counter-clockwise unit square, linked (and so discretised).
    CBoundary* UnitSquare() {
        CBoundary* loop = Loop(Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
        loop->LinkSegments();
        return loop;
    }
};

// Node parameters of a segment in travel order. A shared end node holds the parameter its
// last user gave it, so the ends are taken from the segment's orientation.
inline std::vector<double> Parameters(const CBoundarySegment& segment) {
    std::vector<double> out;
    for (const CBoundaryNode* node : segment.GetNodes()) out.push_back(node->GetParameter());
    if (out.size() >= 2) {
        out.front() = segment.GetOrientation() == 0 ? 0.0 : 1.0;
        out.back() = segment.GetOrientation() == 0 ? 1.0 : 0.0;
    }
    return out;
}

inline bool StrictlyMonotone(const std::vector<double>& values) {
    if (values.size() < 2) return true;
    const bool up = values.back() > values.front();
    for (std::size_t i = 1; i < values.size(); ++i)
        if (up ? !(values[i] > values[i - 1]) : !(values[i] < values[i - 1])) return false;
    return true;
}

inline double NodeDistance(const CNode* a, const CNode* b) {
    double ax, ay, bx, by;
    a->GetPosition(&ax, &ay);
    b->GetPosition(&bx, &by);
    return std::hypot(bx - ax, by - ay);
}
