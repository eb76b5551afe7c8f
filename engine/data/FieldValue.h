// Plain values of reflected fields (numbers, text, vectors, colours, enums) to and from JSON.
// References (objects, components, assets) are the scene loader's business, not this file's.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Reflect.h"

namespace engine {

/// True for kinds that hold a plain value.
bool isPlainKind(FieldKind kind);

/// Stores `v` into the field value at `p` (of kind fi.kind). Returns an empty string, or what is
/// wrong ("expected a whole number from 0 to 255, got 300").
std::string readPlainValue(const FieldInfo& fi, void* p, const nlohmann::json& v);
/// The JSON form of the value at `p`.
nlohmann::json writePlainValue(const FieldInfo& fi, const void* p);

/// A float as the shortest decimal that reads back as the same float (0.1f -> 0.1).
nlohmann::json floatJson(float f);
/// Short description of a JSON value for messages: "a string \"red\"", "the number 3.5", "an array".
std::string describeJson(const nlohmann::json& v);
/// How a value of this field is written, for messages and the reference ("[x, y] numbers").
std::string expectedForm(const FieldInfo& fi);

}  // namespace engine
