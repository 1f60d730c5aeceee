#include "runtime/box_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "runtime/diag.h"

namespace rt {
namespace {

using nlohmann::json;

std::string osError(int err) {
  return std::error_code(err, std::generic_category()).message();
}

bool isPlainName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos &&
         name.find("..") == name.npos && name != ".";
}

std::filesystem::path tmpPathOf(const std::filesystem::path& file) {
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  return tmp;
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

// Returns 0 or the OS error.
int readWholeFile(const std::filesystem::path& path, std::string& out) {
  const int fd = openRetrying(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return 0;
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

// Why a stored value cannot be read back, or empty when it is a whole number in range.
std::string valueFault(const json& value) {
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(Box::kMaxValue)) {
      return "holds " + value.dump() + ", above " + std::to_string(Box::kMaxValue);
    }
    return {};
  }
  if (value.is_number_integer()) return "holds " + value.dump() + ", below 0";
  if (value.is_number_float()) return "holds " + value.dump() + ", not a whole number";
  return std::string("holds a ") + value.type_name() + ", not a whole number";
}

std::string serialise(const std::map<std::string, std::int64_t, std::less<>>& values) {
  std::string text = "{";
  for (const auto& [key, value] : values) {
    if (text.size() > 1) text += ',';
    text += json(key).dump(-1, ' ', false, json::error_handler_t::replace);
    text += ':';
    text += std::to_string(value);
  }
  text += "}\n";
  return text;
}

}  // namespace

Box::Box(const std::filesystem::path& dir, std::string name) : name_(std::move(name)) {
  if (isPlainName(name_)) {
    file_ = dir / (name_ + ".json");
  } else {
    diag("box name \"" + name_ + "\" is not a plain file name; it will not be kept");
  }
}

void Box::load() {
  if (file_.empty()) return;
  const std::filesystem::path tmp = tmpPathOf(file_);
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
    diag("cannot remove leftover " + tmp.string() + ": " + osError(errno));
  }

  std::string text;
  if (const int err = readWholeFile(file_, text); err != 0) {
    // A missing file (or data folder) is a first launch, not a fault.
    if (err != ENOENT && err != ENOTDIR) {
      diag("box file " + file_.string() + " unreadable (" + osError(err) + "); read as unset");
    }
    return;
  }
  const std::string where = "box file " + file_.string();
  if (text.find_first_not_of(" \t\r\n") == text.npos) {
    diag(where + " is empty; read as unset");
    return;
  }
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    if (e.byte > text.size()) {
      diag(where + " is truncated; read as unset");
    } else {
      diag(where + " is not valid JSON (byte " + std::to_string(e.byte) + "); read as unset");
    }
    return;
  }
  if (!doc.is_object()) {
    diag(where + " holds a " + doc.type_name() + ", not an object; read as unset");
    return;
  }
  for (const auto& [key, value] : doc.items()) {
    if (const std::string fault = valueFault(value); !fault.empty()) {
      diag(where + ": key \"" + key + "\" " + fault + "; read as unset");
      continue;
    }
    values_[key] = value.get<std::int64_t>();
  }
}

std::optional<std::int64_t> Box::get(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void Box::set(std::string_view key, std::int64_t value) {
  if (value < kMinValue || value > kMaxValue) {
    diag("box " + name_ + ": value " + std::to_string(value) + " for key \"" + std::string(key) +
         "\" refused, outside 0.." + std::to_string(kMaxValue));
    return;
  }
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

bool Box::save() {
  if (file_.empty()) {
    diag("box \"" + name_ + "\" not saved: its name is not a plain file name");
    return false;
  }
  const std::filesystem::path tmp = tmpPathOf(file_);
  const auto fail = [&](const char* step, int err) {
    diag("box file " + file_.string() + " not saved (" + step + "): " + osError(err));
    return false;
  };

  const int fd = openRetrying(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("creating the temporary file", errno);
  const auto abandon = [&](const char* step, int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(step, err);
  };
  if (const int err = writeAll(fd, serialise(values_)); err != 0) return abandon("writing", err);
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
  if (ec) diag("cannot create data folder " + dir_.string() + ": " + ec.message());
}

Box& BoxStore::open(std::string_view name) {
  if (const auto it = boxes_.find(name); it != boxes_.end()) return *it->second;
  // Box's constructor is private to the store, so make_unique cannot reach it.
  std::unique_ptr<Box> box(new Box(dir_, std::string(name)));
  box->load();
  return *boxes_.emplace(std::string(name), std::move(box)).first->second;
}

}  // namespace rt
