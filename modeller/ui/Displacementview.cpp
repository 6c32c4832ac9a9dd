/*
 * Draws the document's model in an OpenGL canvas and carries the view commands that act on that
 * drawing. The rendering context is made lazily, the first time a paint or resize finds the window
 * on screen. At that point the context is given depth testing, a projection and a block of 256
 * glyph display lists. OnSize records the client size and sets a pixel-for-unit orthographic
 * frame. OnDraw runs the shared drawing pass into the back buffer, can capture the frame into
 * m_bitmap, swaps buffers and repaints the prompt pane. Printing, preview, "Save Image" and the
 * harness's file output all draw through that captured bitmap.
 */
#include "modeller/ui/Displacementview.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include <GL/gl.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/strconv.h>

#include "modeller/ui/core/BitmapFile.h"
#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/BriselView.h"
#include "platform/gui/CommandId.h"
#include "modeller/ui/core/CommandIds.h"
#include "platform/gui/CommonDialogs.h"
#include "modeller/ui/core/DrawingPass.h"
#include "modeller/ui/core/ModelCommands.h"
#include "modeller/ui/GLRenderer.h"
#include "modeller/ui/MaterialCommands.h"
#include "modeller/ui/MeshCoefficientDlg.h"
#include "platform/gui/MessageBox.h"
#include "modeller/ui/PanePrintout.h"
#include "modeller/ui/SmallDialogCommands.h"
#include "modeller/ui/SplitterView.h"
#include "modeller/ui/UnsavedWork.h"
#include "modeller/ui/core/ViewCommands.h"

using namespace brisel;

// Only the print, image, project, zoom, line, meshing and cell commands are routed here, and all
// of their menu states come from OnUpdateCommand. The other commands and the mouse and keys are
// bound at run time by the Bind functions the constructor calls.
wxBEGIN_EVENT_TABLE(CDisplacementview, wxGLCanvas)
    EVT_PAINT(CDisplacementview::OnPaint)
    EVT_SIZE(CDisplacementview::OnSize)
    EVT_ERASE_BACKGROUND(CDisplacementview::OnEraseBackground)
    QUARN_EVT_COMMAND(ID_FILE_PRINT, CDisplacementview::OnFilePrint)
    QUARN_EVT_COMMAND(ID_PRINT_IMAGE, CDisplacementview::OnFilePrint)
    QUARN_EVT_COMMAND(ID_FILE_PRINT_PREVIEW, CDisplacementview::OnFilePrintPreview)
    QUARN_EVT_COMMAND(ID_PREVIEW_IMAGE, CDisplacementview::OnPreviewImage)
    QUARN_EVT_COMMAND(ID_SAVE_IMAGE, CDisplacementview::OnSaveImage)
    QUARN_EVT_COMMAND(ID_SAVE_PROJECT, CDisplacementview::OnSaveProject)
    QUARN_EVT_COMMAND(ID_ZOOM_ALL, CDisplacementview::OnZoomAll)
    QUARN_EVT_COMMAND(ID_DRAW_LINE, CDisplacementview::OnDrawLine)
    QUARN_EVT_COMMAND(ID_DISCRETE_DOMAIN, CDisplacementview::OnDiscreteDomain)
    QUARN_EVT_COMMAND(ID_BACKGROUND_CELLS, CDisplacementview::OnBackgroundCells)
    QUARN_EVT_COMMAND_UI(ID_FILE_PRINT, CDisplacementview::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_PRINT_IMAGE, CDisplacementview::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_FILE_PRINT_PREVIEW, CDisplacementview::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_PREVIEW_IMAGE, CDisplacementview::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_SAVE_IMAGE, CDisplacementview::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_SAVE_PROJECT, CDisplacementview::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_ZOOM_ALL, CDisplacementview::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_DRAW_LINE, CDisplacementview::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_DISCRETE_DOMAIN, CDisplacementview::OnUpdateCommand)
    QUARN_EVT_COMMAND_UI(ID_BACKGROUND_CELLS, CDisplacementview::OnUpdateCommand)
wxEND_EVENT_TABLE()

namespace {

// Holds one display list for each 8-bit character code. CreateFontLists allocates and deletes
// exactly this many in one block, so that list base + code is valid for every byte value.
constexpr int kGlyphCount = 256;
constexpr int kPrintPpi = 200;  // the harness's printer: US letter at 200 pixels per inch
// US letter in pixels at kPrintPpi: 1700 / 200 gives 8.5 inches wide and 2200 / 200 gives 11
// inches high.
const wxSize kPrintPage(1700, 2200);

// Exists so the base-class constructor can take the attributes as a value. Whether the preferred
// format was found is dropped here, and the constructor asks again.
wxGLAttributes PixelFormat() {
    wxGLAttributes attributes;
    CDisplacementview::bSetupPixelFormat(attributes);
    return attributes;
}

}  // namespace

// Tries depth buffers of 32, 24 and 16 bits in that order, each with at least 8 bits per colour
// channel, and keeps the first one the display supports. If none is supported, the attributes fall
// back to plain double-buffered RGBA with no depth request, and the result is false.
bool CDisplacementview::bSetupPixelFormat(wxGLAttributes& attributes) {
    // The display offers what it has nearest to 32 depth bits.
    for (int depth : {32, 24, 16}) {
        // Reset clears the previous attempt; without it the next request would be appended after
        // the earlier EndList.
        attributes.Reset();
        attributes.PlatformDefaults().RGBA().MinRGBA(8, 8, 8, 0).DoubleBuffer().Depth(depth)
            .EndList();
        if (wxGLCanvas::IsDisplaySupported(attributes))
            return true;
    }
    attributes.Reset();
    attributes.PlatformDefaults().RGBA().DoubleBuffer().EndList();
    return false;
}

CDisplacementview::CDisplacementview(wxWindow* parent)
    : wxGLCanvas(parent, PixelFormat(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
    // The background is left to the paint handler instead of being erased by the system first;
    // OnEraseBackground is empty for the same reason.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxGLAttributes attributes;
    // A second call, made only to learn whether the preferred format was met. When it was not,
    // m_bContextFailed stops MakeCurrent from ever making a context, so nothing is drawn.
    if (!bSetupPixelFormat(attributes)) {
        quarn::gui::MessageBox(this,
                               "ChoosePixelFormat failed in function "
                               "CDisplacementview::bSetupPixelFormat()",
                               "", wxOK);
        m_bContextFailed = true;
    }
    // A 12-pixel-high font; CreateFontLists turns it into the glyph lists once a context exists.
    m_pLogFont = std::make_unique<wxFont>(
        wxFontInfo(wxSize(0, 12)).FaceName("Arial").Weight(wxFONTWEIGHT_NORMAL));
    // Without an enclosing project window, m_pDoc stays null. The command handlers then return at
    // once and OnUpdateCommand disables their menu items.
    if (CSplitterView* project = CSplitterView::Of(parent))
        m_pDoc = project->GetBriselDocument();
    BindMeshCoefficientCommand(*this);
    BindLaunchCommands();
    BindMaterialCommands(*this);
    BindSmallDialogCommands(*this);
    BindModellingCommands();
    BindViewCommands();
    BindExportCommands();
    BindInputHandlers();
}

// The glyph lists go with the rendering context.
CDisplacementview::~CDisplacementview() = default;

// Example: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
void CDisplacementview::SplitColor(unsigned long color, int& red, int& green, int& blue) {
    red = int(color & 0xff);
    green = int((color >> 8) & 0xff);
    blue = int((color >> 16) & 0xff);
}

bool CDisplacementview::MakeCurrent() {
    // While the window is hidden nothing is made or made current, so paints before the window is
    // shown draw nothing.
    if (!IsShownOnScreen())
        return false;
    if (!m_hRC && !m_bContextFailed) {
        // Made once the window is on the screen, as a legacy context: OpenGL 1.1 calls
        // need the compatibility profile such a context has.
        m_hRC = std::make_unique<wxGLContext>(this);
        // On failure the context is dropped and the failure is latched, so the message appears
        // once and later calls return false without retrying.
        if (!m_hRC->IsOK() || !SetCurrent(*m_hRC)) {
            m_hRC.reset();
            m_bContextFailed = true;
            quarn::gui::MessageBox(this, "SetPixelFormat failed (no OpenGL compatible video mode)",
                                   kAppTitle, wxOK);
            return false;
        }
        SetUpContext();
        return true;
    }
    // After the first call this only makes the existing context current again.
    return m_hRC && SetCurrent(*m_hRC);
}

// Runs once, just after the context is first made current, because the GL state it sets belongs to
// that context.
void CDisplacementview::SetUpContext() {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    m_fViewDepth = 4.5f;
    // A perspective of 45 degrees until the first size change sets the pixel frame.
    const wxSize size = GetClientSize();
    // A zero height would divide by zero, so the aspect ratio falls back to 1.
    const double aspect = size.y == 0 ? 1.0 : double(size.x) / size.y;
    // Half the height of the near plane: 3 × tan(22.5°) ≈ 1.243. With the near plane at 3, this
    // gives a vertical field of 45 degrees. For example, an 800 by 600 client spans about ±1.657
    // across.
    const double top = 3.0 * std::tan(22.5 * 3.14159265358979 / 180.0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-top * aspect, top * aspect, -top, top, 3.0, 7.0);
    glMatrixMode(GL_MODELVIEW);
    CreateFontLists();
    // m_nCy is above 0 when OnSize ran before the context existed. The pixel frame it could not
    // apply then replaces the frustum now.
    if (m_nCy > 0)
        ApplySize();
}

// One unit becomes one pixel, with the origin at the bottom-left and y pointing up. For an 800 by
// 600 client, (800, 600) is the top-right corner. Depths from -5 to 5 stay inside the clip volume.
void CDisplacementview::ApplySize() {
    glViewport(0, 0, m_nCx, m_nCy);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, m_nCx, 0.0, m_nCy, -5.0, 5.0);
    glMatrixMode(GL_MODELVIEW);
}

void CDisplacementview::CreateFontLists() {
    // Deletes an earlier block first, so a rebuild does not leak 256 lists.
    if (m_nFontListBase != 0) {
        glDeleteLists(m_nFontListBase, kGlyphCount);
        m_nFontListBase = 0;
    }
    const GLuint base = glGenLists(kGlyphCount);
    // When no lists can be had, m_nFontListBase stays 0. The renderer then receives 0 and
    // WriteState reports no font lists.
    if (base == 0)
        return;
    const wxFont font = m_pLogFont ? *m_pLogFont : wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT);
    wxBitmap scratch(1, 1);
    wxMemoryDC measure(scratch);
    measure.SetFont(font);
    // Character codes are the Windows Western code page's, as the file texts are.
    const wxCSConv codePage(wxFONTENCODING_CP1252);
    // Makes GL read each bitmap row padded only to the next whole byte, not to 4 bytes. This has
    // to match the rows PackGlyphRows builds.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool ok = true;
    for (int code = 0; code < kGlyphCount && ok; ++code) {
        const char byte = char(code);
        // Codes below 32 get an empty text, so their glyph has no width. They still get a list,
        // which keeps every code's list index valid.
        const wxString text = code < 32 ? wxString() : wxString(&byte, codePage, 1);
        wxCoord width = 0, height = 0, descent = 0;
        if (!text.empty())
            measure.GetTextExtent(text, &width, &height, &descent);
        std::vector<bool> ink;
        if (width > 0 && height > 0) {
            // Drawn black on white and taken as one bit a pixel.
            wxBitmap glyph(width, height, 24);
            wxMemoryDC dc(glyph);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(font);
            dc.SetTextForeground(*wxBLACK);
            dc.DrawText(text, 0, 0);
            dc.SelectObject(wxNullBitmap);
            const wxImage image = glyph.ConvertToImage();
            ink.resize(std::size_t(width) * std::size_t(height));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ink[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                        image.GetRed(x, y) < 128;
        }
        std::vector<std::uint8_t> bits = PackGlyphRows(width, height, ink);
        // An empty glyph still needs bits to point at: Mesa takes a null pointer for a
        // failed allocation.
        if (bits.empty())
            bits.push_back(0);
        glNewList(base + GLuint(code), GL_COMPILE);
        // The origin is lifted by the descent so that the baseline falls on the raster position.
        // The raster position then moves right by the glyph width, so consecutive lists lay out a
        // string.
        glBitmap(width, height, 0.0f, float(descent), float(width), 0.0f, bits.data());
        glEndList();
        // The error is checked after every glyph, and the loop stops at the first failing one.
        ok = glGetError() == GL_NO_ERROR;
    }
    // A partly built block is discarded whole, and the base stays 0, as if no lists could be had.
    if (!ok) {
        glDeleteLists(base, kGlyphCount);
        return;
    }
    m_nFontListBase = base;
}

CBriselView* CDisplacementview::FindPromptPane() const {
    const CSplitterView* project = CSplitterView::Of(this);
    return project ? project->GetPromptPane() : nullptr;
}

void CDisplacementview::RefreshPromptPane() {
    if (m_pPromptPane) {
        m_pPromptPane->Refresh();
        m_pPromptPane->Update();
    }
}

bool CDisplacementview::OnDraw(CViewBitmap* capture) {
    // The prompt pane is looked up again on each draw, so it follows whatever the splitter holds
    // at that moment.
    m_pPromptPane = FindPromptPane();
    if (!m_pPromptPane || !m_pDoc || !MakeCurrent())
        return false;
    GLRenderer renderer(m_nFontListBase);
    RunDrawingPass(renderer, *m_pDoc, *this);
    if (capture)
        capture->CaptureFromDC(wxRect(0, 0, m_rectClient.width, m_rectClient.height), m_nCy);
    SwapBuffers();
    RefreshPromptPane();
    return true;
}

void CDisplacementview::Repaint() {
    // Refresh(false) queues a paint without erasing, and Update runs it before returning.
    Refresh(false);
    Update();
}

void CDisplacementview::CancelCommand() {
    if (!m_pDoc)
        return;
    DrawingViewState::CancelCommand(*m_pDoc);
    Repaint();
}

void CDisplacementview::OnUpdate() {
    // Consumes the document's flag so that each request causes one repaint. Without Update, that
    // paint happens later, in the event loop.
    if (m_pDoc && m_pDoc->m_bRepaint) {
        Refresh(false);
        m_pDoc->m_bRepaint = false;
    }
}

void CDisplacementview::OnPaint(wxPaintEvent&) {
    // The paint DC is created even though GL does the drawing, because wxWidgets requires one in a
    // paint handler to validate the window.
    wxPaintDC dc(this);
    OnDraw();
}

void CDisplacementview::OnSize(wxSizeEvent& event) {
    // Skip lets wxGLCanvas handle the resize as well. A zero height, as when minimised, leaves the
    // stored size untouched.
    event.Skip();
    const wxSize size = GetClientSize();
    if (size.y <= 0)
        return;
    m_nCx = size.x;
    m_nCy = size.y;
    m_rectClient = wxRect(0, 0, size.x, size.y);
    // Without a current context, only the size is stored; SetUpContext applies it later.
    if (MakeCurrent())
        ApplySize();
    if (m_pDoc)
        RefitAfterResize(*m_pDoc);
    Refresh(false);
    if (m_pDoc)
        m_pDoc->UpdateAllViews();
}

void CDisplacementview::OnEraseBackground(wxEraseEvent&) {}

// True only when the draw succeeded and produced an image with rows.
bool CDisplacementview::CaptureWindow() { return OnDraw(&m_bitmap) && m_bitmap.GetHeight() > 0; }

void CDisplacementview::PrintImage(wxDC& dc, const wxSize& page, const wxSize& ppi) {
    // The target rectangle on the page comes from the client size, the page width and the
    // printer's pixels per inch. The captured image is stretched into it.
    const PageRect target =
        PrintRectangle(m_rectClient.width, m_rectClient.height, page.x, ppi.x, ppi.y);
    m_bitmap.Paint(dc, wxRect(target.left, target.top, target.Width(), target.Height()),
                   wxRect(0, 0, m_rectClient.width, m_rectClient.height));
}

PanePrintout::Hooks CDisplacementview::PrintHooks() {
    PanePrintout::Hooks hooks;
    // The printout calls prepare before drawing and finish after it, so every print works on a
    // fresh capture, and the image is freed afterwards.
    hooks.prepare = [this] { CaptureWindow(); };
    hooks.draw = [this](wxDC& dc, const wxSize& page, const wxSize& ppi) {
        PrintImage(dc, page, ppi);
    };
    hooks.finish = [this] { m_bitmap.Free(); };
    return hooks;
}

void CDisplacementview::OnFilePrint(wxCommandEvent&) { PrintPane(this, kAppTitle, PrintHooks()); }

void CDisplacementview::OnFilePrintPreview(wxCommandEvent& event) {
    // Captures first so the preview has an image; the preview's prepare hook captures again.
    CaptureWindow();
    OnPreviewImage(event);
}

void CDisplacementview::OnPreviewImage(wxCommandEvent&) {
    PreviewPane(this, kAppTitle, PrintHooks());
}

bool CDisplacementview::PrintToFile(const std::string& path) {
    const wxImage page =
        PrintPaneToBitmap(kAppTitle, PrintHooks(), kPrintPage, kPrintPpi).ConvertToImage();
    RgbImage rgb{page.GetWidth(), page.GetHeight(), {}};
    // Rows are collected bottom row first, the order BMP files store them in, with three bytes per
    // pixel in red, green, blue order.
    for (int row = page.GetHeight() - 1; row >= 0; --row)
        for (int column = 0; column < page.GetWidth(); ++column)
            rgb.rgb.insert(rgb.rgb.end(), {page.GetRed(column, row), page.GetGreen(column, row),
                                           page.GetBlue(column, row)});
    return WriteFileBytes(path, DibFileBytes(PackDib24(rgb)));
}

void CDisplacementview::OnSaveImage(wxCommandEvent&) {
    quarn::gui::FileRequest request;
    request.save = true;
    request.filter = "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*";
    request.defaultExtension = "bmp";
    request.promptOverwrite = true;
    // Beside the project, as Export .Fig; before the project has a folder that is the one
    // the program started in.
    if (m_pDoc)
        request.folder = m_pDoc->m_strProjectFolder;
    std::string path;
    if (!quarn::gui::AskFileName(this, request, path))
        return;
    // A picture that could not be taken has no reason of the system's to give.
    std::string reason;
    // The capture is taken after the file is chosen, so the image matches the view as it is at
    // that moment.
    if (!CaptureWindow() || !m_bitmap.SaveBMP(path, reason))
        quarn::gui::MessageBox(this,
                               "Unable to write the image file\n'" + path + "'" +
                                   (reason.empty() ? std::string() : " (" + reason + ")"),
                               "Save Image", wxOK | wxICON_ERROR);
}

void CDisplacementview::OnSaveProject(wxCommandEvent&) {
    if (m_pDoc)
        SaveProjectWithDialog(*m_pDoc, this);
}

bool CDisplacementview::CaptureToFile(const std::string& path) {
    return CaptureWindow() && m_bitmap.SaveBMP(path);
}

void CDisplacementview::OnZoomAll(wxCommandEvent&) {
    // Repaints only when ZoomAll reports that the view changed.
    if (m_pDoc && ZoomAll(*m_pDoc))
        Repaint();
}

void CDisplacementview::OnDrawLine(wxCommandEvent&) {
    if (!m_pDoc)
        return;
    StartLine(*m_pDoc);
    Repaint();
    RefreshPromptPane();
}

void CDisplacementview::OnDiscreteDomain(wxCommandEvent&) {
    if (!m_pDoc)
        return;
    // A result of 0 means meshing failed; the domain's message says why. The view is repainted
    // either way.
    if (m_pDoc->DiscretizeDomain() == 0)
        quarn::gui::MessageBox(this, NotMeshableText(m_pDoc->GetDomain().GetMessage()),
                               "Message from meshing unit", wxOK);
    Repaint();
}

void CDisplacementview::OnBackgroundCells(wxCommandEvent&) {
    if (!m_pDoc)
        return;
    // Toggles whether the background cells are drawn, then repaints to show or hide them.
    m_pDoc->m_bShowCells = !m_pDoc->m_bShowCells;
    Repaint();
}

void CDisplacementview::OnUpdateCommand(wxUpdateUIEvent& event) {
    // With no document, every command in the event table is disabled.
    if (!m_pDoc) {
        event.Enable(false);
        return;
    }
    const CommandState state =
        DrawingViewCommandState(quarn::gui::CommandOf(event.GetId()), *m_pDoc, *this);
    event.Enable(state.enabled);
    event.Check(state.checked);
}

void CDisplacementview::WriteState(std::ostream& out) const {
    out << "view.size=" << m_nCx << ' ' << m_nCy << '\n';
    char transform[128];
    // %.17g prints enough digits that each double reads back exactly.
    std::snprintf(transform, sizeof transform, "%.17g %.17g %.17g", m_dScale, m_dPanX, m_dPanY);
    out << "view.transform=" << transform << '\n';
    out << "view.modeling=" << m_bModeling << '\n';
    // Reports 256 when the glyph block exists and 0 otherwise.
    out << "view.fontlists=" << (m_nFontListBase != 0 ? kGlyphCount : 0) << '\n';
    out << "view.image=" << m_bitmap.GetWidth() << ' ' << m_bitmap.GetHeight() << '\n';
    WriteLaunchState(out);
    WriteViewState(out);
}
