// The camera button of the shipped workshop, drawn on an offscreen device: one photo per press
// (a double tap is one photo; the next press after the flash is the next photo), and the photo
// is the car at the screen's resolution, at least 1024 pixels wide, with the workshop around it
// as a margin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiRect.h"
#include "game/road/LevelSelection.h"
#include "game/workshop/CarPhoto.h"
#include "game/workshop/StickerButton.h"
#include "game/workshop/WorkShop.h"
#include "support/GameLogs.h"
#include "support/TestWorld.h"

namespace {

struct PhotoWorkshop {
  explicit PhotoWorkshop(engine::Vec2i screen) : tw(screen) {
    tw.allowLog(testkit::kCanvasStrokeWarning);
    LevelSelection::selectedCar(tw.world()) = 0;
    std::string err;
    device = engine::SdlRenderDevice::offscreen(screen.x, screen.y, err);
    EXPECT_NE(device, nullptr) << err;
    tw.platform().setRenderDevice(device);
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    folder = ::testing::TempDir() + "car-photos-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
             "-" + std::to_string(screen.x) + "x" + std::to_string(screen.y);
    std::filesystem::remove_all(folder);
    tw.platform().setPicturesFolder(folder);
    tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
    EXPECT_TRUE(tw.world().loadSceneNow("Workshop"));
    // The car is done and carries a sticker: the camera button shows.
    for (engine::Object* o : tw.world().allObjects()) {
      if (auto* p = o->getComponent<CarPhoto>()) photo = p;
      if (auto* b = o->getComponent<StickerButton>(); b && !sticker) sticker = b;
    }
    EXPECT_TRUE(photo && sticker);
    tw.step();  // the workshop takes its car in its first frame
    WorkShop::onMainCamera(tw.world())->Decoration(sticker->sticker);
    tw.step(2);
  }
  ~PhotoWorkshop() { std::filesystem::remove_all(folder); }

  /// Press and release on the camera button (window pixels from the top-left).
  void tapCamera() {
    const engine::Rect r = photo->photoButton->getComponent<engine::UiRect>()->screenRect();
    const float x = r.x + r.w / 2, y = static_cast<float>(tw.platform().screenSize().y) - (r.y + r.h / 2);
    tw.mouseDown(x, y);
    tw.mouseUp(x, y);
  }
  size_t photos() const {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         ++it)
      n += it->path().extension() == ".png";
    return n;
  }

  testkit::TestWorld tw;
  std::shared_ptr<engine::RenderDevice> device;
  std::string folder;
  CarPhoto* photo = nullptr;
  StickerButton* sticker = nullptr;
};

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
};

Picture read(const std::string& path) {
  Picture p;
  std::string why;
  EXPECT_TRUE(engine::SdlImageDecoder().decode(path, 0, 0, p.w, p.h, p.px, why)) << path << ": " << why;
  return p;
}

TEST(CarPhoto, ADoubleTapIsOnePhotoAndTheNextPressAfterTheFlashIsTheNext) {
  PhotoWorkshop s({1280, 720});
  ASSERT_TRUE(s.photo->photoButton->activeInHierarchy());
  s.tapCamera();
  s.tapCamera();  // the second tap of a double tap, inside the flash
  s.tw.run(0.1f);
  s.tapCamera();
  EXPECT_EQ(s.photos(), 1u);
  s.tw.run(s.photo->flashTime);
  s.tapCamera();
  EXPECT_EQ(s.photos(), 2u);
}

TEST(CarPhoto, ThePhotoIsTheCarAtTheScreensResolutionFramedWithAMargin) {
  struct Case {
    const char* name;
    engine::Vec2i screen;
    int width;  // of the photo
  };
  for (const Case& c : {Case{"16:9", {1280, 720}, 1280}, Case{"21:9", {2520, 1080}, 2520},
                        Case{"small 4:3", {480, 360}, 1024}, Case{"portrait", {720, 1280}, 1024}}) {
    SCOPED_TRACE(c.name);
    PhotoWorkshop s(c.screen);
    const std::string withCar = s.photo->TakePhoto();
    ASSERT_FALSE(withCar.empty());
    // The same frame without the car: what differs is the car and its sticker.
    engine::Object* car = s.photo->canvases[0]->object().parent();
    car->setActive(false);
    const std::string without = s.photo->TakePhoto();
    ASSERT_FALSE(without.empty());
    const Picture a = read(withCar), b = read(without);
    ASSERT_EQ(a.w, c.width);
    ASSERT_EQ(b.w, a.w);
    ASSERT_EQ(b.h, a.h);
    EXPECT_GT(a.h, a.w / 3) << "a car's shape, not a strip";
    EXPECT_LT(a.h, a.w);
    int x0 = a.w, y0 = a.h, x1 = -1, y1 = -1;
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.w) + static_cast<size_t>(x)) * 4;
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(a.px[i + k] - b.px[i + k]));
        if (d < 24) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    ASSERT_GE(x1, 0) << "the car is in the photo";
    // A margin of the workshop on every side, and the car filling the rest.
    const int mx = a.w / 25, my = a.h / 25;
    EXPECT_GE(x0, mx);
    EXPECT_GE(y0, my);
    EXPECT_LE(x1, a.w - 1 - mx);
    EXPECT_LE(y1, a.h - 1 - my);
    EXPECT_GT(x1 - x0, a.w * 3 / 4) << "the car fills the photo between its margins";
  }
}

}  // namespace
