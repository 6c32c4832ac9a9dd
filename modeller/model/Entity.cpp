/*
 * Implements CEntity, one shape record whose five numbers mean different things by kind. A line or
 * square stores two points. An arc or circle stores a centre, a radius and, for an arc, start and
 * end angles in radians. The kind is derived from the type word, and every query, drawing or
 * export method switches on it. Geometry is asked for along a relative parameter t from 0 to 1, at
 * which conditions are also created. The entity owns its committed conditions plus one pending
 * condition: CreateCondition comes first, then CommitCondition or CancelCondition. The destructor
 * unlinks referring segments before it deletes conditions.
 */
#include "modeller/model/Entity.h"

#include <algorithm>
#include <cmath>

#include "modeller/model/Boundary.h"
#include "modeller/model/BoundarySegment.h"
#include "modeller/model/DistributedDisplacement.h"
#include "modeller/model/DistributedLoading.h"
#include "modeller/model/FigureWriter.h"
#include "modeller/model/Geometry.h"
#include "modeller/model/IntensiveDisplacement.h"
#include "modeller/model/IntensiveLoading.h"
#include "modeller/model/ModelArchive.h"
#include "modeller/model/Renderer.h"
#include "modeller/model/TextFormat.h"

namespace brisel::model {

namespace {

// Depth of lines and squares: the view works in single precision.
constexpr double kLineDepth = static_cast<double>(0.1f);

// Plain Euclidean distance, shared by Length, Nearest and the arc end tests.
double Distance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// A zero-length span has no inside: it behaves as its start.
double SpanFraction(double offset, double span) {
    // The absolute ratio is returned, so a point before t0 also yields a positive fraction; an
    // offset of -0.2 over a span of 0.5 gives 0.4.
    return span == 0.0 ? 0.0 : std::fabs(offset / span);
}

// The one table between the kinds and their words.
struct KindWord {
    EntityKind kind;
    const char* word;
};
// EntityKindOf and EntityWord both scan this table, so a row added here works in both directions.
// Other has no row.
constexpr KindWord kKindWords[] = {{EntityKind::Line, "LINE"},
                                   {EntityKind::Arc, "ARC"},
                                   {EntityKind::Circle, "CIRCLE"},
                                   {EntityKind::Square, "SQUARE"}};

}  // namespace

EntityKind EntityKindOf(const std::string& word) {
    // The match is exact and case-sensitive: "line" yields Other.
    for (const KindWord& row : kKindWords)
        if (word == row.word) return row.kind;
    return EntityKind::Other;
}

const char* EntityWord(EntityKind kind) {
    for (const KindWord& row : kKindWords)
        if (kind == row.kind) return row.word;
    return "";
}

// Member initialisers give kind Other, colour 255, index -1 and weights of -1.0 (none).
CEntity::CEntity() = default;

CEntity::CEntity(const std::string& type, double firstX, double firstY, double secondX,
                 double secondY, double radius, ColorRef color, const std::string& label,
                 int lineStyle)
    : x1_(firstX),
      y1_(firstY),
      x2_(secondX),
      y2_(secondY),
      radius_(radius),
      color_(color),
      label_(label),
      lineStyle_(lineStyle) {
    // SetType runs after the numbers are stored so that kind_ follows the word. An unknown word
    // keeps the numbers, but geometry and drawing then treat the entity as kind Other.
    SetType(type);
}

CEntity::~CEntity() {
    // Segments still pointing here are told first, so none is left holding this entity once it is
    // gone. The pending condition is freed by its unique_ptr.
    for (CBoundarySegment* segment : referringSegments_) segment->ForgetEntity();
    // A condition attached more than once is still deleted once.
    std::vector<CBoundaryCondition*> owned = conditions_;
    // Sorting then unique drops repeated pointers: {A, B, A} becomes {A, B}, so A is deleted once.
    std::sort(owned.begin(), owned.end());
    owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
    for (CBoundaryCondition* condition : owned) delete condition;
}

void CEntity::SetType(const std::string& type) {
    // kind_ is only ever derived here, which keeps it in step with type_.
    type_ = type;
    kind_ = EntityKindOf(type);
}

void CEntity::SetLine(double x1, double y1, double x2, double y2, ColorRef color, int lineStyle) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // Zeroing the radius keeps a stale arc radius out of Serialize for a line.
    radius_ = 0.0;
    color_ = color;
    lineStyle_ = lineStyle;
    label_.clear();
}

void CEntity::SetCircle(double cx, double cy, double r, ColorRef color, int lineStyle) {
    // A circle is stored as an arc with both angles zero; only the kind, set through SetType,
    // tells them apart.
    SetArc(cx, cy, r, 0.0, 0.0, color, lineStyle);
}

void CEntity::SetArc(double cx, double cy, double r, double startAngle, double endAngle,
                     ColorRef color, int lineStyle) {
    x1_ = cx;
    y1_ = cy;
    // Arcs reuse x2_ and y2_ as start and end angles in radians, and every arc method reads them
    // that way.
    x2_ = startAngle;
    y2_ = endAngle;
    radius_ = r;
    color_ = color;
    lineStyle_ = lineStyle;
    label_.clear();
}

void CEntity::GetLine(double& x1, double& y1, double& x2, double& y2, ColorRef& color) const {
    x1 = x1_;
    y1 = y1_;
    x2 = x2_;
    y2 = y2_;
    color = color_;
}

void CEntity::GetCircle(double& cx, double& cy, double& r, ColorRef& color) const {
    cx = x1_;
    cy = y1_;
    r = radius_;
    color = color_;
}

void CEntity::GetArc(double& cx, double& cy, double& r, double& startAngle, double& endAngle,
                     ColorRef& color) const {
    cx = x1_;
    cy = y1_;
    r = radius_;
    startAngle = x2_;
    endAngle = y2_;
    color = color_;
}

void CEntity::GetArcStart(double& x, double& y) const {
    // With centre (0,0), radius 2 and start angle pi/2, this gives (0,2).
    x = x1_ + radius_ * std::cos(x2_);
    y = y1_ + radius_ * std::sin(x2_);
}

void CEntity::GetArcEnd(double& x, double& y) const {
    x = x1_ + radius_ * std::cos(y2_);
    y = y1_ + radius_ * std::sin(y2_);
}

void CEntity::AddReferringSegment(CBoundarySegment* segment) {
    // The list stays free of duplicates, so the destructor calls ForgetEntity once per segment.
    if (std::find(referringSegments_.begin(), referringSegments_.end(), segment) ==
        referringSegments_.end())
        referringSegments_.push_back(segment);
}

void CEntity::RemoveReferringSegment(CBoundarySegment* segment) {
    // Removes every occurrence; an unknown segment leaves the list as it was.
    referringSegments_.erase(
        std::remove(referringSegments_.begin(), referringSegments_.end(), segment),
        referringSegments_.end());
}

void CEntity::SetDefaultWeights(double startWeight, double endWeight) {
    startWeight_ = startWeight;
    endWeight_ = endWeight;
    // While linked, the values are also pushed to the segment's end nodes, where they live.
    if (segment_) segment_->SetEndOwnWeights(startWeight, endWeight);
}

void CEntity::GetDefaultWeights(double& startWeight, double& endWeight) {
    // The cached members are refreshed from the segment first, so a linked entity reports the
    // segment's current end weights, not what was last set here.
    if (segment_) segment_->GetEndWeights(startWeight_, endWeight_);
    startWeight = startWeight_;
    endWeight = endWeight_;
}

void CEntity::GetOwnDefaultWeights(double& startWeight, double& endWeight) const {
    startWeight = startWeight_;
    endWeight = endWeight_;
    // When linked, the segment's user-set end weights overwrite the cached values.
    if (segment_) segment_->GetEndOwnWeights(startWeight, endWeight);
}

// Line style, index, weights, links and conditions are left as they are.
void CEntity::Clear() {
    type_.clear();
    kind_ = EntityKind::Other;
    label_.clear();
    x1_ = y1_ = x2_ = y2_ = radius_ = 0.0;
    color_ = 0;
}

CBoundaryCondition* CEntity::CreateCondition(int kind, double t) {
    using namespace ConditionKinds;
    // Any earlier pending condition is deleted first. A kind matching no case therefore leaves
    // none pending, and the method returns null.
    pending_.reset();
    switch (kind) {
        case CreationIndex(kIntensiveLoading):
            pending_ = std::make_unique<CIntensiveLoading>(this, t);
            break;
        case CreationIndex(kIntensiveDisplacement):
            pending_ = std::make_unique<CIntensiveDisplacement>(this, t);
            break;
        case CreationIndex(kDistributedLoading):
            // Distributed conditions start with both ends at t, a span of zero length.
            pending_ = std::make_unique<CDistributedLoading>(this, t, t);
            break;
        case CreationIndex(kDistributedDisplacement):
            pending_ = std::make_unique<CDistributedDisplacement>(this, t, t);
            break;
        default:
            break;
    }
    return pending_.get();
}

int CEntity::CommitCondition() {
    if (!pending_) return 0;
    // Ownership moves from the unique_ptr into the raw list, whose entries the destructor deletes.
    // The return is 1 on commit and 0 when nothing was pending.
    conditions_.push_back(pending_.release());
    return 1;
}

void CEntity::CancelCondition() { pending_.reset(); }

void CEntity::AttachCondition(CBoundaryCondition* condition) {
    // A null pointer is ignored.
    if (condition) conditions_.push_back(condition);
}

void CEntity::DetachCondition(CBoundaryCondition* condition) {
    if (!condition) return;
    // Every occurrence goes, but nothing is deleted; the caller takes ownership.
    conditions_.erase(std::remove(conditions_.begin(), conditions_.end(), condition),
                      conditions_.end());
}

bool CEntity::RemoveConditionAt(int position, const CBoundaryCondition* condition) {
    // The slot must be in range and hold exactly this pointer. If the list has changed since, this
    // refuses instead of taking out the wrong entry.
    if (position < 0 || static_cast<std::size_t>(position) >= conditions_.size() ||
        conditions_[static_cast<std::size_t>(position)] != condition)
        return false;
    conditions_.erase(conditions_.begin() + position);
    return true;
}

void CEntity::InsertConditionAt(int position, CBoundaryCondition* condition) {
    if (!condition || position < 0) return;
    // The position is clamped to the size: position 5 on a 3-entry list inserts at index 3, the
    // end.
    const std::size_t at = std::min(static_cast<std::size_t>(position), conditions_.size());
    conditions_.insert(conditions_.begin() + static_cast<std::ptrdiff_t>(at), condition);
}

void CEntity::NormalisedArc(double& start, double& end) const {
    start = WrapAngle(x2_);
    end = WrapAngle(y2_);
    // Equal angles make a full turn. Start 5.5 and end 0.5 become end 6.783, a sweep of about
    // 1.28.
    if (end <= start) end += kTwoPi;
}

bool CEntity::PointAt(double t, double& x, double& y, double* angle) const {
    double a = 0.0;
    switch (kind_) {
        case EntityKind::Line:
            // Linear between the endpoints; a t outside [0,1] extrapolates past them.
            x = x1_ + t * (x2_ - x1_);
            y = y1_ + t * (y2_ - y1_);
            // The direction plus pi/2 is the left normal. A line from (0,0) to (1,0) gives pi/2,
            // pointing up.
            if (angle) *angle = std::atan2(y2_ - y1_, x2_ - x1_) + kHalfPi;
            return true;
        case EntityKind::Arc: {
            double start, end;
            NormalisedArc(start, end);
            // t runs over the normalised sweep: with start 5.5 and end 6.783, t 0.5 gives about
            // 6.14.
            a = start + t * (end - start);
            break;
        }
        case EntityKind::Circle:
            // A circle's t goes once round from angle 0.
            a = kTwoPi * t;
            break;
        default:
            return false;
    }
    // Arc and circle share this polar form around the centre.
    x = x1_ + radius_ * std::cos(a);
    y = y1_ + radius_ * std::sin(a);
    if (angle) *angle = a;
    return true;
}

double CEntity::InterpolateParameter(double t0, double t1, double f) const {
    // A circle span with t1 < t0 passes through t = 1/0, so t1 is unwrapped by one turn and the
    // result wrapped back. With t0 0.8, t1 0.2 and f 0.75: 0.8 + 0.75 * 0.4 = 1.1, returned as
    // 0.1.
    if (kind_ == EntityKind::Circle && t1 < t0) {
        double t = t0 + f * (t1 + 1.0 - t0);
        if (t > 1.0) t -= 1.0;
        return t;
    }
    return t0 + f * (t1 - t0);
}

// The inverse of InterpolateParameter; -1.0 is returned for kinds without a parameter.
double CEntity::FractionBetween(double t0, double t1, double t) const {
    switch (kind_) {
        case EntityKind::Line:
        case EntityKind::Arc:
            return SpanFraction(t - t0, t1 - t0);
        case EntityKind::Circle:
            if (t0 < t1) return SpanFraction(t - t0, t1 - t0);
            // With t0 0.8 and t1 0.2, t 0.9 lies before the wrap: 0.1 / 0.4 = 0.25. The line below
            // handles t 0.1: 0.3 / 0.4 = 0.75.
            if (t0 < t) return SpanFraction(t - t0, t1 + 1.0 - t0);
            return SpanFraction(t + 1.0 - t0, t1 + 1.0 - t0);
        default:
            return -1.0;
    }
}

int CEntity::ConvertParameter(int mode, double value, double& result) const {
    switch (kind_) {
        case EntityKind::Line: {
            // Modes 1 and 2 take t and need it within [0,1].
            const bool unit = value >= 0.0 && value <= 1.0;
            const auto toParameter = [&](double first, double second) {
                const bool between = value >= std::min(first, second) && value <= std::max(first, second);
                // The value must lie between the two coordinates, and a run under 1e-10 has no
                // answer. With x1 2, x2 6 and value 3, t is 0.25.
                if (!between || std::fabs(second - first) < 1e-10) return 0;
                result = std::fabs((value - first) / (second - first));
                return 1;
            };
            switch (mode) {
                case 1:
                    if (!unit) return 0;
                    result = x1_ + value * (x2_ - x1_);
                    return 1;
                case 2:
                    if (!unit) return 0;
                    result = y1_ + value * (y2_ - y1_);
                    return 1;
                case 3:
                    return toParameter(x1_, x2_);
                case 4:
                    return toParameter(y1_, y2_);
                default:
                    return 0;
            }
        }
        case EntityKind::Circle:
            // Mode 1 maps t to an angle; mode 2 maps an angle in [0, 2pi] back to t.
            if (mode == 1 && value >= 0.0 && value <= 1.0) {
                result = kTwoPi * value;
                return 1;
            }
            if (mode == 2 && value >= 0.0 && value <= kTwoPi) {
                result = value * kInvTwoPi;
                return 1;
            }
            return 0;
        case EntityKind::Arc: {
            double start, end;
            NormalisedArc(start, end);
            const double sweep = end - start;
            if (mode == 1) {
                // The angle is measured from the arc's start, not absolute, and is kept below 2pi.
                // The value is not range-checked in this mode.
                result = value * sweep;
                if (result >= kTwoPi) result -= kTwoPi;
                return 1;
            }
            if (mode == 2) {
                if (!(value >= 0.0 && value <= kTwoPi)) return 0;
                // The value is an angle from the start, turned into an absolute angle and rejected
                // beyond the end. With start 1, end 2 and value 0.5, the angle is 1.5 and the
                // result 0.5.
                double angle = start + value;
                if (angle > kTwoPi) angle -= kTwoPi;
                if (angle < start) angle += kTwoPi;  // past the zero direction on a wrapped arc
                if (angle > end || sweep == 0.0) return 0;
                result = (angle - start) / sweep;
                return 1;
            }
            return 0;
        }
        default:
            return 0;
    }
}

double CEntity::Length() const {
    switch (kind_) {
        case EntityKind::Line:
            // A circle gives 2pi r and kinds without geometry give 0.
            return Distance(x1_, y1_, x2_, y2_);
        case EntityKind::Arc:
            return radius_ * (y2_ - x2_);
        case EntityKind::Circle:
            return kTwoPi * radius_;
        default:
            return 0.0;
    }
}

double CEntity::Nearest(double x, double y, double* t) const {
    switch (kind_) {
        case EntityKind::Line: {
            // along is the point's projection onto the line direction. For a zero-length line it
            // stays 0, so the start point is nearest.
            const double length = Distance(x1_, y1_, x2_, y2_);
            const double along =
                length == 0.0 ? 0.0 : ((x - x1_) * (x2_ - x1_) + (y - y1_) * (y2_ - y1_)) / length;
            // Beyond either end the endpoint is nearest. For the line (0,0)-(4,0), point (1,3)
            // gives along 1, t 0.25 and distance 3.
            if (along <= 0.0) {
                if (t) *t = 0.0;
                return Distance(x, y, x1_, y1_);
            }
            if (along > length) {
                if (t) *t = 1.0;
                return Distance(x, y, x2_, y2_);
            }
            if (t) *t = along / length;
            return PointLineDistance({x1_, y1_}, {x2_, y2_}, {x, y});
        }
        case EntityKind::Arc: {
            const double start = WrapAngle(x2_);
            const double end = WrapAngle(y2_);
            const double g = WrapAngle(std::atan2(y - y1_, x - x1_));
            // If the wrapped end comes before the start, the arc passes angle zero, so a point is
            // on it when it lies either past the start or before the end.
            const bool onArc = end >= start ? (g >= start && g <= end) : (g >= start || g <= end);
            if (onArc) {
                if (t) {
                    if (end >= start)
                        *t = SpanFraction(g - start, end - start);
                    else if (g >= start)
                        *t = SpanFraction(g - start, end + kTwoPi - start);
                    else
                        *t = SpanFraction(g + kTwoPi - start, end + kTwoPi - start);
                }
                // The radial gap between the point's distance from the centre and the radius.
                return std::fabs(Distance(x, y, x1_, y1_) - radius_);
            }
            double sx, sy, ex, ey;
            GetArcStart(sx, sy);
            GetArcEnd(ex, ey);
            const double toStart = Distance(x, y, sx, sy);
            const double toEnd = Distance(x, y, ex, ey);
            // Off the arc, the nearer endpoint wins, with ties going to the start.
            if (toEnd < toStart) {
                if (t) *t = 1.0;
                return toEnd;
            }
            if (t) *t = 0.0;
            return toStart;
        }
        case EntityKind::Circle:
            // t is the point's polar angle as a fraction of a turn.
            if (t) *t = WrapAngle(std::atan2(y - y1_, x - x1_)) * kInvTwoPi;
            return std::fabs(Distance(x, y, x1_, y1_) - radius_);
        default:
            // A large distance for kinds without geometry, such as a square.
            return 1e12;
    }
}

double CEntity::DistanceTo(double x, double y) const { return Nearest(x, y, nullptr); }

double CEntity::ProjectPoint(double x, double y, double& t) const { return Nearest(x, y, &t); }

bool CEntity::HitTest(double x, double y, double tolerance) const {
    switch (kind_) {
        case EntityKind::Line: {
            const GeoPoint p1{x1_, y1_}, p2{x2_, y2_};
            GeoPoint foot{x, y};
            // foot is the perpendicular foot. After the distance test it must lie strictly between
            // the endpoints: the product is positive only inside, so points within about 1e-6 of
            // an end fail.
            ProjectOntoLine(p1, p2, foot);
            if (!(PointLineDistance(p1, p2, {x, y}) <= tolerance)) return false;
            const bool flatX = std::fabs(x2_ - x1_) < 1e-5;
            const bool flatY = std::fabs(y2_ - y1_) < 1e-5;
            // A near-vertical line is checked on y only and a near-horizontal one on x only; a
            // slanted line must pass both.
            if (!flatX) {
                if (!((foot.x - x1_) * (x2_ - foot.x) > 1e-6)) return false;
                if (flatY) return true;
            }
            return (foot.y - y1_) * (y2_ - foot.y) > 1e-6;
        }
        case EntityKind::Arc: {
            const double dx = x - x1_, dy = y - y1_;
            // First a ring test: the distance from the centre must be within tolerance of the
            // radius.
            if (!(std::fabs(std::sqrt(dx * dx + dy * dy) - radius_) < tolerance)) return false;
            double g;
            // g is the polar angle, built from atan in (-pi/2, 3pi/2).
            if (dx > 0.0)
                g = std::atan(dy / dx);
            else if (dx < 0.0)
                g = std::atan(dy / dx) + kPi;
            else if (dy > 0.0)
                g = kHalfPi;
            else if (dy < 0.0)
                g = kThreeHalfPi;
            else
                g = 0.0;
            // One turn is added when g falls below the start; g is then compared with the stored
            // angles.
            if (g < x2_) g += kTwoPi;
            return g >= x2_ && g <= y2_;
        }
        case EntityKind::Circle: {
            const double dx = x - x1_, dy = y - y1_;
            return std::fabs(std::sqrt(dx * dx + dy * dy) - radius_) < tolerance;
        }
        default:
            return false;
    }
}

int CEntity::ArrowCount(double t0, double t1, double scale) const {
    const double d = std::fabs(t1 - t0);
    const bool big = scale > 1.5;
    switch (kind_) {
        case EntityKind::Line: {
            // A length of 200 over a span of 0.5 gives m = 100. That is 100/30 = 3 at scale 1, and
            // 2 * 100 * 0.02 = 4 at scale 2.
            const int m = TruncToInt(Length() * d + 0.5);
            const int count = big ? TruncToInt(scale * m * 0.02) : m / 30;
            return std::max(count, 3);
        }
        case EntityKind::Arc:
        case EntityKind::Circle: {
            double span = kTwoPi, covered = 0.0;
            if (kind_ == EntityKind::Arc) {
                // The arc's sweep, wrapped once when the end angle is below the start.
                span = y2_ - x2_;
                if (span < 0.0) span += kTwoPi;
                covered = d;
            } else {
                // A circle span that passes t = 1/0 is unwrapped by one.
                covered = t1 - t0;
                if (covered < 0.0) covered += 1.0;
            }
            // u is the radius at view scale and v the angle covered. Three candidate counts are
            // formed and the largest wins, never below 3.
            const double u = scale * radius_;
            const double v = span * covered;
            int a = 0;
            // Requiring u > 5 keeps 1 - 5/u in (0,1), so acos is defined and not zero.
            if (u > 5.0) a = TruncToInt(v / std::acos(1.0 - 5.0 / u) + 0.5);
            const int b = TruncToInt(v * 1.273239544731026);
            const int k = big ? TruncToInt(scale * v * radius_ * 0.02)
                              : TruncToInt(v * radius_ * 0.03333333333333333);
            return std::max({a, b, k, 3});
        }
        default:
            return 3;
    }
}

void CEntity::Draw(Renderer& renderer, double scale) const {
    ColorRef color = color_;
    // A linked boundary's colour replaces the entity's own, and a highlight replaces both.
    if (segment_ && segment_->GetBoundary()) color = segment_->GetBoundary()->GetColor();
    if (highlight_ == 1)
        color = 0xff80;
    else if (highlight_ == 2)
        color = 0xd0d0d0;
    // Conditions, then the pending one, draw first; the entity's colour is set just before its own
    // shape.
    for (const CBoundaryCondition* condition : conditions_) condition->Draw(renderer, scale);
    if (pending_) pending_->Draw(renderer, scale);
    double red, green, blue;
    SplitColor(color, red, green, blue);
    renderer.SetColor(red, green, blue);
    DrawShape(renderer, scale);
}

void CEntity::DrawShape(Renderer& renderer, double s) const {
    switch (kind_) {
        case EntityKind::Line:
        case EntityKind::Square: {
            const bool dashed = lineStyle_ == 1;
            if (dashed) {
                // Only style 1 dashes lines and squares. The stipple is switched off afterwards so
                // later drawing is solid.
                renderer.SetLineStipple(1, 0x00FF);
                renderer.EnableLineStipple(true);
            }
            const auto side = [&](double ax, double ay, double bx, double by) {
                // Lines and squares are drawn at kLineDepth, while curves below use depth 0.
                renderer.DrawLine({s * ax, s * ay, kLineDepth}, {s * bx, s * by, kLineDepth});
            };
            if (kind_ == EntityKind::Line) {
                side(x1_, y1_, x2_, y2_);
            } else {
                // The two stored points are opposite corners; the four sides are walked round from
                // the first.
                side(x1_, y1_, x1_, y2_);
                side(x1_, y2_, x2_, y2_);
                side(x2_, y2_, x2_, y1_);
                side(x2_, y1_, x1_, y1_);
            }
            if (dashed) renderer.EnableLineStipple(false);
            return;
        }
        case EntityKind::Circle:
        case EntityKind::Arc: {
            const auto chord = [&](double a, double b) {
                renderer.DrawLine({s * (x1_ + radius_ * std::cos(a)), s * (y1_ + radius_ * std::sin(a)), 0.0},
                                  {s * (x1_ + radius_ * std::cos(b)), s * (y1_ + radius_ * std::sin(b)), 0.0});
            };
            // For curves any non-zero style is dashed, unlike lines.
            const bool dashed = lineStyle_ != 0;
            if (kind_ == EntityKind::Circle) {
                // A circle is 360 one-degree chords; dashing skips every other one.
                for (int i = 0; i < 360; i += dashed ? 2 : 1) chord(i * kDegToRad, (i + 1) * kDegToRad);
                return;
            }
            const double sweep = y2_ - x2_;
            // The sweep is turned into whole degrees for the chord count. Start 0 and end pi/2
            // give 90 chords; dashed drawing draws 45 of them, at the even slots.
            double degrees = sweep * 57.295779512896175;
            if (degrees < 0.0) degrees += 360.0;
            const int n = TruncToInt(degrees);
            if (n < 1) return;  // less than one degree
            const double span = sweep < 0.0 ? sweep + kTwoPi : sweep;
            const double step = span / n;
            if (dashed) {
                for (int i = 0; i < n / 2; ++i) chord(x2_ + 2 * i * step, x2_ + (2 * i + 1) * step);
            } else {
                for (int i = 0; i < n; ++i) chord(x2_ + i * step, x2_ + (i + 1) * step);
            }
            return;
        }
        default:
            return;
    }
}

void CEntity::Serialize(ArchiveWriter& archive) const {
    // The reader consumes fields in this order, so the two must change together.
    archive.WriteString(type_);
    archive.WriteDouble(x1_);
    archive.WriteDouble(y1_);
    archive.WriteDouble(x2_);
    archive.WriteDouble(y2_);
    archive.WriteDouble(radius_);
    archive.WriteUInt32(color_);
    archive.WriteString(label_);
    archive.WriteInt32(lineStyle_);
}

bool CEntity::Serialize(ArchiveReader& archive) {
    std::string type, label;
    double numbers[5];
    std::uint32_t color = 0;
    std::int32_t lineStyle = 0;
    // Everything is read into locals first, so any failure leaves the entity unchanged.
    if (!archive.ReadString(type)) return false;
    for (double& number : numbers)
        if (!archive.ReadDouble(number)) return false;
    if (!archive.ReadUInt32(color) || !archive.ReadString(label) || !archive.ReadInt32(lineStyle))
        return false;
    // Finiteness is checked only once all fields have been read.
    for (double number : numbers)
        if (!std::isfinite(number)) return false;
    // The project file gets twelve decimals of each angle: a sweep that has no room for
    // their rounding would not open again once saved.
    if (EntityKindOf(type) == EntityKind::Arc && !(std::fabs(numbers[3] - numbers[2]) <= kLongestArcSweep - 1e-10))
        return false;
    // Fields are stored only after every check has passed.
    SetType(type);
    x1_ = numbers[0];
    y1_ = numbers[1];
    x2_ = numbers[2];
    y2_ = numbers[3];
    radius_ = numbers[4];
    color_ = color;
    label_ = label;
    lineStyle_ = lineStyle;
    return true;
}

bool CEntity::WriteText(std::string& out) const {
    switch (kind_) {
        case EntityKind::Line:
            // Each value gets twelve decimals. An arc writes centre, radius, then angles, unlike
            // its member order; a circle writes no angles.
            AppendFormat(out, "%s\n%24.12f %24.12f %24.12f %24.12f\n", EntityWord(kind_), x1_, y1_, x2_,
                         y2_);
            return true;
        case EntityKind::Arc:
            AppendFormat(out, "%s\n%24.12f %24.12f %24.12f %24.12f %24.12f\n", EntityWord(kind_), x1_, y1_,
                         radius_, x2_, y2_);
            return true;
        case EntityKind::Circle:
            AppendFormat(out, "%s\n%24.12f %24.12f %24.12f\n", EntityWord(kind_), x1_, y1_, radius_);
            return true;
        default:
            return false;
    }
}

void CEntity::ExportFig(std::string& out, double scale) const {
    switch (kind_) {
        case EntityKind::Line:
            AppendFigPolyline(out, "2 1 0 1 0 0 100 1 -1 6.40 0 0 12 0 0 2\n", x1_, y1_, x2_, y2_, scale);
            return;
        case EntityKind::Arc: {
            // The middle of an arc that passes the zero direction lies half a turn further
            // on; that turn is the figure's own 6.2831852, not the ten-digit constant.
            const double middle = y2_ >= x2_ ? (x2_ + y2_) / 2.0 : (x2_ + y2_ + 6.2831852) / 2.0;
            out += "5 0 0 1 0 0 100 1 -1 6.40 0 1 0 0 ";
            // The centre is written first, then the three points, each converted with FigX and
            // FigY.
            AppendFormat(out, "%d %d", FigX(x1_, scale), FigY(y1_, scale));
            for (double angle : {x2_, middle, y2_})
                AppendFormat(out, " %d %d", FigX(x1_ + radius_ * std::cos(angle), scale),
                             FigY(y1_ + radius_ * std::sin(angle), scale));
            out += "\n";
            return;
        }
        case EntityKind::Circle:
            // A circle is exported from its centre and radius.
            AppendFigCircle(out, "1 1 0 1 0 0 100 1 -1 6.40 1 0.0 ", x1_, y1_, radius_, scale);
            return;
        default:
            return;
    }
}

}  // namespace brisel::model
