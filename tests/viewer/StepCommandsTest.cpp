// Steps and animation of the result view on generated result files whose every step carries
// its own marker (each node's ux is the step code): the step order of Next, Previous and the
// click animation, the automatic sequence a timer drives, stopping it, image frames, the two
// dialog models with their refusals, and the picks of a step that a load replaces.
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/Quantities.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/StepCommands.h"
#include "QuarnPost/core/StepDialogs.h"
#include "QuarnPost/core/ViewHost.h"
#include "tests/generators/ResultFileGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn::post;
using namespace quarn_gen;
using namespace quarn_test;

namespace {

// Answers every dialog from a script: each entry edits the dialog's copy and says OK (true)
// or Cancel. A copy that Validate refuses is recorded and, like a window keeping the dialog
// open, taken as Cancel by the test's next entry.
struct ScriptedRunner : StepDialogRunner {
    std::vector<std::function<bool(AnimationDlg&)>> animationAnswers;
    std::vector<std::function<bool(ShowStepDlg&)>> stepAnswers;
    std::vector<std::string> refusals;
    int runs = 0;

    bool Run(AnimationDlg& dlg) override {
        ++runs;
        if (animationAnswers.empty()) return false;
        auto answer = animationAnswers.front();
        animationAnswers.erase(animationAnswers.begin());
        return answer(dlg) && Accepted(dlg.Validate());
    }
    bool Run(ShowStepDlg& dlg) override {
        ++runs;
        while (!stepAnswers.empty()) {
            auto answer = stepAnswers.front();
            stepAnswers.erase(stepAnswers.begin());
            if (!answer(dlg)) return false;
            if (Accepted(dlg.Validate())) return true;
        }
        return false;
    }
    bool Accepted(const std::optional<SettingsRefusal>& refusal) {
        if (refusal) refusals.push_back(refusal->message);
        return !refusal;
    }
};

// N = 3 refinement steps on three different plate meshes (45, 153, 561 nodes) and M = 2
// increments on the last, in a folder of their own.
struct StepFixture {
    ScopedTempDir dir;
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc{docHost};
    RecordingViewHost host;
    CQuarnPostView view{doc, host};
    RecordingStepHost stepHost;
    StepCommands steps{view, host, stepHost};
    ScriptedRunner runner;

    bool Open(int increments = 2) {
        if (!WriteResultFile(PlateSteps(increments), "r.out") || !doc.OnOpenDocument("r.out")) return false;
        view.OnInitialUpdate();
        return true;
    }
    // The step the document holds, by its marker.
    int LoadedStep() const { return doc.Nodes.empty() ? 0 : static_cast<int>(std::lround(doc.Nodes[0].ux)); }
};

std::size_t NodesOf(int code) {
    static const std::size_t kMeshNodes[] = {45, 153, 561};
    return code < 0 ? kMeshNodes[-code - 1] : 561;
}

}  // namespace

// N = 3, M = 2: every start a set can meet, with the wrap at either end.
TEST(StepOrder, NextAndPreviousFollowTheAnimationSteps) {
    const struct {
        int steps, current, next, previous;
    } cases[] = {
        {1, -1, -2, -3}, {1, -2, -3, -1}, {1, -3, -1, -2}, {1, 2, -1, -3},  // refinement only
        {2, 1, 2, 2},    {2, 2, 1, 1},    {2, -1, 1, 2},                     // increments only
        {3, -1, -2, 2},  {3, -3, 1, -2},  {3, 1, 2, -3},   {3, 2, -1, 1},    // both
        {0, 2, 2, 2},    {0, -1, -1, -1},                                     // none: stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextStepCode(c.current, c.steps, 3, 2), c.next) << c.steps << " from " << c.current;
        EXPECT_EQ(PreviousStepCode(c.current, c.steps, 3, 2), c.previous) << c.steps << " from " << c.current;
    }
}

TEST(StepOrder, ClickAndAutomaticSequences) {
    const struct {
        int steps, current, click;
    } clicks[] = {
        {1, -1, -2}, {1, -3, -1}, {1, 2, 2},                // an increment is not in the set: it stays
        {2, 1, 2},   {2, 2, 1},   {2, -1, -1},
        {3, -3, 1},  {3, 2, -1},  {3, 1, 2},   {0, 1, 1},
    };
    for (const auto& c : clicks)
        EXPECT_EQ(ClickStepCode(c.current, c.steps, 3, 2), c.click) << c.steps << " " << c.current;
    EXPECT_EQ(FirstClickStepCode(2, 1), -1);
    EXPECT_EQ(FirstClickStepCode(2, 3), -1);
    EXPECT_EQ(FirstClickStepCode(-2, 2), 1);
    EXPECT_EQ(FirstClickStepCode(-2, 0), -2);

    EXPECT_EQ(AnimationStepCodes(3, 3, 2), (std::vector<int>{-1, -2, -3, 1, 2}));
    EXPECT_EQ(AnimationStepCodes(1, 3, 2), (std::vector<int>{-1, -2, -3}));
    EXPECT_EQ(AnimationStepCodes(2, 3, 2), (std::vector<int>{1, 2}));
    EXPECT_TRUE(AnimationStepCodes(0, 3, 2).empty());
    EXPECT_TRUE(AnimationStepCodes(7, 3, 2).empty());
}

// Through the commands: each move loads the named step (its mesh and its marker) and the
// pane names it.
TEST(StepCommandsTest, NextAndPreviousLoadTheNamedSteps) {
    StepFixture f;
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.view.CurrentStep, 2);
    EXPECT_EQ(f.view.AnimationSteps, 2);
    EXPECT_EQ(f.steps.StepPaneText(), " Load Increment Step: 2");

    f.view.AnimationSteps = 3;
    const struct {
        int command, expected;
        const char* pane;
    } moves[] = {
        {ID_NEXT_FRAME, -1, " Refinement Step: 1"},     {ID_NEXT_FRAME, -2, " Refinement Step: 2"},
        {ID_NEXT_FRAME, -3, " Refinement Step: 3"},     {ID_NEXT_FRAME, 1, " Load Increment Step: 1"},
        {ID_PREVIOUS_FRAME, -3, " Refinement Step: 3"}, {ID_PREVIOUS_FRAME, -2, " Refinement Step: 2"},
        {ID_PREVIOUS_FRAME, -1, " Refinement Step: 1"}, {ID_PREVIOUS_FRAME, 2, " Load Increment Step: 2"},
    };
    int repaints = f.host.repaints;
    for (const auto& m : moves) {
        ASSERT_TRUE(f.steps.Execute(m.command, f.runner));
        EXPECT_EQ(f.view.CurrentStep, m.expected);
        EXPECT_EQ(f.LoadedStep(), m.expected);
        EXPECT_EQ(f.doc.Nodes.size(), NodesOf(m.expected));
        EXPECT_EQ(f.view.NodeScreenPoints.size(), NodesOf(m.expected));
        EXPECT_EQ(f.steps.StepPaneText(), m.pane);
        EXPECT_EQ(f.host.repaints, ++repaints);
    }
}

// An adaptive solver goes on writing the file that is shown: thirty Next Frame clicks say
// so in one box for each new size or step count of the file; the other clicks leave the
// shown step and give the reason in the status bar, which a fresh open clears.
TEST(StepCommandsTest, NextFrameOnAFileBeingWrittenSaysItOncePerChange) {
    StepFixture f;
    ASSERT_TRUE(f.Open());
    const std::string changed = "r.out has changed since it was opened; open it again.";
    const auto clickNext = [&f](int clicks) {
        for (int click = 0; click < clicks; ++click) {
            ASSERT_TRUE(f.steps.Execute(ID_NEXT_FRAME, f.runner));
            ASSERT_EQ(f.view.CurrentStep, 2);
            ASSERT_EQ(f.LoadedStep(), 2);
            ASSERT_EQ(f.steps.StepPaneText(), " Load Increment Step: 2");
        }
    };
    ASSERT_TRUE(WriteResultFile(PlateSteps(3), "r.out"));  // one more increment
    clickNext(30);
    EXPECT_EQ(f.docHost.messages, (std::vector<std::string>{changed}));
    EXPECT_EQ(f.docHost.statuses, std::vector<std::string>(29, changed));

    ASSERT_TRUE(WriteResultFile(PlateSteps(4), "r.out"));
    clickNext(3);
    EXPECT_EQ(f.docHost.messages, (std::vector<std::string>{changed, changed}));
    EXPECT_EQ(f.docHost.statuses.size(), 31u);

    // Opened again: the reason goes, the new step shows, and the file's next change is said.
    f.docHost.answerYes = true;
    ASSERT_TRUE(f.doc.OnOpenDocument("r.out"));
    f.view.OnInitialUpdate();
    EXPECT_EQ(f.docHost.statuses.back(), "");
    EXPECT_EQ(f.view.CurrentStep, 4);
    ASSERT_TRUE(f.steps.Execute(ID_NEXT_FRAME, f.runner));
    EXPECT_EQ(f.LoadedStep(), 1);
    ASSERT_TRUE(WriteResultFile(PlateSteps(5), "r.out"));
    ASSERT_TRUE(f.steps.Execute(ID_PREVIOUS_FRAME, f.runner));
    ASSERT_TRUE(f.steps.Execute(ID_PREVIOUS_FRAME, f.runner));
    EXPECT_EQ(f.LoadedStep(), 1);
    EXPECT_EQ(f.docHost.messages.size(), 3u);
    EXPECT_EQ(f.docHost.statuses.size(), 33u);
}

TEST(StepCommandsTest, AutomaticAnimationPlaysEveryStepOnceAndEndsOnTheLast) {
    StepFixture f;
    ASSERT_TRUE(f.Open());
    f.view.AnimationSteps = 3;
    f.view.AnimationDelay = 50;

    f.steps.OnViewAnimation();
    std::vector<int> loaded{f.LoadedStep()};
    EXPECT_TRUE(f.steps.AutomaticAnimationPlaying());
    for (int id : StepCommands::Commands()) EXPECT_FALSE(f.steps.Update(id).enabled) << id;
    EXPECT_TRUE(f.steps.Update(ID_INDICATOR_STEP).enabled);
    EXPECT_FALSE(f.steps.Execute(ID_NEXT_FRAME, f.runner));

    int ticks = 0;
    while (f.steps.OnAnimationTimer()) {
        loaded.push_back(f.LoadedStep());
        EXPECT_EQ(f.view.CurrentStep, loaded.back());
        ASSERT_LT(++ticks, 10);
    }
    // Five frames, each followed by its delay: the tick after the last frame ends it.
    EXPECT_EQ(loaded, (std::vector<int>{-1, -2, -3, 1, 2}));
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(f.steps.AutomaticAnimationPlaying());
    EXPECT_EQ(f.view.CurrentStep, 2);
    EXPECT_EQ(f.LoadedStep(), 2);
    for (int id : StepCommands::Commands()) EXPECT_TRUE(f.steps.Update(id).enabled) << id;
    EXPECT_FALSE(f.steps.OnAnimationTimer());
}

TEST(StepCommandsTest, StoppedAnimationKeepsTheShownStep) {
    StepFixture f;
    ASSERT_TRUE(f.Open());
    f.view.AnimationSteps = 3;
    f.steps.OnViewAnimation();
    ASSERT_TRUE(f.steps.OnAnimationTimer());
    ASSERT_TRUE(f.steps.OnAnimationTimer());
    ASSERT_EQ(f.LoadedStep(), -3);

    f.steps.StopAnimation();
    const int repaints = f.host.repaints;
    EXPECT_FALSE(f.steps.AutomaticAnimationPlaying());
    EXPECT_FALSE(f.steps.OnAnimationTimer());
    EXPECT_EQ(f.view.CurrentStep, -3);
    EXPECT_EQ(f.LoadedStep(), -3);
    EXPECT_EQ(f.host.repaints, repaints);
    EXPECT_EQ(f.view.MouseMode, 0);
}

TEST(StepCommandsTest, ClickAnimationAdvancesOneStepPerClickUntilStopped) {
    StepFixture f;
    ASSERT_TRUE(f.Open());
    f.view.AnimationSteps = 3;
    f.view.AnimationTiming = 0;

    f.steps.OnViewAnimation();
    EXPECT_EQ(f.view.MouseMode, kAnimationMouseMode);
    EXPECT_TRUE(f.stepHost.captured);
    EXPECT_TRUE(f.steps.ClickAnimationRunning());
    EXPECT_FALSE(f.steps.AutomaticAnimationPlaying());
    EXPECT_FALSE(f.steps.OnAnimationTimer());  // a timer tick does not advance it
    std::vector<int> shown{f.LoadedStep()};
    for (int click = 0; click < 6; ++click) {
        f.steps.OnAnimationClick();
        shown.push_back(f.LoadedStep());
        EXPECT_EQ(f.view.CurrentStep, shown.back());
        EXPECT_TRUE(f.stepHost.captured);
    }
    EXPECT_EQ(shown, (std::vector<int>{-1, -2, -3, 1, 2, -1, -2}));

    f.steps.StopAnimation();  // the right click
    EXPECT_EQ(f.view.MouseMode, 0);
    EXPECT_FALSE(f.stepHost.captured);
    f.steps.OnAnimationClick();
    EXPECT_EQ(f.view.CurrentStep, -2);
    EXPECT_EQ(f.LoadedStep(), -2);
}

// In the current configuration every increment frame moves the nodes by its own
// displacement; in the initial one the positions stay those of the mesh.
TEST(StepCommandsTest, IncrementFramesPlaceNodesByTheirConfiguration) {
    for (int configuration : {0, 1}) {
        StepFixture f;
        ASSERT_TRUE(f.Open());
        f.view.Configuration = configuration;
        f.view.DeformationFactor = 2.0;
        f.view.AnimationSteps = 2;
        f.steps.OnViewAnimation();
        ASSERT_TRUE(f.steps.OnAnimationTimer());
        ASSERT_EQ(f.LoadedStep(), 2);
        for (std::size_t i = 0; i < f.doc.Nodes.size(); i += 37) {
            const Node& n = f.doc.Nodes[i];
            const double dx = configuration == 1 ? 2.0 * n.ux : 0.0;
            const double dy = configuration == 1 ? 2.0 * n.uy : 0.0;
            const PixelPoint expected = f.view.ModelToScreen(n.x + dx, n.y + dy);
            EXPECT_EQ(f.view.NodeScreenPoints[i].x, expected.x) << configuration << " node " << i;
            EXPECT_EQ(f.view.NodeScreenPoints[i].y, expected.y) << configuration << " node " << i;
        }
    }
}

// The marks of the picks are erased while the picks still point into the shown step's
// records; afterwards no pointer into the replaced records is left. A host that read a
// freed node here would stop the sanitizer build.
TEST(StepCommandsTest, StepLoadDropsThePicksBeforeTheRecordsGo) {
    struct MarkReadingHost : RecordingStepHost {
        CQuarnPostView* view = nullptr;
        std::vector<double> erasedAt;
        void ErasePickMarks() override {
            RecordingStepHost::ErasePickMarks();
            if (view->PickedNode) erasedAt.push_back(view->PickedNode->x);
            if (view->HoverCell) erasedAt.push_back(view->HoverCell->vertices[0]->y);
        }
    };
    ScopedTempDir dir;
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc{docHost};
    RecordingViewHost host;
    CQuarnPostView view{doc, host};
    MarkReadingHost stepHost;
    stepHost.view = &view;
    StepCommands steps{view, host, stepHost};
    ScriptedRunner runner;
    ASSERT_TRUE(WriteResultFile(PlateSteps(2), "r.out") && doc.OnOpenDocument("r.out"));
    view.OnInitialUpdate();
    view.AnimationSteps = 3;

    view.MouseMode = 1;
    view.PickedNode = &doc.Nodes[7];
    view.HoverCell = &doc.Cells[3];
    stepHost.CaptureMouse();
    const double pickedX = doc.Nodes[7].x;
    const double hoverY = doc.Cells[3].vertices[0]->y;
    ASSERT_TRUE(steps.Execute(ID_NEXT_FRAME, runner));  // to the smallest mesh
    EXPECT_EQ(stepHost.erasedAt, (std::vector<double>{pickedX, hoverY}));
    EXPECT_EQ(view.PickedNode, nullptr);
    EXPECT_EQ(view.HoverCell, nullptr);
    EXPECT_FALSE(stepHost.captured);
    EXPECT_EQ(view.MouseMode, 1);  // the mode stays

    view.TemporaryPick = std::make_unique<Node>();
    view.PickedNode = view.TemporaryPick.get();
    steps.OnViewAnimation();  // the animation's loads drop it just the same
    EXPECT_EQ(view.TemporaryPick, nullptr);
    EXPECT_EQ(view.PickedNode, nullptr);
    EXPECT_EQ(stepHost.markErasures, 2);
}

TEST(StepCommandsTest, LegendRangesFollowOnlyTheShownQuantityAndVector) {
    StepFixture f;
    ASSERT_TRUE(f.Open());
    f.view.Ruler.SetAutoRange(7.0, 9.0);
    f.view.Arrows.SetAutoReference(3.0);
    f.steps.UpdateLegendRanges();  // nothing shown: the ranges stay as they were
    double lo = 0, hi = 0;
    f.view.Ruler.GetAutoRange(lo, hi);
    EXPECT_EQ(lo, 7.0);
    EXPECT_EQ(hi, 9.0);
    EXPECT_EQ(f.view.Arrows.GetAutoReference(), 3.0);

    f.view.ContourQuantity = QuantityCodes::kDisplacement;
    f.view.VectorKind = QuantityCodes::kDisplacement;
    f.view.AnimationSteps = 3;
    f.steps.OnNextFrame();  // -1, marker -1
    const auto q = static_cast<std::size_t>(QuantityCodes::kDisplacement);
    f.view.Ruler.GetAutoRange(lo, hi);
    EXPECT_EQ(lo, f.doc.MinValue[q]);
    EXPECT_EQ(hi, f.doc.MaxValue[q]);
    EXPECT_EQ(f.view.Arrows.GetAutoReference(), f.doc.MaxValue[q]);
}

TEST(StepCommandsTest, TextResultHasNoStepsToMoveThrough) {
    StepFixture f;
    WriteFile("r.msg", MessageText(PlateSteps(0), 0));
    ASSERT_TRUE(f.doc.OnOpenDocument("r.msg"));
    f.view.OnInitialUpdate();
    for (int id : StepCommands::Commands()) {
        EXPECT_EQ(f.steps.Update(id), (ViewCommandState{true, false, false})) << id;
        EXPECT_FALSE(f.steps.Execute(id, f.runner)) << id;
    }
    EXPECT_EQ(f.steps.StepPaneText(), " Refinement Step: 1");
    EXPECT_FALSE(f.steps.LoadStep(-1));
    EXPECT_EQ(f.runner.runs, 0);
}

// ---- the dialogs ----

TEST(AnimationDlgTest, OpensOnTheViewsSettingsAndGivesThemBack) {
    AnimationDlg dlg;
    EXPECT_STREQ(AnimationDlg::Caption(), "Animation Settings");
    dlg.SetSettings(0, 1, 2, 100);  // the view's defaults
    EXPECT_EQ(dlg.showRefinement, 0);
    EXPECT_EQ(dlg.showIncrement, 1);
    EXPECT_EQ(dlg.delay, 100);
    for (int id : {AnimationDlg::kRefinementCheck, AnimationDlg::kIncrementCheck, AnimationDlg::kDelayEdit})
        EXPECT_TRUE(dlg.IsEnabled(id)) << id;
    for (int id : {AnimationDlg::kFrameList, AnimationDlg::kAddButton, AnimationDlg::kRemoveButton,
                   AnimationDlg::kMoveUpButton, AnimationDlg::kMoveDownButton})
        EXPECT_FALSE(dlg.IsEnabled(id)) << id;

    dlg.source = AnimationDlg::kSourceImages;  // the radios switch the groups
    dlg.timing = AnimationDlg::kOnClick;
    EXPECT_TRUE(dlg.IsEnabled(AnimationDlg::kFrameList));
    EXPECT_TRUE(dlg.IsEnabled(AnimationDlg::kMoveDownButton));
    EXPECT_FALSE(dlg.IsEnabled(AnimationDlg::kRefinementCheck));
    EXPECT_FALSE(dlg.IsEnabled(AnimationDlg::kDelayEdit));

    const struct {
        int steps, refinement, increment, back;
    } modes[] = {{0, 0, 0, 0}, {1, 1, 0, 1}, {2, 0, 1, 2}, {3, 1, 1, 3}, {7, 1, 1, 3}, {-1, 1, 1, 3}};
    for (const auto& m : modes) {
        AnimationDlg d;
        d.showRefinement = d.showIncrement = 1;  // another mode keeps what the checks show
        d.SetSettings(1, 0, m.steps, -50);
        EXPECT_EQ(d.showRefinement, m.refinement) << m.steps;
        EXPECT_EQ(d.showIncrement, m.increment) << m.steps;
        int source = -1, timing = -1, steps = -1, delay = -1;
        d.GetSettings(source, timing, steps, delay);
        EXPECT_EQ(source, 1);
        EXPECT_EQ(timing, 0);
        EXPECT_EQ(steps, m.back) << m.steps;
        EXPECT_EQ(delay, 0);  // a negative delay is none
    }
}

TEST(AnimationDlgTest, FrameListButtons) {
    AnimationDlg dlg;
    dlg.AddFrames({"a.bmp", "b.bmp"});
    EXPECT_EQ(dlg.selected, 1);
    dlg.selected = 0;
    dlg.AddFrames({"c.bmp"});  // after the selected entry
    EXPECT_EQ(dlg.frames, (std::vector<std::string>{"a.bmp", "c.bmp", "b.bmp"}));
    EXPECT_EQ(dlg.selected, 1);
    dlg.MoveFrameDown();
    dlg.MoveFrameDown();  // already last: stays
    EXPECT_EQ(dlg.frames, (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(dlg.selected, 2);
    dlg.MoveFrameUp();
    dlg.MoveFrameUp();
    dlg.MoveFrameUp();
    EXPECT_EQ(dlg.frames, (std::vector<std::string>{"c.bmp", "a.bmp", "b.bmp"}));
    EXPECT_EQ(dlg.selected, 0);
    dlg.selected = 2;
    dlg.RemoveFrame();
    EXPECT_EQ(dlg.frames, (std::vector<std::string>{"c.bmp", "a.bmp"}));
    EXPECT_EQ(dlg.selected, 1);
    dlg.selected = -1;
    dlg.RemoveFrame();
    EXPECT_EQ(dlg.frames.size(), 2u);
}

TEST(ShowStepDlgTest, OpensOnTheShownStepAndRefusesStepsTheFileLacks) {
    ShowStepDlg dlg;
    EXPECT_STREQ(ShowStepDlg::Caption(), "Step to Show");
    dlg.SetSteps(3, 4, -2);
    EXPECT_EQ(dlg.kind, ShowStepDlg::kRefinement);
    EXPECT_EQ(dlg.refinementStep, 2);
    EXPECT_EQ(dlg.incrementStep, 1);
    EXPECT_TRUE(dlg.IsEnabled(ShowStepDlg::kRefinementEdit));
    EXPECT_FALSE(dlg.IsEnabled(ShowStepDlg::kIncrementEdit));
    dlg.kind = ShowStepDlg::kIncrement;
    dlg.incrementStep = 3;
    EXPECT_FALSE(dlg.Validate());
    EXPECT_EQ(dlg.GetStep(), 3);
    EXPECT_FALSE(dlg.IsEnabled(ShowStepDlg::kRefinementEdit));
    EXPECT_TRUE(dlg.IsEnabled(ShowStepDlg::kIncrementEdit));

    dlg.SetSteps(3, 2, 0);  // nothing shown: no radio, the increment edit enabled
    EXPECT_EQ(dlg.kind, ShowStepDlg::kNone);
    EXPECT_EQ(dlg.refinementStep, 0);
    EXPECT_EQ(dlg.incrementStep, 0);
    EXPECT_TRUE(dlg.IsEnabled(ShowStepDlg::kIncrementEdit));
    EXPECT_EQ(dlg.GetStep(), 0);

    int low = 0, high = 0;
    dlg.SetSteps(3, 0, -1);
    dlg.SpinRange(ShowStepDlg::kIncrementSpin, low, high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 0);
    dlg.SpinRange(ShowStepDlg::kRefinementSpin, low, high);
    EXPECT_EQ(high, 3);
    EXPECT_TRUE(dlg.IsEnabled(ShowStepDlg::kRefinementRadio));
    EXPECT_FALSE(dlg.IsEnabled(ShowStepDlg::kIncrementRadio));  // no increments to choose

    const struct {
        int kind, refinement, increment;
        const char* refusal;  // none: accepted
        int control;
    } typed[] = {
        {ShowStepDlg::kRefinement, 0, 9, "Please enter an integer between 1 and 3.", ShowStepDlg::kRefinementEdit},
        {ShowStepDlg::kRefinement, 4, 1, "Please enter an integer between 1 and 3.", ShowStepDlg::kRefinementEdit},
        {ShowStepDlg::kRefinement, 3, 9, nullptr, 0},
        {ShowStepDlg::kIncrement, 9, 3, "Please enter an integer between 1 and 2.", ShowStepDlg::kIncrementEdit},
        {ShowStepDlg::kIncrement, 9, -1, "Please enter an integer between 1 and 2.", ShowStepDlg::kIncrementEdit},
        {ShowStepDlg::kIncrement, 9, 2, nullptr, 0},
    };
    for (const auto& t : typed) {
        ShowStepDlg d;
        d.SetSteps(3, 2, 1);
        d.kind = t.kind;
        d.refinementStep = t.refinement;
        d.incrementStep = t.increment;
        const auto refusal = d.Validate();
        ASSERT_EQ(refusal.has_value(), t.refusal != nullptr) << t.kind << " " << t.refinement << " " << t.increment;
        if (refusal) {
            EXPECT_EQ(refusal->message, t.refusal);
            EXPECT_EQ(refusal->control, t.control);
        }
    }
}

TEST(StepCommandsTest, StepToShowLoadsOnlyAnotherStepOfTheFile) {
    StepFixture f;
    ASSERT_TRUE(f.Open());
    int opened = 0;
    f.runner.stepAnswers = {
        [&](ShowStepDlg& d) { opened = d.GetStep(); return true; },  // the shown step again
        [](ShowStepDlg& d) { d.kind = ShowStepDlg::kRefinement; d.refinementStep = 4; return true; },  // refused
        [](ShowStepDlg& d) { d.refinementStep = 2; return true; },
    };
    const int repaints = f.host.repaints;
    ASSERT_TRUE(f.steps.Execute(ID_STEP_TO_SHOW, f.runner));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(f.host.repaints, repaints);  // nothing reloaded
    ASSERT_TRUE(f.steps.Execute(ID_STEP_TO_SHOW, f.runner));
    EXPECT_EQ(f.runner.refusals, (std::vector<std::string>{"Please enter an integer between 1 and 3."}));
    EXPECT_EQ(f.view.CurrentStep, -2);
    EXPECT_EQ(f.LoadedStep(), -2);
    EXPECT_EQ(f.doc.Nodes.size(), NodesOf(-2));
    EXPECT_EQ(f.steps.StepPaneText(), " Refinement Step: 2");
    EXPECT_EQ(f.host.repaints, repaints + 1);

    EXPECT_FALSE(f.steps.LoadStep(4));  // the view ignores a step the file lacks
    EXPECT_FALSE(f.steps.LoadStep(-4));
    EXPECT_FALSE(f.steps.LoadStep(0));
    EXPECT_EQ(f.LoadedStep(), -2);
}

TEST(StepCommandsTest, SetUpAnimationDropsStepSetsTheFileLacks) {
    const struct {
        int increments, chosen, kept;
    } cases[] = {{2, 3, 3}, {0, 3, 1}, {0, 2, 0}, {2, 1, 1}};
    for (const auto& c : cases) {
        StepFixture f;
        ASSERT_TRUE(f.Open(c.increments));
        f.runner.animationAnswers = {[&](AnimationDlg& d) {
            d.showRefinement = (c.chosen & 1) != 0;
            d.showIncrement = (c.chosen & 2) != 0;
            d.timing = AnimationDlg::kOnClick;
            d.delay = 25;
            d.AddFrames({"f.bmp"});
            return true;
        }};
        f.steps.OnSetUpAnimation(f.runner);
        EXPECT_EQ(f.view.AnimationSteps, c.kept) << c.increments << " " << c.chosen;
        EXPECT_EQ(f.view.AnimationTiming, 0);
        EXPECT_EQ(f.view.AnimationDelay, 25);
        EXPECT_EQ(f.steps.ImageFrames, (std::vector<std::string>{"f.bmp"}));
    }
    StepFixture f;  // Cancel keeps everything
    ASSERT_TRUE(f.Open());
    f.runner.animationAnswers = {[](AnimationDlg& d) { d.showRefinement = 1; d.AddFrames({"x.bmp"}); return false; }};
    f.steps.OnSetUpAnimation(f.runner);
    EXPECT_EQ(f.view.AnimationSteps, 2);
    EXPECT_TRUE(f.steps.ImageFrames.empty());
}

// Three bitmaps of their own sizes and a damaged one: the automatic animation shows them in
// list order and reports the damaged file once; the click animation goes round the list.
TEST(StepCommandsTest, ImageFramesPlayInListOrder) {
    StepFixture f;
    ASSERT_TRUE(f.Open());
    for (int w : {3, 5, 7}) {
        CDib dib(w, 2, 24);
        ASSERT_TRUE(dib.MakeSection());
        std::ofstream out("f" + std::to_string(w) + ".bmp", std::ios::binary);
        ASSERT_TRUE(dib.WriteTo(out));
    }
    WriteFile("bad.bmp", "BM this is no bitmap");
    f.steps.ImageFrames = {"f5.bmp", "bad.bmp", "f3.bmp", "f7.bmp"};
    f.view.AnimationSource = 1;
    const int step = f.view.CurrentStep;

    f.steps.OnViewAnimation();
    while (f.steps.OnAnimationTimer()) {
    }
    const std::vector<std::pair<int, int>> order = {{5, 2}, {3, 2}, {7, 2}};
    EXPECT_EQ(f.stepHost.imageSizes, order);
    EXPECT_EQ(f.stepHost.messages, (std::vector<std::string>{"Cannot read the image frame \"bad.bmp\"."}));
    EXPECT_EQ(f.view.CurrentStep, step);

    f.stepHost.imageSizes.clear();
    f.stepHost.messages.clear();
    f.view.AnimationTiming = 0;
    f.steps.OnViewAnimation();
    for (int click = 0; click < 3; ++click) f.steps.OnAnimationClick();
    EXPECT_EQ(f.stepHost.imageSizes, (std::vector<std::pair<int, int>>{{5, 2}, {3, 2}, {7, 2}, {5, 2}}));
    EXPECT_EQ(f.stepHost.messages.size(), 1u);
    f.steps.OnAnimationClick();  // past the damaged one again, without another message
    EXPECT_EQ(f.stepHost.messages.size(), 1u);
    EXPECT_EQ(f.view.MouseMode, kAnimationMouseMode);
    f.steps.StopAnimation();
    EXPECT_EQ(f.view.MouseMode, 0);

    f.steps.ImageFrames = {"bad.bmp"};  // nothing readable: the click animation ends at once
    f.steps.OnViewAnimation();
    EXPECT_FALSE(f.steps.ClickAnimationRunning());
    EXPECT_EQ(f.view.MouseMode, 0);
    EXPECT_FALSE(f.stepHost.captured);
}
