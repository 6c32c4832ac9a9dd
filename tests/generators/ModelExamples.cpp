#include "tests/generators/ModelExamples.h"

#include <memory>

#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/Entity.h"
#include "modeller/model/Material.h"
#include "modeller/model/ModelMath.h"
#include "modeller/model/SourceNode.h"
#include "modeller/model/WriteReport.h"

namespace quarn_gen {

CEntity* ModelBuilder::Line(double x1, double y1, double x2, double y2) {
    return doc_.AddEntity("LINE", x1, y1, x2, y2, 0.0, 255, "", 0);
}

CEntity* ModelBuilder::Arc(double cx, double cy, double r, double startAngle, double endAngle) {
    return doc_.AddEntity("ARC", cx, cy, startAngle, endAngle, r, 255, "", 0);
}

CEntity* ModelBuilder::Circle(double cx, double cy, double r) {
    return doc_.AddEntity("CIRCLE", cx, cy, 0.0, 0.0, r, 255, "", 0);
}

std::vector<CEntity*> ModelBuilder::Polygon(const std::vector<std::pair<double, double>>& points) {
    return ClosedChain(points, [this](double x1, double y1, double x2, double y2) { return Line(x1, y1, x2, y2); });
}

ConditionRecord ConditionValues(int kind, double t0, double t1, double startValue, double endValue) {
    ConditionRecord record;
    record.kind = kind;
    record.t0 = t0;
    const bool span = kind == ConditionKinds::kDistributedDisplacement || kind == ConditionKinds::kDistributedLoading;
    record.t1 = span ? t1 : -1.0;
    record.startValue = startValue;
    record.endValue = endValue;
    return record;
}

CBoundary* ModelBuilder::Loop(const std::vector<CEntity*>& entities, const std::vector<int>& orientations) {
    auto loop = std::make_unique<CBoundary>();
    for (std::size_t i = 0; i < entities.size(); ++i)
        loop->AddSegment(entities[i], i < orientations.size() ? orientations[i] : 0);
    loop->LinkSegments();
    return doc_.AddBoundary(std::move(loop));
}

void ModelBuilder::Seed(double x, double y, double weight, double effectRadius) {
    doc_.AddSourceNode(std::make_unique<CSourceNode>(x, y, weight, effectRadius));
}

CBoundaryCondition* ModelBuilder::Condition(CEntity* entity, const ConditionRecord& record) {
    CBoundaryCondition* condition = entity->CreateCondition(ConditionKinds::CreationIndex(record.kind), record.t0);
    condition->SetRecord(record);
    entity->CommitCondition();
    return condition;
}

bool BuildCantilever(CBriselDoc& doc, double spacing) {
    ModelBuilder build(doc);
    const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {48, 0}, {48, 12}, {0, 12}});
    build.Loop(sides);
    // Default weights live on the boundary's end nodes, so they are set once it exists.
    for (CEntity* side : sides) side->SetDefaultWeights(spacing, spacing);

    build.Condition(sides[3], ConditionValues(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, 0.0, 0.0));

    // q(y) = 125 (1 - ((y - 6) / 6)^2) sampled at the piece ends, scaled so that the six
    // trapezoids carry exactly 1000.
    const int pieces = 6;
    double q[pieces + 1], total = 0.0;
    for (int i = 0; i <= pieces; ++i) {
        const double eta = (12.0 * i / pieces - 6.0) / 6.0;
        q[i] = 125.0 * (1.0 - eta * eta);
    }
    for (int i = 0; i < pieces; ++i) total += 0.5 * (q[i] + q[i + 1]) * 12.0 / pieces;
    for (int i = 0; i < pieces; ++i) {
        ConditionRecord load =
            ConditionValues(ConditionKinds::kDistributedLoading, static_cast<double>(i) / pieces,
                            static_cast<double>(i + 1) / pieces, q[i] * 1000.0 / total, q[i + 1] * 1000.0 / total);
        load.fixedAngle = 1;
        load.angle = kThreeHalfPi;  // downwards
        build.Condition(sides[1], load);
    }
    return doc.DiscretizeDomain() == 1;
}

bool BuildPlateWithHole(CBriselDoc& doc) {
    ModelBuilder build(doc);
    CEntity* bottom = build.Line(1, 0, 10, 0);
    CEntity* right = build.Line(10, 0, 10, 10);
    CEntity* top = build.Line(10, 10, 0, 10);
    CEntity* left = build.Line(0, 10, 0, 1);
    CEntity* hole = build.Arc(0, 0, 1, 0.0, kHalfPi);
    build.Loop({bottom, right, top, left, hole}, {0, 0, 0, 0, 1});

    ConditionRecord symmetry = ConditionValues(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, 0.0, 0.0);
    symmetry.direction = 1;  // y fixed along y = 0
    build.Condition(bottom, symmetry);
    symmetry.direction = 0;  // x fixed along x = 0
    build.Condition(left, symmetry);
    ConditionRecord tension = ConditionValues(ConditionKinds::kDistributedLoading, 0.0, 1.0, 1.0, 1.0);
    tension.fixedAngle = 1;
    tension.angle = 0.0;
    build.Condition(right, tension);

    CMaterial steel;
    steel.SetName("Steel");
    steel.SetOptions({0, 0, -1, -1, -1});
    steel.SetProperties({2.0e5, 0.3, 7.8, 0.0, 0.0, 0.0, 0.0});
    doc.GetMaterials().push_back(steel);
    doc.m_strMaterialName = "Steel";
    return doc.DiscretizeDomain() == 1;
}

std::string WriteExamples(const std::string& folder) {
    const struct {
        bool (*build)(CBriselDoc&);
        const char* base;
    } examples[] = {
        {[](CBriselDoc& doc) { return BuildCantilever(doc, kExampleCantileverSpacing); }, "/cantilever/cantilever"},
        {BuildPlateWithHole, "/plate-with-hole/plate"},
    };
    for (const auto& example : examples) {
        CBriselDoc doc;
        const std::string base = folder + example.base;
        if (!example.build(doc)) return base + ": " + doc.GetDomain().GetMessage();
        WriteReport report;
        if (!doc.WriteSolverFiles(base, report)) return base + ": " + report.error;
        if (!report.warnings.empty()) return base + ": " + report.WarningText();
    }
    return "";
}

}  // namespace quarn_gen
