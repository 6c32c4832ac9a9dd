// The project file (".proj"): everything that rebuilds the drawing and the model, written
// beside the solver files and read back into the document in place of its model. The reader
// takes nothing on trust: every count, index and number is checked against what the file
// holds before the model gets it, so no file can leave a model the rest of the program
// cannot draw, mesh or save again.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/CreateBoundaryAction.h"
#include "modeller/model/ProjectPaths.h"
#include "modeller/model/ProjectWindow.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/TokenReader.h"
#include "modeller/model/WriteReport.h"
#include "platform/InputFile.h"

namespace brisel::model {

namespace {

const char* const kCurrentMaterial = "CurrentMaterial";
const char* const kMarker = "ExtendedFileFormat";
const char* const kNotCorrect = "The file format was not correct";
const char* const kOldVersion =
    "Warning: this file was written by older version of Quarn2D.\nThe boundary conditions are "
    "incompatible, and could not be read\nIf you overwrite this file, the original data will be lost";
// After a warning that the file was read only in part.
const char* const kRestLost = "If you overwrite this file, the rest of it will be lost";

bool AllFinite(std::initializer_list<double> values) {
    for (double value : values)
        if (!std::isfinite(value)) return false;
    return true;
}

bool ReadFinite(TokenReader& in, double& value) { return in.ReadDouble(value) && std::isfinite(value); }

// "Line N: " for the token read last.
std::string LinePrefix(const TokenReader& in) { return Format("Line %d: ", in.LastLine()); }

// Notes the line where the reader stopped and what it expected there; false, for the reader
// to return. The token is shown as it is, a NUL in it too.
bool Expected(const TokenReader& in, std::string& where, const std::string& what) {
    if (in.RanOut())
        where = LinePrefix(in) + "the file ends there, where " + what + " should follow.";
    else
        where = LinePrefix(in) + "\"" + quarn::platform::ShownToken(in.LastToken()) + "\" is not " + what + ".";
    return false;
}

// The keywords whose sections this reader takes in.
bool KnownKeyword(const std::string& word) {
    for (const char* known : {"Alpha", "Beta", kCurrentMaterial, "Boundary", "SourceNode", "EntityDefaultWeight"})
        if (word == known) return true;
    return ConditionKinds::OfKeyword(word) != 0;
}

// What the dialogs can make: positions inside the entity (0 to 1) and finite values.
bool SoundCondition(const CBoundaryCondition& condition) {
    ConditionRecord record;
    condition.GetRecord(record);
    const auto onEntity = [](double t) { return t >= 0.0 && t <= 1.0; };
    const bool span = record.kind == ConditionKinds::kDistributedDisplacement ||
                      record.kind == ConditionKinds::kDistributedLoading;
    return onEntity(record.t0) && (!span || onEntity(record.t1)) &&
           AllFinite({record.startValue, record.endValue, record.startWeight, record.endWeight, record.angle});
}

// A path's folder (with its trailing separator; empty for a bare name) and its file name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool CBriselDoc::CoefficientKept(double value, double floor) {
    // The digits the project file writes, as its reader takes them back.
    const double kept = std::strtod(Format("%.12f", value).c_str(), nullptr);
    return value > floor && kept > floor;
}

std::string CBriselDoc::ProjectText() {
    // Only entities with a section get a number; anything else (a square) is left out, so
    // that the count, the numbers and the sections agree.
    std::string sections;
    int count = 0;
    for (auto& entity : entities_) entity->SetIndex(entity->WriteText(sections) ? count++ : -1);

    std::string out = Format("%d\n", count) + sections;
    out += "0\nExtendedFileFormat\nVersion 2 1 1\n";
    AppendFormat(out, "Alpha 1 %24.12f\nBeta 1 %24.12f\n", m_dAlpha, m_dBeta);
    // The material the analysis file carries, so that reopening the project keeps it; no
    // value for the default material. Older readers skip the section by its count.
    if (CMaterial::IsValidName(m_strMaterialName))
        out += std::string(kCurrentMaterial) + " 1 " + m_strMaterialName + "\n";
    else
        out += std::string(kCurrentMaterial) + " 0\n";
    for (const auto& entity : entities_)
        if (entity->GetIndex() >= 0)
            for (const CBoundaryCondition* condition : entity->GetConditions()) condition->WriteProject(out);
    domain_->WriteBoundaries(out);
    for (const auto& seed : sourceNodes_) seed->WriteProject(out);
    AppendFormat(out, "EntityDefaultWeight %d\n", 2 * count);
    for (auto& entity : entities_) {
        if (entity->GetIndex() < 0) continue;
        double start, end;
        entity->GetOwnDefaultWeights(start, end);
        AppendFormat(out, "   %24.12f %24.12f\n", start, end);
    }
    return out;
}

int CBriselDoc::WriteProjectFiles(const std::string& base, WriteReport& report) {
    const std::string text = ProjectText();
    const std::string failure = WriteTextFile(base + ".proj", text, ".proj");
    if (!failure.empty()) return report.Refuse(failure);
    // The project file holds the model; the solver files that follow only restate it. Only
    // now is the project this file, so that a save that failed sends no later one elsewhere.
    m_strBasePath = base;
    modified_ = false;
    // The material the project names must be found beside it when it is opened again; the
    // analysis carries it as the library there holds it now.
    if (!CarryMaterialLibrary(report)) TakeSavedMaterial(report);
    // Opening reads no mesh: the files a project was opened with (or last saved with) still
    // stand for it while nothing they are written from has changed, and stay as they are.
    const int written = SolverFilesStandFor(base) ? 1 : WriteSolverFiles(base, report);
    NoteProjectFiles(base, FileDigest::OfBytes(text), false);
    return written;
}

int CBriselDoc::SaveProject(const std::string& path, ProjectWindow& window) {
    // The title names the file chosen: a path without ".proj" is the base of one with it. The
    // files go beside the project file that path names, through any link.
    const std::string base = ProjectBase(path);
    WriteReport report;
    const int written = WriteProjectFiles(base, report);
    // The window takes the project file's name once that file holds the model, also when the
    // solver files then fail; a project file that could not be written leaves the title and
    // the folder, as it leaves the base path, to the project the window had.
    if (m_strBasePath == base) {
        m_strProjectFolder = FolderOf(base + ".proj");
        window.SetDisplayTitle(NameOf(ProjectFileOf(path)));
    }
    if (!written) {
        // What the save warned of before it failed holds all the same (the project written
        // may name a material the library beside it gives other values).
        window.ShowMessage(report.warnings.empty() ? report.error : report.error + "\n\n" + report.WarningText(),
                           "Error");
        return 0;
    }
    if (!report.warnings.empty()) window.ShowMessage(report.WarningText(), "Warning");
    return 1;
}

void CBriselDoc::OnOpenProject(ProjectWindow& window) {
    std::string path;
    if (window.ChooseProjectToOpen(m_strProjectFolder, path)) OpenProject(path, window);
}

int CBriselDoc::OpenProject(const std::string& path, ProjectWindow& window) {
    std::string text;
    // A file that cannot be read changes nothing: the window keeps its model, its title and
    // the names a later save, or the question at its close, would write under.
    if (const quarn::platform::InputCheck check = ReadTextFile(path, text); !check) {
        window.ShowMessage("Unable to open file\n'" + path + "' " + check.Text(), "");
        return 0;
    }
    // The file is read into an empty model; the one held waits aside until the file has
    // turned out sound, so that a refused file changes nothing either. What the file does
    // not give (the coefficients and material of an older file) stays as it was.
    const double alphaBefore = m_dAlpha, betaBefore = m_dBeta;
    const std::string materialBefore = m_strMaterialName;
    const bool modifiedBefore = modified_;
    const std::string solverFilesBefore = solverFilesBase_;
    auto held = std::make_unique<HeldModel>();
    SwapModel(*held);
    std::vector<std::pair<std::string, std::string>> warnings;
    bool whole = false;
    const FileDigest read = FileDigest::OfBytes(text);
    if (!ReadProjectText(std::move(text), warnings, whole)) {
        SwapModel(*held);
        m_dAlpha = alphaBefore;
        m_dBeta = betaBefore;
        m_strMaterialName = materialBefore;
        modified_ = modifiedBefore;
        solverFilesBase_ = solverFilesBefore;
        const std::string& why = readFault_.empty() ? readWhere_ : readFault_;
        window.ShowMessage(why.empty() ? kNotCorrect : std::string(kNotCorrect) + "\n" + why, "");
        return 0;
    }
    // Read: the model held before goes, and the window takes the file's names.
    held.reset();
    window.SetDisplayTitle(NameOf(path));
    // The project's files are those beside the file read, also where the path is a link to it.
    m_strBasePath = ProjectBase(path);
    m_strProjectFolder = FolderOf(m_strBasePath + ".proj");
    // The model held is no longer the one of a project of this name.
    solverFilesBase_.clear();
    // The project's materials are those of its folder, whatever library was held before, as
    // the file holds them now.
    std::string libraryNote;
    ReadMaterialLibraryAgain(libraryNote);
    // The window now holds only what the file gave.
    modified_ = false;
    // The solver files beside it were written from the whole of this file; a file read in
    // part (an older version's, one cut off by a warning) leaves that in doubt. A library
    // that could not be read does not: the files hold what it gave when they were written.
    NoteProjectFiles(m_strBasePath, read, true);
    if (whole)
        if (const FilesHeld* noted = FilesHeldUnder(m_strBasePath))
            KeepSolverFiles(m_strBasePath, noted->files[1], noted->files[2]);
    // Shown once, before any message box, so that nothing of the model set aside is drawn.
    m_bRepaint = true;
    window.ModelReplaced();
    for (const auto& [warning, caption] : warnings) window.ShowMessage(warning, caption);
    if (!libraryNote.empty()) window.ShowMessage(libraryNote, "Material");
    return 1;
}

bool CBriselDoc::ReadProjectText(std::string text, std::vector<std::pair<std::string, std::string>>& warnings,
                                 bool& whole) {
    TokenReader in(std::move(text));
    readFault_.clear();
    readWhere_.clear();
    readPart_.clear();
    bool oldFormat = false;
    bool correct = ReadProjectEntities(in, oldFormat);
    // Whether the file was read to its end: not an older version's, no other word in place of
    // the marker.
    whole = !oldFormat;
    std::string marker;
    if (correct && oldFormat) {
        warnings.emplace_back(kOldVersion, "");
    } else if (correct && in.ReadWord(marker) && marker != kMarker) {
        // Counted as read, as ever; but a save would write the entities alone over what follows.
        whole = false;
        const std::string line = LinePrefix(in);
        if (!in.AtEnd())
            readPart_ = line + "\"" + quarn::platform::ShownToken(marker) +
                        "\" is not ExtendedFileFormat; only the drawn entities were read.";
    } else if (correct && marker == kMarker) {
        // Values missing at the very end are tolerated; anything wrong before it is not.
        for (std::string keyword; in.ReadWord(keyword);) {
            if (ReadProjectKeyword(keyword, in) == 2) {
                correct = in.RanOut() && readFault_.empty();
                break;
            }
        }
    }
    if (correct && !readPart_.empty()) {
        whole = false;
        warnings.emplace_back(readPart_ + "\n" + kRestLost, "Warning");
    }
    return correct;
}

bool CBriselDoc::ReadProjectEntities(TokenReader& in, bool& oldFormat) {
    int count = 0;
    if (!in.ReadInt(count) || count < 0) return Expected(in, readWhere_, "the entity count (a whole number, 0 or more)");
    // Each entry takes at least its word, so a count beyond the file ends at its end.
    for (int i = 0; i < count; ++i) {
        std::string type;
        if (!in.ReadWord(type)) return Expected(in, readWhere_, Format("entity %d of %d", i + 1, count));
        const EntityKind kind = EntityKindOf(type);
        const int numbers = kind == EntityKind::Line     ? 4
                            : kind == EntityKind::Arc    ? 5
                            : kind == EntityKind::Circle ? 3
                                                         : 0;
        if (numbers == 0) continue;  // a word of no shape counts as an entry and adds nothing
        double v[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
        for (int k = 0; k < numbers; ++k)
            if (!ReadFinite(in, v[k]))
                return Expected(in, readWhere_,
                                Format("a finite number (value %d of the %s that is entity %d)", k + 1, type.c_str(), i + 1));
        auto entity = std::make_unique<CEntity>();
        entity->SetType(type);
        if (numbers == 4) {
            entity->SetLine(v[0], v[1], v[2], v[3], 0, 0);
        } else if (numbers == 5) {
            if (!(std::fabs(v[4] - v[3]) <= kLongestArcSweep))
                return Expected(in, readWhere_, Format("an end angle within one turn of the start angle (ARC, entity %d)", i + 1));
            entity->SetArc(v[0], v[1], v[2], v[3], v[4], 0, 0);
        } else {
            entity->SetCircle(v[0], v[1], v[2], 0, 0);
        }
        if (!AddEntityRecord(std::move(entity))) {
            readFault_ = "Out of memory";
            return false;
        }
    }
    int oldConditions = 0;
    if (!in.ReadInt(oldConditions))
        return Expected(in, readWhere_, "the condition count of older versions after the entity list (a whole number)");
    oldFormat = oldConditions != 0;
    return true;
}

int CBriselDoc::ReadProjectKeyword(const std::string& keyword, TokenReader& in) {
    const std::string section = quarn::platform::ShownToken(keyword);
    const auto expected = [&](const std::string& what) {
        Expected(in, readWhere_, what + " in the " + section + " section");
        return 2;
    };
    const int line = in.LastLine();
    int count = 0;
    if (!in.ReadInt(count)) return expected("the value count (a whole number)");

    if (keyword == "Alpha" || keyword == "Beta") {
        double value = 0.0;
        if (!ReadFinite(in, value)) return expected("a finite number");
        const double floor = keyword == "Alpha" ? CDomain::kAlphaFloor : CDomain::kBetaFloor;
        // Taken only when the project saves it as a value it takes again.
        if (!CoefficientKept(value, floor)) {
            readFault_ = LinePrefix(in) + keyword + Format(" must be greater than %g.", floor);
            return 2;
        }
        (keyword == "Alpha" ? m_dAlpha : m_dBeta) = value;
        return 0;
    }

    if (const int kind = ConditionKinds::OfKeyword(keyword)) {
        int index = -1;
        const std::string entities = Format("an entity number from 0 to %d", GetEntityCount() - 1);
        if (!in.ReadInt(index)) return expected(entities);
        CEntity* entity = GetEntity(index);
        if (!entity) return expected(entities);
        CBoundaryCondition* condition = entity->CreateCondition(ConditionKinds::CreationIndex(kind), 0.0);
        if (!condition || condition->ReadProject(in) != 0) {
            entity->CancelCondition();
            return expected("a number of the condition");
        }
        if (!SoundCondition(*condition)) {
            entity->CancelCondition();
            readFault_ = Format("Line %d: the %s on entity %d has a position outside the entity (0 to 1) or a value "
                                "that is not finite.",
                                in.LastLine(), keyword.c_str(), index);
            return 2;
        }
        entity->CommitCondition();
        return 0;
    }

    if (keyword == "Boundary") {
        CBoundary* boundary = AddBoundary(std::make_unique<CBoundary>());
        // Recorded like a boundary the user chained, so that undo takes the boundaries back
        // before the entities they are made of.
        PushUndo(std::make_unique<CCreateBoundaryAction>(*domain_));
        bool complete = count >= 0;
        if (!complete) expected("a value count of 0 or more");
        for (int i = 0; complete && i < count / 2; ++i) {
            int index = -1, orientation = -1;
            const std::string entities = Format("an entity number from 0 to %d", GetEntityCount() - 1);
            if (!in.ReadInt(index)) {
                complete = false;
                expected(entities);
                break;
            }
            CEntity* entity = GetEntity(index);
            if (!entity) {
                complete = false;
                expected(entities);
                break;
            }
            // An entity belongs to one boundary, once.
            if (entity->GetSegment()) {
                complete = false;
                expected(Format("an entity of no other boundary (entity %d is in one already)", index));
                break;
            }
            if (!in.ReadInt(orientation) || (orientation != 0 && orientation != 1)) {
                complete = false;
                expected("an orientation (0 or 1)");
                break;
            }
            boundary->AddSegment(entity, orientation);
        }
        boundary->LinkSegments();
        // A file cut short inside the section keeps what it got, provided that still closes.
        if (complete || in.RanOut()) {
            const std::string fault = boundary->JoinFault();
            if (!fault.empty()) {
                readFault_ = Format("Boundary %d: ", GetBoundaryCount()) + fault;
                return 2;
            }
        }
        return complete ? 0 : 2;
    }

    // No value: the default material; one: its name. Any other count is skipped by it below.
    if (keyword == kCurrentMaterial && (count == 0 || count == 1)) {
        std::string name;
        if (count == 1 && !in.ReadWord(name)) return expected("the material's name");
        m_strMaterialName = name;
        return 0;
    }

    if (keyword == "SourceNode") {
        double v[4];
        for (double& value : v)
            if (!ReadFinite(in, value)) return expected("a finite number");
        AddSourceNode(std::make_unique<CSourceNode>(v[0], v[1], v[2], v[3]));
        return 0;
    }

    if (keyword == "EntityDefaultWeight") {
        if (count < 0 || count % 2 != 0 || count / 2 > GetEntityCount())
            return expected(Format("a value count of two for each entity (an even count from 0 to %d)",
                                   2 * GetEntityCount()));
        for (int i = 0; i < count / 2; ++i) {
            double start = 0.0, end = 0.0;
            if (!ReadFinite(in, start) || !ReadFinite(in, end)) return expected("a finite number");
            GetEntity(i)->SetDefaultWeights(start, end);
        }
        return 0;
    }

    // A keyword of another version: its values are skipped by their count. A count that runs
    // past the end over sections of this version has swallowed them: the file still opens
    // (the end of a file may cut any section short), with a warning.
    if (count < 0) return expected("a value count of 0 or more");
    std::string word;
    bool swallowed = false;
    for (int i = 0; i < count; ++i) {
        if (!in.ReadWord(word)) {
            if (swallowed)
                readPart_ = Format("Line %d: the count of the ", line) + section +
                            Format(" section (%d) runs past the end of the file; the sections after it were not read.",
                                   count);
            return expected(Format("value %d of %d", i + 1, count));
        }
        swallowed = swallowed || KnownKeyword(word);
    }
    return 1;
}

}  // namespace brisel::model
