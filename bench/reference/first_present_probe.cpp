// Loaded into a program with LD_PRELOAD by bench/first_frame.py: writes the monotonic clock at its
// first shown frame to the file in FIRST_PRESENT_FILE, then passes every call on.
// The frame is caught at SDL_RenderPresent when SDL is a shared library. A game linked with a
// static SDL calls SDL_RenderPresent inside its own executable, where no preloaded library can
// come between; there the frame is caught where the X server's OpenGL in software (Mesa's llvmpipe
// under Xvfb) hands the finished picture to the display: its XShmPutImage, which it calls
// through the dynamic linker. A shared SDL's present passes through that too, so both builds are
// timed at the same moment to within the copy's few microseconds.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

namespace {

void markFirstFrame() {
  static int seen = 0;
  if (seen++) return;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  const char* path = std::getenv("FIRST_PRESENT_FILE");
  FILE* f = path ? std::fopen(path, "w") : nullptr;
  if (!f) return;
  std::fprintf(f, "%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  std::fclose(f);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present next = nullptr;
  if (!next) next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  next(renderer);
  markFirstFrame();
}

// Xlib's types, opaque here: Display*, Drawable, GC, XImage*, Bool.
extern "C" int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int srcX, int srcY,
                            int dstX, int dstY, unsigned int width, unsigned int height, int sendEvent) {
  using Put = int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned int, unsigned int, int);
  static Put next = nullptr;
  if (!next) next = reinterpret_cast<Put>(dlsym(RTLD_NEXT, "XShmPutImage"));
  if (!next) return 0;
  const int sent = next(display, drawable, gc, image, srcX, srcY, dstX, dstY, width, height, sendEvent);
  markFirstFrame();
  return sent;
}
