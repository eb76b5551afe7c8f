#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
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

// A 2D affine map: p' = [a c; b d] p + t.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after o.
  Affine then(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
};

// Where a UI object is: the map from its local units to its root canvas's units, and its own
// rectangle in local units (lower-left corner and size; its pivot is the local origin).
struct Layout {
  Affine toCanvas;
  Vec2 min, size;
};

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The safe area of the screen in the units of an overlay canvas (origin at the screen centre).
void safeAreaInCanvas(const UiCanvas& canvas, Vec2& min, Vec2& size) {
  const Vec2 screen = canvas.screenSize();
  Rect safe{0, 0, screen.x, screen.y};
  if (Platform* p = canvas.world().platform()) {
    const Rect r = p->safeArea();
    if (r.w > 0 && r.h > 0) safe = r;
  }
  const float k = canvas.scaleFactor();
  min = {(safe.x - screen.x * 0.5f) / k, (safe.y - screen.y * 0.5f) / k};
  size = {safe.w / k, safe.h / k};
}

bool layoutOf(const Object& o, const UiCanvas& canvas, Layout& out, int depth = 0) {
  const UiRect* r = o.getComponent<UiRect>();
  if (!r) r = &kDefaultRect;
  if (&o == &canvas.object()) {
    out.toCanvas = {};
    if (canvas.renderMode == UiCanvas::Overlay) {
      const float k = canvas.scaleFactor();
      const Vec2 screen = canvas.screenSize();
      out.size = {screen.x / k, screen.y / k};
      out.min = out.size * -0.5f;
    } else {
      out.size = r->size;
      out.min = mul(r->pivot, r->size) * -1.0f;
    }
    return true;
  }
  const Object* parent = o.parent();
  Layout p;
  if (!parent || depth > 256 || !layoutOf(*parent, canvas, p, depth + 1)) return false;
  Vec2 boxMin, boxSize;
  if (r->safeArea && parent == &canvas.object() && canvas.renderMode == UiCanvas::Overlay) {
    safeAreaInCanvas(canvas, boxMin, boxSize);
    boxMin = boxMin + mul(r->anchorMin, boxSize);
    boxSize = mul(r->anchorMax - r->anchorMin, boxSize);
  } else {
    boxMin = p.min + mul(r->anchorMin, p.size);
    boxSize = mul(r->anchorMax - r->anchorMin, p.size);
  }
  out.size = {std::max(0.0f, boxSize.x + r->size.x), std::max(0.0f, boxSize.y + r->size.y)};
  out.min = mul(r->pivot, out.size) * -1.0f;
  const Transform& t = o.transform();
  const Vec2 anchor = boxMin + mul(r->pivot, boxSize);
  const Vec3 pos = t.localPosition(), scale = t.localScale();
  const float rad = t.localRotation() * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
  const Affine local{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, anchor.x + pos.x, anchor.y + pos.y};
  out.toCanvas = p.toCanvas.then(local);
  return true;
}

// Local corners of a UI object (bottom-left, bottom-right, top-right, top-left) in its own units.
bool localCorners(const Object& o, const UiCanvas& canvas, Layout& lay, Vec2 out[4]) {
  if (!layoutOf(o, canvas, lay)) return false;
  const float x0 = lay.min.x, x1 = x0 + lay.size.x, y0 = lay.min.y, y1 = y0 + lay.size.y;
  out[0] = {x0, y0};
  out[1] = {x1, y0};
  out[2] = {x1, y1};
  out[3] = {x0, y1};
  return true;
}

// Canvas units -> world (world-space canvases).
Vec3 canvasToWorld(const UiCanvas& canvas, Vec2 p) { return canvas.transform().transformPoint({p.x, p.y, 0}); }

// A local point of a laid-out object -> screen pixels, through its root canvas.
bool toScreen(const Layout& lay, const UiCanvas& canvas, Vec2 local, Vec2& out) {
  const Vec2 c = lay.toCanvas.apply(local);
  if (canvas.renderMode == UiCanvas::WorldSpace) {
    Camera* cam = Camera::main(canvas.world());
    if (!cam) return false;
    Vec3 s = cam->worldToScreenPoint(canvasToWorld(canvas, c));
    out = {s.x, s.y};
    return true;
  }
  // Overlay: canvas units, scaled onto the screen centre.
  const Vec2 screen = canvas.screenSize();
  const float k = canvas.scaleFactor();
  out = {screen.x * 0.5f + c.x * k, screen.y * 0.5f + c.y * k};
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
  Layout lay;
  Vec2 c[4];
  if (!localCorners(img.object(), canvas, lay, c)) return;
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
    if (!toScreen(lay, canvas, c[i], s[i])) return;
  const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  r.drawScreenQuad(s, uvs, img.sprite ? img.sprite->texture.get() : nullptr, tinted(img.color, img.stateTint));
}

void drawText(Renderer& r, Text& text, const UiCanvas& canvas) {
  if (text.text.empty()) return;
  // Overlay text is rasterised at its on-screen pixel size; world-space text at its own size.
  const float k = canvas.renderMode == UiCanvas::Overlay ? canvas.scaleFactor() : 1.0f;
  const int px = std::max(1, static_cast<int>(std::lround(text.fontSize * k)));
  Layout lay;
  Vec2 c[4];
  if (!localCorners(text.object(), canvas, lay, c)) return;
  Texture* tex = text.rendered(px, static_cast<int>(std::floor((c[1].x - c[0].x) * k + 0.01f)));
  if (!tex) return;
  // Glyph box in canvas units, placed in the rect by the alignment, vertically centred.
  const float tw = tex->width() / k, th = tex->height() / k;
  const float rw = c[1].x - c[0].x, rh = c[3].y - c[0].y;
  float x0 = c[0].x;
  if (text.alignment == Text::Center) x0 += (rw - tw) * 0.5f;
  if (text.alignment == Text::Right) x0 += rw - tw;
  const float y0 = c[0].y + (rh - th) * 0.5f;
  const Vec2 q[4] = {{x0, y0}, {x0 + tw, y0}, {x0 + tw, y0 + th}, {x0, y0 + th}};
  Vec2 s[4];
  for (int i = 0; i < 4; ++i)
    if (!toScreen(lay, canvas, q[i], s[i])) return;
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
  Layout lay;
  Vec2 c[4];
  if (!localCorners(o, *canvas, lay, c)) return false;
  for (int i = 0; i < 4; ++i)
    if (!toScreen(lay, *canvas, c[i], out[i])) return false;
  return true;
}

bool uiWorldQuad(const Object& o, Vec3 out[4]) {
  UiCanvas* canvas = UiCanvas::rootOf(o);
  if (!canvas || canvas->renderMode != UiCanvas::WorldSpace) return false;
  Layout lay;
  Vec2 c[4];
  if (!localCorners(o, *canvas, lay, c)) return false;
  for (int i = 0; i < 4; ++i) out[i] = canvasToWorld(*canvas, lay.toCanvas.apply(c[i]));
  return true;
}

UiSystem::UiSystem(World& world) : world_(world) {
  Renderer& r = world_.service<Renderer>();
  overlay_ = r.addOverlayPass(0, [this] { drawOverlay(); });
  provider_ = r.addWorldProvider([this](std::vector<DrawItem>& out) { collectWorld(out); });
}

void UiSystem::canvasesInto(std::vector<UiCanvas*>& out) const {
  out.clear();
  world_.forEachObject([&out](Object& o) {
    if (o.destroyRequested()) return;
    UiCanvas* c = o.getComponent<UiCanvas>();
    if (c && c->enabled() && o.activeInHierarchy() && UiCanvas::rootOf(o) == c) out.push_back(c);
  });
  // World-space ones first, then overlays by sortingOrder; equal ones keep their order (an
  // insertion sort: there are a handful, and it needs no buffer).
  auto before = [](const UiCanvas* a, const UiCanvas* b) {
    const bool ao = a->renderMode == UiCanvas::Overlay, bo = b->renderMode == UiCanvas::Overlay;
    if (ao != bo) return !ao;
    return ao && a->sortingOrder < b->sortingOrder;
  };
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

std::vector<UiCanvas*> UiSystem::canvases() const {
  std::vector<UiCanvas*> out;
  canvasesInto(out);
  return out;
}

void UiSystem::forEachElement(const std::function<void(Object&, UiCanvas&)>& fn) const {
  // The kept list serves the outermost walk; a walk started from inside one gets its own.
  std::vector<UiCanvas*> own;
  std::vector<UiCanvas*>& list = walking_ ? own : scratch_;
  const bool outer = !walking_;
  walking_ = true;
  canvasesInto(list);
  for (size_t i = 0; i < list.size(); ++i) walk(list[i]->object(), *list[i], fn);
  if (outer) walking_ = false;
}

void UiSystem::decodeFirstDrawn(const std::vector<UiCanvas*>& list, unsigned mode) {
  // Panels switched on after their scene's load (a question, a panel opened) would otherwise
  // be rasterised one after another as each is drawn, all on this thread.
  undecoded_.clear();
  for (UiCanvas* c : list)
    if (c->renderMode == mode)
      walk(c->object(), *c, [this](Object& o, UiCanvas&) {
        for (auto& comp : o.components())
          if (auto* img = dynamic_cast<Image*>(comp.get()); img && img->enabled() && img->sprite &&
                                                            img->sprite->texture && img->sprite->texture->pendingDecode())
            undecoded_.push_back(img->sprite->texture);
      });
  if (undecoded_.size() > 1) Texture::prepare(undecoded_);
  undecoded_.clear();
}

void UiSystem::drawOverlay() {
  Renderer& r = world_.service<Renderer>();
  std::vector<UiCanvas*> own;
  std::vector<UiCanvas*>& list = walking_ ? own : scratch_;
  const bool outer = !walking_;
  walking_ = true;
  canvasesInto(list);
  decodeFirstDrawn(list, UiCanvas::Overlay);
  for (UiCanvas* c : list)
    if (c->renderMode == UiCanvas::Overlay) walk(c->object(), *c, [&r](Object& o, UiCanvas& cv) { drawElement(r, o, cv); });
  if (outer) walking_ = false;
}

void UiSystem::collectWorld(std::vector<DrawItem>& out) {
  Renderer& r = world_.service<Renderer>();
  SortingLayers& layers = SortingLayers::of(world_);
  std::vector<UiCanvas*> own;
  std::vector<UiCanvas*>& list = walking_ ? own : scratch_;
  canvasesInto(list);
  decodeFirstDrawn(list, UiCanvas::WorldSpace);
  for (UiCanvas* c : list) {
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
