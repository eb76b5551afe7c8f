// carwash: starts the game in a window, or headless for tests and tools.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif
#include <string>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/DataCommands.h"
#include "app/Options.h"
#include "app/demo/DemoScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Reflect.h"
#include "engine/core/StartTimes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Runner.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/data/SceneLibrary.h"
#include "engine/data/SceneLibraryThreads.h"
#include "engine/ui/Focus.h"
#include "game/GameTypes.h"
#include "game/flow/ErrorScreen.h"
#include "game/flow/PlaySettings.h"
#include "game/flow/SceneRecovery.h"
#include "game/menus/LanguageChoice.h"
#include "game/road/LevelSelection.h"
#include "game/workshop/CarPhoto.h"

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/web/BrowserPrefsStore.h"
#endif

namespace {

// What the frames use, made where it outlives main on the page. There main is left at the start
// of the browser's main loop by an exception thrown through it (the browser calls every frame
// later), and the browser's own exception handling runs main's destructors on the way out: on the
// page these are made on the heap and kept as long as the page is open. Natively they are main's
// own, gone when it ends, as any local.
template <class T>
struct PageLong {
#ifdef __EMSCRIPTEN__
  T& value;
  template <class... Args>
  explicit PageLong(Args&&... args) : value(*new T(std::forward<Args>(args)...)) {}
#else
  T value;
  template <class... Args>
  explicit PageLong(Args&&... args) : value(std::forward<Args>(args)...) {}
#endif
};

// The first scene of an assets root that has none of the game's scenes (a bare --assets
// folder): a camera alone, so the loop still runs.
bool buildPlaceholder(engine::World& w) {
  w.createObject("Main Camera").tag = "MainCamera";
  return true;
}

// The window platform, or the headless one (drawing offscreen only when a screenshot is asked
// for, so plain headless runs stay cheap). nullptr with a message when it cannot start.
std::unique_ptr<engine::Platform> makePlatform(const app::Options& opt, std::string& error) {
  if (opt.headless) {
    auto p = std::make_unique<engine::HeadlessPlatform>(opt.size, opt.dt);
    p->setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    p->setTextRasterizer(std::make_shared<engine::SdlTextRasterizer>());
    p->setOnline(!opt.offline);
    p->setPreferenceFolder(opt.prefs);
    // Offscreen drawing for the screenshot, and for the car's photo when the game plays itself
    // or a recorded game is played (the photo is drawn afresh, not read off the last frame).
    if (!opt.screenshot.empty() || opt.autoplay || !opt.replay.empty()) {
      std::shared_ptr<engine::RenderDevice> dev = engine::SdlRenderDevice::offscreen(opt.size.x, opt.size.y, error);
      if (!dev) return nullptr;
      p->setRenderDevice(dev);
    }
    return p;
  }
  auto p = std::make_unique<engine::SdlPlatform>();
  engine::SdlPlatform::Config cfg;
  cfg.title = "Car Wash";
  cfg.organisation = "carwash";
  cfg.application = "CarWash";
  cfg.size = opt.size;
#ifdef __EMSCRIPTEN__
  cfg.frameCap = 0;  // the browser paces the frames: one per animation frame, never a sleep
#else
  cfg.frameCap = opt.fps;
#endif
  if (!p->open(cfg, error)) return nullptr;
  if (!opt.prefs.empty()) p->setPreferenceFolder(opt.prefs);
  if (opt.offline) p->setOnlineOverride(false);
  // The sound device opens beside the first frames: a slow or absent sound server never holds
  // up the window (the game is muted until the device is there). A page, which has no thread to
  // open it on, opens it once its first frame is shown (see BrowserFrames).
#ifndef __EMSCRIPTEN__
  p->setAudioDevice(engine::openSdlAudioDeviceBeside());
#endif
  return p;
}

#ifdef __EMSCRIPTEN__
// The page's end screen (web/shell.html), when it has one.
EM_JS(void, carwash_page_game_ended, (), {
  if (Module.onGameEnd) Module.onGameEnd();
});

// The browser's side of the main loop: one frame per animation frame.
struct BrowserFrames {
  engine::World& world;
  engine::Runner& runner;
  std::string first;                // the first scene
  std::function<bool()> loadFirst;  // its load, once its art has come
  std::function<void()> afterFirstFrame;

  static void frame(void* self) {
    auto& f = *static_cast<BrowserFrames*>(self);
    if (f.loadFirst) {
      if (f.world.service<engine::SceneLibrary>().holdsLoad(f.first)) return;
      if (!std::exchange(f.loadFirst, nullptr)()) {
        emscripten_cancel_main_loop();
        return;
      }
    }
    // (In the second frame: the browser shows a frame when the callback that drew it returns.)
    if (f.runner.framesRun() == 1 && f.afterFirstFrame) std::exchange(f.afterFirstFrame, nullptr)();
    if (f.runner.framesRun() == 0) engine::StartTimes::mark("loop begun");
    const bool goOn = f.runner.tick();
    if (f.runner.framesRun() == 1) {
      // Said in one line (bench/web_first_frame.mjs reads it); later loads mark nothing.
      engine::StartTimes::mark("first frame");
      engine::Log::info("Start parts (ms): " + engine::StartTimes::parts());
      engine::StartTimes::stop();
      engine::Log::info("First frame at " + std::to_string(static_cast<long>(emscripten_get_now())) +
                        " ms after the page started");
    }
    if (goOn) return;
    // The player said goodbye (the exit popup): no program can close its tab, so the page
    // takes over (it goes back to the page before the game, or shows its end screen).
    emscripten_cancel_main_loop();
    f.world.prefs().save();
    engine::AudioListener::pauseAll(f.world);
    engine::Log::info("Game ended");
    carwash_page_game_ended();
  }
};
#endif

bool writeScreenshot(engine::World& world, const std::string& path, std::string& why) {
  auto& r = world.service<engine::Renderer>();
  const engine::Vec2i s = r.lastFrameSize();
  if (r.lastFrame().empty() || !world.platform()) {
    why = "nothing was drawn";
    return false;
  }
  return engine::writePng(world.platform()->imageDecoder(), path, s.x, s.y, r.lastFrame().data(), why);
}

// A signal that asks the run to end (SIGTERM, SIGINT, SIGHUP): the frame under way finishes and
// the run ends as its quit does, with every output written.
volatile std::sig_atomic_t endSignal = 0;
void askToEnd(int signal) { endSignal = signal; }

void catchEndSignals() {
  struct sigaction sa {};
  sa.sa_handler = askToEnd;
  sigemptyset(&sa.sa_mask);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &sa, nullptr);
}

// How a run that cannot go on says so: one line on stderr, and in a window the same words in a
// message box, because a parent who started the game from an icon sees no terminal.
struct Failure {
  bool window = false;

  int operator()(const std::string& message, bool box = true) const {
    const std::string line = "carwash: " + engine::printable(message);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (box && window && boxesSeen()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Car Wash", line.c_str(), nullptr);
    return 1;
  }

  // SDL's dummy and offscreen drivers (the tests) have nobody looking at a screen.
  static bool boxesSeen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return !driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  engine::StartTimes::mark("main");
  if (engine::StartTimes::on()) std::atexit([] {
      engine::StartTimes::mark("main left");
      engine::StartTimes::print();
    });
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
  // Large buffers (art rasters, painting canvases, photo read-backs) come and go with every scene
  // and loop. The allocator would otherwise raise its own threshold after the first and carve
  // them from the heap, where they leave holes no later buffer fits: a long run's resident
  // memory kept growing. From this size up a buffer gets its own pages, returned when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // The heap grows a mebibyte at a time rather than 128 KiB: the start's scene check builds
  // scenes on several threads, each into a heap of its own, and growing them in small steps
  // cost it a tenth of its time in system calls.
  mallopt(M_TOP_PAD, 1 << 20);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  PageLong<app::Options> options;
  app::Options& opt = options.value;
  std::string error;
  if (!app::parseOptions(args, opt, error)) {
    std::fprintf(stderr, "carwash: %s\n", error.c_str());
    return 1;
  }
#ifndef __EMSCRIPTEN__
  // Headless, the scenes are checked on threads before the first frame: they are started now,
  // while nothing else runs, rather than beside the start's own work (see SceneLibraryThreads).
  if (opt.headless && !opt.help && !opt.components && !opt.check)
    engine::SceneLibraryThreads::prepare(engine::threadsFor());
  engine::StartTimes::mark("threads prepared");
#endif
#ifndef __EMSCRIPTEN__
  // A page has no command line (it is started with none), so none of the commands or players
  // that options ask for are in it: its download carries only the game.
  if (opt.help) {
    std::fputs(app::usageText(), stdout);
    std::fputs(app::adUsageText(), stdout);
    return 0;
  }
#endif
  // Every type scenes can name: the game's module list, then the demo's. A type marked with
  // ENGINE_COMPONENT that its module does not register is reported here.
  registerGameTypes(engine::TypeRegistry::get());
  demo::registerDemoComponents(engine::TypeRegistry::get());
  engine::StartTimes::mark("types added");
  for (const std::string& name : engine::TypeRegistry::get().unregisteredDeclarations())
    engine::Log::error("Component type " + name +
                       " is not registered: add it to its module's register function (e.g. game/flow/FlowComponents.cpp)");
  for (const std::string& problem : engine::TypeRegistry::get().enumNameProblems())
    engine::Log::error("Enum names out of step with their enum: " + problem);
  engine::StartTimes::mark("types registered");
#ifndef __EMSCRIPTEN__
  if (opt.components) return app::printComponents();
#endif
  // The console shows what needs a look; the log file gets every line.
#ifdef __EMSCRIPTEN__
  // A page's log is the browser's console, and it has room for every line.
  engine::Log::setStderrLevel(engine::LogLevel::Info);
#else
  engine::Log::setStderrLevel(opt.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
  // A warning that comes back every loop (one per canvas, say) is shown once; how many times
  // it came back is told at the end, whichever way the program ends. The log file has them all.
  engine::Log::setStderrWarningsOnce(true);
  struct HeldBackWarningsAtEnd {
    ~HeldBackWarningsAtEnd() { engine::Log::printHeldBackWarnings(); }
  } heldBackWarningsAtEnd;
#endif
  // A size limit makes a write fail (and be reported) rather than end the program mid-file.
  std::signal(SIGXFSZ, SIG_IGN);
  const Failure fail{!opt.headless};
#ifndef __EMSCRIPTEN__
  if (opt.check) return app::runCheck(app::assetsRoot(opt));
#endif
  if (!opt.log.empty() && !engine::Log::setFile(opt.log, error))
    return fail("cannot write the log '" + opt.log + "': " + error);
  PageLong<std::unique_ptr<engine::Platform>> platformHeld;
  std::unique_ptr<engine::Platform>& platform = platformHeld.value;
#ifndef __EMSCRIPTEN__
  // Headless, every scene the game can reach is checked before the first frame (see below), on
  // threads beside the rest of the start, which is as long as the largest scene takes: it
  // starts as soon as there is a platform to decode art with. (Made after the platform, it
  // ends before it, and after the world.)
  std::unique_ptr<engine::SceneChainCheck> chainCheck;
  if (opt.headless) {
    platform = makePlatform(opt, error);
    if (platform) chainCheck = app::startSceneCheck(app::assetsRoot(opt), opt, platform.get());
  }
  engine::StartTimes::mark("check started");
#endif
  if (std::string why; !app::scenesUnder(app::assetsRoot(opt), why)) return fail(why);

  // A window and its graphics take long to open (a tenth of a second with GL drawn in
  // software), longer than the first scene's art takes the art threads (a page's art workers):
  // they rasterise it meanwhile, and the scene's load finds it done. (The scene is the one
  // app::firstScene picks when its file is there; art that no load takes is dropped by the
  // first.) A page hands over the panels its start switches on too, once the world is there, below.
  if (!opt.headless)
    engine::SceneLibrary::prefetchFirstArt(app::assetsRoot(opt), opt.scene.empty() ? "MainMenu" : opt.scene,
                                           std::make_shared<engine::SdlImageDecoder>());
  engine::StartTimes::mark("scenes found");
  if (!opt.headless) platform = makePlatform(opt, error);
  if (!platform) {
    // With no display there is nothing to show a message box on: SDL would fork a child to try,
    // with the art threads already running, and the line on stderr is all that can be said.
    if (error == engine::SdlPlatform::kNoDisplay)
      return fail("no display to open a window on; use --headless to run without one", false);
    return fail(std::string("cannot start the ") + (opt.headless ? "headless" : "window") + " platform: " + error);
  }
  engine::StartTimes::mark("platform made");
  catchEndSignals();
  if (auto* sdl = dynamic_cast<engine::SdlPlatform*>(platform.get())) sdl->setEndFlag(&endSignal);
  PageLong<engine::World> worldHeld(platform.get());
  engine::World& world = worldHeld.value;
  PageLong<engine::Runner> runnerHeld(world, *platform);
  engine::Runner& runner = runnerHeld.value;
#ifdef __EMSCRIPTEN__
  // The page's files are gone after a reload: the browser's storage keeps the preferences.
  world.prefs().open(std::make_unique<engine::BrowserPrefsStore>("carwash.prefs"));
#else
  world.prefs().open(platform->preferenceFolder());
#endif
  // Each launch draws new random numbers (the parent gate above all: the same puzzle every launch
  // is learnt by heart); --seed repeats a run, and the log says which seed to give it.
  if (opt.seed) {
    world.random().seed(*opt.seed);
  } else {
    const std::uint32_t seed = std::random_device{}();
    world.random().seed(seed);
    engine::Log::info("Random seed " + std::to_string(seed));
  }
  // The focus for keys, pads and a switch, with the grown-ups' settings it follows.
  PlaySettings::apply(world);
  if (!app::applyAdOptions(world, opt.ads, app::assetsRoot(opt), error)) return fail(error);
  PageLong<engine::Registration> lifecycleHeld;
  engine::Registration& lifecycle = lifecycleHeld.value;
  if (auto* sdl = dynamic_cast<engine::SdlPlatform*>(platform.get()))
    lifecycle = sdl->addLifecycleListener([&world](bool background) {
      // In the background the sources' clocks hold too, so nothing "finishes" unheard.
      if (background) {
        engine::AudioListener::pauseAll(world);
        world.prefs().save();
      } else {
        engine::AudioListener::resumeAll(world);
      }
    });
  world.service<engine::Renderer>().setKeepLastFrame(!opt.screenshot.empty());
  if (opt.headless && platform->renderDevice()) {
    // Only the last frame is looked at (the screenshot): the frames before it are not drawn. The
    // last one is the frame count's last, or the frame in which a quit was asked for.
    engine::Platform* p = platform.get();
    world.service<engine::Renderer>().setFrameFilter([&opt, &runner, &world, p] {
      return (opt.frames >= 0 && runner.framesRun() + 1 >= opt.frames) || p->quitRequested() ||
             world.service<engine::Input>().quitRequested();
    });
  }

  world.registerScene("Placeholder", buildPlaceholder);
  app::installSceneFiles(world, app::assetsRoot(opt));
  // A plain start opens the main menu; an assets root without it, the carousel or the workshop.
  std::string first = app::firstScene(opt, [&world](const std::string& name) { return world.sceneExists(name); });
  engine::StartTimes::mark("world made");
  if (!LanguageChoice::start(world, app::assetsRoot(opt) + "/lang", opt.lang, error)) {
    std::fprintf(stderr, "carwash: %s\n", error.c_str());
    return 1;
  }
  engine::StartTimes::mark("language chosen");
  // The demo now lives in scenes/Demo.json; the code version stays for a root without it.
  if (!world.sceneExists("Demo")) demo::registerDemoScene(world, {0, demo::findDemoFont(opt.assets)});
  if (opt.car) LevelSelection::selectedCar(world) = *opt.car;
  if (!opt.photos.empty()) platform->setPicturesFolder(opt.photos);
  PageLong<app::InputSession> inputHeld;
  app::InputSession& input = inputHeld.value;
  if (!input.begin(opt, world, *platform, error)) return fail(error);
  // Nobody can close a headless run: it needs an end of its own.
  if (opt.headless && opt.frames < 0 && !input.replayEndsWithQuit())
    return fail("a headless run needs an end: give --frames N, or a --replay file whose last event is quit");
  // The way on from a scene that cannot be loaded; and when even the main menu cannot be, the
  // error screen, which the player closes (the run then ends with status 1).
  PageLong<std::string> cannotGoOnHeld;
  std::string& cannotGoOn = cannotGoOnHeld.value;
  const std::string screenFont = demo::findDemoFont(app::assetsRoot(opt));
  // Makes the error screen the scene "Error Screen", saying `detail`; the first call counts.
  using ErrorScreen = std::function<bool(const std::string&)>;
  PageLong<ErrorScreen> errorScreenHeld([&world, &cannotGoOn, screenFont](const std::string& detail) {
    if (!cannotGoOn.empty()) return false;
    cannotGoOn = detail;
    engine::Log::error("The game cannot go on: " + detail);
    world.registerScene("Error Screen",
                        [detail, screenFont](engine::World& w) { return buildErrorScreen(w, detail, screenFont); });
    return true;
  });
  auto& errorScreen = errorScreenHeld.value;
  PageLong<std::function<std::string(const std::string&)>> sceneProblemHeld([&world](const std::string& scene) {
    const std::vector<std::string>& errors = world.service<engine::SceneLibrary>().lastErrors();
    return "the scene \"" + scene + "\" cannot be loaded" + (errors.empty() ? std::string() : ": " + errors.front());
  });
  auto& sceneProblem = sceneProblemHeld.value;
  installSceneRecovery(world, [&](const std::string& scene) {
    if (errorScreen(sceneProblem(scene))) world.loadScene("Error Screen");
  });
  // Every scene the game can reach from its first one exists and loads: a missing one is found
  // at the start, not as a loop during play. The reason when one does not.
  auto brokenChain = [&world, &platform](const std::string& from) {
    const std::vector<std::string> broken = app::brokenScenes(world, from, platform.get());
    for (const std::string& e : broken) engine::Log::error(e);
    return broken.empty() ? std::string() : broken.front();
  };
  // Once a page's first frame is shown: a broken chain brings the error screen.
  auto checkChainAfterFirstFrame = [&world, &errorScreen, brokenChain, first] {
    if (const std::string broken = brokenChain(first); !broken.empty() && errorScreen(broken))
      world.loadScene("Error Screen");
  };
#ifndef __EMSCRIPTEN__
  // The reason a check started beside the game gives (as brokenChain's).
  auto reasonOf = [](engine::SceneChainCheck& check) {
    const std::vector<std::string> broken = check.errors();
    for (const std::string& e : broken) engine::Log::error(e);
    return broken.empty() ? std::string() : broken.front();
  };
  // Headless, a broken chain ends the run before its first frame: the scenes are checked on
  // threads while this one loads the first. A window starts the check once its first frame is
  // shown (it builds every reachable scene, a good part of the start), on threads beside the
  // frames that follow, and when something is broken shows the error screen from the frame
  // after the check is done.
  bool chainChecked = opt.headless;
  const bool firstLoaded = world.loadSceneNow(first);
  engine::StartTimes::mark("first scene loaded");
  if (chainCheck)
    if (const std::string broken = reasonOf(*chainCheck); !broken.empty())
      return fail("the game's scenes are broken: " + broken);
  engine::StartTimes::mark("check done");
  if (!firstLoaded) {
    if (opt.headless || !errorScreen(sceneProblem(first)) || !world.loadSceneNow("Error Screen"))
      return fail("cannot load scene '" + first + "'");
  }
#else
  // The art workers have had what the first scene starts with since before the window; the
  // panels its start switches on (the questions of a first visit) are known now. The scene loads
  // in the first frame that finds all of it there.
  engine::StartTimes::mark("game set up");
  world.service<engine::SceneLibrary>().prefetchArt(first);
  auto loadFirst = [&world, &errorScreen, &sceneProblem, first, fail] {
    engine::StartTimes::mark("art come");
    const bool loaded = world.loadSceneNow(first);
    engine::StartTimes::mark("first scene loaded");
    if (loaded || (errorScreen(sceneProblem(first)) && world.loadSceneNow("Error Screen"))) return true;
    fail("cannot load scene '" + first + "'");
    return false;
  };
#endif
  // --autoplay: a player made of pointer events, queued before each frame.
  std::unique_ptr<app::Autoplay> autoplay;
#ifndef __EMSCRIPTEN__
  app::Autoplay::Hands hands = app::Autoplay::Hands::Pointer;
  app::Autoplay::handsNamed(opt.autoplayHands, hands);
  if (opt.autoplay) autoplay = std::make_unique<app::Autoplay>(world, opt.seed.value_or(1), hands);
#endif
#ifdef __EMSCRIPTEN__
  // main is left at once, into the page (what the frames use is kept: PageLong), and the browser
  // calls a frame per animation frame from then on.
  // A page checks its scenes once its first frame is shown, which then waits for no other
  // scene's load: its start screen lies over the game until the start tap, so nobody plays (and
  // no tap reaches the game) before the check has had its say. It opens its sound device then
  // too, whose opening (the browser's sound context) and first track cost the first frame a
  // tenth of a second: nothing sounds on a page before the start tap anyway.
  PageLong<BrowserFrames> frames(BrowserFrames{world, runner, first, loadFirst, [checkChainAfterFirstFrame, &platform] {
    if (auto* sdl = dynamic_cast<engine::SdlPlatform*>(platform.get()))
      sdl->setAudioDevice(engine::openSdlAudioDeviceBeside());
    checkChainAfterFirstFrame();
  }});
  emscripten_set_main_loop_arg(&BrowserFrames::frame, &frames.value, 0, true);
#endif
  while (opt.frames < 0 || runner.framesRun() < opt.frames) {
#ifndef __EMSCRIPTEN__
    if (!chainChecked && runner.framesRun() >= 1) {
      if (!chainCheck) {
        chainCheck = app::startSceneCheck(world, first, platform.get());
      } else if (chainCheck->ready()) {
        chainChecked = true;
        if (const std::string broken = reasonOf(*chainCheck); !broken.empty() && errorScreen(broken))
          world.loadScene("Error Screen");
        chainCheck.reset();
      }
    }
#endif
    if (autoplay) autoplay->beforeFrame();
    if (!runner.tick() || endSignal) break;
  }
#ifndef __EMSCRIPTEN__
  // A window that ended before its check was done (a single frame, a quick quit) still has its
  // chain checked, for its status.
  if (!chainChecked) {
    if (!chainCheck) chainCheck = app::startSceneCheck(world, first, platform.get());
    if (const std::string broken = reasonOf(*chainCheck); !broken.empty()) errorScreen(broken);
  }
#endif
  engine::StartTimes::mark("frames run");
  if (endSignal) {
    engine::Log::info(std::string("Ending on ") + strsignal(endSignal));
    platform->quit();
  }
  if (autoplay)
    engine::Log::info("Autoplay: " + std::to_string(autoplay->loopsPlayed()) + " loops played, " +
                      std::to_string(CarPhoto::saved(world)) + " photos saved");
  // Every output is tried, each failure said in one line; any of them fails the run.
  if (world.prefs().unsaved()) world.prefs().save();  // one more try for answers a full disk refused
  std::vector<std::string> failures;
  if (!input.end(runner.framesRun(), error)) failures.push_back(error);
  if (!app::writeAdRequests(world, opt.ads, error)) failures.push_back(error);
  if (!opt.screenshot.empty() && !writeScreenshot(world, opt.screenshot, error))
    failures.push_back("cannot write the screenshot '" + opt.screenshot + "': " + error);
  if (!engine::Log::closeFile(error)) failures.push_back("cannot write the log '" + opt.log + "': " + error);
  engine::StartTimes::mark("outputs written");
  for (const std::string& f : failures) fail(f);
  // The grown-up has read it on the error screen: the console gets it too, with the status.
  if (!cannotGoOn.empty()) fail("the game cannot go on: " + cannotGoOn, false);
  return failures.empty() && cannotGoOn.empty() ? 0 : 1;
}
