#include <iostream>
#include <string>
#include <vector>

#include "tools/refine/Refiner.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quarn::refine::Run(args, std::cerr);
}
