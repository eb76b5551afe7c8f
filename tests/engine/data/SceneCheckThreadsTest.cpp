// The start's scene check on its kept threads: pieces of work spread over them run once each,
// tasks get a thread each, and a scene whose files were read all at once (by the threads
// whose scenes are done) loads, fails and says exactly what it says when they are read one by one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "DataFixture.h"
#include "engine/data/SceneLibraryThreads.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace datatest {
namespace {

namespace threads = engine::SceneLibraryThreads;

TEST(SceneCheckThreads, SpreadRunsEveryPieceOnceAndReturnsWhenAllAreDone) {
  threads::prepare(3);
  EXPECT_GE(threads::kept(), 3u);
  for (std::size_t count : {0u, 1u, 2u, 7u, 300u}) {
    SCOPED_TRACE(count);
    std::vector<std::atomic<int>> runs(count);
    threads::spread(count, [&](std::size_t i) {
      std::this_thread::sleep_for(std::chrono::microseconds(i % 3 == 0 ? 50 : 0));  // out of order
      ++runs[i];
    });
    // Read only after spread returned: a piece still running would show here as a 0.
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "piece " << i;
  }
}

TEST(SceneCheckThreads, EveryTaskGetsAThreadEvenWhenMoreAreGivenThanAreKept) {
  // Each task waits for all the others to have begun: this only ends if each runs on a
  // thread of its own, started for it when none was waiting.
  const std::size_t count = threads::kept() + 3;
  std::mutex lock;
  std::condition_variable changed;
  std::size_t begun = 0, ended = 0, timedOut = 0;
  for (std::size_t i = 0; i < count; ++i)
    threads::run([&] {
      std::unique_lock<std::mutex> held(lock);
      ++begun;
      changed.notify_all();
      if (!changed.wait_for(held, std::chrono::seconds(10), [&] { return begun == count; })) ++timedOut;
      ++ended;
      changed.notify_all();
    });
  std::unique_lock<std::mutex> held(lock);
  changed.wait(held, [&] { return ended == count; });
  EXPECT_EQ(timedOut, 0u) << "tasks waited for a thread";
  EXPECT_GE(threads::kept(), count);
}

// A scene's files read all at once through a spread against one by one: the same scene loads
// (or fails) with the same errors, the same files replaced by placeholders, and the same art.
class PreloadedScene : public ::testing::Test {
 protected:
  void SetUp() override {
    root.write("art/box.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20"/></svg>)");
    root.write("art/broken.png", "not a png at all");
    root.write("audio/broken.ogg", "not a sound");
  }

  struct Outcome {
    bool loaded = false;
    std::vector<std::string> errors, substituted;
    std::vector<std::string> art;  // each renderer's sprite: "WxH" or "placeholder WxH"
    std::size_t spreadPieces = 0;
  };

  Outcome load(const std::string& text, bool scratch, bool spread) {
    testkit::TestWorld tw;
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    auto& cache = tw.world().service<engine::AssetCache>();
    cache.setRoot(root.path());
    cache.setScratch(scratch);
    engine::SceneLoader loader(tw.world(), &cache);
    loader.setPlaceholders(true);
    loader.setLogsSubstitutions(false);
    Outcome out;
    if (spread)
      loader.setSpread([&out](std::size_t count, const std::function<void(std::size_t)>& piece) {
        out.spreadPieces += count;
        threads::spread(count, piece);
      });
    out.loaded = loader.load(text, "scenes/Test.json");
    out.errors = loader.errors();
    out.substituted = loader.substituted();
    for (const auto& r : loader.roots())
      if (auto* s = r->getComponent<engine::SpriteRenderer>(); s && s->sprite && s->sprite->texture) {
        const engine::Texture& t = *s->sprite->texture;
        out.art.push_back(std::string(t.placeholder ? "placeholder " : "") + std::to_string(t.width()) + "x" +
                          std::to_string(t.height()));
      }
    return out;
  }

  TempRoot root{"preload"};
};

std::string sceneOf(const std::vector<std::string>& sprites) {
  std::string objects;
  for (std::size_t i = 0; i < sprites.size(); ++i)
    objects += std::string(i ? ", " : "") + R"({"name": "O)" + std::to_string(i) +
               R"(", "components": [{"type": "SpriteRenderer", "sprite": ")" + sprites[i] + R"("}]})";
  return R"({"objects": [)" + objects + "]}";
}

TEST_F(PreloadedScene, SaysAndMakesWhatALoadOneFileAtATimeDoes) {
  threads::prepare(3);
  struct Case {
    std::string what;
    std::vector<std::string> sprites;
    bool loads;
  };
  const std::vector<Case> cases = {
      {"good art, twice, at two sizes", {"art/box.svg", "art/box.svg@80x40", "art/box.svg"}, true},
      {"missing and damaged art beside good art",
       {"art/box.svg@10x10", "art/none.svg@30x30", "art/broken.png", "art/none.svg@30x30"}, true},
      {"a sound where art belongs, and a path out of the root", {"art/box.svg", "audio/broken.ogg", "../out.svg"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = sceneOf(c.sprites);
    const Outcome alone = load(text, true, false);
    const Outcome spread = load(text, true, true);
    EXPECT_EQ(alone.loaded, c.loads);
    EXPECT_EQ(spread.loaded, alone.loaded);
    EXPECT_EQ(spread.errors, alone.errors);
    EXPECT_EQ(spread.substituted, alone.substituted);
    EXPECT_EQ(spread.art, alone.art);
    EXPECT_GT(spread.spreadPieces, 0u) << "the files were read through the spread";
    if (c.loads) {
      EXPECT_EQ(spread.art.size(), c.sprites.size());
    }
  }
}

TEST_F(PreloadedScene, AGameWorldsFilesAreNeverReadAtOnce) {
  // The game's own loads share textures across the process: only scratch worlds spread.
  const Outcome game = load(sceneOf({"art/box.svg", "art/box.svg@80x40"}), false, true);
  EXPECT_TRUE(game.loaded);
  EXPECT_EQ(game.spreadPieces, 0u);
  EXPECT_EQ(game.art, (std::vector<std::string>{"40x20", "80x40"}));
  engine::Texture::clearLoadCache();
}

}  // namespace
}  // namespace datatest
