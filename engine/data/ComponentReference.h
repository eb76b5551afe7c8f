// The reference of every registered component type and asset kind, in Markdown, generated
// from the registries so that it cannot drift from the code (`carwash --components`).
#pragma once

#include <string>

namespace engine {

/// The whole document: each component type with its base and its fields (name, how it is
/// written, default value), then the asset kinds and the scene's own sections.
std::string componentReference();

}  // namespace engine
