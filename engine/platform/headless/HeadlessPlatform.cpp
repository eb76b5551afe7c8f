#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>

namespace engine {

namespace {
bool earlier(const TimedInputEvent& a, const TimedInputEvent& b) { return a.frame < b.frame; }
}  // namespace

void HeadlessPlatform::schedule(const std::vector<TimedInputEvent>& events) {
  // Delivered events are dropped first, so the merge only moves what is still to come.
  script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(next_));
  next_ = 0;
  const auto middle = static_cast<std::ptrdiff_t>(script_.size());
  script_.insert(script_.end(), events.begin(), events.end());
  std::stable_sort(script_.begin() + middle, script_.end(), earlier);
  std::inplace_merge(script_.begin(), script_.begin() + middle, script_.end(), earlier);
  // The record of what was delivered has room for the script, so that frames add to it in place.
  delivered_.reserve(delivered_.size() + script_.size());
}

void HeadlessPlatform::schedule(long frame, const InputEvent& e) {
  // After the events already scheduled for that frame.
  TimedInputEvent t{frame, e};
  script_.insert(std::upper_bound(script_.begin() + static_cast<std::ptrdiff_t>(next_), script_.end(), t, earlier), t);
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
  // Events scheduled for a frame already past are skipped; this frame's go in order.
  while (next_ < script_.size() && script_[next_].frame < frame_) ++next_;
  while (next_ < script_.size() && script_[next_].frame == frame_) deliver(script_[next_++].event);
  // Forget what was delivered once it is most of the script, so memory stays bounded too.
  if (next_ > 4096 && next_ * 2 > script_.size()) {
    script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
  }
  input.update();
  ++frame_;
}

}  // namespace engine
