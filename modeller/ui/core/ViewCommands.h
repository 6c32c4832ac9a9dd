// Enable and check rules of the commands the drawing view and the prompt pane handle.
#pragma once

#include "modeller/ui/core/FrameCommands.h"
#include "modeller/ui/core/ModelNames.h"


namespace brisel {

class DrawingViewState;

// `handled` is false for the commands the drawing view does not handle.
CommandState DrawingViewCommandState(int command, const CBriselDoc& doc,
                                     const DrawingViewState& view);

// The prompt pane's commands (colours, printing) are always available while it is active.
CommandState PromptPaneCommandState(int command);

}  // namespace brisel
