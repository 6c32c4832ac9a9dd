// Writes the plate with a hole with many extra seed nodes, and times the modeller's open,
// discretisation and save of such a project at model level (no window). Not a test.
//
//   quarn_large_project_bench generate <plate.proj> <seeds> <out.proj> [compact]
//   quarn_large_project_bench time <project.proj> [node limit] [repeats]
//
// generate: opens the plate (the bundled example), adds <seeds> seed nodes on a jittered
// grid inside the plate, away from its edges and its hole, and writes the project as the
// document's writer writes it ("%24.12f", about 116 bytes a seed), with the material library
// beside the plate copied beside it; with "compact" each seed's section is one short line,
// the position in five significant digits and the weight and the radius in two (about 39
// bytes a seed), as a project written by hand or by another program may hold them. Every seed
// has the grid's spacing as its weight and its effect radius, so that the mesh has about one
// node a seed.
//
// time: the document's open of the file (OpenProject: read, check and build the model), its
// discretisation (DiscretizeDomain, the Discrete domain command) and its save (SaveProject
// into a folder "saved" beside the file: the project, mesh and analysis files), each on a
// fresh document, `repeats` times. A node limit other than 0 (the mesher's own) lets the
// mesher be measured beyond its own. Prints one line: the best wall-clock seconds of each
// step, the best processor seconds of each, and the counts.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/Domain.h"
#include "modeller/model/ProjectWindow.h"
#include "modeller/model/SourceNode.h"
#include "modeller/model/TextFormat.h"
#include "platform/OutputFile.h"

using namespace brisel::model;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Keeps what the document would show; answers no dialog.
class QuietWindow : public ProjectWindow {
public:
    bool ChooseProjectToOpen(const std::string&, std::string&) override { return false; }
    void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
    void SetDisplayTitle(const std::string&) override {}
    void ModelReplaced() override {}
    std::vector<std::string> messages;
};

void PrintMessages(const QuietWindow& window) {
    for (const std::string& text : window.messages) std::fprintf(stderr, "message: %s\n", text.c_str());
}

// A small generator of its own, so that the same arguments give the same file everywhere.
class Jitter {
public:
    // In [-0.5, 0.5).
    double Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0 - 0.5;
    }

private:
    std::uint64_t state_ = 0x9e3779b97f4a7c15ULL;
};

struct Seed {
    double x, y;
};

// Points of a jittered grid of spacing h inside the plate [0, 10] x [0, 10], at least h from
// its edges and 1 + 2 h from the centre of its hole (radius 1, at the origin).
std::vector<Seed> JitteredGrid(double h) {
    std::vector<Seed> seeds;
    Jitter jitter;
    const int steps = static_cast<int>(10.0 / h);
    for (int j = 0; j < steps; ++j)
        for (int i = 0; i < steps; ++i) {
            const double x = (i + 0.5) * h + 0.4 * h * jitter.Next();
            const double y = (j + 0.5) * h + 0.4 * h * jitter.Next();
            if (x < h || y < h || x > 10.0 - h || y > 10.0 - h) continue;
            if (std::hypot(x, y) < 1.0 + 2.0 * h) continue;
            seeds.push_back({x, y});
        }
    return seeds;
}

int Generate(const std::string& plate, long count, const std::string& out, bool compact) {
    if (count < 1) {
        std::fprintf(stderr, "the seed count must be 1 or more\n");
        return 2;
    }
    CBriselDoc doc;
    QuietWindow window;
    if (!doc.OpenProject(plate, window) || doc.GetEntityCount() == 0) {
        PrintMessages(window);
        std::fprintf(stderr, "cannot open %s\n", plate.c_str());
        return 1;
    }
    // The region the grid may fill is about 10 x 10 less the hole's ring: shrink the spacing
    // until the grid holds enough points, then take the wanted number evenly from it.
    double h = std::sqrt(92.0 / static_cast<double>(count));
    std::vector<Seed> grid = JitteredGrid(h);
    while (grid.size() < static_cast<std::size_t>(count)) {
        h *= 0.995 * std::sqrt(static_cast<double>(grid.size()) / static_cast<double>(count));
        grid = JitteredGrid(h);
    }
    std::string text;
    if (!compact) {
        for (long k = 0; k < count; ++k) {
            const Seed& s = grid[static_cast<std::size_t>(k * static_cast<long>(grid.size()) / count)];
            doc.AddSourceNode(std::make_unique<CSourceNode>(s.x, s.y, h, h));
        }
        text = doc.ProjectText();
    } else {
        // The writer's text without seeds, with the seeds' short lines in their place (before
        // the default weights, the last section).
        text = doc.ProjectText();
        const std::size_t at = text.rfind("EntityDefaultWeight");
        std::string seeds;
        for (long k = 0; k < count; ++k) {
            const Seed& s = grid[static_cast<std::size_t>(k * static_cast<long>(grid.size()) / count)];
            AppendFormat(seeds, "SourceNode 4 %.5g %.5g %.2g %.2g\n", s.x, s.y, h, h);
        }
        text.insert(at, seeds);
    }
    if (!quarn::platform::WriteWholeFile(out, text)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    // The material the plate names comes from the library beside it.
    const std::filesystem::path library = std::filesystem::path(plate).parent_path() / "material.mat";
    const std::filesystem::path copy = std::filesystem::path(out).parent_path() / "material.mat";
    std::error_code error;
    if (std::filesystem::exists(library) && !std::filesystem::equivalent(library, copy, error))
        std::filesystem::copy_file(library, copy, std::filesystem::copy_options::overwrite_existing);
    std::printf("%ld seeds, spacing %.6g, %zu bytes\n", count, h, text.size());
    return 0;
}

// Seconds of wall clock and of processor time of this process since a start.
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    std::clock_t processor = std::clock();
    double Wall() const { return Seconds(wall); }
    double Processor() const { return static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC; }
};

struct Step {
    double wall = 0.0, processor = 0.0;
    void Keep(const Stopwatch& watch, bool first) {
        const double w = watch.Wall(), p = watch.Processor();
        if (first || w < wall) wall = w;
        if (first || p < processor) processor = p;
    }
};

int Time(const std::string& path, std::size_t nodeLimit, int repeats) {
    Step open, discretise, save;
    std::size_t seeds = 0, nodes = 0;
    int cells = 0, meshed = 0, written = 0;
    std::uintmax_t bytes = 0;
    for (int run = 0; run < repeats; ++run) {
        const bool first = run == 0;
        CBriselDoc doc;
        QuietWindow window;
        Stopwatch watch;
        const int opened = doc.OpenProject(path, window);
        open.Keep(watch, first);
        if (!opened) {
            PrintMessages(window);
            return 1;
        }
        seeds = doc.GetSourceNodes().size();

        doc.GetDomain().SetNodeLimit(nodeLimit);
        watch = Stopwatch();
        meshed = doc.DiscretizeDomain();
        discretise.Keep(watch, first);
        const CDomain& domain = doc.GetDomain();
        nodes = domain.GetNodes().size();
        cells = domain.GetCellCount();
        if (!meshed && first) std::fprintf(stderr, "not meshed: %s\n", domain.GetMessage().c_str());

        // Into a folder of its own beside the file, so that the file itself is not replaced.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path() / "saved";
        std::filesystem::create_directories(folder);
        const std::string saved = (folder / std::filesystem::path(path).filename()).string();
        watch = Stopwatch();
        written = doc.SaveProject(saved, window);
        save.Keep(watch, first);
        if (!written && first) PrintMessages(window);
        bytes = 0;
        for (const char* ending : {".proj", ".tem", ".in"}) {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(doc.m_strBasePath + ending, error);
            if (!error) bytes += size;
        }
    }
    std::printf("seeds %zu open %.3f discretise %.3f save %.3f processor %.3f %.3f %.3f meshed %d nodes %zu cells %d "
                "saved %d bytes %ju\n",
                seeds, open.wall, discretise.wall, save.wall, open.processor, discretise.processor, save.processor,
                meshed, nodes, cells, written, bytes);
    return written && meshed ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 4 && args[0] == "generate")
        return Generate(args[1], std::atol(args[2].c_str()), args[3], args.size() > 4 && args[4] == "compact");
    if (args.size() >= 2 && args[0] == "time") {
        const std::size_t limit = args.size() > 2 ? std::strtoul(args[2].c_str(), nullptr, 10) : 0;
        const int repeats = args.size() > 3 ? std::atoi(args[3].c_str()) : 1;
        return Time(args[1], limit > 0 ? limit : CDomain::kMaxMeshNodes, repeats > 0 ? repeats : 1);
    }
    std::fprintf(stderr,
                 "usage: quarn_large_project_bench generate <plate.proj> <seeds> <out.proj> [compact]\n"
                 "       quarn_large_project_bench time <project.proj> [node limit] [repeats]\n");
    return 2;
}
