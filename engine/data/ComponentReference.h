// The reference of every registered component type and asset kind, in Markdown, generated
// from the registries so that it cannot drift from the code (the app prints it on request).
#pragma once

#include <string>

namespace engine {

/// The whole document: each component type with its base and its fields (name, how it is
/// written, default value), then the asset kinds and the scene's own sections.
/// `generatedBy` names the command that prints it (written into the page's first lines).
std::string componentReference(const std::string& generatedBy);

}  // namespace engine
