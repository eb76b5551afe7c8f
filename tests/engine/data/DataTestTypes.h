// Component and asset types that exist only in the scene-data tests, so the loader is tested
// through the registry alone, with no engine module's types.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace datatest {

enum class Mood { Calm, Busy, Angry };

/// Every plain kind of field.
class Probe : public engine::Behaviour {
 public:
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  unsigned positive = 0;
  float speed = 1.5f;
  std::string label = "none";
  engine::Vec2 offset;
  engine::Vec3 target;
  engine::Color tint;
  engine::Color32 paint;
  Mood mood = Mood::Calm;
  std::vector<int> steps;
  std::vector<std::string> words;

  static void reflect(engine::Fields<Probe>& f) {
    f.field("flag", &Probe::flag).field("count", &Probe::count).field("small", &Probe::small);
    f.field("big", &Probe::big).field("positive", &Probe::positive).field("speed", &Probe::speed);
    f.field("label", &Probe::label).field("offset", &Probe::offset).field("target", &Probe::target);
    f.field("tint", &Probe::tint).field("paint", &Probe::paint).field("mood", &Probe::mood);
    f.field("steps", &Probe::steps).field("words", &Probe::words);
  }
};

/// A second behaviour, derived from Probe, to tell component references apart.
class SubProbe : public Probe {
 public:
  int extra = 0;
  static void reflect(engine::Fields<SubProbe>& f) { f.field("extra", &SubProbe::extra); }
};

/// A test asset: the text of a file.
class Note : public engine::Asset {
 public:
  std::string text;
  int width = 0, height = 0;
};

/// A test asset that a scene declares itself: a note with a title.
class Sheet : public engine::Asset {
 public:
  std::string title;
  std::shared_ptr<Note> cover;
};

/// Every kind of reference.
class Linker : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> target;
  engine::Ref<Probe> probe;
  engine::Ref<engine::Behaviour> anyBehaviour;
  std::vector<engine::Ref<engine::Object>> items;
  std::vector<engine::Ref<Probe>> probes;
  engine::AssetRef<Note> note;
  std::vector<engine::AssetRef<Note>> notes;
  engine::AssetRef<Sheet> sheet;

  static void reflect(engine::Fields<Linker>& f) {
    f.field("target", &Linker::target).field("probe", &Linker::probe).field("anyBehaviour", &Linker::anyBehaviour);
    f.field("items", &Linker::items).field("probes", &Linker::probes).field("note", &Linker::note);
    f.field("notes", &Linker::notes).field("sheet", &Linker::sheet);
  }
};

/// Names a scene, as a button that goes there does.
class Door : public engine::Behaviour {
 public:
  std::string to;
  static void reflect(engine::Fields<Door>& f) { f.field("to", &Door::to).namesScene(); }
};

/// Registered but abstract: scenes cannot add it.
class Shape : public engine::Component {
 public:
  virtual float area() const = 0;
};

/// Names of the test sections' effects, to see that settings apply only on success.
extern std::vector<std::string> appliedLayers;

}  // namespace datatest
