// The result view's commands that change what is shown (contour and vector fields, zones,
// show toggles, configuration, default font and colours) and the enable and check rules of
// the view's menu items and buttons. The wx view forwards its command and update events here;
// the choosers it opens come through the view's host.
#pragma once

#include <vector>

namespace quarn::post {

class CQuarnPostDoc;
class CQuarnPostView;
class ViewHost;

struct ViewCommandState {
    bool handled = false;  // false: no rule here; the item is left to others or shown disabled
    bool enabled = false;
    bool checked = false;
    bool operator==(const ViewCommandState& o) const {
        return handled == o.handled && enabled == o.enabled && checked == o.checked;
    }
};

class ViewCommands {
public:
    ViewCommands(CQuarnPostView& view, ViewHost& host);

    // The commands Execute runs, in id order.
    static const std::vector<int>& Commands();

    // Runs the command when this class handles it; false otherwise (nothing changed).
    bool Execute(int id);
    // The state of the command's item. Commands handled elsewhere get a state here when it
    // follows from the document or the view alone (the "result loaded" commands, the move
    // modes, the status panes).
    ViewCommandState Update(int id) const;

    // Strain commands 32400-32405, stress commands 32407-32412: the item's quantity is shown,
    // or switched off when it already is; zones go off.
    void OnStrainField(int id);
    void OnStressField(int id);
    // Vector commands 32414-32416 likewise for the item's vector kind.
    void OnVectorField(int id);
    // Zone bits toggle; fields, vectors, ruler and legend go off.
    void OnElasticZone();
    void OnPlasticZone();
    void OnFailureZone();
    void OnToggleNodes();
    void OnToggleCells();
    void OnToggleBorder();
    void OnToggleColorRuler();
    void OnToggleVectorScale();
    void OnToggleLogo();
    void OnInitialConfiguration();
    void OnCurrentConfiguration();
    // The chosen font and colour become the defaults and the labels' of the ruler, the arrow
    // legend, the cells and the nodes.
    void OnSetFont();
    void OnBackgroundColor();
    void OnForegroundColor();

    // The quantity code of a field command and the kind of a vector command; 0 for others.
    static int FieldCode(int id);
    static int VectorKindOf(int id);

private:
    void ShowField(int code);
    void ToggleZone(int bit);
    void ToggleFlag(int& flag);
    void SetConfiguration(int configuration);

    CQuarnPostView& view_;
    CQuarnPostDoc& doc_;
    ViewHost& host_;
};

}  // namespace quarn::post
