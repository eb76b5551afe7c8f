// The yardstick for a scene at rest: a window of the game's size on the same renderer (accelerated
// with vsync, software as a fallback) that clears and presents at the game's frame cap, drawing
// nothing else. bench/idle_cost.py sets the game's CPU at rest beside it.
//
//   idle_reference [--size WxH] [--fps N] [--seconds S]
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
  int w = 1280, h = 720, fps = 60;
  double seconds = 0;  // 0: until the window is closed
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    else if (!std::strcmp(argv[i], "--fps")) fps = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "idle_reference: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* win = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (win && !r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    std::fprintf(stderr, "idle_reference: %s\n", SDL_GetError());
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const auto start = Clock::now();
  auto next = start;
  for (bool run = true; run;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) run = false;
    SDL_SetRenderDrawColor(r, 40, 90, 160, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    // Paced like the game where vsync does not wait: frames on a steady beat.
    next += period;
    const auto now = Clock::now();
    if (now < next) std::this_thread::sleep_until(next);
    else next = now;
    if (seconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= seconds) run = false;
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
