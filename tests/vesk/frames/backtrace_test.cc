// Backtraces of compiled SPARC code stopped inside a callee, through a target double that serves the program's own
// sections, a stack and a register file written by the test.
#include "../arch/arch_fixture.h"
#include "../readers/linked_program.h"
#include "stopped_board.h"

#include "orx/core/open.h"
#include "orx/core/section_contents.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_base.h"
#include "vesk/frames/frame_debug.h"
#include "vesk/frames/frame_services.h"
#include "vesk/frames/frame_unwind.h"
#include "vesk/frames/stack.h"
#include "vesk/readers/dwarf/frame_tables.h"
#include "vesk/readers/dwarf/frame_unwinder.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/readers/symbol_file_tracing.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/numbers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/target/target.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_services.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>

namespace vesk {
namespace {

using testing::board_double;
using testing::stopped_stack;
using testing::stopped_thread;

/// What a command prints, on standard output or through the structured output.
class printed_text {
public:
  printed_text() : out_(text_), stdout_(vesk_stdout(), &text_), uiout_(current_uiout()) { current_uiout() = &out_; }
  ~printed_text() { current_uiout() = uiout_; }
  std::string take() { return text_.release(); }

private:
  string_file text_;
  cli_ui_out out_;
  scoped_restore_ui_file stdout_;
  ui_out *uiout_;
};

constexpr CORE_ADDR stack_low = 0x40200000 - 0x1000, main_sp = 0x40200000 - 0x200, main_fp = 0x40200000 - 0x100;

class backtraces : public testing::linked_program_test {
protected:
  static void SetUpTestSuite() {
    testing::start_architecture();
    linked_program_test::SetUpTestSuite();
    [[maybe_unused]] static const bool commands = (_initialize_symfile_debug(), _initialize_stack(), true);
  }
  backtraces() {
    // Registers of frames are read through the frames, whatever services an earlier test left installed.
    install_frame_value_services();
    // Addresses as wide as the target's.
    hooks.address_width = 32;
    push_target(board_);
    install_stack_services(&stack_);
  }
  ~backtraces() override {
    reinit_frame_cache();
    install_stack_services(nullptr);
    (void)unpush_target(board_);
    registers_changed();
    set_frame_services(saved_frame_services_);
  }

  void load(const std::string &c, const std::string &options = "-O0") {
    const std::string source = dir_.write("bt.c", c), assembly = dir_ / "bt.s";
    const std::string command =
        ::format("%s/bin/sparc-qel-elf-pelk %s -S %s -o %s", VESK_TEST_STAGE, options, source, assembly);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string program = dir_ / "bt";
    ASSERT_TRUE(testing::assemble_and_link(dir_, "bt", dir_.read("bt.s"),
                                           ::format("-Ttext 0x40001000 -e main -o %s %s.o", program, dir_ / "bt")));
    free_all_objfiles();
    objfile *record = symbol_file_add(program, 0, nullptr, 0);
    ASSERT_NE(record, nullptr);
    // The program, as `file` makes it.
    current_program_space()->symfile_object_file = record;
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

  /// Stops in `callee`, past its save, called from main at `call`; main's window is spilled to its stack, and main
  /// was entered from address 0, where the walk ends.
  void stop_in(CORE_ADDR pc, CORE_ADDR call) {
    registers_changed();
    reinit_frame_cache();
    auto &r = board_.registers;
    r.fill(0);
    r[SPARC32_PC_REGNUM] = uint32_t(pc);
    r[SPARC32_NPC_REGNUM] = uint32_t(pc + 4);
    r[SPARC_SP_REGNUM] = uint32_t(main_sp - 104);
    r[SPARC_FP_REGNUM] = uint32_t(main_sp);
    r[SPARC_I7_REGNUM] = uint32_t(call);
    board_.write_word(main_sp + 4 * (SPARC_FP_REGNUM - SPARC_L0_REGNUM), uint32_t(main_fp));
    board_.write_word(main_sp + 4 * (SPARC_I7_REGNUM - SPARC_L0_REGNUM), 0);
  }

  std::string run(const char *command) {
    printed_text out;
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { execute_command(command, 0); }))
      return out.take() + caught->message + "\n";
    return out.take();
  }

  value_frame_services &saved_frame_services_ = frame_services();
  board_double board_;
  stopped_stack stack_;
};

TEST_F(backtraces, ShowTheCalleeAndItsCallerByTheirSymbols) {
  load("__attribute__((noinline)) int twice(int x) { return 2 * x; }\n"
       "int main(void) { return twice(21); }\n");
  const CORE_ADDR twice = address_of("twice"), main = address_of("main");
  // Past twice's save; main called it from its third instruction, and returns there 8 bytes on.
  stop_in(twice + 8, main + 8);
  const std::string frame0 = ::format("#0  %s in twice ()\n", hex_string(LONGEST(twice + 8)));
  const std::string frame1 = ::format("#1  %s in main ()\n", hex_string(LONGEST(main + 16)));
  // The walk ends at main; with full, each frame's locals follow it.
  EXPECT_EQ(run("backtrace"), frame0 + frame1);
  const std::string none = "No symbol table info available.\n";
  EXPECT_EQ(run("backtrace full"), frame0 + none + frame1 + none);
  EXPECT_EQ(run("up"), frame1);
  EXPECT_EQ(run("up"), "Initial frame selected; you cannot go up.\n");
  EXPECT_EQ(run("down"), frame0);
  EXPECT_EQ(run("down"), "Bottom (innermost) frame selected; you cannot go down.\n");
  // Main is also the entry point, so going past main alone still ends there. Past both, the caller of main,
  // entered from address 0, is no function, and its caller repeats it.
  frame_policy().past_main = true;
  EXPECT_EQ(run("backtrace"), frame0 + frame1);
  frame_policy().past_entry = true;
  const std::string past = run("backtrace");
  frame_policy().past_main = frame_policy().past_entry = false;
  EXPECT_EQ(past.substr(0, frame0.size() + frame1.size()), frame0 + frame1);
  EXPECT_NE(past.find("#2  0x0000000c in ?? ()\n"), std::string::npos) << past;
}

/// The SPARC return address is 8 bytes past the call, and the next pc 4 more; the stack pointer is the CFA.
void sparc_init_reg(veskarch *, int regnum, dwarf2_frame_state_reg &reg, frame_info *) {
  if (regnum == SPARC32_PC_REGNUM || regnum == SPARC32_NPC_REGNUM) {
    reg.how = DWARF2_FRAME_REG_RA_OFFSET;
    reg.offset = regnum == SPARC32_PC_REGNUM ? 8 : 12;
  } else if (regnum == SPARC_SP_REGNUM) {
    reg.how = DWARF2_FRAME_REG_CFA;
  }
}

/// A SPARC vector of its own that unwinds by call-frame information first, made current while the object lives.
class dwarf_unwinding_arch {
public:
  dwarf_unwinding_arch() : saved_(target_veskarch()) {
    static veskarch *arch = [] {
      veskarch_info info;
      info.arch_info = veskarch_orx_arch_info(target_veskarch());
      info.byte_order = ORX_ENDIAN_BIG;
      info.osabi = VESK_OSABI_SVR4;
      veskarch *made = veskarch_find_by_info(info);
      // Prepended ones end in reverse order: the normal unwinder is tried first.
      frame_unwind_prepend_unwinder(made, &dwarf2_signal_frame_unwind());
      frame_unwind_prepend_unwinder(made, &dwarf2_frame_unwind());
      frame_base_append_sniffer(made, dwarf2_frame_base_sniffer);
      dwarf2_frame_set_init_reg(made, sparc_init_reg);
      return made;
    }();
    set_target_veskarch(arch);
  }
  ~dwarf_unwinding_arch() { set_target_veskarch(saved_); }

private:
  veskarch *saved_;
};

TEST_F(backtraces, CallFrameInformationUnwindsWhenTheArchitectureAsksForIt) {
  load("__attribute__((noinline)) int twice(int x) { return 2 * x; }\n"
       "int main(void) { return twice(21); }\n",
       "-O0 -g");
  const CORE_ADDR twice = address_of("twice"), main = address_of("main");
  stop_in(twice + 8, main + 8);
  {
    // The SPARC configuration: no frame is unwound from call-frame information.
    frame_info *frame0 = get_current_frame();
    try {
      dwarf2_frame_cfa(frame0);
      FAIL();
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.message, "can't compute CFA for this frame");
    }
  }
  const dwarf_unwinding_arch arch;
  stop_in(twice + 8, main + 8);
  frame_info *frame0 = get_current_frame();
  ASSERT_TRUE(frame_unwinder_is(frame0, &dwarf2_frame_unwind()));
  EXPECT_EQ(get_frame_id(frame0).stack_addr, main_sp);
  EXPECT_EQ(get_frame_id(frame0).code_addr, twice);
  EXPECT_EQ(dwarf2_frame_cfa(frame0), main_sp);
  EXPECT_EQ(get_frame_base_address(frame0), main_sp);
  // The caller's stack pointer is this frame's %fp, its %fp was spilled to the save area, and it resumes 8 bytes
  // past the call.
  frame_info *frame1 = get_prev_frame(frame0);
  ASSERT_NE(frame1, nullptr);
  EXPECT_EQ(get_frame_pc(frame1), main + 16);
  EXPECT_EQ(get_frame_sp(frame1), main_sp);
  EXPECT_EQ(get_frame_register_unsigned(frame1, SPARC_FP_REGNUM), main_fp);
  const frame_register_location fp = frame_register_unwind_location(frame0, SPARC_FP_REGNUM);
  EXPECT_EQ(fp.lval, lval_memory);
  EXPECT_EQ(fp.addr, main_sp + 4 * (SPARC_FP_REGNUM - SPARC_L0_REGNUM));
  EXPECT_TRUE(frame_unwinder_is(frame1, &dwarf2_frame_unwind()));
  EXPECT_EQ(get_frame_id(frame1).stack_addr, main_fp);
  EXPECT_EQ(get_frame_id(frame1).code_addr, main);
}

} // namespace
} // namespace vesk
