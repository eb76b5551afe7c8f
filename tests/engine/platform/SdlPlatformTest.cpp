// The SDL platform with the dummy video driver: event mapping (each press once, fingers to
// pixels, back key, quit), the lifecycle hook, links and reachability switches.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Feeds hand-made SDL events to an open platform, singly through translate() or through SDL's
// queue and pumpEvents(), and checks what comes out as input, lifecycle calls and quit requests.
// The window is 640 by 360 points while the drawable is set to 1280 by 720 pixels, so a missed
// conversion shows in the positions. Other tests drive the platform's render device with clear,
// draw and present, and use frameDelta() to see how frames are paced and how waiting is left out
// of game time. SDL's event queue is shared by the whole process, so what is pushed must be pumped
// before its effect can be checked, and the fixture empties the queue before each test.
class SdlPlatformEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(platform_.open({"test", {640, 360}, "carwash-test", "CarWashTest"}, err)) << err;
    platform_.setDrawableSize({1280, 720});  // as a 2x high-DPI screen
    platform_.setPointScale({2, 2});
    // Opening the window can queue events of its own; left there, they would mix with the ones a
    // test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Positions are in window points, not pixels. The which field tells a real mouse from one SDL
  // makes up from a touch.
  static SDL_Event mouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, and a finger is known by
  // its touch device and finger id.
  static SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  SdlPlatform platform_;
};

}  // namespace

TEST_F(SdlPlatformEvents, MapsEachKindOnceInPixels) {
  InputEvent out;
  SDL_Event md = mouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 50);
  ASSERT_TRUE(platform_.translate(md, out));
  EXPECT_EQ(out.type, InputEvent::MouseDown);
  EXPECT_EQ(out.position, (Vec2{200, 100}));  // points -> pixels

  // SDL can report one press both as a touch and as a mouse click. Refusing the made-up half of
  // each pair, here and for the finger below, keeps one press from counting twice.
  SDL_Event synthetic = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 100, 50);
  EXPECT_FALSE(platform_.translate(synthetic, out)) << "mouse made from a touch";
  SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 0, 1, 1);
  right.button.button = SDL_BUTTON_RIGHT;
  EXPECT_FALSE(platform_.translate(right, out));
  SDL_Event fromMouse = finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 1, 0.5f, 0.5f);
  EXPECT_FALSE(platform_.translate(fromMouse, out)) << "finger made from the mouse";

  // SDL's finger ids are arbitrary, so they are mapped to small numbers in the order the fingers
  // go down: 9001 becomes 0 and 42 becomes 1. The position is 0.25 * 1280 = 320 and 0.5 * 720 =
  // 360.
  SDL_Event fd = finger(SDL_FINGERDOWN, 7, 9001, 0.25f, 0.5f);
  ASSERT_TRUE(platform_.translate(fd, out));
  EXPECT_EQ(out.type, InputEvent::TouchDown);
  EXPECT_EQ(out.finger, 0);
  EXPECT_EQ(out.position, (Vec2{320, 360}));  // 0..1 of the window -> pixels
  SDL_Event fd2 = finger(SDL_FINGERDOWN, 7, 42, 0.5f, 0.5f);
  ASSERT_TRUE(platform_.translate(fd2, out));
  EXPECT_EQ(out.finger, 1);
  // The release has to carry the number given at the press, even though another finger is still
  // down.
  SDL_Event fu = finger(SDL_FINGERUP, 7, 9001, 0.25f, 0.5f);
  ASSERT_TRUE(platform_.translate(fu, out));
  EXPECT_EQ(out.type, InputEvent::TouchUp);
  EXPECT_EQ(out.finger, 0);
  SDL_Event stray = finger(SDL_FINGERMOTION, 7, 555, 0.1f, 0.1f);
  EXPECT_FALSE(platform_.translate(stray, out)) << "a finger that went down before we looked";

  // The back key is told by its scancode; the key symbol stays zero here. A repeat gives no event,
  // so holding the key goes back once.
  for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = sc;
    ASSERT_TRUE(platform_.translate(k, out));
    EXPECT_EQ(out.type, InputEvent::Back);
    k.key.repeat = 1;
    EXPECT_FALSE(platform_.translate(k, out));
  }
  SDL_Event q{};
  q.type = SDL_QUIT;
  ASSERT_TRUE(platform_.translate(q, out));
  EXPECT_EQ(out.type, InputEvent::Quit);
}

TEST_F(SdlPlatformEvents, TouchWithItsSyntheticMouseIsOnePress) {
  Input input;
  SDL_Event events[] = {finger(SDL_FINGERDOWN, 3, 77, 0.5f, 0.25f),
                        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 320, 90)};
  for (SDL_Event& e : events) SDL_PushEvent(&e);
  platform_.pumpEvents(input);
  // The finger is at 0.25 * 720 = 180 pixels from the top, which Input turns into 540 from the
  // bottom. The mouse state checked below comes from the touch itself, since the made-up click is
  // refused.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.touch(0).position, (Vec2{640, 720 - 180}));  // bottom-left origin
  EXPECT_TRUE(input.mouseButtonDown());
  EXPECT_EQ(input.mousePosition(), (Vec2{640, 540}));

  // The made-up press queued after the release must not start a new press.
  SDL_Event up[] = {finger(SDL_FINGERUP, 3, 77, 0.5f, 0.25f), mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 320, 90),
                    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 320, 90)};
  for (SDL_Event& e : up) SDL_PushEvent(&e);
  platform_.pumpEvents(input);
  EXPECT_TRUE(input.mouseButtonUp());
  // Nothing is queued now. This pump moves Input on by a frame, which drops the ended touch from
  // the count.
  platform_.pumpEvents(input);
  EXPECT_FALSE(input.mouseButtonDown()) << "the synthetic press after the release was ignored";
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlPlatformEvents, BackgroundPausesAudioHookAndQuitEndsTheRun) {
  std::vector<bool> seen;
  // The list is declared before the registration, so it is still alive when the registration is
  // destroyed.
  engine::Registration listening = platform_.addLifecycleListener([&](bool bg) { seen.push_back(bg); });
  Input input;
  SDL_Event bg{}, fg{}, quit{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  fg.type = SDL_APP_DIDENTERFOREGROUND;
  quit.type = SDL_QUIT;
  SDL_PushEvent(&bg);
  SDL_PushEvent(&fg);
  // The return to the foreground is already queued behind the move to the background, so one pump
  // handles both and the listener hears them in order.
  platform_.pumpEvents(input);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(platform_.quitRequested());
  SDL_PushEvent(&quit);
  platform_.pumpEvents(input);
  EXPECT_TRUE(platform_.quitRequested());
  EXPECT_TRUE(input.quitRequested());
}

TEST_F(SdlPlatformEvents, DeviceServices) {
  EXPECT_FALSE(platform_.preferenceFolder().empty());
  EXPECT_GT(platform_.frameDelta(), 0.0f);
  EXPECT_LE(platform_.frameDelta(), 0.1f);
  ASSERT_NE(platform_.renderDevice(), nullptr);
  // The override decides the answer, so the test does not depend on the machine's own network.
  platform_.setOnlineOverride(false);
  EXPECT_FALSE(platform_.internetReachable());
  platform_.setOnlineOverride(true);
  EXPECT_TRUE(platform_.internetReachable());
  testkit::TestWorld tw;  // log capture
  // The shorter text fits the start of either refusal, the longer one just the link without a
  // scheme. The count further down shows that two refusals make two error lines.
  tw.expectLog("Refusing to open link 'no-scheme'");
  tw.expectLog("Refusing to open link");
  // A line break is enough to refuse a link, even one with a good scheme.
  EXPECT_FALSE(platform_.openUrl("https://example.org/a\nrm -rf"));
  EXPECT_FALSE(platform_.openUrl("no-scheme"));
  EXPECT_EQ(tw.log().lines(LogLevel::Error).size(), 2u);
  // A timeout of -1 keeps the screen awake by turning SDL's screen saver off; a positive one lets
  // it come on again.
  platform_.setSleepTimeout(-1);
  EXPECT_EQ(platform_.sleepTimeout(), -1);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  platform_.setSleepTimeout(30);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

// The headless platform needs no window or fixture: it starts online, and quit() is seen at once
// without pumping events.
TEST(HeadlessServices, OfflineSwitchAndQuit) {
  HeadlessPlatform p;
  EXPECT_TRUE(p.internetReachable());
  p.setOnline(false);
  EXPECT_FALSE(p.internetReachable());
  p.quit();
  EXPECT_TRUE(p.quitRequested());
}

TEST_F(SdlPlatformEvents, AHiddenWindowSleepsUntilShownWithTimeAndSoundHeld) {
  std::vector<bool> seen;
  engine::Registration listening = platform_.addLifecycleListener([&](bool bg) { seen.push_back(bg); });
  Input input;
  // Starts the frame clock here, so the next call would include the whole sleep if it were
  // counted.
  platform_.frameDelta();
  SDL_Event hidden{}, shown{}, quit{};
  hidden.type = shown.type = SDL_WINDOWEVENT;
  hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
  shown.window.event = SDL_WINDOWEVENT_SHOWN;
  quit.type = SDL_QUIT;
  SDL_PushEvent(&hidden);
  // pumpEvents() blocks this thread while the window is hidden, so the event that ends the wait
  // has to come from another one.
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SDL_PushEvent(&shown);
  });
  const auto start = std::chrono::steady_clock::now();
  platform_.pumpEvents(input);
  const auto slept = std::chrono::steady_clock::now() - start;
  later.join();
  // The limit is below the 300 ms sleep because the clock is started after the thread, which may
  // already have slept for a while.
  EXPECT_GE(slept, std::chrono::milliseconds(250)) << "pumpEvents returned before the window was shown";
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(platform_.paused());
  // The sleep is not a step of the game's time.
  EXPECT_LT(platform_.frameDelta(), 0.05f);

  // Closed while minimised: it wakes up to quit.
  SDL_Event minimised = hidden;
  minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
  // Checked before the next thread starts: a failed ASSERT returns from the test, and leaving a
  // std::thread unjoined would end the process.
  ASSERT_EQ(SDL_PushEvent(&minimised), 1) << SDL_GetError();
  // No shown event follows this time, so the quit alone must end the wait.
  std::thread closing([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SDL_PushEvent(&quit);
  });
  // SDL hands out an event pushed right after a wait only at the second poll: two frames.
  platform_.pumpEvents(input);
  if (!platform_.quitRequested()) platform_.pumpEvents(input);
  closing.join();
  EXPECT_TRUE(platform_.quitRequested());
  EXPECT_TRUE(input.quitRequested());
}

TEST_F(SdlPlatformEvents, AnUnchangedFrameIsNotDrawnAgain) {
  // The skip counters and invalidate() are used through the concrete SDL device.
  auto* dev = dynamic_cast<SdlRenderDevice*>(platform_.renderDevice());
  ASSERT_NE(dev, nullptr);
  const std::uint32_t tex = dev->createTexture(2, 2, FilterMode::Point);
  ASSERT_NE(tex, 0u);
  const std::uint8_t red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  dev->updateTexture(tex, {0, 0, 2, 2}, red, 8);
  DeviceVertex v[4] = {{10, 10, {255, 255, 255, 255}, 0, 0}, {60, 10, {255, 255, 255, 255}, 1, 0},
                       {60, 60, {255, 255, 255, 255}, 1, 1}, {10, 60, {255, 255, 255, 255}, 0, 1}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  // Draws the same scene from the current vertices and tells whether present() found it unchanged
  // and skipped it.
  auto frame = [&] {
    dev->clear({0, 0, 40, 255});
    dev->drawGeometry(tex, v, 4, idx, 6);
    dev->present();
    return dev->lastPresentSkipped();
  };
  EXPECT_FALSE(frame()) << "the first frame";
  EXPECT_TRUE(frame()) << "the same frame again";
  EXPECT_TRUE(frame());
  // One corner moved by one pixel is enough to make the frame differ.
  v[2].x = 61;
  EXPECT_FALSE(frame()) << "a vertex moved";
  EXPECT_TRUE(frame());
  // The byte values are the red already there: an upload counts as a change without the pixels
  // being compared.
  dev->updateTexture(tex, {0, 0, 1, 1}, red, 8);
  EXPECT_FALSE(frame()) << "a texture changed";
  dev->invalidate();
  EXPECT_FALSE(frame()) << "the window was uncovered";
  EXPECT_TRUE(frame());
  // Skipped were the second and third frames, the one after the moved vertex and the one after
  // invalidate() had been used up.
  EXPECT_EQ(dev->presentsSkipped(), 4);
  // What is read back is the frame, drawn or not.
  dev->clear({0, 0, 40, 255});
  dev->drawGeometry(tex, v, 4, idx, 6);
  std::vector<std::uint8_t> px;
  // Read before present(), so the frame must be made ready for reading even if it equals the shown
  // one. Rows are counted from the opposite edge to the vertices, hence the height minus 30 for a
  // point 30 into the quad, which spans 10 to 60. Red 255 and blue 0 tell it from the background.
  ASSERT_TRUE(dev->readPixels({30, dev->outputSize().y - 30, 1, 1}, px));
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[2], 0);
  dev->present();
  dev->destroyTexture(tex);
}

TEST_F(SdlPlatformEvents, AtRestTheFramesSlowDownAndATouchWakesThemAtOnce) {
  // A still picture and no input for a second: the frames come at the rest rate (20 a second),
  // whatever else paces them; the first touch ends the wait at once and the full rate is back.
  auto* dev = dynamic_cast<SdlRenderDevice*>(platform_.renderDevice());
  ASSERT_NE(dev, nullptr);
  Input input;
  // The time is taken before the events are pumped, so the value returned covers the span since
  // the previous frame took its own.
  auto frame = [&] {
    const float dt = platform_.frameDelta();
    platform_.pumpEvents(input);
    dev->clear({0, 0, 40, 255});
    dev->present();
    return dt;
  };
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1100)) frame();
  EXPECT_TRUE(dev->lastPresentSkipped());
  EXPECT_TRUE(platform_.resting());
  // Twenty frames a second make 0.05 s each; the tolerance allows for the system's timer and
  // scheduling.
  EXPECT_NEAR(frame(), 0.05f, 0.02f);
  EXPECT_NEAR(frame(), 0.05f, 0.02f);

  // The press must come from another thread, as this one is waiting out the rest beat. It lands
  // about 10 ms in, well before the 50 ms are over.
  std::thread touch([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, 0, 5, 5);
    SDL_PushEvent(&e);
  });
  const float woken = frame();
  touch.join();
  EXPECT_LT(woken, 0.04f) << "the touch waited for the rest beat";
  if (!input.mouseButtonDown()) frame();  // the event may come with the next pump
  // Asks whether the button is held, which stays true whether the press came with the first pump
  // or the extra one.
  EXPECT_TRUE(input.mouseButton());
  EXPECT_FALSE(platform_.resting());
  EXPECT_LT(frame(), 0.03f);
}

// These keys are told by their symbol, which follows the keyboard layout, unlike the back key,
// which goes by scancode. The scancode is left at zero here.
TEST_F(SdlPlatformEvents, KeysAreNamedByTheLayoutAndRepeatsAreNotPresses) {
  const std::pair<SDL_Keycode, const char*> keys[] = {
      {SDLK_RETURN, "return"}, {SDLK_SPACE, "space"}, {SDLK_LEFT, "left"}, {SDLK_KP_ENTER, "keypad-enter"}, {SDLK_a, "a"}};
  for (auto [sym, name] : keys) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event k{};
      k.type = type;
      k.key.keysym.sym = sym;
      InputEvent out;
      ASSERT_TRUE(platform_.translate(k, out)) << name;
      EXPECT_EQ(out.type, type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp);
      EXPECT_EQ(out.name, name);
      k.key.repeat = 1;
      EXPECT_FALSE(platform_.translate(k, out)) << "a held key repeating";
    }
  }
  SDL_Event quote{};
  quote.type = SDL_KEYDOWN;
  quote.key.keysym.sym = SDLK_QUOTE;
  InputEvent out;
  EXPECT_FALSE(platform_.translate(quote, out)) << "a name an input file cannot hold";
}

// A virtual gamepad attached through SDL: it arrives as a hot-plugged controller, its buttons
// and its left stick reach the input by name, and what it holds is let go when it leaves. (The
// suite runs it with the dummy video driver; with a display, SDL_VIDEODRIVER=x11 runs it in a
// real window.)
TEST_F(SdlPlatformEvents, AVirtualGamepadIsPluggedInPlayedAndPulledOut) {
  // A virtual stick with all the axes and buttons of SDL's standard controller and no hats.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  Input input;
  std::vector<InputEvent> seen;
  // Records events in the order they reach Input, for the check of the full sequence at the end.
  input.tap = [&](const InputEvent& e) { seen.push_back(e); };
  auto pump = [&] {
    // Reads the virtual pad's state into SDL's queue first, so that the pump after it finds the
    // changes in the same frame.
    SDL_GameControllerUpdate();
    platform_.pumpEvents(input);
  };
  pump();
  ASSERT_EQ(platform_.padCount(), 1);
  // SDL finds a joystick by instance id only once it is open, so the platform must have taken the
  // pad in during the pump above.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  // Near the end of the axis, which runs to -32768, so it counts as pushed left.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  pump();
  EXPECT_TRUE(input.padDown("a"));
  EXPECT_TRUE(input.padDown("stickleft"));
  // A stick already held stays held here, so wavering around one limit does not make repeated
  // presses. No event is added to the recorded list.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -12000);  // between the thresholds
  pump();
  EXPECT_TRUE(input.padHeld("stickleft"));
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
  pump();
  EXPECT_TRUE(input.padUp("stickleft"));
  EXPECT_TRUE(input.backPressed()) << "B is the back key";
  // A and B are still down at this point, so their releases can come only from the pad leaving.
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  pump();
  pump();
  EXPECT_EQ(platform_.padCount(), 0);
  EXPECT_FALSE(input.padHeld("a")) << "a pad pulled out lets go of its buttons";
  EXPECT_FALSE(input.padHeld("b"));
  std::vector<std::string> names;
  for (const InputEvent& e : seen)  // a real window adds events of its own (the pointer entering)
    if (e.type == InputEvent::PadDown || e.type == InputEvent::PadUp)
      names.push_back((e.type == InputEvent::PadDown ? "+" : "-") + e.name);
  // A was set before the axis in the first round, yet the stick comes first. The last two releases
  // are the ones made when the pad was detached.
  EXPECT_EQ(names, (std::vector<std::string>{"+stickleft", "+a", "-stickleft", "+b", "-a", "-b"})) << "axes before buttons";
}
