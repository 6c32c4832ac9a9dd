// A path names what the system finds when it follows the path part by part: a link is
// followed where it stands, so "a/link/.." is the folder that holds the link's target, not
// "a". Nothing here shortens a path as text; where a path must be absolute it is made so
// against the current folder, and where a folder is needed as the system finds it (a file
// dialog's start, which the toolkit would otherwise tidy as text) the system resolves it.
#pragma once

#include <string>

namespace quarn::platform {

// `path` made absolute against the current folder, otherwise as it was given: only "."
// parts and repeated separators go, which name nothing; ".." stays where it is. Empty for
// an empty path; the path as it is where the current folder cannot be had.
std::string AbsolutePath(const std::string& path);

// The folder `folder` names as the system resolves it (links followed, ".." taken from what
// they lead to), as an absolute path without links; empty where it names no folder. An
// empty `folder` is the current one.
std::string ResolvedFolder(const std::string& folder);

}  // namespace quarn::platform
