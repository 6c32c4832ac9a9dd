// Undo record of a boundary added to the domain: undo takes the boundary out of the domain
// and clears its entities' links to it; redo adds it again and restores the links.
#pragma once

#include <memory>
#include <string>

#include "modeller/model/UndoAction.h"

namespace brisel::model {

class CBoundary;
class CDomain;

class CCreateBoundaryAction : public CUndoAction {
public:
    // Refers to the domain's last boundary, the one just added.
    explicit CCreateBoundaryAction(CDomain& domain);
    ~CCreateBoundaryAction() override;

    std::string GetName() const override { return "create boundary"; }
    CBoundary* GetBoundary() const { return boundary_; }

protected:
    void DoUndo() override;
    void DoRedo() override;

private:
    CDomain& domain_;
    CBoundary* boundary_;
    // Holds the boundary while it is out of the domain.
    std::unique_ptr<CBoundary> taken_;
};

}  // namespace brisel::model
