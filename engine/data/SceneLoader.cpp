/*
 * Turns the JSON text of a scene into objects, components and assets of a World. load() parses the
 * text, opens a build on the world and hands the document to an Impl, which works in a fixed
 * order: declared assets, settings, the object tree with its components, and last the references
 * between them. Plain field values are written as the tree is built, while references wait in a
 * list until every object has a path. Problems found in the document are collected in errors_ and
 * the work goes on, so one load can report many; a single entry makes load() destroy the roots it
 * made and return false.
 */
#include "engine/data/SceneLoader.h"
#include "engine/core/StartTimes.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/data/AssetCache.h"
#include "engine/data/AssetKinds.h"
#include "engine/data/FieldValue.h"

namespace engine {
using nlohmann::json;

namespace {

// "line L, column C" of a byte offset as nlohmann reports it (1-based, the byte last read).
std::string position(const std::string& text, size_t byte) {
  size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  int line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < end; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

// nlohmann's message without its "[json.exception...] " tag and "parse error at ...: " prefix.
std::string parseReason(const std::string& what) {
  std::string s = what;
  if (!s.empty() && s[0] == '[') {
    auto close = s.find("] ");
    if (close != std::string::npos) s = s.substr(close + 2);
  }
  // Tested after the tag is cut, since the prefix is looked for at the very start. The position in
  // that prefix can go because parse() puts its own in front; messages of other kinds, such as a
  // number out of range, keep their whole text.
  if (s.rfind("parse error", 0) == 0) {
    auto p = s.find(": ");
    if (p != std::string::npos) s = s.substr(p + 2);
  }
  return s;
}

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// Thrown by the parse callback when the text nests deeper than the loader takes; `where` is the
// object, component and field it was found in, as far as the text has told them so far.
struct TooDeep {
  std::string where;
};

// Follows the parse, one frame per open object or array, so that a value nested too deep is
// refused before it is built (nothing later then copies, compares or destroys a value deeper
// than the limit) and the refusal can say which object and field it is in.
class NestingGuard {
 public:
  explicit NestingGuard(int limit) : limit_(limit) {}

  // Called by the parser with the number of containers already open, so the outermost has depth 0
  // and a limit of 2 takes "[[1]]" but refuses the third bracket of "[[[1]]]". Returning true
  // keeps the value; refusal is by exception, which ends the parse at once.
  bool operator()(int depth, json::parse_event_t event, json& parsed) {
    using E = json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        // Counted before the new frame is pushed, while the enclosing array is still on top, so
        // that its index is already that of this element when where() runs.
        countElement();
        if (depth >= limit_) throw TooDeep{where()};
        frames_.push_back({event == E::array_start, "", -1, "", "", ""});
        break;
      case E::key:
        if (!frames_.empty() && parsed.is_string()) frames_.back().key = parsed.get<std::string>();
        break;
      case E::value:
        countElement();
        // Strings directly inside an array have no key and are passed over; without this check
        // they would be taken for the value of an old key.
        if (!frames_.empty() && !frames_.back().isArray && parsed.is_string()) {
          Frame& f = frames_.back();
          if (f.key == "name") f.name = parsed.get<std::string>();
          if (f.key == "id") f.id = parsed.get<std::string>();
          if (f.key == "type") f.type = parsed.get<std::string>();
        }
        break;
      case E::object_end:
      case E::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool isArray;
    std::string key;  // objects: the key being read
    // Starts at -1, so that counting the first element makes it 0.
    long index;       // arrays: the element being read
    std::string name, id, type;
  };

  void countElement() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
  }

  // "object "A/B", component T, field "f"" in the loader's own words, from the open frames:
  // a scene object is an element of the top "objects" or of a scene object's "children", a
  // component an element of a scene object's "components"; the field is the key being read in
  // the deepest of these (or at the top).
  std::string where() const {
    // Walks the frames from the outside in. An object two frames below another, with an array
    // between, is classed by its grandparent's kind and the key that array stands under. With
    // frames {objects} [0] {name A, key components} [1] {type T, key f}, frame 2 becomes a scene
    // object with path "A" and frame 4 a component T, giving: object "A", component T, field "f".
    enum Kind { Top, SceneObject, Component, Other };
    std::vector<Kind> kinds(frames_.size(), Other);
    std::string path, component, field;
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      if (f.isArray) continue;
      Kind grand = i >= 2 && frames_[i - 1].isArray ? kinds[i - 2] : Other;
      // The key is read two frames up because an array's frame has none. For the outer two frames
      // the fallback has no effect, as `grand` is Other there.
      const std::string& inKey = i >= 2 ? frames_[i - 2].key : f.key;
      long index = i >= 1 ? frames_[i - 1].index : 0;
      if (i == 0) {
        kinds[i] = Top;
      } else if ((grand == Top && inKey == "objects") || (grand == SceneObject && inKey == "children")) {
        kinds[i] = SceneObject;
        // The text is still being read, so an id or name written after the "children" or
        // "components" it nests in is not known yet; the element's index, as "[2]", then stands
        // for it.
        path += (path.empty() ? "" : "/") +
                (!f.id.empty() ? f.id : !f.name.empty() ? f.name : "[" + std::to_string(index) + "]");
        // A child object starts afresh: a component belongs to the innermost scene object on the
        // path.
        component.clear();
      } else if (grand == SceneObject && inKey == "components") {
        kinds[i] = Component;
        component = f.type.empty() ? "[" + std::to_string(index) + "]" : f.type;
      }
      if (kinds[i] != Other) field = f.key;
    }
    // These keys hold the structure that the path already tells, so naming them as a field would
    // add nothing.
    if (field == "objects" || field == "children" || field == "components") field.clear();
    std::string w = path.empty() ? "" : "object " + quote(path);
    if (!component.empty()) w += (w.empty() ? "" : ", ") + std::string("component ") + component;
    if (!field.empty()) w += (w.empty() ? "" : ", ") + std::string("field ") + quote(field);
    return w;
  }

  int limit_;
  std::vector<Frame> frames_;
};

}  // namespace

struct SceneLoader::Impl : DeclarationContext {
  // A reference met while filling fields, resolved once every object exists.
  struct Pending {
    // `fi` and `p` must stay valid until resolve() runs: `p` points into a component already added
    // to its object, or into a list inside one, so that list must not be resized in between. The
    // value is a copy of its own.
    const FieldInfo* fi;
    void* p;
    json value;
    std::string where;
  };

  SceneLoader& self;
  std::string file;
  std::map<std::string, Object*> byPath;
  std::vector<Pending> pending;
  // Held back until the whole scene is known to be good, so that a scene that fails changes no
  // setting through them.
  std::vector<std::function<void(World&)>> settings;
  std::vector<Object*> made;   // roots created, for clean-up
  // Asset builders and setting handlers report through error() and asset() with a field name
  // alone; this supplies the rest of the place, so it must be set before each of them is called.
  std::string declWhere;       // section/name of the declaration being built

  Impl(SceneLoader& s, std::string f) : self(s), file(std::move(f)) {}

  void fail(const std::string& where, const std::string& message) {
    // Adding the entry is all that happens here: callers decide how much to skip, and load() fails
    // the scene once it finds the list not empty.
    self.errors_.push_back(file + ": " + (where.empty() ? "" : where + ": ") + message);
  }

  // --- DeclarationContext ---------------------------------------------------------------------
  void error(const std::string& where, const std::string& message) override {
    fail(declWhere + (where.empty() ? "" : ", field " + quote(where)), message);
  }
  std::shared_ptr<Asset> asset(const json& ref, std::type_index type, const std::string& where, bool& ok) override {
    std::string w = declWhere + (where.empty() ? "" : ", field " + quote(where));
    return resolveAsset(ref, type, w, ok);
  }

  std::shared_ptr<Asset> resolveAsset(const json& v, std::type_index type, const std::string& where, bool& ok) {
    // Null is a legal value that empties the field, so a returned nullptr does not tell failure by
    // itself: callers have to look at `ok`. Each path that sets it to false has added an error
    // first.
    ok = true;
    if (v.is_null()) return nullptr;
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
      fail(where, "expected an asset path, \"#name\" or null, got " + describeJson(v));
      ok = false;
      return nullptr;
    }
    const std::string& ref = v.get_ref<const std::string&>();
    if (ref[0] == '#') {
      // Finds what has been declared so far. Fields of components are resolved after all
      // declarations, but a declaration that names another finds it only if that one was built
      // earlier. A lone "#" looks up the empty name, which run() refuses to declare.
      auto it = self.declared_.find(ref.substr(1));
      if (it == self.declared_.end()) {
        fail(where, "no asset " + quote(ref) + " is declared in this scene");
        ok = false;
        return nullptr;
      }
      return it->second;
    }
    if (!self.assets_) {
      fail(where, "cannot load " + quote(ref) + ": no assets root");
      ok = false;
      return nullptr;
    }
    std::string why;
    // A placeholder counts as a loaded asset: `ok` stays true and the scene goes on. The line is
    // kept in substituted_ whether or not it is logged; a placeholder that comes with no reason
    // adds no line.
    if (self.placeholders_) {
      bool placeholder = false;
      auto a = self.assets_->loadOrPlaceholder(type, ref, why, placeholder);
      if (!a) {
        fail(where, why);
        ok = false;
      } else if (placeholder && !why.empty()) {
        std::string line = file + ": " + (where.empty() ? "" : where + ": ") + why + "; a placeholder stands in";
        if (self.logsSubstitutions_) Log::error(line);
        self.substituted_.push_back(std::move(line));
      }
      return a;
    }
    auto a = self.assets_->load(type, ref, why);
    if (!a) {
      fail(where, why);
      ok = false;
    }
    return a;
  }

  // --- Top level ------------------------------------------------------------------------------
  void run(const json& doc) {
    if (!doc.is_object()) {
      fail("", "a scene file holds a JSON object, got " + describeJson(doc));
      return;
    }
    // The top-level keys depend on the declarations and settings registered with AssetKinds;
    // anything else is an error, so a misspelt section is reported rather than ignored. "//" is a
    // place for remarks and is left out of the list shown.
    std::set<std::string> known{"//", "objects"};
    for (auto& d : AssetKinds::declarations()) known.insert(d.section);
    for (auto& s : AssetKinds::settings()) known.insert(s.section);
    for (auto& [key, value] : doc.items())
      if (!known.count(key)) {
        std::string list;
        for (auto& k : known)
          if (k != "//") list += (list.empty() ? "" : ", ") + k;
        fail("", "unknown top-level key " + quote(key) + " (known: " + list + ")");
      }

    for (auto& d : AssetKinds::declarations()) {
      // Sections are taken in the order AssetKinds lists them, not in that of the file, and names
      // within one in sorted order, as json keeps its keys. This decides which "#name" a
      // declaration can already refer to.
      auto it = doc.find(d.section);
      if (it == doc.end()) continue;
      if (!it->is_object()) {
        fail(d.section, "expected an object of named " + d.typeName + " declarations, got " + describeJson(*it));
        continue;
      }
      for (auto& [name, body] : it->items()) {
        declWhere = d.section + " " + quote(name);
        if (name.empty() || name == "//") {
          if (name.empty()) fail(declWhere, "a declared asset needs a name");
          continue;
        }
        // All sections share one set of names, because "#name" does not say which section it
        // means: the same name in two sections is an error.
        if (self.declared_.count(name)) {
          fail(declWhere, "the name " + quote("#" + name) + " is declared twice");
          continue;
        }
        // Lets the general message below appear only when the builder failed without giving a
        // reason; otherwise one fault would be reported twice. The settings below do the same.
        size_t before = self.errors_.size();
        std::shared_ptr<Asset> a = d.build(body, *this);
        if (!a) {
          if (self.errors_.size() == before) fail(declWhere, "could not be built");
          continue;
        }
        // The name carries the "#", in the form by which a scene refers to it.
        a->name = "#" + name;
        self.declared_[name] = std::move(a);
      }
    }
    for (auto& s : AssetKinds::settings()) {
      auto it = doc.find(s.section);
      if (it == doc.end()) continue;
      declWhere = s.section;
      size_t before = self.errors_.size();
      // The handler checks the section now and returns the change as a function; load() applies it
      // later.
      auto apply = s.handle(*it, *this);
      if (apply)
        settings.push_back(std::move(apply));
      else if (self.errors_.size() == before)
        fail(s.section, "invalid");
    }
    declWhere.clear();
    StartTimes::mark("load: declarations", file);

    // The array is required, but may be empty: the scene then loads with no roots.
    auto objs = doc.find("objects");
    if (objs == doc.end()) {
      fail("", "a scene needs an \"objects\" array");
      return;
    }
    if (!objs->is_array()) {
      fail("objects", "expected an array of objects, got " + describeJson(*objs));
      return;
    }
    std::set<std::string> siblings;
    // The whole tree is built before any reference is resolved, so a field may name an object that
    // stands further down in the file.
    for (auto& o : *objs) buildObject(o, nullptr, "", 0, siblings);
    StartTimes::mark("load: objects", file);
    preloadAssets();
    for (auto& p : pending) resolve(p);
  }

  // --- Objects --------------------------------------------------------------------------------
  void buildObject(const json& j, Object* parent, const std::string& parentPath, int depth, std::set<std::string>& siblings) {
    // Until an object has a usable name, its errors are reported against its parent, or against
    // "objects" for a root.
    std::string here = parentPath.empty() ? "objects" : "object " + quote(parentPath);
    if (!j.is_object()) {
      fail(here, "expected an object, got " + describeJson(j));
      return;
    }
    auto n = j.find("name");
    if (n == j.end() || !n->is_string() || n->get_ref<const std::string&>().empty()) {
      fail(here, "an object needs a \"name\" (a non-empty string)" +
                     (n == j.end() ? std::string() : ", got " + describeJson(*n)));
      return;
    }
    const std::string& name = n->get_ref<const std::string&>();
    // Siblings that must share a name (the game looks some objects up by name) tell themselves
    // apart in paths by an "id", which stands for the name in the object's path.
    std::string segment = name;
    if (auto id = j.find("id"); id != j.end()) {
      if (!id->is_string() || id->get_ref<const std::string&>().empty()) {
        fail("object " + quote(parentPath.empty() ? name : parentPath + "/" + name) + ", field \"id\"",
             "expected a non-empty string, got " + describeJson(*id));
        return;
      }
      // The id changes the path and not the object: name "Child" with id "Child 2" under "Group"
      // is reached as "Group/Child 2", while the object itself is still called "Child".
      segment = id->get_ref<const std::string&>();
    }
    std::string path = parentPath.empty() ? segment : parentPath + "/" + segment;
    std::string where = "object " + quote(path);
    // The segment is what is checked, since it is what enters the path: a name holding '/' passes
    // if an id without one stands for it.
    if (segment.find('/') != std::string::npos) {
      fail(where, "object names cannot contain '/' (paths use it)");
      return;
    }
    // Roots have depth 0, so depths up to kMaxDepth - 1 pass. The check comes before the object is
    // made and before its children are visited, which bounds the recursion.
    if (depth >= kMaxDepth) {
      fail(where, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
      return;
    }
    // A duplicate is still built, so that errors inside it are found in the same load, but byPath
    // keeps the first object. The scene fails in the end either way.
    bool duplicate = !siblings.insert(segment).second;
    if (duplicate) fail(where, "duplicate path: another object at " + quote(path));

    Object& o = world().createObject(name, parent);
    if (!parent) made.push_back(&o);
    if (!duplicate) byPath[path] = &o;

    static const std::set<std::string> keys{"//", "name", "id", "active", "layer", "tag", "position",
                                            "scale", "rotation", "components", "children"};
    for (auto& [key, value] : j.items())
      if (!keys.count(key))
        fail(where, "unknown key " + quote(key) +
                        " (objects have name, id, active, layer, tag, position, scale, rotation, components, children)");

    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean())
        o.setActive(it->get<bool>());
      else
        fail(where + ", field \"active\"", "expected true or false, got " + describeJson(*it));
    }
    if (auto it = j.find("layer"); it != j.end()) {
      // The number has to be written as an integer: 3 is taken, while 3.0 is a floating-point
      // value to the parser and is refused, as are -1 and 32.
      if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 31)
        o.layer = static_cast<int>(it->get<std::int64_t>());
      else
        fail(where + ", field \"layer\"", "expected a whole number from 0 to 31, got " + describeJson(*it));
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (it->is_string())
        o.tag = it->get<std::string>();
      else
        fail(where + ", field \"tag\"", "expected a string, got " + describeJson(*it));
    }
    readVector(j, "position", where, [&](Vec3 v) { o.transform().setLocalPosition(v); }, 0.0f);
    readVector(j, "scale", where, [&](Vec3 v) { o.transform().setLocalScale(v); }, 1.0f);
    if (auto it = j.find("rotation"); it != j.end()) {
      // A bare Float description lets rotation go through the same number check as component
      // fields; an empty string from readPlainValue means success.
      FieldInfo fi;
      fi.kind = FieldKind::Float;
      float deg = 0;
      std::string e = readPlainValue(fi, &deg, *it);
      if (e.empty())
        o.transform().setLocalRotation(deg);
      else
        fail(where + ", field \"rotation\"", e + " (degrees)");
    }

    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array())
        fail(where + ", field \"components\"", "expected an array, got " + describeJson(*it));
      else
        for (auto& c : *it) buildComponent(c, o, where);
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        fail(where + ", field \"children\"", "expected an array, got " + describeJson(*it));
      } else {
        std::set<std::string> kids;
        for (auto& c : *it) buildObject(c, &o, path, depth + 1, kids);
      }
    }
  }

  // Position and scale: [x, y] or [x, y, z]; a missing z keeps its default.
  void readVector(const json& j, const char* key, const std::string& where, const std::function<void(Vec3)>& set, float z) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // z is filled in beforehand and overwritten if a third number is given: [2, 3] sets a scale of
    // (2, 3, 1) but a position of (2, 3, 0). The setter runs once all numbers are read, so a bad
    // element leaves the transform as it was, and so does a missing key.
    float f[3] = {0, 0, z};
    bool ok = it->is_array() && (it->size() == 2 || it->size() == 3);
    for (size_t i = 0; ok && i < it->size(); ++i) {
      FieldInfo fi;
      fi.kind = FieldKind::Float;
      ok = readPlainValue(fi, &f[i], (*it)[i]).empty();
    }
    if (ok)
      set({f[0], f[1], f[2]});
    else
      fail(where + ", field " + quote(key), "expected [x, y] or [x, y, z] numbers, got " + describeJson(*it));
  }

  void buildComponent(const json& j, Object& o, const std::string& objWhere) {
    if (!j.is_object()) {
      fail(objWhere, "a component is an object with a \"type\", got " + describeJson(j));
      return;
    }
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) {
      fail(objWhere, "a component needs a \"type\" (a string)" +
                         (t == j.end() ? std::string() : ", got " + describeJson(*t)));
      return;
    }
    const std::string& typeName = t->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::get().find(typeName);
    std::string where = objWhere + ", component " + typeName;
    if (!info) {
      fail(objWhere, "unknown component type " + quote(typeName));
      return;
    }
    if (!info->create) {
      fail(where, "this component type cannot be created from a scene");
      return;
    }
    // Added to the object before its fields are read, because pending references keep addresses
    // inside this very component.
    Component& c = o.addComponent(info->create());
    // Keys come in sorted order, not in that of the file, so a field's setter or value cannot
    // count on another being written first. An unknown field is reported with the names the type
    // does have.
    for (auto& [key, value] : j.items()) {
      if (key == "type" || key == "//") continue;
      const FieldInfo* fi = info->findField(key);
      if (!fi) {
        std::string list;
        for (auto& f : info->fields) list += (list.empty() ? "" : ", ") + f.name;
        fail(where + ", field " + quote(key),
             "unknown field" + (list.empty() ? std::string(" (this type has no fields)") : " (fields: " + list + ")"));
        continue;
      }
      readValue(*fi, fi->address(c), value, where + ", field " + quote(key));
    }
  }

  void readValue(const FieldInfo& fi, void* p, const json& v, const std::string& where) {
    if (isPlainKind(fi.kind)) {
      std::string e = readPlainValue(fi, p, v);
      if (!e.empty()) fail(where, e);
      return;
    }
    if (fi.kind == FieldKind::List) {
      if (!v.is_array()) {
        fail(where, "expected an array, got " + describeJson(v));
        return;
      }
      // Sized once, before any element's address is taken: growing the list later could move
      // elements that pending entries point to. Elements go through this function again, so a list
      // of references adds one entry each, marked "[0]", "[1]" and so on.
      fi.listResize(p, v.size());
      for (size_t i = 0; i < v.size(); ++i)
        readValue(*fi.element, fi.listAt(p, i), v[i], where + "[" + std::to_string(i) + "]");
      return;
    }
    pending.push_back({&fi, p, v, where});
  }

  // --- References -----------------------------------------------------------------------------
  // The files the fields name, loaded at once where the loader has a way to (each is then found
  // loaded as the fields are filled, in order, with every error said as without).
  void preloadAssets() {
    // Without a way to spread the work this step is skipped and resolve() loads each file when it
    // comes to it.
    if (!self.spread_ || !self.assets_) return;
    std::vector<std::pair<std::type_index, std::string>> wanted;
    for (const Pending& p : pending)
      if (p.fi->kind == FieldKind::AssetRef && p.value.is_string()) {
        const std::string& ref = p.value.get_ref<const std::string&>();
        // Declared assets exist already, and an empty path is left for resolveAsset() to report.
        // Nothing is reported or stored in a field here.
        if (!ref.empty() && ref[0] != '#') wanted.emplace_back(p.fi->refType, ref);
      }
    self.assets_->preload(wanted, self.spread_);
  }

  Object* objectAt(const json& v, const std::string& where) {
    if (!v.is_string()) {
      fail(where, "expected an object path, got " + describeJson(v));
      return nullptr;
    }
    // Paths run from a root of this scene, whatever object holds the reference, and use ids where
    // given. Objects that were in the world before are not found.
    auto it = byPath.find(v.get_ref<const std::string&>());
    if (it == byPath.end()) {
      fail(where, "no object at " + quote(v.get_ref<const std::string&>()) + " in this scene");
      return nullptr;
    }
    return it->second;
  }

  static bool isA(const TypeInfo* t, const std::string& name) {
    // Climbs the base types by name, so a type counts as itself and as each of its bases. The
    // climb ends at a type without a base or with an unregistered one, and after 64 steps, so base
    // names that form a circle cannot hang the load.
    for (int guard = 0; t && guard < 64; ++guard) {
      if (t->name == name) return true;
      t = t->baseName.empty() ? nullptr : TypeRegistry::get().find(t->baseName);
    }
    return false;
  }

  void resolve(const Pending& r) {
    const FieldInfo& fi = *r.fi;
    if (fi.kind == FieldKind::AssetRef) {
      bool ok;
      auto a = resolveAsset(r.value, fi.refType, r.where, ok);
      // When `ok` is false the error is already recorded and the field is left alone. Otherwise
      // the setter has the last word: an asset that loaded but does not fit the field is refused
      // here.
      if (ok && !fi.setAsset(r.p, a))
        fail(r.where, quote(r.value.get<std::string>()) + " is not a " + AssetKinds::typeName(fi.refType));
      return;
    }
    if (r.value.is_null()) {
      if (fi.kind == FieldKind::ObjectRef) fi.setObject(r.p, nullptr);
      if (fi.kind == FieldKind::ComponentRef) fi.setComponent(r.p, nullptr);
      return;
    }
    if (fi.kind == FieldKind::ObjectRef) {
      if (Object* o = objectAt(r.value, r.where)) fi.setObject(r.p, o);
      return;
    }
    // Component: "path" (first component that fits the field) or {"object": path, "type": name}.
    const TypeInfo* want = TypeRegistry::get().find(fi.refType);
    // Used for the wording of errors alone; whether a component fits is decided by setComponent().
    std::string wantName = want ? want->name : "component";
    json objRef = r.value;
    std::string typeName;
    if (r.value.is_object()) {
      for (auto& [k, v] : r.value.items())
        if (k != "object" && k != "type") {
          fail(r.where, "unknown key " + quote(k) + " in a component reference (use \"object\" and \"type\")");
          return;
        }
      auto t = r.value.find("type");
      auto o = r.value.find("object");
      if (o == r.value.end() || t == r.value.end() || !t->is_string()) {
        fail(r.where, "a component reference object needs \"object\" (a path) and \"type\" (a type name)");
        return;
      }
      objRef = *o;
      typeName = t->get<std::string>();
      // Checked before the search, so that a misspelt type is reported as unknown and not as
      // absent from the object.
      if (!TypeRegistry::get().find(typeName)) {
        fail(r.where, "unknown component type " + quote(typeName));
        return;
      }
    } else if (!r.value.is_string()) {
      fail(r.where, "expected " + expectedForm(fi) + ", got " + describeJson(r.value));
      return;
    }
    Object* o = objectAt(objRef, r.where);
    if (!o) return;
    // With a bare path, each component is offered to the field in turn and the first one accepted
    // wins. With a type given, the first component of that type or derived from it decides: if the
    // field refuses it, that is an error and later ones are not tried.
    for (auto& c : o->components()) {
      if (!typeName.empty() && !isA(TypeRegistry::get().of(*c), typeName)) continue;
      if (fi.setComponent(r.p, c.get())) return;
      if (!typeName.empty()) {
        fail(r.where, "the " + typeName + " on " + quote(objRef.get<std::string>()) + " is not a " + wantName);
        return;
      }
    }
    fail(r.where, "object " + quote(objRef.get<std::string>()) + " has no " + (typeName.empty() ? wantName : typeName));
  }

  World& world() { return self.world_; }
};

// `assets` may be null: scenes can then still use "#name" and null references, while a file path
// is an error.
SceneLoader::SceneLoader(World& world, AssetCache* assets) : world_(world), assets_(assets) {}

namespace {

// Whether no object or array of the text opens deeper than `limit` (strings skipped as JSON
// reads them). A parse goes no deeper than the text's brackets, even where the text is broken.
bool nestsWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so that an escaped quote does not end the
      // string and let brackets inside it be counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // The same test as NestingGuard makes, so both agree on what is too deep: with a limit of 2,
      // the third open bracket finds depth at 2 and fails.
      if (depth >= limit) return false;
      // Closers at depth 0 are ignored, as a count below zero would let later brackets nest deeper
      // than the limit unnoticed.
      ++depth;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return true;
}

}  // namespace

bool SceneLoader::parse(const std::string& text, nlohmann::json& doc, std::string* why) {
  std::string said;
  try {
    // The guard follows every value to say where a value nests too deep; a text whose brackets
    // never do is parsed without it, a good deal faster (every scene load and check parses).
    if (nestsWithin(text, kMaxNesting))
      doc = json::parse(text);
    else
      doc = json::parse(text, NestingGuard(kMaxNesting));
    return true;
  } catch (const TooDeep& deep) {
    said = (deep.where.empty() ? "" : deep.where + ": ") + "values nested deeper than " + std::to_string(kMaxNesting) +
           " levels";
  } catch (const json::parse_error& e) {
    // This handler has to stand before the one for json::exception, its base class, which would
    // otherwise catch syntax errors too and lose the byte offset.
    said = position(text, e.byte) + ": malformed JSON: " + parseReason(e.what());
  } catch (const json::exception& e) {
    // Not only syntax: a number too large for a double is reported as out of range.
    said = "malformed JSON: " + parseReason(e.what());
  }
  // On failure the caller gets a null document rather than a half-read one, and the reason if it
  // passed a string for it.
  doc = nullptr;
  if (why) *why = said;
  return false;
}

bool SceneLoader::load(const std::string& text, const std::string& file) {
  // Results of the load before are dropped first, so the loader's lists describe this load alone,
  // even when it fails at the parse.
  errors_.clear();
  substituted_.clear();
  roots_.clear();
  declared_.clear();
  Impl impl(*this, file);
  doc_.reset();
  auto parsed = std::make_shared<json>();
  json& doc = *parsed;
  std::string why;
  if (!parse(text, doc, &why)) {
    errors_.push_back(file + ": " + why);
    return false;
  }
  // Kept once the text has parsed, even if the build then fails. `doc` stays valid, since the move
  // hands over the pointer and not the json it points to.
  doc_ = std::move(parsed);
  StartTimes::mark("load: parsed", file);
  // Begun after the parse, so malformed text does not touch the world. Both ways out below must
  // call endBuild().
  world_.beginBuild();
  impl.run(doc);
  StartTimes::mark("load: references", file);
  if (!errors_.empty()) {
    // Done while the build is still open, so the objects of a failed scene are gone before it
    // ends. The pending entries point into their components and must not be used after this.
    for (Object* r : impl.made) world_.destroyImmediate(*r);
    declared_.clear();
    world_.endBuild();
    return false;
  }
  for (Object* r : impl.made) roots_.emplace_back(*r);
  // Reached without errors only, and still inside the build, so the settings are in place before
  // it ends.
  for (auto& apply : impl.settings) apply(world_);
  world_.endBuild();
  return true;
}

}  // namespace engine
