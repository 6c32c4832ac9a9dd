// Writes result files for the viewer:
//   quarn_make_results steps <M> <base> [--one-point | --plastic-zone]
//       base.out: refinement steps on the plate meshes of 45, 153 and 561 nodes, M load
//       increments on the last, g = 3 c (--one-point: the single default point;
//       --plastic-zone: points yielded only near the hole, the zone growing with the
//       increments); base.msg:
//       the text file of the step the viewer opens on (the last increment, else the last step)
//   quarn_make_results equal-counts <M> <base>   steps 2 and 3 with equal counts
//   quarn_make_results large <base>              one step of 40,186 nodes
//   quarn_make_results sparse <bytes> <path>     a sparse file of about that size
//   quarn_make_results variant <name> <path>     a malformed file (names: --list)
// Every node of refinement step k (0-based) has ux = -(k + 1), of increment k ux = k + 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/generators/ResultFileGenerator.h"

namespace {

bool WriteText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

bool WriteSet(const quarn_gen::ResultSet& r, const std::string& base) {
    const int increment = static_cast<int>(r.increments.size()) - 1;
    const int step = static_cast<int>(r.steps.size()) - 1;
    return quarn_gen::WriteResultFile(r, base + ".out") &&
           WriteText(base + ".msg", quarn_gen::MessageText(r, step, increment));
}

bool Count(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 100000) return false;
    value = static_cast<int>(v);
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: quarn_make_results steps <increments> <base> [--one-point | --plastic-zone]"
                 " | equal-counts <increments> <base> | large <base> | sparse <bytes> <path>"
                 " | variant <name> <path> | --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    int m = 0;
    bool ok = false;
    if (kind == "--list" && argc == 2) {
        for (const std::string& n : quarn_gen::OutVariantNames()) std::printf("%s\n", n.c_str());
        for (const std::string& n : quarn_gen::MsgVariantNames()) std::printf("%s\n", n.c_str());
        return 0;
    } else if (kind == "steps" && (argc == 4 || (argc == 5 && (std::strcmp(argv[4], "--one-point") == 0 ||
                                                                std::strcmp(argv[4], "--plastic-zone") == 0))) &&
               Count(argv[2], m)) {
        auto points = quarn_gen::PointLayout::kThreePerCell;
        if (argc == 5)
            points = std::strcmp(argv[4], "--one-point") == 0 ? quarn_gen::PointLayout::kDefaultPoint
                                                               : quarn_gen::PointLayout::kPlasticNearHole;
        ok = WriteSet(quarn_gen::PlateSteps(m, points), argv[3]);
    } else if (kind == "equal-counts" && argc == 4 && Count(argv[2], m)) {
        ok = WriteSet(quarn_gen::EqualCountSteps(m), argv[3]);
    } else if (kind == "large" && argc == 3) {
        ok = WriteSet(quarn_gen::LargePlate(), argv[2]);
    } else if (kind == "sparse" && argc == 4) {
        char* end = nullptr;
        const unsigned long long bytes = std::strtoull(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0') return Usage();
        ok = quarn_gen::WriteSparseResultFile(argv[3], bytes);
    } else if (kind == "variant" && argc == 4) {
        const std::string name = argv[2];
        std::string bytes;
        if (name == "msg-run-together") {
            const quarn_gen::PlaneMesh mesh = quarn_gen::RunTogetherMesh();
            bytes = quarn_gen::MsgVariant(mesh, quarn_gen::MakeResultSet({mesh}, 0, quarn_gen::PointLayout::kDefaultPoint).steps[0].nodes, name);
        } else if (name.compare(0, 4, "msg-") == 0) {
            const quarn_gen::ResultSet r = quarn_gen::PlateSteps(0);
            bytes = quarn_gen::MsgVariant(r.steps[0].mesh, r.steps[0].nodes, name);
        } else {
            bytes = quarn_gen::OutVariant(quarn_gen::PlateSteps(4), name);
        }
        if (bytes.empty()) return Usage();
        ok = WriteText(argv[3], bytes);
    } else {
        return Usage();
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", argv[argc == 5 ? 3 : argc - 1]);
        return 1;
    }
    return 0;
}
