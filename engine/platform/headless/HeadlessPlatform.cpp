#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>

namespace engine {

void HeadlessPlatform::schedule(const std::vector<TimedInputEvent>& events) {
  script_.insert(script_.end(), events.begin(), events.end());
  std::stable_sort(script_.begin(), script_.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
}

void HeadlessPlatform::pumpEvents(Input& input) {
  input.setScreenHeight(static_cast<float>(size_.y));
  auto deliver = [&](const InputEvent& e) {
    input.queue(e);
    delivered_.push_back({frame_, e});
    if (e.type == InputEvent::Quit) quit_ = true;
  };
  for (auto& e : immediate_) deliver(e);
  immediate_.clear();
  // Keep events of later frames; deliver this frame's in order.
  auto it = script_.begin();
  while (it != script_.end()) {
    if (it->frame == frame_) {
      deliver(it->event);
      it = script_.erase(it);
    } else if (it->frame < frame_) {
      it = script_.erase(it);  // scheduled for a frame already past
    } else {
      ++it;
    }
  }
  input.update();
  ++frame_;
}

}  // namespace engine
