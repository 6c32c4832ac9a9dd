#include "UndoAction.h"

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
