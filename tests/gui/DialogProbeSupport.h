// What the window tests of the small viewer dialogs share: the probe that shows one dialog on
// a preset model through its runner (gui_step_probe), the steps that open it, and the check
// that a refused entry keeps the dialog open.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/gui/GuiTestSupport.h"

namespace quarn_test {

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b);

class DialogProbeGui : public BriselGui {
protected:
    // The caption of every preset's dialog.
    static const std::map<std::string, std::string>& Captions();
    // Runs the probe on a preset; the run must end cleanly.
    void RunProbe(const std::string& preset, const std::vector<std::string>& steps);
    // The steps that open the preset's dialog through its runner.
    static std::vector<std::string> Open(const std::string& preset);
    // The preset's dialog after `steps`, as the controls: dump writes it; then Cancel.
    State ControlsAfter(const std::string& preset, const std::vector<std::string>& steps);
    static void ExpectEnabling(const State& controls, const std::vector<int>& enabled, const std::vector<int>& disabled);
    // `text` typed into `edit` and OK: the dialog stays open with the message and the focus on
    // the edit, and Escape then hands back what it opened with.
    void ExpectRefused(const std::string& preset, const std::string& edit, const std::string& text,
                       const std::string& message);
};

}  // namespace quarn_test
