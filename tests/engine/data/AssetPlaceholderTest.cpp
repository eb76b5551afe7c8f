// Missing and damaged files while the game runs: each logs one error naming the file, and the
// scene loads with a placeholder in its place (a checkerboard for art, boxes for text in a
// font, silence for a sound), so the game goes on. A missing or damaged scene leaves the
// current scene running.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DataFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace datatest {
namespace {

// A whole font from the source tree, the counterpart to the damaged ones.
const std::string kFontPath = CARWASH_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes two kinds of damage for each sort of file: broken ones that do not even begin like their
// format, and cut ones that begin like it and then stop. The two can be found at different points,
// as the font test shows.
class AssetPlaceholders : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    // This loader is used directly, so it is told to use placeholders; ScenePlaceholders below
    // gets them through SceneLibrary without asking.
    fx.loader.setPlaceholders(true);
    fx.root.write("art/broken.png", "not a png at all");
    // The length 24 is given because the literal holds zero bytes; without it the string would end
    // at the first of them.
    fx.root.write("art/cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24));
    fx.root.write("audio/broken.ogg", "not a sound");
    fx.root.write("audio/cut.ogg", "OggS and nothing more");
    fx.root.write("fonts/broken.ttf", "not a font");
    // The first four bytes need their length for the same reason. They are enough for the font to
    // pass the load, so its damage shows only when text is drawn.
    fx.root.write("fonts/cut.ttf", std::string("\0\1\0\0", 4) + "the rest of the font is gone");
  }
  // Error lines only, gathered since the log was last cleared; the tests clear it before each case
  // so that the counts belong to that case.
  std::vector<std::string> errors() { return fx.tw.log().lines(engine::LogLevel::Error); }
  DataFixture fx;
};

TEST_F(AssetPlaceholders, MissingAndDamagedArtIsACheckerboardAtTheAskedSize) {
  fx.tw.expectLog("missing asset file 'art/none.svg'; a placeholder stands in");
  fx.tw.expectLog("missing asset file 'art/none.png'; a placeholder stands in");
  fx.tw.expectLog("cannot load Sprite 'art/broken.png'");
  fx.tw.expectLog("cannot load Sprite 'art/cut.png'");
  struct Case {
    std::string ref;
    int w, h;
    std::string why;
  };
  // Art with a size in its reference keeps it, 80x40; the PNGs name none and get 64x64. The reason
  // for cut.png stops at the open bracket, so the decoder's own words are left open.
  const std::vector<Case> cases = {
      {"art/none.svg@80x40", 80, 40, "missing asset file 'art/none.svg'"},
      {"art/none.png", 64, 64, "missing asset file 'art/none.png'"},
      {"art/broken.png", 64, 64, "cannot load Sprite 'art/broken.png': the image could not be decoded (not a PNG image)"},
      {"art/cut.png", 64, 64, "cannot load Sprite 'art/cut.png': the image could not be decoded ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    fx.tw.log().clear();
    // Two objects name the same file, to show that the second neither logs again nor gets a sprite
    // of its own.
    ASSERT_TRUE(fx.load(R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": ")" + c.ref +
                        R"("}]}, {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": ")" + c.ref + R"("}]}]})"))
        << fx.firstError();
    const auto e = errors();
    ASSERT_EQ(e.size(), 1u) << "one error for the file, however many objects use it";
    // rfind with position 0 tests for a prefix: the message must start with the scene, object,
    // component and field, then the reason.
    EXPECT_EQ(e[0].rfind("scenes/Test.json: object \"A\", component SpriteRenderer, field \"sprite\": " + c.why, 0), 0u) << e[0];
    EXPECT_NE(e[0].find("; a placeholder stands in"), std::string::npos) << e[0];
    auto* sr = fx.loader.roots()[0]->getComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(sr->sprite && sr->sprite->texture);
    const auto& tex = *sr->sprite->texture;
    EXPECT_TRUE(tex.placeholder);
    EXPECT_EQ(tex.width(), c.w);
    EXPECT_EQ(tex.height(), c.h);
    EXPECT_EQ(tex.getPixels32()[0], (engine::Color32{255, 0, 255, 255})) << "magenta";
    // The pixel index is one square along the top row, where the colour changes. A square's side
    // is an eighth of the shorter side, at least 2: for 80x40 that is 40 / 8 = 5, for 64x64 it is
    // 8.
    EXPECT_EQ(tex.getPixels32()[static_cast<size_t>(std::max(2, std::min(c.w, c.h) / 8))], (engine::Color32{0, 0, 0, 255}))
        << "and black squares";
    // Compares the sprite pointers: both objects share one placeholder.
    EXPECT_EQ(fx.loader.roots()[1]->getComponent<engine::SpriteRenderer>()->sprite, sr->sprite);
  }
}

TEST_F(AssetPlaceholders, ADeclaredSpriteOnMissingArtCoversThePlaceholderWhole) {
  fx.tw.expectLog("sprites \"s\", field \"texture\": missing asset file 'art/none.svg'; a placeholder stands in");
  // The declared rect starts at x 30 and is 20 wide, so it would reach 50 on a picture only 32
  // wide, and 20 high on one of 16. With a placeholder it gives way to the whole picture, 0, 0,
  // 32, 16, and causes no second error.
  ASSERT_TRUE(fx.load(R"({"sprites": {"s": {"texture": "art/none.svg@32x16", "rect": [30, 0, 20, 20]}},
                          "objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "#s"}]}]})"))
      << fx.firstError();
  auto* sr = fx.loader.roots()[0]->getComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sr->sprite->rect, (engine::RectI{0, 0, 32, 16}));
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(AssetPlaceholders, MissingAndDamagedSoundsAreShortSilence) {
  fx.tw.expectLog("missing asset file 'audio/none.ogg'");
  fx.tw.expectLog("cannot load AudioClip 'audio/broken.ogg'");
  fx.tw.expectLog("cannot load AudioClip 'audio/cut.ogg'");
  for (const std::string ref : {"audio/none.ogg", "audio/broken.ogg", "audio/cut.ogg"}) {
    SCOPED_TRACE(ref);
    fx.tw.log().clear();
    // playOnAwake is off so that the test itself starts the sound and can watch it from its first
    // frame to its end.
    ASSERT_TRUE(fx.load(R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": ")" + ref +
                        R"(", "playOnAwake": false}]}]})"))
        << fx.firstError();
    const auto e = errors();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0].find("'" + ref + "'"), std::string::npos) << e[0];
    auto* src = fx.loader.roots()[0]->getComponent<engine::AudioSource>();
    ASSERT_TRUE(src->clip);
    EXPECT_TRUE(src->clip->path().empty()) << "nothing to decode: silence";
    src->play();
    EXPECT_TRUE(src->isPlaying());
    // Six frames are enough for the silence to run out. Code that waits for a clip to end would
    // hang if a placeholder had no end.
    fx.tw.step(6);
    EXPECT_FALSE(src->isPlaying()) << "it ends by itself, so nothing waits on it for ever";
    // Clears the world, so that the next case starts without this one's objects.
    for (engine::Object* r : fx.world().roots()) fx.world().destroyImmediate(*r);
  }
}

TEST_F(AssetPlaceholders, TextInAMissingOrDamagedFontIsDrawnAsBoxes) {
  fx.tw.expectLog("field \"font\": missing asset file 'fonts/none.ttf'; a placeholder stands in");
  fx.tw.expectLog("cannot load Font 'fonts/broken.ttf'");
  fx.tw.expectLog("Couldn't load font file; drawing boxes instead");
  // The real rasteriser is needed here, both to refuse the cut font and to draw glyphs with the
  // good one.
  fx.tw.platform().setTextRasterizer(std::make_shared<engine::SdlTextRasterizer>());
  fx.root.write("fonts/good.ttf", readBytes(kFontPath));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fonts/none.ttf", "missing asset file 'fonts/none.ttf'"},
      {"fonts/broken.ttf", "cannot load Font 'fonts/broken.ttf': not a TrueType or OpenType font"},
  };
  for (auto& [ref, why] : cases) {
    SCOPED_TRACE(ref);
    fx.tw.log().clear();
    ASSERT_TRUE(fx.load(R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": "Héllo", "font": ")" + ref +
                        R"("}]}]})"))
        << fx.firstError();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(why), std::string::npos) << errors()[0];
    auto* text = fx.loader.roots()[0]->getComponent<engine::Text>();
    engine::Texture* drawn = text->rendered(20);
    ASSERT_NE(drawn, nullptr) << "something shows where the label is";
    // Boxes are 12 wide at size 20. "Héllo" is 5 characters but 6 bytes in UTF-8, so 60 shows that
    // characters are counted; bytes would give 72.
    EXPECT_EQ(drawn->width(), 5 * 12) << "a box per character";
    EXPECT_EQ(drawn->height(), 20);
    for (engine::Object* r : fx.world().roots()) fx.world().destroyImmediate(*r);
  }

  // A file that looks like a font but is not whole: found when text is first drawn, reported
  // once for every text that uses it.
  fx.tw.log().clear();
  ASSERT_TRUE(fx.load(R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": "one", "font": "fonts/cut.ttf"}]},
                                       {"name": "B", "components": [{"type": "Text", "text": "two", "font": "fonts/cut.ttf"}]},
                                       {"name": "C", "components": [{"type": "Text", "text": "fine", "font": "fonts/good.ttf"}]}]})"))
      << fx.firstError();
  // The cut font has passed the load without a word; the error comes with the first rendered()
  // below.
  EXPECT_TRUE(errors().empty());
  auto* a = fx.loader.roots()[0]->getComponent<engine::Text>();
  auto* b = fx.loader.roots()[1]->getComponent<engine::Text>();
  ASSERT_NE(a->rendered(20), nullptr);
  ASSERT_NE(b->rendered(20), nullptr);
  // New text has to be drawn afresh, so the bad font is met again. Across the three draws, two for
  // A and one for B, there must still be just one error.
  a->text = "changed";
  ASSERT_NE(a->rendered(20), nullptr);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("Cannot draw text with font '"), std::string::npos);
  EXPECT_NE(errors()[0].find("cut.ttf"), std::string::npos) << errors()[0];
  // "changed" has 7 characters, so 84 shows that the new text was drawn and not the old picture of
  // "one", which would be 36.
  EXPECT_EQ(a->rendered(20)->width(), 7 * 12);
  auto* c = fx.loader.roots()[2]->getComponent<engine::Text>();
  ASSERT_NE(c->rendered(20), nullptr);
  // Boxes for "fine" would be 4 * 12 = 48 wide; another width means real glyphs. The good font
  // must also add no error to the one already logged.
  EXPECT_NE(c->rendered(20)->width(), 4 * 12) << "a good font still draws glyphs";
  EXPECT_EQ(errors().size(), 1u);
}

// Three faults in the reference itself: a sound where art belongs, a path that leaves the assets
// root, and a size of zero. The sound file does exist here, so it is its kind that is refused.
// Each must make the load fail although placeholders are on.
TEST_F(AssetPlaceholders, WrongReferencesAreStillSceneErrors) {
  // Placeholders are for files that fail, not for scenes that name the wrong thing.
  const std::vector<std::string> bad = {
      R"({"type": "SpriteRenderer", "sprite": "audio/broken.ogg"})",
      R"({"type": "SpriteRenderer", "sprite": "../outside.png"})",
      R"({"type": "SpriteRenderer", "sprite": "art/x.svg@0x0"})",
  };
  for (const std::string& component : bad) {
    SCOPED_TRACE(component);
    EXPECT_FALSE(fx.load(R"({"objects": [{"name": "A", "components": [)" + component + "]}]}"));
  }
}

// Goes through SceneLibrary and the world's own scene loading, as a running game does, instead of
// the fixture's loader.
TEST(ScenePlaceholders, TheRunningGameLoadsAroundMissingFilesAndKeepsItsSceneWhenASceneFails) {
  TempRoot root("scene-faults");
  root.write("scenes/Good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "SpriteRenderer", "sprite": "art/gone.svg@10x10"}]}]})");
  // The text stops after 27 characters, so the parser meets the end at column 28, the place the
  // expected message names.
  root.write("scenes/Broken.json", R"({"objects": [{"name": "X", )");
  testkit::TestWorld tw;
  tw.expectLog("missing asset file 'art/gone.svg'; a placeholder stands in");
  tw.expectLog("scenes/Broken.json: line 1, column 28: malformed JSON");
  tw.expectLog("Scene 'Broken' failed to load");
  tw.expectLog("Scene 'Missing' couldn't be loaded because it is not in the build");
  tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
  tw.world().service<engine::SceneLibrary>().install(root.path());
  ASSERT_TRUE(tw.world().loadSceneNow("Good")) << "a missing file does not stop the scene";
  ASSERT_EQ(tw.log().lines(engine::LogLevel::Error).size(), 1u);
  EXPECT_NE(tw.log().lines(engine::LogLevel::Error)[0].find("scenes/Good.json: object \"Keeper\""), std::string::npos);

  for (const std::string name : {"Broken", "Missing"}) {
    SCOPED_TRACE(name);
    tw.log().clear();
    // loadScene only asks for the change, unlike loadSceneNow, so frames must pass before its
    // failure can show. Good must still be the active scene afterwards, with its Keeper object
    // alive.
    tw.world().loadScene(name);
    tw.step(3);
    EXPECT_EQ(tw.world().activeSceneName(), "Good");
    EXPECT_NE(tw.world().find("Keeper"), nullptr) << "the scene that runs goes on";
    const auto errors = tw.log().lines(engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(name == "Broken" ? "scenes/Broken.json: line 1" : "Scene 'Missing'"), std::string::npos)
        << errors[0];
  }

  // A check still counts the missing file as an error.
  int checked = 0;
  // Two scene files are there, Good and Broken, so 2 are checked; "Missing" is only a name and has
  // no file. Each gives one problem: Broken's bad JSON and Good's missing art, which comes second
  // and which the running game merely covered with a placeholder.
  const auto problems = engine::checkScenes(root.path(), checked);
  EXPECT_EQ(checked, 2);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[1].find("missing asset file 'art/gone.svg'"), std::string::npos) << problems[1];
}

}  // namespace
}  // namespace datatest
