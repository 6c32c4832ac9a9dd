// QuarnPostInfo FILE [--step CODE]: opens a result file as the viewer does, loads the step
// asked for (-k refinement step k, +k load increment k, both from 0) and prints one
// "key value" line each: the kind, the step counts of the file, the loaded step's counts,
// the box of its nodes and the range of every node quantity.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QuarnPost/core/QuarnPostDoc.h"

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
    bool AskYesNo(const std::string&) override { return false; }
    void EnableMainMenu() override {}
};

int Usage() {
    std::fputs("Usage: QuarnPostInfo FILE [--step CODE]\n"
               "  CODE: -k for refinement step k, +k for load increment k (k from 0)\n",
               stderr);
    return 2;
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

}  // namespace

int main(int argc, char** argv) {
    bool haveStep = false, increment = false;
    int k = 0;
    if (argc == 4 && std::strcmp(argv[2], "--step") == 0) {
        if (!ParseStep(argv[3], increment, k)) return Usage();
        haveStep = true;
    } else if (argc != 2) {
        return Usage();
    }
    const std::string path = argv[1];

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
