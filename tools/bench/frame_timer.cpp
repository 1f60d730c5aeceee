// Preloaded into the game or the bare program by bench.py: times every frame from the moment
// the program woke for it (the end of its last wait: SDL_Delay, SDL_WaitEvent*; or of its last
// present, when it went on without waiting) to the end of its present, so whatever the program
// does for a frame counts: its input handled, its model and layout brought up to date, its
// drawing. Work done ahead while a picture stands still is done before a wait, so it belongs to
// no frame.
// KESTRAND_FRAME_FROM=call times from the frame's first rendering call of any kind instead (a
// clear, copy, fill, line, point or geometry; a target, clip rect, colour or blend change; a
// read-back, flush, texture creation, lock or update; the window's surface taken), as this
// timer did before; KESTRAND_FRAME_FROM=clear from its first clear, as it did once. Each line
// gives all three.
// It marks the frames that read the window's pixels back (screenshots, which the benchmark uses
// to split a run into parts). One line per frame, written after the frame, to the file named by
// KESTRAND_FRAME_LOG:
//   F <end, ms on the monotonic clock> <duration ms> <ms from the first clear, -1: none>
//     <ms from the first rendering call, -1: none>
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
double woke = -1;  // the end of the last wait or present, -1: none yet
double call_start = -1;
double clear_start = -1;
int marked = 0;
enum class From { unread, wake, call, clear } from = From::unread;

double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// A rendering call; `clear` says it is a clear.
void begin(bool clear) {
  if (call_start < 0) call_start = now_ms();
  if (clear_start < 0 && clear) clear_start = now_ms();
}

// The program has woken: what it drew before belongs to no frame.
void waited() {
  call_start = clear_start = -1;
  woke = now_ms();
}

// When the frame ending now began, by the rule chosen.
double frame_start() {
  if (from == From::unread) {
    const char* rule = getenv("KESTRAND_FRAME_FROM");
    from = rule == nullptr              ? From::wake
           : strcmp(rule, "call") == 0  ? From::call
           : strcmp(rule, "clear") == 0 ? From::clear
                                        : From::wake;
  }
  switch (from) {
    case From::clear:
      return clear_start;
    case From::call:
      return call_start;
    default:
      return woke >= 0 ? woke : call_start;  // before any wait or present: its first call
  }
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

template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Each wrapper starts the frame (or leaves it to a wait) and calls SDL's own function.
#define KESTRAND_TIMED(result, name, params, args)                    \
  result name params {                                                \
    /* NOLINTNEXTLINE(bugprone-macro-parentheses): a function type */ \
    static auto real_call = real<result(*) params>(#name);            \
    begin(false);                                                     \
    return real_call args;                                            \
  }
#define KESTRAND_WAIT(result, name, params, args)                     \
  result name params {                                                \
    /* NOLINTNEXTLINE(bugprone-macro-parentheses): a function type */ \
    static auto real_call = real<result(*) params>(#name);            \
    waited();                                                         \
    result got = real_call args;                                      \
    waited();                                                         \
    return got;                                                       \
  }

extern "C" {

int SDL_RenderClear(SDL_Renderer* renderer) {
  static auto real_call = real<int (*)(SDL_Renderer*)>("SDL_RenderClear");
  begin(true);
  return real_call(renderer);
}

int SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels,
                         int pitch) {
  static auto real_call =
      real<int (*)(SDL_Renderer*, const SDL_Rect*, Uint32, void*, int)>("SDL_RenderReadPixels");
  begin(false);
  if (SDL_GetRenderTarget(renderer) == nullptr) marked = 1;  // the window's pixels, not a texture's
  return real_call(renderer, rect, format, pixels, pitch);
}

KESTRAND_TIMED(int, SDL_RenderCopy,
               (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d),
               (r, t, s, d))
KESTRAND_TIMED(int, SDL_RenderCopyF,
               (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d),
               (r, t, s, d))
KESTRAND_TIMED(int, SDL_RenderCopyEx,
               (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d, double a,
                const SDL_Point* c, SDL_RendererFlip f),
               (r, t, s, d, a, c, f))
KESTRAND_TIMED(int, SDL_RenderCopyExF,
               (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d, double a,
                const SDL_FPoint* c, SDL_RendererFlip f),
               (r, t, s, d, a, c, f))
KESTRAND_TIMED(int, SDL_RenderFillRect, (SDL_Renderer * r, const SDL_Rect* d), (r, d))
KESTRAND_TIMED(int, SDL_RenderFillRectF, (SDL_Renderer * r, const SDL_FRect* d), (r, d))
KESTRAND_TIMED(int, SDL_RenderFillRects, (SDL_Renderer * r, const SDL_Rect* d, int n), (r, d, n))
KESTRAND_TIMED(int, SDL_RenderFillRectsF, (SDL_Renderer * r, const SDL_FRect* d, int n), (r, d, n))
KESTRAND_TIMED(int, SDL_RenderDrawRect, (SDL_Renderer * r, const SDL_Rect* d), (r, d))
KESTRAND_TIMED(int, SDL_RenderDrawRectF, (SDL_Renderer * r, const SDL_FRect* d), (r, d))
KESTRAND_TIMED(int, SDL_RenderDrawRects, (SDL_Renderer * r, const SDL_Rect* d, int n), (r, d, n))
KESTRAND_TIMED(int, SDL_RenderDrawRectsF, (SDL_Renderer * r, const SDL_FRect* d, int n), (r, d, n))
KESTRAND_TIMED(int, SDL_RenderDrawLine, (SDL_Renderer * r, int a, int b, int c, int d),
               (r, a, b, c, d))
KESTRAND_TIMED(int, SDL_RenderDrawLineF, (SDL_Renderer * r, float a, float b, float c, float d),
               (r, a, b, c, d))
KESTRAND_TIMED(int, SDL_RenderDrawLines, (SDL_Renderer * r, const SDL_Point* p, int n), (r, p, n))
KESTRAND_TIMED(int, SDL_RenderDrawLinesF, (SDL_Renderer * r, const SDL_FPoint* p, int n), (r, p, n))
KESTRAND_TIMED(int, SDL_RenderDrawPoint, (SDL_Renderer * r, int x, int y), (r, x, y))
KESTRAND_TIMED(int, SDL_RenderDrawPointF, (SDL_Renderer * r, float x, float y), (r, x, y))
KESTRAND_TIMED(int, SDL_RenderDrawPoints, (SDL_Renderer * r, const SDL_Point* p, int n), (r, p, n))
KESTRAND_TIMED(int, SDL_RenderDrawPointsF, (SDL_Renderer * r, const SDL_FPoint* p, int n),
               (r, p, n))
KESTRAND_TIMED(int, SDL_RenderGeometry,
               (SDL_Renderer * r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* i,
                int ni),
               (r, t, v, nv, i, ni))
KESTRAND_TIMED(int, SDL_RenderGeometryRaw,
               (SDL_Renderer * r, SDL_Texture* t, const float* xy, int xs, const SDL_Color* c,
                int cs, const float* uv, int us, int nv, const void* i, int ni, int is),
               (r, t, xy, xs, c, cs, uv, us, nv, i, ni, is))
KESTRAND_TIMED(int, SDL_RenderFlush, (SDL_Renderer * r), (r))
KESTRAND_TIMED(int, SDL_SetRenderTarget, (SDL_Renderer * r, SDL_Texture* t), (r, t))
KESTRAND_TIMED(int, SDL_RenderSetClipRect, (SDL_Renderer * r, const SDL_Rect* c), (r, c))
KESTRAND_TIMED(int, SDL_RenderSetViewport, (SDL_Renderer * r, const SDL_Rect* v), (r, v))
KESTRAND_TIMED(int, SDL_SetRenderDrawColor, (SDL_Renderer * r, Uint8 a, Uint8 b, Uint8 c, Uint8 d),
               (r, a, b, c, d))
KESTRAND_TIMED(int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * r, SDL_BlendMode m), (r, m))
KESTRAND_TIMED(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * r, Uint32 f, int a, int w, int h),
               (r, f, a, w, h))
KESTRAND_TIMED(SDL_Texture*, SDL_CreateTextureFromSurface, (SDL_Renderer * r, SDL_Surface* s),
               (r, s))
KESTRAND_TIMED(int, SDL_LockTexture, (SDL_Texture * t, const SDL_Rect* r, void** p, int* pitch),
               (t, r, p, pitch))
KESTRAND_TIMED(int, SDL_LockTextureToSurface, (SDL_Texture * t, const SDL_Rect* r, SDL_Surface** s),
               (t, r, s))
KESTRAND_TIMED(int, SDL_UpdateTexture,
               (SDL_Texture * t, const SDL_Rect* r, const void* p, int pitch), (t, r, p, pitch))
KESTRAND_TIMED(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * w), (w))
KESTRAND_TIMED(int, SDL_LockSurface, (SDL_Surface * s), (s))

KESTRAND_WAIT(int, SDL_WaitEvent, (SDL_Event * e), (e))
KESTRAND_WAIT(int, SDL_WaitEventTimeout, (SDL_Event * e, int t), (e, t))

void SDL_Delay(Uint32 ms) {
  static auto real_call = real<void (*)(Uint32)>("SDL_Delay");
  waited();
  real_call(ms);
  waited();
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto real_call = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  begin(false);
  real_call(renderer);
  const double end = now_ms();
  char line[160];
  if (marked) {
    long rss, peak;
    memory(&rss, &peak);
    snprintf(line, sizeof line, "M %.3f %ld %ld\n", end, rss, peak);
  } else {
    const double start = frame_start();
    snprintf(line, sizeof line, "F %.3f %.3f %.3f %.3f\n", end, start < 0 ? 0 : end - start,
             clear_start < 0 ? -1 : end - clear_start, end - call_start);
  }
  emit(line);
  call_start = clear_start = -1;
  woke = end;
  marked = 0;
}

}  // extern "C"
