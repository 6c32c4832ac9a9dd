// The binary twin of the mesh file: the same content as the text file, candidate lists
// when the mesh search asks for them, and a clean refusal of every malformed file.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BinaryIO.h"
#include "tests/approx/DomainFixtures.h"
#include "kernel/TokenReader.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// The binary layout of a model read from a text mesh; `tail` follows the cells.
std::string Encode(const AnalysisModel& m, const std::string& tail) {
    // The header holds the node, loop and cell counts, and every number in the file is one-based,
    // hence the + 1 on each model number.
    RecordBuffer b;
    b.Int(m.NodeCount);
    b.Int(static_cast<int>(m.Loops.size()));
    b.Int(m.CellCount);
    for (const Node& n : m.Nodes) {
        b.Int(n.number + 1);
        b.Real(n.x);
        b.Real(n.y);
    }
    // Each loop is written as its number and member count, then each member's position and node as
    // two Ints, 8 bytes in all.
    for (std::size_t l = 0; l < m.Loops.size(); ++l) {
        b.Int(static_cast<int>(l + 1));
        b.Int(m.Loops[l].Count());
        for (int j = 0; j < m.Loops[l].Count(); ++j) {
            b.Int(j + 1);
            b.Int(m.Loops[l].ValueAt(j).node->number + 1);
        }
    }
    // A cell record is its number followed by its vertex numbers, and nothing else about a cell is
    // written here.
    for (const Cell& c : m.Cells) {
        b.Int(c.number + 1);
        for (const Node* v : c.vertices) b.Int(v->number + 1);
    }
    return b.Bytes() + tail;
}

std::string Ints(std::initializer_list<int> values) {
    RecordBuffer b;
    for (int v : values) b.Int(v);
    return b.Bytes();
}

// Builds a fixed 100-byte field, zero-padded, so a name of 100 bytes or more keeps no zero to end
// it.
std::string NameField(const std::string& name) {
    std::string f(100, '\0');
    std::memcpy(&f[0], name.data(), std::min<std::size_t>(name.size(), 100));
    return f;
}

// Two blocks (cells 1-4 and 5-8 of a 2 x 2 grid), two phase groups and one interface.
std::string Sections() {
    // Each block is a name, node count, cell count and phase count, then its nodes and cells: Left
    // holds nodes 1, 2, 4, 5, 7, 8 and Right holds 2, 3, 5, 6, 8, 9. Each phase group is a number,
    // cell count, material and cells. The one interface joins phases 1 and 2 on nodes 2, 5 and 8,
    // the nodes both blocks share, as the checks below read it.
    return Ints({2}) + NameField("Left") + Ints({6, 4, 1, 1, 2, 4, 5, 7, 8, 1, 2, 3, 4}) + NameField("Right") +
           Ints({6, 4, 1, 2, 3, 5, 6, 8, 9, 5, 6, 7, 8}) + Ints({2, 1, 4, 1, 1, 2, 3, 4, 2, 4, 2, 5, 6, 7, 8}) +
           Ints({1, 1, 3, 1, 2, 2, 5, 8});
}

// Writes the bytes to m.bin in the current folder and reads them under the given search mode and
// method code, with MinNodes 8 and MinRingNodes 6 for any candidate lists. The result stays -1
// when an InputError is caught, and output holds what the read reported.
struct Read {
    AnalysisModel model;
    int result = -1;
    std::string output, error;
    explicit Read(const std::string& bytes, int searchMode = SearchModes::kBucketRadius,
                  int methodCode = MethodCodes::kMlsScan) {
        WriteFile("m.bin", bytes);
        model.SearchMode = searchMode;
        model.MethodCode = methodCode;
        model.MinNodes = 8;
        model.MinRingNodes = 6;
        output = Reported([&] {
            try {
                result = model.ReadBinaryMesh("m.bin");
            } catch (const InputError& e) {
                error = e.what();
            }
        });
    }
};

}  // namespace

TEST(BinaryMesh, ReadsWhatTheTextReaderReads) {
    ScopedTempDir dir;
    AnalysisModel text;
    ASSERT_EQ(LoadModel(text, GridMesh(3, 2), ElasticAnalysis()), 1);
    // The tail is a block count of 1 with nothing after it, and the checks below expect one block
    // named Block1, one phase group and no interfaces.
    Read bin(Encode(text, Ints({1})));
    ASSERT_EQ(bin.error, "");
    EXPECT_EQ(bin.result, 1);
    const AnalysisModel& m = bin.model;
    ASSERT_EQ(m.NodeCount, text.NodeCount);
    for (std::size_t i = 0; i < m.Nodes.size(); ++i) {
        EXPECT_EQ(m.Nodes[i].number, text.Nodes[i].number);
        EXPECT_EQ(m.Nodes[i].x, text.Nodes[i].x);
        EXPECT_EQ(m.Nodes[i].y, text.Nodes[i].y);
        EXPECT_EQ(m.Nodes[i].loop, text.Nodes[i].loop);
        EXPECT_EQ(std::vector<int>(m.NodeCells[i].begin(), m.NodeCells[i].end()),
                  std::vector<int>(text.NodeCells[i].begin(), text.NodeCells[i].end()));
    }
    ASSERT_EQ(m.Loops.size(), 1u);
    for (int j = 0; j < m.Loops[0].Count(); ++j)
        EXPECT_EQ(m.Loops[0].ValueAt(j).node->number, text.Loops[0].ValueAt(j).node->number);
    for (std::size_t c = 0; c < m.Cells.size(); ++c)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(m.Cells[c].vertices[j]->number, text.Cells[c].vertices[j]->number);
    ASSERT_EQ(m.BlockTable.size(), 1u);
    EXPECT_EQ(m.BlockTable[0].name, "Block1");
    EXPECT_EQ(m.PhaseGroupCount, 1);
    EXPECT_EQ(m.PhaseInterfaceCount, 0);
    EXPECT_TRUE(m.CellCandidates.empty());  // the bucket search needs no candidate lists
    // The cell search of an even code walks them whatever the search mode.
    for (int code : {MethodCodes::kMlsCandidates, MethodCodes::kRpimCandidates, MethodCodes::kPimCandidates}) {
        Read even(Encode(text, Ints({1})), SearchModes::kBucketRadius, code);
        EXPECT_EQ(even.model.CellCandidates.size(), text.Cells.size()) << "code " << code;
        EXPECT_EQ(even.model.NodeCandidates.size(), text.Nodes.size()) << "code " << code;
    }
}

TEST(BinaryMesh, BlocksPhaseGroupsAndInterfaces) {
    ScopedTempDir dir;
    AnalysisModel text;
    ASSERT_EQ(LoadModel(text, GridMesh(2, 2), ElasticAnalysis()), 1);
    Read bin(Encode(text, Sections()));
    ASSERT_EQ(bin.error, "");
    const AnalysisModel& m = bin.model;
    ASSERT_EQ(m.BlockTable.size(), 2u);
    EXPECT_EQ(m.BlockTable[0].name, "Left");
    EXPECT_EQ(m.BlockTable[1].name, "Right");
    EXPECT_EQ(m.BlockTable[1].nodeCount, 6);
    EXPECT_EQ(m.BlockTable[1].cellCount, 4);
    EXPECT_EQ(m.BlockTable[1].phaseCount, 1);
    EXPECT_EQ(m.Cells[5].block, 1);
    EXPECT_EQ(m.Nodes[8].block, 1);
    EXPECT_EQ(m.PhaseGroupCount, 2);
    EXPECT_EQ(m.Cells[0].phase, 0);
    EXPECT_EQ(m.Cells[6].phase, 1);
    EXPECT_EQ(m.Cells[6].material, 1);
    ASSERT_EQ(m.PhaseInterfaces.size(), 1u);
    EXPECT_EQ(m.PhaseInterfaces[0].GetNodeCount(), 3);
    EXPECT_EQ(m.PhaseInterfaces[0].phaseB, 1);
}

TEST(BinaryMesh, BuildsTheCandidateListsOfTheMeshSearch) {
    ScopedTempDir dir;
    AnalysisModel text;
    ASSERT_EQ(LoadModel(text, GridMesh(3, 3), ElasticAnalysis()), 1);
    // The bytes are encoded before the ring minima are set on text, which then builds its own
    // lists to compare against those the binary read builds.
    const std::string bytes = Encode(text, Ints({1}));
    text.MinNodes = 8;
    text.MinRingNodes = 6;
    text.BuildTriangleRings();
    text.BuildNodeRings();

    Read rings(bytes, SearchModes::kCandidateLists, MethodCodes::kMlsCandidates);
    ASSERT_EQ(rings.result, 1);
    for (std::size_t c = 0; c < text.Cells.size(); ++c)
        EXPECT_EQ(std::vector<int>(rings.model.CellCandidates[c].begin(), rings.model.CellCandidates[c].end()),
                  std::vector<int>(text.CellCandidates[c].begin(), text.CellCandidates[c].end()));
    for (std::size_t n = 0; n < text.Nodes.size(); ++n)
        EXPECT_EQ(std::vector<int>(rings.model.NodeCandidates[n].begin(), rings.model.NodeCandidates[n].end()),
                  std::vector<int>(text.NodeCandidates[n].begin(), text.NodeCandidates[n].end()));

    // With kPimCandidates, each cell's list is exactly its three vertices, in vertex order.
    Read vertices(bytes, SearchModes::kCandidateLists, MethodCodes::kPimCandidates);
    for (const Cell& c : vertices.model.Cells) {
        const IndexList& list = vertices.model.CellCandidates[static_cast<std::size_t>(c.number)];
        ASSERT_EQ(list.Count(), 3);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(list.ValueAt(j), c.vertices[j]->number);
    }

    // A mesh smaller than the minimum: read, but the short lists are reported.
    AnalysisModel tiny;
    ASSERT_EQ(LoadModel(tiny, GridMesh(1, 1), ElasticAnalysis()), 1);
    // GridMesh(1, 1) has fewer nodes than MinNodes 8, so the read returns 0 and reports the short
    // lists but throws nothing.
    Read shortLists(Encode(tiny, Ints({1})), 0, 2);
    EXPECT_EQ(shortLists.error, "");
    EXPECT_EQ(shortLists.result, 0);
    EXPECT_NE(shortLists.output.find("candidate list needs"), std::string::npos);
}

TEST(BinaryMesh, FileMayEndAfterAnyOfTheTrailingCounts) {
    ScopedTempDir dir;
    AnalysisModel text;
    ASSERT_EQ(LoadModel(text, GridMesh(2, 2), ElasticAnalysis()), 1);
    // These tails hold zero to three of the trailing counts (blocks, phase groups, interfaces),
    // and each one leaves one block, one phase group and no interface.
    for (const std::string& tail : {Ints({}), Ints({1}), Ints({1, 1}), Ints({1, 1, 0})}) {
        Read r(Encode(text, tail));
        EXPECT_EQ(r.error, "") << tail.size() / 4 << " trailing counts";
        EXPECT_EQ(r.model.GetBlockCount(), 1);
        EXPECT_EQ(r.model.PhaseGroupCount, 1);
        EXPECT_EQ(r.model.PhaseInterfaceCount, 0);
    }
}

TEST(BinaryMesh, RefusesMalformedFilesWithTheFileName) {
    ScopedTempDir dir;
    AnalysisModel text;
    ASSERT_EQ(LoadModel(text, GridMesh(2, 2), ElasticAnalysis()), 1);
    const std::string good = Encode(text, Sections());
    // Every refusal must be an InputError that names the file in quotes and carries the expected
    // reason.
    auto refused = [](const std::string& bytes, const std::string& why) {
        Read r(bytes);
        EXPECT_NE(r.error.find("\"m.bin\""), std::string::npos) << why << ": " << r.error;
        EXPECT_NE(r.error.find(why), std::string::npos) << r.error;
    };
    {
        AnalysisModel m;
        EXPECT_THROW(m.ReadBinaryMesh("missing.bin"), InputError);
    }
    // A node count of 2147483647 claims far more records than the 12 bytes supplied, so it is
    // refused before anything is sized by it.
    refused(Ints({2147483647, 1, 1}), "more than the rest of the file holds");
    refused(Ints({-1, 1, 1}), "is negative");
    std::string badVertex = good;
    // This is the offset of the first cell's first vertex: 12 header bytes, 9 node records of 20
    // bytes (number and two reals), 8 for the loop's number and count, its 8 members of 8 bytes,
    // then 4 for the cell number. The value 10 lies past node 9.
    PutInt32(reinterpret_cast<unsigned char*>(&badVertex[12 + 9 * 20 + 8 + 8 * 8 + 4]), 10);
    refused(badVertex, "outside 1..9");
    std::string badCoordinate = good;
    const double nan = std::nan("");
    // The offset 12 + 4 skips the three counts and the first node's number, landing on its x.
    PutDouble(reinterpret_cast<unsigned char*>(&badCoordinate[12 + 4]), nan);
    refused(badCoordinate, "not a finite number");
    // The tail adds 2 * 112 bytes of 'x', so the first 100 hold no zero and the first block name
    // has no end.
    refused(Encode(text, Ints({2}) + std::string(2 * 112, 'x')), "has no end within its 100 bytes");
    // A block name such as ../up is refused as unable to name files.
    refused(Encode(text, Ints({2}) + NameField("../up") + Ints({1, 1, 0}) + NameField("B") + Ints({1, 1, 0})),
            "cannot name files");
    // Counts are checked against the bytes left before anything is sized by them.
    refused(Encode(text, Ints({2147483647})), "the block count 2147483647 is more than the rest of the file holds");
    refused(Encode(text, Ints({50000000, 1, 0})), "the block count 50000000 is more than the rest of the file holds");
    // The first block declares zero nodes.
    refused(Encode(text, Ints({2}) + NameField("A") + Ints({0, 1, 1, 1}) + NameField("B") + Ints({1, 1, 0, 2, 2})),
            "block 1 has no nodes");
    // Bytes after the last section mean a count smaller than its records.
    refused(good + Ints({7}), "(byte " + std::to_string(good.size()) + "): 4 bytes follow the phase interfaces");
    // The tail is a block count of 1, one phase group and no interfaces, then one more Int.
    refused(Encode(text, Ints({1, 1, 0, 0})), "4 bytes follow the phase-interface count");

    // Cut anywhere, the file is either complete up to an optional count or refused.
    int accepted = 0;
    // Every strict prefix of the file is read, and all but three are refused, each refusal naming
    // the file.
    for (std::size_t n = 0; n < good.size(); ++n) {
        Read r(good.substr(0, n));
        if (r.error.empty()) {
            ++accepted;
        } else {
            EXPECT_NE(r.error.find("\"m.bin\""), std::string::npos) << n;
        }
    }
    EXPECT_EQ(accepted, 3);  // before each of the three trailing counts
}
