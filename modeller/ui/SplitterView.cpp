#include "modeller/ui/SplitterView.h"

#include <algorithm>
#include <ostream>

#include <wx/sizer.h>
#include <wx/splitter.h>

#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/BriselView.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/core/FrameCommands.h"
#include "modeller/ui/core/FrameLayout.h"
#include "modeller/ui/QuarnTreeView.h"
#include "platform/NumberText.h"

using namespace brisel::model;

wxBEGIN_EVENT_TABLE(CSplitterView, quarn::gui::DocumentWindow)
    QUARN_EVT_COMMAND(brisel::ID_TEXT_WINDOW, CSplitterView::OnTextWindow)
    QUARN_EVT_COMMAND_UI(brisel::ID_TEXT_WINDOW, CSplitterView::OnUpdateTextWindow)
    EVT_SIZE(CSplitterView::OnSize)
wxEND_EVENT_TABLE()

CSplitterView::CSplitterView(wxWindow* parent, wxDocument* document, wxView* view)
    : quarn::gui::DocumentWindow(parent, document, view) {}

CSplitterView* CSplitterView::Of(const wxWindow* window) {
    for (const wxWindow* w = window; w; w = w->GetParent())
        if (const auto* project = dynamic_cast<const CSplitterView*>(w))
            return const_cast<CSplitterView*>(project);
    return nullptr;
}

BriselDocument* CSplitterView::GetBriselDocument() const {
    return dynamic_cast<BriselDocument*>(GetDocument());
}

void CSplitterView::OnDocumentUpdate() {
    if (m_pTreeView)
        m_pTreeView->Refresh();
    if (m_pDrawingView)
        m_pDrawingView->OnUpdate();
    if (m_pPromptPane)
        m_pPromptPane->Refresh();
}

bool CSplitterView::OnCreateClient() {
    constexpr long style = wxSP_3D | wxSP_LIVE_UPDATE;
    m_wndSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    m_pTreeView = new CQuarnTreeView(m_wndSplitter);
    m_wndSplitter2 =
        new wxSplitterWindow(m_wndSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    m_pDrawingView = new CDisplacementview(m_wndSplitter2);
    m_pPromptPane = new CBriselView(m_wndSplitter2);
    // Panes may be squeezed to nothing, as the text-window switch does to the prompt.
    m_wndSplitter->SetMinimumPaneSize(0);
    m_wndSplitter2->SetMinimumPaneSize(0);
    m_wndSplitter->SplitVertically(m_pTreeView, m_wndSplitter2);
    m_wndSplitter2->SplitHorizontally(m_pDrawingView, m_pPromptPane);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wndSplitter, 1, wxEXPAND);
    SetSizer(sizer);
    SetActivePane(m_pDrawingView);
    // Only a user's drag of a bar sends "changing"; "changed" also follows the splitter's own
    // move of a bar that a shrinking window would leave outside it (a maximised window
    // restored), which must not freeze the layout.
    for (wxSplitterWindow* splitter : {m_wndSplitter, m_wndSplitter2}) {
        splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, &CSplitterView::OnSashDragged, this);
        splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &CSplitterView::OnSashMoved, this);
    }
    return true;
}

void CSplitterView::OnActivated() {
    // While the window is inserted the toolkit hands the focus to its first pane, the tree;
    // a new window starts with the drawing view active all the same.
    if (!m_bActivated) {
        m_bActivated = true;
        SetActivePane(m_pDrawingView);
    }
    quarn::gui::DocumentWindow::OnActivated();
}

void CSplitterView::ActivateFrame() {
    // Project windows fill the frame's client area already; activating selects the pane.
    m_pDrawingView->SetFocus();
}

bool CSplitterView::IsPane(wxWindow* window) const {
    return window == m_pTreeView || window == m_pDrawingView || window == m_pPromptPane;
}

void CSplitterView::OnSize(wxSizeEvent& event) {
    event.Skip();
    const wxSize client = GetClientSize();
    if (m_bUserLayout || client.x <= 0 || client.y <= 0 || !m_wndSplitter)
        return;
    // A window is made before it has its final size (a window manager maximises the frame
    // some time after it shows), so the panes take their shares of every size the window
    // gets until the user moves a bar: the tree a quarter of the width, the drawing view
    // the height the text-window switch gives it.
    Layout();
    m_wndSplitter->SetSashPosition(brisel::TreeColumnWidth(client.x));
    SetDrawingHeight(m_bTextWindow ? brisel::DrawingHeightWithPrompt(client.y)
                                   : brisel::kDrawingHeightWithoutPrompt);
}

void CSplitterView::OnSashDragged(wxSplitterEvent& event) {
    event.Skip();
    m_bSashDragged = true;
}

void CSplitterView::OnSashMoved(wxSplitterEvent& event) {
    event.Skip();
    if (m_bSashDragged)
        m_bUserLayout = true;
    m_bSashDragged = false;
}

void CSplitterView::SetDrawingHeight(int wanted) {
    const int column = GetClientSize().y;
    const brisel::RowSplit split =
        brisel::SplitColumn(column, wanted, m_wndSplitter2->GetSashSize());
    if (split.lower == 0) {
        if (m_wndSplitter2->IsSplit())
            m_wndSplitter2->Unsplit(m_pPromptPane);
        return;
    }
    if (m_wndSplitter2->IsSplit())
        m_wndSplitter2->SetSashPosition(split.upper);
    else
        m_wndSplitter2->SplitHorizontally(m_pDrawingView, m_pPromptPane, split.upper);
}

void CSplitterView::RedrawPanes() {
    m_pTreeView->Refresh();
    m_pDrawingView->Refresh(false);
    m_pPromptPane->Refresh();
}

void CSplitterView::OnTextWindow(wxCommandEvent&) {
    const brisel::TextWindowStep step =
        brisel::ToggleTextWindow(m_bTextWindow, GetClientSize().y);
    SetDrawingHeight(step.drawingHeight);
    m_pDrawingView->Refresh(false);
    m_pDrawingView->Update();
    if (step.textWindow == 1)
        m_pPromptPane->Show();
    m_pPromptPane->Update();
    m_bTextWindow = step.textWindow;
    RedrawPanes();
}

void CSplitterView::OnUpdateTextWindow(wxUpdateUIEvent& event) {
    event.Enable(true);
    event.Check(m_bTextWindow != 0);
}

void CSplitterView::WriteState(std::ostream& out) const {
    const wxSize client = GetClientSize();
    out << "project.client=" << client.x << ' ' << client.y << '\n';
    out << "project.sash=" << m_wndSplitter2->GetSashSize() << '\n';
    out << "textwindow=" << m_bTextWindow << '\n';
    out << "tree.width=" << m_pTreeView->GetSize().x << '\n';
    out << "drawing.height=" << m_pDrawingView->GetSize().y << '\n';
    out << "prompt.shown=" << (m_wndSplitter2->IsSplit() && m_pPromptPane->IsShown()) << '\n';
    out << "prompt.height=" << (m_pPromptPane->IsShown() ? m_pPromptPane->GetSize().y : 0)
        << '\n';
    const wxWindow* active = GetActivePane();
    out << "activepane="
        << (active == m_pTreeView      ? "tree"
            : active == m_pDrawingView ? "drawing"
            : active == m_pPromptPane  ? "prompt"
                                       : "none")
        << '\n';
    if (const BriselDocument* doc = GetBriselDocument()) {
        out << "doc.title=" << doc->GetUserReadableName().utf8_string() << '\n';
        out << "doc.command=" << doc->m_nCommand << ' ' << doc->m_nStep << ' '
            << doc->m_nSubCommand << '\n';
        out << "doc.model=" << doc->GetEntityCount() << ' ' << doc->GetBoundaryCount() << ' '
            << doc->GetDomain().GetNodes().size() << ' ' << doc->GetDomain().GetCellCount()
            << '\n';
        ColorRef background, line, rubberBand;
        doc->GetColors(background, line, rubberBand);
        out << "doc.colors=" << background << ' ' << line << ' ' << rubberBand << '\n';
        out << "doc.coefficients=" << quarn::platform::ShortestText(doc->m_dAlpha) << ' '
            << quarn::platform::ShortestText(doc->m_dBeta) << '\n';
        out << "doc.modified=" << doc->IsModified() << '\n';
        out << "doc.pipeline=" << doc->m_nPipelineMode << '\n';
        // The window's copy of the material library, names in order.
        out << "doc.materials=";
        for (std::size_t i = 0; i < doc->GetMaterials().size(); ++i)
            out << (i > 0 ? "\t" : "") << doc->GetMaterials()[i].GetName();
        out << '\n';
    }
    const wxPoint drawing = m_pDrawingView->GetScreenPosition();
    const wxPoint frame = wxGetTopLevelParent(const_cast<CSplitterView*>(this))->GetScreenPosition();
    out << "drawing.origin=" << drawing.x - frame.x << ' ' << drawing.y - frame.y << '\n';
    m_pDrawingView->WriteState(out);
    std::string prompt = m_pPromptPane->PromptText();
    std::replace(prompt.begin(), prompt.end(), '\n', '|');
    out << "prompt.text=" << prompt << '\n';
    m_pTreeView->WriteState(out);
}
