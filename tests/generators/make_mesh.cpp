// Writes the mesh and analysis files of the generated problems:
//   quarn_make_mesh cantilever <ny> <base> [--jitter J] [--nodal-forces]
//       4 ny x ny squares; --jitter moves the interior nodes by up to J (0 to 0.3) of the
//       spacing, --nodal-forces gives the end shear as exactly integrated point loads
//   quarn_make_mesh perturbed-cantilever <ny> <jitter> <base>   (interior nodes moved)
//   quarn_make_mesh plate <nq> <nr> <base>
//   quarn_make_mesh plastic-cantilever <ny> <load factor of the limit load> <base>
//   quarn_make_mesh plastic-disk <nr> <nq> <pressure> <base>
//   quarn_make_mesh plastic-plate <nq> <nr> <tension> <base>   (2 nq x nr cells of the
//       quarter plate 18 x 10 with a hole of radius 5)
//   quarn_make_mesh strip <nx> <base>     (nx x 8 squares, depth 12, held along the bottom,
//       pressed along the top)
//   quarn_make_mesh slender-bar <aspect> <degrees> <base> [--jitter J] [--seed S] [--grade G] [--cells NXxNY]
//       (the constant-strain patch of 8 x 4 cells, or NX x NY; interior nodes moved by up to J
//       of the spacing; each row G times as high as the one below)
//   quarn_make_mesh cracked-square <n> <base>   (n x n squares, n even, an edge crack to the
//       centre)
//   quarn_make_mesh inclined-crack <n> <base> [--pulled]   (n x n cells of the square [0, 2]^2,
//       n a power of two, an edge crack of slope 1:2 from (0, 0.5) to (1, 1), pressed on both
//       faces or pulled along the top)
//   quarn_make_mesh hole-crack <n> <base> [--pulled]   (n x n squares, n a multiple of 8, a
//       square hole with a crack from its right edge, pressed on the upper face or pulled)
//   quarn_make_mesh crack <shape> <n> <degrees> <base> [--pulled] [--refine FACE:ROUNDS[:PART]]
//       [--fan FACE:PIECES[:PART]]   (n x n cells of the square [0, 2]^2, n a multiple of 8, a
//       crack of the shape edge, centre, kinked, square-hole or round-hole at the angle, pressed
//       on both faces or pulled along the top; the face upper or lower refined round its nodes
//       by `refine` ROUNDS times, or its segments cut into PIECES with fans of slender cells
//       beside them; PART mouth or tip: the half of the face nearer the mouth or the tip)
//   quarn_make_mesh slit-plate <cells per unit> <base>   (the 4 x 2 plate with an interior
//       slit of length 2)
//   quarn_make_mesh touching-hole <base> [--hole-first]   (the plate 6 x 5 whose hole touches
//       its edge x = 0 at one node: two loops share the node; the hole's loop listed first)
//   quarn_make_mesh l-plate-touching-hole <base>   (an L-shaped plate whose square hole
//       touches its re-entrant corner at one node)
//   quarn_make_mesh three-triangular-holes <base>   (a plate of a regular grid with three
//       triangular holes meeting at one node)
//   quarn_make_mesh refined <name> <base>   (a model split by the refiner's library: the
//       uniform-stress square split k times round its centre, spot-patch-<k>, or an edge
//       crack along y = 1, at 30 degrees or inside the plate, crack-, crack30- or centre-,
//       one face split k times, upper-split-<k>- or lower-split-<k>-, then pressure or pull;
//       see tests/generators/RefinedMeshes.h)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/generators/MeshGenerator.h"
#include "tests/generators/RefinedMeshes.h"

namespace {

// The options after `cantilever <ny> <base>`; false for anything it does not know.
bool CantileverOptions(int argc, char** argv, double& jitter, quarn_gen::EndShear& shear) {
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--nodal-forces") {
            shear = quarn_gen::EndShear::kNodalForces;
        } else if (option == "--jitter" && i + 1 < argc) {
            char* end = nullptr;
            jitter = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !(jitter >= 0.0 && jitter <= 0.3)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The options after `slender-bar <aspect> <degrees> <base>`; false for anything it does not
// know.
bool SlenderBarOptions(int argc, char** argv, double& jitter, unsigned& seed, double& grade, int& nx, int& ny) {
    for (int i = 5; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return false;
        if (option == "--cells") {
            char tail = '\0';
            if (std::sscanf(argv[i + 1], "%dx%d%c", &nx, &ny, &tail) != 2 || nx < 1 || ny < 1) return false;
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod(argv[i + 1], &end);
        if (end == argv[i + 1] || *end != '\0') return false;
        if (option == "--jitter" && value >= 0.0 && value <= 0.3) {
            jitter = value;
        } else if (option == "--seed" && value >= 0.0 && value == std::floor(value) && value < 4294967296.0) {
            seed = static_cast<unsigned>(value);
        } else if (option == "--grade" && value > 0.0) {
            grade = value;
        } else {
            return false;
        }
    }
    return true;
}

// The options after `crack <shape> <n> <degrees> <base>`; false for anything it does not know.
bool CrackOptions(int argc, char** argv, quarn_gen::CrackModel& m) {
    using Shape = quarn_gen::CrackModel::Shape;
    const std::string shape = argv[2];
    if (shape == "edge")
        m.shape = Shape::kEdge;
    else if (shape == "centre")
        m.shape = Shape::kCentre;
    else if (shape == "kinked")
        m.shape = Shape::kKinked;
    else if (shape == "square-hole")
        m.shape = Shape::kSquareHole;
    else if (shape == "round-hole")
        m.shape = Shape::kRoundHole;
    else
        return false;
    m.n = std::atoi(argv[3]);
    char* end = nullptr;
    m.degrees = std::strtod(argv[4], &end);
    if (m.n < 8 || m.n % 8 != 0 || end == argv[4] || *end != '\0' || !(std::fabs(m.degrees) <= 60.0)) return false;
    for (int i = 6; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--pulled") {
            m.pulled = true;
            continue;
        }
        if ((option != "--refine" && option != "--fan") || i + 1 >= argc) return false;
        char face[16] = "", part[16] = "";
        int count = 0;
        const int read = std::sscanf(argv[++i], "%15[a-z]:%d:%15[a-z]", face, &count, part);
        const std::string f = face, h = part;
        if (read < 2 || (f != "upper" && f != "lower") || count < 0 || count > 64) return false;
        quarn_gen::CrackModel::Split& split = m.faces[f == "upper" ? 0 : 1];
        if (read == 3 && h != "mouth" && h != "tip") return false;
        split.part = read < 3 ? quarn_gen::CrackModel::Part::kWhole
                     : h == "mouth" ? quarn_gen::CrackModel::Part::kMouthHalf
                                    : quarn_gen::CrackModel::Part::kTipHalf;
        if (option == "--refine")
            split.rounds = count;
        else
            split.fan = std::max(count, 1);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    quarn_gen::Problem p;
    std::string base;
    double jitter = 0.0, grade = 1.0;
    unsigned seed = 1;
    int nx = 8, ny = 4;
    quarn_gen::EndShear shear = quarn_gen::EndShear::kLoadLine;
    if (kind == "cantilever" && argc >= 4 && CantileverOptions(argc, argv, jitter, shear)) {
        p = quarn_gen::Cantilever(std::atoi(argv[2]), jitter, shear);
        base = argv[3];
    } else if (kind == "perturbed-cantilever" && argc == 5) {
        p = quarn_gen::Cantilever(std::atoi(argv[2]), std::atof(argv[3]));
        base = argv[4];
    } else if (kind == "plate" && argc == 5) {
        p = quarn_gen::PlateWithHole(std::atoi(argv[2]), std::atoi(argv[3]));
        base = argv[4];
    } else if (kind == "strip" && argc == 4 && std::atoi(argv[2]) >= 1) {
        p = quarn_gen::Strip(std::atoi(argv[2]));
        base = argv[3];
    } else if (kind == "plastic-cantilever" && argc == 5) {
        p = quarn_gen::PlasticCantilever(std::atoi(argv[2]), std::atof(argv[3]));
        base = argv[4];
    } else if (kind == "plastic-disk" && argc == 6) {
        p = quarn_gen::PlasticDisk(std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]));
        base = argv[5];
    } else if (kind == "slender-bar" && argc >= 5 && std::atof(argv[2]) > 0.0 &&
               SlenderBarOptions(argc, argv, jitter, seed, grade, nx, ny)) {
        p = quarn_gen::ConstantStrainBar(std::atof(argv[2]), std::atof(argv[3]), jitter, seed, grade, nx, ny);
        base = argv[4];
    } else if (kind == "cracked-square" && argc == 4 && std::atoi(argv[2]) >= 2 && std::atoi(argv[2]) % 2 == 0) {
        p = quarn_gen::EdgeCrackedSquare(std::atoi(argv[2]));
        base = argv[3];
    } else if ((kind == "inclined-crack" || kind == "hole-crack") && (argc == 4 || argc == 5) &&
               std::atoi(argv[2]) >= 8 && std::atoi(argv[2]) % 8 == 0 &&
               (argc == 4 || std::string(argv[4]) == "--pulled")) {
        p = kind == "inclined-crack" ? quarn_gen::InclinedEdgeCrack(std::atoi(argv[2]), argc == 5)
                                     : quarn_gen::CrackFromAHole(std::atoi(argv[2]), argc == 5);
        base = argv[3];
    } else if (kind == "crack" && argc >= 6) {
        quarn_gen::CrackModel model;
        if (!CrackOptions(argc, argv, model)) {
            std::fprintf(stderr, "usage: quarn_make_mesh crack edge|centre|kinked|square-hole|round-hole <n> <degrees> "
                                 "<base> [--pulled] [--refine upper|lower:ROUNDS[:mouth|tip]] "
                                 "[--fan upper|lower:PIECES[:mouth|tip]]\n");
            return 2;
        }
        p = quarn_gen::CrackedPlate(model);
        base = argv[5];
    } else if (kind == "slit-plate" && argc == 4 && std::atoi(argv[2]) >= 1) {
        p = quarn_gen::SlitPlate(std::atoi(argv[2]));
        base = argv[3];
    } else if (kind == "touching-hole" && (argc == 3 || (argc == 4 && std::string(argv[3]) == "--hole-first"))) {
        p = quarn_gen::TouchingHolePlate(argc == 4);
        base = argv[2];
    } else if (kind == "l-plate-touching-hole" && argc == 3) {
        p = quarn_gen::LPlateWithTouchingHole();
        base = argv[2];
    } else if (kind == "three-triangular-holes" && argc == 3) {
        p = quarn_gen::ThreeTriangularHoles();
        base = argv[2];
    } else if (kind == "refined" && argc == 4) {
        std::string error;
        if (!quarn_gen::NamedRefinedProblem(argv[2], p, error)) {
            std::fprintf(stderr, "quarn_make_mesh: %s\n", error.c_str());
            return 2;
        }
        base = argv[3];
    } else if (kind == "plastic-plate" && argc == 6) {
        p = quarn_gen::PlasticPlate(std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]));
        base = argv[5];
    } else {
        std::fprintf(stderr,
                     "usage: quarn_make_mesh cantilever <ny> <base> [--jitter <0 to 0.3>] [--nodal-forces]"
                     " | perturbed-cantilever <ny> <jitter> <base>"
                     " | plate <nq> <nr> <base>"
                     " | plastic-cantilever <ny> <load factor> <base>"
                     " | plastic-disk <nr> <nq> <pressure> <base>"
                     " | plastic-plate <nq> <nr> <tension> <base>"
                     " | strip <nx> <base>"
                     " | slender-bar <aspect> <degrees> <base> [--jitter J] [--seed S] [--grade G] [--cells NXxNY]"
                     " | cracked-square <even n> <base>"
                     " | inclined-crack <n> <base> [--pulled]"
                     " | hole-crack <n> <base> [--pulled]"
                     " | crack <shape> <n> <degrees> <base> [--pulled] [--refine FACE:ROUNDS[:PART]] [--fan FACE:PIECES[:PART]]"
                     " | slit-plate <cells per unit> <base>"
                     " | touching-hole <base> [--hole-first]"
                     " | l-plate-touching-hole <base>"
                     " | three-triangular-holes <base>"
                     " | refined <name> <base> (spot-patch-<k>; crack, crack30 or centre, then"
                     " -upper-split-<k> or -lower-split-<k> or nothing, then -pressure or -pull)\n");
        return 2;
    }
    if (!quarn_gen::WriteProblem(p, base)) {
        std::fprintf(stderr, "cannot write %s.tem / %s.in\n", base.c_str(), base.c_str());
        return 1;
    }
    std::printf("%s: %zu nodes, %zu cells\n", base.c_str(), p.mesh.nodes.size(), p.mesh.cells.size());
    return 0;
}
