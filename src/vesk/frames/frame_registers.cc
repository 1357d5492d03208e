// Registers and memory through frames: what a frame's unwinder says of its caller's registers, the readers and
// writers built on it, byte ranges across consecutive registers, and snapshots.
#include "vesk/frames/frame.h"

#include "libquarn/format.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame_debug.h"
#include "vesk/frames/frame_services.h"
#include "vesk/frames/frame_unwind.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vesk {

namespace {

// Reads and writes registers and memory as a given frame sees them. A frame's unwinder describes
// the registers of its caller, so the get_frame functions for a frame's own registers pass
// frame->next to the frame_unwind ones. Register values come through frame_unwind_register_value;
// frame_register_unwind splits such a value into a location and bytes, and the integer readers,
// byte-range functions and snapshot build on that. Writes go through put_frame_register, which
// finds the location first and then stores to memory or to the current regcache. Register numbers
// cover the raw registers followed by the pseudo ones.
int all_registers(veskarch *arch) { return veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch); }

void trace_register_value(frame_info *frame, int regnum, value &v) {
  veskarch *arch = frame_unwind_arch(frame);
  // The name is asked for only below the register count, as the traced number may come from bad
  // debug information.
  const char *name = regnum < all_registers(arch) ? veskarch_register_name(arch, regnum) : nullptr;
  frame_log(format("{ frame_unwind_register_value (frame=%d,regnum=%d(%s),...) ", frame->level, regnum,
                   name != nullptr ? name : "?"));
  frame_log("->");
  if (value_optimized_out(v)) {
    frame_log(" <optimized out>");
  } else {
    if (v.lval == lval_register)
      frame_log(format(" register=%d", int(v.regnum)));
    else if (v.lval == lval_memory)
      frame_log(format(" address=%s", paddress(arch, value_address(v))));
    else
      frame_log(" computed");
    // A lazy value is reported as such and not fetched, so that tracing does not itself cause
    // target reads.
    if (v.lazy) {
      frame_log(" lazy");
    } else {
      frame_log(" bytes=[");
      for (uint8_t byte : value_contents_all(v)) frame_log(format("%02x", unsigned(byte)));
      frame_log("]");
    }
  }
  frame_log(" }\n");
}

[[noreturn]] void memory_error_at(CORE_ADDR addr) {
  throw_error(MEMORY_ERROR, "Cannot access memory at address %s", hex_string(LONGEST(addr)));
}

/// Bytes that the registers from `regnum` to the last present one hold, past `offset`.
LONGEST register_bytes_from(veskarch *arch, int regnum, CORE_ADDR offset) {
  LONGEST maxsize = -LONGEST(offset);
  for (int i = regnum, n = all_registers(arch); i < n; ++i) {
    const int size = register_size(arch, i);
    if (size == 0) break;
    maxsize += size;
  }
  return maxsize;
}

/// Moves whole registers out of `offset`; false when the register number runs off the register file.
bool skip_whole_registers(veskarch *arch, int &regnum, CORE_ADDR &offset) {
  const int n = all_registers(arch);
  while (regnum < n && regnum >= 0 && offset >= CORE_ADDR(register_size(arch, regnum)) &&
         register_size(arch, regnum) > 0) {
    offset -= register_size(arch, regnum);
    ++regnum;
  }
  return regnum >= 0 && regnum < n;
}

} // namespace

// Gives the caller's register as the frame's unwinder sees it. The unwinder is chosen on first use
// and kept in the frame with its prologue cache, so later requests reuse both.
value_ref_ptr frame_unwind_register_value(frame_info *frame, int regnum) {
  if (frame == nullptr) internal_error(__FILE__, __LINE__, "%s", "frame != NULL");
  if (frame->unwind == nullptr) frame_unwind_find_by_frame(frame, frame->prologue_cache);
  value_ref_ptr v = frame->unwind->prev_register(frame, frame->prologue_cache, regnum);
  if (frame_debug() && v) trace_register_value(frame, regnum, *v);
  return v;
}

value_ref_ptr get_frame_register_value(frame_info *frame, int regnum) {
  return frame_unwind_register_value(frame->next, regnum);
}

// A null buffer asks for the location alone and leaves a lazy value unfetched; unavailable then
// stays false, because availability is known only after a fetch. addr is set only for memory and
// realnum only for a register, otherwise they are 0 and -1. The buffer must hold the whole length
// of the value's type.
frame_register_location frame_register_unwind(frame_info *frame, int regnum, uint8_t *buffer) {
  value_ref_ptr v = frame_unwind_register_value(frame, regnum);
  if (!v) internal_error(__FILE__, __LINE__, "%s", "value != NULL");
  frame_register_location where;
  // Where the register lives is known without its bytes: a lazy value is fetched only when they are wanted.
  if (buffer != nullptr && v->lazy) value_fetch_lazy(*v);
  where.optimized = v->lazy ? v->optimized_out : value_optimized_out(*v);
  where.unavailable = !v->lazy && !where.optimized && !value_entirely_available(*v);
  where.lval = v->lval;
  where.addr = v->lval == lval_memory ? value_address(*v) : 0;
  where.realnum = v->lval == lval_register ? v->regnum : -1;
  if (buffer != nullptr) {
    const size_t length = v->type != nullptr ? size_t(v->type->length) : 0;
    if (!where.optimized && !where.unavailable)
      std::copy_n(value_contents_all(*v).begin(), length, buffer);
    else
      std::fill_n(buffer, length, 0);
  }
  return where;
}

frame_register_location frame_register(frame_info *frame, int regnum, uint8_t *buffer) {
  if (frame == nullptr || frame->next == nullptr)
    internal_error(__FILE__, __LINE__, "%s", "frame != NULL && frame->next != NULL");
  return frame_register_unwind(frame->next, regnum, buffer);
}

// Follows a register through the frames until it is found somewhere other than in a register. If
// this frame says 5 is kept in 7, the next frame is asked for 7, and a memory answer there ends
// the search. Running out of frames leaves the last register as the answer; a null frame gives a
// default location.
frame_register_location frame_register_unwind_location(frame_info *this_frame, int regnum) {
  frame_register_location where;
  if (this_frame == nullptr) return where;
  if (this_frame->level < 0)
    internal_error(__FILE__, __LINE__, "%s", "this_frame == NULL || frame_relative_level (this_frame) >= 0");
  while (this_frame != nullptr) {
    where = frame_register_unwind(this_frame, regnum, nullptr);
    if (where.optimized || where.lval != lval_register) break;
    regnum = where.realnum;
    this_frame = get_next_frame(this_frame);
  }
  return where;
}

// The throwing reader: optimized-out and unavailable registers raise different errors, so callers
// can tell them apart. The buffer has been zeroed by then.
void frame_unwind_register(frame_info *frame, int regnum, uint8_t *buffer) {
  const frame_register_location where = frame_register_unwind(frame, regnum, buffer);
  if (where.optimized) throw_error(OPTIMIZED_OUT_ERROR, "Register %d was not saved", regnum);
  if (where.unavailable) throw_error(NOT_AVAILABLE_ERROR, "Register %d is not available", regnum);
}

void get_frame_register(frame_info *frame, int regnum, uint8_t *buffer) {
  frame_unwind_register(frame->next, regnum, buffer);
}

// The bytes are decoded in the architecture of the frame being unwound to, which owns the
// register, not that of the frame passed in. The 4 bytes of 0xfffffffc give -4 here and 4294967292
// in the unsigned reader.
int64_t frame_unwind_register_signed(frame_info *frame, int regnum) {
  veskarch *arch = frame_unwind_arch(frame);
  std::array<uint8_t, MAX_REGISTER_SIZE> buffer{};
  frame_unwind_register(frame, regnum, buffer.data());
  return extract_signed_integer(buffer.data(), register_size(arch, regnum), veskarch_byte_order(arch));
}

int64_t get_frame_register_signed(frame_info *frame, int regnum) {
  return frame_unwind_register_signed(frame->next, regnum);
}

uint64_t frame_unwind_register_unsigned(frame_info *frame, int regnum) {
  veskarch *arch = frame_unwind_arch(frame);
  std::array<uint8_t, MAX_REGISTER_SIZE> buffer{};
  frame_unwind_register(frame, regnum, buffer.data());
  return extract_unsigned_integer(buffer.data(), register_size(arch, regnum), veskarch_byte_order(arch));
}

uint64_t get_frame_register_unsigned(frame_info *frame, int regnum) {
  return frame_unwind_register_unsigned(frame->next, regnum);
}

// Reports an optimized-out or unavailable register by returning false instead of throwing; the
// buffer then holds zeros.
bool deprecated_frame_register_read(frame_info *frame, int regnum, uint8_t *buffer) {
  const frame_register_location where = frame_register(frame, regnum, buffer);
  return !where.optimized && !where.unavailable;
}

// Unlike get_frame_register_unsigned, gives an empty result for a register without a value. The
// size comes from the register that really holds it and is capped by the bytes present, so the
// decoder does not read past them.
std::optional<uint64_t> read_frame_register_unsigned(frame_info *frame, int regnum) {
  value_ref_ptr v = get_frame_register_value(frame, regnum);
  if (value_optimized_out(*v) || !value_entirely_available(*v)) return std::nullopt;
  veskarch *arch = get_frame_arch(frame);
  const int realnum = v->lval == lval_register ? v->regnum : regnum;
  const int size = register_size(arch, realnum);
  std::span<const uint8_t> bytes = value_contents(*v);
  return extract_unsigned_integer(bytes.data(), std::min<size_t>(size, bytes.size()), veskarch_byte_order(arch));
}

// Stores a whole register where the frame's copy lives: a register saved on the stack is changed
// in memory, one still live in the regcache. The buffer must hold the register's full size. A
// value that is neither, such as a computed one, cannot be assigned.
void put_frame_register(frame_info *frame, int regnum, const uint8_t *buffer) {
  veskarch *arch = get_frame_arch(frame);
  const frame_register_location where = frame_register(frame, regnum, nullptr);
  if (where.optimized) error("Attempt to assign to a register that was not saved.");
  switch (where.lval) {
  case lval_memory:
    if (!target_write_memory(where.addr, buffer, register_size(arch, regnum))) memory_error_at(where.addr);
    break;
  case lval_register: {
    regcache *current = stack_services().current_regcache();
    if (current == nullptr) error("No registers.");
    // The write would be dropped, and the register would show the value it never took.
    if (where.realnum < veskarch_num_regs(arch) && veskarch_cannot_store_register(arch, where.realnum))
      error("Register $%s cannot be changed.", veskarch_register_name(arch, where.realnum));
    regcache_cooked_write(*current, where.realnum, buffer);
    break;
  }
  default: error("Attempt to assign to an unmodifiable value.");
  }
}

// Reads bytes that may span several consecutive registers. With 4-byte registers, 6 bytes at
// offset 2 take 2 from the first and 4 from the second. On false the flags describe the register
// that stopped the read, and the buffer may be partly filled; a range past the register file
// raises an error before any read.
bool get_frame_register_bytes(frame_info *frame, int regnum, CORE_ADDR offset, std::span<uint8_t> buffer,
                              bool &optimized, bool &unavailable) {
  veskarch *arch = get_frame_arch(frame);
  const LONGEST len = LONGEST(buffer.size());
  if (!skip_whole_registers(arch, regnum, offset) || len > register_bytes_from(arch, regnum, offset))
    error("Bad debug information detected: Attempt to read %d bytes from registers.", int(len));
  size_t done = 0;
  while (done < buffer.size()) {
    const int size = register_size(arch, regnum);
    const size_t curr_len = std::min<size_t>(size - offset, buffer.size() - done);
    if (offset == 0 && curr_len == size_t(size)) {
      const frame_register_location where = frame_register(frame, regnum, buffer.data() + done);
      if (where.optimized || where.unavailable) {
        optimized = where.optimized, unavailable = where.unavailable;
        return false;
      }
    } else {
      // A partial register goes through a full-size buffer because frame_register writes the whole
      // register, which would overrun the caller's span.
      std::array<uint8_t, MAX_REGISTER_SIZE> whole{};
      const frame_register_location where = frame_register(frame, regnum, whole.data());
      if (where.optimized || where.unavailable) {
        optimized = where.optimized, unavailable = where.unavailable;
        return false;
      }
      std::copy_n(whole.begin() + offset, curr_len, buffer.begin() + done);
    }
    done += curr_len;
    offset = 0;
    ++regnum;
  }
  optimized = unavailable = false;
  return true;
}

void put_frame_register_bytes(frame_info *frame, int regnum, CORE_ADDR offset, std::span<const uint8_t> buffer) {
  veskarch *arch = get_frame_arch(frame);
  // Bad debugging information must not write past the register file: the same check as the reading side.
  const LONGEST len = LONGEST(buffer.size());
  if (!skip_whole_registers(arch, regnum, offset) || len > register_bytes_from(arch, regnum, offset))
    error("Bad debug information detected: Attempt to read %d bytes from registers.", int(len));
  size_t done = 0;
  while (done < buffer.size()) {
    const int size = register_size(arch, regnum);
    const size_t curr_len = std::min<size_t>(size - offset, buffer.size() - done);
    if (offset == 0 && curr_len == size_t(size)) {
      put_frame_register(frame, regnum, buffer.data() + done);
    } else {
      // put_frame_register takes a whole register, so for a partial one the current bytes are read
      // and the new ones laid over them.
      std::array<uint8_t, MAX_REGISTER_SIZE> whole{};
      deprecated_frame_register_read(frame, regnum, whole.data());
      std::copy_n(buffer.begin() + done, curr_len, whole.begin() + offset);
      put_frame_register(frame, regnum, whole.data());
    }
    done += curr_len;
    offset = 0;
    ++regnum;
  }
}

// The snapshot covers the pseudo registers too, and the caller owns it. A register without a value
// is marked REG_UNAVAILABLE, so its zero bytes are not mistaken for contents.
std::unique_ptr<regcache> frame_save_as_regcache(frame_info *frame) {
  std::unique_ptr<regcache> copy = regcache_xmalloc(get_frame_arch(frame), get_frame_address_space(frame));
  const regcache_descr &descr = copy->descr;
  for (int regnum = 0; regnum < descr.nr_cooked_registers; ++regnum) {
    uint8_t *slot = copy->registers.data() + descr.register_offset[regnum];
    copy->status[regnum] = deprecated_frame_register_read(frame, regnum, slot) ? REG_VALID : REG_UNAVAILABLE;
  }
  return copy;
}

// The architecture's own method comes first, then its stack pointer register; both work from the
// next frame. An architecture with neither is an internal error.
CORE_ADDR get_frame_sp(frame_info *this_frame) {
  veskarch *arch = get_frame_arch(this_frame);
  if (veskarch_unwind_sp_p(arch)) return veskarch_unwind_sp(arch, this_frame->next);
  if (veskarch_sp_regnum(arch) >= 0) return frame_unwind_register_unsigned(this_frame->next, veskarch_sp_regnum(arch));
  internal_error(__FILE__, __LINE__, "%s", "Missing unwind SP method");
}

void get_frame_memory(frame_info *, CORE_ADDR addr, std::span<uint8_t> buffer) {
  read_memory(addr, buffer.data(), buffer.size());
}

// Reports failure by returning false, where get_frame_memory leaves it to read_memory. Neither
// uses the frame.
bool safe_frame_unwind_memory(frame_info *, CORE_ADDR addr, std::span<uint8_t> buffer) {
  return target_read_memory(addr, buffer.data(), buffer.size());
}

int64_t get_frame_memory_signed(frame_info *frame, CORE_ADDR addr, int len) {
  std::array<uint8_t, 8> bytes{};
  // The length is held to 0 through 8, the size of the local buffer: a request for 16 bytes reads
  // 8, and a negative one reads none.
  const size_t length = std::clamp(len, 0, 8);
  read_memory(addr, bytes.data(), length);
  return extract_signed_integer(bytes.data(), length, veskarch_byte_order(get_frame_arch(frame)));
}

uint64_t get_frame_memory_unsigned(frame_info *frame, CORE_ADDR addr, int len) {
  std::array<uint8_t, 8> bytes{};
  const size_t length = std::clamp(len, 0, 8);
  read_memory(addr, bytes.data(), length);
  return extract_unsigned_integer(bytes.data(), length, veskarch_byte_order(get_frame_arch(frame)));
}

} // namespace vesk
