/*
 * Derives pause and silence from the list of live requests. hold and the Registration it returns
 * add and remove entries, and each change runs refresh, which works both values out afresh from
 * the whole list, so requests may end in any order and no earlier value has to be remembered.
 */
#include "engine/audio/PauseArbiter.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"

namespace engine {

Registration PauseArbiter::hold(std::string holder, unsigned ask) {
  const long id = nextId_++;
  requests_.push_back({id, std::move(holder), ask});
  refresh();
  // A request that outlives the arbiter (and its world) has nothing left to undo.
  return Registration([this, id, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) release(id);
  });
}

void PauseArbiter::release(long id) {
  auto it = std::find_if(requests_.begin(), requests_.end(), [id](const Request& r) { return r.id == id; });
  if (it == requests_.end()) return;
  requests_.erase(it);
  refresh();
}

void PauseArbiter::setHeardVolume(float volume) {
  heard_ = std::clamp(volume, 0.0f, 1.0f);
  refresh();
}

bool PauseArbiter::any(unsigned ask) const {
  return std::any_of(requests_.begin(), requests_.end(), [ask](const Request& r) { return (r.ask & ask) != 0; });
}

// With asks of 1 and 4 alive the game runs; an added 8 stops it, and so does the end of the 4.
bool PauseArbiter::paused() const { return any(Cover) || (any(Pause) && !any(Run)); }
bool PauseArbiter::silent() const { return any(Silence); }

std::vector<std::string> PauseArbiter::holders() const {
  std::vector<std::string> out;
  for (const Request& r : requests_) out.push_back(r.holder);
  return out;
}

void PauseArbiter::refresh() {
  world_.time().timeScale = paused() ? 0.0f : 1.0f;
  AudioListener::setVolume(world_, silent() ? 0.0f : heard_);
}

}  // namespace engine
