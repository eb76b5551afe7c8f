// Cloning copies every field a component type lists, for every registered type: each field is
// set to a value other than its default, the component is cloned, and the clone is compared
// field by field. A type whose fields cannot all be given a sample here fails loudly, so a
// new field kind or asset type gets a sample instead of going untested.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The width comes from intBytes, and any size other than 1, 2 or 8 is read as four bytes. The byte
// 0xFF gives -1 for a signed one-byte field and 255 for an unsigned one. Enum fields go through
// here too, so their intBytes must be right as well.
std::int64_t readInt(const FieldInfo& f, const void* p) {
  switch (f.intBytes) {
    case 1: return f.intSigned ? *static_cast<const std::int8_t*>(p) : *static_cast<const std::uint8_t*>(p);
    case 2: return f.intSigned ? *static_cast<const std::int16_t*>(p) : *static_cast<const std::uint16_t*>(p);
    case 8: return *static_cast<const std::int64_t*>(p);
    default: return f.intSigned ? *static_cast<const std::int32_t*>(p) : *static_cast<const std::uint32_t*>(p);
  }
}
// Needs no signed cases, because narrowing keeps the low bits and those are the same either way:
// -3 in one byte is stored as 253, which readInt gives back as -3 when the field is signed.
void writeInt(const FieldInfo& f, void* p, std::int64_t v) {
  switch (f.intBytes) {
    case 1: *static_cast<std::uint8_t*>(p) = static_cast<std::uint8_t>(v); break;
    case 2: *static_cast<std::uint16_t*>(p) = static_cast<std::uint16_t>(v); break;
    case 8: *static_cast<std::int64_t*>(p) = v; break;
    default: *static_cast<std::uint32_t*>(p) = static_cast<std::uint32_t>(v); break;
  }
}

// Supplies the test values and owns the assets and components that changed fields refer to, so it
// has to outlive the components under test. change() rewrites a field in place through its
// FieldInfo, and same() then compares two such fields; both recurse into list elements.
class Samples {
 public:
  explicit Samples(World& world) : target_(&world.createObject("Target")) {
    // Assets are keyed by exact type, and change() looks them up by the field's refType, so a new
    // asset type needs its own entry here.
    assets_[typeid(Texture)] = Texture::create(3, 5);
    assets_[typeid(Sprite)] = Sprite::create(Texture::create(4, 4));
    assets_[typeid(Material)] = Material::create("Sample");
    assets_[typeid(Mesh)] = Mesh::quad(2, 3);
    assets_[typeid(AudioClip)] = AudioClip::make("sample", 1.5f);
    assets_[typeid(Font)] = Font::load("sample.ttf");
  }

  /// Gives the value at `p` a sample other than what it holds; false (with a message) if it cannot.
  bool change(const FieldInfo& f, void* p, std::string& why) {
    switch (f.kind) {
      case FieldKind::Bool: *static_cast<bool*>(p) = !*static_cast<bool*>(p); return true;
      // The sum wraps in narrow fields and still differs: an unsigned byte holding 250 becomes
      // 257, stored as 1.
      case FieldKind::Int: writeInt(f, p, readInt(f, p) + 7); return true;
      case FieldKind::Enum: {
        const auto n = static_cast<std::int64_t>(f.enumNames.size());
        if (n < 2) {
          why = "enum with fewer than two names";
          return false;
        }
        // Steps to the next name and wraps, so the value stays among the listed ones: with three
        // names, 2 becomes 0. With a single name this would give the same value back, hence the
        // check above.
        writeInt(f, p, (readInt(f, p) + 1) % n);
        return true;
      }
      case FieldKind::Float: *static_cast<float*>(p) += 1.25f; return true;
      case FieldKind::String: *static_cast<std::string*>(p) += "-sample"; return true;
      case FieldKind::Vec2: {
        auto& v = *static_cast<Vec2*>(p);
        v = {v.x + 1, v.y - 2};
        return true;
      }
      case FieldKind::Vec3: {
        auto& v = *static_cast<Vec3*>(p);
        v = {v.x + 1, v.y - 2, v.z + 3};
        return true;
      }
      case FieldKind::Color: {
        auto& c = *static_cast<Color*>(p);
        // Each channel has its own formula, so opaque white becomes (0.5, 0.35, 0.7, 0.55) and a
        // clone that mixes up channels shows. The added constants make black change too, although
        // its red stays 0.
        c = {c.r * 0.5f, c.g * 0.25f + 0.1f, c.b * 0.5f + 0.2f, c.a * 0.5f + 0.05f};
        return true;
      }
      case FieldKind::Color32: {
        auto& c = *static_cast<Color32*>(p);
        c = {static_cast<std::uint8_t>(c.r + 11), static_cast<std::uint8_t>(c.g + 22), static_cast<std::uint8_t>(c.b + 33),
             static_cast<std::uint8_t>(c.a + 44)};
        return true;
      }
      case FieldKind::ObjectRef: return f.setObject(p, target_);
      case FieldKind::ComponentRef: {
        Component* c = componentOf(f.refType, f, p);
        if (!c) why = std::string("no registered component fits Ref<") + f.refType.name() + ">";
        return c != nullptr;
      }
      case FieldKind::AssetRef: {
        auto it = assets_.find(f.refType);
        if (it == assets_.end() || !f.setAsset(p, it->second)) {
          why = std::string("no sample asset of type ") + f.refType.name();
          return false;
        }
        return true;
      }
      case FieldKind::List: {
        // Growing by two gives even an empty list elements to compare. Elements already present
        // are changed as well.
        f.listResize(p, f.listSize(p) + 2);
        for (size_t i = 0; i < f.listSize(p); ++i)
          if (!change(*f.element, f.listAt(p, i), why)) return false;
        return true;
      }
    }
    // A kind without a case above ends here and fails the test with an empty reason.
    return false;
  }

  // Floats are compared exactly, since a copy involves no arithmetic. References are equal only if
  // both sides name the same object, component or asset, so a clone that duplicated what it refers
  // to would fail.
  static bool same(const FieldInfo& f, void* a, void* b) {
    switch (f.kind) {
      case FieldKind::Bool: return *static_cast<bool*>(a) == *static_cast<bool*>(b);
      case FieldKind::Int:
      case FieldKind::Enum: return readInt(f, a) == readInt(f, b);
      case FieldKind::Float: return *static_cast<float*>(a) == *static_cast<float*>(b);
      case FieldKind::String: return *static_cast<std::string*>(a) == *static_cast<std::string*>(b);
      case FieldKind::Vec2: {
        auto &x = *static_cast<Vec2*>(a), &y = *static_cast<Vec2*>(b);
        return x.x == y.x && x.y == y.y;
      }
      case FieldKind::Vec3: {
        auto &x = *static_cast<Vec3*>(a), &y = *static_cast<Vec3*>(b);
        return x.x == y.x && x.y == y.y && x.z == y.z;
      }
      case FieldKind::Color: {
        auto &x = *static_cast<Color*>(a), &y = *static_cast<Color*>(b);
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
      }
      case FieldKind::Color32: return std::memcmp(a, b, sizeof(Color32)) == 0;
      case FieldKind::ObjectRef: return f.getObject(a) == f.getObject(b);
      case FieldKind::ComponentRef: return f.getComponent(a) == f.getComponent(b);
      case FieldKind::AssetRef: return f.getAsset(a) == f.getAsset(b);
      case FieldKind::List: {
        if (f.listSize(a) != f.listSize(b)) return false;
        for (size_t i = 0; i < f.listSize(a); ++i)
          if (!same(*f.element, f.listAt(a, i), f.listAt(b, i))) return false;
        return true;
      }
    }
    return false;
  }

 private:
  /// A component that the field accepts, made from the first registered type that fits.
  Component* componentOf(std::type_index type, const FieldInfo& f, void* p) {
    auto it = components_.find(type);
    if (it != components_.end()) return f.setComponent(p, it->second.get()) ? it->second.get() : nullptr;
    for (const TypeInfo* t : TypeRegistry::get().all()) {
      if (!t->create) continue;
      std::unique_ptr<Component> c = t->create();
      // The field itself decides what fits: a refused candidate is destroyed at the end of this
      // pass and the next type is tried.
      if (!f.setComponent(p, c.get())) continue;
      Component* raw = c.get();
      // Moving the owner leaves the component at the same address, so what the field was given
      // stays valid.
      components_[type] = std::move(c);
      return raw;
    }
    return nullptr;
  }

  Object* target_;
  std::map<std::type_index, std::shared_ptr<Asset>> assets_;
  std::map<std::type_index, std::unique_ptr<Component>> components_;
};

TEST(CloneFidelity, EveryRegisteredTypeKeepsEveryFieldInItsClone) {
  testkit::TestWorld tw;
  // Declared after the world, so it is destroyed first and its target object exists throughout.
  Samples samples(tw.world());
  int types = 0;
  for (const TypeInfo* t : TypeRegistry::get().all()) {
    if (!t->create) continue;  // abstract: its fields are checked on the concrete types
    SCOPED_TRACE(t->name);
    ++types;
    std::unique_ptr<Component> original = t->create();
    for (const FieldInfo& f : t->fields) {
      std::string why;
      EXPECT_TRUE(samples.change(f, f.address(*original), why)) << t->name << "." << f.name << ": " << why;
    }
    std::unique_ptr<Component> copy = original->clone();
    ASSERT_NE(copy, nullptr) << t->name << " cannot be cloned";
    // Catches a derived type that inherits its base's clone and so comes back as the base.
    EXPECT_EQ(std::type_index(typeid(*copy)), t->type);
    for (const FieldInfo& f : t->fields)
      EXPECT_TRUE(Samples::same(f, f.address(*original), f.address(*copy))) << t->name << "." << f.name << " differs in the clone";
  }
  // Guards against an empty or nearly empty registry, with which the loop would pass having
  // checked little or nothing.
  EXPECT_GT(types, 20);
}

}  // namespace
