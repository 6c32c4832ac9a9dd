#include "platform/gui/MainWindow.h"

#include <algorithm>
#include <memory>

#include <wx/display.h>
#include <wx/toplevel.h>

#include "platform/gui/TestHarness.h"

namespace quarn::gui {

namespace {

constexpr int kLeastWidth = 640;
constexpr int kLeastHeight = 480;

wxRect NormalRect(const wxRect& area) {
    const int width = std::min(area.width, std::max(kLeastWidth, area.width * 3 / 4));
    const int height = std::min(area.height, std::max(kLeastHeight, area.height * 3 / 4));
    return wxRect(area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height);
}

}  // namespace

void ShowMainWindow(wxTopLevelWindow& frame, const HarnessOptions& options) {
    if (options.HasSize()) {
        frame.SetSize(options.width, options.height);
        frame.Show();
        return;
    }
    const int index = wxDisplay::GetFromWindow(&frame);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    const wxRect normal = NormalRect(area);
    frame.SetSize(normal);
    frame.Show();
    frame.Maximize();
    // The toolkit shows a window first at the size its contents ask for (next to nothing for
    // a frame that its panes fill) and gives it its size only once the window manager has
    // told it the decorations; the maximising asked for meanwhile leaves the manager that
    // first size as the one to restore. So a window that comes back from maximised smaller
    // than it can be used at gets its normal size again.
    auto wasMaximised = std::make_shared<bool>(false);
    frame.Bind(wxEVT_SIZE, [&frame, normal, area, wasMaximised](wxSizeEvent& event) {
        event.Skip();
        const bool maximised = frame.IsMaximized();
        const wxSize size = event.GetSize();
        if (*wasMaximised && !maximised && !frame.IsIconized() &&
            (size.x < std::min(kLeastWidth, area.width) || size.y < std::min(kLeastHeight, area.height)))
            frame.SetSize(normal);
        *wasMaximised = maximised;
    });
}

}  // namespace quarn::gui
