#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

const UiRect kDefaultRect;

// Local corners of a UI object in canvas units (relative to its own transform).
void localCorners(const Object& o, Vec3 out[4]) {
  const UiRect* r = o.getComponent<UiRect>();
  const Vec2 size = r ? r->size : kDefaultRect.size;
  const Vec2 pivot = r ? r->pivot : kDefaultRect.pivot;
  const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
  const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
  out[0] = {x0, y0, 0};
  out[1] = {x1, y0, 0};
  out[2] = {x1, y1, 0};
  out[3] = {x0, y1, 0};
}

// A local point of object `o` -> screen pixels, through its root canvas.
bool toScreen(const Object& o, const UiCanvas& canvas, Vec3 local, Vec2& out) {
  const Vec3 world = o.transform().transformPoint(local);
  if (canvas.renderMode == UiCanvas::WorldSpace) {
    Camera* cam = Camera::main(canvas.world());
    if (!cam) return false;
    Vec3 s = cam->worldToScreenPoint(world);
    out = {s.x, s.y};
    return true;
  }
  // Overlay: canvas units relative to the canvas object, scaled onto the screen centre.
  const Vec3 rel = canvas.transform().inverseTransformPoint(world);
  const Vec2 screen = canvas.screenSize();
  const float k = canvas.scaleFactor();
  out = {screen.x * 0.5f + rel.x * k, screen.y * 0.5f + rel.y * k};
  return true;
}

Color tinted(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Uvs of a sprite's rectangle (the whole texture without a sprite).
void spriteUv(const Sprite* s, float& u0, float& v0, float& u1, float& v1) {
  u0 = v0 = 0;
  u1 = v1 = 1;
  if (!s || !s->texture) return;
  const float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
  u0 = s->rect.x / tw;
  u1 = (s->rect.x + s->rect.w) / tw;
  v0 = s->rect.y / th;
  v1 = (s->rect.y + s->rect.h) / th;
}

void drawImage(Renderer& r, const Image& img, const UiCanvas& canvas) {
  Vec3 c[4];
  localCorners(img.object(), c);
  float u0, v0, u1, v1;
  spriteUv(img.sprite.get(), u0, v0, u1, v1);
  if (img.fillMethod == Image::Horizontal) {
    const float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    c[1].x = c[2].x = c[0].x + (c[1].x - c[0].x) * f;
    u1 = u0 + (u1 - u0) * f;
  }
  Vec2 s[4];
  for (int i = 0; i < 4; ++i)
    if (!toScreen(img.object(), canvas, c[i], s[i])) return;
  const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  r.drawScreenQuad(s, uvs, img.sprite ? img.sprite->texture.get() : nullptr, tinted(img.color, img.stateTint));
}

void drawText(Renderer& r, Text& text, const UiCanvas& canvas) {
  if (text.text.empty()) return;
  // Overlay text is rasterised at its on-screen pixel size; world-space text at its own size.
  const float k = canvas.renderMode == UiCanvas::Overlay ? canvas.scaleFactor() : 1.0f;
  const int px = std::max(1, static_cast<int>(std::lround(text.fontSize * k)));
  Texture* tex = text.rendered(px);
  if (!tex) return;
  Vec3 c[4];
  localCorners(text.object(), c);
  // Glyph box in canvas units, placed in the rect by the alignment, vertically centred.
  const float tw = tex->width() / k, th = tex->height() / k;
  const float rw = c[1].x - c[0].x, rh = c[3].y - c[0].y;
  float x0 = c[0].x;
  if (text.alignment == Text::Center) x0 += (rw - tw) * 0.5f;
  if (text.alignment == Text::Right) x0 += rw - tw;
  const float y0 = c[0].y + (rh - th) * 0.5f;
  const Vec3 q[4] = {{x0, y0, 0}, {x0 + tw, y0, 0}, {x0 + tw, y0 + th, 0}, {x0, y0 + th, 0}};
  Vec2 s[4];
  for (int i = 0; i < 4; ++i)
    if (!toScreen(text.object(), canvas, q[i], s[i])) return;
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  r.drawScreenQuad(s, uvs, tex, text.color);
}

void drawElement(Renderer& r, Object& o, UiCanvas& canvas) {
  for (auto& comp : o.components()) {
    if (auto* img = dynamic_cast<Image*>(comp.get())) {
      if (img->enabled()) drawImage(r, *img, canvas);
    } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
      if (txt->enabled()) drawText(r, *txt, canvas);
    }
  }
}

void walk(Object& o, UiCanvas& canvas, const std::function<void(Object&, UiCanvas&)>& fn) {
  if (o.destroyRequested() || !o.activeInHierarchy()) return;
  fn(o, canvas);
  for (int i = 0; i < o.childCount(); ++i)
    if (Object* ch = o.child(i)) walk(*ch, canvas, fn);
}


}  // namespace

bool uiScreenQuad(const Object& o, Vec2 out[4]) {
  UiCanvas* canvas = UiCanvas::rootOf(o);
  if (!canvas) return false;
  Vec3 c[4];
  localCorners(o, c);
  for (int i = 0; i < 4; ++i)
    if (!toScreen(o, *canvas, c[i], out[i])) return false;
  return true;
}

UiSystem::UiSystem(World& world) : world_(world) {
  Renderer& r = world_.service<Renderer>();
  r.addOverlayPass(0, [this] { drawOverlay(); });
  r.addWorldProvider([this](std::vector<DrawItem>& out) { collectWorld(out); });
}

std::vector<UiCanvas*> UiSystem::canvases() const {
  std::vector<UiCanvas*> out;
  for (Object* o : world_.allObjects()) {
    if (o->destroyRequested() || !o->activeInHierarchy()) continue;
    UiCanvas* c = o->getComponent<UiCanvas>();
    if (c && c->enabled() && UiCanvas::rootOf(*o) == c) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const UiCanvas* a, const UiCanvas* b) {
    const bool ao = a->renderMode == UiCanvas::Overlay, bo = b->renderMode == UiCanvas::Overlay;
    if (ao != bo) return !ao;
    return ao && a->sortingOrder < b->sortingOrder;
  });
  return out;
}

void UiSystem::forEachElement(const std::function<void(Object&, UiCanvas&)>& fn) const {
  for (UiCanvas* c : canvases()) walk(c->object(), *c, fn);
}

void UiSystem::drawOverlay() {
  Renderer& r = world_.service<Renderer>();
  for (UiCanvas* c : canvases())
    if (c->renderMode == UiCanvas::Overlay) walk(c->object(), *c, [&r](Object& o, UiCanvas& cv) { drawElement(r, o, cv); });
}

void UiSystem::collectWorld(std::vector<DrawItem>& out) {
  Renderer& r = world_.service<Renderer>();
  SortingLayers& layers = SortingLayers::of(world_);
  for (UiCanvas* c : canvases()) {
    if (c->renderMode != UiCanvas::WorldSpace) continue;
    DrawItem it;
    it.layer = layers.order(c->sortingLayerName);
    it.order = c->sortingOrder;
    it.seq = r.objectRank(c->object());
    it.source = c;
    it.draw = [](Renderer& rr, const void* src) {
      auto* cv = static_cast<UiCanvas*>(const_cast<void*>(src));
      walk(cv->object(), *cv, [&rr](Object& o, UiCanvas& can) { drawElement(rr, o, can); });
    };
    out.push_back(it);
  }
}

}  // namespace engine
