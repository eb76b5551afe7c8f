#!/usr/bin/env bash
# The libraries of the web build, compiled with emscripten from Debian's own source packages
# into one prefix of static libraries:
#   web/deps.sh [build-dir]       (default: build/web-deps)
# emscripten's built-in ports download their sources at build time, which this build must not
# need; Debian's source packages are fetched with apt through a private source list, so the
# system's lists are never touched and apt still checks the archive's signatures.
# Each library leaves a stamp holding its Debian version and build flags: a library whose stamp
# matches is not built again.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
top=${1:-$root/build/web-deps}
mkdir -p "$top"
top=$(cd "$top" && pwd)
prefix=$top/prefix
src=$top/src
stamps=$top/stamps
mkdir -p "$prefix" "$src" "$stamps"

# emcc runs on Node.js; Debian's emscripten finds its JS modules only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# The system libraries (libc, the C++ runtime with and without exceptions, GL, ...) come from
# Debian's prebuilt cache under /usr, which is read-only; everything these builds need is in it,
# the C++ runtime built for the browser's own exception instructions included (its "-except"
# variants: emscripten's emulated exceptions are the unsuffixed ones).
# Should a future build need one it lacks, point EM_CACHE at a writable copy under build/.

# At most 8 at once (each emscripten compile takes a lot of memory), or what
# CMAKE_BUILD_PARALLEL_LEVEL asks for.
jobs=$(( $(nproc 2>/dev/null || echo 2) ))
[ "$jobs" -gt 8 ] && jobs=8
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}

deps_label="web deps"
source "$root/cmake/debian-sources.sh"

# ---- Building ---------------------------------------------------------------------------------
# Optimised C for every library; the game's own link decides the final -O level. Exceptions in
# the same mode as the game's (cmake/Carwash.cmake): the browser's own instructions.
WEB_CFLAGS="-O2 -fwasm-exceptions"
# A compiler cache keyed on the host compiler does not help here; each library is built once.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER

# Settings every CMake project gets: static libraries only (the page links one wasm), a
# Release build, installed into the prefix, and the prefix searched first for dependencies.
CMAKE_COMMON=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_C_FLAGS_RELEASE="$WEB_CFLAGS -DNDEBUG"
  -DCMAKE_CXX_FLAGS_RELEASE="$WEB_CFLAGS -DNDEBUG"
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF
  # Position-independent code is for shared libraries, which the page does not use.
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)

deps_compiler="emcc $(emcc -dumpversion 2>/dev/null)"
deps_flags=$WEB_CFLAGS
deps_cmake=(emcmake cmake)

# SDL2: the game runs on the browser's main thread, so no pthreads (they would also need
# cross-origin isolation headers from every server that hosts the page).
# SDL's own small converters between the UTF encodings, not the C library's iconv: that one
# carries the tables of every legacy Asian character set (over 100 KB in the wasm, even with gzip).
# No YUV video textures and no run-length-coded colour-key surfaces: the game makes neither. The
# page draws through WebGL; SDL's software renderer stays as the fallback without it, but its
# blends and scalings of surfaces take SDL's one general blitter instead of a specialised one per
# pair of pixel formats (the game's own surface work, format conversions, keeps its fast paths).
cmake_lib sdl2 libsdl2 - \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_CCACHE=OFF \
  -DSDL_SYSTEM_ICONV=OFF -DCMAKE_C_FLAGS="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_BLIT_A=0"

# The SDL add-on libraries: only what the game loads, each with its built-in decoder so that no
# further library is needed. SDL2_image: PNG (its own stb_image loader; saving through its own
# miniz writer). Not SVG: the page rasterises its vector art with SDL2_image's own SVG parser and
# rasteriser compiled on their own into a small wasm of their own (web/artworker.c), in workers
# beside the game and on the page's thread, so the game's wasm carries no second copy.
# *_VENDORED=OFF stops the add-ons looking for their bundled copies of other libraries, which
# Debian's sources do not carry.
cmake_lib sdl2_image libsdl2-image sdl2 \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# That parser and rasteriser are two headers carrying their code, in SDL2_image's source: they
# go into the prefix as they are, for web/artworker.c.
image_src=$(fetch libsdl2-image)
for h in nanosvg.h nanosvgrast.h; do install -D -m 644 "$image_src/$h" "$prefix/include/nanosvg/$h"; done

# The game decodes Ogg Vorbis with stb_vorbis, which Debian ships as one header carrying its
# code (libstb-dev): it goes into the prefix as it is and is compiled with the game.
stb_vorbis=/usr/include/stb/stb_vorbis.h
[ -f "$stb_vorbis" ] || { echo "web deps: $stb_vorbis is missing (install libstb-dev)" >&2; exit 1; }
install -D -m 644 "$stb_vorbis" "$prefix/include/stb/stb_vorbis.h"
echo "web deps: stb_vorbis $(dpkg-query -W -f='${Version}' libstb-dev 2>/dev/null || echo '(unknown version)') in the prefix"

# FreeType for SDL2_ttf: the game ships one TrueType font, so none of the optional
# compression, PNG-glyph or shaping libraries are wanted.
# Of FreeType's modules and options only those that draw that font (web/freetype/; a hash of
# those headers in the flags builds the library again when they change).
ft_config="-DFT_CONFIG_MODULES_H=\\\"$here/freetype/modules.h\\\" -DFT_CONFIG_OPTIONS_H=\\\"$here/freetype/options.h\\\""
ft_config+=" -DCARWASH_FT_CONFIG=$(cat "$here"/freetype/*.h | sha256sum | cut -c1-12)"
cmake_lib freetype freetype - \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DCMAKE_C_FLAGS="$ft_config"

cmake_lib sdl2_ttf libsdl2-ttf sdl2,freetype \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF

cmake_lib box2d box2d - \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# nlohmann-json is headers only: its CMake install gives the headers and the package config.
cmake_lib nlohmann_json nlohmann-json3 - \
  -DJSON_BuildTests=OFF -DJSON_Install=ON -DJSON_MultipleHeaders=ON

echo "web deps: ready in $prefix"
