// What the window tests of the small viewer dialogs share: the probes that show one dialog on
// a preset model through its runner (gui_step_probe, gui_settings_probe), the steps that open
// it, a table of cases run through one start of a probe, and the check that a refused entry
// keeps the dialog open.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "tests/gui/GuiTestSupport.h"

namespace quarn_test {

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b);
// Steps as one line, for a failure's trace.
std::string Describe(const std::vector<std::string>& steps);

class DialogProbeGui : public BriselGui {
protected:
    // One case of a table: the preset it starts on and its steps.
    struct ProbeRow {
        std::string preset;
        std::vector<std::string> steps;
    };
    // A dialog as it opens: its preset, its template's id and what its controls show (keys of
    // the controls: dump).
    struct OpeningRow {
        std::string preset;
        int templateId;
        std::map<std::string, std::string> shown;
    };
    // A dialog's steps and the probe's reading of it after them and OK, and after them and Cancel.
    struct OkCancelRow {
        std::string preset;
        std::vector<std::string> steps;
        std::string ok;
        std::string cancel;
    };
    struct RefusalRow {
        std::string preset;
        std::string edit;
        std::string text;
        std::string message;
    };

    // The caption of every preset's dialog.
    static const std::map<std::string, std::string>& Captions();
    // Runs the probe on a preset; the run must end cleanly.
    void RunProbe(const std::string& preset, const std::vector<std::string>& steps);
    // Runs a probe once through every row, each on a fresh copy of its preset (the probes'
    // preset: step), so that a table costs one start of the program; the run must end cleanly.
    void RunRows(const std::string& probe, const std::vector<ProbeRow>& rows);
    // A file of row `row`: the name with the row's number in front.
    std::string RowFile(std::size_t row, const std::string& name) const;
    // The steps that open the preset's dialog through its runner.
    static std::vector<std::string> Open(const std::string& preset);
    // The preset's dialog after `steps`, as the controls: dump writes it; then Cancel.
    State ControlsAfter(const std::string& preset, const std::vector<std::string>& steps);
    // The same for every row of a table, in one run.
    std::vector<State> ControlsAfter(const std::vector<ProbeRow>& rows);
    // Each row's dialog, as `opened` holds it, has its caption and template, is not clipped,
    // has OK and Cancel, and shows what the row lists.
    static void ExpectOpenings(const std::vector<OpeningRow>& rows, const std::vector<State>& opened,
                               const std::map<std::string, std::string>& captions = Captions());
    // Each row run twice in one start of gui_step_probe, once ended by OK and once by Cancel:
    // OK hands back the row's `ok` with no message, Cancel its `cancel`.
    void ExpectOkAndCancel(const std::vector<OkCancelRow>& rows);
    static void ExpectEnabling(const State& controls, const std::vector<int>& enabled, const std::vector<int>& disabled);
    // In each row, its text typed into its edit and OK: the dialog stays open with the
    // message and the focus on the edit, and Escape then hands back what it opened with.
    void ExpectRefused(const std::vector<RefusalRow>& rows, const std::string& probe = "gui_step_probe",
                       const std::map<std::string, std::string>& captions = Captions());
};

}  // namespace quarn_test
