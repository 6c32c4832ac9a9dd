/*
 * Builds every settings, query, section and curve dialog as one wx dialog class, laying out the
 * controls from the model's control table and binding each control to a field of the dialog's copy
 * through the per-dialog FieldsOf tables. Show makes a copy of the dialog and runs the window
 * modally; on any answer other than OK it puts the copy back. Inside the window,
 * TransferDataToWindow fills the controls, check boxes and radios write their field at once so the
 * model can re-enable controls, and OK runs the validators, TransferDataFromWindow and then the
 * model's own Validate before ending the dialog. WriteDisplaySettings dumps the view's
 * drawing-object settings as key=value lines.
 */
#include "QuarnPost/ui/SettingsDialogWindow.h"

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/SectionCommands.h"
#include "platform/NumberText.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/NumberValidator.h"

namespace quarn::post {

namespace {

using K = ControlKind;

// Each channel from the ColorRef is narrowed to unsigned char, as wxColour takes bytes.
wxColour WxColourOf(ColorRef c) {
    return wxColour(static_cast<unsigned char>(RedOf(c)), static_cast<unsigned char>(GreenOf(c)),
                    static_cast<unsigned char>(BlueOf(c)));
}

// A control and the label beside it: the cells of one row of the dialog's grid.
using Row = std::array<wxWindow*, 3>;

}  // namespace

// ---- the fields each dialog shows ----

std::vector<SettingsField> FieldsOf(ColorRulerDlg& d) {
    using D = ColorRulerDlg;
    // The braces fill SettingsField in order: control, integer, real, value, text, flag. So a
    // second slot binds an int, a third slot a double, and a leading nullptr skips the integer.
    return {{D::kStyleList, &d.style},        {D::kModeList, &d.scaleMode},
            {D::kMinimumEdit, nullptr, &d.minimum}, {D::kMaximumEdit, nullptr, &d.maximum},
            {D::kAutoScaleCheck, &d.autoScale}, {D::kMajorEdit, &d.majorCount},
            {D::kMinorEdit, &d.minorCount},     {D::kLeftEdit, &d.left},
            {D::kTopEdit, &d.top},              {D::kWidthEdit, &d.width},
            {D::kHeightEdit, &d.height},        {D::kFrameCheck, &d.withFrame}};
}

std::vector<SettingsField> FieldsOf(VectorScaleDlg& d) {
    using D = VectorScaleDlg;
    // Only the reference value is a real; the auto-scale check box is bound through an int and
    // reads as 0 or 1.
    return {{D::kLocationXEdit, &d.locationX}, {D::kLocationYEdit, &d.locationY},
            {D::kLengthEdit, &d.scaleLength},  {D::kWidthEdit, &d.scaleWidth},
            {D::kReferenceEdit, nullptr, &d.reference}, {D::kAutoScaleCheck, &d.autoScale}};
}

std::vector<SettingsField> FieldsOf(VectorViewDlg& d) {
    using D = VectorViewDlg;
    // Both radios share headMode; each carries the value headMode takes when that radio is chosen.
    return {{D::kStyleList, &d.styleItem},
            {D::kWidthEdit, &d.lineWidth},
            {D::kFixedRadio, &d.headMode, nullptr, D::kFixed},
            {D::kProportionalRadio, &d.headMode, nullptr, D::kProportional},
            {D::kFixedEdit, &d.fixedHead},
            {D::kPercentEdit, &d.percentHead}};
}

std::vector<SettingsField> FieldsOf(CellViewDlg& d) {
    using D = CellViewDlg;
    return {{D::kShowEdgesCheck, &d.showEdges}, {D::kStyleList, &d.styleItem},
            {D::kWidthEdit, &d.edgeWidth},      {D::kShowIdCheck, &d.showId}};
}

std::vector<SettingsField> FieldsOf(ContourViewDlg& d) {
    using D = ContourViewDlg;
    return {{D::kShowLinesCheck, &d.showLines}, {D::kFillCheck, &d.fillZones},
            {D::kStyleList, &d.styleItem},      {D::kWidthEdit, &d.lineWidth}};
}

std::vector<SettingsField> FieldsOf(NodeViewDlg& d) {
    using D = NodeViewDlg;
    return {{D::kShowSymbolCheck, &d.showSymbol}, {D::kShapeList, &d.shape},
            {D::kSizeEdit, &d.size},              {D::kPenWidthEdit, &d.penWidth},
            {D::kShowIdCheck, &d.showId},         {D::kOffsetXEdit, &d.offsetX},
            {D::kOffsetYEdit, &d.offsetY}};
}

std::vector<SettingsField> FieldsOf(FindNodeDlg& d) { return {{FindNodeDlg::kNodeIdEdit, &d.nodeId}}; }

std::vector<SettingsField> FieldsOf(FindCellDlg& d) { return {{FindCellDlg::kCellIdEdit, &d.cellId}}; }

// The zoom factor is a real, so it goes in the third slot.
std::vector<SettingsField> FieldsOf(ZoomAtDlg& d) { return {{ZoomAtDlg::kFactorEdit, nullptr, &d.factor}}; }

std::vector<SettingsField> FieldsOf(SectionDlg& d) {
    using D = SectionDlg;
    // The show-line check box is kept as a bool, the sixth slot.
    return {{D::kStartXEdit, nullptr, &d.startX},
            {D::kStartYEdit, nullptr, &d.startY},
            {D::kEndXEdit, nullptr, &d.endX},
            {D::kEndYEdit, nullptr, &d.endY},
            {D::kShowLineCheck, nullptr, nullptr, 0, nullptr, &d.showLine}};
}

std::vector<SettingsField> FieldsOf(CurveAxisDlg& d) {
    using D = CurveAxisDlg;
    std::vector<SettingsField> fields;
    // The X and Y check boxes for each flag bit are added in pairs, so the list alternates X, Y,
    // X, Y.
    for (int bit = 0; bit < kAxisFlagBits; ++bit) {
        fields.push_back({D::kXChecks[bit], &d.x.checks[bit]});
        fields.push_back({D::kYChecks[bit], &d.y.checks[bit]});
    }
    // A table of both axes' edit ids lets one loop add the same five edits for X and for Y.
    const struct {
        CurveAxisGroup& group;
        int minimum, maximum, major, minor, title;
    } axes[] = {{d.x, D::kXMinimumEdit, D::kXMaximumEdit, D::kXMajorEdit, D::kXMinorEdit, D::kXTitleEdit},
                {d.y, D::kYMinimumEdit, D::kYMaximumEdit, D::kYMajorEdit, D::kYMinorEdit, D::kYTitleEdit}};
    for (const auto& a : axes) {
        fields.push_back({a.minimum, nullptr, &a.group.minimum});
        fields.push_back({a.maximum, nullptr, &a.group.maximum});
        fields.push_back({a.major, &a.group.majorDivisions});
        fields.push_back({a.minor, &a.group.minorDivisions});
        // The title edit is free text, bound through the fifth slot.
        fields.push_back({a.title, nullptr, nullptr, 0, &a.group.title});
    }
    return fields;
}

std::vector<SettingsField> FieldsOf(CurveSettingDlg& d) {
    using D = CurveSettingDlg;
    // kTotalText is a static text that shows totalText; Build and TransferDataToWindow set its
    // label from this field.
    return {{D::kMarkerCountEdit, &d.markerCount},
            {D::kTotalText, nullptr, nullptr, 0, &d.totalText},
            {D::kLineStyleList, &d.lineItem},
            {D::kLineWidthEdit, &d.lineWidth},
            {D::kMarkerStyleList, &d.markerStyle},
            {D::kMarkerSizeEdit, &d.markerSize},
            {D::kFillCheck, &d.markerFill}};
}

std::vector<SettingsField> FieldsOf(GridDlg& d) {
    using D = GridDlg;
    return {{D::kMajorStyleList, &d.majorItem},
            {D::kMajorWidthEdit, &d.majorWidth},
            {D::kMinorStyleList, &d.minorItem},
            {D::kMinorWidthEdit, &d.minorWidth}};
}

LogFont LogFontOf(const quarn::gui::FontChoice& choice, int logPixelsY) {
    LogFont font;
    // Rounded as MulDiv rounds; a chooser that gave no size leaves the default height.
    const long scaled = 2L * choice.pointSize * logPixelsY;
    // For example, 10 points at 96 dpi gives scaled = 1920 and (1920 + 72) / 144 = 13, so the
    // height is -13. A size of zero or below keeps 0.
    font.height = choice.pointSize > 0 ? -static_cast<int>((scaled + 72) / 144) : 0;
    // Bold maps to weight 700 and normal to 400, the two weights the chooser's answer can give
    // here.
    font.weight = choice.bold ? 700 : 400;
    font.italic = choice.italic;
    font.underline = choice.underlined;
    font.strikeOut = choice.struckThrough;
    font.faceName = choice.face;
    return font;
}

// ---- the window ----

// An empty static painted in the colour it shows; it takes no focus, as a label takes none.
class SettingsDialogWindow::Swatch : public wxWindow {
public:
    // Holds a pointer into the model's colour and reads it at each paint, so a colour changed in
    // place shows after a Refresh.
    Swatch(wxWindow* parent, int id, const ColorRef* color)
        : wxWindow(parent, id, wxDefaultPosition, wxSize(40, 20), wxBORDER_SIMPLE), m_color(color) {
        SetMinSize(wxSize(40, 20));
        // The paint handler covers the whole client area, so the background is not erased first.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            // A swatch with no colour paints ColorRef 0.
            const wxColour colour = WxColourOf(m_color ? *m_color : 0);
            dc.SetPen(wxPen(colour));
            dc.SetBrush(wxBrush(colour));
            const wxSize size = GetClientSize();
            dc.DrawRectangle(0, 0, size.x, size.y);
        });
    }
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    const ColorRef* m_color;
};

// The model's Template() becomes the dialog's window id. The fields must point into the same
// object the model edits, since both are read and written as the user works.
SettingsDialogWindow::SettingsDialogWindow(wxWindow* parent, SettingsDialog& model,
                                           std::vector<SettingsField> fields, int logPixelsY)
    : wxDialog(parent, model.Template(), wxString::FromUTF8(model.Caption())),
      m_model(model),
      m_fields(std::move(fields)),
      m_logPixelsY(logPixelsY) {
    quarn::gui::PrepareDialog(this);
    Build();
    // OK goes through OnOk, so the model's Validate can refuse before the dialog ends.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, quarn::gui::kIdOk);
}

// Linear search that returns the first field bound to `control`, or nullptr for controls with no
// field, such as labels, groups and colour buttons.
const SettingsField* SettingsDialogWindow::FieldOf(int control) const {
    for (const SettingsField& field : m_fields)
        if (field.control == control) return &field;
    return nullptr;
}

// Walks the control table once in order. Row placement depends on that order: an unlabelled edit
// joins the check box or radio row before it, and a colour button joins the swatch row before it.
void SettingsDialogWindow::Build() {
    using quarn::gui::kGap;
    auto* body = new wxBoxSizer(wxVERTICAL);

    // The controls go row by row into a three-column grid (label, control, ">" button); the
    // controls a group box holds into a grid of their own inside the box.
    wxWindow* parent = this;
    std::vector<Row> rows;
    wxStaticBoxSizer* box = nullptr;
    // Counts down once per control after a Group; at zero the box is closed.
    int boxLeft = 0;            // controls still to go into the box
    bool radioInParent = false;  // a radio group is open in `parent`

    // Puts the rows gathered so far into one grid, inside the open box or straight into the body,
    // then empties the list. If there are no rows, nothing is added.
    const auto flush = [&]() {
        if (!rows.empty()) {
            quarn::gui::FormGrid grid(parent, 3);
            // The controls' column takes the width; the ">" column stays narrow.
            grid.Sizer()->RemoveGrowableCol(2);
            grid.Sizer()->AddGrowableCol(1, 1);
            // Buttons are not expanded, so the ">" colour button keeps its exact-fit size.
            for (const Row& row : rows)
                for (wxWindow* cell : row) grid.Add(cell, cell && dynamic_cast<wxButton*>(cell) == nullptr
                                                              ? wxEXPAND | wxALIGN_CENTER_VERTICAL
                                                              : wxALIGN_CENTER_VERTICAL);
            if (box)
                box->Add(grid.Sizer(), 0, wxEXPAND | wxALL, kGap);
            else
                body->Add(grid.Sizer(), 0, wxEXPAND | wxTOP, body->IsEmpty() ? 0 : kGap);
        }
        rows.clear();
    };
    // Closing a box sends later controls back to the dialog itself and starts a fresh radio group
    // there.
    const auto closeBox = [&]() {
        flush();
        body->Add(box, 0, wxEXPAND | wxTOP, body->IsEmpty() ? 0 : kGap);
        box = nullptr;
        parent = this;
        radioInParent = false;
    };
    const auto newRow = [&]() -> Row& {
        rows.push_back(Row{nullptr, nullptr, nullptr});
        return rows.back();
    };
    // A control with a label gets a new row: label in column 0, control in column 1. For example,
    // a "Fixed" radio row followed by an unlabelled edit puts the edit in that radio row's column
    // 1.
    const auto labelled = [&](const SettingsControl& c, wxWindow* control) {
        const std::string label = c.label;
        if (label.empty() && !rows.empty() && rows.back()[1] == nullptr) {
            // An edit without a label of its own belongs to the radio or check box before it.
            rows.back()[1] = control;
            return;
        }
        Row& row = newRow();
        if (!label.empty()) row[0] = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(label));
        row[1] = control;
    };

    for (const SettingsControl& c : m_model.Controls()) {
        const SettingsField* field = FieldOf(c.id);
        const wxString label = wxString::FromUTF8(c.label);
        switch (c.kind) {
            case K::Group:
                if (box) closeBox();
                flush();
                // A new group starts a new box, whose static box becomes the parent of its
                // members.
                box = quarn::gui::GroupBox(this, c.label);
                parent = box->GetStaticBox();
                boxLeft = c.members;
                radioInParent = false;
                continue;  // the box's members are counted after it
            case K::List: {
                auto* list = new wxChoice(parent, c.id);
                for (const char* item : c.items) list->Append(wxString::FromUTF8(item));
                labelled(c, list);
                break;
            }
            case K::IntegerEdit: {
                auto* edit = new wxTextCtrl(parent, c.id);
                // The integer validator gets the table's low..high range, and only when the
                // control is bound to an int.
                if (field && field->integer)
                    edit->SetValidator(quarn::gui::IntegerValidator(field->integer, platform::IntegerRule{c.low, c.high}));
                labelled(c, edit);
                break;
            }
            case K::RealEdit: {
                auto* edit = new wxTextCtrl(parent, c.id);
                if (field && field->real) edit->SetValidator(quarn::gui::NumberValidator(field->real));
                labelled(c, edit);
                break;
            }
            case K::Check:
                // Check boxes and radios take column 0, leaving column 1 free for an unlabelled
                // edit that follows.
                newRow()[0] = new wxCheckBox(parent, c.id, label);
                Bind(wxEVT_CHECKBOX, [this, id = c.id](wxCommandEvent&) { OnToggle(id); }, c.id);
                break;
            case K::Radio:
                newRow()[0] = new wxRadioButton(parent, c.id, label, wxDefaultPosition, wxDefaultSize,
                                                radioInParent ? 0 : wxRB_GROUP);
                radioInParent = true;
                Bind(wxEVT_RADIOBUTTON, [this, id = c.id](wxCommandEvent&) { OnToggle(id); }, c.id);
                break;
            case K::Swatch: {
                // The swatch points at the model's colour for its id, which OnColorButton changes
                // in place.
                auto* swatch = new Swatch(parent, c.id, m_model.Color(c.id));
                m_swatches.push_back(swatch);
                labelled(c, swatch);
                break;
            }
            case K::ColorButton: {
                auto* button = new wxButton(parent, c.id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
                // Beside its swatch, the control before it.
                if (rows.empty() || rows.back()[2] != nullptr) newRow();
                rows.back()[2] = button;
                Bind(wxEVT_BUTTON, [this, id = c.id](wxCommandEvent&) { OnColorButton(id); }, c.id);
                break;
            }
            case K::FontButton:
                newRow()[0] = quarn::gui::Button(parent, c.id, c.label);
                Bind(wxEVT_BUTTON, [this, id = c.id](wxCommandEvent&) { OnFontButton(id); }, c.id);
                break;
            case K::TextEdit:
                labelled(c, new wxTextCtrl(parent, c.id));
                break;
            case K::Text: {
                auto* text = new wxStaticText(parent, c.id, label);
                // A text the dialog fills in is sized for its words, not the table's placeholder;
                // they are shown as they are, an '&' in them included.
                if (field && field->text) text->SetLabelText(wxString::FromUTF8(*field->text));
                newRow()[0] = text;
                break;
            }
        }
        // Group entries skip this through `continue`, so only the box's members count toward
        // boxLeft.
        if (box && --boxLeft <= 0) closeBox();
    }
    // A box still open at the end is closed, and rows outside any box are flushed.
    if (box)
        closeBox();
    else
        flush();
    quarn::gui::FinishDialog(this, body, quarn::gui::ButtonRow(this));
}

// Runs the base class first so the validators fill the edits, then sets what they do not cover:
// texts, bool flags, lists, int check boxes and radios. It then repaints the swatches and sets the
// enabling.
bool SettingsDialogWindow::TransferDataToWindow() {
    if (!wxDialog::TransferDataToWindow()) return false;
    bool relayout = false;
    for (const SettingsField& field : m_fields) {
        wxWindow* window = FindWindow(field.control);
        if (field.text) {
            const wxString words = wxString::FromUTF8(*field.text);
            if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
                // ChangeValue sets the edit without sending a text event.
                edit->ChangeValue(words);
            } else if (auto* text = dynamic_cast<wxStaticText*>(window); text && text->GetLabelText() != words) {
                text->SetLabelText(words);
                // A static text whose words changed may need a new size, so the layout is redone
                // once after the loop.
                relayout = true;
            }
        }
        if (auto* check = dynamic_cast<wxCheckBox*>(window); check && field.flag) check->SetValue(*field.flag);
        if (!field.integer) continue;
        if (auto* list = dynamic_cast<wxChoice*>(window)) {
            // An entry the list does not have leaves none chosen, and the value as it was.
            const bool known = *field.integer >= 0 && static_cast<unsigned>(*field.integer) < list->GetCount();
            list->SetSelection(known ? *field.integer : wxNOT_FOUND);
        } else if (auto* check = dynamic_cast<wxCheckBox*>(window)) {
            check->SetValue(*field.integer != 0);
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
            // Only the radio whose value matches is set; a radio that does not match is left as it
            // is.
            if (*field.integer == field.value) radio->SetValue(true);
        }
    }
    if (relayout) Layout();
    RepaintSwatches();
    UpdateEnabling();
    return true;
}

// Copies what the validators do not: free text, bool flags, list choices, int check boxes and the
// chosen radio.
bool SettingsDialogWindow::TransferDataFromWindow() {
    if (!wxDialog::TransferDataFromWindow()) return false;
    for (const SettingsField& field : m_fields) {
        wxWindow* window = FindWindow(field.control);
        if (auto* edit = dynamic_cast<wxTextCtrl*>(window); edit && field.text)
            *field.text = edit->GetValue().utf8_string();
        if (auto* check = dynamic_cast<wxCheckBox*>(window); check && field.flag) *field.flag = check->GetValue();
        if (!field.integer) continue;
        if (auto* list = dynamic_cast<wxChoice*>(window)) {
            // With no entry chosen, the field keeps its value.
            if (list->GetSelection() != wxNOT_FOUND) *field.integer = list->GetSelection();
        } else if (auto* check = dynamic_cast<wxCheckBox*>(window)) {
            *field.integer = check->GetValue() ? 1 : 0;
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
            // Radios that share one int write only when chosen, so the chosen radio's value ends
            // up in the field.
            if (radio->GetValue()) *field.integer = field.value;
        }
    }
    return true;
}

// Writes a check box or radio into the model at once, so UpdateEnabling sees the new state. Cancel
// still restores the copy through Show.
void SettingsDialogWindow::OnToggle(int control) {
    const SettingsField* field = FieldOf(control);
    if (auto* check = dynamic_cast<wxCheckBox*>(FindWindow(control)); check && field && field->flag)
        *field->flag = check->GetValue();
    if (field && field->integer) {
        wxWindow* window = FindWindow(control);
        if (auto* check = dynamic_cast<wxCheckBox*>(window))
            *field->integer = check->GetValue() ? 1 : 0;
        else if (auto* radio = dynamic_cast<wxRadioButton*>(window); radio && radio->GetValue())
            *field->integer = field->value;
    }
    UpdateEnabling();
}

// Changes the model's colour in place at once; Show puts it back on Cancel. Refresh and Update
// repaint the swatches now, not on the next idle.
void SettingsDialogWindow::OnColorButton(int button) {
    if (ColorRef* color = m_model.Color(button)) {
        std::uint32_t chosen = 0;
        if (quarn::gui::AskColour(this, *color, chosen)) {
            *color = chosen;
            RepaintSwatches();
            Refresh(true);
            Update();
        }
    }
    // Whatever was chosen, the keyboard goes back to OK.
    if (wxWindow* ok = FindWindow(quarn::gui::kIdOk)) ok->SetFocus();
}

// The answer is converted at the dialog's resolution. If the chooser is cancelled, or the id has
// no font, nothing changes.
void SettingsDialogWindow::OnFontButton(int button) {
    FontChoice* font = m_model.Font(button);
    if (!font) return;
    quarn::gui::FontChoice chosen;
    if (!quarn::gui::AskFont(this, font->color, chosen)) return;
    font->font = LogFontOf(chosen, m_logPixelsY);
    font->color = chosen.colour;
}

// The order matters: the edits must read before the model checks the values as a whole. A model
// refusal points at the offending control and keeps the dialog open, with the values already
// written into the copy.
void SettingsDialogWindow::OnOk() {
    // The platform's validators refuse an edit that does not read or is out of its range.
    if (!Validate() || !TransferDataFromWindow()) return;
    if (const std::optional<SettingsRefusal> refusal = m_model.Validate()) {
        quarn::gui::RefuseInput(this, FindWindow(refusal->control), refusal->message);
        return;
    }
    EndModal(quarn::gui::kIdOk);
}

// Called after each transfer into the window and after each toggle, so enabling follows the
// model's current values.
void SettingsDialogWindow::UpdateEnabling() {
    for (const SettingsControl& c : m_model.Controls()) {
        if (c.id == kStaticControl) continue;
        if (wxWindow* window = FindWindow(c.id)) window->Enable(m_model.IsEnabled(c.id));
    }
}

void SettingsDialogWindow::RepaintSwatches() {
    for (Swatch* swatch : m_swatches) swatch->Refresh();
}

// ---- the runners ----

namespace {

// A dialog's FieldsOf pointers aim into `dlg`, so the window edits it directly. The copy taken
// before the window is built is the only way to undo those edits.
template <class Dialog>
bool Show(wxWindow* parent, Dialog& dlg, int logPixelsY) {
    // The window edits the copy as the user works; Cancel must leave it as it came.
    const Dialog opened = dlg;
    SettingsDialogWindow window(parent, dlg, FieldsOf(dlg), logPixelsY);
    if (window.ShowModal() == quarn::gui::kIdOk) return true;
    // Covers every answer other than OK, including colours and fonts changed before the dialog was
    // cancelled.
    dlg = opened;
    return false;
}

}  // namespace

bool WxSettingsDialogRunner::Run(ColorRulerDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }
bool WxSettingsDialogRunner::Run(VectorScaleDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }
bool WxSettingsDialogRunner::Run(VectorViewDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }
bool WxSettingsDialogRunner::Run(CellViewDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }
bool WxSettingsDialogRunner::Run(ContourViewDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }
bool WxSettingsDialogRunner::Run(NodeViewDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }

bool WxQueryDialogRunner::Run(FindNodeDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }
bool WxQueryDialogRunner::Run(FindCellDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }
bool WxQueryDialogRunner::Run(ZoomAtDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }

bool WxCurveDialogRunner::Run(CurveAxisDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }
bool WxCurveDialogRunner::Run(CurveSettingDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }
bool WxCurveDialogRunner::Run(GridDlg& dlg) { return Show(m_parent, dlg, m_logPixelsY); }

// The section dialog has no font buttons: the resolution is never asked.
bool RunSectionDialog(wxWindow* parent, SectionDlg& dlg) { return Show(parent, dlg, 96); }

// ---- the settings as text ----

namespace {

// Three two-digit uppercase hex channels, six characters plus the terminator in eight bytes. For
// example, 255, 128, 0 gives "FF8000".
std::string Hex(ColorRef c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

// For example, height -13, weight 700 and italic with the face Sans gives -13 700 1 "Sans".
std::string FontText(const LogFont& f) {
    return std::to_string(f.height) + ' ' + std::to_string(f.weight) + ' ' + (f.italic ? "1" : "0") + " \"" +
           f.faceName + '"';
}

}  // namespace

// Each block reads one drawing object through its getters into zeroed locals and writes its lines
// in the fixed field order the header lists.
void WriteDisplaySettings(const CQuarnPostView& view, std::ostream& out) {
    using platform::ShortestText;
    {
        int autoScale = 0, style = 0, mode = 0, major = 0, minor = 0;
        double minimum = 0.0, maximum = 0.0;
        view.Ruler.GetScale(autoScale, style, mode, major, minor, minimum, maximum);
        out << "settings.ruler.scale=" << autoScale << ' ' << style << ' ' << mode << ' ' << major << ' ' << minor
            << ' ' << ShortestText(minimum) << ' ' << ShortestText(maximum) << '\n';
        int left = 0, top = 0, width = 0, height = 0, frame = 0;
        LogFont font;
        ColorRef color = 0;
        view.Ruler.GetDisplay(left, top, width, height, frame, font, color);
        out << "settings.ruler.display=" << left << ' ' << top << ' ' << width << ' ' << height << ' ' << frame << ' '
            << FontText(font) << ' ' << Hex(color) << '\n';
    }
    {
        int autoScale = 0, x = 0, y = 0, length = 0, width = 0;
        double reference = 0.0;
        LogFont font;
        ColorRef color = 0;
        view.Arrows.GetScale(autoScale, x, y, length, width, reference, font, color);
        out << "settings.vector.scale=" << autoScale << ' ' << x << ' ' << y << ' ' << length << ' ' << width << ' '
            << ShortestText(reference) << ' ' << FontText(font) << ' ' << Hex(color) << '\n';
        int head = 0, style = 0, lineWidth = 0;
        // `color` is reused here: the arrow colour replaces the scale colour already written.
        view.Arrows.GetArrowStyle(head, style, lineWidth, color);
        out << "settings.vector.arrow=" << head << ' ' << style << ' ' << lineWidth << ' ' << Hex(color) << '\n';
    }
    {
        int showSymbol = 0, showId = 0, shape = 0, size = 0, background = 0, penWidth = 0, dx = 0, dy = 0;
        ColorRef foreground = 0, fill = 0, fontColor = 0;
        LogFont font;
        view.NodePainter.GetShowFlags(showSymbol, showId);
        view.NodePainter.GetSymbol(shape, size, background, penWidth, foreground, fill);
        view.NodePainter.GetIdFont(dx, dy, font, fontColor);
        out << "settings.node.view=" << showSymbol << ' ' << showId << ' ' << shape << ' ' << size << ' '
            << background << ' ' << penWidth << ' ' << Hex(foreground) << ' ' << Hex(fill) << ' ' << dx << ' '
            << dy << ' ' << FontText(font) << ' ' << Hex(fontColor) << '\n';
    }
    {
        int showEdges = 0, showId = 0, style = 0, width = 0;
        ColorRef color = 0, fontColor = 0;
        LogFont font;
        view.CellPainter.GetShowFlags(showEdges, showId);
        view.CellPainter.GetEdgeStyle(style, width, color);
        view.CellPainter.GetIdFont(font, fontColor);
        out << "settings.cell.view=" << showEdges << ' ' << showId << ' ' << style << ' ' << width << ' '
            << Hex(color) << ' ' << FontText(font) << ' ' << Hex(fontColor) << '\n';
        int lines = 0, fill = 0;
        view.CellPainter.GetContourFlags(lines, fill);
        // The cell edge style, width and colour are already written, so their variables are reused
        // for the contour line.
        view.CellPainter.GetContourLineStyle(style, width, color);
        out << "settings.contour.view=" << lines << ' ' << fill << ' ' << style << ' ' << width << ' '
            << Hex(color) << '\n';
    }
}

}  // namespace quarn::post
