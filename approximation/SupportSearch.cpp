// Support domains of the meshfree approximation: the bucket grid with its growing radius,
// the plain scan against each node's own radius, and the walk over the mesh candidates.
#include <algorithm>
#include <cmath>

#include "kernel/BlockAnalysis.h"
#include "kernel/DisjointSets.h"
#include "kernel/Reporter.h"
#include "approximation/PlaneGeometry.h"

namespace quarn {

using namespace approx;

// --- bucket grid --------------------------------------------------------------------------

std::vector<int> BlockAnalysis::NodesInBox(double x0, double y0, double x1, double y1) const {
    // Boxes are half-open, so a node on the upper or right side falls outside; BuildBuckets pads
    // its box for that reason.
    std::vector<int> inside;
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        if (x0 <= n->x && n->x < x1 && y0 <= n->y && n->y < y1) inside.push_back(k);
    }
    return inside;
}

// Runs twice over the same boxes and nodes. Without fill it only adds one to BucketCount per
// split, so a count that starts at 1 ends at the number of leaves. With fill it appends each
// branch to bucketTree_ before its halves and writes each leaf into Buckets at next. Returns false
// when a part still holds more than Bucket::kCapacity nodes at kMaxBucketDepth.
bool BlockAnalysis::SplitBucketBox(double x0, double y0, double x1, double y1, const std::vector<int>& inside,
                                   int depth, bool fill, int& next) {
    if (!fill) ++BucketCount;  // one box becomes two
    const std::size_t self = bucketTree_.size();
    if (fill) {
        bucketTree_.emplace_back();
        bucketTree_[self].first = next;
    }
    // The longer side is halved, x on a tie: a box 4 wide and 2 tall splits at x0 + 2.
    const bool alongX = x1 - x0 >= y1 - y0;
    const double middle = alongX ? x0 + (x1 - x0) / 2.0 : y0 + (y1 - y0) / 2.0;
    // Row 0 holds the lower part's corners and row 1 the upper part's; the two parts tile the box.
    const double lower[2][2] = {{x0, y0}, {alongX ? middle : x0, alongX ? y0 : middle}};
    const double upper[2][2] = {{alongX ? middle : x1, alongX ? y1 : middle}, {x1, y1}};
    for (int part = 0; part < 2; ++part) {
        const double px0 = lower[part][0], py0 = lower[part][1], px1 = upper[part][0], py1 = upper[part][1];
        std::vector<int> nodes;
        for (int k : inside) {
            const Node* n = GetNode(k);
            if (px0 <= n->x && n->x < px1 && py0 <= n->y && n->y < py1) nodes.push_back(k);
        }
        // Taken before the part's leaf is pushed or its split recurses, so it is the index the
        // part's own entry receives.
        const int branch = static_cast<int>(bucketTree_.size());  // the part's branch, when filling
        if (static_cast<int>(nodes.size()) > Bucket::kCapacity) {
            // The depth is checked before recursing, which keeps the tree no deeper than
            // kMaxBucketDepth and so within VisitBuckets' fixed stack.
            if (depth + 1 >= kMaxBucketDepth) return false;
            if (!SplitBucketBox(px0, py0, px1, py1, nodes, depth + 1, fill, next)) return false;
        } else if (fill) {
            BucketBranch leaf;
            leaf.xmin = px0;
            leaf.ymin = py0;
            leaf.xmax = px1;
            leaf.ymax = py1;
            leaf.first = next;
            // A leaf covers exactly one bucket, [next, next + 1). A part with no nodes still gets
            // a leaf and a bucket with count 0.
            leaf.last = next + 1;
            bucketTree_.push_back(leaf);
            Bucket& b = Buckets[static_cast<std::size_t>(next++)];
            b.xmin = px0;
            b.ymin = py0;
            b.xmax = px1;
            b.ymax = py1;
            b.count = static_cast<int>(nodes.size());
            std::copy(nodes.begin(), nodes.end(), b.nodes);
        }
        if (fill) (part == 0 ? bucketTree_[self].lower : bucketTree_[self].upper) = branch;
    }
    if (fill) {
        BucketBranch& me = bucketTree_[self];
        const BucketBranch& a = bucketTree_[static_cast<std::size_t>(me.lower)];
        const BucketBranch& b = bucketTree_[static_cast<std::size_t>(me.upper)];
        // Leaves are numbered in the same order that branches are appended, so [first, last) is
        // exactly the buckets filled beneath this branch.
        me.last = next;
        me.xmin = std::min(a.xmin, b.xmin);
        me.ymin = std::min(a.ymin, b.ymin);
        me.xmax = std::max(a.xmax, b.xmax);
        me.ymax = std::max(a.ymax, b.ymax);
    }
    return true;
}

int BlockAnalysis::CountBuckets(double x0, double y0, double x1, double y1) {
    int unused = 0;
    // Returns 1 when the split succeeds; the count itself is left in BucketCount.
    return SplitBucketBox(x0, y0, x1, y1, NodesInBox(x0, y0, x1, y1), 0, false, unused) ? 1 : 0;
}

int BlockAnalysis::FillBuckets(double x0, double y0, double x1, double y1, int& next) {
    // The split's result is not checked: the counting pass already succeeded on the same boxes and
    // nodes.
    SplitBucketBox(x0, y0, x1, y1, NodesInBox(x0, y0, x1, y1), 0, true, next);
    return next;
}

int BlockAnalysis::BuildBuckets() {
    Buckets.clear();
    bucketTree_.clear();
    BucketCount = 0;
    if (NodeCount < 1) return 0;
    double x0 = GetNode(0)->x, x1 = x0, y0 = GetNode(0)->y, y1 = y0;
    for (int k = 1; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        x0 = std::min(x0, n->x);
        x1 = std::max(x1, n->x);
        y0 = std::min(y0, n->y);
        y1 = std::max(y1, n->y);
    }
    // Padding by 1% of the width and height brings the largest coordinates inside the half-open
    // test: x from 0 to 10 gives a box from -0.1 to 10.1. A zero width gets no padding.
    const double w = x1 - x0, h = y1 - y0;
    x0 -= 0.01 * w;
    x1 += 0.01 * w;
    y0 -= 0.01 * h;
    y1 += 0.01 * h;
    // The unsplit box counts as one bucket, and each split in the counting pass adds one.
    BucketCount = 1;
    if (!CountBuckets(x0, y0, x1, y1)) {
        Reportf("Err: More than %d nodes of block %s lie too close together for the search buckets "
                "to separate them.\n",
                Bucket::kCapacity, Name.c_str());
        BucketCount = 0;
        return 0;
    }
    // Buckets is sized before filling because the fill writes leaves by index.
    Buckets.assign(static_cast<std::size_t>(BucketCount), Bucket());
    int next = 0;
    FillBuckets(x0, y0, x1, y1, next);
    RefreshBucketReach();
    return BucketCount;
}

void BlockAnalysis::RefreshBucketReach() {
    // Each bucket's reach is the largest radius among its nodes, so a point farther than that from
    // the box lies outside every one of their circles.
    BucketReach.assign(Buckets.size(), 0.0);
    // A block whose nodes all lie on one line has a grid of zero width that holds none of
    // them; the scan then visits every node.
    long held = 0;
    for (std::size_t b = 0; b < Buckets.size(); ++b) {
        held += Buckets[b].count;
        for (int i = 0; i < Buckets[b].count; ++i) BucketReach[b] = std::max(BucketReach[b], GetNode(Buckets[b].nodes[i])->radius);
    }
    // When the buckets do not hold every node, the reach is dropped. The point scan without
    // candidates and the cell scan then go over every node, and RaiseBucketReach does nothing.
    if (held != NodeCount) BucketReach.clear();
    if (BucketReach.empty()) return;
    // Halves come after their branch: from the last branch back, each finds its halves done.
    for (std::size_t i = bucketTree_.size(); i-- > 0;) {
        BucketBranch& branch = bucketTree_[i];
        branch.reach = branch.lower < 0 ? BucketReach[static_cast<std::size_t>(branch.first)]
                                        : std::max(bucketTree_[static_cast<std::size_t>(branch.lower)].reach,
                                                   bucketTree_[static_cast<std::size_t>(branch.upper)].reach);
    }
}

// near prunes a branch together with all its buckets, and visit returns false to end the walk.
// When the tree does not span Buckets as [0, count), every bucket is visited in index order
// instead.
template <class Near, class Visit>
void BlockAnalysis::VisitBuckets(const Near& near, const Visit& visit) const {
    const int count = static_cast<int>(Buckets.size());
    if (bucketTree_.empty() || bucketTree_[0].first != 0 || bucketTree_[0].last != count) {
        for (int b = 0; b < count; ++b)
            if (!visit(b)) return;
        return;
    }
    // Depth first, the lower half before the upper: the buckets come in ascending order.
    // Each level of the tree keeps at most one upper half waiting.
    int stack[kMaxBucketDepth + 4];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const BucketBranch& branch = bucketTree_[static_cast<std::size_t>(stack[--top])];
        if (!near(branch)) continue;
        if (branch.lower < 0) {
            if (!visit(branch.first)) return;
            continue;
        }
        // The upper half goes on first so that the lower is popped first.
        stack[top++] = branch.upper;
        stack[top++] = branch.lower;
    }
}

template <class Near, class Visit>
void BlockAnalysis::VisitNodesWithinReach(const Near& near, const Visit& visit) const {
    // Two tests apply: a branch passes on its union box and greatest reach, then each bucket on
    // its own box and reach. Empty buckets are skipped, and every node of a passing bucket goes to
    // visit, which makes its own distance test.
    VisitBuckets(
        [&](const BucketBranch& branch) { return near(branch.xmin, branch.ymin, branch.xmax, branch.ymax, branch.reach); },
        [&](int b) {
            const Bucket& box = Buckets[static_cast<std::size_t>(b)];
            if (box.count < 1 || !near(box.xmin, box.ymin, box.xmax, box.ymax, BucketReach[static_cast<std::size_t>(b)]))
                return true;
            for (int i = 0; i < box.count; ++i) visit(box.nodes[i]);
            return true;
        });
}

// --- support searches ---------------------------------------------------------------------

void BlockAnalysis::ClearSupport(int* nodes) const {
    // The caller's array must hold MaxNodes entries.
    if (MaxNodes > 0) std::fill(nodes, nodes + MaxNodes, 0);
}

// Keeps reach an upper bound after a node's radius grows: every branch and bucket whose half-open
// box holds the node has its reach raised to that radius. The branch arrives as const, so its
// index, taken from its address in bucketTree_, is used to write it. Branches that do not hold the
// node are pruned with their buckets.
void BlockAnalysis::RaiseBucketReach(const Node& node) {
    if (BucketReach.empty()) return;
    auto holds = [&node](double x0, double y0, double x1, double y1) {
        return x0 <= node.x && node.x < x1 && y0 <= node.y && node.y < y1;
    };
    // Every branch that holds the node leads to the buckets that hold it.
    VisitBuckets(
        [&](const BucketBranch& branch) {
            if (!holds(branch.xmin, branch.ymin, branch.xmax, branch.ymax)) return false;
            bucketTree_[static_cast<std::size_t>(&branch - bucketTree_.data())].reach =
                std::max(branch.reach, node.radius);
            return true;
        },
        [&](int b) {
            const Bucket& box = Buckets[static_cast<std::size_t>(b)];
            if (holds(box.xmin, box.ymin, box.xmax, box.ymax))
                BucketReach[static_cast<std::size_t>(b)] = std::max(BucketReach[static_cast<std::size_t>(b)], node.radius);
            return true;
        });
}

// Grows the node's radius by half each round until at least MinNodes nodes of its body lie
// strictly within it, stops at MaxNodes, and stores the radius reached in node->radius. Returns 1
// when a node found lies on the boundary. With MinNodes below 1 it returns 0 with count 0 and
// leaves the radius unchanged.
int BlockAnalysis::FindSupportNodesByRadius(Node* node, int& count, int* nodes) {
    ClearSupport(nodes);
    count = 0;
    if (MinNodes < 1) return 0;
    const double x = node->x, y = node->y;
    // Once the radius reaches past every corner of the grid, growing adds no node. The grid's
    // own box has the farthest corners of all its boxes.
    double reach = -1.0;
    auto reachCorners = [&reach, x, y](double x0, double y0, double x1, double y1) {
        for (double cx : {x0, x1})
            for (double cy : {y0, y1}) reach = std::max(reach, Length(cx - x, cy - y));
    };
    // The root box is used when its buckets run to the end of Buckets; otherwise every bucket's
    // box is used.
    if (!bucketTree_.empty() && bucketTree_[0].last == static_cast<int>(Buckets.size()))
        reachCorners(bucketTree_[0].xmin, bucketTree_[0].ymin, bucketTree_[0].xmax, bucketTree_[0].ymax);
    else
        for (const Bucket& b : Buckets) reachCorners(b.xmin, b.ymin, b.xmax, b.ymax);
    double r = node->radius;
    int flag = 0;
    const int body = BodyOf(node);
    for (;;) {
        count = 0;
        bool full = false;
        // A box whose sides, moved out by r, hold the node strictly; a branch around such
        // boxes holds it too.
        auto near = [&r, x, y](double x0, double y0, double x1, double y1) {
            // r is captured by reference, so each round's test uses the radius grown so far.
            return x0 - r < x && x < x1 + r && y0 - r < y && y < y1 + r;
        };
        VisitBuckets([&](const BucketBranch& branch) { return near(branch.xmin, branch.ymin, branch.xmax, branch.ymax); },
                     [&](int bucket) {
                         const Bucket& b = Buckets[static_cast<std::size_t>(bucket)];
                         if (b.count < 1 || !near(b.xmin, b.ymin, b.xmax, b.ymax)) return true;
                         for (int i = 0; i < b.count; ++i) {
                             const Node* n = GetNode(b.nodes[i]);
                             if (!InBody(b.nodes[i], body) || Length(n->x - x, n->y - y) >= r) continue;
                             // One hit beyond MaxNodes ends the whole visit; the support keeps the
                             // first MaxNodes and the radius reached.
                             if (count >= MaxNodes) {
                                 full = true;
                                 return false;
                             }
                             nodes[count++] = b.nodes[i];
                             if (n->IsOnBoundary()) flag = 1;
                         }
                         return true;
                     });
        if (full) {
            node->radius = r;
            RaiseBucketReach(*node);
            count = MaxNodes;
            return flag;
        }
        if (count >= MinNodes) break;
        // Stops on a radius already past the farthest corner, and on one that is not positive or
        // is NaN, which multiplying would never grow (0 x 1.5 stays 0). Without buckets reach
        // stays -1, so the first short round ends here.
        if (!(r > 0.0) || !(r < reach)) {
            Reportf("Err: Support domain of node %d has an insufficient number of nodes (%d) although its "
                    "radius %g covers the whole block.\n",
                    node->number + 1, count, r);
            break;
        }
        // For example 2, then 3, then 4.5; each round counts afresh.
        r *= 1.5;
    }
    node->radius = r;
    RaiseBucketReach(*node);
    return flag;
}

namespace {

void ReportShortPointSupport(bool shortMessage, double x, double y, int count) {
    if (shortMessage)
        Reportf("Err: Interpolation domain of point (%g,%g) has insufficient nodes (%d).\n", x, y, count);
    else
        Reportf("Err: Interpolation domain of point (%g,%g) has an insufficient number of nodes (%d).\n", x, y,
                count);
}

}  // namespace

bool BlockAnalysis::WithinRadius(double x, double y, const Node& n) {
    // The radius is shrunk by the fraction kOnRadius, so a point on or just inside the circle's
    // edge is not counted.
    return Length(x - n.x, y - n.y) < n.radius * (1.0 - kOnRadius);
}

void BlockAnalysis::ScanBucketsWithinReach(double x, double y, bool anyPhase, int phase, int body) {
    scanHits_.clear();
    // Padded so that rounding in the box test never drops a node the distance test keeps; a
    // branch's reach is that of its farthest-reaching box.
    auto near = [x, y](double x0, double y0, double x1, double y1, double reach) {
        // For reach 2 the margin is 2.000000002. The 1e-300 keeps a zero reach from failing a
        // point exactly on a box side, since the tests are strict.
        const double r = reach * (1.0 + 1e-9) + 1e-300;
        return x0 - r < x && x < x1 + r && y0 - r < y && y < y1 + r;
    };
    VisitNodesWithinReach(near, [&](int k) {
        const Node* n = GetNode(k);
        if (InBody(k, body) && (anyPhase || NodeInPhase(n, phase)) && WithinRadius(x, y, *n)) scanHits_.push_back(k);
    });
    // The scan's order is the block's: it decides which nodes a full support keeps.
    std::sort(scanHits_.begin(), scanHits_.end());
}

namespace {

// The distance from (px, py) to the triangle of the corners (x[i], y[i]); 0 inside it.
double DistanceToTriangle(double px, double py, const double x[3], const double y[3]) {
    // The sign of turn gives the triangle's winding, so the edge test works for either order of
    // corners. A point on an edge counts as inside.
    const double turn = Cross(x[1] - x[0], y[1] - y[0], x[2] - x[0], y[2] - y[0]);
    bool inside = true;
    double nearest = HUGE_VAL;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const double ex = x[j] - x[i], ey = y[j] - y[i];
        if (Cross(ex, ey, px - x[i], py - y[i]) * turn < 0.0) inside = false;
        const double ll = Dot(ex, ey, ex, ey);
        // t is clamped to the edge, and a zero-length edge gives t = 0, its start corner.
        double t = ll > 0.0 ? Dot(px - x[i], py - y[i], ex, ey) / ll : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        nearest = std::min(nearest, Length(px - x[i] - t * ex, py - y[i] - t * ey));
    }
    return inside ? 0.0 : nearest;
}

}  // namespace

bool BlockAnalysis::PointsTakeCellCandidates() const {
    // True only for the three candidate methods and only without OwnIntegrationShapes.
    return !OwnIntegrationShapes && (MethodCode == MethodCodes::kMlsCandidates ||
                                     MethodCode == MethodCodes::kRpimCandidates ||
                                     MethodCode == MethodCodes::kPimCandidates);
}

// With candidates, the result is the cell's model-numbered list mapped to block nodes, dropping
// numbers outside EquationOrder or not in the block. Otherwise it is every node whose padded
// radius reaches the triangle. These come through the buckets when their reach is kept, else from
// a scan of every node, which already yields ascending order.
void BlockAnalysis::NodesReachingCell(const Cell& cell, std::vector<int>& nodes) const {
    nodes.clear();
    if (PointsTakeCellCandidates()) {
        if (const IndexList* candidates = CandidateList(Model->CellCandidates, cell.number))
            for (int modelNumber : *candidates) {
                // A negative number becomes a huge size_t and fails this range test.
                const int local = static_cast<std::size_t>(modelNumber) < EquationOrder.size()
                                      ? EquationOrder[static_cast<std::size_t>(modelNumber)]
                                      : -1;
                if (local >= 0) nodes.push_back(local);
            }
        std::sort(nodes.begin(), nodes.end());
        return;
    }
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = cell.vertices[i]->x;
        y[i] = cell.vertices[i]->y;
    }
    const double x0 = std::min({x[0], x[1], x[2]}), x1 = std::max({x[0], x[1], x[2]});
    const double y0 = std::min({y[0], y[1], y[2]}), y1 = std::max({y[0], y[1], y[2]});
    // Padded as the point scan pads its boxes, and as generous in the distance test: a node
    // too many only widens the profile.
    auto reaches = [&](int k) {
        const Node* n = GetNode(k);
        return DistanceToTriangle(n->x, n->y, x, y) < n->radius * (1.0 + 1e-9) + 1e-300;
    };
    if (BucketReach.empty()) {
        for (int k = 0; k < NodeCount; ++k)
            if (reaches(k)) nodes.push_back(k);
        return;
    }
    // Overlap of the triangle's bounding box with the bucket box grown by its reach.
    auto near = [&](double bx0, double by0, double bx1, double by1, double reach) {
        const double r = reach * (1.0 + 1e-9) + 1e-300;
        return bx0 - r < x1 && x0 < bx1 + r && by0 - r < y1 && y0 < by1 + r;
    };
    VisitNodesWithinReach(near, [&](int k) {
        if (reaches(k)) nodes.push_back(k);
    });
    // Buckets come in tree order, not node order.
    std::sort(nodes.begin(), nodes.end());
}

// Three routes: the list in scanCandidates_, the bucket scan when reach is kept, else every node.
// Returns 1 when more than MaxNodes were found or at least BasisSize kept; otherwise it reports
// the point and returns 0. The list routes keep the first MaxNodes in block order, while the last
// route stops at the first hit beyond MaxNodes.
int BlockAnalysis::ScanSupportNodes(double x, double y, bool anyPhase, int phase, int body, int* nodes,
                                    int& count) {
    ClearSupport(nodes);
    count = 0;
    if (scanCandidates_ || !BucketReach.empty()) {
        if (scanCandidates_) {
            // Every node that reaches the point is among them, in block order.
            scanHits_.clear();
            for (int k : *scanCandidates_) {
                const Node* n = GetNode(k);
                // This route tests the whole radius, not the radius shrunk by kOnRadius that
                // WithinRadius uses.
                if (Length(x - n->x, y - n->y) >= n->radius) continue;
                if (!InBody(k, body) || (!anyPhase && !NodeInPhase(n, phase))) continue;
                scanHits_.push_back(k);
            }
        } else {
            ScanBucketsWithinReach(x, y, anyPhase, phase, body);
        }
        const int found = static_cast<int>(scanHits_.size());
        count = std::min(found, MaxNodes);
        std::copy(scanHits_.begin(), scanHits_.begin() + count, nodes);
        // With MaxNodes 20 and 25 found, 20 are kept and the result is 1.
        if (found > MaxNodes || count >= BasisSize) return 1;
        ReportShortPointSupport(Model->ShortSupportMessages, x, y, count);
        return 0;
    }
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        if (!InBody(k, body) || (!anyPhase && !NodeInPhase(n, phase))) continue;
        if (!WithinRadius(x, y, *n)) continue;
        if (count >= MaxNodes) {
            count = MaxNodes;
            return 1;
        }
        nodes[count++] = k;
    }
    if (count >= BasisSize) return 1;
    ReportShortPointSupport(Model->ShortSupportMessages, x, y, count);
    return 0;
}

int BlockAnalysis::FindSupportNodesOfPoint(double x, double y, int* nodes, int& count, int body) {
    // Any phase; the phase argument passed on is ignored.
    return ScanSupportNodes(x, y, true, 0, body, nodes, count);
}

int BlockAnalysis::FindSupportNodesOfPointInPhase(double x, double y, int phase, int* nodes, int& count, int body) {
    return ScanSupportNodes(x, y, false, phase, body, nodes, count);
}

// --- bodies -------------------------------------------------------------------------------

void BlockAnalysis::FindBodies() {
    // Bodies are the block nodes joined through shared cells; vertices outside the block are
    // skipped.
    NodeBody.clear();
    // The cells' vertices joined, each body named by its smallest block node.
    DisjointSets joined(NodeCount);
    for (int c = 0; c < CellCount; ++c) {
        int first = -1;
        for (const Node* v : GetCell(c)->vertices) {
            const int local = EquationOrder[static_cast<std::size_t>(v->number)];
            if (local < 0) continue;
            first = first < 0 ? local : joined.Join(first, local);
        }
    }
    // Bodies numbered by their smallest block node, so that the numbering follows the block's.
    std::vector<int> body(static_cast<std::size_t>(NodeCount), kAnyBody);
    int bodies = 0;
    for (int k = 0; k < NodeCount; ++k) {
        // Indexed by root, body gives each set its number when the set's smallest node is met, so
        // numbers ascend with that node. A root's entry is only ever rewritten with its own body.
        // Example: 0 and 1 joined, 2 alone, and 3 joined to 1 give bodies 0, 0, 1, 0.
        int& b = body[static_cast<std::size_t>(joined.Root(k))];
        if (b == kAnyBody) b = bodies++;
        body[static_cast<std::size_t>(k)] = b;
    }
    // A single body leaves NodeBody empty, and BodyOf then returns kAnyBody for every node.
    if (bodies > 1) NodeBody = std::move(body);
}

int BlockAnalysis::BodyOf(const Node* node) const {
    // Also kAnyBody for a node beyond EquationOrder or outside the block.
    if (NodeBody.empty() || static_cast<std::size_t>(node->number) >= EquationOrder.size()) return kAnyBody;
    const int local = EquationOrder[static_cast<std::size_t>(node->number)];
    return local < 0 ? kAnyBody : NodeBody[static_cast<std::size_t>(local)];
}

int BlockAnalysis::BodyOfCell(int modelCell) const {
    if (NodeBody.empty() || modelCell < 0 || static_cast<std::size_t>(modelCell) >= Model->Cells.size())
        return kAnyBody;
    // Cells join their vertices, so the first vertex gives the whole cell's body when it belongs
    // to the block.
    return BodyOf(Model->Cells[static_cast<std::size_t>(modelCell)].vertices[0]);
}

// --- places -------------------------------------------------------------------------------

namespace {

// Whether (x, y) lies on the segment from a to b: within a part in 1e10 of its length of its
// line and of the stretch between its ends, whatever the unit of length.
bool OnSegment(double x, double y, const Node& a, const Node& b) {
    const double sx = b.x - a.x, sy = b.y - a.y;
    const double length = Length(sx, sy);
    // A zero-length or NaN segment holds no point.
    if (!(length > 0.0)) return false;
    const double tolerance = 1e-10 * length;
    const double along = Dot(x - a.x, y - a.y, sx, sy) / length;
    const double across = Cross(sx, sy, x - a.x, y - a.y) / length;
    // For the segment from (0,0) to (10,0) the tolerance is 1e-9, so (5, 1e-10) is on it and (11,
    // 0) is not.
    return std::fabs(across) <= tolerance && along >= -tolerance && along <= length + tolerance;
}

}  // namespace

template <class Skip>
bool BlockAnalysis::OnLoopSegment(double x, double y, Skip skip) const {
    const LoopSegmentGrid& g = loopSegments_;
    if (g.entries.empty()) return false;
    // The point's cell and its eight neighbours are searched. A segment is entered in the cells of
    // points at most one cell apart along it, so any point on it lies in a cell next to one it was
    // entered in.
    const long long i = static_cast<long long>(std::floor((x - g.x0) / g.cell));
    const long long j = static_cast<long long>(std::floor((y - g.y0) / g.cell));
    for (long long a = i - 1; a <= i + 1; ++a)
        for (long long b = j - 1; b <= j + 1; ++b) {
            // entries is sorted by cell, so equal_range on the cell alone finds that cell's
            // segments; skip leaves out the segments the caller excludes.
            const auto range = std::equal_range(
                g.entries.begin(), g.entries.end(), std::make_pair(std::make_pair(a, b), 0),
                [](const auto& p, const auto& q) { return p.first < q.first; });
            for (auto e = range.first; e != range.second; ++e) {
                const auto& segment = g.segments[static_cast<std::size_t>(e->second)];
                if (!skip(segment.first, segment.second) && OnSegment(x, y, *segment.first, *segment.second))
                    return true;
            }
        }
    return false;
}

// Collects the loop member that starts each segment passing within r, shrunk by kOnRadius, of the
// point. Each segment is listed once, in segment order.
void BlockAnalysis::LoopSegmentsWithin(double x, double y, double r, std::vector<BoundaryNode*>& starts) const {
    starts.clear();
    const LoopSegmentGrid& g = loopSegments_;
    if (g.entries.empty() || !(r > 0.0)) return;
    // The cells of the box round the circle and one more each way: a segment is entered at
    // points no further apart than a cell.
    auto cellOf = [&g](double v, double origin) {
        // Clamped to ±1e15 cells before the conversion so that a huge radius stays within long
        // long.
        return static_cast<long long>(std::floor(std::max(-1e15, std::min(1e15, (v - origin) / g.cell))));
    };
    const long long i0 = cellOf(x - r, g.x0) - 1, i1 = cellOf(x + r, g.x0) + 1;
    const long long j0 = cellOf(y - r, g.y0) - 1, j1 = cellOf(y + r, g.y0) + 1;
    const long long first = g.entries.front().first.first, last = g.entries.back().first.first;
    std::vector<int> found;
    // Columns are limited to those present in entries.
    for (long long i = std::max(i0, first); i <= std::min(i1, last); ++i) {
        // The second value -1 makes lower_bound land on the first entry of cell (i, j0) or beyond
        // it.
        auto e = std::lower_bound(g.entries.begin(), g.entries.end(), std::make_pair(std::make_pair(i, j0), -1));
        for (; e != g.entries.end() && e->first.first == i && e->first.second <= j1; ++e) found.push_back(e->second);
    }
    std::sort(found.begin(), found.end());
    // A segment entered in several cells of the box is tested once.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    const double reach = r * (1.0 - kOnRadius);
    for (int k : found) {
        const Node& a = *g.segments[static_cast<std::size_t>(k)].first;
        const Node& b = *g.segments[static_cast<std::size_t>(k)].second;
        const double sx = b.x - a.x, sy = b.y - a.y, length2 = sx * sx + sy * sy;
        // The projection is clamped to the segment, and zero length means the start node.
        double t = length2 > 0.0 ? Dot(x - a.x, y - a.y, sx, sy) / length2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        if (Length(x - a.x - t * sx, y - a.y - t * sy) < reach) starts.push_back(g.starts[static_cast<std::size_t>(k)]);
    }
}

const BoundaryNode* BlockAnalysis::LoopMemberToward(const Node* a, const Node* b) const {
    // Finds a's member in a loop holding it whose neighbour on either side is b; nullptr when
    // there is none.
    for (int l : Model->LoopsHolding(a->number)) {
        const BoundaryLoop* loop = GetBoundaryLoop(l);
        const int j = loop ? Model->LoopPosition(*loop, a->number) : -1;
        if (j < 0) continue;
        const BoundaryNode& member = loop->ValueAt(j);
        if (member.next == b || member.previous == b) return &member;
    }
    return nullptr;
}

void BlockAnalysis::FindSharedPlaces() {
    // The loops' segments on a grid, and the boundary nodes that lie on one not their own.
    LoopSegmentGrid& g = loopSegments_;
    // Reset first, so an early return leaves an empty grid on which every lookup answers false,
    // with OnFace all 0.
    g = LoopSegmentGrid();
    OnFace.assign(static_cast<std::size_t>(NodeCount), 0);
    double total = 0.0, x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    for (int l : BlockLoops) {
        BoundaryLoop* loop = GetBoundaryLoop(l);
        if (!loop) continue;
        for (BoundaryNode& b : *loop) {
            // Members with no node or no next give no segment.
            if (!b.node || !b.next) continue;
            const Node* a = b.node;
            if (g.segments.empty()) {
                x0 = x1 = a->x;
                y0 = y1 = a->y;
            }
            x0 = std::min(x0, a->x);
            x1 = std::max(x1, a->x);
            y0 = std::min(y0, a->y);
            y1 = std::max(y1, a->y);
            g.segments.push_back({a, b.next});
            g.starts.push_back(&b);
            total += Length(b.next->x - a->x, b.next->y - a->y);
        }
    }
    if (g.segments.empty() || !(total > 0.0) || !std::isfinite(total)) return;
    // Cells of the mean segment's width, no more than a billion across the loops' box.
    g.x0 = x0;
    g.y0 = y0;
    // Example: 4 segments 8 long in all give cells 2 wide unless the box's larger side exceeds
    // 2e9. The 1e-9 floor keeps the cells across that side to a billion.
    g.cell = std::max(total / static_cast<double>(g.segments.size()), std::max(x1 - x0, y1 - y0) * 1e-9);
    for (std::size_t k = 0; k < g.segments.size(); ++k) {
        const Node& a = *g.segments[k].first;
        const Node& b = *g.segments[k].second;
        const double steps = std::ceil(Length(b.x - a.x, b.y - a.y) / g.cell);
        // Each segment gets n + 1 samples at most a cell apart, with at most a million steps; a
        // repeat of the previous cell is not entered again.
        const int n = static_cast<int>(std::min(steps, 1e6));
        std::pair<long long, long long> last{0, 0};
        for (int s = 0; s <= n; ++s) {
            const double t = n > 0 ? static_cast<double>(s) / n : 0.0;
            const std::pair<long long, long long> at{
                static_cast<long long>(std::floor((a.x + t * (b.x - a.x) - g.x0) / g.cell)),
                static_cast<long long>(std::floor((a.y + t * (b.y - a.y) - g.y0) / g.cell))};
            if (s > 0 && at == last) continue;
            g.entries.push_back({at, static_cast<int>(k)});
            last = at;
        }
    }
    // Sorted by cell, then segment, as OnLoopSegment and LoopSegmentsWithin search it.
    std::sort(g.entries.begin(), g.entries.end());
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        if (!n->IsOnBoundary()) continue;
        // Segments ending at the node itself are skipped, so OnFace marks boundary nodes that lie
        // on another segment.
        OnFace[static_cast<std::size_t>(k)] =
            OnLoopSegment(n->x, n->y, [n](const Node* a, const Node* b) { return a == n || b == n; }) ? 1 : 0;
    }
}

bool BlockAnalysis::OnCrackFace(const Node* node) const {
    // False for a node outside the block or when OnFace was never sized.
    const std::size_t number = static_cast<std::size_t>(node->number);
    const int local = number < EquationOrder.size() ? EquationOrder[number] : -1;
    return local >= 0 && static_cast<std::size_t>(local) < OnFace.size() && OnFace[static_cast<std::size_t>(local)];
}

const Node* BlockAnalysis::CrackFaceNode(const Segment& segment, bool nearStart) const {
    const Node* start = segment.GetStartNode();
    const Node* end = segment.GetEndNode();
    // Returns one of the segment's own ends: the nearer one if it is on a face, else the other.
    // Returns nullptr when neither end is on a face or no other segment passes the middle.
    if (!OnCrackFace(start) && !OnCrackFace(end)) return nullptr;
    // Another segment of the loops passes the segment's middle: the other face, with nodes on
    // the same places or not.
    const bool shared = OnLoopSegment(0.5 * (start->x + end->x), 0.5 * (start->y + end->y),
                                      [start, end](const Node* a, const Node* b) {
                                          // The segment itself, in either direction, is excluded.
                                          return (a == start && b == end) || (a == end && b == start);
                                      });
    if (!shared) return nullptr;
    const Node* nearer = nearStart ? start : end;
    return OnCrackFace(nearer) ? nearer : nearStart ? end : start;
}

int BlockAnalysis::LoadPointSupport(double x, double y, const LoadSite& site, int* nodes, int& count) {
    // With a cell, the Gauss-point walk over the cell's candidates runs in the cell's phase.
    if (site.cell >= 0 && static_cast<std::size_t>(site.cell) < Model->Cells.size()) {
        GaussPoint point;
        point.x = x;
        point.y = y;
        point.cell = site.cell;
        return FindSupportNodesOfGaussPointInPhase(&point, Model->Cells[static_cast<std::size_t>(site.cell)].phase,
                                                   nodes, count);
    }
    // Otherwise the point scan runs in the site's body, unless a face node is given and candidate
    // lists are the search mode. In that case the face node's candidate walk runs, and success
    // means at least BasisSize nodes.
    if (!site.face || SearchMode != SearchModes::kCandidateLists)
        return FindSupportNodesOfPoint(x, y, nodes, count, site.body);
    FindSupportNodesOfNode(site.face->number, nodes, count);
    return count >= BasisSize ? 1 : 0;
}

const IndexList* BlockAnalysis::CandidateList(const std::vector<IndexList>& lists, int index) const {
    // Null for a negative or too large index.
    return index >= 0 && static_cast<std::size_t>(index) < lists.size() ? &lists[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

// Walks the list in its own order until MaxNodes are kept. Interior nodes are kept without a
// distance test, and boundary nodes only within WithinRadius. The result is 1 when any boundary
// node of the phase was met, kept or not. A null list gives 0 with count 0.
int BlockAnalysis::WalkCandidates(const IndexList* candidates, double x, double y, bool anyPhase, int phase,
                                  int* nodes, int& count) {
    ClearSupport(nodes);
    count = 0;
    int flag = 0;
    if (!candidates) return 0;
    for (int modelNumber : *candidates) {
        if (count >= MaxNodes) break;
        const int local = static_cast<std::size_t>(modelNumber) < EquationOrder.size()
                              ? EquationOrder[static_cast<std::size_t>(modelNumber)]
                              : -1;
        if (local < 0) continue;  // not a node of this block
        const Node* n = GetNode(local);
        if (!anyPhase && !NodeInPhase(n, phase)) continue;
        if (n->IsOnBoundary()) {
            flag = 1;
            if (!WithinRadius(x, y, *n)) continue;
        }
        nodes[count++] = local;
    }
    return flag;
}

namespace {

// The phase form has always put the node number in brackets; the terse form never does.
// Nodes count from 1 here as in every other message.
void ReportShortNodeSupport(bool shortMessage, int modelNode, int count, bool bracketed) {
    const int shown = modelNode + 1;
    if (shortMessage)
        Reportf("Err: Interpolation domain of node %d has insufficient number of nodes (%d).\n", shown, count);
    else if (bracketed)
        Reportf("Err: Interpolation domain of node (%d) has an insufficient number of nodes (%d).\n", shown, count);
    else
        Reportf("Err: Interpolation domain of node %d has an insufficient number of nodes (%d).\n", shown, count);
}

}  // namespace

int BlockAnalysis::FindSupportNodesOfNode(int modelNode, int* nodes, int& count) {
    const Node* n = Model->GetNode(modelNode);
    const int flag = WalkCandidates(CandidateList(Model->NodeCandidates, modelNode), n->x, n->y, true, 0, nodes, count);
    // A short support is reported, but the result stays the boundary flag.
    if (count < BasisSize) ReportShortNodeSupport(Model->ShortSupportMessages, modelNode, count, false);
    return flag;
}

int BlockAnalysis::FindSupportNodesOfNodeInPhase(int modelNode, int phase, int* nodes, int& count) {
    const Node* n = Model->GetNode(modelNode);
    const int flag =
        WalkCandidates(CandidateList(Model->NodeCandidates, modelNode), n->x, n->y, false, phase, nodes, count);
    if (count < BasisSize) ReportShortNodeSupport(Model->ShortSupportMessages, modelNode, count, true);
    return flag;
}

namespace {

int GaussPointSupportResult(const GaussPoint* point, int count, int minimum, bool shortMessage) {
    // Returns 1 when count reaches minimum; cells are reported counting from 1.
    if (count >= minimum) return 1;
    if (shortMessage) {
        Reportf("Err: Interpolation domain of Gausspoint in cell %d has insufficient nodes (%d).\n", point->cell + 1,
                count);
        return 0;
    }
    Reportf("Err: Interpolation domain of Gausspoint (%lg,%lg) in cell %d has an insufficient number of nodes "
            "(%d).\n",
            point->x, point->y, point->cell + 1, count);
    return 0;
}

}  // namespace

int BlockAnalysis::FindSupportNodesOfGaussPoint(const GaussPoint* point, int* nodes, int& count) {
    // The walk's boundary flag is dropped: the result is only whether BasisSize nodes were kept.
    WalkCandidates(CandidateList(Model->CellCandidates, point->cell), point->x, point->y, true, 0, nodes, count);
    return GaussPointSupportResult(point, count, BasisSize, Model->ShortSupportMessages);
}

int BlockAnalysis::FindSupportNodesOfGaussPointInPhase(const GaussPoint* point, int phase, int* nodes, int& count) {
    WalkCandidates(CandidateList(Model->CellCandidates, point->cell), point->x, point->y, false, phase, nodes,
                   count);
    return GaussPointSupportResult(point, count, BasisSize, Model->ShortSupportMessages);
}

}  // namespace quarn
