// The drawing view's view commands: the pan and zoom modes, zooming in and out, the view a
// new window starts with, the display colours, the font of the node numbers, leaving a
// command, and the pointer shape of each mouse mode.
#include <cstdint>
#include <memory>
#include <ostream>

#include <wx/cursor.h>

#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/ViewControl.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/CommonDialogs.h"

using namespace brisel;

namespace {

// Each of these ten ids gets the same pair of lambdas in BindViewCommands; an id added here also
// needs a case in OnViewCommand, or its menu item does nothing.
constexpr int kViewCommands[] = {ID_TRANSLATE,        ID_ZOOM_REGION,  ID_ZOOM_IN,  ID_ZOOM_OUT,
                                 ID_RESTORE_VIEW,     ID_BACKGROUND_COLOR, ID_LINE_COLOR,
                                 ID_RUBBER_BAND_COLOR, ID_FONT,        ID_VIEW_EXIT};

// Maps a view cursor to a wx stock cursor; Default gives wxCURSOR_NONE, which OnSetCursor never
// passes on because it skips Default first.
wxStockCursor StockCursor(ViewCursor cursor) {
    switch (cursor) {
    case ViewCursor::Cross:
        return wxCURSOR_CROSS;
    case ViewCursor::Hand:
        return wxCURSOR_HAND;
    case ViewCursor::Magnifier:
        return wxCURSOR_MAGNIFIER;
    case ViewCursor::Move:
        return wxCURSOR_SIZING;
    case ViewCursor::Arrow:
        return wxCURSOR_ARROW;
    case ViewCursor::Default:
        break;
    }
    return wxCURSOR_NONE;
}

}  // namespace

// The lambdas capture the command id. The update enables an item only with a document present,
// while the check state comes from ViewControlCommandState either way.
void CDisplacementview::BindViewCommands() {
    for (int command : kViewCommands) {
        Bind(wxEVT_MENU, [this, command](wxCommandEvent&) { OnViewCommand(command); },
             quarn::gui::WxId(command));
        Bind(wxEVT_UPDATE_UI,
             [this, command](wxUpdateUIEvent& event) {
                 const CommandState state = ViewControlCommandState(command, *this);
                 event.Enable(m_pDoc && state.enabled);
                 event.Check(state.checked);
             },
             quarn::gui::WxId(command));
    }
    Bind(wxEVT_SET_CURSOR, &CDisplacementview::OnSetCursor, this);
}

void CDisplacementview::OnViewCommand(int command) {
    if (!m_pDoc)
        return;
    std::uint32_t colour = 0;
    switch (command) {
    // Entering pan or zoom-rectangle mode first cancels any command in progress, then switches the
    // mouse mode.
    case ID_TRANSLATE:
        CancelCommand();
        m_nMouseMode = MouseModes::kPan;
        break;
    case ID_ZOOM_REGION:
        CancelCommand();
        m_nMouseMode = MouseModes::kZoomRectangle;
        break;
    // The scale doubles or halves, so 1.0 becomes 2.0 on zoom in and 0.5 on zoom out; the view
    // repaints only when ZoomAboutCentre reports a change.
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
        // At the bounds of the scale the view stays as it is.
        if (ZoomAboutCentre(m_dScale * (command == ID_ZOOM_IN ? 2.0 : 0.5)))
            Repaint();
        break;
    // The size is reapplied only if the GL context could be made current, but the view is
    // repainted either way.
    case ID_RESTORE_VIEW:
        RestoreView();
        if (MakeCurrent())
            ApplySize();
        Repaint();
        break;
    case ID_BACKGROUND_COLOR:
    case ID_LINE_COLOR:
    case ID_RUBBER_BAND_COLOR:
        // A cancelled picker returns before any repaint. The chosen colour is set on the document,
        // not on the view.
        if (!quarn::gui::AskColour(this, 0, colour))
            return;
        if (command == ID_BACKGROUND_COLOR)
            m_pDoc->SetBackgroundColor(colour);
        else if (command == ID_LINE_COLOR)
            m_pDoc->SetLineColor(colour);
        else
            m_pDoc->SetRubberBandColor(colour);
        Repaint();
        break;
    case ID_FONT:
        OnChooseFont();
        break;
    // Leaves the current command through the document, then repaints to drop what it drew.
    case ID_VIEW_EXIT:
        ExitCommand(*m_pDoc);
        Repaint();
        break;
    default:
        break;
    }
}

void CDisplacementview::OnChooseFont() {
    quarn::gui::FontChoice choice;
    // The current font colour is offered as the starting choice; cancelling leaves both the font
    // and the colour unchanged.
    if (!quarn::gui::AskFont(this, std::uint32_t(m_crFont), choice))
        return;
    // The choice becomes a wxFontInfo that replaces the font the view owns.
    wxFontInfo info(choice.pointSize);
    info.FaceName(wxString::FromUTF8(choice.face))
        .Bold(choice.bold)
        .Italic(choice.italic)
        .Underlined(choice.underlined)
        .Strikethrough(choice.struckThrough);
    m_pLogFont = std::make_unique<wxFont>(info);
    m_crFont = choice.colour;
    // The node numbers are drawn from glyph lists of the font: they go with it.
    if (MakeCurrent())
        CreateFontLists();
    Repaint();
}

// For the Default cursor, Skip lets wx show its usual pointer and m_nShownCursor keeps its
// previous value; otherwise the cursor is set and recorded.
void CDisplacementview::OnSetCursor(wxSetCursorEvent& event) {
    const ViewCursor cursor = CursorForMouseMode(m_nMouseMode);
    if (cursor == ViewCursor::Default) {
        event.Skip();
        return;
    }
    event.SetCursor(wxCursor(StockCursor(cursor)));
    m_nShownCursor = int(cursor);
}

void CDisplacementview::WriteViewState(std::ostream& out) const {
    out << "view.mousemode=" << m_nMouseMode << '\n';
    out << "view.cursor=" << m_nShownCursor << '\n';
    // The face name is empty until a font has been chosen.
    out << "view.font=" << m_crFont << ' '
        << (m_pLogFont ? m_pLogFont->GetFaceName().utf8_string() : std::string()) << '\n';
}
