// Finds the first cell of the mesher's cell array that holds a point, as a scan of the whole
// array would, without the scan: each cell is filed under the squares of a grid that its
// containment box (CBackgroundCell::ContainmentBox) overlaps, on the finest of several grids,
// each twice as fine as the one before, where that box spans at most two squares each way.
// A point is then tried against the cells filed under its square of every grid. Cells are
// filed and withdrawn as the mesher makes and removes them.
#pragma once

#include <cstddef>
#include <vector>

#include "modeller/model/Geometry.h"

namespace brisel::model {

class CBackgroundCell;

class CellLocator {
public:
    // Over the box from low to high (points outside it are found all the same, only more
    // slowly), with grids fine enough for about `cells` cells.
    CellLocator(const GeoPoint& low, const GeoPoint& high, std::size_t cells);

    // Files the cell at its place in the array; its vertices must not change while it is filed.
    void Add(CBackgroundCell* cell, std::size_t slot);
    void Remove(CBackgroundCell* cell);
    // The filed cell of the lowest place that Contains the point; null when none does.
    CBackgroundCell* Find(const GeoPoint& p) const;

    // Containment tests made so far: what the answers have cost.
    std::size_t Tests() const { return tests_; }

private:
    struct Entry {
        CBackgroundCell* cell;
        std::size_t slot;
    };
    // The grid and the squares a cell is filed under.
    struct Place {
        int level;
        int column0, row0, column1, row1;
    };
    Place PlaceOf(const CBackgroundCell& cell) const;
    // The square of a coordinate on a grid, clamped to the grid: monotone in the coordinate,
    // so that a point inside a box falls in the squares of the box.
    int Square(int level, double coordinate, double origin) const;
    std::vector<Entry>& Bucket(int level, int column, int row) {
        return grids_[static_cast<std::size_t>(level)][static_cast<std::size_t>(row) * (std::size_t{1} << level) +
                                                       static_cast<std::size_t>(column)];
    }

    GeoPoint low_;
    double side_ = 1.0;
    int levels_ = 1;
    // grids_[level] holds (2^level)^2 squares, row by row.
    std::vector<std::vector<std::vector<Entry>>> grids_;
    mutable std::size_t tests_ = 0;
};

}  // namespace brisel::model
