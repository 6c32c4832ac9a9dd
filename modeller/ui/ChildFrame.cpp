/*
 * Only passes its parent, document and view on to quarn::gui::DocumentWindow.
 */
#include "modeller/ui/ChildFrame.h"

CChildFrame::CChildFrame(wxWindow* parent, wxDocument* document, wxView* view)
    : quarn::gui::DocumentWindow(parent, document, view) {}
