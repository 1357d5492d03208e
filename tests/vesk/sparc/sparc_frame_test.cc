// Unwinding compiled SPARC code, stopped at every instruction of a function, through a target double that serves the
// program's own code, a stack and a register file written by the test.
#include "../arch/arch_fixture.h"
#include "../frames/stopped_board.h"
#include "../readers/linked_program.h"

#include "orx/core/open.h"
#include "orx/core/section_contents.h"
#include "vesk/arch/default_methods.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_services.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/readers/symbol_file_tracing.h"
#include "vesk/sparc/sparc_code_map.h"
#include "vesk/sparc/trad_frame.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/queries.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/target/target.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_services.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

namespace vesk {
namespace {

using testing::board_double;
using testing::stopped_stack;
using testing::stopped_thread;

constexpr CORE_ADDR stack_low = 0x40200000 - 0x1000, main_sp = 0x40200000 - 0x200, main_fp = 0x40200000 - 0x100,
                    outer_return = 0x40000000;

class sparc_unwinding : public testing::linked_program_test {
protected:
  static void SetUpTestSuite() {
    // The architecture's modules keep data on program spaces too, which must not exist before their keys.
    testing::start_architecture();
    linked_program_test::SetUpTestSuite();
    // Its key on object files must exist before the first one is read.
    [[maybe_unused]] static const bool tracing = (_initialize_symfile_debug(), true);
  }
  sparc_unwinding() {
    // Registers of frames are read through the frames, whatever services an earlier test left installed.
    install_frame_value_services();
    push_target(board_);
    install_stack_services(&stack_);
    set_query_hook([](std::string_view question, char) {
      ADD_FAILURE() << question;
      return 0;
    });
  }
  ~sparc_unwinding() override {
    set_query_hook({});
    install_stack_services(nullptr);
    (void)unpush_target(board_);
    registers_changed();
    set_frame_services(saved_frame_services_);
  }

  /// Compiles `c` with `options`, links it in process at 0x40001000 with main as its entry, reads its symbols and
  /// puts its sections in the board's memory.
  void load(const std::string &c, const std::string &options) {
    const std::string name = ::format("u%d", ++count_);
    const std::string source = dir_.write(name + ".c", c), assembly = dir_ / (name + ".s");
    const std::string command =
        ::format("%s/bin/sparc-qel-elf-pelk %s -S %s -o %s", VESK_TEST_STAGE, options, source, assembly);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    load_assembly(name, dir_.read(name + ".s"), "main");
  }

  /// Assembles `source`, links it in process at 0x40001000 with `entry` as its entry, reads its symbols and puts its
  /// sections in the board's memory.
  void load_assembly(const std::string &name, const std::string &source, std::string_view entry) {
    const std::string program = dir_ / name;
    ASSERT_TRUE(testing::assemble_and_link(
        dir_, name, source, ::format("-Ttext 0x40001000 -e %s -o %s %s.o", entry, program, dir_ / name)));
    free_all_objfiles();
    ASSERT_NE(symbol_file_add(program, 0, nullptr, 0), nullptr);
    board_.regions.clear();
    orx_ref file = vesk_orx_openr(program, std::nullopt);
    ASSERT_TRUE(file && orx_check_format(*file, orx_object));
    for (asection &section : file->sections)
      if ((section.flags & SEC_LOAD) && section.size > 0) {
        std::vector<uint8_t> &bytes = board_.regions[section.vma];
        bytes.resize(section.size);
        ASSERT_TRUE(orx_get_section_contents(section, byte_span(bytes.data(), bytes.size())));
      }
    board_.regions[stack_low].assign(0x1000, 0);
  }

  CORE_ADDR address_of(std::string_view function) {
    const bound_minimal_symbol found = lookup_minimal_symbol(function);
    EXPECT_NE(found.minsym, nullptr) << function;
    return found.minsym ? found.address() : 0;
  }

  /// The address of main's call of `callee`.
  CORE_ADDR call_of(CORE_ADDR callee) {
    CORE_ADDR start = 0, end = 0;
    std::string_view name;
    EXPECT_TRUE(find_pc_partial_function(address_of("main"), &name, &start, &end));
    for (CORE_ADDR pc = start; pc < end; pc += 4) {
      const uint32_t insn = sparc_fetch_instruction(pc);
      if ((insn >> 30) == 1 && pc + CORE_ADDR(int32_t(insn << 2)) == callee) return pc;
    }
    ADD_FAILURE() << "no call";
    return 0;
  }

  /// Main's window, spilled to its stack as a window overflow leaves it.
  void spill_main_window() {
    board_.write_word(main_sp + 4 * (SPARC_FP_REGNUM - SPARC_L0_REGNUM), uint32_t(main_fp));
    board_.write_word(main_sp + 4 * (SPARC_I7_REGNUM - SPARC_L0_REGNUM), uint32_t(outer_return));
  }

  /// Stops the thread at `pc` of a function called from `call`, before or after its save.
  void stop_at(CORE_ADDR pc, CORE_ADDR call, bool saved, CORE_ADDR adjusted = 0) {
    registers_changed();
    auto &r = board_.registers;
    r.fill(0);
    r[SPARC32_PC_REGNUM] = uint32_t(pc);
    r[SPARC32_NPC_REGNUM] = uint32_t(pc + 4);
    if (saved) {
      r[SPARC_SP_REGNUM] = uint32_t(main_sp - 104);
      r[SPARC_FP_REGNUM] = uint32_t(main_sp);
      r[SPARC_I7_REGNUM] = uint32_t(call);
    } else {
      r[SPARC_SP_REGNUM] = uint32_t(main_sp - adjusted);
      r[SPARC_FP_REGNUM] = uint32_t(main_fp);
      r[SPARC_O7_REGNUM] = uint32_t(call);
      r[SPARC_I7_REGNUM] = uint32_t(outer_return);
    }
  }

  /// From every instruction of the function, the innermost frame is the function's, based at main's stack
  /// pointer, and its caller is main, just after the call, with main's stack and frame pointers: after the save from
  /// this frame's frame pointer and the save area, before it (and in a leaf) from this frame's own registers.
  void check_every_instruction(std::string_view function, CORE_ADDR return_offset) {
    const CORE_ADDR start = address_of(function), call = call_of(start);
    CORE_ADDR low = 0, high = 0;
    std::string_view name;
    ASSERT_TRUE(find_pc_partial_function(start, &name, &low, &high));
    sparc_frame_cache whole;
    const CORE_ADDR after_save = sparc_analyze_prologue(target_veskarch(), start, high, whole);
    // Code that gives its window back before its return instruction runs in its caller's window from there on.
    CORE_ADDR after_restore = high;
    for (CORE_ADDR pc = low; pc < high && after_restore == high; pc += 4)
      if (const uint32_t insn = sparc_fetch_instruction(pc); (insn >> 30) == 2 && ((insn >> 19) & 0x3f) == 0x3d)
        after_restore = pc + 4;
    for (CORE_ADDR pc = low; pc < high; pc += 4) {
      const bool saved = !whole.frameless_p && pc >= after_save && pc < after_restore;
      // A function without a save moves the stack pointer by its first instruction, until it returns.
      const CORE_ADDR adjusted = whole.frameless_p && pc > low ? CORE_ADDR(whole.frame_offset) : 0;
      stop_at(pc, call, saved, adjusted);
      spill_main_window();
      frame_info *inner = get_current_frame();
      const frame_id id = get_frame_id(inner);
      EXPECT_EQ(id.stack_addr, main_sp) << function << "+" << pc - start;
      EXPECT_EQ(id.code_addr, start) << function << "+" << pc - start;
      frame_info *caller = get_prev_frame(inner);
      ASSERT_NE(caller, nullptr) << function << "+" << pc - start;
      EXPECT_EQ(get_frame_pc(caller), call + return_offset) << function << "+" << pc - start;
      EXPECT_EQ(get_frame_register_unsigned(caller, SPARC_SP_REGNUM), main_sp) << function << "+" << pc - start;
      EXPECT_EQ(get_frame_register_unsigned(caller, SPARC_FP_REGNUM), main_fp) << function << "+" << pc - start;
      if (saved) {
        const frame_register_location fp = frame_register_unwind_location(inner, SPARC_FP_REGNUM);
        EXPECT_EQ(fp.lval, lval_memory);
        EXPECT_EQ(fp.addr, main_sp + 4 * (SPARC_FP_REGNUM - SPARC_L0_REGNUM));
      }
      EXPECT_EQ(get_frame_id(caller).stack_addr, main_fp) << function << "+" << pc - start;
      EXPECT_EQ(get_frame_id(caller).code_addr, address_of("main"));
    }
  }

  value_frame_services &saved_frame_services_ = frame_services();
  board_double board_;
  stopped_stack stack_;
  int count_ = 0;
};

const std::string program = "struct trio { int a, b, c; };\n"
                            "__attribute__((noinline)) int twice(int x) { return 2 * x; }\n"
                            "__attribute__((noinline)) struct trio make(int v) { struct trio t = {v, v, v}; "
                            "return t; }\n"
                            "int main(void) { struct trio t = make(1); return twice(21) + t.a; }\n";

TEST_F(sparc_unwinding, FromEveryInstructionOfAFramedFunction) {
  load(program, "-O0");
  check_every_instruction("twice", 8);
}

TEST_F(sparc_unwinding, FromEveryInstructionOfAFramedFunctionWithoutFramePointer) {
  load(program, "-O0 -fomit-frame-pointer");
  check_every_instruction("twice", 8);
}

TEST_F(sparc_unwinding, FromEveryInstructionOfALeaf) {
  load(program, "-O2");
  check_every_instruction("twice", 8);
}

TEST_F(sparc_unwinding, AFunctionReturningAStructureReturnsPastTheUnimpWord) {
  load(program, "-O0");
  check_every_instruction("make", 12);
  load(program, "-O2");
  check_every_instruction("make", 12);
}

// The map of a function's code found for an address is kept for it while the symbols stay as they were: once they
// move, the same address is in the function's first instruction, where its map now begins.
TEST_F(sparc_unwinding, TheMapKeptForAnAddressIsForgottenWhenTheSymbolsMove) {
  load_assembly("moving",
                "\t.global reset\nreset:\tnop\n\t.type f, #function\nf:\tnop\n\tretl\n\t nop\n\t.size f, .-f\n"
                "\tnop\n\tnop\n",
                "reset");
  const CORE_ADDR f = address_of("f");
  const std::shared_ptr<const code_map> before = sparc_function_code_map(target_veskarch(), f + 4);
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(before->entry(), f);
  objfile &record = *current_program_space()->objfiles.front();
  std::vector<CORE_ADDR> offsets = record.section_offsets;
  offsets[size_t(record.sect_index_text)] += 4;
  ASSERT_TRUE(objfile_relocate(record, offsets));
  const std::shared_ptr<const code_map> after = sparc_function_code_map(target_veskarch(), f + 4);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->entry(), f + 4);
}

// Start code that calls on without a window of its own leaves nothing in its registers to tell that nothing called
// it: call-frame information whose return address is undefined says so, and ends the chain there.
TEST_F(sparc_unwinding, CallFrameInformationWithoutAReturnAddressEndsTheChain) {
  for (const bool marked : {true, false}) {
    load_assembly(marked ? "marked" : "unmarked",
                  ::format("\t.global reset\nreset:\tnop\n"
                           "\t.cfi_sections .debug_frame\n"
                           "outer:\t.cfi_startproc\n%s"
                           "\tcall inner\n\t nop\n\tta 0\n\t.cfi_endproc\n"
                           "inner:\tretl\n\t nop\n",
                           marked ? "\t.cfi_undefined %o7\n" : ""),
                  "reset");
    const CORE_ADDR inner = address_of("inner"), call = address_of("outer");
    stop_at(inner, call, false);
    frame_info *caller = get_prev_frame(get_current_frame());
    ASSERT_NE(caller, nullptr) << marked;
    EXPECT_EQ(get_frame_pc(caller), call + 8) << marked;
    EXPECT_EQ(get_frame_func(caller), call) << marked;
    if (marked) {
      EXPECT_EQ(get_prev_frame(caller), nullptr);
      EXPECT_EQ(get_frame_unwind_stop_reason(caller), UNWIND_OUTERMOST);
    } else {
      // The analysis alone finds the caller in %o7, which the call overwrote: the same frame again.
      EXPECT_EQ(get_prev_frame(caller), nullptr);
      EXPECT_EQ(get_frame_unwind_stop_reason(caller), UNWIND_SAME_ID);
    }
  }
}

TEST_F(sparc_unwinding, DisplacedStepsGoPastTheEntryPointsBreakpoint) {
  ASSERT_TRUE(
      testing::assemble_and_link(dir_, "entry", "\t.global start\nstart:\tnop\n",
                                 ::format("-Ttext 0x1000 -e start -o %s %s.o", dir_ / "entry", dir_ / "entry")));
  free_all_objfiles();
  ASSERT_NE(symbol_file_add(dir_ / "entry", SYMFILE_MAINLINE, nullptr, 0), nullptr);
  EXPECT_EQ(displaced_step_at_entry_point(target_veskarch()), 4104u);
}

/// Code of a few words at 0x40001000, and a stopped thread at `pc` with the given next pc.
class stopped_at_code : public sparc_unwinding {
protected:
  void place(std::initializer_list<uint32_t> words, CORE_ADDR pc, CORE_ADDR npc) {
    free_all_objfiles();
    board_.regions.clear();
    std::vector<uint8_t> &code = board_.regions[code_base];
    code.assign(words.size() * 4, 0);
    board_.regions[stack_low].assign(0x1000, 0);
    size_t at = 0;
    for (uint32_t word : words) board_.write_word(code_base + 4 * at++, word);
    stop_at(pc, 0, false);
    board_.registers[SPARC32_NPC_REGNUM] = uint32_t(npc);
  }
  static constexpr CORE_ADDR code_base = 0x40001000;
};

// mov 0x77, %g1; ta 0; nop
constexpr uint32_t mov_g1 = 0x82102077, ta_0 = 0x91d02000, nop = 0x01000000;

const tramp_frame sigreturn = {
    SIGTRAMP_FRAME,
    4,
    {{{mov_g1, ~ULONGEST(0)}, {ta_0, ~ULONGEST(0)}, {TRAMP_SENTINEL_INSN, 0}}},
    [](const tramp_frame &, frame_info *, trad_frame_cache &cache, CORE_ADDR func) {
      trad_frame_set_id(cache, frame_id_build(0x40200000, func));
      trad_frame_set_reg_value(cache, SPARC32_PC_REGNUM, 0x40002000);
      trad_frame_set_reg_addr(cache, SPARC_O0_REGNUM, 0x40200010);
    },
};

TEST_F(stopped_at_code, ATrampolineIsFoundAroundThePc) {
  place({nop, mov_g1, ta_0, nop}, code_base + 8, code_base + 12);
  frame_info *frame = get_current_frame();
  EXPECT_EQ(tramp_frame_start(sigreturn, frame, code_base + 8), code_base + 4);
  EXPECT_EQ(tramp_frame_start(sigreturn, frame, code_base + 4), code_base + 4);
  EXPECT_EQ(tramp_frame_start(sigreturn, frame, code_base + 12), 0u);

  [[maybe_unused]] static const bool prepended = (tramp_frame_prepend_unwinder(target_veskarch(), sigreturn), true);
  registers_changed();
  frame = get_current_frame();
  EXPECT_EQ(get_frame_type(frame), SIGTRAMP_FRAME);
  const frame_id id = get_frame_id(frame);
  EXPECT_EQ(id.stack_addr, 0x40200000u);
  EXPECT_EQ(id.code_addr, code_base + 4);
  EXPECT_EQ(frame_unwind_register_unsigned(frame, SPARC32_PC_REGNUM), 0x40002000u);
  const frame_register_location o0 = frame_register_unwind_location(frame, SPARC_O0_REGNUM);
  EXPECT_EQ(o0.lval, lval_memory);
  EXPECT_EQ(o0.addr, 0x40200010u);
}

TEST_F(stopped_at_code, SingleStepPlantsEachPlaceOnce) {
  std::vector<CORE_ADDR> planted;
  // Run control's own planting comes back afterwards, for the tests that step through it.
  const auto run_controls = std::exchange(arch_hooks().insert_single_step_breakpoint,
                                          [&](veskarch *, address_space *, CORE_ADDR pc) { planted.push_back(pc); });
  const struct {
    uint32_t insn;
    std::vector<CORE_ADDR> expected;
  } cases[] = {
      // ba to the next pc: both places are the same one.
      {0x10800001, {code_base + 4}},
      // bne,a .+16
      {0x32800004, {code_base + 4, code_base + 8}},
      // ba,a .+16
      {0x30800004, {code_base + 16}},
  };
  for (const auto &c : cases) {
    planted.clear();
    place({c.insn, nop, nop, nop, nop}, code_base, code_base + 4);
    EXPECT_EQ(veskarch_software_single_step(target_veskarch(), get_current_frame()), 1);
    EXPECT_EQ(planted, c.expected) << std::hex << c.insn;
  }
  arch_hooks().insert_single_step_breakpoint = run_controls;
}

} // namespace
} // namespace vesk
