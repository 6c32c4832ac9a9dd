// docs/file-formats.md shows a small complete example of every file the unit square's
// project gives. Each example is preceded by a marker line naming the file it shows,
// `<!-- example: NAME -->` (the whole text) or `<!-- example: NAME hex N -->` (the first N
// bytes as a hex dump); this test writes those files again with the modeller's library and
// QuarnAppFEM and compares them with the page, so that the page cannot drift from the code.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/AdaptiveParameterFile.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ModelArchive.h"
#include "modeller/model/ProjectWindow.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/BitmapFile.h"
#include "tests/support/TestSupport.h"

namespace {

using brisel::model::CBriselDoc;

struct Example {
    std::string name;
    long hexBytes = -1;  // -1: the whole text
    std::string text;
    int line = 0;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The examples of the page, in order.
std::vector<Example> PageExamples(const std::string& page) {
    std::vector<Example> examples;
    std::istringstream in(page);
    std::string line;
    const std::string open = "<!-- example: ";
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind(open, 0) != 0) continue;
        Example e;
        e.line = number;
        std::istringstream words(line.substr(open.size()));
        std::string kind;
        words >> e.name >> kind;
        if (kind == "hex") words >> e.hexBytes;
        std::string fence;
        std::getline(in, fence);
        ++number;
        if (fence.rfind("```", 0) != 0) {
            ADD_FAILURE() << "line " << e.line << ": no fenced block after the marker of " << e.name;
            continue;
        }
        while (std::getline(in, line) && line.rfind("```", 0) != 0) {
            ++number;
            e.text += line + "\n";
        }
        ++number;
        examples.push_back(e);
    }
    return examples;
}

// The bytes as `xxd` shows them: 16 a line in groups of two, then the printable ones.
std::string HexDump(const std::string& bytes) {
    std::string out;
    char buffer[32];
    for (std::size_t row = 0; row < bytes.size(); row += 16) {
        std::snprintf(buffer, sizeof buffer, "%08zx:", row);
        std::string hex = buffer, ascii;
        for (std::size_t i = row; i < row + 16 && i < bytes.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            std::snprintf(buffer, sizeof buffer, (i - row) % 2 == 0 ? " %02x" : "%02x", c);
            hex += buffer;
            ascii += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '.';
        }
        hex.resize(10 + 39, ' ');
        out += hex + "  " + ascii + "\n";
    }
    return out;
}

class SilentWindow : public brisel::model::ProjectWindow {
public:
    bool ChooseProjectToOpen(const std::string&, std::string&) override { return false; }
    void ShowMessage(const std::string& text, const std::string&) override { shown += text; }
    void SetDisplayTitle(const std::string&) override {}
    void ModelReplaced() override {}
    std::string shown;
};

TEST(FileFormatsPage, EveryExampleIsWhatTheProgramsWrite) {
    const std::string page = ReadFile(std::string(QUARN_SOURCE_DIR) + "/docs/file-formats.md");
    ASSERT_FALSE(page.empty());
    const std::vector<Example> examples = PageExamples(page);
    std::map<std::string, std::string> shown;
    for (const Example& e : examples) shown[e.name] = e.text;
    const std::set<std::string> expected = {"square.proj", "square.tem",   "square.in",   "squareFEM.out",
                                            "square.msg",  "material.mat", "square.pa",   "square.archive",
                                            "square.fig",  "square2x2.bmp"};
    std::set<std::string> found;
    for (const Example& e : examples) found.insert(e.name);
    ASSERT_EQ(found, expected) << "the page's example markers";

    quarn_test::ScopedTempDir dir;
    // The project as the page gives it, opened, meshed and saved by the modeller's library.
    WriteFile("square.proj", shown["square.proj"]);
    WriteFile("material.mat", shown["material.mat"]);
    CBriselDoc doc;
    SilentWindow window;
    // Opening reads the library beside the project.
    ASSERT_EQ(doc.OpenProject("square.proj", window), 1) << window.shown;
    std::string message;
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    brisel::model::WriteReport report;
    ASSERT_EQ(doc.WriteProjectFiles("square", report), 1) << report.error;
    EXPECT_TRUE(report.warnings.empty()) << report.WarningText();
    ASSERT_EQ(doc.SaveMaterialFile(message), 1) << message;

    const quarn_test::RunResult run =
        quarn_test::RunProgram(quarn_test::BinaryPath("QuarnAppFEM"), {"square.in"}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    brisel::model::ArchiveWriter archive;
    doc.Serialize(archive);
    WriteFile("square.archive", archive.Bytes());
    brisel::model::FigureContent figure;
    figure.geometry = true;
    figure.triangles = true;
    WriteFile("square.fig", doc.FigureText(figure));
    ASSERT_EQ(quarn::WriteAdaptiveParameterFile("square.pa", quarn::AdaptiveParameters()), "");
    // Bottom row red, green; top row blue, white.
    brisel::RgbImage image;
    image.width = image.height = 2;
    image.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::vector<std::uint8_t> bmp = brisel::DibFileBytes(brisel::PackDib24(image));
    WriteFile("square2x2.bmp", std::string(bmp.begin(), bmp.end()));

    for (const Example& e : examples) {
        std::string written = ReadFile(e.name);
        ASSERT_FALSE(written.empty()) << e.name << " was not written";
        if (e.hexBytes >= 0) written = HexDump(written.substr(0, static_cast<std::size_t>(e.hexBytes)));
        EXPECT_EQ(e.text, written) << "docs/file-formats.md, the example at line " << e.line << " (" << e.name
                                   << ") differs from what the programs write now";
    }
}

}  // namespace
