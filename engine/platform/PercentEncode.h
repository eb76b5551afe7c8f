// A value put inside a link (a package name in a store link's query): every byte but the
// unreserved characters written as %XX, so the value can never end the query or start another.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Percent-encodes everything but ASCII letters, digits and "-._~" (bytes, not locale letters:
/// each byte of a UTF-8 character becomes its own %XX).
std::string percentEncode(std::string_view raw);

}  // namespace engine
