#include "tests/gui/DialogProbeSupport.h"

namespace quarn_test {

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::map<std::string, std::string>& DialogProbeGui::Captions() {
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
    std::vector<std::string> args = {preset};
    for (const std::string& step : steps) args.insert(args.end(), {"--step", step});
    const RunResult result = RunUnderX(BinaryPath("gui_step_probe"), args);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
}

std::vector<std::string> DialogProbeGui::Open(const std::string& preset) {
    return {"post:33000", "dialog:" + Captions().at(preset)};
}

State DialogProbeGui::ControlsAfter(const std::string& preset, const std::vector<std::string>& steps) {
    RunProbe(preset, Join(Join(Open(preset), steps), {"controls:" + File("controls.txt"), "click:2"}));
    return ReadState(File("controls.txt"));
}

void DialogProbeGui::ExpectEnabling(const State& controls, const std::vector<int>& enabled,
                                    const std::vector<int>& disabled) {
    for (int id : enabled) EXPECT_EQ(controls.at("control." + std::to_string(id) + ".enabled"), "1") << id;
    for (int id : disabled) EXPECT_EQ(controls.at("control." + std::to_string(id) + ".enabled"), "0") << id;
}

void DialogProbeGui::ExpectRefused(const std::string& preset, const std::string& edit, const std::string& text,
                                   const std::string& message) {
    RunProbe(preset, Join(Open(preset), {"dump:" + File("before.txt"), "type:" + edit + ":" + text, "click:1",
                                         "controls:" + File("refused.txt"), "dump:" + File("open.txt"), "key:Escape",
                                         "dump:" + File("cancel.txt")}));
    const State refused = ReadState(File("refused.txt"));
    EXPECT_EQ(refused.at("dialog.title"), Captions().at(preset));
    EXPECT_EQ(refused.at("dialog.focus"), edit);
    const State open = ReadState(File("open.txt"));
    EXPECT_EQ(open.at("message"), "Probe\t" + message);
    EXPECT_EQ(open.at("probe.result"), "-1");  // the runner has not returned
    const State cancel = ReadState(File("cancel.txt"));
    EXPECT_EQ(cancel.at("probe.result"), "0");
    EXPECT_EQ(cancel.at("probe.data"), ReadState(File("before.txt")).at("probe.data"));
}

}  // namespace quarn_test
