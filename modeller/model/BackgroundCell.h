// A triangle of the background mesh, or a directed two-node edge (third vertex null) of the
// mesher's front and cavities; an edge becomes a triangle by setting its third vertex.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "modeller/model/Geometry.h"

namespace brisel::model {

class CNode;
class Renderer;

class CBackgroundCell {
public:
    // The scale sizes the tolerances of the circumcircle and the containment test.
    CBackgroundCell(CNode* a, CNode* b, CNode* c, const LengthScale& scale = {});
    ~CBackgroundCell();
    CBackgroundCell(const CBackgroundCell&) = delete;
    CBackgroundCell& operator=(const CBackgroundCell&) = delete;

    // An index outside 0..2 does nothing and gives false. While linked, the old vertex
    // forgets this cell and the new one records it.
    bool SetVertex(int index, CNode* node);
    CNode* GetVertex(int index) const { return index < 0 || index > 2 ? nullptr : vertices_[index]; }

    // The mesher's scale, given to the edges it collects before they become triangles.
    void SetScale(const LengthScale& scale);

    // Centre (0, 0) and squared radius -1 unless three vertices have a circumcircle.
    void UpdateCircumcircle();
    void GetCircumcircle(double& cx, double& cy, double& r2) const;

    bool Contains(double x, double y) const;
    // A box outside which Contains is false, rounding included: the triangle grown about its
    // centroid by the containment tolerance. False when there is none worth having (a cell
    // without area, or one so thin that its tolerance reaches far beyond it).
    bool ContainmentBox(GeoPoint& low, GeoPoint& high) const;
    bool InCircumcircle(double x, double y) const;
    // True when exactly two vertex pairs are the same non-null node.
    bool SharesEdge(const CBackgroundCell& other) const;

    void Link();
    void Unlink();
    bool IsLinked() const { return linked_; }

    // Its place in the cell array of the domain that holds it, kept by that domain; kNoSlot
    // while it is in none.
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    void SetSlot(std::size_t slot) { slot_ = slot; }
    std::size_t GetSlot() const { return slot_; }

    void AddInteriorNode(CNode* node);
    const std::vector<CNode*>& GetInteriorNodes() const { return interiorNodes_; }

    void Draw(Renderer& renderer, double scale) const;
    void ExportFig(std::string& out, double scale) const;

    // Called by a node that is being destroyed while this cell still refers to it.
    void ReleaseVertex(const CNode* node);
    void ReleaseInteriorNode(const CNode* node);

private:
    CNode* vertices_[3] = {nullptr, nullptr, nullptr};
    bool linked_ = true;
    LengthScale scale_;
    double centreX_ = 0.0;
    double centreY_ = 0.0;
    double radius2_ = -1.0;
    std::size_t slot_ = kNoSlot;
    std::vector<CNode*> interiorNodes_;
};

}  // namespace brisel::model
