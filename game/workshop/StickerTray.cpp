#include "game/workshop/StickerTray.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

ENGINE_COMPONENT(StickerTray, engine::Behaviour)

namespace {

// How many steps of `step` fit in `room` (the first one needs a whole step too).
int fitting(float room, float step) { return std::max(1, static_cast<int>(std::floor(room / step))); }

}  // namespace

void StickerTray::layout() {
  auto* rect = getComponent<engine::UiRect>();
  engine::Object* parent = object().parent();
  auto* parentRect = parent ? parent->getComponent<engine::UiRect>() : nullptr;
  engine::UiCanvas* canvas = engine::UiCanvas::rootOf(object());
  const int n = static_cast<int>(items.size());
  if (!rect || !parentRect || !canvas || n == 0 || !(step.x > 0) || !(step.y > 0)) return;
  const float scale = canvas->scaleFactor();
  if (!(scale > 0)) return;
  if (!haveRest_) {
    rest_ = transform().localPosition();
    haveRest_ = true;
  }
  // The room across, in canvas units.
  const float width = parentRect->screenRect().w / scale;
  const bool oneRow = fitting(width - 2 * cornerClearance - 2 * padding.x, step.x) >= n;
  int cols = n;
  if (!oneRow) {
    const int fit = fitting(width - 2 * screenMargin - 2 * padding.x, step.x);
    const int rows = (n + fit - 1) / fit;
    cols = (n + rows - 1) / rows;  // rows as even as they come: two of four, not six and two
  }
  if (cols == columns_) return;
  columns_ = cols;
  const int rows = (n + cols - 1) / cols;
  rect->size = {cols * step.x + 2 * padding.x, rows * step.y + 2 * padding.y};
  transform().setLocalPosition(oneRow ? rest_ : engine::Vec3{0, rest_.y + lift, rest_.z});
  for (int i = 0; i < n; ++i) {
    engine::Object* o = items[static_cast<size_t>(i)].get();
    if (!o) continue;
    const int col = i % cols, row = i / cols;
    const engine::Vec3 at = o->transform().localPosition();
    o->transform().setLocalPosition({(col - (cols - 1) * 0.5f) * step.x, ((rows - 1) * 0.5f - row) * step.y, at.z});
  }
}
