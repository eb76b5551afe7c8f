// The workshop controller on the main camera: activates the chosen car, unlocks one activity
// button at a time, brings each activity's tool in, and when a watcher reports the end of an
// activity sends the tool away and rearranges the car for the next one. Also the sticker choice.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

class WorkShop : public engine::Behaviour {
 public:
  /// The workshop cars, indexed like LevelSelection::selectedCar; all start inactive.
  std::vector<engine::Ref<engine::Object>> cars;
  /// The tools, indexed by activity: button i brings tool i in.
  std::vector<engine::Ref<engine::Object>> items;
  /// Hidden when the decoration choice opens.
  engine::Ref<engine::Object> btnWork;
  /// The activity buttons, indexed by counter; each carries an animator that runs while it waits.
  std::vector<engine::Ref<engine::Button>> buttons;
  /// One sticker panel per car, opened by scaling it up to 1.
  std::vector<engine::Ref<engine::Object>> decorations;
  /// Leads to the next scene; shown once a sticker is chosen.
  engine::Ref<engine::Object> btnNext;
  /// The active workshop car.
  engine::Ref<engine::Object> car;
  /// The current activity.
  int counter = 0;
  /// How many activity ends must pass before btnWork (the sticker choice) is shown: the scene
  /// decides when decorating becomes available. 0: shown from the start.
  int activitiesBeforeDecoration = 0;

  void ActivateButton();
  /// Every activity button's click.
  void ButtonClick();
  /// A watcher saw its threshold crossed.
  void AfterActivity();
  /// The button that opens the sticker choice.
  void StartDecoration();
  /// Each sticker button, with its sticker.
  void Decoration(const engine::AssetRef<engine::Sprite>& sticker);
  /// A sticker dragged out of the tray and let go at a world point: when the point is on the
  /// car's body the sticker stays there (with the stickers put on before it) and is praised;
  /// false, and nothing put on, anywhere else.
  bool PlaceSticker(const engine::AssetRef<engine::Sprite>& sticker, engine::Vec3 at);
  /// The most stickers placed by dragging that stay on the car; the oldest goes for a new one.
  static constexpr int kMostPlacedStickers = 12;
  /// The sticker panel's close control: the panel shrinks away and btnWork comes back.
  void CloseDecoration();
  /// Activities ended so far in this scene (each activity-end step counts one).
  int activitiesEnded() const { return activitiesEnded_; }

  void onBuilt() override;
  void onStart() override;

  int selectedCarIndex() const { return myCar; }
  /// The WorkShop on the main camera object, or nullptr.
  static WorkShop* onMainCamera(engine::World& world);

  static void reflect(engine::Fields<WorkShop>& f) {
    f.field("cars", &WorkShop::cars)
        .field("items", &WorkShop::items)
        .field("btnWork", &WorkShop::btnWork)
        .field("buttons", &WorkShop::buttons)
        .field("decorations", &WorkShop::decorations)
        .field("btnNext", &WorkShop::btnNext)
        .field("car", &WorkShop::car)
        .field("counter", &WorkShop::counter)
        .field("activitiesBeforeDecoration", &WorkShop::activitiesBeforeDecoration);
  }

 private:
  engine::Object* tool(int index, const char* what) const;
  engine::Object* carChild(int index) const;
  void activityEnd();
  void playButtonClick();
  engine::Object* decorationPanel() const;
  void showDecorationButton();
  void refreshFinishedSurfaces(engine::Object& tool);
  void sendAway(engine::Object& tool);

  int myCar = 0;
  int activitiesEnded_ = 0;
};
