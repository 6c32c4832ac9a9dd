// Writes the bundled examples with the modeller's own library:
//   quarn_make_examples <examples folder>
// gives cantilever/cantilever.tem and .in, and plate-with-hole/plate.tem and .in.
#include <cstdio>
#include <string>

#include "tests/generators/ModelExamples.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quarn_make_examples <examples folder>\n");
        return 2;
    }
    const std::string failure = quarn_gen::WriteExamples(argv[1]);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    return 0;
}
