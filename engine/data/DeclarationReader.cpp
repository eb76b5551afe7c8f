/*
 * Checks the members of a JSON object one at a time, passing the actual conversion to
 * readPlainValue. Any failure is reported to the context and clears ok_, which no later call sets
 * again, so a caller can read several members and test ok() once at the end. Ask has() before
 * reading an optional key: the value readers fetch with at(), which throws when the key is absent.
 */
#include "engine/data/DeclarationReader.h"

#include "engine/core/Reflect.h"
#include "engine/data/FieldValue.h"

namespace engine {
using nlohmann::json;

bool DeclarationReader::fail(const std::string& where, const std::string& message) {
  ctx_.error(where, message);
  ok_ = false;
  return false;
}

bool DeclarationReader::keys(std::initializer_list<const char*> allowed) {
  if (!body_.is_object()) return fail("", "expected an object, got " + describeJson(body_));
  bool good = true;
  for (auto& [k, v] : body_.items()) {
    if (k == "//") continue;
    bool known = false;
    std::string list;
    for (const char* a : allowed) {
      known = known || k == a;
      list += (list.empty() ? "" : ", ") + std::string(a);
    }
    // No early return, so one pass reports every unknown key.
    if (!known) good = fail(k, "unknown key (expected " + list + ")");
  }
  return good;
}

bool DeclarationReader::numbers(const char* key, size_t n, float* out) {
  const json& v = body_.at(key);
  bool good = v.is_array() && v.size() == n;
  FieldInfo fi;
  fi.kind = FieldKind::Float;
  // Elements are written as they pass, so after a failure `out` may be partly filled.
  for (size_t i = 0; good && i < n; ++i) good = readPlainValue(fi, &out[i], v[i]).empty();
  if (!good) return fail(key, "expected " + std::to_string(n) + " numbers, got " + describeJson(v));
  return true;
}

bool DeclarationReader::number(const char* key, float& out) {
  FieldInfo fi;
  fi.kind = FieldKind::Float;
  std::string e = readPlainValue(fi, &out, body_.at(key));
  return e.empty() || fail(key, e);
}

bool DeclarationReader::vec2(const char* key, Vec2& out) {
  FieldInfo fi;
  fi.kind = FieldKind::Vec2;
  std::string e = readPlainValue(fi, &out, body_.at(key));
  return e.empty() || fail(key, e);
}

bool DeclarationReader::color(const char* key, Color& out) {
  FieldInfo fi;
  fi.kind = FieldKind::Color;
  std::string e = readPlainValue(fi, &out, body_.at(key));
  return e.empty() || fail(key, e);
}

}  // namespace engine
