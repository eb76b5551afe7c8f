// Shared pieces of the physics tests: a main camera that maps 72 window pixels to one world
// unit with the origin at the window centre, and a behaviour that records what it is told.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace physicstest {

/// Window pixel (top-left origin) of a world point, for a 1280x720 window and camera size 5.
inline engine::Vec2 px(float wx, float wy) { return {640 + wx * 72, 360 - wy * 72}; }

inline engine::Object& addCamera(engine::World& w) {
  engine::Object& cam = w.createObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().setLocalPosition({0, 0, -10});
  cam.addComponent<engine::Camera>().orthographicSize = 5;
  return cam;
}

struct Recorder : engine::Behaviour {
  std::vector<std::string> events;
  void onPointerDown() override { events.push_back("down"); }
  void onPointerDrag() override { events.push_back("drag"); }
  void onPointerUp() override { events.push_back("up"); }
  void onTriggerEnter(engine::Collider2D& other) override { events.push_back("enter " + other.object().name()); }
  void onTriggerExit(engine::Collider2D& other) override { events.push_back("exit " + other.object().name()); }
  int count(const std::string& e) const {
    int n = 0;
    for (auto& x : events) n += x == e;
    return n;
  }
};

/// An object at (x, y) with a box collider and a recorder.
inline engine::Object& addBox(engine::World& w, const std::string& name, engine::Vec2 at, engine::Vec2 size = {1, 1},
                              bool trigger = false) {
  engine::Object& o = w.createObject(name);
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& box = o.addComponent<engine::BoxCollider2D>();
  box.size = size;
  box.isTrigger = trigger;
  o.addComponent<Recorder>();
  return o;
}

inline Recorder& rec(engine::Object& o) { return *o.getComponent<Recorder>(); }

}  // namespace physicstest
