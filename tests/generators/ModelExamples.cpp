/*
 * Builds the bundled example projects by driving the modeller's document as a user would: it draws
 * lines, arcs and circles, chains them into closed boundaries by picking one entity, places
 * boundary conditions with undo entries, picks a material and meshes. ModelBuilder wraps a
 * CBriselDoc and a drawing colour. Its drawing methods add entities, SelectBoundary turns a chain
 * of them into a loop, and PlaceCondition attaches records made by ConditionValues. Each builder
 * must select its boundaries before it sets weights or conditions on them. WriteExamples runs the
 * three builders, saves each project, reopens it through a SilentWindow, meshes it again, checks
 * that it reads back as the same model and saves it a second time.
 */
#include "tests/generators/ModelExamples.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "modeller/model/AddConditionAction.h"
#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/CreateBoundaryAction.h"
#include "modeller/model/Entity.h"
#include "modeller/model/Material.h"
#include "modeller/model/ModelMath.h"
#include "modeller/model/ProjectWindow.h"
#include "modeller/model/SourceNode.h"
#include "modeller/model/WriteReport.h"

namespace quarn_gen {

CEntity* ModelBuilder::Line(double x1, double y1, double x2, double y2) {
    return doc_.AddEntity("LINE", x1, y1, x2, y2, 0.0, color_, "", 0);
}

CEntity* ModelBuilder::Arc(double cx, double cy, double r, double startAngle, double endAngle) {
    // An arc stores its start and end angles in the slots a line uses for its second point, and
    // its radius in the fifth slot.
    return doc_.AddEntity("ARC", cx, cy, startAngle, endAngle, r, color_, "", 0);
}

CEntity* ModelBuilder::Circle(double cx, double cy, double r) {
    return doc_.AddEntity("CIRCLE", cx, cy, 0.0, 0.0, r, color_, "", 0);
}

std::vector<CEntity*> ModelBuilder::Polygon(const std::vector<std::pair<double, double>>& points) {
    return ClosedChain(points, [this](double x1, double y1, double x2, double y2) { return Line(x1, y1, x2, y2); });
}

// Only the two distributed kinds span the range t0 to t1; any other kind gets t1 = -1, whatever
// the caller passes.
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

// Orientations shorter than the entity list leave the remaining segments at orientation 0.
// Segments are linked only after all of them have been added.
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

// The condition is created at the record's t0 under the creation index of its kind, then given the
// whole record. No undo entry is pushed, unlike PlaceCondition.
CBoundaryCondition* ModelBuilder::Condition(CEntity* entity, const ConditionRecord& record) {
    CBoundaryCondition* condition = entity->CreateCondition(ConditionKinds::CreationIndex(record.kind), record.t0);
    condition->SetRecord(record);
    entity->CommitCondition();
    return condition;
}

CEntity* ModelBuilder::ArcThrough(double cx, double cy, double x1, double y1, double x2, double y2) {
    // The command's own turn, not the full-precision one.
    const double turn = 6.2831853072;
    // Both angles are brought into [0, turn), and the end is raised by a turn when it falls below
    // the start, so the arc always runs counter-clockwise from the first point to the second. For
    // example, centre (17, 7) from (20, 7) to (17, 10) gives start 0 and end pi/2. The radius
    // comes from the first point alone.
    double start = std::atan2(y1 - cy, x1 - cx);
    if (start < 0.0) start += turn;
    double end = std::atan2(y2 - cy, x2 - cx);
    if (end < 0.0) end += turn;
    if (end < start) end += turn;
    return Arc(cx, cy, std::hypot(x1 - cx, y1 - cy), start, end);
}

namespace {

// A line's or an arc's start and end point; false for other shapes.
bool EndPoints(const CEntity& entity, double& x1, double& y1, double& x2, double& y2) {
    ColorRef color;
    if (entity.GetKind() == EntityKind::Line) {
        entity.GetLine(x1, y1, x2, y2, color);
        return true;
    }
    if (entity.GetKind() == EntityKind::Arc) {
        entity.GetArcStart(x1, y1);
        entity.GetArcEnd(x2, y2);
        return true;
    }
    return false;
}

// This is a per-axis box test with strict bounds, not a distance test.
bool Within(double ax, double ay, double bx, double by, double tolerance) {
    return std::fabs(ax - bx) < tolerance && std::fabs(ay - by) < tolerance;
}

}  // namespace

// Returns null for a missing entity or one already in a segment. The dashed line style marks
// entities taken into this chain, so the scans below skip them.
CBoundary* ModelBuilder::SelectBoundary(CEntity* clicked) {
    if (!clicked || clicked->GetSegment()) return nullptr;
    auto loop = std::make_unique<CBoundary>();
    bool closed = false;
    constexpr int kDashed = 1;
    if (clicked->GetKind() == EntityKind::Circle) {
        clicked->SetLineStyle(kDashed);
        // A circle closes on itself as a single segment.
        closed = loop->AddSegment(clicked, 0) != 0;
    } else {
        double sx, sy, ex, ey;
        if (!EndPoints(*clicked, sx, sy, ex, ey)) return nullptr;
        clicked->SetLineStyle(kDashed);
        bool failed = !loop->AddSegment(clicked, 0);
        double tolerance = 1e-8;
        // The tolerance grows tenfold for each factor of ten by which the clicked entity's larger
        // extent exceeds 100. An extent of 48 keeps 1e-8; an extent of 1000 gives 1e-7.
        for (double u = std::max(std::fabs(ex - sx), std::fabs(ey - sy)); u > 100.0; u *= 0.1) tolerance *= 10.0;
        doc_.m_dChainTolerance = tolerance;
        int idlePasses = 0;
        for (int pass = 0; !failed && !closed && pass < doc_.GetEntityCount(); ++pass) {
            bool added = false;
            for (int i = 0; !failed && !closed && i < doc_.GetEntityCount(); ++i) {
                CEntity* entity = doc_.GetEntity(i);
                double x1, y1, x2, y2;
                // Entities of other boundaries are passed over as this loop's own are.
                if (entity->GetLineStyle() == kDashed || entity->GetSegment() || !EndPoints(*entity, x1, y1, x2, y2))
                    continue;
                int orientation = 0;
                // An entity that starts at the chain's open end is added as drawn. One that ends
                // there is added reversed (orientation 1), and the open end moves to its other end
                // point.
                if (Within(x1, y1, ex, ey, tolerance)) {
                    ex = x2;
                    ey = y2;
                } else if (Within(x2, y2, ex, ey, tolerance)) {
                    orientation = 1;
                    ex = x1;
                    ey = y1;
                } else {
                    continue;
                }
                entity->SetLineStyle(kDashed);
                failed = !loop->AddSegment(entity, orientation);
                added = true;
                // The loop closes once the open end comes back within tolerance of the clicked
                // entity's start.
                closed = !failed && Within(ex, ey, sx, sy, tolerance);
            }
            // A pass that adds nothing widens the tolerance tenfold. The idle count is never
            // reset, so after eight such passes in all the search stops.
            if (!added) {
                if (++idlePasses == 8) break;
                tolerance *= 10.0;
                doc_.m_dChainTolerance = tolerance;
            }
        }
    }
    // The selection is cleared whether or not a loop closed.
    doc_.ClearSelection();
    if (!closed) return nullptr;
    loop->LinkSegments();
    CBoundary* boundary = doc_.AddBoundary(std::move(loop));
    // The boundary's average length starts at 2% of its length: 2.4 for a perimeter of 120.
    boundary->SetAverageLength(boundary->GetLength() * 0.02);
    doc_.PushUndo(std::make_unique<CCreateBoundaryAction>(doc_.GetDomain()));
    return boundary;
}

CBoundaryCondition* ModelBuilder::PlaceCondition(CEntity* entity, const ConditionRecord& record) {
    CBoundaryCondition* condition = Condition(entity, record);
    doc_.PushUndo(std::make_unique<CAddConditionAction>(condition));
    return condition;
}

// The selected material is recorded by name, so the material just appended becomes the current
// one.
void ModelBuilder::CreateAndSelectMaterial(const std::string& name, double modulus, double poisson, double density) {
    CMaterial material;
    material.SetName(name);
    material.SetOptions({0, 0, -1, -1, -1});
    material.SetProperties({modulus, poisson, density, 0.0, 0.0, 0.0, 0.0});
    doc_.GetMaterials().push_back(material);
    doc_.m_strMaterialName = name;
}

bool BuildCantilever(CBriselDoc& doc, double spacing) {
    ModelBuilder build(doc, kDrawnColor);
    // One chain of lines round the beam, closed on its first point.
    const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {48, 0}, {48, 12}, {0, 12}});
    if (!build.SelectBoundary(sides[0])) return false;
    // Default weights live on the boundary's end nodes, so they are set once it exists.
    for (CEntity* side : sides) side->SetDefaultWeights(spacing, spacing);

    // Both displacements along the whole left side are held at zero.
    build.PlaceCondition(sides[3], ConditionValues(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, 0.0, 0.0));

    // q(y) = 125 (1 - ((y - 6) / 6)^2) sampled at the piece ends, scaled so that the six
    // trapezoids carry exactly 1000.
    const int pieces = 6;
    double q[pieces + 1], total = 0.0;
    for (int i = 0; i <= pieces; ++i) {
        const double eta = (12.0 * i / pieces - 6.0) / 6.0;
        q[i] = 125.0 * (1.0 - eta * eta);
    }
    // The ends are zero, so the total is 2 × (69.44 + 111.11 + 125 + 111.11 + 69.44) = 972.22
    // against the parabola's 1000. Every value is therefore scaled by about 1.0286, and the peak
    // becomes about 128.57.
    for (int i = 0; i < pieces; ++i) total += 0.5 * (q[i] + q[i + 1]) * 12.0 / pieces;
    for (int i = 0; i < pieces; ++i) {
        ConditionRecord load =
            ConditionValues(ConditionKinds::kDistributedLoading, static_cast<double>(i) / pieces,
                            static_cast<double>(i + 1) / pieces, q[i] * 1000.0 / total, q[i + 1] * 1000.0 / total);
        load.fixedAngle = 1;
        load.angle = kThreeHalfPi;  // downwards
        build.PlaceCondition(sides[1], load);
    }
    // Steel in inch-pound units: psi and lb/in^3.
    build.CreateAndSelectMaterial("Steel", 3.0e7, 0.3, 0.283);
    // A build succeeds only when discretizing returns 1.
    return doc.DiscretizeDomain() == 1;
}

bool BuildPlateWithHole(CBriselDoc& doc) {
    ModelBuilder build(doc, kDrawnColor);
    // One chain of lines from the hole round the plate back to the hole, then the hole's arc.
    CEntity* bottom = build.Line(1, 0, 10, 0);
    CEntity* right = build.Line(10, 0, 10, 10);
    CEntity* top = build.Line(10, 10, 0, 10);
    CEntity* left = build.Line(0, 10, 0, 1);
    build.ArcThrough(0, 0, 1, 0, 0, 1);
    // The chain runs from bottom to left, ending at (0, 1). The arc from (1, 0) to (0, 1) then
    // matches by its end, is taken reversed, and brings the open end back to (1, 0), which closes
    // the loop.
    if (!build.SelectBoundary(bottom)) return false;

    ConditionRecord symmetry = ConditionValues(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, 0.0, 0.0);
    symmetry.direction = 1;  // y fixed along y = 0
    build.PlaceCondition(bottom, symmetry);
    symmetry.direction = 0;  // x fixed along x = 0
    build.PlaceCondition(left, symmetry);
    // A unit traction is applied along +x over the whole right side.
    ConditionRecord tension = ConditionValues(ConditionKinds::kDistributedLoading, 0.0, 1.0, 1.0, 1.0);
    tension.fixedAngle = 1;
    tension.angle = 0.0;
    build.PlaceCondition(right, tension);
    (void)top;

    build.CreateAndSelectMaterial("Steel", 2.0e5, 0.3, 7.8);
    return doc.DiscretizeDomain() == 1;
}

bool BuildBracket(CBriselDoc& doc) {
    ModelBuilder build(doc, kDrawnColor);
    CEntity* bottom = build.Line(0, 0, 20, 0);
    CEntity* right = build.Line(20, 0, 20, 7);
    build.ArcThrough(17, 7, 20, 7, 17, 10);
    build.Line(17, 10, 3, 10);
    build.ArcThrough(3, 7, 3, 10, 0, 7);
    CEntity* left = build.Line(0, 7, 0, 0);
    CEntity* hole = build.Circle(10, 5, 2);
    // The outer chain of four lines and two arcs and the circular hole form two separate loops.
    if (!build.SelectBoundary(bottom) || !build.SelectBoundary(hole)) return false;
    // The seed lies between the top of the hole (y = 7) and the top edge (y = 10).
    build.Seed(10, 8.5, 0.4, 2.0);

    build.PlaceCondition(left, ConditionValues(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, 0.0, 0.0));
    // This is a single force of 1000 at t 0.5 of the right side; its t1 and end value play no
    // part.
    ConditionRecord force = ConditionValues(ConditionKinds::kIntensiveLoading, 0.5, -1.0, 1000.0, 0.0);
    force.fixedAngle = 1;
    force.angle = kThreeHalfPi;  // downwards
    build.PlaceCondition(right, force);

    build.CreateAndSelectMaterial("Steel", 2.0e5, 0.3, 7.8);
    return doc.DiscretizeDomain() == 1;
}

namespace {

// Takes the place of the project window while a saved example is opened again: what it
// would have shown is kept as the reason of a failure.
class SilentWindow : public ProjectWindow {
public:
    // Declining the open dialog means only the project path given to OpenProject is read.
    bool ChooseProjectToOpen(const std::string&, std::string&) override { return false; }
    // Messages build up one per line, so any message at all marks the reopening as failed.
    void ShowMessage(const std::string& text, const std::string&) override { shown += text + "\n"; }
    void SetDisplayTitle(const std::string&) override {}
    void ModelReplaced() override {}

    std::string shown;
};

}  // namespace

std::string WriteExamples(const std::string& folder) {
    const std::function<bool(CBriselDoc&)> builders[] = {
        [](CBriselDoc& doc) { return BuildCantilever(doc, kExampleCantileverSpacing); },
        BuildPlateWithHole,
        BuildBracket,
    };
    // The builders are matched to kExampleProjects by position, so both lists must keep the same
    // order.
    static_assert(std::size(builders) == std::size(kExampleProjects));
    for (std::size_t i = 0; i < std::size(builders); ++i) {
        const std::filesystem::path place = std::filesystem::path(folder) / kExampleProjects[i].folder;
        const std::string base = (place / kExampleProjects[i].name).string();
        std::error_code error;
        // Passing an error code keeps a failed directory creation from throwing; the failure then
        // shows up when the files are written.
        std::filesystem::create_directories(place, error);

        // Drawn and saved once...
        CBriselDoc drawn;
        // On the first failure, the returned text names the project's base path and gives the
        // reason; later projects are not built.
        if (!builders[i](drawn)) return base + ": " + drawn.GetDomain().GetMessage();
        WriteReport report;
        if (!drawn.WriteProjectFiles(base, report)) return base + ": " + report.error;
        std::string message;
        if (!drawn.SaveMaterialFile(message)) return base + ": " + message;

        // ...then opened, meshed and saved again, as a user who opens the project does. The
        // file keeps twelve decimals, and the mesher answers even the last bit of a node's
        // position, so the bundled mesh is the one of the model as the file gives it back.
        CBriselDoc opened;
        SilentWindow window;
        // Opening reads the library beside the project.
        if (!opened.OpenProject(base + ".proj", window) || !window.shown.empty()) return base + ": " + window.shown;
        if (opened.DiscretizeDomain() != 1) return base + ": " + opened.GetDomain().GetMessage();
        const std::string saved = opened.ProjectText();
        // The reopened model's project text must equal the drawn model's text exactly.
        if (saved != drawn.ProjectText()) return base + ": the project reads back as another model";
        // The report is reset so that the second write is judged on its own errors and warnings.
        report = WriteReport();
        if (!opened.WriteProjectFiles(base, report)) return base + ": " + report.error;
        // Warnings fail the run only on the second write, which is the one whose files are kept.
        if (!report.warnings.empty()) return base + ": " + report.WarningText();
        if (!opened.SaveMaterialFile(message)) return base + ": " + message;
    }
    // An empty string means every example was written.
    return "";
}

}  // namespace quarn_gen
