// Where a project's files are. A project is three files side by side under one base path
// (name.proj, name.tem, name.in) with the material library in their folder; they belong
// together, in the folder of the project file that the chosen path names through any link.
#pragma once

#include <string>

namespace brisel::model {

// The project file a chosen path stands for: the path as it is when it ends in ".proj",
// else the path with ".proj" after it.
std::string ProjectFileOf(const std::string& path);

// The base path of the project's files for a chosen path: the project file's path without
// ".proj". Where the project file is a symbolic link to another project file, the base of
// the file the link names, in its folder as the system resolves it, so that the solver files
// and the library are those beside the project file that is read and written. A link to a
// file whose name does not end in ".proj" leaves the base as chosen.
std::string ProjectBase(const std::string& path);

// Whether two base paths name the same place: weakly_canonical of their absolute forms, so
// that "plate" in its folder, "./plate", "../folder/plate" and a path through a linked folder
// all meet the full path a save dialog gives (weakly_canonical alone leaves a relative path
// whose first part does not exist as it stands). Never for an empty one.
bool SameBase(const std::string& a, const std::string& b);

// What stands in the place of one of a project's solver files, as a save meets it.
struct SolverFilePlace {
    enum Kind {
        kNothing,  // nothing there
        kFile,     // a regular file the user may write: a save replaces or removes it
        kLeft,     // what a save never replaces or removes: a file the user may not write,
                   // or something other than a regular file (a folder, a named pipe, a
                   // device, a link that leads nowhere)
    };
    Kind kind = kNothing;
    // Why a save leaves it, as a message gives it after the file's name: "Permission
    // denied", "Is a directory, not a regular file".
    std::string why;
};
SolverFilePlace PlaceOf(const std::string& path);

}  // namespace brisel::model
