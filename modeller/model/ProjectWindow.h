// Where the project commands meet the window code: the open dialog, the message boxes, the
// document's title and the refresh of the panes after the model was replaced.
#pragma once

#include <string>

namespace brisel::model {

class ProjectWindow {
public:
    virtual ~ProjectWindow() = default;
    // The open dialog for "*.proj" files, starting in the folder; false on Cancel.
    virtual bool ChooseProjectToOpen(const std::string& folder, std::string& path) = 0;
    // A message box with an OK button; an empty caption is the program's own.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // The title through the framework's base title operation (the project's file name).
    virtual void SetDisplayTitle(const std::string& title) = 0;
    // Rebuild the model tree and update every view of the document.
    virtual void ModelReplaced() = 0;
};

}  // namespace brisel::model
