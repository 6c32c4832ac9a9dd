// Writes the mesh and analysis files of the generated problems:
//   quarn_make_mesh cantilever <ny> <base>   (4 ny x ny squares)
//   quarn_make_mesh perturbed-cantilever <ny> <jitter> <base>   (interior nodes moved)
//   quarn_make_mesh plate <nq> <nr> <base>
//   quarn_make_mesh plastic-cantilever <ny> <load factor of the limit load> <base>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/generators/MeshGenerator.h"

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    quarn_gen::Problem p;
    std::string base;
    if (kind == "cantilever" && argc == 4) {
        p = quarn_gen::Cantilever(std::atoi(argv[2]));
        base = argv[3];
    } else if (kind == "perturbed-cantilever" && argc == 5) {
        p = quarn_gen::Cantilever(std::atoi(argv[2]), std::atof(argv[3]));
        base = argv[4];
    } else if (kind == "plate" && argc == 5) {
        p = quarn_gen::PlateWithHole(std::atoi(argv[2]), std::atoi(argv[3]));
        base = argv[4];
    } else if (kind == "plastic-cantilever" && argc == 5) {
        p = quarn_gen::PlasticCantilever(std::atoi(argv[2]), std::atof(argv[3]));
        base = argv[4];
    } else {
        std::fprintf(stderr,
                     "usage: quarn_make_mesh cantilever <ny> <base> | perturbed-cantilever <ny> <jitter> <base>"
                     " | plate <nq> <nr> <base>"
                     " | plastic-cantilever <ny> <load factor> <base>\n");
        return 2;
    }
    if (!quarn_gen::WriteProblem(p, base)) {
        std::fprintf(stderr, "cannot write %s.tem / %s.in\n", base.c_str(), base.c_str());
        return 1;
    }
    std::printf("%s: %zu nodes, %zu cells\n", base.c_str(), p.mesh.nodes.size(), p.mesh.cells.size());
    return 0;
}
