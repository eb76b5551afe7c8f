// What the carwash command does with data: the assets root, the scene files as the world's
// scenes, --check, --components, and the input of --replay and --record.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace engine {
class InputRecorder;
class SceneChainCheck;
}

namespace app {

/// --assets, else the source tree's assets folder known when the program was built.
std::string assetsRoot(const Options& opt);

/// Whether `root` holds any scene file; false with "no scenes under ROOT ..." in `why`.
bool scenesUnder(const std::string& root, std::string& why);

/// --check: loads every scene under the root, prints every error on stderr and a summary on
/// stdout. Returns the exit status (1 when any scene has an error).
int runCheck(const std::string& root);
/// --components: prints the generated reference of component types. Returns the exit status.
int printComponents();

/// Makes the scene files under `root` the world's scenes (scenes built in code keep priority).
void installSceneFiles(engine::World& world, const std::string& root);
/// What is wrong with the scenes the game can reach from `first` (and from the scenes its code
/// names, in the game's own tree): missing or failing ones, one line each; empty when all load.
std::vector<std::string> brokenScenes(engine::World& world, const std::string& first, engine::Platform* platform);
/// brokenScenes started on threads beside the caller (see engine::SceneChainCheck).
std::unique_ptr<engine::SceneChainCheck> startSceneCheck(engine::World& world, const std::string& first,
                                                         engine::Platform* platform);
/// The same before any world is made (a headless start, as early as it can): from the scene
/// that firstScene picks among the scene files under `root`.
std::unique_ptr<engine::SceneChainCheck> startSceneCheck(const std::string& root, const Options& opt,
                                                         engine::Platform* platform);
/// The first scene: --scene, else "MainMenu" when it exists, else "CarSelection", else
/// "Workshop", else "Placeholder" (a root without the game's scenes).
std::string firstScene(const Options& opt, const std::function<bool(const std::string&)>& exists);

/// The input side of a session: events fed from --replay and captured for --record.
class InputSession {
 public:
  InputSession();
  ~InputSession();
  /// Reads the replay file and feeds it to the platform (scheduled when headless, queued frame by
  /// frame otherwise); starts recording when asked. False with a one-line message.
  bool begin(const Options& opt, engine::World& world, engine::Platform& platform, std::string& error);
  /// Whether the replayed input ends the run (its last event is a quit).
  bool replayEndsWithQuit() const { return replayEndsWithQuit_; }
  /// Writes the record file, if any, ending with the quit that ended the run: when the run
  /// stopped at its frame count (`framesRun` frames) a quit in its last frame is added, so the
  /// recording replays to the same end by itself. False with a one-line message.
  bool end(long framesRun, std::string& error);

 private:
  std::unique_ptr<engine::InputRecorder> recorder_;
  std::string recordPath_;
  engine::World* world_ = nullptr;
  engine::Registration hook_;
  bool replayEndsWithQuit_ = false;
};

}  // namespace app
