// The inner loop of the CPU triangle filler: one run of texels, modulated by a colour and blended
// over a run of picture pixels, with the filler's arithmetic (every product of two channels
// divided by 255, truncated; the texel premultiplied by its alpha first).
//
// Written once in plain C++ and, on x86, again with SSE2 and with AVX2; the widest the processor
// has is chosen at the first call. All of them give the same bytes: the divisions by 255 are
// exact for every product of two channels, so no rounding differs from the plain loop.
#pragma once

#include <cstdint>

#include "engine/render/RenderDevice.h"

namespace engine {

/// The colour a span is modulated by: one for the whole span, or one a pixel (red first, like
/// the texels), or none (white).
struct SpanColor {
  Color32 uniform{255, 255, 255, 255};
  const std::uint8_t* perPixel = nullptr;
};

/// Where a span's texels are: `n` in a row from `texels` (four bytes each, red first, any
/// alignment), or, with `columns`, texel i at texels + columns[i] (a byte offset).
struct SpanTexels {
  const std::uint8_t* texels = nullptr;
  const std::int32_t* columns = nullptr;
};

/// Blends `n` texels over `out` (four bytes a pixel, blue first when `bgra`). Each texel is
/// multiplied by the colour per channel, premultiplied by its alpha and put over the pixel:
/// out = texel + out * (255 - alpha) / 255.
void blendSpan(std::uint8_t* out, const SpanTexels& texels, int n, const SpanColor& color, bool bgra);

/// Which loop blendSpan runs: "avx2", "sse2" or "portable".
const char* spanLoopName();

/// For tests: runs the named loop (as above) whatever the processor would choose; false when it
/// cannot run here.
bool blendSpanWith(const char* loop, std::uint8_t* out, const SpanTexels& texels, int n, const SpanColor& color,
                   bool bgra);

}  // namespace engine
