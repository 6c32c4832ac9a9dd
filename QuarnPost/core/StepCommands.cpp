/*
 * Turns the result view's step and animation commands into step loads and repaints. Free functions
 * map a step code and the chosen step set (bit 1 refinement, bit 2 increment) to the neighbouring
 * code. AnimationSequence hands out frames either from a fixed list or by applying an advance
 * function to the frame shown. StepCommands shares the view's CurrentStep, animation settings and
 * picks with the document: a step change goes through LoadStep, which clears the picks before the
 * document replaces its records, and then through ShowLoadedStep, which places nodes, passes
 * ranges to the legends and repaints. The mouse capture is dropped around every dialog or message
 * and taken back while a click animation runs.
 */
#include "QuarnPost/core/StepCommands.h"

#include <unistd.h>

#include <fstream>
#include <utility>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/FrameRules.h"
#include "QuarnPost/core/Quantities.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/StepDialogs.h"
#include "QuarnPost/core/ViewHost.h"
#include "platform/InputFile.h"

namespace quarn::post {

namespace {

constexpr int kRefinementBit = 1;
constexpr int kIncrementBit = 2;
// The set values of AnimationSteps: 1 and 2 move through one set, kBothSets (3) through refinement
// steps and then increment steps.
constexpr int kBothSets = kRefinementBit | kIncrementBit;

// A code indexes MinValue and MaxValue only when it lies strictly between 0 and the table size, so
// 0 and out-of-range codes are skipped.
bool ValidCode(int code) { return code > 0 && code < QuantityCodes::kTableSize; }

// The state Update returns for each command it answers; only the middle field varies, taken from
// the argument.
ViewCommandState Enabled(bool enabled) { return ViewCommandState{true, enabled, false}; }

}  // namespace

// Keeps only the frame's width and height, in call order.
void RecordingStepHost::ShowImageFrame(const CDib& frame) {
    imageSizes.push_back(frame.GetSize());
}

// ---- step order ----

int NextStepCode(int current, int steps, int n, int m) {
    // Forward one step, wrapping to the start of the set. With n = 3, m = 4 and refinement only,
    // the steps go -1, -2, -3 and back to -1. With both sets, -3 goes to 1 and 4 to -1. A code
    // outside the set, such as 2 with refinement only, restarts at -1.
    switch (steps) {
        case kRefinementBit: return current > -n && current < 0 ? current - 1 : -1;
        case kIncrementBit: return current > 0 && current < m ? current + 1 : 1;
        case kBothSets:
            if (current > -n && current < 0) return current - 1;
            if (current == -n) return 1;
            if (current > 0 && current < m) return current + 1;
            return -1;
        default: return current;
    }
}

// Backward one step, mirroring NextStepCode: with n = 3, m = 4 and refinement only, the steps go
// -3, -2, -1 and wrap to -3. With both sets, 1 goes to -3 and -1 to 4. Any other code jumps to the
// set's last step.
int PreviousStepCode(int current, int steps, int n, int m) {
    switch (steps) {
        case kRefinementBit: return current >= -n && current < -1 ? current + 1 : -n;
        case kIncrementBit: return current >= 2 && current <= m ? current - 1 : m;
        case kBothSets:
            if (current >= -n && current < -1) return current + 1;
            if (current >= 2 && current <= m) return current - 1;
            if (current == 1) return -n;
            return m;
        default: return current;
    }
}

// Like NextStepCode, except that a code outside the set stays as it is instead of jumping to the
// start: with refinement only, increment step 2 stays 2.
int ClickStepCode(int current, int steps, int n, int m) {
    const bool inRefinement = current > -n && current < 0;
    const bool inIncrements = current > 0 && current < m;
    switch (steps) {
        case kRefinementBit:
            if (inRefinement) return current - 1;
            return current == -n ? -1 : current;
        case kIncrementBit:
            if (inIncrements) return current + 1;
            return current == m ? 1 : current;
        case kBothSets:
            if (inRefinement) return current - 1;
            if (current == -n) return 1;
            if (inIncrements) return current + 1;
            return current == m ? -1 : current;
        default: return current;
    }
}

int FirstClickStepCode(int current, int steps) {
    // Refinement steps come first in time, so any set that holds them starts at -1.
    if (steps == kRefinementBit || steps == kBothSets) return -1;
    if (steps == kIncrementBit) return 1;
    return current;
}

// Chronological order: with n = 2, m = 3 and both sets, the frames are -1, -2, 1, 2, 3. Any other
// steps value, 0 included, gives no frames, and OnViewAnimation then starts nothing.
std::vector<int> AnimationStepCodes(int steps, int n, int m) {
    std::vector<int> codes;
    if (steps != kRefinementBit && steps != kIncrementBit && steps != kBothSets) return codes;
    if ((steps & kRefinementBit) != 0)
        for (int k = 1; k <= n; ++k) codes.push_back(-k);
    if ((steps & kIncrementBit) != 0)
        for (int k = 1; k <= m; ++k) codes.push_back(k);
    return codes;
}

// ---- the sequence ----

AnimationSequence AnimationSequence::Automatic(std::vector<int> frames) {
    AnimationSequence s;
    s.automatic_ = true;
    s.running_ = true;
    s.frames_ = std::move(frames);
    return s;
}

AnimationSequence AnimationSequence::OnClick(int first, std::function<int(int)> advance) {
    AnimationSequence s;
    s.automatic_ = false;
    s.running_ = true;
    s.frames_ = {first};
    s.advance_ = std::move(advance);
    return s;
}

std::optional<int> AnimationSequence::Next() {
    if (!running_) return std::nullopt;
    // A click sequence takes its first frame from frames_, while shown_ is still empty. Each later
    // frame comes from applying advance_ to the shown one, so the sequence never runs out.
    if (!automatic_ && shown_ && advance_) {
        shown_ = advance_(*shown_);
        return shown_;
    }
    // An automatic sequence past its last frame ends here and stays ended.
    if (next_ >= frames_.size()) {
        running_ = false;
        return std::nullopt;
    }
    shown_ = frames_[next_++];
    return shown_;
}

// ---- the commands ----

StepCommands::StepCommands(CQuarnPostView& view, ViewHost& host, StepHost& stepHost)
    : view_(view), doc_(view.GetDocument()), host_(host), stepHost_(stepHost) {}

const std::vector<int>& StepCommands::Commands() {
    static const std::vector<int> ids = {ID_STEP_TO_SHOW, ID_SET_UP_ANIMATION, ID_VIEW_ANIMATION, ID_NEXT_FRAME,
                                         ID_PREVIOUS_FRAME};
    return ids;
}

bool StepCommands::Execute(int id, StepDialogRunner& runner) {
    // A command that Update disables does nothing and reports false. This keeps a stale menu entry
    // from loading a step while an automatic animation plays or no binary result is loaded.
    if (!Update(id).enabled) return false;
    switch (id) {
        case ID_STEP_TO_SHOW: OnStepToShow(runner); return true;
        case ID_SET_UP_ANIMATION: OnSetUpAnimation(runner); return true;
        case ID_VIEW_ANIMATION: OnViewAnimation(); return true;
        case ID_NEXT_FRAME: OnNextFrame(); return true;
        case ID_PREVIOUS_FRAME: OnPreviousFrame(); return true;
        default: return false;
    }
}

bool StepCommands::StepCommandsAvailable() const {
    // A text result file holds its one step and nothing else to load.
    return doc_.ResultLoaded != 0 && !doc_.IsTextDocument() && !AutomaticAnimationPlaying();
}

ViewCommandState StepCommands::Update(int id) const {
    switch (id) {
        case ID_STEP_TO_SHOW:
        case ID_SET_UP_ANIMATION:
        case ID_VIEW_ANIMATION:
        case ID_NEXT_FRAME:
        case ID_PREVIOUS_FRAME: return Enabled(StepCommandsAvailable());
        // The step pane is always enabled; Execute has no case for it and returns false.
        case ID_INDICATOR_STEP: return Enabled(true);
        default: return ViewCommandState{};
    }
}

std::string StepCommands::StepPaneText() const { return quarn::post::StepPaneText(view_.CurrentStep); }

bool StepCommands::StepInFile(int code) const {
    if (doc_.IsTextDocument() || doc_.ResultLoaded == 0) return false;
    // -code is at least 1 here, so only the upper bound needs checking; code 0 names no step.
    if (code < 0) return -code <= doc_.RefinementStepCount;
    if (code > 0) return code <= doc_.IncrementStepCount;
    return false;
}

bool StepCommands::LoadStep(int code) {
    if (!StepInFile(code)) return false;
    // The picks point into the records the load replaces: their marks go while they are
    // still valid, then the pointers, before any record is freed.
    if (view_.PickedNode != nullptr || view_.HoverCell != nullptr) stepHost_.ErasePickMarks();
    view_.PickedNode = nullptr;
    view_.HoverCell = nullptr;
    view_.TemporaryPick.reset();
    // A pick mode holds the capture while it hovers; the click animation needs its own.
    if (!ClickAnimationRunning()) stepHost_.ReleaseMouseCapture();
    // The document's loaders take a zero-based index: code -1 loads refinement index 0, code 3
    // loads increment index 2.
    return code < 0 ? doc_.LoadRefinementStep(-code - 1) : doc_.LoadIncrementStep(code - 1);
}

void StepCommands::UpdateLegendRanges() {
    // Only a shown quantity and a shown vector kind have a range of their own.
    if (ValidCode(view_.ContourQuantity)) {
        const auto q = static_cast<std::size_t>(view_.ContourQuantity);
        view_.Ruler.SetAutoRange(doc_.MinValue[q], doc_.MaxValue[q]);
    }
    if (ValidCode(view_.VectorKind))
        view_.Arrows.SetAutoReference(doc_.MaxValue[static_cast<std::size_t>(view_.VectorKind)]);
    view_.Ruler.ApplyAutoRange();
    view_.Arrows.ApplyAutoScale();
}

void StepCommands::ShowLoadedStep(bool placeNodes) {
    // Nodes are placed again when asked, and also whenever the number of screen points no longer
    // matches the node count, as after a load that brings a mesh of another size.
    if (placeNodes || view_.NodeScreenPoints.size() != doc_.Nodes.size()) view_.UpdateNodePositions();
    UpdateLegendRanges();
    host_.RepaintNow();
}

void StepCommands::ShowCurrentStep() {
    // LoadStep's result is ignored: when CurrentStep has no stored step, the records stay as they
    // were and are shown again.
    LoadStep(view_.CurrentStep);
    ShowLoadedStep(true);
}

void StepCommands::WithoutCapture(const std::function<void()>& show) {
    stepHost_.ReleaseMouseCapture();
    show();
    // The capture is taken back only if a click animation is still running after show returns.
    if (ClickAnimationRunning()) stepHost_.CaptureMouse();
}

void StepCommands::OnStepToShow(StepDialogRunner& runner) {
    ShowStepDlg dlg;
    // The dialog is seeded from the view's step counts and current step; a current step of 0
    // leaves no radio selected.
    dlg.SetSteps(view_.RefinementStepCount, view_.IncrementStepCount, view_.CurrentStep);
    bool ok = false;
    WithoutCapture([&] { ok = runner.Run(dlg); });
    if (!ok) return;
    const int code = dlg.GetStep();
    // An unchanged code, or one the file cannot load (such as 0 from a dialog with no radio
    // chosen), leaves CurrentStep and the picture as they were.
    if (code == view_.CurrentStep || !LoadStep(code)) return;
    view_.CurrentStep = code;
    ShowLoadedStep(true);
}

void StepCommands::OnSetUpAnimation(StepDialogRunner& runner) {
    AnimationDlg dlg;
    dlg.SetSettings(view_.AnimationSource, view_.AnimationTiming, view_.AnimationSteps, view_.AnimationDelay);
    // The dialog edits a copy of the frame list; ImageFrames changes only on OK.
    dlg.frames = ImageFrames;
    bool ok = false;
    WithoutCapture([&] { ok = runner.Run(dlg); });
    if (!ok) return;
    dlg.GetSettings(view_.AnimationSource, view_.AnimationTiming, view_.AnimationSteps, view_.AnimationDelay);
    ImageFrames = dlg.frames;
    // A set the file has no steps for never stays.
    if (view_.RefinementStepCount == 0) view_.AnimationSteps &= ~kRefinementBit;
    if (view_.IncrementStepCount == 0) view_.AnimationSteps &= ~kIncrementBit;
    // Example: both sets chosen (3) in a file with no refinement steps become 2; a negative set
    // becomes 0, which the step functions treat as no set.
    if (view_.AnimationSteps < 0) view_.AnimationSteps = 0;
}

void StepCommands::OnViewAnimation() {
    if (AutomaticAnimationPlaying()) return;
    if (ClickAnimationRunning()) StopAnimation();
    // Each animation reports an unreadable frame once, even if an earlier animation already
    // reported it.
    unreadable_.clear();
    imageAnimation_ = view_.AnimationSource == 1;
    // The list is copied, so edits of ImageFrames through the settings dialog while a click
    // animation runs leave its frames unchanged.
    playingImages_ = imageAnimation_ ? ImageFrames : std::vector<std::string>{};
    const int images = static_cast<int>(playingImages_.size());
    // An image animation with no frames starts nothing; this also keeps the click advance below
    // from taking a remainder by zero.
    if (imageAnimation_ && images == 0) return;

    if (view_.AnimationTiming != 0) {
        // With automatic timing, a source that is neither the data file (0) nor images (1) starts
        // nothing.
        if (view_.AnimationSource != 0 && !imageAnimation_) return;
        std::vector<int> frames;
        if (imageAnimation_)
            for (int i = 0; i < images; ++i) frames.push_back(i);
        else
            frames = AnimationStepCodes(view_.AnimationSteps, view_.RefinementStepCount, view_.IncrementStepCount);
        if (frames.empty()) return;
        animation_ = AnimationSequence::Automatic(std::move(frames));
        // The first frame shows now; the window's timer brings the rest through OnAnimationTimer.
        ShowNextFrame();
        return;
    }

    if (imageAnimation_) {
        // Images cycle: with 3 frames the indices go 0, 1, 2 and back to 0.
        animation_ = AnimationSequence::OnClick(0, [images](int i) { return (i + 1) % images; });
    } else {
        const int steps = view_.AnimationSteps;
        const int n = view_.RefinementStepCount;
        const int m = view_.IncrementStepCount;
        // With both sets and n = 2, m = 2, clicks show -1, -2, 1, 2, then -1 again.
        animation_ = AnimationSequence::OnClick(FirstClickStepCode(view_.CurrentStep, steps),
                                                [steps, n, m](int s) { return ClickStepCode(s, steps, n, m); });
    }
    // Mouse mode 48 sends left clicks to OnAnimationClick until StopAnimation resets it.
    view_.MouseMode = kAnimationMouseMode;
    stepHost_.CaptureMouse();
    ShowNextFrame();
}

bool StepCommands::ShowNextFrame() {
    // A click sequence of images that cannot be read goes round the list at most once.
    const std::size_t attempts = imageAnimation_ ? playingImages_.size() : 1;
    // An automatic sequence loops without a bound, but each pass takes one frame from its fixed
    // list and Next ends the list. For a step sequence attempts is 1, and the body always returns
    // on the first pass.
    for (std::size_t tries = 0; tries < attempts || animation_.IsAutomatic(); ++tries) {
        const std::optional<int> frame = animation_.Next();
        // Next has already cleared running_ for an ended automatic sequence, so no StopAnimation
        // is needed.
        if (!frame) return false;
        if (imageAnimation_) {
            if (ShowImage(*frame)) return true;
            continue;
        }
        const int code = *frame;
        if (animation_.IsAutomatic()) {
            // The increments share the last refinement step's mesh: in the initial
            // configuration its positions are placed once, in the current one every
            // increment moves the nodes anew.
            const bool placeNodes = code < 0 || code == 1 || view_.Configuration == 1;
            // A step that fails to load keeps the previous CurrentStep, but the frame is still
            // shown, so the animation moves on.
            if (LoadStep(code)) view_.CurrentStep = code;
            ShowLoadedStep(placeNodes);
        } else {
            // A click animation sets CurrentStep before loading, and ShowCurrentStep always places
            // the nodes.
            view_.CurrentStep = code;
            ShowCurrentStep();
        }
        return true;
    }
    // Reached only by a click image sequence in which no frame could be read: the animation stops
    // and leaves its mouse mode.
    StopAnimation();
    return false;
}

bool StepCommands::ShowImage(int index) {
    if (index < 0 || index >= static_cast<int>(playingImages_.size())) return false;
    const std::string& path = playingImages_[static_cast<std::size_t>(index)];
    CDib frame;
    // Only a regular file: a named pipe among the frames would stop the animation for ever.
    platform::InputCheck check;
    // Only the check's result is used below; the descriptor is closed at once and the stream opens
    // the path again by name.
    const int fd = platform::OpenRegularFile(path, check);
    if (fd >= 0) close(fd);
    std::ifstream in;
    if (check) in.open(path, std::ios::binary);
    // A frame counts as read only when its pixels decode, so that nothing half drawn is shown.
    if (in && frame.ReadFrom(in) && frame.MakeDeviceBitmap()) {
        stepHost_.ShowImageFrame(frame);
        return true;
    }
    // insert reports true only the first time a path is met, so each unreadable file brings one
    // message per animation.
    if (unreadable_.insert(path).second)
        WithoutCapture([&] { stepHost_.ShowMessage("Cannot read the image frame \"" + path + "\"."); });
    return false;
}

bool StepCommands::OnAnimationTimer() {
    // False, which makes the window stop its timer, whenever no automatic animation is playing,
    // including after StopAnimation.
    if (!AutomaticAnimationPlaying()) return false;
    return ShowNextFrame();
}

void StepCommands::OnAnimationClick() {
    if (ClickAnimationRunning()) ShowNextFrame();
}

void StepCommands::StopAnimation() {
    animation_.Stop();
    // Mode and capture are reset only while the view is still in the animation's mouse mode, so
    // stopping an automatic animation touches neither.
    if (view_.MouseMode == kAnimationMouseMode) {
        view_.MouseMode = 0;
        stepHost_.ReleaseMouseCapture();
    }
}

void StepCommands::OnNextFrame() {
    // With n = 3, m = 4 and both sets, CurrentStep -3 moves to 1. A set other than 1, 2 or 3 gives
    // back the same code, so the shown step is loaded again.
    const int code =
        NextStepCode(view_.CurrentStep, view_.AnimationSteps, view_.RefinementStepCount, view_.IncrementStepCount);
    // A code the file has no step for keeps CurrentStep, but the view is still refreshed.
    if (LoadStep(code)) view_.CurrentStep = code;
    ShowLoadedStep(true);
}

void StepCommands::OnPreviousFrame() {
    const int code = PreviousStepCode(view_.CurrentStep, view_.AnimationSteps, view_.RefinementStepCount,
                                      view_.IncrementStepCount);
    if (LoadStep(code)) view_.CurrentStep = code;
    ShowLoadedStep(true);
}

}  // namespace quarn::post
