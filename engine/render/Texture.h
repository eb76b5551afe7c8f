// An RGBA8 texture: a CPU copy of its pixels (bottom row first, 64-byte aligned) plus, once a
// renderer has drawn it, a device texture kept in step by whole or rectangle uploads.
//
// Art loaded from a file whose size the decoder can tell without decoding (SVG) is decoded when
// its pixels are first needed (drawn or read), so art a scene never shows costs nothing. Once
// such a texture is on a device its CPU copy is dropped unless something wrote to it or read it
// back; a later read decodes the file again and keeps the copy from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp };

template <class E>
struct EnumNames;  // engine/core/Reflect.h
/// FilterMode in scenes.
template <>
struct EnumNames<FilterMode> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Point", "Bilinear"};
    return n;
  }
};

class RenderDevice;
class ImageDecoder;

/// A byte buffer whose storage starts on a 64-byte boundary (SDL's texture updates are much
/// slower from unaligned sources).
class AlignedBytes {
 public:
  AlignedBytes() = default;
  explicit AlignedBytes(std::size_t n) { resize(n); }
  AlignedBytes(const AlignedBytes& o);
  AlignedBytes& operator=(const AlignedBytes& o);
  AlignedBytes(AlignedBytes&& o) noexcept : data_(o.data_), size_(o.size_) { o.data_ = nullptr, o.size_ = 0; }
  AlignedBytes& operator=(AlignedBytes&& o) noexcept;
  ~AlignedBytes();
  /// New size; contents are zeroed.
  void resize(std::size_t n);
  /// New storage holding a copy of `n` bytes from `src` (nothing cleared first).
  void assign(const std::uint8_t* src, std::size_t n);
  std::uint8_t* data() { return data_; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

class Texture : public Asset {
 public:
  Texture(int w, int h, FilterMode f = FilterMode::Point);
  ~Texture() override;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// A transparent-black texture; sizes below 1 become 1.
  static AssetRef<Texture> create(int w, int h, FilterMode f = FilterMode::Point);
  /// Decodes an image file through `decoder` (the platform's; nullptr and a logged error when it
  /// is null or fails). SVG is rasterised at targetW x targetH (0 = its own size); results are
  /// cached per path and size, so asking twice returns the same texture.
  static AssetRef<Texture> load(ImageDecoder* decoder, const std::string& path, int targetW = 0, int targetH = 0);
  /// As load(), with no log: on failure nullptr and `error` says why.
  static AssetRef<Texture> load(ImageDecoder* decoder, const std::string& path, int targetW, int targetH,
                                std::string& error);
  /// As load(), but a texture of its own, shared with nobody: neither taken from nor put in the
  /// cache, nor made of art the threads rasterised ahead. For worlds that only check that a
  /// scene loads, which may be built beside the game on another thread.
  static AssetRef<Texture> loadUnshared(ImageDecoder* decoder, const std::string& path, int targetW, int targetH,
                                        std::string& error);
  /// What is drawn where an image could not be loaded: a magenta and black checkerboard (sizes
  /// below 1 become 64), marked as a placeholder.
  static AssetRef<Texture> makePlaceholder(int w = 64, int h = 64);
  /// Stands in for an image that could not be loaded.
  bool placeholder = false;
  /// Forgets the load cache (tests).
  static void clearLoadCache();

  /// File art whose pixels have not been decoded yet (and are not on a device).
  bool pendingDecode() const { return source_ && !pixels_.size() && !handle_; }
  /// Whether the art of this file at this raster size (as load() keys it) still has to be
  /// decoded: no texture of it is loaded yet, or the loaded one has not decoded it.
  static bool needsArt(const std::string& path, int targetW, int targetH);
  /// Hands this texture's file art to the rasterising threads (engine/render/ArtPrefetch.h).
  void prefetch() const;
  /// Decodes these textures' pending art, on the rasterising threads where they take it and
  /// waiting for them: a scene that is about to start draws its first frame without decoding
  /// anything. Returns how many were decoded.
  static int prepare(const std::vector<std::shared_ptr<Texture>>& textures);

  int width() const { return width_; }
  int height() const { return height_; }

  FilterMode filterMode = FilterMode::Point;
  WrapMode wrapMode = WrapMode::Clamp;
  void setFilterMode(FilterMode f) { filterMode = f; }
  void setWrapMode(WrapMode w) { wrapMode = w; }

  /// CPU copy: width*height*4 bytes, R G B A, row y = 0 is the bottom row (v = 0).
  const std::uint8_t* pixels() const {
    readBack();
    return pixels_.data();
  }
  /// Writable CPU copy; call apply() (or uploadRect) to show changes.
  std::uint8_t* pixels() {
    writeAccess();
    return pixels_.data();
  }
  std::size_t byteSize() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4; }
  /// Whether the CPU copy is in memory now (false for file art not yet needed or dropped after
  /// its upload).
  bool hasCpuCopy() const { return pixels_.size() != 0; }

  /// Replaces the whole texture from a tightly packed width*height*4 buffer, bottom row first.
  void upload(const std::uint8_t* rgba);
  /// Copies a rectangle (texel coordinates, bottom-left origin) from `src` (rows srcStrideBytes
  /// apart, bottom row first) and updates only that rectangle on the device. The rectangle is
  /// clipped to the texture; an empty one does nothing.
  void uploadRect(RectI r, const std::uint8_t* src, int srcStrideBytes);
  /// Re-sends a rectangle of the CPU copy (after writing pixels() directly).
  void applyRect(RectI r);
  std::vector<Color32> getPixels32() const;
  /// Replaces the CPU copy (the vector must hold width*height entries; otherwise logged and
  /// ignored). Shown after apply().
  void setPixels32(const std::vector<Color32>& px);
  /// Uploads the whole CPU copy.
  void apply();
  /// Bytes sent with upload/uploadRect/apply so far.
  std::uint64_t uploadedBytes() const { return uploadedBytes_; }

  // --- Device side (the Renderer) -------------------------------------------------------------
  /// The device texture on `device`, created (and filled from the CPU copy) on first use or when
  /// the device changed. 0 when the device cannot make it.
  std::uint32_t deviceTexture(RenderDevice& device);

 private:
  struct Pending;  // where file art comes from until (and after) it is decoded
  Texture(int w, int h, FilterMode f, std::shared_ptr<Pending> source);
  static AssetRef<Texture> loadFile(ImageDecoder* decoder, const std::string& path, int targetW, int targetH,
                                    std::string& error, bool shared);
  void pushRect(RectI r);
  void releaseDevice();
  /// Makes the CPU copy present (decoding file art); false when it cannot.
  bool ensurePixels() const;
  void readBack() const;
  void writeAccess();

  int width_, height_;
  mutable AlignedBytes pixels_;
  std::shared_ptr<Pending> source_;  // file art, decodable again
  mutable bool keepCpu_ = true;      // the CPU copy stays after uploads
  std::uint64_t uploadedBytes_ = 0;
  std::uint64_t deviceSerial_ = 0;  // RenderDevice::serial() the handle belongs to
  std::uint32_t handle_ = 0;
  FilterMode deviceFilter_ = FilterMode::Point;
};

}  // namespace engine
