// carwash: starts the game in a window, or headless for tests and tools.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Runner.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

// Until the scene files arrive, a placeholder scene keeps the loop honest.
bool buildPlaceholder(engine::World& w) {
  w.createObject("Main Camera").tag = "MainCamera";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options opt;
  std::string error;
  if (!app::parseOptions(args, opt, error)) {
    std::fprintf(stderr, "carwash: %s\n", error.c_str());
    return 1;
  }
  if (opt.help) {
    std::fputs(app::usageText(), stdout);
    return 0;
  }
  if (!opt.log.empty() && !engine::Log::setFile(opt.log)) {
    std::fprintf(stderr, "carwash: cannot write log file '%s'\n", opt.log.c_str());
    return 1;
  }

  engine::HeadlessPlatform platform(opt.size, opt.dt);
  platform.setOnline(!opt.offline);
  platform.setPreferenceFolder(opt.prefs);
  engine::World world(&platform);
  engine::Runner runner(world, platform);
  world.prefs().open(platform.preferenceFolder());
  if (opt.seed) world.random().seed(*opt.seed);

  world.registerScene("Placeholder", buildPlaceholder);
  std::string first = opt.scene.empty() ? "Placeholder" : opt.scene;
  if (!world.loadSceneNow(first)) {
    std::fprintf(stderr, "carwash: cannot load scene '%s'\n", first.c_str());
    return 1;
  }
  while (opt.frames < 0 || runner.framesRun() < opt.frames) {
    if (!runner.tick()) break;
  }
  return 0;
}
