/*
 * Turns trees of live objects into an ordered JSON document and prints that document as text.
 * writeScene() walks the same roots twice with one Writer: the first walk gives each object a
 * path, the second writes objects, components and fields and looks those paths up for references.
 * The first walk has to be complete before the second starts, because a reference may point to an
 * object that is written later. formatScene() works on the JSON alone.
 */
#include "engine/data/SceneWriter.h"

#include <functional>
#include <map>
#include <set>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/data/FieldValue.h"

namespace engine {
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Plain values come as json (sorted keys); scenes are written in the order a reader expects.
ordered_json ordered(const json& v) {
  if (v.is_array()) {
    ordered_json a = ordered_json::array();
    for (auto& e : v) a.push_back(ordered(e));
    return a;
  }
  if (v.is_object()) {
    ordered_json o = ordered_json::object();
    for (auto& [k, e] : v.items()) o[k] = ordered(e);
    return o;
  }
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>();
  // Unsigned has to be tested first: is_number_integer() is also true for unsigned values, and one
  // above the int64 range would be changed by that conversion.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) return v.get<double>();
  return nullptr;
}

// The maps are keyed by object address, so the objects must stay alive and in place from index()
// until the last object() call.
struct Writer {
  std::map<const Object*, std::string> paths;
  std::map<const Object*, std::string> ids;
  std::vector<std::string>* problems;

  void note(const std::string& s) {
    if (problems) problems->push_back(s);
  }

  void index(const Object& o, const std::string& parent, std::set<std::string>& siblings) {
    // A name a sibling already has gets an id of its own, which paths use instead.
    std::string segment = o.name();
    // insert() both tests and reserves a name. Siblings "Wheel", "Wheel" and "Wheel 2" get the
    // segments "Wheel", "Wheel 2" and "Wheel 2 2", since the second one already took the third
    // one's name.
    for (int k = 2; !siblings.insert(segment).second; ++k) segment = o.name() + " " + std::to_string(k);
    if (segment != o.name()) ids[&o] = segment;
    std::string path = parent.empty() ? segment : parent + "/" + segment;
    paths[&o] = path;
    // A new set for each object: names need to differ only among siblings, as the parent path
    // tells the rest apart.
    std::set<std::string> children;
    for (Transform* c : o.transform().children()) index(c->object(), path, children);
  }

  // Recurses for lists. `where` only labels problems; a reference that cannot be written becomes
  // null, so its field or list position stays.
  ordered_json value(const FieldInfo& fi, void* p, const std::string& where) {
    switch (fi.kind) {
      case FieldKind::ObjectRef: {
        Object* o = fi.getObject(p);
        if (!o) return nullptr;
        auto it = paths.find(o);
        if (it == paths.end()) {
          note(where + ": refers to \"" + o->name() + "\", outside the written objects");
          return nullptr;
        }
        return it->second;
      }
      case FieldKind::ComponentRef: {
        Component* c = fi.getComponent(p);
        if (!c) return nullptr;
        auto it = paths.find(&c->object());
        if (it == paths.end()) {
          note(where + ": refers to a component on \"" + c->object().name() + "\", outside the written objects");
          return nullptr;
        }
        // The plain path form when the target is the first component that fits the field.
        for (auto& other : c->object().components()) {
          if (other.get() == c) return it->second;
          // Whether a candidate fits is found by storing it in the live field, so a successful try
          // must be undone before leaving.
          if (fi.setComponent(p, other.get())) {
            fi.setComponent(p, c);  // put the real target back
            break;
          }
        }
        // An earlier component fits the field too, so the path alone would lead to that one; the
        // type name is added.
        const TypeInfo* t = TypeRegistry::get().of(*c);
        ordered_json r;
        r["object"] = it->second;
        r["type"] = t ? t->name : std::string();
        return r;
      }
      case FieldKind::AssetRef: {
        auto a = fi.getAsset(p);
        if (!a) return nullptr;
        if (a->name.empty()) {
          note(where + ": an asset with no name cannot be written");
          return nullptr;
        }
        return a->name;
      }
      case FieldKind::List: {
        ordered_json arr = ordered_json::array();
        size_t n = fi.listSize(p);
        for (size_t i = 0; i < n; ++i)
          arr.push_back(value(*fi.element, fi.listAt(p, i), where + "[" + std::to_string(i) + "]"));
        return arr;
      }
      default:
        return ordered(writePlainValue(fi, p));
    }
  }

  // Object properties are written only when they differ from the defaults tested here, while
  // component fields are written even at their defaults. index() must have run, since paths[]
  // would otherwise insert an empty path.
  ordered_json object(const Object& o) {
    const std::string& path = paths[&o];
    ordered_json j;
    j["name"] = o.name();
    if (auto id = ids.find(&o); id != ids.end()) j["id"] = id->second;
    if (!o.activeSelf()) j["active"] = false;
    if (o.layer != 0) j["layer"] = o.layer;
    if (o.tag != "Untagged") j["tag"] = o.tag;
    Vec3 p = o.transform().localPosition(), s = o.transform().localScale();
    if (!(p == Vec3{})) j["position"] = ordered(json::array({floatJson(p.x), floatJson(p.y), floatJson(p.z)}));
    if (!(s == Vec3{1, 1, 1})) j["scale"] = ordered(json::array({floatJson(s.x), floatJson(s.y), floatJson(s.z)}));
    if (o.transform().localRotation() != 0) j["rotation"] = ordered(floatJson(o.transform().localRotation()));
    ordered_json comps = ordered_json::array();
    for (auto& c : o.components()) {
      const TypeInfo* t = TypeRegistry::get().of(*c);
      if (!t) {
        note("\"" + path + "\": a component of an unregistered type was left out");
        continue;
      }
      ordered_json cj;
      cj["type"] = t->name;
      for (auto& f : t->fields)
        cj[f.name] = value(f, f.address(*c), "\"" + path + "\", " + t->name + "." + f.name);
      comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    ordered_json kids = ordered_json::array();
    for (Transform* c : o.transform().children()) kids.push_back(object(c->object()));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
  }
};

// Pretty printing that keeps vectors and colours on one line.
void format(const ordered_json& v, int indent, std::string& out) {
  auto pad = [&](int n) { out.append(static_cast<size_t>(n), ' '); };
  // Short arrays of plain values (vectors, colours, a few names) stay on one line.
  bool flatArray = v.is_array() && v.size() <= 8;
  if (flatArray)
    for (auto& e : v) flatArray = flatArray && !e.is_structured() && e.dump().size() <= 24;
  if (v.is_object() && !v.empty()) {
    out += "{\n";
    size_t i = 0;
    for (auto& [k, e] : v.items()) {
      pad(indent + 2);
      // Dumping the key as a JSON string adds quotes and escapes; the replace handler substitutes
      // invalid UTF-8 instead of throwing.
      out += ordered_json(k).dump(-1, ' ', false, json::error_handler_t::replace) + ": ";
      format(e, indent + 2, out);
      out += ++i < v.size() ? ",\n" : "\n";
    }
    pad(indent);
    out += "}";
  } else if (v.is_array() && !v.empty() && !flatArray) {
    out += "[\n";
    for (size_t i = 0; i < v.size(); ++i) {
      pad(indent + 2);
      format(v[i], indent + 2, out);
      out += i + 1 < v.size() ? ",\n" : "\n";
    }
    pad(indent);
    out += "]";
  } else if (flatArray) {
    out += "[";
    for (size_t i = 0; i < v.size(); ++i)
      out += (i ? ", " : "") + v[i].dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    out += "]";
  } else {
    out += v.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

}  // namespace

ordered_json writeScene(const std::vector<Object*>& roots, std::vector<std::string>* problems) {
  Writer w;
  w.problems = problems;
  // Roots count as siblings of each other, so two roots of the same name also get separate paths.
  std::set<std::string> rootNames;
  for (Object* r : roots) w.index(*r, "", rootNames);
  ordered_json objs = ordered_json::array();
  for (Object* r : roots) objs.push_back(w.object(*r));
  ordered_json doc;
  doc["objects"] = std::move(objs);
  return doc;
}

std::string formatScene(const ordered_json& scene) {
  std::string out;
  format(scene, 0, out);
  out += "\n";
  return out;
}

}  // namespace engine
