// The mesh and analysis files the modeller writes for the solvers: their exact lines, the
// numbering of nodes and lines, the rows of every condition kind, what is refused or left
// out, the material line, and the solvers' own readers accepting the result.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/ConditionRecord.h"
#include "tests/modeller/MeshChecks.h"
#include "modeller/model/ModelMath.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/modeller/SolverReader.h"
#include "tests/support/TestSupport.h"
#include "modeller/model/TextFormat.h"

using namespace brisel::model;

using quarn_gen::ModelBuilder;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ConditionRecord Record(int kind, double t0, double t1, double value) {
    return quarn_gen::ConditionValues(kind, t0, t1, value, value);
}

// Number of the mesh node at (x, y); 0 when there is none.
int NodeAt(const CDomain& domain, double x, double y) {
    for (const CNode* node : domain.GetNodes()) {
        double nx, ny;
        node->GetPosition(&nx, &ny);
        if (std::fabs(nx - x) < 1e-12 && std::fabs(ny - y) < 1e-12) return node->GetNumber();
    }
    return 0;
}

CNode* NumberedNode(const CDomain& domain, int number) {
    return domain.GetNodes()[static_cast<std::size_t>(number - 1)];
}

// The section of the analysis text after the material line: the four condition blocks.
std::vector<std::string> ConditionLines(const std::string& in) {
    std::vector<std::string> lines = Lines(in);
    return std::vector<std::string>(lines.begin() + 3, lines.end() - 1);
}

}  // namespace

TEST(SolverFiles, UnitSquareMeshFile) {
    for (int seeds : {0, 2}) {
        CBriselDoc doc;
        ModelBuilder build(doc);
        build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
        if (seeds) {
            build.Seed(0.3, 0.4, 0.05, 0.1);
            build.Seed(0.7, 0.6, 0.05, 0.1);
        }
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        const CDomain& domain = doc.GetDomain();
        const mesh_checks::SolverTexts texts = mesh_checks::Compose(doc);
        ASSERT_TRUE(texts.written) << texts.report.error;
        const std::vector<std::string> lines = Lines(texts.tem);
        const int n = static_cast<int>(domain.GetNodes().size()), k = domain.GetCellCount();
        ASSERT_EQ(static_cast<int>(lines.size()), 3 + n + 1 + 52 + k + 1);
        EXPECT_EQ(lines[0], std::to_string(n));
        EXPECT_EQ(lines[1], "1");
        EXPECT_EQ(lines[2], std::to_string(k));
        for (int i = 0; i < n; ++i) {
            double x, y;
            domain.GetNodes()[static_cast<std::size_t>(i)]->GetPosition(&x, &y);
            EXPECT_EQ(lines[static_cast<std::size_t>(3 + i)], Format("%d %24.12f %24.12f", i + 1, x, y));
        }
        EXPECT_EQ(lines[static_cast<std::size_t>(3 + n)], "1 52");
        for (int j = 1; j <= 52; ++j)
            EXPECT_EQ(lines[static_cast<std::size_t>(3 + n + j)], Format("%d %d", j, j + seeds));
        const CBackgroundCell* cell = domain.GetCell(0);
        EXPECT_EQ(lines[static_cast<std::size_t>(3 + n + 53)],
                  Format("1 %d %d %d ", cell->GetVertex(0)->GetNumber(), cell->GetVertex(1)->GetNumber(),
                         cell->GetVertex(2)->GetNumber()));
        EXPECT_EQ(lines.back(), "1");
        EXPECT_EQ(texts.tem.back(), '\n');

        // Written again: the same bytes; and the solvers read it as it stands.
        std::string again;
        WriteReport report;
        ASSERT_EQ(doc.GetDomain().WriteMesh(again, report), 1);
        EXPECT_EQ(again, texts.tem);
        const SolverView view = ReadWithSolver(texts.tem, texts.in);
        EXPECT_EQ(view.error, "");
        EXPECT_EQ(view.nodes, n);
        EXPECT_EQ(view.loops, 1);
        EXPECT_EQ(view.cells, k);
    }
}

TEST(SolverFiles, PointConditionRows) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    build.Loop(sides);
    // A unit force along the left normal of a side running in +x: (0, 1).
    build.Condition(sides[0], Record(ConditionKinds::kIntensiveLoading, 0.5, -1.0, 1.0));
    // Prescribed points on the top side (running in -x) by direction code.
    ConditionRecord fix = Record(ConditionKinds::kIntensiveDisplacement, 0.25, -1.0, 0.01);
    for (int direction : {0, 1, 2}) {
        fix.direction = direction;
        fix.t0 = 0.25 * (direction + 1);
        fix.angle = 90.0;  // degrees, used by code 2 alone
        build.Condition(sides[2], fix);
    }
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    const CDomain& domain = doc.GetDomain();
    const mesh_checks::SolverTexts texts = mesh_checks::Compose(doc);
    ASSERT_TRUE(texts.written) << texts.report.error;
    EXPECT_TRUE(texts.report.warnings.empty());
    const std::vector<std::string> lines = ConditionLines(texts.in);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "1");
    const int middle = NodeAt(domain, 0.5, 0.0);
    ASSERT_GT(middle, 0);
    std::istringstream row(lines[1]);
    int node;
    std::string zero1, zero2;
    double fx, fy;
    row >> node >> zero1 >> zero2 >> fx >> fy;
    EXPECT_EQ(node, middle);
    EXPECT_EQ(lines[1].rfind(Format("   %4d 0.0 0.0 ", middle), 0), 0u);
    EXPECT_NEAR(fx, 0.0, 1e-10);
    EXPECT_NEAR(fy, 1.0, 1e-10);
    EXPECT_EQ(lines[2], "0");
    EXPECT_EQ(lines[3], "3");
    EXPECT_EQ(lines[4], Format("   %4d 0.0 0.0 1 %24.12f", NodeAt(domain, 0.75, 1.0), 0.01));
    EXPECT_EQ(lines[5], Format("   %4d 0.0 0.0 2 %24.12f", NodeAt(domain, 0.5, 1.0), 0.01));
    EXPECT_EQ(lines[6], Format("   %4d 0.0 0.0 3 %24.12f %24.12f", NodeAt(domain, 0.25, 1.0),
                               0.01 * std::cos(90.0 * kDegToRad), 0.01 * std::sin(90.0 * kDegToRad)));
    EXPECT_EQ(lines[7], "0");

    const SolverView view = ReadWithSolver(texts.tem, texts.in);
    EXPECT_EQ(view.error, "");
    EXPECT_EQ(view.pointLoads, 1);
    EXPECT_EQ(view.eliminatedConstraints, 3);
}

TEST(SolverFiles, DistributedConditionsAreNumberedPerBlockAndFollowTheLoop) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    const std::vector<CEntity*> outer = build.Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    build.Loop(outer);
    const std::vector<CEntity*> hole = build.Polygon({{1, 1}, {1, 3}, {3, 3}, {3, 1}});
    build.Loop(hole);
    // Two loads on the outer boundary, one on the hole; values 2 and 3 along each line's left
    // normal.
    build.Condition(outer[0], Record(ConditionKinds::kDistributedLoading, 0.25, 0.75, 2.0));
    build.Condition(outer[1], Record(ConditionKinds::kDistributedLoading, 0.0, 1.0, 2.0));
    build.Condition(hole[1], Record(ConditionKinds::kDistributedLoading, 0.0, 1.0, 3.0));
    // A prescribed line in y alone along the left side.
    ConditionRecord fix = Record(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, -0.02);
    fix.direction = 1;
    build.Condition(outer[3], fix);
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    const mesh_checks::SolverTexts texts = mesh_checks::Compose(doc);
    ASSERT_TRUE(texts.written) << texts.report.error;
    const std::vector<std::string> lines = ConditionLines(texts.in);

    std::vector<int> headers;
    std::size_t at = 1;
    ASSERT_EQ(lines[0], "0");
    ASSERT_EQ(lines[at], "3");
    for (int line = 1; line <= 3; ++line) {
        std::istringstream head(lines[++at]);
        int number, rows;
        head >> number >> rows;
        headers.push_back(number);
        EXPECT_EQ(lines[at], Format("%d %d 0.0 0.0", number, rows));
        at += static_cast<std::size_t>(rows);
    }
    EXPECT_EQ(headers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lines[++at], "0");
    EXPECT_EQ(lines[++at], "1");
    std::istringstream head(lines[++at]);
    int number, rows;
    head >> number >> rows;
    EXPECT_EQ(lines[at], Format("1 %d 0.0 0.0 2", rows));
    for (int r = 0; r < rows; ++r) {
        std::istringstream row(lines[at + 1 + static_cast<std::size_t>(r)]);
        int node;
        double value;
        std::string extra;
        row >> node >> value;
        EXPECT_DOUBLE_EQ(value, -0.02);
        EXPECT_FALSE(row >> extra) << "one value per row";
    }

    // The solvers read it, every line along its loop, and the loads add up: 2 on half the
    // bottom side (0, 4), 2 on the right side (-8, 0), and 3 on the hole's top side (0, 6).
    const SolverView view = ReadWithSolver(texts.tem, texts.in);
    EXPECT_EQ(view.error, "");
    EXPECT_NEAR(view.forceX, -8.0, 1e-9);
    EXPECT_NEAR(view.forceY, 10.0, 1e-9);
}

TEST(SolverFiles, LoadOnACircleThroughItsSeamRunsThroughTheSeamNode) {
    // A radial load on the circle from t = 0.9 to t = 0.1, on an outer circle and on a hole.
    for (bool asHole : {false, true}) {
        CBriselDoc doc;
        ModelBuilder build(doc);
        if (asHole) build.Loop(build.Polygon({{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}));
        CEntity* circle = build.Circle(0, 0, 1);
        build.Loop({circle});
        build.Condition(circle, Record(ConditionKinds::kDistributedLoading, 0.9, 0.1, 1.0));
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        const CDomain& domain = doc.GetDomain();
        const mesh_checks::SolverTexts texts = mesh_checks::Compose(doc);
        ASSERT_TRUE(texts.written) << texts.report.error;
        const std::vector<std::string> lines = ConditionLines(texts.in);
        ASSERT_EQ(lines[1], "1");
        std::istringstream head(lines[2]);
        int number, rows;
        head >> number >> rows;
        ASSERT_GT(rows, 4);
        // Angles of the row nodes in loop order, unwrapped: one monotone run through 0.
        std::vector<double> angles;
        for (int r = 0; r < rows; ++r) {
            std::istringstream row(lines[3 + static_cast<std::size_t>(r)]);
            int node;
            row >> node;
            double x, y;
            NumberedNode(domain, node)->GetPosition(&x, &y);
            double a = std::atan2(y, x);
            if (!angles.empty()) {
                while (a - angles.back() > kTruePi) a -= 2 * kTruePi;
                while (angles.back() - a > kTruePi) a += 2 * kTruePi;
            }
            angles.push_back(a);
        }
        const double sweep = angles.back() - angles.front();
        EXPECT_NEAR(std::fabs(sweep), 0.2 * 2 * kTruePi, 1e-9) << asHole;
        for (std::size_t i = 1; i < angles.size(); ++i)
            EXPECT_TRUE(sweep > 0 ? angles[i] > angles[i - 1] : angles[i] < angles[i - 1]) << asHole;
        EXPECT_EQ(sweep > 0, !asHole) << "the hole runs clockwise";

        // Consecutive rows are neighbours on the loop, so the split adds nothing, and the
        // outward load on the arc sums to (2 sin(0.2 pi), 0) up to the chords.
        const SolverView view = ReadWithSolver(texts.tem, texts.in);
        EXPECT_EQ(view.error, "");
        EXPECT_EQ(view.loadSegments, rows - 1);
        EXPECT_NEAR(view.forceX, 2.0 * std::sin(0.2 * kTruePi), 5e-3);
        EXPECT_NEAR(view.forceY, 0.0, 1e-9);
    }
}

TEST(SolverFiles, ConditionsChangedSinceDiscretisingAreLeftOutWithAWarning) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    build.Loop(sides);
    CBoundaryCondition* gone = build.Condition(sides[0], Record(ConditionKinds::kIntensiveLoading, 0.5, -1.0, 1.0));
    build.Condition(sides[1], Record(ConditionKinds::kDistributedLoading, 0.0, 1.0, 1.0));
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    // The entity dialog deletes conditions without discretising again: the nodes still
    // name the deleted one.
    sides[0]->DetachCondition(gone);
    delete gone;
    // Added afterwards: a point force no node carries, and a load between two nodes.
    build.Condition(sides[2], Record(ConditionKinds::kIntensiveLoading, 0.123456, -1.0, 1.0));
    build.Condition(sides[1], Record(ConditionKinds::kDistributedLoading, 0.5001, 0.5002, 1.0));

    const mesh_checks::SolverTexts texts = mesh_checks::Compose(doc);
    ASSERT_TRUE(texts.written) << texts.report.error;
    EXPECT_EQ(texts.report.warnings.size(), 2u);
    const std::vector<std::string> lines = ConditionLines(texts.in);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "1");
    EXPECT_EQ(lines[2].substr(0, 2), "1 ");
    const SolverView view = ReadWithSolver(texts.tem, texts.in);
    EXPECT_EQ(view.error, "");
    EXPECT_EQ(view.pointLoads, 0);
    EXPECT_NEAR(view.forceX, -1.0, 1e-12);  // along the right side's left normal
    EXPECT_NEAR(view.forceY, 0.0, 1e-10);
}

TEST(SolverFiles, NothingIsWrittenThatTheSolversWouldRefuse) {
    using quarn_test::FileExists;
    quarn_test::ScopedTempDir folder;
    const std::vector<std::pair<const char*, std::function<void(CBriselDoc&)>>> cases = {
        {"never discretised", [](CBriselDoc&) {}},
        {"boundary discretised again",
         [](CBriselDoc& doc) {
             ASSERT_EQ(doc.DiscretizeDomain(), 1);
             doc.GetBoundary(0)->DiscretizeBoundary();
         }},
        {"not meshable",
         [](CBriselDoc& doc) {
             ModelBuilder build(doc);
             build.Loop(build.Polygon({{0.5, 0.5}, {2, 0.5}, {2, 2}, {0.5, 2}}));
             ASSERT_EQ(doc.DiscretizeDomain(), 0);
         }},
        {"boundary deleted",
         [](CBriselDoc& doc) {
             ASSERT_EQ(doc.DiscretizeDomain(), 1);
             doc.DeleteBoundary(doc.GetBoundary(0));
         }},
        {"a load that is no number",
         [](CBriselDoc& doc) {
             ModelBuilder(doc).Condition(doc.GetEntity(0),
                                         Record(ConditionKinds::kDistributedLoading, 0.0, 1.0, std::nan("")));
             ASSERT_EQ(doc.DiscretizeDomain(), 1);
         }},
    };
    for (const auto& [what, change] : cases) {
        CBriselDoc doc;
        ModelBuilder build(doc);
        build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
        change(doc);
        WriteReport report;
        EXPECT_EQ(doc.WriteSolverFiles("model", report), 0) << what;
        EXPECT_FALSE(report.error.empty()) << what;
        EXPECT_FALSE(FileExists("model.tem") || FileExists("model.in")) << what;
    }

    // A folder that does not exist: the message names the file.
    CBriselDoc doc;
    ModelBuilder build(doc);
    build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    WriteReport report;
    EXPECT_EQ(doc.WriteSolverFiles("missing/model", report), 0);
    EXPECT_EQ(report.error, "Unable to open the following .tem file for writing\n'missing/model.tem' (No such file or directory)");
}

TEST(SolverFiles, MaterialLine) {
    quarn_test::ScopedTempDir folder;
    const auto material = [](const char* name, int model, CMaterial::Properties properties) {
        CMaterial m;
        m.SetName(name);
        m.SetOptions({model, -1, -1, -1, -1});
        m.SetProperties(properties);
        return m;
    };
    struct Case {
        std::string current;
        std::string line;  // the material line; empty when the files are refused
        bool refused;
    };
    const std::string fallback = "Default Elastic   3.0000e+07   3.0000e-01   2.7000e+00";
    const std::vector<Case> cases = {
        {"", fallback, false},
        {"Steel", "Steel  Elastic   2.10e+05   3.00e-01   7.85e+00", false},
        {"Clay", "Clay  Plastic   3.00e+04   4.50e-01   1.80e+00   2.00e+02", false},
        {"Granite", "", true},   // not in the library
        {"Rubber", "", true},    // a model the solvers do not know
        {"Wax", "", true},       // plastic without a positive yield stress
        // The values go out with the digits they need, so the solvers read 0.4999, not 0.5.
        {"Jelly", "Jelly  Elastic   1.00e+03  4.999e-01   1.00e+00", false},
        {"Putty", "", true},     // a Poisson's ratio of 0.5
        {"Oak", "Oak  Elastic 1.2345678901234e+04   3.00e-01 7.000000000000001e-01", false},
        {"Mild Steel", "", true},  // two words: a name no library entry can have
    };
    for (const Case& c : cases) {
        CBriselDoc doc;
        ModelBuilder build(doc);
        build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        doc.GetMaterials() = {material("Steel", 0, {2.1e5, 0.3, 7.85, 0, 0, 0, 0}),
                              material("Clay", 4, {3e4, 0.45, 1.8, 200, 1, 2, 3}),
                              material("Rubber", 1, {1e3, 0.49, 1.1, 0, 0, 0, 0}),
                              material("Jelly", 0, {1e3, 0.4999, 1.0, 0, 0, 0, 0}),
                              material("Putty", 0, {1e3, 0.5, 1.0, 0, 0, 0, 0}),
                              material("Wax", 4, {1e3, 0.3, 1.0, 0, 1, 2, 3}),
                              material("Oak", 0, {12345.678901234, 0.3, 0.1 * 7.0, 0, 0, 0, 0})};
        doc.m_strMaterialName = c.current;
        WriteReport report;
        std::filesystem::remove("m.in");
        std::filesystem::remove("m.tem");
        // Another material in its place would change the analysis without a word.
        if (c.refused) {
            EXPECT_EQ(doc.WriteSolverFiles("m", report), 0) << c.current;
            EXPECT_EQ(report.error.rfind("The material \"" + c.current + "\" that the project names ", 0), 0u)
                << report.error;
            EXPECT_FALSE(quarn_test::FileExists("m.in")) << c.current;
            EXPECT_FALSE(quarn_test::FileExists("m.tem")) << c.current;
            continue;
        }
        ASSERT_EQ(doc.WriteSolverFiles("m", report), 1) << report.error;
        const std::vector<std::string> lines = Lines(quarn_test::ReadFile("m.in"));
        EXPECT_EQ(lines[0], "1 0");
        EXPECT_EQ(lines[1], "1");
        EXPECT_EQ(lines[2], c.line) << c.current;
        EXPECT_TRUE(report.warnings.empty()) << c.current;
        EXPECT_EQ(lines.back(), "0");
        const SolverView solver = ReadWithSolver(quarn_test::ReadFile("m.tem"), quarn_test::ReadFile("m.in"));
        EXPECT_EQ(solver.error, "") << c.current;
        // The solvers get the library's values to the last bit.
        for (const CMaterial& m : doc.GetMaterials()) {
            if (m.GetName() != c.current) continue;
            CMaterial::Properties properties;
            m.GetProperties(properties);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(solver.material[k], properties[static_cast<std::size_t>(k)]) << c.current;
        }
    }
}
