#include "modeller/model/CellLocator.h"

#include <algorithm>
#include <cmath>

#include "modeller/model/BackgroundCell.h"

namespace brisel::model {

namespace {

// The finest grid has at most 4^10 squares (about a million).
constexpr int kMostLevels = 11;
// Most squares a cell is filed under.
constexpr int kMostSquares = 16;

}  // namespace

CellLocator::CellLocator(const GeoPoint& low, const GeoPoint& high, std::size_t cells) : low_(low) {
    const double side = std::max(high.x - low.x, high.y - low.y);
    if (side > 0.0 && std::isfinite(side)) {
        side_ = side;
        // About one cell to a square of the finest grid.
        while (levels_ < kMostLevels && (std::size_t{1} << (2 * levels_)) <= cells) ++levels_;
    }
    for (int level = 0; level < levels_; ++level) grids_.emplace_back(std::size_t{1} << (2 * level));
}

int CellLocator::Square(int level, double coordinate, double origin) const {
    const int squares = 1 << level;
    const double at = (coordinate - origin) / side_ * squares;
    if (!(at >= 0.0)) return 0;
    if (at >= squares) return squares - 1;
    return static_cast<int>(at);
}

CellLocator::Place CellLocator::PlaceOf(const CBackgroundCell& cell) const {
    GeoPoint low, high;
    if (!cell.ContainmentBox(low, high)) return {0, 0, 0, 0, 0};
    // The finest grid on which the box spans few squares: a long thin cell (the mesher makes
    // many, fanning out from a seed to the boundary) goes under a few squares along its
    // length rather than under one square as long as it.
    for (int level = levels_ - 1;; --level) {
        const Place place{level, Square(level, low.x, low_.x), Square(level, low.y, low_.y),
                          Square(level, high.x, low_.x), Square(level, high.y, low_.y)};
        if (level == 0 || (place.column1 - place.column0 + 1) * (place.row1 - place.row0 + 1) <= kMostSquares)
            return place;
    }
}

void CellLocator::Add(CBackgroundCell* cell, std::size_t slot) {
    const Place place = PlaceOf(*cell);
    for (int row = place.row0; row <= place.row1; ++row)
        for (int column = place.column0; column <= place.column1; ++column)
            Bucket(place.level, column, row).push_back({cell, slot});
}

void CellLocator::Remove(CBackgroundCell* cell) {
    const Place place = PlaceOf(*cell);
    for (int row = place.row0; row <= place.row1; ++row)
        for (int column = place.column0; column <= place.column1; ++column) {
            std::vector<Entry>& bucket = Bucket(place.level, column, row);
            const auto at = std::find_if(bucket.begin(), bucket.end(), [&](const Entry& e) { return e.cell == cell; });
            if (at == bucket.end()) continue;
            *at = bucket.back();
            bucket.pop_back();
        }
}

CBackgroundCell* CellLocator::Find(const GeoPoint& p) const {
    const Entry* best = nullptr;
    for (int level = 0; level < levels_; ++level) {
        const std::size_t squares = std::size_t{1} << level;
        const std::size_t square = static_cast<std::size_t>(Square(level, p.y, low_.y)) * squares +
                                   static_cast<std::size_t>(Square(level, p.x, low_.x));
        for (const Entry& entry : grids_[static_cast<std::size_t>(level)][square]) {
            if (best && entry.slot > best->slot) continue;
            ++tests_;
            if (entry.cell->Contains(p.x, p.y)) best = &entry;
        }
    }
    return best ? best->cell : nullptr;
}

}  // namespace brisel::model
