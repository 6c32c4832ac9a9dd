/*
 * Builds table-driven tests of the viewer dialogs, which run all of a table's rows in one start of
 * a probe. The first row's preset is the program's argument, and each later row starts with a
 * preset: step, so every row begins on a fresh preset. ControlsAfter, ExpectOkAndCancel and
 * ExpectRefused each build a row's steps from the opening steps, the row's own steps and fixed
 * closing steps, run them through RunRows, then read the per-row files that RowFile names. RunRows
 * asserts a clean exit, so callers check HasFatalFailure before reading files that may not exist.
 */
#include "tests/gui/DialogProbeSupport.h"

namespace quarn_test {

// Takes the first list by value and appends the second, e.g. {"a"} and {"b", "c"} give {"a", "b",
// "c"}.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Describe(const std::vector<std::string>& steps) {
    std::string text;
    // Each step is followed by a blank, the last one too.
    for (const std::string& step : steps) text += step + " ";
    return text;
}

const std::map<std::string, std::string>& DialogProbeGui::Captions() {
    // Built on first call; the three step presets all share one caption.
    static const std::map<std::string, std::string> captions = {
        {"find-node", "Find Node"},
        {"find-cell", "Find Cell"},
        {"zoom-at", "Zoom At"},
        {"step-refinement", "Step to Show"},
        {"step-increment", "Step to Show"},
        {"step-none", "Step to Show"},
        {"animation", "Animation Settings"},
        {"animation-images", "Animation Settings"},
        {"section", "Section Properties"},
        {"curve-axis", "Axis Properties"},
        {"curve-setting", "Curve"},
        {"curve-grid", "Grid"},
    };
    return captions;
}

void DialogProbeGui::RunProbe(const std::string& preset, const std::vector<std::string>& steps) {
    // A one-row table on gui_step_probe.
    RunRows("gui_step_probe", {{preset, steps}});
}

void DialogProbeGui::RunRows(const std::string& probe, const std::vector<ProbeRow>& rows) {
    ASSERT_FALSE(rows.empty());
    // E.g. rows A with s1 and B with s2 give: A --step s1 --step preset:B --step s2.
    std::vector<std::string> args = {rows.front().preset};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) args.insert(args.end(), {"--step", "preset:" + rows[i].preset});
        for (const std::string& step : rows[i].steps) args.insert(args.end(), {"--step", step});
    }
    // A dialog opened and closed takes a fraction of a start of the program, but a long
    // table on a loaded machine can outlast the limit of a single run.
    const RunResult result = RunUnderX(BinaryPath(probe), args, Screen::Bare, 240);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
}

std::string DialogProbeGui::RowFile(std::size_t row, const std::string& name) const {
    // E.g. row 2 and ok.txt name File("2-ok.txt"), so rows in one run never share a file.
    return File(std::to_string(row) + "-" + name);
}

std::vector<std::string> DialogProbeGui::Open(const std::string& preset) {
    // A preset with no caption makes at() throw std::out_of_range.
    return {"post:33000", "dialog:" + Captions().at(preset)};
}

State DialogProbeGui::ControlsAfter(const std::string& preset, const std::vector<std::string>& steps) {
    return ControlsAfter(std::vector<ProbeRow>{{preset, steps}}).front();
}

std::vector<State> DialogProbeGui::ControlsAfter(const std::vector<ProbeRow>& rows) {
    std::vector<ProbeRow> run;
    for (std::size_t i = 0; i < rows.size(); ++i)
        run.push_back({rows[i].preset, Join(Join(Open(rows[i].preset), rows[i].steps),
                                            {"controls:" + RowFile(i, "controls.txt"), "click:2"})});
    RunRows("gui_step_probe", run);
    std::vector<State> controls;
    // After a failed run the files may be missing, so one empty State per row is returned and the
    // result still matches the rows in size.
    if (HasFatalFailure()) return std::vector<State>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) controls.push_back(ReadState(RowFile(i, "controls.txt")));
    return controls;
}

void DialogProbeGui::ExpectOpenings(const std::vector<OpeningRow>& rows, const std::vector<State>& opened,
                                    const std::map<std::string, std::string>& captions) {
    ASSERT_EQ(opened.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OpeningRow& row = rows[i];
        SCOPED_TRACE(row.preset);
        const State& open = opened[i];
        // Asserted first so a missing title stops the row before at() throws.
        ASSERT_EQ(open.count("dialog.title"), 1u);
        EXPECT_EQ(open.at("dialog.title"), captions.at(row.preset));
        EXPECT_EQ(open.at("dialog.id"), std::to_string(row.templateId));
        EXPECT_EQ(open.at("dialog.clipped"), "0");
        EXPECT_EQ(open.at("control.1.text"), "OK");
        EXPECT_EQ(open.at("control.2.text"), "Cancel");
        for (const auto& [key, value] : row.shown) {
            ASSERT_EQ(open.count(key), 1u) << key;
            EXPECT_EQ(open.at(key), value) << key;
        }
    }
}

void DialogProbeGui::ExpectOkAndCancel(const std::vector<OkCancelRow>& rows) {
    std::vector<ProbeRow> run;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OkCancelRow& r = rows[i];
        // Each case becomes two rows with the same steps, one ended by OK and one by Cancel. Both
        // are named by the case index i, and ok.txt and cancel.txt keep them apart.
        run.push_back({r.preset, Join(Join(Open(r.preset), r.steps), {"click:1", "dump:" + RowFile(i, "ok.txt")})});
        run.push_back({r.preset, Join(Join(Open(r.preset), r.steps), {"click:2", "dump:" + RowFile(i, "cancel.txt")})});
    }
    RunRows("gui_step_probe", run);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OkCancelRow& r = rows[i];
        SCOPED_TRACE(r.preset + " " + Describe(r.steps));
        const State ok = ReadState(RowFile(i, "ok.txt"));
        const State cancel = ReadState(RowFile(i, "cancel.txt"));
        // Both dumps must hold a result before at() reads them.
        ASSERT_EQ(ok.count("probe.result") + cancel.count("probe.result"), 2u);
        EXPECT_EQ(ok.at("probe.result"), "1");
        EXPECT_EQ(ok.at("probe.data"), r.ok);
        EXPECT_EQ(ok.count("message"), 0u);
        EXPECT_EQ(ok.at("window"), "Probe frame\t0");
        EXPECT_EQ(cancel.at("probe.result"), "0");
        EXPECT_EQ(cancel.at("probe.data"), r.cancel);
    }
}

void DialogProbeGui::ExpectEnabling(const State& controls, const std::vector<int>& enabled,
                                    const std::vector<int>& disabled) {
    // An id missing from the dump makes at() throw rather than fail the check.
    for (int id : enabled) EXPECT_EQ(controls.at("control." + std::to_string(id) + ".enabled"), "1") << id;
    for (int id : disabled) EXPECT_EQ(controls.at("control." + std::to_string(id) + ".enabled"), "0") << id;
}

void DialogProbeGui::ExpectRefused(const std::vector<RefusalRow>& rows, const std::string& probe,
                                   const std::map<std::string, std::string>& captions) {
    std::vector<ProbeRow> run;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RefusalRow& r = rows[i];
        // Each row dumps the data before typing, types into the edit and presses OK, and dumps the
        // controls and state while the refusal keeps the dialog open. Escape then cancels, and a
        // last dump follows.
        run.push_back({r.preset,
                       {"post:33000", "dialog:" + captions.at(r.preset), "dump:" + RowFile(i, "before.txt"),
                        "type:" + r.edit + ":" + r.text, "click:1", "controls:" + RowFile(i, "refused.txt"),
                        "dump:" + RowFile(i, "open.txt"), "key:Escape", "dump:" + RowFile(i, "cancel.txt")}});
    }
    RunRows(probe, run);
    if (HasFatalFailure()) return;
    // The run logs every message it is shown: each row adds its own, once.
    std::string messages;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RefusalRow& r = rows[i];
        SCOPED_TRACE(r.preset + " " + r.edit + " " + r.text);
        // The expected log grows with the rows: row i expects every earlier row's message, then
        // its own.
        messages += (i == 0 ? "" : "\n") + std::string("Probe\t") + r.message;
        const State refused = ReadState(RowFile(i, "refused.txt"));
        ASSERT_EQ(refused.count("dialog.title"), 1u);
        EXPECT_EQ(refused.at("dialog.title"), captions.at(r.preset));
        EXPECT_EQ(refused.at("dialog.focus"), r.edit);
        const State open = ReadState(RowFile(i, "open.txt"));
        const std::string shown = open.count("message") ? open.at("message") : "";
        EXPECT_EQ(shown, messages);
        messages = shown;  // a fault is reported in its own row only
        EXPECT_EQ(open.at("probe.result"), "-1");  // the runner has not returned
        const State cancel = ReadState(RowFile(i, "cancel.txt"));
        EXPECT_EQ(cancel.at("probe.result"), "0");
        // Cancel after a refusal hands back exactly what the row's dialog opened with.
        EXPECT_EQ(cancel.at("probe.data"), ReadState(RowFile(i, "before.txt")).at("probe.data"));
    }
}

}  // namespace quarn_test
