// What the prompt pane says: the text that belongs to the drawing view's current command
// and click step.
#pragma once

#include <string>

namespace brisel {

struct PromptInputs {
    int command = 0;              // the document's command code
    int step = -1;                // the document's click step
    bool pickedEntity = false;    // the document has a picked entity
    bool picking = false;         // the drawing view's clicks pick entities
    bool boundaryClosed = false;  // the boundary under construction has closed
};

// The prompt, trailing blanks and line breaks included; empty for an idle view and for any
// code and step the table does not know.
std::string PromptText(const PromptInputs& in);

}  // namespace brisel
