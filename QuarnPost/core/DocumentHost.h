// What the viewer's document asks of the window around it: message boxes with an OK button,
// a line in the status bar, the reload question, and the main frame's menu once the first
// file is shown. The wx window
// and the console program each give their own; tests record the calls.
#pragma once

#include <string>
#include <vector>

namespace quarn::post {

class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // A message box with only an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // The text of the status bar's message pane (empty: cleared); no box.
    virtual void ShowStatus(const std::string& text) = 0;
    // A Yes/No question with a question icon; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // The main frame enables its main menu (the first file shown).
    virtual void EnableMainMenu() = 0;
};

// Keeps every call; answers the question as told.
class RecordingDocumentHost : public DocumentHost {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        return answerYes;
    }
    void EnableMainMenu() override { ++menuEnabled; }

    std::vector<std::string> messages;
    std::vector<std::string> statuses;
    std::vector<std::string> questions;
    bool answerYes = false;
    int menuEnabled = 0;
};

}  // namespace quarn::post
