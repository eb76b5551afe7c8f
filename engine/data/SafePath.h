// Turns a path written in scene data (or a scene name) into a file path that cannot leave the
// assets root: outside input decides which file under the root is opened, never one beyond it.
#pragma once

#include <string>

namespace engine {

/// Resolves `relative` (components separated by '/') against `root`. Rejects empty paths,
/// absolute paths, "." and ".." components, backslashes, control characters, and paths whose
/// real location (symlinks followed) is outside the real root. On success `out` is the path to
/// open; on failure `error` says why ("path leaves the assets root", ...).
bool resolveUnderRoot(const std::string& root, const std::string& relative, std::string& out, std::string& error);

/// A scene name is usable as a file name: not empty, no '/', '\', control characters, and no
/// leading '.'. Spaces are fine ("Main Menu").
bool validSceneName(const std::string& name, std::string& error);

}  // namespace engine
