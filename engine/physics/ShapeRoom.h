// Where a collider builds its Box2D shape: on the caller's stack. Box2D copies the shape into its
// own pooled storage when the fixture is made, so rebuilding a shape (a collider whose object
// scales every frame) costs no heap call.
#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

namespace engine {

struct ShapeRoom {
  b2PolygonShape polygon;
  b2CircleShape circle;
};

}  // namespace engine
