// Writes live objects back as scene data, in the format SceneLoader reads: every registered
// field of every component, references as paths, assets by name. Used to turn a scene built in
// code into a file, and by the tests that check that writing and loading keep every field.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Object;

/// {"objects": [...]} for these roots and their descendants. What cannot be written (a
/// reference to an object outside these trees, an asset with no name, an unregistered
/// component) becomes null or is left out, with a line in `problems`.
nlohmann::ordered_json writeScene(const std::vector<Object*>& roots, std::vector<std::string>* problems = nullptr);

/// The scene text as committed to assets/scenes: two-space indentation, short arrays of
/// numbers on one line.
std::string formatScene(const nlohmann::ordered_json& scene);

}  // namespace engine
