#include "platform/gui/CommonDialogs.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/dcbuffer.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/fontpicker.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "platform/PathNames.h"
#include "platform/SaveName.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHarness.h"

namespace quarn::gui {

namespace {

// The toolkit's own file chooser calls, found at run time (its headers are not part of the
// build). wx gives the chooser its folder as text, tidied as text (a part before ".." taken
// away with it, though it may be a link) and converted by the locale (a name that is no text
// lost), and it takes the chosen file back as UTF-8 text; a file is named by bytes, so both
// go to the chooser and come from it as the bytes they are.
struct ToolkitChooser {
    using SetFolder = int (*)(void*, const char*);
    using Chosen = char* (*)(void*);
    using Release = void (*)(void*);
    SetFolder setFolder = reinterpret_cast<SetFolder>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_folder"));
    Chosen chosen = reinterpret_cast<Chosen>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filename"));
    Release release = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "g_free"));
    bool Usable() const { return setFolder && chosen && release; }
};

// The toolkit's file dialog; false on Cancel, else the path and the filter left chosen.
bool ShowFileDialog(wxWindow* parent, const FileRequest& request, std::string& path, int& filterIndex) {
    long style = request.save ? wxFD_SAVE : wxFD_OPEN;
    if (request.promptOverwrite)
        style |= wxFD_OVERWRITE_PROMPT;
    // The folder the request names, as the system finds it; where it names none, the
    // toolkit's choice.
    const std::string folder = request.folder.empty() ? std::string() : quarn::platform::ResolvedFolder(request.folder);
    wxFileDialog dialog(parent,
                        request.title.empty() ? wxString(wxFileSelectorPromptStr)
                                              : wxString::FromUTF8(request.title),
                        wxString::FromUTF8(folder), wxString::FromUTF8(request.defaultFile),
                        wxString::FromUTF8(request.filter), style);
    static const ToolkitChooser chooser;
    void* const widget = dialog.GetHandle();
    const bool bytes = chooser.Usable() && widget;
    if (bytes && !folder.empty())
        chooser.setFolder(widget, folder.c_str());
    if (dialog.ShowModal() != wxID_OK)
        return false;
    if (bytes) {
        char* const chosen = chooser.chosen(widget);
        path = chosen ? chosen : "";
        if (chosen)
            chooser.release(chosen);
    } else {
        path = dialog.GetPath().utf8_string();
    }
    filterIndex = dialog.GetFilterIndex();
    return true;
}

// A path's folder and its last part, split at its last separator as bytes.
void SplitAtLastSeparator(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool AskFileName(wxWindow* parent, const FileRequest& request, std::string& path, int* filterIndex) {
    if (filterIndex) *filterIndex = -1;
    FileRequest shown = request;
    int index = -1;  // the filter of the last answer
    const auto ask = [&]() -> std::optional<quarn::platform::SaveAnswer> {
        std::string typed;
        index = -1;
        TestHarness* harness = TestHarness::Active();
        if (harness) {
            harness->LogDialog((request.save ? "save\t" : "open\t") + request.filter);
            if (!harness->NextChoice("file", typed))
                return std::nullopt;
        }
        if ((!harness || typed == TestHarness::kToolkitFileDialog) && !ShowFileDialog(parent, shown, typed, index))
            return std::nullopt;
        if (typed.empty())
            return std::nullopt;
        // Shown again, the dialog starts from the name as typed.
        SplitAtLastSeparator(typed, shown.folder, shown.defaultFile);
        return quarn::platform::SaveAnswer{typed, index};
    };
    // The file a save writes; only where the caller asks for endings at all.
    const auto complete = [&request](const quarn::platform::SaveAnswer& answer) {
        if (request.defaultExtension.empty())
            return answer.path;
        if (request.save)
            return quarn::platform::SavedFileName(
                answer, {request.filter, request.defaultExtension, {}, request.endingCaseMatters});
        return quarn::platform::WithEnding(
            answer.path, quarn::platform::SaveEnding(request.filter, answer.filterIndex, request.defaultExtension));
    };
    // The toolkit asked about the name as typed; the name with its ending is asked about here.
    const auto replace = [&](const std::string& question) {
        return !request.save || !request.promptOverwrite ||
               AskReplace(parent, question, request.title.empty() ? kReplaceCaption : request.title);
    };
    const std::optional<std::string> chosen =
        request.save && request.saveQuestion
            ? quarn::platform::AskSaveName(ask, complete, request.saveQuestion,
                                           [&](const std::string& question) {
                                               return AskReplace(parent, question,
                                                                 request.title.empty() ? kReplaceCaption : request.title);
                                           })
            : quarn::platform::AskSaveName(ask, complete, replace);
    if (!chosen)
        return false;
    path = *chosen;
    if (filterIndex) *filterIndex = index;
    return true;
}

bool AskReplace(wxWindow* parent, const std::string& question, const std::string& caption) {
    return MessageBox(parent, question, caption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxYES;
}

namespace {

// "RRGGBB" as 0x00BBGGRR; false unless it is six hexadecimal digits.
bool ParseColour(const std::string& text, std::uint32_t& colour) {
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(text.c_str(), &end, 16);
    if (text.size() != 6 || *end != '\0' || text[0] == '-' || text[0] == '+')
        return false;
    colour = std::uint32_t((rgb >> 16) & 0xff) | std::uint32_t(rgb & 0xff00) |
             std::uint32_t((rgb & 0xff) << 16);
    return true;
}

// The font chooser: GTK's own font dialog has no colour and no effects, so this one puts the
// toolkit's font picker beside the effects, a colour button and a sample in the choice.
class FontChooserDialog : public wxDialog {
public:
    // Ids of the system's font dialog template: the face list, the effects, the colour and
    // the sample.
    static constexpr int kIdFace = 1136;
    static constexpr int kIdStrikeout = 1040;
    static constexpr int kIdUnderline = 1041;
    static constexpr int kIdColour = 1139;
    static constexpr int kIdSample = 1092;

    FontChooserDialog(wxWindow* parent, std::uint32_t colour)
        : wxDialog(parent, wxID_ANY, "Font"), m_colour(colour) {
        PrepareDialog(this);
        auto* body = new wxBoxSizer(wxVERTICAL);
        m_picker = new wxFontPickerCtrl(this, kIdFace, *wxNORMAL_FONT, wxDefaultPosition,
                                        wxDefaultSize, wxFNTP_FONTDESC_AS_LABEL);
        body->Add(m_picker, 0, wxEXPAND);

        auto* row = new wxBoxSizer(wxHORIZONTAL);
        wxStaticBoxSizer* effects = GroupBox(this, "Effects");
        m_strikeout = new wxCheckBox(effects->GetStaticBox(), kIdStrikeout, "Stri&keout");
        m_underline = new wxCheckBox(effects->GetStaticBox(), kIdUnderline, "&Underline");
        effects->Add(m_strikeout, 0, wxALL, kGap / 2);
        effects->Add(m_underline, 0, wxALL, kGap / 2);
        effects->Add(Button(effects->GetStaticBox(), kIdColour, "Color..."), 0, wxALL, kGap / 2);
        row->Add(effects, 0, wxEXPAND | wxRIGHT, kGap);

        wxStaticBoxSizer* sample = GroupBox(this, "Sample");
        m_sample = new wxWindow(sample->GetStaticBox(), kIdSample, wxDefaultPosition,
                                FromDIP(wxSize(200, 64)));
        m_sample->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_sample->Bind(wxEVT_PAINT, &FontChooserDialog::OnPaintSample, this);
        sample->Add(m_sample, 1, wxEXPAND | wxALL, kGap / 2);
        row->Add(sample, 1, wxEXPAND);
        body->Add(row, 1, wxEXPAND | wxTOP, kGap);

        m_picker->Bind(wxEVT_FONTPICKER_CHANGED, [this](wxFontPickerEvent&) { m_sample->Refresh(); });
        m_strikeout->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_sample->Refresh(); });
        m_underline->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_sample->Refresh(); });
        Bind(wxEVT_BUTTON, &FontChooserDialog::OnColour, this, kIdColour);
        FinishDialog(this, body, ButtonRow(this));
    }

    // The font with the effects of the check boxes.
    wxFont ChosenFont() const {
        wxFont font = m_picker->GetSelectedFont();
        if (!font.IsOk())
            return font;
        font.SetUnderlined(m_underline->GetValue());
        font.SetStrikethrough(m_strikeout->GetValue());
        return font;
    }

    bool Choice(FontChoice& chosen) const {
        const wxFont font = ChosenFont();
        if (!font.IsOk() || font.GetFaceName().empty() || font.GetPointSize() <= 0)
            return false;
        chosen.face = font.GetFaceName().utf8_string();
        chosen.pointSize = font.GetPointSize();
        chosen.bold = font.GetWeight() >= wxFONTWEIGHT_BOLD;
        chosen.italic = font.GetStyle() != wxFONTSTYLE_NORMAL;
        chosen.underlined = font.GetUnderlined();
        chosen.struckThrough = font.GetStrikethrough();
        chosen.colour = m_colour;
        return true;
    }

private:
    void OnColour(wxCommandEvent&) {
        std::uint32_t colour = m_colour;
        if (AskColour(this, m_colour, colour)) {
            m_colour = colour;
            m_sample->Refresh();
        }
    }

    void OnPaintSample(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(m_sample);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const wxFont font = ChosenFont();
        if (!font.IsOk())
            return;
        dc.SetFont(font);
        dc.SetTextForeground(wxColour(m_colour & 0xff, (m_colour >> 8) & 0xff, (m_colour >> 16) & 0xff));
        const wxString text = "AaBbYyZz";
        const wxSize extent = dc.GetTextExtent(text);
        const wxSize area = m_sample->GetClientSize();
        dc.DrawText(text, (area.x - extent.x) / 2, (area.y - extent.y) / 2);
    }

    wxFontPickerCtrl* m_picker = nullptr;
    wxCheckBox* m_strikeout = nullptr;
    wxCheckBox* m_underline = nullptr;
    wxWindow* m_sample = nullptr;
    std::uint32_t m_colour;
};

}  // namespace

bool AskFont(wxWindow* parent, std::uint32_t initialColour, FontChoice& chosen) {
    if (TestHarness* harness = TestHarness::Active()) {
        harness->LogDialog("font");
        std::string text;
        if (!harness->NextChoice("font", text))
            return false;
        // FACE,POINTS,RRGGBB[,EFFECTS]: b bold, i italic, u underline, s strike-out.
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t comma = text.find(',', start);
            fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        if (fields.size() != 3 && fields.size() != 4)
            return false;
        FontChoice answer;
        answer.face = fields[0];
        answer.pointSize = std::atoi(fields[1].c_str());
        if (answer.face.empty() || answer.pointSize <= 0 || !ParseColour(fields[2], answer.colour))
            return false;
        if (fields.size() == 4) {
            if (fields[3].find_first_not_of("bius") != std::string::npos)
                return false;
            answer.bold = fields[3].find('b') != std::string::npos;
            answer.italic = fields[3].find('i') != std::string::npos;
            answer.underlined = fields[3].find('u') != std::string::npos;
            answer.struckThrough = fields[3].find('s') != std::string::npos;
        }
        chosen = answer;
        return true;
    }
    FontChooserDialog dialog(parent, initialColour);
    if (dialog.ShowModal() != kIdOk)
        return false;
    return dialog.Choice(chosen);
}

bool AskColour(wxWindow* parent, std::uint32_t initial, std::uint32_t& chosen) {
    if (TestHarness* harness = TestHarness::Active()) {
        harness->LogDialog("colour");
        std::string text;
        if (!harness->NextChoice("colour", text) || text.size() != 6)
            return false;
        const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
        chosen = std::uint32_t((rgb >> 16) & 0xff) | std::uint32_t(rgb & 0xff00) |
                 std::uint32_t((rgb & 0xff) << 16);
        return true;
    }
    wxColourData data;
    data.SetColour(wxColour(initial & 0xff, (initial >> 8) & 0xff, (initial >> 16) & 0xff));
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxColour c = dialog.GetColourData().GetColour();
    chosen = std::uint32_t(c.Red()) | std::uint32_t(c.Green()) << 8 | std::uint32_t(c.Blue()) << 16;
    return true;
}

}  // namespace quarn::gui
