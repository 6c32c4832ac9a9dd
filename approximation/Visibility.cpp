// Which support nodes a concave boundary hides: local boundary fragments, the side of a
// fragment a point lies on, pruning of fragments seen from behind, and the hidden test.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kernel/BlockAnalysis.h"
#include "approximation/PlaneGeometry.h"

namespace quarn {

using namespace approx;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kParallelSine = 1e-10;
constexpr double kSnapFraction = 1e-10;

// The side that the nearest of the pieces (signed distances, positive on the material side)
// gives: pieces as near as each other to a part in 1e10 (the two faces of a crack, seen
// from either side) leave the point on the material side of the one it faces. 0 when none.
int NearestSide(double nearestPositive, double nearestNegative) {
    const double nearest = std::fabs(nearestPositive), other = std::fabs(nearestNegative);
    if (nearest == std::numeric_limits<double>::infinity()) return 0;
    return nearest <= other || nearest - other <= kSnapFraction * nearest ? 1 : 0;
}

// Which side of a fragment P lies on: 1 when the nearest piece of the fragment has P on
// its left (the material side). zeroIsMaterial decides a point on the fragment's line,
// and the corner at a segment's end a point on its line beyond it (where the corner is
// straight, the side the point's material leans to). A point on the boundary with a `side`
// is the limit of the points of that material beside it: the pieces it lies on are then the
// nearest, and their side of those points decides.
int FragmentSide(double px, double py, const Fragment& fragment, bool zeroIsMaterial, const MaterialSide* side) {
    // No piece found yet on either side: not a bound taken from the first member, which would
    // make a point on that member lie on both sides at once, and only when the loop runs one way.
    const double none = std::numeric_limits<double>::infinity();
    double nearestPositive = none, nearestNegative = -none, v = none;
    // The pieces that a point with a side lies on, in distances of the points beside it over
    // their small distance from it.
    double besidePositive = none, besideNegative = -none;
    // A fragment that runs round its whole loop ends on its first member.
    const bool closed = fragment.size() > 2 && fragment.front() == fragment.back();
    for (std::size_t i = 0; i + 1 < fragment.size(); ++i) {
        const BoundaryNode& a = *fragment[i];
        const double ax = a.node->x, ay = a.node->y;
        const double sx = a.next->x - ax, sy = a.next->y - ay;
        const double length = Length(sx, sy);
        const double t = Dot(px - ax, py - ay, sx, sy) / length;
        double l = Cross(sx, sy, px - ax, py - ay) / length;
        // A point within a sine of 1e-10 of the segment's line, as seen from its start, lies
        // on the line: the geometry decides its side, not the rounding of its coordinates.
        if (std::fabs(l) <= kParallelSine * Length(px - ax, py - ay)) l = 0.0;
        // How the side leans off the segment's line and along it.
        const double across = side ? Cross(sx, sy, side->x, side->y) / length : 0.0;
        const double along = side ? Dot(sx, sy, side->x, side->y) / length : 0.0;
        const int lean = across > kParallelSine ? 1 : across < -kParallelSine ? -1 : 0;
        // The side of a point on the segment's line beyond an end: the corner at that end
        // decides, and where it is straight the side the point's material leans to; 0: none.
        auto beyond = [lean](double angle) { return angle < kPi ? 1 : angle > kPi ? -1 : lean; };
        // So does a point within a part in 1e10 of the segment's ends: it lies on the segment.
        const double end = kSnapFraction * length;
        const bool onSegment = t >= -end && t <= length + end;
        if (side && l == 0.0 && onSegment) {
            // Beside an end, the points that lean out past it are as far from the segment as
            // from that end; the others are `across` from the segment.
            const bool pastStart = t <= end && along < -kParallelSine;
            const bool pastEnd = t >= length - end && along > kParallelSine;
            double beside = lean == 0 ? 0.0 : across;
            if (pastStart || pastEnd) {
                const int past = beyond(pastStart ? a.angle : fragment[i + 1]->angle);
                if (past == 0) continue;
                beside = past;
            }
            if (beside > 0.0 || (beside == 0.0 && zeroIsMaterial))
                besidePositive = std::min(besidePositive, beside);
            else
                besideNegative = std::max(besideNegative, beside);
            continue;
        }
        if (onSegment) {
            v = l;
        } else {
            // Beyond an end of the segment the point is as far from the segment as from that
            // end, whichever way the loop runs. Where the fragment goes on past that end, the
            // point is nearest the corner there for both of its segments, and their lines may
            // disagree (beyond a corner sharper than a right angle, one line has the point on
            // its material side though it lies outside the corner): the corner decides.
            const bool start = t < 0.0;
            const BoundaryNode& corner = start ? a : *fragment[i + 1];
            const bool inner = start ? i > 0 || closed : i + 2 < fragment.size();
            const double h = start ? Length(px - ax, py - ay) : Length(px - a.next->x, py - a.next->y);
            int past = l > 0.0 ? 1 : l < 0.0 ? -1 : beyond(corner.angle);
            if (inner && corner.angle != kPi) past = beyond(corner.angle);
            if (past != 0) v = past * h;
        }
        if (v > 0.0 || (zeroIsMaterial && v == 0.0)) {
            if (v < nearestPositive) nearestPositive = v;
        } else if (v > nearestNegative) {
            nearestNegative = v;
        }
    }
    if (besidePositive != none || besideNegative != -none) return NearestSide(besidePositive, besideNegative);
    return NearestSide(nearestPositive, nearestNegative);
}

// A fragment that runs round its whole loop ends where it starts.
bool IsClosed(const Fragment& f) { return f.size() > 2 && f.front() == f.back(); }

// The member of a fragment inside the support (the second to the last but one; any of a
// closed one) that `inSupport` holds nearest (x, y), ties by coordinates: where the fragment
// lies as seen from there, whichever way its loop runs. Null when it has none.
template <class InSupport>
const BoundaryNode* NearestInnerMember(double x, double y, const Fragment& f, InSupport inSupport) {
    const BoundaryNode* nearest = nullptr;
    double best = 0.0;
    for (std::size_t i = IsClosed(f) ? 0 : 1; i + 1 < f.size(); ++i) {
        const Node* n = f[i]->node;
        if (!inSupport(*n)) continue;
        const double d = Length(n->x - x, n->y - y);
        if (!nearest || d < best || (d == best && BeforeByCoordinates(*n, *nearest->node))) {
            nearest = f[i];
            best = d;
        }
    }
    return nearest;
}

// The point of a fragment nearest (x, y), and the direction into its material there (the
// middle of a member's sector at a member, else square to the segment): where a fragment
// has no member in the support (a segment that passes through it), what pruning judges it
// by.
MaterialSide NearestPlace(double x, double y, const Fragment& f, double& px, double& py) {
    double best = -1.0;
    MaterialSide side;
    for (std::size_t i = 0; i + 1 < f.size(); ++i) {
        const BoundaryNode& a = *f[i];
        const Node* e = f[i + 1]->node;
        const double sx = e->x - a.node->x, sy = e->y - a.node->y, length = Length(sx, sy);
        const double t = length > 0.0 ? Dot(x - a.node->x, y - a.node->y, sx, sy) / (length * length) : 0.0;
        const BoundaryNode* at = t <= 0.0 ? &a : t >= 1.0 ? f[i + 1] : nullptr;
        const double qx = at ? at->node->x : a.node->x + t * sx, qy = at ? at->node->y : a.node->y + t * sy;
        const double d = Length(x - qx, y - qy);
        // Ties by coordinates, whichever way the loop runs.
        if (best >= 0.0 && (d > best || (d == best && (qx > px || (qx == px && qy >= py))))) continue;
        best = d;
        px = qx;
        py = qy;
        side = at ? at->OwnSector().Middle() : MaterialSide{-sy / length, sx / length};
    }
    return side;
}

// Removes every fragment whose void side the source at (x, y) sees (sourceSide gives 0)
// together with the fragments lying on its material side or on it, each judged by its inner
// member nearest the source that `inSupport` holds, or, with none, by its point nearest the
// source seen from its own material.
template <class SourceSide, class InSupport>
void PruneWith(double x, double y, FragmentList& fragments, SourceSide sourceSide, InSupport inSupport) {
    const std::size_t n = fragments.size();
    std::vector<char> marked(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (marked[i] || sourceSide(fragments[i]) != 0) continue;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || marked[j] || fragments[j].size() < 2) continue;
            const BoundaryNode* inner = NearestInnerMember(x, y, fragments[j], inSupport);
            int side = 0;
            if (inner) {
                side = BlockAnalysis::FragmentSideOfBoundaryNode(*inner, fragments[i]);
            } else {
                double px = 0.0, py = 0.0;
                const MaterialSide material = NearestPlace(x, y, fragments[j], px, py);
                side = BlockAnalysis::FragmentSideOfPoint(px, py, fragments[i], &material);
            }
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

// 1 when the straight line from the source at (sx, sy) to the target crosses a fragment
// segment that has neither of them as an end (the source node is null for a point source).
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

// Distance from (x, y) to the nearest point of the fragment, with that point.
double FragmentDistance(double x, double y, const Fragment& f, double& nearestX, double& nearestY) {
    double best = -1.0;
    for (std::size_t i = 0; i + 1 < f.size(); ++i) {
        const Node* a = f[i]->node;
        const Node* e = f[i + 1]->node;
        const double sx = e->x - a->x, sy = e->y - a->y;
        const double length2 = sx * sx + sy * sy;
        const double t = length2 > 0.0 ? Dot(x - a->x, y - a->y, sx, sy) / length2 : 0.0;
        // The ends exactly as themselves, so that fragments meeting at a node tie there.
        const double px = t <= 0.0 ? a->x : t >= 1.0 ? e->x : a->x + t * sx;
        const double py = t <= 0.0 ? a->y : t >= 1.0 ? e->y : a->y + t * sy;
        const double d = Length(x - px, y - py);
        if (best < 0.0 || d < best || (d == best && (px < nearestX || (px == nearestX && py < nearestY)))) {
            best = d;
            nearestX = px;
            nearestY = py;
        }
    }
    return best;
}

// Fragments nearest the source first, ties by coordinates, and a closed one from its member
// nearest the source: what pruning removes, and the record the source keeps, follow the
// geometry, never the order of the support or of the loops.
void OrderFragments(double x, double y, FragmentList& fragments) {
    for (Fragment& f : fragments) {
        if (!IsClosed(f)) continue;
        f.pop_back();
        std::size_t start = 0;
        for (std::size_t i = 1; i < f.size(); ++i) {
            const Node* a = f[i]->node;
            const Node* b = f[start]->node;
            const double da = Length(a->x - x, a->y - y), db = Length(b->x - x, b->y - y);
            if (da < db || (da == db && BeforeByCoordinates(*a, *b))) start = i;
        }
        std::rotate(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(start), f.end());
        f.push_back(f.front());
    }
    struct Keyed {
        double distance, px, py;
        Fragment fragment;
    };
    std::vector<Keyed> keyed;
    for (Fragment& f : fragments) {
        Keyed k{0.0, 0.0, 0.0, std::move(f)};
        k.distance = FragmentDistance(x, y, k.fragment, k.px, k.py);
        keyed.push_back(std::move(k));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.px != b.px) return a.px < b.px;
        if (a.py != b.py) return a.py < b.py;
        return std::lexicographical_compare(
            a.fragment.begin(), a.fragment.end(), b.fragment.begin(), b.fragment.end(),
            [](const BoundaryNode* p, const BoundaryNode* q) { return BeforeByCoordinates(*p->node, *q->node); });
    });
    fragments.clear();
    for (Keyed& k : keyed) fragments.push_back(std::move(k.fragment));
}

// The re-entrant corners among the fragments' members that lie in the support (all but the
// ends of a fragment; every member of one that runs round its whole loop), each node once,
// nearest the source first, ties by coordinates.
void CollectInnerCorners(double x, double y, const FragmentList& fragments, const std::vector<int>& support,
                         std::vector<BoundaryNode*>& corners) {
    std::vector<BoundaryNode*> found;
    for (const Fragment& f : fragments)
        for (BoundaryNode* b : f) {
            if (!b->IsReentrantCorner() || !std::binary_search(support.begin(), support.end(), b->node->number))
                continue;
            const bool known =
                std::any_of(found.begin(), found.end(), [b](const BoundaryNode* c) { return c->node == b->node; });
            if (!known) found.push_back(b);
        }
    std::stable_sort(found.begin(), found.end(), [x, y](const BoundaryNode* a, const BoundaryNode* b) {
        const double da = Length(a->node->x - x, a->node->y - y), db = Length(b->node->x - x, b->node->y - y);
        return da < db || (da == db && BeforeByCoordinates(*a->node, *b->node));
    });
    corners.insert(corners.end(), found.begin(), found.end());
}

template <class InSupport>
void PruneForBoundaryNode(const BoundaryNode& source, FragmentList& fragments, InSupport inSupport) {
    PruneWith(source.node->x, source.node->y, fragments,
              [&source](const Fragment& f) { return BlockAnalysis::FragmentSideOfBoundaryNode(source, f); }, inSupport);
}

template <class InSupport>
void PruneForPoint(double x, double y, FragmentList& fragments, InSupport inSupport) {
    PruneWith(x, y, fragments, [x, y](const Fragment& f) { return BlockAnalysis::FragmentSideOfPoint(x, y, f); },
              inSupport);
}

bool AnyNode(const Node&) { return true; }

// Builds the fragments of a support seen from (x, y) (with the segments that pass within the
// reach of the source node `reach`, when given), orders them, prunes them when there are two
// or more and collects the candidate relay corners. True when pruning removed a fragment.
template <class Prune>
bool PrepareWith(BlockAnalysis& block, double x, double y, int count, const int* nodes, const Node* reach,
                 FragmentList& fragments, std::vector<BoundaryNode*>& corners, Prune prune) {
    block.BuildFragments(count, nodes, fragments, reach);
    OrderFragments(x, y, fragments);
    std::vector<int> support;
    for (int i = 0; i < count; ++i) support.push_back(block.GetNode(nodes[i])->number);
    std::sort(support.begin(), support.end());
    const auto inSupport = [&support](const Node& n) {
        return std::binary_search(support.begin(), support.end(), n.number);
    };
    bool pruned = false;
    if (fragments.size() >= 2) {
        const std::size_t before = fragments.size();
        prune(fragments, inSupport);
        pruned = fragments.size() < before;
    }
    if (!block.CornerNodes.empty()) CollectInnerCorners(x, y, fragments, support, corners);
    return pruned;
}

}  // namespace

void BlockAnalysis::BuildFragments(int count, const int* nodes, FragmentList& fragments, const Node* reach) {
    // The support's boundary nodes in support order, once for every loop through each (a node
    // that loops share runs on in each of them), each with its used mark.
    struct Member {
        const Node* node;
        int loop;
        bool used;
    };
    std::vector<Member> members;
    for (int i = 0; i < count; ++i) {
        const Node* n = GetNode(nodes[i]);
        if (!n->IsOnBoundary()) continue;
        for (int l : Model->LoopsHolding(n->number)) members.push_back({n, l, false});
    }
    // The unused support member at that node on that loop, if any.
    auto unusedMember = [&members](const Node* n, int l) -> Member* {
        for (Member& m : members)
            if (m.node->number == n->number && m.loop == l) return m.used ? nullptr : &m;
        return nullptr;
    };
    for (Member& start : members) {
        if (start.used) continue;
        BoundaryLoop* loop = GetBoundaryLoop(start.loop);
        if (!loop) continue;
        const int size = loop->Count();
        const int position = Model->LoopPosition(*loop, start.node->number);
        if (position < 0) continue;
        start.used = true;
        Fragment fragment{&loop->ValueAt(position)};
        // Backwards, then forwards: take consecutive unused support members and one loop
        // node past them.
        bool wholeLoop = true;
        for (int step : {-1, 1}) {
            for (int j = position; static_cast<int>(fragment.size()) < size;) {
                j = (j + step + size) % size;
                BoundaryNode* b = &loop->ValueAt(j);
                if (step < 0)
                    fragment.insert(fragment.begin(), b);
                else
                    fragment.push_back(b);
                Member* m = unusedMember(b->node, start.loop);
                if (!m) {
                    wholeLoop = false;
                    break;
                }
                m->used = true;
            }
        }
        // A fragment that reaches round its loop keeps all the loop's segments, whichever way
        // the loop runs: it closes on its first member, the loop's one node outside the support
        // or, when the loop lies in the support as a whole, a member that then starts nothing.
        const bool roundTheGap = static_cast<int>(fragment.size()) == size &&
                                 std::any_of(members.begin(), members.end(), [&](const Member& m) {
                                     return m.loop == start.loop && m.node == fragment.back()->node;
                                 });
        if (wholeLoop || roundTheGap) fragment.push_back(fragment.front());
        fragments.push_back(std::move(fragment));
    }
    if (!reach) return;
    std::vector<int> support;
    for (int i = 0; i < count; ++i) support.push_back(GetNode(nodes[i])->number);
    std::sort(support.begin(), support.end());
    AddSegmentsWithinReach(*reach, support, fragments);
}

void BlockAnalysis::AddSegmentsWithinReach(const Node& source, const std::vector<int>& support,
                                           FragmentList& fragments) const {
    // A segment hides what lies behind it wherever it passes through the support, whether or
    // not a node of its own lies there: the coarser face of a crack whose other face the
    // refiner split finely has no node near the nodes of that face.
    std::vector<BoundaryNode*> open;
    LoopSegmentsWithin(source.x, source.y, source.radius, open);
    const int body = BodyOf(&source);
    const auto held = [&fragments](const BoundaryNode* b) {
        for (const Fragment& f : fragments)
            for (std::size_t i = 0; i + 1 < f.size(); ++i)
                if (f[i] == b) return true;
        return false;
    };
    open.erase(std::remove_if(open.begin(), open.end(),
                              [&](const BoundaryNode* b) { return held(b) || BodyOf(b->node) != body; }),
               open.end());
    if (open.empty()) return;
    // The segment from `b` when it is still open: taken from the list.
    const auto take = [&open](const BoundaryNode* b) {
        const auto at = std::find(open.begin(), open.end(), b);
        if (at == open.end()) return false;
        open.erase(at);
        return true;
    };
    // A member's neighbours in its own loop.
    const auto step = [this](const BoundaryNode* b, int by) -> BoundaryNode* {
        for (int l : BlockLoops) {
            BoundaryLoop* loop = GetBoundaryLoop(l);
            if (!loop || loop->Empty()) continue;
            BoundaryNode* first = &*loop->begin();
            const int size = loop->Count();
            if (std::less<const BoundaryNode*>()(b, first) || !std::less<const BoundaryNode*>()(b, first + size))
                continue;
            return &loop->ValueAt((static_cast<int>(b - first) + by + size) % size);
        }
        return nullptr;
    };
    // Runs of them join the fragments where they meet one, or make fragments of their own.
    while (!open.empty()) {
        BoundaryNode* first = open.front();
        open.erase(open.begin());
        Fragment run{first, step(first, 1)};
        for (BoundaryNode* after = step(run.back(), 1); after && !IsClosed(run) && take(run.back());
             after = step(run.back(), 1))
            run.push_back(after);
        while (!IsClosed(run)) {
            BoundaryNode* before = step(run.front(), -1);
            if (!before || !take(before)) break;
            run.insert(run.begin(), before);
        }
        // A fragment that ends where the run starts takes it on, and one that starts where the
        // run ends follows it.
        Fragment* joined = nullptr;
        for (std::size_t i = 0; i < fragments.size() && !IsClosed(run); ++i) {
            Fragment& f = fragments[i];
            if (f.empty() || IsClosed(f) || f.back() != run.front()) continue;
            f.insert(f.end(), run.begin() + 1, run.end());
            joined = &f;
            break;
        }
        Fragment& grown = joined ? *joined : run;
        for (std::size_t i = 0; i < fragments.size() && !IsClosed(grown); ++i) {
            Fragment& f = fragments[i];
            if (&f == joined || f.empty() || IsClosed(f) || f.front() != grown.back()) continue;
            grown.insert(grown.end(), f.begin() + 1, f.end());
            f.clear();
            break;
        }
        if (!joined) fragments.push_back(std::move(run));
    }
    fragments.erase(std::remove_if(fragments.begin(), fragments.end(), [](const Fragment& f) { return f.empty(); }),
                    fragments.end());
    // A re-entrant corner that such a run passes lies outside the support, so no path bends
    // round it (its relay points are those of the support's corners). Where the source
    // sees one side of it from behind (the other face of a crack beyond the tip, the far side
    // of a narrow notch), the two sides are fragments of their own, so that pruning takes the
    // far one away and the near one hides what lies behind it; one fragment round the corner
    // would have the points beyond the far side on the material side of its nearest piece.
    // Where the source sees both sides from their material (a kink that turns away from it),
    // they stay one: each side alone would hide what lies beyond its end.
    const BoundaryNode* member = source.IsOnBoundary() ? FindBoundaryNode(&source) : nullptr;
    const auto seenFromBehind = [&](const Fragment& f) {
        return (member ? FragmentSideOfBoundaryNode(*member, f) : FragmentSideOfPoint(source.x, source.y, f)) == 0;
    };
    // Each corner is judged by the pieces on either side of it as far as the next such corner,
    // so that the fragment's direction, which mirrors with the model, decides nothing.
    const std::size_t whole = fragments.size();
    for (std::size_t k = 0; k < whole; ++k) {
        const Fragment f = fragments[k];
        if (IsClosed(f)) continue;
        std::vector<std::size_t> corners{0};
        for (std::size_t i = 1; i + 1 < f.size(); ++i)
            if (f[i]->IsReentrantCorner() && !std::binary_search(support.begin(), support.end(), f[i]->node->number))
                corners.push_back(i);
        if (corners.size() < 2) continue;
        corners.push_back(f.size() - 1);
        std::vector<char> behind(corners.size() - 1);
        for (std::size_t j = 0; j + 1 < corners.size(); ++j)
            behind[j] = seenFromBehind(Fragment(f.begin() + static_cast<std::ptrdiff_t>(corners[j]),
                                                f.begin() + static_cast<std::ptrdiff_t>(corners[j + 1]) + 1));
        std::size_t from = 0;
        bool first = true;
        for (std::size_t j = 1; j < corners.size(); ++j) {
            const bool last = j + 1 == corners.size();
            if (!last && !behind[j - 1] && !behind[j]) continue;
            Fragment piece(f.begin() + static_cast<std::ptrdiff_t>(from),
                           f.begin() + static_cast<std::ptrdiff_t>(corners[j]) + 1);
            if (first)
                fragments[k] = std::move(piece);
            else
                fragments.push_back(std::move(piece));
            first = false;
            from = corners[j];
        }
    }
}

int BlockAnalysis::FragmentSideOfBoundaryNode(const BoundaryNode& b, const Fragment& fragment) {
    for (std::size_t i = 0; i + 1 < fragment.size(); ++i)
        if (fragment[i]->node->number == b.node->number) return 2;
    return FragmentSide(b.node->x, b.node->y, fragment, false, nullptr);
}

int BlockAnalysis::FragmentSideOfPoint(double x, double y, const Fragment& fragment, const MaterialSide* side) {
    return FragmentSide(x, y, fragment, true, side);
}

int BlockAnalysis::FragmentSideOfNode(const Node* node, const Fragment& fragment) {
    const BoundaryNode* b = node->IsOnBoundary() ? FindBoundaryNode(node) : nullptr;
    return b ? FragmentSideOfBoundaryNode(*b, fragment) : FragmentSideOfPoint(node->x, node->y, fragment);
}

void BlockAnalysis::PruneFragmentsForBoundaryNode(const BoundaryNode& source, FragmentList& fragments) {
    PruneForBoundaryNode(source, fragments, AnyNode);
}

void BlockAnalysis::PruneFragmentsForPoint(double x, double y, FragmentList& fragments) {
    PruneForPoint(x, y, fragments, AnyNode);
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
    const double dx1 = x2 - x1, dy1 = y2 - y1, dx2 = x4 - x3, dy2 = y4 - y3;
    const double det = dx1 * dy2 - dx2 * dy1;
    // Both tolerances are relative to the segments, so that a model drawn in another unit of
    // length sees the same crossings: det is the product of the lengths times the sine of the
    // angle between the segments, and a crossing snaps to an end within a part in 1e10 of the
    // longer segment. A segment of no length is parallel to everything.
    const double first = Length(dx1, dy1), second = Length(dx2, dy2);
    if (std::fabs(det) <= kParallelSine * first * second) return -1;
    const double snap = kSnapFraction * std::max(first, second);
    // The crossing as a fraction of each segment from its start. A crossing within the snap of
    // an end lies on that end, measured along the segment, so that ends a rounding step apart
    // (the faces of a crack turned by floating-point sines) meet where the geometry meets.
    const double wx = x3 - x1, wy = y3 - y1;
    auto snapped = [snap](double t, double length) {
        const double fromStart = std::fabs(t) * length, fromEnd = std::fabs(1.0 - t) * length;
        if (fromStart < snap && fromStart <= fromEnd) return 0.0;
        if (fromEnd < snap) return 1.0;
        return t;
    };
    const double t = snapped((wx * dy2 - wy * dx2) / det, first);
    const double u = snapped((wx * dy1 - wy * dx1) / det, second);
    const int insideFirst = t > 0.0 && t < 1.0 ? 1 : 0;
    const int insideSecond = u >= 0.0 && u <= 1.0 ? 2 : 0;
    return insideFirst + insideSecond;
}

int BlockAnalysis::IsHiddenFromBoundaryNode(const BoundaryNode& source, const Node* target,
                                            const FragmentList& fragments) {
    if (source.IsLoopNeighbour(target)) return 0;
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
    const BoundaryNode* b = source->IsOnBoundary() ? FindBoundaryNode(source) : nullptr;
    if (PrepareWith(*this, source->x, source->y, count, nodes, source, fragments, corners,
                    [&](FragmentList& f, const auto& inSupport) {
                        if (b)
                            PruneForBoundaryNode(*b, f, inSupport);
                        else
                            PruneForPoint(source->x, source->y, f, inSupport);
                    }))
        source->SetVisibilityTest();
}

void BlockAnalysis::PrepareVisibilityAtBoundaryNode(BoundaryNode& source, int count, const int* nodes,
                                                    FragmentList& fragments, std::vector<BoundaryNode*>& corners) {
    if (PrepareWith(*this, source.node->x, source.node->y, count, nodes, source.node, fragments, corners,
                    [&](FragmentList& f, const auto& inSupport) { PruneForBoundaryNode(source, f, inSupport); }))
        source.node->SetVisibilityTest();
}

void BlockAnalysis::PrepareVisibilityAtPoint(double x, double y, int count, const int* nodes, FragmentList& fragments,
                                             std::vector<BoundaryNode*>& corners) {
    PrepareWith(*this, x, y, count, nodes, nullptr, fragments, corners,
                [&](FragmentList& f, const auto& inSupport) { PruneForPoint(x, y, f, inSupport); });
}

}  // namespace quarn
