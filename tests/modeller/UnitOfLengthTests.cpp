// The mesh does not depend on the unit the model is drawn in: the bundled projects, with
// every length they hold scaled by a power of two, mesh to the same cells on the same nodes
// scaled, and the plate drawn in metres instead of centimetres meshes and saves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/Domain.h"
#include "modeller/model/WriteReport.h"
#include "tests/generators/ModelExamples.h"
#include "tests/modeller/MeshChecks.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Bundled(const quarn_gen::ExampleProject& example, const std::string& ending) {
    return std::string(QUARN_SOURCE_DIR) + "/examples/" + example.folder + "/" + example.name + ending;
}

// A project file with every length it holds times the factor: coordinates and radii of the
// entities, prescribed displacements, the seed nodes' positions, weights and effect radii,
// and every node weight (a negative weight means none and stays). Angles, positions along
// the entities, loads, flags and the mesh coefficients Alpha and Beta have no unit of length.
std::string ScaledProject(const std::string& text, double factor) {
    std::istringstream in(text);
    std::ostringstream out;
    out.precision(17);
    const auto copy = [&] {
        std::string word;
        in >> word;
        out << word << '\n';
        return word;
    };
    const auto length = [&](bool weight) {
        double value = 0.0;
        in >> value;
        out << (weight && value < 0.0 ? value : value * factor) << '\n';
    };
    int entities = 0;
    in >> entities;
    out << entities << '\n';
    for (int i = 0; i < entities; ++i) {
        const std::string type = copy();
        const int lengths = type == "LINE" ? 4 : 3;  // an arc's two angles follow its radius
        for (int k = 0; k < lengths; ++k) length(false);
        if (type == "ARC") copy(), copy();
    }
    copy();  // the old condition count
    copy();  // the marker of the keyword sections
    // Per keyword, the values that are lengths: D a displacement, W a weight.
    const std::pair<const char*, const char*> kinds[] = {
        {"IntensiveLoading", "......W."},
        {"IntensiveDisplacement", "....DW."},
        {"DistributedLoading", "........WW."},
        {"DistributedDisplacement", ".....DDWW."},
        {"SourceNode", "DDWW"},
    };
    for (std::string keyword; in >> keyword;) {
        int count = 0;
        in >> count;
        out << keyword << ' ' << count << '\n';
        std::string pattern(static_cast<std::size_t>(count), keyword == "EntityDefaultWeight" ? 'W' : '.');
        for (const auto& [name, lengths] : kinds)
            if (keyword == name) pattern = lengths;
        for (char role : pattern) role == '.' ? (void)copy() : length(role == 'W');
    }
    return out.str();
}

struct Mesh {
    std::vector<double> coordinates;
    std::vector<int> cells;  // node numbers, three per cell
    int boundaryNodes = 0;
    int seeds = 0;
};

Mesh MeshOf(const CDomain& domain) {
    Mesh mesh;
    for (const CNode* node : domain.GetNodes()) {
        double x, y;
        node->GetPosition(&x, &y);
        mesh.coordinates.push_back(x);
        mesh.coordinates.push_back(y);
    }
    for (int c = 0; c < domain.GetCellCount(); ++c)
        for (int k = 0; k < 3; ++k) mesh.cells.push_back(domain.GetCell(c)->GetVertex(k)->GetNumber());
    mesh.boundaryNodes = domain.GetBoundaryNodeCount();
    mesh.seeds = domain.GetSeedCount();
    return mesh;
}

// Opens the project text as a project of the folder, with the example's material library
// beside it.
void Open(CBriselDoc& doc, const quarn_gen::ExampleProject& example, const std::string& text,
          const std::string& name) {
    std::FILE* file = std::fopen((name + ".proj").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    std::filesystem::copy_file(std::string(QUARN_SOURCE_DIR) + "/examples/" + example.folder + "/" +
                                   quarn_gen::kMaterialLibraryName,
                               quarn_gen::kMaterialLibraryName, std::filesystem::copy_options::overwrite_existing);
    RecordingWindow window;
    ASSERT_EQ(doc.OpenProject(name + ".proj", window), 1) << name;
    ASSERT_TRUE(window.messages.empty()) << name << ": " << window.messages.front();
}

}  // namespace

TEST(UnitOfLength, BundledProjectsScaledByPowersOfTwoMeshToTheSameCellsOnScaledNodes) {
    quarn_test::ScopedTempDir folder;
    for (const auto& example : quarn_gen::kExampleProjects) {
        const std::string text = quarn_test::ReadFile(Bundled(example, ".proj"));
        // At its own size the project saves the bundled solver files again.
        CBriselDoc own;
        ASSERT_NO_FATAL_FAILURE(Open(own, example, ScaledProject(text, 1.0), example.name));
        ASSERT_EQ(own.DiscretizeDomain(), 1) << example.name << ": " << own.GetDomain().GetMessage();
        WriteReport report;
        ASSERT_EQ(own.WriteSolverFiles(example.name, report), 1) << example.name << ": " << report.error;
        for (const char* ending : {".tem", ".in"})
            EXPECT_EQ(quarn_test::ReadFile(example.name + std::string(ending)), quarn_test::ReadFile(Bundled(example, ending)))
                << example.name << ending;
        const Mesh reference = MeshOf(own.GetDomain());

        // Multiplying by a power of two is exact, so the scaled mesh must be the same to the
        // last bit.
        for (const double factor : {0x1p-10, 0x1p10}) {
            SCOPED_TRACE(std::string(example.name) + " times " + std::to_string(factor));
            CBriselDoc scaled;
            ASSERT_NO_FATAL_FAILURE(Open(scaled, example, ScaledProject(text, factor), example.name));
            if (scaled.DiscretizeDomain() != 1) {
                ADD_FAILURE() << "not meshed: " << scaled.GetDomain().GetMessage();
                continue;
            }
            const Mesh mesh = MeshOf(scaled.GetDomain());
            EXPECT_EQ(mesh.seeds, reference.seeds);
            EXPECT_EQ(mesh.boundaryNodes, reference.boundaryNodes);
            ASSERT_EQ(mesh.coordinates.size(), reference.coordinates.size());
            std::size_t moved = 0;
            for (std::size_t i = 0; i < mesh.coordinates.size(); ++i)
                moved += mesh.coordinates[i] != reference.coordinates[i] * factor;
            EXPECT_EQ(moved, 0u) << "coordinates not the scaled ones";
            EXPECT_EQ(mesh.cells, reference.cells);
            // The loads on the same node numbers; the prescribed displacements are all 0.
            report = WriteReport();
            ASSERT_EQ(scaled.WriteSolverFiles("scaled", report), 1) << report.error;
            EXPECT_EQ(quarn_test::ReadFile("scaled.in"), quarn_test::ReadFile(Bundled(example, ".in")));
        }
    }
}

TEST(UnitOfLength, PlateDrawnInMetresMeshesAndSaves) {
    quarn_test::ScopedTempDir folder;
    const quarn_gen::ExampleProject& plate = quarn_gen::kExampleProjects[1];
    ASSERT_STREQ(plate.name, "plate");
    const std::string text = quarn_test::ReadFile(Bundled(plate, ".proj"));
    for (const double factor : {0.01, 0.001, 0.0001}) {
        SCOPED_TRACE("plate times " + std::to_string(factor));
        CBriselDoc doc;
        ASSERT_NO_FATAL_FAILURE(Open(doc, plate, ScaledProject(text, factor), "metres"));
        if (doc.DiscretizeDomain() != 1) {
            ADD_FAILURE() << "not meshed: " << doc.GetDomain().GetMessage();
            continue;
        }
        mesh_checks::ExpectValidMesh(doc.GetDomain(), "plate in metres");
        WriteReport report;
        ASSERT_EQ(doc.WriteSolverFiles("metres", report), 1) << report.error;
        EXPECT_TRUE(report.warnings.empty()) << report.WarningText();
    }
}
