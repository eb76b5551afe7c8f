/*
 * Simulates an ad network with a clock, a frame counter and a queue of pending events. Loads,
 * shows, presses and start-ups decide their outcome at once but only post an event; deliverDue
 * later hands it to the ad or callback. A frame runs advance first, then input, then deliverDue,
 * and an event goes out only in a frame after the one that posted it. The AdSlot of each ad
 * carries the state between these steps, and onScreen_ holds the slot of the single full-screen ad
 * showing.
 */
#include "adsdk/TestNetwork.h"

#include <algorithm>
#include <cctype>

#include "adsdk/AdSlot.h"
#include "adsdk/BannerView.h"
#include "engine/core/World.h"

namespace adsdk {

using detail::AdSlot;
using detail::EventKind;
using State = AdSlot::State;

// One queue entry, either an ad event or a start-up completion; a set init marks the latter, and
// slot and kind are then ignored.
struct TestNetwork::Pending {
  long seq = 0;
  double dueAt = 0;
  long postedFrame = 0;
  // Weak, so a queued event does not keep a dropped ad's slot alive.
  std::weak_ptr<AdSlot> slot;
  EventKind kind = EventKind::Loaded;
  AdEventArgs args;
  // Stays -1 for events that are not load results; deliverDue then skips the serial and state
  // checks.
  long loadSerial = -1;
  // A start-up completion instead of an ad event.
  Ads::InitializationCallback init;
  InitializationStatus status;
};

// The world's hold on its network. Ads hold it weakly: one that outlives the world finds no
// network and stays inert.
struct TestNetwork::Host : engine::Service {
  explicit Host(engine::World&) : network(new TestNetwork()) {}
  // Others may still share the network when the host goes, so its ads are detached here rather
  // than left to the network's destructor.
  ~Host() override { network->reset(); }
  std::shared_ptr<TestNetwork> network;
};

TestNetwork& TestNetwork::of(engine::World& world) { return *world.service<Host>().network; }
std::shared_ptr<TestNetwork> TestNetwork::sharedOf(engine::World& world) { return world.service<Host>().network; }

void TestNetwork::reset() {
  // Must run before ads_ is cleared, since the list is the way to reach the slots. With ad null
  // and the state Destroyed, later loads and shows on them return at once.
  for (auto& w : ads_)
    if (auto s = w.lock()) {
      s->ad = nullptr;
      s->state = State::Destroyed;
    }
  ads_.clear();
  pending_.clear();
  onScreen_.reset();
  failures_.clear();
  requests_.clear();
  latency = 0.5;
  interstitialCloseDelay = 2.5;
  rewardedLength = 5.0;
  rewardedCloseDelay = 1.0;
  offline = false;
  reachable = nullptr;
  font.reset();
  labels_.clear();
  labelsFont_ = nullptr;
  now_ = 0;
  frame_ = 0;
  seq_ = 0;
  initializeCalls_ = 0;
  consent_ = false;
  consentCalls_ = 0;
  pauseOnBackground_ = false;
}

// The offline setting wins without calling reachable; with no function set the network counts as
// reachable.
bool TestNetwork::online() const { return !offline && (!reachable || reachable()); }

// --- Failures -----------------------------------------------------------------------------------

bool TestNetwork::addFailure(const std::string& text, std::string& error) {
  // Parsed into a local rule, so a bad text leaves the list unchanged.
  FailureRule rule;
  if (!parseFailure(text, rule, error)) return false;
  failures_.push_back(rule);
  return true;
}

// Cuts the count off the end, then splits target from unit at the first '@'. "rewarded@u:2" gives
// the rewarded format, unit "u" and 2 failures. In "banner@a:b" the "b" is no count, so the unit
// is "a:b" and the rule never runs out.
bool TestNetwork::parseFailure(const std::string& text, FailureRule& rule, std::string& error) {
  rule = FailureRule{};
  std::string rest = text;
  // A trailing ":COUNT" (digits or "always"); a unit id may hold ':' elsewhere.
  size_t colon = rest.rfind(':');
  if (colon != std::string::npos) {
    std::string count = rest.substr(colon + 1);
    // Nine digits at most, so stoi cannot overflow an int. A longer run is not taken as a count
    // and stays in the text.
    bool digits = !count.empty() && count.size() <= 9 &&
                  std::all_of(count.begin(), count.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (count == "always") {
      rule.remaining = -1;
      rest = rest.substr(0, colon);
    } else if (digits) {
      rule.remaining = std::stoi(count);
      rest = rest.substr(0, colon);
    }
  }
  size_t at = rest.find('@');
  std::string target = rest.substr(0, at);
  if (at != std::string::npos) {
    rule.unitId = rest.substr(at + 1);
    // Refused because an empty unitId in a rule means any unit.
    if (rule.unitId.empty()) {
      error = "empty ad unit after '@' in '" + text + "'";
      return false;
    }
  }
  if (target == "banner") {
    rule.format = AdFormat::Banner;
  } else if (target == "interstitial") {
    rule.format = AdFormat::Interstitial;
  } else if (target == "rewarded") {
    rule.format = AdFormat::Rewarded;
  } else if (target == "all") {
    rule.anyFormat = true;
  } else if (target == "interstitial-show") {
    rule.target = FailureTarget::Show;
    rule.format = AdFormat::Interstitial;
  } else if (target == "rewarded-show") {
    rule.target = FailureTarget::Show;
    rule.format = AdFormat::Rewarded;
  } else if (target == "init") {
    rule.target = FailureTarget::Initialization;
    rule.anyFormat = true;
  } else {
    error = "unknown ad failure '" + text +
            "' (expected banner, interstitial, rewarded, all, interstitial-show, rewarded-show or init, "
            "optionally @UNIT and :COUNT)";
    return false;
  }
  // takeFailure treats 0 as used up, so such a rule could never match.
  if (rule.remaining == 0) {
    error = "a failure count of 0 in '" + text + "' fails nothing";
    return false;
  }
  return true;
}

// The first matching rule in the order added is the only one charged. With a count of 2 it goes to
// 1, then 0, and the third request falls through to later rules. Negative counts are never
// reduced. Since a match is consumed, callers ask only after their other checks have passed.
bool TestNetwork::takeFailure(FailureTarget target, AdFormat format, const std::string& unitId) {
  for (auto& r : failures_) {
    if (r.target != target || r.remaining == 0) continue;
    if (!r.anyFormat && r.format != format) continue;
    if (!r.unitId.empty() && r.unitId != unitId) continue;
    if (r.remaining > 0) --r.remaining;
    return true;
  }
  return false;
}

// --- Records ------------------------------------------------------------------------------------

int TestNetwork::requestCount(AdFormat format) const {
  return static_cast<int>(
      std::count_if(requests_.begin(), requests_.end(), [&](const RequestRecord& r) { return r.format == format; }));
}

int TestNetwork::liveAds(AdFormat format) const {
  int n = 0;
  // A slot can outlast its ad's destroy(), hence the test of s->ad as well as the lock.
  for (auto& w : ads_)
    if (auto s = w.lock())
      if (s->ad && s->format == format) ++n;
  return n;
}

// --- Start-up, consent --------------------------------------------------------------------------

void Ads::initialize(engine::World& world, InitializationCallback onComplete) {
  TestNetwork::of(world).initialize(std::move(onComplete));
}

void Ads::setPauseAppOnBackground(engine::World& world, bool pause) {
  TestNetwork::of(world).pauseOnBackground_ = pause;
}

void Mediation::setConsent(engine::World& world, bool consent) {
  TestNetwork& n = TestNetwork::of(world);
  n.consent_ = consent;
  ++n.consentCalls_;
}

void TestNetwork::initialize(Ads::InitializationCallback cb) {
  ++initializeCalls_;
  auto p = std::make_unique<Pending>();
  p->seq = ++seq_;
  p->dueAt = now_ + latency;
  p->postedFrame = frame_;
  // An empty callback is replaced by one that does nothing, so that init stays the mark of a
  // start-up entry.
  p->init = cb ? std::move(cb) : [](const InitializationStatus&) {};
  if (!online()) {
    p->status = {false, "Network error: the device is offline"};
  } else if (takeFailure(FailureTarget::Initialization, AdFormat::Banner, "")) {
    p->status = {false, "Start-up failed (injected by the test network)"};
  } else {
    p->status = {true, "Ready"};
  }
  pending_.push_back(std::move(p));
}

// --- Ads ----------------------------------------------------------------------------------------

void TestNetwork::registerAd(const std::shared_ptr<AdSlot>& slot) {
  // Forget the slots of ads that are gone, so a long session does not pile them up.
  ads_.erase(std::remove_if(ads_.begin(), ads_.end(),
                            [](const std::weak_ptr<AdSlot>& w) {
                              auto s = w.lock();
                              return !s || !s->ad;
                            }),
             ads_.end());
  ads_.push_back(slot);
}

// Queued events stay in the queue and are skipped at delivery because ad is null. Releasing the
// screen lets another full-screen ad show; no Closed event is posted.
void TestNetwork::destroyed(AdSlot& slot) {
  slot.ad = nullptr;
  slot.state = State::Destroyed;
  if (onScreen_.get() == &slot) onScreen_.reset();
}

// A delay of 0 makes the event due at once, but postedFrame still holds it back until a later
// frame.
void TestNetwork::post(const std::shared_ptr<AdSlot>& slot, EventKind kind, double delay, AdEventArgs args,
                       long loadSerial) {
  auto p = std::make_unique<Pending>();
  p->seq = ++seq_;
  p->dueAt = now_ + delay;
  p->postedFrame = frame_;
  p->slot = slot;
  p->kind = kind;
  p->args = std::move(args);
  p->loadSerial = loadSerial;
  pending_.push_back(std::move(p));
}

void TestNetwork::load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request) {
  if (!slot->ad || slot->state == State::Destroyed) return;
  if (slot->state == State::Showing) return;  // on screen: it cannot be replaced under the player
  RequestRecord rec;
  rec.serial = static_cast<long>(requests_.size()) + 1;
  rec.format = slot->format;
  rec.unitId = slot->unitId;
  rec.request = request;
  rec.time = now_;
  // The injected failure is tested last, so a request that fails anyway does not use up a rule.
  if (!online()) {
    rec.failed = true;
    rec.message = "Network error: the device is offline";
  } else if (slot->unitId.empty()) {
    rec.failed = true;
    rec.message = "Invalid request: the ad unit is empty";
  } else if (takeFailure(FailureTarget::Load, slot->format, slot->unitId)) {
    rec.failed = true;
    rec.message = "No fill (failure injected by the test network)";
  }
  // Set even when the request is bound to fail: deliverDue accepts a result only in this state.
  // Reloading a loaded banner therefore takes it off the screen until the new result arrives.
  slot->state = State::Loading;
  slot->childDirected = request.childDirected;
  slot->rewardEarned = false;
  // Two loads in a row get serials 1 and 2; when result 1 comes due the slot holds 2, and it is
  // dropped.
  long serial = ++slot->loadSerial;
  post(slot, rec.failed ? EventKind::FailedToLoad : EventKind::Loaded, latency, {rec.message}, serial);
  // Moved last, because the event above still copies rec.message.
  requests_.push_back(std::move(rec));
}

void TestNetwork::show(const std::shared_ptr<AdSlot>& slot) {
  if (!slot->ad || slot->format == AdFormat::Banner) return;
  std::string why;
  if (slot->state == State::Used || slot->state == State::Showing)
    why = "The ad has already been shown";
  else if (slot->state != State::Loaded)
    why = "The ad is not loaded yet";
  else if (onScreen_)
    why = "Another full-screen ad is on screen";
  else if (takeFailure(FailureTarget::Show, slot->format, slot->unitId))
    why = "The ad could not be shown (failure injected by the test network)";
  // A refusal leaves the state alone, so a loaded ad stays loaded and can be shown later.
  if (!why.empty()) {
    post(slot, EventKind::FailedToShow, 0, {why});
    return;
  }
  slot->state = State::Showing;
  slot->shownAt = now_;
  slot->rewardEarned = false;
  onScreen_ = slot;
  post(slot, EventKind::Opening, 0);
}

const Ad* TestNetwork::fullScreenAd() const { return onScreen_ ? onScreen_->ad : nullptr; }

bool TestNetwork::closeAvailable() const {
  if (!onScreen_) return false;
  double shown = now_ - onScreen_->shownAt;
  // Earning the reward offers the close control even if the delay is longer: with a length of 5
  // and a delay of 10 it appears at 5 seconds.
  if (onScreen_->format == AdFormat::Rewarded) return onScreen_->rewardEarned || shown >= rewardedCloseDelay;
  return shown >= interstitialCloseDelay;
}

bool TestNetwork::rewardEarned() const { return onScreen_ && onScreen_->rewardEarned; }

std::vector<const BannerView*> TestNetwork::bannersOnScreen() const {
  std::vector<const BannerView*> out;
  // The pointers returned are not owned and hold only while those ads exist. The cast relies on
  // BannerView being the class that passes AdFormat::Banner to Ad.
  for (auto& w : ads_)
    if (auto s = w.lock())
      if (s->ad && s->format == AdFormat::Banner && s->visible && s->state == State::Loaded)
        out.push_back(static_cast<const BannerView*>(s->ad));
  return out;
}

// Needs an ad on screen. The slot is moved to a local first, since it is still used after the
// screen is released. Used is not Loaded, so another show needs a new load.
void TestNetwork::closeFullScreen() {
  std::shared_ptr<AdSlot> s = std::move(onScreen_);
  onScreen_.reset();
  s->state = State::Used;
  post(s, EventKind::Closed, 0);
}

// --- Layout -------------------------------------------------------------------------------------

engine::Rect TestNetwork::bannerRect(BannerSize size, BannerPosition position, engine::Vec2 screen) {
  float h, w;
  if (size == BannerSize::Smart) {
    // At 1280x720 this gives 64.8 by 518.4, below the width limit of 768. At 720x1280 it gives
    // 115.2 by 921.6, which the limit of 432 cuts to 54 by 432.
    h = std::clamp(screen.y * 0.09f, 32.0f, 90.0f * std::max(1.0f, screen.y / 720.0f));
    w = h * 8.0f;
    // On a narrow screen (portrait) it keeps its shape and leaves the top corners to the
    // scenes' corner controls: at most 60 % of the width.
    float most = screen.x * kSmartBannerMaxWidth;
    if (w > most) {
      w = most;
      h = w / 8.0f;
    }
  } else {
    h = std::max(24.0f, screen.y * 0.07f);
    w = std::min(screen.x, h * 6.4f);
  }
  float x = (screen.x - w) * 0.5f;
  // y counts upwards from the bottom edge, so the top banner starts its own height below screen.y.
  float y = position == BannerPosition::Top ? screen.y - h : 0.0f;
  return {x, y, w, h};
}

engine::Rect TestNetwork::closeRect(engine::Vec2 screen) {
  // Large enough for a child's finger, inside the corner.
  float s = std::max(48.0f, std::min(screen.x, screen.y) * 0.12f);
  float m = s * 0.25f;
  return {screen.x - s - m, screen.y - s - m, s, s};
}

// --- Input --------------------------------------------------------------------------------------

bool TestNetwork::press(engine::Vec2 point, engine::Vec2 screen) {
  if (onScreen_) {
    if (closeAvailable() && closeRect(screen).contains(point)) {
      closeFullScreen();
    } else if (!onScreen_->childDirected && onScreen_->format == AdFormat::Interstitial) {
      // A tap on an interstitial meant for a general audience opens the advertiser's page.
      post(onScreen_, EventKind::LeftApplication, 0);
    }
    return true;
  }
  // Banners are tried in the order they were created, so where two overlap the older one takes the
  // press.
  for (auto& w : ads_) {
    auto s = w.lock();
    if (!s || !s->ad || s->format != AdFormat::Banner || !s->visible || s->state != State::Loaded) continue;
    if (!bannerRect(s->size, s->position, screen).contains(point)) continue;
    if (!s->childDirected) {
      // The advertiser's page opens over the app, the player leaves for it and comes back.
      post(s, EventKind::Opening, 0);
      // All three share one due time; their sequence numbers keep them in this order.
      post(s, EventKind::LeftApplication, 0);
      post(s, EventKind::Closed, 0);
    }
    return true;  // child-directed banners are not clickable, but the press is still theirs
  }
  return false;
}

bool TestNetwork::backPressed() {
  if (!onScreen_) return false;
  // Before the close control is offered the key does nothing, yet it still counts as taken, so the
  // game does not act on it.
  if (closeAvailable()) closeFullScreen();
  return true;
}

// --- Frame --------------------------------------------------------------------------------------

void TestNetwork::advance(double realDt) {
  // A zero or negative step leaves the clock alone, but the frame still counts, so events with no
  // delay go out even when no time passes.
  if (realDt > 0) now_ += realDt;
  ++frame_;
  if (onScreen_ && onScreen_->format == AdFormat::Rewarded && !onScreen_->rewardEarned &&
      now_ - onScreen_->shownAt >= rewardedLength) {
    // Set once per showing, so the reward is posted once. A close that follows gets a higher
    // sequence number and an equal or later due time, so the reward is delivered before it.
    onScreen_->rewardEarned = true;
    post(onScreen_, EventKind::EarnedReward, 0);
  }
}

void TestNetwork::deliverDue() {
  // Take out what is due first: handlers queue new events, which wait for a later frame.
  std::vector<std::unique_ptr<Pending>> due;
  // The small tolerance absorbs rounding in the summed clock. Moving an entry out leaves a null in
  // pending_.
  for (auto& p : pending_)
    if (p->postedFrame < frame_ && p->dueAt <= now_ + 1e-9) due.push_back(std::move(p));
  if (due.empty()) return;
  // The nulls must go before any handler runs, because handlers may post into pending_.
  pending_.erase(std::remove(pending_.begin(), pending_.end(), nullptr), pending_.end());
  // A long frame can make several events due together. One posted at 1.0 with a delay of 0.5 comes
  // after one posted at 1.2 with none, though it was queued first.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a->dueAt != b->dueAt ? a->dueAt < b->dueAt : a->seq < b->seq;
  });
  for (auto& p : due) {
    if (p->init) {
      p->init(p->status);
      continue;
    }
    // Looked up for each event, since a handler earlier in this batch may have destroyed the ad.
    auto s = p->slot.lock();
    if (!s || !s->ad) continue;  // destroyed: its events go with it
    if (p->loadSerial >= 0) {
      if (p->loadSerial != s->loadSerial || s->state != State::Loading) continue;  // a newer load replaced it
      // Set before the handler runs, so a loaded handler already sees isLoaded() as true and can
      // call show().
      s->state = p->kind == EventKind::Loaded ? State::Loaded : State::Failed;
    }
    // A handler may drop the last reference to the ad: its event stops there, and nothing of
    // the ad is touched after the call.
    Reward reward{"reward", 1};
    s->ad->deliver(p->kind, p->args, reward);
  }
}

}  // namespace adsdk
