#include "modeller/model/SeedField.h"

#include <algorithm>
#include <cmath>

#include "modeller/model/SourceNode.h"

namespace brisel::model {

namespace {

// Seeds a box holds before it is split.
constexpr std::size_t kLeafSeeds = 8;

// A box's bound, compared in logarithms, may round the other way than the offers it bounds:
// it prunes only when it lies clearly above the weight to beat (by a factor e^1e-9, far more
// than the rounding of exponentials and logarithms of numbers below 1e5).
constexpr double kLogMargin = 1e-9;

double SquaredDistance(double ax, double ay, double bx, double by) {
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

}  // namespace

SeedField::SeedField(const std::vector<const CSourceNode*>& seeds, double smallRadius, double unit) {
    any_ = !seeds.empty();
    for (const CSourceNode* node : seeds) {
        const GeoPoint at = node->Position();
        const double r = node->GetEffectRadius();
        const Seed seed{at.x, at.y, node->GetWeight(), r > smallRadius ? r : unit};
        // A weight that is not negative (0, or not a number) decides an unset weight's fate.
        if (!hasFirst_ && !(seed.weight < 0.0)) {
            hasFirst_ = true;
            first_ = seed;
        }
        if (seed.weight > 0.0) seeds_.push_back(seed);
    }
    if (!seeds_.empty()) {
        boxes_.reserve(2 * seeds_.size() / kLeafSeeds + 1);
        Build(0, seeds_.size());
    }
}

double SeedField::Offer(const CSourceNode& seed, const GeoPoint& p, double smallRadius, double unit) {
    const GeoPoint at = seed.Position();
    const double d = std::sqrt(SquaredDistance(p.x, p.y, at.x, at.y));
    const double r = seed.GetEffectRadius();
    return seed.GetWeight() * std::exp(d / (r > smallRadius ? r : unit));
}

double SeedField::OfferOf(const Seed& seed, const GeoPoint& p) const {
    ++offers_;
    // The same operations, in the same order, as Offer.
    return seed.weight * std::exp(std::sqrt(SquaredDistance(p.x, p.y, seed.x, seed.y)) / seed.reach);
}

std::size_t SeedField::Build(std::size_t begin, std::size_t end) {
    const std::size_t index = boxes_.size();
    boxes_.push_back({});
    Box box{seeds_[begin].x, seeds_[begin].y, seeds_[begin].x, seeds_[begin].y,
            seeds_[begin].weight, seeds_[begin].reach, 0.0, begin, end, 0};
    for (std::size_t i = begin; i < end; ++i) {
        const Seed& s = seeds_[i];
        box.x0 = std::min(box.x0, s.x);
        box.y0 = std::min(box.y0, s.y);
        box.x1 = std::max(box.x1, s.x);
        box.y1 = std::max(box.y1, s.y);
        box.leastWeight = std::min(box.leastWeight, s.weight);
        box.longestReach = std::max(box.longestReach, s.reach);
    }
    box.logLeastWeight = std::log(box.leastWeight);
    if (end - begin > kLeafSeeds) {
        // Halved across its longer side.
        const bool alongX = box.x1 - box.x0 >= box.y1 - box.y0;
        const std::size_t middle = begin + (end - begin) / 2;
        std::nth_element(seeds_.begin() + static_cast<std::ptrdiff_t>(begin),
                         seeds_.begin() + static_cast<std::ptrdiff_t>(middle),
                         seeds_.begin() + static_cast<std::ptrdiff_t>(end),
                         [alongX](const Seed& a, const Seed& b) { return alongX ? a.x < b.x : a.y < b.y; });
        Build(begin, middle);
        box.second = Build(middle, end);
    }
    boxes_[index] = box;
    return index;
}

void SeedField::Lower(std::size_t index, const GeoPoint& p, double& w, double& logW) const {
    const Box& box = boxes_[index];
    // No seed of the box is nearer than the box, weighs less than its lightest seed, or
    // reaches further than its longest reach; rounding is monotone, so no offer computed
    // comes out below the bound computed from these: the box is passed when that bound,
    // least weight x e^(distance / longest reach), is at or above w.
    const double dx = std::max({box.x0 - p.x, 0.0, p.x - box.x1});
    const double dy = std::max({box.y0 - p.y, 0.0, p.y - box.y1});
    if (std::sqrt(dx * dx + dy * dy) / box.longestReach - (logW - box.logLeastWeight) >= kLogMargin) return;
    if (box.second == 0) {
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const double v = OfferOf(seeds_[i], p);
            if (v > 0.0 && v < w) {
                w = v;
                logW = std::log(w);
            }
        }
        return;
    }
    // The nearer half first, so that the further one is mostly passed.
    const std::size_t first = index + 1, second = box.second;
    const auto gap = [&](const Box& b) {
        const double ex = std::max({b.x0 - p.x, 0.0, p.x - b.x1});
        const double ey = std::max({b.y0 - p.y, 0.0, p.y - b.y1});
        return ex * ex + ey * ey;
    };
    if (gap(boxes_[second]) < gap(boxes_[first])) {
        Lower(second, p, w, logW);
        Lower(first, p, w, logW);
    } else {
        Lower(first, p, w, logW);
        Lower(second, p, w, logW);
    }
}

double SeedField::Offered(const GeoPoint& p, double w) const {
    if (!any_) return w;
    if (w < 0.0) {
        // Unset: every seed before the first of a weight not below zero offers a negative
        // weight and leaves it unset; that one's offer is taken as it is.
        if (!hasFirst_) return -1.0;
        w = OfferOf(first_, p);
    }
    // 0 and not-a-number take no offer; a positive weight takes the smallest positive one
    // below it, which only the seeds of positive weight can make.
    if (!(w > 0.0) || boxes_.empty()) return w;
    double logW = std::log(w);
    Lower(0, p, w, logW);
    return w;
}

}  // namespace brisel::model
