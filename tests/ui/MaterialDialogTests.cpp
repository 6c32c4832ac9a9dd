// The material dialogs' rules without a window: what each choice shows, how a material goes
// into the dialog and comes out of it, Create, Modify and Delete with their refusals and
// questions, the selection dialog, and when the material commands load the library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/MaterialDialogs.h"
#include "tests/modeller/MaterialExamples.h"
#include "tests/support/TestSupport.h"

using namespace brisel;

namespace {

using Library = MaterialDialogState::Library;

// Reads a material's options through GetOptions into a fresh value, so a whole set can be compared
// in one EXPECT_EQ against a brace list such as {4, -1, 0, 2, 3}.
CMaterial::Options OptionsOf(const CMaterial& m) {
    CMaterial::Options options;
    m.GetOptions(options);
    return options;
}

// Reads a material's property values through GetProperties into a fresh value, compared whole or
// by index as in PropertiesOf(m)[1].
CMaterial::Properties PropertiesOf(const CMaterial& m) {
    CMaterial::Properties properties;
    m.GetProperties(properties);
    return properties;
}

// What the dialog shows besides the model list: "create" (the name edit) or "update" (the
// names list with Modify and Delete), the failure list, the three plastic lists, and how
// many property rows.
std::string Layout(const MaterialDialogState& s) {
    // The name edit wins over the names list, so a state with both flags set reads "create". The
    // failure and plastic words are appended independently. Example: plastic with isotropic
    // hardening while creating gives "create" + " plastic" + " 5" = "create plastic 5".
    std::string text = s.nameEditShown ? "create" : s.namesShown ? "update" : "-";
    if (s.failureShown) text += " failure";
    if (s.plasticListsShown) text += " plastic";
    return text + " " + std::to_string(s.propertiesShown);
}

// One list change to replay through OnListChanged, in order. A position of -1 stands for no entry
// chosen, which the cases use to check that such a change leaves the layout alone.
struct Choice {
    int list;
    int position;
};

}  // namespace

// Each case opens a dialog to create with an empty library and replays its choices. Only the
// layout after the last choice and the last reply are compared.
TEST(MaterialDialog, EveryLayoutFromTheChoices) {
    struct Case {
        const char* what;
        std::vector<Choice> choices;  // after opening to create
        const char* layout;
        // Only the last reply survives the replay loop, so earlier choices' messages are never
        // checked.
        const char* message;  // of the last choice
    };
    // Plastic is model position 4. Under the first yield criterion, hardening positions 0, 1 and 2
    // give 4, 5 and 7 property rows. Any other criterion, or any model other than 0 and 4, shows
    // no rows and answers "Not Available! ".
    const std::vector<Case> cases = {
        {"opened to create: elastic", {}, "create failure 3", ""},
        {"plastic: perfect plasticity", {{kModelList, 4}}, "create plastic 4", ""},
        {"isotropic hardening", {{kModelList, 4}, {kHardeningList, 1}}, "create plastic 5", ""},
        {"kinematic hardening", {{kModelList, 4}, {kHardeningList, 2}}, "create plastic 7", ""},
        {"back to perfect plasticity", {{kModelList, 4}, {kHardeningList, 2}, {kHardeningList, 0}}, "create plastic 4", ""},
        {"another yield criterion: no properties",
         {{kModelList, 4}, {kHardeningList, 2}, {kYieldList, 1}}, "create plastic 0", "Not Available! "},
        {"hardening under another yield criterion", {{kModelList, 4}, {kYieldList, 2}, {kHardeningList, 1}},
         "create plastic 0", "Not Available! "},
        {"Mises/Hill again: the hardening's rows", {{kModelList, 4}, {kHardeningList, 2}, {kYieldList, 1}, {kYieldList, 0}},
         "create plastic 7", ""},
        {"another model: nothing", {{kModelList, 1}}, "create 0", "Not Available! "},
        {"the last model: nothing", {{kModelList, 6}}, "create 0", "Not Available! "},
        {"elastic again after nothing", {{kModelList, 5}, {kModelList, 0}}, "create failure 3", ""},
        {"elastic after kinematic hides the plastic rows", {{kModelList, 4}, {kHardeningList, 2}, {kModelList, 0}},
         "create failure 3", ""},
        {"the rate and the failure theory change nothing",
         {{kModelList, 4}, {kRateList, 3}, {kFailureList, 2}}, "create plastic 4", ""},
        {"no model chosen changes nothing", {{kModelList, 4}, {kModelList, -1}}, "create plastic 4", ""},
        {"no yield criterion chosen changes nothing", {{kModelList, 4}, {kYieldList, -1}, {kHardeningList, 2}},
         "create plastic 4", ""},
    };
    // A fresh state per case, so no layout carries over from the case before.
    for (const Case& c : cases) {
        MaterialDialogState s;
        // Mode 1 with an empty library stays open, unlike mode 2 on an empty library, which closes
        // at once.
        MaterialReply reply = s.Open(1, {});
        EXPECT_FALSE(reply.close);
        // Each reply overwrites the last, which is why a case's message belongs to its final
        // choice.
        for (const Choice& choice : c.choices) reply = s.OnListChanged(choice.list, choice.position);
        EXPECT_EQ(Layout(s), c.layout) << c.what;
        EXPECT_EQ(reply.message, c.message) << c.what;
        EXPECT_EQ(reply.caption, "") << c.what;
    }

    // Every control follows the layout: kinematic shows all seven rows, no failure list.
    MaterialDialogState s;
    s.Open(1, {});
    s.OnListChanged(kModelList, 4);
    s.OnListChanged(kHardeningList, 1);
    std::vector<int> hidden;
    // Each id is tested in this order and the hidden ones are collected in the same order, so the
    // expected vector follows this list's order.
    const std::vector<int> ids = {3, 4, 1222, 1251, 1223, 1230, 1226, 1231, 1227, 1232, 1228, 1233, 1229, 1247,
                                  1234, 1241, 1235, 1242, 1236, 1243, 1237, 1244, 1238, 1029, 1239, 1245, 1240, 1246};
    for (int id : ids)
        if (!s.IsShown(id)) hidden.push_back(id);
    EXPECT_EQ(hidden, (std::vector<int>{3, 4, 1251, 1230, 1226, 1239, 1245, 1240, 1246}));
}

TEST(MaterialDialog, ListsAreFilledWhenFirstShownWithTheFirstEntryChosen) {
    MaterialDialogState s;
    s.Open(1, {});
    // Selection indices are model, failure, yield, hardening, rate. After opening, only the model
    // and failure lists are filled and set to their first entries. The three plastic lists stay
    // unfilled at -1.
    EXPECT_EQ(s.selection, (std::array<int, 5>{0, 0, -1, -1, -1}));
    EXPECT_EQ(s.filled, (std::array<bool, 5>{true, true, false, false, false}));
    s.OnListChanged(kFailureList, 2);
    s.OnListChanged(kModelList, 4);
    // Choosing plastic fills its three lists at their first entries. The failure list keeps the 2
    // chosen while elastic was shown.
    EXPECT_EQ(s.selection, (std::array<int, 5>{4, 2, 0, 0, 0}));
    s.OnListChanged(kHardeningList, 2);
    s.OnListChanged(kRateList, 3);
    // Plastic chosen again: its three lists start from their first entries.
    s.OnListChanged(kModelList, 0);
    // Leaving plastic keeps the hidden lists' choices: yield 0, hardening 2, rate 3 stay in the
    // selection.
    EXPECT_EQ(s.selection, (std::array<int, 5>{0, 2, 0, 2, 3}));
    s.OnListChanged(kModelList, 4);
    // Choosing plastic again resets those three to 0 rather than restoring 2 and 3.
    EXPECT_EQ(s.selection, (std::array<int, 5>{4, 2, 0, 0, 0}));

    // Entries are indexed by list position, so position 4 of the model list is the "Plastic" the
    // other tests choose.
    EXPECT_EQ(MaterialListEntries(kModelList).size(), 7u);
    EXPECT_EQ(MaterialListEntries(kModelList)[4], "Plastic");
    EXPECT_EQ(MaterialListEntries(kFailureList).back(), "Compression Only");
    EXPECT_EQ(MaterialListEntries(kYieldList)[2], "Modified D-Prager/Cap");
    EXPECT_EQ(MaterialListEntries(kHardeningList)[2], "Kinematic");
    EXPECT_EQ(MaterialListEntries(kRateList)[3], "Yield Ratio");
}

// Mode 2 opens on the names list with the first material shown. Each later material is shown
// through OnNameChosen on the same state.
TEST(MaterialDialog, ShowingEachKindOfMaterial) {
    // Shown one after another in the names list: no layout depends on the one before.
    const Library library = {
        Material("Plate", {4, -1, 0, 2, 3}, {2e5, 0.25, 7.8, 250, 1000, 300, 0.05}),
        Material("Steel", {0, 2, -1, -1, -1}, {2.1e5, 0.3, 7.85, 0, 0, 0, 0}),
        Material("Iso", {4, -1, 0, 1, 0}, {1, 0.1, 2, 3, 4, 5, 6}),
        Material("Perfect", {4, -1, 0, 0, 1}, {1, 0.1, 2, 3, 4, 5, 6}),
        Material("Soil", {4, -1, 1, 2, 0}, {1, 0.1, 2, 3, 4, 5, 6}),
        Material("Rubber", {1, -1, -1, -1, -1}, {0, 0, 0, 0, 0, 0, 0}),
        Material("Unset", {-1, -1, -1, -1, -1}, {0, 0, 0, 0, 0, 0, 0}),
        Material("Glass", {0, 0, -1, -1, -1}, {7e4, 0.22, 2.5, 0, 0, 0, 0}),
    };
    struct Case {
        const char* layout;
        std::array<int, 5> selection;
        std::array<const char*, 7> texts;
    };
    // Options of -1 leave the previous selection in place. Steel, with no plastic lists, shows
    // Plate's 0, 2, 3 there. Iso, with failure -1, shows Steel's failure 2. Numbers are shown
    // shortest, as 2e5 becomes "2e+05" and 2.1e5 becomes "210000".
    const std::vector<Case> cases = {
        {"update plastic 7", {4, -1, 0, 2, 3}, {"2e+05", "0.25", "7.8", "250", "1000", "300", "0.05"}},
        {"update failure 3", {0, 2, 0, 2, 3}, {"210000", "0.3", "7.85", "0", "0", "0", "0"}},
        {"update plastic 5", {4, 2, 0, 1, 0}, {"1", "0.1", "2", "3", "4", "5", "6"}},
        {"update plastic 4", {4, 2, 0, 0, 1}, {"1", "0.1", "2", "3", "4", "5", "6"}},
        {"update plastic 0", {4, 2, 1, 2, 0}, {"1", "0.1", "2", "3", "4", "5", "6"}},
        {"update 0", {1, 2, 1, 2, 0}, {"0", "0", "0", "0", "0", "0", "0"}},
        {"update 0", {-1, 2, 1, 2, 0}, {"0", "0", "0", "0", "0", "0", "0"}},
        {"update failure 3", {0, 0, 1, 2, 0}, {"70000", "0.22", "2.5", "0", "0", "0", "0"}},
    };
    MaterialDialogState s;
    ASSERT_FALSE(s.Open(2, library).close);
    EXPECT_EQ(s.names, (std::vector<std::string>{"Plate", "Steel", "Iso", "Perfect", "Soil", "Rubber", "Unset", "Glass"}));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The first material is already shown by Open, so choosing starts from the second.
        if (i > 0) s.OnNameChosen(static_cast<int>(i), library);
        EXPECT_EQ(s.nameSelection, static_cast<int>(i));
        EXPECT_EQ(s.namesText, library[i].GetName());
        EXPECT_EQ(Layout(s), cases[i].layout) << i;
        EXPECT_EQ(s.selection, cases[i].selection) << i;
        // All seven texts are compared, including rows the layout hides, so hidden values are
        // still shown from the material.
        for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(s.propertyTexts[k], cases[i].texts[k]) << i << ' ' << k;
    }

    // Opened from the selection dialog: one material under the name edit.
    MaterialDialogState one;
    // The third argument picks the library entry, here index 4, Soil. Its second yield criterion
    // gives no property rows even though the name edit is shown.
    one.Open(3, library, 4);
    EXPECT_EQ(Layout(one), "create plastic 0");
    EXPECT_EQ(one.name, "Soil");
    EXPECT_EQ(one.propertyTexts[6], "6");
    // Opened to create: the defaults.
    MaterialDialogState fresh;
    // Opening to create ignores the library's materials and shows the default texts with an empty
    // name.
    fresh.Open(1, library);
    EXPECT_EQ(fresh.propertyTexts, (std::array<std::string, 7>{"3e+07", "0.3", "2.7", "0", "0", "0", "0"}));
    EXPECT_EQ(fresh.name, "");
}

TEST(MaterialDialog, BuildingAMaterialKeepsWhatItsModelCarries) {
    struct Case {
        const char* what;
        std::vector<Choice> choices;
        CMaterial::Options options;
        CMaterial::Properties properties;
    };
    // The rows that the layout hides hold text that is no number: a material that does not
    // keep them is built all the same.
    const std::array<std::string, 7> texts = {"2e5", "0.25", "7.8", "x", "y", "z", "w"};
    const std::array<std::string, 7> plastic = {"2e5", "0.25", "7.8", "250", "1000", "300", "0.05"};
    // An elastic model keeps the first three numbers and zeroes the rest, with the plastic options
    // at -1. A model other than elastic or plastic keeps only its model number, with -1 elsewhere
    // and seven zeros.
    const std::vector<Case> cases = {
        {"elastic: three numbers and four zeros", {}, {0, 0, -1, -1, -1}, {2e5, 0.25, 7.8, 0, 0, 0, 0}},
        {"elastic, compression only", {{kFailureList, 2}}, {0, 2, -1, -1, -1}, {2e5, 0.25, 7.8, 0, 0, 0, 0}},
        {"another model: -1 and seven zeros", {{kModelList, 3}}, {3, -1, -1, -1, -1}, {0, 0, 0, 0, 0, 0, 0}},
        {"elastic after plastic forgets the plastic lists", {{kModelList, 4}, {kModelList, 0}},
         {0, 0, -1, -1, -1}, {2e5, 0.25, 7.8, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        MaterialDialogState s;
        s.Open(1, {});
        for (const Choice& choice : c.choices) s.OnListChanged(choice.list, choice.position);
        // Set after the choices, so the texts built are exactly these whatever the choices did to
        // the rows.
        s.propertyTexts = texts;
        CMaterial m;
        // Build reports through the reply's message; an empty message means the material was
        // filled in.
        const MaterialReply reply = s.Build("A", m);
        EXPECT_EQ(reply.message, "") << c.what;
        EXPECT_EQ(m.GetName(), "A") << c.what;
        EXPECT_EQ(OptionsOf(m), c.options) << c.what;
        EXPECT_EQ(PropertiesOf(m), c.properties) << c.what;
    }

    // For plastic the failure option is -1 and the yield, hardening and rate selections become
    // options 2 to 4. With kRateList at 1 the options end in 1. All seven numbers are kept even
    // where the layout hides rows.
    const std::vector<Case> plasticCases = {
        {"kinematic: all seven", {{kModelList, 4}, {kHardeningList, 2}, {kRateList, 1}},
         {4, -1, 0, 2, 1}, {2e5, 0.25, 7.8, 250, 1000, 300, 0.05}},
        // The rows hidden by perfect plasticity or another criterion are kept as they are.
        {"perfect plasticity: all seven", {{kModelList, 4}}, {4, -1, 0, 0, 0}, {2e5, 0.25, 7.8, 250, 1000, 300, 0.05}},
        {"Drucker-Prager: all seven", {{kModelList, 4}, {kYieldList, 1}}, {4, -1, 1, 0, 0},
         {2e5, 0.25, 7.8, 250, 1000, 300, 0.05}},
    };
    for (const Case& c : plasticCases) {
        MaterialDialogState s;
        s.Open(1, {});
        for (const Choice& choice : c.choices) s.OnListChanged(choice.list, choice.position);
        s.propertyTexts = plastic;
        CMaterial m;
        EXPECT_EQ(s.Build("B", m).message, "") << c.what;
        EXPECT_EQ(OptionsOf(m), c.options) << c.what;
        EXPECT_EQ(PropertiesOf(m), c.properties) << c.what;
    }
}

TEST(MaterialDialog, CreateRefusesWhatTheFilesOrTheAnalysisCannotTake) {
    struct Case {
        const char* what;
        std::string name;
        int model;
        // A row index into propertyTexts. A negative row leaves the texts at their defaults.
        int row;           // the row given `text`, -1 for none
        const char* text;
        const char* message;
        int focus;
    };
    // A number must parse whole and be finite: "12abc", "2,7", "inf" and "1e999" are refused
    // alike. The modulus must be strictly positive, Poisson's ratio strictly inside (-1, 0.5), and
    // a plastic yield stress strictly positive, even in a row the layout hides.
    const std::vector<Case> cases = {
        {"a name in the library", "Steel", 0, -1, "", "This material already exists! ", 1222},
        {"no name", "", 0, -1, "", "Please enter a material name ! ", 1222},
        {"two words", "Mild steel", 0, -1, "", "A material name is one word: please leave out the blanks.", 1222},
        {"a tab in front", "\tClay", 0, -1, "", "A material name is one word: please leave out the blanks.", 1222},
        {"modulus zero", "A", 0, 0, "0", "Elastic Modulus must be greater than 0.", 1241},
        {"modulus negative", "A", 4, 0, "-2e5", "Elastic Modulus must be greater than 0.", 1241},
        {"Poisson's ratio 0.5", "A", 0, 1, "0.5", "Poisson's Ratio must be greater than -1 and less than 0.5.", 1242},
        {"Poisson's ratio -1", "A", 4, 1, "-1", "Poisson's Ratio must be greater than -1 and less than 0.5.", 1242},
        {"density no number", "A", 0, 2, "2,7", "Please enter a number.", 1243},
        {"density empty", "A", 0, 2, "", "Please enter a number.", 1243},
        {"density not finite", "A", 0, 2, "inf", "Please enter a number.", 1243},
        {"modulus beyond a double", "A", 0, 0, "1e999", "Please enter a number.", 1241},
        {"yield stress not a number", "A", 4, 3, "nan", "Please enter a number.", 1244},
        {"yield stress zero", "A", 4, 3, "0", "Yield Stress must be greater than 0: a plastic material yields at a positive stress.", 1244},
        {"yield stress negative", "A", 4, 3, "-250", "Yield Stress must be greater than 0: a plastic material yields at a positive stress.", 1244},
        {"a plastic row the layout hides", "A", 4, 6, "0.1.2", "Please enter a number.", 1246},
        {"number with trailing text", "A", 4, 4, "12abc", "Please enter a number.", 1029},
    };
    for (const Case& c : cases) {
        // A fresh library holding Steel for every case, so the duplicate case meets it and each
        // case's size check starts from one.
        Library library = {Material("Steel", {0, 0, -1, -1, -1}, {2.1e5, 0.3, 7.85, 0, 0, 0, 0})};
        MaterialDialogState s;
        s.Open(1, library);
        s.OnListChanged(kModelList, c.model);
        s.name = c.name;
        if (c.row >= 0) s.propertyTexts[static_cast<std::size_t>(c.row)] = c.text;
        // On refusal OnOK returns the message and a focus id, asks nothing, stays open and leaves
        // the library untouched.
        const MaterialReply reply = s.OnOK(library);
        EXPECT_EQ(reply.message, c.message) << c.what;
        EXPECT_EQ(reply.focus, c.focus) << c.what;
        EXPECT_EQ(reply.question, "") << c.what;
        EXPECT_FALSE(reply.close) << c.what;
        EXPECT_EQ(library.size(), 1u) << c.what;
    }

    // The Part's order: an empty library still asks for a name.
    Library empty;
    // With nothing in the library to clash with, an empty name is still refused.
    MaterialDialogState s;
    s.Open(1, empty);
    EXPECT_EQ(s.OnOK(empty).message, "Please enter a material name ! ");

    // Values at the edge of what the analysis takes.
    s.name = "Edge";
    // The smallest positive double counts as greater than 0.
    s.propertyTexts[0] = "5e-324";
    // Blanks around a number are accepted, and -0.999999 lies inside the open range.
    s.propertyTexts[1] = " -0.999999 ";
    // Density -1 passes: for this row the cases show only a check that the text is a number.
    s.propertyTexts[2] = "-1";
    EXPECT_EQ(s.OnOK(empty).message, "");
    // An accepted create appends to the library passed in.
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(PropertiesOf(empty[0])[1], -0.999999);
}

TEST(MaterialDialog, CreateAsksForAnotherAndStartsAfreshOnYes) {
    Library library;
    MaterialDialogState s;
    s.Open(1, library);
    s.OnListChanged(kModelList, 4);
    s.OnListChanged(kHardeningList, 2);
    s.OnListChanged(kRateList, 3);
    s.name = "Clay";
    s.propertyTexts = {"3e4", "0.1", "1.8", "0.1", "1e-7", "250", "0.02"};
    // A successful create appends the material and then asks whether to create another, with the
    // caption "Material", keeping the dialog open.
    MaterialReply reply = s.OnOK(library);
    EXPECT_EQ(reply.question, "Do you want to create another material");
    EXPECT_EQ(reply.caption, "Material");
    EXPECT_FALSE(reply.close);
    ASSERT_EQ(library.size(), 1u);
    // The failure option is -1 for a plastic material, and the rate choice 3 lands last.
    EXPECT_EQ(OptionsOf(library[0]), (CMaterial::Options{4, -1, 0, 2, 3}));
    EXPECT_EQ(PropertiesOf(library[0]), (CMaterial::Properties{3e4, 0.1, 1.8, 0.1, 1e-7, 250, 0.02}));

    // The same name again is refused; the library keeps one.
    EXPECT_EQ(s.OnOK(library).message, "This material already exists! ");
    EXPECT_EQ(library.size(), 1u);

    // Yes resets the dialog to the elastic layout with an empty name and default texts. All five
    // selections read 0, since every list is filled by now.
    reply = s.OnCreateAnother(true);
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(Layout(s), "create failure 3");
    EXPECT_EQ(s.selection, (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(s.name, "");
    EXPECT_EQ(s.propertyTexts, (std::array<std::string, 7>{"3e+07", "0.3", "2.7", "0", "0", "0", "0"}));

    s.name = "Steel";
    ASSERT_EQ(s.OnOK(library).question, "Do you want to create another material");
    // No closes; the material was already added by OnOK before the question.
    EXPECT_TRUE(s.OnCreateAnother(false).close);
    ASSERT_EQ(library.size(), 2u);
    EXPECT_EQ(library[1].GetName(), "Steel");
    EXPECT_EQ(PropertiesOf(library[1]), (CMaterial::Properties{3e7, 0.3, 2.7, 0, 0, 0, 0}));

    // OK in the other modes only closes.
    for (int mode : {2, 3}) {
        Library before = library;
        MaterialDialogState other;
        other.Open(mode, library, 1);
        other.name = "Renamed";
        other.propertyTexts[0] = "bad";
        EXPECT_TRUE(other.OnOK(library).close);
        EXPECT_EQ(library.size(), before.size());
        EXPECT_EQ(library[0].GetName(), before[0].GetName());
    }
}

TEST(MaterialDialog, NumbersShownAndTakenBackUnchangedKeepEveryBit) {
    const double halfPi = std::acos(-1.0) / 2;
    // Values whose shortest text must round-trip exactly, from 0.30000000000000004 to the smallest
    // subnormal.
    const CMaterial::Properties values = {123456.789, 0.1, halfPi, 1e-7, 0.30000000000000004, 1.0 / 3.0, 5e-324};
    Library library = {Material("Exact", {4, -1, 0, 2, 0}, values)};
    MaterialDialogState s;
    s.Open(2, library);
    // Shown texts are short, as "1e-07" for 1e-7, yet must still read back to the same double.
    EXPECT_EQ(s.propertyTexts[0], "123456.789");
    EXPECT_EQ(s.propertyTexts[1], "0.1");
    EXPECT_EQ(s.propertyTexts[3], "1e-07");
    ASSERT_EQ(s.OnModify(library).question, "Do you want to modify the material: Exact?");
    s.ConfirmModify(library);
    const CMaterial::Properties kept = PropertiesOf(library[0]);
    // Compared byte for byte rather than with ==, so the check also covers the bits that an
    // equal-valued double could differ in.
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(std::memcmp(&kept[i], &values[i], sizeof(double)), 0) << i;
}

TEST(MaterialDialog, ModifyPutsTheMaterialInPlaceUnderTheTypedName) {
    Library library = {Material("Steel", {0, 0, -1, -1, -1}, {2.1e5, 0.3, 7.85, 0, 0, 0, 0}),
                       Material("Clay", {4, -1, 0, 0, 0}, {3e4, 0.1, 1.8, 200, 0, 0, 0}),
                       Material("Glass", {0, 1, -1, -1, -1}, {7e4, 0.22, 2.5, 0, 0, 0, 0})};
    MaterialDialogState s;
    s.Open(2, library);
    // Clay is chosen; the typed text in the names list then decides the name Modify gives it.
    s.OnNameChosen(1, library);
    // Typing into the list keeps the material chosen; a name of another material is refused.
    s.namesText = "Glass";
    MaterialReply reply = s.OnModify(library);
    EXPECT_EQ(reply.message, "This material already exists! ");
    EXPECT_EQ(reply.focus, 1251);
    // An empty name and a name of two words are refused as in Create.
    for (const char* bad : {"", "Wet clay"}) {
        s.namesText = bad;
        EXPECT_NE(s.OnModify(library).message, "") << bad;
    }
    s.namesText = "Loam";
    s.OnListChanged(kHardeningList, 1);
    s.propertyTexts[4] = "12.5";
    // Modify only asks, naming the typed name "Loam", not the chosen "Clay".
    reply = s.OnModify(library);
    EXPECT_EQ(reply.message, "");
    EXPECT_EQ(reply.question, "Do you want to modify the material: Loam?");
    EXPECT_EQ(reply.caption, "");
    // Nothing changes before Yes.
    EXPECT_EQ(library[1].GetName(), "Clay");
    // Yes replaces the material at its index, so the order Steel, Loam, Glass is kept and the
    // selection stays on it.
    reply = s.ConfirmModify(library);
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(library[1].GetName(), "Loam");
    EXPECT_EQ(OptionsOf(library[1]), (CMaterial::Options{4, -1, 0, 1, 0}));
    EXPECT_EQ(PropertiesOf(library[1]), (CMaterial::Properties{3e4, 0.1, 1.8, 200, 12.5, 0, 0}));
    EXPECT_EQ(s.names, (std::vector<std::string>{"Steel", "Loam", "Glass"}));
    EXPECT_EQ(s.nameSelection, 1);
    EXPECT_EQ(s.namesText, "Loam");
    // Isotropic hardening gives the five-row plastic layout after the update.
    EXPECT_EQ(Layout(s), "update plastic 5");

    // Its own name again is no refusal; a value the analysis refuses is.
    s.propertyTexts[1] = "0.7";
    // The material's own current name passes; only the property check refuses here.
    EXPECT_EQ(s.OnModify(library).message, "Poisson's Ratio must be greater than -1 and less than 0.5.");
    s.propertyTexts[1] = "0.2";
    EXPECT_EQ(s.OnModify(library).question, "Do you want to modify the material: Loam?");

    // Without a chosen material nothing happens.
    MaterialDialogState none;
    // Names copied without Open or a choice, so no material is chosen and both commands do
    // nothing.
    none.names = s.names;
    const MaterialReply nothing = none.OnModify(library);
    EXPECT_EQ(nothing.message + nothing.question, "");
    EXPECT_EQ(none.OnDelete(library).question, "");
}

TEST(MaterialDialog, DeleteTakesTheMaterialOutAndClosesAfterTheLast) {
    Library library = {Material("Steel", {0, 0, -1, -1, -1}, {2.1e5, 0.3, 7.85, 0, 0, 0, 0}),
                       Material("Clay", {4, -1, 0, 0, 0}, {3e4, 0.1, 1.8, 200, 0, 0, 0})};
    MaterialDialogState s;
    s.Open(2, library);
    s.OnNameChosen(1, library);
    // The question names the chosen material, not the typed text.
    s.namesText = "Typed";  // the question names the chosen material, not the text
    EXPECT_EQ(s.OnDelete(library).question, "Do you want to delete the material: Clay?");
    EXPECT_EQ(library.size(), 2u);
    // With a material left the dialog stays open, the names list shrinks and the selection falls
    // back to index 0.
    EXPECT_FALSE(s.ConfirmDelete(library).close);
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0].GetName(), "Steel");
    EXPECT_EQ(s.names, std::vector<std::string>{"Steel"});
    EXPECT_EQ(s.nameSelection, 0);
    EXPECT_EQ(Layout(s), "update failure 3");

    EXPECT_EQ(s.OnDelete(library).question, "Do you want to delete the material: Steel?");
    // Deleting the last material closes the dialog and empties the names list.
    EXPECT_TRUE(s.ConfirmDelete(library).close);
    EXPECT_TRUE(library.empty());
    EXPECT_TRUE(s.names.empty());

    // Show && Update on an empty library has nothing to show.
    MaterialDialogState empty;
    // Mode 2 on an empty library has nothing to show and closes at once.
    EXPECT_TRUE(empty.Open(2, library).close);
}

// What the dialog did, by name, whichever button then closes it: each material created, and
// each modified, renamed or deleted from what the library held. Applied to a library that
// another window changed meanwhile, it changes only those.
TEST(MaterialDialog, NotesWhatItDidByName) {
    const Library held = {Material("Steel", {0, 0, -1, -1, -1}, {2.1e5, 0.3, 7.85, 0, 0, 0, 0}),
                          Material("Clay", {4, -1, 0, 0, 0}, {3e4, 0.1, 1.8, 200, 0, 0, 0}),
                          Material("Glass", {0, 1, -1, -1, -1}, {7e4, 0.22, 2.5, 0, 0, 0, 0})};
    Library library = held;
    MaterialDialogState create;
    create.Open(1, library);
    // Alu answers Yes and Brass No; both creates are noted, whichever answer follows.
    for (const char* name : {"Alu", "Brass"}) {
        create.name = name;
        ASSERT_EQ(create.OnOK(library).question, "Do you want to create another material");
        create.OnCreateAnother(std::string(name) == "Alu");
    }
    // Refused: nothing noted.
    create.name = "Steel";
    EXPECT_EQ(create.OnOK(library).message, "This material already exists! ");
    // One change per created material; a creation has no before, and its after holds the new
    // material.
    ASSERT_EQ(create.changes.Changes().size(), 2u);
    EXPECT_FALSE(create.changes.Changes()[0].before);
    EXPECT_EQ(create.changes.Changes()[1].after->GetName(), "Brass");

    // The update dialog starts from the same library as the create dialog did.
    library = held;
    MaterialDialogState update;
    update.Open(2, library);
    update.OnNameChosen(1, library);
    update.namesText = "Loam";
    ASSERT_NE(update.OnModify(library).question, "");
    // Renaming Clay to Loam is noted once, after Yes.
    update.ConfirmModify(library);
    update.OnNameChosen(0, library);
    ASSERT_NE(update.OnDelete(library).question, "");
    update.ConfirmDelete(library);
    // Asked and answered No: nothing noted.
    update.OnNameChosen(0, library);
    // Delete is asked but never confirmed, so nothing more is noted and the count stays two.
    update.OnDelete(library);
    ASSERT_EQ(update.changes.Changes().size(), 2u);

    // Meanwhile another window made Bronze and changed Glass.
    Library file = held;
    file[2] = Material("Glass", {0, 1, -1, -1, -1}, {7.2e4, 0.22, 2.5, 0, 0, 0, 0});
    file.push_back(Material("Bronze", {0, 0, -1, -1, -1}, {1.1e5, 0.34, 8.8, 0, 0, 0, 0}));
    // The question callback fails the test if called: these changes touch only Clay and Steel,
    // which the other window left as held, so no conflict should be asked about.
    const MaterialMerge merge = MergeMaterialChanges(file, update.changes, "lib", [](const std::string& question) {
        ADD_FAILURE() << question;
        return false;
    });
    std::vector<std::string> names;
    for (const CMaterial& material : merge.library) names.push_back(material.GetName());
    // Steel is gone and Clay renamed, while Glass and Bronze come from the file as the other
    // window left them.
    EXPECT_EQ(names, (std::vector<std::string>{"Loam", "Glass", "Bronze"}));
    // Glass keeps the file's modulus, 7.2e4, not the held 7e4, because this dialog never touched
    // it.
    EXPECT_EQ(PropertiesOf(merge.library[1])[0], 7.2e4);
}

TEST(SelectMaterialDialog, TakesOnlyANameOfTheLibrary) {
    const Library library = {Material("Steel", {0, 0, -1, -1, -1}, {2.1e5, 0.3, 7.85, 0, 0, 0, 0}),
                             Material("Clay", {4, -1, 0, 0, 0}, {3e4, 0.1, 1.8, 200, 0, 0, 0})};
    SelectMaterialState s;
    s.Open(library);
    EXPECT_EQ(s.names, (std::vector<std::string>{"Steel", "Clay"}));
    EXPECT_EQ(s.selection, 0);
    EXPECT_EQ(s.text, "Steel");
    // A valid index returns itself and puts that name in the text.
    EXPECT_EQ(s.OnSelectionChanged(1), 1);
    EXPECT_EQ(s.text, "Clay");
    // An index past the last name returns -1.
    EXPECT_EQ(s.OnSelectionChanged(2), -1);

    struct Case {
        const char* text;
        const char* message;
        const char* chosen;
    };
    // Names match exactly, case included. On any refusal the chosen name is left as it was, shown
    // here as "before".
    const std::vector<Case> cases = {
        {"Clay", "", "Clay"},
        {"Steel", "", "Steel"},
        {"steel", "The material library holds no material named \"steel\".", "before"},
        {"Brass", "The material library holds no material named \"Brass\".", "before"},
        {"", "Please enter a material name ! ", "before"},
    };
    for (const Case& c : cases) {
        s.text = c.text;
        std::string chosen = "before";
        const MaterialReply reply = s.OnOK(library, chosen);
        EXPECT_EQ(reply.message, c.message) << c.text;
        // OK closes exactly when there is no message.
        EXPECT_EQ(reply.close, reply.message.empty()) << c.text;
        EXPECT_EQ(chosen, c.chosen) << c.text;
    }

    SelectMaterialState empty;
    // An empty library leaves nothing selected and the text empty.
    empty.Open({});
    EXPECT_EQ(empty.selection, -1);
    EXPECT_EQ(empty.text, "");
}

TEST(MaterialCommands, TheLibraryIsReadForEachPlaceAndWhileEmptyAndABadFileReportedOnce) {
    quarn_test::ScopedTempDir folder;
    const std::string first = folder.Path() + "/first";
    const std::string second = folder.Path() + "/second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    CBriselDoc doc;
    // The library read is material.mat in the folder of the project's base path.
    doc.m_strBasePath = first + "/beam";
    MaterialLibraryWatch watch;

    // No file: disabled, nothing said; a file that appears later (another window's) is read
    // while the window holds no material.
    MaterialLibraryWatch::Check check = watch.Update(doc);
    EXPECT_FALSE(check.enabled);
    EXPECT_EQ(check.report, "");
    // A library of one material, read while the project holds no materials.
    quarn_test::WriteFile(first + "/material.mat", "1\nSteel\n0 0 -1 -1 -1\n2.1e5 0.3 7.85 0 0 0 0\n");
    EXPECT_TRUE(watch.Update(doc).enabled);
    ASSERT_EQ(doc.GetMaterials().size(), 1u);

    // A bad file in the next place: reported the first time only.
    quarn_test::WriteFile(second + "/material.mat", "2\nSteel\n0 0 -1 -1 -1\n2.1e5 0.3 7.85 0 0 0 0\n");
    doc.m_strBasePath = second + "/beam";
    check = watch.Update(doc);
    EXPECT_FALSE(check.enabled);
    EXPECT_NE(check.report.find(second + "/material.mat"), std::string::npos) << check.report;
    // The same bad file is reported only the first time it is met.
    check = watch.Update(doc);
    EXPECT_FALSE(check.enabled);
    EXPECT_EQ(check.report, "");

    // Back in the first place: read once, then kept.
    doc.m_strBasePath = first + "/beam";
    // Returning to the first folder reads its library again; a second Update leaves the one
    // material in place.
    EXPECT_TRUE(watch.Update(doc).enabled);
    ASSERT_EQ(doc.GetMaterials().size(), 1u);
    EXPECT_TRUE(watch.Update(doc).enabled);
    EXPECT_EQ(doc.GetMaterials().size(), 1u);

    // Another place's library replaces the one held: the materials shown are always those
    // of the project's own folder.
    quarn_test::WriteFile(second + "/material.mat", "1\nClay\n0 0 -1 -1 -1\n7e4 0.4 1.8 0 0 0 0\n");
    doc.m_strBasePath = second + "/beam";
    EXPECT_TRUE(watch.Update(doc).enabled);
    ASSERT_EQ(doc.GetMaterials().size(), 1u);
    EXPECT_EQ(doc.GetMaterials()[0].GetName(), "Clay");
    // Deleting the last one disables; the file, unchanged since it was read, is not read
    // again over the change.
    doc.GetMaterials().clear();
    EXPECT_FALSE(watch.Update(doc).enabled);
    EXPECT_TRUE(doc.GetMaterials().empty());
}
