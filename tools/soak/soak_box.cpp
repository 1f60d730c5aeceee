// The box store under attack, for the soak scripts beside it (not run in CI).
//   soak_box save DIR VALUE        open the box "soak" in DIR, set VALUE, save; exit 0 when the
//                                  save says it succeeded, 1 when it says it failed
//   soak_box read DIR              print what a fresh open finds: "<value>", "missing", "bad"
//                                  or "unreadable"
//   soak_box kill-during-save DIR ROUNDS
//                                  ROUNDS times: a writer saves rising values without pause and
//                                  is killed at a random moment; the box must then hold the
//                                  last value saved or the one being saved, never anything else
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <random>
#include <string>
#include <thread>

#include "runtime/box_store.h"
#include "runtime/diag.h"

namespace {

constexpr const char* kBox = "soak";

int save(const std::string& dir, long long value) {
  // NOTE: a marker the fault injector finds in a trace: every call after it belongs to the box.
  (void)::access("/kestrand-soak-marker", F_OK);
  rt::BoxStore store(dir);
  rt::Box& box = store.open(kBox);
  box.set(value);
  return box.save() ? 0 : 1;
}

int read(const std::string& dir) {
  rt::BoxStore store(dir);
  const rt::Box& box = store.open(kBox);
  switch (box.found()) {
    case rt::Box::Found::Value:
      std::cout << *box.get() << '\n';
      break;
    case rt::Box::Found::Missing:
      std::cout << "missing\n";
      break;
    case rt::Box::Found::Bad:
      std::cout << "bad\n";
      break;
    case rt::Box::Found::Unreadable:
      std::cout << "unreadable\n";
      break;
  }
  return 0;
}

// What the killed writer had got to, in memory shared across fork().
struct Progress {
  std::atomic<bool> ready{false};
  std::atomic<std::int64_t> saving{0};
  std::atomic<std::int64_t> saved{0};
};

[[noreturn]] void writeForever(const std::string& dir, Progress& progress) {
  rt::BoxStore store(dir);
  rt::Box& box = store.open(kBox);
  std::int64_t value = box.get().value_or(0);
  progress.ready.store(true);
  for (;;) {
    ++value;
    progress.saving.store(value);
    box.set(value);
    if (box.save()) progress.saved.store(value);
  }
}

int killDuringSave(const std::string& dir, long rounds) {
  void* shared =
      ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return 2;
  auto* progress = new (shared) Progress;
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
  long midSave = 0, faults = 0;
  std::int64_t onDisk = 0;
  const auto started = std::chrono::steady_clock::now();
  for (long round = 0; round < rounds; ++round) {
    progress->ready.store(false);
    progress->saving.store(onDisk);
    progress->saved.store(onDisk);
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) writeForever(dir, *progress);
    while (!progress->ready.load()) std::this_thread::sleep_for(std::chrono::microseconds(20));
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    rt::BoxStore fresh(dir);
    const rt::Box& box = fresh.open(kBox);
    const std::int64_t saving = progress->saving.load(), saved = progress->saved.load();
    const std::optional<std::int64_t> value = box.get();
    // Before the first save has finished there may be no box yet; after it, always one.
    const bool held = value ? *value == saved || *value == saving
                            : onDisk == 0 && saved == 0 && box.found() == rt::Box::Found::Missing;
    if (!held) {
      ++faults;
      std::cerr << "round " << round << ": read "
                << (value ? std::to_string(*value) : std::string("nothing")) << ", saved " << saved
                << ", saving " << saving << '\n';
    }
    if (saving != saved) ++midSave;
    if (value) onDisk = *value;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "kill-during-save: " << rounds << " kills (" << midSave
            << " in the middle of a save), " << onDisk << " saves completed, " << faults
            << " boxes lost or corrupted, " << seconds << " s, seed " << seed << '\n';
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  rt::setDiagPrefix("kestrand: ");
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "save" && argc == 4) return save(argv[2], std::atoll(argv[3]));
  if (command == "read" && argc == 3) return read(argv[2]);
  if (command == "kill-during-save" && argc == 4)
    return killDuringSave(argv[2], std::atol(argv[3]));
  std::cerr << "usage: soak_box save DIR VALUE | read DIR | kill-during-save DIR ROUNDS\n";
  return 2;
}
