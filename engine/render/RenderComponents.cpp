/*
 * Adds the render component types to a registry, each under its class name and with Behaviour as
 * its base.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerRenderComponents(TypeRegistry& r) {
  r.add<Camera, Behaviour>("Camera");
  r.add<SpriteRenderer, Behaviour>("SpriteRenderer");
  r.add<MeshFilter, Behaviour>("MeshFilter");
  r.add<MeshRenderer, Behaviour>("MeshRenderer");
  r.add<LineRenderer, Behaviour>("LineRenderer");
}

}  // namespace engine
