// The one owner of the game's pause (the time scale) and silence (the listener volume).
//
// Whoever needs the game paused or silent holds a request for as long as it needs it, and the
// two values follow from the requests alive:
//   - time stands still while a Cover request is alive, or a Pause request while no Run request
//     is (a scene change keeps the game running past a menu's pause; a full-screen ad does not
//     give way to it); otherwise it runs at 1;
//   - the listener is at 0 while a Silence request is alive, otherwise at the heard volume (the
//     player's sound setting).
// Nothing else writes them. A request is a Registration: it ends when the holder ends it or lets
// it go, and the values change at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registration.h"
#include "engine/core/World.h"

namespace engine {

class PauseArbiter : public Service {
 public:
  /// What a request asks for (combine with |).
  enum Ask : unsigned {
    Pause = 1,    ///< time stands still, unless a scene change runs it
    Silence = 2,  ///< the listener volume is 0
    Run = 4,      ///< time runs in spite of Pause requests
    Cover = 8,    ///< time stands still, whatever else is alive
  };

  explicit PauseArbiter(World& world) : world_(world) {}
  static PauseArbiter& of(World& world) { return world.service<PauseArbiter>(); }

  /// Holds a request until the returned Registration ends. `holder` names it (diagnostics).
  [[nodiscard]] Registration hold(std::string holder, unsigned ask);
  /// The volume heard while nothing silences the game (0..1).
  void setHeardVolume(float volume);
  float heardVolume() const { return heard_; }
  /// Writes the two values again from the live requests (undoes any stray write).
  void refresh();

  bool paused() const;
  bool silent() const;
  /// The holders of the live requests, in the order they asked.
  std::vector<std::string> holders() const;

 private:
  struct Request {
    long id;
    std::string holder;
    unsigned ask;
  };
  bool any(unsigned ask) const;
  void release(long id);

  World& world_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<Request> requests_;
  long nextId_ = 1;
  float heard_ = 1;
};

}  // namespace engine
