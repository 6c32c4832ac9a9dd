// The framework's document of a modeller project window. The model itself is the
// modeller's document class; this object is its seat in the framework (template,
// title, open and close), so the windows reach the model through it.
#pragma once

#include <wx/docview.h>

class BriselDocument : public wxDocument {
public:
    BriselDocument() = default;
};
