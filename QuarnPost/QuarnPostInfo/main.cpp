// QuarnPostInfo FILE [--step CODE]: opens a result file as the viewer does, loads the step
// asked for (-k refinement step k, +k load increment k, both from 0) and prints one
// "key value" line each: the kind, the step counts of the file, the loaded step's counts,
// the box of its nodes and the range of every node quantity.
// With --render OUT.bmp it prints nothing and instead draws the step as the viewer's main
// view does after an open, into a 32-bit bitmap file of the size asked.
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/ImageExport.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/ViewHost.h"

namespace {

using namespace quarn::post;

// The document's messages go to standard error; no question is ever asked of a fresh
// document, and there is no menu.
class ConsoleHost : public DocumentHost {
public:
    void ShowMessage(const std::string& text) override {
        std::fputs(text.c_str(), stderr);
        if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
    }
    // There is no status bar: the reason is a message.
    void ShowStatus(const std::string& text) override {
        if (!text.empty()) ShowMessage(text);
    }
    bool AskYesNo(const std::string&) override { return false; }
    void EnableMainMenu() override {}
};

// A window of a fixed size that nothing else paints.
class RenderHost : public ViewHost {
public:
    explicit RenderHost(Rect client) : client_(client) {}
    Rect ClientRect() const override { return client_; }
    void RepaintNow() override {}
    void InvalidateCurveView() override {}

private:
    Rect client_;
};

int Usage() {
    std::fputs("Usage: QuarnPostInfo FILE [--step CODE]\n"
               "       QuarnPostInfo FILE --render OUT.bmp [--size WxH] [--field CODE] [--style S] [--vectors K]\n"
               "                     [--cells] [--nodes] [--zones BITS] [--config C] [--step CODE]\n"
               "  CODE: -k for refinement step k, +k for load increment k (k from 0)\n"
               "  WxH: picture size in pixels, each 1 to 16384 (default 800x600)\n"
               "  --field: contoured quantity, 0 none, 16-21 strains, 32-37 stresses\n"
               "  S: 0 contour lines, 1 leaped colour, 2 smooth colour\n"
               "  K: vector arrows, 1 displacement, 2 velocity, 3 acceleration\n"
               "  BITS: zones, 0x1 elastic, 0x10 plastic, 0x100 failure (hexadecimal with 0x, or decimal)\n"
               "  C: 0 initial, 1 deformed configuration\n",
               stderr);
    return 2;
}

// A whole decimal integer (or, with hex, one written 0x... in hexadecimal) in [low, high].
bool ParseInt(const char* text, long low, long high, int& out, bool hex = false) {
    int base = 10;
    if (hex && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    if (!((text[0] >= '0' && text[0] <= '9') || (base == 16 && std::isxdigit(static_cast<unsigned char>(text[0])))))
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, base);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

// "WxH" with both in 1..16384.
bool ParseSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (x == nullptr) return false;
    const std::string w(text, x);
    return ParseInt(w.c_str(), 1, 16384, width) && ParseInt(x + 1, 1, 16384, height);
}

bool IsFieldCode(int code) { return (code >= 16 && code <= 21) || (code >= 32 && code <= 37); }

struct RenderOptions {
    std::string output;
    int width = 800, height = 600;
    int field = 0;
    int style = -1;  // the ruler's own
    int vectors = 0;
    bool cells = false, nodes = false;
    int zones = 0;
    int configuration = 0;
};

// The view's first update on a window of the size asked, the options, one frame, the file.
int Render(CQuarnPostDoc& doc, const RenderOptions& o) {
    RenderHost host(Rect{0, 0, o.width, o.height});
    CQuarnPostView view(doc, host);
    view.OnInitialUpdate();
    if (o.field != 0) {
        view.ContourQuantity = o.field;
        view.Ruler.SetValueRange(doc.MinValue[static_cast<std::size_t>(o.field)],
                                 doc.MaxValue[static_cast<std::size_t>(o.field)]);
        view.ShowRuler = 1;
    }
    if (o.style >= 0) {
        int autoScale = 0, style = 0, mode = 0, major = 0, minor = 0;
        double low = 0, high = 0;
        view.Ruler.GetScale(autoScale, style, mode, major, minor, low, high);
        view.Ruler.SetScale(autoScale, o.style, mode, major, minor, low, high);
    }
    if (o.vectors != 0) {
        view.VectorKind = o.vectors;
        view.Arrows.SetReferenceValue(doc.MaxValue[static_cast<std::size_t>(o.vectors)]);
        view.ShowVectorScale = 1;
    }
    view.ShowCells = o.cells ? 1 : 0;
    view.ShowNodes = o.nodes ? 1 : 0;
    view.ZoneFlags = o.zones;
    view.Configuration = o.configuration;
    view.UpdateNodePositions();

    const std::unique_ptr<CDib> frame = view.RenderFrame();
    if (!frame) {
        std::fprintf(stderr, "No memory for a picture of %dx%d pixels.\n", o.width, o.height);
        return 1;
    }
    // The writer of Save Image, so that both files carry their true size.
    std::string reason;
    if (!WriteFrameBitmapFile(o.output, *frame, &reason)) {
        std::fprintf(stderr, "Can't write %s (%s).\n", o.output.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}

// "-k" or "+k" with k a non-negative decimal integer.
bool ParseStep(const char* text, bool& increment, int& k) {
    if ((text[0] != '-' && text[0] != '+') || text[1] < '0' || text[1] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text + 1, &end, 10);
    if (errno != 0 || *end != '\0' || value > INT_MAX) return false;
    increment = text[0] == '+';
    k = static_cast<int>(value);
    return true;
}

// Opens the file, loads the step asked for and prints or renders it; the exit status.
int Report(const std::string& path, bool haveStep, bool increment, int k, bool render, const RenderOptions& options) {
    ConsoleHost host;
    CQuarnPostDoc doc(host);
    doc.OnNewDocument();
    if (!doc.OnOpenDocument(path)) return 1;
    if (haveStep) {
        if (doc.IsTextDocument()) {
            std::fprintf(stderr, "%s is a text result file without stored steps.\n", path.c_str());
            return 1;
        }
        const int count = increment ? doc.IncrementStepCount : doc.RefinementStepCount;
        if (k >= count) {
            std::fprintf(stderr, "%s holds %d %s.\n", path.c_str(), count,
                         increment ? "load increments" : "refinement steps");
            return 1;
        }
        if (!(increment ? doc.LoadIncrementStep(k) : doc.LoadRefinementStep(k))) return 1;
    }
    if (render) return Render(doc, options);

    std::printf("kind %s\n", doc.IsTextDocument() ? "text" : "binary");
    std::printf("refinement-steps %d\n", doc.RefinementStepCount);
    std::printf("increment-steps %d\n", doc.IncrementStepCount);
    std::printf("nodes %d\n", doc.NodeCount);
    std::printf("cells %d\n", doc.CellCount);
    std::printf("segments %d\n", doc.SegmentCount);
    std::printf("points %d\n", doc.GaussPointCount);
    std::printf("loops %d\n", doc.LoopCount);
    std::printf("xmin %.17g\nxmax %.17g\nymin %.17g\nymax %.17g\n", doc.XMin, doc.XMax, doc.YMin, doc.YMax);
    for (int code : NodeQuantityCodes()) {
        const std::size_t q = static_cast<std::size_t>(code);
        std::printf("quantity %d %.17g %.17g %s\n", code, doc.MinValue[q], doc.MaxValue[q], QuantityName(code));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A picture beyond the file-size limit is then a write that fails, reported as such.
    std::signal(SIGXFSZ, SIG_IGN);
    bool haveStep = false, increment = false, render = false, renderOption = false;
    int k = 0;
    RenderOptions options;
    if (argc < 2) return Usage();
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        const bool flag = option == "--cells" || option == "--nodes";
        if (!flag && i + 1 >= argc) return Usage();
        const char* value = flag ? "" : argv[i + 1];
        if (option == "--step") {
            if (haveStep || !ParseStep(value, increment, k)) return Usage();
            haveStep = true;
        } else if (option == "--render") {
            if (render || value[0] == '\0') return Usage();
            options.output = value;
            render = true;
        } else if (option == "--cells") {
            options.cells = true;
        } else if (option == "--nodes") {
            options.nodes = true;
        } else {
            bool ok = false;
            if (option == "--size") ok = ParseSize(value, options.width, options.height);
            else if (option == "--field")
                ok = ParseInt(value, 0, 63, options.field) && (options.field == 0 || IsFieldCode(options.field));
            else if (option == "--style") ok = ParseInt(value, 0, 2, options.style);
            else if (option == "--vectors") ok = ParseInt(value, 0, 3, options.vectors);
            else if (option == "--zones")
                ok = ParseInt(value, 0, 0x111, options.zones, true) && (options.zones & ~0x111) == 0;
            else if (option == "--config") ok = ParseInt(value, 0, 1, options.configuration);
            if (!ok) return Usage();
        }
        renderOption = renderOption || (option != "--step" && option != "--render");
        if (!flag) ++i;
    }
    if (renderOption && !render) return Usage();
    const std::string path = argv[1];
    try {
        return Report(path, haveStep, increment, k, render, options);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "There is not enough memory to open %s.\n", path.c_str());
        return 1;
    }
}

