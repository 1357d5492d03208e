// "info registers" over a stopped SPARC thread of the stand-in process: the general registers in hexadecimal and in
// their natural format, one register or a group by name, and the refusals.
#include "vesk/run/register_info.h"

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_initialise.h"
#include "vesk/frames/frame_services.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/target/target.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_services.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

constexpr ptid_t stopped{7, 1, 0};

// Presents one thread as both selected and stopped, and reads its registers through the cache for
// that same ptid, so frame code and register reads agree on the thread.
class stopped_thread final : public frame_stack_services {
public:
  selected_thread_state thread_state() const override { return selected_thread_state::stopped; }
  ptid_t selected_ptid() const override { return stopped; }
  regcache *current_regcache() const override { return &get_thread_arch_regcache(target_veskarch(), stopped); }
};

class register_info_test : public testing::arch_test {
protected:
  register_info_test() {
    // The static makes registration run once per process, although the fixture is constructed anew
    // for every test.
    [[maybe_unused]] static const bool registered = [] {
      _initialize_language();
      _initialize_parse();
      _initialize_typeprint();
      _initialize_c_language();
      _initialize_valprint();
      _initialize_register_info();
      return true;
    }();
    install_type_symbol_services();
    set_language(language_c);
    // Taken before install_frame_value_services, so the destructor can put back the services that
    // were in force.
    saved_frame_services_ = &frame_services();
    install_frame_value_services();
    install_stack_services(&services_);
    hooks.address_width = 32;
    // Each register holds 0x100 plus its own number, so reading the wrong one shows in the output:
    // register 8, o0, holds 0x108.
    for (int r = 0; r < 32; ++r) process_.set_register(r, 0x100 + uint32_t(r));
    // Must follow the loop: the stack pointer is one of the first 32 registers and would otherwise
    // be overwritten.
    process_.set_register(SPARC_SP_REGNUM, 0x40001000);
    process_.set_register(SPARC32_PC_REGNUM, 0x40000000);
    process_.set_register(SPARC32_NPC_REGNUM, 0x40000004);
    push_target(process_);
    // The caches are dropped once the target is in place, so the first read comes from process_.
    registers_changed();
    reinit_frame_cache();
  }
  ~register_info_test() override {
    reinit_frame_cache();
    registers_changed();
    pop_all_targets();
    install_stack_services(nullptr);
    set_frame_services(*saved_frame_services_);
    current_language() = saved_language_;
    set_type_symbol_services({});
    install_language_hooks(nullptr);
  }
  // A null pointer lists the general registers. Taking the text out of the buffer lets a test call
  // this repeatedly and compare only the latest output.
  std::string run(const char *names) {
    registers_info(names, false);
    return out.release();
  }
  // Initialised before the constructor body runs, so it records the language in force before
  // set_language.
  const language_defn *saved_language_ = current_language();
  value_frame_services *saved_frame_services_ = nullptr;
  stopped_thread services_;
  testing::process_target_double process_;
};

TEST_F(register_info_test, OneRegisterIsItsHexadecimalAndNaturalValue) {
  EXPECT_EQ(run("g1"), "g1             0x101\t257\n");
  // The dollar sign is optional, and lines follow the order of the request, not register numbers.
  EXPECT_EQ(run("$o0 g1"), "o0             0x108\t264\ng1             0x101\t257\n");
  const std::string pc = run("pc");
  EXPECT_TRUE(pc.starts_with("pc             0x40000000\t0x40000000")) << pc;
}

TEST_F(register_info_test, TheGeneralRegistersAreListedInOrder) {
  const std::string text = run(nullptr);
  EXPECT_TRUE(text.starts_with("g0             0x100\t256\ng1             0x101\t257\n")) << text;
  EXPECT_NE(text.find("\nsp             0x40001000\t"), std::string::npos) << text;
  // A word that names no register names the first group it begins.
  EXPECT_EQ(run("gen"), text);
}

TEST_F(register_info_test, BadNamesAreRefused) {
  // A dollar sign followed by a space names nothing, and the valid g1 after it does not rescue the
  // command.
  for (const auto &[command, message] : std::vector<std::pair<const char *, const char *>>{
           {"nosuch", "Invalid register `nosuch'"},
           {"$ g1", "Missing register name"},
       }) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { registers_info(command, false); });
    ASSERT_TRUE(caught) << command;
    EXPECT_EQ(caught->message, message) << command;
  }
}

TEST_F(register_info_test, UnavailableRegistersHaveNoRawPart) {
  // With the register gone from the process, both caches must be dropped too, or the earlier 0x101
  // could still be shown.
  process_.registers.erase(SPARC_G1_REGNUM);
  registers_changed();
  reinit_frame_cache();
  EXPECT_EQ(run("g1"), "g1             <unavailable>\n");
}

} // namespace
} // namespace vesk
