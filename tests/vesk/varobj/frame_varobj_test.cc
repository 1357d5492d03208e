// Variable objects of a function's locals on a stopped thread of the stand-in process: bound to their frame, gone out
// of scope once the function returned, and floating with the selected frame.
#include "../arch/arch_fixture.h"
#include "../readers/linked_program.h"
#include "../support/process_target_double.h"
#include "vesk/languages/c_language_fixture.h"

#include "orx/core/open.h"
#include "vesk/arch/regcache.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_initialise.h"
#include "vesk/frames/frame_services.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/target/target.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_services.h"
#include "vesk/varobj/varobj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vesk {
void _initialize_dwarf2_read();
namespace {

constexpr ptid_t stopped{9, 1, 0};

class stopped_thread final : public frame_stack_services {
public:
  selected_thread_state thread_state() const override { return selected_thread_state::stopped; }
  ptid_t selected_ptid() const override { return stopped; }
  regcache *current_regcache() const override { return &get_thread_arch_regcache(target_veskarch(), stopped); }
};

/// Parsing without a block looks the names up in the selected frame, as the debugger's own services do.
class frame_scope_services final : public parse_context_services {
public:
  veskarch *current_arch() const override { return target_veskarch(); }
  std::optional<std::pair<const struct block *, CORE_ADDR>> selected_frame_scope() const override {
    frame_info *frame = frame_services().selected_frame();
    if (frame == nullptr) return std::nullopt;
    return std::pair{frame_services().frame_block(frame), get_frame_pc(frame)};
  }
};

constexpr CORE_ADDR main_sp = 0x40200000 - 0x200, main_fp = 0x40200000 - 0x100;

class frame_varobj_test : public testing::linked_program_test {
protected:
  static void SetUpTestSuite() {
    testing::start_architecture();
    linked_program_test::SetUpTestSuite();
    testing::use_c_language();
    [[maybe_unused]] static const bool registered = (_initialize_dwarf2_read(), true);
  }
  void SetUp() override {
    hooks.address_width = 32;
    const std::string source = dir_.write("prog.c", "int callee(int x) { int y = x * 2; return y; }\n"
                                                    "int main(void) { return callee(3); }\n");
    program_ = dir_ / "prog";
    const std::string command =
        ::format("%s/bin/sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40001000 %s -o %s",
                 VESK_TEST_STAGE, source, program_);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    objfile *record = symbol_file_add(program_, 0, nullptr, 0);
    ASSERT_NE(record, nullptr);
    current_program_space()->symfile_object_file = record;
    file_ = vesk_orx_openr(program_, std::nullopt);
    ASSERT_TRUE(file_ && orx_check_format(*file_, orx_object));
    process_ = std::make_unique<testing::process_target_double>(file_.get());
    for (CORE_ADDR at = main_sp - 0x400; at < main_fp + 0x100; at += 4) process_->write_word(at, 0);
    push_target(*process_);
    install_frame_value_services();
    install_stack_services(&stack_);
    saved_context_ = install_target_context(&context_);
    saved_parse_services_ = &parse_services();
    set_parse_services(scope_services_);
  }
  void TearDown() override {
    for (varobj *var : made_) varobj_delete(var, nullptr, false);
    // A set-up that stopped early installed no services to put back.
    if (saved_parse_services_ != nullptr) {
      set_parse_services(*saved_parse_services_);
      install_target_context(saved_context_);
    }
    reinit_frame_cache();
    install_stack_services(nullptr);
    if (process_) (void)unpush_target(*process_);
    registers_changed();
    linked_program_test::TearDown();
  }

  CORE_ADDR address_of(std::string_view function) {
    const bound_minimal_symbol found = lookup_minimal_symbol(function);
    EXPECT_TRUE(found) << function;
    return found ? found.address() : 0;
  }
  /// Stops past the prologue of `callee`, called from main; main's window is spilled to its stack.
  void stop_in_callee() {
    const CORE_ADDR callee = address_of("callee");
    stop_at(skip_prologue_using_sal(target_veskarch(), callee), main_sp - 104, main_sp, address_of("main") + 8);
    process_->write_word(main_sp + 4 * (SPARC_FP_REGNUM - SPARC_L0_REGNUM), uint32_t(main_fp));
    process_->write_word(main_sp + 4 * (SPARC_I7_REGNUM - SPARC_L0_REGNUM), 0);
  }
  /// Stops in main after the call returned.
  void stop_in_main() { stop_at(address_of("main") + 16, main_sp, main_fp, 0); }
  void stop_at(CORE_ADDR pc, CORE_ADDR sp, CORE_ADDR fp, CORE_ADDR return_address) {
    registers_changed();
    reinit_frame_cache();
    for (int r = 0; r < 32; ++r) process_->set_register(r, 0);
    for (int r = 32; r < SPARC32_NUM_REGS; ++r) process_->set_register(r, 0);
    process_->set_register(SPARC32_PC_REGNUM, uint32_t(pc));
    process_->set_register(SPARC32_NPC_REGNUM, uint32_t(pc + 4));
    process_->set_register(SPARC_SP_REGNUM, uint32_t(sp));
    process_->set_register(SPARC_FP_REGNUM, uint32_t(fp));
    process_->set_register(SPARC_I7_REGNUM, uint32_t(return_address));
  }
  varobj *create(const char *name, const char *expression, CORE_ADDR frame, varobj_type type) {
    varobj *var = varobj_create(name, expression, frame, type);
    if (var != nullptr) made_.push_back(var);
    return var;
  }

  std::string program_;
  orx_ref file_;
  std::unique_ptr<testing::process_target_double> process_;
  stopped_thread stack_;
  frame_scope_services scope_services_;
  parse_context_services *saved_parse_services_ = nullptr;
  /// The stopped thread's registers belong to the program space's address space.
  class stopped_context final : public target_context {
  public:
    address_space *current_address_space() override { return current_program_space()->aspace; }
    address_space *inferior_address_space(int) override { return current_program_space()->aspace; }
    ptid_t inferior_ptid() override { return stopped; }
  } context_;
  target_context *saved_context_ = nullptr;
  std::vector<varobj *> made_;
};

TEST_F(frame_varobj_test, a_local_is_bound_to_its_frame_and_leaves_scope_once) {
  stop_in_callee();
  varobj *y = create("y", "y", 0, USE_CURRENT_FRAME);
  ASSERT_NE(y, nullptr);
  EXPECT_FALSE(varobj_floating_p(*y));
  EXPECT_EQ(varobj_get_value(*y), "0");
  EXPECT_TRUE(varobj_set_value(*y, "6"));
  std::vector<varobj_update_result> results = varobj_update(y, false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].changed);
  EXPECT_EQ(results[0].status, VAROBJ_IN_SCOPE);
  EXPECT_EQ(varobj_get_value(*y), "6");

  stop_in_main();
  results = varobj_update(y, false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].status, VAROBJ_NOT_IN_SCOPE);
  EXPECT_TRUE(results[0].changed);
  EXPECT_TRUE(varobj_update(y, false).empty());

  // Back in the function, in a frame of the same identity, it is in scope again.
  stop_in_callee();
  results = varobj_update(y, false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].status, VAROBJ_IN_SCOPE);
}

TEST_F(frame_varobj_test, a_frame_is_found_by_its_base_address) {
  stop_in_callee();
  const CORE_ADDR base = get_frame_base_address(get_current_frame());
  varobj *x = create("x", "x", base, USE_SPECIFIED_FRAME);
  ASSERT_NE(x, nullptr);
  EXPECT_FALSE(varobj_floating_p(*x));
  EXPECT_EQ(varobj_get_type(*x), "int");
  // No frame has this base: the name is found in the selected frame, but the object has no frame to be bound to.
  EXPECT_THROW(create("x2", "x", base + 0x1000, USE_SPECIFIED_FRAME), vesk_exception);
  EXPECT_THROW(varobj_get_handle("x2"), vesk_exception);
}

TEST_F(frame_varobj_test, a_floating_root_follows_the_selected_frame) {
  stop_in_callee();
  varobj *x = create("fx", "x", 0, USE_SELECTED_FRAME);
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(varobj_floating_p(*x));
  EXPECT_TRUE(varobj_update(x, false).empty());
  // In main there is no "x": the root is out of scope.
  stop_in_main();
  const std::vector<varobj_update_result> results = varobj_update(x, false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].status, VAROBJ_NOT_IN_SCOPE);
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

// The standard registers read the selected frame: SPARC's own "pc" and "sp", and no processor-status register.
TEST_F(frame_varobj_test, the_standard_registers_read_the_selected_frame) {
  stop_in_callee();
  EXPECT_EQ(value_as_long(*parse_and_eval("$sp")), int64_t(main_sp - 104));
  EXPECT_EQ(value_as_address(*parse_and_eval("$pc")), get_frame_pc(get_current_frame()));
  const auto caught = catch_exception(RETURN_MASK_ERROR, [] { parse_and_eval("$ps"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Standard register ``$ps'' is not available for this target");
  // A user register is a variable object's expression like any other.
  varobj *pc = create("pc", "$pc", 0, USE_CURRENT_FRAME);
  ASSERT_NE(pc, nullptr);
  EXPECT_TRUE(varobj_update(pc, false).empty());
}

} // namespace
} // namespace vesk
