// One entity's share of a boundary loop: the direction in which the loop runs through the
// entity and the boundary nodes placed on it, in travel order. The first and last node are
// shared with the neighbouring segments; each shared node is owned by exactly one segment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeller/model/Geometry.h"

namespace brisel::model {

class CBackgroundCell;
class CBoundary;
class CBoundaryCondition;
class CBoundaryNode;
class CEntity;
class CNode;
class Renderer;
struct WriteReport;

class CBoundarySegment {
public:
    CBoundarySegment() = default;
    virtual ~CBoundarySegment();
    CBoundarySegment(const CBoundarySegment&) = delete;
    CBoundarySegment& operator=(const CBoundarySegment&) = delete;

    virtual void SetOwner(CBoundary* owner, CEntity* entity);
    // One segment's share of the loop's signed area. The first segment sets the origin to its
    // start point; each leaves its end point minus the origin in the vector for the next.
    virtual double AreaTerm(double& originX, double& originY, double& vectorX, double& vectorY,
                            bool notFirst) const = 0;
    // Target node spacing when nothing else asks for one; 0 without an entity.
    virtual double DefaultSpacing() const = 0;
    // The condition's discrete weight at parameter t of this segment's entity: -3.0 outside
    // the condition's span, -1.0 inside a span that asks for no weight.
    virtual double ConditionValueAt(const CBoundaryCondition& condition, double t) const;
    // Every node of a loop is handled once, by the segment that owns it.
    virtual int CollectNodes(std::vector<CNode*>& nodes) const;
    // One new directed edge per chord, owned by the caller.
    virtual int CollectEdges(std::vector<std::unique_ptr<CBackgroundCell>>& edges) const;
    virtual int NodeCount() const;
    // Whether the segment from P to Q crosses one of the chords; the scale sizes the
    // tolerances of the test.
    virtual bool CrossesSegment(const CNode* p, const CNode* q, const LengthScale& scale = {}) const;
    virtual void DrawNodes(Renderer& renderer, double scale, int flags) const;
    // Points and travel directions (radians in [0, 2pi]) at the ends, in travel order; false
    // and 0 without an entity.
    virtual bool GetStartPoint(double& x, double& y) const = 0;
    virtual bool GetEndPoint(double& x, double& y) const = 0;
    virtual double GetStartAngle() const = 0;
    virtual double GetEndAngle() const = 0;

    // Moves the entity's segment link from the old entity to the new one.
    void SetEntity(CEntity* entity);
    CEntity* GetEntity() const { return entity_; }
    CBoundary* GetBoundary() const { return owner_; }
    // 0: the loop runs from the entity's start to its end; 1: from its end to its start.
    void SetOrientation(int orientation) { orientation_ = orientation; }
    int GetOrientation() const { return orientation_; }
    double GetLength() const;
    void DetachEntity();
    void AttachEntity();
    // Called by the entity when it is destroyed.
    void ForgetEntity() { entity_ = nullptr; }

    // User weights on the end nodes, in travel order.
    void SetEndOwnWeights(double startWeight, double endWeight);
    void GetEndWeights(double& startWeight, double& endWeight) const;
    // Only what the user set on the end nodes: -1.0 where the weight is computed.
    void GetEndOwnWeights(double& startWeight, double& endWeight) const;

    void ReverseSegment();
    // Takes the shared end nodes from the slots, creating those that are still empty.
    void LinkEnds(CBoundaryNode*& startSlot, CBoundaryNode*& endSlot);
    // Deletes every node this segment owns and forgets the rest.
    void ReleaseNodes();

    const std::vector<CBoundaryNode*>& GetNodes() const { return nodes_; }
    bool OwnsFirstNode() const { return ownsFirst_; }
    bool OwnsLastNode() const { return ownsLast_; }
    double GetStartWeight() const { return startWeight_; }
    double GetEndWeight() const { return endWeight_; }

    // Steps of the loop's discretisation, in the order the loop runs them.
    void ClearInteriorNodes();
    void ApplyCornerRule(const CBoundarySegment& previous, double maxRatio);
    void StoreEndWeights();
    void SetEndParameters();
    void ApplyConditions(CBoundaryNode& node, bool takeWeight);
    void RefineSegment();
    // False, with a reason appended to the message, when an interval had to stay empty
    // because its weights could not be honoured.
    bool PlaceNodes(std::string& message);
    void AverageChordWeights(double& chord);
    // Index i (1 <= i <= count - 1) such that t lies between the parameters of node i - 1 and
    // node i; -1 unless t lies strictly inside the node range.
    int FindInterval(double t) const;

    // Rows of the analysis file for the entity's conditions of one kind (4 point force, 2
    // distributed load, 3 point displacement, 1 distributed displacement): each point
    // condition once, at the node that carries it; each distributed condition as a header
    // numbered by the line counter and one row per node of its span, in loop order. Returns
    // the rows (point kinds) or the conditions (distributed kinds) written; -1, with the
    // report's error set, when a row would name a node the mesh does not have.
    int WriteConditionRows(std::string& out, int kind, int& lineCounter, WriteReport& report);

protected:
    // Where a condition asks for its discrete weight: from t0 (weight a) to t1 (weight a2),
    // or at the point t0 alone, when t1 is -1.0. False for an unknown kind.
    static bool WeightSpanOf(const CBoundaryCondition& condition, double& t0, double& t1,
                             double& a, double& a2);
    // 0.02 of the owning loop's length.
    double LoopSpacing() const;
    // Positions in the node array of the nodes a distributed condition's span covers, in
    // loop order.
    virtual std::vector<std::size_t> SpanNodes(const CBoundaryCondition& condition) const;
    // The node whose number stands in a row for the node at this position.
    virtual const CBoundaryNode* RowNode(std::size_t index) const { return nodes_[index]; }
    // Chords between consecutive nodes, for the crossing test and the edge collection.
    bool ChordCrosses(const CBoundaryNode* a, const CBoundaryNode* b, const CNode* p,
                      const CNode* q, const LengthScale& scale) const;

    std::vector<CBoundaryNode*> nodes_;
    bool ownsFirst_ = false;
    bool ownsLast_ = false;

private:
    void DeleteInteriorNodes();
    // End parameters 0 and 1 by orientation, without linking conditions.
    void ResetEndParameters();
    CBoundaryNode* NodeAtParameter(double t) const;
    void InsertNode(int index, CBoundaryNode* node);

    CBoundary* owner_ = nullptr;
    CEntity* entity_ = nullptr;
    int orientation_ = 1;
    double startWeight_ = -1.0;
    double endWeight_ = -1.0;
};

}  // namespace brisel::model
