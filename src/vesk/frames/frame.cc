// The frame cache: the sentinel below frame 0, the chain of callers built one at a time with the checks that keep
// it sound, the properties each frame caches for its caller, selection, and the flush.
#include "vesk/frames/frame.h"

#include "libquarn/format.h"
#include "libquarn/hash_functions.h"
#include "orx/core/architecture.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/dummy_frame.h"
#include "vesk/frames/frame_base.h"
#include "vesk/frames/frame_debug.h"
#include "vesk/frames/frame_services.h"
#include "vesk/frames/frame_unwind.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/languages/language.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"

#include <climits>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vesk {

namespace {

struct frame_module {
  /// Every frame of the cache, sentinels included; a deque never moves what it holds.
  std::deque<frame_info> frames;
  /// The frames with ids, by the hash of their ids; equal ids are found by comparing within a bucket.
  std::unordered_multimap<hashval_t, frame_info *> stash;
  frame_info *current_frame = nullptr;
  frame_info *selected_frame = nullptr;
  /// The frames made for a stack address and pc that the user named, one for each: they are on no chain from the
  /// current frame, yet their registers are read through their ids, selected or not.
  std::vector<frame_info *> user_frames;
  const frame_stack_services *services = nullptr;
};

frame_module &state() {
  static frame_module module;
  return module;
}

/// With no run control: no thread, and the register cache the architecture floor keeps for the selected one.
class default_stack_services final : public frame_stack_services {
public:
  regcache *current_regcache() const override { return &get_current_regcache(); }
};
const default_stack_services default_services;

/// The sentinel's cache: the registers it reads.
class sentinel_cache final : public frame_cache {
public:
  explicit sentinel_cache(regcache *cache) : registers(cache) {}
  regcache *registers;
};

class sentinel_frame_unwinder final : public frame_unwind {
public:
  constexpr sentinel_frame_unwinder() : frame_unwind(SENTINEL_FRAME) {}

  void this_id(frame_info *, frame_cache_slot &, frame_id &) const override {
    internal_error(__FILE__, __LINE__, "%s", "sentinel_frame_this_id called");
  }
  value_ref_ptr prev_register(frame_info *this_frame, frame_cache_slot &this_cache, int regnum) const override {
    auto &cache = static_cast<sentinel_cache &>(*this_cache);
    value_ref_ptr v = regcache_cooked_read_value(*cache.registers, regnum);
    v->frame_id_of_register = get_frame_id(this_frame);
    return v;
  }
  bool sniffer(frame_info *, frame_cache_slot &) const override { return false; }
  veskarch *prev_arch(frame_info *, frame_cache_slot &this_cache) const override {
    return static_cast<sentinel_cache &>(*this_cache).registers->descr.arch;
  }
};

const sentinel_frame_unwinder sentinel_frame_unwind;

frame_info &new_frame() { return state().frames.emplace_back(); }

std::string_view arch_name(const veskarch *arch) {
  return arch != nullptr && arch->arch_info != nullptr ? arch->arch_info->printable_name : std::string_view("(null)");
}

hashval_t frame_addr_hash(const frame_id &id) {
  if (id.stack_status == FID_STACK_INVALID && !id.code_addr_p && !id.special_addr_p)
    internal_error(__FILE__, __LINE__, "%s",
                   "f_id.stack_status != FID_STACK_INVALID || f_id.code_addr_p || f_id.special_addr_p");
  hashval_t hash = 0;
  const auto mix = [&](CORE_ADDR address) {
    const uint64_t wide = address;
    hash = iterative_hash(byte_view(reinterpret_cast<const uint8_t *>(&wide), sizeof wide), hash);
  };
  if (id.stack_status == FID_STACK_VALID) mix(id.stack_addr);
  if (id.code_addr_p) mix(id.code_addr);
  if (id.special_addr_p) mix(id.special_addr);
  return hash;
}

frame_info *frame_stash_find(const frame_id &id) {
  auto [first, last] = state().stash.equal_range(frame_addr_hash(id));
  for (auto at = first; at != last; ++at)
    if (frame_id_eq(at->second->this_id.value, id)) return at->second;
  return nullptr;
}

/// False when a frame with an equal id is there already.
bool frame_stash_add(frame_info *frame) {
  if (frame->level < 0) internal_error(__FILE__, __LINE__, "%s", "frame->level >= 0");
  if (frame_stash_find(frame->this_id.value) != nullptr) return false;
  state().stash.emplace(frame_addr_hash(frame->this_id.value), frame);
  return true;
}

void log_frame(std::string_view before, frame_info *frame, std::string_view after) {
  frame_log(before);
  fprint_frame(frame_log_file(), frame);
  frame_log(after);
}

void compute_frame_id(frame_info *fi) {
  vesk_assert(!fi->this_id.p);
  if (frame_debug()) frame_log(format("{ compute_frame_id (fi=%d) ", fi->level));
  if (fi->unwind == nullptr) frame_unwind_find_by_frame(fi, fi->prologue_cache);
  fi->this_id.value = outer_frame_id;
  fi->unwind->this_id(fi, fi->prologue_cache, fi->this_id.value);
  if (!frame_id_p(fi->this_id.value)) internal_error(__FILE__, __LINE__, "%s", "frame_id_p (fi->this_id.value)");
  fi->this_id.p = true;
  if (frame_debug()) {
    frame_log("-> ");
    fprint_frame_id(frame_log_file(), fi->this_id.value);
    frame_log(" }\n");
  }
}

frame_info *get_prev_frame_raw(frame_info *this_frame) {
  frame_info &prev = new_frame();
  prev.level = this_frame->level + 1;
  prev.pspace = this_frame->pspace;
  prev.aspace = this_frame->aspace;
  this_frame->prev = &prev;
  prev.next = this_frame;
  if (frame_debug()) log_frame("-> ", &prev, " }\n");
  return &prev;
}

frame_info *get_prev_frame_if_no_cycle(frame_info *this_frame) {
  frame_info *prev = get_prev_frame_raw(this_frame);
  try {
    compute_frame_id(prev);
  } catch (...) {
    // A caller whose id cannot be had is not kept in the chain, where it would be a frame without an id; the next
    // walk asks again, and fails the same way, as an error of the command that walks.
    prev->next = nullptr;
    this_frame->prev = nullptr;
    this_frame->prev_p = false;
    throw;
  }
  if (!frame_stash_add(prev)) {
    if (frame_debug()) log_frame("-> ", nullptr, " // this frame has same ID }\n");
    this_frame->stop_reason = UNWIND_SAME_ID;
    prev->next = nullptr;
    this_frame->prev = nullptr;
    return nullptr;
  }
  return prev;
}

bool inside_main_func(frame_info *this_frame) {
  objfile *main_file = current_program_space()->symfile_object_file;
  if (main_file == nullptr) return false;
  const bound_minimal_symbol msymbol = lookup_minimal_symbol(main_name(), nullptr, main_file);
  if (!msymbol) return false;
  const CORE_ADDR maddr =
      veskarch_convert_from_func_ptr_addr(get_frame_arch(this_frame), msymbol.address(), &current_target());
  return maddr == get_frame_func(this_frame);
}

bool inside_entry_func(frame_info *this_frame) {
  const std::optional<CORE_ADDR> entry = entry_point_address_query();
  return entry && *entry == get_frame_func(this_frame);
}

/// Whether register `regnum` lives in the same place for `this_frame` and for its next frame.
bool same_pc_save_slot(frame_info *this_frame, int regnum) {
  const frame_register_location here = frame_register_unwind_location(this_frame, regnum);
  const frame_register_location there = frame_register_unwind_location(get_next_frame(this_frame), regnum);
  if (here.optimized || there.optimized || here.lval != there.lval) return false;
  if (here.lval == lval_memory) return here.addr == there.addr;
  if (here.lval == lval_register) return here.realnum == there.realnum;
  return false;
}

} // namespace

const frame_stack_services &stack_services() {
  return state().services != nullptr ? *state().services : default_services;
}
void install_stack_services(const frame_stack_services *services) { state().services = services; }

frame_display_hooks &frame_display() {
  static frame_display_hooks hooks;
  return hooks;
}

frame_id get_frame_id(frame_info *fi) {
  if (fi == nullptr) return null_frame_id;
  if (!fi->this_id.p) internal_error(__FILE__, __LINE__, "%s", "fi->this_id.p");
  return fi->this_id.value;
}

CORE_ADDR get_frame_base(frame_info *fi) { return get_frame_id(fi).stack_addr; }

frame_id get_stack_frame_id(frame_info *next_frame) { return get_frame_id(skip_artificial_frames(next_frame)); }

frame_info *skip_artificial_frames(frame_info *frame) {
  while (frame != nullptr && (get_frame_type(frame) == INLINE_FRAME || get_frame_type(frame) == TAILCALL_FRAME))
    frame = get_prev_frame(frame);
  return frame;
}

frame_id frame_unwind_caller_id(frame_info *next_frame) {
  next_frame = skip_artificial_frames(next_frame);
  if (next_frame == nullptr) return null_frame_id;
  frame_info *this_frame = get_prev_frame_1(next_frame);
  if (this_frame == nullptr) return null_frame_id;
  return get_frame_id(skip_artificial_frames(this_frame));
}

CORE_ADDR frame_unwind_caller_pc(frame_info *this_frame) { return frame_unwind_pc(skip_artificial_frames(this_frame)); }

veskarch *frame_unwind_caller_arch(frame_info *next_frame) {
  return frame_unwind_arch(skip_artificial_frames(next_frame));
}

frame_info *create_sentinel_frame(program_space *pspace, regcache *cache) {
  frame_info &frame = new_frame();
  frame.level = -1;
  frame.pspace = pspace;
  frame.aspace = cache->aspace;
  frame.prologue_cache = std::make_unique<sentinel_cache>(cache);
  frame.unwind = &sentinel_frame_unwind;
  frame.next = &frame;
  frame.this_id.p = true;
  frame.this_id.value = null_frame_id;
  if (frame_debug()) log_frame("{ create_sentinel_frame (...) -> ", &frame, " }\n");
  return &frame;
}

static void require_stack() {
  if (!target_has_registers()) error("No registers.");
  if (!target_has_stack()) error("No stack.");
  if (!target_has_memory()) error("No memory.");
  const frame_stack_services &services = stack_services();
  if (!services.trace_frame_selected()) {
    switch (services.thread_state()) {
    case selected_thread_state::none: error("No selected thread.");
    case selected_thread_state::exited: error("Invalid selected thread.");
    case selected_thread_state::executing: error("Target is executing.");
    case selected_thread_state::stopped: break;
    }
  }
}

frame_info *get_current_frame() {
  require_stack();
  frame_module &module = state();
  if (module.current_frame != nullptr) return module.current_frame;
  regcache *registers = stack_services().current_regcache();
  if (registers == nullptr) error("No registers.");
  frame_info *sentinel = create_sentinel_frame(current_program_space(), registers);
  frame_info *frame0 = nullptr;
  // A frame 0 that cannot be made is an error of its own: the sentinel has no identity to stand in for it, and a lost
  // connection takes the registers and the sentinel with it.
  frame0 = get_prev_frame(sentinel);
  module.current_frame = frame0 != nullptr ? frame0 : sentinel;
  return module.current_frame;
}

bool has_stack_frames() {
  if (!target_has_registers() || !target_has_stack() || !target_has_memory()) return false;
  const frame_stack_services &services = stack_services();
  return services.trace_frame_selected() || services.thread_state() == selected_thread_state::stopped;
}

frame_info *create_new_frame(CORE_ADDR addr, CORE_ADDR pc) {
  if (frame_debug())
    frame_log(format("{ create_new_frame (addr=%s, pc=%s) ", hex_string(LONGEST(addr)), hex_string(LONGEST(pc))));
  regcache *registers = stack_services().current_regcache();
  if (registers == nullptr) error("No registers.");
  // A frame named again is the one made for it before, with the callers already found for it.
  const frame_id id = frame_id_build(addr, pc);
  for (frame_info *made : state().user_frames) {
    if (!frame_id_eq(made->this_id.value, id)) continue;
    if (frame_debug()) log_frame("-> ", made, " }\n");
    return made;
  }
  frame_info *sentinel = create_sentinel_frame(current_program_space(), registers);
  sentinel->prev_pc.status = CC_VALUE;
  sentinel->prev_pc.value = pc;
  frame_info &fi = new_frame();
  fi.next = sentinel;
  fi.pspace = sentinel->pspace;
  fi.aspace = sentinel->aspace;
  frame_unwind_find_by_frame(&fi, fi.prologue_cache);
  fi.this_id.p = true;
  fi.this_id.value = id;
  state().user_frames.push_back(&fi);
  if (frame_debug()) log_frame("-> ", &fi, " }\n");
  return &fi;
}

frame_info *get_next_frame(frame_info *this_frame) { return this_frame->level > 0 ? this_frame->next : nullptr; }

static void log_refusal(frame_info *frame, const char *reason) {
  if (!frame_debug()) return;
  frame_log("{ get_prev_frame (this_frame=");
  frame_log(frame != nullptr ? format("%d", frame->level) : std::string("<NULL>"));
  frame_log(format(") -> // %s}\n", reason));
}

frame_info *get_prev_frame(frame_info *this_frame) {
  if (this_frame == nullptr) internal_error(__FILE__, __LINE__, "%s", "this_frame != NULL");
  const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(this_frame);
  const frame_settings &settings = frame_policy();
  if (this_frame->level >= 0 && get_frame_type(this_frame) == NORMAL_FRAME && !settings.past_main && pc &&
      inside_main_func(this_frame)) {
    log_refusal(this_frame, "inside main func");
    return nullptr;
  }
  if (unsigned(this_frame->level + 2) > settings.limit) {
    log_refusal(this_frame, "backtrace limit exceeded");
    return nullptr;
  }
  if (this_frame->level >= 0 && get_frame_type(this_frame) == NORMAL_FRAME && !settings.past_entry && pc &&
      inside_entry_func(this_frame)) {
    log_refusal(this_frame, "inside entry func");
    return nullptr;
  }
  if (this_frame->level > 0 &&
      (get_frame_type(this_frame) == NORMAL_FRAME || get_frame_type(this_frame) == INLINE_FRAME) &&
      get_frame_type(get_next_frame(this_frame)) == NORMAL_FRAME && pc && *pc == 0) {
    log_refusal(this_frame, "zero PC");
    return nullptr;
  }
  return get_prev_frame_1(this_frame);
}

frame_info *get_prev_frame_1(frame_info *this_frame) {
  if (this_frame == nullptr) internal_error(__FILE__, __LINE__, "%s", "this_frame != NULL");
  veskarch *arch = get_frame_arch(this_frame);
  if (frame_debug()) frame_log(format("{ get_prev_frame_1 (this_frame=%d) ", this_frame->level));
  if (this_frame->prev_p) {
    if (frame_debug()) log_frame("-> ", this_frame->prev, " // cached \n");
    return this_frame->prev;
  }
  if (this_frame->unwind == nullptr) frame_unwind_find_by_frame(this_frame, this_frame->prologue_cache);
  this_frame->prev_p = true;
  this_frame->stop_reason = UNWIND_NO_REASON;

  if (get_frame_type(this_frame) == INLINE_FRAME) return get_prev_frame_if_no_cycle(this_frame);

  this_frame->stop_reason = this_frame->unwind->stop_reason(this_frame, this_frame->prologue_cache);
  if (this_frame->stop_reason != UNWIND_NO_REASON) {
    if (frame_debug())
      log_frame("-> ", nullptr, format(" // %s }\n", unwind_stop_reason_name(this_frame->stop_reason)));
    return nullptr;
  }

  if (get_frame_type(this_frame) == NORMAL_FRAME && this_frame->next->unwind != nullptr &&
      this_frame->next->unwind->type == NORMAL_FRAME &&
      frame_id_inner(get_frame_arch(this_frame->next), get_frame_id(this_frame), get_frame_id(this_frame->next))) {
    const std::optional<CORE_ADDR> addr = get_frame_address_in_block_if_available(this_frame);
    const bound_minimal_symbol morestack = addr ? lookup_minimal_symbol_by_pc(*addr) : bound_minimal_symbol{};
    if (!morestack || morestack.minsym->linkage_name() != "__morestack") {
      if (frame_debug()) frame_log(" // this frame ID is inner }\n");
      this_frame->stop_reason = UNWIND_INNER_ID;
      return nullptr;
    }
  }

  if (this_frame->level > 0 && veskarch_pc_regnum(arch) >= 0 && get_frame_type(this_frame) == NORMAL_FRAME &&
      (get_frame_type(this_frame->next) == NORMAL_FRAME || get_frame_type(this_frame->next) == INLINE_FRAME) &&
      same_pc_save_slot(this_frame, veskarch_pc_regnum(arch))) {
    if (frame_debug()) frame_log(" // no saved PC }\n");
    this_frame->stop_reason = UNWIND_NO_SAVED_PC;
    this_frame->prev = nullptr;
    return nullptr;
  }
  return get_prev_frame_if_no_cycle(this_frame);
}

unwind_stop_reason get_frame_unwind_stop_reason(frame_info *frame) {
  return frame->prev_p ? frame->stop_reason : UNWIND_NO_REASON;
}

int frame_relative_level(frame_info *fi) { return fi == nullptr ? -1 : fi->level; }

frame_type get_frame_type(frame_info *frame) {
  if (frame->unwind == nullptr) frame_unwind_find_by_frame(frame, frame->prologue_cache);
  return frame->unwind->type;
}

bool frame_unwinder_is(frame_info *fi, const frame_unwind *unwinder) {
  if (fi->unwind == nullptr) frame_unwind_find_by_frame(fi, fi->prologue_cache);
  return fi->unwind == unwinder;
}

program_space *get_frame_program_space(frame_info *frame) { return frame->pspace; }
address_space *get_frame_address_space(frame_info *frame) { return frame->aspace; }
program_space *frame_unwind_program_space(frame_info *this_frame) {
  if (this_frame == nullptr) internal_error(__FILE__, __LINE__, "%s", "this_frame");
  return this_frame->pspace;
}

frame_info *frame_find_by_id(const frame_id &id) {
  if (!frame_id_p(id)) return nullptr;
  if (frame_info *frame = frame_stash_find(id)) return frame;
  for (frame_info *frame = get_current_frame(); frame != nullptr;) {
    const frame_id self = get_frame_id(frame);
    if (frame_id_eq(id, self)) return frame;
    frame_info *prev = get_prev_frame(frame);
    if (prev == nullptr) break;
    // Past the id's place on the stack it cannot appear further out.
    if (get_frame_type(frame) == NORMAL_FRAME && !frame_id_inner(get_frame_arch(frame), id, self) &&
        frame_id_inner(get_frame_arch(prev), id, get_frame_id(prev)))
      break;
    frame = prev;
  }
  // A frame made for a stack address and pc that the user named is not on the chain from the current frame: it and
  // the frames unwound from it are found from the frame made.
  for (frame_info *made : state().user_frames)
    for (frame_info *frame = made; frame != nullptr; frame = get_prev_frame(frame))
      if (frame_id_eq(id, get_frame_id(frame))) return frame;
  return nullptr;
}

void frame_prepare_for_sniffer(frame_info *frame, const frame_unwind *unwind) {
  vesk_assert(frame->unwind == nullptr);
  frame->unwind = unwind;
}

void frame_cleanup_after_sniffer(frame_info *frame) {
  if (frame->prologue_cache) internal_error(__FILE__, __LINE__, "%s", "frame->prologue_cache == NULL");
  if (frame->prev_p) internal_error(__FILE__, __LINE__, "%s", "!frame->prev_p");
  if (frame->this_id.p) internal_error(__FILE__, __LINE__, "%s", "!frame->this_id.p");
  frame->prev_func.p = 0;
  frame->prev_func.addr = 0;
  frame->unwind = nullptr;
}

CORE_ADDR frame_unwind_pc(frame_info *this_frame) {
  if (this_frame->prev_pc.status == CC_UNKNOWN) {
    veskarch *prev_arch = frame_unwind_arch(this_frame);
    if (!veskarch_unwind_pc_p(prev_arch)) internal_error(__FILE__, __LINE__, "%s", "No unwind_pc method");
    CORE_ADDR pc = 0;
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { pc = veskarch_unwind_pc(prev_arch, this_frame); })) {
      if (caught->error == NOT_AVAILABLE_ERROR) {
        this_frame->prev_pc.status = CC_UNAVAILABLE;
        if (frame_debug())
          frame_log(format("{ frame_unwind_pc (this_frame=%d) -> <unavailable> }\n", this_frame->level));
      } else if (caught->error == OPTIMIZED_OUT_ERROR) {
        this_frame->prev_pc.status = CC_NOT_SAVED;
        if (frame_debug()) frame_log(format("{ frame_unwind_pc (this_frame=%d) -> <not saved> }\n", this_frame->level));
      } else {
        throw_exception(*caught);
      }
    } else {
      this_frame->prev_pc.value = pc;
      this_frame->prev_pc.status = CC_VALUE;
      if (frame_debug())
        frame_log(format("{ frame_unwind_pc (this_frame=%d) -> %s }\n", this_frame->level, hex_string(LONGEST(pc))));
    }
  }
  switch (this_frame->prev_pc.status) {
  case CC_VALUE: return this_frame->prev_pc.value;
  case CC_UNAVAILABLE: throw_error(NOT_AVAILABLE_ERROR, "PC not available");
  case CC_NOT_SAVED: throw_error(OPTIMIZED_OUT_ERROR, "PC not saved");
  default: internal_error(__FILE__, __LINE__, "unexpected prev_pc status: %d", int(this_frame->prev_pc.status));
  }
}

CORE_ADDR get_frame_pc(frame_info *frame) {
  if (frame->next == nullptr) internal_error(__FILE__, __LINE__, "%s", "frame->next != NULL");
  return frame_unwind_pc(frame->next);
}

std::optional<CORE_ADDR> get_frame_pc_if_available(frame_info *frame) {
  if (frame->next == nullptr) internal_error(__FILE__, __LINE__, "%s", "frame->next != NULL");
  std::optional<CORE_ADDR> pc;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { pc = frame_unwind_pc(frame->next); })) {
    if (caught->error == NOT_AVAILABLE_ERROR) return std::nullopt;
    throw_exception(*caught);
  }
  return pc;
}

CORE_ADDR get_frame_address_in_block(frame_info *this_frame) {
  const CORE_ADDR pc = get_frame_pc(this_frame);
  frame_info *next_frame = this_frame->next;
  while (get_frame_type(next_frame) == INLINE_FRAME) next_frame = next_frame->next;
  const frame_type next_type = get_frame_type(next_frame);
  const frame_type this_type = get_frame_type(this_frame);
  if ((next_type == NORMAL_FRAME || next_type == TAILCALL_FRAME) &&
      (this_type == NORMAL_FRAME || this_type == TAILCALL_FRAME || this_type == INLINE_FRAME))
    return pc - 1;
  return pc;
}

std::optional<CORE_ADDR> get_frame_address_in_block_if_available(frame_info *this_frame) {
  std::optional<CORE_ADDR> addr;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { addr = get_frame_address_in_block(this_frame); })) {
    if (caught->error == NOT_AVAILABLE_ERROR) return std::nullopt;
    throw_exception(*caught);
  }
  return addr;
}

std::optional<CORE_ADDR> get_frame_func_if_available(frame_info *this_frame) {
  frame_info *next_frame = this_frame->next;
  if (next_frame->prev_func.p == 0) {
    if (const std::optional<CORE_ADDR> addr = get_frame_address_in_block_if_available(this_frame)) {
      next_frame->prev_func.p = 1;
      next_frame->prev_func.addr = get_pc_function_start(*addr);
      if (frame_debug())
        frame_log(format("{ get_frame_func (this_frame=%d) -> %s }\n", this_frame->level,
                         hex_string(LONGEST(next_frame->prev_func.addr))));
    } else {
      next_frame->prev_func.p = -1;
      if (frame_debug()) frame_log(format("{ get_frame_func (this_frame=%d) -> unavailable }\n", this_frame->level));
    }
  }
  if (next_frame->prev_func.p < 0) return std::nullopt;
  return next_frame->prev_func.addr;
}

CORE_ADDR get_frame_func(frame_info *this_frame) {
  const std::optional<CORE_ADDR> addr = get_frame_func_if_available(this_frame);
  if (!addr) throw_error(NOT_AVAILABLE_ERROR, "PC not available");
  return *addr;
}

veskarch *frame_unwind_arch(frame_info *next_frame) {
  if (!next_frame->prev_arch.p) {
    if (next_frame->unwind == nullptr) frame_unwind_find_by_frame(next_frame, next_frame->prologue_cache);
    veskarch *arch = next_frame->unwind->prev_arch(next_frame, next_frame->prologue_cache);
    if (arch == nullptr) arch = get_frame_arch(next_frame);
    next_frame->prev_arch.arch = arch;
    next_frame->prev_arch.p = true;
    if (frame_debug())
      frame_log(format("{ frame_unwind_arch (next_frame=%d) -> %s }\n", next_frame->level, arch_name(arch)));
  }
  return next_frame->prev_arch.arch;
}

veskarch *get_frame_arch(frame_info *this_frame) { return frame_unwind_arch(this_frame->next); }

/// The frame's base provider and the cache slot it works with.
static CORE_ADDR frame_base_query(frame_info *fi,
                                  CORE_ADDR (frame_base::*method)(frame_info *, frame_cache_slot &) const) {
  if (get_frame_type(fi) != NORMAL_FRAME) return 0;
  if (fi->base == nullptr) fi->base = frame_base_find_by_frame(fi);
  frame_cache_slot &cache = fi->base->unwind == fi->unwind ? fi->prologue_cache : fi->base_cache;
  return (fi->base->*method)(fi, cache);
}

CORE_ADDR get_frame_base_address(frame_info *fi) { return frame_base_query(fi, &frame_base::this_base); }
CORE_ADDR get_frame_locals_address(frame_info *fi) { return frame_base_query(fi, &frame_base::this_locals); }
CORE_ADDR get_frame_args_address(frame_info *fi) { return frame_base_query(fi, &frame_base::this_args); }

void select_frame(frame_info *fi) {
  state().selected_frame = fi;
  stack_services().selected_frame_level_changed(frame_relative_level(fi));
  if (const auto &hook = frame_display().selected_frame_level_changed) hook(frame_relative_level(fi));
  if (fi == nullptr) return;
  // The language follows the code of the selected frame while it is chosen automatically.
  const std::optional<CORE_ADDR> pc = get_frame_address_in_block_if_available(fi);
  if (!pc) return;
  symtab *s = find_pc_symtab(*pc);
  if (s == nullptr || s->language == language_unknown || language_mode() != language_mode_auto) return;
  if (current_language() == nullptr || current_language()->la_language != s->language) set_language(s->language);
}

frame_info *get_selected_frame(const char *message) {
  if (state().selected_frame == nullptr) {
    if (message != nullptr && !has_stack_frames()) error("%s", message);
    select_frame(get_current_frame());
  }
  vesk_assert(state().selected_frame != nullptr);
  return state().selected_frame;
}

frame_info *get_selected_frame_if_set() { return state().selected_frame; }

frame_info *deprecated_safe_get_selected_frame() {
  if (!has_stack_frames()) return nullptr;
  return get_selected_frame(nullptr);
}

void frame_pop(frame_info *this_frame) {
  if (get_frame_type(this_frame) == DUMMY_FRAME) {
    dummy_frame_pop(get_frame_id(this_frame));
    return;
  }
  frame_info *prev_frame = get_prev_frame_1(this_frame);
  if (prev_frame == nullptr) error("Cannot pop the initial frame.");
  while (get_frame_type(prev_frame) == TAILCALL_FRAME) {
    frame_info *outer = get_prev_frame_1(prev_frame);
    if (outer == nullptr) error("Cannot pop the initial frame.");
    prev_frame = outer;
  }
  std::unique_ptr<regcache> scratch = frame_save_as_regcache(prev_frame);
  regcache *current = stack_services().current_regcache();
  if (current == nullptr) error("No registers.");
  regcache_cpy(*current, *scratch);
  scratch.reset();
  reinit_frame_cache();
}

namespace {

/// Code of no line where control enters an inlined copy is the start of the copy's first line, where the copy's code
/// has a row of its own: a stop there shows that line, as the breakpoint on the function says it.
std::optional<symtab_and_line> first_line_of_copy(frame_info *frame, CORE_ADDR pc) {
  const symbol *function = get_frame_function(frame);
  const block *copy = function != nullptr ? function->ginfo.value.block : nullptr;
  if (copy == nullptr) return std::nullopt;
  return inlined_copy_entries(*copy)->copy_line_entered_through(*copy, pc);
}

/// Code of no line where a line's pass begins, such as the set-up of a loop written on one line, is the start of that
/// line, where its breakpoint stops.
std::optional<symtab_and_line> line_begun_in_frame(frame_info *frame, CORE_ADDR pc) {
  const symbol *function = get_frame_function(frame);
  const block *within = function != nullptr ? function->ginfo.value.block : nullptr;
  if (within == nullptr) return std::nullopt;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  std::optional<symtab_and_line> begun = entries != nullptr ? entries->line_begun_at(pc, *within) : std::nullopt;
  // A conditional branch into the line that the program has stopped at enters it only where it is taken.
  if (begun && current_thread_goes_other_way(pc, pc, begun->counts_when)) return std::nullopt;
  if (begun) begun->counts_when = transfer_way::either;
  return begun;
}

} // namespace

symtab_and_line find_frame_sal(frame_info *frame) {
  symtab_and_line sal;
  if (frame_inlined_callees(frame) > 0) {
    frame_info *next = get_next_frame(frame);
    // A breakpoint on a line of this function that stopped inside a copy the line does not call, or before its call.
    if (const std::optional<symtab_and_line> shown = line_shown_at_stop(frame, true)) return *shown;
    // Where a line's pass begins at a stop before the hidden copies are entered, outside the line's code (the
    // transfer into the loop that the line controls, which calls them), the stop is at that line.
    if (next == nullptr)
      if (const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(frame))
        if (const std::optional<symtab_and_line> begun = line_begun_in_frame(frame, *pc)) return *begun;
    symbol *sym = next != nullptr ? get_frame_function(next) : inline_skipped_symbol(stack_services().selected_ptid());
    if (sym == nullptr) internal_error(__FILE__, __LINE__, "%s", "sym");
    if (sym->line != 0) {
      sal.symtab = sym->symtab;
      sal.line = sym->line;
    } else {
      sal.pc = get_frame_pc(frame);
    }
    sal.pspace = get_frame_program_space(frame);
    return sal;
  }
  const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(frame);
  if (!pc) return sal;
  // A breakpoint on a line without code that stopped at the line's place in another line's code.
  if (const std::optional<symtab_and_line> shown = line_shown_at_stop(frame)) return *shown;
  const bool notcurrent = *pc != get_frame_address_in_block(frame);
  // At the caller's transfer into a copy that is all loop, the copy's frame shows the line where it is entered.
  if (const CORE_ADDR entry = inline_frame_address(*pc); entry != *pc && get_frame_type(frame) == INLINE_FRAME) {
    if (const std::optional<symtab_and_line> begun = line_begun_in_frame(frame, *pc)) return *begun;
    sal = find_pc_line(entry, false);
    // Where the copy's code goes on without a line there too, the copy's line whose pass begins at the transfer.
    if (sal.symtab == nullptr)
      if (const std::optional<symtab_and_line> first = first_line_of_copy(frame, *pc)) return *first;
    sal.pc = *pc;
    return sal;
  }
  sal = find_pc_line(*pc, notcurrent);
  if (sal.symtab == nullptr && get_frame_type(frame) == INLINE_FRAME)
    if (const std::optional<symtab_and_line> first = first_line_of_copy(frame, *pc)) return *first;
  // Code of no line, or another line's code that is no statement's start, where a line's pass begins; and the entry
  // of a function whose opening line's row is its first statement's set-up.
  const symbol *function = get_frame_type(frame) == NORMAL_FRAME ? get_frame_function(frame) : nullptr;
  const bool at_entry =
      function != nullptr && function->ginfo.value.block != nullptr && function->ginfo.value.block->startaddr == *pc;
  if (!notcurrent && (sal.symtab == nullptr || sal.pc != *pc || !sal.is_stmt || at_entry))
    if (const std::optional<symtab_and_line> begun = line_begun_in_frame(frame, *pc)) return *begun;
  // Back from a call into code of no line (after `finish`), the frame is still at the call's line.
  if (!notcurrent && sal.symtab == nullptr)
    if (const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), *pc))
      if (const std::optional<symtab_and_line> call = entries->line_returned_to(*pc)) return *call;
  return sal;
}

void reinit_frame_cache() {
  frame_module &module = state();
  for (frame_info *fi = module.current_frame; fi != nullptr; fi = fi->prev) {
    if (fi->prologue_cache && fi->unwind != nullptr) fi->unwind->dealloc_cache(fi, fi->prologue_cache.get());
    if (fi->base_cache && fi->base != nullptr && fi->base->unwind != nullptr)
      fi->base->unwind->dealloc_cache(fi, fi->base_cache.get());
    if (fi->prev == fi) break;
  }
  const bool had_frames = module.current_frame != nullptr;
  module.stash.clear();
  module.user_frames.clear();
  module.frames.clear();
  if (had_frames) annotate_frames_invalid();
  module.current_frame = nullptr;
  select_frame(nullptr);
  if (frame_debug()) frame_log("{ reinit_frame_cache () }\n");
}

} // namespace vesk
