// Projects of many sections and many seeds, whose open and mesh take time in proportion to
// their size: the reader names the right line wherever it stops, and naming a line costs no
// more at the end of a file than at its start; the mesher's work for each seed hardly grows
// with their number, and its two indexes (the cell that holds a point, the seeds' pull on a
// weight) answer as the scans they replace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "modeller/model/BackgroundCell.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/CellLocator.h"
#include "modeller/model/SeedField.h"
#include "modeller/model/SourceNode.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/TokenReader.h"
#include "tests/generators/ModelExamples.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;

namespace {

// Lines of text with their line numbers kept as they are written.
class NumberedText {
public:
    // The line the next text starts on.
    int Line() const { return line_; }
    void Add(const std::string& text) {
        for (char c : text) line_ += c == '\n';
        text_ += text;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    int line_ = 1;
};

}  // namespace

TEST(LargeProject, TheReaderNamesEveryLineWithoutReadingTheFileAgain) {
    // Tokens one, two and three to a line, blank lines and lines of blanks between, tabs
    // and carriage returns inside; every token knows its line.
    NumberedText text;
    std::vector<std::pair<std::string, int>> tokens;
    for (int i = 0; i < 6000; ++i) {
        const int line = text.Line();
        for (int k = 0; k <= i % 3; ++k) {
            tokens.emplace_back(Format("t%d.%d", i, k), line);
            text.Add((k ? " \t" : "") + tokens.back().first);
        }
        text.Add(i % 7 == 0 ? "\r\n\n   \n" : "\n");
    }

    TokenReader in(text.Text());
    EXPECT_EQ(in.LastLine(), 0);
    std::string word;
    for (const auto& [token, line] : tokens) {
        ASSERT_TRUE(in.ReadWord(word));
        ASSERT_EQ(word, token);
        ASSERT_EQ(in.LastLine(), line) << token;
    }
    EXPECT_FALSE(in.ReadWord(word));
    EXPECT_EQ(in.LastLine(), tokens.back().second);
    // Naming the line of each of 12,000 tokens looks at each character of the file a few
    // times at most, not at every character before each token.
    EXPECT_LE(in.Scanned(), 2 * text.Text().size());
}

TEST(LargeProject, MessagesNameTheirLineDeepInAProjectOfManySections) {
    quarn_test::ScopedTempDir folder;
    // A circle and thousands of seed nodes, some of them written over two lines.
    NumberedText head;
    head.Add("1\nCIRCLE\n0 0 10\n0\nExtendedFileFormat\nVersion 2 1 1\n");
    for (int i = 0; i < 5000; ++i)
        head.Add(i % 4 == 0 ? Format("SourceNode 4\n   %d.5 0.5 0.1 1\n", i % 9) : "SourceNode 4 0.5 0.5 0.1 1\n");

    struct Case {
        const char* what;
        std::string tail;  // after the seeds; "@" marks where the line named must be
        int result;
        std::string message;  // with %d for that line
    };
    const std::vector<Case> cases = {
        {"a seed value that is no number", "SourceNode 4 0.5\n@x 0.1 1\nBeta 1 1.0\n", 0,
         "The file format was not correct\nLine %d: \"x\" is not a finite number in the SourceNode section."},
        {"a condition off its entity", "Beta 1 1.0\nIntensiveLoading 8 0 1.5 0 0\n@ 0 1 -1 0\nBeta 1 1.0\n", 0,
         "The file format was not correct\nLine %d: the IntensiveLoading on entity 0 has a position outside the "
         "entity (0 to 1) or a value that is not finite."},
        {"a section of another version whose count runs past the end",
         "@Future 12 a b\nSourceNode 4 0.5 0.5 0.1 1\nBeta 1 1.0\n", 1,
         "Line %d: the count of the Future section (12) runs past the end of the file; the sections after it were "
         "not read.\nIf you overwrite this file, the rest of it will be lost"},
    };
    for (const Case& c : cases) {
        NumberedText file = head;
        const std::size_t at = c.tail.find('@');
        file.Add(c.tail.substr(0, at));
        const int line = file.Line();
        file.Add(c.tail.substr(at + 1));
        quarn_test::WriteFile("many.proj", file.Text());

        CBriselDoc doc;
        RecordingWindow window;
        EXPECT_EQ(doc.OpenProject("many.proj", window), c.result) << c.what;
        EXPECT_EQ(window.messages, std::vector<std::string>{Format(c.message.c_str(), line)}) << c.what;
        EXPECT_EQ(doc.GetSourceNodes().size(), c.result ? 5000u : 0u) << c.what;
    }
}

namespace {

// The bundled plate (10 x 10, a hole of radius 1 at a corner) with seeds on a jittered grid
// of spacing h inside it, away from its edges and its hole, each of weight and effect radius
// h: about one mesh node a seed.
void SeededPlate(CBriselDoc& doc, int seeds) {
    ASSERT_TRUE(quarn_gen::BuildPlateWithHole(doc));
    const double h = std::sqrt(88.0 / seeds);
    std::mt19937 random(seeds);
    std::uniform_real_distribution<double> jitter(-0.2 * h, 0.2 * h);
    for (double y = 0.5 * h; y < 10.0; y += h)
        for (double x = 0.5 * h; x < 10.0; x += h) {
            const double px = x + jitter(random), py = y + jitter(random);
            if (px > h && py > h && px < 10.0 - h && py < 10.0 - h && std::hypot(px, py) > 1.0 + 2.0 * h)
                doc.AddSourceNode(std::make_unique<CSourceNode>(px, py, h, h));
        }
}

// The bits of a double: -0.0 and 0.0 differ, a NaN equals itself.
std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

TEST(LargeProject, MeshingWorkForEachSeedHardlyGrowsWithTheirNumber) {
    // Finding the triangle that holds a seed, and the seeds' pull on each candidate node,
    // once cost a scan of every cell and of every seed: four times the seeds, four times
    // the work for each.
    struct Cost {
        double cellTestsPerSeed, offersPerCell;
    };
    const auto cost = [](int seeds) {
        CBriselDoc doc;
        SeededPlate(doc, seeds);
        EXPECT_EQ(doc.DiscretizeDomain(), 1) << doc.GetDomain().GetMessage();
        const CDomain& domain = doc.GetDomain();
        EXPECT_GE(domain.GetSeedCount(), seeds * 9 / 10);
        EXPECT_LT(domain.GetNodes().size(), domain.GetSeedCount() * 11u / 10u + 400u);
        const CDomain::Work& work = domain.GetWork();
        return Cost{static_cast<double>(work.cellTests) / domain.GetSeedCount(),
                    static_cast<double>(work.seedOffers) / domain.GetCellCount()};
    };
    const Cost few = cost(1500), many = cost(6000);
    EXPECT_LT(many.cellTestsPerSeed, 2.0 * few.cellTestsPerSeed)
        << few.cellTestsPerSeed << " then " << many.cellTestsPerSeed;
    EXPECT_LT(many.offersPerCell, 2.0 * few.offersPerCell) << few.offersPerCell << " then " << many.offersPerCell;
}

TEST(LargeProject, TheSeedsPullAsWhenEachIsOfferedInTurn) {
    // Seeds of every kind of weight (positive, 0, -0, negative) and effect radius (below the
    // least that counts, small, large), in and far outside the region; points near and far,
    // with unset, zero, small, large and endless weights. The weight each point ends with is
    // the one an unforced offer of every seed in order gives it, to the bit.
    const double smallRadius = 0.01, unit = 1.0;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> where(-2.0, 12.0), unitRange(0.0, 1.0);
    const std::vector<double> weights = {0.05, 0.1, 0.3, 1e-3, 0.0, -0.0, -0.2};
    const std::vector<double> radii = {0.001, 0.01, 0.02, 0.3, 5.0, -1.0};
    for (int layout = 0; layout < 6; ++layout) {
        std::vector<std::unique_ptr<CSourceNode>> owned;
        std::vector<const CSourceNode*> seeds;
        const int count = layout == 0 ? 0 : 40 << layout;
        for (int i = 0; i < count; ++i) {
            // The first layouts hold positive weights only; the later ones every kind, some of
            // them ahead of the first positive one.
            const std::size_t kinds = layout < 3 ? 4 : weights.size();
            const double weight = weights[static_cast<std::size_t>(random() % kinds)];
            owned.push_back(std::make_unique<CSourceNode>(where(random), where(random), weight,
                                                          radii[static_cast<std::size_t>(random() % radii.size())]));
            seeds.push_back(owned.back().get());
        }
        const SeedField field(seeds, smallRadius, unit);
        for (int k = 0; k < 2000; ++k) {
            const GeoPoint p{where(random), where(random)};
            const std::vector<double> starts = {-1.0, 0.0, 1e-4 * unitRange(random), unitRange(random), 50.0,
                                                HUGE_VAL};
            for (double start : starts) {
                CNode probe(p.x, p.y);
                probe.SetWeight(start, true);
                for (const CSourceNode* seed : seeds)
                    probe.SetWeight(SeedField::Offer(*seed, p, smallRadius, unit), false);
                ASSERT_EQ(Bits(field.Offered(p, start)), Bits(probe.GetWeight()))
                    << "layout " << layout << " point " << k << " start " << start;
            }
        }
        // Far fewer offers than seeds for each point, where there are many.
        if (layout == 5) {
            EXPECT_LT(field.Offers(), 2000u * 6u * seeds.size() / 10u);
        }
    }
}

TEST(LargeProject, TheCellLocatorFindsTheFirstCellThatHoldsAPoint) {
    // A mesh, a sliver, a triangle without area and one turned the wrong way; points at
    // vertices, on and just off edges, inside, outside and far away. The locator answers as a
    // scan of the cells in their order would, while cells come and go.
    CBriselDoc doc;
    SeededPlate(doc, 300);
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    const CDomain& domain = doc.GetDomain();
    std::vector<CBackgroundCell*> cells;
    for (int i = 0; i < domain.GetCellCount(); ++i) cells.push_back(domain.GetCell(i));
    CNode a(2.0, 2.0), b(6.0, 2.0 + 1e-7), c(4.0, 2.0), d(9.0, 9.0), e(8.0, 9.0);
    const LengthScale scale = domain.GetScale();
    CBackgroundCell sliver(&a, &b, &c, scale), flat(&a, &c, &c, scale), turned(&e, &d, &c, scale);
    // Extra cells at the front of the array win over the mesh's own.
    cells.insert(cells.begin(), {&sliver, &flat, &turned});

    CellLocator locator({0.0, 0.0}, {10.0, 10.0}, cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) locator.Add(cells[i], i);
    std::vector<bool> filed(cells.size(), true);
    const auto scan = [&](const GeoPoint& p) -> CBackgroundCell* {
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (filed[i] && cells[i]->Contains(p.x, p.y)) return cells[i];
        return nullptr;
    };
    std::mt19937 random(3);
    std::uniform_real_distribution<double> where(-1.0, 11.0), along(0.0, 1.0), off(-2e-6, 2e-6);
    std::vector<GeoPoint> points = {{-50.0, 3.0}, {1e6, -1e6}, {5.0, 2.0}, {8.5, 9.0}, {4.0, 2.0}, {1e3, 2.0}};
    for (const CBackgroundCell* cell : cells) {
        const GeoPoint v = cell->GetVertex(0)->Position(), w = cell->GetVertex(1)->Position();
        const double t = along(random);
        points.push_back(v);
        points.push_back({v.x + t * (w.x - v.x) + off(random), v.y + t * (w.y - v.y) + off(random)});
    }
    for (int k = 0; k < 3000; ++k) points.push_back({where(random), where(random)});
    for (int round = 0; round < 2; ++round) {
        for (const GeoPoint& p : points) ASSERT_EQ(locator.Find(p), scan(p)) << p.x << ", " << p.y << " round " << round;
        // Every third cell withdrawn, then the first half of them filed again.
        for (std::size_t i = 0; i < cells.size(); i += 3) {
            if (round == 0) locator.Remove(cells[i]);
            else if (i < cells.size() / 2) locator.Add(cells[i], i);
            filed[i] = round != 0 && i < cells.size() / 2;
        }
    }
}
