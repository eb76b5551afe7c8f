// The photo of the clean car: once a sticker is on, a camera button appears; pressing it saves
// the car with its stickers as a PNG in the player's pictures folder, with a white flash and a
// shutter sound. The photo frames the car with a margin of the workshop around it, drawn afresh
// (without the controls) at the screen's resolution, and at least 1024 pixels wide.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/canvas/VelmorMasking.h"
#include "game/session/GameSession.h"

class CarPhoto : public engine::Behaviour {
 public:
  /// Per car id (as `LevelSelection.selectedCar`): the canvas whose quad frames the car.
  std::vector<engine::Ref<VelmorMasking>> canvases;
  /// Per car id: the car's sticker; the camera button shows once it has a sprite.
  std::vector<engine::Ref<engine::SpriteRenderer>> stickers;
  /// The camera button (a Button on it takes the press).
  engine::Ref<engine::Object> photoButton;
  /// Full-screen white image, flashed and faded when a photo is taken.
  engine::Ref<engine::Image> flash;
  engine::Ref<engine::AudioSource> shutter;
  /// Seconds the flash takes to fade.
  float flashTime = 0.35f;

  void onStart() override;
  void onFrame() override;
  /// Saves the photo; returns the file written. The button calls it once per press, and not
  /// again until the flash is over. When nothing could be saved: "", one error line in the log
  /// with the file and the reason, and the camera button's locked wobble (its LockedWobble) in
  /// place of the flash and the shutter.
  std::string TakePhoto();

  /// The last file saved in this run (tests, the app's summary).
  static std::string& lastSaved(engine::World& world) { return GameSession::of(world).lastSavedPhoto; }
  /// Photos saved in this run.
  static int& saved(engine::World& world) { return GameSession::of(world).savedPhotos; }

  static void reflect(engine::Fields<CarPhoto>& f) {
    f.field("canvases", &CarPhoto::canvases)
        .field("stickers", &CarPhoto::stickers)
        .field("photoButton", &CarPhoto::photoButton)
        .field("flash", &CarPhoto::flash)
        .field("shutter", &CarPhoto::shutter)
        .field("flashTime", &CarPhoto::flashTime);
  }

 private:
  bool stickerOn() const;
  std::vector<engine::SpriteRenderer*> stickersOn() const;
  /// Calls fn(SpriteRenderer&) for each of stickersOn() in order until it returns true; whether
  /// one did.
  template <class F>
  bool visitStickersOn(F&& fn) const;
  /// Draws the car's frame into a picture (bottom row first); false without a device.
  bool shoot(VelmorMasking& canvas, std::vector<std::uint8_t>& rgbaBottomUp, int& w, int& h);
  std::string refuse(const std::string& why);
  float flashLeft_ = 0;
};
