// The rasteriser of the page's art workers (web/artworker.js): an SVG file's bytes in, its
// picture out, by the same SVG parser and rasteriser as the game's image loader, called as that
// loader calls them for a picture asked for at a size, so that its pixels are the game's own,
// byte for byte. Plain C on the C library alone: the wasm needs no runtime of its own.
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The parser reads colours with sscanf, in four patterns ("#%2x%2x%2x", "#%1x%1x%1x",
// "rgb(%u, %u, %u)", "rgb(%f%%, %f%%, %f%%)"): the C library's scanf brings its whole
// decimal converter, 9 KB of the wasm with gzip, for them. This one reads what those patterns
// take as the library reads it (a blank in the pattern skips any blanks, a number skips the
// blanks before it, "%%" too, a width bounds a number's characters, a sign is taken), and
// returns the count of numbers read; a hex number's "0x" and the words inf and nan, which no
// colour has, are not taken.
#include <stdarg.h>

static int artIsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

static int artDigit(int c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

static int artScan(const char* s, const char* f, ...) {
  va_list args;
  va_start(args, f);
  int n = 0;
  for (; *f; ++f) {
    if (artIsSpace((unsigned char)*f)) {
      while (artIsSpace((unsigned char)*s)) ++s;
      continue;
    }
    if (*f != '%' || f[1] == '%') {
      if (*f == '%') {
        ++f;
        while (artIsSpace((unsigned char)*s)) ++s;
      }
      if (*s != *f) break;
      ++s;
      continue;
    }
    ++f;
    int width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    if (width == 0) width = -1;  // no bound
    while (artIsSpace((unsigned char)*s)) ++s;
    int negative = 0;
    if (width != 0 && (*s == '+' || *s == '-')) negative = *s++ == '-', --width;
    if (*f == 'x' || *f == 'u') {
      const int base = *f == 'x' ? 16 : 10;
      unsigned value = 0;
      int digits = 0;
      for (int d; width != 0 && (d = artDigit((unsigned char)*s, base)) >= 0; ++s, --width, ++digits)
        value = value * (unsigned)base + (unsigned)d;
      if (!digits) break;
      *va_arg(args, unsigned*) = negative ? 0u - value : value;
    } else if (*f == 'f') {
      // Digits as a whole number and a power of ten: exact for what a colour's percentage is.
      unsigned long long mantissa = 0;
      int digits = 0, scale = 0, point = 0;
      for (; width != 0; ++s, --width) {
        if (*s == '.' && !point) {
          point = 1;
        } else if (*s >= '0' && *s <= '9') {
          if (mantissa < 1000000000000000000ull)
            mantissa = mantissa * 10 + (unsigned)(*s - '0'), scale -= point;
          else
            scale += !point;
          ++digits;
        } else {
          break;
        }
      }
      if (!digits) break;
      if (width != 0 && (*s == 'e' || *s == 'E')) {
        const char* e = s + 1;
        int sign = 1, exponent = 0, any = 0;
        if (*e == '+' || *e == '-') sign = *e++ == '-' ? -1 : 1;
        for (; *e >= '0' && *e <= '9'; ++e, any = 1)
          if (exponent < 10000) exponent = exponent * 10 + (*e - '0');
        if (any) scale += sign * exponent, s = e;
      }
      double value = (double)mantissa;
      value = scale < 0 ? value / pow(10.0, -scale) : value * pow(10.0, scale);
      *va_arg(args, float*) = (float)(negative ? -value : value);
    } else {
      break;
    }
    ++n;
  }
  va_end(args);
  return n;
}
#define sscanf artScan

// The parser's other calls into the C library that bring more than they need: strstr (for a few
// words of preserveAspectRatio: the library's carries a search for long texts) and the
// base-ten strtoll and strtol of its numbers (the library's read every base through its stream
// machinery). These give the same results, overflow saturating as there.
static char* artFind(const char* text, const char* word) {
  for (;; ++text) {
    size_t i = 0;
    while (word[i] && text[i] == word[i]) ++i;
    if (!word[i]) return (char*)text;
    if (!*text) return NULL;
  }
}
#define strstr artFind

static long long artLong(const char* s, char** end, long long most, long long least) {
  const char* p = s;
  while (artIsSpace((unsigned char)*p)) ++p;
  const int negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (*p < '0' || *p > '9') {
    if (end) *end = (char*)s;
    return 0;
  }
  // Counted towards the sign's side, whose end is the larger one.
  long long value = 0;
  int over = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const int d = *p - '0';
    if (!over && (negative ? value < (least + d) / 10 : value > (most - d) / 10)) over = 1;
    if (!over) value = value * 10 + (negative ? -d : d);
  }
  if (end) *end = (char*)p;
  return over ? (negative ? least : most) : value;
}

static long long artStrtoll(const char* s, char** end, int base) {
  (void)base;  // ten, always
  return artLong(s, end, LLONG_MAX, LLONG_MIN);
}

static long artStrtol(const char* s, char** end, int base) {
  (void)base;
  return (long)artLong(s, end, LONG_MAX, LONG_MIN);
}
#define strtoll artStrtoll
#define strtol artStrtol

#define NSVG_EXPORT static
// (The loader's copy marks its sort callback with its library's calling convention: none here.)
#define SDLCALL
#define NANOSVG_IMPLEMENTATION
#include "nanosvg.h"
#define NANOSVGRAST_IMPLEMENTATION
#include "nanosvgrast.h"

#ifdef __wasm__
#define EXPORT(name) __attribute__((export_name(#name)))
#else
#define EXPORT(name)  // (built natively by the test that holds it against the game's loader)
#endif

static int rasterW, rasterH;

EXPORT(art_alloc) void* artAlloc(int size) { return size > 0 ? malloc((size_t)size) : NULL; }

EXPORT(art_free) void artFree(void* p) { free(p); }

EXPORT(art_width) int artWidth(void) { return rasterW; }

EXPORT(art_height) int artHeight(void) { return rasterH; }

// Rasterises the NUL-terminated SVG text at `text` (taken over: it is freed here) fitted into
// targetW x targetH (one of them 0 keeps the aspect ratio; both 0, its own size): the picture,
// straight-alpha RGBA8, bottom row first as the game's textures take it, malloc'd, with its size
// in art_width()/art_height(); 0 when the text is no drawing or the picture too large.
EXPORT(art_raster) unsigned char* artRaster(char* text, int targetW, int targetH) {
  rasterW = rasterH = 0;
  NSVGimage* image = text ? nsvgParse(text, "px", 96.0f) : NULL;
  free(text);
  if (!image) return NULL;
  NSVGrasterizer* rasterizer = nsvgCreateRasterizer();
  if (!rasterizer) {
    nsvgDelete(image);
    return NULL;
  }
  float scale = 1.0f;
  if (targetW > 0 && targetH > 0) {
    const float sx = (float)targetW / image->width, sy = (float)targetH / image->height;
    scale = sx < sy ? sx : sy;
  } else if (targetW > 0) {
    scale = (float)targetW / image->width;
  } else if (targetH > 0) {
    scale = (float)targetH / image->height;
  }
  const float fw = ceilf(image->width * scale), fh = ceilf(image->height * scale);
  unsigned char* pixels = NULL;
  // 16384 on a side at most, as a texture can be (and no size that overflows).
  if (fw >= 1.0f && fh >= 1.0f && fw <= 16384.0f && fh <= 16384.0f) {
    const int w = (int)fw, h = (int)fh;
    const size_t row = (size_t)w * 4;
    pixels = calloc((size_t)h, row);
    unsigned char* flip = pixels ? malloc(row) : NULL;
    if (flip) {
      nsvgRasterize(rasterizer, image, 0.0f, 0.0f, scale, pixels, w, h, w * 4);
      for (int y = 0; y < h / 2; ++y) {
        unsigned char* a = pixels + (size_t)y * row;
        unsigned char* b = pixels + (size_t)(h - 1 - y) * row;
        memcpy(flip, a, row);
        memcpy(a, b, row);
        memcpy(b, flip, row);
      }
      free(flip);
      rasterW = w;
      rasterH = h;
    } else {
      free(pixels);
      pixels = NULL;
    }
  }
  nsvgDeleteRasterizer(rasterizer);
  nsvgDelete(image);
  return pixels;
}
