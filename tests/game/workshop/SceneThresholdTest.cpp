// The workshop scene's watchers end their activity when about four fifths of their layer has
// been worked. The thresholds in the scene file come from the coverage of each layer's art as
// the game rasterises it; measured again here on the live canvases.
#include <gtest/gtest.h>

#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "game/canvas/VelmorMasking.h"
#include "game/workshop/terynaam.h"
#include "support/TestWorld.h"
#include "support/GameLogs.h"

namespace {

TEST(WorkshopScene, EveryWatcherEndsAtFourFifthsOfItsLayer) {
  testkit::TestWorld tw;
  tw.allowLog(testkit::kCanvasStrokeWarning);
  tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
  tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
  ASSERT_TRUE(tw.world().loadSceneNow("Workshop"));
  // Every car, and below them the tyre canvases that wait inactive: their set-up runs now.
  for (engine::Object* o : tw.world().allObjects())
    if (o->name().rfind("Car ", 0) == 0) o->setActive(true);
  int checked = 0;
  for (engine::Object* o : tw.world().allObjects()) {
    auto* w = o->getComponent<terynaam>();
    if (!w) continue;
    SCOPED_TRACE(o->transform().parent() ? o->parent()->name() + "/" + o->name() : o->name());
    o->setActive(true);
    auto* c = o->getComponent<VelmorMasking>();
    ASSERT_NE(c, nullptr);
    c->ClearImageWithImage();
    const double all = static_cast<double>(c->texWidth) * c->texHeight;
    const double cover = 1.0 - static_cast<double>(c->transparentPixelCount()) / all;
    ASSERT_GT(cover, 0.05);
    if (w->remove) {
      EXPECT_NEAR(w->removeValue, 100 * (1 - 0.4 * cover), 0.5);
    } else {
      ASSERT_TRUE(w->fill);
      EXPECT_NEAR(w->value, 100 * (1 - 1.6 * cover), 0.5);
    }
    ++checked;
  }
  EXPECT_EQ(checked, 4 * 4) << "foam, two tyres and shine on each of the four cars";
}

}  // namespace
