// The local test network that serves the SDK's ads on this machine: no traffic leaves it.
//
// - Loads and start-ups complete after `latency` seconds of real time (a paused game still
//   loads), with a drawn test creative, or fail: offline (every load fails with a message), or
//   by injected failures per format and unit, for the next N requests or always.
// - Every event is queued and delivered in the update stage of a later frame, never inside the
//   call that caused it, and only to ads that still exist.
// - Creatives are drawn in the GUI pass above everything: a banner marked "Ad", a full-screen
//   interstitial whose close control appears after a delay, and a rewarded ad with a countdown
//   that earns its reward at the end and can be closed early. While a full-screen ad is up it
//   owns the pointer and the back key (the game underneath sees no input).
// - Every request is recorded (unit, keywords, extras, child-directed flag) for tests.
//
// One network per world (a real SDK has one per process; a world is our process): ads made in
// a world are served by its network, and a second world in the same process has its own.
// reset() puts a network back to the state of a fresh one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/Ad.h"
#include "adsdk/AdRequest.h"
#include "adsdk/AdTypes.h"
#include "adsdk/Ads.h"
#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {
class World;
class Font;
class Texture;
class TextRasterizer;
}  // namespace engine

namespace adsdk {

class BannerView;

/// One load request as the network received it.
struct RequestRecord {
  long serial = 0;  ///< 1, 2, ... in the order received
  AdFormat format = AdFormat::Banner;
  std::string unitId;
  AdRequest request;
  double time = 0;      ///< network clock (real seconds since reset) when it was received
  bool failed = false;  ///< the network decided it fails
  std::string message;  ///< the failure's message
};

/// What an injected failure applies to.
enum class FailureTarget { Load, Show, Initialization };

struct FailureRule {
  FailureTarget target = FailureTarget::Load;
  bool anyFormat = false;
  AdFormat format = AdFormat::Banner;
  std::string unitId;  ///< empty: any unit
  int remaining = -1;  ///< requests left to fail; negative: every one
};

class TestNetwork {
 public:
  /// The network of `world`, made with its first use and gone with the world (ads that outlive
  /// it are inert).
  static TestNetwork& of(engine::World& world);
  static std::shared_ptr<TestNetwork> sharedOf(engine::World& world);
  /// Back to the state of a fresh process: default settings, no failures, no pending events,
  /// no records; ads that still exist are left inert (destroyed).
  void reset();

  // --- Settings -------------------------------------------------------------------------------
  /// Real seconds from a load or a start-up to its result.
  double latency = 0.5;
  /// Real seconds an interstitial is on screen before its close control appears.
  double interstitialCloseDelay = 2.5;
  /// Length of a rewarded ad's countdown; the reward is earned at its end.
  double rewardedLength = 5.0;
  /// Real seconds before a rewarded ad's close control appears (closing early earns nothing).
  double rewardedCloseDelay = 1.0;
  /// Every load fails with a message; start-ups report a failure.
  bool offline = false;
  /// Also offline whenever this returns false (attach() sets it from the platform).
  std::function<bool()> reachable;
  bool online() const;
  /// Font of the creatives' texts (without one they are drawn without text).
  engine::AssetRef<engine::Font> font;

  // --- Injected failures ----------------------------------------------------------------------
  void addFailure(const FailureRule& rule) { failures_.push_back(rule); }
  void clearFailures() { failures_.clear(); }
  const std::vector<FailureRule>& failures() const { return failures_; }
  /// Adds a rule written as TARGET[@UNIT][:COUNT]: TARGET is banner, interstitial, rewarded or
  /// all (loads), interstitial-show or rewarded-show (shows), or init (start-ups); COUNT is a
  /// number of requests or "always" (the default). False with a message when it is not valid.
  bool addFailure(const std::string& text, std::string& error);
  /// Reads a rule written as above without adding it.
  static bool parseFailure(const std::string& text, FailureRule& rule, std::string& error);

  // --- What happened --------------------------------------------------------------------------
  const std::vector<RequestRecord>& requests() const { return requests_; }
  int requestCount(AdFormat format) const;
  /// Ads of a format that exist and are not destroyed.
  int liveAds(AdFormat format) const;
  int initializeCalls() const { return initializeCalls_; }
  bool consent() const { return consent_; }
  int consentCalls() const { return consentCalls_; }
  bool pauseAppOnBackground() const { return pauseOnBackground_; }
  /// Events queued and not yet delivered.
  size_t pendingEvents() const { return pending_.size(); }

  // --- The screen (pixels, bottom-left origin) ------------------------------------------------
  static engine::Rect bannerRect(BannerSize size, BannerPosition position, engine::Vec2 screen);
  /// The widest a smart banner gets, as a share of the screen's width.
  static constexpr float kSmartBannerMaxWidth = 0.6f;
  /// The close control of a full-screen ad (top-right corner).
  static engine::Rect closeRect(engine::Vec2 screen);
  /// The full-screen ad on screen, or nullptr.
  const Ad* fullScreenAd() const;
  bool fullScreenShowing() const { return fullScreenAd() != nullptr; }
  /// The close control of the ad on screen can be pressed.
  bool closeAvailable() const;
  /// The rewarded ad on screen has earned its reward.
  bool rewardEarned() const;
  /// Banners that are drawn now: loaded, visible, not destroyed.
  std::vector<const BannerView*> bannersOnScreen() const;

  /// A press at a screen point. Returns true when an ad took it (a full-screen ad takes every
  /// press; a banner the presses on it).
  bool press(engine::Vec2 point, engine::Vec2 screen);
  /// The back key: closes a full-screen ad whose close control is showing. True when an ad
  /// took it.
  bool backPressed();

  // --- Driving (attach() does this every frame) -----------------------------------------------
  /// Starts a frame of `realDt` seconds: the clock, the countdowns.
  void advance(double realDt);
  /// Delivers the events that are due and were queued before this frame.
  void deliverDue();
  /// Queues the creatives on screen into the world's GUI pass.
  void draw(engine::World& world, engine::Vec2 screen);
  double now() const { return now_; }
  long frame() const { return frame_; }

 private:
  friend class Ad;
  friend class Ads;
  friend class Mediation;
  friend class BannerView;
  TestNetwork() = default;

  struct Host;
  struct Pending;
  void post(const std::shared_ptr<detail::AdSlot>& slot, detail::EventKind kind, double delay, AdEventArgs args = {},
            long loadSerial = -1);
  void registerAd(const std::shared_ptr<detail::AdSlot>& slot);
  void load(const std::shared_ptr<detail::AdSlot>& slot, const AdRequest& request);
  void show(const std::shared_ptr<detail::AdSlot>& slot);
  void destroyed(detail::AdSlot& slot);
  void initialize(Ads::InitializationCallback cb);
  /// Consumes one matching rule; true when this request is to fail.
  bool takeFailure(FailureTarget target, AdFormat format, const std::string& unitId);
  void closeFullScreen();
  engine::Texture* label(engine::TextRasterizer* rasterizer, const std::string& text, int pixelSize);
  void drawLabel(engine::World& world, const std::string& text, engine::Rect box, int pixelSize, engine::Color color,
                 int depth);

  double now_ = 0;
  long frame_ = 0;
  long seq_ = 0;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<std::weak_ptr<detail::AdSlot>> ads_;
  std::shared_ptr<detail::AdSlot> onScreen_;
  std::vector<FailureRule> failures_;
  std::vector<RequestRecord> requests_;
  int initializeCalls_ = 0;
  bool consent_ = false;
  int consentCalls_ = 0;
  bool pauseOnBackground_ = false;
  std::map<std::pair<std::string, int>, engine::AssetRef<engine::Texture>> labels_;
  const engine::Font* labelsFont_ = nullptr;
};

}  // namespace adsdk
