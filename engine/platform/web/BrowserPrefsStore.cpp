#include "engine/platform/web/BrowserPrefsStore.h"

#include <cstdlib>

#include <emscripten.h>

namespace engine {
namespace {

// The item's value as a malloc'd UTF-8 string, or null when the item is absent. Storage that
// the browser refuses (privacy settings, a sandboxed frame) sets `failed`.
EM_JS(char*, engine_storage_get, (const char* item, int* failed), {
  try {
    const v = window.localStorage.getItem(UTF8ToString(item));
    if (v === null) return 0;
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  } catch (e) {
    console.warn('Browser storage cannot be read: ' + e);
    HEAP32[failed >> 2] = 1;
    return 0;
  }
});

// 0 on success; otherwise the browser's reason, malloc'd.
EM_JS(char*, engine_storage_set, (const char* item, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(item), UTF8ToString(value));
    return 0;
  } catch (e) {
    const why = String(e && e.name ? e.name : e);
    const n = lengthBytesUTF8(why) + 1;
    const p = _malloc(n);
    stringToUTF8(why, p, n);
    return p;
  }
});

}  // namespace

PrefsStore::ReadResult BrowserPrefsStore::read(std::string& text, std::size_t limit, std::string& why) {
  int failed = 0;
  char* v = engine_storage_get(item_.c_str(), &failed);
  if (failed) {
    why = "cannot be read (the browser's storage refused)";
    return ReadResult::Unreadable;
  }
  if (!v) return ReadResult::Missing;
  text = v;
  std::free(v);
  return text.size() > limit ? ReadResult::Failed : ReadResult::Read;
}

bool BrowserPrefsStore::write(const std::string& text, std::string& why) {
  char* err = engine_storage_set(item_.c_str(), text.c_str());
  if (!err) return true;
  why = err;
  std::free(err);
  return false;
}

}  // namespace engine
