/*
 * Undo and Redo flip undone_ only after their step returns, so neither step runs twice in a row.
 */
#include "modeller/model/UndoAction.h"

namespace brisel::model {

void CUndoAction::Undo() {
    if (undone_) return;
    DoUndo();
    undone_ = true;
}

void CUndoAction::Redo() {
    if (!undone_) return;
    DoRedo();
    undone_ = false;
}

}  // namespace brisel::model
