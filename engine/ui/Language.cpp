/*
 * Loads a folder of word files into a map by language code and looks words up in the chosen
 * language, then English, then the caller's own string. install() fills the map and resets the
 * choice to English; match() turns system locale names into an installed code, which choose()
 * makes current and pushes into the keyed texts. Reloading destroys the old catalogues, so
 * pointers from catalogue() last only until the next install().
 */
#include "engine/ui/Language.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace engine {

bool Language::install(const std::string& folder) {
  catalogues_.clear();
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == kExtension) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const std::string code = path.stem().string();
    // The file stem becomes the map key, and match() looks up lowercased names, so a stem such as
    // "EN" is refused here.
    if (codeNumber(code) == 0) {
      Log::warning("Language file '" + path.string() + "' is not named for a language (two or three letters a-z); left out");
      continue;
    }
    Catalogue c;
    std::string error;
    if (!c.load(path.string(), error)) {
      Log::error("Language file " + error + "; left out");
      continue;
    }
    catalogues_[code] = std::move(c);
  }
  // Without English the other languages are dropped too, so has() is false for every code and
  // choose() changes nothing.
  if (!has(kFallback)) {
    Log::error("No English words in '" + folder + "' (" + kFallback + kExtension + "): texts keep their scene words");
    catalogues_.clear();
  }
  current_ = kFallback;
  return has(kFallback);
}

std::vector<std::string> Language::codes() const {
  std::vector<std::string> out;
  for (const auto& [code, c] : catalogues_) out.push_back(code);
  return out;
}

const Catalogue* Language::catalogue(const std::string& code) const {
  auto it = catalogues_.find(code);
  return it == catalogues_.end() ? nullptr : &it->second;
}

std::string Language::match(const std::vector<std::string>& preferred) const {
  for (const std::string& locale : preferred) {
    std::string lang;
    // Keeps the part before the first separator, in lower case: "DE_at" becomes "de".
    for (char c : locale) {
      if (c == '-' || c == '_' || c == '.' || c == '@') break;
      lang += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (has(lang)) return lang;
  }
  return kFallback;
}

bool Language::choose(const std::string& code) {
  if (!has(code)) return false;
  // Set before the loop, because showLanguage() reads the words of the current language.
  current_ = code;
  world_.forEachObject([this](Object& o) {
    for (auto& comp : o.components())
      if (auto* t = dynamic_cast<Text*>(comp.get())) t->showLanguage(*this);
  });
  return true;
}

const std::string& Language::text(const std::string& key, const std::string& fallback) const {
  if (const Catalogue* c = catalogue(current_))
    if (const std::string* s = c->find(key)) return *s;
  if (const Catalogue* c = catalogue(kFallback))
    if (const std::string* s = c->find(key)) return *s;
  // The result may refer to the caller's argument, so it must not be kept longer than that string
  // lives.
  return fallback;
}

std::string Language::text(const std::string& key, const std::string& fallback,
                           const std::map<std::string, std::string>& values) const {
  return Catalogue::fill(text(key, fallback), values);
}

int Language::codeNumber(const std::string& code) {
  if (code.size() < 2 || code.size() > 3) return 0;
  int n = 0;
  for (char c : code) {
    if (c < 'a' || c > 'z') return 0;
    n = n * 27 + (c - 'a' + 1);
  }
  return n;
}

std::string Language::numberCode(int number) {
  std::string code;
  while (number > 0 && code.size() < 4) {
    const int d = number % 27;
    // Letters are digits 1 to 26, so a 0 digit is no code: 27 ends here. 113 gives 5 (e), then 4
    // (d) in front: "de".
    if (d == 0) return "";
    code.insert(code.begin(), static_cast<char>('a' + d - 1));
    number /= 27;
  }
  return codeNumber(code) != 0 ? code : "";
}

}  // namespace engine
