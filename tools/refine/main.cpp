#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "tools/refine/Refiner.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return quarn::refine::Run(args, std::cerr);
    } catch (const std::bad_alloc&) {
        // A mesh or list larger than the memory is a failure like any other; Run writes its
        // outputs last, through temporary files, so both stay as they were.
        std::cerr << "refine: there is not enough memory to refine \"" << (args.empty() ? std::string() : args[0])
                  << "\"\n";
        return 1;
    }
}
