/*
 * Checks a link's text, then wraps its opening in a callback for a gate, so the platform is
 * reached only when the gate runs that callback. linkAllowed throws out blanks and control bytes
 * first, then tries two accepted forms character by character. setGate and clearGate keep one gate
 * for the scene, which open falls back on when its caller brings none.
 */
#include "engine/platform/LinksOut.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// A string shorter than the prefix simply compares unequal, so callers need no length check first.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool isHex(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool httpsWithPlainHost(const std::string& url) {
  static const std::string scheme = "https://";
  if (!startsWith(url, scheme)) return false;
  // The host runs to the first '/', '?' or '#'; it must not be empty and holds no user part.
  size_t end = url.find_first_of("/?#", scheme.size());
  if (end == std::string::npos) end = url.size();
  if (end == scheme.size()) return false;
  for (size_t i = scheme.size(); i < end; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    // '@' is not in the list, so "user@host" fails here.
    if (!std::isalnum(c) && c != '-' && c != '.' && c != ':') return false;
  }
  return true;
}

bool storeAppWithEncodedId(const std::string& url) {
  static const std::string prefix = "market://details?id=";
  if (!startsWith(url, prefix) || url.size() == prefix.size()) return false;
  for (size_t i = prefix.size(); i < url.size(); ++i) {
    const char c = url[i];
    if (c == '%') {
      // Both digits must lie inside the string: "%4" at the very end is refused before anything
      // past it is read.
      if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) return false;
      i += 2;
    } else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_' && c != '~') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool linkAllowed(const std::string& url) {
  // Read as unsigned, since a UTF-8 byte such as 0xC3 could otherwise be negative and count as a
  // control character.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return httpsWithPlainHost(url) || storeAppWithEncodedId(url);
}

void LinksOut::setGate(const void* owner, Gate gate) {
  owner_ = owner;
  gate_ = std::move(gate);
}

void LinksOut::clearGate(const void* owner) {
  // Only the latest owner can clear: if A sets a gate, then B does, a late clear from A leaves B's
  // in place.
  if (owner != owner_) return;
  owner_ = nullptr;
  gate_ = nullptr;
}

bool LinksOut::open(const std::string& url, const std::string& who, const Object* context, const Gate& gate) {
  if (!linkAllowed(url)) {
    Log::error(who + ": refusing to open the link '" + printable(url) +
                   "' (only https:// links with a plain host and the store app's details link are opened)",
               context);
    return false;
  }
  const Gate& ask = gate ? gate : gate_;
  if (!ask) {
    Log::error(who + ": no parent gate in this scene, so the link '" + url + "' is not opened", context);
    return false;
  }
  // The answer may come frames later, when the asking object may be gone: no context then.
  World* w = &world_;
  // The link and name are captured by value, as the caller's strings may not last until the
  // answer.
  ask([w, url, who] {
    Platform* p = w->platform();
    if (!p) {
      Log::error(who + ": no platform to open '" + url + "'");
      return;
    }
    p->openUrl(url);
  });
  // True means the gate was asked, not that the link was opened.
  return true;
}

}  // namespace engine
