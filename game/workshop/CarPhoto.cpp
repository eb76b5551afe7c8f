#include "game/workshop/CarPhoto.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/road/LevelSelection.h"
#include "game/workshop/LockedWobble.h"


namespace {

// "carwash-20261224-013000.png", or with "-2", "-3"... when that name is taken.
std::string freshName(const std::filesystem::path& folder) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = std::string("carwash-") + stamp;
  std::error_code ec;
  std::string name = base + ".png";
  // The stamp counts whole seconds, so a second photo within the same second gets "-2". The limit
  // on n ends the search at "-999".
  for (int n = 2; std::filesystem::exists(folder / name, ec) && n < 1000; ++n) name = base + "-" + std::to_string(n) + ".png";
  return (folder / name).string();
}

}  // namespace

void CarPhoto::onStart() {
  if (photoButton)
    if (auto* b = photoButton->getComponent<engine::Button>())
      listen(b->onClick, [this] {
        // A double tap is one photo: the button takes the next press once the flash is over.
        if (flashLeft_ <= 0) TakePhoto();
      });
  if (photoButton) photoButton->setActive(stickerOn());
  if (flash) flash->color.a = 0;
}

template <class F>
bool CarPhoto::visitStickersOn(F&& fn) const {
  const int car = LevelSelection::selectedCar(world());
  if (car < 0 || car >= static_cast<int>(stickers.size()) || !stickers[static_cast<size_t>(car)]) return false;
  engine::SpriteRenderer& s = *stickers[static_cast<size_t>(car)];
  auto shown = [](const engine::SpriteRenderer& r) { return r.sprite && r.object().activeInHierarchy() && r.enabled(); };
  if (shown(s) && fn(s)) return true;
  // The stickers dragged onto the car stay beside its own sticker's place.
  if (engine::Object* carObject = s.object().parent())
    for (int i = 0; i < carObject->childCount(); ++i) {
      engine::Object* o = carObject->child(i);
      auto* r = o->name() == "Placed Sticker" ? o->getComponent<engine::SpriteRenderer>() : nullptr;
      if (r && !o->destroyRequested() && shown(*r) && fn(*r)) return true;
    }
  return false;
}

std::vector<engine::SpriteRenderer*> CarPhoto::stickersOn() const {
  std::vector<engine::SpriteRenderer*> on;
  visitStickersOn([&on](engine::SpriteRenderer& r) {
    on.push_back(&r);
    return false;
  });
  return on;
}

// Asked every frame: the first sticker found answers, and no list is made.
bool CarPhoto::stickerOn() const {
  return visitStickersOn([](engine::SpriteRenderer&) { return true; });
}

void CarPhoto::onFrame() {
  if (photoButton) {
    const bool show = stickerOn();
    // Calls setActive only when the state changes, not on every frame.
    if (photoButton->activeSelf() != show) photoButton->setActive(show);
  }
  if (flash && flashLeft_ > 0) {
    // Unscaled time lets the flash fade even while game time is slowed or stopped; the clamp makes
    // the last step land on alpha 0 exactly. With flashTime 0.35 and 0.07 left, alpha is 0.2.
    flashLeft_ = std::max(0.0f, flashLeft_ - time().unscaledDeltaTime);
    flash->color.a = flashTime > 0 ? flashLeft_ / flashTime : 0;
  }
}

namespace {

// The photo frames the car with this much of the workshop around it on each side (of the car's
// longer side), and is never narrower than this: a picture worth keeping on a small screen too.
constexpr float kMargin = 0.08f;
constexpr int kMinWidth = 1024;
constexpr int kMaxSide = 4096;

// Grows `b` to hold the world point `p`.
void include(engine::Bounds& b, engine::Vec3 p) {
  b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), 0};
  b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), 0};
}

}  // namespace

bool CarPhoto::shoot(VelmorMasking& canvas, std::vector<std::uint8_t>& rgbaBottomUp, int& w, int& h) {
  engine::Renderer& renderer = world().service<engine::Renderer>();
  engine::RenderDevice* device = renderer.device();
  engine::Camera* cam = engine::Camera::main(world());
  auto* mf = canvas.getComponent<engine::MeshFilter>();
  if (!device || !cam || !mf || !mf->mesh || mf->mesh->vertices.size() < 4) return false;
  const engine::Vec2i out = device->outputSize();
  if (out.x <= 0 || out.y <= 0) return false;

  // The car's frame in the world: its canvas quad, and the stickers wherever they were put.
  const float inf = std::numeric_limits<float>::max();
  engine::Bounds frame{{inf, inf, 0}, {-inf, -inf, 0}};
  for (size_t k = 0; k < 4; ++k) include(frame, canvas.transform().transformPoint(mf->mesh->vertices[k]));
  for (engine::SpriteRenderer* s : stickersOn()) {
    const engine::Bounds b = s->bounds();
    include(frame, b.min);
    include(frame, b.max);
  }
  const float margin = kMargin * std::max(frame.size().x, frame.size().y);
  frame.min = frame.min - engine::Vec3{margin, margin, 0};
  frame.max = frame.max + engine::Vec3{margin, margin, 0};
  const engine::Vec3 size = frame.size();
  if (!(size.x > 0) || !(size.y > 0)) return false;

  // One photo pixel per screen pixel (more on a screen narrower than kMinWidth): drawn in tiles
  // of the screen's size when the photo is larger than the screen.
  w = std::min(std::max(out.x, kMinWidth), kMaxSide);
  h = std::clamp(static_cast<int>(std::lround(static_cast<float>(w) * size.y / size.x)), 1, kMaxSide);
  const float unitsPerPixel = size.x / static_cast<float>(w);
  const float savedSize = cam->orthographicSize, savedMinimum = cam->minimumHalfWidth;
  const engine::Vec3 savedAt = cam->transform().position();
  cam->orthographicSize = static_cast<float>(out.y) * unitsPerPixel / 2;
  cam->minimumHalfWidth = 0;
  rgbaBottomUp.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  std::vector<std::uint8_t> tile;
  bool ok = true;
  for (int ty = 0; ok && ty < h; ty += out.y)
    for (int tx = 0; ok && tx < w; tx += out.x) {
      cam->transform().setPosition({frame.min.x + (static_cast<float>(tx) + out.x * 0.5f) * unitsPerPixel,
                                    frame.min.y + (static_cast<float>(ty) + out.y * 0.5f) * unitsPerPixel,
                                    savedAt.z});
      renderer.renderWorld(false);  // the car and the workshop, none of the controls
      ok = renderer.readPixels({0, 0, out.x, out.y}, tile) &&
           tile.size() == static_cast<size_t>(out.x) * static_cast<size_t>(out.y) * 4;
      const int cols = std::min(out.x, w - tx);
      for (int y = 0; ok && y < out.y && ty + y < h; ++y)
        std::copy_n(tile.data() + static_cast<size_t>(y) * static_cast<size_t>(out.x) * 4, static_cast<size_t>(cols) * 4,
                    rgbaBottomUp.data() + (static_cast<size_t>(ty + y) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 4);
    }
  cam->orthographicSize = savedSize;
  cam->minimumHalfWidth = savedMinimum;
  cam->transform().setPosition(savedAt);
  return ok;
}

std::string CarPhoto::TakePhoto() {
  const int car = LevelSelection::selectedCar(world());
  if (car < 0 || car >= static_cast<int>(canvases.size()) || !canvases[static_cast<size_t>(car)])
    return refuse("No canvas to photograph for car " + std::to_string(car));
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
  if (!shoot(*canvases[static_cast<size_t>(car)], pixels, w, h))
    return refuse("The photo could not be taken (nothing drawn on this device)");
  const std::filesystem::path folder = world().platform() ? world().platform()->picturesFolder() : "photos";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return refuse("Cannot save the photo in '" + folder.string() + "': " + ec.message());
  const std::string path = freshName(folder);
  engine::ImageDecoder* images = world().platform() ? world().platform()->imageDecoder() : nullptr;
  // Written whole or not at all: on a full disk no cut picture is left behind.
  std::string why;
  if (!engine::writePng(images, path, w, h, pixels.data(), why))
    return refuse("Cannot save the photo '" + path + "': " + why);
  lastSaved(world()) = path;
  ++saved(world());
  engine::Log::info("Photo saved: " + path);
  if (world().platform()) world().platform()->offerSavedPicture(path);
  if (shutter) shutter->play();
  if (flash) {
    flash->color.a = 1;
    flashLeft_ = flashTime;
  }
  return path;
}

std::string CarPhoto::refuse(const std::string& why) {
  // No flash, no shutter, no "saved": the camera answers as a locked button does.
  engine::Log::error(why, &object());
  if (photoButton)
    if (auto* w = photoButton->getComponent<LockedWobble>()) w->wobble();
  return {};
}
