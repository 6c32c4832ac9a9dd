// The files a solver program makes beside its analysis file, named after the base name (the
// analysis file's path up to the first '.' of its last part): its binary result file, the log
// name it forms, and the files of each step "<base>.msg", "<base>.tem", ... with
// "<base>_<k>" in place of the base for refinement step k. The programs take their names
// from here, and so does the modeller, which starts a program only where each of them fits
// the folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// The step limit of the element-free Galerkin programs, which read no parameter file: their
// loop stops once a step is above it.
inline constexpr int kEfgRefinementSteps = 10;

struct ProgramFiles {
    const char* program;       // "QuarnAppFEM"
    const char* resultSuffix;  // the binary result file: base + "FEM.out"
    const char* logSuffix;     // a log name formed the same way and never opened
    // The refinement loop's step limit: 0 for a program without one, -1 for one that reads
    // it from the parameter file "<base>.pa", else the program's own.
    int refinementSteps;
};

// The eight programs.
const std::vector<ProgramFiles>& SolverProgramFiles();
// Null for a name that is none of them.
const ProgramFiles* FindProgramFiles(std::string_view program);
// The entry of one of the eight; any other name is a fault of the caller
// (std::invalid_argument).
const ProgramFiles& ProgramFilesOf(std::string_view program);

// The longest of the names the program gives its own files for a base name (its last part,
// without a folder): the result file, and the step files of the last step it may reach, at
// most one past its step limit (`parameterSteps` for a program that reads the limit from its
// parameter file). A name of text keeps its bytes: the length is the file system's.
std::string LongestOwnFileName(const ProgramFiles& files, const std::string& name, int parameterSteps);

}  // namespace quarn
