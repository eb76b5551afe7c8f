// Decoding and encoding of image files, behind an interface so that only the SDL platform links
// the image library. A platform service (Platform::imageDecoder), like the render device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Limits of the image files the game reads; larger ones are refused before they are decoded.
constexpr std::size_t kMaxImageFileBytes = std::size_t{16} << 20;
constexpr int kMaxImageSide = 8192;
/// 64 MiB of RGBA8.
constexpr long long kMaxImagePixels = 4096LL * 4096LL;
/// Whether a decoded size lies within the limits.
inline bool imageSizeAllowed(long long w, long long h) {
  return w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

class ImageDecoder : public std::enable_shared_from_this<ImageDecoder> {
 public:
  virtual ~ImageDecoder() = default;
  /// The size decode() would give, told without decoding when the format allows (vector art);
  /// false when it cannot be told that way.
  virtual bool measure(const std::string& path, int targetW, int targetH, int& w, int& h) {
    (void)path, (void)targetW, (void)targetH, (void)w, (void)h;
    return false;
  }
  /// Decodes `path` into tightly packed RGBA8, bottom row first. Vector art is rasterised at
  /// targetW x targetH when they are above 0 (one of them 0 keeps the aspect ratio).
  virtual bool decode(const std::string& path, int targetW, int targetH, int& w, int& h,
                      std::vector<std::uint8_t>& rgbaBottomUp, std::string& error) = 0;
  /// The bytes of a PNG file from tightly packed RGBA8, bottom row first.
  virtual bool encodePng(int w, int h, const std::uint8_t* rgbaBottomUp, std::string& png, std::string& error) = 0;

  /// Vector art rasterised aside, by something that is not a thread of ours and answers in later
  /// frames (a page's art workers): startAside() hands it over and returns a ticket (0 when it is not
  /// taken: then decode() does it), pollAside() tells how it goes and, once it is Done, gives the
  /// pixels as decode() does (the ticket is then spent). A Failed ticket says why; its picture
  /// is then decode()'s.
  enum class Aside { Pending, Done, Failed };
  /// Whether vector art goes aside (startAside may take it).
  virtual bool rasterisesAside() const { return false; }
  virtual int startAside(const std::string& path, int targetW, int targetH) {
    (void)path, (void)targetW, (void)targetH;
    return 0;
  }
  virtual Aside pollAside(int ticket, bool take, int& w, int& h, std::vector<std::uint8_t>& rgbaBottomUp,
                          std::string& why) {
    (void)ticket, (void)take, (void)w, (void)h, (void)rgbaBottomUp;
    why = "nothing is rasterised aside";
    return Aside::Failed;
  }
  /// Forgets a ticket whose result nobody will take.
  virtual void dropAside(int ticket) { (void)ticket; }
};

/// Writes a PNG through `decoder` (see writeWholeFile: the file on disk is afterwards the whole
/// picture or absent); false with the reason in `why`.
bool writePng(ImageDecoder* decoder, const std::string& path, int w, int h, const std::uint8_t* rgbaBottomUp,
              std::string& why);
/// The same, with a failure logged as "Cannot write 'PATH': why".
bool writePng(ImageDecoder* decoder, const std::string& path, int w, int h, const std::uint8_t* rgbaBottomUp);

}  // namespace engine
