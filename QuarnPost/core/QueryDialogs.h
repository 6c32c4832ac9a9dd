// The three small query dialogs of the result view without their windows: Find Node and Find
// Cell take a 1-based number, Zoom At a magnification factor. Each gives its control table in
// the settings dialogs' form, holds the value it exchanges and says at OK why it refuses one.
// The numbers typed into the find dialogs are remembered for the program's life, also when
// the view refused them, so that a mistyped number is offered again for correction.
#pragma once

#include <optional>
#include <vector>

#include "QuarnPost/core/SettingsDialogs.h"

namespace quarn::post {

constexpr int IDD_ZOOM_AT = 168;
constexpr int IDD_FIND_NODE = 193;
constexpr int IDD_FIND_CELL = 194;

// "Find Node": the node's 1-based number.
class FindNodeDlg : public SettingsDialog {
public:
    static constexpr int kNodeIdEdit = 1130;

    int Template() const override { return IDD_FIND_NODE; }
    const char* Caption() const override { return "Find Node"; }
    const std::vector<SettingsControl>& Controls() const override;
    // Any integer closes the dialog; the view judges the number.
    std::optional<SettingsRefusal> Validate() const override { return std::nullopt; }

    void SetNodeId(int id) { nodeId = id; }
    int GetNodeId() const { return nodeId; }

    int nodeId = 0;
};

// "Find Cell": the cell's 1-based number.
class FindCellDlg : public SettingsDialog {
public:
    static constexpr int kCellIdEdit = 1131;

    int Template() const override { return IDD_FIND_CELL; }
    const char* Caption() const override { return "Find Cell"; }
    const std::vector<SettingsControl>& Controls() const override;
    std::optional<SettingsRefusal> Validate() const override { return std::nullopt; }

    void SetCellId(int id) { cellId = id; }
    int GetCellId() const { return cellId; }

    int cellId = 0;
};

// "Zoom At": the new scale in pixels per model unit.
class ZoomAtDlg : public SettingsDialog {
public:
    static constexpr int kFactorEdit = 1078;

    int Template() const override { return IDD_ZOOM_AT; }
    const char* Caption() const override { return "Zoom At"; }
    const std::vector<SettingsControl>& Controls() const override;
    // Infinities and NaN would make every screen point meaningless.
    std::optional<SettingsRefusal> Validate() const override;

    void SetFactor(double f) { factor = f; }
    double GetFactor() const { return factor; }

    double factor = 0.0;
};

// Shows a query dialog modally: true for OK (after its Validate accepted it), false for
// Cancel. The window layer shows the real dialogs; tests answer from a script.
class QueryDialogRunner {
public:
    virtual ~QueryDialogRunner() = default;
    virtual bool Run(FindNodeDlg& dlg) = 0;
    virtual bool Run(FindCellDlg& dlg) = 0;
    virtual bool Run(ZoomAtDlg& dlg) = 0;
};

// The numbers the find dialogs show next; both start at 1.
struct FindIds {
    int node = 1;
    int cell = 1;
};
// The program's one pair.
FindIds& ProgramFindIds();

}  // namespace quarn::post
