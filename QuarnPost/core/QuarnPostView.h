// The result viewer's main view without a window: the transform from model to screen, the fit
// of a newly opened result, the zoom and pan rules, and the drawing of one frame off screen
// into a 32-bit bitmap that is then copied to the window in one operation. The wx view
// forwards its framework calls and commands here.
//
// Screen points stay within +-2^30 pixels: conversions saturate there, and the zoom commands
// refuse a scale that would put a node of the shown configuration beyond it. Origin is the
// screen point of ReferencePoint, which is the model origin unless a fit finds the model
// origin's screen point beyond that range; the fit then takes the box centre instead, so
// that a model far from its origin still draws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "QuarnPost/core/ArrowScale.h"
#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/ColorRuler.h"
#include "QuarnPost/core/PostCell.h"
#include "QuarnPost/core/PostNode.h"
#include "QuarnPost/core/SectionLine.h"

namespace quarn::post {

class CDib;
class CQuarnPostDoc;
class Cell;
class Node;
class ViewHost;

class CQuarnPostView {
public:
    // The largest distance from the client origin a screen coordinate takes.
    static constexpr int kScreenLimit = 1 << 30;
    static constexpr double kZoomRegionCap = 1000.0;
    static constexpr int kZoneElastic = 0x1;
    static constexpr int kZonePlastic = 0x10;
    static constexpr int kZoneFailure = 0x100;
    static constexpr ColorRef kElasticColor = Rgb(0, 255, 0);
    static constexpr ColorRef kPlasticColor = Rgb(0, 0, 255);
    static constexpr ColorRef kFailureColor = Rgb(255, 0, 0);
    static constexpr int kRestoreMouseMode = 21;
    static constexpr const char* kLogoText = "QuarnPost";

    CQuarnPostView(CQuarnPostDoc& doc, ViewHost& host);
    ~CQuarnPostView();
    CQuarnPostView(const CQuarnPostView&) = delete;
    CQuarnPostView& operator=(const CQuarnPostView&) = delete;

    CQuarnPostDoc& GetDocument() const { return doc_; }

    // After a document was opened or created: the first call with a client area fixes the
    // home rectangle and the drawing objects' settings; every call fits the loaded step.
    void OnInitialUpdate();
    void InitDrawingObjects();
    // The client area has a new size. Until the user has zoomed, panned or moved a legend,
    // the home rectangle follows the window (a window manager gives the frame its final size
    // some time after it shows): the rectangle, the home origin and the legends' places are
    // taken again and the loaded step is fitted anew; or taken the first time, when the
    // initial update found no client area. True when the picture changed.
    bool OnClientSized();
    // The user has placed the picture or a legend: the home rectangle stays as it is now.
    void HoldHome() { homeHeld_ = true; }
    bool HomeHeld() const { return homeHeld_; }
    // Drops the picks, the node screen points and the section line of the previous file.
    void ReleaseStepState();
    void UpdateNodePositions();
    PixelPoint ModelToScreen(double x, double y) const;
    void ScreenToModel(int px, int py, double& x, double& y) const;

    // One frame: drawn off screen and copied onto the window at (0, 0). Nothing while the
    // client area is empty.
    void OnDraw(Canvas& window);
    // The frame of the client size as OnDraw copies it; none while the client area is empty
    // or its pixels cannot be had.
    std::unique_ptr<CDib> RenderFrame();
    // The passes of a frame in their order, on a canvas of the client size; `bits` are the
    // frame's 32-bit bottom-up pixels for the contour fill (none: no fill pass).
    void PaintFrame(Canvas& dc, std::uint8_t* bits, const Rect& client);

    bool OnEraseBkgnd(Canvas& dc, const Rect& box);
    void DrawContourFill(std::uint8_t* bits, const Rect& client);
    void DrawZones(Canvas& dc, const Rect& client);
    void DrawCells(Canvas& dc, const Rect& client);
    void DrawBorder(Canvas& dc);
    void DrawNodes(Canvas& dc, const Rect& client);
    // The program's name at LogoLocation in the default font and text colour.
    void DrawLogo(Canvas& dc) const;
    // Zones need three integration points per cell; other documents draw none.
    bool ZonesAvailable() const;

    void OnZoomIn();
    void OnZoomOut();
    // The Zoom At dialog's outcome: the factor on OK, none on Cancel.
    void OnZoomAt(std::optional<double> factor);
    void OnRestoreAll();
    // The rectangle dragged on the client area (any corner order) fills the client area.
    void ZoomRegion(const Rect& dragged);
    // Moves the picture by the drag from press to release.
    void Translate(PixelPoint press, PixelPoint release);

    // The client rectangle fixed at the first initial update with a client area, and whether
    // that update has happened.
    const Rect& FirstClientRect() const { return firstClient_; }
    bool FirstUpdateDone() const { return firstUpdateDone_; }

    int LineStyle = 0;
    int LineWidth = 1;
    ColorRef BackgroundColor = Rgb(0, 0, 0);
    ColorRef ForegroundColor = Rgb(0, 255, 0);
    ColorRef TextColor = Rgb(255, 255, 0);
    LogFont DefaultFont;
    int Configuration = 0;
    double Scale = 1.0;
    double DeformationFactor = 1.0;
    PixelPoint HomeOrigin{0, 0};
    PixelPoint Origin{0, 0};
    // The model point Origin shows: (0, 0), or the box centre of a model too far from its
    // origin for the origin's screen point (set by the fit, back to (0, 0) by Restore All).
    Point ReferencePoint{0.0, 0.0};
    PixelPoint AnchorPoint{-100, -100};
    PixelPoint DragPoint{0, 0};
    PixelPoint CursorPoint{0, 0};
    int MapMode = 1;
    ArrowScale Arrows;
    ColorRuler Ruler;
    PostCell CellPainter;
    PostNode NodePainter;
    int ShowCells = 0;
    int ShowNodes = 0;
    int ShowBorder = 1;
    int ZoneFlags = 0;
    int ShowRuler = 0;
    int ShowVectorScale = 0;
    int ShowLogo = 0;
    // The top left corner of the logo's text.
    PixelPoint LogoLocation{10, 10};
    int ContourQuantity = 0;
    int VectorKind = 0;
    int RefinementStepCount = 1;
    int IncrementStepCount = 1;
    int CurrentStep = 1;
    int MouseMode = 0;
    // Entry i is the screen point of node i while HasNodeScreenPoints.
    std::vector<PixelPoint> NodeScreenPoints;
    bool HasNodeScreenPoints = false;
    // The pick: a node of the document, or TemporaryPick (a record of number -1 the view owns).
    Node* PickedNode = nullptr;
    std::unique_ptr<Node> TemporaryPick;
    Cell* HoverCell = nullptr;
    // The section line, none without a section; sampled on the step shown when it was made.
    std::unique_ptr<SectionLine> Section;
    int SectionLineShown = 0;
    int CurveWindowOpen = 0;
    int AnimationSource = 0;
    int AnimationTiming = 1;
    int AnimationSteps = 2;
    int AnimationDelay = 100;

private:
    // The screen point of a model point at the given scale, with `origin` the screen point of
    // `reference`, saturated.
    static PixelPoint Transform(double x, double y, double scale, PixelPoint origin, Point reference);
    // Where node i is drawn under the current configuration (its model point).
    bool ShownPosition(const Node& node, double& x, double& y) const;
    // Whether every node of the shown configuration stays within the screen limit.
    bool NodesBounded(double scale, double originX, double originY) const;
    // Applies a new scale and origin when both keep the nodes bounded; false otherwise.
    bool SetTransform(double scale, double originX, double originY);
    // The screen point of a node (by its number), when there is one.
    bool ScreenPointOf(const Node* node, PixelPoint& p) const;
    // The three vertex points of a cell into the cell painter.
    bool AimCellPainter(const Cell& cell);
    Rect Client() const;
    // Takes the client rectangle as the home rectangle and the home origin from it.
    void TakeHome(const Rect& client);
    // The legends' places in the home rectangle: the vector legend at its top right, the
    // ruler along its right edge.
    void PlaceDrawingObjects();
    // Scale and origin that show the loaded step's box in the middle of the home rectangle.
    void FitHome();

    CQuarnPostDoc& doc_;
    ViewHost& host_;
    Rect firstClient_;
    bool firstUpdateDone_ = false;
    bool initialUpdateSeen_ = false;
    bool homeHeld_ = false;
};

}  // namespace quarn::post
