#include "vesk/support/open_inputs.h"

#include "vesk/support/errors.h"

#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vesk {
namespace {

/// One held file: the number of holds on it, since the same file may be read as the program and as its symbols,
/// and what the first hold does with it.
struct hold_count {
  unsigned holds = 0;
  hold_purpose purpose = hold_purpose::reading;
};

/// Never destroyed: records that the run's end destroys may still give up their holds then.
std::map<held_file, hold_count> &holds() {
  static auto *held = new std::map<held_file, hold_count>;
  return *held;
}

std::optional<held_file> held_file_at(int directory, const char *path, int flags) {
  struct statx status{};
  if (::statx(directory, path, flags, STATX_TYPE | STATX_INO | STATX_BTIME, &status) != 0) return std::nullopt;
  if ((status.stx_mask & STATX_TYPE) == 0 || !S_ISREG(status.stx_mode)) return std::nullopt;
  held_file file{.identity = {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino}};
  if ((status.stx_mask & STATX_BTIME) != 0)
    file.born = int64_t(status.stx_btime.tv_sec) * 1'000'000'000 + status.stx_btime.tv_nsec;
  return file;
}

/// The hold on `file`: one on the same inode made when the file was, or at a time not known.
hold_count *hold_of(const held_file &file) {
  for (auto held = holds().lower_bound({file.identity, std::nullopt});
       held != holds().end() && held->first.identity == file.identity; ++held)
    if (!held->first.born || !file.born || held->first.born == file.born) return &held->second;
  return nullptr;
}

unheld_inputs *&installed_unheld_inputs() {
  static unheld_inputs *inputs = nullptr;
  return inputs;
}

} // namespace

void install_unheld_inputs(unheld_inputs *inputs) { installed_unheld_inputs() = inputs; }

std::optional<held_file> held_file_of(const std::string &path) { return held_file_at(AT_FDCWD, path.c_str(), 0); }

std::optional<held_file> held_file_of_descriptor(int descriptor) { return held_file_at(descriptor, "", AT_EMPTY_PATH); }

held_input::held_input(std::optional<held_file> file, hold_purpose purpose) : file_(file) {
  if (file_) hold_input(*file_, purpose);
}

held_input &held_input::operator=(held_input &&other) noexcept {
  if (this != &other) {
    if (file_) release_input(*file_);
    file_ = std::exchange(other.file_, std::nullopt);
  }
  return *this;
}

held_input::~held_input() {
  if (file_) release_input(*file_);
}

void hold_input(const held_file &file, hold_purpose purpose) {
  hold_count &held = holds()[file];
  if (held.holds++ == 0) held.purpose = purpose;
}

void release_input(const held_file &file) {
  auto held = holds().find(file);
  if (held == holds().end()) return;
  if (--held->second.holds == 0) holds().erase(held);
}

bool is_open_input(const std::string &name) {
  const std::optional<held_file> file = held_file_of(name);
  if (!file) return false;
  if (hold_of(*file) != nullptr) return true;
  unheld_inputs *unheld = installed_unheld_inputs();
  return unheld != nullptr && unheld->contains(file->identity);
}

void refuse_to_overwrite_input(const std::string &name) {
  if (!is_open_input(name)) return;
  const std::optional<held_file> file = held_file_of(name);
  if (const hold_count *held = file ? hold_of(*file) : nullptr;
      held != nullptr && held->purpose == hold_purpose::logging)
    error("Refusing to write over \"%s\", which the debugger is logging to.", name);
  error("Refusing to write over \"%s\", which the debugger is reading.", name);
}

} // namespace vesk
