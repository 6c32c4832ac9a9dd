// Which support nodes a concave boundary hides: local boundary fragments, the side of a
// fragment a point lies on, pruning of fragments seen from behind, and the hidden test.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kernel/BlockAnalysis.h"
#include "approximation/PlaneGeometry.h"

namespace quarn {

using namespace approx;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kParallelSine = 1e-10;
constexpr double kSnapFraction = 1e-10;

// Which side of a fragment P lies on: 1 when the nearest piece of the fragment has P on
// its left (the material side). zeroIsMaterial decides a point on the fragment's line.
int FragmentSide(double px, double py, const Fragment& fragment, bool zeroIsMaterial) {
    const Node* first = fragment.front()->node;
    const double h0 = Length(px - first->x, py - first->y);
    double nearestPositive = 3.0 * h0, nearestNegative = -3.0 * h0, v = 3.0 * h0;
    for (std::size_t i = 0; i + 1 < fragment.size(); ++i) {
        const BoundaryNode& a = *fragment[i];
        const double ax = a.node->x, ay = a.node->y;
        const double sx = a.next->x - ax, sy = a.next->y - ay;
        const double length = Length(sx, sy);
        const double t = Dot(px - ax, py - ay, sx, sy) / length;
        const double l = Cross(sx, sy, px - ax, py - ay) / length;
        const double h = Length(px - ax, py - ay);
        if (t >= 0.0 && t <= length) {
            v = l;
        } else {
            // Beyond an end of the segment the corner there decides a point on its line.
            const double angle = t < 0.0 ? a.angle : fragment[i + 1]->angle;
            if (l > 0.0)
                v = h;
            else if (l < 0.0)
                v = -h;
            else if (angle < kPi)
                v = h;
            else if (angle > kPi)
                v = -h;
        }
        if (v > 0.0 || (zeroIsMaterial && v == 0.0)) {
            if (v < nearestPositive) nearestPositive = v;
        } else if (v > nearestNegative) {
            nearestNegative = v;
        }
    }
    return std::fabs(nearestPositive) <= std::fabs(nearestNegative) ? 1 : 0;
}

// Removes every fragment whose void side the source sees (sourceSide gives 0) together
// with the fragments whose second member lies on its material side or on it.
template <class SourceSide>
void PruneWith(FragmentList& fragments, SourceSide sourceSide) {
    const std::size_t n = fragments.size();
    std::vector<char> marked(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (marked[i] || sourceSide(fragments[i]) != 0) continue;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || marked[j] || fragments[j].size() < 2) continue;
            const int side = BlockAnalysis::FragmentSideOfBoundaryNode(*fragments[j][1], fragments[i]);
            if (side == 1 || side == 2) marked[j] = 1;
        }
        marked[i] = 1;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!marked[i]) {
            if (kept != i) fragments[kept] = std::move(fragments[i]);
            ++kept;
        }
    fragments.resize(kept);
}

// 1 when the straight line from the source to the target crosses a fragment segment that
// has neither of them as an end (the source node is null for a point source).
int CrossesFragments(double sx, double sy, const Node* source, const Node* target, const FragmentList& fragments) {
    for (const Fragment& f : fragments)
        for (std::size_t i = 0; i + 1 < f.size(); ++i) {
            const Node* a = f[i]->node;
            const Node* e = f[i + 1]->node;
            if (a == target || e == target || (source && (a == source || e == source))) continue;
            if (BlockAnalysis::SegmentIntersection(sx, sy, target->x, target->y, a->x, a->y, e->x, e->y) == 3)
                return 1;
        }
    return 0;
}

// Inner members (second to last but one) of the fragments that are re-entrant corners.
void CollectInnerCorners(const FragmentList& fragments, std::vector<BoundaryNode*>& corners) {
    for (const Fragment& f : fragments)
        for (std::size_t i = 1; i + 1 < f.size(); ++i)
            if (f[i]->IsReentrantCorner()) corners.push_back(f[i]);
}

// Builds the fragments of a support, prunes them when there are two or more and collects
// the candidate relay corners. True when pruning removed a fragment.
template <class Prune>
bool PrepareWith(BlockAnalysis& block, int count, const int* nodes, FragmentList& fragments,
                 std::vector<BoundaryNode*>& corners, Prune prune) {
    block.BuildFragments(count, nodes, fragments);
    bool pruned = false;
    if (fragments.size() >= 2) {
        const std::size_t before = fragments.size();
        prune(fragments);
        pruned = fragments.size() < before;
    }
    if (!block.CornerNodes.empty()) CollectInnerCorners(fragments, corners);
    return pruned;
}

}  // namespace

void BlockAnalysis::BuildFragments(int count, const int* nodes, FragmentList& fragments) {
    // The support's boundary nodes in support order, each with its used mark.
    struct Member {
        const Node* node;
        bool used;
    };
    std::vector<Member> members;
    for (int i = 0; i < count; ++i) {
        const Node* n = GetNode(nodes[i]);
        if (n->IsOnBoundary()) members.push_back({n, false});
    }
    // The unused support member at that node, if any.
    auto unusedMember = [&members](const Node* n) -> Member* {
        for (Member& m : members)
            if (m.node->number == n->number) return m.used ? nullptr : &m;
        return nullptr;
    };
    for (Member& start : members) {
        if (start.used) continue;
        BoundaryLoop* loop = GetBoundaryLoop(start.node->loop);
        if (!loop) continue;
        const int size = loop->Count();
        const int position = Model->LoopPosition(*loop, start.node->number);
        if (position < 0) continue;
        start.used = true;
        Fragment fragment{&loop->ValueAt(position)};
        // Backwards, then forwards: take consecutive unused support members and one loop
        // node past them.
        for (int step : {-1, 1}) {
            for (int j = position; static_cast<int>(fragment.size()) < size;) {
                j = (j + step + size) % size;
                BoundaryNode* b = &loop->ValueAt(j);
                if (step < 0)
                    fragment.insert(fragment.begin(), b);
                else
                    fragment.push_back(b);
                Member* m = unusedMember(b->node);
                if (!m) break;
                m->used = true;
            }
        }
        fragments.push_back(std::move(fragment));
    }
}

int BlockAnalysis::FragmentSideOfBoundaryNode(const BoundaryNode& b, const Fragment& fragment) {
    for (std::size_t i = 0; i + 1 < fragment.size(); ++i)
        if (fragment[i]->node->number == b.node->number) return 2;
    return FragmentSide(b.node->x, b.node->y, fragment, false);
}

int BlockAnalysis::FragmentSideOfPoint(double x, double y, const Fragment& fragment) {
    return FragmentSide(x, y, fragment, true);
}

int BlockAnalysis::FragmentSideOfNode(const Node* node, const Fragment& fragment) {
    const BoundaryNode* b = node->IsOnBoundary() ? FindBoundaryNode(node) : nullptr;
    return b ? FragmentSideOfBoundaryNode(*b, fragment) : FragmentSideOfPoint(node->x, node->y, fragment);
}

void BlockAnalysis::PruneFragmentsForBoundaryNode(const BoundaryNode& source, FragmentList& fragments) {
    PruneWith(fragments, [&source](const Fragment& f) { return FragmentSideOfBoundaryNode(source, f); });
}

void BlockAnalysis::PruneFragmentsForPoint(double x, double y, FragmentList& fragments) {
    PruneWith(fragments, [x, y](const Fragment& f) { return FragmentSideOfPoint(x, y, f); });
}

void BlockAnalysis::PruneFragments(const Node* source, FragmentList& fragments) {
    const BoundaryNode* b = source->IsOnBoundary() ? FindBoundaryNode(source) : nullptr;
    if (b)
        PruneFragmentsForBoundaryNode(*b, fragments);
    else
        PruneFragmentsForPoint(source->x, source->y, fragments);
}

int BlockAnalysis::SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                       double y4) {
    const double det = (x2 - x1) * (y4 - y3) - (x4 - x3) * (y2 - y1);
    // Both tolerances are relative to the segments, so that a model drawn in another unit of
    // length sees the same crossings: det is the product of the lengths times the sine of the
    // angle between the segments, and a crossing snaps to an end within a part in 1e10 of the
    // longer segment. A segment of no length is parallel to everything.
    const double first = Length(x2 - x1, y2 - y1), second = Length(x4 - x3, y4 - y3);
    if (std::fabs(det) <= kParallelSine * first * second) return -1;
    const double snap = kSnapFraction * std::max(first, second);
    const double w = (x2 - x1) * y1 - x1 * (y2 - y1);
    const double a = (x4 - x3) * y3 - x3 * (y4 - y3);
    double x = ((x4 - x3) * w - (x2 - x1) * a) / det;
    double y = ((y4 - y3) * w - (y2 - y1) * a) / det;
    // Crossings at an end of either segment land exactly on it.
    for (double end : {x1, x2, x3, x4})
        if (std::fabs(x - end) < snap) x = end;
    for (double end : {y1, y2, y3, y4})
        if (std::fabs(y - end) < snap) y = end;
    const int insideFirst = ((x - x1) * (x - x2) < 0.0 || (y - y1) * (y - y2) < 0.0) ? 1 : 0;
    const int insideSecond = ((x - x3) * (x - x4) <= 0.0 && (y - y3) * (y - y4) <= 0.0) ? 2 : 0;
    return insideFirst + insideSecond;
}

int BlockAnalysis::IsHiddenFromBoundaryNode(const BoundaryNode& source, const Node* target,
                                            const FragmentList& fragments) {
    if (target == source.previous || target == source.next) return 0;
    if (!source.InMaterialSector(target->x, target->y)) return 1;
    return CrossesFragments(source.node->x, source.node->y, source.node, target, fragments);
}

int BlockAnalysis::IsHiddenFromPoint(double x, double y, const Node* target, const FragmentList& fragments) {
    return CrossesFragments(x, y, nullptr, target, fragments);
}

int BlockAnalysis::IsHidden(const Node* source, const Node* target, const FragmentList& fragments) {
    const BoundaryNode* b = source->IsOnBoundary() ? FindBoundaryNode(source) : nullptr;
    return b ? IsHiddenFromBoundaryNode(*b, target, fragments) : IsHiddenFromPoint(source->x, source->y, target, fragments);
}

int BlockAnalysis::CollectCornerNodes() {
    CornerNodes.clear();
    for (int l : BlockLoops) {
        BoundaryLoop* loop = GetBoundaryLoop(l);
        if (!loop) continue;
        for (BoundaryNode& b : *loop)
            if (b.IsReentrantCorner()) CornerNodes.push_back(&b);
    }
    return LoopCount;
}

void BlockAnalysis::PrepareVisibility(Node* source, int count, const int* nodes, FragmentList& fragments,
                                      std::vector<BoundaryNode*>& corners) {
    if (PrepareWith(*this, count, nodes, fragments, corners, [&](FragmentList& f) { PruneFragments(source, f); }))
        source->SetVisibilityTest();
}

void BlockAnalysis::PrepareVisibilityAtBoundaryNode(BoundaryNode& source, int count, const int* nodes,
                                                    FragmentList& fragments, std::vector<BoundaryNode*>& corners) {
    if (PrepareWith(*this, count, nodes, fragments, corners,
                    [&](FragmentList& f) { PruneFragmentsForBoundaryNode(source, f); }))
        source.node->SetVisibilityTest();
}

void BlockAnalysis::PrepareVisibilityAtPoint(double x, double y, int count, const int* nodes, FragmentList& fragments,
                                             std::vector<BoundaryNode*>& corners) {
    PrepareWith(*this, count, nodes, fragments, corners, [&](FragmentList& f) { PruneFragmentsForPoint(x, y, f); });
}

}  // namespace quarn
