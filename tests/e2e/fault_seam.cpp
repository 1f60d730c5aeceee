// Preloaded into the game by end-to-end tests to make file calls fail as a hostile system would:
//   KESTRAND_SEAM_READONLY=DIR          every change under DIR fails with EROFS
//   KESTRAND_SEAM_UNREADABLE=FILE:ERRNO opening FILE fails with ERRNO
//   KESTRAND_SEAM_UNLISTABLE=DIR:ERRNO  listing DIR (opendir) fails with ERRNO
// Everything else goes to the C library unchanged.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool under(const char* path, const char* variable) {
  const char* dir = std::getenv(variable);
  if (dir == nullptr || path == nullptr || *dir == '\0') return false;
  const std::string_view p(path), d(dir);
  return p.starts_with(d) && (p.size() == d.size() || p[d.size()] == '/');
}

bool readOnly(const char* path) {
  return under(path, "KESTRAND_SEAM_READONLY");
}

// The errno the setting `variable` ("PATH:ERRNO") names for `path`, or 0.
int failureFor(const char* path, const char* variable) {
  const char* setting = std::getenv(variable);
  if (setting == nullptr || path == nullptr) return 0;
  const char* colon = std::strrchr(setting, ':');
  if (colon == nullptr) return 0;
  const std::string_view file(setting, static_cast<std::size_t>(colon - setting));
  return file == path ? std::atoi(colon + 1) : 0;
}

int unreadable(const char* path) {
  return failureFor(path, "KESTRAND_SEAM_UNREADABLE");
}

int failOpen(const char* path, int flags) {
  if (const int err = unreadable(path)) return err;
  const int writes = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;
  return (flags & writes) != 0 && readOnly(path) ? EROFS : 0;
}

int refuse(int err) {
  errno = err;
  return -1;
}

mode_t modeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  if (const int err = failOpen(path, flags)) return refuse(err);
  return next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  if (const int err = failOpen(path, flags)) return refuse(err);
  return next<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
}

int unlink(const char* path) {
  if (readOnly(path)) return refuse(EROFS);
  return next<int (*)(const char*)>("unlink")(path);
}

// The game removes leftovers relative to the folder it lists; any removal there is refused.
int unlinkat(int dirFd, const char* path, int flags) {
  if (std::getenv("KESTRAND_SEAM_READONLY") != nullptr && path != nullptr && path[0] != '/') {
    return refuse(EROFS);
  }
  if (readOnly(path)) return refuse(EROFS);
  return next<int (*)(int, const char*, int)>("unlinkat")(dirFd, path, flags);
}

int rename(const char* from, const char* to) {
  if (readOnly(from) || readOnly(to)) return refuse(EROFS);
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

DIR* opendir(const char* path) {
  if (const int err = failureFor(path, "KESTRAND_SEAM_UNLISTABLE")) {
    errno = err;
    return nullptr;
  }
  return next<DIR* (*)(const char*)>("opendir")(path);
}

int mkdir(const char* path, mode_t mode) {
  if (readOnly(path)) return refuse(EROFS);
  return next<int (*)(const char*, mode_t)>("mkdir")(path, mode);
}
}
