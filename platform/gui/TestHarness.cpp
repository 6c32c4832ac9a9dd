#include "platform/gui/TestHarness.h"

#include <cstdio>
#include <fstream>
#include <set>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/time.h>

#include "platform/gui/CommandRouting.h"

namespace quarn::gui {

namespace {

TestHarness* g_active = nullptr;
constexpr int kTickMs = 50;

bool ParseSize(const std::string& text, int& width, int& height) {
    char x = 0;
    char extra = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &extra) == 3 &&
           (x == 'x' || x == 'X') && width > 0 && height > 0;
}

int AnswerCode(const std::string& word) {
    if (word == "yes")
        return wxYES;
    if (word == "no")
        return wxNO;
    if (word == "cancel")
        return wxCANCEL;
    if (word == "ok")
        return wxOK;
    return 0;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = '|';
    return text;
}

void CollectCommands(wxMenu* menu, std::set<int>& ids) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu())
            CollectCommands(sub, ids);
        else if (!item->IsSeparator())
            ids.insert(CommandOf(item->GetId()));
    }
}

}  // namespace

HarnessOptions ParseHarnessOptions(const std::vector<std::string>& args) {
    HarnessOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const std::string& name, std::string& out) {
            if (a == name && i + 1 < args.size()) {
                out = args[++i];
                return true;
            }
            if (a.rfind(name + "=", 0) == 0) {
                out = a.substr(name.size() + 1);
                return true;
            }
            return false;
        };
        std::string v;
        if (value("--size", v)) {
            if (!ParseSize(v, options.width, options.height))
                options.error = "bad window size '" + v + "' (expected WxH)";
        } else if (value("--step", v)) {
            const auto colon = v.find(':');
            options.steps.push_back({v.substr(0, colon),
                                     colon == std::string::npos ? "" : v.substr(colon + 1)});
        } else if (a == "--size" || a == "--step") {
            options.error = a + " needs a value";
        } else {
            options.rest.push_back(a);
        }
    }
    return options;
}

TestHarness::TestHarness(HarnessOptions options, DocumentParentFrame* frame, HarnessClient* client)
    : m_options(std::move(options)), m_frame(frame), m_client(client), m_timer(this) {
    if (!m_options.steps.empty()) {
        g_active = this;
        // Log messages go to standard error, where the test sees them, not into dialogs.
        delete wxLog::SetActiveTarget(new wxLogStderr);
    }
    Bind(wxEVT_TIMER, &TestHarness::OnTick, this);
}

TestHarness::~TestHarness() {
    if (g_active == this)
        g_active = nullptr;
}

TestHarness* TestHarness::Active() { return g_active; }

void TestHarness::Start() {
    if (!m_options.steps.empty())
        m_timer.Start(kTickMs);
}

int TestHarness::AnswerMessage(const std::string& text, const std::string& caption, long style) {
    m_messages.push_back(OneLine(caption) + "\t" + OneLine(text));
    std::fprintf(stderr, "harness: message %s\n", m_messages.back().c_str());
    int answer = 0;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    if (answer)
        return answer;
    if (style & wxYES_NO)
        return wxYES;
    return wxOK;
}

void TestHarness::LogDialog(const std::string& request) { m_dialogs.push_back(OneLine(request)); }

bool TestHarness::NextChoice(const std::string& kind, std::string& answer) {
    std::deque<std::string>& queue = m_choices[kind];
    if (queue.empty())
        return false;
    answer = queue.front();
    queue.pop_front();
    return true;
}

void TestHarness::OnTick(wxTimerEvent&) {
    if (m_finished || wxGetLocalTimeMillis() < m_waitUntil)
        return;
    // A posted command waits in the queue until the loop is idle, and on a busy machine the
    // timer can come round first: let the queue drain, so each step sees the one before it done.
    if (wxTheApp && wxTheApp->HasPendingEvents())
        return;
    if (m_next >= m_options.steps.size()) {
        Finish();
        return;
    }
    const HarnessStep step = m_options.steps[m_next++];
    if (!Run(step)) {
        std::fprintf(stderr, "harness: step %s:%s failed\n", step.name.c_str(), step.arg.c_str());
        m_failed = true;
    }
}

bool TestHarness::Run(const HarnessStep& step) {
    if (step.name == "post") {
        const int id = std::atoi(step.arg.c_str());
        if (id <= 0)
            return false;
        wxQueueEvent(m_frame, new wxCommandEvent(wxEVT_MENU, WxId(id)));
        return true;
    }
    if (step.name == "wait") {
        m_waitUntil = wxGetLocalTimeMillis() + std::atol(step.arg.c_str());
        return true;
    }
    if (step.name == "dump")
        return Dump(step.arg);
    if (step.name == "capture")
        return m_client && m_client->CaptureView(step.arg);
    if (step.name == "answer") {
        const int code = AnswerCode(step.arg);
        if (!code)
            return false;
        m_answers.push_back(code);
        return true;
    }
    if (step.name == "file" || step.name == "colour") {
        m_choices[step.name].push_back(step.arg);
        return true;
    }
    if (step.name == "screenshot")
        return Screenshot(step.arg);
    if (step.name == "close-dialogs") {
        CloseDialogs();
        return true;
    }
    return m_client && m_client->RunStep(step);
}

bool TestHarness::Dump(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (!out)
        return false;
    const wxSize size = m_frame->GetSize();
    out << "frame.size=" << size.x << ' ' << size.y << '\n';
    out << "frame.title=" << m_frame->GetTitle().utf8_string() << '\n';
    if (wxStatusBar* bar = m_frame->GetStatusBar())
        for (int i = 0; i < bar->GetFieldsCount(); ++i)
            out << "status." << i << '=' << bar->GetStatusText(i).utf8_string() << '\n';
    out << "documents=" << m_frame->GetDocumentWindowCount() << '\n';
    for (wxWindow* w : wxTopLevelWindows) {
        if (!w->IsShown())
            continue;
        const auto* dialog = dynamic_cast<wxDialog*>(w);
        out << "window=" << OneLine(w->GetLabel().utf8_string()) << '\t'
            << (dialog && dialog->IsModal() ? 1 : 0) << '\n';
    }
    for (const std::string& m : m_messages)
        out << "message=" << m << '\n';
    for (const std::string& d : m_dialogs)
        out << "dialog=" << d << '\n';
    if (wxMenuBar* bar = m_frame->GetMenuBar()) {
        std::set<int> ids;
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
            CollectCommands(bar->GetMenu(i), ids);
        for (int id : ids) {
            const CommandUiState s = m_frame->QueryCommandState(id);
            out << "command." << id << '=' << s.handled << s.enabled << s.checked << '\n';
        }
    }
    if (m_client)
        m_client->WriteState(out);
    return bool(out.flush());
}

bool TestHarness::Screenshot(const std::string& path) {
    // What the screen shows of the frame, menus and toolbars included.
    m_frame->Update();
    const wxRect rect = m_frame->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        if (!memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y))
            return false;
    }
    const wxString name = wxString::FromUTF8(path);
    const wxBitmapType type =
        name.Lower().EndsWith(".png") ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP;
    if (type == wxBITMAP_TYPE_PNG && !wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return bitmap.ConvertToImage().SaveFile(name, type);
}

void TestHarness::CloseDialogs() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
}

void TestHarness::Finish() {
    m_finished = true;
    m_timer.Stop();
    CloseDialogs();
    // Other frames (a print preview) go first: the main frame cannot close under them.
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* w : windows)
        if (w != m_frame && !dynamic_cast<wxDialog*>(w))
            w->Close(true);
    DocumentParentFrame* frame = m_frame;
    // Closing from outside any modal loop the dialogs may still be leaving.
    CallAfter([frame] { frame->Close(true); });
}

}  // namespace quarn::gui
