// The material dialogs typed into with real keys: Create with its refusals, an elastic and a
// plastic material with kinematic hardening; Show && Update keeping untouched numbers bit for
// bit, renaming, refusing a duplicate and deleting down to an empty library; Select (from
// the Material menu and from the model tree) choosing the material the analysis file
// carries after a save, and refusing a name the library does not hold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/MaterialDialogs.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/modeller/MaterialExamples.h"

using namespace quarn_test;
using brisel::model::CBriselDoc;
using brisel::model::CMaterial;

namespace {

const std::string kCreate = "post:" + std::to_string(brisel::ID_MATERIAL_CREATE);
const std::string kUpdate = "post:" + std::to_string(brisel::ID_MATERIAL_UPDATE);
const std::string kSelect = "post:" + std::to_string(brisel::ID_MATERIAL_SELECT);
const std::string kShown = "dialog:Material";

// Writes the library where a document keeps it: beside the project of `base`, or in the
// data folder (the test's folder) without one.
std::string WriteLibrary(const std::vector<CMaterial>& materials, const std::string& base = "") {
    CBriselDoc doc;
    doc.m_strBasePath = base;
    doc.GetMaterials() = materials;
    EXPECT_EQ(doc.SaveMaterialFile(), 1);
    return doc.MaterialFilePath();
}

// The text of a library of these materials, as the modeller writes it.
std::string LibraryText(const std::vector<CMaterial>& materials, const std::string& scratchFolder) {
    return ReadFile(WriteLibrary(materials, scratchFolder + "/expected"));
}

// The material line of an analysis file.
std::string MaterialLine(const std::string& analysis) {
    const std::size_t second = analysis.find('\n', analysis.find('\n') + 1);
    return analysis.substr(second + 1, analysis.find('\n', second + 1) - second);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(BriselGui, MaterialCreateRefusesThenMakesAnElasticAndAKinematicMaterial) {
    const std::string library = WriteLibrary({Material("Old", {0, 0, -1, -1, -1}, {1e3, 0.2, 1, 0, 0, 0, 0})});
    Run({kCreate, kShown, "controls:" + File("create.txt"),
         "click:1",                                          // no name
         "type:1222:Old", "click:1",                         // a name of the library
         "type:1222:Mild steel", "click:1",                  // two words
         "type:1222:Steel", "type:1241:0", "click:1",        // no positive modulus
         "type:1241:abc", "key:Return",                      // no number
         "type:1241:2.1e5", "type:1242:0.5", "click:1",      // Poisson's ratio of 0.5
         "controls:" + File("refused.txt"),
         "type:1242:0.3", "type:1243:7.85", "choose:1226:1", "answer:yes", "click:1",
         "controls:" + File("again.txt"),
         "type:1222:Clay", "choose:1223:4", "controls:" + File("plastic.txt"),
         "choose:1228:2", "choose:1229:1", "controls:" + File("kinematic.txt"),
         "type:1241:3e4", "type:1242:0.1", "type:1243:1.8", "type:1244:0.1", "type:1029:1e-7",
         "type:1245:250", "type:1246:0.02", "answer:no", "key:Return",
         "dump:" + File("created.txt")});

    // Opened to create: the name edit, an elastic material's rows with the defaults.
    const State create = ReadState(File("create.txt"));
    EXPECT_EQ(create.at("dialog.id"), "262");
    EXPECT_EQ(create.at("dialog.title"), "Material");
    EXPECT_EQ(create.at("dialog.clipped"), "0");
    EXPECT_EQ(create.at("control.1222.shown"), "1");
    EXPECT_EQ(create.at("control.1251.shown"), "0");
    EXPECT_EQ(create.at("control.3.shown"), "0");
    EXPECT_EQ(create.at("control.1223.text"), "Elastic");
    EXPECT_EQ(create.at("control.1226.items"), "None\tTension Only\tCompression Only");
    EXPECT_EQ(create.at("control.1226.shown"), "1");
    EXPECT_EQ(create.at("control.1227.shown"), "0");
    EXPECT_EQ(create.at("control.1241.text"), "3e+07");
    EXPECT_EQ(create.at("control.1243.text"), "2.7");
    EXPECT_EQ(create.at("control.1243.shown"), "1");
    EXPECT_EQ(create.at("control.1244.shown"), "0");

    // Every refusal keeps the dialog open with the focus where the fault is.
    const State refused = ReadState(File("refused.txt"));
    EXPECT_EQ(refused.at("dialog.id"), "262");
    EXPECT_EQ(refused.at("dialog.focus"), "1242");

    // "Yes" to another one: a fresh elastic material.
    const State again = ReadState(File("again.txt"));
    EXPECT_EQ(again.at("control.1222.text"), "");
    EXPECT_EQ(again.at("control.1241.text"), "3e+07");
    EXPECT_EQ(again.at("control.1226.text"), "None");

    // Plastic: perfect plasticity shows the yield stress; kinematic hardening every row.
    const State plastic = ReadState(File("plastic.txt"));
    EXPECT_EQ(plastic.at("control.1226.shown"), "0");
    EXPECT_EQ(plastic.at("control.1227.text"), "Mises/Hill");
    EXPECT_EQ(plastic.at("control.1228.text"), "Perfect Plasticity");
    EXPECT_EQ(plastic.at("control.1244.shown"), "1");
    EXPECT_EQ(plastic.at("control.1029.shown"), "0");
    const State kinematic = ReadState(File("kinematic.txt"));
    EXPECT_EQ(kinematic.at("control.1246.shown"), "1");
    EXPECT_EQ(kinematic.at("control.1240.text"), "Plastic Strain");
    EXPECT_EQ(kinematic.at("dialog.clipped"), "0");

    const State created = ReadState(File("created.txt"));
    EXPECT_EQ(created.at("message"),
              "Quarn2D\tPlease enter a material name ! \n"
              "Quarn2D\tThis material already exists! \n"
              "Quarn2D\tA material name is one word: please leave out the blanks.\n"
              "Quarn2D\tElastic Modulus must be greater than 0.\n"
              "Quarn2D\tPlease enter a number.\n"
              "Quarn2D\tPoisson's Ratio must be greater than -1 and less than 0.5.\n"
              "Material\tDo you want to create another material\n"
              "Quarn2D\tNot Available! \n"  // Hyperelastic, Viscoelastic and Deformation
              "Quarn2D\tNot Available! \n"  // Plasticity passed on the way to Plastic
              "Quarn2D\tNot Available! \n"
              "Material\tDo you want to create another material");
    EXPECT_FALSE(Has(created.at("window"), "Material\t"));
    EXPECT_EQ(ReadFile(library),
              "3\n"
              "Old\n0   0   -1    -1   -1\n1.0e+03  2.0e-01  1.0e+00  0.0e+00  0.0e+00  0.0e+00  0.0e+00  \n"
              "Steel\n0   1   -1    -1   -1\n2.1e+05  3.0e-01  7.85e+00  0.0e+00  0.0e+00  0.0e+00  0.0e+00  \n"
              "Clay\n4   -1   0    2   1\n3.0e+04  1.0e-01  1.8e+00  1.0e-01  1.0e-07  2.5e+02  2.0e-02  \n");
}

TEST_F(BriselGui, MaterialShowAndUpdateKeepsModifiesAndDeletes) {
    const double halfPi = std::acos(-1.0) / 2;
    const CMaterial exact = Material("Exact", {4, -1, 0, 2, 0},
                                     {123456.789, 0.1, halfPi, 1e-7, 0.30000000000000004, 1.0 / 3.0, 2.5});
    const CMaterial glass = Material("Glass", {0, 2, -1, -1, -1}, {7e4, 0.22, 2.5, 0, 0, 0, 0});
    const std::string library =
        WriteLibrary({exact, Material("Steel", {0, 0, -1, -1, -1}, {2.1e5, 0.3, 7.85, 0, 0, 0, 0}), glass});
    const std::string original = ReadFile(library);
    // Untouched: Modify and OK give the same numbers, to the bit.
    Run({kUpdate, kShown, "controls:" + File("shown.txt"), "answer:yes", "click:3", "click:1",
         "dump:" + File("untouched.txt")});
    EXPECT_EQ(ReadFile(library), original);
    // Renamed where it stands; another material's name is refused; Cancel keeps the change.
    Run({kUpdate, kShown, "choose:1251:1", "type:1251:Iron", "type:1242:0.28", "answer:yes", "click:3",
         "controls:" + File("renamed.txt"), "type:1251:Glass", "click:3", "key:Escape",
         "dump:" + File("renamed-dump.txt")});
    const std::string renamedLibrary = ReadFile(library);
    // Deleted down to nothing: the dialog closes after the last one.
    Run({kUpdate, kShown, "answer:yes", "click:4", "controls:" + File("deleted.txt"), "answer:yes", "click:4",
         "answer:yes", "click:4", "dump:" + File("emptied.txt")});

    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("control.1222.shown"), "0");
    EXPECT_EQ(shown.at("control.1251.shown"), "1");
    EXPECT_EQ(shown.at("control.4.shown"), "1");
    EXPECT_EQ(shown.at("control.1251.items"), "Exact\tSteel\tGlass");
    EXPECT_EQ(shown.at("control.1251.text"), "Exact");
    EXPECT_EQ(shown.at("control.1223.text"), "Plastic");
    EXPECT_EQ(shown.at("control.1228.text"), "Kinematic");
    EXPECT_EQ(shown.at("control.1241.text"), "123456.789");
    EXPECT_EQ(shown.at("control.1242.text"), "0.1");
    EXPECT_EQ(shown.at("control.1243.text"), "1.5707963267948966");
    EXPECT_EQ(shown.at("control.1244.text"), "1e-07");
    EXPECT_EQ(shown.at("control.1029.text"), "0.30000000000000004");
    EXPECT_EQ(shown.at("dialog.clipped"), "0");
    EXPECT_EQ(ReadState(File("untouched.txt")).at("message"), "Quarn2D\tDo you want to modify the material: Exact?");

    const State renamed = ReadState(File("renamed.txt"));
    EXPECT_EQ(renamed.at("control.1251.items"), "Exact\tIron\tGlass");
    EXPECT_EQ(renamed.at("control.1251.text"), "Iron");
    EXPECT_EQ(renamed.at("control.1242.text"), "0.28");
    EXPECT_EQ(renamed.at("control.1226.text"), "None");
    const State renamedDump = ReadState(File("renamed-dump.txt"));
    EXPECT_EQ(renamedDump.at("message"),
              "Quarn2D\tDo you want to modify the material: Iron?\n"
              "Quarn2D\tThis material already exists! ");
    EXPECT_FALSE(Has(renamedDump.at("window"), "Material\t"));
    EXPECT_EQ(renamedLibrary,
              LibraryText({exact, Material("Iron", {0, 0, -1, -1, -1}, {2.1e5, 0.28, 7.85, 0, 0, 0, 0}), glass},
                          File("scratch")));

    const State deleted = ReadState(File("deleted.txt"));
    EXPECT_EQ(deleted.at("control.1251.items"), "Iron\tGlass");
    EXPECT_EQ(deleted.at("control.1251.text"), "Iron");
    EXPECT_EQ(deleted.at("control.1223.text"), "Elastic");

    const State emptied = ReadState(File("emptied.txt"));
    EXPECT_EQ(emptied.at("message"),
              "Quarn2D\tDo you want to delete the material: Exact?\n"
              "Quarn2D\tDo you want to delete the material: Iron?\n"
              "Quarn2D\tDo you want to delete the material: Glass?");
    EXPECT_FALSE(Has(emptied.at("window"), "Material\t"));
    EXPECT_EQ(ReadFile(library), "0\n");
    // Nothing to show or select any more.
    EXPECT_EQ(emptied.at("command.33203"), "100");
    EXPECT_EQ(emptied.at("command.33205"), "100");
    EXPECT_EQ(emptied.at("command.33199"), "110");
}

TEST_F(BriselGui, MaterialSelectedFromTheMenuAndTheTreeReachesTheAnalysisFile) {
    CBriselDoc doc;
    const std::string project = WritePlateProject(doc);  // its current material: "Steel"
    WriteLibrary({Material("Steel", {0, 0, -1, -1, -1}, {2e5, 0.3, 7.8, 0, 0, 0, 0}),
                  Material("Clay", {4, -1, 0, 2, 0}, {3e4, 0.1, 1.8, 0.1, 1e-7, 250, 0.02})},
                 File("plate"));
    const std::string open = "post:" + std::to_string(brisel::ID_FILE_OPEN);
    const std::string mesh = "post:" + std::to_string(brisel::ID_DISCRETE_DOMAIN);
    const std::string save = "post:" + std::to_string(brisel::ID_SAVE_PROJECT);
    Run({"file:" + project, open, mesh,
         // Choosing shows the material; OK takes it.
         kSelect, kShown, "controls:" + File("select.txt"), "choose:1250:1", "controls:" + File("one.txt"),
         "key:Escape", "click:1", "file:" + File("clay.proj"), save,
         // A name the library does not hold is refused; Cancel keeps the material.
         kSelect, kShown, "type:1250:Brass", "click:1", "controls:" + File("brass.txt"), "key:Escape",
         "file:" + File("still.proj"), save,
         // The model tree's Material does the same.
         "pane:tree", "post:" + std::to_string(brisel::ID_TREE_MATERIAL), kShown, "type:1250:Steel", "key:Return",
         "pane:drawing", "file:" + File("steel.proj"), save,
         // Reopened, the project brings its material back.
         "file:" + File("clay.proj"), open, mesh, "file:" + File("again.proj"), save, "dump:" + File("end.txt")});

    const State select = ReadState(File("select.txt"));
    EXPECT_EQ(select.at("dialog.id"), "266");
    EXPECT_EQ(select.at("dialog.title"), "Material");
    EXPECT_EQ(select.at("control.1250.items"), "Steel\tClay");
    EXPECT_EQ(select.at("control.1250.text"), "Steel");
    EXPECT_EQ(select.at("dialog.clipped"), "0");
    // The chosen material in the "Material" dialog, one material under its name.
    const State one = ReadState(File("one.txt"));
    EXPECT_EQ(one.at("dialog.id"), "262");
    EXPECT_EQ(one.at("control.1222.text"), "Clay");
    EXPECT_EQ(one.at("control.1251.shown"), "0");
    EXPECT_EQ(one.at("control.1228.text"), "Kinematic");
    EXPECT_EQ(one.at("control.1029.text"), "1e-07");
    EXPECT_EQ(ReadState(File("brass.txt")).at("dialog.id"), "266");

    const std::string clay = "Clay  Plastic   3.00e+04   1.00e-01   1.80e+00   1.00e-01\n";
    const std::string steel = "Steel  Elastic   2.00e+05   3.00e-01   7.80e+00\n";
    EXPECT_EQ(MaterialLine(ReadFile(File("plate.in"))), steel);
    EXPECT_EQ(MaterialLine(ReadFile(File("clay.in"))), clay);
    EXPECT_TRUE(Has(ReadFile(File("clay.proj")), "\nCurrentMaterial 1 Clay\n"));
    EXPECT_EQ(MaterialLine(ReadFile(File("still.in"))), clay);
    EXPECT_EQ(MaterialLine(ReadFile(File("steel.in"))), steel);
    EXPECT_EQ(ReadFile(File("again.in")), ReadFile(File("clay.in")));

    const State end = ReadState(File("end.txt"));
    EXPECT_EQ(end.at("message"), "Quarn2D\tThe material library holds no material named \"Brass\".");
    EXPECT_EQ(end.at("command.33203"), "110");
    EXPECT_EQ(end.at("command.33205"), "110");
}
