#include "game/road/LevelSelection.h"

int LevelSelection::selectedCar = 0;
