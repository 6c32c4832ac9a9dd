// A second kind of project window without panes of its own; no document type uses it.
#pragma once

#include "platform/gui/CommandRouting.h"

class CChildFrame : public quarn::gui::DocumentWindow {
public:
    CChildFrame(wxWindow* parent, wxDocument* document, wxView* view);
};
