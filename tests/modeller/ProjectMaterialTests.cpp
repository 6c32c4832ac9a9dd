// The project keeps the material its analysis file carries: saved, reopened in another
// document and saved again, the analysis file is the same to the byte; projects of older
// versions open as before; a malformed file leaves the material as it was. A library file
// that cannot be written says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/WriteReport.h"
#include "tests/generators/ModelExamples.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;

namespace {

CMaterial Material(const std::string& name, CMaterial::Options options, CMaterial::Properties properties) {
    CMaterial m;
    m.SetName(name);
    m.SetOptions(options);
    m.SetProperties(properties);
    return m;
}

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

        // A document that had chosen another material, with the library read beside the project.
        CBriselDoc second;
        second.m_strMaterialName = "Clay";
        if (std::string(c.current) == "Clay") second.m_strMaterialName = "Steel";
        RecordingWindow opener;
        ASSERT_EQ(second.OpenProject(folder.Path() + "/beam.proj", opener), 1);
        EXPECT_EQ(second.m_strMaterialName, c.current);
        std::string message;
        ASSERT_EQ(second.LoadMaterialFile(message), 1) << message;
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
        {"values of a later version after the name", SmallProject("CurrentMaterial 3 Steel a b\n" + after), 1, "Steel"},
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

TEST(ProjectMaterial, ANameTheFilesCannotCarryIsSavedAsTheDefault) {
    // Set by hand: the dialogs refuse such names. The analysis file replaces the material
    // and says so; the project carries the default, so reopening gives the same file.
    quarn_test::ScopedTempDir folder;
    CBriselDoc doc;
    ASSERT_TRUE(quarn_gen::BuildCantilever(doc, 6.0));
    doc.m_strMaterialName = "Mild steel";
    WriteReport report;
    ASSERT_EQ(doc.WriteProjectFiles("beam", report), 1) << report.error;
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(quarn_test::ReadFile("beam.proj").find("\nCurrentMaterial 0\n"), std::string::npos);
    EXPECT_EQ(MaterialLine(quarn_test::ReadFile("beam.in")), "Default Elastic   3.0000e+07   3.0000e-01   2.7000e+00\n");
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
    EXPECT_EQ(message, "Unable to open the following material file for writing\n'" + folder.Path() + "/material.mat'");
    std::filesystem::remove(folder.Path() + "/material.mat");
    EXPECT_EQ(doc.SaveMaterialFile(message), 1);
    EXPECT_EQ(message, "");
}
