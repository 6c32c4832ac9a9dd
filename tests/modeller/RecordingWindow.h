// A project window that answers the open dialog with a set path and keeps what it was shown.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "modeller/model/ProjectWindow.h"

using namespace brisel::model;

// Answers the open dialog with the path given at construction and records what the document shows
// it: messages and captions in parallel lists, where index i of each comes from the same call,
// plus the last title, the dialog's folder and a count of model replacements.
class RecordingWindow : public ProjectWindow {
public:
    explicit RecordingWindow(std::string answer = "") : answer_(std::move(answer)) {}

    bool ChooseProjectToOpen(const std::string& folder, std::string& path) override {
        dialogFolder = folder;
        path = answer_;
        // An empty answer reports the dialog as cancelled.
        return !answer_.empty();
    }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        messages.push_back(text);
        captions.push_back(caption);
    }
    void SetDisplayTitle(const std::string& title) override { this->title = title; }
    void ModelReplaced() override { ++replaced; }

    std::vector<std::string> messages;
    std::vector<std::string> captions;
    std::string title;
    std::string dialogFolder;
    int replaced = 0;

private:
    std::string answer_;
};
