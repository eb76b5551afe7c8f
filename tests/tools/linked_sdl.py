#!/usr/bin/env python3
"""The game's executable links one SDL: with the static libraries of native/deps.sh, no shared
SDL, SDL_image, SDL_ttf, FreeType or HarfBuzz is among what the dynamic linker loads at start
(one of them creeping back would put a second SDL, with its own state, into the process, and
bring back the load of dozens of libraries); with Debian's shared ones, exactly those three.

    linked_sdl.py EXECUTABLE static|shared
"""
import subprocess
import sys

SDL_SHARED = ["libSDL2-2.0.so", "libSDL2_image-2.0.so", "libSDL2_ttf-2.0.so"]
# (libdbus is not among them: the sanitizer build links it on purpose, see CMakeLists.txt.)
NEVER_WHEN_STATIC = SDL_SHARED + ["libfreetype.so", "libharfbuzz.so", "libpng16.so", "libX11.so",
                                  "libwayland-client.so", "libpulse.so", "libasound.so"]


def loaded(exe):
    """Every shared library the dynamic linker loads for `exe` at start, as ldd lists them."""
    out = subprocess.run(["ldd", exe], capture_output=True, text=True, check=True).stdout
    return [line.split()[0] for line in out.splitlines() if line.strip()]


def main():
    exe, kind = sys.argv[1], sys.argv[2]
    libs = loaded(exe)
    if kind == "static":
        wrong = [lib for lib in libs if any(lib.startswith(n) for n in NEVER_WHEN_STATIC)]
        if wrong:
            sys.exit(f"{exe} is built on the static SDL but loads {', '.join(wrong)} at start")
    else:
        missing = [n for n in SDL_SHARED if not any(lib.startswith(n) for lib in libs)]
        if missing:
            sys.exit(f"{exe} is built on Debian's shared SDL but does not load {', '.join(missing)}")
    print(f"{exe}: {len(libs)} shared libraries at start, SDL {kind}")


if __name__ == "__main__":
    main()
