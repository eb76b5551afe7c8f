// The world's language: the catalogues of a folder (one "<code>.lang" per language, English
// "en" the original and the fallback) and the one chosen. Texts with a key (Text::key) show the
// chosen catalogue's words; a key the chosen catalogue lacks shows the English words, and a key
// no catalogue has keeps the scene's own text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Catalogue.h"

namespace engine {

class Language : public Service {
 public:
  static constexpr const char* kFallback = "en";
  static constexpr const char* kExtension = ".lang";

  explicit Language(World& world) : world_(world) {}

  /// Reads every catalogue in `folder`. A damaged file is logged as an error and left out;
  /// false when the folder has no English catalogue (every text then keeps its scene text).
  bool install(const std::string& folder);
  /// The languages installed, in code order.
  std::vector<std::string> codes() const;
  bool has(const std::string& code) const { return catalogues_.count(code) != 0; }
  const Catalogue* catalogue(const std::string& code) const;

  /// The first of `preferred` (locale names as systems give them: "de", "de-AT", "pt_BR",
  /// "sv-SE.UTF-8") that a catalogue speaks, by its language part; English when none does.
  std::string match(const std::vector<std::string>& preferred) const;
  /// Makes `code` the language and shows it in every keyed text of the world. False (nothing
  /// changed) when there is no catalogue for it.
  bool choose(const std::string& code);
  const std::string& current() const { return current_; }

  /// The words under `key` in the current language, else in English, else `fallback`.
  const std::string& text(const std::string& key, const std::string& fallback) const;
  /// The same with its placeholders filled in.
  std::string text(const std::string& key, const std::string& fallback,
                   const std::map<std::string, std::string>& values) const;

  /// A language code as a preference value (its letters in base 27, a = 1 ... z = 26: "de" is
  /// 4 x 27 + 5 = 113), and back; 0 and "" for anything that is not two or three letters a-z.
  static int codeNumber(const std::string& code);
  static std::string numberCode(int number);

 private:
  World& world_;
  std::map<std::string, Catalogue> catalogues_;
  std::string current_ = kFallback;
};

}  // namespace engine
