// The camera button of the real workshop scene: a photo saved is a whole PNG with a flash and
// the shutter; a photo that cannot be saved (a full disk, a size limit, a folder that cannot be
// made) leaves no file, no flash and no shutter, answers with the locked wobble and its sound,
// and logs one line with the file and the system's reason.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>

#include "engine/audio/FakeAudioDevice.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "game/road/LevelSelection.h"
#include "game/workshop/CarPhoto.h"
#include "game/workshop/LockedWobble.h"
#include "WorkshopFixture.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// A limit on the size of files this process writes, for the length of a scope (with SIGXFSZ
// ignored, as the game runs, a write past it fails with "File too large").
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = old_;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

struct PhotoWorkshop {
  PhotoWorkshop() {
    tw.allowLog("Custom mesh used, but connectBrushStokes is enabled");  // the workshop's own canvases
    std::string error;
    std::shared_ptr<engine::RenderDevice> dev = engine::SdlRenderDevice::offscreen(640, 360, error);
    EXPECT_TRUE(dev) << error;
    tw.platform().setRenderDevice(dev);
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    tw.platform().setAudioDevice(std::make_shared<testkit::FakeAudioDevice>());
    LevelSelection::selectedCar(tw.world()) = 0;
    tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
    EXPECT_TRUE(tw.world().loadSceneNow("Workshop"));
    tw.step(2);
    photo = tw.world().find("Photo")->getComponent<CarPhoto>();
    button = photo->photoButton.get();
    // The sticker on: the camera button shows.
    engine::SpriteRenderer& sticker = *photo->stickers[0];
    sticker.sprite = wstest::boxSprite(1, 1);
    sticker.object().setActive(true);
    tw.step(1);
    EXPECT_TRUE(button->activeInHierarchy());
  }
  testkit::TestWorld tw{{640, 360}};
  CarPhoto* photo = nullptr;
  engine::Object* button = nullptr;
};

fs::path scratch(const std::string& tag) {
  fs::path p = fs::temp_directory_path() / ("carwash-photo-" + std::to_string(::getpid()) + "-" + tag);
  fs::remove_all(p);
  return p;
}

TEST(PhotoSave, ASavedPhotoIsAWholePictureWithFlashAndShutter) {
  PhotoWorkshop ws;
  const fs::path dir = scratch("ok");
  ws.tw.platform().setPicturesFolder(dir.string());
  const std::string path = ws.photo->TakePhoto();
  ASSERT_FALSE(path.empty());
  engine::SdlImageDecoder png;
  auto t = engine::Texture::load(&png, path);
  ASSERT_NE(t, nullptr) << "a PNG that decodes";
  EXPECT_GT(t->width(), 0);
  EXPECT_TRUE(ws.photo->shutter->isPlaying());
  EXPECT_EQ(ws.photo->flash->color.a, 1.0f);
  EXPECT_TRUE(ws.tw.log().contains("Photo saved: " + path));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
  fs::remove_all(dir);
}

TEST(PhotoSave, APhotoThatCannotBeSavedLeavesNothingAndWobbles) {
  struct Case {
    const char* what;
    std::function<std::string(const fs::path&)> prepare;  // returns the pictures folder
    std::string reason;
    bool limitSize;
  };
  const std::vector<Case> cases = {
      {"a size limit (a full disk fails the same write)", [](const fs::path& d) {
         fs::create_directories(d);
         return d.string();
       }, "File too large", true},
      {"a folder that cannot be made", [](const fs::path& d) {
         fs::create_directories(d);
         std::ofstream(d / "file") << "x";
         return (d / "file" / "photos").string();
       }, "Not a directory", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhotoWorkshop ws;
    ws.tw.expectLog("Cannot save the photo");
    const fs::path dir = scratch("fail");
    const std::string folder = c.prepare(dir);
    ws.tw.platform().setPicturesFolder(folder);
    const int savedBefore = CarPhoto::saved(ws.tw.world());
    std::string path;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (c.limitSize) limit = std::make_unique<FileSizeLimit>(4096);
      path = ws.photo->TakePhoto();
    }
    EXPECT_EQ(path, "");
    EXPECT_EQ(CarPhoto::saved(ws.tw.world()), savedBefore);
    std::vector<std::string> errors = ws.tw.log().lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(folder), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    for (const std::string& l : ws.tw.log().lines()) EXPECT_EQ(l.find("Photo saved"), std::string::npos) << l;
    EXPECT_FALSE(ws.photo->shutter->isPlaying()) << "no shutter";
    EXPECT_EQ(ws.photo->flash->color.a, 0.0f) << "no flash";
    auto* wobble = ws.button->getComponent<LockedWobble>();
    ASSERT_NE(wobble, nullptr);
    EXPECT_TRUE(wobble->sound->isPlaying()) << "the locked sound";
    const engine::Vec3 rest = ws.button->transform().localScale();
    ws.tw.step(3);
    EXPECT_NE(ws.button->transform().localScale().x, rest.x) << "the button wobbles";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
      EXPECT_NE(it->path().extension(), ".png") << "no cut picture: " << it->path();
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
      EXPECT_NE(it->path().extension(), ".tmp") << it->path();
    fs::remove_all(dir);
  }
}

}  // namespace
