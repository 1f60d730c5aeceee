// Preloaded into the game or the bare program by bench.py: times every frame from its first
// clear to the end of its present, and marks the frames that read the window's pixels back
// (screenshots, which the benchmark uses to split a run into parts). One line per frame, written
// after the frame, to the file named by KESTRAND_FRAME_LOG:
//   F <end, ms on the monotonic clock> <duration ms>
//   M <end ms> <resident KiB> <peak resident KiB>      (a marker frame)
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int log_fd = -2;
double frame_start = -1;
int marked = 0;

double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

void memory(long* rss, long* peak) {
  char buffer[4096];
  int fd = open("/proc/self/status", O_RDONLY);
  *rss = *peak = 0;
  if (fd < 0) return;
  ssize_t n = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  if (n <= 0) return;
  buffer[n] = 0;
  char* p = strstr(buffer, "VmHWM:");
  if (p != nullptr) *peak = strtol(p + 6, nullptr, 10);
  p = strstr(buffer, "VmRSS:");
  if (p != nullptr) *rss = strtol(p + 6, nullptr, 10);
}

void emit(const char* line) {
  if (log_fd == -2) {
    const char* path = getenv("KESTRAND_FRAME_LOG");
    log_fd = path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
  }
  if (log_fd >= 0 && write(log_fd, line, strlen(line)) < 0) log_fd = -1;
}

}  // namespace

extern "C" {

int SDL_RenderClear(SDL_Renderer* renderer) {
  static int (*real)(SDL_Renderer*) = nullptr;
  if (!real) real = reinterpret_cast<int (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderClear"));
  if (frame_start < 0) frame_start = now_ms();
  return real(renderer);
}

int SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels,
                         int pitch) {
  static int (*real)(SDL_Renderer*, const SDL_Rect*, Uint32, void*, int) = nullptr;
  if (!real) {
    real = reinterpret_cast<int (*)(SDL_Renderer*, const SDL_Rect*, Uint32, void*, int)>(
        dlsym(RTLD_NEXT, "SDL_RenderReadPixels"));
  }
  if (SDL_GetRenderTarget(renderer) == nullptr) marked = 1;  // the window's pixels, not a texture's
  return real(renderer, rect, format, pixels, pitch);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*) = nullptr;
  if (!real)
    real = reinterpret_cast<void (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  real(renderer);
  const double end = now_ms();
  char line[128];
  if (marked) {
    long rss, peak;
    memory(&rss, &peak);
    snprintf(line, sizeof line, "M %.3f %ld %ld\n", end, rss, peak);
  } else {
    snprintf(line, sizeof line, "F %.3f %.3f\n", end, frame_start < 0 ? 0 : end - frame_start);
  }
  emit(line);
  frame_start = -1;
  marked = 0;
}

}  // extern "C"
