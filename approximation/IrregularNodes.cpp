// Nodes whose support a concave boundary affects: their fragments, their relay points
// level by level round the re-entrant corners, and their relay records.

#include <algorithm>

#include "kernel/BlockAnalysis.h"
#include "kernel/Codes.h"
#include "kernel/Reporter.h"
#include "approximation/PlaneGeometry.h"
#include "approximation/RelayCurve.h"
#include "approximation/RelayPoints.h"

namespace quarn {

using namespace approx;

namespace {

using RelayList = std::vector<std::unique_ptr<RelayPoint>>;

// The relay points of the candidate corners of a source at (sx, sy). The first level takes
// every corner the source sees and that hides something from it. Each further pass settles
// the corners that a relay point of the earlier passes holds in its shadow and that see it;
// of several, the one that counts as in RelayPoints::RelayDistance becomes the upper. The
// relay points of a pass settle corners from the next pass on, so that no corner's upper
// depends on the order in which the corners come; a corner that several relay points settle
// alike gets no relay point.
template <class HiddenFromSource, class InitFirstLevel, class InShadow>
int BuildRelayLevels(BlockAnalysis& block, const BoundaryNode* source, double sx, double sy,
                     std::vector<BoundaryNode*>& candidates, const FragmentList& fragments, RelayList& relays,
                     HiddenFromSource hiddenFromSource, InitFirstLevel initFirstLevel, InShadow inShadow) {
    if (!block.Curve) block.Curve = std::make_shared<RelayCurve>(2, 200, 3.141592653589793 / 2.0);
    std::vector<BoundaryNode*> remaining;
    for (BoundaryNode* k : candidates) {
        if (hiddenFromSource(*k)) {
            remaining.push_back(k);
        } else if (source ? k->CastsShadowFromBoundaryNode(*source) : k->CastsShadowFromPoint(sx, sy)) {
            auto p = std::make_unique<RelayPoint>(k);
            p->SetCurve(block.Curve.get());
            initFirstLevel(*p);
            relays.push_back(std::move(p));
        }
    }
    candidates.swap(remaining);
    if (relays.empty()) return 0;
    std::vector<RelayPoint*> earlier;
    while (!candidates.empty()) {
        earlier.clear();
        for (const auto& p : relays) earlier.push_back(p.get());
        remaining.clear();
        for (BoundaryNode* k : candidates) {
            double r = 0.0, drdx = 0.0, drdy = 0.0;
            int tied = 0;
            const int upper = RelayPoints::Nearest(
                earlier,
                [&](const RelayPoint& u, double& d, double& dx, double& dy) {
                    if (!inShadow(u, *k) || BlockAnalysis::IsHiddenFromBoundaryNode(*k, u.GetNode(), fragments))
                        return false;
                    return u.DistanceThroughCorner(k->node->x, k->node->y, d, dx, dy) != 0;
                },
                r, drdx, drdy, &tied);
            if (upper < 0) {
                remaining.push_back(k);
                continue;
            }
            // Reached as far round either side of a hole, the corner is settled without a
            // relay point: what it hides from either way, the other way reaches no longer than
            // through the corner, and the shadow of either way would bend distances that run
            // straight from the source past the hole.
            if (tied > 1) continue;
            RelayPoint* settledBy = earlier[static_cast<std::size_t>(upper)];
            if (k->CastsShadowFromBoundaryNode(*settledBy->corner)) {
                auto p = std::make_unique<RelayPoint>(k);
                p->SetCurve(block.Curve.get());
                p->SetUpper(settledBy);
                p->InitNextLevel();
                relays.push_back(std::move(p));
            }
        }
        if (remaining.size() == candidates.size()) return -1;
        candidates.swap(remaining);
    }
    return 1;
}

}  // namespace

int BlockAnalysis::BuildRelayPoints(Node* source, std::vector<BoundaryNode*>& candidates,
                                    const FragmentList& fragments, RelayList& relays) {
    const BoundaryNode* b = source->IsOnBoundary() ? FindBoundaryNode(source) : nullptr;
    const double radius = source->radius;
    return BuildRelayLevels(
        *this, b, source->x, source->y, candidates, fragments, relays,
        [&](const BoundaryNode& k) { return IsHidden(source, k.node, fragments) != 0; },
        [&](RelayPoint& p) {
            if (b)
                p.InitFromBoundaryNode(*b, radius);
            else
                p.InitFromPoint(source->x, source->y, radius);
        },
        [](const RelayPoint& u, const BoundaryNode& k) { return u.InShadowOfBoundaryNode(k) != 0; });
}

int BlockAnalysis::BuildRelayPointsAtPoint(double x, double y, double radius, std::vector<BoundaryNode*>& candidates,
                                           const FragmentList& fragments, RelayList& relays) {
    return BuildRelayLevels(
        *this, nullptr, x, y, candidates, fragments, relays,
        [&](const BoundaryNode& k) { return IsHiddenFromPoint(x, y, k.node, fragments) != 0; },
        [&](RelayPoint& p) { p.InitFromPoint(x, y, radius); },
        [](const RelayPoint& u, const BoundaryNode& k) { return u.InShadowOfPoint(k.node->x, k.node->y) != 0; });
}

void BlockAnalysis::SetUpIrregularNode(Node* node, int count, const int* nodes) {
    FragmentList fragments;
    std::vector<BoundaryNode*> candidates;
    RelayList relays;
    PrepareVisibility(node, count, nodes, fragments, candidates);
    if (!candidates.empty()) BuildRelayPoints(node, candidates, fragments, relays);
    if (!node->NeedsVisibilityTest() && relays.empty()) return;
    auto record = std::make_shared<RelayPoints>(node);
    if (node->IsOnBoundary()) record->member = FindBoundaryNode(node);
    record->fragments = std::move(fragments);
    record->relays = std::move(relays);
    const std::size_t number = static_cast<std::size_t>(node->number);
    if (relayIndex_.size() <= number) relayIndex_.resize(std::max(Model->Nodes.size(), number + 1), nullptr);
    relayIndex_[number] = record.get();
    RelayRecords.push_back(std::move(record));
    node->SetIrregular();
}

int BlockAnalysis::FindIrregularNodes() {
    RelayRecords.clear();
    relayIndex_.assign(Model->Nodes.size(), nullptr);
    Curve = std::make_shared<RelayCurve>(2, 200, 3.141592653589793 / 2.0);
    if (SearchMode != SearchModes::kCandidateLists && Buckets.empty()) {
        Reportf("Err: Block %s has no search buckets to find the support domains of its nodes.\n", Name.c_str());
        return 0;
    }
    std::vector<int> support(static_cast<std::size_t>(MaxNodes > 0 ? MaxNodes : 1), 0);
    std::vector<int> whole;
    std::vector<BoundaryNode*> nearSegments;
    int result = 1;
    for (int k = 0; k < NodeCount; ++k) {
        Node* node = GetNode(k);
        int count = 0;
        int touchesBoundary = 0;
        if (SearchMode != SearchModes::kCandidateLists) {
            touchesBoundary = FindSupportNodesByRadius(node, count, support.data());
            if (count < MinNodes) result = 0;
        } else {
            touchesBoundary = FindSupportNodesOfNode(node->number, support.data(), count);
            if (count < BasisSize) result = 0;
        }
        // A segment of the loops can pass through a support that holds none of its nodes, and
        // a support the capacity cut short holds only the nodes the search met first.
        const bool full = SearchMode != SearchModes::kCandidateLists && count >= MaxNodes;
        const int body = BodyOf(node);
        if (touchesBoundary != 1 || full) {
            LoopSegmentsWithin(node->x, node->y, node->radius, nearSegments);
            nearSegments.erase(std::remove_if(nearSegments.begin(), nearSegments.end(),
                                              [&](const BoundaryNode* b) { return BodyOf(b->node) != body; }),
                               nearSegments.end());
            if (!nearSegments.empty()) touchesBoundary = 1;
        }
        if (touchesBoundary != 1) continue;
        if (!full) {
            SetUpIrregularNode(node, count, support.data());
            continue;
        }
        // What the boundary hides is judged from every boundary node within the radius.
        whole.assign(support.begin(), support.begin() + count);
        for (const BoundaryNode* b : nearSegments)
            for (const Node* n : {b->node, b->next}) {
                const int local = EquationOrder[static_cast<std::size_t>(n->number)];
                if (local < 0 || Length(n->x - node->x, n->y - node->y) >= node->radius ||
                    std::find(whole.begin(), whole.end(), local) != whole.end())
                    continue;
                whole.push_back(local);
            }
        SetUpIrregularNode(node, static_cast<int>(whole.size()), whole.data());
    }
    return result;
}

RelayPoints* BlockAnalysis::FindRelayPoints(const Node* node) const {
    if (!node->IsIrregular()) return nullptr;
    const std::size_t number = static_cast<std::size_t>(node->number);
    return number < relayIndex_.size() ? relayIndex_[number] : nullptr;
}

}  // namespace quarn
