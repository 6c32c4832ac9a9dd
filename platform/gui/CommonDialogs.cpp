#include "platform/gui/CommonDialogs.h"

#include <cstdlib>

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>

#include "platform/gui/TestHarness.h"

namespace quarn::gui {

bool AskFileName(wxWindow* parent, const FileRequest& request, std::string& path) {
    if (TestHarness* harness = TestHarness::Active()) {
        harness->LogDialog((request.save ? "save\t" : "open\t") + request.filter);
        if (!harness->NextChoice("file", path))
            return false;
    } else {
        long style = request.save ? wxFD_SAVE : wxFD_OPEN;
        if (request.promptOverwrite)
            style |= wxFD_OVERWRITE_PROMPT;
        wxFileDialog dialog(parent,
                            request.title.empty() ? wxString(wxFileSelectorPromptStr)
                                                  : wxString::FromUTF8(request.title),
                            wxString::FromUTF8(request.folder),
                            wxString::FromUTF8(request.defaultFile),
                            wxString::FromUTF8(request.filter), style);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = dialog.GetPath().utf8_string();
    }
    // A name typed without an ending gets the default one, as the system's dialog does.
    if (!request.defaultExtension.empty() && !path.empty()) {
        wxFileName name(wxString::FromUTF8(path));
        if (!name.HasExt()) {
            name.SetExt(wxString::FromUTF8(request.defaultExtension));
            path = name.GetFullPath().utf8_string();
        }
    }
    return !path.empty();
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

}  // namespace

bool AskFont(wxWindow* parent, std::uint32_t initialColour, FontChoice& chosen) {
    if (TestHarness* harness = TestHarness::Active()) {
        harness->LogDialog("font");
        std::string text;
        if (!harness->NextChoice("font", text))
            return false;
        const auto first = text.find(','), last = text.rfind(',');
        if (first == std::string::npos || first == last)
            return false;
        FontChoice answer;
        answer.face = text.substr(0, first);
        answer.pointSize = std::atoi(text.substr(first + 1, last - first - 1).c_str());
        if (answer.face.empty() || answer.pointSize <= 0 ||
            !ParseColour(text.substr(last + 1), answer.colour))
            return false;
        chosen = answer;
        return true;
    }
    wxFontData data;
    data.EnableEffects(true);
    data.SetColour(wxColour(initialColour & 0xff, (initialColour >> 8) & 0xff,
                            (initialColour >> 16) & 0xff));
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxFont font = dialog.GetFontData().GetChosenFont();
    if (!font.IsOk())
        return false;
    const wxColour c = dialog.GetFontData().GetColour();
    chosen.face = font.GetFaceName().utf8_string();
    chosen.pointSize = font.GetPointSize();
    chosen.bold = font.GetWeight() >= wxFONTWEIGHT_BOLD;
    chosen.italic = font.GetStyle() != wxFONTSTYLE_NORMAL;
    chosen.underlined = font.GetUnderlined();
    chosen.struckThrough = font.GetStrikethrough();
    chosen.colour = c.IsOk() ? std::uint32_t(c.Red()) | std::uint32_t(c.Green()) << 8 |
                                   std::uint32_t(c.Blue()) << 16
                             : initialColour;
    return true;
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
