#include "modeller/model/BoundarySegment.h"

#include <algorithm>
#include <cmath>

#include "modeller/model/BackgroundCell.h"
#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BoundaryNode.h"
#include "modeller/model/Entity.h"
#include "modeller/model/Geometry.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/WriteReport.h"

namespace brisel::model {

namespace {

// No single segment gets more nodes than this; weights that would ask for more are refused.
constexpr std::size_t kMaxSegmentNodes = 100000;
// Turns at a join smaller than this, in radians, are rounding, not corners: far above the
// error of the angles (4e-7 for a single-precision turn), far below any corner drawn.
constexpr double kSmoothTurn = 1e-5;

const char* const kNoLengthMessage =
    "A boundary segment has a negative or non-finite length; it keeps only its end and "
    "condition nodes.";
const char* const kZeroWeightMessage =
    "A node weight of 0 on a boundary leaves the stretches next to that node without nodes.";
const char* const kNonFiniteWeightMessage =
    "A node weight on a boundary is not a finite number; the nodes next to it get no nodes "
    "between them.";
const char* const kTooManyNodesMessage =
    "The node weights on a boundary ask for more than 100000 nodes on one segment; those "
    "stretches get no nodes.";
const char* const kUnresolvedSpacingMessage =
    "A node spacing on a boundary is too small to be resolved in double precision; that "
    "stretch gets no nodes.";

void AddMessage(std::string& message, const char* text) {
    if (message.find(text) != std::string::npos) return;
    if (!message.empty()) message += '\n';
    message += text;
}

// Fraction of the way from t0 to t1; a zero-length span counts as its start.
double Fraction(double t, double t0, double t1) {
    return t1 == t0 ? 0.0 : std::fabs((t - t0) / (t1 - t0));
}

}  // namespace

CBoundarySegment::~CBoundarySegment() {
    ReleaseNodes();
    // The entity may meanwhile belong to another boundary's segment; that link stays.
    if (entity_) {
        if (entity_->GetSegment() == this) entity_->SetSegment(nullptr);
        entity_->RemoveReferringSegment(this);
    }
}

void CBoundarySegment::SetOwner(CBoundary* owner, CEntity* entity) {
    owner_ = owner;
    SetEntity(entity);
}

void CBoundarySegment::SetEntity(CEntity* entity) {
    if (entity_ && entity_ != entity) {
        if (entity_->GetSegment() == this) entity_->SetSegment(nullptr);
        entity_->RemoveReferringSegment(this);
    }
    entity_ = entity;
    if (entity_) {
        entity_->SetSegment(this);
        entity_->AddReferringSegment(this);
    }
}

double CBoundarySegment::GetLength() const { return entity_ ? entity_->Length() : 0.0; }

void CBoundarySegment::DetachEntity() {
    if (entity_) entity_->SetSegment(nullptr);
}

void CBoundarySegment::AttachEntity() {
    if (entity_) entity_->SetSegment(this);
}

double CBoundarySegment::LoopSpacing() const {
    if (!entity_ || !owner_) return 0.0;
    return 0.02 * owner_->GetLength();
}

void CBoundarySegment::SetEndOwnWeights(double startWeight, double endWeight) {
    if (nodes_.size() < 2) return;
    nodes_.front()->SetOwnWeight(startWeight);
    nodes_.back()->SetOwnWeight(endWeight);
}

void CBoundarySegment::GetEndWeights(double& startWeight, double& endWeight) const {
    if (nodes_.size() < 2) {
        startWeight = endWeight = -1.0;
        return;
    }
    // The effective weight is the own weight whenever that is set.
    startWeight = nodes_.front()->GetWeight();
    endWeight = nodes_.back()->GetWeight();
}

void CBoundarySegment::GetEndOwnWeights(double& startWeight, double& endWeight) const {
    startWeight = endWeight = -1.0;
    if (nodes_.size() < 2) return;
    if (nodes_.front()->GetOwnWeight() >= 0.0) startWeight = nodes_.front()->GetOwnWeight();
    if (nodes_.back()->GetOwnWeight() >= 0.0) endWeight = nodes_.back()->GetOwnWeight();
}

void CBoundarySegment::ReverseSegment() {
    orientation_ = 1 - orientation_;
    ClearInteriorNodes();
    std::swap(ownsFirst_, ownsLast_);
    if (nodes_.size() >= 2) std::swap(nodes_.front(), nodes_.back());
}

void CBoundarySegment::LinkEnds(CBoundaryNode*& startSlot, CBoundaryNode*& endSlot) {
    ClearInteriorNodes();
    ownsFirst_ = false;
    ownsLast_ = false;
    if (!startSlot) {
        double x = 0.0, y = 0.0;
        GetStartPoint(x, y);
        startSlot = new CBoundaryNode(x, y, -1.0);
        ownsFirst_ = true;
    }
    if (!endSlot) {
        double x = 0.0, y = 0.0;
        GetEndPoint(x, y);
        endSlot = new CBoundaryNode(x, y, -1.0);
        ownsLast_ = true;
    }
    SetEntity(entity_);
    nodes_.push_back(startSlot);
    nodes_.push_back(endSlot);
}

void CBoundarySegment::DeleteInteriorNodes() {
    if (nodes_.size() <= 2) return;
    for (std::size_t i = 1; i + 1 < nodes_.size(); ++i) delete nodes_[i];
    nodes_.erase(nodes_.begin() + 1, nodes_.end() - 1);
}

void CBoundarySegment::ReleaseNodes() {
    DeleteInteriorNodes();
    if (!nodes_.empty()) {
        CBoundaryNode* first = nodes_.front();
        CBoundaryNode* last = nodes_.back();
        if (ownsFirst_) delete first;
        if (ownsLast_ && nodes_.size() >= 2 && last != first) delete last;
    }
    nodes_.clear();
    ownsFirst_ = false;
    ownsLast_ = false;
}

int CBoundarySegment::CollectNodes(std::vector<CNode*>& nodes) const {
    const int count = static_cast<int>(nodes_.size());
    const int end = count - (ownsLast_ ? 0 : 1);
    int added = 0;
    for (int i = ownsFirst_ ? 0 : 1; i < end; ++i, ++added) nodes.push_back(nodes_[i]);
    return added;
}

int CBoundarySegment::NodeCount() const {
    const int count = static_cast<int>(nodes_.size()) - (ownsFirst_ ? 0 : 1) - (ownsLast_ ? 0 : 1);
    return std::max(count, 0);
}

int CBoundarySegment::CollectEdges(std::vector<std::unique_ptr<CBackgroundCell>>& edges) const {
    int added = 0;
    for (std::size_t i = 1; i < nodes_.size(); ++i, ++added)
        edges.push_back(std::make_unique<CBackgroundCell>(nodes_[i - 1], nodes_[i], nullptr));
    return added;
}

bool CBoundarySegment::ChordCrosses(const CBoundaryNode* a, const CBoundaryNode* b, const CNode* p,
                                    const CNode* q, const LengthScale& scale) const {
    if (b == p || b == q) return false;
    const GeoPoint pp = p->Position(), qq = q->Position();
    const GeoPoint aa = a->Position(), bb = b->Position();
    // The crossing must lie within the tolerance of OnBothSegments (a product of the area
    // 1e-6, so within 1e-3 in each direction) of both: a chord clearly apart from the
    // segment, as nearly all are for a segment inside the domain, is passed at once.
    const double apart = scale.Length(4e-3);
    if (std::max(aa.x, bb.x) + apart < std::min(pp.x, qq.x) || std::min(aa.x, bb.x) - apart > std::max(pp.x, qq.x) ||
        std::max(aa.y, bb.y) + apart < std::min(pp.y, qq.y) || std::min(aa.y, bb.y) - apart > std::max(pp.y, qq.y))
        return false;
    GeoPoint x;
    if (!LineIntersection(pp, qq, aa, bb, x.x, x.y, scale)) return false;
    if (!OnBothSegments(pp, qq, aa, bb, x, scale)) return false;
    const double toP = (x.x - pp.x) * (x.x - pp.x) + (x.y - pp.y) * (x.y - pp.y);
    const double toQ = (x.x - qq.x) * (x.x - qq.x) + (x.y - qq.y) * (x.y - qq.y);
    const double touch = scale.Area(0.00001);
    return toP >= touch && toQ >= touch;
}

bool CBoundarySegment::CrossesSegment(const CNode* p, const CNode* q, const LengthScale& scale) const {
    for (std::size_t i = 1; i < nodes_.size(); ++i)
        if (ChordCrosses(nodes_[i - 1], nodes_[i], p, q, scale)) return true;
    return false;
}

void CBoundarySegment::DrawNodes(Renderer& renderer, double scale, int flags) const {
    const std::size_t count = nodes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 0 && !ownsFirst_) continue;
        if (i + 1 == count && !ownsLast_) break;
        nodes_[i]->Draw(renderer, scale, flags);
    }
}

bool CBoundarySegment::WeightSpanOf(const CBoundaryCondition& condition, double& t0, double& t1,
                                    double& a, double& a2) {
    ConditionRecord record;
    condition.GetRecord(record);
    using namespace ConditionKinds;
    if (record.kind < kDistributedDisplacement || record.kind > kIntensiveLoading) return false;
    const bool distributed = record.kind == kDistributedDisplacement || record.kind == kDistributedLoading;
    t0 = record.t0;
    t1 = distributed ? record.t1 : -1.0;
    a = record.startWeight;
    a2 = distributed ? record.endWeight : -1.0;
    return true;
}

double CBoundarySegment::ConditionValueAt(const CBoundaryCondition& condition, double t) const {
    double t0, t1, a, a2;
    if (!WeightSpanOf(condition, t0, t1, a, a2) || t0 < 0.0) return -3.0;
    if (t1 < 0.0) return std::fabs(t0 - t) < 1e-6 ? a : -3.0;
    const bool inside = (t0 - t < 1e-6 && t - t1 < 1e-6) || (t1 - t < 1e-6 && t - t0 < 1e-6);
    if (!inside) return -3.0;
    const double r = Fraction(t, t0, t1);
    return a * (1.0 - r) + a2 * r;
}

// ---- discretisation ------------------------------------------------------------------------

void CBoundarySegment::ClearInteriorNodes() {
    DeleteInteriorNodes();
    if (nodes_.size() < 2) return;
    for (CBoundaryNode* end : {nodes_.front(), nodes_.back()}) {
        end->SetWeight(-1.0, true);
        // The links are rebuilt from the entity's current conditions by every
        // discretisation; stale ones could name conditions that no longer exist.
        end->ClearConditions();
        end->SetInfluenced(false);
    }
}

void CBoundarySegment::ApplyCornerRule(const CBoundarySegment& previous, double maxRatio) {
    if (nodes_.size() < 2) return;
    const double spacing = DefaultSpacing();
    CBoundaryNode* first = nodes_.front();
    CBoundaryNode* last = nodes_.back();
    first->SetWeight(spacing, false);
    // d is 2pi less the left turn, or the right turn, at the shared node.
    double d = previous.GetEndAngle() - GetStartAngle();
    if (d < 0.0) d += kTwoPi;
    // The directions come from angles kept to ten or twelve decimals (an arc's tangent is its
    // radius angle plus the ten-decimal quarter turn) and from single-precision input, so a
    // smooth join turns by a hair either way. Such a turn is no corner: taken as one, the
    // tiny factor of a nearly full turn would empty the join of nodes.
    if (d < kSmoothTurn || kTwoPi - d < kSmoothTurn) d = 0.0;
    // Deliberately not 3pi/2: a right-angled corner of a counter-clockwise rectangle stays.
    if (d > 4.7123899804)
        first->SetWeight(spacing * (std::pow(2.0, 1.0 - (d - kPi) * 0.3183098861827565) - 1.0), false);
    last->SetWeight(spacing, false);
    const double f = first->GetWeight();
    const double g = last->GetWeight();
    if (f != 0.0 && g / f > maxRatio)
        first->SetWeight(g / maxRatio, true);
    else if (g != 0.0 && f / g > maxRatio)
        last->SetWeight(f / maxRatio, true);
}

void CBoundarySegment::StoreEndWeights() {
    if (nodes_.size() < 2) return;
    startWeight_ = nodes_.front()->GetWeight();
    endWeight_ = nodes_.back()->GetWeight();
}

void CBoundarySegment::ResetEndParameters() {
    if (nodes_.size() < 2) return;
    nodes_.front()->SetParameter(orientation_ == 0 ? 0.0 : 1.0);
    nodes_.back()->SetParameter(orientation_ == 0 ? 1.0 : 0.0);
}

void CBoundarySegment::SetEndParameters() {
    if (nodes_.size() < 2) return;
    ResetEndParameters();
    ApplyConditions(*nodes_.front(), true);
    ApplyConditions(*nodes_.back(), true);
}

void CBoundarySegment::ApplyConditions(CBoundaryNode& node, bool takeWeight) {
    if (!entity_) return;
    const double t = node.GetParameter();
    for (CBoundaryCondition* condition : entity_->GetConditions()) {
        if (!condition) continue;
        const double v = ConditionValueAt(*condition, t);
        if (v < -2.0) continue;
        node.AddCondition(condition);
        if (v > 0.0) node.SetInfluenced(true);
        if (takeWeight) node.SetWeight(v, false);
    }
}

CBoundaryNode* CBoundarySegment::NodeAtParameter(double t) const {
    const bool atFirst = (orientation_ == 0) == (t == 0.0);
    return atFirst ? nodes_.front() : nodes_.back();
}

void CBoundarySegment::InsertNode(int index, CBoundaryNode* node) {
    nodes_.insert(nodes_.begin() + index, node);
}

int CBoundarySegment::FindInterval(double t) const {
    const int count = static_cast<int>(nodes_.size());
    if (count < 2) return -1;
    const double first = nodes_.front()->GetParameter();
    const double last = nodes_.back()->GetParameter();
    if (!((first < t && t < last) || (last < t && t < first))) return -1;
    const bool ascending = first < last;
    int low = 0, high = count - 1;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        const double p = nodes_[middle]->GetParameter();
        if (ascending ? t > p : t < p)
            low = middle;
        else
            high = middle;
    }
    return high;
}

void CBoundarySegment::RefineSegment() {
    if (nodes_.size() < 2 || !entity_) return;
    const double length = entity_->Length();
    ResetEndParameters();
    std::vector<std::unique_ptr<CBoundaryNode>> weighted, unweighted;
    const auto newNode = [&](double t) {
        double x = 0.0, y = 0.0;
        entity_->PointAt(t, x, y);
        return std::make_unique<CBoundaryNode>(x, y, t);
    };

    // Nodes where the conditions start and end; end parameters only adjust the end nodes.
    for (const CBoundaryCondition* condition : entity_->GetConditions()) {
        double taus[2], weights[2];
        if (!condition || !WeightSpanOf(*condition, taus[0], taus[1], weights[0], weights[1]))
            continue;
        // A point condition's second pair (-1, -1) lies before the entity and adds nothing.
        for (int k = 0; k < 2; ++k) {
            const double tau = taus[k], w = weights[k];
            if (1e-6 < tau && tau < 0.999999) {
                auto node = newNode(tau);
                node->SetWeight(w, false);
                (w > 0.0 ? weighted : unweighted).push_back(std::move(node));
            } else if (tau > -1e-6) {
                if (tau <= 1e-6) NodeAtParameter(0.0)->SetWeight(w, false);
                if (tau >= 0.999999) NodeAtParameter(1.0)->SetWeight(w, false);
            }
        }
    }

    for (auto& node : weighted) {
        const double t = node->GetParameter();
        const int i = FindInterval(t);
        if (i <= 0 || t == nodes_[i - 1]->GetParameter() || t == nodes_[i]->GetParameter()) continue;
        CBoundaryNode* kept = node.release();
        InsertNode(i, kept);
        ApplyConditions(*kept, true);
    }

    // Between two condition-weighted nodes outside every weighted span, the background
    // weight takes over again.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 1; --i) {
        const CBoundaryNode* a = nodes_[i - 1];
        const CBoundaryNode* b = nodes_[i];
        const double tm = (a->GetParameter() + b->GetParameter()) / 2.0;
        if (!a->IsInfluenced() || !b->IsInfluenced()) continue;
        bool covered = false;
        for (const CBoundaryCondition* condition : entity_->GetConditions())
            if (condition && ConditionValueAt(*condition, tm) > 0.0) covered = true;
        if (covered) continue;
        const double w = orientation_ == 0 ? (1.0 - tm) * startWeight_ + tm * endWeight_
                                           : (1.0 - tm) * endWeight_ + tm * startWeight_;
        if (length * std::fabs(tm - b->GetParameter()) >= w) {
            auto node = newNode(tm);
            node->SetWeight(w, false);
            InsertNode(i, node.release());
        }
    }

    for (auto& node : unweighted) {
        const double t = node->GetParameter();
        const int i = FindInterval(t);
        if (t < 1e-6 || t > 0.999999 || i <= 0 || t == nodes_[i - 1]->GetParameter() ||
            t == nodes_[i]->GetParameter())
            continue;
        const CBoundaryNode* a = nodes_[i - 1];
        const CBoundaryNode* b = nodes_[i];
        const double ta = a->GetParameter(), tb = b->GetParameter();
        const double r = std::fabs((t - tb) / (tb - ta));
        node->SetWeight((1.0 - r) * b->GetWeight() + r * a->GetWeight(), false);
        ApplyConditions(*node, false);
        InsertNode(i, node.release());
    }
}

bool CBoundarySegment::PlaceNodes(std::string& message) {
    if (nodes_.size() < 2) return true;
    ResetEndParameters();
    const double length = entity_ ? entity_->Length() : 0.0;
    if (!(length >= 0.0) || !std::isfinite(length)) {
        AddMessage(message, kNoLengthMessage);
        return false;
    }
    const double invL = 1.0 / length;
    // Weights this close count as equal; the closeness is a length, taken in proportion to
    // the loop as its default spacing is.
    const double equal = LengthScale::OfBoundaryLength(owner_ ? owner_->GetLength() : 0.0).Length(0.001);
    bool complete = true;
    // Parameter and weight of each node to insert, in insertion sequence.
    std::vector<std::pair<double, double>> placed;

    for (int idx = static_cast<int>(nodes_.size()) - 2; idx >= 0; --idx) {
        const CBoundaryNode* a = nodes_[idx];
        const CBoundaryNode* b = nodes_[idx + 1];
        const double wA = a->GetWeight(), wB = b->GetWeight();
        const double tA = a->GetParameter(), tB = b->GetParameter();
        if (wA <= 0.0 || wB <= 0.0) {
            // A negative weight means none was asked for; 0 is a request that cannot be met.
            if (wA == 0.0 || wB == 0.0) {
                AddMessage(message, kZeroWeightMessage);
                complete = false;
            }
            continue;
        }
        if (!std::isfinite(wA) || !std::isfinite(wB)) {
            AddMessage(message, kNonFiniteWeightMessage);
            complete = false;
            continue;
        }
        const std::size_t room = kMaxSegmentNodes - std::min(kMaxSegmentNodes, nodes_.size());
        placed.clear();
        bool marchUp = false;  // new nodes go after each other (from A) or before (from B)

        if (std::fabs(wB - wA) < equal) {
            const double w = (wA + wB) / 2.0;
            const double intervals = std::fabs(tA - tB) / (w * invL) + 0.5;
            if (!(intervals < static_cast<double>(room) + 1.0)) {
                AddMessage(message, kTooManyNodesMessage);
                complete = false;
                continue;
            }
            const int k = static_cast<int>(intervals);
            const double step = (tA - tB) / k;
            for (int j = 1; j < k; ++j) placed.emplace_back(tB + j * step, w);
        } else {
            // March from the smaller weight towards the larger one, the spacing growing with
            // the weight interpolated along the way; the last step lands half-way.
            const bool fromA = !(wA >= wB);
            const double tS = fromA ? tA : tB, wS = fromA ? wA : wB;
            const double tG = fromA ? tB : tA, wG = fromA ? wB : wA;
            const double span = std::fabs(tG - tS);
            const double direction = tG >= tS ? 1.0 : -1.0;
            double s = wS * invL;
            // Every step is at least wS / L long, which bounds the count before marching.
            if (!(span / s < static_cast<double>(room))) {
                AddMessage(message, kTooManyNodesMessage);
                complete = false;
                continue;
            }
            double t = tS, covered = 0.0;
            bool last = false, resolved = true;
            while (!last) {
                const double previous = t;
                if (2.0 * s + covered > span) {
                    t = (t + tG) / 2.0;
                    last = true;
                } else {
                    t = t + direction * s;
                    if (t == previous) {
                        resolved = false;
                        break;
                    }
                }
                covered = std::fabs(t - tS);
                const double r = covered / span;
                const double w = (1.0 - r) * wS + r * wG;
                s = w * invL;
                placed.emplace_back(t, w);
            }
            if (!resolved) {
                AddMessage(message, kUnresolvedSpacingMessage);
                complete = false;
                continue;
            }
            marchUp = fromA;
        }

        // Parameters too close to tell apart would give coincident nodes.
        bool distinct = true;
        for (std::size_t j = 0; j < placed.size(); ++j) {
            const double t = placed[j].first;
            if (t == tA || t == tB || (j > 0 && t == placed[j - 1].first)) distinct = false;
        }
        if (!distinct) {
            AddMessage(message, kUnresolvedSpacingMessage);
            complete = false;
            continue;
        }

        int position = idx + 1;
        for (const auto& [t, w] : placed) {
            double x = 0.0, y = 0.0;
            entity_->PointAt(t, x, y);
            auto node = std::make_unique<CBoundaryNode>(x, y, t);
            node->SetWeight(w, false);
            ApplyConditions(*node, false);
            InsertNode(position, node.release());
            if (marchUp) ++position;
        }
    }
    return complete;
}

void CBoundarySegment::AverageChordWeights(double& chord) {
    double a = chord;
    for (std::size_t i = 0; i + 1 < nodes_.size(); ++i) {
        const GeoPoint p = nodes_[i]->Position(), q = nodes_[i + 1]->Position();
        const double b = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
        if (a > 0.0) nodes_[i]->SetWeight((a + b) / 2.0, false);
        a = b;
    }
    if (nodes_.size() >= 2) chord = a;
}

// ---- analysis-file rows --------------------------------------------------------------------

namespace {

const char* KindName(int kind) {
    switch (kind) {
        case ConditionKinds::kDistributedDisplacement:
            return "distributed displacement";
        case ConditionKinds::kDistributedLoading:
            return "distributed load";
        case ConditionKinds::kIntensiveDisplacement:
            return "point displacement";
        default:
            return "point force";
    }
}

// Row of a condition value. Point rows carry "0.0 0.0" before the values; displacement rows
// carry one value for the x or y axis alone (codes 0 and 1) and both otherwise.
void AppendRow(std::string& out, int kind, int direction, int number, double x, double y) {
    using namespace ConditionKinds;
    const bool point = kind == kIntensiveDisplacement || kind == kIntensiveLoading;
    AppendFormat(out, point ? "   %4d 0.0 0.0 " : "   %4d ", number);
    if (kind == kDistributedDisplacement || kind == kIntensiveDisplacement) {
        if (point) out += direction == 0 ? "1 " : direction == 1 ? "2 " : "3 ";
        if (direction == 0)
            AppendFormat(out, "%24.12f\n", x);
        else if (direction == 1)
            AppendFormat(out, "%24.12f\n", y);
        else
            AppendFormat(out, "%24.12f %24.12f\n", x, y);
        return;
    }
    AppendFormat(out, "%24.12f %24.12f\n", x, y);
}

}  // namespace

std::vector<std::size_t> CBoundarySegment::SpanNodes(const CBoundaryCondition& condition) const {
    std::vector<std::size_t> span;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (ConditionValueAt(condition, nodes_[i]->GetParameter()) >= -2.0) span.push_back(i);
    return span;
}

int CBoundarySegment::WriteConditionRows(std::string& out, int kind, int& lineCounter,
                                         WriteReport& report) {
    if (!entity_ || nodes_.size() < 2) return 0;
    // A shared end node holds the parameter its other segment gave it last.
    ResetEndParameters();
    const std::vector<CBoundaryCondition*>& attached = entity_->GetConditions();
    // The nodes keep their links until the next discretisation, so a link may name a
    // condition that has been deleted since: only what is still attached is looked at.
    const auto isAttached = [&](const CBoundaryCondition* condition) {
        return std::find(attached.begin(), attached.end(), condition) != attached.end();
    };
    const std::string what = std::string(KindName(kind)) + " on a " + entity_->GetType();
    std::vector<const CBoundaryCondition*> done;
    const auto isDone = [&](const CBoundaryCondition* condition) {
        return std::find(done.begin(), done.end(), condition) != done.end();
    };
    // One row, or -1 when it cannot be written in a form the solvers read.
    const auto row = [&](std::string& text, const CBoundaryCondition& condition, std::size_t index,
                         int direction) {
        const int number = RowNode(index)->GetNumber();
        if (number < 1) {
            report.Refuse("A boundary node of a " + what + " is not part of the mesh; discretise the domain again.");
            return -1;
        }
        double x = 0.0, y = 0.0;
        condition.ValueAt(nodes_[index]->GetParameter(), x, y);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            report.Refuse("The value of a " + what + " is not a finite number.");
            return -1;
        }
        AppendRow(text, kind, direction, number, x, y);
        return 1;
    };
    int written = 0;

    if (kind == ConditionKinds::kIntensiveDisplacement || kind == ConditionKinds::kIntensiveLoading) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            for (const CBoundaryCondition* condition : nodes_[i]->GetConditions()) {
                if (!isAttached(condition) || condition->GetKind() != kind || isDone(condition)) continue;
                done.push_back(condition);
                ConditionRecord record;
                condition->GetRecord(record);
                if (row(out, *condition, i, record.direction) < 0) return -1;
                ++written;
            }
        }
        for (const CBoundaryCondition* condition : attached)
            if (condition && condition->GetKind() == kind && !isDone(condition)) {
                done.push_back(condition);
                report.Warn("A " + what +
                            " lies on no boundary node and was left out of the analysis file; "
                            "discretise the domain again.");
            }
        return written;
    }

    for (const CBoundaryCondition* condition : attached) {
        if (!condition || condition->GetKind() != kind || isDone(condition)) continue;
        done.push_back(condition);
        const std::vector<std::size_t> span = SpanNodes(*condition);
        // The solvers read a line of fewer than two nodes as no line at all.
        if (span.size() < 2) {
            report.Warn("A " + what +
                        " covers fewer than two boundary nodes and was left out of the analysis "
                        "file; discretise the domain again or widen its span.");
            continue;
        }
        ConditionRecord record;
        condition->GetRecord(record);
        std::string text;
        AppendFormat(text, "%d %d 0.0 0.0", lineCounter, static_cast<int>(span.size()));
        if (kind == ConditionKinds::kDistributedDisplacement)
            text += record.direction == 0 ? " 1\n" : record.direction == 1 ? " 2\n" : " 3\n";
        else
            text += "\n";
        for (std::size_t index : span)
            if (row(text, *condition, index, record.direction) < 0) return -1;
        out += text;
        ++lineCounter;
        ++written;
    }
    return written;
}

}  // namespace brisel::model
