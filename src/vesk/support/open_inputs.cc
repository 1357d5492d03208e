#include "vesk/support/open_inputs.h"

#include "vesk/support/errors.h"

#include <map>

namespace vesk {
namespace {

/// One held file: the number of holds on it, since the same file may be read as the program and as its symbols,
/// and what the first hold does with it.
struct hold_count {
  unsigned holds = 0;
  hold_purpose purpose = hold_purpose::reading;
};

/// Never destroyed: records that the run's end destroys may still give up their holds then.
std::map<file_identity, hold_count> &holds() {
  static auto *held = new std::map<file_identity, hold_count>;
  return *held;
}

unheld_inputs *&installed_unheld_inputs() {
  static unheld_inputs *inputs = nullptr;
  return inputs;
}

} // namespace

void install_unheld_inputs(unheld_inputs *inputs) { installed_unheld_inputs() = inputs; }

held_input::held_input(std::optional<file_identity> identity, hold_purpose purpose) : identity_(identity) {
  if (identity_) hold_input(*identity_, purpose);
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

void hold_input(const file_identity &identity, hold_purpose purpose) {
  hold_count &held = holds()[identity];
  if (held.holds++ == 0) held.purpose = purpose;
}

void release_input(const file_identity &identity) {
  auto held = holds().find(identity);
  if (held == holds().end()) return;
  if (--held->second.holds == 0) holds().erase(held);
}

bool is_open_input(const std::string &name) {
  const std::optional<file_identity> identity = identity_of(name);
  if (!identity) return false;
  if (holds().contains(*identity)) return true;
  unheld_inputs *unheld = installed_unheld_inputs();
  return unheld != nullptr && unheld->contains(*identity);
}

void refuse_to_overwrite_input(const std::string &name) {
  if (!is_open_input(name)) return;
  const auto held = holds().find(*identity_of(name));
  if (held != holds().end() && held->second.purpose == hold_purpose::logging)
    error("Refusing to write over \"%s\", which the debugger is logging to.", name);
  error("Refusing to write over \"%s\", which the debugger is reading.", name);
}

} // namespace vesk
