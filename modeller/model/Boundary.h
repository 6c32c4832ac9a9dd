// A closed loop chained from drawn entities: an ordered list of segments whose consecutive
// ends share their boundary nodes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeller/model/Geometry.h"
#include "modeller/model/ModelMath.h"

namespace brisel::model {

class CBackgroundCell;
class CBoundarySegment;
class CEntity;
class CNode;
class Renderer;
struct WriteReport;

class CBoundary {
public:
    CBoundary();
    ~CBoundary();
    CBoundary(const CBoundary&) = delete;
    CBoundary& operator=(const CBoundary&) = delete;

    // Appends a segment for a LINE, ARC or CIRCLE entity; 0 for any other type.
    int AddSegment(CEntity* entity, int orientation);
    // Creates the end nodes, shares them between neighbours and discretises the loop.
    void LinkSegments();
    // Runs the loop the other way; the first segment stays first.
    void ReverseBoundary();

    // Why the loop is no closed curve the mesher can fill, or empty when it is (or has no
    // pieces yet to judge): each piece must start where the one before it ends, and the last
    // end where the first starts, within the widest tolerance Select boundary's chaining
    // reaches from the first piece; a circle is a loop on its own. Works on a loop being
    // built as well as on a linked one.
    std::string JoinFault() const;

    double GetLength() const;
    // Positive for a counter-clockwise loop.
    double GetSignedArea() const;
    void InvalidateCaches();

    int GetSegmentCount() const { return static_cast<int>(segments_.size()); }
    // Null outside [0, count).
    CBoundarySegment* GetSegment(int index) const;
    CEntity* GetEntity(int index) const;

    void SetColor(ColorRef color) { color_ = color; }
    ColorRef GetColor() const { return color_; }
    void SetAverageLength(double value) { averageLength_ = value; }
    double GetAverageLength() const { return averageLength_; }
    // Limit of the ratio of a segment's two end weights.
    void SetMaxWeightRatio(double value) { maxWeightRatio_ = value; }
    double GetMaxWeightRatio() const { return maxWeightRatio_; }

    // Each node of the loop once, in loop order from the first segment's first node.
    int CollectNodes(std::vector<CNode*>& nodes) const;
    // One directed edge per chord, in loop order; the caller owns them.
    int CollectEdges(std::vector<std::unique_ptr<CBackgroundCell>>& edges) const;
    int NodeCount() const;
    // Conditions of the given kind attached to the loop's entities.
    int CountConditions(int kind) const;
    // Whether the segment from P to Q crosses a chord of the loop; the scale sizes the
    // tolerances of the test.
    bool Crosses(const CNode* p, const CNode* q, const LengthScale& scale = {}) const;
    void DrawNodes(Renderer& renderer, double scale, int flags) const;

    // The loop's "Boundary" section of the project file; entity indexes must be stamped.
    void WriteBoundarySection(std::string& out) const;

    // Rows of the analysis file for the conditions of one kind on the loop's entities, segment
    // by segment in loop order (see CBoundarySegment::WriteConditionRows).
    int WriteConditionRows(std::string& out, int kind, int& lineCounter, WriteReport& report);

    // Clear and restore the entities' links to this loop's segments.
    void DetachEntities();
    void AttachEntities();

    // Places the boundary nodes. Returns 0, with the reasons in GetDiscretizeMessage, when
    // weights that cannot be honoured (not finite, or asking for unresolvably many nodes)
    // left some stretches without their nodes; 1 otherwise.
    int DiscretizeBoundary();
    const std::string& GetDiscretizeMessage() const { return discretizeMessage_; }
    // Raised whenever the loop's nodes are replaced (discretised or reversed), so that a mesh
    // built on earlier nodes can tell that it is out of date.
    int GetNodeGeneration() const { return nodeGeneration_; }

private:
    std::vector<std::unique_ptr<CBoundarySegment>> segments_;
    mutable double length_ = 0.0;
    mutable bool lengthValid_ = false;
    mutable double signedArea_ = 0.0;
    mutable bool areaValid_ = false;
    double averageLength_ = 0.0;
    ColorRef color_ = 0xffa000;
    double maxWeightRatio_ = 32000.0;
    std::string discretizeMessage_;
    int nodeGeneration_ = 0;
};

}  // namespace brisel::model
