/*
 * Models the material dialog and the material-selection dialog as plain state, so their rules run
 * without a window. MaterialDialogState holds which controls show, each list's selection, the
 * property texts and the names; Open sets the mode, and the On* handlers change that state and
 * answer with a MaterialReply: a message with the control to focus, a question, or a close. Build
 * turns the selections and texts into a CMaterial, and each library change is recorded in changes.
 * Modify and delete take two steps: OnModify or OnDelete asks, then ConfirmModify or ConfirmDelete
 * applies and Refresh rebuilds the names list. MaterialLibraryWatch decides whether the material
 * commands are enabled.
 */
#include "modeller/ui/core/MaterialDialogs.h"

#include <algorithm>

#include "modeller/model/BriselDoc.h"
#include "platform/NumberText.h"

namespace brisel {

// Indexed like the lists; index 0 carries no label text.
const std::array<const char*, kMaterialListCount> kMaterialListLabels = {
    "", "Material Failure Theory :", "Yield Criteria :", "Hardening Rule :", "Rate Dependency :"};
const std::array<const char*, kPropertyCount> kPropertyLabels = CMaterial::kPropertyNames;
// Written into the rows on Open and for each new material. A plastic material must change the
// fourth row, 0.0 here, before RefusedValue lets it pass.
const std::array<double, kPropertyCount> kDefaultProperties = {3.0e7, 0.3, 2.7, 0.0, 0.0, 0.0, 0.0};

const char* const kNotAvailable = "Not Available! ";
const char* const kMaterialExists = "This material already exists! ";
const char* const kEnterMaterialName = "Please enter a material name ! ";
const char* const kMaterialNameOneWord = "A material name is one word: please leave out the blanks.";
const char* const kCreateAnotherMaterial = "Do you want to create another material";
const char* const kMaterialCaption = "Material";

const std::vector<std::string>& MaterialListEntries(int list) {
    static const std::array<std::vector<std::string>, kMaterialListCount> entries = {{
        {"Elastic", "Hyperelastic", "Viscoelastic", "Deformation Plasticity", "Plastic", "Failure", "Thermal"},
        {"None", "Tension Only", "Compression Only"},
        {"Mises/Hill", "Drucker-Prager", "Modified D-Prager/Cap"},
        {"Perfect Plasticity", "Isotropic", "Kinematic"},
        {"None", "Strain", "Power Law", "Yield Ratio"},
    }};
    static const std::vector<std::string> none;
    // A list index outside 0 to kMaterialListCount - 1 gets the shared empty vector instead of an
    // out-of-range read.
    return list >= 0 && list < kMaterialListCount ? entries[static_cast<std::size_t>(list)] : none;
}

namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// Negative indexes, such as the -1 meaning no selection, are rejected before the cast to size_t
// could turn them into huge values.
bool Valid(int index, std::size_t size) { return index >= 0 && At(index) < size; }

// Exact string comparison; the first match wins; -1 when absent.
int FindName(const MaterialDialogState::Library& library, const std::string& name) {
    for (std::size_t i = 0; i < library.size(); ++i)
        if (library[i].GetName() == name) return static_cast<int>(i);
    return -1;
}

// Keeps the dialog open, shows the message and moves focus to the named control.
MaterialReply Refusal(const std::string& message, int focus) {
    MaterialReply reply;
    reply.message = message;
    reply.focus = focus;
    return reply;
}

MaterialReply Closing() {
    MaterialReply reply;
    reply.close = true;
    return reply;
}

// What the analysis reader refuses of a material's values, named as the dialog names them.
std::string RefusedValue(int property, double value, bool plastic) {
    // Row 0 must be positive, row 1 strictly between -1 and 0.5, and row 3 positive only for
    // plastic; the negated comparisons also refuse NaN. For example, row 1 at 0.5 is refused and
    // 0.49 passes.
    const std::string field = kPropertyLabels[At(property)];
    if (property == 0 && !(value > 0.0)) return field + " must be greater than 0.";
    // The analysis takes a plastic material only with the stress at which it starts to yield.
    if (plastic && property == 3 && !(value > 0.0))
        return field + " must be greater than 0: a plastic material yields at a positive stress.";
    if (property == 1 && !(value > -1.0 && value < 0.5)) return field + " must be greater than -1 and less than 0.5.";
    return std::string();
}

}  // namespace

// The model list always shows. Property row i shows while i < propertiesShown, so 3 shows rows 0
// to 2. An id not named here counts as shown.
bool MaterialDialogState::IsShown(int id) const {
    if (id == IDC_MATERIAL_NAME) return nameEditShown;
    if (id == IDC_MATERIAL_NAMES || id == IDC_MATERIAL_MODIFY || id == IDC_MATERIAL_DELETE) return namesShown;
    if (id == IDC_MATERIAL_PROPERTIES) return propertiesShown > 0;
    if (id == kMaterialListIds[kModelList]) return true;
    if (id == kMaterialListIds[kFailureList] || id == kMaterialListLabelIds[kFailureList]) return failureShown;
    for (int list = kYieldList; list <= kRateList; ++list)
        if (id == kMaterialListIds[At(list)] || id == kMaterialListLabelIds[At(list)]) return plasticListsShown;
    for (int i = 0; i < kPropertyCount; ++i)
        if (id == kPropertyLabelIds[At(i)] || id == kPropertyEditIds[At(i)]) return i < propertiesShown;
    return true;
}

// ---- layouts: each sets the controls it names and leaves the others ----

void MaterialDialogState::FillList(int list) {
    // A list is set to entry 0 only on its first fill; later layouts keep the user's choice.
    if (filled[At(list)]) return;
    filled[At(list)] = true;
    selection[At(list)] = 0;
}

void MaterialDialogState::ElasticLayout() {
    failureShown = true;
    FillList(kFailureList);
    plasticListsShown = false;
    propertiesShown = 3;
}

void MaterialDialogState::PlasticBaseLayout() {
    failureShown = false;
    plasticListsShown = true;
    for (int list = kYieldList; list <= kRateList; ++list) FillList(list);
    // The first three rows show; the hardening rows stay as they were.
    propertiesShown = std::max(propertiesShown, 3);
}

// Perfect plasticity shows 4 rows, isotropic 5 and kinematic 7; any other value keeps the at least
// 3 rows PlasticBaseLayout set.
void MaterialDialogState::HardeningLayout(int hardening) {
    PlasticBaseLayout();
    if (hardening == kPerfectPlasticity) propertiesShown = 4;
    if (hardening == kIsotropicHardening) propertiesShown = 5;
    if (hardening == kKinematicHardening) propertiesShown = 7;
}

void MaterialDialogState::NoPropertiesLayout() { propertiesShown = 0; }

void MaterialDialogState::NothingLayout() {
    NoPropertiesLayout();
    failureShown = false;
    plasticListsShown = false;
}

// Create mode shows the name edit; update mode swaps it for the names list with its Modify and
// Delete buttons.
void MaterialDialogState::CreateLayout() {
    nameEditShown = true;
    namesShown = false;
}

void MaterialDialogState::UpdateLayout() {
    nameEditShown = false;
    namesShown = true;
}

void MaterialDialogState::WriteProperties(const CMaterial::Properties& properties) {
    // Properties has the kPropertyCount size of kDefaultProperties, so every text row is written.
    for (std::size_t i = 0; i < properties.size(); ++i) propertyTexts[i] = quarn::platform::ShortestText(properties[i]);
}

// ---- steps ----

void MaterialDialogState::Show(const CMaterial& material) {
    CMaterial::Options options;
    CMaterial::Properties properties;
    material.GetOptions(options);
    material.GetProperties(properties);
    selection[kModelList] = options[0];
    if (options[0] == kElasticModel) {
        ElasticLayout();
        // Set after ElasticLayout, so FillList's first-fill reset to entry 0 cannot overwrite the
        // stored choice.
        selection[kFailureList] = options[1];
    } else if (options[0] == kPlasticModel) {
        if (options[2] != kMisesHill) {
            PlasticBaseLayout();
            // PlasticBaseLayout raises the rows to at least 3, so hiding them all must come after
            // it.
            NoPropertiesLayout();
        } else {
            HardeningLayout(options[3]);
        }
        // Copied after the layout for the same reason as the failure list: a first fill would
        // reset them.
        for (int list = kYieldList; list <= kRateList; ++list) selection[At(list)] = options[At(list)];
    } else {
        NothingLayout();
    }
    // All rows get their stored texts, shown or not; Build reads only the rows the model keeps.
    WriteProperties(properties);
}

// Mode 1 starts a new elastic material with the default texts. Mode 2 lists the library and shows
// its first material, or asks to close when the library is empty. Any other mode shows
// library[shown] under the create layout, or only the defaults when shown is out of range, and its
// OK just closes.
MaterialReply MaterialDialogState::Open(int openMode, const Library& library, int shown) {
    mode = openMode;
    filled[kModelList] = true;
    WriteProperties(kDefaultProperties);
    MaterialReply reply;
    if (mode == 1) {
        selection[kModelList] = kElasticModel;
        CreateLayout();
        ElasticLayout();
    } else if (mode == 2) {
        Refresh(library, 0, reply);
    } else {
        CreateLayout();
        if (Valid(shown, library.size())) {
            Show(library[At(shown)]);
            name = library[At(shown)].GetName();
        }
    }
    return reply;
}

MaterialReply MaterialDialogState::OnListChanged(int list, int position) {
    MaterialReply reply;
    // The position is stored before any check, so a -1 from a cleared list is kept as well.
    if (!Valid(list, kMaterialListCount)) return reply;
    selection[At(list)] = position;
    if (list == kModelList) {
        if (position < 0) return reply;
        if (position == kElasticModel) {
            ElasticLayout();
        } else if (position == kPlasticModel) {
            // Plastic starts at perfect plasticity (four rows), and yield, hardening and rate go
            // back to their first entries after the layout.
            HardeningLayout(kPerfectPlasticity);
            for (int other = kYieldList; other <= kRateList; ++other) selection[At(other)] = 0;
        } else {
            // Models other than elastic and plastic show no lists or rows and get the "Not
            // Available" note.
            NothingLayout();
            reply.message = kNotAvailable;
        }
    } else if (list == kYieldList || list == kHardeningList) {
        // A change of yield or hardening re-derives the rows from both selections; a change of
        // rate only stores the position. For example, Mises/Hill with kinematic shows all seven
        // rows, and Drucker-Prager hides them all.
        if (selection[kYieldList] < 0) return reply;
        if (selection[kYieldList] != kMisesHill) {
            NoPropertiesLayout();
            reply.message = kNotAvailable;
        } else {
            HardeningLayout(selection[kHardeningList]);
        }
    }
    return reply;
}

void MaterialDialogState::OnNameChosen(int index, const Library& library) {
    // An out-of-range index leaves the selection, the text and the layout unchanged.
    if (!Valid(index, library.size())) return;
    nameSelection = index;
    namesText = library[At(index)].GetName();
    Show(library[At(index)]);
}

MaterialReply MaterialDialogState::Build(const std::string& materialName, CMaterial& material) const {
    // Options the model does not use stay -1: elastic gives {model, failure, -1, -1, -1}, plastic
    // gives {model, -1, yield, hardening, rate}, and any other model gives -1 after the first.
    CMaterial::Options options = {selection[kModelList], -1, -1, -1, -1};
    if (options[0] == kElasticModel) {
        options[1] = selection[kFailureList];
    } else if (options[0] == kPlasticModel) {
        for (int list = kYieldList; list <= kRateList; ++list) options[At(list)] = selection[At(list)];
    }
    // An elastic material keeps three numbers, a plastic one all seven, whatever the rows
    // that are not shown hold.
    const int kept = options[1] != -1 ? 3 : options[2] != -1 ? kPropertyCount : 0;
    // Rows past kept are stored as 0.0 whatever their texts; an elastic material zeroes rows 3 to
    // 6.
    CMaterial::Properties properties = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // Every row must hold a number before any value is judged.
    for (int i = 0; i < kept; ++i)
        if (!quarn::platform::ParseWholeNumber(propertyTexts[At(i)], properties[At(i)]))
            return Refusal(quarn::platform::EnterNumberText(), kPropertyEditIds[At(i)]);
    // The first refused row alone is reported: row 0 at 0 with row 1 at 0.6 names only row 0.
    for (int i = 0; i < kept; ++i) {
        const std::string refused = RefusedValue(i, properties[At(i)], options[0] == kPlasticModel);
        if (!refused.empty()) return Refusal(refused, kPropertyEditIds[At(i)]);
    }
    // The output is overwritten only once every check has passed, so a refusal leaves the caller's
    // material as it was.
    material = CMaterial();
    material.SetName(materialName);
    material.SetOptions(options);
    material.SetProperties(properties);
    return MaterialReply();
}

MaterialReply MaterialDialogState::OnOK(Library& library) {
    // Only create mode adds a material. The name must not already be in the library, must not be
    // empty and must pass CMaterial::IsValidName; each refusal focuses the name edit, except
    // Build's, which focuses the refused row.
    if (mode != 1) return Closing();
    if (FindName(library, name) >= 0) return Refusal(kMaterialExists, IDC_MATERIAL_NAME);
    if (name.empty()) return Refusal(kEnterMaterialName, IDC_MATERIAL_NAME);
    if (!CMaterial::IsValidName(name)) return Refusal(kMaterialNameOneWord, IDC_MATERIAL_NAME);
    CMaterial material;
    MaterialReply reply = Build(name, material);
    if (!reply.message.empty()) return reply;
    // Appended and recorded in changes; the question's answer comes back through OnCreateAnother.
    library.push_back(material);
    changes.Create(material);
    reply.question = kCreateAnotherMaterial;
    reply.caption = kMaterialCaption;
    return reply;
}

// A yes resets to a fresh elastic material: every filled list goes back to entry 0, the name is
// cleared and the default texts return. A no closes.
MaterialReply MaterialDialogState::OnCreateAnother(bool yes) {
    if (!yes) return Closing();
    selection[kModelList] = kElasticModel;
    ElasticLayout();
    for (int list = kFailureList; list <= kRateList; ++list)
        if (filled[At(list)]) selection[At(list)] = 0;
    name.clear();
    WriteProperties(kDefaultProperties);
    return MaterialReply();
}

MaterialReply MaterialDialogState::OnModify(const Library& library) {
    if (!Valid(nameSelection, library.size())) return MaterialReply();
    // The text of the names list is the new name: typing there renames the material.
    const std::string& newName = namesText;
    if (newName.empty()) return Refusal(kEnterMaterialName, IDC_MATERIAL_NAMES);
    if (!CMaterial::IsValidName(newName)) return Refusal(kMaterialNameOneWord, IDC_MATERIAL_NAMES);
    // Only the other entries are compared, so keeping the selected material's own name passes.
    for (std::size_t i = 0; i < library.size(); ++i)
        if (static_cast<int>(i) != nameSelection && library[i].GetName() == newName)
            return Refusal(kMaterialExists, IDC_MATERIAL_NAMES);
    // The built material waits in pending_ until ConfirmModify applies it.
    MaterialReply reply = Build(newName, pending_);
    if (!reply.message.empty()) return reply;
    reply.question = "Do you want to modify the material: " + newName + "?";
    return reply;
}

// Applies the pending_ of the last successful OnModify. Old and new are recorded before the slot
// is overwritten, then the list is rebuilt at the same position so the modified material stays
// selected.
MaterialReply MaterialDialogState::ConfirmModify(Library& library) {
    MaterialReply reply;
    if (!Valid(nameSelection, library.size())) return reply;
    changes.Modify(library[At(nameSelection)], pending_);
    library[At(nameSelection)] = pending_;
    Refresh(library, nameSelection, reply);
    return reply;
}

// Only asks; nothing changes until ConfirmDelete. Without a valid selection the reply is empty.
MaterialReply MaterialDialogState::OnDelete(const Library& library) {
    MaterialReply reply;
    if (Valid(nameSelection, library.size()))
        reply.question = "Do you want to delete the material: " + library[At(nameSelection)].GetName() + "?";
    return reply;
}

MaterialReply MaterialDialogState::ConfirmDelete(Library& library) {
    MaterialReply reply;
    if (!Valid(nameSelection, library.size())) return reply;
    // Recorded before the erase, while the entry still exists. The list then restarts at the first
    // material, or the dialog closes if none remains.
    changes.Delete(library[At(nameSelection)]);
    library.erase(library.begin() + nameSelection);
    Refresh(library, 0, reply);
    return reply;
}

// Always clears the selection first. An empty library asks to close; otherwise the names are
// rebuilt and position is chosen, falling back to 0 when it is out of range.
void MaterialDialogState::Refresh(const Library& library, int position, MaterialReply& reply) {
    names.clear();
    nameSelection = -1;
    namesText.clear();
    if (library.empty()) {
        reply.close = true;
        return;
    }
    UpdateLayout();
    for (const CMaterial& material : library) names.push_back(material.GetName());
    OnNameChosen(Valid(position, library.size()) ? position : 0, library);
}

// ---- the selection dialog ----

void SelectMaterialState::Open(const MaterialDialogState::Library& library) {
    names.clear();
    for (const CMaterial& material : library) names.push_back(material.GetName());
    // The first name is preselected; an empty library gives -1 and empty text.
    selection = names.empty() ? -1 : 0;
    text = names.empty() ? std::string() : names.front();
}

int SelectMaterialState::OnSelectionChanged(int index) {
    // An index outside the names returns -1 and keeps the current selection.
    if (!Valid(index, names.size())) return -1;
    selection = index;
    text = names[At(index)];
    return index;
}

MaterialReply SelectMaterialState::OnOK(const MaterialDialogState::Library& library, std::string& chosen) const {
    // A name the library does not hold would give the analysis the default material.
    if (text.empty()) return Refusal(kEnterMaterialName, IDC_SELECT_MATERIAL_NAMES);
    // Checked against the library passed in, not the names copied at Open.
    if (FindName(library, text) < 0)
        return Refusal("The material library holds no material named \"" + text + "\".", IDC_SELECT_MATERIAL_NAMES);
    // Written only when the name is accepted.
    chosen = text;
    return Closing();
}

// ---- the commands' check ----

MaterialLibraryWatch::Check MaterialLibraryWatch::Update(CBriselDoc& doc) {
    // The library-follow message becomes the report. The commands are enabled only while the
    // document holds at least one material, after a refresh from the file when it holds none.
    Check check;
    std::string message;
    // A fault, or a note about what stands in the file's place.
    doc.FollowMaterialLibrary(message);
    check.report = message;
    // While the window holds none, what the file holds now; its faults wait for the dialogs.
    if (doc.GetMaterials().empty()) {
        std::string again;
        doc.RefreshMaterialLibrary(again);
    }
    check.enabled = !doc.GetMaterials().empty();
    return check;
}

}  // namespace brisel
