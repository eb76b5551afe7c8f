// The progress watcher beside a paint canvas: listens to the canvas's alpha percentage while
// enabled and, once armed, ends the workshop's current activity when its threshold is crossed
// (remove mode: the canvas has been erased enough; fill mode: it has been painted enough).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class VelmorMasking;

class terynaam : public engine::Behaviour {
 public:
  /// Armed: may still end an activity.
  bool chek = false;
  /// Fill threshold, in alpha-percentage units (fires at or below it).
  float value = 0;
  /// Remove threshold (fires at or above it).
  float removeValue = 0;
  /// Remove mode; wins over fill when both are set.
  bool remove = false;
  bool fill = false;

  /// The canvas's percentage handler.
  void koibnaam(float per);
  /// Hands the end of the activity to the WorkShop on the main camera.
  void AfterActivity();

  void onStart() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::Fields<terynaam>& f) {
    f.field("chek", &terynaam::chek)
        .field("value", &terynaam::value)
        .field("removeValue", &terynaam::removeValue)
        .field("remove", &terynaam::remove)
        .field("fill", &terynaam::fill);
  }

 private:
  VelmorMasking* canvas() const;
};
