// The material dialogs without their windows: what the "Material" dialog shows for each
// choice of model, yield criterion and hardening rule, how a material goes into it and comes
// out of it, its Create, Modify and Delete with their questions and refusals, the selection
// dialog's rules, and when the material commands load the library and are enabled.
//
// The window forwards every change of a control to the state, asks the questions the state
// returns, and afterwards shows what the state holds: which controls are visible, the
// entries and selections of the lists and the texts of the edits.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "modeller/model/Material.h"
#include "modeller/model/MaterialChanges.h"
#include "modeller/ui/core/ModelNames.h"

namespace brisel {

// The model tree's command that selects the current material.
constexpr int ID_TREE_MATERIAL = 33206;

// Dialog templates and their controls.
constexpr int IDD_MATERIAL = 262;
constexpr int IDD_SELECT_MATERIAL = 266;
constexpr int IDC_MATERIAL_MODIFY = 3;
constexpr int IDC_MATERIAL_DELETE = 4;
constexpr int IDC_MATERIAL_NAME = 1222;
constexpr int IDC_MATERIAL_NAMES = 1251;
constexpr int IDC_MATERIAL_PROPERTIES = 1247;
constexpr int IDC_SELECT_MATERIAL_NAMES = 1250;

// The five option lists, in the order of a material's options: the constitutive model, then
// the failure theory, yield criterion, hardening rule and rate dependency.
enum MaterialList { kModelList = 0, kFailureList, kYieldList, kHardeningList, kRateList, kMaterialListCount };
constexpr std::array<int, kMaterialListCount> kMaterialListIds = {1223, 1226, 1227, 1228, 1229};
// The labels of lists 1 to 4 (the model list has a group box instead).
constexpr std::array<int, kMaterialListCount> kMaterialListLabelIds = {0, 1230, 1231, 1232, 1233};
extern const std::array<const char*, kMaterialListCount> kMaterialListLabels;
// The entries of each list, by position.
const std::vector<std::string>& MaterialListEntries(int list);

// The positions that have properties.
constexpr int kElasticModel = 0;
constexpr int kPlasticModel = 4;
constexpr int kMisesHill = 0;
constexpr int kPerfectPlasticity = 0, kIsotropicHardening = 1, kKinematicHardening = 2;

// The seven property rows: label and edit.
constexpr int kPropertyCount = 7;
constexpr std::array<int, kPropertyCount> kPropertyLabelIds = {1234, 1235, 1236, 1237, 1238, 1239, 1240};
constexpr std::array<int, kPropertyCount> kPropertyEditIds = {1241, 1242, 1243, 1244, 1029, 1245, 1246};
extern const std::array<const char*, kPropertyCount> kPropertyLabels;
// Elastic modulus, Poisson's ratio, density, then zeros: what a new material starts from.
extern const std::array<double, kPropertyCount> kDefaultProperties;

// The dialog's texts.
extern const char* const kNotAvailable;              // "Not Available! "
extern const char* const kMaterialExists;            // "This material already exists! "
extern const char* const kEnterMaterialName;         // "Please enter a material name ! "
extern const char* const kMaterialNameOneWord;
extern const char* const kCreateAnotherMaterial;     // "Do you want to create another material"
extern const char* const kMaterialCaption;           // "Material"

// What the window does after a step of the dialog. At most one of message and question.
struct MaterialReply {
    std::string message;   // shown with an OK button; the dialog stays open
    int focus = 0;         // the control the message is about, 0 for none
    std::string question;  // asked with Yes and No; the answer goes back to the state
    std::string caption;   // of the message or question; empty for the program's name
    bool close = false;    // the dialog ends with OK
};

// The material dialog, template 262. Modes: 1 create, 2 show and update, 3 show one.
class MaterialDialogState {
public:
    using Library = std::vector<CMaterial>;

    // ---- what the controls hold ----
    int mode = 1;
    // Entries are put into the lists the first time they are shown; -1 selects none.
    std::array<bool, kMaterialListCount> filled = {};
    std::array<int, kMaterialListCount> selection = {-1, -1, -1, -1, -1};
    std::string name;                  // the name edit (1222)
    std::vector<std::string> names;    // the names list (1251): the library's names
    int nameSelection = -1;            // the entry last chosen in it; typing keeps it
    std::string namesText;             // the text of the names list, which the user may type
    std::array<std::string, kPropertyCount> propertyTexts;

    // What the dialog did to the library, by name, for the file to take (whatever button
    // closes the dialog).
    MaterialChanges changes;

    // ---- what is visible besides the model list and its group ----
    bool nameEditShown = false;    // 1222; the names list with Modify and Delete otherwise
    bool namesShown = false;       // 1251, Modify, Delete
    bool failureShown = false;     // failure theory label and list
    bool plasticListsShown = false;  // yield criterion, hardening rule, rate dependency
    int propertiesShown = 0;       // the first rows of properties; the group box with them
    // Whether the control (or label) of this id is visible.
    bool IsShown(int id) const;

    // ---- steps ----
    // Opening in the given mode; `shown` is the material mode 3 shows. A mode 2 dialog on
    // an empty library closes at once.
    MaterialReply Open(int mode, const Library& library, int shown = 0);
    // The user chose an entry of an option list (-1: none).
    MaterialReply OnListChanged(int list, int position);
    // The user chose a material in the names list.
    void OnNameChosen(int index, const Library& library);
    // OK: creates the material in mode 1 (a refusal, or the question whether to create
    // another); closes in modes 2 and 3.
    MaterialReply OnOK(Library& library);
    // The answer to "create another": Yes resets the dialog for the next material, No closes.
    MaterialReply OnCreateAnother(bool yes);
    // Modify: a refusal, or the question; with Yes, Confirm puts the material in place.
    MaterialReply OnModify(const Library& library);
    MaterialReply ConfirmModify(Library& library);
    // Delete: the question; with Yes, Confirm takes the material out (and closes the dialog
    // when it was the last one).
    MaterialReply OnDelete(const Library& library);
    MaterialReply ConfirmDelete(Library& library);

    // The material of the dialog's choices and numbers under the name; a refusal, naming
    // the field, when a number the material keeps is no number or one the analysis does not
    // accept. Other refusals are left to Create and Modify.
    MaterialReply Build(const std::string& materialName, CMaterial& material) const;
    // Puts a material into the lists and edits.
    void Show(const CMaterial& material);

private:
    void FillList(int list);
    void ElasticLayout();
    void PlasticBaseLayout();
    void HardeningLayout(int hardening);
    void NoPropertiesLayout();
    void NothingLayout();
    void CreateLayout();
    void UpdateLayout();
    void WriteProperties(const CMaterial::Properties& properties);
    void Refresh(const Library& library, int position, MaterialReply& reply);

    CMaterial pending_;  // what Confirm puts in place
};

// The selection dialog, template 266.
class SelectMaterialState {
public:
    std::vector<std::string> names;
    int selection = -1;
    std::string text;  // the list's text, which the user may type

    void Open(const MaterialDialogState::Library& library);
    // The user chose an entry: the material the "Material" dialog then shows in mode 3.
    int OnSelectionChanged(int index);
    // OK: the chosen name, or a refusal when the library has no material of that name.
    MaterialReply OnOK(const MaterialDialogState::Library& library, std::string& chosen) const;
};

// When the commands that need a material (Show && Update, Select, the tree's Material) are
// enabled, and the library behind them: the one of the document's project folder (or of the
// user's data folder before a first save), read anew for each place, and read again while
// the window holds no material where the file changed (another window may have made one);
// a bad file is reported the first time only.
class MaterialLibraryWatch {
public:
    struct Check {
        bool enabled = false;  // the library holds a material
        std::string report;    // why the file could not be read, or what stands in its place
                               // (a folder); the first time only
    };
    Check Update(CBriselDoc& doc);
};

}  // namespace brisel
