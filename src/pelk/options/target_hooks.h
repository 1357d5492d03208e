// What a target has to say about options.
#pragma once

#include "pelk/options/option_decoder.h"
#include "preproc/source_location.h"

namespace pelk {

class parameter_registry;

enum unwind_info_type { UI_NONE, UI_SJLJ, UI_DWARF2, UI_TARGET, UI_SEH };

/// The optimisation levels at which an option is on by default.
enum opt_levels {
  OPT_LEVELS_ALL = 1,
  OPT_LEVELS_0_ONLY,
  OPT_LEVELS_1_PLUS,
  OPT_LEVELS_1_PLUS_SPEED_ONLY,
  OPT_LEVELS_1_PLUS_NOT_DEBUG,
  OPT_LEVELS_2_PLUS,
  OPT_LEVELS_2_PLUS_SPEED_ONLY,
  OPT_LEVELS_3_PLUS,
  OPT_LEVELS_3_PLUS_AND_SIZE,
  OPT_LEVELS_SIZE,
  OPT_LEVELS_FAST
};

// One row of a target's table of defaults. Only the first two fields must be given: a row that
// stops there carries no argument and the value 1.
struct default_options {
  opt_levels levels;
  opt_code opt_index;
  std::optional<std::string_view> arg = std::nullopt;
  int value = 1;
};

// The base answers stand for a target with nothing special to say, so a target overrides only the
// hooks in which it differs.
class target_common_hooks {
public:
  /// Answers false to reject one of the target's options.
  virtual bool handle_option(pelk_options & /*opts*/, pelk_options & /*opts_set*/, const cl_decoded_option &,
                             source_location) const {
    return true;
  }
  virtual void option_init_struct(pelk_options &) const {}
  virtual std::span<const default_options> option_optimization_table() const { return {}; }
  virtual void option_default_params(parameter_registry &) const {}
  virtual int default_target_flags() const { return 0; }
  virtual unwind_info_type except_unwind_info(const pelk_options &) const { return UI_DWARF2; }
  virtual bool supports_split_stack(const pelk_options &) const { return false; }
  virtual bool unwind_tables_default() const { return false; }
  virtual bool have_named_sections() const { return true; }

protected:
  // Protected and not virtual: nobody outside can delete a target through the base, and the
  // destructor stays trivial, which lets `targetm_common` be a constexpr object.
  ~target_common_hooks() = default;
};

class sparc_common_hooks final : public target_common_hooks {
public:
  // The span points into a static array, so it stays valid for the whole run.
  std::span<const default_options> option_optimization_table() const override { return optimization_table; }
  int default_target_flags() const override {
    // The two masks are joined with OR, so the default has the bits of both options set.
    return cl_options[OPT_mfpu].var_value | cl_options[OPT_mapp_regs].var_value;
  }

private:
  static constexpr default_options optimization_table[] = {{OPT_LEVELS_1_PLUS, OPT_fomit_frame_pointer, {}, 1}};
};

inline constexpr sparc_common_hooks targetm_common;

} // namespace pelk
