// A grown-up check before anything that leaves the game or changes the advertising consent.
// Four two-digit numbers are shown on buttons in a random order; they must be tapped from the
// smallest to the largest; a tile once tapped greys out. A wrong tap closes the gate (a new
// puzzle next time: new numbers, every tile in a new place of the order), so a small child
// tapping tiles at random gets through at most about once in 24 tries, a learnt order never
// helps, and nothing has to be read but digits. With `required` off the gate lets
// everything through at once.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

class ParentGate : public engine::Behaviour {
 public:
  /// Off: ask() runs its action at once (the menus behave as if there were no gate).
  bool required = true;
  /// The gate's panel, shown while a puzzle is open.
  engine::Ref<engine::Object> panel;
  /// The number buttons; each has a Text on itself or on a child for its number.
  std::vector<engine::Ref<engine::Button>> numberButtons;

  /// Runs `passed` once the puzzle is solved (at once when the gate is not required). A new
  /// question replaces one still open.
  void ask(std::function<void()> passed);
  /// A tap on number button `index` (bound to the buttons).
  void tapNumber(int index);
  /// Closes the gate without running the action (its close button; the main menu's back key).
  void close();

  bool isOpen() const;
  /// The numbers shown, in button order (for tests).
  const std::vector<int>& numbers() const { return numbers_; }
  /// How many have been tapped in order so far.
  int solved() const { return solved_; }

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::Fields<ParentGate>& f) {
    f.field("required", &ParentGate::required)
        .field("panel", &ParentGate::panel)
        .field("numberButtons", &ParentGate::numberButtons);
  }

 private:
  void newPuzzle();
  std::function<void()> passed_;
  std::vector<int> numbers_;
  int solved_ = 0;
};
