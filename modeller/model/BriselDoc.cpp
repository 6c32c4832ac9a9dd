#include "modeller/model/BriselDoc.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "modeller/model/Boundary.h"
#include "modeller/model/BoundarySegment.h"
#include "modeller/model/CreateEntityAction.h"
#include "modeller/model/ModelArchive.h"
#include "modeller/model/ProjectPaths.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/WriteReport.h"

namespace brisel::model {

namespace {

std::string CurrentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

// The analysis file up to its conditions: plane stress (problem type 1, option 0), then the
// material block.
std::string AnalysisHead(const std::string& material) { return "1 0\n" + material; }

// The text with every CRLF line ending as a line feed: the same file to a reader of tokens,
// as a checkout that converts line endings leaves it.
std::string LineFeedsOnly(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// Deletes the actions of a stack from the last or from the first.
void DeleteActions(CBriselDoc::UndoStack& stack, bool lastFirst) {
    if (lastFirst)
        for (auto action = stack.rbegin(); action != stack.rend(); ++action) action->reset();
    else
        for (auto& action : stack) action.reset();
    stack.clear();
}

}  // namespace

CBriselDoc::CBriselDoc()
    : m_strStartFolder(CurrentFolder()),
      m_strProjectFolder(m_strStartFolder),
      domain_(std::make_unique<CDomain>()) {
    domain_->SetSourceNodes(&sourceNodes_);
}

CBriselDoc::~CBriselDoc() {
    // The actions go first, so that each deletes only what it owns.
    ClearUndo();
    domain_.reset();
    for (auto& node : sourceNodes_) node.reset();
    materials_.clear();
    for (auto& entity : entities_) entity.reset();
}

void CBriselDoc::GetColors(ColorRef& background, ColorRef& line, ColorRef& rubberBand) const {
    background = backgroundColor_;
    line = lineColor_;
    rubberBand = rubberBandColor_;
}

void CBriselDoc::ResetColors() {
    backgroundColor_ = 0xffffff;
    lineColor_ = 255;
    rubberBandColor_ = 255;
}

CEntity* CBriselDoc::AddEntity(const std::string& type, double firstX, double firstY,
                               double secondX, double secondY, double radius, ColorRef color,
                               const std::string& label, int lineStyle) {
    try {
        return AddEntityRecord(std::make_unique<CEntity>(type, firstX, firstY, secondX, secondY,
                                                         radius, color, label, lineStyle));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CEntity* CBriselDoc::AddEntityRecord(std::unique_ptr<CEntity> entity) {
    if (!entity) return nullptr;
    CEntity* added = entity.get();
    try {
        auto action = std::make_unique<CCreateEntityAction>(added, entities_);
        entities_.push_back(std::move(entity));
        try {
            PushUndo(std::move(action));
        } catch (const std::bad_alloc&) {
            entities_.pop_back();
            throw;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return added;
}

void CBriselDoc::DeleteEntity(CEntity* entity) {
    if (!entity) return;
    if (m_pPickedEntity == entity) m_pPickedEntity = nullptr;
    if (const CBoundarySegment* segment = entity->GetSegment())
        if (const CBoundary* boundary = segment->GetBoundary()) domain_->RemoveBoundary(boundary);
    const int index = FindEntity(entity);
    if (index >= 0) entities_.erase(entities_.begin() + index);
    ClearUndo();
    SetModifiedFlag();
}

int CBriselDoc::FindEntity(const CEntity* entity) const {
    for (std::size_t i = 0; i < entities_.size(); ++i)
        if (entities_[i].get() == entity) return static_cast<int>(i);
    return -1;
}

CEntity* CBriselDoc::GetEntity(int index) const {
    if (index < 0 || index >= GetEntityCount()) return nullptr;
    return entities_[static_cast<std::size_t>(index)].get();
}

void CBriselDoc::ClearSelection() {
    for (auto& entity : entities_) entity->SetLineStyle(0);
}

void CBriselDoc::AddSourceNode(std::unique_ptr<CSourceNode> node) {
    if (!node) return;
    sourceNodes_.push_back(std::move(node));
    SetModifiedFlag();
}

CBoundary* CBriselDoc::AddBoundary(std::unique_ptr<CBoundary> boundary) {
    CBoundary* added = domain_->AddBoundary(std::move(boundary));
    if (added) SetModifiedFlag();
    return added;
}

void CBriselDoc::DeleteBoundary(CBoundary* boundary) {
    domain_->RemoveBoundary(boundary);
    ClearUndo();
    SetModifiedFlag();
}

int CBriselDoc::DiscretizeDomain() {
    domain_->SetAlpha(m_dAlpha);
    domain_->SetBeta(m_dBeta);
    domain_->SetMaxWeightRatio(m_dWeightScale);
    // A new mesh, or none where there was one.
    SetModifiedFlag();
    return domain_->Discretize();
}

void CBriselDoc::SetMeshCoefficients(double alpha, double beta) {
    // NaN compares unequal to itself: a NaN kept is no change.
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    if (!same(alpha, m_dAlpha) || !same(beta, m_dBeta)) SetModifiedFlag();
    m_dAlpha = alpha;
    m_dBeta = beta;
}

void CBriselDoc::SelectMaterial(const std::string& name) {
    if (name != m_strMaterialName) SetModifiedFlag();
    m_strMaterialName = name;
}

void CBriselDoc::SetModifiedFlag(bool modified) {
    modified_ = modified;
    // A change of the model: no solver files stand for it any longer.
    if (modified) solverFilesBase_.clear();
}

std::string CBriselDoc::CurrentMaterialText() const {
    WriteReport report;
    const std::string block = MaterialBlock(report);
    // A refusal reads as its reason, so that a material refused for another reason differs.
    return block.empty() ? "refused: " + report.error : block;
}

void CBriselDoc::MaterialLibraryEdited(const std::string& before) {
    if (CurrentMaterialText() != before) SetModifiedFlag();
}

CBriselDoc::InPlaceEdit::InPlaceEdit(CBriselDoc& doc)
    : doc_(doc), projectText_(doc.ProjectText()), modified_(doc.modified_), solverFilesBase_(doc.solverFilesBase_) {}

void CBriselDoc::InPlaceEdit::Settle() {
    if (doc_.ProjectText() != projectText_) {
        doc_.SetModifiedFlag();
        return;
    }
    // The steps on the way may have marked the model changed (a condition taken off places
    // the boundary's nodes again); what a save writes says they came to nothing.
    doc_.modified_ = modified_;
    doc_.solverFilesBase_ = solverFilesBase_;
}

void CBriselDoc::KeepSolverFiles(const std::string& base, const FileDigest& mesh, const FileDigest& analysis) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(base, error);
    solverFilesBase_ = error ? std::string() : absolute.string();
    solverFiles_[0] = mesh;
    solverFiles_[1] = analysis;
}

bool CBriselDoc::SolverFilesStandFor(const std::string& base) const {
    // The same file under another spelling of its path counts as the same.
    if (!SameBase(base, solverFilesBase_)) return false;
    // Both are there as they were read or written: another program's write (another
    // window's save under this name) leaves them another model's.
    if (!FileDigest::Of(base + ".tem").Same(solverFiles_[0]) || !FileDigest::Of(base + ".in").Same(solverFiles_[1]))
        return false;
    // The analysis file carries the current material's values, which the library holds apart
    // from the project file: a library changed since the file was written (also before the
    // project was opened), or one that no longer gives the material, leaves the file stale.
    WriteReport report;
    const std::string material = MaterialBlock(report);
    // A library that could not be read says nothing against the files: they hold what it
    // gave when they were written.
    if (material.empty()) return libraryUnread_;
    std::string analysis;
    return ReadTextFile(base + ".in", analysis) && LineFeedsOnly(analysis).rfind(AnalysisHead(material), 0) == 0;
}

void CBriselDoc::PushUndo(std::unique_ptr<CUndoAction> action) {
    if (!action) return;
    undoStack_.push_back(std::move(action));
    DeleteActions(redoStack_, false);
    // Every change that can be taken back is a change of the model.
    SetModifiedFlag();
}

bool CBriselDoc::UndoLastAction() {
    if (undoStack_.empty()) return false;
    redoStack_.push_back(std::move(undoStack_.back()));
    undoStack_.pop_back();
    redoStack_.back()->Undo();
    // An entity taken back can no longer be the picked one.
    if (m_pPickedEntity && FindEntity(m_pPickedEntity) < 0) m_pPickedEntity = nullptr;
    SetModifiedFlag();
    return true;
}

bool CBriselDoc::RedoLastAction() {
    if (redoStack_.empty()) return false;
    undoStack_.push_back(std::move(redoStack_.back()));
    redoStack_.pop_back();
    undoStack_.back()->Redo();
    SetModifiedFlag();
    return true;
}

void CBriselDoc::ClearUndo() {
    DeleteActions(undoStack_, true);
    DeleteActions(redoStack_, false);
}

void CBriselDoc::ClearModel() {
    if (!entities_.empty() || !sourceNodes_.empty() || domain_->GetBoundaryCount() > 0) SetModifiedFlag();
    ClearUndo();
    domain_ = std::make_unique<CDomain>();
    domain_->SetSourceNodes(&sourceNodes_);
    for (auto& entity : entities_) entity.reset();
    entities_.clear();
    for (auto& node : sourceNodes_) node.reset();
    sourceNodes_.clear();
    m_pPickedEntity = nullptr;
}

CBriselDoc::HeldModel::HeldModel() : domain(std::make_unique<CDomain>()) { domain->SetSourceNodes(&sourceNodes); }

CBriselDoc::HeldModel::~HeldModel() {
    DeleteActions(undo, true);
    DeleteActions(redo, false);
    domain.reset();
    for (auto& node : sourceNodes) node.reset();
    for (auto& entity : entities) entity.reset();
}

void CBriselDoc::SwapModel(HeldModel& other) {
    // The vectors swap their contents and stay where they are, so the undo actions that refer
    // to the document's entity array refer to the one that holds their entities again once
    // the model is swapped back; each domain is pointed at the seed nodes that go with it.
    entities_.swap(other.entities);
    domain_.swap(other.domain);
    sourceNodes_.swap(other.sourceNodes);
    undoStack_.swap(other.undo);
    redoStack_.swap(other.redo);
    std::swap(m_pPickedEntity, other.picked);
    domain_->SetSourceNodes(&sourceNodes_);
    other.domain->SetSourceNodes(&other.sourceNodes);
}

void CBriselDoc::Serialize(ArchiveWriter& archive) const {
    archive.WriteInt32(static_cast<std::int32_t>(entities_.size()));
    for (const auto& entity : entities_) entity->Serialize(archive);
}

bool CBriselDoc::Serialize(ArchiveReader& archive) {
    std::int32_t count = 0;
    if (!archive.ReadInt32(count) || count < 0) return false;
    // An entity takes at least two one-byte string lengths, five doubles and two 32-bit
    // fields: a count beyond what the bytes hold is refused before anything is made.
    constexpr std::size_t kSmallestEntity = 2 + 5 * 8 + 2 * 4;
    if (static_cast<std::size_t>(count) > archive.Remaining() / kSmallestEntity) return false;
    std::vector<std::unique_ptr<CEntity>> read;
    for (std::int32_t i = 0; i < count; ++i) {
        auto entity = std::make_unique<CEntity>();
        if (!entity->Serialize(archive)) return false;
        read.push_back(std::move(entity));
    }
    for (auto& entity : read) entities_.push_back(std::move(entity));
    return true;
}

std::string CBriselDoc::MaterialBlock(WriteReport& report) const {
    if (m_strMaterialName.empty()) return Format("1\nDefault Elastic %12.4e %12.4e %12.4e\n", 3.0e7, 0.3, 2.7);
    const std::string name = m_strMaterialName;
    // Another material in its place would change the analysis without a word.
    const auto refused = [&](const std::string& why) {
        report.Refuse("The material \"" + name + "\" that the project names " + why +
                      ", so the solver files were not written.\nCreate it with \"Material\" > \"Create\" "
                      "or choose another with \"Material\" > \"Select\", then save again.");
        return std::string();
    };
    // The solvers read the name as one word.
    if (!CMaterial::IsValidName(name)) return refused("has blanks in its name");
    const std::string library = librarySource_.empty() ? MaterialFilePath() : librarySource_;
    // The analysis carries the material as the library gives it, which is not known.
    if (libraryUnread_) return refused("cannot be looked up: the material library '" + library + "' could not be read");
    const auto found = std::find_if(materials_.begin(), materials_.end(),
                                    [&](const CMaterial& m) { return m.GetName() == name; });
    if (found == materials_.end())
        return refused("is not in the material library" + (library.empty() ? std::string() : " '" + library + "'"));
    CMaterial::Options options;
    CMaterial::Properties properties;
    found->GetOptions(options);
    found->GetProperties(properties);
    const bool plastic = options[0] == 4;
    if (options[0] != 0 && !plastic) return refused("is neither elastic nor plastic");

    const std::size_t count = plastic ? 4 : 3;
    const double modulus = properties[0], poisson = properties[1];
    bool accepted = modulus > 0.0 && std::isfinite(modulus) && poisson > -1.0 && poisson < 0.5;
    for (std::size_t i = 2; i < count; ++i) accepted = accepted && std::isfinite(properties[i]);
    // A plastic material yields at a positive stress.
    if (plastic) accepted = accepted && properties[3] > 0.0;
    if (!accepted) return refused("has values the solvers do not accept");

    // The values are written so that the solvers read the library's numbers, not rounded ones.
    std::string block = "1\n" + name + "  " + (plastic ? "Plastic" : "Elastic");
    for (std::size_t i = 0; i < count; ++i) block += " " + ExactExponent(properties[i], 2, 10);
    return block + "\n";
}

int CBriselDoc::WriteSolverFiles(const std::string& base, WriteReport& report) {
    const std::string files[2] = {base + ".tem", base + ".in"};
    const char* const kinds[2] = {".tem", ".in"};
    bool written[2] = {false, false};
    std::string texts[2];
    if (ComposeSolverFiles(texts[0], texts[1], report)) {
        // Both or neither: where one of them may not be replaced, the other is not written
        // either, so that the two never stand for different models.
        quarn::platform::ReplacingFile mesh(files[0]), analysis(files[1]);
        quarn::platform::ReplacingFile* const out[2] = {&mesh, &analysis};
        std::string failure;
        for (int i = 0; i < 2 && failure.empty(); ++i) failure = WriteFailure(out[i]->Check(), files[i], kinds[i]);
        for (int i = 0; i < 2 && failure.empty(); ++i) {
            out[i]->Write(texts[i].data(), texts[i].size());
            failure = WriteFailure(out[i]->Commit(), files[i], kinds[i]);
            written[i] = failure.empty();
        }
        if (written[0] && written[1]) {
            KeepSolverFiles(base, FileDigest::OfBytes(texts[0]), FileDigest::OfBytes(texts[1]));
            return 1;
        }
        report.Refuse(failure);
    }
    // Files an earlier write left beside the project must not pass for this model's: a
    // solver is only started while both are there. The files of another name that stand for
    // the model are not touched, and still do.
    if (SameBase(base, solverFilesBase_)) solverFilesBase_.clear();
    RemoveSolverFiles(files, written, report);
    return 0;
}

void CBriselDoc::RemoveSolverFiles(const std::string (&files)[2], const bool (&written)[2], WriteReport& report) {
    bool removed[2] = {false, false};
    bool earlierLeft = false;
    const auto removeFile = [&](int i) {
        std::error_code error;
        removed[i] = std::filesystem::remove(files[i], error);
        if (error)
            report.error += "\nUnable to remove the following file\n'" + files[i] + "' (" + error.message() + ")";
        return removed[i];
    };
    for (int i = 0; i < 2; ++i) {
        if (written[i]) continue;
        const SolverFilePlace place = PlaceOf(files[i]);
        if (place.kind == SolverFilePlace::kNothing) continue;
        if (place.kind == SolverFilePlace::kFile && removeFile(i)) continue;
        earlierLeft = true;
        // Named once, whether the write or the removal met it.
        if (place.kind == SolverFilePlace::kLeft && report.error.find("'" + files[i] + "'") == std::string::npos)
            report.error += "\nThe following file was left in place\n'" + files[i] + "' (" + place.why + ")";
    }
    // An earlier file that stays (one the user may not write, say) makes a pair with one
    // written now that stands for no model: the new one goes too.
    if (earlierLeft)
        for (int i = 0; i < 2; ++i)
            if (written[i]) removeFile(i);
    const int count = int(removed[0]) + int(removed[1]);
    if (count == 0) return;
    report.error += count == 1 ? "\nThe following file was removed, so that no solver starts on it:"
                               : "\nThe following files were removed, so that no solver starts on them:";
    for (int i = 0; i < 2; ++i)
        if (removed[i]) report.error += "\n'" + files[i] + "'";
}

bool CBriselDoc::ComposeSolverFiles(std::string& mesh, std::string& analysis, WriteReport& report) {
    if (!domain_->WriteMesh(mesh, report)) return false;
    const std::string material = MaterialBlock(report);
    if (material.empty()) return false;
    analysis = AnalysisHead(material);
    if (!domain_->WriteConditions(analysis, report)) return false;
    analysis += "0\n";
    // The rows follow the boundaries' nodes: an entity outside every boundary has none.
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        const CEntity& entity = *entities_[i];
        if (!entity.GetConditions().empty() && !entity.GetSegment())
            report.Warn(Format("The conditions on entity %zu (a %s) were left out of the analysis file: it belongs "
                               "to no boundary.",
                               i + 1, entity.GetType().c_str()));
    }
    return true;
}

}  // namespace brisel::model
