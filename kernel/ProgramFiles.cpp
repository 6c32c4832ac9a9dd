#include "kernel/ProgramFiles.h"

#include <stdexcept>

namespace quarn {

const std::vector<ProgramFiles>& SolverProgramFiles() {
    static const std::vector<ProgramFiles> programs = {
        {"QuarnAppFEM", "FEM.out", "FEM.log", 0},
        {"QuarnAppNSFEM", "NSFEM.out", ".log", 0},
        {"QuarnAppESPIM", "ESPIM.out", "ESPIM.log", 0},
        {"QuarnAppNSPIM", "NSPIM.out", "NSPIM.log", 0},
        {"QuarnAppESRPIM", "ESRPIM.out", "ESRPIM.log", 0},
        // One result file for every refinement step.
        {"QuarnAppESFEM", ".out", ".log", -1},
        {"QuarnAppEFGold", ".out", ".log", kEfgRefinementSteps},
        {"QuarnAppEFGNew", ".out", ".log", kEfgRefinementSteps},
    };
    return programs;
}

const ProgramFiles* FindProgramFiles(std::string_view program) {
    for (const ProgramFiles& files : SolverProgramFiles())
        if (program == files.program) return &files;
    return nullptr;
}

const ProgramFiles& ProgramFilesOf(std::string_view program) {
    if (const ProgramFiles* files = FindProgramFiles(program)) return *files;
    throw std::invalid_argument("no solver program is named " + std::string(program));
}

std::string LongestOwnFileName(const ProgramFiles& files, const std::string& name, int parameterSteps) {
    // The files of a step take a three-letter ending after the stem: ".msg", ".tem", ".err", ...
    std::string longest = name + ".msg";
    const std::string result = name + files.resultSuffix;
    if (result.size() > longest.size()) longest = result;
    const int limit = files.refinementSteps < 0 ? parameterSteps : files.refinementSteps;
    // A loop may run one step past its limit before the limit stops it.
    if (files.refinementSteps != 0 && limit >= 0) {
        const std::string step = name + "_" + std::to_string(static_cast<long long>(limit) + 1) + ".msg";
        if (step.size() > longest.size()) longest = step;
    }
    return longest;
}

}  // namespace quarn
