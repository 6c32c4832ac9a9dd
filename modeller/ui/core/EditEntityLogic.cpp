/*
 * Drives the entity edit dialog without a window. The constructor highlights the entity and lists
 * one line per attached condition; lines_ and lineConditions_ are parallel and indexed by
 * selection_. Deleted conditions are detached at once and owned by removed_ until Ok or Cancel
 * settles them: Ok either destroys them or PutBack reattaches them. The destructor settles as
 * Cancel when neither ran. Each change of conditions or weights ends in
 * RediscretizeEntityBoundary, which clears the mesh, marks the document modified and renumbers the
 * boundary.
 */
#include "modeller/ui/core/EditEntityLogic.h"

#include <algorithm>

#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BoundarySegment.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/Entity.h"
#include "platform/NumberText.h"

namespace brisel {

namespace {

using quarn::platform::ParseWholeNumber;
using quarn::platform::ShortestText;

// A weight edit on OK: unchanged while its text is the one shown or reads as the value shown.
bool ReadWeight(const std::string& text, const std::string& shown, double shownValue,
                bool& changed, double& value, std::string& message) {
    changed = false;
    // An untouched text counts as unchanged without being parsed.
    if (text == shown)
        return true;
    double v = 0.0;
    if (!ParseWholeNumber(text, v)) {
        message = quarn::platform::EnterNumberText();
        return false;
    }
    // A text that differs but parses to the shown value is also unchanged and never meets the
    // weight rule.
    if (v == shownValue)
        return true;
    const quarn::platform::NumberRule weight = quarn::platform::WeightNumber();
    if (!weight.Accepts(v)) {
        message = weight.refusal;
        return false;
    }
    changed = true;
    value = v;
    return true;
}

}  // namespace

EditEntityLogic::EditEntityLogic(CEntity& entity, CBriselDoc& doc, EditEntityHost& host)
    : entity_(&entity), doc_(doc), host_(host), edit_(doc) {
    // The highlight is saved so that the destructor can give it back.
    savedHighlight_ = entity.GetHighlight();
    entity.SetHighlight(1);
    Repaint();
    const std::vector<CBoundaryCondition*>& attached = entity.GetConditions();
    for (std::size_t i = 0; i < attached.size(); ++i) {
        // Lines are numbered from 0 by position and are not renumbered after a delete.
        lines_.push_back("Boundary Condition #" + std::to_string(i));
        lineConditions_.push_back(attached[i]);
    }
    entity.GetDefaultWeights(startShownValue_, endShownValue_);
    startShown_ = ShortestText(startShownValue_);
    endShown_ = ShortestText(endShownValue_);
}

EditEntityLogic::~EditEntityLogic() {
    // A dialog closed without OK or Cancel takes the same path as Cancel.
    if (!settled_) {
        PutBack();
        Settle();
    }
    if (entity_)
        entity_->SetHighlight(savedHighlight_);
    // After a delete or an entity delete the selection is -1, so nothing is touched here.
    if (CBoundaryCondition* selected = GetSelectedCondition())
        selected->SetHighlighted(0);
}

CBoundaryCondition* EditEntityLogic::GetSelectedCondition() const {
    if (selection_ < 0 || selection_ >= static_cast<int>(lineConditions_.size()))
        return nullptr;
    return lineConditions_[static_cast<std::size_t>(selection_)];
}

void EditEntityLogic::Repaint() { host_.RepaintDrawing(); }

void EditEntityLogic::Select(int line) {
    if (CBoundaryCondition* previous = GetSelectedCondition())
        previous->SetHighlighted(0);
    // Any line outside the list, including -1, selects nothing.
    selection_ = line >= 0 && line < static_cast<int>(lines_.size()) ? line : -1;
    if (CBoundaryCondition* selected = GetSelectedCondition())
        selected->SetHighlighted(1);
    Repaint();
}

bool EditEntityLogic::EditCondition(ConditionEditor& editor) {
    CBoundaryCondition* selected = GetSelectedCondition();
    if (!selected)
        return false;
    // This scoped edit covers only the condition's own dialog and is settled right after it, apart
    // from the dialog-wide edit_.
    CBriselDoc::InPlaceEdit edit(doc_);
    selected->Edit(editor);
    edit.Settle();
    Repaint();
    return true;
}

bool EditEntityLogic::DeleteCondition() {
    CBoundaryCondition* condition = GetSelectedCondition();
    if (!condition || !entity_)
        return false;
    entity_->DetachCondition(condition);
    doc_.ClearUndo();
    // Detaching takes every entry of the condition off the entity, so every line of it goes;
    // a line left behind would let the same condition be taken off twice.
    for (std::size_t i = lineConditions_.size(); i-- > 0;)
        if (lineConditions_[i] == condition) {
            // Walking backwards keeps the indexes still to be visited valid while entries are
            // erased.
            lineConditions_.erase(lineConditions_.begin() + static_cast<std::ptrdiff_t>(i));
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    condition->SetHighlighted(0);
    // removed_ takes ownership here, so the condition lives on detached until Ok or Cancel decides
    // its fate.
    removed_.emplace_back(condition);
    selection_ = -1;
    Rediscretize();
    Repaint();
    return true;
}

std::string EditEntityLogic::DeleteEntityQuestion() const {
    std::string question = "Are you sure you want to delete this entity";
    if (entity_ && entity_->GetSegment())
        question += " with boundary";
    if (entity_ && !entity_->GetConditions().empty())
        question += " and associated boundary conditions";
    return question + "?";
}

bool EditEntityLogic::DeleteEntity() {
    // A missing entity or a Cancel answer changes nothing.
    if (!entity_ || !host_.AskOkCancel(DeleteEntityQuestion(), kDeleteEntityCaption))
        return false;
    // The selected condition is attached, so it goes with the entity.
    selection_ = -1;
    lines_.clear();
    lineConditions_.clear();
    CEntity* entity = entity_;
    // entity_ is nulled before the delete, so later PutBack, Rediscretize and the destructor skip
    // the entity; PutBack then just destroys anything still held.
    entity_ = nullptr;
    doc_.DeleteEntity(entity);
    return true;
}

bool EditEntityLogic::Ok(const std::string& startText, const std::string& endText, int& badField,
                         std::string& message) {
    if (entity_) {
        bool startChanged = false, endChanged = false;
        double start = 0.0, end = 0.0;
        // The start edit is checked first; a refusal returns before SetDefaultWeights, so nothing
        // has changed yet.
        if (!ReadWeight(startText, startShown_, startShownValue_, startChanged, start, message)) {
            badField = 0;
            return false;
        }
        if (!ReadWeight(endText, endShown_, endShownValue_, endChanged, end, message)) {
            badField = 1;
            return false;
        }
        if (startChanged || endChanged) {
            // The weight left alone stays what the user set, not what the nodes show: a weight
            // the discretisation computed must not become the user's.
            double ownStart = -1.0, ownEnd = -1.0;
            entity_->GetOwnDefaultWeights(ownStart, ownEnd);
            entity_->SetDefaultWeights(startChanged ? start : ownStart, endChanged ? end : ownEnd);
            Rediscretize();
        }
    }
    if (!removed_.empty()) {
        // Yes clears removed_, which destroys the held conditions; No reattaches them.
        if (host_.AskYesNo(kDeleteConditionsQuestion, kDeleteConditionsCaption))
            removed_.clear();
        else
            PutBack();
    }
    Settle();
    return true;
}

void EditEntityLogic::Cancel() {
    PutBack();
    Settle();
}

void EditEntityLogic::Settle() {
    edit_.Settle();
    settled_ = true;
}

void EditEntityLogic::PutBack() {
    if (removed_.empty())
        return;
    if (!entity_) {
        removed_.clear();
        return;
    }
    for (std::unique_ptr<CBoundaryCondition>& condition : removed_)
        entity_->AttachCondition(condition.release());
    removed_.clear();
    // The returned conditions take part in placing the boundary's nodes again.
    Rediscretize();
}

void EditEntityLogic::Rediscretize() {
    if (entity_)
        RediscretizeEntityBoundary(doc_, *entity_);
}

void RediscretizeEntityBoundary(CBriselDoc& doc, CEntity& entity) {
    // The mesh was built on the nodes that are about to be replaced.
    doc.GetDomain().ClearMesh();
    // An entity without a segment or boundary still gets the mesh cleared and the document marked
    // modified.
    doc.SetModifiedFlag();
    if (CBoundarySegment* segment = entity.GetSegment())
        if (CBoundary* boundary = segment->GetBoundary())
            boundary->DiscretizeBoundary();
}

}  // namespace brisel
