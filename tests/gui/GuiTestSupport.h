// What the window tests share: running a program under the test's own virtual X server,
// bare or on a desktop, Brisel with harness steps and a window size, the state dumps it
// writes, and its images.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "modeller/model/ProjectWindow.h"
#include "modeller/ui/core/BitmapFile.h"
#include "tests/gui/VirtualDisplay.h"
#include "tests/support/TestSupport.h"

namespace brisel {
class DrawingViewState;
namespace model {
class CBriselDoc;
}
}  // namespace brisel

namespace quarn_test {

// The full path of a program on PATH, or empty.
std::string FindOnPath(const std::string& name);
// The harness steps that send a command to the viewer's main window and to its curve window.
std::string PostCommand(int command);
std::string CurveCommand(int command);

// The keys of a dump (key=value lines); a key that repeats ("window", "message") keeps its
// values joined by '\n'.
using State = std::map<std::string, std::string>;
State ReadState(const std::string& path);
int Int(const State& s, const std::string& key);
std::pair<int, int> Pair(const State& s, const std::string& key);

// A 24-bit ".bmp" file, or a 32-bit one with its rows bottom-up as the viewer writes its
// pictures, as an image.
brisel::RgbImage ReadImage(const std::string& path);

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// The pixel at a column and a row counted from the bottom, as OpenGL counts them;
// (-1,-1,-1) outside the image.
Rgb PixelFromBottom(const brisel::RgbImage& image, int column, int row);
// A colour as 0x00BBGGRR.
Rgb ColorOf(std::uint32_t c);
// Whether the colour shows within `reach` pixels of where the transform puts a model point.
bool ColorNear(const brisel::RgbImage& image, const brisel::DrawingViewState& view, double x,
               double y, const Rgb& color, int reach);

// A project window that shows nothing, for reading a project back as the modeller does.
class SilentWindow : public brisel::model::ProjectWindow {
public:
    bool ChooseProjectToOpen(const std::string&, std::string&) override { return false; }
    void ShowMessage(const std::string&, const std::string&) override {}
    void SetDisplayTitle(const std::string&) override {}
    void ModelReplaced() override {}
};

// Our question before a save replaces `path`, under its caption, as a dump lists it.
std::string ReplaceAsked(const std::string& caption, const std::string& path);

// How a program meets the screen: a bare X server, or a desktop, where a window manager
// places, decorates and maximises the windows.
enum class Screen { Bare, Desktop };

// A save through the toolkit's own file dialog: the command that opens it, the ending its
// dialog gives a name that has none of its own, and the caption of our question before that
// name replaces a file.
struct ToolkitSave {
    std::string command;
    std::string ending;
    std::string caption;
};

// A test of Brisel under a virtual X server of its own, in a temporary folder of its own (the
// current folder while it runs, and the configuration folder of the program). The server
// starts with the test's first program and serves all of them; it ends with the test.
// Skipped where Xvfb or openbox is missing, except where QUARN_REQUIRE_DISPLAY=1 (as
// `make test` sets it) or CI=true, where that fails.
class BriselGui : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs a program on the test's virtual X server (a 1280 x 1024 screen), the pointer at
    // the centre of the screen as on a fresh server; on a desktop, a window manager runs
    // there first. The run is cut after `seconds`.
    RunResult RunUnderX(const std::string& program, const std::vector<std::string>& args,
                        Screen screen = Screen::Bare, int seconds = 90);
    // Runs a program of this tree with the harness's window size and steps, and the file to
    // open when given. Without a size it runs on a desktop, as a user starts it.
    RunResult RunWithSteps(const std::string& program, const std::vector<std::string>& steps,
                           const std::string& file, const std::string& size);
    // Runs a program of this tree as a desktop user starts it: a window manager on the
    // screen, no window size (the frame maximises), the steps and the file to open when
    // given. The harness holds the first step until the frame has its final size.
    RunResult RunDesktop(const std::string& program, const std::vector<std::string>& steps,
                         const std::string& file = "");
    // Runs Brisel with the window size and the steps (and the file to open, when given).
    RunResult RunBrisel(const std::vector<std::string>& steps, const std::string& file = "",
                        const std::string& size = "1000x700");
    // The same at 1000 x 700, or on a desktop; the run must end cleanly, without a leak.
    void Run(const std::vector<std::string>& steps, const std::string& file = "",
             Screen screen = Screen::Bare);

    // A file in the test's folder.
    std::string File(const std::string& name) const { return dir_.Path() + "/" + name; }

    // The quarter plate with a hole, saved as a project; `doc` keeps the model as opening the
    // project gives it back, meshed.
    std::string WritePlateProject(brisel::model::CBriselDoc& doc);

    // Saves through the toolkit's own file dialog (caption "Select a file") and our question in
    // the toolkit's own message box, worked with real keys as a desktop user works them, one
    // after the other; then a dump. Save N first writes "takenN" and "takenN.v2" with its
    // ending in the test's folder; its steps: "takenN" typed and Return; our question, Return
    // (which answers No), and the dialog again; "takenN.v2" typed there and Return: our
    // question about "takenN.v2" with the ending, Return, and the dialog again (dumped);
    // Escape. The dialog once more, "takenN.v2" with its ending and Return: the dialog's own
    // question (dumped); Escape there (dumped), and Escape in the dialog. The run fails where a
    // question or a dialog never comes.
    std::vector<std::string> ToolkitSaveSteps(const std::vector<ToolkitSave>& saves);
    // Checks what those steps left: for each save our two questions and the dialog again after
    // Return at the second, the toolkit's question (a window without a title) over its dialog,
    // the dialog alone after Escape there, both files as they were and nothing under the names
    // without their ending; our two questions for each save (the toolkit's own is not ours).
    // The last dump, for what a test checks besides.
    State ExpectToolkitSavesAsked(const std::vector<ToolkitSave>& saves);

    // The view transform the drawing view reports in a dump.
    static void ReadTransform(const State& s, brisel::DrawingViewState& view);

    ScopedTempDir dir_;
    std::unique_ptr<VirtualDisplay> display_;
};

// A test of the result viewer under a virtual X server, in the same kind of folder.
class QuarnPostGui : public BriselGui {
protected:
    // Runs QuarnPost with the window size and the steps (and the file to open, when given).
    RunResult RunPost(const std::vector<std::string>& steps, const std::string& file = "",
                      const std::string& size = "1000x700");
    // The same at 1000 x 700, or on a desktop; the run must end cleanly, without a leak.
    void Post(const std::vector<std::string>& steps, const std::string& file = "",
              Screen screen = Screen::Bare);
    // The bundled plate with a hole solved by the finite-element program: the path of its
    // plateFEM.out in the test's folder.
    std::string PlateResult();
    // The generated result file of three refinement steps (45, 153 and 561 nodes) and
    // `increments` load increments on the last, every step marked in its nodes' ux (-1, -2,
    // -3, then 1, 2, ...): the path of its gen.out in the test's folder.
    std::string GeneratedSteps(int increments = 2);
};

}  // namespace quarn_test
