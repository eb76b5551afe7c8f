// A wrapped text drawn with the real font: as many lines as its box's width needs, stacked a
// line skip apart, each line placed by the alignment, nothing of a line cut off; and the same
// measure that the fit test uses.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

// The leftmost and rightmost columns with ink in rows [y0, y1) of a bottom-up RGBA picture.
std::pair<int, int> inkColumns(const engine::Texture& t, int y0, int y1) {
  int lo = t.width(), hi = -1;
  for (int y = std::max(0, y0); y < std::min(t.height(), y1); ++y)
    for (int x = 0; x < t.width(); ++x)
      if (t.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4 + 3] > 64)
        lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}

TEST(TextLines, AWrappedTextIsDrawnInTheLinesItIsMeasuredIn) {
  testkit::TestWorld tw;
  tw.platform().setTextRasterizer(std::make_shared<engine::SdlTextRasterizer>());
  engine::Text* t = nullptr;
  tw.build([&](engine::World& w) {
    t = &w.createObject("Words").addComponent<engine::Text>();
    t->font = engine::Font::load(CARWASH_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf");
    t->text = "Go to the main menu now? A long word: Datenschutzerklärung";
    t->wrap = true;
  });
  const int px = 30, box = 260;
  engine::Text::Lines lay;
  ASSERT_TRUE(t->layout(px, box, lay));
  const size_t n = lay.lines.size();
  ASSERT_GE(n, 3u);
  std::string joined;
  for (const std::string& l : lay.lines) joined += (joined.empty() ? "" : " ") + l;
  EXPECT_EQ(joined, t->text) << "every word, in order";
  EXPECT_EQ(lay.lines.back(), "Datenschutzerklärung");
  EXPECT_GT(lay.width, box) << "the long word stands alone, wider than the box: the fit test sees it";
  EXPECT_GT(lay.height, static_cast<int>(n - 1) * lay.skip);
  EXPECT_LT(lay.height, static_cast<int>(n) * lay.skip + px / 2);

  for (engine::Text::Align a : {engine::Text::Left, engine::Text::Center, engine::Text::Right}) {
    SCOPED_TRACE(static_cast<int>(a));
    t->alignment = a;
    engine::Texture* tex = t->rendered(px, box);
    ASSERT_NE(tex, nullptr);
    EXPECT_GE(tex->width(), lay.width);
    EXPECT_LE(tex->width(), lay.width + 2);
    EXPECT_GE(tex->height(), lay.height);
    EXPECT_LE(tex->height(), lay.height + 2);
    // The top line (the picture's last rows) is narrower than the long word of the last line.
    const int top0 = tex->height() - lay.skip, top1 = tex->height();
    const auto first = inkColumns(*tex, top0, top1), last = inkColumns(*tex, 0, lay.skip / 2);
    ASSERT_LE(first.first, first.second) << "the first line has ink";
    EXPECT_LE(last.first, 4) << "the widest line spans the picture (a glyph's own side bearing aside)";
    EXPECT_GE(last.second, tex->width() - 5);
    if (a == engine::Text::Left) {
      EXPECT_LE(first.first, 4);
    } else if (a == engine::Text::Right) {
      EXPECT_GE(first.second, tex->width() - 5);
    } else {
      EXPECT_NEAR(first.first, tex->width() - 1 - first.second, 4);
    }
  }

  // Not wrapped: one line, however long.
  t->wrap = false;
  ASSERT_TRUE(t->layout(px, box, lay));
  EXPECT_EQ(lay.lines.size(), 1u);
  ASSERT_NE(t->rendered(px, box), nullptr);
  EXPECT_EQ(t->rendered(px, box)->height(), lay.height);
}

}  // namespace
