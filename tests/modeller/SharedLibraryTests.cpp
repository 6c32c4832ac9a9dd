// One material library for every window and program of a folder: a window writes what its
// Material dialog did, by name, onto the file as it stands then, so that what other windows,
// other programs and a text editor wrote meanwhile stays; a change that meets another one is
// asked about, No keeping the file's. A save gives the analysis the current material as the
// library holds it at the save, and says where that is not what the window showed.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/MaterialChanges.h"
#include "tests/modeller/MaterialExamples.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;
namespace fs = std::filesystem;

namespace {

CMaterial Elastic(const std::string& name, double modulus, double poisson = 0.3, double density = 7.8) {
    return Material(name, {0, 0, -1, -1, -1}, {modulus, poisson, density, 0, 0, 0, 0});
}

const CMaterial kSteel = Elastic("Steel", 2e5);
const CMaterial kAlu = Elastic("Alu", 7e4, 0.33, 2.7);
const CMaterial kCopper = Elastic("Copper", 1.2e5, 0.34, 8.9);

// "Steel 200000, Alu 70000": names and moduli in library order.
std::string Listed(const std::vector<CMaterial>& library) {
    std::string text;
    for (const CMaterial& material : library) {
        CMaterial::Properties properties;
        material.GetProperties(properties);
        text += (text.empty() ? "" : ", ") + material.GetName() + " " + std::to_string(static_cast<long>(properties[0]));
    }
    return text;
}

// The questions asked, answered with one answer.
struct Asker {
    bool answer = false;
    std::vector<std::string> asked;
    MaterialQuestion Ask() {
        return [this](const std::string& question) {
            asked.push_back(question);
            return answer;
        };
    }
};

// ---- the merge of a window's changes onto the file ----

struct MergeCase {
    const char* what;
    std::vector<CMaterial> file;        // what the file holds when the window writes
    MaterialChanges changes;            // what the window's dialog did
    bool answer;                        // to every question
    std::string merged;                 // Listed()
    std::string question;               // the start of the one question asked; empty for none
};

// The case's name in the test's listing.
void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.what; }

MaterialChanges Created(const CMaterial& material) {
    MaterialChanges changes;
    changes.Create(material);
    return changes;
}
MaterialChanges Modified(const CMaterial& before, const CMaterial& after) {
    MaterialChanges changes;
    changes.Modify(before, after);
    return changes;
}
MaterialChanges Deleted(const CMaterial& before) {
    MaterialChanges changes;
    changes.Delete(before);
    return changes;
}

const std::string kChanged = "The material \"Steel\" was changed in the material library 'lib' by another window or "
                             "program since this window read it.\n";
const std::string kGone = "The material \"Steel\" is no longer in the material library 'lib': another window or "
                          "program deleted or renamed it since this window read it.\n";

std::vector<MergeCase> MergeCases() {
    const CMaterial steel21 = Elastic("Steel", 2.1e5), steel3 = Elastic("Steel", 3e5);
    const CMaterial iron = Elastic("Iron", 2e5), theirIron = Elastic("Iron", 1.9e5);
    const CMaterial theirCopper = Elastic("Copper", 1.1e5, 0.34, 8.9);
    return {
        {"created, the file holding another new one", {kSteel, kAlu}, Created(kCopper), false,
         "Steel 200000, Alu 70000, Copper 120000", ""},
        {"created, the same material created elsewhere", {kSteel, kCopper}, Created(kCopper), false,
         "Steel 200000, Copper 120000", ""},
        {"created, its name given another material elsewhere: No", {kSteel, theirCopper}, Created(kCopper), false,
         "Steel 200000, Copper 110000",
         "The material library 'lib' holds a material \"Copper\" that another window or program put there since this "
         "window read it.\nDo you want to replace it with this window's \"Copper\"?"},
        {"created, its name given another material elsewhere: Yes", {kSteel, theirCopper}, Created(kCopper), true,
         "Steel 200000, Copper 120000", "The material library 'lib' holds a material \"Copper\""},
        {"modified where the file still holds it as read", {kAlu, kSteel, kCopper}, Modified(kSteel, steel3), false,
         "Alu 70000, Steel 300000, Copper 120000", ""},
        {"modified, changed elsewhere: No", {steel21, kAlu}, Modified(kSteel, steel3), false, "Steel 210000, Alu 70000",
         kChanged + "Do you want to replace it with this window's \"Steel\"?"},
        {"modified, changed elsewhere: Yes", {steel21, kAlu}, Modified(kSteel, steel3), true, "Steel 300000, Alu 70000",
         kChanged},
        {"modified, changed elsewhere to the same", {steel3, kAlu}, Modified(kSteel, steel3), false,
         "Steel 300000, Alu 70000", ""},
        {"modified, deleted elsewhere: No", {kAlu}, Modified(kSteel, steel3), false, "Alu 70000",
         kGone + "Do you want to add this window's \"Steel\" to it all the same?"},
        {"modified, deleted elsewhere: Yes", {kAlu}, Modified(kSteel, steel3), true, "Alu 70000, Steel 300000", kGone},
        {"renamed in its place", {kAlu, kSteel}, Modified(kSteel, iron), false, "Alu 70000, Iron 200000", ""},
        {"renamed to a name given another material elsewhere: No", {kSteel, theirIron}, Modified(kSteel, iron), false,
         "Steel 200000, Iron 190000", "The material library 'lib' holds a material \"Iron\""},
        {"renamed to a name given another material elsewhere: Yes", {kSteel, kAlu, theirIron}, Modified(kSteel, iron),
         true, "Iron 200000, Alu 70000", "The material library 'lib' holds a material \"Iron\""},
        {"deleted", {kAlu, kSteel, kCopper}, Deleted(kSteel), false, "Alu 70000, Copper 120000", ""},
        {"deleted, deleted elsewhere too", {kAlu}, Deleted(kSteel), false, "Alu 70000", ""},
        {"deleted, changed elsewhere: No", {steel21, kAlu}, Deleted(kSteel), false, "Steel 210000, Alu 70000",
         kChanged + "Do you want to delete it all the same?"},
        {"deleted, changed elsewhere: Yes", {steel21, kAlu}, Deleted(kSteel), true, "Alu 70000", kChanged},
    };
}

class MaterialMergeCase : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MaterialMergeCase, TakesTheFilesMaterialsAndAsksWhereAChangeMetAnother) {
    const MergeCase& c = GetParam();
    Asker asker;
    asker.answer = c.answer;
    const MaterialMerge merge = MergeMaterialChanges(c.file, c.changes, "lib", asker.Ask());
    EXPECT_EQ(Listed(merge.library), c.merged);
    if (c.question.empty()) {
        EXPECT_TRUE(asker.asked.empty()) << asker.asked.front();
    } else {
        ASSERT_EQ(asker.asked.size(), 1u);
        EXPECT_EQ(asker.asked[0].rfind(c.question, 0), 0u) << asker.asked[0];
    }
    // What was taken, applied again to the same file, gives the same without a question: a
    // write that failed is tried again without asking the same again.
    Asker again;
    EXPECT_EQ(Listed(MergeMaterialChanges(c.file, merge.taken, "lib", again.Ask()).library), c.merged);
    EXPECT_TRUE(again.asked.empty());
    // Without a question, the window's changes are all taken.
    const MaterialMerge taken = MergeMaterialChanges(c.file, c.changes, "lib", MaterialQuestion());
    EXPECT_EQ(Listed(taken.library), Listed(MergeMaterialChanges(c.file, c.changes, "lib", [](const std::string&) {
                                                return true;
                                            }).library));
}

INSTANTIATE_TEST_SUITE_P(Cases, MaterialMergeCase, ::testing::ValuesIn(MergeCases()),
                         [](const ::testing::TestParamInfo<MergeCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// What one dialog did, by name: a material created and deleted again, or modified back to what
// it was, is nothing, a material changed twice is one change from what the window had, and a later dialog's changes follow
// the names the earlier ones left, also where two materials exchanged their names.
TEST(MaterialChanges, AreWhatTheDialogsDidByName) {
    MaterialChanges changes;
    changes.Create(kCopper);
    changes.Delete(kCopper);
    EXPECT_TRUE(changes.Empty());
    // Modified to itself, or back to what it was: nothing.
    changes.Modify(kSteel, kSteel);
    changes.Modify(kSteel, Elastic("Steel", 3e5));
    changes.Modify(Elastic("Steel", 3e5), kSteel);
    EXPECT_TRUE(changes.Empty());

    const CMaterial iron = Elastic("Iron", 2e5), hardIron = Elastic("Iron", 2.2e5);
    changes.Modify(kSteel, iron);
    changes.Modify(iron, hardIron);
    ASSERT_EQ(changes.Changes().size(), 1u);
    EXPECT_TRUE(changes.Changes()[0].before->Same(kSteel));
    EXPECT_TRUE(changes.Changes()[0].after->Same(hardIron));

    // Alu and Iron exchange their names in a later dialog, through a third name.
    MaterialChanges later;
    const CMaterial aluAsIron = Elastic("Iron", 7e4, 0.33, 2.7), ironAsAlu = Elastic("Alu", 2.2e5);
    later.Modify(kAlu, Elastic("Tmp", 7e4, 0.33, 2.7));
    later.Modify(hardIron, ironAsAlu);
    later.Modify(Elastic("Tmp", 7e4, 0.33, 2.7), aluAsIron);
    changes.Then(later);
    const MaterialMerge merge = MergeMaterialChanges({kAlu, kSteel}, changes, "lib", MaterialQuestion());
    EXPECT_EQ(Listed(merge.library), "Iron 70000, Alu 220000");
    Asker asker;
    EXPECT_EQ(Listed(MergeMaterialChanges({kAlu, kSteel}, changes, "lib", asker.Ask()).library),
              "Iron 70000, Alu 220000");
    EXPECT_TRUE(asker.asked.empty());
}

// ---- windows of one folder ----

// The plate and the bracket in one folder, as bundled: one library holding Steel.
class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path examples = fs::path(QUARN_SOURCE_DIR) / "examples";
        fs::copy(examples / "plate-with-hole", dir.Path(), fs::copy_options::recursive);
        for (const char* ending : {".proj", ".tem", ".in"})
            fs::copy_file(examples / "bracket" / (std::string("bracket") + ending), dir.Path() + "/bracket" + ending);
        library = dir.Path() + "/material.mat";
    }
    void Open(CBriselDoc& doc, const std::string& name) {
        RecordingWindow window;
        ASSERT_EQ(doc.OpenProject(dir.Path() + "/" + name + ".proj", window), 1);
        ASSERT_TRUE(window.messages.empty()) << window.messages.front();
    }
    // The lines of a failed save that name the plate's solver files it removed.
    std::string Removed() const {
        return "The following files were removed, so that no solver starts on them:\n'" + dir.Path() +
               "/plate.tem'\n'" + dir.Path() + "/plate.in'\n";
    }
    // What the library file holds now.
    std::string File() const {
        CBriselDoc reader;
        reader.m_strBasePath = dir.Path() + "/reader";
        std::string message;
        EXPECT_EQ(reader.FollowMaterialLibrary(message), 1) << message;
        return Listed(reader.GetMaterials());
    }
    // Material > Create (or Show && Update) in a window: the library read again, the dialog's
    // changes made on the window's copy (`edit`), then written onto the file. `between` runs
    // while the dialog is open.
    int Dialog(CBriselDoc& doc, const std::function<void(std::vector<CMaterial>&, MaterialChanges&)>& edit,
               const MaterialQuestion& ask = MaterialQuestion(), const std::function<void()>& between = {}) {
        std::string message;
        EXPECT_EQ(doc.RefreshMaterialLibrary(message), 1) << message;
        MaterialChanges changes;
        edit(doc.GetMaterials(), changes);
        if (between) between();
        last = std::string();
        made = changes;
        return doc.CommitMaterialChanges(changes, ask, last);
    }
    static void Create(std::vector<CMaterial>& library, MaterialChanges& changes, const CMaterial& material) {
        library.push_back(material);
        changes.Create(material);
    }
    static void Replace(std::vector<CMaterial>& library, MaterialChanges& changes, const std::string& name,
                        const CMaterial& after) {
        const int at = FindMaterial(library, name);
        ASSERT_GE(at, 0) << name;
        changes.Modify(library[static_cast<std::size_t>(at)], after);
        library[static_cast<std::size_t>(at)] = after;
    }
    static void Remove(std::vector<CMaterial>& library, MaterialChanges& changes, const std::string& name) {
        const int at = FindMaterial(library, name);
        ASSERT_GE(at, 0) << name;
        changes.Delete(library[static_cast<std::size_t>(at)]);
        library.erase(library.begin() + at);
    }

    quarn_test::ScopedTempDir dir;
    std::string library;
    std::string last;     // the message of the last dialog's write
    MaterialChanges made;  // what the last dialog did
};

// The bracket's window creates Alu, then the plate's window (which read the library before
// that) creates Copper: the file keeps all three, in the order they came, and each window
// shows them once it opens a dialog again.
TEST_F(SharedFolder, TwoWindowsCreatingInTurnKeepEachOthersMaterials) {
    CBriselDoc plate, bracket;
    Open(plate, "plate");
    Open(bracket, "bracket");
    ASSERT_EQ(Dialog(bracket, [](auto& l, auto& c) { Create(l, c, kAlu); }), 1) << last;
    ASSERT_EQ(Dialog(plate, [](auto& l, auto& c) { Create(l, c, kCopper); }), 1) << last;
    EXPECT_EQ(File(), "Steel 200000, Alu 70000, Copper 120000");
    EXPECT_EQ(Listed(plate.GetMaterials()), File());
    std::string message;
    ASSERT_EQ(bracket.RefreshMaterialLibrary(message), 1);
    EXPECT_EQ(Listed(bracket.GetMaterials()), File());
    // One Create makes several: each goes onto the file.
    const CMaterial brass = Elastic("Brass", 1e5), lead = Elastic("Lead", 1.6e4);
    ASSERT_EQ(Dialog(bracket, [&](auto& l, auto& c) {
                  Create(l, c, brass);
                  Create(l, c, lead);
              }),
              1);
    ASSERT_EQ(Dialog(plate, [&](auto& l, auto& c) { Replace(l, c, "Copper", Elastic("Copper", 1.3e5)); }), 1);
    EXPECT_EQ(File(), "Steel 200000, Alu 70000, Copper 130000, Brass 100000, Lead 16000");
    // The window read again: no material twice, as reading in front of the copy would give.
    EXPECT_EQ(Listed(plate.GetMaterials()), File());
}

// A material added with a text editor while the project is open stays, with its values as
// typed, when the window next creates one.
TEST_F(SharedFolder, AMaterialAddedByHandStays) {
    CBriselDoc plate;
    Open(plate, "plate");
    quarn_test::WriteFile(library, quarn_test::ReadFile(library) + "Hand\n0 0 -1 -1 -1\n123456.7 0.25 1 0 0 0 0\n");
    quarn_test::WriteFile(library, "2" + quarn_test::ReadFile(library).substr(1));
    ASSERT_EQ(Dialog(plate, [](auto& l, auto& c) { Create(l, c, kCopper); }), 1) << last;
    EXPECT_EQ(File(), "Steel 200000, Hand 123456, Copper 120000");
    CBriselDoc reader;
    Open(reader, "plate");
    CMaterial::Properties hand;
    reader.GetMaterials()[1].GetProperties(hand);
    EXPECT_EQ(hand[0], 123456.7);
    EXPECT_EQ(hand[1], 0.25);
}

// One window deletes a material and renames another while the other window creates Alu: the
// deletion and the rename are made on the file, and Alu stays.
TEST_F(SharedFolder, ADeleteAndARenameKeepTheOtherWindowsNewMaterial) {
    CBriselDoc plate, bracket;
    Open(plate, "plate");
    Open(bracket, "bracket");
    ASSERT_EQ(Dialog(plate, [](auto& l, auto& c) { Create(l, c, kCopper); }), 1);
    ASSERT_EQ(Dialog(plate,
                     [](auto& l, auto& c) {
                         Remove(l, c, "Copper");
                         Replace(l, c, "Steel", Elastic("Iron", 2e5));
                     },
                     MaterialQuestion(),
                     [&] { ASSERT_EQ(Dialog(bracket, [](auto& l, auto& c) { Create(l, c, kAlu); }), 1); }),
              1)
        << last;
    EXPECT_EQ(File(), "Iron 200000, Alu 70000");
    EXPECT_EQ(Listed(plate.GetMaterials()), File());
}

// Both windows change Steel: the second is asked, and No (the default) keeps the first's.
TEST_F(SharedFolder, AChangeThatMetAnotherIsAskedAbout) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        quarn_test::WriteFile(library, quarn_test::ReadFile(std::string(QUARN_SOURCE_DIR) +
                                                            "/examples/plate-with-hole/material.mat"));
        CBriselDoc plate, bracket;
        Open(plate, "plate");
        Open(bracket, "bracket");
        Asker asker;
        asker.answer = yes;
        ASSERT_EQ(Dialog(plate, [](auto& l, auto& c) { Replace(l, c, "Steel", Elastic("Steel", 3e5)); }, asker.Ask(),
                         [&] {
                             ASSERT_EQ(Dialog(bracket,
                                              [](auto& l, auto& c) { Replace(l, c, "Steel", Elastic("Steel", 2.1e5)); }),
                                       1);
                         }),
                  1);
        ASSERT_EQ(asker.asked.size(), 1u);
        EXPECT_EQ(asker.asked[0], "The material \"Steel\" was changed in the material library '" + library +
                                      "' by another window or program since this window read it.\nDo you want to "
                                      "replace it with this window's \"Steel\"?");
        EXPECT_EQ(File(), yes ? "Steel 300000" : "Steel 210000");
        EXPECT_EQ(Listed(plate.GetMaterials()), File());
    }
}

// A dialog that changed nothing in the file's terms writes nothing (a file laid out by hand
// keeps its layout); one whose file cannot be read is never written over, and what it did is
// written once the file can be read again.
TEST_F(SharedFolder, NothingIsWrittenWithoutAChangeNorOverAFileThatCannotBeRead) {
    const std::string byHand = "1\nSteel   0 0 -1 -1 -1   2e5 0.3 7.8 0 0 0 0\n";
    quarn_test::WriteFile(library, byHand);
    CBriselDoc plate;
    Open(plate, "plate");
    ASSERT_EQ(Dialog(plate, [](auto&, auto&) {}), 1);
    ASSERT_EQ(Dialog(plate, [](auto& l, auto& c) { Replace(l, c, "Steel", kSteel); }), 1);
    ASSERT_EQ(Dialog(plate, [](auto& l, auto& c) {
                  Create(l, c, kCopper);
                  Remove(l, c, "Copper");
              }),
              1);
    EXPECT_EQ(quarn_test::ReadFile(library), byHand);

    // Made malformed while the dialog is open.
    const std::string malformed = "2\n" + byHand.substr(2);
    ASSERT_EQ(Dialog(plate, [](auto& l, auto& c) { Create(l, c, kCopper); }, MaterialQuestion(),
                     [&] { quarn_test::WriteFile(library, malformed); }),
              0);
    EXPECT_EQ(last, "The material library '" + library +
                        "' could not be read; it was not written, so that the materials it holds are kept.");
    EXPECT_EQ(quarn_test::ReadFile(library), malformed);
    EXPECT_EQ(Listed(plate.GetMaterials()), "Steel 200000, Copper 120000");
    // Mended by hand, with a material more: the next dialog writes Copper beside it.
    quarn_test::WriteFile(library, byHand + "Alu 0 0 -1 -1 -1 7e4 0.33 2.7 0 0 0 0\n");
    quarn_test::WriteFile(library, "2" + quarn_test::ReadFile(library).substr(1));
    ASSERT_EQ(Dialog(plate, [](auto&, auto&) {}), 1) << last;
    EXPECT_EQ(File(), "Steel 200000, Alu 70000, Copper 120000");
}

// Read again, the file replaces the window's copy in its own order, without the duplicates a
// reading in front of the copy gives; a change of the current material's values is a change
// of the model.
TEST_F(SharedFolder, ALibraryReadAgainReplacesTheWindowsCopy) {
    CBriselDoc plate;
    Open(plate, "plate");
    EXPECT_FALSE(plate.IsModified());
    std::string message;
    ASSERT_EQ(plate.RefreshMaterialLibrary(message), 1);
    EXPECT_FALSE(plate.IsModified());
    quarn_test::WriteFile(library, "2\nAlu\n0 0 -1 -1 -1\n7e4 0.33 2.7 0 0 0 0\nSteel\n0 0 -1 -1 -1\n2.1e5 0.3 7.8 0 0 0 0\n");
    ASSERT_EQ(plate.RefreshMaterialLibrary(message), 1) << message;
    EXPECT_EQ(message, "");
    EXPECT_EQ(Listed(plate.GetMaterials()), "Alu 70000, Steel 210000");
    EXPECT_TRUE(plate.IsModified());
    // A file that cannot be read is said once and leaves the copy.
    quarn_test::WriteFile(library, "3\n");
    EXPECT_EQ(plate.RefreshMaterialLibrary(message), 0);
    EXPECT_NE(message.find(library), std::string::npos) << message;
    message.clear();
    EXPECT_EQ(plate.RefreshMaterialLibrary(message), 0);
    EXPECT_EQ(message, "");
    EXPECT_EQ(Listed(plate.GetMaterials()), "Alu 70000, Steel 210000");
}

// Three windows take random turns at creating, modifying, renaming and deleting materials,
// another window's dialog sometimes running while one's is open, every question answered
// No: after each write the file names no material twice, keeps every material the writing
// window did not touch as it was and in its order, and holds every change of that window that
// met none of another's.
TEST_F(SharedFolder, RandomTurnsOfThreeWindowsKeepWhatEachDidNotTouch) {
    std::mt19937 random(68);
    const std::vector<std::string> names = {"Steel", "Alu", "Copper", "Brass", "Lead", "Iron", "Zinc", "Tin"};
    CBriselDoc windows[3];
    Open(windows[0], "plate");
    Open(windows[1], "bracket");
    Open(windows[2], "plate");
    const auto read = [&] {
        CBriselDoc reader;
        reader.m_strBasePath = dir.Path() + "/reader";
        std::string message;
        EXPECT_EQ(reader.FollowMaterialLibrary(message), 1) << message;
        return reader.GetMaterials();
    };
    // One random dialog on the window's copy; the names it touched.
    const auto edit = [&](std::vector<CMaterial>& library, MaterialChanges& changes, std::set<std::string>& touched) {
        const int steps = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < steps; ++k) {
            const std::string name = names[random() % names.size()];
            const CMaterial made = Elastic(name, 1e4 * static_cast<double>(1 + random() % 40));
            const int at = FindMaterial(library, name);
            const std::size_t which = library.empty() ? 0 : random() % library.size();
            switch (random() % 3) {
            case 0:
                if (at >= 0) break;
                Create(library, changes, made);
                touched.insert(name);
                break;
            case 1:
                if (library.empty() || (at >= 0 && static_cast<std::size_t>(at) != which)) break;
                touched.insert(library[which].GetName());
                touched.insert(name);
                Replace(library, changes, library[which].GetName(), made);
                break;
            default:
                if (library.empty()) break;
                touched.insert(library[which].GetName());
                Remove(library, changes, library[which].GetName());
            }
        }
    };
    int written = 0, asked = 0;
    for (int turn = 0; turn < 150; ++turn) {
        CBriselDoc& doc = windows[random() % 3];
        CBriselDoc& other = windows[random() % 3];
        const bool interleaved = &other != &doc && random() % 3 == 0;
        std::set<std::string> touched, otherTouched;
        std::vector<CMaterial> before, shown;  // the file before the write; what the dialog left
        Asker asker;
        const int result = Dialog(
            doc, [&](auto& l, auto& c) { edit(l, c, touched); }, asker.Ask(),
            [&] {
                shown = doc.GetMaterials();
                if (interleaved) {
                    ASSERT_EQ(Dialog(other, [&](auto& l, auto& c) { edit(l, c, otherTouched); }), 1) << last;
                }
                before = read();
            });
        ASSERT_EQ(result, 1) << last;
        asked += static_cast<int>(asker.asked.size());
        const std::vector<CMaterial> after = read();
        written += SameMaterials(before, after) ? 0 : 1;
        std::set<std::string> seen;
        for (const CMaterial& material : after) EXPECT_TRUE(seen.insert(material.GetName()).second) << turn;
        // The untouched materials, in their order.
        std::vector<CMaterial> kept, keptAfter;
        for (const CMaterial& material : before)
            if (!touched.count(material.GetName())) kept.push_back(material);
        for (const CMaterial& material : after)
            if (!touched.count(material.GetName())) keptAfter.push_back(material);
        EXPECT_TRUE(SameMaterials(kept, keptAfter)) << turn << ": " << Listed(before) << " -> " << Listed(after);
        // The window's copy is what it made on the file (a dialog that did nothing writes
        // nothing, and reads nothing either).
        if (made.Empty()) continue;
        EXPECT_TRUE(SameMaterials(doc.GetMaterials(), after)) << turn;
        // Without a question, each change is on the file: what the dialog left under each
        // name it touched is what the file holds under it.
        if (asker.asked.empty())
            for (const std::string& name : touched) {
                const int mine = FindMaterial(shown, name), theirs = FindMaterial(after, name);
                EXPECT_EQ(mine >= 0, theirs >= 0) << turn << " " << name;
                if (mine >= 0 && theirs >= 0) {
                    EXPECT_TRUE(shown[static_cast<std::size_t>(mine)].Same(after[static_cast<std::size_t>(theirs)]))
                        << turn << " " << name;
                }
            }
    }
    // The turns wrote, and met each other.
    EXPECT_GT(written, 50);
    EXPECT_GT(asked, 0);
}

// A project opened by a relative name and saved by its full one saves beside the same library:
// what another window deleted from it meanwhile is not put back by the save.
TEST_F(SharedFolder, ASaveUnderAnotherSpellingOfTheFolderAddsNothingToTheLibrary) {
    quarn_test::WriteFile(library, quarn_test::ReadFile(library) + "Alu 0 0 -1 -1 -1 7e4 0.33 2.7 0 0 0 0\n");
    quarn_test::WriteFile(library, "2" + quarn_test::ReadFile(library).substr(1));
    CBriselDoc plate, bracket;
    RecordingWindow window;
    ASSERT_EQ(plate.OpenProject("plate.proj", window), 1);  // the test's folder is the current one
    Open(bracket, "bracket");
    ASSERT_EQ(Dialog(bracket, [](auto& l, auto& c) { Remove(l, c, "Alu"); }), 1);
    ASSERT_EQ(plate.DiscretizeDomain(), 1);
    ASSERT_EQ(plate.SaveProject(dir.Path() + "/plate.proj", window), 1);
    EXPECT_TRUE(window.messages.empty()) << window.messages.front();
    EXPECT_EQ(File(), "Steel 200000");
    EXPECT_EQ(Listed(plate.GetMaterials()), "Steel 200000");
}

// ---- the save ----

// Another window changes Steel's modulus, or the library is edited by hand, after the plate
// was opened: meshed, the plate's analysis file takes the library's value; unmeshed, the save
// (which then writes no solver file) names the change among its messages. Either way the
// window's copy takes the library's value, and the next save says nothing more.
struct SaveCase {
    bool byWindow;  // another window's Show && Update, else a text editor
    bool meshed;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << (c.byWindow ? "another window's change" : "a change by hand") << (c.meshed ? ", meshed" : ", not meshed");
}

class SavedMaterial : public SharedFolder, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavedMaterial, IsTheLibrarysAtTheSave) {
    const SaveCase c = GetParam();
    CBriselDoc plate, bracket;
    Open(plate, "plate");
    Open(bracket, "bracket");
    if (c.byWindow)
        ASSERT_EQ(Dialog(bracket, [](auto& l, auto& c) { Replace(l, c, "Steel", Elastic("Steel", 2.1e5)); }), 1);
    else
        quarn_test::WriteFile(library, "1\nSteel\n0 0 -1 -1 -1\n2.1e5 0.3 7.8 0 0 0 0\n");
    if (c.meshed) {
        ASSERT_EQ(plate.DiscretizeDomain(), 1);
    }
    RecordingWindow window;
    EXPECT_EQ(plate.SaveProject(dir.Path() + "/plate.proj", window), c.meshed ? 1 : 0);
    const std::string changed = "The material library '" + library +
                                "' gives the material \"Steel\" other values than this window showed: another window "
                                "or program changed it since this window read the library. The analysis takes the "
                                "library's: Elastic Modulus 210000 (this window showed 2e+05).";
    ASSERT_EQ(window.messages.size(), 1u);
    if (c.meshed) {
        EXPECT_EQ(window.captions[0], "Warning");
        EXPECT_EQ(window.messages[0], changed);
        const std::string analysis = quarn_test::ReadFile(dir.Path() + "/plate.in");
        EXPECT_NE(analysis.find("\nSteel  Elastic   2.10e+05   3.00e-01   7.80e+00\n"), std::string::npos) << analysis;
    } else {
        EXPECT_EQ(window.captions[0], "Error");
        EXPECT_EQ(window.messages[0],
                  "The domain has no mesh; discretise it before the solver files are written.\n" + Removed() +
                      "\n" + changed);
        // Written for the library as it was, they no longer stand for the model.
        EXPECT_FALSE(fs::exists(dir.Path() + "/plate.in"));
        EXPECT_FALSE(fs::exists(dir.Path() + "/plate.tem"));
    }
    EXPECT_EQ(Listed(plate.GetMaterials()), "Steel 210000");
    RecordingWindow again;
    plate.SaveProject(dir.Path() + "/plate.proj", again);
    EXPECT_EQ(again.messages.size(), c.meshed ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SavedMaterial,
                         ::testing::Values(SaveCase{true, true}, SaveCase{true, false}, SaveCase{false, true},
                                           SaveCase{false, false}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             return std::string(info.param.byWindow ? "AnotherWindow" : "ByHand") +
                                    (info.param.meshed ? "Meshed" : "Unmeshed");
                         });

// Deleted from the library after the plate was opened: the save writes no solver files and
// says why.
TEST_F(SharedFolder, ASaveWhoseMaterialTheLibraryNoLongerHoldsWritesNoSolverFiles) {
    CBriselDoc plate, bracket;
    Open(plate, "plate");
    Open(bracket, "bracket");
    ASSERT_EQ(Dialog(bracket, [](auto& l, auto& c) {
                  Create(l, c, kAlu);
                  Remove(l, c, "Steel");
              }),
              1);
    ASSERT_EQ(plate.DiscretizeDomain(), 1);
    RecordingWindow window;
    EXPECT_EQ(plate.SaveProject(dir.Path() + "/plate.proj", window), 0);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0],
              "The material \"Steel\" that the project names is not in the material library '" + library +
                  "', so the solver files were not written.\nCreate it with \"Material\" > \"Create\" or choose "
                  "another with \"Material\" > \"Select\", then save again.\n" + Removed() +
                  "\nThe material library '" +
                  library +
                  "' no longer holds the material \"Steel\" that this window showed: another window or program "
                  "deleted or renamed it since this window read the library.");
    EXPECT_FALSE(fs::exists(dir.Path() + "/plate.in"));
    EXPECT_FALSE(fs::exists(dir.Path() + "/plate.tem"));
    EXPECT_EQ(Listed(plate.GetMaterials()), "Alu 70000");
}

}  // namespace
