// The frame chain over a target double: a made-up architecture of four registers whose frames are linked through
// memory, so that the chain's checks, its cache and the register readers can be seen without a real unwinder.
#include "vesk/frames/frame.h"

#include "../arch/arch_fixture.h"
#include "../support/internal_errors.h"
#include "../symbols/symtab_fixture.h"
#include "orx/core/architecture.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/dummy_frame.h"
#include "vesk/frames/frame_base.h"
#include "vesk/frames/frame_debug.h"
#include "vesk/frames/frame_initialise.h"
#include "vesk/frames/frame_services.h"
#include "vesk/frames/frame_unwind.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/readers/dwarf/entry_values.h"
#include "vesk/readers/dwarf/tailcall_frames.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/dcache.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/register_values.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vesk {
namespace {

// Registers: the stack pointer, the pc, the frame pointer and one more, each four bytes.
constexpr int SP = 0, PC = 1, FP = 2, X = 3;

/// Memory and registers of a stopped program, and a count of the memory it was asked for.
class target_double final : public target_ops {
public:
  std::string_view shortname() const override { return "double"; }
  std::string_view longname() const override { return "a target double"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  // These three answers are fixed, so a test that wants a program without a stack gets it by
  // swapping the stack services, not through the target.
  bool has_memory() override { return true; }
  bool has_stack() override { return true; }
  bool has_registers() override { return true; }
  /// The registers are asked for over a connection that is gone, or from a stub whose reply makes no sense.
  bool connection_lost = false, bad_reply = false;

  // Ignores which register was asked for and supplies all four. Both failures throw before
  // anything is supplied, so the cache is left without half-read contents and a later fetch can
  // still succeed.
  void fetch_registers(regcache &cache, int) override {
    if (bad_reply) error("Reply contains invalid hex digit 79");
    if (connection_lost) {
      // As the remote layer does when its connection ends: no thread is selected any more.
      arch_hooks().inferior_ptid() = null_ptid;
      // The error code has to reach the caller of get_current_frame unchanged;
      // AFrameZeroThatCannotBeMadeIsAnError checks it along with the ptid cleared above.
      throw_error(TARGET_CLOSE_ERROR, "Remote connection closed");
    }
    for (int regnum = 0; regnum < 4; ++regnum) {
      // Most significant byte first, to agree with the big-endian byte order given in linked_arch:
      // 0x40001004 is supplied as 40 00 10 04.
      uint8_t bytes[4] = {uint8_t(regs[regnum] >> 24), uint8_t(regs[regnum] >> 16), uint8_t(regs[regnum] >> 8),
                          uint8_t(regs[regnum])};
      regcache_raw_supply(cache, regnum, bytes);
    }
  }
  void prepare_to_store(regcache &) override {}
  // Stores just the one register named, so regnum must be 0 to 3. This is how frame_pop's effect
  // becomes visible in regs.
  void store_registers(regcache &cache, int regnum) override {
    uint8_t bytes[4];
    regcache_raw_collect(cache, regnum, bytes);
    regs[regnum] = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  }
  // Moves bytes up to the first address that memory lacks and returns how many were moved. With
  // 0x7000 to 0x7007 present, 16 bytes asked for at 0x7000 give 8, and a request that starts at
  // 0x7008 gives the I/O error. A write changes bytes that exist but adds none; new memory comes
  // from word().
  int64_t xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                       ULONGEST length) override {
    if (object != TARGET_OBJECT_MEMORY && object != TARGET_OBJECT_STACK_MEMORY && object != TARGET_OBJECT_RAW_MEMORY)
      return TARGET_XFER_E_IO;
    for (ULONGEST i = 0; i < length; ++i) {
      auto at = memory.find(offset + i);
      if (at == memory.end()) return i == 0 ? TARGET_XFER_E_IO : int64_t(i);
      if (readbuf != nullptr) readbuf[i] = at->second;
      if (writebuf != nullptr) at->second = writebuf[i];
    }
    // Counts transfers, not bytes, and just those that were served in full: a short read has
    // already returned above. Tests that bound this count must therefore lay out memory so that
    // reads complete.
    if (readbuf != nullptr) ++reads;
    return int64_t(length);
  }

  // Creates the four bytes if they are absent, in the same big-endian order as the registers, and
  // goes straight to the map. Neither the read count nor a cache above the target notices it.
  void word(CORE_ADDR addr, uint32_t value) {
    for (int i = 0; i < 4; ++i) memory[addr + i] = uint8_t(value >> (24 - 8 * i));
  }

  uint32_t regs[4] = {};
  // Keyed by single byte. An address without an entry is unreadable rather than zero, which lets a
  // test leave holes in the stack.
  std::map<CORE_ADDR, uint8_t> memory;
  int reads = 0;
};

/// Frames linked through memory: at a frame's %fp the caller's %fp, then its return address. The caller's stack
/// pointer is %fp + 8. A frame whose %fp is 0 is the outermost.
class linked_frame_unwinder final : public frame_unwind {
public:
  constexpr linked_frame_unwinder() : frame_unwind(NORMAL_FRAME) {}
  // The id pairs %fp with the pc rounded down to 256 bytes, which serves as the function's start
  // since no symbols are needed that way: pc 0x40001108 gives 0x40001100. frame_chain::stack
  // places return addresses 0x100 apart, so neighbouring frames get different code addresses.
  void this_id(frame_info *this_frame, frame_cache_slot &this_cache, frame_id &id) const override {
    const CORE_ADDR fp = frame_pointer(this_frame, this_cache);
    // Leaving id untouched is how the end of the chain is reported; the walk then stops with
    // UNWIND_OUTERMOST.
    if (fp == 0) return;
    id = frame_id_build(fp, get_frame_pc(this_frame) & ~CORE_ADDR(0xff));
  }
  // Answers for the caller's registers, and the kind of answer matters as much as the value. PC
  // and FP are given as memory, so writing them through the caller's frame changes the save area.
  // SP is computed and has no place to write to. X falls to the default and reads as not saved.
  value_ref_ptr prev_register(frame_info *this_frame, frame_cache_slot &this_cache, int regnum) const override {
    const CORE_ADDR fp = frame_pointer(this_frame, this_cache);
    switch (regnum) {
    case PC: return frame_unwind_got_memory(this_frame, regnum, fp + 4);
    case FP: return frame_unwind_got_memory(this_frame, regnum, fp);
    case SP: return frame_unwind_got_constant(this_frame, regnum, fp + 8);
    default: return frame_unwind_got_optimized(this_frame, regnum);
    }
  }

private:
  /// Worked out once for each frame, as real unwinders do.
  struct cache final : frame_cache {
    CORE_ADDR fp = 0;
  };
  // Reading %fp of a frame goes through the next inner frame's prev_register, down to the real
  // registers for frame 0. Keeping the result in the slot stops a long chain from repeating that
  // work, which the read-counting tests below depend on.
  static CORE_ADDR frame_pointer(frame_info *this_frame, frame_cache_slot &this_cache) {
    if (!this_cache) {
      auto made = std::make_unique<cache>();
      made->fp = get_frame_register_unsigned(this_frame, FP);
      // The slot is filled after the register read has succeeded. If the read throws, the slot
      // stays empty and the next call tries again instead of finding a zero %fp, which would look
      // like the outermost frame.
      this_cache = std::move(made);
    }
    // The cast holds because this unwinder puts nothing but its own cache type into the slot.
    return static_cast<cache &>(*this_cache).fp;
  }
};
// The architecture keeps this object's address, and a test compares it, so it must be one object
// that lives as long as the vector.
const linked_frame_unwinder linked_unwinder;

// A number outside 0 to 3 yields an empty name rather than a null pointer.
const char *register_name(veskarch *, int regnum) {
  static const char *const names[] = {"sp", "pc", "fp", "x"};
  return regnum >= 0 && regnum < 4 ? names[regnum] : "";
}
type *register_type_of(veskarch *arch, int) { return get_builtin_type(arch).builtin_uint32; }
CORE_ADDR no_prologue(veskarch *, CORE_ADDR pc) { return pc; }
const uint8_t *no_breakpoint(veskarch *, CORE_ADDR *, int *lenptr) {
  static const uint8_t trap[4] = {0x91, 0xd0, 0x20, 0x01};
  *lenptr = 4;
  return trap;
}
std::optional<unsigned> no_disassembly(uint64_t, disassemble_info &) { return std::nullopt; }
// Given the inner frame, it finds the pc of that frame's caller, which ends in
// linked_frame_unwinder's read at %fp + 4.
CORE_ADDR unwind_pc(veskarch *, frame_info *next_frame) { return frame_unwind_register_unsigned(next_frame, PC); }

// The vector is built on the first call and shared by the tests after that, so a test must not
// alter it. Later calls just return the pointer.
veskarch *linked_arch() {
  static veskarch *arch = [] {
    // The architecture floor's keys must be there before the vector.
    testing::start_architecture();
    initialize_progspace();
    veskarch_info info;
    info.arch_info = orx_scan_arch("sparc");
    info.byte_order = info.byte_order_for_code = ORX_ENDIAN_BIG;
    veskarch *made = veskarch_alloc(info, nullptr);
    // Must agree with the four names, the bound in fetch_registers and the size of
    // target_double::regs.
    set_veskarch_num_regs(made, 4);
    set_veskarch_sp_regnum(made, SP);
    set_veskarch_pc_regnum(made, PC);
    set_veskarch_register_name(made, register_name);
    set_veskarch_register_type(made, register_type_of);
    set_veskarch_skip_prologue(made, no_prologue);
    // A lower address is the inner one, as on a stack that grows down. This is what makes the link
    // to 0x6000 in BrokenStacksEndWithTheirReasons count as pointing inward from 0x7020.
    set_veskarch_inner_than(made, core_addr_lessthan);
    set_veskarch_breakpoint_from_pc(made, no_breakpoint);
    set_veskarch_print_insn(made, no_disassembly);
    set_veskarch_unwind_pc(made, unwind_pc);
    // Appended, so it comes after the built-in dummy and inline unwinders and gets the frames they
    // decline.
    frame_unwind_append_unwinder(made, &linked_unwinder);
    // The check has to follow the setters above, and the vector is marked initialised once the
    // check has been made.
    verify_veskarch(made);
    made->initialized_p = true;
    return made;
  }();
  return arch;
}

// Reports one stopped thread, 42, and lends out the register cache of the fixture.
class test_stack_services final : public frame_stack_services {
public:
  selected_thread_state thread_state() const override { return selected_thread_state::stopped; }
  ptid_t selected_ptid() const override { return ptid_t{42, 42, 0}; }
  regcache *current_regcache() const override { return cache; }
  // Not owned. Whoever replaces the fixture's cache must set this again at once, because it would
  // otherwise point to the freed one.
  regcache *cache = nullptr;
};

class frame_chain : public ::testing::Test {
protected:
  // The target goes in before anything can ask for registers, and the frame cache is cleared last
  // so that frame 0 is built from this fixture's services and not from what an earlier test left.
  void SetUp() override {
    push_target(target);
    cache = std::make_unique<regcache>(linked_arch(), nullptr, false);
    services.cache = cache.get();
    install_stack_services(&services);
    reinit_frame_cache();
  }
  void TearDown() override {
    // Frames are dropped first, while the target and services they were built from are still
    // installed.
    reinit_frame_cache();
    install_stack_services(nullptr);
    unpush_target(target);
  }

  /// `count` frames: frame 0 at `pc` with its frame at `fp`, each linking to the next 0x20 higher; the last one's
  /// %fp is 0.
  void stack(CORE_ADDR pc, CORE_ADDR fp, int count) {
    target.regs[PC] = uint32_t(pc);
    target.regs[FP] = uint32_t(fp);
    target.regs[SP] = uint32_t(fp - 0x10);
    // Runs count - 1 times. For stack(0x40001004, 0x7000, 3) it writes 0x7020 at 0x7000,
    // 0x40001108 at 0x7004, 0 at 0x7020 and 0x40001208 at 0x7024, so frame 2 has a %fp of 0. With
    // a count of 1 nothing is written and frame 0 keeps `fp`; pass 0 to make it the outermost.
    for (int i = 0; i + 1 < count; ++i) {
      const CORE_ADDR here = fp + 0x20 * i;
      target.word(here, i + 2 < count ? uint32_t(here + 0x20) : 0);
      target.word(here + 4, uint32_t(0x40001000 + 0x100 * (i + 1) + 8));
    }
  }
  // Collects frames from the innermost outwards until get_prev_frame gives null, which happens at
  // the outermost frame, at the backtrace limit or where the stack is broken. The pointers are
  // valid until the frame cache is next cleared.
  std::vector<frame_info *> walk() {
    std::vector<frame_info *> frames;
    for (frame_info *f = get_current_frame(); f != nullptr; f = get_prev_frame(f)) frames.push_back(f);
    return frames;
  }

  target_double target;
  std::unique_ptr<regcache> cache;
  test_stack_services services;
};

// Works on ids alone, with no target; the architecture is needed just to say which way the stack
// grows.
TEST(FrameIds, ComparisonsFollowTheWildCards) {
  const frame_id a = frame_id_build(0x100, 0x4000);
  EXPECT_TRUE(frame_id_eq(a, a));
  EXPECT_TRUE(frame_id_eq(outer_frame_id, outer_frame_id));
  // A null id equals nothing, itself included, so two unknown frames are never taken for the same
  // one.
  EXPECT_FALSE(frame_id_eq(null_frame_id, null_frame_id));
  EXPECT_TRUE(frame_id_p(outer_frame_id));
  EXPECT_FALSE(frame_id_p(null_frame_id));
  EXPECT_TRUE(frame_id_eq(frame_id_build_wild(0x100), a));
  // The wild id fixes the stack address alone: neither the code address 0x5000 nor the special
  // address 7 stands in the way of a match.
  EXPECT_TRUE(frame_id_eq(frame_id_build_wild(0x100), frame_id_build_special(0x100, 0x5000, 7)));
  EXPECT_FALSE(frame_id_eq(frame_id_build(0x100, 0x4004), a));
  frame_id inline_a = a;
  // Depth is what separates an inlined function's frame from the real frame whose stack address it
  // shares.
  inline_a.artificial_depth = 1;
  EXPECT_FALSE(frame_id_eq(inline_a, a));
  EXPECT_TRUE(frame_id_artificial_p(inline_a));
  EXPECT_FALSE(frame_id_eq(frame_id_build_unavailable_stack(0x4000), a));
  EXPECT_TRUE(frame_id_inner(linked_arch(), frame_id_build(0x100, 0), frame_id_build(0x200, 0)));
  // Inner is strict: equal stack addresses do not count. Nor does a stack address that is
  // unavailable, as the next check shows, since it cannot be ordered.
  EXPECT_FALSE(frame_id_inner(linked_arch(), frame_id_build(0x100, 0), frame_id_build(0x100, 0)));
  EXPECT_FALSE(frame_id_inner(linked_arch(), frame_id_build_unavailable_stack(0), frame_id_build(0x200, 0)));
  EXPECT_STREQ(frame_stop_reason_string(UNWIND_INNER_ID), "previous frame inner to this frame (corrupt stack?)");
}

TEST_F(frame_chain, AFrameZeroThatCannotBeMadeIsAnError) {
  target.connection_lost = true;
  const ptid_t selected = arch_hooks().inferior_ptid();
  // A real thread is selected beforehand so that the clearing done by fetch_registers can be seen.
  // Had get_current_frame put the old selection back, the check for null_ptid would fail.
  arch_hooks().inferior_ptid() = ptid_t{42, 42, 0};
  try {
    get_current_frame();
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.error, TARGET_CLOSE_ERROR);
  }
  EXPECT_EQ(arch_hooks().inferior_ptid(), null_ptid);
  arch_hooks().inferior_ptid() = selected;
  target.connection_lost = false;
  // Registers that cannot be read make no frame 0 either: the error says why.
  target.bad_reply = true;
  reinit_frame_cache();
  try {
    get_current_frame();
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Reply contains invalid hex digit 79");
  }
  target.bad_reply = false;
  // The same register cache is used again here: neither failed fetch supplied anything to it, so
  // it now reads these new values.
  stack(0x40001000, 0x1000, 1);
  reinit_frame_cache();
  EXPECT_EQ(get_frame_pc(get_current_frame()), 0x40001000u);
}

TEST_F(frame_chain, ThereIsNoStackWithoutAThread) {
  // Overrides nothing, so the defaults of the base class answer, and those amount to no selected
  // thread.
  class no_thread final : public frame_stack_services {
  } none;
  install_stack_services(&none);
  try {
    get_current_frame();
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "No selected thread.");
  }
  EXPECT_FALSE(has_stack_frames());
  try {
    // The text passed in becomes the error message, in place of the one get_current_frame gives.
    get_selected_frame("No stack.");
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "No stack.");
  }
  // `none` is about to go out of scope, so the services installed must be the fixture's again
  // before TearDown.
  install_stack_services(&services);
}

TEST_F(frame_chain, CallersAreBuiltOnceWithTheirPcsAndRegisters) {
  stack(0x40001004, 0x7000, 3);
  const std::vector<frame_info *> frames = walk();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(get_frame_pc(frames[0]), 0x40001004u);
  EXPECT_EQ(get_frame_pc(frames[1]), 0x40001108u);
  EXPECT_EQ(get_frame_pc(frames[2]), 0x40001208u);
  // The base is the stack address of the frame's id, here the %fp that frame 1 got from the word
  // at 0x7000. Its stack pointer is computed from frame 0's %fp instead: 0x7000 + 8.
  EXPECT_EQ(get_frame_base(frames[1]), 0x7020u);
  EXPECT_EQ(frame_relative_level(frames[2]), 2);
  EXPECT_EQ(get_frame_sp(frames[1]), 0x7008u);
  EXPECT_EQ(get_frame_register_unsigned(frames[1], FP), 0x7020u);
  EXPECT_EQ(get_frame_register_unsigned(frames[2], FP), 0u);
  EXPECT_EQ(get_frame_unwind_stop_reason(frames[2]), UNWIND_OUTERMOST);
  // A caller's address in block is one before its return address; frame 0's is its pc.
  EXPECT_EQ(get_frame_address_in_block(frames[0]), 0x40001004u);
  // The return address 0x40001108 can lie past the end of the calling function if the call was its
  // last instruction, so lookups use 0x40001107, which still belongs to the call.
  EXPECT_EQ(get_frame_address_in_block(frames[1]), 0x40001107u);
  EXPECT_EQ(get_next_frame(frames[0]), nullptr);
  EXPECT_EQ(get_next_frame(frames[1]), frames[0]);
  // Walking again builds nothing new.
  EXPECT_EQ(walk(), frames);
  // this_id gave frame 2 no id of its own, yet its id still leads back to it, whereas the null id
  // two lines on finds no frame.
  EXPECT_EQ(frame_find_by_id(get_frame_id(frames[2])), frames[2]);
  EXPECT_EQ(frame_find_by_id(frame_id_build_wild(0x7020)), frames[1]);
  EXPECT_EQ(frame_find_by_id(null_frame_id), nullptr);
  // A register the unwinder cannot recover.
  try {
    get_frame_register_unsigned(frames[1], X);
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.error, OPTIMIZED_OUT_ERROR);
    EXPECT_EQ(e.message, "Register 3 was not saved");
  }
  // Filled with ones so that the zeros checked afterwards must come from the call. Unlike the
  // reader above, this one returns false for a lost register and does not throw.
  uint8_t bytes[4] = {1, 1, 1, 1};
  EXPECT_FALSE(deprecated_frame_register_read(frames[1], X, bytes));
  EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
}

TEST_F(frame_chain, FetchingACallersRegisterIsTracedUnderFrameDebugging) {
  // Lazy register values are fetched through whatever value services are installed, so the frame
  // ones are put in place here.
  install_frame_value_services();
  stack(0x40001004, 0x7000, 3);
  // The chain is built before debugging is turned on, which keeps the trace to the two fetches.
  const std::vector<frame_info *> frames = walk();
  string_file log;
  {
    scoped_restore_ui_file restore{vesk_stdlog(), &log};
    frame_debug() = 1;
    value_fetch_lazy(*value_of_register_lazy(frames[1], FP));
    value_fetch_lazy(*value_of_register_lazy(frames[1], X));
    frame_debug() = 0;
  }
  const std::string text = log.release();
  // Frame 1's %fp was saved by frame 0 at 0x7000 and holds 0x7020, hence the address and the
  // bytes. X has no address to show and prints as not saved.
  EXPECT_NE(text.find("{ value_fetch_lazy (frame=1,regnum=2(fp),...) -> address=0x7000 bytes=[00007020] }\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("{ value_fetch_lazy (frame=1,regnum=3(x),...) -> <not saved> }\n"), std::string::npos) << text;
}

class TailCallFrames : public testing::console_test {};

TEST_F(TailCallFrames, ABottomFrameGetsItsChainOnce) {
  // Only the reference is compared: the chain already made is never touched.
  int made = 0;
  // The address of a local serves as a non-null pointer. The sniffer must reject it before using
  // its frame argument, which is null here.
  tailcall_cache *cache = reinterpret_cast<tailcall_cache *>(&made);
  EXPECT_NE(testing::internal_error_of([&] {
              dwarf2_tailcall_sniffer_first(nullptr, cache, std::nullopt);
            }).find("dwarf2_tailcall_sniffer_first: Assertion `*tailcall_cachep == NULL' failed."),
            std::string::npos);
}

// Both cases alter the link at 0x7020, from which frame 2 takes its %fp. With 0x7020 there, frames
// 1 and 2 both keep their return address at 0x7024; their ids still differ, since their pcs are
// 0x40001108 and 0x40001208, so the shared slot is what ends the walk. With 0x6000, frame 2 lies
// inward of frame 1. In each case frame 2 is still listed and carries the reason.
TEST_F(frame_chain, BrokenStacksEndWithTheirReasons) {
  struct broken {
    const char *what;
    uint32_t second_link;
    unwind_stop_reason reason;
    size_t frames;
  };
  for (const broken &b :
       {broken{"a link back to itself, so two frames share one pc slot", 0x7020, UNWIND_NO_SAVED_PC, 3},
        broken{"a link inward", 0x6000, UNWIND_INNER_ID, 3}}) {
    SCOPED_TRACE(b.what);
    reinit_frame_cache();
    // Lays the sound stack out afresh for each case before one link is broken. The registers are
    // the same both times, so the register cache needs no replacing.
    stack(0x40001004, 0x7000, 4);
    target.word(0x7020, b.second_link);
    // The frame that says it called from 0x6000 has its own return address there.
    target.word(0x6000, 0);
    target.word(0x6004, 0x40001308);
    const std::vector<frame_info *> frames = walk();
    ASSERT_EQ(frames.size(), b.frames);
    EXPECT_EQ(get_frame_unwind_stop_reason(frames.back()), b.reason);
  }
}

TEST_F(frame_chain, PoppingAFrameGivesTheThreadItsCallersRegisters) {
  stack(0x40001004, 0x7000, 3);
  // Popping writes the caller's registers through store_registers: the pc from 0x7004, %fp from
  // 0x7000 and the stack pointer as 0x7000 + 8. That X was not saved does not prevent it.
  frame_pop(get_current_frame());
  EXPECT_EQ(target.regs[PC], 0x40001108u);
  EXPECT_EQ(target.regs[FP], 0x7020u);
  EXPECT_EQ(target.regs[SP], 0x7008u);
  // The outermost frame has no caller to return to.
  stack(0x40001004, 0, 1);
  reinit_frame_cache();
  // The old cache still holds the registers as the pop left them, so a new one is made to pick up
  // those just set in the target. services.cache follows on the next line because the old object
  // is gone.
  cache = std::make_unique<regcache>(linked_arch(), nullptr, false);
  services.cache = cache.get();
  try {
    frame_pop(get_current_frame());
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Cannot pop the initial frame.");
  }
}

TEST_F(frame_chain, TheBacktraceLimitAppliesAtOnce) {
  stack(0x40001004, 0x7000, 6);
  // Changed between two walks without clearing the frame cache: the limit is looked at during the
  // walk, so frames hidden by it appear once it is raised. The policy is global, so the last value
  // set has to be the unlimited one.
  frame_policy().limit = 3;
  EXPECT_EQ(walk().size(), 3u);
  frame_policy().limit = UINT_MAX;
  EXPECT_EQ(walk().size(), 6u);
}

TEST_F(frame_chain, AThousandFramesReadEachSaveAreaOnce) {
  stack(0x40001004, 0x10000, 1000);
  // Reset after the layout, just before the walk. No thread context is installed here, so stack
  // reads reach the target as single words: 999 callers at two words each make 1,998, within the
  // bound.
  target.reads = 0;
  const std::vector<frame_info *> frames = walk();
  ASSERT_EQ(frames.size(), 1000u);
  for (frame_info *f : frames) get_frame_pc(f);
  // Two words of each frame: its caller's %fp and its return address, each read while building the chain, and
  // never again.
  EXPECT_LE(target.reads, 2 * 1000 + 4);
  // The second pass must be answered wholly from the frames, so the count may not move at all.
  const int built = target.reads;
  for (frame_info *f : frames) get_frame_pc(f);
  EXPECT_EQ(target.reads, built);
}

/// A stopped thread of a program, so that stack reads go through the data cache.
class live_thread_context final : public target_context {
public:
  ptid_t inferior_ptid() override { return ptid_t{42, 42, 0}; }
  bool have_program_record() override { return true; }
};

TEST_F(frame_chain, AThousandFramesReadEachCacheLineOnceWithALiveThread) {
  live_thread_context context;
  target_context *before = install_target_context(&context);
  // Every byte of the stack is there, so that each line of the cache fills whole.
  for (CORE_ADDR a = 0x10000; a < 0x10000 + 0x20 * 1000; a += 4) target.word(a, 0);
  // Has to follow the zero fill, which would otherwise wipe the links.
  stack(0x40001004, 0x10000, 1000);
  // word() writes behind the data cache, so lines kept from earlier must go before the walk.
  target_dcache_invalidate();
  target.reads = 0;
  const std::vector<frame_info *> frames = walk();
  ASSERT_EQ(frames.size(), 1000u);
  for (frame_info *f : frames) get_frame_pc(f);
  // 1,000 frames of 0x20 bytes are 500 lines of 64 bytes; each is read from the target once.
  EXPECT_LE(target.reads, 500 + 4);
  ASSERT_NE(target_dcache_get(), nullptr);
  EXPECT_EQ(target_dcache_get()->tree.size(), 500u);
  // The context is a local object and the data cache outlives the test, so both are put back:
  // lines dropped first, then the former context installed.
  target_dcache_invalidate();
  install_target_context(before);
}

TEST_F(frame_chain, EntryValuesNeedACallerAndASimpleLocation) {
  // Frame 0 is the outermost.
  stack(0x40001004, 0, 1);
  frame_info *frame0 = get_current_frame();
  // The first block is refused for its form, before a caller matters. The second has an accepted
  // form and fails later, because the outermost frame has no caller. The backslashes in its
  // message keep the question marks and the parenthesis from being read as a trigraph.
  const struct refusal {
    std::vector<uint8_t> block;
    const char *message;
  } refusals[] = {
      {{0x7e, 0x04},
       "DWARF-2 expression error: DW_OP_GNU_entry_value is supported only for single DW_OP_reg* or "
       "for DW_OP_fbreg(*)"},
      {{0x58}, "DW_OP_GNU_entry_value resolving requires caller of 0x0 (?\?\?)"},
  };
  for (const refusal &r : refusals) {
    SCOPED_TRACE(r.message);
    try {
      value_of_dwarf_block_entry(get_builtin_type(linked_arch()).builtin_int32, frame0, r.block);
      FAIL();
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.error, NO_ENTRY_VALUE_ERROR);
      EXPECT_EQ(e.message, r.message);
    }
  }
  // Without functions there is no tail-call chain, and no error.
  EXPECT_EQ(call_site_find_chain(linked_arch(), 0x40001008, 0x40002000), nullptr);
}

TEST_F(frame_chain, RegisterBytesAreBoundedOnBothSides) {
  stack(0x40001004, 0x7000, 2);
  frame_info *frame0 = get_current_frame();
  uint8_t bytes[8];
  // Both start out true so that the call has to clear them.
  bool optimized = true, unavailable = true;
  // The stack pointer and the pc, as one eight-byte variable; then only the second half.
  ASSERT_TRUE(get_frame_register_bytes(frame0, SP, 0, bytes, optimized, unavailable));
  EXPECT_FALSE(optimized || unavailable);
  EXPECT_EQ(bytes[3], 0xf0);
  EXPECT_EQ(bytes[7], 0x04);
  // An offset of 4 skips the whole stack pointer, so the pc 0x40001004 now begins at bytes[0] and
  // its last byte, 04, lands in bytes[3].
  ASSERT_TRUE(get_frame_register_bytes(frame0, SP, 4, std::span(bytes, 4), optimized, unavailable));
  EXPECT_EQ(bytes[3], 0x04);
  // From PC on there are three registers, 12 bytes, so 20 cannot fit. Reading and writing share
  // one check, which is why the message speaks of reading in both cases.
  uint8_t too_many[20] = {};
  for (const bool write : {false, true}) {
    SCOPED_TRACE(write);
    try {
      if (write)
        put_frame_register_bytes(frame0, PC, 0, too_many);
      else
        get_frame_register_bytes(frame0, PC, 0, too_many, optimized, unavailable);
      FAIL();
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.reason, RETURN_ERROR);
      EXPECT_EQ(e.message, "Bad debug information detected: Attempt to read 20 bytes from registers.");
    }
  }
  // Writing through an outer frame stores where the caller's copy was saved.
  frame_info *frame1 = get_prev_frame(frame0);
  // This is 0x7100 in target order, so its third byte, 71, should appear at 0x7002, within the
  // save area of frame 0 at 0x7000.
  const uint8_t new_fp[4] = {0, 0, 0x71, 0};
  put_frame_register(frame1, FP, new_fp);
  EXPECT_EQ(target.memory[0x7002], 0x71);
  try {
    put_frame_register(frame1, SP, new_fp);
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Attempt to assign to an unmodifiable value.");
  }
  try {
    put_frame_register(frame1, X, new_fp);
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Attempt to assign to a register that was not saved.");
  }
}

TEST_F(frame_chain, UnwindersArePreppendedAfterTheBuiltInOnes) {
  const std::span<const frame_unwind *const> list = frame_unwinders(linked_arch());
  // At least three, not exactly: other built-in unwinders may stand between the first two and the
  // one linked_arch appended.
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0]->type, DUMMY_FRAME);
  EXPECT_EQ(list[1]->type, INLINE_FRAME);
  EXPECT_EQ(list.back(), &linked_unwinder);
  // The comma operator sets the registers before frame 0 is asked for. The architecture has no
  // frame-base sniffer, so the default one is chosen and gives the stack address of the frame's
  // id.
  EXPECT_EQ(&default_frame_base(), frame_base_find_by_frame((stack(0x40001004, 0x7000, 1), get_current_frame())));
  EXPECT_EQ(get_frame_base_address(get_current_frame()), 0x7000u);
}

/// A function f at 0x40001000 with a function inlined into it at 0x40001004, over the same target double.
class inline_frames : public testing::symtab_test {
protected:
  inline_frames() {
    // Called for its side effects: the architecture and program space are set up before symbols
    // are recorded.
    linked_arch();
    builder_.start_symtab("f.c", {}, 0x40001000);
    f_ = open_function("f", 0x40001000);
    helper_ = open_function("helper", 0x40001004, false);
    helper_->is_inlined = true;
    helper_->line = 7;
    // Scopes close innermost first: the helper covers 0x40001004 up to 0x40001020, and f runs on
    // to 0x40001100.
    close_scope(0x40001020);
    close_scope(0x40001100);
    builder_.end_symtab(0x40001100, *record_, 0);
    push_target(target);
    cache = std::make_unique<regcache>(linked_arch(), nullptr, false);
    services.cache = cache.get();
    install_stack_services(&services);
    reinit_frame_cache();
  }
  ~inline_frames() override {
    // The hidden-frame state is kept per thread outside the fixture, and each test uses the same
    // thread, so it is cleared for all of them.
    clear_inline_frame_state(minus_one_ptid);
    reinit_frame_cache();
    install_stack_services(nullptr);
    unpush_target(target);
  }
  // Simulates a fresh stop: forgets hidden frames, frames and registers, then sets the pc. The
  // saved %fp is 0, so f's caller at 0x40002008 is the outermost. skip_inline_frames must be
  // called afterwards, before frame 0 is looked at, as it decides which function that frame shows.
  void stop_at(CORE_ADDR pc) {
    clear_inline_frame_state(minus_one_ptid);
    reinit_frame_cache();
    registers_changed();
    target.regs[PC] = uint32_t(pc);
    target.regs[FP] = 0x7000;
    target.regs[SP] = 0x6ff0;
    target.word(0x7000, 0);
    target.word(0x7004, 0x40002008);
    cache = std::make_unique<regcache>(linked_arch(), nullptr, false);
    services.cache = cache.get();
  }

  target_double target;
  std::unique_ptr<regcache> cache;
  test_stack_services services;
  symbol *f_ = nullptr, *helper_ = nullptr;
};

TEST_F(inline_frames, InTheMiddleOfAnInlinedFunctionItIsFrameZero) {
  stop_at(0x40001008);
  // The pc is past the helper's start at 0x40001004, so there is nothing to hide.
  skip_inline_frames(services.selected_ptid());
  EXPECT_EQ(inline_skipped_frames(services.selected_ptid()), 0);
  frame_info *frame0 = get_current_frame();
  ASSERT_EQ(get_frame_type(frame0), INLINE_FRAME);
  frame_info *frame1 = get_prev_frame(frame0);
  ASSERT_NE(frame1, nullptr);
  EXPECT_EQ(get_frame_type(frame1), NORMAL_FRAME);
  const frame_id inline_id = get_frame_id(frame0), real_id = get_frame_id(frame1);
  EXPECT_EQ(inline_id.stack_addr, real_id.stack_addr);
  EXPECT_EQ(inline_id.code_addr, 0x40001004u);
  EXPECT_EQ(inline_id.artificial_depth, 1);
  // The stack addresses are equal, so it is the artificial depth, 1 against 0, that makes the
  // inlined frame the inner one.
  EXPECT_TRUE(frame_id_inner(linked_arch(), inline_id, real_id));
  EXPECT_FALSE(frame_id_eq(inline_id, real_id));
  EXPECT_EQ(get_frame_function(frame0), helper_);
  EXPECT_EQ(get_frame_function(frame1), f_);
  EXPECT_EQ(frame_inlined_callees(frame1), 1);
  // An inlined function shares its caller's registers.
  EXPECT_EQ(get_frame_register_unsigned(frame0, FP), get_frame_register_unsigned(frame1, FP));
}

TEST_F(inline_frames, AtItsFirstInstructionItIsHiddenUntilSteppedInto) {
  stop_at(0x40001004);
  skip_inline_frames(services.selected_ptid());
  // At 0x40001004 the call and the helper's first instruction are one address. The stop is shown
  // as still in f, and the helper is remembered as skipped.
  EXPECT_EQ(inline_skipped_frames(services.selected_ptid()), 1);
  EXPECT_EQ(inline_skipped_symbol(services.selected_ptid()), helper_);
  frame_info *frame0 = get_current_frame();
  EXPECT_EQ(get_frame_type(frame0), NORMAL_FRAME);
  EXPECT_EQ(get_frame_function(frame0), f_);
  EXPECT_EQ(frame_inlined_callees(frame0), 1);
  // Uncovers the skipped function without moving the pc. Frame 0 is asked for again afterwards,
  // since it is now of another type.
  step_into_inline_frame(services.selected_ptid());
  EXPECT_EQ(inline_skipped_frames(services.selected_ptid()), 0);
  EXPECT_EQ(get_frame_type(get_current_frame()), INLINE_FRAME);
  // A stop at another pc finds the state stale.
  target.regs[PC] = 0x40001010;
  cache = std::make_unique<regcache>(linked_arch(), nullptr, false);
  services.cache = cache.get();
  EXPECT_EQ(inline_skipped_frames(services.selected_ptid()), 0);
}

TEST_F(inline_frames, AtItsFirstInstructionABreakpointShowsTheFunctionItNames) {
  // The helper is called from line 7 of its caller; its own lines are others.
  const symtab *file = helper_->symtab;
  EXPECT_EQ(function_shown_at(0x40001004, file, 7), f_) << "a breakpoint on the calling line stops before the call";
  EXPECT_EQ(function_shown_at(0x40001004, file, 3), helper_) << "one on the helper's own line stops in it";
  EXPECT_EQ(function_shown_at(0x40001008, file, 7), helper_) << "past its start, the helper runs";
  EXPECT_EQ(function_shown_at(0x40001000, file, 7), f_);
  const struct {
    std::vector<symbol *> shown;
    int hidden;
  } cases[] = {
      {{}, 1},            // a stop for no breakpoint of the user's
      {{f_}, 1},          // a breakpoint that names the caller
      {{helper_}, 0},     // one that names the helper
      {{f_, helper_}, 0}, // either may be the one the user meant: the inner one wins
  };
  for (const auto &c : cases) {
    // Each case needs a new stop, since the previous one left its decision recorded for the
    // thread.
    stop_at(0x40001004);
    skip_inline_frames(services.selected_ptid(), c.shown);
    EXPECT_EQ(inline_skipped_frames(services.selected_ptid()), c.hidden) << c.shown.size();
    EXPECT_EQ(get_frame_function(get_current_frame()), c.hidden != 0 ? f_ : helper_);
  }
}

TEST_F(inline_frames, AStepBackToItsFirstInstructionFromInsideItStaysInIt) {
  const struct {
    std::optional<stepped_from> from;
    int hidden;
  } cases[] = {
      {std::nullopt, 1},                         // no step: a stop for another reason
      {stepped_from{0x40001000, 0x40001001}, 1}, // from the caller: a call
      {stepped_from{0x4000101c, 0x4000101d}, 0}, // a loop's branch back from the helper's last instruction
      {stepped_from{0x40001008, 0x40001010}, 0}, // a range stepped inside the helper
      {stepped_from{0x40001000, 0x40001010}, 1}, // a range that begins in the caller
  };
  // The low end of the stepped range decides. The helper covers 0x40001004 up to 0x40001020, so a
  // low of 0x4000101c or 0x40001008 counts as inside and keeps it shown. A low of 0x40001000 is in
  // f and hides it, even when the range reaches 0x40001010.
  for (const auto &c : cases) {
    stop_at(0x40001004);
    skip_inline_frames(services.selected_ptid(), {}, c.from);
    EXPECT_EQ(inline_skipped_frames(services.selected_ptid()), c.hidden) << (c.from ? c.from->low : 0);
  }
}

/// What stands for a saved caller's state here: the stack only passes the pointers on.
struct saved_state {
  int tag;
};
// Allocates a state that take_tag frees, so each one must be restored or discarded exactly once.
// It is never read as the type it is cast to.
infcall_suspend_state *state_of(int tag) { return reinterpret_cast<infcall_suspend_state *>(new saved_state{tag}); }
int take_tag(infcall_suspend_state *state) {
  auto *saved = reinterpret_cast<saved_state *>(state);
  const int tag = saved->tag;
  delete saved;
  return tag;
}

/// Records what the dummy-frame stack asks of run control.
class recording_services final : public dummy_frame_services {
public:
  void restore_infcall_suspend_state(infcall_suspend_state *state) const override {
    events.push_back("restore " + std::to_string(take_tag(state)));
  }
  void discard_infcall_suspend_state(infcall_suspend_state *state) const override {
    events.push_back("discard " + std::to_string(take_tag(state)));
  }
  regcache *get_infcall_suspend_state_regcache(infcall_suspend_state &) const override { return nullptr; }
  // The stack address is logged in decimal, so an id built with 0x200 shows up as 512.
  void pop_dummy_frame_breakpoint(const frame_id &id) const override {
    events.push_back("breakpoint at " + std::to_string(id.stack_addr));
  }
  // Mutable because the overridden methods are const.
  mutable std::vector<std::string> events;
};

TEST(DummyFrames, CallsArePoppedRestoredOrDiscardedNewestFirst) {
  recording_services services;
  install_dummy_frame_services(&services);
  EXPECT_FALSE(dummy_frames_p());
  dummy_frame_push(infcall_suspend_state_up(state_of(1)), frame_id_build(0x100, 0x4000));
  dummy_frame_push(infcall_suspend_state_up(state_of(2)), frame_id_build(0x200, 0x4000));
  dummy_frame_push(infcall_suspend_state_up(state_of(3)), frame_id_build(0x300, 0x4000));
  EXPECT_TRUE(dummy_frames_p());
  // A call is found by its id, not by its place: the second is popped while the third is still
  // there. Popping restores the state and then removes the breakpoint; discarding drops the state
  // and leaves the breakpoint alone. The unknown id 0x999 leaves no event.
  dummy_frame_pop(frame_id_build(0x200, 0x4000));
  dummy_frame_discard(frame_id_build(0x300, 0x4000));
  dummy_frame_discard(frame_id_build(0x999, 0x4000));
  dummy_frame_pop(frame_id_build(0x100, 0x4000));
  EXPECT_EQ(services.events, (std::vector<std::string>{"restore 2", "breakpoint at 512", "discard 3", "restore 1",
                                                       "breakpoint at 256"}));
  EXPECT_FALSE(dummy_frames_p());
  // `services` is local to this test, so it must not stay installed.
  install_dummy_frame_services(nullptr);
}

} // namespace
} // namespace vesk
