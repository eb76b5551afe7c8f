// A test world that draws into an offscreen RGBA surface, with pixel look-ups in screen
// coordinates (bottom-left origin).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

namespace rendertest {

// Runs a test world whose renderer draws into an offscreen SDL surface, so that tests can check
// colours by position. The constructor hands the device to the platform before it first asks for
// the Renderer service. After a frame, snap() stores the picture in pixels_, and at(), atWorld()
// and pixels() read that stored picture, so they show the last snap and not later frames.
class OffscreenWorld : public testkit::TestWorld {
 public:
  explicit OffscreenWorld(engine::Vec2i size = {1280, 720}) : TestWorld(size), size_(size) {
    std::string err;
    device_ = engine::SdlRenderDevice::offscreen(size.x, size.y, err);
    EXPECT_NE(device_, nullptr) << err;
    platform().setRenderDevice(device_);
    world().service<engine::Renderer>();
  }
  /// Grabs the picture of the last frame.
  void snap() { pixels_ = world().service<engine::Renderer>().readScreen(); }
  engine::Color32 at(float x, float y) const {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    // A point off the screen and a look-up before the first snap both give a default Color32
    // instead of failing.
    if (ix < 0 || iy < 0 || ix >= size_.x || iy >= size_.y || pixels_.empty()) return {};
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(iy) * static_cast<size_t>(size_.x) + static_cast<size_t>(ix)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  engine::Color32 atWorld(engine::Vec3 p) const {
    // The look-up takes a non-const world, hence the cast. The world must have a main camera, as
    // the result is used unchecked.
    engine::Camera* cam = engine::Camera::main(const_cast<OffscreenWorld*>(this)->world());
    engine::Vec3 s = cam->worldToScreenPoint(p);
    return at(s.x, s.y);
  }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  engine::Vec2i size() const { return size_; }
  std::shared_ptr<engine::SdlRenderDevice> device() const { return device_; }

 private:
  engine::Vec2i size_;
  std::shared_ptr<engine::SdlRenderDevice> device_;
  std::vector<std::uint8_t> pixels_;
};

// Alpha is not compared, so EXPECT_COLOR passes for colours that differ in alpha alone.
inline bool near(engine::Color32 a, engine::Color32 b, int tol = 6) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::string str(engine::Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + ")";
}

#define EXPECT_COLOR(actual, expected) \
  EXPECT_TRUE(::rendertest::near(actual, expected)) << "got " << ::rendertest::str(actual) << " want " << ::rendertest::str(expected)

}  // namespace rendertest
