/*
 * Starts the advertising only once an answer to the consent question is known: onStart() finds a
 * stored one or shows the question, and both buttons end in answer(), which stores the choice,
 * hides the panel and starts the ads.
 */
#include "game/menus/ConcentAndPolicy.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/ads/MobAdsNetwork.h"

ENGINE_COMPONENT(ConcentAndPolicy, engine::Behaviour)

namespace {

void startAds(const engine::Object& context) {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance(*context.world()).get()) {
    ads->InitializeAds();
  } else {
    engine::Log::error("ConcentAndPolicy: no advertising manager to start", &context);
  }
}

}  // namespace

void ConcentAndPolicy::onStart() {
  markAnswer();
  if (world().prefs().hasKey("ConsentSet")) {
    startAds(object());
    if (engine::Object* p = consentPanel.get()) p->setActive(false);
  } else {
    if (engine::Object* p = consentPanel.get()) p->setActive(true);
  }
}

// Also reached after AskAgain(), so InitializeAds() can be called again in a session whose
// onStart() already called it.
void ConcentAndPolicy::answer(int value) {
  // Stored first: the SDK reads the answer when it starts.
  world().prefs().setInt("ConsentSet", value);
  if (engine::Object* p = consentPanel.get()) p->setActive(false);
  startAds(object());
}

void ConcentAndPolicy::Accept() { answer(1); }

void ConcentAndPolicy::Decline() { answer(0); }

void ConcentAndPolicy::ShowPrivacy() {
  if (engine::Object* p = privacyPanel.get()) p->setActive(true);
}

void ConcentAndPolicy::PrivacyOkay() {
  if (engine::Object* p = privacyPanel.get()) p->setActive(false);
}

void ConcentAndPolicy::AskAgain() {
  markAnswer();
  if (engine::Object* p = consentPanel.get()) p->setActive(true);
}

// Runs before the panel is shown, so answer() need not update the marks. Without a stored answer
// the value is -1, which matches neither mark; a stored 0 shows only the declined one.
void ConcentAndPolicy::markAnswer() {
  engine::Prefs& prefs = world().prefs();
  const int stored = prefs.hasKey("ConsentSet") ? prefs.getInt("ConsentSet") : -1;
  if (engine::Object* m = acceptedMark.get()) m->setActive(stored == 1);
  if (engine::Object* m = declinedMark.get()) m->setActive(stored == 0);
}
