// Component types and their scene-set fields.
//
// Each component type lists its fields once, next to its declaration:
//
//   class SpriteRenderer : public Behaviour {
//    public:
//     AssetRef<Sprite> sprite;
//     Color color;
//     static void reflect(Fields<SpriteRenderer>& f) {
//       f.field("sprite", &SpriteRenderer::sprite).field("color", &SpriteRenderer::color);
//     }
//   };
//
// That one list serves the scene loader and writer, the component reference and clone(): a clone
// is a default-made instance with every listed field copied, so what is not listed is runtime
// state and starts fresh (no copy constructor to keep in step).
//
// Each module registers its types in one function in one file, called by the app at start
// (engine/render/RenderComponents.cpp, game/flow/FlowComponents.cpp, ...):
//
//   void registerRenderComponents(TypeRegistry& r) { r.add<SpriteRenderer, Behaviour>("SpriteRenderer"); ... }
//
// (the second type is the registered base whose fields it inherits, or `Component` for none).
// Nothing registers itself from a static object, so modules can be linked statically. A type
// still marked with ENGINE_COMPONENT(Type, Base) in its .cpp is only declared by that mark: if
// its module's function does not register it, TypeRegistry::unregisteredDeclarations() names it
// and the app reports it at start.
//
// Field kinds: bool, integers, float, std::string, Vec2, Vec3, Color, Color32, enums (names
// given with enumNames<E>()), Ref<Object>, Ref<C> for a component type C, AssetRef<A> for an
// asset type A, and std::vector of any of these. The scene loader (engine/data) reads and writes
// fields through this table only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/EnumSpelling.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Object.h"  // Ref<Object> fields are set through it

namespace engine {

class Object;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Color32, Enum, ObjectRef, ComponentRef, AssetRef, List };

const char* fieldKindName(FieldKind k);

/// Names of an enum's values, in value order starting at 0 (specialise it beside the enum). The
/// list is checked against the enum's own enumerators when a field of the enum is registered
/// (TypeRegistry::enumNameProblems), so it is the enumerators' names, letter for letter.
template <class E>
struct EnumNames {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> none;
    return none;
  }
};

/// Describes one field: how to reach it in a component (or in a list element) and what it holds.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  /// Component/asset type for ComponentRef/AssetRef (and for List elements of those).
  std::type_index refType = std::type_index(typeid(void));
  std::vector<std::string> enumNames;
  /// A string field that names a scene (a button's target): checks see that the scene exists.
  bool namesScene = false;
  /// Integer width for Int/Enum (1, 2, 4 or 8 bytes) and signedness.
  int intBytes = 4;
  bool intSigned = true;

  /// Address of the field inside a component.
  std::function<void*(Component&)> address;
  /// Copies the field from one component of the type to another (clone()).
  std::function<void(Component& to, const Component& from)> copy;

  // Reference kinds: set and read through the field's address.
  std::function<bool(void* field, Object* target)> setObject;
  std::function<Object*(void* field)> getObject;
  std::function<bool(void* field, Component* target)> setComponent;
  std::function<Component*(void* field)> getComponent;
  std::function<bool(void* field, std::shared_ptr<Asset> asset)> setAsset;
  std::function<std::shared_ptr<Asset>(void* field)> getAsset;

  // Lists.
  std::shared_ptr<FieldInfo> element;  ///< kind and accessors of one element (address unused)
  std::function<size_t(void* list)> listSize;
  std::function<void(void* list, size_t n)> listResize;
  std::function<void*(void* list, size_t i)> listAt;
};

namespace detail {
/// Keeps what enumNameMismatches found for one enum (see TypeRegistry::enumNameProblems).
void reportEnumNames(std::string_view type, const std::vector<std::string>& mismatches);
template <class E>
void checkEnumNamesOnce(const std::vector<std::string>& names) {
  static const bool checked = (reportEnumNames(typeSpelling<E>(), enumNameMismatches<E>(names)), true);
  (void)checked;
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsAssetPtr : std::false_type {};
template <class T>
struct IsAssetPtr<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};

/// Fills kind and accessors for a value of type F (everything but `address` and `name`).
template <class F>
void describeValue(FieldInfo& fi) {
  if constexpr (std::is_same_v<F, bool>) {
    fi.kind = FieldKind::Bool;
  } else if constexpr (std::is_enum_v<F>) {
    fi.kind = FieldKind::Enum;
    fi.refType = std::type_index(typeid(F));
    fi.enumNames = EnumNames<F>::names();
    if (!fi.enumNames.empty()) detail::checkEnumNamesOnce<F>(fi.enumNames);
    fi.intBytes = sizeof(F);
    fi.intSigned = std::is_signed_v<std::underlying_type_t<F>>;
  } else if constexpr (std::is_integral_v<F>) {
    fi.kind = FieldKind::Int;
    fi.intBytes = sizeof(F);
    fi.intSigned = std::is_signed_v<F>;
  } else if constexpr (std::is_same_v<F, float>) {
    fi.kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<F, std::string>) {
    fi.kind = FieldKind::String;
  } else if constexpr (std::is_same_v<F, Vec2>) {
    fi.kind = FieldKind::Vec2;
  } else if constexpr (std::is_same_v<F, Vec3>) {
    fi.kind = FieldKind::Vec3;
  } else if constexpr (std::is_same_v<F, Color>) {
    fi.kind = FieldKind::Color;
  } else if constexpr (std::is_same_v<F, Color32>) {
    fi.kind = FieldKind::Color32;
  } else if constexpr (IsRef<F>::value) {
    using T = typename IsRef<F>::Target;
    if constexpr (std::is_same_v<T, Object>) {
      fi.kind = FieldKind::ObjectRef;
      fi.setObject = [](void* f, Object* o) {
        *static_cast<F*>(f) = o;
        return true;
      };
      fi.getObject = [](void* f) -> Object* { return static_cast<F*>(f)->get(); };
    } else {
      static_assert(std::is_base_of_v<Component, T>, "Ref fields hold Objects or Components");
      fi.kind = FieldKind::ComponentRef;
      fi.refType = std::type_index(typeid(T));
      fi.setComponent = [](void* f, Component* c) {
        T* t = dynamic_cast<T*>(c);
        if (c && !t) return false;
        *static_cast<F*>(f) = t;
        return true;
      };
      fi.getComponent = [](void* f) -> Component* { return static_cast<F*>(f)->get(); };
    }
  } else if constexpr (IsAssetPtr<F>::value) {
    using T = typename IsAssetPtr<F>::Target;
    static_assert(std::is_base_of_v<Asset, T>, "shared_ptr fields hold Assets");
    fi.kind = FieldKind::AssetRef;
    fi.refType = std::type_index(typeid(T));
    fi.setAsset = [](void* f, std::shared_ptr<Asset> a) {
      auto t = std::dynamic_pointer_cast<T>(a);
      if (a && !t) return false;
      *static_cast<F*>(f) = std::move(t);
      return true;
    };
    fi.getAsset = [](void* f) -> std::shared_ptr<Asset> { return *static_cast<F*>(f); };
  } else if constexpr (IsVector<F>::value) {
    using E = typename IsVector<F>::Element;
    static_assert(!IsVector<E>::value, "lists of lists are not supported");
    fi.kind = FieldKind::List;
    fi.element = std::make_shared<FieldInfo>();
    describeValue<E>(*fi.element);
    fi.refType = fi.element->refType;
    fi.listSize = [](void* l) { return static_cast<F*>(l)->size(); };
    fi.listResize = [](void* l, size_t n) { static_cast<F*>(l)->resize(n); };
    fi.listAt = [](void* l, size_t i) -> void* { return &(*static_cast<F*>(l))[i]; };
  } else {
    static_assert(sizeof(F) == 0, "unsupported field type");
  }
}
}  // namespace detail

/// Builder handed to T::reflect.
template <class T>
class Fields {
 public:
  explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}
  template <class F, class Owner>
  Fields& field(const char* name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>, "member of another type");
    FieldInfo fi;
    fi.name = name;
    detail::describeValue<F>(fi);
    fi.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    fi.copy = [member](Component& to, const Component& from) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
    out_.push_back(std::move(fi));
    return *this;
  }
  /// Marks the field just added as naming a scene (see FieldInfo::namesScene).
  Fields& namesScene() {
    if (!out_.empty()) out_.back().namesScene = true;
    return *this;
  }

 private:
  std::vector<FieldInfo>& out_;
};

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::string baseName;
  std::function<std::unique_ptr<Component>()> create;
  /// Makes a default instance in `memory`, storage of a former instance of this very type that
  /// was made by `create` and destroyed in place (World keeps such storage for its copies);
  /// nullptr for a type that cannot be made so.
  Component* (*makeIn)(void* memory) = nullptr;
  /// Own fields first in declaration order, then inherited ones.
  std::vector<FieldInfo> fields;
  const FieldInfo* findField(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

/// Every registered component type (filled by the modules' register functions at start).
class TypeRegistry {
 public:
  static TypeRegistry& get();

  /// Registers T under `name` with the fields of T::reflect, inheriting Base's. Registering a
  /// type again does nothing.
  template <class T, class Base>
  void add(const char* name) {
    if (byType_.count(std::type_index(typeid(T)))) return;
    TypeInfo info;
    info.name = name;
    info.type = std::type_index(typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      if constexpr (alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        info.makeIn = [](void* memory) -> Component* { return ::new (memory) T(); };
    }
    Fields<T> builder(info.fields);
    if constexpr (requires(Fields<T>& f) { T::reflect(f); }) T::reflect(builder);
    if constexpr (!std::is_same_v<Base, Component>) {
      info.baseName = baseNameOf(std::type_index(typeid(Base)));
      pendingBases_.push_back({name, std::type_index(typeid(Base))});
    }
    insert(std::move(info));
  }

  const TypeInfo* find(const std::string& name);
  const TypeInfo* find(std::type_index type);
  /// Type info of a component instance (its most derived registered type).
  const TypeInfo* of(const Component& c);
  /// Every type, sorted by name.
  std::vector<const TypeInfo*> all();
  /// A default-made instance of c's registered type with every field copied from c, then
  /// onCloned(c). nullptr when c's exact type is not registered or cannot be made.
  std::unique_ptr<Component> clone(const Component& c);

  /// Records a type marked with ENGINE_COMPONENT (see the top of this file).
  void declare(const char* name, std::type_index type);
  /// Names of declared types that no register function registered, sorted.
  std::vector<std::string> unregisteredDeclarations() const;
  /// Each enum whose EnumNames list disagrees with its enumerators, with where
  /// ("engine::Text::Align: value 2 is Right but is named \"Centre\"").
  const std::vector<std::string>& enumNameProblems() const { return enumProblems_; }

 private:
  void insert(TypeInfo info);
  void resolveBases();
  std::string baseNameOf(std::type_index t);
  std::map<std::string, TypeInfo> types_;
  std::map<std::type_index, std::string> byType_;
  std::vector<std::pair<std::string, std::type_index>> pendingBases_;
  std::vector<std::pair<std::string, std::type_index>> declared_;
  std::vector<std::string> enumProblems_;
  friend void detail::reportEnumNames(std::string_view, const std::vector<std::string>&);
};

namespace detail {
template <class T, class Base>
struct Declaration {
  static_assert(std::is_base_of_v<Base, T>, "ENGINE_COMPONENT(Type, Base): Base must be a base of Type");
  explicit Declaration(const char* name) { TypeRegistry::get().declare(name, std::type_index(typeid(T))); }
};
}  // namespace detail

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
/// Declares that a component type exists; its module's register function must register it
/// (declared but unregistered types are reported at start). Registering is what makes it known.
#define ENGINE_COMPONENT(Type, Base) \
  static const ::engine::detail::Declaration<Type, Base> ENGINE_CONCAT(engineDeclared_, __LINE__)(#Type);
/// Same, under an explicit name.
#define ENGINE_COMPONENT_NAMED(Type, Base, Name) \
  static const ::engine::detail::Declaration<Type, Base> ENGINE_CONCAT(engineDeclared_, __LINE__)(Name);

}  // namespace engine
