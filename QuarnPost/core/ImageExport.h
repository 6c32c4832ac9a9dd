// The result view's picture leaving the program: copied to the clipboard, saved as a bitmap
// file (or, by its name, as a JPEG the window layer encodes) and printed on one page.
//
// Copy and save take the frame the view draws for its client area. A file is written
// completely or not at all: the bytes go to a file of their own beside the target, which then
// replaces the target. Printing draws the raster part (background, contour fill, zones) into
// a bitmap of the client size stretched onto the page, and the lines, symbols and labels
// directly at the printer's resolution with the view's settings scaled for the page; every
// scaled setting gets its value back afterwards.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/Dib.h"
#include "platform/SaveName.h"

namespace quarn::post {

class CQuarnPostView;
class ViewHost;

// What the save-file dialog of Save Image As is opened with.
struct SaveImageDialog {
    std::string folder;
    std::string fileName;
    std::string defaultExtension;
    std::string filter;
};

// The answer of the save-file dialog: the path and the position of the filter the user left
// chosen (from 0; -1 when it is not known).
using SaveImageChoice = quarn::platform::SaveAnswer;

// What the export commands ask of the window around them. The wx view gives its own; tests
// record the calls and script the answers.
class ImageExportHost {
public:
    virtual ~ImageExportHost() = default;
    // A message box with only an OK button under the title.
    virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
    // The save-file dialog: the chosen path and filter, or none when it was cancelled.
    virtual std::optional<SaveImageChoice> AskSaveImagePath(const SaveImageDialog& dialog) = 0;
    // The question before a save replaces a file, under the title, with No as its default:
    // true for Yes.
    virtual bool AskReplace(const std::string& text, const std::string& title) = 0;
    // The frame encoded as the bytes of a JPEG file; none when it cannot be encoded.
    virtual std::optional<std::vector<std::uint8_t>> EncodeJpeg(const CDib& frame) = 0;
    // The frame onto the clipboard as a bitmap.
    virtual void PutOnClipboard(const CDib& frame) = 0;
    // The view repaints at once (the area a dialog covered).
    virtual void UpdateWindow() = 0;
    // The picture the window shows now, marks drawn over the frame included; none when the
    // window shows no frame of the view's present state, and a new one is drawn.
    virtual const CDib* ShownFrame() { return nullptr; }
};

// What a recording host's save dialog answers: `first` until a question before a file is
// replaced was answered No (`declined`, which this resets), then the next of `again` (Cancel
// once none is left).
std::optional<std::string> ScriptedSaveAnswer(const std::optional<std::string>& first,
                                              std::deque<std::optional<std::string>>& again, bool& declined);

// Keeps every call; answers the dialog and encodes as told.
class RecordingImageExportHost : public ImageExportHost {
public:
    struct Message {
        std::string text;
        std::string title;
    };
    void ShowMessage(const std::string& text, const std::string& title) override {
        messages.push_back(Message{text, title});
    }
    std::optional<SaveImageChoice> AskSaveImagePath(const SaveImageDialog& dialog) override {
        dialogs.push_back(dialog);
        const std::optional<std::string> path = ScriptedSaveAnswer(chosenPath, againPaths, declined_);
        if (!path) return std::nullopt;
        return SaveImageChoice{*path, chosenFilter};
    }
    bool AskReplace(const std::string& text, const std::string& title) override {
        questions.push_back(Message{text, title});
        declined_ = !yes;
        return yes;
    }
    std::optional<std::vector<std::uint8_t>> EncodeJpeg(const CDib& frame) override {
        encoded.push_back(frame.GetSize());
        return jpegBytes;
    }
    void PutOnClipboard(const CDib& frame) override { clipboard.push_back(frame.GetSize()); }
    void UpdateWindow() override { ++windowUpdates; }

    std::vector<Message> messages;
    std::vector<SaveImageDialog> dialogs;
    std::optional<std::string> chosenPath;
    // The answers of the dialog when it comes again after a No (Cancel once none is left).
    std::deque<std::optional<std::string>> againPaths;
    int chosenFilter = -1;
    std::vector<Message> questions;
    bool yes = false;  // the answer to every question
    std::vector<std::pair<int, int>> encoded;  // sizes of the frames handed to the encoder
    std::optional<std::vector<std::uint8_t>> jpegBytes;
    std::vector<std::pair<int, int>> clipboard;  // sizes of the frames put on the clipboard
    int windowUpdates = 0;

private:
    bool declined_ = false;  // the last question was answered No
};

// Pixels per inch of the screen and the printer, and the page's drawing rectangle in printer
// pixels.
struct PrintDevice {
    int pageWidth = 0;
    int pageHeight = 0;
    int printerDpiX = 0;
    int printerDpiY = 0;
    int screenDpiX = 96;
    int screenDpiY = 96;
};

// Where the picture lands on the page and by how much the view's settings grow.
struct PrintGeometry {
    bool printable = false;     // false: nothing is printed
    double factor = 0.0;        // printer pixels per screen pixel
    double pointPixels = 0.0;   // printer pixels per point
    int width = 0;              // the picture on the page, printer pixels
    int height = 0;
    PixelPoint windowOrigin;    // the picture's point at the page's top left corner
    Rect scaledClient;          // the client rectangle at the page's scale
};

// The pages the view prints: one.
struct PrintPages {
    int minPage = 1;
    int maxPage = 1;
};

constexpr const char* kSaveImageTitle = "Save Image";
constexpr const char* kSaveImageFailure = "Can not save to file %s.\n";
// The failure message of a save: kSaveImageFailure with the file, and what the system said
// after it where it said something: "Can not save to file a.bmp (Is a directory).\n".
std::string SaveFailureText(const std::string& path, const std::string& reason);
constexpr const char* kSaveImageFilter =
    "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg|All Files (*.*)|*.*||";
// The filter of a save of bitmaps only.
constexpr const char* kSaveBitmapFilter = "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||";
// The position of the JPEG filter in it.
constexpr int kJpegFilter = 1;
constexpr std::uint32_t kBitFields = 3;

// True for a name ending in ".jpg" or ".jpeg" in any case: such a file gets JPEG content.
bool IsJpegName(const std::string& path);

// The file a save of the viewer writes for an answer of its dialog: the rule of every save
// (quarn::platform::SavedFileName) with the dialog's filter and ending, a JPEG's ".jpeg" kept
// beside its ".jpg", in any case.
std::string SavedFileName(const SaveImageDialog& dialog, const SaveImageChoice& answer);

// The name a picture chosen as `chosen` is written under, so that its ending says what its
// bytes are: a name ending in ".bmp", or with `jpegOffered` in ".jpg" or ".jpeg" (any case),
// stays as it is; any other gets the ending of the filter chosen in the dialog added:
// ".jpg" for the JPEG filter (when offered), ".bmp" for the others and when none is known.
std::string PictureFileName(const std::string& chosen, int filterIndex, bool jpegOffered = true);

// The file a save of the viewer writes, asked for until one is taken: `ask` shows `dialog`
// (none: cancelled); where the answer's file (SavedFileName) replaces one the dialog did not
// ask about, `replace` is asked "<file> already exists.\nDo you want to replace it?", and No
// shows the dialog again. None once the dialog is cancelled.
std::optional<std::string> AskSaveFile(const SaveImageDialog& dialog,
                                       const std::function<std::optional<SaveImageChoice>()>& ask,
                                       const std::function<bool(const std::string& question)>& replace);

// The packed bitmap of a 32-bit frame: its 40-byte information header, no colour table, then
// its pixel rows bottom-up. None for a compression other than uncompressed rows, a bitmap
// without 32-bit pixels, or one whose file would not fit the header's 32-bit sizes.
std::optional<std::vector<std::uint8_t>> BitmapToDib(const CDib& bitmap, std::uint32_t compression = CDib::kRgb);

// The writers below give false, and change no file, when the file was not written
// completely; what the system said then goes to `reason` where one is given
// (quarn::platform::OutputCheck::Reason).

// The bitmap file: the 14-byte file header, then the packed bitmap. False also when there is
// no block.
bool WriteBitmapFile(const std::string& path, const std::vector<std::uint8_t>* block, std::string* reason = nullptr);

// The bytes as the whole content of the file at path (platform/OutputFile.h).
bool WriteFileCompletely(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         std::string* reason = nullptr);

// A 32-bit frame as a bitmap file, its file-size field holding the file's size: the one
// writer of every picture the viewer and QuarnPostInfo leave. False also when the frame has
// no pixels.
bool WriteFrameBitmapFile(const std::string& path, const CDib& frame, std::string* reason = nullptr);

// The print geometry of a client rectangle on a page: the factor from screen to printer,
// shrunk so that the picture fits the page with its proportions, and the picture centred.
// Not printable when the client area, the page or a resolution is empty.
PrintGeometry ComputePrintGeometry(const Rect& client, const PrintDevice& device, int mapMode = 1);

// The export and print commands of one view.
class ImageExport {
public:
    ImageExport(CQuarnPostView& view, const ViewHost& viewHost, ImageExportHost& host);

    void OnCopyImage();
    // Save Image As: the dialog, its answer saved as SaveImageAs saves it, except that No to
    // the question shows the dialog again.
    bool OnSaveImageAs();
    // The answer of the dialog: none (cancelled) saves nothing; a path, given the ending of
    // its type when it has another one (PictureFileName), becomes the image name and is
    // saved. A name so changed that is taken asks before it is replaced; No saves nothing.
    // True when the file was written.
    bool SaveImageAs(const std::optional<std::string>& chosen, int filterIndex = -1);
    // Writes the image name again once one was chosen, else asks for one.
    bool OnSaveImage();
    SaveImageDialog SaveDialog() const;
    // The frame into the file: JPEG by its name, else the bitmap file. True only when the
    // file was written completely; else what the system said goes to `reason`, where given.
    bool SaveBitmap(const std::string& path, std::string* reason = nullptr);

    PrintPages OnPreparePrinting() const { return PrintPages{}; }
    void OnBeginPrinting() {}
    // The page on the canvas, whose (0, 0) is the drawing rectangle's top left corner.
    void OnPrint(Canvas& page, const PrintDevice& device);
    void OnEndPrinting() {}

private:
    // The picture under the name `ask` gives (PictureFileName), asked for again after No to
    // the question before a name given an ending replaces a file (quarn::platform::AskSaveName).
    bool SaveAnswered(const std::function<std::optional<SaveImageChoice>()>& ask);
    // SaveBitmap, and the failure message when it gives false.
    bool SaveWithMessage(const std::string& path);

    CQuarnPostView& view_;
    const ViewHost& viewHost_;
    ImageExportHost& host_;
};

}  // namespace quarn::post
