// Every text for grown-ups in every language fits its box on every screen shape, measured with
// the game's font at the pixel size it is drawn at there: each line no wider than the box, all
// lines together no taller; the box inside the panel it stands on (clear of its border) and clear
// of the panel's other parts (the buttons, the picture, the heading). A translation that is too
// long fails here, naming the language, the screen, the text and the figures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Language.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/menus/GrownUpSettings.h"
#include "support/ScreenShapes.h"
#include "support/TestWorld.h"

namespace {

using engine::Rect;

const std::string kAssets = CARWASH_SOURCE_DIR "/assets";

std::string path(const engine::Object& o) {
  return o.parent() ? path(*o.parent()) + "/" + o.name() : o.name();
}

// The nearest ancestor drawn as a picture: the panel, dialog or button the text stands on.
engine::Object* panelOf(engine::Object& o) {
  for (engine::Object* p = o.parent(); p; p = p->parent())
    if (auto* img = p->getComponent<engine::Image>(); img && img->sprite) return p;
  return nullptr;
}

std::string show(const Rect& r) {
  char b[96];
  std::snprintf(b, sizeof b, "(%.1f, %.1f, %.1f x %.1f)", r.x, r.y, r.w, r.h);
  return b;
}

TEST(TextFit, EveryTextInEveryLanguageFitsItsBoxOnEveryScreen) {
  int checked = 0;
  for (const testkit::Screen& s : testkit::kLayoutScreens) {
    SCOPED_TRACE(s.name);
    testkit::TestWorld tw(s.size);
    tw.platform().setSafeAreaInsets(s.left, s.bottom, s.right, s.top);
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    tw.platform().setTextRasterizer(std::make_shared<engine::SdlTextRasterizer>());
    tw.world().service<engine::SceneLibrary>().install(kAssets);
    auto& language = tw.world().service<engine::Language>();
    ASSERT_TRUE(language.install(kAssets + "/lang"));
    // The main menu holds every text for grown-ups: its own popups and the settings overlay's
    // home question, which every scene carries alike.
    ASSERT_TRUE(tw.world().loadSceneNow("MainMenu"));
    tw.step(1);
    // The grown-ups' board makes its rows when it first opens (here without its gate).
    GrownUpSettings* board = GrownUpSettings::in(tw.world());
    ASSERT_NE(board, nullptr);
    board->parentGate = nullptr;
    board->open();
    const engine::Object* rows = board->rows.get();
    std::vector<engine::Text*> texts;
    tw.world().forEachObject([&](engine::Object& o) {
      auto* t = o.getComponent<engine::Text>();
      bool onBoard = false;
      for (const engine::Object* p = o.parent(); p && !onBoard; p = p->parent()) onBoard = p == rows;
      if (t && (!t->key.empty() || onBoard)) texts.push_back(t);
    });
    // Fourteen keyed texts, and the label and the choice of the board's five rows.
    ASSERT_EQ(texts.size(), 14u + 5 * 2);
    for (const std::string& code : language.codes()) {
      ASSERT_TRUE(language.choose(code));
      board->close();
      board->open();  // its rows' words in the language
      for (engine::Text* t : texts) {
        engine::Object& o = t->object();
        SCOPED_TRACE(code + ", " + path(o) + ": \"" + t->text + "\"");
        const engine::UiCanvas* canvas = engine::UiCanvas::of(o);
        ASSERT_NE(canvas, nullptr);
        const float k = canvas->scaleFactor();
        const int px = std::max(1, static_cast<int>(std::lround(t->fontSize * k)));
        const Rect box = o.getComponent<engine::UiRect>()->screenRect();
        engine::Text::Lines lay;
        ASSERT_TRUE(t->layout(px, static_cast<int>(std::floor(box.w + 0.01f)), lay));
        EXPECT_LE(lay.width, box.w) << lay.lines.size() << " line(s) at " << px << " px: the widest is "
                                    << lay.width << " px in a box " << box.w << " px wide";
        EXPECT_LE(lay.height, box.h) << lay.lines.size() << " line(s) at " << px << " px are " << lay.height
                                     << " px tall in a box " << box.h << " px tall";
        engine::Object* panel = panelOf(o);
        ASSERT_NE(panel, nullptr);
        // Clear of a dialog's border too: 20 units in from its edges (a small button has none).
        Rect on = panel->getComponent<engine::UiRect>()->screenRect();
        const float border = std::min(on.w, on.h) > 200 * k ? 20 * k : 0;
        on = {on.x + border, on.y + border, on.w - 2 * border, on.h - 2 * border};
        EXPECT_TRUE(testkit::inside(box, on)) << show(box) << " is not inside " << path(*panel) << " " << show(on)
                                              << " (its border left out)";
        for (int i = 0; i < panel->childCount(); ++i) {
          engine::Object* other = panel->child(i);
          if (other == &o || !other->getComponent<engine::UiRect>()) continue;
          if (!other->getComponent<engine::Image>() && !other->getComponent<engine::Text>()) continue;
          const Rect r = other->getComponent<engine::UiRect>()->screenRect();
          EXPECT_FALSE(testkit::overlap(box, r)) << show(box) << " runs into " << path(*other) << " " << show(r);
        }
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 9 * 11 * 24) << "nine screens, eleven languages, the twenty-four texts of the menus";
}

}  // namespace
