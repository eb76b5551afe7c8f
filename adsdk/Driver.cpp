// attach(): the network's place in a world's frame.
//
//   InputEvents, at its Cover place, after the platform's events have come in: the clock
//     advances; a full-screen ad takes the pointer and the back key (the UI and the game see
//     none of them that frame), a banner the presses on it
//   AfterBehaviours: due events are delivered, after every behaviour's per-frame step
//   GuiPass, after the behaviours' onGui and before the queue is drawn: the creatives are
//     queued on top of everything
// A full-screen ad's close control, once it is offered, is the focus's only target: a player
// with keys, a pad or a switch closes the ad as a finger does.
#include "adsdk/Ads.h"
#include "adsdk/TestNetwork.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Focus.h"

namespace adsdk {

namespace {

class NetworkDriver : public engine::Service {
 public:
  explicit NetworkDriver(engine::World& world) : world_(world), network_(TestNetwork::sharedOf(world)) {
    TestNetwork& n = network();
    if (!n.reachable) {
      n.reachable = [&world] {
        engine::Platform* p = world.platform();
        return !p || p->internetReachable();
      };
      reachableOwner_ = true;
    }
    hooks_[0] = world_.addHook(engine::FrameSlot::InputEvents, [this] { input(); }, engine::HookOrder::Cover);
    hooks_[1] = world_.addHook(engine::FrameSlot::AfterBehaviours, [this] { network().deliverDue(); });
    hooks_[2] = world_.addHook(engine::FrameSlot::GuiPass, [this] { network().draw(world_, screen()); });
    engine::Focus::Pressable close;
    close.exclusive = true;
    close.where = [this](engine::Rect& r) {
      const TestNetwork& n = network();
      if (!n.fullScreenShowing() || !n.closeAvailable()) return false;
      r = TestNetwork::closeRect(screen());
      return true;
    };
    close.press = [this](bool down) {
      if (!down) return;
      const engine::Rect r = TestNetwork::closeRect(screen());
      network().press({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, screen());
    };
    closeTarget_ = world_.service<engine::Focus>().add(nullptr, std::move(close));
  }
  ~NetworkDriver() override {
    // The reachability test reads this world's platform: it goes with the world.
    if (reachableOwner_) network().reachable = nullptr;
  }

 private:
  TestNetwork& network() const { return *network_; }
  engine::Vec2 screen() const {
    if (engine::Renderer* r = world_.findService<engine::Renderer>()) return r->screenSize();
    if (engine::Platform* p = world_.platform()) {
      engine::Vec2i s = p->screenSize();
      if (s.x > 0 && s.y > 0) return {static_cast<float>(s.x), static_cast<float>(s.y)};
    }
    return {1280, 720};
  }

  void input() {
    TestNetwork& n = network();
    bool covered = n.fullScreenShowing();
    n.advance(world_.time().unscaledDeltaTime);
    engine::Input& in = world_.service<engine::Input>();
    bool taken = false;
    if (in.mouseButtonDown()) taken = n.press(in.mousePosition(), screen());
    if (in.backPressed()) taken = n.backPressed() || taken;
    if (covered || taken || n.fullScreenShowing()) in.swallow();
  }

  engine::World& world_;
  std::shared_ptr<TestNetwork> network_;
  engine::Registration hooks_[3];
  engine::Registration closeTarget_;
  bool reachableOwner_ = false;
};

}  // namespace

void attach(engine::World& world) { world.service<NetworkDriver>(); }

}  // namespace adsdk
