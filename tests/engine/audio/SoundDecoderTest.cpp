// Sound files into the output's samples: every sound of the game decodes to its full length in
// the output's rate and channels, and damaged or hostile files are refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/ClipProbe.h"
#include "engine/platform/sdl/SdlSoundDecoder.h"

using engine::decodeSound;

namespace {

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string audioDir() { return std::string(CARWASH_SOURCE_DIR) + "/assets/audio/"; }

void put(std::vector<unsigned char>& v, std::uint32_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<unsigned char>(x >> (8 * i)));
}

/// A WAV of 16-bit PCM: `frames` frames of `channels` at `rate`, each sample `value`.
std::vector<unsigned char> wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames, std::int16_t value) {
  std::vector<unsigned char> v{'R', 'I', 'F', 'F'};
  const std::uint32_t data = frames * channels * 2;
  put(v, 36 + data, 4);
  for (char c : std::string("WAVEfmt ")) v.push_back(static_cast<unsigned char>(c));
  put(v, 16, 4);
  put(v, 1, 2);
  put(v, channels, 2);
  put(v, rate, 4);
  put(v, rate * channels * 2, 4);
  put(v, channels * 2u, 2);
  put(v, 16, 2);
  for (char c : std::string("data")) v.push_back(static_cast<unsigned char>(c));
  put(v, data, 4);
  for (std::uint32_t i = 0; i < frames * channels; ++i) put(v, static_cast<std::uint16_t>(value), 2);
  return v;
}

}  // namespace

TEST(SoundDecoder, EverySoundOfTheGameDecodesWholeInTheOutputsFormat) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(audioDir())) {
    if (entry.path().extension() != ".ogg") continue;
    ++files;
    const std::string name = entry.path().filename().string();
    const auto bytes = readFile(entry.path().string());
    const float seconds = engine::probeClipBytes(bytes.data(), bytes.size());
    for (int rate : {44100, 48000, 22050}) {
      std::vector<float> s;
      std::string why;
      ASSERT_TRUE(decodeSound(bytes.data(), bytes.size(), rate, 2, s, why)) << name << " at " << rate << ": " << why;
      const double frames = static_cast<double>(s.size()) / 2;
      // Resampling keeps the length to within a few output frames.
      EXPECT_NEAR(frames / rate, seconds, 4.0 / rate) << name << " at " << rate;
      float peak = 0, sideways = 0;
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        ASSERT_TRUE(std::isfinite(s[i])) << name;
        peak = std::max(peak, std::fabs(s[i]));
        sideways = std::max(sideways, std::fabs(s[i] - s[i + 1]));
      }
      EXPECT_GT(peak, 0.01f) << name << " decodes to silence";
      EXPECT_LE(peak, 1.01f) << name;
      EXPECT_EQ(sideways, 0.0f) << name << ": a mono sound is the same on both sides";
    }
  }
  EXPECT_GE(files, 20);
}

TEST(SoundDecoder, WavInAnyLayoutComesOutAtTheOutputsRateAndLevel) {
  struct Case {
    std::uint32_t rate;
    std::uint16_t channels;
    int outRate, outChannels;
  } cases[] = {{44100, 2, 44100, 2}, {22050, 1, 44100, 2}, {48000, 2, 44100, 1}, {8000, 1, 48000, 2}};
  for (const Case& c : cases) {
    const auto file = wav(c.rate, c.channels, c.rate / 2, 8192);  // half a second at a quarter of full scale
    std::vector<float> s;
    std::string why;
    ASSERT_TRUE(decodeSound(file.data(), file.size(), c.outRate, c.outChannels, s, why)) << c.rate << ": " << why;
    ASSERT_EQ(s.size() % static_cast<size_t>(c.outChannels), 0u);
    EXPECT_NEAR(static_cast<double>(s.size()) / c.outChannels / c.outRate, 0.5, 4.0 / c.outRate) << c.rate;
    // Away from the edges (where a resampler rings) the level is the file's.
    const size_t mid = s.size() / 2;
    EXPECT_NEAR(s[mid], 0.25f, 0.01f) << c.rate << " Hz, " << c.channels << " channels";
  }
}

TEST(SoundDecoder, DamagedAndHostileFilesAreRefusedWithAReason) {
  const auto click = readFile(audioDir() + "click.ogg");
  ASSERT_GT(click.size(), 3000u);
  auto cut = [&](size_t n) { return std::vector<unsigned char>(click.begin(), click.begin() + static_cast<long>(n)); };
  // The vendor length of the comment header (page 2, after its 27 + 1 byte header, the packet
  // type and "vorbis") made to claim two gigabytes.
  auto hugeVendor = click;
  const size_t page2 = 27 + click[26] + 30;
  ASSERT_EQ(std::string(hugeVendor.begin() + static_cast<long>(page2), hugeVendor.begin() + static_cast<long>(page2) + 4), "OggS");
  const size_t vendorAt = page2 + 27 + click[page2 + 26] + 7;
  for (int i = 0; i < 4; ++i) hugeVendor[vendorAt + static_cast<size_t>(i)] = i == 3 ? 0x7f : 0xff;
  auto noEnd = click;
  noEnd.push_back(0);  // a stray byte after the last page
  auto badRate = wav(1, 1, 100, 100);
  auto sevenHundred = wav(700000, 1, 100, 100);
  auto claimsGigabytes = wav(8000, 1, 50, 100);
  claimsGigabytes[40 + 3] = 0xaa;  // the data chunk's length, in a file of 144 bytes
  std::vector<unsigned char> notSound = {'h', 'o', 'n', 'k', ' ', 'h', 'o', 'n', 'k', '!', '!', '!'};

  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* why;
  } cases[] = {
      {"nothing", {}, "not an Ogg Vorbis or WAV file"},
      {"not a sound", notSound, "not an Ogg Vorbis or WAV file"},
      {"only a capture pattern", {'O', 'g', 'g', 'S'}, "cut short"},
      {"cut after its headers", cut(click.size() / 2), "cut short"},
      {"cut a byte short", cut(click.size() - 1), "cut short"},
      {"a stray byte after its end", noEnd, "cut short"},
      {"a comment header claiming gigabytes", hugeVendor, "comment header is damaged"},
      {"a WAV at 1 Hz", badRate, "sample rate is 1 Hz"},
      {"a WAV at 700 kHz", sevenHundred, "sample rate is 700000 Hz"},
      {"a WAV whose data claims gigabytes", claimsGigabytes, "WAV file is cut short"},
      {"a WAV cut in its data", std::vector<unsigned char>(badRate.begin(), badRate.end() - 10), "WAV file is cut short"},
      {"a WAV cut in its header", std::vector<unsigned char>(badRate.begin(), badRate.begin() + 20), ""},
  };
  for (const Case& c : cases) {
    std::vector<float> s{1, 2, 3};
    std::string why;
    EXPECT_FALSE(decodeSound(c.bytes.data(), c.bytes.size(), 44100, 2, s, why)) << c.what;
    EXPECT_TRUE(s.empty()) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
  }
}
