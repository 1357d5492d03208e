// The target stack and memory transfer through it. At the bottom lies the dummy layer, which has nothing: no memory,
// no registers, no execution, so that every transfer fails until a layer that has them is pushed.

#include "vesk/target/target.h"

#include "libquarn/format.h"
#include "vesk/support/errors.h"

#include <algorithm>
#include <vector>

namespace vesk {
namespace {

class dummy_target final : public target_ops {
public:
  std::string_view shortname() const override { return "None"; }
  std::string_view longname() const override { return "None"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return dummy_stratum; }
};

struct target_stack {
  dummy_target dummy;
  /// From the top down; the dummy layer is always last.
  std::vector<target_ops *> layers{&dummy};
};

target_stack &stack() {
  static target_stack s;
  return s;
}

[[noreturn]] void tcomplain(const target_ops &layer) {
  error("You can't do that when your target is `%s'", layer.shortname());
}

/// Chains each layer to the one beneath it.
void relink() {
  auto &layers = stack().layers;
  for (size_t i = 0; i < layers.size(); ++i) layers[i]->beneath = i + 1 < layers.size() ? layers[i + 1] : nullptr;
}

} // namespace

void target_ops::open(const char *, int) { tcomplain(*this); }
void target_ops::detach(const char *args, int from_tty) {
  if (beneath) beneath->detach(args, from_tty);
}
void target_ops::disconnect(const char *, int) { tcomplain(*this); }
void target_ops::load(const char *args, int from_tty) {
  // The refusal names the target the user sees: the top of the stack.
  if (!beneath) tcomplain(current_target());
  beneath->load(args, from_tty);
}
void target_ops::resume(ptid_t ptid, bool step, int signal) {
  if (!beneath) error("You can't do that without a process to debug.");
  beneath->resume(ptid, step, signal);
}
ptid_t target_ops::wait(ptid_t ptid, target_waitstatus &status, int options) {
  if (!beneath) error("You can't do that without a process to debug.");
  return beneath->wait(ptid, status, options);
}
void target_ops::fetch_registers(regcache &cache, int regno) {
  if (beneath) beneath->fetch_registers(cache, regno);
}
void target_ops::store_registers(regcache &cache, int regno) {
  if (!beneath) error("You can't do that without a process to debug.");
  beneath->store_registers(cache, regno);
}
int target_ops::insert_breakpoint(veskarch &arch, bp_target_info &info) {
  if (!beneath) tcomplain(*this);
  return beneath->insert_breakpoint(arch, info);
}
int target_ops::remove_breakpoint(veskarch &arch, bp_target_info &info) {
  if (!beneath) tcomplain(*this);
  return beneath->remove_breakpoint(arch, info);
}
void target_ops::kill() {
  if (!beneath) error("You can't do that without a process to debug.");
  beneath->kill();
}
std::string target_ops::pid_to_str(ptid_t ptid) {
  if (beneath) return beneath->pid_to_str(ptid);
  return ::format("process %d", ptid.pid);
}
void target_ops::async(bool enable) {
  if (beneath) beneath->async(enable);
}
void target_ops::log_command(std::string_view command) {
  if (beneath) beneath->log_command(command);
}
int64_t target_ops::xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                                 ULONGEST offset, ULONGEST length) {
  if (!beneath) return TARGET_XFER_E_IO;
  return beneath->xfer_partial(object, annex, readbuf, writebuf, offset, length);
}

target_ops &current_target() { return *stack().layers.front(); }

void push_target(target_ops &layer) {
  auto &layers = stack().layers;
  // A layer of the same stratum is replaced; the others stay in order of stratum.
  std::erase_if(layers, [&](target_ops *t) { return t != &stack().dummy && t->stratum() == layer.stratum(); });
  auto place = std::ranges::find_if(layers, [&](target_ops *t) { return t->stratum() < layer.stratum(); });
  layers.insert(place, &layer);
  relink();
}

bool unpush_target(target_ops &layer) {
  if (&layer == &stack().dummy) return false;
  const bool found = std::erase(stack().layers, &layer) != 0;
  layer.beneath = nullptr;
  relink();
  if (found) layer.close();
  return found;
}

namespace {

/// Moves LENGTH bytes at ADDRESS into READ or out of WRITE through the target stack, in as many pieces as the
/// targets take; the count that moved before a target took none.
size_t transfer_memory(CORE_ADDR address, uint8_t *read, const uint8_t *write, size_t length) {
  size_t done = 0;
  while (done < length) {
    const int64_t moved =
        current_target().xfer_partial(TARGET_OBJECT_MEMORY, nullptr, read != nullptr ? read + done : nullptr,
                                      write != nullptr ? write + done : nullptr, address + done, length - done);
    if (moved <= 0) break;
    done += size_t(moved);
  }
  return done;
}

} // namespace

bool target_read_memory(CORE_ADDR address, uint8_t *buffer, size_t length) {
  return transfer_memory(address, buffer, nullptr, length) == length;
}

bool target_write_memory(CORE_ADDR address, const uint8_t *buffer, size_t length) {
  return transfer_memory(address, nullptr, buffer, length) == length;
}

void read_memory(CORE_ADDR address, uint8_t *buffer, size_t length) {
  const size_t done = transfer_memory(address, buffer, nullptr, length);
  if (done < length) throw_error(MEMORY_ERROR, "Cannot access memory at address 0x%lx", address + done);
}

} // namespace vesk
