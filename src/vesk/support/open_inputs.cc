#include "vesk/support/open_inputs.h"

#include "vesk/support/errors.h"

#include <map>

namespace vesk {
namespace {

/// Each input with the number of holds on it: the same file may be read as the program and as its symbols.
std::map<file_identity, unsigned> &holds() {
  static std::map<file_identity, unsigned> held;
  return held;
}

} // namespace

held_input::held_input(std::optional<file_identity> identity) : identity_(identity) {
  if (identity_) hold_input(*identity_);
}

held_input &held_input::operator=(held_input &&other) noexcept {
  if (this != &other) {
    if (identity_) release_input(*identity_);
    identity_ = std::exchange(other.identity_, std::nullopt);
  }
  return *this;
}

held_input::~held_input() {
  if (identity_) release_input(*identity_);
}

void hold_input(const file_identity &identity) { ++holds()[identity]; }

void release_input(const file_identity &identity) {
  auto held = holds().find(identity);
  if (held == holds().end()) return;
  if (--held->second == 0) holds().erase(held);
}

bool is_open_input(const std::string &name) {
  const std::optional<file_identity> identity = identity_of(name);
  return identity && holds().contains(*identity);
}

void refuse_to_overwrite_input(const std::string &name) {
  if (is_open_input(name)) error("Refusing to write over \"%s\", which the debugger is reading.", name);
}

} // namespace vesk
