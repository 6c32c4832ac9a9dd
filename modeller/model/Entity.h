// One drawn object of the modeller: a line, an arc, a circle, or the square being dragged.
// One class serves every shape; the type name selects what the numbers mean.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeller/model/ConditionKinds.h"
#include "modeller/model/ModelMath.h"

namespace brisel::model {

class ArchiveReader;
class ArchiveWriter;
class CBoundaryCondition;
class CBoundarySegment;
class Renderer;

// The drawing commands make arcs of less than one turn; the project file keeps twelve
// decimals of their angles. A longer sweep would have the view draw one chord for every
// degree of it.
constexpr double kLongestArcSweep = kTwoPi + 1e-9;

// The shapes an entity can be, each named in the files by one word.
enum class EntityKind { Other, Line, Arc, Circle, Square };

// "LINE", "ARC", "CIRCLE", "SQUARE"; any other word is EntityKind::Other, which has no word.
EntityKind EntityKindOf(const std::string& word);
const char* EntityWord(EntityKind kind);

class CEntity {
public:
    CEntity();
    // firstX, firstY: first point or centre; secondX, secondY: second point, or the start and
    // end angle (radians) of an arc.
    CEntity(const std::string& type, double firstX, double firstY, double secondX, double secondY,
            double radius, ColorRef color, const std::string& label, int lineStyle);
    ~CEntity();
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    // The setters keep the type name and the segment link and empty the label.
    void SetLine(double x1, double y1, double x2, double y2, ColorRef color, int lineStyle);
    void SetCircle(double cx, double cy, double r, ColorRef color, int lineStyle);
    void SetArc(double cx, double cy, double r, double startAngle, double endAngle, ColorRef color,
                int lineStyle);
    void GetLine(double& x1, double& y1, double& x2, double& y2, ColorRef& color) const;
    void GetCircle(double& cx, double& cy, double& r, ColorRef& color) const;
    void GetArc(double& cx, double& cy, double& r, double& startAngle, double& endAngle,
                ColorRef& color) const;
    void GetArcStart(double& x, double& y) const;
    void GetArcEnd(double& x, double& y) const;

    void SetType(const std::string& type);
    std::string GetType() const { return type_; }
    EntityKind GetKind() const { return kind_; }
    const std::string& GetLabel() const { return label_; }
    ColorRef GetColor() const { return color_; }
    void SetLineStyle(int lineStyle) { lineStyle_ = lineStyle; }
    int GetLineStyle() const { return lineStyle_; }
    // 1 draws in 0xff80 (selected), 2 in 0xd0d0d0 (greyed).
    void SetHighlight(int highlight) { highlight_ = highlight; }
    int GetHighlight() const { return highlight_; }

    void SetSegment(CBoundarySegment* segment) { segment_ = segment; }
    CBoundarySegment* GetSegment() const { return segment_; }
    // Every segment that refers to this entity, linked or not (a boundary taken out by undo
    // still refers to it); they are told when the entity goes.
    void AddReferringSegment(CBoundarySegment* segment);
    void RemoveReferringSegment(CBoundarySegment* segment);
    // Position in the document's entity list, stamped just before the project file is written.
    void SetIndex(int index) { index_ = index; }
    int GetIndex() const { return index_; }

    // Default node weights at the entity's ends (-1.0 = none). While the entity is part of a
    // boundary they live on its segment's end nodes, in the segment's travel order.
    void SetDefaultWeights(double startWeight, double endWeight);
    void GetDefaultWeights(double& startWeight, double& endWeight);
    // Only the weights the user set (-1.0 = none): the project file keeps these, so that a
    // weight the discretisation computed does not come back as the user's.
    void GetOwnDefaultWeights(double& startWeight, double& endWeight) const;

    // Empties the type name and label and zeroes the numbers and the colour.
    void Clear();

    // kind: ConditionKinds::CreationIndex of the condition's kind (0 intensive loading,
    // 1 intensive displacement, 2 distributed loading, 3 distributed displacement). Replaces
    // any pending condition; another number leaves none.
    CBoundaryCondition* CreateCondition(int kind, double t);
    int CommitCondition();
    void CancelCondition();
    CBoundaryCondition* GetPendingCondition() const { return pending_.get(); }
    // The entity owns what is attached. The same condition may be attached more than once;
    // detaching removes every occurrence without deleting it.
    void AttachCondition(CBoundaryCondition* condition);
    void DetachCondition(CBoundaryCondition* condition);
    // Undo and redo of a committed condition: take out the entry at a position when it is
    // that condition (false otherwise), and put it back there (at the end when the list has
    // become shorter). Ownership goes with the entry.
    bool RemoveConditionAt(int position, const CBoundaryCondition* condition);
    void InsertConditionAt(int position, CBoundaryCondition* condition);
    const std::vector<CBoundaryCondition*>& GetConditions() const { return conditions_; }

    // Geometry along the relative parameter t (0 at the start, 1 at the end). PointAt also
    // gives the left normal of a line or the polar angle of an arc or circle; it writes
    // nothing and returns false for other types.
    bool PointAt(double t, double& x, double& y, double* angle = nullptr) const;
    double InterpolateParameter(double t0, double t1, double f) const;
    double FractionBetween(double t0, double t1, double t) const;
    // Modes: line 1 x at t, 2 y at t, 3 t at x, 4 t at y; circle 1 angle at t, 2 t at angle;
    // arc 1 angle from the start at t, 2 t at an angle from the start. 1 on success.
    int ConvertParameter(int mode, double value, double& result) const;
    double Length() const;
    double DistanceTo(double x, double y) const;
    double ProjectPoint(double x, double y, double& t) const;
    bool HitTest(double x, double y, double tolerance) const;
    // Symbols a distributed condition draws between t0 and t1 at the view scale; at least 3.
    int ArrowCount(double t0, double t1, double scale) const;

    void Draw(Renderer& renderer, double scale) const;

    // Archive form: type name, the five numbers, colour, label, line style. Reading fails on
    // a short archive, a number that is not finite or an arc of more than one turn (what the
    // project file refuses too), and then leaves the entity unchanged.
    void Serialize(ArchiveWriter& archive) const;
    bool Serialize(ArchiveReader& archive);

    // The entity's section of the project file; false, with nothing written, for a shape the
    // file has no section for (a square).
    bool WriteText(std::string& out) const;
    // The entity's object of the figure export; lines, arcs and circles only.
    void ExportFig(std::string& out, double scale) const;

private:
    // Nearest point: the distance, and the parameter there when t is given.
    double Nearest(double x, double y, double* t) const;
    // Arc angles brought into [0, 2pi) with the end after the start.
    void NormalisedArc(double& start, double& end) const;
    void DrawShape(Renderer& renderer, double scale) const;

    std::string type_;
    EntityKind kind_ = EntityKind::Other;
    double x1_ = 0.0;
    double y1_ = 0.0;
    double x2_ = 0.0;
    double y2_ = 0.0;
    double radius_ = 0.0;
    ColorRef color_ = 255;
    std::string label_;
    int lineStyle_ = 0;
    int index_ = -1;
    double startWeight_ = -1.0;
    double endWeight_ = -1.0;
    CBoundarySegment* segment_ = nullptr;
    std::vector<CBoundarySegment*> referringSegments_;
    int highlight_ = 0;
    std::vector<CBoundaryCondition*> conditions_;
    std::unique_ptr<CBoundaryCondition> pending_;
};

}  // namespace brisel::model
