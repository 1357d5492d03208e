// The stack of calls the debugger made into the program, and the unwinder that recognises their frames.
#include "vesk/frames/dummy_frame.h"

#include "libquarn/format.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/type.h"

#include <forward_list>

namespace vesk {

namespace {

// Keeps one entry for each call the debugger has in progress in the program and lets the frame
// chain step from such a call back to its caller. A push adds the entry, the sniffer matches a
// frame against the entries by id, and the registers of the caller are then read from the state
// saved in the matching entry, not from the program's stack. An entry leaves by a pop, which
// restores that state, or by a discard or a new inferior, which free it unrestored. Run control
// must install its services before an entry is matched or popped.
struct dummy_frame {
  frame_id id;
  infcall_suspend_state_up caller_state;
};

struct dummy_frame_module {
  /// Newest first.
  std::forward_list<dummy_frame> stack;
  const dummy_frame_services *services = nullptr;
};

dummy_frame_module &dummies() {
  static dummy_frame_module module;
  return module;
}

const dummy_frame_services &services() {
  if (dummies().services == nullptr) internal_error(__FILE__, __LINE__, "%s", "dummy frame services installed");
  return *dummies().services;
}

class dummy_frame_cache final : public frame_cache {
public:
  // The id is copied but the registers are borrowed from the entry's saved state, so this cache is
  // usable only while that state exists.
  dummy_frame_cache(const frame_id &id, regcache *registers) : this_id(id), prev_regcache(registers) {}
  frame_id this_id;
  regcache *prev_regcache;
};

class dummy_frame_unwinder final : public frame_unwind {
public:
  constexpr dummy_frame_unwinder() : frame_unwind(DUMMY_FRAME) {}

  bool sniffer(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    // With no call in progress, the architecture is not asked for an id at all.
    if (dummies().stack.empty()) return false;
    veskarch *arch = get_frame_arch(this_frame);
    if (!veskarch_dummy_id_p(arch)) return false;
    const frame_id this_id = veskarch_dummy_id(arch, this_frame);
    for (dummy_frame &dummy : dummies().stack) {
      if (!frame_id_eq(dummy.id, this_id)) continue;
      // The slot is filled only on a match: frame_cleanup_after_sniffer raises an internal error
      // if a refusing sniffer leaves a cache behind.
      this_cache = std::make_unique<dummy_frame_cache>(
          dummy.id, services().get_infcall_suspend_state_regcache(*dummy.caller_state));
      return true;
    }
    return false;
  }
  void this_id(frame_info *, frame_cache_slot &this_cache, frame_id &id) const override {
    if (!this_cache) internal_error(__FILE__, __LINE__, "%s", "this_prologue_cache != NULL");
    id = static_cast<dummy_frame_cache &>(*this_cache).this_id;
  }
  value_ref_ptr prev_register(frame_info *this_frame, frame_cache_slot &this_cache, int regnum) const override {
    auto &cache = static_cast<dummy_frame_cache &>(*this_cache);
    veskarch *arch = get_frame_arch(this_frame);
    value_ref_ptr v = allocate_value(register_type(arch, regnum));
    regcache_cooked_read(*cache.prev_regcache, regnum, value_contents_raw(*v).data());
    return v;
  }
};

const dummy_frame_unwinder dummy_unwinder;

void print_dummy_frames(ui_file &file) {
  for (const dummy_frame &dummy : dummies().stack) {
    file.puts(format("%s:", hex_string(LONGEST(reinterpret_cast<uintptr_t>(&dummy)))));
    file.puts(" id=");
    fprint_frame_id(file, dummy.id);
    file.puts("\n");
  }
}

void maintenance_print_dummy_frames(const char *args, int /*from_tty*/) {
  if (args == nullptr || *args == '\0') {
    print_dummy_frames(*vesk_stdout());
    return;
  }
  std::unique_ptr<ui_file> file = vesk_fopen(args, "w");
  if (!file) perror_with_name("maintenance print dummy-frames");
  print_dummy_frames(*file);
}

} // namespace

const frame_unwind &dummy_frame_unwind() { return dummy_unwinder; }

void install_dummy_frame_services(const dummy_frame_services *installed) { dummies().services = installed; }

bool dummy_frames_p() { return !dummies().stack.empty(); }

void dummy_frame_push(infcall_suspend_state_up caller_state, const frame_id &dummy_id) {
  // Adding at the front makes the newest entry win in each search if two ids are equal.
  dummies().stack.push_front(dummy_frame{dummy_id, std::move(caller_state)});
}

void dummy_frame_pop(const frame_id &dummy_id) {
  auto &stack = dummies().stack;
  auto before = stack.before_begin();
  auto at = stack.begin();
  // A singly linked list can erase only after a known node, so `before` trails `at` by one. With
  // entries C, B, A and B to pop, the loop stops with `before` at C and `at` at B.
  for (; at != stack.end() && !frame_id_eq(at->id, dummy_id); before = at++) {
  }
  if (at == stack.end()) internal_error(__FILE__, __LINE__, "%s", "dummy != NULL");
  // Copied because the entry is erased before the breakpoint is looked up by this id.
  const frame_id id = at->id;
  // Restoring also frees the state, so ownership is given up here; otherwise erasing the entry
  // would free it first.
  infcall_suspend_state *state = at->caller_state.release();
  stack.erase_after(before);
  services().restore_infcall_suspend_state(state);
  services().pop_dummy_frame_breakpoint(id);
  // Cached frames may still point to the registers of the freed state and describe the stack as it
  // was during the call.
  reinit_frame_cache();
}

void dummy_frame_discard(const frame_id &dummy_id) {
  auto &stack = dummies().stack;
  for (auto before = stack.before_begin(), at = stack.begin(); at != stack.end(); before = at++)
    if (frame_id_eq(at->id, dummy_id)) {
      // Erasing the entry runs the deleter, which frees the state and leaves the registers alone.
      stack.erase_after(before);
      return;
    }
}

void infcall_suspend_state_deleter::operator()(infcall_suspend_state *state) const {
  if (state != nullptr && dummies().services != nullptr) dummies().services->discard_infcall_suspend_state(state);
}

void _initialize_dummy_frame() {
  add_cmd("dummy-frames", class_maintenance, maintenance_print_dummy_frames,
          "Print the contents of the internal dummy-frame stack.", tables().maintenanceprintlist);
  // Saved states belong to the previous inferior, so they are dropped without being written into
  // the new one.
  observers().inferior_created.attach([](target_ops *, int) { dummies().stack.clear(); });
}

} // namespace vesk
