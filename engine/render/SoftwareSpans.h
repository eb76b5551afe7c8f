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
/// the texels), or none (white); or the texels are already modulated and premultiplied (by
/// premultiplySpan).
struct SpanColor {
  Color32 uniform{255, 255, 255, 255};
  const std::uint8_t* perPixel = nullptr;
  bool premultiplied = false;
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

/// Multiplies `n` texels (in place, red first) by `color` per channel and by their own alpha, as
/// blendSpan does before blending: texels a scaled-up sprite repeats are made ready once.
void premultiplySpan(std::uint8_t* texels, int n, Color32 color);

/// One set of the loops above.
struct SpanLoops {
  const char* name;  ///< "avx2", "sse2" or "portable"
  void (*blend)(std::uint8_t* out, const SpanTexels& texels, int n, const SpanColor& color, bool bgra);
  void (*premultiply)(std::uint8_t* texels, int n, Color32 color);
};

/// The loops this processor runs.
const SpanLoops& spanLoops();

/// For tests: the named loops whatever the processor would choose, or null when they cannot run
/// here.
const SpanLoops* spanLoopsNamed(const char* name);

}  // namespace engine
