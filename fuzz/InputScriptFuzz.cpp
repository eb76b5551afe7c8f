// Feeds arbitrary bytes to the input-file reader, then plays what it read through the headless
// platform into the input state. A script either parses or is refused with a line number; a
// parsed script writes back to a text that parses to the same events; every event of the
// frames run is delivered once, in frame order; the input state never holds two touches of one
// finger and never keeps events queued for ever.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {
// Positions equal, or within the rounding of the text form (thousandths of a pixel) when `slack`.
bool near(float a, float b, bool slack) {
  if (!slack) return a == b;
  return std::fabs(static_cast<double>(a) - b) <= 0.0005 + 1e-6 * std::fabs(static_cast<double>(a));
}

bool same(const std::vector<engine::TimedInputEvent>& a, const std::vector<engine::TimedInputEvent>& b, bool slack) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto &x = a[i], &y = b[i];
    if (x.frame != y.frame || x.event.type != y.event.type || x.event.finger != y.event.finger ||
        !near(x.event.position.x, y.event.position.x, slack) || !near(x.event.position.y, y.event.position.y, slack))
      return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::TimedInputEvent> events;
  std::string error;
  if (!engine::parseInputScript(text, events, error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  // Writing rounds positions to what the text form keeps; from then on it is exact.
  const std::string written = engine::formatInputScript(events);
  std::vector<engine::TimedInputEvent> reread, rereread;
  if (!engine::parseInputScript(written, reread, error)) __builtin_trap();
  if (!same(events, reread, true)) __builtin_trap();
  if (!engine::parseInputScript(engine::formatInputScript(reread), rereread, error) || !same(reread, rereread, false))
    __builtin_trap();

  constexpr long kFrames = 300;
  engine::HeadlessPlatform platform;
  engine::Input input;
  platform.schedule(events);
  for (long f = 0; f < kFrames; ++f) {
    platform.pumpEvents(input);
    std::set<int> fingers;
    for (auto& t : input.touches())
      if (!fingers.insert(t.fingerId).second) __builtin_trap();
  }
  const auto expected = static_cast<size_t>(
      std::count_if(events.begin(), events.end(), [](const engine::TimedInputEvent& e) { return e.frame < kFrames; }));
  if (platform.delivered().size() != expected) __builtin_trap();
  for (size_t i = 1; i < platform.delivered().size(); ++i)
    if (platform.delivered()[i].frame < platform.delivered()[i - 1].frame) __builtin_trap();
  // Events held back for a later frame drain: at least one goes through every frame.
  for (size_t i = 0; i <= expected; ++i) input.update();
  if (input.queuedCount() != 0) __builtin_trap();
  return 0;
}
