// The sticker tray's layout: one row of stickers between the bottom corners' buttons where the
// screen is wide enough for it; where it is not (a portrait screen), rows of fewer stickers
// lifted over those buttons, so that every sticker keeps its size instead of the tray shrinking
// to the screen's width.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class StickerTray : public engine::Behaviour {
 public:
  /// The stickers in order, laid out left to right, then row under row.
  std::vector<engine::Ref<engine::Object>> items;
  /// Canvas units from one sticker's centre to the next, across and down.
  engine::Vec2 step{104, 104};
  /// Room around the stickers inside the tray, on each side.
  engine::Vec2 padding{24, 13};
  /// What the bottom corners' buttons take from each side of a tray that stays in one row.
  float cornerClearance = 165;
  /// The least distance from the screen's sides of a tray in rows, and how far it is lifted
  /// then (over the corners' buttons).
  float screenMargin = 20;
  float lift = 150;

  /// Lays the items out for the room the tray's parent has now.
  void layout();
  int columns() const { return columns_; }

  void onEnable() override { layout(); }
  void onFrame() override { layout(); }

  static void reflect(engine::Fields<StickerTray>& f) {
    f.field("items", &StickerTray::items)
        .field("step", &StickerTray::step)
        .field("padding", &StickerTray::padding)
        .field("cornerClearance", &StickerTray::cornerClearance)
        .field("screenMargin", &StickerTray::screenMargin)
        .field("lift", &StickerTray::lift);
  }

 private:
  int columns_ = 0;
  bool haveRest_ = false;
  engine::Vec3 rest_;
};
