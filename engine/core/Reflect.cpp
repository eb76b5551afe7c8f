/*
 * Keeps the table of component types and answers look-ups by name or by C++ type. Registration
 * stores each type through insert() and queues its base; the next find() or all() runs
 * resolveBases(), which appends the inherited fields to the types still queued. clone() then works
 * from the finished field list. Because that first look-up writes to the table, it has to come
 * before several threads look types up at once.
 */
#include "engine/core/Reflect.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

const char* fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Color: return "color";
    case FieldKind::Color32: return "color32";
    case FieldKind::Enum: return "enum";
    case FieldKind::ObjectRef: return "object";
    case FieldKind::ComponentRef: return "component";
    case FieldKind::AssetRef: return "asset";
    case FieldKind::List: return "list";
  }
  return "?";
}

// Never deleted, so it can be reached from static constructors, where the ENGINE_COMPONENT marks
// call declare(), and until the program ends.
TypeRegistry& TypeRegistry::get() {
  static TypeRegistry* r = new TypeRegistry();
  return *r;
}

void TypeRegistry::insert(TypeInfo info) {
  byType_[info.type] = info.name;
  // Copied out because the next line moves info while the name serves as the key.
  std::string name = info.name;
  types_[name] = std::move(info);
}

std::string TypeRegistry::baseNameOf(std::type_index t) {
  auto it = byType_.find(t);
  return it == byType_.end() ? std::string() : it->second;
}

void TypeRegistry::resolveBases() {
  // A type may be added before its base (the modules' register functions run in the app's
  // order, not in the order of inheritance), so inherited fields are appended at the first look-up.
  bool progress = true;
  // A base still waiting for its own base is put off. With C on B and B on A queued in that order,
  // the first pass skips C and completes B, and the second gives C the fields of both. A pass that
  // resolves nothing ends the loop, so a missing base cannot hang it.
  while (!pendingBases_.empty() && progress) {
    progress = false;
    for (auto it = pendingBases_.begin(); it != pendingBases_.end();) {
      auto base = byType_.find(it->second);
      bool baseReady = base != byType_.end() &&
                       std::none_of(pendingBases_.begin(), pendingBases_.end(),
                                    [&](auto& p) { return p.first == base->second; });
      if (!baseReady) {
        ++it;
        continue;
      }
      TypeInfo& derived = types_[it->first];
      const TypeInfo& b = types_[base->second];
      derived.baseName = b.name;
      // A field the derived type lists itself wins over an inherited one of the same name.
      for (auto& f : b.fields)
        if (!derived.findField(f.name)) derived.fields.push_back(f);
      it = pendingBases_.erase(it);
      progress = true;
    }
  }
  // Whatever is left names a base that was never registered: its fields would silently be
  // missing from scenes, so say so loudly (once).
  for (auto& [derived, base] : pendingBases_)
    Log::error("Component type " + derived + " inherits from a type that is not registered (" + base.name() +
               "); its inherited fields cannot be set from scenes");
  pendingBases_.clear();
}

const TypeInfo* TypeRegistry::find(const std::string& name) {
  resolveBases();
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
  resolveBases();
  auto it = byType_.find(type);
  if (it == byType_.end()) return nullptr;
  auto t = types_.find(it->second);  // (a look-up only: worlds may be built on several threads)
  return t == types_.end() ? nullptr : &t->second;
}

// typeid gives the dynamic type, so an unregistered subclass yields nullptr, not its base's entry.
const TypeInfo* TypeRegistry::of(const Component& c) { return find(std::type_index(typeid(c))); }

std::vector<const TypeInfo*> TypeRegistry::all() {
  resolveBases();
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : types_) out.push_back(&t);
  return out;
}

std::unique_ptr<Component> TypeRegistry::clone(const Component& c) {
  const TypeInfo* t = of(c);
  if (!t || !t->create) return nullptr;
  std::unique_ptr<Component> copy = t->create();
  for (const FieldInfo& f : t->fields) f.copy(*copy, c);
  // Comes last so that the hook sees the copied fields.
  copy->onCloned(c);
  return copy;
}

void TypeRegistry::declare(const char* name, std::type_index type) { declared_.emplace_back(name, type); }

std::vector<std::string> TypeRegistry::unregisteredDeclarations() const {
  std::vector<std::string> out;
  for (auto& [name, type] : declared_)
    if (!byType_.count(type)) out.push_back(name);
  std::sort(out.begin(), out.end());
  // unique drops only neighbouring repeats, hence the sort before it.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

namespace detail {
std::unique_ptr<Component> cloneRegistered(const Component& c) { return TypeRegistry::get().clone(c); }
}  // namespace detail

namespace detail {
void reportEnumNames(std::string_view type, const std::vector<std::string>& mismatches) {
  for (const std::string& m : mismatches) TypeRegistry::get().enumProblems_.push_back(std::string(type) + ": " + m);
}
}  // namespace detail

}  // namespace engine
