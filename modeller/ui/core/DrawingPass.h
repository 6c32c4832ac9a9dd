// One drawing pass of the drawing view over the document's model, through a renderer, so
// that the order and the geometry can be checked without a display. The window class
// supplies the OpenGL renderer and shows the result (buffer swap, prompt refresh).
#pragma once

#include "modeller/model/Renderer.h"
#include "modeller/ui/core/ModelNames.h"


namespace brisel {

class DrawingViewState;

// The calls a whole view pass needs beyond what the model objects draw with.
class ViewRenderer : public Renderer {
public:
    // Clears colour and depth; the colour components in [0, 1].
    virtual void Clear(double red, double green, double blue) = 0;
    // Saves the model-view transform and moves the origin; PopTransform restores it.
    virtual void PushTranslation(double x, double y, double z) = 0;
    virtual void PopTransform() = 0;
    virtual void SetPointSize(double size) = 0;
    // Waits until everything drawn has reached the frame.
    virtual void Finish() = 0;
};

// The screen pass: background, the entities with the editing overlays while modelling, the
// selection rectangle, the domain and the seed nodes. The scroll position is in pixels.
// Switches modelling off for later passes when the document is in analysis mode.
void RunDrawingPass(ViewRenderer& renderer, CBriselDoc& doc, DrawingViewState& view,
                    int scrollX = 0, int scrollY = 0);

// Flags handed to the domain and the seed nodes: 1 interior nodes and 2 boundaries with their
// nodes always, 4 the background cells when the document shows them, 8 the node numbers.
int DomainDrawFlags(const CBriselDoc& doc, const DrawingViewState& view);

}  // namespace brisel
