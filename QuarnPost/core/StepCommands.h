// The result view's steps and animation: which stored step is shown, the moves to the
// previous and next one, the step and animation dialogs, and the animation itself as a
// sequence of frames that the window advances from a timer (automatic) or on each left click
// (mouse mode 48). GTK paints only from its main loop, so the frames of an automatic
// animation come one per timer tick rather than from a loop that sleeps between repaints.
//
// Step codes: -k names refinement step k, +k load-increment step k (k from 1), 0 none. The
// chronological order is -1 .. -N, then 1 .. M.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuarnPost/core/ViewCommands.h"

namespace quarn::post {

class CDib;
class CQuarnPostDoc;
class CQuarnPostView;
class StepDialogRunner;
class ViewHost;

constexpr int kAnimationMouseMode = 48;

// What the steps ask of the window beyond the view's host.
class StepHost {
public:
    virtual ~StepHost() = default;
    // Removes the pick marks (a picked node's circle, a hovered cell's outline) from the
    // presented frame; called before a step load while the picks are still set.
    virtual void ErasePickMarks() {}
    virtual void CaptureMouse() {}
    virtual void ReleaseMouseCapture() {}
    // A message box with an OK button (the capture is released before it).
    virtual void ShowMessage(const std::string& /*text*/) {}
    // An image frame drawn at the view's top left.
    virtual void ShowImageFrame(const CDib& /*frame*/) {}
};

// Keeps every call; image frames by their size.
class RecordingStepHost : public StepHost {
public:
    void ErasePickMarks() override { ++markErasures; }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouseCapture() override { captured = false; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowImageFrame(const CDib& frame) override;

    int markErasures = 0;
    bool captured = false;
    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> imageSizes;  // width, height of every frame shown
};

// The step moves by the animation's step set (bit 1 refinement steps, bit 2 increment
// steps); another set keeps the step. N refinement and M increment steps.
int NextStepCode(int current, int steps, int n, int m);
int PreviousStepCode(int current, int steps, int n, int m);
// The step after `current` in a click animation; the same step when the set has none after it.
int ClickStepCode(int current, int steps, int n, int m);
// The first step of a click animation.
int FirstClickStepCode(int current, int steps);
// The frames of an automatic animation of the file's steps, in order.
std::vector<int> AnimationStepCodes(int steps, int n, int m);

// A sequence of frames (step codes, or indices into an image list) advanced by the window:
// automatic ones end after their last frame, click ones go on until stopped.
class AnimationSequence {
public:
    AnimationSequence() = default;
    static AnimationSequence Automatic(std::vector<int> frames);
    static AnimationSequence OnClick(int first, std::function<int(int)> advance);

    bool Running() const { return running_; }
    bool IsAutomatic() const { return automatic_; }
    // The next frame; none, and no longer running, once an automatic sequence has given its
    // last frame or the sequence was stopped.
    std::optional<int> Next();
    // The frame given last stays the shown one.
    void Stop() { running_ = false; }
    std::optional<int> Shown() const { return shown_; }

private:
    bool running_ = false;
    bool automatic_ = false;
    std::vector<int> frames_;
    std::size_t next_ = 0;
    std::function<int(int)> advance_;
    std::optional<int> shown_;
};

class StepCommands {
public:
    StepCommands(CQuarnPostView& view, ViewHost& host, StepHost& stepHost);

    // The commands Execute runs and the pane Update answers, in id order.
    static const std::vector<int>& Commands();
    bool Execute(int id, StepDialogRunner& runner);
    // Step commands are enabled for a binary result file while no automatic animation plays.
    ViewCommandState Update(int id) const;
    std::string StepPaneText() const;

    // Loads a stored step; before it the picks of the shown step go (marks erased, capture
    // released, temporary pick freed). A code the file has no step for, or any code of a text
    // result file, loads nothing and keeps the picks. True when the step was loaded.
    bool LoadStep(int code);
    // Loads CurrentStep, places the nodes, passes the ranges on and repaints at once.
    void ShowCurrentStep();
    // The step's range of the shown quantity to the ruler and its largest vector to the
    // arrow scale; both apply them while their auto scale is on.
    void UpdateLegendRanges();

    void OnStepToShow(StepDialogRunner& runner);
    void OnSetUpAnimation(StepDialogRunner& runner);
    // Starts the animation by the settings: an automatic one shows its first frame now and
    // the rest from OnAnimationTimer; a click one shows its first step and enters mouse mode
    // 48 with the mouse captured.
    void OnViewAnimation();
    // One tick of the window's timer: the next frame of an automatic animation. False once
    // the animation is over (the window stops its timer); the last frame stays shown.
    bool OnAnimationTimer();
    // A left click in mouse mode 48: the next frame.
    void OnAnimationClick();
    // Esc, a right click or a lost capture: the animation ends on the shown frame, and a
    // click animation leaves its mouse mode and releases the capture.
    void StopAnimation();
    bool AutomaticAnimationPlaying() const { return animation_.Running() && animation_.IsAutomatic(); }
    bool ClickAnimationRunning() const { return animation_.Running() && !animation_.IsAutomatic(); }

    void OnPreviousFrame();
    void OnNextFrame();

    // The bitmap files the animation plays with image frames as its source.
    std::vector<std::string> ImageFrames;

private:
    bool StepInFile(int code) const;
    bool StepCommandsAvailable() const;
    // The frames after a step load: node positions, ranges, repaint.
    void ShowLoadedStep(bool placeNodes);
    // One frame of the running animation; false when it had none left.
    bool ShowNextFrame();
    // Reads and shows image frame `index`; false, after one message per file and
    // animation, when it cannot be read.
    bool ShowImage(int index);
    // Runs a dialog or message box with the mouse released; a click animation takes the
    // capture back afterwards.
    void WithoutCapture(const std::function<void()>& show);

    CQuarnPostView& view_;
    CQuarnPostDoc& doc_;
    ViewHost& host_;
    StepHost& stepHost_;
    AnimationSequence animation_;
    bool imageAnimation_ = false;
    std::vector<std::string> playingImages_;  // the list as the animation started
    std::set<std::string> unreadable_;  // image frames already reported in this animation
};

}  // namespace quarn::post
