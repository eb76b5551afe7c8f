/*
 * Registers the road's and carousel's component types under their class names and ties the chosen
 * car's art to the load of RoadScene.
 */
#include "game/road/RoadComponents.h"

#include "engine/core/Reflect.h"
#include "engine/data/SceneLibrary.h"
#include "game/road/CarData.h"
#include "game/road/CarouselButton.h"
#include "game/road/LevelSelection.h"
#include "game/road/ParallaxLayer.h"
#include "game/road/RoadMud.h"
#include "game/road/RoadScene.h"
#include "game/road/RoadTaps.h"

// addArtAhead receives the function itself, not its result, so selectedCar is read when
// chosenCarPath is called and not at registration.
void registerRoadComponents(engine::TypeRegistry& r) {
  using engine::Behaviour;
  r.add<CarData, Behaviour>("CarData");
  r.add<CarouselButton, Behaviour>("CarouselButton");
  r.add<LevelSelection, Behaviour>("LevelSelection");
  // The road drives the chosen car: its art comes with the road's load.
  engine::SceneLibrary::addArtAhead("RoadScene", &LevelSelection::chosenCarPath);
  r.add<ParallaxLayer, Behaviour>("ParallaxLayer");
  r.add<RoadMud, Behaviour>("RoadMud");
  r.add<RoadScene, Behaviour>("RoadScene");
  r.add<RoadTaps, Behaviour>("RoadTaps");
}
