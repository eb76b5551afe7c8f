// Art rasterised ahead of its first use, on threads beside the game: the loading screen hands over
// the next scene's vector art while its bar runs, and a scene that starts waits (at its load) for
// what has not come yet, so that no frame of the scene itself rasterises.
//
// A job is a file and a raster size, as Texture::load keys them; its result waits here until the
// texture of that key asks for its pixels (Texture takes it through take(), storage and all: the
// thread that rasterised it also made the texture's buffer, so the game's thread neither
// allocates, clears nor copies it). Only vector art goes
// to the threads: its rasteriser keeps no state between calls. A result nobody takes within a
// few scene changes is dropped (forget()).
//
// A decoder that rasterises aside (ImageDecoder::startAside: a page's art workers, which answer in
// later frames on the game's own thread) gets the jobs instead of the threads. Nothing can wait
// for those: a load is held across frames while waiting() says some are still to come (see
// SceneLibrary::install), and take() of one that has not come, or failed, gives nothing, so the
// texture decodes its picture itself as it would without the job.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class ImageDecoder;

struct PrefetchedArt {
  bool ok = false;
  int w = 0, h = 0;
  AlignedBytes rgba;  // w*h*4 bytes, bottom row first
  std::string error;
};

class ArtPrefetch {
 public:
  /// Queues `path` at targetW x targetH on the decoder (kept alive until the job is done). A key
  /// already queued or done is left as it is. False when it is not art the threads take.
  static bool add(const std::shared_ptr<ImageDecoder>& decoder, const std::string& path, int targetW, int targetH);
  /// The result for the key, waiting for it if it is still being made; false when it was never
  /// queued (or already taken).
  static bool take(const std::string& path, int targetW, int targetH, PrefetchedArt& out);
  /// Whether a job for the key is queued, running or done and not yet taken.
  static bool has(const std::string& path, int targetW, int targetH);
  /// Whether the job for the key is done and not yet taken (take() would not wait).
  static bool ready(const std::string& path, int targetW, int targetH);
  /// Drops every result not taken (and waits for the running jobs).
  static void forget();
  /// Jobs done since the start (tests, benchmarks).
  static long done();
  /// Jobs handed aside that have not come yet (none of the threads' count: those are waited for).
  static int waiting();
};

}  // namespace engine
