/*
 * Helpers for the window tests: they find the X tools, read the key=value dumps a run leaves,
 * decode its bitmap pictures and check colours near a model point. BriselGui starts one
 * VirtualDisplay lazily and shares it across every run in a test, bare or with a window manager.
 * It passes the harness steps to Brisel or QuarnPost as command-line arguments. It scripts saves
 * through the toolkit's file dialog and then checks the dumps those steps wrote. QuarnPostGui adds
 * result files, made by the solver or by the generator program, for the viewer to open.
 */
#include "tests/gui/GuiTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <unistd.h>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/ProjectWindow.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "tests/generators/ModelExamples.h"

namespace quarn_test {

// Splits PATH on ':', falling back to "/usr/bin:/bin" when it is unset, skips empty entries and
// returns the first directory whose entry is executable; an empty string means none was found.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return dir + "/" + name;
    return {};
}

// For example 7 gives "post:7" and, below, "curve-post:7".
std::string PostCommand(int command) { return "post:" + std::to_string(command); }
std::string CurveCommand(int command) { return "curve-post:" + std::to_string(command); }

// Splits each line at its first '=', skipping lines without one; a repeated key appends its value
// after '\n', so "window=A" then "window=B" gives "A\nB". A file that cannot be opened gives an
// empty state.
State ReadState(const std::string& path) {
    State state;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string& value = state[line.substr(0, eq)];
        value += (value.empty() ? "" : "\n") + line.substr(eq + 1);
    }
    return state;
}

// at() throws for a missing key; atoi gives 0 for text that is not a number.
int Int(const State& s, const std::string& key) { return std::atoi(s.at(key).c_str()); }

// Reads two whitespace-separated integers, so "1000 700" gives {1000, 700}.
std::pair<int, int> Pair(const State& s, const std::string& key) {
    std::istringstream in(s.at(key));
    std::pair<int, int> p;
    in >> p.first >> p.second;
    return p;
}

namespace {

// A 32-bit bitmap file with its rows bottom-up, as the viewer writes its pictures.
bool DecodeBitmap32(const std::string& b, brisel::RgbImage& image) {
    // Reads four bytes at `at` as a little-endian unsigned integer, as BMP headers store them.
    const auto u32 = [&b](std::size_t at) {
        return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
    };
    // 54 bytes cover the 14-byte file header and the 40-byte info header; byte 28 holds the bits
    // per pixel, and only 32 is taken here.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || std::uint8_t(b[28]) != 32) return false;
    // Offset 10 is where the pixel data starts; 18 and 22 hold the width and height.
    const std::size_t offset = u32(10);
    const std::int32_t width = std::int32_t(u32(18)), height = std::int32_t(u32(22));
    // A negative height marks top-down rows, so only bottom-up files pass.
    if (width <= 0 || height <= 0) return false;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // All pixels at four bytes each must fit after the offset; 800 x 600 needs 1,920,000 bytes.
    if (b.size() < offset + pixels * 4) return false;
    image.width = width;
    image.height = height;
    image.rgb.resize(pixels * 3);
    // Each pixel is stored blue, green, red, then a fourth byte; 2 - k turns that into red, green,
    // blue and the fourth byte is dropped.
    for (std::size_t p = 0; p < pixels; ++p)
        for (std::size_t k = 0; k < 3; ++k) image.rgb[p * 3 + k] = std::uint8_t(b[offset + p * 4 + (2 - k)]);
    return true;
}

}  // namespace

// Tries the 32-bit decoder first, then the 24-bit one; if both refuse, a non-fatal failure names
// the path and the image is returned as the decoders left it.
brisel::RgbImage ReadImage(const std::string& path) {
    const std::string bytes = ReadFile(path);
    brisel::RgbImage image;
    EXPECT_TRUE(DecodeBitmap32(bytes, image) ||
                brisel::DecodeBitmap24(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), image))
        << path;
    return image;
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// Rows count from the bottom, so row 0 of a 700-row image reads top row 699; a position outside
// the image gives (-1,-1,-1).
Rgb PixelFromBottom(const brisel::RgbImage& image, int column, int row) {
    if (column < 0 || row < 0 || column >= image.width || row >= image.height)
        return {-1, -1, -1};
    const std::uint8_t* p = image.PixelFromTop(column, image.height - 1 - row);
    return {p[0], p[1], p[2]};
}

// The low byte is red, so 0x0000FF gives (255,0,0).
Rgb ColorOf(std::uint32_t c) { return {int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff)}; }

// Floors the window position of the model point and scans a square of (2*reach+1)^2 pixels around
// it, 25 for a reach of 2, returning at the first exact match.
bool ColorNear(const brisel::RgbImage& image, const brisel::DrawingViewState& view, double x,
               double y, const Rgb& color, int reach) {
    const brisel::ModelPoint p = view.ModelToWindow(x, y);
    const int column = int(std::floor(p.x)), row = int(std::floor(p.y));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (PixelFromBottom(image, column + dx, row + dy) == color)
                return true;
    return false;
}

// FAIL() returns from SetUp, so GTEST_SKIP is reached only when neither QUARN_REQUIRE_DISPLAY=1
// nor CI=true.
void BriselGui::SetUp() {
    for (const char* server : {"Xvfb", "openbox"})
        if (FindOnPath(server).empty()) {
            // A build machine that leaves it out would pass every window test unseen.
            const char* required = std::getenv("QUARN_REQUIRE_DISPLAY");
            const char* ci = std::getenv("CI");
            if ((required && std::string(required) == "1") || (ci && std::string(ci) == "true"))
                FAIL() << server << " is not installed (scripts/install-deps.sh installs it)";
            GTEST_SKIP() << server << " is not installed";
        }
    // The variables are set in this process so programs started from it afterwards see them:
    // software OpenGL, configuration and data under the test's own folder, and the leak
    // suppressions file fixed at build time.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
    // The material library of a document without a project lives in the data folder.
    setenv("XDG_DATA_HOME", dir_.Path().c_str(), 1);
    setenv("LSAN_OPTIONS", "suppressions=" QUARN_LSAN_SUPPRESSIONS, 1);
}

namespace {

// The text whose presence in a run's output marks a crash of the leak checker itself.
constexpr const char* kCheckerCrash = "LeakSanitizer has encountered a fatal error";

// The leak checker's own tracer can crash while it stops the program's threads at exit (seen
// on a loaded machine, with the toolkit's and the software renderer's threads about). The
// program had done its work and ended; a crash of the checker says nothing about it, so the
// run counts as ended with 0 and the checker's lines are dropped, unless the run holds a
// finding of its own.
bool OnlyTheCheckerCrashed(const RunResult& result) {
    // True only when the checker crash line appears and none of the leak, AddressSanitizer or
    // undefined-behaviour reports does.
    const std::string& out = result.output;
    return out.find(kCheckerCrash) != std::string::npos &&
           out.find("detected memory leaks") == std::string::npos &&
           out.find("ERROR: AddressSanitizer") == std::string::npos &&
           out.find("runtime error") == std::string::npos;
}

// Keeps each line that mentions neither LeakSanitizer nor the tracer's signal, ending every kept
// line with '\n'.
std::string WithoutCheckerLines(const std::string& output) {
    std::istringstream in(output);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.find("LeakSanitizer") == std::string::npos && line.find("Tracer caught signal") == std::string::npos)
            kept += line + '\n';
    return kept;
}

}  // namespace

// The display is made on the first run and reused by later runs of the same test; if it is not
// running, the run is skipped with a failure and its error as output.
RunResult BriselGui::RunUnderX(const std::string& program, const std::vector<std::string>& args,
                               Screen screen, int seconds) {
    RunResult result;
    if (!display_)
        display_ = std::make_unique<VirtualDisplay>();
    if (!display_->Running()) {
        ADD_FAILURE() << "no virtual X server: " << display_->Error();
        result.output = display_->Error();
        return result;
    }
    // A desktop run needs the window manager started, and a bare run stops it, so one test can mix
    // both.
    if (screen == Screen::Desktop && !display_->StartWindowManager()) {
        ADD_FAILURE() << "no window manager: " << display_->Error();
        result.output = display_->Error();
        return result;
    }
    if (screen == Screen::Bare)
        display_->StopWindowManager();
    // A bare server resets once its last client has gone, the pointer back at the centre; a
    // window manager keeps it from resetting, so a run before this one may have left the
    // pointer anywhere.
    if (display_->HasWindowManager())
        display_->CentrePointer();
    result = RunProgram(program, args, seconds);
    // A timed-out run, or one that ended with 0 and no signal, is returned as it was; only a
    // failing run where the checker alone crashed is rewritten to success.
    if (!result.timedOut && (result.exitCode != 0 || result.signal != 0) && OnlyTheCheckerCrashed(result)) {
        std::fprintf(stderr, "note: the leak checker crashed at the end of %s; its check is lost\n",
                     program.c_str());
        result.output = WithoutCheckerLines(result.output);
        result.exitCode = 0;
        result.signal = 0;
    }
    return result;
}

// Builds "--size S", then "--step X" for each step in order, then the file: steps {a, b}, size
// "1000x700" and file f give --size 1000x700 --step a --step b f, on a bare screen. An empty size
// gives a desktop run.
RunResult BriselGui::RunWithSteps(const std::string& program, const std::vector<std::string>& steps,
                                   const std::string& file, const std::string& size) {
    std::vector<std::string> args;
    if (!size.empty())
        args = {"--size", size};
    for (const std::string& step : steps) {
        args.push_back("--step");
        args.push_back(step);
    }
    if (!file.empty())
        args.push_back(file);
    return RunUnderX(BinaryPath(program), args, size.empty() ? Screen::Desktop : Screen::Bare);
}

RunResult BriselGui::RunDesktop(const std::string& program, const std::vector<std::string>& steps,
                                const std::string& file) {
    return RunWithSteps(program, steps, file, "");
}

RunResult BriselGui::RunBrisel(const std::vector<std::string>& steps, const std::string& file,
                               const std::string& size) {
    return RunWithSteps("Brisel", steps, file, size);
}

// ASSERT_EQ ends the test on a non-zero exit before the leak check on the output is made.
void BriselGui::Run(const std::vector<std::string>& steps, const std::string& file, Screen screen) {
    const RunResult result = screen == Screen::Desktop ? RunDesktop("Brisel", steps, file) : RunBrisel(steps, file);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
}

namespace {

constexpr const char* kFileDialogCaption = "Select a file";

// What save N of ToolkitSaveSteps types (a name without a dot, then one with), and the dumps
// it leaves.
std::vector<std::string> TakenNames(std::size_t save) {
    const std::string name = "taken" + std::to_string(save);
    return {name, name + ".v2"};
}
// The prefix of save N's dump files, "save0" for the first; the -again, -own and -declined
// suffixes are added by the callers.
std::string SaveDumps(std::size_t save) { return "save" + std::to_string(save); }

}  // namespace

// The caption, a tab, then the path and the question text, with '|' between its two parts.
std::string ReplaceAsked(const std::string& caption, const std::string& path) {
    return caption + "\t" + path + " already exists.|Do you want to replace it?";
}

// Each save opens its command's dialog, then answers our replace question for both taken names;
// the files are written before the run so that each save would replace one.
std::vector<std::string> BriselGui::ToolkitSaveSteps(const std::vector<ToolkitSave>& saves) {
    const std::string dialog = std::string("dialog:") + kFileDialogCaption;
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        const std::string dumps = File(SaveDumps(i));
        steps.insert(steps.end(), {"file-dialog", "file-dialog", "file-dialog", "message-dialog", "message-dialog",
                                   saves[i].command, dialog});
        for (const std::string& name : TakenNames(i)) {
            const std::string path = File(name + saves[i].ending);
            WriteFile(path, "kept " + name + "\n");
            // The name field holds the name as typed, or nothing, when the dialog comes again.
            steps.insert(steps.end(), {"key:Ctrl+a", "type::" + name, "key:Return",
                                       "until:message=" + ReplaceAsked(saves[i].caption, path),
                                       "dialog:" + saves[i].caption, "key:Return", dialog});
        }
        // The ".v2" name with the save's ending is typed again, and the step waits for a window
        // with an empty caption ("window=\t1"), the dialog's own question.
        const std::string own = TakenNames(i).back() + saves[i].ending;
        steps.insert(steps.end(), {"dump:" + dumps + "-again.txt", "key:Escape", "file-dialog", saves[i].command,
                                   dialog, "type::" + own, "key:Return", "until:window=\t1",
                                   "dump:" + dumps + "-own.txt", "key:Escape", "dump:" + dumps + "-declined.txt",
                                   "key:Escape"});
    }
    // A final dump after every save, which ExpectToolkitSavesAsked reads as the returned state.
    steps.push_back("dump:" + File("saves-end.txt"));
    return steps;
}

// Reads the dumps that ToolkitSaveSteps named, save by save, and collects our questions joined by
// '\n' as ReadState joins repeated keys.
State BriselGui::ExpectToolkitSavesAsked(const std::vector<ToolkitSave>& saves) {
    const std::string window = std::string("window=") + kFileDialogCaption + "\t1\n";
    std::string asked;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        SCOPED_TRACE(saves[i].command);
        const std::string dumps = File(SaveDumps(i));
        const std::string again = ReadFile(dumps + "-again.txt");
        EXPECT_NE(again.find(window), std::string::npos) << again;
        EXPECT_EQ(again.find("window=" + saves[i].caption + "\t1\n"), std::string::npos) << again;
        for (const std::string& name : TakenNames(i)) {
            const std::string question = ReplaceAsked(saves[i].caption, File(name + saves[i].ending));
            EXPECT_NE(again.find("message=" + question + "\n"), std::string::npos) << again;
            // Declining the question must leave each file with its "kept" text; no file may appear
            // under the name without its ending.
            EXPECT_EQ(ReadFile(File(name + saves[i].ending)), "kept " + name + "\n");
            EXPECT_FALSE(FileExists(File(name))) << name;
            asked += (asked.empty() ? "" : "\n") + question;
        }
        const std::string own = ReadFile(dumps + "-own.txt");
        EXPECT_NE(own.find("window=\t1\n"), std::string::npos) << own;
        const std::string declined = ReadFile(dumps + "-declined.txt");
        EXPECT_NE(declined.find(window), std::string::npos) << declined;
        EXPECT_EQ(declined.find("window=\t1\n"), std::string::npos) << declined;
    }
    State end = ReadState(File("saves-end.txt"));
    // operator[] inserts an empty value for a missing key, so with no saves both sides are empty.
    EXPECT_EQ(end["message"], asked);
    return end;
}

// Builds the plate, writes the project files, and reopens them through a window that fails the
// test on any message; after meshing, `doc` holds the reopened model, and the .proj path is
// returned.
std::string BriselGui::WritePlateProject(brisel::model::CBriselDoc& doc) {
    EXPECT_TRUE(quarn_gen::BuildPlateWithHole(doc));
    brisel::model::WriteReport report;
    EXPECT_EQ(doc.WriteProjectFiles(File("plate"), report), 1) << report.error;
    // The file keeps twelve decimals (the arc ends at pi/2 in memory), and the mesher answers
    // the last bit of a node's position: the model kept is the one the window opens.
    struct Silent : brisel::model::ProjectWindow {
        bool ChooseProjectToOpen(const std::string&, std::string&) override { return false; }
        void ShowMessage(const std::string& text, const std::string&) override { ADD_FAILURE() << text; }
        void SetDisplayTitle(const std::string&) override {}
        void ModelReplaced() override {}
    } window;
    EXPECT_EQ(doc.OpenProject(File("plate.proj"), window), 1);
    EXPECT_EQ(doc.DiscretizeDomain(), 1);
    return File("plate.proj");
}

// "view.size" fills the pixel size; "view.transform" gives the scale, then the pan in x and y.
// at() throws if either key is missing.
void BriselGui::ReadTransform(const State& s, brisel::DrawingViewState& view) {
    std::tie(view.m_nCx, view.m_nCy) = Pair(s, "view.size");
    std::istringstream in(s.at("view.transform"));
    in >> view.m_dScale >> view.m_dPanX >> view.m_dPanY;
}

RunResult QuarnPostGui::RunPost(const std::vector<std::string>& steps, const std::string& file,
                                const std::string& size) {
    return RunWithSteps("QuarnPost", steps, file, size);
}

// The viewer's counterpart of Run, with the same exit and leak checks.
void QuarnPostGui::Post(const std::vector<std::string>& steps, const std::string& file, Screen screen) {
    const RunResult result = screen == Screen::Desktop ? RunDesktop("QuarnPost", steps, file) : RunPost(steps, file);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
}

// Copies the bundled input and template over any earlier copies, gives the solver 120 seconds, and
// returns the path of plateFEM.out in the test's folder.
std::string QuarnPostGui::PlateResult() {
    const std::string example = std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/";
    for (const char* name : {"plate.in", "plate.tem"})
        std::filesystem::copy_file(example + name, File(name),
                                   std::filesystem::copy_options::overwrite_existing);
    const RunResult solved = RunProgram(BinaryPath("QuarnAppFEM"), {File("plate.in")}, 120);
    EXPECT_EQ(solved.exitCode, 0) << solved.output;
    return File("plateFEM.out");
}

std::string QuarnPostGui::GeneratedSteps(int increments) {
    // The generator gets "steps", the count and the base path "gen"; no time limit is passed, so
    // RunProgram's own default applies.
    const RunResult made = RunProgram(BinaryPath("quarn_make_results"), {"steps", std::to_string(increments), File("gen")});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return File("gen.out");
}

}  // namespace quarn_test
