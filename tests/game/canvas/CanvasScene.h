// A small scene around one canvas: a main camera, an "EventSystem" object and a quad that fills
// the screen exactly, so that canvas pixel (x, y) lies under screen pixel (x, y) when the canvas
// has the screen's size. Parts can be left out to provoke the set-up messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/canvas/VelmorMasking.h"
#include "support/TestWorld.h"
#include "support/GameLogs.h"

namespace canvastest {

struct SceneOptions {
  engine::Vec2i screen{160, 90};
  bool camera = true;
  bool eventSystem = true;
  bool meshCollider = true;
  bool meshFilter = true;
  bool materialProperty = true;
  /// A clearing image in the material's "_MainTex".
  engine::AssetRef<engine::Texture> image;
  /// A line renderer and a preview circle template (ShapeLines).
  bool linePreview = false;
  /// Field values, set before the canvas's creation step.
  std::function<void(VelmorMasking&)> configure;
};

class CanvasScene {
 public:
  explicit CanvasScene(SceneOptions o = {}) : options(std::move(o)), tw(options.screen) {
    tw.allowLog(testkit::kCanvasStrokeWarning);
    tw.build([this](engine::World& w) {
      if (options.camera) {
        engine::Object& camObj = w.createObject("Main Camera");
        camObj.tag = "MainCamera";
        camObj.transform().setPosition({0, 0, -10});
        camObj.addComponent<engine::Camera>().orthographicSize = 5;
      }
      if (options.eventSystem) w.createObject("EventSystem").addComponent<engine::EventSystem>();
      if (options.linePreview) {
        engine::Object& circle = w.createObject("PreviewCircle");
        circle.addComponent<engine::SpriteRenderer>();
        preview = &circle;
      }
      engine::Object& o = w.createObject("Canvas");
      canvasObject = &o;
      const float height = 10, width = height * static_cast<float>(options.screen.x) / static_cast<float>(options.screen.y);
      if (options.meshFilter) o.addComponent<engine::MeshFilter>().mesh = engine::Mesh::quad(width, height);
      material = engine::Material::create("CanvasMaterial");
      if (options.materialProperty) material->addProperty("_MainTex");
      if (options.image) material->setTexture("_MainTex", options.image);
      o.addComponent<engine::MeshRenderer>().material = material;
      if (options.meshCollider) o.addComponent<engine::MeshCollider>().mesh = engine::Mesh::quad(width, height);
      if (options.linePreview) o.addComponent<engine::LineRenderer>();
      VelmorMasking& c = o.addComponent<VelmorMasking>();
      if (options.linePreview) c.previewLineCircle = preview;
      if (options.configure) options.configure(c);
      canvas = &c;
    });
  }

  /// Window coordinates (top-left origin) of the centre of canvas pixel (x, y).
  engine::Vec2 windowOf(float x, float y) const {
    const float sx = static_cast<float>(options.screen.x) / static_cast<float>(canvas->texWidth);
    const float sy = static_cast<float>(options.screen.y) / static_cast<float>(canvas->texHeight);
    return {(x + 0.5f) * sx, static_cast<float>(options.screen.y) - (y + 0.5f) * sy};
  }
  void mouseDown(float x, float y) { auto p = windowOf(x, y); tw.mouseDown(p.x, p.y); }
  void mouseMove(float x, float y) { auto p = windowOf(x, y); tw.mouseMove(p.x, p.y); }
  void mouseUp(float x, float y) { auto p = windowOf(x, y); tw.mouseUp(p.x, p.y); }
  void touchDown(int f, float x, float y) { auto p = windowOf(x, y); tw.touchDown(f, p.x, p.y); }
  void touchMove(int f, float x, float y) { auto p = windowOf(x, y); tw.touchMove(f, p.x, p.y); }
  void touchUp(int f, float x, float y) { auto p = windowOf(x, y); tw.touchUp(f, p.x, p.y); }
  /// A window point off the canvas quad (the quad fills the screen, so: outside the window).
  engine::Vec2 offCanvas() const { return {-50, -50}; }

  std::uint8_t alphaAt(int x, int y) const {
    return canvas->pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas->texWidth) + static_cast<std::size_t>(x)) * 4 + 3];
  }
  /// Pixels whose alpha is 0, by a scan.
  long long scanTransparent() const {
    long long t = 0;
    for (std::size_t k = 3; k < canvas->pixels.size(); k += 4) t += canvas->pixels[k] == 0;
    return t;
  }
  bool textureMatchesBuffer() const {
    const auto& tex = *canvas->drawingTexture;
    return tex.byteSize() == canvas->pixels.size() &&
           std::equal(canvas->pixels.data(), canvas->pixels.data() + canvas->pixels.size(), tex.pixels());
  }
  std::vector<std::uint8_t> bytes() const { return {canvas->pixels.data(), canvas->pixels.data() + canvas->pixels.size()}; }

  SceneOptions options;
  testkit::TestWorld tw;
  engine::Object* canvasObject = nullptr;
  engine::Object* preview = nullptr;
  engine::AssetRef<engine::Material> material;
  VelmorMasking* canvas = nullptr;
};

/// An image whose alpha pattern is easy to recognise: alpha 0 on a checker of 4-pixel cells,
/// colours from the position.
inline engine::AssetRef<engine::Texture> patternImage(int w, int h) {
  auto t = engine::Texture::create(w, h);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 3), p[1] = static_cast<std::uint8_t>(y * 5), p[2] = 77;
      p[3] = ((x / 4 + y / 4) % 2) ? 0 : 200;
    }
  t->upload(px.data());
  return t;
}

}  // namespace canvastest
