#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/ArtPrefetch.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// --- AlignedBytes --------------------------------------------------------------------------------

AlignedBytes::AlignedBytes(const AlignedBytes& o) {
  resize(o.size_);
  if (size_) std::memcpy(data_, o.data_, size_);
}

AlignedBytes& AlignedBytes::operator=(const AlignedBytes& o) {
  // resize() frees the old storage first, so assigning a buffer to itself would lose its bytes.
  if (this != &o) {
    resize(o.size_);
    if (size_) std::memcpy(data_, o.data_, size_);
  }
  return *this;
}

AlignedBytes& AlignedBytes::operator=(AlignedBytes&& o) noexcept {
  if (this != &o) {
    std::free(data_);
    data_ = o.data_;
    size_ = o.size_;
    o.data_ = nullptr;
    o.size_ = 0;
  }
  return *this;
}

AlignedBytes::~AlignedBytes() { std::free(data_); }

namespace {
std::uint8_t* alignedStorage(std::size_t n) {
  const std::size_t rounded = (n + 63) / 64 * 64;  // aligned_alloc wants a multiple of the alignment
  auto* p = static_cast<std::uint8_t*>(std::aligned_alloc(64, rounded));
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void AlignedBytes::resize(std::size_t n) {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
  if (n == 0) return;
  data_ = alignedStorage(n);
  std::memset(data_, 0, (n + 63) / 64 * 64);
  size_ = n;
}

void AlignedBytes::assign(const std::uint8_t* src, std::size_t n) {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
  if (n == 0) return;
  data_ = alignedStorage(n);
  std::memcpy(data_, src, n);
  // The rounding's tail is cleared as resize() clears it.
  std::memset(data_ + n, 0, (n + 63) / 64 * 64 - n);
  size_ = n;
}

// --- Texture -------------------------------------------------------------------------------------

Texture::Texture(int w, int h, FilterMode f) : filterMode(f), width_(std::max(1, w)), height_(std::max(1, h)) {
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
}

struct Texture::Pending {
  std::weak_ptr<ImageDecoder> decoder;
  std::string path;
  int targetW = 0, targetH = 0;
  bool shared = true;  // may take what the art threads made (see loadUnshared)
};

// Leaves pixels_ empty on purpose: that is how ensurePixels() knows there is still something to
// decode.
Texture::Texture(int w, int h, FilterMode f, std::shared_ptr<Pending> source)
    : filterMode(f), width_(std::max(1, w)), height_(std::max(1, h)), source_(std::move(source)), keepCpu_(false) {}

Texture::~Texture() { releaseDevice(); }

namespace {

// Art as the threads rasterised it ahead (when it may take it), else decoded here and now.
bool decodeArt(ImageDecoder* dec, const std::string& path, int targetW, int targetH, bool shared, int& w, int& h,
               AlignedBytes& rgba, std::string& error) {
  PrefetchedArt art;
  if (shared && ArtPrefetch::take(path, targetW, targetH, art)) {
    w = art.w, h = art.h;
    rgba = std::move(art.rgba);
    error = std::move(art.error);
    return art.ok;
  }
  if (!dec) return false;
  std::vector<std::uint8_t> decoded;
  if (!dec->decode(path, targetW, targetH, w, h, decoded, error)) return false;
  rgba.assign(decoded.data(), decoded.size());
  return true;
}

}  // namespace

bool Texture::ensurePixels() const {
  if (pixels_.size()) return true;
  if (!source_) {
    pixels_.resize(byteSize());  // transparent
    return true;
  }
  std::shared_ptr<ImageDecoder> dec = source_->decoder.lock();
  std::string err = "the image decoder is gone";
  int w = 0, h = 0;
  AlignedBytes rgba;
  if (!dec || !decodeArt(dec.get(), source_->path, source_->targetW, source_->targetH, source_->shared, w, h, rgba, err)) {
    pixels_.resize(byteSize());
    // Shown as any image that could not be loaded: the placeholder's checkerboard.
    Log::error("Cannot decode texture '" + source_->path + "': " + err);
    AssetRef<Texture> stand = makePlaceholder(width_, height_);
    std::memcpy(pixels_.data(), stand->pixels_.data(), pixels_.size());
    keepCpu_ = true;
    return false;
  }
  if (w != width_ || h != height_ || rgba.size() != byteSize()) {
    pixels_.resize(byteSize());  // transparent where the decoded picture does not reach
    Log::error("Cannot decode texture '" + source_->path + "': it came out " + std::to_string(w) + "x" +
               std::to_string(h) + " where " + std::to_string(width_) + "x" + std::to_string(height_) + " was expected");
    // What fits is kept (rows bottom first), the rest stays transparent.
    if (rgba.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
      for (int y = 0; y < std::min(h, height_); ++y)
        std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4,
                    rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4,
                    static_cast<std::size_t>(std::min(w, width_)) * 4);
    return false;
  }
  pixels_ = std::move(rgba);  // the decoded buffer becomes the CPU copy as it is
  return true;
}

void Texture::readBack() const {
  ensurePixels();
  keepCpu_ = true;
}

void Texture::writeAccess() {
  ensurePixels();
  keepCpu_ = true;
}

AssetRef<Texture> Texture::create(int w, int h, FilterMode f) { return std::make_shared<Texture>(w, h, f); }

namespace {
using LoadKey = std::tuple<std::string, int, int>;
// Weak entries let a texture die with its last user; an expired one is replaced by the next
// successful load of the same key.
std::map<LoadKey, std::weak_ptr<Texture>>& loadCache() {
  static std::map<LoadKey, std::weak_ptr<Texture>> c;
  return c;
}
}  // namespace

AssetRef<Texture> Texture::load(ImageDecoder* dec, const std::string& path, int targetW, int targetH) {
  std::string err;
  auto t = load(dec, path, targetW, targetH, err);
  if (!t) Log::error("Cannot load texture '" + path + "': " + err);
  return t;
}

AssetRef<Texture> Texture::load(ImageDecoder* dec, const std::string& path, int targetW, int targetH,
                                std::string& error) {
  LoadKey key{path, std::max(0, targetW), std::max(0, targetH)};
  auto& cache = loadCache();
  if (auto it = cache.find(key); it != cache.end())
    if (auto t = it->second.lock()) return t;
  AssetRef<Texture> tex = loadFile(dec, path, targetW, targetH, error, true);
  if (tex) cache[key] = tex;
  return tex;
}

AssetRef<Texture> Texture::loadUnshared(ImageDecoder* dec, const std::string& path, int targetW, int targetH,
                                        std::string& error) {
  return loadFile(dec, path, targetW, targetH, error, false);
}

AssetRef<Texture> Texture::loadFile(ImageDecoder* dec, const std::string& path, int targetW, int targetH,
                                    std::string& error, bool shared) {
  const LoadKey key{path, std::max(0, targetW), std::max(0, targetH)};
  if (!dec) {
    error = "no image decoder";
    return nullptr;
  }
  // A decoder held by a shared pointer can be asked again later: then the file is decoded when
  // its pixels are first needed (when the size can be told now), and can be dropped after upload.
  std::shared_ptr<Pending> source;
  if (std::shared_ptr<ImageDecoder> decoder = dec->weak_from_this().lock())
    source = std::make_shared<Pending>(Pending{decoder, path, std::get<1>(key), std::get<2>(key), shared});
  int mw = 0, mh = 0;
  if (source && dec->measure(path, std::get<1>(key), std::get<2>(key), mw, mh) && mw > 0 && mh > 0 && mw <= 16384 &&
      mh <= 16384) {
    std::shared_ptr<Texture> tex(new Texture(mw, mh, FilterMode::Bilinear, source));
    tex->name = path;
    return tex;
  }
  int w = 0, h = 0;
  AlignedBytes rgba;
  if (!decodeArt(dec, path, std::get<1>(key), std::get<2>(key), shared, w, h, rgba, error)) return nullptr;
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    error = "decoder returned a malformed image";
    return nullptr;
  }
  std::shared_ptr<Texture> tex(new Texture(w, h, FilterMode::Bilinear, source));
  tex->pixels_ = std::move(rgba);  // the decoded buffer is the CPU copy
  tex->keepCpu_ = !source;
  tex->name = path;
  return tex;
}

AssetRef<Texture> Texture::makePlaceholder(int w, int h) {
  if (w < 1) w = 64;
  if (h < 1) h = 64;
  auto tex = create(w, h, FilterMode::Point);
  // Squares of an eighth of the shorter side (at least 2 texels): plainly not art.
  const int square = std::max(2, std::min(w, h) / 8);
  std::uint8_t* px = tex->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = px + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      const bool magenta = ((x / square) + (y / square)) % 2 == 0;
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  tex->applyRect({0, 0, w, h});
  tex->placeholder = true;
  tex->name = "placeholder";
  return tex;
}

void Texture::clearLoadCache() { loadCache().clear(); }

bool Texture::needsArt(const std::string& path, int targetW, int targetH) {
  auto& cache = loadCache();
  auto it = cache.find(LoadKey{path, std::max(0, targetW), std::max(0, targetH)});
  if (it == cache.end()) return true;
  auto t = it->second.lock();
  return !t || t->pendingDecode();
}

void Texture::prefetch() const {
  if (pendingDecode() && source_->shared) ArtPrefetch::add(source_->decoder.lock(), source_->path, source_->targetW, source_->targetH);
}

int Texture::prepare(const std::vector<std::shared_ptr<Texture>>& textures) {
#ifdef __EMSCRIPTEN__
  // A page decodes them one after another on its only thread, and the browser runs code first
  // through its quick compiler, optimising what runs often a little later: the smallest first,
  // the rasteriser is optimised by the time the large ones come (the main menu's background:
  // 72 ms when it came first, 44 ms after the buttons).
  std::vector<std::shared_ptr<Texture>> order;
  order.reserve(textures.size());
  const auto smaller = [](const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b) { return a->byteSize() < b->byteSize(); };
  for (auto& t : textures) order.insert(std::upper_bound(order.begin(), order.end(), t, smaller), t);
#else
  // All of them to the threads first, so that they work side by side while this one waits. (A
  // page has no threads, and what its browser draws comes too late for a wait.)
  for (auto& t : textures) t->prefetch();
  const std::vector<std::shared_ptr<Texture>>& order = textures;
#endif
  int n = 0;
  for (auto& t : order)
    if (t->pendingDecode()) {
      t->ensurePixels();
      ++n;
    }
  return n;
}

void Texture::upload(const std::uint8_t* rgba) {
  if (!rgba) return;
  if (!pixels_.size()) pixels_.resize(byteSize());  // all of it is replaced: nothing to decode
  // The pixels no longer match the file, so decoding again could not restore them.
  keepCpu_ = true;
  std::memcpy(pixels_.data(), rgba, pixels_.size());
  pushRect({0, 0, width_, height_});
}

void Texture::uploadRect(RectI r, const std::uint8_t* src, int srcStrideBytes) {
  if (!src || r.empty()) return;
  // Clip to the texture, moving the source along with the clipped corner.
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(width_, r.x + r.w), y1 = std::min(height_, r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return;
  writeAccess();
  if (srcStrideBytes < r.w * 4) {
    Log::error("Texture::uploadRect: source stride " + std::to_string(srcStrideBytes) + " is shorter than a row");
    return;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
  for (int y = y0; y < y1; ++y) {
    // With r.x = -3 and r.w = 10, x0 is 0 and x1 is 7: each row skips 3 source texels (12 bytes)
    // and copies 7.
    const std::uint8_t* s = src + static_cast<std::size_t>(y - r.y) * static_cast<std::size_t>(srcStrideBytes) +
                            static_cast<std::size_t>(x0 - r.x) * 4;
    std::uint8_t* d = pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x0) * 4;
    std::memcpy(d, s, rowBytes);
  }
  pushRect({x0, y0, x1 - x0, y1 - y0});
}

void Texture::applyRect(RectI r) {
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(width_, r.x + r.w), y1 = std::min(height_, r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return;
  pushRect({x0, y0, x1 - x0, y1 - y0});
}

std::vector<Color32> Texture::getPixels32() const {
  readBack();
  std::vector<Color32> out(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  std::memcpy(out.data(), pixels_.data(), pixels_.size());
  return out;
}

void Texture::setPixels32(const std::vector<Color32>& px) {
  if (px.size() * 4 != byteSize()) {
    Log::error("Texture::setPixels32: " + std::to_string(px.size()) + " pixels given for a " + std::to_string(width_) +
               "x" + std::to_string(height_) + " texture");
    return;
  }
  writeAccess();
  std::memcpy(pixels_.data(), px.data(), pixels_.size());
}

void Texture::apply() { pushRect({0, 0, width_, height_}); }

// Expects a rectangle already clipped to the texture, as its callers pass. Bytes are counted even
// when there is no handle to update.
void Texture::pushRect(RectI r) {
  uploadedBytes_ += static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h) * 4;
  if (!handle_) return;  // made (from the CPU copy) when first drawn
  RenderDevice* dev = RenderDevice::find(deviceSerial_);
  if (!dev) {
    // The device went away and its texture with it; clearing the handle makes the next draw create
    // a new one.
    handle_ = 0;
    return;
  }
  ensurePixels();
  const std::uint8_t* start = pixels_.data() + (static_cast<std::size_t>(r.y) * static_cast<std::size_t>(width_) + r.x) * 4;
  // The stride is that of the full image, since the rectangle's rows lie inside it.
  dev->updateTexture(handle_, r, start, width_ * 4);
}

std::uint32_t Texture::deviceTexture(RenderDevice& device) {
  // A handle means something only on the device that issued it, hence the serial check. A changed
  // filter is passed on here without sending pixels again.
  if (handle_ && deviceSerial_ == device.serial()) {
    if (deviceFilter_ != filterMode) {
      device.setTextureFilter(handle_, filterMode);
      deviceFilter_ = filterMode;
    }
    return handle_;
  }
  // Lets go of a handle from another device before making one here. The pixels may have been
  // dropped after that earlier upload, so they are fetched again.
  releaseDevice();
  ensurePixels();
  handle_ = device.createTexture(width_, height_, filterMode);
  // The serial is still 0 after the release, so the next call simply tries again.
  if (!handle_) return 0;
  deviceSerial_ = device.serial();
  deviceFilter_ = filterMode;
  device.updateTexture(handle_, {0, 0, width_, height_}, pixels_.data(), width_ * 4);
  // File art nobody wrote to or read back lives on the device only; it can be decoded again.
  if (source_ && !keepCpu_) pixels_ = AlignedBytes();
  return handle_;
}

// Looks the device up by serial and not through a stored pointer, so a texture may outlive its
// device.
void Texture::releaseDevice() {
  if (handle_)
    if (RenderDevice* dev = RenderDevice::find(deviceSerial_)) dev->destroyTexture(handle_);
  handle_ = 0;
  deviceSerial_ = 0;
}

}  // namespace engine
