/*
 * Adds the UI component types to the given registry, each with Behaviour as its base and under a
 * string that matches its class name exactly.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

void registerUiComponents(TypeRegistry& r) {
  r.add<UiCanvas, Behaviour>("UiCanvas");
  r.add<UiRect, Behaviour>("UiRect");
  r.add<Image, Behaviour>("Image");
  r.add<Text, Behaviour>("Text");
  r.add<Button, Behaviour>("Button");
  r.add<EventSystem, Behaviour>("EventSystem");
}

}  // namespace engine
