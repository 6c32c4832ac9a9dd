// Work that the project file does not hold yet: the question asked before it would be lost,
// the offer before a solver reads the files last saved, and the save that answers both.
#pragma once

class BriselDocument;
class wxWindow;

// The texts of the two questions.
constexpr const char* kSaveChangesQuestion = "Save changes?";
constexpr const char* kSaveBeforeSolverQuestion =
    "The solver reads the project as it was last saved.\nSave changes first?";

// "Save changes?" while the document holds unsaved work. Yes saves (under the project's
// name, or one asked for when it has none), No discards. True when the caller may go on:
// nothing was unsaved, it was saved, or it is to be discarded; false on Cancel or when the
// project file was not written.
bool ConfirmUnsavedWork(BriselDocument& doc, wxWindow* parent);

// Before a solver starts on a document with unsaved work: Yes saves first, No starts on the
// files as they are. Go when the solver may start (on Yes only once every file of the
// project was written); SaveFailed when Yes did not write them all.
enum class SaveOffer { Go, Cancelled, SaveFailed };
SaveOffer OfferSaveBeforeSolver(BriselDocument& doc, wxWindow* parent);

// The "Save project" dialog, then the project files; true when all were written.
bool SaveProjectWithDialog(BriselDocument& doc, wxWindow* parent);
