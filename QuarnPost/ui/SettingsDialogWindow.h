// The six display settings dialogs, the three query dialogs, the section dialog and the
// section curve window's three dialogs as wx windows. One dialog class builds any
// SettingsDialog from its control table; which field of the dialog's copy each control shows
// comes from a small binding table per dialog, so the windows share one piece of code.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "QuarnPost/core/CurveDialogs.h"
#include "QuarnPost/core/QueryDialogs.h"
#include "QuarnPost/core/SettingsDialogs.h"

class wxWindow;

namespace quarn::gui {
struct FontChoice;
}

namespace quarn::post {

class CQuarnPostView;
class SectionDlg;

// The field of the dialog's copy a control shows: a list's entry, a check box's state, an
// integer edit's value (`integer`), a real edit's value (`real`), or for a radio button the
// value its field takes when it is chosen (`value`); a free-text edit's words or those a
// filled-in text shows (`text`); a check box kept as a bool (`flag`).
struct SettingsField {
    int control = 0;
    int* integer = nullptr;
    double* real = nullptr;
    int value = 0;
    std::string* text = nullptr;
    bool* flag = nullptr;
};

// The fields of each dialog's copy, by control id; the pointers point into `dlg`.
std::vector<SettingsField> FieldsOf(ColorRulerDlg& dlg);
std::vector<SettingsField> FieldsOf(VectorScaleDlg& dlg);
std::vector<SettingsField> FieldsOf(VectorViewDlg& dlg);
std::vector<SettingsField> FieldsOf(CellViewDlg& dlg);
std::vector<SettingsField> FieldsOf(ContourViewDlg& dlg);
std::vector<SettingsField> FieldsOf(NodeViewDlg& dlg);
std::vector<SettingsField> FieldsOf(FindNodeDlg& dlg);
std::vector<SettingsField> FieldsOf(FindCellDlg& dlg);
std::vector<SettingsField> FieldsOf(ZoomAtDlg& dlg);
std::vector<SettingsField> FieldsOf(SectionDlg& dlg);
std::vector<SettingsField> FieldsOf(CurveAxisDlg& dlg);
std::vector<SettingsField> FieldsOf(CurveSettingDlg& dlg);
std::vector<SettingsField> FieldsOf(GridDlg& dlg);

// A font chooser's answer as the drawing objects keep fonts: the point size becomes a
// character height (negative) at `logPixelsY` dots per inch, bold a weight of 700.
LogFont LogFontOf(const quarn::gui::FontChoice& choice, int logPixelsY = 96);

// Shows a settings dialog: its controls keep the ids of the table, OK is id 1 and Cancel
// id 2. The window edits `model` in place (check boxes and radios at once, the other
// controls at OK); ShowModal gives quarn::gui::kIdOk only when the edits read and the
// model's Validate accepts them.
class SettingsDialogWindow : public wxDialog {
public:
    SettingsDialogWindow(wxWindow* parent, SettingsDialog& model, std::vector<SettingsField> fields,
                         int logPixelsY = 96);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    class Swatch;

    void Build();
    const SettingsField* FieldOf(int control) const;
    void OnToggle(int control);
    void OnColorButton(int button);
    void OnFontButton(int button);
    void OnOk();
    // Every control with an id takes the enabled state the model gives it.
    void UpdateEnabling();
    void RepaintSwatches();

    SettingsDialog& m_model;
    std::vector<SettingsField> m_fields;
    int m_logPixelsY;
    std::vector<Swatch*> m_swatches;  // owned by the dialog as its children
};

// The window layer's runner: each dialog shown modally over `parent`. Cancel leaves the
// dialog's copy as it was handed in.
class WxSettingsDialogRunner : public SettingsDialogRunner {
public:
    explicit WxSettingsDialogRunner(wxWindow* parent, int logPixelsY = 96)
        : m_parent(parent), m_logPixelsY(logPixelsY) {}

    bool Run(ColorRulerDlg& dlg) override;
    bool Run(VectorScaleDlg& dlg) override;
    bool Run(VectorViewDlg& dlg) override;
    bool Run(CellViewDlg& dlg) override;
    bool Run(ContourViewDlg& dlg) override;
    bool Run(NodeViewDlg& dlg) override;

private:
    wxWindow* m_parent;
    int m_logPixelsY;
};

// The query dialogs shown modally over `parent`, as the settings dialogs are. Cancel leaves
// the dialog's copy as it was handed in.
class WxQueryDialogRunner : public QueryDialogRunner {
public:
    explicit WxQueryDialogRunner(wxWindow* parent, int logPixelsY = 96)
        : m_parent(parent), m_logPixelsY(logPixelsY) {}

    bool Run(FindNodeDlg& dlg) override;
    bool Run(FindCellDlg& dlg) override;
    bool Run(ZoomAtDlg& dlg) override;

private:
    wxWindow* m_parent;
    int m_logPixelsY;
};

// The section curve window's dialogs shown modally over `parent`, as the settings dialogs
// are. Cancel leaves the dialog's copy as it was handed in, colours chosen meanwhile too.
class WxCurveDialogRunner : public CurveDialogRunner {
public:
    explicit WxCurveDialogRunner(wxWindow* parent, int logPixelsY = 96)
        : m_parent(parent), m_logPixelsY(logPixelsY) {}

    bool Run(CurveAxisDlg& dlg) override;
    bool Run(CurveSettingDlg& dlg) override;
    bool Run(GridDlg& dlg) override;

private:
    wxWindow* m_parent;
    int m_logPixelsY;
};

// "Section Properties" shown modally over `parent`: true for OK once the points read and
// are numbers; Cancel leaves `dlg` as it was handed in.
bool RunSectionDialog(wxWindow* parent, SectionDlg& dlg);

// The settings the six dialogs edit, one key=value line per drawing object:
//   settings.ruler.scale=AUTO STYLE MODE MAJOR MINOR MINIMUM MAXIMUM
//   settings.ruler.display=LEFT TOP WIDTH HEIGHT FRAME FONT COLOR
//   settings.vector.scale=AUTO X Y LENGTH WIDTH REFERENCE FONT COLOR
//   settings.vector.arrow=HEAD STYLE WIDTH COLOR
//   settings.node.view=SYMBOL ID SHAPE SIZE BACKGROUND PENWIDTH FOREGROUND FILL DX DY FONT COLOR
//   settings.cell.view=EDGES ID STYLE WIDTH COLOR FONT FONTCOLOR
//   settings.contour.view=LINES FILL STYLE WIDTH COLOR
// Colours as RRGGBB in hexadecimal, a font as HEIGHT WEIGHT ITALIC "FACE" (the face in double
// quotes, as it may hold blanks), reals in their shortest exact text.
void WriteDisplaySettings(const CQuarnPostView& view, std::ostream& out);

}  // namespace quarn::post
