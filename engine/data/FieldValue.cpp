/*
 * Converts single field values between JSON and raw memory, with FieldInfo telling what type lies
 * at the pointer. readPlainValue converts into locals first and writes to the field only once the
 * whole value has passed, so a refused value leaves the field as it was; its error text joins
 * expectedForm and describeJson. writePlainValue goes the other way, sending floats through
 * floatJson, and integers and enums through loadInt. The caller must pass a pointer whose real
 * type matches kind, intBytes and intSigned, since nothing here can check it.
 */
#include "engine/data/FieldValue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {
using nlohmann::json;

namespace {

// The limits follow from width and sign: one signed byte gives "-128 to 127", one unsigned byte "0
// to 255". A floating type carries them because no single integer type holds both INT64_MIN and
// UINT64_MAX.
std::string rangeText(const FieldInfo& fi) {
  long double lo = 0, hi = 0;
  switch (fi.intBytes) {
    case 1: lo = fi.intSigned ? INT8_MIN : 0; hi = fi.intSigned ? INT8_MAX : UINT8_MAX; break;
    case 2: lo = fi.intSigned ? INT16_MIN : 0; hi = fi.intSigned ? INT16_MAX : UINT16_MAX; break;
    case 4: lo = fi.intSigned ? INT32_MIN : 0; hi = fi.intSigned ? INT32_MAX : UINT32_MAX; break;
    default: lo = fi.intSigned ? static_cast<long double>(INT64_MIN) : 0;
             hi = fi.intSigned ? static_cast<long double>(INT64_MAX) : static_cast<long double>(UINT64_MAX);
  }
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.0Lf to %.0Lf", lo, hi);
  return buf;
}

// Reads an integer JSON value into `out` if it fits the field's width and sign.
bool fitInteger(const FieldInfo& fi, const json& v, std::int64_t& sv, std::uint64_t& uv) {
  bool neg;
  // The library keeps signed and unsigned integers apart, and is_number_integer() is true for
  // both, so the unsigned test has to come first. A number with a fraction part, even 3.0, is
  // neither and is refused.
  if (v.is_number_unsigned()) {
    uv = v.get<std::uint64_t>();
    neg = false;
  } else if (v.is_number_integer()) {
    sv = v.get<std::int64_t>();
    neg = sv < 0;
    if (!neg) uv = static_cast<std::uint64_t>(sv);
  } else {
    return false;
  }
  // On success the variable that matches the field's sign is set: sv for a signed field, uv for an
  // unsigned one. The other may still hold what the caller put there, so callers start both at 0.
  int bits = fi.intBytes * 8;
  if (fi.intSigned) {
    // For one byte, bits is 8 and the limits are -(1 << 7) = -128 and (1 << 7) - 1 = 127. At 64
    // bits these shifts would overflow, hence the separate branch.
    std::int64_t lo = bits >= 64 ? INT64_MIN : -(std::int64_t(1) << (bits - 1));
    std::int64_t hi = bits >= 64 ? INT64_MAX : (std::int64_t(1) << (bits - 1)) - 1;
    if (neg) return sv >= lo;
    if (uv > static_cast<std::uint64_t>(hi)) return false;
    sv = static_cast<std::int64_t>(uv);
    return true;
  }
  if (neg) return false;
  std::uint64_t hi = bits >= 64 ? UINT64_MAX : (std::uint64_t(1) << bits) - 1;
  return uv <= hi;
}

// Copies exactly intBytes bytes, so members next to the field are not touched, and memcpy lets the
// same code fill an enum of that width. The casts drop high bits silently: the value must already
// fit.
void storeInt(const FieldInfo& fi, void* p, std::int64_t sv, std::uint64_t uv) {
  switch (fi.intBytes) {
    case 1: if (fi.intSigned) { auto x = static_cast<std::int8_t>(sv); std::memcpy(p, &x, 1); }
            else { auto x = static_cast<std::uint8_t>(uv); std::memcpy(p, &x, 1); } break;
    case 2: if (fi.intSigned) { auto x = static_cast<std::int16_t>(sv); std::memcpy(p, &x, 2); }
            else { auto x = static_cast<std::uint16_t>(uv); std::memcpy(p, &x, 2); } break;
    case 4: if (fi.intSigned) { auto x = static_cast<std::int32_t>(sv); std::memcpy(p, &x, 4); }
            else { auto x = static_cast<std::uint32_t>(uv); std::memcpy(p, &x, 4); } break;
    default: if (fi.intSigned) std::memcpy(p, &sv, 8); else std::memcpy(p, &uv, 8);
  }
}

// Each branch returns its own integer type, so the JSON number keeps the field's sign: a byte of
// 0xFF comes out as -1 from a signed field and as 255 from an unsigned one.
json loadInt(const FieldInfo& fi, const void* p) {
  switch (fi.intBytes) {
    case 1: if (fi.intSigned) { std::int8_t x; std::memcpy(&x, p, 1); return x; }
            else { std::uint8_t x; std::memcpy(&x, p, 1); return x; }
    case 2: if (fi.intSigned) { std::int16_t x; std::memcpy(&x, p, 2); return x; }
            else { std::uint16_t x; std::memcpy(&x, p, 2); return x; }
    case 4: if (fi.intSigned) { std::int32_t x; std::memcpy(&x, p, 4); return x; }
            else { std::uint32_t x; std::memcpy(&x, p, 4); return x; }
    default: if (fi.intSigned) { std::int64_t x; std::memcpy(&x, p, 8); return x; }
             else { std::uint64_t x; std::memcpy(&x, p, 8); return x; }
  }
}

bool finiteNumber(const json& v, float& out) {
  if (!v.is_number()) return false;
  // Goes through double so that the range can be tested before narrowing: 1e39 is a finite double
  // but beyond the largest float. Whole numbers are accepted too.
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Reads an array of `n` finite numbers.
bool floats(const json& v, size_t n, float* out) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!finiteNumber(v[i], out[i])) return false;
  return true;
}

}  // namespace

// Lists the kinds that are not plain, so a kind added to FieldKind counts as plain until it is
// named here; readPlainValue and writePlainValue need a case for it as well.
bool isPlainKind(FieldKind k) {
  return k != FieldKind::ObjectRef && k != FieldKind::ComponentRef && k != FieldKind::AssetRef && k != FieldKind::List;
}

json floatJson(float f) {
  // Whole values are written without a fraction ("2", not "2.0"); the loader takes both.
  if (std::isfinite(f) && std::fabs(f) < 1e9f && std::trunc(f) == f) return static_cast<std::int64_t>(f);
  char buf[32];
  // Tries the shortest text first and stops when it reads back as the same float; nine significant
  // digits are enough for every finite float. 0.1f passes at once as "0.1", while 1.0f / 3 needs
  // eight digits, "0.33333334".
  for (int prec = 6; prec <= 9; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  // Parsed as a double on purpose: widening f itself would give 0.10000000149 for 0.1f, and that
  // is what would be printed.
  return std::strtod(buf, nullptr);
}

std::string describeJson(const json& v) {
  auto text = [&] {
    // Only flat values are printed: dumping a deeply nested input would recurse without bound.
    bool flat = !v.is_structured();
    // A short array counts as flat only if none of its elements is an array or object: [1, 2, 3]
    // is printed in full, while nine numbers or [[1, 2]] give just the item count.
    if (v.is_array() && v.size() <= 8) {
      flat = true;
      for (auto& e : v) flat = flat && !e.is_structured();
    }
    if (!flat) return "of " + std::to_string(v.size()) + " items";
    // The replace handler puts a substitute character where a string is not valid UTF-8; the
    // default handler would throw while an error message is being built.
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    // The cut text is 37 bytes and three dots, so it never exceeds 40.
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
  };
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return std::string("the value ") + (v.get<bool>() ? "true" : "false");
    case json::value_t::string: return "the string " + text();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "the number " + text();
    case json::value_t::array: return "an array " + text();
    case json::value_t::object: return "an object";
    default: return "a value " + text();
  }
}

std::string expectedForm(const FieldInfo& fi) {
  switch (fi.kind) {
    case FieldKind::Bool: return "true or false";
    case FieldKind::Int: return "a whole number from " + rangeText(fi);
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Vec2: return "[x, y] numbers";
    case FieldKind::Vec3: return "[x, y, z] numbers";
    case FieldKind::Color: return "[r, g, b, a] numbers from 0 to 1";
    case FieldKind::Color32: return "[r, g, b, a] whole numbers from 0 to 255";
    case FieldKind::Enum: {
      if (fi.enumNames.empty()) return "a whole number";
      std::string s = "one of ";
      // Two names A and B give: one of "A", "B" (or its number).
      for (size_t i = 0; i < fi.enumNames.size(); ++i) s += (i ? ", \"" : "\"") + fi.enumNames[i] + "\"";
      return s + " (or its number)";
    }
    case FieldKind::ObjectRef: return "an object path or null";
    case FieldKind::ComponentRef: return "an object path, {\"object\": path, \"type\": name} or null";
    case FieldKind::AssetRef: return "an asset path, \"#name\" or null";
    case FieldKind::List: return "an array";
  }
  return "?";
}

std::string readPlainValue(const FieldInfo& fi, void* p, const json& v) {
  auto wrong = [&] { return "expected " + expectedForm(fi) + ", got " + describeJson(v); };
  switch (fi.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return wrong();
      *static_cast<bool*>(p) = v.get<bool>();
      return {};
    case FieldKind::Int: {
      std::int64_t sv = 0;
      std::uint64_t uv = 0;
      if (!fitInteger(fi, v, sv, uv)) return wrong();
      storeInt(fi, p, sv, uv);
      return {};
    }
    case FieldKind::Float: {
      float f;
      if (!finiteNumber(v, f)) return wrong();
      *static_cast<float*>(p) = f;
      return {};
    }
    case FieldKind::String:
      if (!v.is_string()) return wrong();
      *static_cast<std::string*>(p) = v.get<std::string>();
      return {};
    case FieldKind::Vec2: {
      float f[2];
      if (!floats(v, 2, f)) return wrong();
      *static_cast<Vec2*>(p) = {f[0], f[1]};
      return {};
    }
    case FieldKind::Vec3: {
      float f[3];
      if (!floats(v, 3, f)) return wrong();
      *static_cast<Vec3*>(p) = {f[0], f[1], f[2]};
      return {};
    }
    case FieldKind::Color: {
      float f[4];
      if (!floats(v, 4, f)) return wrong();
      *static_cast<Color*>(p) = {f[0], f[1], f[2], f[3]};
      return {};
    }
    case FieldKind::Color32: {
      // Does not use floats(), because the channels are bytes: 12.5 and 256 are refused rather
      // than rounded or wrapped.
      if (!v.is_array() || v.size() != 4) return wrong();
      std::uint8_t c[4];
      for (int i = 0; i < 4; ++i) {
        if (!v[i].is_number_integer() || v[i].get<std::int64_t>() < 0 || v[i].get<std::int64_t>() > 255) return wrong();
        c[i] = static_cast<std::uint8_t>(v[i].get<std::int64_t>());
      }
      *static_cast<Color32*>(p) = {c[0], c[1], c[2], c[3]};
      return {};
    }
    case FieldKind::Enum: {
      std::int64_t sv = 0;
      std::uint64_t uv = 0;
      if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // The position in enumNames is the stored number, so the third name is stored as 2. The
        // names must therefore stand in the order of enumerators numbered from 0 without gaps.
        for (size_t i = 0; i < fi.enumNames.size(); ++i)
          if (fi.enumNames[i] == s) {
            storeInt(fi, p, static_cast<std::int64_t>(i), i);
            return {};
          }
        return wrong();
      }
      if (!fitInteger(fi, v, sv, uv)) return wrong();
      // With names present, a number must be the index of one of them. A negative number leaves uv
      // at 0, which would pass the first test, so sv is tested too. Without names, any number that
      // fits the field is taken.
      if (!fi.enumNames.empty() && (uv >= fi.enumNames.size() || (fi.intSigned && sv < 0))) return wrong();
      storeInt(fi, p, sv, uv);
      return {};
    }
    default:
      return "not a plain value";
  }
}

json writePlainValue(const FieldInfo& fi, const void* p) {
  switch (fi.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(p);
    case FieldKind::Int: return loadInt(fi, p);
    case FieldKind::Float: return floatJson(*static_cast<const float*>(p));
    case FieldKind::String: return *static_cast<const std::string*>(p);
    case FieldKind::Vec2: {
      auto v = *static_cast<const Vec2*>(p);
      return json::array({floatJson(v.x), floatJson(v.y)});
    }
    case FieldKind::Vec3: {
      auto v = *static_cast<const Vec3*>(p);
      return json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)});
    }
    case FieldKind::Color: {
      auto c = *static_cast<const Color*>(p);
      return json::array({floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)});
    }
    case FieldKind::Color32: {
      auto c = *static_cast<const Color32*>(p);
      return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Enum: {
      json n = loadInt(fi, p);
      std::int64_t i = n.get<std::int64_t>();
      // The sign is tested before the cast, which would turn -1 into a huge index. A value without
      // a name is written as its number.
      if (i >= 0 && static_cast<std::uint64_t>(i) < fi.enumNames.size()) return fi.enumNames[static_cast<size_t>(i)];
      return n;
    }
    default: return nullptr;
  }
}

}  // namespace engine
