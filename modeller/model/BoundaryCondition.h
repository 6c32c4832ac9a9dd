// A load or prescribed displacement attached to a drawn entity; positions are relative
// parameters of the entity. The entity owns its conditions.
#pragma once

#include <functional>
#include <limits>
#include <string>

#include "modeller/model/ConditionKinds.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/Renderer.h"

namespace brisel::model {

class CEntity;
class ConditionEditor;
class Renderer;
class TokenReader;

class CBoundaryCondition {
public:
    explicit CBoundaryCondition(CEntity* entity) : entity_(entity) {}
    virtual ~CBoundaryCondition() = default;
    CBoundaryCondition(const CBoundaryCondition&) = delete;
    CBoundaryCondition& operator=(const CBoundaryCondition&) = delete;

    CEntity* GetEntity() const { return entity_; }
    virtual int GetKind() const = 0;

    // Chosen in the entity dialog's list; changes the drawing colour.
    void SetHighlighted(int highlighted) { highlighted_ = highlighted; }
    int GetHighlighted() const { return highlighted_; }

    virtual int SetFlags(int bits) = 0;
    virtual int GetFlags() const = 0;
    virtual void Draw(Renderer& renderer, double scale) const = 0;
    virtual void ExportFig(std::string& out, double scale) const = 0;
    // The condition's section of the project file.
    virtual void WriteProject(std::string& out) const = 0;
    // Reads the values after the keyword, the count and the entity index: 0 when all were
    // read, 2 otherwise (the values read so far are kept).
    virtual int ReadProject(TokenReader& in) = 0;
    virtual void SetParameter(int which, double value) = 0;
    // Copies the record's fields only when its kind is this condition's kind.
    virtual void SetRecord(const ConditionRecord& record) = 0;
    virtual void GetRecord(ConditionRecord& record) const = 0;
    // The x and y components of the value at parameter t of the entity.
    virtual void ValueAt(double t, double& x, double& y) const = 0;
    // Runs the kind's dialog through the editor; 1 for OK.
    virtual int Edit(ConditionEditor& editor) = 0;

protected:
    // The drawing colour, which depends on the highlight.
    void SetDrawColor(Renderer& renderer) const;
    // Point and entity angle at a parameter; (0, 0, 0) when the entity gives none.
    void EntityPointAt(double t, double& x, double& y, double& angle) const;
    int EntityIndex() const;
    // The row of symbols of a distributed condition: ArrowCount (t0, t1, countScale) symbols,
    // but no more than the limit (and never fewer than 3), the i-th at the parameter
    // i / (count - 1) of the span. symbol (x, y, entity angle) makes one and returns the point
    // by which it is joined to the previous one; join (previous, this) runs from the second
    // symbol on.
    void SpreadSymbols(double t0, double t1, double countScale,
                       const std::function<RenderVertex(double, double, double)>& symbol,
                       const std::function<void(const RenderVertex&, const RenderVertex&)>& join,
                       int limit = std::numeric_limits<int>::max()) const;

private:
    int highlighted_ = 0;
    CEntity* entity_;
};

}  // namespace brisel::model
