// The preferences document in the browser's storage (localStorage): one item holds the whole
// document and every write replaces it with a single setItem, which the browser applies whole,
// so a reload never reads half a write. The page's files (MEMFS) do not survive a reload; this
// item does. Storage that is switched off or full fails the write (the values stay in memory).
#pragma once

#include <string>

#include "engine/core/Prefs.h"

namespace engine {

class BrowserPrefsStore : public PrefsStore {
 public:
  /// `item`: the storage item's name (one per game on the page's origin).
  explicit BrowserPrefsStore(std::string item) : item_(std::move(item)) {}
  ReadResult read(std::string& text, std::size_t limit, std::string& why) override;
  bool write(const std::string& text, std::string& why) override;
  std::string where() const override { return "browser storage item \"" + item_ + "\""; }

 private:
  std::string item_;
};

}  // namespace engine
