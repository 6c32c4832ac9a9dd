// A GUI program that leaks one block of its own from an event handler, to show that the
// leak suppressions of the GUI tests hide only the system libraries' leaks.
#include <wx/wx.h>

namespace {

class ProbeApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "probe");
        frame->Show();
        CallAfter([frame] {
            g_leak = new int[64];
            g_leak = nullptr;  // the only pointer is dropped
            frame->Close(true);
        });
        return true;
    }
    static int* volatile g_leak;
};

int* volatile ProbeApp::g_leak = nullptr;

}  // namespace

wxIMPLEMENT_APP(ProbeApp);
