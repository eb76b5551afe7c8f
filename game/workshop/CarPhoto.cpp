#include "game/workshop/CarPhoto.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageDecoder.h"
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
  for (int n = 2; std::filesystem::exists(folder / name, ec) && n < 1000; ++n) name = base + "-" + std::to_string(n) + ".png";
  return (folder / name).string();
}

}  // namespace

void CarPhoto::onStart() {
  if (photoButton)
    if (auto* b = photoButton->getComponent<engine::Button>()) listen(b->onClick, [this] { TakePhoto(); });
  if (photoButton) photoButton->setActive(stickerOn());
  if (flash) flash->color.a = 0;
}

bool CarPhoto::stickerOn() const {
  const int car = LevelSelection::selectedCar(world());
  if (car < 0 || car >= static_cast<int>(stickers.size()) || !stickers[static_cast<size_t>(car)]) return false;
  const engine::SpriteRenderer& s = *stickers[static_cast<size_t>(car)];
  return s.sprite && s.object().activeInHierarchy() && s.enabled();
}

void CarPhoto::onFrame() {
  if (photoButton) {
    const bool show = stickerOn();
    if (photoButton->activeSelf() != show) photoButton->setActive(show);
  }
  if (flash && flashLeft_ > 0) {
    flashLeft_ = std::max(0.0f, flashLeft_ - time().unscaledDeltaTime);
    flash->color.a = flashTime > 0 ? flashLeft_ / flashTime : 0;
  }
}

std::string CarPhoto::TakePhoto() {
  const int car = LevelSelection::selectedCar(world());
  if (car < 0 || car >= static_cast<int>(canvases.size()) || !canvases[static_cast<size_t>(car)])
    return refuse("No canvas to photograph for car " + std::to_string(car));
  // The screen export renders the world (no UI over it) and reads back the car's rectangle.
  engine::AssetRef<engine::Texture> shot = canvases[static_cast<size_t>(car)]->GetScreenshot();
  if (!shot || shot->width() <= 0 || shot->height() <= 0 || !shot->pixels())
    return refuse("The photo could not be taken (nothing drawn on this device)");
  const std::filesystem::path folder = world().platform() ? world().platform()->picturesFolder() : "photos";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return refuse("Cannot save the photo in '" + folder.string() + "': " + ec.message());
  const std::string path = freshName(folder);
  engine::ImageDecoder* images = world().platform() ? world().platform()->imageDecoder() : nullptr;
  // Written whole or not at all: on a full disk no cut picture is left behind.
  std::string why;
  if (!engine::writePng(images, path, shot->width(), shot->height(), shot->pixels(), why))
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
