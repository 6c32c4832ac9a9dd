// The section curve window without its window: one quantity of the main view's section line
// plotted against the distance from the line's first sample, with its axes, grid, tick marks
// and labels, the curve and its markers, the titles, and the settings the window's menu
// edits. It draws on a Canvas, so the screen, a bitmap and a printer page share one routine.
//
// The window does not own the section line. It reaches the main view's current line through
// a SectionLink both share: the main view keeps the link's line up to date and empties it when
// it goes, and the window marks the link closed when it goes. Whichever goes first, the other
// never touches freed memory.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/TextRasterizer.h"
#include "QuarnPost/core/CurveDialogs.h"
#include "QuarnPost/core/ImageExport.h"
#include "QuarnPost/core/ViewCommands.h"
#include "QuarnPost/core/ViewHost.h"

namespace quarn::post {

class CDib;
class SectionLine;

// What the main view and its curve window share.
struct SectionLink {
    // The main view's section slot, so that the line read is always the view's current one;
    // null once the view is gone.
    const std::unique_ptr<SectionLine>* slot = nullptr;
    bool curveOpen = false;  // a curve window shows this link

    SectionLine* line() const { return slot != nullptr ? slot->get() : nullptr; }
};

// What the curve window's core asks of the window around it.
class SectionViewHost : public CurveDialogRunner {
public:
    // The client area in the window's own pixels, (0, 0) at the top left.
    virtual Rect ClientRect() const = 0;
    // Pixels per logical inch along y of the screen.
    virtual int LogPixelsY() const { return 96; }
    // The display's fonts for the frames drawn for the window; null where there is no
    // display, and the canvas draws its bitmap font.
    virtual const TextRasterizer* ScreenText() const { return nullptr; }
    // Invalidates the whole client area with erasing; `now` paints it before the call returns.
    virtual void Invalidate(bool now) = 0;
    // Paints what is invalid at once (the area a closed dialog covered).
    virtual void UpdateWindow() = 0;
    // The system's choosers, opened on the value: true with the chosen one in it.
    virtual bool ChooseColor(ColorRef& color) = 0;
    virtual bool ChooseFont(FontChoice& choice) = 0;
    // The save-file dialog: the chosen path, or none when it was cancelled.
    virtual std::optional<std::string> AskSavePath(const SaveImageDialog& dialog) = 0;
    virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
    // The question before a save replaces a file, under the title, with No as its default:
    // true for Yes.
    virtual bool AskReplace(const std::string& text, const std::string& title) = 0;
    virtual void PutOnClipboard(const CDib& frame) = 0;
    // The print dialog and one page drawn by SectionView::DrawScaled.
    virtual void Print() = 0;
    // Destroys the window.
    virtual void Close() = 0;
};

// Keeps every call; the choosers, the save dialog and the curve dialogs answer by script (an
// empty answer, or none left, is Cancel; a dialog without a script is cancelled).
class RecordingSectionViewHost : public SectionViewHost {
public:
    struct Message {
        std::string text;
        std::string title;
    };
    Rect ClientRect() const override { return client; }
    int LogPixelsY() const override { return logPixelsY; }
    void Invalidate(bool now) override { (now ? repaints : invalidations) += 1; }
    void UpdateWindow() override { ++windowUpdates; }
    bool ChooseColor(ColorRef& color) override {
        colorRequests.push_back(color);
        return TakeScriptedAnswer(colorAnswers, color);
    }
    bool ChooseFont(FontChoice& choice) override {
        fontRequests.push_back(choice);
        return TakeScriptedAnswer(fontAnswers, choice);
    }
    std::optional<std::string> AskSavePath(const SaveImageDialog& dialog) override {
        saveDialogs.push_back(dialog);
        return ScriptedSaveAnswer(savePath, againPaths, declined_);
    }
    void ShowMessage(const std::string& text, const std::string& title) override {
        messages.push_back(Message{text, title});
    }
    bool AskReplace(const std::string& text, const std::string& title) override {
        questions.push_back(Message{text, title});
        declined_ = !yes;
        return yes;
    }
    void PutOnClipboard(const CDib& frame) override;
    void Print() override { ++prints; }
    void Close() override { ++closes; }
    bool Run(CurveAxisDlg& dlg) override { return axis && axis(dlg); }
    bool Run(CurveSettingDlg& dlg) override { return curve && curve(dlg); }
    bool Run(GridDlg& dlg) override { return grid && grid(dlg); }

    Rect client{0, 0, 800, 600};
    int logPixelsY = 96;
    int repaints = 0;       // invalidations painted at once
    int invalidations = 0;  // invalidations left to the next paint
    int windowUpdates = 0;
    int prints = 0;
    int closes = 0;
    std::deque<std::optional<ColorRef>> colorAnswers;
    std::deque<std::optional<FontChoice>> fontAnswers;
    std::vector<ColorRef> colorRequests;
    std::vector<FontChoice> fontRequests;
    std::optional<std::string> savePath;
    // The answers of the dialog when it comes again after a No (Cancel once none is left).
    std::deque<std::optional<std::string>> againPaths;
    std::vector<SaveImageDialog> saveDialogs;
    std::vector<Message> messages;
    std::vector<Message> questions;
    bool yes = false;  // the answer to every question
    std::vector<std::vector<std::uint8_t>> clipboard;  // the packed bitmaps put on the clipboard
    std::function<bool(CurveAxisDlg&)> axis;
    std::function<bool(CurveSettingDlg&)> curve;
    std::function<bool(GridDlg&)> grid;

private:
    bool declined_ = false;  // the last question was answered No
};

class SectionView {
public:
    static constexpr const char* kFrameTitle = "Section View";
    static constexpr const char* kDistanceTitle = "Distance to Section Starting Point";
    static constexpr const char* kSaveFilter = kSaveBitmapFilter;
    static constexpr int kDefaultAxisFlags = 383;  // every bit but the minor grid lines
    static constexpr int kMarkerNone = 0;
    static constexpr int kMarkerCircle = 1;
    static constexpr int kMarkerSquare = 2;

    SectionView(std::shared_ptr<SectionLink> link, SectionViewHost& host);
    // Marks the link closed, so that the next Show Curves opens a new window.
    ~SectionView();
    SectionView(const SectionView&) = delete;
    SectionView& operator=(const SectionView&) = delete;

    // The fonts at the screen's resolution.
    void OnInitialUpdate();
    // Fills the clip box with the background colour.
    void OnEraseBkgnd(Canvas& dc, const Rect& clip) const;
    // The plot of the current line's quantity; nothing without a line or a quantity.
    void OnDraw(Canvas& dc);
    void ComputePlotRect();
    void UpdateAutoAxes();
    void DrawGrid(Canvas& dc) const;
    void DrawTicks(Canvas& dc) const;
    void DrawCurve(Canvas& dc) const;
    void DrawMarkers(Canvas& dc);
    void DrawTickLabels(Canvas& dc) const;
    void DrawTitles(Canvas& dc) const;
    // The y title of the quantity code; codes without one leave it as it is.
    void SetQuantityTitle();
    // One page on a printer canvas whose (0, 0) is the page's top left corner: the client
    // area's plot at the printer's resolution, shrunk to fit and centred. Every scaled
    // setting gets its value back afterwards.
    void DrawScaled(Canvas& printer, const PrintDevice& device);

    // The automatic y title of a quantity code; null for codes without one.
    static const char* QuantityTitle(int code);
    // The pixel of a sample point by the axes and the plot rectangle.
    Point Map(double distance, double value) const;
    // The client area drawn into a new bitmap as the window shows it; null when it is empty.
    std::unique_ptr<CDib> RenderFrame();
    SectionLink& Link() { return *link_; }
    SectionViewHost& Host() { return host_; }

    double GeometryScale = 1.0;
    double PenScale = 1.0;
    int QuantityCode = 0;
    Rect PlotRect{0, 0, 400, 300};
    double XMinimum = 0.0, XMaximum = 0.0;
    double YMinimum = 0.0, YMaximum = 0.0;
    int XMajorDivisions = 5, XMinorDivisions = 10;
    int YMajorDivisions = 5, YMinorDivisions = 10;
    int XAxisFlags = kDefaultAxisFlags;
    int YAxisFlags = kDefaultAxisFlags;
    std::string XTitle = kDistanceTitle;
    std::string YTitle;
    ColorRef BackgroundColor = Rgb(255, 255, 255);
    ColorRef ForegroundColor = Rgb(0, 0, 0);
    LogFont TitleFont{-16, 400, false, "Arial"};
    LogFont MarkFont{-13, 400, false, "Arial"};
    ColorRef TitleColor = Rgb(0, 0, 0);
    ColorRef MarkColor = Rgb(0, 0, 0);
    int CurveWidth = 2;
    int CurveStyle = kCurvePenSolid;
    ColorRef CurveColor = Rgb(255, 0, 255);
    int MarkerCount = 0;
    int MarkerStyle = kMarkerNone;
    int MarkerSize = 4;
    ColorRef MarkerColor = Rgb(0, 255, 0);
    int MarkerFill = 0;
    int MajorGridStyle = kCurvePenSolid, MajorGridWidth = 1;
    int MinorGridStyle = kCurvePenDot, MinorGridWidth = 1;

private:
    std::shared_ptr<SectionLink> link_;
    SectionViewHost& host_;
    SectionLine* line_ = nullptr;  // the link's line, for one drawing only
};

// The curve window's menu: the commands and the enable and check rules of its items. The
// window forwards its command and update events here.
class SectionCurveCommands {
public:
    SectionCurveCommands(SectionView& view, SectionViewHost& host);

    // The commands of the window's menu that Execute runs or Update keeps greyed, in id order.
    static const std::vector<int>& Commands();
    // The quantity code of a quantity item; 0 for other commands.
    static int QuantityOf(int id);

    bool Execute(int id);
    ViewCommandState Update(int id) const;

    void OnQuantity(int id);
    // The bitmap of the client area into a file the user names; a file that cannot be
    // written is reported. True when it was written.
    bool OnSaveCurve();
    void OnCopyCurveImage();
    void OnForegroundColor();
    void OnBackgroundColor();
    void OnMarkFont();
    void OnTitleFont();
    bool OnAxis();
    bool OnCurve();
    bool OnGrid();

private:
    SectionView& view_;
    SectionViewHost& host_;
};

}  // namespace quarn::post
