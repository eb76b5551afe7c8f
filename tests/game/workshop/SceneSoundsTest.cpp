// The workshop's sounds are decoded while the scene loads, so that the first drag of a tool does
// not wait for its sound: after the load every clip the scene holds has its device sound, and a
// play decodes nothing more.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/FakeAudioDevice.h"
#include "engine/data/AssetCache.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "support/TestWorld.h"
#include "support/GameLogs.h"

namespace {

class CountingDevice : public testkit::FakeAudioDevice {
 public:
  std::multiset<std::string> decoded;
  std::shared_ptr<engine::DeviceSound> loadSound(const std::string& path, float& len) override {
    decoded.insert(path);
    return FakeAudioDevice::loadSound(path, len);
  }
};

TEST(WorkshopScene, EverySoundIsDecodedDuringTheLoadAndOnlyOnce) {
  testkit::TestWorld tw;
  tw.allowLog(testkit::kCanvasStrokeWarning);
  auto device = std::make_shared<CountingDevice>();
  tw.platform().setAudioDevice(device);
  tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
  tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
  ASSERT_TRUE(tw.world().loadSceneNow("Workshop"));
  std::set<std::string> clips;
  tw.world().service<engine::AssetCache>().forEach([&](engine::Asset& a) {
    if (auto* c = dynamic_cast<engine::AudioClip*>(&a)) clips.insert(c->path());
  });
  ASSERT_GT(clips.size(), 3u) << "the workshop has its sounds";
  EXPECT_EQ(std::set<std::string>(device->decoded.begin(), device->decoded.end()), clips);
  EXPECT_EQ(device->decoded.size(), clips.size()) << "each clip decoded once";
  const size_t before = device->decoded.size();
  tw.world().service<engine::AssetCache>().forEach([&](engine::Asset& a) {
    if (auto* c = dynamic_cast<engine::AudioClip*>(&a)) {
      EXPECT_NE(c->soundFor(*device), nullptr);
    }
  });
  EXPECT_EQ(device->decoded.size(), before) << "playing asks for what the load decoded";
}

}  // namespace
