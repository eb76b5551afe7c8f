// Every link out of the game (a store page, the store app, the privacy page) goes through one
// place: one rule for what may be opened, then the grown-up's gate, then the platform's opener.
// A scene without a gate opens nothing and says so, so that a slip in a scene file can never
// let a child out of the game unasked.
#pragma once

#include <functional>
#include <string>

#include "engine/core/World.h"

namespace engine {

class Object;

/// The rule: "https://" with a plain host (letters, digits, '-', '.', an optional port; no user
/// part) and no spaces or control characters anywhere; or the store app's
/// "market://details?id=" followed by a percent-encoded id (unreserved characters and %XX).
bool linkAllowed(const std::string& url);

class LinksOut : public Service {
 public:
  /// Asks the grown-up and calls `passed` once they have answered right (never otherwise).
  using Gate = std::function<void(std::function<void()> passed)>;

  explicit LinksOut(World& world) : world_(world) {}

  /// The scene's gate (its parent gate registers itself while it exists); `owner` clears it.
  void setGate(const void* owner, Gate gate);
  void clearGate(const void* owner);
  bool hasGate() const { return static_cast<bool>(gate_); }

  /// Opens `url` once the gate is passed (`gate`, else the scene's). Refused, with one error line
  /// "<who>: ..." and false, when the link breaks the rule or there is no gate at all.
  bool open(const std::string& url, const std::string& who, const Object* context, const Gate& gate = {});

 private:
  World& world_;
  const void* owner_ = nullptr;
  Gate gate_;
};

}  // namespace engine
