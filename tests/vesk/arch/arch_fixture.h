// Tests of the architecture floor: the registry with the SPARC back end in it, and the current architecture chosen
// as at start-up.
#pragma once

#include "../support/console_fixture.h"
#include "orx/core/architecture.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/osabi.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/reggroups.h"
#include "vesk/arch/target_description_registers.h"
#include "vesk/frames/frame_initialise.h"
#include "vesk/frames/user_regs.h"
#include "vesk/languages/cplus/ostrel_v2_abi.h"
#include "vesk/languages/cplus/ostrel_v3_abi.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/support/errors.h"
#include "vesk/support/queries.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/remote/remote_registers.h"

#include <functional>
#include <optional>
#include <string>

namespace vesk::testing {

/// Registers the architecture modules and the SPARC back end once, and chooses the start-up architecture.
inline void start_architecture() {
  [[maybe_unused]] static const bool started = [] {
    _initialize_veskarch_utils();
    _initialize_vesk_osabi();
    _initialize_regcache();
    _initialize_reggroup();
    _initialize_user_regs();
    _initialize_frame_reg();
    _initialize_sparc_tdep();
    _initialize_code_entries();
    // Other tests of this program build symbol tables over no code: they keep prologues empty.
    installed_prologue_analyzer() = nullptr;
    _initialize_frame();
    // The remote protocol keeps its register layout on each vector: its key comes before the first vector.
    _initialize_remote_registers();
    _initialize_target_description_registers();
    // So does the current C++ ABI, with its virtual-table type.
    _initialize_ostrel_v2_abi();
    _initialize_ostrel_v3_abi();
    // A back end that takes no request, so that a selection can fail.
    register_veskarch_init(orx_arch_plugin, [](veskarch_info, const veskarch_list &) -> veskarch * { return nullptr; });
    initialize_progspace();
    initialize_current_architecture();
    return true;
  }();
}

class arch_test : public console_test {
protected:
  arch_test() {
    start_architecture();
    internal_error_problem().should_quit = internal_problem_ask;
    internal_error_problem().should_dump_core = internal_problem_no;
    set_query_hook([this](std::string_view question, char) {
      questions_ += question;
      return 0;
    });
  }
  ~arch_test() override {
    set_query_hook({});
    internal_error_problem() = saved_;
  }

  /// The message of the internal error that `body` raises, or nothing when it raises none.
  std::optional<std::string> internal_error_of(const std::function<void()> &body) {
    questions_.clear();
    auto caught = catch_exception(RETURN_MASK_ALL, body);
    if (!caught || caught->reason != RETURN_QUIT) return std::nullopt;
    return questions_;
  }

  veskarch *sparc() { return target_veskarch(); }

private:
  std::string questions_;
  const internal_problem saved_ = internal_error_problem();
};

} // namespace vesk::testing
