// A model change that can be taken back and repeated. While an action is undone it owns the
// object its change created and deletes it with itself.
#pragma once

#include <string>

namespace brisel::model {

class CUndoAction {
public:
    CUndoAction() = default;
    virtual ~CUndoAction() = default;
    CUndoAction(const CUndoAction&) = delete;
    CUndoAction& operator=(const CUndoAction&) = delete;

    virtual std::string GetName() const = 0;
    // Each runs its step only from the opposite state, so repeating one does nothing.
    void Undo();
    void Redo();
    bool IsUndone() const { return undone_; }

protected:
    virtual void DoUndo() = 0;
    virtual void DoRedo() = 0;

private:
    bool undone_ = false;
};

}  // namespace brisel::model
