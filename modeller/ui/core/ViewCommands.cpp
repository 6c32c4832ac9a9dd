/*
 * Answers, without a window, whether the drawing view and the prompt pane handle a command, and
 * whether it is enabled and checked. Each answer depends only on the command, the document's state
 * and the view's state.
 */
#include "modeller/ui/core/ViewCommands.h"

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"

namespace brisel {

CommandState DrawingViewCommandState(int command, const CBriselDoc& doc,
                                     const DrawingViewState& view) {
    switch (command) {
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_PRINT_IMAGE:
    case ID_PREVIEW_IMAGE:
    case ID_SAVE_IMAGE:
    case ID_SAVE_PROJECT:
    case ID_ZOOM_ALL:
        return {true, true, false};
    case ID_DRAW_LINE:
        // Drawing a line is enabled only while m_bModeling equals exactly 1, and it is checked
        // while the document's current command is the line command.
        return {true, view.m_bModeling == 1, doc.m_nCommand == CommandCodes::kLine};
    case ID_DISCRETE_DOMAIN:
        // Discretising needs at least one boundary, so with none the command stays disabled.
        return {true, doc.GetBoundaryCount() > 0, false};
    case ID_BACKGROUND_CELLS:
        // The check mark follows whether the document shows its background cells.
        return {true, true, doc.m_bShowCells};
    default:
        // The empty state means the command is not handled here.
        return {};
    }
}

CommandState PromptPaneCommandState(int command) {
    switch (command) {
    case ID_BACKGROUND_COLOR:
    case ID_LINE_COLOR:
    case ID_PROMPT_32771:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
        return {true, true, false};
    default:
        return {};
    }
}

}  // namespace brisel
