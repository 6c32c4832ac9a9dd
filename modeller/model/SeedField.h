// The pull of the seed nodes on the weight of a point the mesher considers: each seed offers
// its weight grown exponentially with the distance in effect radii, and the point's weight
// takes these offers, in the seeds' order, as an unforced CNode::SetWeight takes them. The
// answer is that of offering every seed in turn, to the bit; the seeds are held in a tree of
// boxes so that a point far from most of them need not hear from them all, which keeps a
// refinement pass over a mesh of many seeds from costing cells times seeds.
#pragma once

#include <cstddef>
#include <vector>

#include "modeller/model/Geometry.h"

namespace brisel::model {

class CSourceNode;

class SeedField {
public:
    // The seeds as the mesher holds them. An effect radius not above smallRadius measures the
    // distance in units of `unit` instead.
    SeedField(const std::vector<const CSourceNode*>& seeds, double smallRadius, double unit);

    // The weight a point at p ends with when its weight w is offered every seed in order.
    double Offered(const GeoPoint& p, double w) const;

    // What one seed offers a point at p: its weight times e^(distance / effect radius).
    static double Offer(const CSourceNode& seed, const GeoPoint& p, double smallRadius, double unit);

    // Offers made so far: what the answers have cost.
    std::size_t Offers() const { return offers_; }

private:
    struct Seed {
        double x, y;
        double weight;
        double reach;  // the length the distance is measured in
    };
    // A box of the tree: the seeds [begin, end) of seeds_, their extent, their smallest weight
    // and their longest reach; the children follow their parent, the second at `second`.
    struct Box {
        double x0, y0, x1, y1;
        double leastWeight, longestReach;
        double logLeastWeight;
        std::size_t begin, end;
        std::size_t second;
    };

    double OfferOf(const Seed& seed, const GeoPoint& p) const;
    std::size_t Build(std::size_t begin, std::size_t end);
    // Lowers w to the smallest offer below it of the seeds under the box; logW is log(w).
    void Lower(std::size_t box, const GeoPoint& p, double& w, double& logW) const;

    // The seeds of positive weight, in the order of the tree's boxes: only they can lower a
    // positive weight.
    std::vector<Seed> seeds_;
    std::vector<Box> boxes_;
    // An unset weight takes the offer of the first seed whose weight is not negative, and
    // becomes unset again (-1) for every seed before it.
    bool any_ = false;
    bool hasFirst_ = false;
    Seed first_{};
    mutable std::size_t offers_ = 0;
};

}  // namespace brisel::model
