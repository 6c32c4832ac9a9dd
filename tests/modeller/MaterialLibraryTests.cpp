// The material library: where it lives, its file written and read back to the bit and to the
// byte, and the files it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "tests/modeller/MaterialExamples.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;
using quarn_test::ScopedEnv;

namespace {

}  // namespace

// Tests the order in which the library path is chosen. A set base path wins and puts the library
// in the project's parent folder. Otherwise an absolute XDG_DATA_HOME is used, with quarn added.
// Otherwise HOME/.local/share/quarn is used. With none of these the path is empty.
TEST(MaterialLibrary, LivesBesideTheProjectOrInTheDataFolder) {
    quarn_test::ScopedTempDir folder;
    const std::string root = folder.Path();
    // Both variables point into the temporary folder, so every expected path below is built from
    // root.
    ScopedEnv data("XDG_DATA_HOME", (root + "/data").c_str());
    ScopedEnv home("HOME", (root + "/home").c_str());
    CBriselDoc doc;
    EXPECT_EQ(doc.MaterialFilePath(), root + "/data/quarn/material.mat");
    doc.GetMaterials().push_back(Material("Steel", {0, 0, -1, -1, -1}, {2e5, 0.3, 7.8, 0, 0, 0, 0}));
    EXPECT_EQ(doc.SaveMaterialFile(), 1);  // the folders are made
    EXPECT_TRUE(quarn_test::FileExists(root + "/data/quarn/material.mat"));
    {
        ScopedEnv relative("XDG_DATA_HOME", "data");  // not absolute: not a data folder
        // A relative XDG_DATA_HOME is passed over for HOME, which gives
        // root/home/.local/share/quarn.
        EXPECT_EQ(doc.MaterialFilePath(), root + "/home/.local/share/quarn/material.mat");
    }
    // A base path of root/projects/beam puts the library in its parent folder, root/projects. This
    // wins even though the absolute XDG_DATA_HOME is still set.
    doc.m_strBasePath = root + "/projects/beam";
    EXPECT_EQ(doc.MaterialFilePath(), root + "/projects/material.mat");
    {
        // With both variables unset and no base path there is no path at all. Saving fails with 0.
        // Loading returns 1 and leaves the one material in place, as a missing library would.
        ScopedEnv noData("XDG_DATA_HOME", nullptr);
        ScopedEnv noHome("HOME", nullptr);
        CBriselDoc homeless;
        EXPECT_EQ(homeless.MaterialFilePath(), "");
        homeless.GetMaterials().push_back(Material("Steel", {0, 0, -1, -1, -1}, {2e5, 0.3, 7.8, 0, 0, 0, 0}));
        EXPECT_EQ(homeless.SaveMaterialFile(), 0);
        std::string message;
        EXPECT_EQ(homeless.LoadMaterialFile(message), 1);
        EXPECT_EQ(homeless.GetMaterials().size(), 1u);
    }
    // Never the current directory.
    EXPECT_FALSE(quarn_test::FileExists("material.mat"));
}

// The written text is checked byte for byte. It is then read into a fresh document, compared field
// by field, and written again to the same bytes.
TEST(MaterialLibrary, RoundTripsExactly) {
    quarn_test::ScopedTempDir folder;
    ScopedEnv data("XDG_DATA_HOME", (folder.Path() + "/data").c_str());
    CBriselDoc doc;
    // 2.1e5 writes as 2.1e+05 and 0.333 as 3.33e-01. 1/3 writes as 3.333333333333333e-01, the
    // sixteen digits it needs to read back as the same double. A zero writes as 0.0e+00.
    doc.GetMaterials() = {Material("Steel", {0, 0, -1, -1, -1}, {2.1e5, 0.333, 7860, 0, 0, 0, 0}),
                          Material("Clay", {4, -1, 0, 1, 2}, {3e4, 1.0 / 3.0, 1.8, 200, 1.5, 250, 0.02})};
    ASSERT_EQ(doc.SaveMaterialFile(), 1);
    const std::string text = quarn_test::ReadFile(doc.MaterialFilePath());
    // Values of two significant digits keep the short form; the others carry what they need.
    EXPECT_EQ(text,
              "2\nSteel\n0   0   -1    -1   -1\n"
              "2.1e+05  3.33e-01  7.86e+03  0.0e+00  0.0e+00  0.0e+00  0.0e+00  \n"
              "Clay\n4   -1   0    1   2\n"
              "3.0e+04  3.333333333333333e-01  1.8e+00  2.0e+02  1.5e+00  2.5e+02  2.0e-02  \n");

    // The copy reads the file just written, since both documents resolve the same path from
    // XDG_DATA_HOME.
    CBriselDoc copy;
    std::string message;
    ASSERT_EQ(copy.LoadMaterialFile(message), 1);
    ASSERT_EQ(copy.GetMaterials().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const CMaterial& a = doc.GetMaterials()[i];
        const CMaterial& b = copy.GetMaterials()[i];
        CMaterial::Options oa, ob;
        CMaterial::Properties pa, pb;
        a.GetOptions(oa);
        b.GetOptions(ob);
        a.GetProperties(pa);
        b.GetProperties(pb);
        EXPECT_EQ(a.GetName(), b.GetName());
        EXPECT_EQ(oa, ob);
        EXPECT_EQ(pa, pb);
    }
    // Read then written again, the file is unchanged, so nothing is lost or reformatted in the
    // round trip.
    ASSERT_EQ(copy.SaveMaterialFile(), 1);
    EXPECT_EQ(quarn_test::ReadFile(copy.MaterialFilePath()), text);

    // Read in front of what the library holds; an empty library writes "0" and reads as none.
    ASSERT_EQ(copy.LoadMaterialFile(message), 1);
    // The two materials read join the two already held, for four in all.
    EXPECT_EQ(copy.GetMaterials().size(), 4u);
    EXPECT_EQ(copy.GetMaterials()[1].GetName(), "Clay");
    CBriselDoc empty;
    // The fresh document writes to the same path, over the two-material file written above.
    ASSERT_EQ(empty.SaveMaterialFile(), 1);
    EXPECT_EQ(quarn_test::ReadFile(empty.MaterialFilePath()), "0\n");
    ASSERT_EQ(empty.LoadMaterialFile(message), 1);
    EXPECT_TRUE(empty.GetMaterials().empty());
}

// Each case replaces the library file and loads it into a document already holding Kept. A refused
// file adds nothing. An accepted one puts what it reads ahead of Kept, so Kept stays last either
// way.
TEST(MaterialLibrary, RefusesShortOrMalformedFiles) {
    quarn_test::ScopedTempDir folder;
    ScopedEnv data("XDG_DATA_HOME", folder.Path().c_str());
    const std::string path = folder.Path() + "/quarn/material.mat";
    // One complete material: a name line, a line of five options and a line of seven properties.
    // It is placed after a count to build the count cases.
    const std::string good = "A\n0 0 -1 -1 -1\n1 2 3 4 5 6 7\n";
    struct Case {
        const char* what;
        std::string text;
        int added;  // materials read; -1 when the file is refused
    };
    // Three-digit exponents are still read. An empty file is not refused and adds nothing. A count
    // of 3 over one material is refused whole rather than read in part.
    const std::vector<Case> cases = {
        {"three-digit exponents", "1\nA\n0   0   -1    -1   -1\n1.0e+005  2.0e-001  3e0 0 0 0 0\n", 1},
        {"empty file", "", 0},
        {"count beyond the materials present", "3\n" + good, -1},
        {"negative count", "-1\n", -1},
        {"count that is no number", "two\n" + good, -1},
        {"model beyond the list", "1\nA\n7 0 -1 -1 -1\n1 2 3 4 5 6 7\n", -1},
        {"option below -1", "1\nA\n0 -2 -1 -1 -1\n1 2 3 4 5 6 7\n", -1},
        {"rate dependency beyond the list", "1\nA\n4 -1 0 0 4\n1 2 3 4 5 6 7\n", -1},
        {"property that is no number", "1\nA\n0 0 -1 -1 -1\n1 2 3 4 5 six 7\n", -1},
    };
    // The library's folder under XDG_DATA_HOME is made before any case writes its file there.
    std::filesystem::create_directories(folder.Path() + "/quarn");
    for (const Case& c : cases) {
        quarn_test::WriteFile(path, c.text);
        CBriselDoc doc;
        doc.GetMaterials().push_back(Material("Kept", {0, 0, -1, -1, -1}, {1, 0.1, 1, 0, 0, 0, 0}));
        std::string message;
        const int result = doc.LoadMaterialFile(message);
        EXPECT_EQ(result, c.added < 0 ? 0 : 1) << c.what;
        // For the three-digit exponents 1 + 1 = 2 materials are held; for the empty file 1 + 0 =
        // 1.
        EXPECT_EQ(doc.GetMaterials().size(), 1u + (c.added < 0 ? 0u : static_cast<std::size_t>(c.added))) << c.what;
        EXPECT_EQ(doc.GetMaterials().back().GetName(), "Kept") << c.what;
        // A refused file gives one fixed message naming the path in quotes. An accepted file
        // leaves the message empty.
        EXPECT_EQ(message, c.added < 0 ? "The material library was not correct; no material was read from it:\n'" + path + "'" : "")
            << c.what;
    }
}

// A value the solvers could not take (not a number that is finite) refuses the whole file
// as any other fault does, naming the line and the value, in whichever property it stands.
TEST(MaterialLibrary, RefusesValuesThatAreNotFinite) {
    quarn_test::ScopedTempDir folder;
    ScopedEnv data("XDG_DATA_HOME", folder.Path().c_str());
    const std::string path = folder.Path() + "/quarn/material.mat";
    std::filesystem::create_directories(folder.Path() + "/quarn");
    // Each pair is a value and the property slot, 1 to 7, that holds it. 1e309 is beyond the
    // largest double, so it reads as not finite too.
    const std::vector<std::pair<std::string, int>> cases = {{"nan", 1}, {"inf", 4}, {"-inf", 7}, {"1e309", 2}};
    for (const auto& [value, property] : cases) {
        std::string properties;
        // Every other slot holds 1.0e+00. For inf in slot 4 the line is three 1.0e+00, then inf,
        // then three more, each followed by two spaces.
        for (int k = 1; k <= 7; ++k) properties += (k == property ? value : "1.0e+00") + "  ";
        // The second material holds the value; the first is sound and is not read either.
        quarn_test::WriteFile(path, "2\nA\n0 0 -1 -1 -1\n1 2 3 0 0 0 0\nB\n4 -1 0 0 0\n" + properties + "\n");
        CBriselDoc doc;
        std::string message;
        EXPECT_EQ(doc.LoadMaterialFile(message), 0) << value;
        EXPECT_TRUE(doc.GetMaterials().empty()) << value;
        EXPECT_EQ(message, "The material library was not correct; no material was read from it:\n'" + path +
                               "'\nLine 7: \"" + value + "\" is not a finite number (property " +
                               std::to_string(property) + " of material 2).")
            << value;
    }
}

// Only a regular file is read, and at once; a named pipe or a device in its place is named,
// a folder is as good as no library.
TEST(MaterialLibrary, ReadsOnlyARegularFile) {
    quarn_test::ScopedTempDir folder;
    ScopedEnv data("XDG_DATA_HOME", folder.Path().c_str());
    const std::string path = folder.Path() + "/quarn/material.mat";
    std::filesystem::create_directories(folder.Path() + "/quarn");
    using quarn_test::NotAFile;
    // Each kind is paired with the reason the message gives and the expected result. A pipe or a
    // device fails with 0. A folder returns 1.
    const std::vector<std::tuple<NotAFile, std::string, int>> cases = {
        {NotAFile::NamedPipe, "is a named pipe, not a regular file", 0},
        {NotAFile::DeviceLink, "is a character device, not a regular file", 0},
        {NotAFile::Folder, "is a directory, not a regular file", 1},
    };
    for (const auto& [kind, reason, result] : cases) {
        // The previous case's object is removed first, so the next kind can be made at the same
        // path.
        std::filesystem::remove(path);
        quarn_test::MakeNotAFile(path, kind);
        CBriselDoc doc;
        doc.GetMaterials().push_back(Material("Kept", {0, 0, -1, -1, -1}, {1, 0.1, 1, 0, 0, 0, 0}));
        std::string message;
        {
            // A plain open of a named pipe with no writer can block. The limit turns a load that
            // blocks into a failed test instead of a hang.
            quarn_test::TimeLimit limit(20);
            EXPECT_EQ(doc.LoadMaterialFile(message), result) << reason;
        }
        // All three kinds give the same shape of message, the folder included, even though it
        // returns 1.
        EXPECT_EQ(message, "The material library '" + path + "' " + reason + "; no material was read from it.");
        // Kept stays the only material whatever the result.
        ASSERT_EQ(doc.GetMaterials().size(), 1u) << reason;
    }
}

// SetName returns the name the material holds afterwards. A refused name leaves the previous one,
// Steel, in place.
TEST(MaterialLibrary, NamesAreOneWord) {
    CMaterial m;
    EXPECT_EQ(m.SetName("Steel"), "Steel");
    for (const char* bad : {"Mild Steel", "", "tab\tname", "line\nbreak"}) {
        EXPECT_FALSE(CMaterial::IsValidName(bad)) << bad;
        EXPECT_EQ(m.SetName(bad), "Steel") << bad;
    }
    // Hyphens and slashes pass. The refused names above are empty or hold a space, tab or line
    // break.
    EXPECT_TRUE(CMaterial::IsValidName("S-355/J2"));
}
