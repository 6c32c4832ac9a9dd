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
// project was written); SaveFailed when Yes did not write them all; Cancelled on Cancel, and
// where the user declined the save's own dialog or question, which is no failure to report.
enum class SaveOffer { Go, Cancelled, SaveFailed };
SaveOffer OfferSaveBeforeSolver(BriselDocument& doc, wxWindow* parent);

// How a save that may ask ended: every file written, nothing written because the user
// cancelled its dialog or answered No to its question, or a write that failed.
enum class SaveResult { Saved, Declined, Failed };

// The "Save project" dialog, then the project files.
SaveResult SaveProjectWithDialog(BriselDocument& doc, wxWindow* parent);
