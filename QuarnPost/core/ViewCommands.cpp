/*
 * Carries out the view's display commands by changing fields of CQuarnPostView, and reports the
 * enable and check state of their menu items and buttons. Execute first sorts an id into the
 * strain, stress or vector range, then falls back to a switch over the single commands. Each
 * handler edits the view's state, may read the document's value ranges, and ends with the host's
 * immediate repaint. Update reads the same fields and leaves the result-loaded commands to the
 * document's own rule. Fields, vectors and zones share ContourQuantity, VectorKind and ZoneFlags,
 * so switching on one group clears the others.
 */
#include "QuarnPost/core/ViewCommands.h"

#include <algorithm>
#include <cstddef>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/ViewHost.h"

namespace quarn::post {

namespace {

// The state of an item this class answers for: handled, with the given enable and check.
constexpr ViewCommandState Enabled(bool enabled, bool checked = false) { return {true, enabled, checked}; }

}  // namespace

// doc_ is taken from the view once, and all three references must outlive this object.
ViewCommands::ViewCommands(CQuarnPostView& view, ViewHost& host)
    : view_(view), doc_(view.GetDocument()), host_(host) {}

// Strain and stress items map in order onto consecutive quantity codes; for example, ID_STRAIN_XX
// + 2 gives kStrainXX + 2. Any other id gives 0, the value ContourQuantity holds when no field is
// shown.
int ViewCommands::FieldCode(int id) {
    if (id >= ID_STRAIN_XX && id <= ID_EQUIVALENT_STRAIN) return QuantityCodes::kStrainXX + (id - ID_STRAIN_XX);
    if (id >= ID_STRESS_XX && id <= ID_MISES_STRESS) return QuantityCodes::kStressXX + (id - ID_STRESS_XX);
    return 0;
}

// Vector items count from 1, so the first item gives 1 and 0 stays free to mean "no vector".
int ViewCommands::VectorKindOf(int id) {
    return id >= ID_DISPLACEMENT_VECTOR && id <= ID_ACCELERATION_VECTOR ? 1 + (id - ID_DISPLACEMENT_VECTOR) : 0;
}

const std::vector<int>& ViewCommands::Commands() {
    // Built once, on the first call. Ids from ID_STRESS_XX to ID_FAILURE_ZONE come in as one range
    // with ID_MORE_STRESS left out, and the sort merges the fixed list in among them.
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (int id = ID_STRAIN_XX; id <= ID_EQUIVALENT_STRAIN; ++id) all.push_back(id);
        for (int id = ID_STRESS_XX; id <= ID_FAILURE_ZONE; ++id)
            if (id != ID_MORE_STRESS) all.push_back(id);
        for (int id : {ID_SHOW_NODES, ID_SHOW_CELLS, ID_SHOW_BORDER, ID_SHOW_COLOR_RULER, ID_SHOW_VECTOR_SCALE,
                       ID_SHOW_LOGO, ID_INITIAL_CONFIGURATION, ID_CURRENT_CONFIGURATION, ID_SET_FONT,
                       ID_BACKGROUND_COLOR, ID_FOREGROUND_COLOR, ID_ZOOM_IN, ID_ZOOM_OUT, ID_RESTORE_ALL})
            all.push_back(id);
        std::sort(all.begin(), all.end());
        return all;
    }();
    return ids;
}

// The ranges are tested before the switch, so field and vector ids never reach it. Any id the
// switch does not name returns false and changes nothing.
bool ViewCommands::Execute(int id) {
    if (id >= ID_STRAIN_XX && id <= ID_EQUIVALENT_STRAIN) {
        OnStrainField(id);
        return true;
    }
    if (id >= ID_STRESS_XX && id <= ID_MISES_STRESS) {
        OnStressField(id);
        return true;
    }
    if (VectorKindOf(id) != 0) {
        OnVectorField(id);
        return true;
    }
    switch (id) {
        case ID_ELASTIC_ZONE: OnElasticZone(); return true;
        case ID_PLASTIC_ZONE: OnPlasticZone(); return true;
        case ID_FAILURE_ZONE: OnFailureZone(); return true;
        case ID_SHOW_NODES: OnToggleNodes(); return true;
        case ID_SHOW_CELLS: OnToggleCells(); return true;
        case ID_SHOW_BORDER: OnToggleBorder(); return true;
        case ID_SHOW_COLOR_RULER: OnToggleColorRuler(); return true;
        case ID_SHOW_VECTOR_SCALE: OnToggleVectorScale(); return true;
        case ID_SHOW_LOGO: OnToggleLogo(); return true;
        case ID_INITIAL_CONFIGURATION: OnInitialConfiguration(); return true;
        case ID_CURRENT_CONFIGURATION: OnCurrentConfiguration(); return true;
        case ID_SET_FONT: OnSetFont(); return true;
        case ID_BACKGROUND_COLOR: OnBackgroundColor(); return true;
        case ID_FOREGROUND_COLOR: OnForegroundColor(); return true;
        // The view's own transform commands.
        case ID_ZOOM_IN: view_.OnZoomIn(); return true;
        case ID_ZOOM_OUT: view_.OnZoomOut(); return true;
        case ID_RESTORE_ALL: view_.OnRestoreAll(); return true;
        default: return false;
    }
}

// The checks run in this order: field and vector items, then the document's list, then the fixed
// rules. An id that matches none gets the default state, which is not handled.
ViewCommandState ViewCommands::Update(int id) const {
    const CQuarnPostView& v = view_;
    // A field item is always enabled, and is checked only while its quantity is the one shown.
    if (const int code = FieldCode(id); code != 0) return Enabled(true, v.ContourQuantity == code);
    if (const int kind = VectorKindOf(id); kind != 0) return Enabled(true, v.VectorKind == kind);

    // Enabled once a result is loaded, by the document's own rule.
    const auto& loaded = CQuarnPostDoc::ResultCommands();
    if (std::find(loaded.begin(), loaded.end(), id) != loaded.end()) return Enabled(doc_.IsCommandEnabled(id));

    switch (id) {
        // Zone items need zones to be available, and each is checked by its own bit of ZoneFlags.
        case ID_ELASTIC_ZONE: return Enabled(v.ZonesAvailable(), (v.ZoneFlags & CQuarnPostView::kZoneElastic) != 0);
        case ID_PLASTIC_ZONE: return Enabled(v.ZonesAvailable(), (v.ZoneFlags & CQuarnPostView::kZonePlastic) != 0);
        case ID_FAILURE_ZONE: return Enabled(v.ZonesAvailable(), (v.ZoneFlags & CQuarnPostView::kZoneFailure) != 0);
        case ID_SHOW_NODES: return Enabled(true, v.ShowNodes == 1);
        case ID_SHOW_CELLS: return Enabled(true, v.ShowCells == 1);
        case ID_SHOW_BORDER: return Enabled(true, v.ShowBorder == 1);
        // The ruler toggle is enabled only while a field is shown, and the legend toggle only
        // while a vector kind is shown.
        case ID_SHOW_COLOR_RULER: return Enabled(v.ContourQuantity != 0, v.ShowRuler == 1);
        case ID_SHOW_VECTOR_SCALE: return Enabled(v.VectorKind != 0, v.ShowVectorScale == 1);
        case ID_SHOW_LOGO: return Enabled(true, v.ShowLogo != 0);
        case ID_INITIAL_CONFIGURATION: return Enabled(true, v.Configuration == 0);
        case ID_CURRENT_CONFIGURATION: return Enabled(true, v.Configuration == 1);
        case ID_FOREGROUND_COLOR: return Enabled(true);
        case ID_MOVE_COLOR_RULER: return Enabled(v.ShowRuler != 0);
        case ID_MOVE_VECTOR_SCALE: return Enabled(v.ShowVectorScale != 0);
        case ID_MOVE_LOGO: return Enabled(v.ShowLogo != 0);
        case ID_INDICATOR_CURSOR:
        case ID_INDICATOR_STEP: return Enabled(true);
        default: return ViewCommandState{};
    }
}

// Choosing the field already shown switches it off (the code goes to 0); any other code replaces
// it.
void ViewCommands::ShowField(int code) {
    CQuarnPostView& v = view_;
    v.ContourQuantity = v.ContourQuantity == code ? 0 : code;
    // The range follows the item even when the field went off, over a range fixed by hand.
    v.Ruler.SetValueRange(doc_.MinValue[static_cast<std::size_t>(code)], doc_.MaxValue[static_cast<std::size_t>(code)]);
    // The ruler follows the field: it shows when a field is on and hides when it is off. Zones are
    // cleared because they exclude fields.
    v.ShowRuler = v.ContourQuantity > 0 ? 1 : 0;
    v.ZoneFlags = 0;
    host_.RepaintNow();
}

// The range test repeats Execute's, so a direct call with any other id does nothing.
void ViewCommands::OnStrainField(int id) {
    if (id >= ID_STRAIN_XX && id <= ID_EQUIVALENT_STRAIN) ShowField(FieldCode(id));
}

void ViewCommands::OnStressField(int id) {
    if (id >= ID_STRESS_XX && id <= ID_MISES_STRESS) ShowField(FieldCode(id));
}

void ViewCommands::OnVectorField(int id) {
    const int kind = VectorKindOf(id);
    if (kind == 0) return;
    CQuarnPostView& v = view_;
    // The same toggle as in ShowField: choosing the kind already shown turns vectors off.
    v.VectorKind = v.VectorKind == kind ? 0 : kind;
    // The magnitude's range is kept under the kind's own code.
    v.Arrows.SetReferenceValue(doc_.MaxValue[static_cast<std::size_t>(kind)]);
    // The legend follows the vector kind, and zones go off because they exclude vectors.
    v.ShowVectorScale = v.VectorKind > 0 ? 1 : 0;
    v.ZoneFlags = 0;
    host_.RepaintNow();
}

void ViewCommands::ToggleZone(int bit) {
    CQuarnPostView& v = view_;
    // XOR flips only the given bit, so several zones can be on together.
    v.ZoneFlags ^= bit;
    // Zones and fields exclude each other.
    v.ContourQuantity = v.VectorKind = v.ShowRuler = v.ShowVectorScale = 0;
    host_.RepaintNow();
}

void ViewCommands::OnElasticZone() { ToggleZone(CQuarnPostView::kZoneElastic); }
void ViewCommands::OnPlasticZone() { ToggleZone(CQuarnPostView::kZonePlastic); }
void ViewCommands::OnFailureZone() { ToggleZone(CQuarnPostView::kZoneFailure); }

// Any non-zero flag counts as on and becomes 0, while 0 becomes 1.
void ViewCommands::ToggleFlag(int& flag) {
    flag = flag ? 0 : 1;
    host_.RepaintNow();
}

void ViewCommands::OnToggleNodes() { ToggleFlag(view_.ShowNodes); }
void ViewCommands::OnToggleCells() { ToggleFlag(view_.ShowCells); }
void ViewCommands::OnToggleBorder() { ToggleFlag(view_.ShowBorder); }
void ViewCommands::OnToggleColorRuler() { ToggleFlag(view_.ShowRuler); }
void ViewCommands::OnToggleVectorScale() { ToggleFlag(view_.ShowVectorScale); }
void ViewCommands::OnToggleLogo() { ToggleFlag(view_.ShowLogo); }

void ViewCommands::SetConfiguration(int configuration) {
    // Choosing the configuration already shown does nothing, not even a repaint. Otherwise the
    // node positions are recomputed before the repaint so it paints the new geometry.
    if (view_.Configuration == configuration) return;
    view_.Configuration = configuration;
    view_.UpdateNodePositions();
    host_.RepaintNow();
}

void ViewCommands::OnInitialConfiguration() { SetConfiguration(0); }
void ViewCommands::OnCurrentConfiguration() { SetConfiguration(1); }

void ViewCommands::OnSetFont() {
    CQuarnPostView& v = view_;
    // The chooser opens on the current default font and text colour, and Cancel leaves every
    // setting as it was.
    FontChoice choice{v.DefaultFont, v.TextColor};
    if (!host_.ChooseFont(choice)) return;
    v.DefaultFont = choice.font;
    v.TextColor = choice.color;

    // Every label takes the new font and colour; each keeps its other settings.
    v.Ruler.SetLabelFont(choice.font, choice.color);
    v.Arrows.SetLabelFont(choice.font, choice.color);
    v.CellPainter.SetIdFont(choice.font, choice.color);
    int offsetX = 0, offsetY = 0;
    LogFont font;
    ColorRef color = 0;
    // The node labels' offsets are read back and passed in again, so only their font and colour
    // change.
    v.NodePainter.GetIdFont(offsetX, offsetY, font, color);
    v.NodePainter.SetIdFont(offsetX, offsetY, choice.font, choice.color);
    host_.RepaintNow();
}

void ViewCommands::OnBackgroundColor() {
    ColorRef color = view_.BackgroundColor;
    // The chooser opens on the present colour; on Cancel nothing changes and there is no repaint.
    if (!host_.ChooseColor(color)) return;
    view_.BackgroundColor = color;
    host_.RepaintNow();
}

void ViewCommands::OnForegroundColor() {
    ColorRef color = view_.ForegroundColor;
    // Follows the same pattern as the background colour, but for ForegroundColor.
    if (!host_.ChooseColor(color)) return;
    view_.ForegroundColor = color;
    host_.RepaintNow();
}

}  // namespace quarn::post
