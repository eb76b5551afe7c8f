// The car chosen in the carousel: its id indexes the car lists of the road and workshop scenes.
// The carousel behaviour itself lives here later; for now the class only carries the choice.
#pragma once

class LevelSelection {
 public:
  /// Id of the chosen car, 0 at start-up; outlives scene loads and is never saved.
  static int selectedCar;
};
