// The result view's section line: filling it between two model points or from a mouse drag,
// its XOR drawing with hatch ticks, the Section Properties dialog, and the Section menu's
// commands (Create Section, Remove Section, Show Section Line, Show Curves, Export Data). The
// view owns the line (CQuarnPostView::Section); the window gives message boxes, the dialogs,
// the curve window and the presented copy of the frame through a SectionHost.
//
// A line belongs to the step it was sampled on: showing another step keeps it unchanged.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/ImageExport.h"
#include "QuarnPost/core/MouseModes.h"
#include "QuarnPost/core/PixelSurface.h"
#include "QuarnPost/core/RecordedFrame.h"
#include "QuarnPost/core/SettingsDialogs.h"
#include "QuarnPost/core/ViewCommands.h"

namespace quarn::post {

class CQuarnPostDoc;
class CQuarnPostView;
class Node;
class SectionLine;
class ViewHost;

constexpr int IDD_SECTION = 185;

constexpr const char* kSectionPropertiesCaption = "Section Properties";
constexpr const char* kSectionPropertiesFailure =
    "Section properties are not defined properly.\nNo section line is created.";
constexpr const char* kCreateSectionCaption = "Create Section";
constexpr const char* kCreateSectionQuestion = "The existing section line will be destroyed.\nContinue anyway?";
constexpr const char* kSectionCurveCaption = "Section Curve";
constexpr const char* kNoSectionLine = "There is no section line.";
constexpr const char* kExportSectionCaption = "Export Section Data";
constexpr const char* kNoSectionCreated = "No section is created.";
constexpr const char* kExportSectionFilter = "Data Files (*.dat)|*.dat|All Files (*.*)|*.*||";

// "Section Properties": the start and end points of the line in model units. The check box
// is shown ticked and not read: a new line is always drawn.
class SectionDlg : public SettingsDialog {
public:
    static constexpr int kStartXEdit = 1095;
    static constexpr int kStartYEdit = 1096;
    static constexpr int kEndXEdit = 1097;
    static constexpr int kEndYEdit = 1068;
    static constexpr int kShowLineCheck = 1094;

    int Template() const override { return IDD_SECTION; }
    const char* Caption() const override { return kSectionPropertiesCaption; }
    const std::vector<SettingsControl>& Controls() const override;
    // Infinities and NaN give no line to sample along.
    std::optional<SettingsRefusal> Validate() const override;

    void SetPoints(double sx, double sy, double ex, double ey);
    void GetPoints(double& sx, double& sy, double& ex, double& ey) const;

    double startX = 0.0, startY = 0.0;
    double endX = 0.0, endY = 0.0;
    bool showLine = true;
};

// What the section commands ask of the window beyond the view's host.
class SectionHost {
public:
    virtual ~SectionHost() = default;
    // Called before every message box and dialog, so that none opens under a captured mouse.
    virtual void ReleaseMouse() {}
    // A message box with an OK button.
    virtual void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) = 0;
    // A message box with Yes and No buttons and the exclamation icon: true for Yes.
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
    // Shows the dialog modally: true for OK (after its Validate accepted it), false for Cancel.
    virtual bool Run(SectionDlg& dlg) = 0;
    // The save-file dialog of the export: the chosen path, or none when it was cancelled.
    virtual std::optional<std::string> AskExportPath(const SaveImageDialog& dialog) = 0;
    // The question before a save replaces a file, under the caption, with No as its default:
    // true for Yes.
    virtual bool AskReplace(const std::string& text, const std::string& caption) = 0;
    // Creates the section curve window, titled "Section View", and shows it; false when it
    // could not be made.
    virtual bool OpenCurveWindow() = 0;
    // The open curve window gets the focus and is shown restored.
    virtual void RestoreCurveWindow() = 0;
    // The copy of the frame the window shows, for the XOR drawing; none while there is none.
    virtual std::optional<PixelSurface> PresentedCopy() = 0;
    // The window shows what was drawn on the presented copy.
    virtual void MarksChanged() {}
};

// Keeps every call and answers from a script: a question with none left is No, a dialog with
// none left (or an empty entry) is Cancel; a dialog answer is typed into the dialog and
// refused as the window refuses it (the refusal kept, then Cancel). The presented copy is
// filled by the test.
class RecordingSectionHost : public RecordedFrame, public SectionHost {
public:
    struct DialogAnswer {
        double sx, sy, ex, ey;
    };
    void ReleaseMouse() override { ++releases; }
    void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) override {
        messages.push_back({caption, text, icon});
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    bool Run(SectionDlg& dlg) override;
    std::optional<std::string> AskExportPath(const SaveImageDialog& dialog) override;
    bool AskReplace(const std::string& text, const std::string& caption) override;
    bool OpenCurveWindow() override {
        ++curveOpens;
        return curveOpenSucceeds;
    }
    void RestoreCurveWindow() override { ++curveRestores; }
    std::optional<PixelSurface> PresentedCopy() override { return Surface(); }
    void MarksChanged() override { ++markChanges; }

    int releases = 0;
    std::vector<ShownMessage> messages;
    std::vector<ShownMessage> questions;  // icon: always the exclamation
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<DialogAnswer>> dialogAnswers;
    std::vector<DialogAnswer> dialogsShown;  // the points each dialog opened with
    std::vector<SettingsRefusal> refusals;
    std::vector<SaveImageDialog> exportDialogs;
    std::optional<std::string> chosenPath;
    // The answers of the export dialog when it comes again after a No (Cancel once none is
    // left), and the questions before a file is replaced, each answered `replaceYes`.
    std::deque<std::optional<std::string>> againPaths;
    std::vector<ShownMessage> replaceQuestions;  // caption and text
    bool replaceYes = false;
    int curveOpens = 0;
    int curveRestores = 0;
    bool curveOpenSucceeds = true;
    int markChanges = 0;

private:
    bool declined_ = false;  // the last question before a file is replaced was answered No
};

class SectionCommands {
public:
    // Hooks itself into the mouse modes' section drag, whose release it completes, and takes
    // their pixel hit test; the hook goes again with this object.
    SectionCommands(CQuarnPostView& view, ViewHost& host, SectionHost& sectionHost, MouseModes& mouse);
    ~SectionCommands();
    SectionCommands(const SectionCommands&) = delete;
    SectionCommands& operator=(const SectionCommands&) = delete;

    // The commands Execute runs and Update answers, in id order.
    static const std::vector<int>& Commands();
    // Runs an enabled command; false for others.
    bool Execute(int id);
    ViewCommandState Update(int id) const;

    // Fills the view's line between two model points: up to its sample count of positions at
    // equal steps, the covered ones packed to the front. False when the points meet, the step
    // vanishes, fewer than two positions are covered or the first and last covered positions
    // coincide; the line's sample count then stays.
    bool SampleSectionLine(double sx, double sy, double ex, double ey);
    // Fills the view's line from two client pixels, trimmed to the first and last pixels of
    // the straight walk between them that lie over a cell.
    bool CreateSectionLine(PixelPoint p0, PixelPoint p1);
    // The first cell of the step in document order that holds the point, with its values
    // interpolated into `record`; -1 when none holds it.
    int InterpolateAtPoint(double x, double y, Node& record) const;
    // Every data field of the interpolated record into the sample slot.
    static void CopySampleValues(Node& slot, const Node& record);
    // XOR-draws the line and its hatch ticks on the presented copy: a second call removes
    // them. Nothing without a line.
    void DrawSectionLine();

    void OnSectionProperties();
    void OnCreateSection();
    // The end of a section drag (press and release points), after the rubber line is gone:
    // a click drops the line, a drag makes a new one, which is drawn. The mouse modes leave
    // the mode and release the capture afterwards.
    void OnSectionRelease(PixelPoint anchor, PixelPoint release);
    void OnRemoveSection();
    void OnShowSectionLine();
    void OnShowCurves() { OpenSectionCurveWindow(); }
    void OpenSectionCurveWindow();
    // True when the file was written.
    bool ExportSectionData();

    // The section data file's text: one line per valid sample of fifteen "%13.4e" numbers
    // (x, y, distance, ux, uy, vx, vy, ax, ay, exx, eyy, exy, sxx, syy, sxy).
    static std::string SectionDataText(const SectionLine& line);

private:
    // Removes the line: its drawing erased when shown, the shown flag cleared.
    void DropSection();
    void InvalidateCurve();

    CQuarnPostView& view_;
    CQuarnPostDoc& doc_;
    ViewHost& host_;
    SectionHost& sectionHost_;
    MouseModes& mouse_;
};

}  // namespace quarn::post
