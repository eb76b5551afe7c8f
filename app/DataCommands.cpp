/*
 * Finds the assets folder and its scenes, runs the checks and the component listing that end the
 * program, and carries input in from a replay and out to a recording. Both forms of
 * startSceneCheck go through checkFrom and differ only in how they ask whether a scene exists:
 * through a world's library, or by looking for the file before there is a world. An InputSession
 * is begun once before the first frame and ended once after the last, when the number of frames
 * run is known.
 */
#include "app/DataCommands.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/data/AssetFileCheck.h"
#include "engine/data/ComponentReference.h"
#include "engine/data/InputFile.h"
#include "engine/data/SceneLibrary.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"

#ifndef CARWASH_ASSETS_DIR
// Without a definition from the build, the folder is looked for relative to the working directory.
#define CARWASH_ASSETS_DIR "assets"
#endif

namespace app {

std::string assetsRoot(const Options& opt) { return opt.assets.empty() ? std::string(CARWASH_ASSETS_DIR) : opt.assets; }

bool scenesUnder(const std::string& root, std::string& why) {
  // A throwaway world with no platform: it is here only to host a SceneLibrary, so the root can be
  // tried before the real world is made.
  engine::World probe(nullptr, false);
  auto& lib = probe.service<engine::SceneLibrary>();
  lib.install(root);
  if (!lib.names().empty()) return true;
  why = "no scenes under " + root + " (looked in " + root + "/scenes for .json files; --assets names the game's assets folder)";
  return false;
}

int runCheck(const std::string& root) {
  // Art is decoded for real so that a broken file is found here and not in a player's hands.
  engine::HeadlessPlatform platform;
  platform.setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
  // What the scenes' start-up logs is gathered into the report; the console gets the report.
  engine::Log::setStderr(false);
  int scenes = 0;
  platform.setTextRasterizer(std::make_shared<engine::SdlTextRasterizer>());
  std::vector<std::string> errors = engine::checkScenes(root, scenes, &platform);
  // The asset errors join the scene errors in one list, so a broken asset file alone also makes
  // the exit status 1.
  for (std::string& e : engine::checkAssetFiles(root, platform)) errors.push_back(std::move(e));
  for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  std::printf("carwash: %d scene%s checked, %zu error%s\n", scenes, scenes == 1 ? "" : "s", errors.size(),
              errors.size() == 1 ? "" : "s");
  return errors.empty() ? 0 : 1;
}

int printComponents() {
  std::fputs(engine::componentReference("carwash --components").c_str(), stdout);
  return 0;
}

void installSceneFiles(engine::World& world, const std::string& root) {
  world.service<engine::SceneLibrary>().install(root);
}

namespace {

std::unique_ptr<engine::SceneChainCheck> checkFrom(const std::string& root, const std::string& first,
                                                   const std::function<bool(const std::string&)>& exists,
                                                   engine::Platform* platform) {
  // A missing first scene is left out here, so it is for the caller's own load to report. With
  // first "Workshop" in the game's tree the starts are Workshop, MainMenu, Loading; with first
  // "MainMenu" they are MainMenu, Loading, without a duplicate. Loading is added unasked once
  // MainMenu exists, so its absence is not hidden by this step.
  std::vector<std::string> starts;
  if (exists(first)) starts.push_back(first);
  if (exists("MainMenu"))
    for (const char* named : {"MainMenu", "Loading"})  // the scenes the game names in its code
      if (first != named) starts.push_back(named);
  return std::make_unique<engine::SceneChainCheck>(root, std::move(starts), platform);
}

}  // namespace

std::unique_ptr<engine::SceneChainCheck> startSceneCheck(engine::World& world, const std::string& first,
                                                         engine::Platform* platform) {
  auto& lib = world.service<engine::SceneLibrary>();
  // The lambda holds the library by reference, which is enough because checkFrom asks it only
  // before returning and does not keep it.
  return checkFrom(lib.root(), first, [&lib](const std::string& name) { return lib.exists(name); }, platform);
}

std::unique_ptr<engine::SceneChainCheck> startSceneCheck(const std::string& root, const Options& opt,
                                                         engine::Platform* platform) {
  auto exists = [&root](const std::string& name) { return engine::SceneLibrary::fileExists(root, name); };
  return checkFrom(root, firstScene(opt, exists), exists, platform);
}

std::vector<std::string> brokenScenes(engine::World& world, const std::string& first, engine::Platform* platform) {
  return startSceneCheck(world, first, platform)->errors();
}

std::string firstScene(const Options& opt, const std::function<bool(const std::string&)>& exists) {
  // A scene named by the user is returned without asking whether it exists, so a misspelt name
  // fails at its load instead of quietly opening another scene.
  if (!opt.scene.empty()) return opt.scene;
  for (const char* name : {"MainMenu", "CarSelection", "Workshop"})
    if (exists(name)) return name;
  return "Placeholder";
}

InputSession::InputSession() = default;

InputSession::~InputSession() {
  recorder_.reset();
  hook_.end();
}

bool InputSession::begin(const Options& opt, engine::World& world, engine::Platform& platform, std::string& error) {
  world_ = &world;
  if (!opt.replay.empty()) {
    std::vector<engine::TimedInputEvent> events;
    if (!engine::readInputFile(opt.replay, events, error)) return false;
    // The highest frame is found first because the events need not be in order. A quit counts only
    // in that frame: a quit at 100 with a tap at 120 leaves the flag false, and so does an empty
    // file.
    long last = -1;
    for (const auto& e : events) last = std::max(last, e.frame);
    for (const auto& e : events)
      if (e.frame == last && e.event.type == engine::InputEvent::Quit) replayEndsWithQuit_ = true;
    if (auto* headless = dynamic_cast<engine::HeadlessPlatform*>(&platform)) {
      headless->schedule(events);
    } else {
      // In a window the events join the device's own, in the frame they name.
      auto frame = std::make_shared<long>(-1);
      // The events are moved only now, after the scan for the quit has read them. The hook
      // outlives this call, so it shares ownership of both the queue and the frame counter.
      auto queue = std::make_shared<std::vector<engine::TimedInputEvent>>(std::move(events));
      hook_ = world.addHook(
          engine::FrameSlot::InputReplay,
          [&world, frame, queue] {
            // The counter starts at -1 and is raised before it is compared, so the first call
            // feeds the events of frame 0. The whole queue is scanned each time, so events of
            // different frames may stand in any order, while those of one frame keep the order of
            // the file.
            ++*frame;
            for (auto& e : *queue)
              if (e.frame == *frame) world.service<engine::Input>().queue(e.event);
          });
    }
  }
  // Recording starts only after the replay has been read, so a bad replay file leaves no recorder
  // behind. Both options may be given together.
  if (!opt.record.empty()) {
    recordPath_ = opt.record;
    recorder_ = std::make_unique<engine::InputRecorder>(world);
  }
  return true;
}

bool InputSession::end(long framesRun, std::string& error) {
  if (!recorder_) return true;
  // This is a copy, so the quit added below goes into the file and not into the recorder.
  std::vector<engine::TimedInputEvent> events = recorder_->events();
  const bool quit = !events.empty() && events.back().event.type == engine::InputEvent::Quit;
  // Frames count from 0: after 10 frames the quit is written in frame 9. A run of no frames gets
  // none, as there is no last frame to put it in.
  if (!quit && framesRun > 0) events.push_back({framesRun - 1, engine::InputEvent{engine::InputEvent::Quit, 0, {}}});
  return engine::writeInputFile(recordPath_, events, error);
}

}  // namespace app
