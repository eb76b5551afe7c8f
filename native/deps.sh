#!/usr/bin/env bash
# The SDL libraries of the native build, compiled from Debian's own source packages into one
# prefix of static libraries, so that the game's process loads at start only what it uses:
#   native/deps.sh [build-dir]    (default: build/native-deps)
# Debian's shared SDL2 links every video and sound back-end it supports (X11, Wayland, libdecor,
# PulseAudio with its codecs, dbus and systemd, ALSA, DRM...), and its SDL2_image and SDL2_ttf
# bring their own decoders and shapers: about seventy libraries that the dynamic linker maps
# before main. Built here, SDL opens its back-ends with dlopen when the game first asks for
# them (a window, a sound device), SDL2_image keeps only SVG and PNG (libpng opened on the
# first PNG), and SDL2_ttf draws through a FreeType of its own.
# The sources come through apt as for the web build (cmake/debian-sources.sh): signed lists,
# checked tarballs. When they cannot be had (offline, no deb-src), this exits non-zero and
# ./dev builds against Debian's shared libraries instead; the prefix is used only when
# $top/prefix/complete exists, which is written last.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
top=${1:-$root/build/native-deps}
mkdir -p "$top"
top=$(cd "$top" && pwd)
prefix=$top/prefix
src=$top/src
stamps=$top/stamps
mkdir -p "$prefix" "$src" "$stamps"
# One build of the prefix at a time (./dev test and ./dev asan started together, say).
exec 9>"$top/lock"
flock 9

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

deps_label="native deps"
source "$root/cmake/debian-sources.sh"

# Debian's own optimisation and hardening, without debug info; position-independent, as the
# game is linked as a position-independent executable.
NATIVE_CFLAGS="-O2 -fstack-protector-strong -D_FORTIFY_SOURCE=2"
deps_compiler="cc $(cc -dumpfullversion 2>/dev/null)"
deps_flags=$NATIVE_CFLAGS
deps_cmake=(cmake)
CMAKE_COMMON=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_C_FLAGS_RELEASE="$NATIVE_CFLAGS -DNDEBUG"
  -DCMAKE_CXX_FLAGS_RELEASE="$NATIVE_CFLAGS -DNDEBUG"
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_PREFIX_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON
)

rm -f "$prefix/complete"

# SDL2 with the back-ends of Debian's build (their headers come with Debian's libsdl2-dev; JACK
# is off there too), each opened with dlopen on first use rather than linked: the *_SHARED
# options, SDL's default in its CMake build (Debian's own build turns them off). Only the C
# library, libm and librt are linked. SDL would use ccache whenever it finds one installed: a
# compiler cache is the developer's choice (CMAKE_C_COMPILER_LAUNCHER), as for everything else.
cmake_lib sdl2 libsdl2 - \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF -DSDL_RPATH=OFF \
  -DSDL_DEPS_SHARED=ON -DSDL_JACK=OFF -DSDL_CCACHE=OFF

# SDL2_image: SVG (its own rasteriser) and PNG through Debian's libpng as in Debian's build,
# opened with dlopen on the first PNG (the game's art is SVG: PNG is only for photos).
cmake_lib sdl2_image libsdl2-image sdl2 \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# SDL2_image's SVG parser and rasteriser, two headers carrying their code: into the prefix as
# they are, for the test that holds the page's own build of them (web/artworker.c) against the
# library's pictures.
image_src=$(fetch libsdl2-image)
for h in nanosvg.h nanosvgrast.h; do install -D -m 644 "$image_src/$h" "$prefix/include/nanosvg/$h"; done

# FreeType with Debian's patches and options; of its optional libraries (zlib, bzip2, libpng,
# brotli: compressed fonts, web fonts, colour bitmaps) none, as the game's one font is a plain
# TrueType file that none of them reads.
cmake_lib freetype freetype - \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON

# HarfBuzz shapes SDL2_ttf's text in Debian's build (kerning from the font's GPOS table, among
# others), so it shapes it here too, and the text comes out the same (without it, SDL2_ttf
# spaces the letters by the font's older kerning table, and a thousand to eighteen thousand
# pixels of each menu with words differ). Only the library itself,
# with FreeType: no glib, ICU or Graphite (Graphite only reads fonts the game does not ship).
cmake_lib harfbuzz harfbuzz freetype \
  -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF \
  -DHB_HAVE_GRAPHITE2=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF

cmake_lib sdl2_ttf libsdl2-ttf sdl2,freetype,harfbuzz \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=ON

touch "$prefix/complete"
echo "native deps: ready in $prefix"
