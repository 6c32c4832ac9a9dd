// A node of the modeller's mesh: a position with a target spacing (weight). Boundary nodes
// and seed nodes derive from it.
#pragma once

#include <string>
#include <vector>

#include "modeller/model/Geometry.h"
#include "modeller/model/ModelMath.h"

namespace brisel::model {

class CBackgroundCell;
class Renderer;

class CNode {
public:
    CNode();
    CNode(double x, double y);
    virtual ~CNode();
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    // Either out-argument may be null.
    void GetPosition(double* x, double* y) const;
    void SetPosition(double x, double y);
    // The position as a point for the geometry helpers.
    GeoPoint Position() const { return {x_, y_}; }

    // Forced: the weight becomes w. Not forced: an unset (negative) weight becomes w, or -1.0
    // when w is negative; a set weight is lowered to w only when 0 < w < weight. Unforced
    // offers therefore keep the smallest positive weight.
    void SetWeight(double w, bool force);
    virtual double GetWeight() const;

    void SetNumber(int number) { number_ = number; }
    int GetNumber() const { return number_; }
    void SetColor(ColorRef color) { color_ = color; }
    ColorRef GetColor() const { return color_; }

    // Cells and pending edges that use this node as a vertex (not owned).
    void AddCell(CBackgroundCell* cell);
    void RemoveCell(CBackgroundCell* cell);
    const std::vector<CBackgroundCell*>& GetCells() const { return cells_; }

    void SetOwnerCell(CBackgroundCell* cell) { ownerCell_ = cell; }
    CBackgroundCell* GetOwnerCell() const { return ownerCell_; }

    // Flags: 8 adds the node number.
    virtual void Draw(Renderer& renderer, double scale, int flags) const;
    virtual void ExportFig(std::string& out, double scale) const;

protected:
    double x_ = 0.0;
    double y_ = 0.0;

private:
    ColorRef color_ = 0xff0000;
    double weight_ = -1.0;
    int number_ = -1;
    std::vector<CBackgroundCell*> cells_;
    CBackgroundCell* ownerCell_ = nullptr;
};

}  // namespace brisel::model
