// The drawing view's state that needs no window: the view transform (pixels per model unit
// and the pixel position of the model origin), the display switches, and the editing state
// its commands share with the prompt pane and the model tree. The window class carries this
// state as its own members and adds OpenGL, input and painting.
#pragma once

#include <memory>
#include <string>

#include "modeller/model/ModelMath.h"
#include "modeller/ui/core/ModelNames.h"

namespace brisel::model {
class CEntity;
}  // namespace brisel::model


namespace brisel {

struct ModelPoint {
    double x = 0.0;
    double y = 0.0;
};

// Window pixels: columns from the left, rows from the top.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Box of the drawn entities: a line by its end points, a circle or arc by its whole circle;
// other shapes add nothing. All zero without entities; when the first entity adds nothing
// the box grows from the origin.
struct EntityBounds {
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
};
EntityBounds ComputeEntityBounds(const CBriselDoc& doc);

class DrawingViewState {
public:
    DrawingViewState();
    ~DrawingViewState();
    DrawingViewState(const DrawingViewState&) = delete;
    DrawingViewState& operator=(const DrawingViewState&) = delete;

    // ---- rendering and display ----
    int m_nCx = 0;  // client width and height from the last size change
    int m_nCy = 0;
    float m_fViewDepth = 4.5f;  // distance of the model plane in front of the eye
    double m_dScale = 1.0;      // pixels per model unit
    double m_dPanX = 0.0;       // pixel offset of the model origin from the lower-left corner
    double m_dPanY = 0.0;
    double m_dSnapTolerance = 6.0;  // 6 pixels in model units
    int m_bModeling = 1;            // entities and editing overlays are drawn
    int m_bShowNodeNumbers = 0;
    int m_bShowSelectRect = 0;
    PixelRect m_rectSelect;          // first corner, current corner
    ColorRef m_crFont = 255;         // colour the font dialog offers
    ColorRef m_crNewEntity = 0x800000;  // colour of the entities drawn in this view

    // ---- editing state shared with the prompt pane and the model tree ----
    int m_nMouseMode = 0;
    int m_bSnap = 0;
    int m_bSnapped = 0;
    ModelPoint m_ptSnap;
    int m_bPicking = 0;  // clicks pick entities
    int m_nPickedIndex = -1;  // the entity a pick found, -1 for none
    std::unique_ptr<CBoundary> m_pNewBoundary;  // the boundary under construction
    int m_bBoundaryClosed = 0;
    // Two values the model tree keeps here: its boundary-node switch and the item it chose.
    int m_nBoundaryNodeFlag = 0;
    int m_nChosenItem = -1;

    // A window point (column, row from the top) in model units.
    ModelPoint ScreenToModel(double px, double py) const;
    // Where a model point lands: column from the left, row from the bottom.
    ModelPoint ModelToWindow(double x, double y) const;

    // A new scale s with the model point that lies a, b pixels from the model origin at the
    // old scale put in the middle of the window (the model origin, when the old scale shows
    // no model). The scale is held within [kMinScale, kMaxScale]. False, with nothing
    // changed, when the window has no area or s is not a positive number.
    bool SetScaleAbout(double a, double b, double s);
    // A new scale that keeps the model point in the middle of the window where it is; the
    // scale the view has already changes nothing.
    bool ZoomAboutCentre(double s);

    // Fits the drawn entities into the middle half of the window, as far as the scale
    // bounds let it. False, with nothing changed, when there is nothing to fit or the window
    // has no area.
    bool ZoomAll(const CBriselDoc& doc);
    // Shows a model just opened whole: fits it now, and again after each size change of the
    // window until the user moves the view, since the window may be given its final size
    // only later. True when the view changed now.
    bool FitOpenedModel(const CBriselDoc& doc);
    // After a size change: fits the model again while the fit of an opened model still
    // stands (the view is where the last fit put it). True when the view changed.
    bool RefitAfterResize(const CBriselDoc& doc);

    // ---- view commands: the bounds of the scale and the view a new window starts with ----
    // Pixels per model unit the view takes; beyond them the transform loses the model.
    static constexpr double kMinScale = 1e-9;
    static constexpr double kMaxScale = 1e9;
    // Scale 1 with the model origin in the lower-left corner, no mouse mode.
    void RestoreView();

    // Ends the running command: whatever it left half made is taken back, command and step
    // become 0 and no entity stays selected. The window repaints afterwards.
    void CancelCommand(CBriselDoc& doc);
    // Leaves the running command without taking back what it made: no picking, no mouse
    // mode, command 0, no entity selected, no preview. The step keeps its value.
    void ExitCommand(CBriselDoc& doc);
    // Starts a chain of lines (after cancelling the running command).
    void StartLine(CBriselDoc& doc);

    // ---- mouse and keyboard editing (the state DrawingEditor advances) ----
    ModelPoint m_ptFirst;   // first point or centre of the shape being drawn
    ModelPoint m_ptSecond;  // second point; an arc's start (x) and end (y) angle
    double m_dRadius = 0.0;  // an arc's radius once its start is clicked
    int m_bMoving = 0;       // selected entities follow the pointer
    // The grip a drag would change; no command sets these, so grip dragging never starts.
    std::string m_strGrip;
    int m_bGripDrag = 0;
    int m_nDownX = 0;  // where the left button last went down
    int m_nDownY = 0;
    int m_nLastX = 0;  // the previous pointer position of a pan or a move
    int m_nLastY = 0;
    int m_bDragging = 0;  // a pan or zoom drag holds the mouse
    CEntity* m_pFirstPick = nullptr;  // the two entities of a two-entity pick (not owned)
    CEntity* m_pSecondPick = nullptr;
    // Zooms so that the window rectangle m_rectSelect fills the window in its limiting
    // direction, its centre at the window centre; the scale stays within the view's bounds.
    // False, with nothing changed, when the window has no area.
    bool ZoomToRectangle();

private:
    // The fit of an opened model holds while the view is where it put it.
    bool m_bFitStands = false;
    double m_dFitScale = 0.0;
    double m_dFitPanX = 0.0;
    double m_dFitPanY = 0.0;
    void NoteFit();
};

}  // namespace brisel
