# Shared by web/deps.sh and native/deps.sh (sourced, not run): libraries built from Debian's own
# source packages into one prefix of static libraries, each left with a stamp so that nothing is
# built twice. The sourcing script sets, before it calls anything here:
#   top stamps src prefix  its build folder, and the stamps, sources and prefix within it
#   jobs                   how many compiles at once
#   deps_label             the start of its messages ("web deps")
#   deps_compiler          the compiler and its version, deps_flags the C flags: both go into
#                          the stamps, so that a new compiler or new flags build again
#   deps_cmake             the command that runs cmake's configure (an array: emcmake cmake, or cmake)
#   CMAKE_COMMON           options every library's configure gets
mkdir -p "$top/apt/lists/partial" "$top/apt/cache/archives/partial" "$top/apt/parts" "$top/apt/prefs"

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
    echo "$deps_label: fetching the source lists" >&2
    if ! apt-get "${APT_OPTS[@]}" update -qq; then
      # Offline with lists from before: what is built from them stays good.
      [ -n "$(find "$top/apt/lists" -maxdepth 1 -name '*Sources*' 2>/dev/null | head -1)" ] || exit 1
      echo "$deps_label: cannot refresh the source lists; using the ones from before" >&2
    fi
    # apt reports an archive it cannot reach as a warning only.
    [ -n "$(find "$top/apt/lists" -maxdepth 1 -name '*Sources*' 2>/dev/null | head -1)" ] ||
      { echo "$deps_label: no source lists could be fetched (offline?)" >&2; exit 1; }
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
  [ -n "$ver" ] || { echo "$deps_label: no source package $pkg" >&2; exit 1; }
  dir=$src/$pkg-$ver
  if [ ! -f "$dir/.unpacked" ]; then
    echo "$deps_label: fetching $pkg $ver" >&2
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

# cmake_lib <name> <source package> <libraries it builds on, comma-separated or -> <cmake options...>
# Builds and installs one library unless its stamp (Debian version, options, and the stamps of
# the libraries it builds on) matches.
cmake_lib() {
  local name=$1 pkg=$2 after=$3 dir ver stamp want d
  shift 3
  dir=$(fetch "$pkg")
  ver=${dir##*/$pkg-}
  want="$pkg $ver | $deps_compiler | $deps_flags | $*"
  if [ "$after" != - ]; then
    for d in ${after//,/ }; do want+=$'\n'"after $(cat "$stamps/$d")"; done
  fi
  stamp=$stamps/$name
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    echo "$deps_label: $name $ver up to date"
    return 0
  fi
  local log=$top/build-$name.log started=$SECONDS
  echo "$deps_label: building $name $ver (log: $log)"
  rm -rf "$top/build/$name" "$stamp"
  "${deps_cmake[@]}" -S "$dir" -B "$top/build/$name" "${CMAKE_COMMON[@]}" "$@" >"$top/build-$name.log" 2>&1 ||
    { tail -40 "$top/build-$name.log" >&2; exit 1; }
  cmake --build "$top/build/$name" -j "$jobs" >>"$top/build-$name.log" 2>&1 ||
    { tail -40 "$top/build-$name.log" >&2; exit 1; }
  cmake --install "$top/build/$name" >>"$top/build-$name.log" 2>&1 ||
    { tail -40 "$top/build-$name.log" >&2; exit 1; }
  echo "$want" >"$stamp"
  echo "$deps_label: built $name in $((SECONDS - started)) s"
}
