/*
 * Keeps the drawing view's transform and its editing state. It converts between window pixels and
 * model units, and its zoom operations set scale and pan together. It fits the entities' bounding
 * box into the window, and it cancels or leaves commands by resetting fields of both the view and
 * the document. Each zoom that changes the scale also sets m_dSnapTolerance to 6/scale, so
 * snapping always spans 6 pixels. The fit of an opened model is recorded by NoteFit; a resize
 * refits only while scale and pan still equal that record.
 */
#include "modeller/ui/core/DrawingViewState.h"

#include <algorithm>
#include <cmath>

#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/Entity.h"

namespace brisel {

namespace {

// The box one entity adds; false for shapes that add nothing.
bool EntityBox(const CEntity& entity, EntityBounds& box) {
    const EntityKind kind = entity.GetKind();
    ColorRef color = 0;
    if (kind == EntityKind::Line) {
        double x1, y1, x2, y2;
        entity.GetLine(x1, y1, x2, y2, color);
        box = {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
        return true;
    }
    if (kind == EntityKind::Circle || kind == EntityKind::Arc) {
        double cx, cy, r;
        if (kind == EntityKind::Circle) {
            entity.GetCircle(cx, cy, r, color);
        } else {
            double start, end;
            entity.GetArc(cx, cy, r, start, end, color);
        }
        // min and max keep the box ordered even for a negative radius. Example: centre (2,3) and
        // radius 1 give x 1..3 and y 2..4.
        box = {std::min(cx - r, cx + r), std::max(cx - r, cx + r), std::min(cy - r, cy + r),
               std::max(cy - r, cy + r)};
        return true;
    }
    return false;
}

// A wanted scale within the bounds; false for one that is not a positive number.
bool BoundedScale(double wanted, double& scale) {
    // The negated test also refuses NaN and zero; an infinite wish passes and is clamped to
    // kMaxScale.
    if (!(wanted > 0.0))
        return false;
    scale = std::clamp(wanted, DrawingViewState::kMinScale, DrawingViewState::kMaxScale);
    return true;
}

}  // namespace

EntityBounds ComputeEntityBounds(const CBriselDoc& doc) {
    EntityBounds bounds;
    for (int i = 0; i < doc.GetEntityCount(); ++i) {
        EntityBounds box;
        if (!EntityBox(*doc.GetEntity(i), box))
            continue;
        // Only index 0 replaces the default box. If entity 0 adds nothing, later boxes are merged
        // with the all-zero start, so the origin stays inside the bounds.
        if (i == 0) {
            bounds = box;
            continue;
        }
        bounds.xmin = std::min(bounds.xmin, box.xmin);
        bounds.xmax = std::max(bounds.xmax, box.xmax);
        bounds.ymin = std::min(bounds.ymin, box.ymin);
        bounds.ymax = std::max(bounds.ymax, box.ymax);
    }
    return bounds;
}

DrawingViewState::DrawingViewState() = default;
DrawingViewState::~DrawingViewState() = default;

ModelPoint DrawingViewState::ScreenToModel(double px, double py) const {
    // Example: cy 400, scale 2, pan (10,20) and pixel (30,100) give model (10, 140).
    return {(px - m_dPanX) / m_dScale, (m_nCy - py - m_dPanY) / m_dScale};
}

ModelPoint DrawingViewState::ModelToWindow(double x, double y) const {
    // There is no row flip here, so the result is measured from the bottom, unlike ScreenToModel's
    // input.
    return {x * m_dScale + m_dPanX, y * m_dScale + m_dPanY};
}

bool DrawingViewState::SetScaleAbout(double a, double b, double wanted) {
    double s = 0.0;
    if (m_nCx <= 0 || m_nCy <= 0 || !BoundedScale(wanted, s))
        return false;
    // a and b are pixel offsets at the old scale, so f*a is the same model point's offset at the
    // new one. Example: width 800, old scale 1, new 2, a = 100 gives panX 200, and the point lands
    // on 100*2 + 200 = 400, the centre. A zero or non-finite old scale gives f = 0, which centres
    // the model origin.
    const double f = m_dScale > 0.0 && std::isfinite(m_dScale) ? s / m_dScale : 0.0;
    m_dScale = s;
    m_dPanX = m_nCx / 2.0 - f * a;
    m_dPanY = m_nCy / 2.0 - f * b;
    m_dSnapTolerance = 6.0 / s;
    return true;
}

bool DrawingViewState::ZoomAboutCentre(double wanted) {
    double s = 0.0;
    if (!BoundedScale(wanted, s))
        return false;
    // The same scale leaves the view where it is; going round the centre would move the
    // pan by its rounding.
    if (s == m_dScale)
        return m_nCx > 0 && m_nCy > 0;
    // The window centre is turned into an offset from the model origin at the current scale, its
    // row flipped from the top as in ScreenToModel.
    return SetScaleAbout(m_nCx / 2.0 - m_dPanX, m_nCy - m_nCy / 2.0 - m_dPanY, s);
}

bool DrawingViewState::ZoomAll(const CBriselDoc& doc) {
    const double w = m_nCx, h = m_nCy;
    // A window without area has no middle to fit into (and would give a scale of 0).
    if (w <= 0.0 || h <= 0.0)
        return false;
    const double aspect = h / w;
    const EntityBounds b = ComputeEntityBounds(doc);
    const double dx = b.xmax - b.xmin, dy = b.ymax - b.ymin;
    if (dx == 0.0 && dy == 0.0)
        return false;
    double s = 0.0;
    // If the box is flatter than the window, its width limits the scale; otherwise (including dx =
    // 0) its height does, since w/(2*dy/aspect) equals h/(2*dy). Example: window 800x400 and box
    // 100x20 give s = 4, so the box is 400 pixels wide; a box of 100x100 gives s = 2 and 200
    // pixels high.
    if (!BoundedScale(dx != 0.0 && dy / dx < aspect ? w / (2.0 * dx) : w / (2.0 * dy / aspect), s))
        return false;
    m_dScale = s;
    // The box's lower-left corner lands at a quarter of the window, so the box fills the middle
    // half.
    m_dPanX = w / 4.0 - b.xmin * s;
    m_dPanY = h / 4.0 - b.ymin * s;
    m_dSnapTolerance = 6.0 / s;
    return true;
}

bool DrawingViewState::FitOpenedModel(const CBriselDoc& doc) {
    const bool fitted = ZoomAll(doc);
    // The fit is marked as standing even when ZoomAll changed nothing, so a later resize that
    // gives the window area can still fit the model.
    m_bFitStands = true;
    NoteFit();
    return fitted;
}

bool DrawingViewState::RefitAfterResize(const CBriselDoc& doc) {
    if (!m_bFitStands)
        return false;
    // The comparison is exact, so any pan or zoom since the last fit ends refitting for good.
    if (m_dScale != m_dFitScale || m_dPanX != m_dFitPanX || m_dPanY != m_dFitPanY) {
        // The user has moved the view since: it stays as the user left it.
        m_bFitStands = false;
        return false;
    }
    const bool fitted = ZoomAll(doc);
    NoteFit();
    return fitted;
}

void DrawingViewState::NoteFit() {
    m_dFitScale = m_dScale;
    m_dFitPanX = m_dPanX;
    m_dFitPanY = m_dPanY;
}

void DrawingViewState::RestoreView() {
    m_nMouseMode = 0;
    m_dPanX = 0.0;
    m_dPanY = 0.0;
    m_dScale = 1.0;
    m_dSnapTolerance = 6.0;
}

void DrawingViewState::CancelCommand(CBriselDoc& doc) {
    const auto clearHighlights = [&doc] {
        for (int i = 0; i < doc.GetEntityCount(); ++i)
            doc.GetEntity(i)->SetHighlight(0);
    };
    // Each group takes back what its command leaves half done: drawing commands lose their
    // preview, boundary selection loses the unfinished boundary and the pick, and placement
    // commands withdraw the condition from the picked entity.
    switch (doc.m_nCommand) {
    case CommandCodes::kLine:
    case CommandCodes::kCircle:
    case CommandCodes::kArc:
    case CommandCodes::kSquare:
        doc.GetPreviewEntity().Clear();
        break;
    case CommandCodes::kSelectBoundary:
        m_pNewBoundary.reset();
        doc.m_pPickedEntity = nullptr;
        clearHighlights();
        break;
    case CommandCodes::kPlaceForce:
    case CommandCodes::kPlaceTraction:
    case CommandCodes::kPlaceNodalDisplacement:
    case CommandCodes::kPlaceEssentialBoundary:
        if (doc.m_pPickedEntity)
            doc.m_pPickedEntity->CancelCondition();
        doc.m_pPickedEntity = nullptr;
        clearHighlights();
        break;
    default:
        break;
    }
    // These resets run for every command, including those the switch leaves alone.
    doc.m_nStep = 0;
    doc.m_nCommand = CommandCodes::kIdle;
    doc.ClearSelection();
}

void DrawingViewState::ExitCommand(CBriselDoc& doc) {
    // A boundary left half built would keep its entities linked, and they would then count
    // as taken by a boundary that never comes.
    if (doc.m_nCommand == CommandCodes::kSelectBoundary) {
        m_pNewBoundary.reset();
        m_bBoundaryClosed = 0;
    }
    m_bPicking = 0;
    m_nPickedIndex = -1;
    m_nMouseMode = 0;
    doc.m_nCommand = CommandCodes::kIdle;
    doc.ClearSelection();
    doc.GetPreviewEntity().Clear();
}

void DrawingViewState::StartLine(CBriselDoc& doc) {
    // Cancelling first takes back whatever the previous command left half done before the line
    // command takes over.
    CancelCommand(doc);
    doc.m_nCommand = CommandCodes::kLine;
    doc.m_nStep = 0;
    m_bSnap = 1;
    m_bPicking = 0;
}

bool DrawingViewState::ZoomToRectangle() {
    if (m_nCx <= 0 || m_nCy <= 0)
        return false;
    const double x1 = m_rectSelect.left, y1 = m_rectSelect.top;
    const double x2 = m_rectSelect.right, y2 = m_rectSelect.bottom;
    // A rectangle of zero width or height gives a ratio of 1 in that direction. Example: window
    // 800x600 and rectangle 200x100 give rx 4 and ry 6; the smaller one, 4, multiplies the scale.
    const double rx = x2 != x1 ? m_nCx / std::fabs(x2 - x1) : 1.0;
    const double ry = y2 != y1 ? m_nCy / std::fabs(y2 - y1) : 1.0;
    // A rectangle a pixel wide around a far point would otherwise zoom past what the
    // transform can hold.
    constexpr double kMinScale = 1e-9, kMaxScale = 1e9;
    const double s = std::clamp(std::min(rx, ry) * m_dScale, kMinScale, kMaxScale);
    // The rectangle's centre is passed as a pixel offset from the model origin at the current
    // scale, rows flipped, so SetScaleAbout moves it to the window centre.
    return SetScaleAbout(((x1 - m_dPanX) + (x2 - m_dPanX)) / 2.0,
                         ((m_nCy - y1 - m_dPanY) + (m_nCy - y2 - m_dPanY)) / 2.0, s);
}

}  // namespace brisel
