// The modeller's document: everything one project window holds. It owns the drawn entities,
// the domain with its boundaries and mesh, the seed nodes, the material library and the undo
// and redo stacks, and keeps the command state that the drawing view drives and the display
// settings. The window layer's framework document holds one of these and adds titles,
// dialogs and update handlers; every view and dialog reaches the model through it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeller/model/CommandCodes.h"
#include "modeller/model/Domain.h"
#include "modeller/model/Entity.h"
#include "modeller/model/FileDigest.h"
#include "modeller/model/Material.h"
#include "modeller/model/MaterialChanges.h"
#include "modeller/model/ModelMath.h"
#include "modeller/model/SourceNode.h"
#include "modeller/model/UndoAction.h"

namespace brisel::model {

class ArchiveReader;
class ArchiveWriter;
class ProjectWindow;
class TokenReader;
struct WriteReport;

// What the figure export writes besides its header: the answers to its five questions, in
// the order they are asked.
struct FigureContent {
    static constexpr const char* kCaption = "Export .fig";
    static constexpr const char* kQuestions[5] = {"Export geometrical objects", "Export boundary conditions",
                                                  "Export source nodes", "Export boundary nodes",
                                                  "Export triangles"};
    bool geometry = false;
    bool conditions = false;
    bool sourceNodes = false;
    bool boundaryNodes = false;
    bool triangles = false;
};

class CBriselDoc {
public:
    using UndoStack = std::vector<std::unique_ptr<CUndoAction>>;

    CBriselDoc();
    virtual ~CBriselDoc();
    CBriselDoc(const CBriselDoc&) = delete;
    CBriselDoc& operator=(const CBriselDoc&) = delete;

    // ---- command and display state, read and set by the views and dialogs ----
    // Click step of the current command: -1 idle, 0 first point, then counted up by the view.
    int m_nStep = -1;
    // Second mode code: -1 after Exit, 10 and 7 for the editing toolbar, 100 or 0 from the
    // model tree.
    int m_nSubCommand = 0;
    // Current drawing or picking command: one of CommandCodes.
    int m_nCommand = CommandCodes::kIdle;
    // Tolerance last used to chain entities into a boundary.
    double m_dChainTolerance = 0.001;
    double m_dNodeSize = 3.0;
    double m_dLineWidth = 1.0;
    // Largest ratio of a boundary segment's two end weights, handed to the domain.
    double m_dWeightScale = 6.0;
    CEntity* m_pPickedEntity = nullptr;  // not owned
    bool m_bShowCells = false;
    // Material dialog mode: 1 create, 2 show and update, 3 show one material.
    int m_nMaterialMode = 0;
    // Set after a project was loaded or cleared; the drawing view repaints once and clears it.
    bool m_bRepaint = false;
    int m_nSimulationSpeed = 1000;
    // 1 after the preprocessor command, 3 after the analysis-mode command.
    int m_nPipelineMode = 0;
    // Meshing coefficients handed to the domain.
    double m_dAlpha = 0.75;
    double m_dBeta = 1.0;
    // Material the analysis file carries; empty for the default elastic material.
    std::string m_strMaterialName;
    // Full path of the project without ".proj"; the solvers get it with ".in" appended.
    std::string m_strBasePath;
    // The current directory when the document was made: where solvers and the viewer start.
    std::string m_strStartFolder;
    // Folder of the last opened or saved project: where the project dialogs open.
    std::string m_strProjectFolder;

    // Colours are 0x00BBGGRR.
    void SetBackgroundColor(ColorRef color) { backgroundColor_ = color; }
    void SetLineColor(ColorRef color) { lineColor_ = color; }
    void SetRubberBandColor(ColorRef color) { rubberBandColor_ = color; }
    void GetColors(ColorRef& background, ColorRef& line, ColorRef& rubberBand) const;
    void ResetColors();

    // ---- entities ----
    // Builds an entity (first point or centre; second point or the arc's start and end
    // angles; radius) and adds it with AddEntityRecord. Null when memory ran out.
    CEntity* AddEntity(const std::string& type, double firstX, double firstY, double secondX,
                       double secondY, double radius, ColorRef color, const std::string& label,
                       int lineStyle);
    // Appends the entity and records its "create entity" undo action; its index in the array
    // is its number in the project file. Null, with the model unchanged, when memory ran out.
    CEntity* AddEntityRecord(std::unique_ptr<CEntity> entity);
    // Deletes the entity with the boundary it belongs to, and empties both undo stacks.
    void DeleteEntity(CEntity* entity);
    // -1 when absent.
    int FindEntity(const CEntity* entity) const;
    int GetEntityCount() const { return static_cast<int>(entities_.size()); }
    // Null outside [0, count).
    CEntity* GetEntity(int index) const;
    // The undo action that creates an entity takes it out of this array and puts it back.
    std::vector<std::unique_ptr<CEntity>>& GetEntities() { return entities_; }
    // Every entity's line style back to 0 (not picked).
    void ClearSelection();
    // The shape being drawn, shown as a rubber band.
    CEntity& GetPreviewEntity() { return previewEntity_; }

    // ---- seed nodes, boundaries, domain ----
    void AddSourceNode(std::unique_ptr<CSourceNode> node);
    const CDomain::SeedArray& GetSourceNodes() const { return sourceNodes_; }
    CBoundary* AddBoundary(std::unique_ptr<CBoundary> boundary);
    CBoundary* GetBoundary(int index) const { return domain_->GetBoundary(index); }
    int GetBoundaryCount() const { return domain_->GetBoundaryCount(); }
    // Deletes the boundary and empties both undo stacks.
    void DeleteBoundary(CBoundary* boundary);
    CDomain& GetDomain() { return *domain_; }
    const CDomain& GetDomain() const { return *domain_; }
    // Hands the meshing coefficients and the weight scale to the domain and discretises it:
    // 1 meshed, 0 not meshable.
    int DiscretizeDomain();

    // ---- materials ----
    std::vector<CMaterial>& GetMaterials() { return materials_; }
    const std::vector<CMaterial>& GetMaterials() const { return materials_; }
    // Where the library lives: "material.mat" beside the project once the document has a
    // base path, else in the user's data folder ($XDG_DATA_HOME/quarn, or
    // ~/.local/share/quarn); empty when neither is known.
    std::string MaterialFilePath() const;
    // Writes the whole library. 1 when the file was written; 0 otherwise (nothing is shown),
    // with the reason in the message when one is asked for. A library file that is there but
    // could not be read is never written over.
    int SaveMaterialFile();
    int SaveMaterialFile(std::string& message);
    // Reads the library file in front of the materials held. 1 when it was read or there is
    // none; 0, with the library unchanged and the reason in the message, when the file cannot
    // be read (no permission, ...), is short or malformed, or is a named pipe, a device or a
    // socket (never opened). A folder in its place counts as none: 1, with a note in the
    // message.
    int LoadMaterialFile(std::string& message);
    // The library shown and written is the one of MaterialFilePath(): one that belongs to
    // another file (a project opened elsewhere, a project saved elsewhere) is replaced by
    // what that file holds, once for each place. 1 when the library is that file's (or
    // there is none); 0 with the reason in the message when the file cannot be read, is
    // malformed or is not a file, which leaves the library empty (and that file unwritten). A folder in its place counts as none: 1, with a
    // note in the message. The message is set only when there is something to say.
    int FollowMaterialLibrary(std::string& message);
    // The file the library held was read from or written to; empty before either.
    const std::string& MaterialLibrarySource() const { return librarySource_; }
    // The library shared by every window and program of the folder, as the file holds it
    // now: where its bytes changed since this window last read or wrote it, it is read again
    // in place of the window's copy (the file's materials in its order, then the changes this
    // window could not write yet on them); another place's is read anew
    // (FollowMaterialLibrary). A change of the current material's values marks the model
    // changed. 1 when the copy is the file's; 0 with the reason in the message when the file
    // is there but cannot be read, which leaves the copy as it is and the file unwritten (the
    // reason is given once, until the file can be read again). The message may also hold a
    // note (a folder in the file's place).
    int RefreshMaterialLibrary(std::string& message);
    // What a Material dialog did, by name, written onto the library file as it stands now
    // (read again where it changed): the file's materials in its order, those the window
    // modified, renamed or deleted changed there, those it created last. A change whose
    // material another window or program changed, created or deleted meanwhile goes to `ask`
    // (true takes this window's). The window's copy becomes the result; the file is written
    // only where that differs from what it holds, and never where it cannot be read. 1 when
    // the file holds the changes (or there were none); 0 with the reason in the message,
    // the changes then kept for the next write.
    int CommitMaterialChanges(const MaterialChanges& changes, const MaterialQuestion& ask, std::string& message);

    // ---- undo and redo ----
    // Pushes an action and deletes everything that could have been redone.
    void PushUndo(std::unique_ptr<CUndoAction> action);
    // Deletes every action of both stacks; undone ones delete what they own.
    void ClearUndo();
    UndoStack& GetUndoStack() { return undoStack_; }
    UndoStack& GetRedoStack() { return redoStack_; }
    const UndoStack& GetUndoStack() const { return undoStack_; }
    const UndoStack& GetRedoStack() const { return redoStack_; }
    // The model half of the Undo and Redo commands: the last action of one stack goes onto
    // the other and is taken back or repeated. False when the stack was empty.
    bool UndoLastAction();
    bool RedoLastAction();

    // Empties the model: undo stacks, domain, entities and seed nodes. Materials, the current
    // material, paths, colours, coefficients and command state stay.
    void ClearModel();

    // ---- archive form: the entities alone ----
    // The entity count (32-bit), then each entity's archive form in array order.
    void Serialize(ArchiveWriter& archive) const;
    // Appends the archived entities (no undo actions). False, with the document unchanged,
    // when the archive is short or malformed.
    bool Serialize(ArchiveReader& archive);

    // ---- solver files ----
    // Writes base + ".tem" (the mesh) and base + ".in" (problem, material, conditions,
    // gravity), both or neither: where one of them may not be replaced (a file the user may
    // not write, a folder in its place) the other is not written either. 1 on success; 0
    // with the report's error set when there is no current mesh, the material is refused or
    // a file cannot be written. On failure the earlier files there are removed, so that none
    // is left to pass for this model's, except what a save never removes (a file the user
    // may not write, something other than a regular file), which stays and is named; the
    // error names every file removed. What the files leave out or replace is in the report's
    // warnings.
    int WriteSolverFiles(const std::string& base, WriteReport& report);

    // ---- project ----
    // Writes base + ".proj", then records the base path (only once that file was written),
    // then the solver files. 1 on success; 0 with the report's error set when a file could
    // not be written (the files before it stay). The solver files already beside the project stay as they are when they stand
    // for the model held (SolverFilesStandFor), mesh or none.
    int WriteProjectFiles(const std::string& base, WriteReport& report);
    // Whether base + ".tem" and base + ".in" were written for the model the document holds:
    // the model is unchanged since a project read whole from base + ".proj", or since a save
    // under that base wrote them (saves under other names that wrote none between do not
    // count), both files are there, and the analysis file carries the current material as
    // the library gives it now (whatever its line endings), or the library could not be read
    // and gives nothing to compare. The base is the same whatever spelling of its path names
    // it. Any other doubt is a no.
    bool SolverFilesStandFor(const std::string& base) const;
    // The project file's text; stamps every entity with its number in it.
    std::string ProjectText();
    // The Save project command once its dialog gave a path: the files under the base, the
    // path without ".proj" (a path without it is the base); once the project file is written
    // the title is its name and the project folder its folder (a project file that could not
    // be written changes neither, nor the base path). A failure is shown in a box captioned
    // "Error", and what the files leave out in one captioned "Warning".
    int SaveProject(const std::string& path, ProjectWindow& window);
    // Who asked about replacing the project file before a save: the save dialog itself, or
    // nobody although a dialog gave the name, or no dialog came (the project's own name, as
    // "Save changes?" saves it).
    enum class SaveAsked { kByDialog, kNotByDialog, kNoDialog };
    // The question to ask before a save under the chosen path (as SaveProject takes it)
    // replaces or removes a file of the project that this window did not read or write as it
    // is now; empty when nothing needs one. It names, once, every such file there: the
    // solver files that another project left there (any that this window has not read or
    // written since it last opened a project), those of this window's that another program
    // changed since this window read or wrote them, and the project file where it changed so
    // too, or where it is there and the dialog did not ask about it, or where no dialog came
    // and the file is not one of this window's. Then it names every file the save will
    // replace or remove once the answer is Yes, also this window's own (the project file
    // unless the dialog asked about it itself, and solver files written anew or removed
    // where it writes none); where none is, it is empty too.
    std::string SaveQuestion(const std::string& path, SaveAsked asked);
    // The Open project command: the dialog, then OpenProject.
    void OnOpenProject(ProjectWindow& window);
    // Replaces the model by the project file's, and the current material by the one the
    // project carries (a project of an older version keeps the document's). Only a regular
    // file is read. One that cannot be read, or is read and refused as malformed, changes
    // nothing (model, coefficients, material, undo history, title, project folder, base path,
    // modified state, library, solver files), with the reason shown. Once it is read, the
    // title, project folder and base path are its. 1 when the file was read.
    int OpenProject(const std::string& path, ProjectWindow& window);
    // One keyword section, its keyword already read: 0 read and applied, 1 not a keyword of
    // this program (its values skipped), 2 malformed.
    int ReadProjectKeyword(const std::string& keyword, TokenReader& in);
    // Whether a meshing coefficient lies above its floor both as it is and as the project
    // file writes it ("%24.12f"): a value above it only by digits the file drops would be
    // refused when the saved project is opened again.
    static bool CoefficientKept(double value, double floor);

    // ---- figure export ----
    // The xfig 3.2 text: the header, then what the answers ask for.
    std::string FigureText(const FigureContent& content) const;
    // Writes it; 0 when the file cannot be created.
    int ExportFig(const std::string& path, const FigureContent& content) const;
    // The same, with the reason in the message when the file cannot be written.
    int ExportFig(const std::string& path, const FigureContent& content, std::string& message) const;

    // ---- unsaved work ----
    // Whether the model changed since the project file was last written or read: entities,
    // boundaries, conditions, seeds, the material chosen or its values in the library (from
    // the material dialog), the coefficients or the mesh.
    // Nothing else sets it, so a document is never asked about work it does not hold.
    bool IsModified() const { return modified_; }
    // A change (true) of the model: unsaved work, and no solver files stand for it any longer.
    void SetModifiedFlag(bool modified = true);
    // The meshing coefficients; a change marks the model modified.
    void SetMeshCoefficients(double alpha, double beta);
    // The material the analysis file carries; a change marks the model modified.
    void SelectMaterial(const std::string& name);
    // What the analysis file would say of the current material: its block, or why it is
    // refused. The material dialog's edits of the library change the model where they
    // change this text (MaterialLibraryEdited).
    std::string CurrentMaterialText() const;
    // After the library was edited: marks the model modified when the current material no
    // longer reads as `before` (CurrentMaterialText before the edit).
    void MaterialLibraryEdited(const std::string& before);

    // A dialog that changes the model in place ("Edit entity", a condition's dialog) notes
    // the model as it opens and settles as it closes. Only a change of what a save writes
    // into the project file counts: closed with OK and no change, or with its change put
    // back (a condition taken off, then Cancel), it leaves the unsaved work and the solver
    // files that stand for the model as they were, whatever its steps did on the way.
    class InPlaceEdit {
    public:
        explicit InPlaceEdit(CBriselDoc& doc);
        // Marks the model changed where its project text differs from the one noted, else
        // puts back the unsaved-work flag and the solver files noted.
        void Settle();

    private:
        CBriselDoc& doc_;
        std::string projectText_;
        bool modified_;
        std::string solverFilesBase_;
    };

private:
    // What the drawn model is made of, with its undo history: set aside while a project is
    // read into the document's place, and put back when the file is refused. Released in the
    // document's own order, the actions first, so that each deletes only what it owns.
    struct HeldModel {
        HeldModel();
        ~HeldModel();
        HeldModel(const HeldModel&) = delete;
        HeldModel& operator=(const HeldModel&) = delete;

        std::vector<std::unique_ptr<CEntity>> entities;
        std::unique_ptr<CDomain> domain;
        CDomain::SeedArray sourceNodes;
        UndoStack undo;
        UndoStack redo;
        CEntity* picked = nullptr;
    };
    // Exchanges the document's model with the held one.
    void SwapModel(HeldModel& other);
    // The project file's text read into an empty model; false when the file is not correct.
    // The warnings of a file read in part go to `warnings` (text, caption); `whole` tells
    // whether the file was read to its end.
    bool ReadProjectText(std::string text, std::vector<std::pair<std::string, std::string>>& warnings, bool& whole);
    // The project file's entity list and old condition count; false when the file is not
    // correct. Sets oldFormat when only the entities can be read.
    bool ReadProjectEntities(TokenReader& in, bool& oldFormat);
    // The material block of the analysis file: the current material as the library holds
    // it, or the default one when none is chosen. Empty, with the report refused, when the
    // chosen material cannot be written as the solvers would accept it.
    std::string MaterialBlock(WriteReport& report) const;
    // The texts of the two solver files; false with the report's error set when refused.
    bool ComposeSolverFiles(std::string& mesh, std::string& analysis, WriteReport& report);
    // After solver files were refused: removes the two files (".tem", ".in") that were not
    // written now where a save may (regular files the user may write), and one written now
    // where the other could not go; names in the report's error every file removed and every
    // one left in place that the error does not name yet.
    void RemoveSolverFiles(const std::string (&files)[2], const bool (&written)[2], WriteReport& report);
    // Notes that base + ".tem" and base + ".in" stand for the model held, by the base's
    // absolute path against the folder current now, and what they hold.
    void KeepSolverFiles(const std::string& base, const FileDigest& mesh, const FileDigest& analysis);
    // Notes what the project's files under the base hold now (the project file as read or
    // written), as this window read or wrote them; on opening a project, in place of every
    // base noted before.
    void NoteProjectFiles(const std::string& base, const FileDigest& project, bool opened);
    // At a save into another folder than the library's: the library goes into the library
    // file beside the project, which keeps the materials it has (those of the same name
    // win, with a warning when their values differ), and the document holds the result.
    // False, doing nothing, where the library is the one of that folder already.
    bool CarryMaterialLibrary(WriteReport& report);
    // The library read again where it changed; RefreshMaterialLibrary without its judgement
    // of the model. `file` gets what the file holds when it could be read.
    int ReadMaterialLibraryAgain(std::string& message, std::vector<CMaterial>* file = nullptr);
    // At a save into the library's own folder: the analysis takes the current material as
    // the file holds it then, and so does the window's copy (with a warning where the window
    // showed other values, or the material the file no longer holds).
    void TakeSavedMaterial(WriteReport& report);
    // The library a save under the base reads (through CarryMaterialLibrary or
    // TakeSavedMaterial), as the file beside it holds it now, without taking it: the window's
    // copy with the current material as the save will take it, and whether the file could
    // not be read.
    void LibraryASaveReads(const std::string& base, std::vector<CMaterial>& materials, bool& unread) const;

    // Why the project reader refused a file whose format was sound: shown after the
    // refusal's message.
    std::string readFault_;
    // Where the project reader stopped and what it expected there; shown when it stopped on
    // something other than a file cut short at a section's end.
    std::string readWhere_;
    // Where the project reader stopped reading a file it still counts as read, leaving
    // sections of it unread; shown as a warning.
    std::string readPart_;

    ColorRef backgroundColor_ = 0xffffff;
    ColorRef lineColor_ = 255;
    ColorRef rubberBandColor_ = 255;
    std::unique_ptr<CDomain> domain_;
    CDomain::SeedArray sourceNodes_;
    UndoStack undoStack_;
    UndoStack redoStack_;
    std::vector<std::unique_ptr<CEntity>> entities_;
    CEntity previewEntity_;
    std::vector<CMaterial> materials_;
    std::string librarySource_;
    // The library file of librarySource_ is there but could not be read (no permission,
    // malformed, not a file): its materials are not known, so it is never written over, and
    // the analysis file of a model unchanged since it was written holds what it gave then.
    bool libraryUnread_ = false;
    // What the library file held when this window last read or wrote it.
    FileDigest libraryDigest_;
    // The changes of the material dialogs that the library file does not hold yet (its write
    // failed), each from the material the file held.
    MaterialChanges libraryChanges_;

    // Unsaved work.
    bool modified_ = false;
    // The absolute base path whose ".tem" and ".in" were written for the model held (read
    // whole from its project file, or saved with them since, and nothing changed); empty
    // when none are known to be.
    std::string solverFilesBase_;
    // What those two files held then: another program's write leaves them no longer this
    // model's.
    FileDigest solverFiles_[2];
    // What the project's three files held when this window last read or wrote them, for every
    // base it read or wrote since it last opened a project (absolute paths).
    struct FilesHeld {
        std::string base;
        FileDigest files[3];  // ".proj", ".tem", ".in"
    };
    std::vector<FilesHeld> filesHeld_;
    const FilesHeld* FilesHeldUnder(const std::string& base) const;
    // The solver files there that a save under the base would replace (written anew) or
    // remove (none written), as WriteProjectFiles goes with the model held now and the
    // library as the save will read it; appended in the order ".tem", ".in".
    void SolverFilesASaveChanges(const std::string& base, std::vector<std::string>& replaced,
                                 std::vector<std::string>& removed);
};

}  // namespace brisel::model
