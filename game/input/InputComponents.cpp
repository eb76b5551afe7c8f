/*
 * Adds the camera controller, the touch tracker and the touch hub to the type registry, each as a
 * Behaviour under its class name.
 */
#include "game/input/InputComponents.h"

#include "engine/core/Reflect.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/input/MainScript.h"

void registerInputComponents(engine::TypeRegistry& r) {
  using engine::Behaviour;
  r.add<CameraController, Behaviour>("CameraController");
  r.add<ItemMover, Behaviour>("ItemMover");
  r.add<MainScript, Behaviour>("MainScript");
}
