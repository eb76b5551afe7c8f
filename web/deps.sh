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
mkdir -p "$prefix" "$src" "$stamps" "$top/apt/lists/partial" "$top/apt/cache/archives/partial" \
  "$top/apt/parts" "$top/apt/prefs"

# emcc runs on Node.js; Debian's emscripten finds its JS modules only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# The system libraries (libc, the C++ runtime with and without exceptions, GL, ...) come from
# Debian's prebuilt cache under /usr, which is read-only; everything these builds need is in it.
# Should a future build need one it lacks, point EM_CACHE at a writable copy under build/.

# At most 8 at once (each emscripten compile takes a lot of memory), or what
# CMAKE_BUILD_PARALLEL_LEVEL asks for.
jobs=$(( $(nproc 2>/dev/null || echo 2) ))
[ "$jobs" -gt 8 ] && jobs=8
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}

# ---- Fetching sources -------------------------------------------------------------------------
# A private apt configuration: only source lines, lists and downloads under $top/apt. The
# archive keyring stays the system's, and signature checks stay on.
cat >"$top/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
APT_OPTS=(
  -o Dir::Etc::SourceList="$top/apt/sources.list"
  -o Dir::Etc::SourceParts="$top/apt/parts"
  -o Dir::Etc::PreferencesParts="$top/apt/prefs"
  -o Dir::State::Lists="$top/apt/lists"
  -o Dir::Cache="$top/apt/cache"
  -o Dir::Cache::pkgcache=""
  -o Dir::Cache::srcpkgcache=""
  -o APT::Get::List-Cleanup=0
)

apt_update_done=0
apt_update() {
  [ $apt_update_done -eq 1 ] && return 0
  # Lists younger than a day are good enough for a rebuild.
  if [ -z "$(find "$top/apt/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null | head -1)" ]; then
    echo "web deps: fetching the source lists" >&2
    if ! apt-get "${APT_OPTS[@]}" update -qq; then
      # Offline with lists from before: what is built from them stays good.
      [ -n "$(find "$top/apt/lists" -maxdepth 1 -name '*Sources*' 2>/dev/null | head -1)" ] || exit 1
      echo "web deps: cannot refresh the source lists; using the ones from before" >&2
    fi
  fi
  apt_update_done=1
}

# The newest version of a source package in the private lists.
src_version() {
  apt_update
  local v best=
  for v in $(apt-cache "${APT_OPTS[@]}" showsrc "$1" | awk '/^Version:/ {print $2}'); do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  echo "$best"
}

# Unpacks source package $1 (Debian patches applied) into $src/$1-<version>; prints the folder.
fetch() {
  local pkg=$1 ver dir
  ver=$(src_version "$pkg")
  [ -n "$ver" ] || { echo "web deps: no source package $pkg" >&2; exit 1; }
  dir=$src/$pkg-$ver
  if [ ! -f "$dir/.unpacked" ]; then
    echo "web deps: fetching $pkg $ver" >&2
    rm -rf "$dir" "$src/dl-$pkg"
    mkdir -p "$src/dl-$pkg"
    # apt downloads as its own unprivileged user when run as root.
    [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1 && chown _apt "$src/dl-$pkg"
    # apt checks the .dsc and tarballs against the signed Release file's hashes; dpkg-source
    # unpacks and applies Debian's patches.
    (cd "$src/dl-$pkg" && apt-get "${APT_OPTS[@]}" source -qq --download-only "$pkg=$ver" >&2)
    # (The .dsc's own maintainer signature cannot be checked without the maintainers' keys;
    # dpkg-source still checks the tarballs against the .dsc, which apt checked against the
    # archive's signed index.)
    dpkg-source -x "$src/dl-$pkg"/*.dsc "$dir" >"$src/dl-$pkg/unpack.log" 2>&1 ||
      { cat "$src/dl-$pkg/unpack.log" >&2; exit 1; }
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# ---- Building ---------------------------------------------------------------------------------
# Optimised C for every library; the game's own link decides the final -O level.
WEB_CFLAGS="-O2"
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

# cmake_lib <name> <source package> <libraries it builds on, comma-separated or -> <cmake options...>
# Builds and installs one library unless its stamp (Debian version, options, and the stamps of
# the libraries it builds on) matches.
cmake_lib() {
  local name=$1 pkg=$2 after=$3 dir ver stamp want d
  shift 3
  dir=$(fetch "$pkg")
  ver=${dir##*/$pkg-}
  want="$pkg $ver | emcc $(emcc -dumpversion 2>/dev/null) | $WEB_CFLAGS | $*"
  if [ "$after" != - ]; then
    for d in ${after//,/ }; do want+=$'\n'"after $(cat "$stamps/$d")"; done
  fi
  stamp=$stamps/$name
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    echo "web deps: $name $ver up to date"
    return 0
  fi
  local log=$top/build-$name.log started=$SECONDS
  echo "web deps: building $name $ver (log: $log)"
  rm -rf "$top/build/$name" "$stamp"
  emcmake cmake -S "$dir" -B "$top/build/$name" "${CMAKE_COMMON[@]}" "$@" >"$top/build-$name.log" 2>&1 ||
    { tail -40 "$top/build-$name.log" >&2; exit 1; }
  cmake --build "$top/build/$name" -j "$jobs" >>"$top/build-$name.log" 2>&1 ||
    { tail -40 "$top/build-$name.log" >&2; exit 1; }
  cmake --install "$top/build/$name" >>"$top/build-$name.log" 2>&1 ||
    { tail -40 "$top/build-$name.log" >&2; exit 1; }
  echo "$want" >"$stamp"
  echo "web deps: built $name in $((SECONDS - started)) s"
}

# SDL2: the game runs on the browser's main thread, so no pthreads (they would also need
# cross-origin isolation headers from every server that hosts the page).
cmake_lib sdl2 libsdl2 - \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_CCACHE=OFF

# The SDL add-on libraries: only what the game loads, each with its built-in decoder so that no
# further library is needed. SDL2_image: SVG (its own rasteriser) and PNG (its own stb_image
# loader; saving through its own miniz writer).
# *_VENDORED=OFF stops the add-ons looking for their bundled copies of other libraries, which
# Debian's sources do not carry.
cmake_lib sdl2_image libsdl2-image sdl2 \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# The game decodes Ogg Vorbis with stb_vorbis, which Debian ships as one header carrying its
# code (libstb-dev): it goes into the prefix as it is and is compiled with the game.
stb_vorbis=/usr/include/stb/stb_vorbis.h
[ -f "$stb_vorbis" ] || { echo "web deps: $stb_vorbis is missing (install libstb-dev)" >&2; exit 1; }
install -D -m 644 "$stb_vorbis" "$prefix/include/stb/stb_vorbis.h"
echo "web deps: stb_vorbis $(dpkg-query -W -f='${Version}' libstb-dev 2>/dev/null || echo '(unknown version)') in the prefix"

# FreeType for SDL2_ttf: the game ships one TrueType font, so none of the optional
# compression, PNG-glyph or shaping libraries are wanted.
cmake_lib freetype freetype - \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON

cmake_lib sdl2_ttf libsdl2-ttf sdl2,freetype \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF

cmake_lib box2d box2d - \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# nlohmann-json is headers only: its CMake install gives the headers and the package config.
cmake_lib nlohmann_json nlohmann-json3 - \
  -DJSON_BuildTests=OFF -DJSON_Install=ON -DJSON_MultipleHeaders=ON

echo "web deps: ready in $prefix"
