/*
 * Answers the distance queries of one irregular source's relay points. A boundary target is first
 * found among the fragments' members by model number, and any other target goes to the point
 * query. Each query lets Nearest choose among the relay points whose shadow holds the target. Only
 * when none does is the straight distance from the source used, and only if the source's own
 * boundary member, when set, reaches the target directly. Dump prints the source, relays and
 * fragments with numbers counted from 1.
 */
#include "approximation/RelayPoints.h"

#include <cmath>

#include "kernel/BlockAnalysis.h"
#include "kernel/Node.h"

namespace quarn::approx {

// Scans the fragments in order and returns the first match, so a node shared by several fragments
// yields its member in the earliest one.
const BoundaryNode* RelayPoints::FindMember(int modelNumber) const {
    for (const Fragment& f : fragments)
        for (const BoundaryNode* b : f)
            if (b->node->number == modelNumber) return b;
    return nullptr;
}

int RelayPoints::FragmentsContain(const BoundaryNode& b) const { return FindMember(b.node->number) ? 1 : 0; }

int RelayPoints::RelayDistance(const Node& target, double& r, double& drdx, double& drdy) const {
    if (target.IsOnBoundary()) {
        const BoundaryNode* member = FindMember(target.number);
        // A boundary node outside every fragment is out of reach: 0, with r and its gradient left
        // as they were.
        return member ? RelayDistanceToBoundaryNode(*member, r, drdx, drdy) : 0;
    }
    return RelayDistanceToPoint(target.x, target.y, r, drdx, drdy);
}

void RelayPoints::StraightDistance(double x, double y, double& r, double& drdx, double& drdy) const {
    const double dx = x - source->x, dy = y - source->y;
    r = std::sqrt(dx * dx + dy * dy);
    // On the source itself, to a part in 1e10 of its support radius, there is no direction.
    const bool onSource = r <= 1e-10 * source->radius;
    drdx = onSource ? 0.0 : dx / r;
    drdy = onSource ? 0.0 : dy / r;
}

int RelayPoints::RelayDistanceToPoint(double x, double y, double& r, double& drdx, double& drdy,
                                      const MaterialSide* side) const {
    // Rejects the point before any relay is tried unless every fragment places it on its material
    // side.
    if (source->NeedsVisibilityTest())
        for (const Fragment& f : fragments)
            if (BlockAnalysis::FragmentSideOfPoint(x, y, f, side) != 1) return 0;
    if (Nearest(relays, [x, y, side](const RelayPoint& p, double& d, double& dx, double& dy) {
            return p.DistanceToPoint(x, y, d, dx, dy, side) != 0;
        }, r, drdx, drdy) >= 0)
        return 1;
    // With no relay reaching, a boundary source reaches straight only into its own material; a
    // given side is passed as a one-element set.
    if (member && !member->ReachesStraight(x, y, side ? MaterialSides{*side} : MaterialSides{})) return 0;
    StraightDistance(x, y, r, drdx, drdy);
    return 1;
}

int RelayPoints::RelayDistanceToBoundaryNode(const BoundaryNode& b, double& r, double& drdx, double& drdy) const {
    if (Nearest(relays, [&b](const RelayPoint& p, double& d, double& dx, double& dy) {
            return p.DistanceToBoundaryNode(b, d, dx, dy) != 0;
        }, r, drdx, drdy) >= 0)
        return 1;
    if (member && !member->ReachesStraight(b.node->x, b.node->y, b.Middles())) return 0;
    StraightDistance(b.node->x, b.node->y, r, drdx, drdy);
    return 1;
}

void RelayPoints::Dump(std::FILE* f) const {
    std::fprintf(f, "Irregular source node: %d, Radius: %G\n", source->number + 1, source->radius);
    std::fprintf(f, "Number of relay points: %d\n", static_cast<int>(relays.size()));
    for (const auto& p : relays)
        std::fprintf(f, "    Node=%-6d, Level=%2d, Sign=%2d, Upper=%-6d, Status=%1d, EqDist=%G\n",
                     p->GetNode()->number + 1, p->level, p->sign, p->UpperNodeNumber() + 1, p->status,
                     p->equivalentDistance);
    std::fprintf(f, "Number of local boundary fragments: %d\n", static_cast<int>(fragments.size()));
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        std::fprintf(f, "    Fragment: %d\n", static_cast<int>(i + 1));
        const Fragment& fr = fragments[i];
        for (std::size_t j = 0; j < fr.size(); ++j) {
            std::fprintf(f, "%6d", fr[j]->node->number + 1);
            // Breaks the line after every tenth number and after the last: 25 members print as
            // rows of 10, 10 and 5.
            if ((j + 1) % 10 == 0 || j + 1 == fr.size()) std::fprintf(f, "\n");
        }
    }
}

}  // namespace quarn::approx
