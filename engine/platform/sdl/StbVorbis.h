// stb_vorbis as the game builds it: decoding from memory, whole, with its memory held to a
// budget and given back in full after each file.
#pragma once

#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1

namespace engine {

/// Around each use of stb_vorbis on a thread: while it lives, what stb_vorbis allocates counts
/// against a budget (64 MiB; beyond it an allocation fails and the file fails to open); when
/// it ends, whatever stb_vorbis left allocated is freed (some of its error paths forget
/// their temporary memory). Close the decoder before the scope ends.
class StbVorbisScope {
 public:
  StbVorbisScope();
  ~StbVorbisScope();
  StbVorbisScope(const StbVorbisScope&) = delete;
  StbVorbisScope& operator=(const StbVorbisScope&) = delete;
};

}  // namespace engine
