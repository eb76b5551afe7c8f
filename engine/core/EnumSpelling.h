// The names the compiler gives an enum's values, read from the signature of a function template
// instantiated for each value (GCC and clang spell the value's enumerator there, or a cast when
// it has none). An enum's scene names are written as a list beside the enum (EnumNames<E>, see
// Reflect.h); the registry holds each list against these spellings once, when the first field of
// the enum is registered, so a list that falls out of step with its enum (a value added, removed,
// reordered or misspelt) is reported by name instead of loading scenes with the wrong values.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::detail {

/// The spelling of `text` after "<param> = " up to the end of that template argument.
constexpr std::string_view templateArgument(std::string_view text, std::string_view param) {
  const std::size_t at = text.find(param);
  if (at == std::string_view::npos) return {};
  text.remove_prefix(at + param.size());
  return text.substr(0, text.find_first_of(";]"));
}

constexpr bool isIdentifier(std::string_view s) {
  if (s.empty() || (s.front() >= '0' && s.front() <= '9')) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

/// "Name" for a value that has an enumerator, "" for one that has none (which the compiler
/// spells as a cast, "(ns::Type)7").
template <auto V>
constexpr std::string_view enumeratorName() {
  const std::string_view v = templateArgument(__PRETTY_FUNCTION__, "V = ");
  const std::size_t colon = v.rfind("::");
  const std::string_view last = colon == std::string_view::npos ? v : v.substr(colon + 2);
  return isIdentifier(last) ? last : std::string_view();
}

/// The type's name as the compiler writes it ("engine::UiCanvas::RenderMode").
template <class T>
constexpr std::string_view typeSpelling() {
  return templateArgument(__PRETTY_FUNCTION__, "T = ");
}

/// Values 0 .. kEnumValuesChecked - 1 are compared; no enum of a scene has more.
inline constexpr std::size_t kEnumValuesChecked = 64;

template <class E, std::size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> enumeratorNames(std::index_sequence<I...>) {
  return {enumeratorName<static_cast<E>(I)>()...};
}

/// Where `names` (value 0 first) disagrees with the enumerators of E: one line per value.
/// Empty when every value from 0 up has its own name in the list and the list names no more.
template <class E>
std::vector<std::string> enumNameMismatches(const std::vector<std::string>& names) {
  // Every value up to the bound must be a valid value of E: only an enum with a fixed underlying
  // type ("enum Action : unsigned") has them all.
  static_assert(requires { E{std::underlying_type_t<E>{}}; },
                "an enum with scene names needs a fixed underlying type (enum Name : unsigned { ... })");
  static constexpr auto spelled = enumeratorNames<E>(std::make_index_sequence<kEnumValuesChecked>{});
  std::vector<std::string> out;
  if (names.size() > kEnumValuesChecked) {
    out.push_back("has " + std::to_string(names.size()) + " names, more than the " +
                  std::to_string(kEnumValuesChecked) + " values checked");
    return out;
  }
  for (std::size_t i = 0; i < kEnumValuesChecked; ++i) {
    const std::string actual(spelled[i]);
    if (i >= names.size()) {
      if (!actual.empty()) out.push_back("value " + std::to_string(i) + " (" + actual + ") has no name");
    } else if (actual.empty()) {
      out.push_back("the name \"" + names[i] + "\" is given to value " + std::to_string(i) + ", which it does not have");
    } else if (actual != names[i]) {
      out.push_back("value " + std::to_string(i) + " is " + actual + " but is named \"" + names[i] + "\"");
    }
  }
  return out;
}

}  // namespace engine::detail
