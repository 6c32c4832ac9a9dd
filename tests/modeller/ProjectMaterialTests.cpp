// The project keeps the material its analysis file carries: saved, reopened in another
// document and saved again, the analysis file is the same to the byte; projects of older
// versions open as before; a malformed file leaves the material as it was. A library file
// that cannot be written says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/WriteReport.h"
#include "tests/generators/ModelExamples.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/modeller/MaterialExamples.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;
using quarn_test::ScopedEnv;

namespace {

// A library of an elastic and a plastic material, as the material dialog makes them.
std::vector<CMaterial> Library() {
    return {Material("Steel", {0, 0, -1, -1, -1}, {2.1e5, 0.3, 7.85, 0, 0, 0, 0}),
            Material("Clay", {4, -1, 0, 2, 0}, {3e4, 0.1, 1.8, 0.1, 1e-7, 250, 0.02})};
}

// A project of two lines and no boundary around the sections under test.
std::string SmallProject(const std::string& sections) {
    return "2\nLINE\n0 0 1 0\nLINE\n1 0 1 1\n0\nExtendedFileFormat\nVersion 2 1 1\n" + sections;
}

std::string MaterialLine(const std::string& analysis) {
    const std::size_t second = analysis.find('\n', analysis.find('\n') + 1);
    return analysis.substr(second + 1, analysis.find('\n', second + 1) - second);
}

}  // namespace

TEST(ProjectMaterial, ReopenedInAnotherDocumentAndSavedAgainGivesTheSameFiles) {
    quarn_test::ScopedTempDir folder;
    struct Case {
        const char* current;  // the material chosen when the project was saved
        const char* section;
        const char* materialLine;
    };
    const std::vector<Case> cases = {
        {"Steel", "CurrentMaterial 1 Steel\n", "Steel  Elastic   2.10e+05   3.00e-01   7.85e+00\n"},
        {"Clay", "CurrentMaterial 1 Clay\n", "Clay  Plastic   3.00e+04   1.00e-01   1.80e+00   1.00e-01\n"},
        {"", "CurrentMaterial 0\n", "Default Elastic   3.0000e+07   3.0000e-01   2.7000e+00\n"},
    };
    for (const Case& c : cases) {
        CBriselDoc first;
        ASSERT_TRUE(quarn_gen::BuildCantilever(first, 6.0));
        first.GetMaterials() = Library();
        first.m_strMaterialName = c.current;
        RecordingWindow window;
        ASSERT_EQ(first.SaveProject(folder.Path() + "/beam.proj", window), 1) << c.current;
        EXPECT_TRUE(window.messages.empty()) << c.current;
        ASSERT_EQ(first.SaveMaterialFile(), 1);
        const std::string project = quarn_test::ReadFile("beam.proj");
        const std::string analysis = quarn_test::ReadFile("beam.in");
        EXPECT_NE(project.find("\nBeta 1           1.000000000000\n" + std::string(c.section)), std::string::npos)
            << project;
        EXPECT_EQ(MaterialLine(analysis), c.materialLine);

        // A document that had chosen another material; opening reads the library beside the
        // project.
        CBriselDoc second;
        second.m_strMaterialName = "Clay";
        if (std::string(c.current) == "Clay") second.m_strMaterialName = "Steel";
        RecordingWindow opener;
        ASSERT_EQ(second.OpenProject(folder.Path() + "/beam.proj", opener), 1);
        EXPECT_EQ(second.m_strMaterialName, c.current);
        EXPECT_EQ(second.GetMaterials().size(), 2u) << c.current;
        ASSERT_EQ(second.DiscretizeDomain(), 1);
        ASSERT_EQ(second.SaveProject(folder.Path() + "/again.proj", window), 1);
        EXPECT_TRUE(window.messages.empty()) << c.current;
        EXPECT_EQ(quarn_test::ReadFile("again.proj"), project) << c.current;
        EXPECT_EQ(quarn_test::ReadFile("again.in"), analysis) << c.current;
    }
}

TEST(ProjectMaterial, TheSectionAsTheReaderTakesIt) {
    quarn_test::ScopedTempDir folder;
    struct Case {
        const char* what;
        std::string text;
        int result;            // what OpenProject returns
        const char* material;  // the current material afterwards; "Old" was chosen before
    };
    const std::string after = "SourceNode 4 0.5 0.5 0.1 1\n";
    const std::vector<Case> cases = {
        {"a name", SmallProject("CurrentMaterial 1 Steel\n" + after), 1, "Steel"},
        {"the default material", SmallProject("CurrentMaterial 0\n" + after), 1, ""},
        // Another count is a section of another version, skipped by it as an unknown one.
        {"a count of a later version", SmallProject("CurrentMaterial 3 Steel a b\n" + after), 1, "Old"},
        {"an older project keeps the chosen material", SmallProject(after), 1, "Old"},
        {"an older reader's view: an unknown section is skipped", SmallProject("Material 1 Steel\n" + after), 1, "Old"},
        {"cut short at the end of the file", SmallProject("CurrentMaterial 1"), 1, "Old"},
        {"a negative count", SmallProject("CurrentMaterial -1\n" + after), 0, "Old"},
        {"a file malformed after the section", SmallProject("CurrentMaterial 1 Steel\nBoundary 2 7 0\n" + after), 0, "Old"},
    };
    for (const Case& c : cases) {
        quarn_test::WriteFile("case.proj", c.text);
        CBriselDoc doc;
        doc.m_strMaterialName = "Old";
        RecordingWindow window;
        EXPECT_EQ(doc.OpenProject("case.proj", window), c.result) << c.what;
        EXPECT_EQ(doc.m_strMaterialName, c.material) << c.what;
    }
}

TEST(ProjectMaterial, AMaterialTheFilesCannotCarryStopsTheSolverFiles) {
    // Another material in the analysis file would change the analysis without a word: the
    // save writes the project file, says why, and writes neither solver file.
    quarn_test::ScopedTempDir folder;
    ScopedEnv data("XDG_DATA_HOME", (folder.Path() + "/data").c_str());
    struct Case {
        const char* name;
        CMaterial::Properties properties;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"Mild steel", {2.1e5, 0.3, 7.85, 0, 0, 0, 0}, "has blanks in its name"},
        {"Ghost", {2.1e5, 0.3, 7.85, 0, 0, 0, 0}, "is not in the material library '" + folder.Path() + "/material.mat'"},
        {"Soft", {0, 0.3, 7.85, 0, 0, 0, 0}, "has values the solvers do not accept"},
    };
    for (const Case& c : cases) {
        CBriselDoc doc;
        ASSERT_TRUE(quarn_gen::BuildCantilever(doc, 6.0));
        // The library holds the case's material under its name, except for the ghost.
        if (std::string(c.name) != "Ghost") doc.GetMaterials() = {Material(c.name, {0, 0, -1, -1, -1}, c.properties)};
        doc.m_strMaterialName = c.name;
        RecordingWindow window;
        EXPECT_EQ(doc.SaveProject(folder.Path() + "/beam.proj", window), 0) << c.name;
        ASSERT_EQ(window.messages.size(), 1u) << c.name;
        EXPECT_EQ(window.captions[0], "Error");
        EXPECT_EQ(window.messages[0], "The material \"" + std::string(c.name) + "\" that the project names " + c.why +
                                          ", so the solver files were not written.\nCreate it with \"Material\" > "
                                          "\"Create\" or choose another with \"Material\" > \"Select\", then save again.");
        EXPECT_TRUE(quarn_test::FileExists("beam.proj")) << c.name;
        EXPECT_FALSE(quarn_test::FileExists("beam.in")) << c.name;
        EXPECT_FALSE(quarn_test::FileExists("beam.tem")) << c.name;
        std::filesystem::remove("beam.proj");
        std::filesystem::remove("material.mat");
    }
}

TEST(ProjectMaterial, TheLibraryIsTheProjectFoldersOwn) {
    quarn_test::ScopedTempDir folder;
    const std::string root = folder.Path();
    ScopedEnv data("XDG_DATA_HOME", (root + "/data").c_str());
    std::filesystem::create_directories(root + "/plate");
    std::filesystem::create_directories(root + "/clay");
    const CMaterial alu = Material("Alu", {0, 0, -1, -1, -1}, {7e4, 0.33, 2.7, 0, 0, 0, 0});
    const CMaterial clay = Material("Clay", {0, 0, -1, -1, -1}, {7e4, 0.4, 1.8, 0, 0, 0, 0});

    // The user's data folder holds Alu; a plate beside its own library of Steel.
    {
        CBriselDoc writer;
        writer.GetMaterials() = {alu};
        ASSERT_EQ(writer.SaveMaterialFile(), 1);
        CBriselDoc plate;
        ASSERT_TRUE(quarn_gen::BuildCantilever(plate, 6.0));
        plate.GetMaterials() = {Library()[0]};
        plate.m_strMaterialName = "Steel";
        RecordingWindow window;
        ASSERT_EQ(plate.SaveProject(root + "/plate/plate.proj", window), 1);
    }
    const std::string dataLibrary = quarn_test::ReadFile(root + "/data/quarn/material.mat");
    const std::string plateLibrary = quarn_test::ReadFile(root + "/plate/material.mat");
    const std::string plateAnalysis = quarn_test::ReadFile(root + "/plate/plate.in");
    ASSERT_NE(plateLibrary.find("Steel"), std::string::npos);

    // A window that read the data folder's library opens the plate: the plate's library
    // replaces it, so that writing the library after "Show & Update" keeps Steel, and a
    // save carries Steel without a word.
    {
        CBriselDoc doc;
        std::string message;
        ASSERT_EQ(doc.FollowMaterialLibrary(message), 1) << message;
        ASSERT_EQ(doc.GetMaterials().size(), 1u);
        EXPECT_EQ(doc.GetMaterials()[0].GetName(), "Alu");
        RecordingWindow window;
        ASSERT_EQ(doc.OpenProject(root + "/plate/plate.proj", window), 1);
        ASSERT_EQ(doc.GetMaterials().size(), 1u);
        EXPECT_EQ(doc.GetMaterials()[0].GetName(), "Steel");
        ASSERT_EQ(doc.SaveMaterialFile(message), 1) << message;
        EXPECT_EQ(quarn_test::ReadFile(root + "/plate/material.mat"), plateLibrary);
        EXPECT_EQ(quarn_test::ReadFile(root + "/data/quarn/material.mat"), dataLibrary);
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        ASSERT_EQ(doc.SaveProject(root + "/plate/plate.proj", window), 1);
        EXPECT_TRUE(window.messages.empty()) << window.messages[0];
        EXPECT_EQ(quarn_test::ReadFile(root + "/plate/plate.in"), plateAnalysis);
    }

    // A material created in a new project goes beside the project at its first save, next
    // to what the data folder's library held; opening the project after another library
    // had been read gives it back, and the analysis file keeps it.
    std::string clayAnalysis;
    {
        CBriselDoc doc;
        ASSERT_TRUE(quarn_gen::BuildCantilever(doc, 6.0));
        std::string message;
        ASSERT_EQ(doc.FollowMaterialLibrary(message), 1) << message;
        doc.GetMaterials().push_back(clay);
        ASSERT_EQ(doc.SaveMaterialFile(message), 1) << message;
        doc.SelectMaterial("Clay");
        RecordingWindow window;
        ASSERT_EQ(doc.SaveProject(root + "/clay/beam.proj", window), 1);
        EXPECT_TRUE(window.messages.empty()) << window.messages[0];
        clayAnalysis = quarn_test::ReadFile(root + "/clay/beam.in");
        EXPECT_EQ(MaterialLine(clayAnalysis), "Clay  Elastic   7.00e+04   4.00e-01   1.80e+00\n");
        CBriselDoc carried;
        carried.m_strBasePath = root + "/clay/beam";
        ASSERT_EQ(carried.FollowMaterialLibrary(message), 1) << message;
        ASSERT_EQ(carried.GetMaterials().size(), 2u);
        EXPECT_EQ(carried.GetMaterials()[0].GetName(), "Alu");
        EXPECT_EQ(carried.GetMaterials()[1].GetName(), "Clay");
    }
    {
        CBriselDoc doc;
        RecordingWindow window;
        ASSERT_EQ(doc.OpenProject(root + "/plate/plate.proj", window), 1);
        ASSERT_EQ(doc.OpenProject(root + "/clay/beam.proj", window), 1);
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        ASSERT_EQ(doc.SaveProject(root + "/clay/beam.proj", window), 1);
        EXPECT_TRUE(window.messages.empty()) << window.messages[0];
        EXPECT_EQ(quarn_test::ReadFile(root + "/clay/beam.in"), clayAnalysis);
    }

    // Saved into a folder whose library has a material of the same name: the folder's
    // stays, is the one the analysis takes, and the save says so.
    {
        CBriselDoc doc;
        RecordingWindow window;
        ASSERT_EQ(doc.OpenProject(root + "/clay/beam.proj", window), 1);
        doc.GetMaterials()[1] = Material("Clay", {0, 0, -1, -1, -1}, {5e4, 0.4, 1.8, 0, 0, 0, 0});
        doc.SelectMaterial("Clay");
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        // The same folder: nothing to carry, and the library's Clay is the one saved.
        ASSERT_EQ(doc.SaveProject(root + "/clay/other.proj", window), 1);
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0],
                  "The material library '" + root + "/clay/material.mat' gives the material \"Clay\" other values "
                  "than this window showed: another window or program changed it since this window read the "
                  "library. The analysis takes the library's: Elastic Modulus 70000 (this window showed 50000).");
        EXPECT_EQ(MaterialLine(quarn_test::ReadFile(root + "/clay/other.in")),
                  "Clay  Elastic   7.00e+04   4.00e-01   1.80e+00\n");
        window.messages.clear();
        // Another folder holding Clay already:
        std::filesystem::create_directories(root + "/third");
        std::filesystem::copy_file(root + "/clay/material.mat", root + "/third/material.mat");
        doc.GetMaterials()[1] = Material("Clay", {0, 0, -1, -1, -1}, {5e4, 0.4, 1.8, 0, 0, 0, 0});
        ASSERT_EQ(doc.SaveProject(root + "/third/beam.proj", window), 1);
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0], "The material library beside the project already holds a material \"Clay\" "
                                      "with other values; the project takes that one.");
        EXPECT_EQ(quarn_test::ReadFile(root + "/third/material.mat"), quarn_test::ReadFile(root + "/clay/material.mat"));
        EXPECT_EQ(MaterialLine(quarn_test::ReadFile(root + "/third/beam.in")),
                  "Clay  Elastic   7.00e+04   4.00e-01   1.80e+00\n");
    }
}

TEST(ProjectMaterial, ALibraryThatCannotBeWrittenSaysWhy) {
    quarn_test::ScopedTempDir folder;
    CBriselDoc doc;
    doc.GetMaterials() = Library();
    // The library's place is taken by a folder.
    std::filesystem::create_directories(folder.Path() + "/material.mat");
    doc.m_strBasePath = folder.Path() + "/beam";
    std::string message;
    EXPECT_EQ(doc.SaveMaterialFile(message), 0);
    EXPECT_EQ(message, "Unable to open the following material file for writing\n'" + folder.Path() + "/material.mat' (Is a directory)");
    std::filesystem::remove(folder.Path() + "/material.mat");
    EXPECT_EQ(doc.SaveMaterialFile(message), 1);
    EXPECT_EQ(message, "");
}
