/*
 * Draws one frame of the drawing view through a renderer. It clears to the document's background
 * colour and pushes a translation by scroll plus pan, with the model plane set back by the view
 * depth. Then it draws the entities with their snap and grip overlays while modelling, the
 * selection rectangle, the domain and the seed nodes, and pops the translation. Entities and
 * overlays are given in model units multiplied by the view scale. The selection rectangle turns
 * window pixels back into the same translated frame. The pass also writes view state: in pipeline
 * mode kAnalysisMode it clears m_bModeling for later passes.
 */
#include "modeller/ui/core/DrawingPass.h"

#include <cmath>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/model/Entity.h"

namespace brisel {

namespace {

// The pipeline mode in which this pass turns modelling off after drawing.
constexpr int kAnalysisMode = 3;

// Separate line segments through vertex pairs given in model units.
void DrawLines(Renderer& r, const double* xs, const double* ys, const double* zs, int count,
               double scale, double red, double green, double blue) {
    r.SetColor(red, green, blue);
    // Vertices pair up as (0,1), (2,3) and so on; with an odd count the last vertex draws nothing.
    // Only x and y are scaled, so z stays in model-plane units.
    for (int i = 0; i + 1 < count; i += 2)
        r.DrawLine({xs[i] * scale, ys[i] * scale, zs[i]},
                   {xs[i + 1] * scale, ys[i + 1] * scale, zs[i + 1]});
}

void DrawEntities(Renderer& r, CBriselDoc& doc, double scale) {
    // The preview entity goes first, then the entities from the last index down to 0, so entity 0
    // is drawn last.
    doc.GetPreviewEntity().Draw(r, scale);
    for (int i = doc.GetEntityCount() - 1; i >= 0; --i)
        doc.GetEntity(i)->Draw(r, scale);
}

// An X of half-size one snap tolerance: 12 pixels across at any zoom.
void DrawSnapMarker(Renderer& r, const DrawingViewState& view, double x, double y) {
    // A tolerance in model units; DrawLines multiplies it by the scale. With the view keeping it
    // at 6/scale, scale 2 gives s = 3 and an X spanning 12 pixels.
    const double s = view.m_dSnapTolerance;
    // The two pairs are the diagonals (x-s,y-s)-(x+s,y+s) and (x+s,y-s)-(x-s,y+s).
    const double xs[] = {x - s, x + s, x + s, x - s};
    const double ys[] = {y - s, y + s, y - s, y + s};
    const double zs[] = {0.0, 0.0, 0.0, 0.0};
    DrawLines(r, xs, ys, zs, 4, view.m_dScale, 0.0, 0.0, 0.0);
}

// Exactly on the window pixels the mouse touched.
void DrawSelectionRectangle(Renderer& r, const CBriselDoc& doc, const DrawingViewState& view) {
    ColorRef background, line, rubberBand;
    doc.GetColors(background, line, rubberBand);
    double red, green, blue;
    SplitColor(rubberBand, red, green, blue);
    r.SetColor(red, green, blue);
    const PixelRect& rc = view.m_rectSelect;
    const auto corner = [&view](int column, int row) {
        // Rows count from the top, so they are flipped against the window height before the pan is
        // taken off. Example: cy 400, row 100, panY 50 gives y 250.
        return RenderVertex{column - view.m_dPanX, (view.m_nCy - row) - view.m_dPanY, 0.0};
    };
    r.DrawLoop({corner(rc.left, rc.top), corner(rc.right, rc.top), corner(rc.right, rc.bottom),
                corner(rc.left, rc.bottom)});
}

// Small blue squares on the grip points of every selected entity.
void DrawSelectedGrips(Renderer& r, const CBriselDoc& doc, const DrawingViewState& view) {
    const double scale = view.m_dScale;
    // The half-size of a grip in pixels; with the tolerance at 6/scale this is 2, a 4-pixel square
    // at any zoom.
    const double h = view.m_dSnapTolerance * scale / 3.0;
    r.SetColor(0.0, 0.0, 1.0);
    const auto grip = [&](double x, double y) {
        const double X = x * scale, Y = y * scale;
        r.DrawLoop({{X - h, Y - h, 0.0}, {X + h, Y - h, 0.0}, {X + h, Y + h, 0.0},
                    {X - h, Y + h, 0.0}});
    };
    for (int i = 0; i < doc.GetEntityCount(); ++i) {
        const CEntity& e = *doc.GetEntity(i);
        // Only entities with line style 1 get grips.
        if (e.GetLineStyle() != 1)
            continue;
        const EntityKind kind = e.GetKind();
        ColorRef color;
        if (kind == EntityKind::Line) {
            double x1, y1, x2, y2;
            e.GetLine(x1, y1, x2, y2, color);
            grip(x1, y1);
            grip(x2, y2);
            // A line has three grips: both ends and the midpoint.
            grip((x1 + x2) / 2.0, (y1 + y2) / 2.0);
        } else if (kind == EntityKind::Circle) {
            double cx, cy, radius;
            e.GetCircle(cx, cy, radius, color);
            // A circle has four grips, at its right, left, top and bottom points.
            grip(cx + radius, cy);
            grip(cx - radius, cy);
            grip(cx, cy + radius);
            grip(cx, cy - radius);
        } else if (kind == EntityKind::Arc) {
            double cx, cy, radius, start, end;
            e.GetArc(cx, cy, radius, start, end, color);
            // The arc's grips are its two end angles and their arithmetic mean, each taken in
            // radians through cos and sin.
            const double mid = (start + end) / 2.0;
            grip(cx + radius * std::cos(start), cy + radius * std::sin(start));
            grip(cx + radius * std::cos(end), cy + radius * std::sin(end));
            grip(cx + radius * std::cos(mid), cy + radius * std::sin(mid));
        }
    }
}

}  // namespace

int DomainDrawFlags(const CBriselDoc& doc, const DrawingViewState& view) {
    // Example: with cells shown and node numbers on, the flags are 7 + 8 = 15; with both off they
    // are 3.
    return (doc.m_bShowCells ? 7 : 3) + (view.m_bShowNodeNumbers ? 8 : 0);
}

void RunDrawingPass(ViewRenderer& r, CBriselDoc& doc, DrawingViewState& view, int scrollX,
                    int scrollY) {
    ColorRef background, line, rubberBand;
    doc.GetColors(background, line, rubberBand);
    double red, green, blue;
    SplitColor(background, red, green, blue);
    r.Clear(red, green, blue);

    // Everything up to the PopTransform below is drawn relative to this origin.
    r.PushTranslation(scrollX + view.m_dPanX, scrollY + view.m_dPanY, -view.m_fViewDepth);
    r.SetPointSize(doc.m_dNodeSize);
    // The symbol limit is set only for a window with area, to its width plus height.
    if (view.m_nCx > 0 && view.m_nCy > 0) r.SetSymbolLimit(view.m_nCx + view.m_nCy);
    r.SetLineWidth(doc.m_dLineWidth);

    if (view.m_bModeling == 1) {
        DrawEntities(r, doc, view.m_dScale);
        // The snap marker appears only while a command runs and the last pointer position snapped.
        if (doc.m_nCommand != CommandCodes::kIdle && view.m_bSnapped == 1)
            DrawSnapMarker(r, view, view.m_ptSnap.x, view.m_ptSnap.y);
        if (doc.m_nCommand == CommandCodes::kSelectObjects)
            DrawSelectedGrips(r, doc, view);
    }
    if (view.m_bShowSelectRect == 1)
        DrawSelectionRectangle(r, doc, view);
    // This comes after the modelling block, so this pass still shows the entities and only later
    // passes drop them.
    if (doc.m_nPipelineMode == kAnalysisMode)
        view.m_bModeling = 0;

    const int flags = DomainDrawFlags(doc, view);
    doc.GetDomain().Draw(r, view.m_dScale, flags);
    for (const auto& seed : doc.GetSourceNodes())
        if (seed)
            seed->Draw(r, view.m_dScale, flags);

    r.PopTransform();
    r.Finish();
}

}  // namespace brisel
