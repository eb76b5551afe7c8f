// Loaded into a program with LD_PRELOAD by bench/first_frame.py: writes the monotonic clock at its
// first SDL_RenderPresent (the first frame shown) to the file in FIRST_PRESENT_FILE, then passes
// every call on to SDL.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present next = nullptr;
  static int seen = 0;
  if (!next) next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  next(renderer);
  if (seen++) return;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  const char* path = std::getenv("FIRST_PRESENT_FILE");
  FILE* f = path ? std::fopen(path, "w") : nullptr;
  if (!f) return;
  std::fprintf(f, "%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  std::fclose(f);
}
