#include "runtime/box_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <utility>

#include "runtime/box_format.h"
#include "runtime/diag.h"
#include "runtime/printable.h"

namespace rt {
namespace {

constexpr std::string_view kTmpSuffix = ".tmp";

std::string osError(int err) {
  return std::error_code(err, std::generic_category()).message();
}

bool isPlainName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos &&
         name.find("..") == name.npos && name != ".";
}

int openRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int fsyncRetrying(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc < 0 && errno == EINTR);
  return rc;
}

// Closes on every path out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

struct FileRead {
  Box::Found found = Box::Found::Value;
  std::string text;   // Value: the bytes read
  std::string fault;  // Bad or Unreadable: what to say, after the file's name
};

// At most Box::kMaxFileBytes from a regular file. Never blocks on a pipe, never reads a device.
FileRead readBoxFile(const std::filesystem::path& path) {
  FileRead result;
  const auto unreadable = [&](int err) {
    result.found = Box::Found::Unreadable;
    result.fault = "cannot be read (" + osError(err) + ")";
    return result;
  };
  const auto bad = [&](std::string fault) {
    result.found = Box::Found::Bad;
    result.fault = std::move(fault);
    return result;
  };
  const Fd fd(openRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    const int err = errno;
    // A missing file (or data folder) is a first launch, not a fault.
    if (err == ENOENT || err == ENOTDIR) {
      result.found = Box::Found::Missing;
      return result;
    }
    // A link that leads nowhere it can end, or a socket: nothing a save could not replace.
    if (err == ELOOP || err == ENXIO) return bad("is not a regular file (" + osError(err) + ")");
    return unreadable(err);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return unreadable(errno);
  if (!S_ISREG(info.st_mode)) return bad(std::string("is ") + kindOf(info.st_mode));
  const auto tooLarge = [&](std::size_t bytes) {
    return bad("is " + std::to_string(bytes) + " bytes, more than a box holds (" +
               std::to_string(Box::kMaxFileBytes) + ")");
  };
  if (static_cast<std::uintmax_t>(info.st_size) > Box::kMaxFileBytes) {
    return tooLarge(static_cast<std::size_t>(info.st_size));
  }
  // The size can change under us: read one byte past the limit to know.
  char buffer[Box::kMaxFileBytes + 1];
  std::size_t got = 0;
  while (got < sizeof buffer) {
    const ssize_t n = ::read(fd.get(), buffer + got, sizeof buffer - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return unreadable(errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > Box::kMaxFileBytes) return tooLarge(got);
  result.text.assign(buffer, got);
  return result;
}

// Returns 0 or the OS error; a write may take only part of what it is given.
int writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The process id in "<pid>.<n>", or 0 when `middle` is not of that form.
pid_t writerOf(std::string_view middle) {
  const std::size_t dot = middle.find('.');
  if (dot == middle.npos || dot == 0 || dot + 1 == middle.size()) return 0;
  long long pid = 0;
  const char* end = middle.data() + dot;
  if (auto [stop, error] = std::from_chars(middle.data(), end, pid);
      error != std::errc() || stop != end || pid <= 0) {
    return 0;
  }
  for (const char c : middle.substr(dot + 1)) {
    if (c < '0' || c > '9') return 0;
  }
  return static_cast<pid_t>(pid);
}

bool isRunning(pid_t pid) {
  return pid == ::getpid() ? false : ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

Box::Box(BoxStore& store, std::string name, std::vector<std::string> fields)
    : store_(store), name_(std::move(name)), fields_(std::move(fields)) {
  if (isPlainName(name_)) {
    file_ = store_.dir() / (name_ + ".json");
  } else {
    diag("box name " + quotedText(name_) + " is not a plain file name; it will not be kept");
  }
}

// Temporary files of saves cut short: the old "<name>.json.tmp" and "<name>.json.<pid>.<n>.tmp"
// of a process that is gone. Another game's save in progress is left alone.
void Box::removeLeftovers() const {
  const std::string prefix = file_.filename().string() + ".";
  const auto unlisted = [&](int err) {
    diag("cannot list data folder " + printable(store_.dir().string()) + " (" + osError(err) +
         "); leftovers of box " + quotedText(name_) + " stay until a later start");
  };
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(store_.dir().c_str()), &::closedir);
  if (!folder) {
    // A folder that is not there holds nothing; making it has said why it is not.
    if (errno != ENOENT && errno != ENOTDIR) unlisted(errno);
    return;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder.get());
    if (entry == nullptr) {
      if (errno != 0) unlisted(errno);
      break;
    }
    const std::string_view entryName = entry->d_name;
    if (!entryName.starts_with(prefix) || !entryName.ends_with(kTmpSuffix)) continue;
    const bool oldForm = entryName.size() == prefix.size() + kTmpSuffix.size() - 1;
    if (!oldForm) {
      if (entryName.size() < prefix.size() + kTmpSuffix.size()) continue;
      const pid_t writer = writerOf(
          entryName.substr(prefix.size(), entryName.size() - prefix.size() - kTmpSuffix.size()));
      if (writer == 0 || isRunning(writer)) continue;
    }
    // NOTE: unlinkat removes a link itself, never what it points at.
    if (::unlinkat(::dirfd(folder.get()), entry->d_name, 0) != 0 && errno != ENOENT) {
      diag("cannot remove leftover " + printable((store_.dir() / entry->d_name).string()) + ": " +
           osError(errno));
    }
  }
}

void Box::load() {
  if (file_.empty()) return;
  removeLeftovers();
  FileRead read = readBoxFile(file_);
  found_ = read.found;
  const std::string where = "box file " + printable(file_.string());
  switch (found_) {
    case Found::Missing:
      return;
    case Found::Unreadable:
      diag(where + " " + read.fault + "; it is left as it is and not saved this run");
      return;
    case Found::Bad:
      diag(where + " " + read.fault + "; read as unset");
      return;
    case Found::Value:
      break;
  }
  box_format::Fields reading = box_format::parseFields(read.text, fields_);
  if (!reading.fault.empty()) {
    found_ = Found::Bad;
    diag(where + " " + reading.fault + "; read as unset");
    return;
  }
  if (!reading.dropped.empty()) {
    diag(where + " holds " + reading.dropped + "; the rest is kept, and the next save drops these");
  }
  values_ = std::move(reading.values);
}

std::optional<std::int64_t> Box::get(std::string_view field) const {
  const auto it = values_.find(field);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void Box::set(std::string_view field, std::int64_t value) {
  if (std::find(fields_.begin(), fields_.end(), field) == fields_.end()) {
    diag("box " + quotedText(name_) + ": it holds no field " + quotedText(field));
    return;
  }
  if (value < kMinValue || value > kMaxValue) {
    diag("box " + quotedText(name_) + ": value " + std::to_string(value) + " refused, outside 0.." +
         std::to_string(kMaxValue));
    return;
  }
  values_.insert_or_assign(std::string(field), value);
}

bool Box::save() {
  if (file_.empty()) {
    diag("box " + quotedText(name_) + " not saved: its name is not a plain file name");
    return false;
  }
  const std::string where = "box file " + printable(file_.string());
  if (found_ == Found::Unreadable) {
    diag(where + " not saved: it could not be read, so it is left as it is");
    return false;
  }
  if (values_.empty()) return true;  // nothing to keep
  const auto fail = [&](const char* step, int err) {
    diag(where + " not saved (" + step + "): " + osError(err));
    return false;
  };

  // NOTE: created exclusively and never through a link, so a file planted under the name cannot
  // redirect the write, and a name of this process's own so two games never share one.
  std::filesystem::path tmp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    tmp = store_.nextTemporary(file_);
    fd = openRetrying(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail("creating the temporary file", errno);
  const auto abandon = [&](const char* step, int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(step, err);
  };
  if (const int err = writeAll(fd, box_format::formatFields(fields_, values_)); err != 0) {
    return abandon("writing", err);
  }
  if (fsyncRetrying(fd) != 0) return abandon("syncing", errno);
  // NOTE: Linux frees the descriptor even when close reports EINTR, so it is never retried.
  if (::close(fd) != 0 && errno != EINTR) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return fail("closing", err);
  }
  if (::rename(tmp.c_str(), file_.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return fail("renaming into place", err);
  }
  found_ = Found::Value;

  // The rename is durable only once the folder's entry is on disk too.
  std::filesystem::path dir = file_.parent_path();
  if (dir.empty()) dir = ".";
  const int dirFd = openRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return fail("opening the folder to sync it", errno);
  int syncError = 0;
  // File systems that cannot sync a folder say EINVAL; there is nothing more to do there.
  if (fsyncRetrying(dirFd) != 0 && errno != EINVAL) syncError = errno;
  ::close(dirFd);
  if (syncError != 0) return fail("syncing the folder", syncError);
  return true;
}

BoxStore::BoxStore(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) diag("cannot create data folder " + printable(dir_.string()) + ": " + ec.message());
}

Box& BoxStore::open(std::string_view name) {
  return openRecord(name, {std::string(name)});
}

Box& BoxStore::openRecord(std::string_view name, std::vector<std::string> fields) {
  if (const auto it = boxes_.find(name); it != boxes_.end()) return *it->second;
  // Box's constructor is private to the store, so make_unique cannot reach it.
  std::unique_ptr<Box> box(new Box(*this, std::string(name), std::move(fields)));
  box->load();
  return *boxes_.emplace(std::string(name), std::move(box)).first->second;
}

std::filesystem::path BoxStore::nextTemporary(const std::filesystem::path& file) {
  std::filesystem::path tmp = file;
  tmp += "." + std::to_string(::getpid()) + "." + std::to_string(++temporaries_) +
         std::string(kTmpSuffix);
  return tmp;
}

}  // namespace rt
