/*
 * Records, per frame, where the caller's value of each register is to be found, and turns such an
 * entry into a value when it is asked for. On top of that table sits an unwinder for trampolines.
 * Its sniffer compares the instructions around the pc with a fixed sequence and, on a match,
 * stores only the start address. The first request for the frame's id or a register then builds
 * the table and lets the trampoline's own init function fill it, so the sniffer has to have
 * succeeded before either request.
 */
#include "vesk/sparc/trad_frame.h"

#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/support/errors.h"
#include "vesk/values/target_integer.h"

namespace vesk {

trad_frame_saved_regs trad_frame_alloc_saved_regs(frame_info *this_frame) {
  veskarch *arch = get_frame_arch(this_frame);
  const int count = veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch);
  trad_frame_saved_regs regs(static_cast<size_t>(count));
  // The address comes first in the braces, so entry 5 becomes addr -1 and realreg 5. A register
  // that nobody sets later therefore reads as unchanged from this frame.
  for (int regnum = 0; regnum < count; ++regnum) regs[size_t(regnum)] = {-1, regnum};
  return regs;
}

bool trad_frame_value_p(const trad_frame_saved_regs &regs, int regnum) { return regs[size_t(regnum)].realreg == -1; }
// An unknown entry, with realreg -2, fails this test and the two beside it.
bool trad_frame_addr_p(const trad_frame_saved_regs &regs, int regnum) {
  return regs[size_t(regnum)].realreg >= 0 && regs[size_t(regnum)].addr != -1;
}
bool trad_frame_realreg_p(const trad_frame_saved_regs &regs, int regnum) {
  return regs[size_t(regnum)].realreg >= 0 && regs[size_t(regnum)].addr == -1;
}
// The constant is stored in the address field. Even the value -1 is kept correctly, because
// readers look at realreg before they look at addr.
void trad_frame_set_value(trad_frame_saved_regs &regs, int regnum, LONGEST value) {
  regs[size_t(regnum)] = {value, -1};
}
void trad_frame_set_unknown(trad_frame_saved_regs &regs, int regnum) { regs[size_t(regnum)] = {-1, -2}; }

value_ref_ptr trad_frame_get_prev_register(frame_info *this_frame, const trad_frame_saved_regs &regs, int regnum) {
  const trad_frame_saved_reg &reg = regs[size_t(regnum)];
  // Has to come first: a constant's addr may hold any number, -1 included, and must not be taken
  // for an address or a marker.
  if (reg.realreg == -1) return frame_unwind_got_constant(this_frame, regnum, ULONGEST(reg.addr));
  if (reg.realreg < 0) return frame_unwind_got_optimized(this_frame, regnum);
  if (reg.addr == -1) return frame_unwind_got_register(this_frame, regnum, reg.realreg);
  return frame_unwind_got_memory(this_frame, regnum, CORE_ADDR(reg.addr));
}

// The caller owns the result. Until trad_frame_set_id is called, its id is outer_frame_id.
std::unique_ptr<trad_frame_cache> trad_frame_cache_zalloc(frame_info *this_frame) {
  auto cache = std::make_unique<trad_frame_cache>();
  cache->this_frame = this_frame;
  cache->prev_regs = trad_frame_alloc_saved_regs(this_frame);
  return cache;
}

void trad_frame_set_reg_value(trad_frame_cache &cache, int regnum, LONGEST value) {
  trad_frame_set_value(cache.prev_regs, regnum, value);
}
void trad_frame_set_reg_realreg(trad_frame_cache &cache, int regnum, int realreg) {
  // Clears the address as well, since an address left from an earlier call would make the entry
  // read as memory.
  cache.prev_regs[size_t(regnum)] = {-1, realreg};
}
// Expects an entry whose realreg is 0 or more, as allocation leaves it. After trad_frame_set_value
// or trad_frame_set_unknown the entry would still read as a constant or as unknown.
void trad_frame_set_reg_addr(trad_frame_cache &cache, int regnum, CORE_ADDR addr) {
  cache.prev_regs[size_t(regnum)].addr = LONGEST(addr);
}
void trad_frame_set_id(trad_frame_cache &cache, frame_id id) { cache.this_id = id; }
void trad_frame_get_id(const trad_frame_cache &cache, frame_id &id) { id = cache.this_id; }
void trad_frame_set_this_base(trad_frame_cache &cache, CORE_ADDR base) { cache.this_base = base; }
CORE_ADDR trad_frame_get_this_base(const trad_frame_cache &cache) { return cache.this_base; }
value_ref_ptr trad_frame_get_register(trad_frame_cache &cache, frame_info *this_frame, int regnum) {
  return trad_frame_get_prev_register(this_frame, cache.prev_regs, regnum);
}

namespace {

/// The frame's trampoline: where it starts, and its traditional cache once made.
struct tramp_frame_cache : frame_cache {
  CORE_ADDR func = 0;
  const tramp_frame *tramp = nullptr;
  std::unique_ptr<trad_frame_cache> trad_cache;
};

trad_frame_cache &trad_cache_of(frame_info *this_frame, frame_cache_slot &this_cache) {
  // The cast relies on the sniffer having put a tramp_frame_cache in this slot.
  auto &cache = static_cast<tramp_frame_cache &>(*this_cache);
  if (!cache.trad_cache) {
    cache.trad_cache = trad_frame_cache_zalloc(this_frame);
    cache.tramp->init(*cache.tramp, this_frame, *cache.trad_cache, cache.func);
  }
  return *cache.trad_cache;
}

class tramp_frame_unwinder final : public frame_unwind {
public:
  // Keeps a reference and no copy, so the trampoline's description has to outlive the unwinder.
  explicit tramp_frame_unwinder(const tramp_frame &tramp) : frame_unwind(tramp.type), tramp_(tramp) {}

  void this_id(frame_info *this_frame, frame_cache_slot &this_cache, frame_id &id) const override {
    trad_frame_get_id(trad_cache_of(this_frame, this_cache), id);
  }
  value_ref_ptr prev_register(frame_info *this_frame, frame_cache_slot &this_cache, int regnum) const override {
    return trad_frame_get_register(trad_cache_of(this_frame, this_cache), this_frame, regnum);
  }
  bool sniffer(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    const CORE_ADDR func = tramp_frame_start(tramp_, this_frame, get_frame_pc(this_frame));
    // On a mismatch the slot is left untouched, free for the next unwinder.
    if (func == 0) return false;
    auto cache = std::make_unique<tramp_frame_cache>();
    cache->func = func;
    cache->tramp = &tramp_;
    this_cache = std::move(cache);
    return true;
  }

private:
  const tramp_frame &tramp_;
};

// The index of the first sentinel is the number of real instructions; the sentinel itself is not
// compared with memory.
size_t instruction_count(const tramp_frame &tramp) {
  for (size_t i = 0; i < tramp.insn.size(); ++i)
    if (tramp.insn[i].bytes == TRAMP_SENTINEL_INSN) return i;
  internal_error(__FILE__, __LINE__, "the trampoline's instructions have no end within %d entries",
                 int(tramp.insn.size()));
}

} // namespace

CORE_ADDR tramp_frame_start(const tramp_frame &tramp, frame_info *this_frame, CORE_ADDR pc) {
  veskarch *arch = get_frame_arch(this_frame);
  const size_t count = instruction_count(tramp);
  const CORE_ADDR size = CORE_ADDR(tramp.insn_size);
  // The pc may stand at any instruction of the sequence, so each position is tried in turn. With
  // three instructions of 4 bytes and a pc of 0x1008, the starts tried are 0x1008, 0x1004 and
  // 0x1000.
  for (size_t t = 0; t < count; ++t) {
    const CORE_ADDR start = pc - size * t;
    bool matched = true;
    for (size_t i = 0; i < count && matched; ++i) {
      uint8_t buf[8];
      // Unreadable memory rules out this start only; the outer loop goes on to the next one.
      if (!safe_frame_unwind_memory(this_frame, start + size * i, std::span<uint8_t>(buf, size_t(size)))) {
        matched = false;
        break;
      }
      const ULONGEST insn = extract_unsigned_integer(buf, size_t(size), veskarch_byte_order(arch));
      // Bits outside the mask are ignored: mask 0xff00 with bytes 0x1200 accepts both 0x1234 and
      // 0x12ff. An entry with bits set in bytes but not in its mask can match nothing.
      matched = (insn & tramp.insn[i].mask) == tramp.insn[i].bytes;
    }
    // A start of 0 is passed over because 0 is the answer for no match.
    if (matched && start != 0) return start;
  }
  return 0;
}

void tramp_frame_prepend_unwinder(veskarch *arch, const tramp_frame &tramp) {
  // Called for its check alone: a sequence without a sentinel fails here, at registration, and not
  // later while a frame is being unwound.
  instruction_count(tramp);
  // The matcher reads each instruction into an 8-byte buffer, so a wider one would overrun it.
  if (tramp.insn_size > 8) internal_error(__FILE__, __LINE__, "the trampoline's instructions are wider than 8 bytes");
  frame_unwind_prepend_unwinder(arch, arch->obstack.make<tramp_frame_unwinder>(tramp));
}

} // namespace vesk
