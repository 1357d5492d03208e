// The variables that options set.
#pragma once

#include "pelk/options/option_codes.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelk {

struct cl_enum;

/// The argument of an option, if one was given.
using option_text = std::optional<std::string>;

enum debug_info_type { NO_DEBUG, DBX_DEBUG, SDB_DEBUG, DWARF2_DEBUG, XCOFF_DEBUG, VMS_DEBUG, VMS_AND_DWARF2_DEBUG };
enum debug_info_levels { DINFO_LEVEL_NONE, DINFO_LEVEL_TERSE, DINFO_LEVEL_NORMAL, DINFO_LEVEL_VERBOSE };
enum debug_info_usage { DINFO_USAGE_DFN, DINFO_USAGE_DIR_USE, DINFO_USAGE_IND_USE, DINFO_USAGE_NUM_ENUMS };
enum debug_struct_file { DINFO_STRUCT_FILE_NONE, DINFO_STRUCT_FILE_BASE, DINFO_STRUCT_FILE_SYS, DINFO_STRUCT_FILE_ANY };
enum stack_check_type { NO_STACK_CHECK, GENERIC_STACK_CHECK, STATIC_BUILTIN_STACK_CHECK, FULL_BUILTIN_STACK_CHECK };

/// The value of a flag that a later step settles unless an option does.
inline constexpr int flag_undecided = 2;

struct cl_deferred_option {
  opt_code opt_index;
  option_text arg;
  int value;
};

/// A run has two of these: one with the values, and one in which the variables that the user set are not zero.
struct pelk_options {
  // The driver.
  int x_help_flag = 0, x_verbose_flag = 0, x_flag_preprocess_only = 0, x_flag_undef = 0, x_flag_wpa = 0;
  int x_no_sysroot_suffix = 0, x_pass_exit_codes = 0, x_use_pipes = 0, x_report_times = 0, x_flag_compare_debug = 0;
  int x_print_multi_directory = 0, x_print_multi_lib = 0, x_print_multi_os_directory = 0, x_print_multiarch = 0;
  int x_print_search_dirs = 0, x_print_sysroot = 0, x_print_sysroot_headers_suffix = 0;
  option_text x_print_file_name, x_print_prog_name, x_asm_file_name, x_wrapper_string, x_flag_compare_debug_opt;

  // Warnings.
  int x_extra_warnings = 0, x_warn_unused = 0, x_warn_format = 0, x_warn_inline = 0, x_warn_stack_usage = 0;
  int x_warn_strict_aliasing = 0, x_warn_strict_overflow = 0;
  int x_warn_larger_than = 0, x_larger_than_size = 0, x_warn_frame_larger_than = 0, x_frame_larger_than_size = 0;

  // Debugging information, dumps and other side outputs.
  debug_info_type x_write_symbols = NO_DEBUG;
  debug_info_levels x_debug_info_level = DINFO_LEVEL_NONE;
  int x_use_ostrel_debug_info_extensions = 0, x_dwarf_version = 0;
  int x_dwarf_split_debug_info = 0, x_debug_generate_pub_sections = 0;
  std::array<debug_struct_file, DINFO_USAGE_NUM_ENUMS> x_debug_struct_ordinary{}, x_debug_struct_generic{};
  int x_flag_debug_asm = 0, x_flag_print_asm_name = 0, x_flag_dump_rtl_in_asm = 0, x_flag_dump_all_passed = 0;
  int x_rtl_dump_and_exit = 0, x_flag_gen_aux_info = 0, x_flag_stack_usage = 0, x_flag_stack_usage_info = 0;
  option_text x_aux_base_name, x_dump_base_name, x_dump_dir_name;

  // Floating point. A `frontend_set_` flag keeps -ffast-math and its like from changing the variable.
  int x_flag_associative_math = 0, x_flag_cx_limited_range = 0, x_flag_errno_math = 0, x_flag_finite_math_only = 0;
  int x_flag_reciprocal_math = 0, x_flag_rounding_math = 0, x_flag_signaling_nans = 0, x_flag_signed_zeros = 0;
  int x_flag_trapping_math = 0, x_flag_unsafe_math_optimizations = 0;
  bool frontend_set_flag_associative_math = false, frontend_set_flag_cx_limited_range = false;
  bool frontend_set_flag_errno_math = false, frontend_set_flag_finite_math_only = false;
  bool frontend_set_flag_reciprocal_math = false, frontend_set_flag_rounding_math = false;
  bool frontend_set_flag_signaling_nans = false, frontend_set_flag_signed_zeros = false;
  bool frontend_set_flag_trapping_math = false, frontend_set_flag_unsafe_math_optimizations = false;

  // Optimisation.
  int x_optimize = 0, x_optimize_size = 0, x_optimize_fast = 0, x_optimize_debug = 0;
  int x_flag_inline_functions = 0, x_flag_no_inline = 0, x_flag_ipa_cp = 0, x_flag_ipa_cp_clone = 0;
  int x_flag_ipa_reference = 0, x_flag_gcse_after_reload = 0, x_flag_tracer = 0, x_flag_conserve_stack = 0;
  int x_flag_peel_loops = 0, x_flag_unroll_loops = 0, x_flag_unswitch_loops = 0, x_flag_predictive_commoning = 0;
  int x_flag_tree_vectorize = 0, x_flag_vect_cost_model = 0;
  int x_flag_tree_loop_distribute_patterns = 0, x_flag_tree_loop_if_convert = 0;
  int x_flag_unit_at_a_time = 0, x_flag_toplevel_reorder = 0, x_flag_section_anchors = 0;
  int x_flag_reorder_blocks = 0, x_flag_reorder_blocks_and_partition = 0, x_flag_reorder_functions = 0;
  int x_flag_sched_stalled_insns = 0, x_flag_sched_stalled_insns_dep = 0;
  int x_flag_sel_sched_pipelining = 0, x_flag_sel_sched_pipelining_outer_loops = 0;
  int x_in_lto_p = 0, x_flag_fat_lto_objects = 0;
  option_text x_flag_lto;

  // Profiling.
  int x_profile_arc_flag = 0, x_flag_profile_values = 0, x_flag_profile_use = 0, x_flag_branch_probabilities = 0;
  int x_flag_value_profile_transformations = 0;
  option_text x_profile_data_prefix;
  std::vector<std::string> x_flag_instrument_functions_exclude_files, x_flag_instrument_functions_exclude_functions;

  // Code generation.
  int x_target_flags = 0, x_flag_pic = 0, x_flag_pie = 0, x_flag_shlib = 0;
  int x_flag_signed_char = 0, x_flag_short_enums = 0, x_initial_max_fld_align = 0, x_flag_trapv = 0, x_flag_wrapv = 0;
  int x_flag_exceptions = 0, x_flag_non_call_exceptions = 0, x_flag_unwind_tables = 0;
  int x_flag_split_stack = 0, x_flag_tm = 0;
  stack_check_type x_flag_stack_check = NO_STACK_CHECK;

  // The variables of all the other options, from their first use on.
  std::map<opt_code, int> unnamed_numbers;
  std::map<opt_code, option_text> unnamed_texts;
  std::vector<cl_deferred_option> x_common_deferred_options;

  // The option machinery itself.
  std::vector<int> x_param_values;
  int x_exit_after_options = 0, x_flag_opts_finished = 0;
  /// Help lines show the description, and not the current value.
  int x_quiet_flag = 0;
  int x_help_columns = 0;
  std::set<opt_code> x_help_printed;
  std::set<const cl_enum *> x_help_enum_printed;

  /// The variable of an option that has a number, or a text, for one.
  int &number_of(opt_code code);
  option_text &text_of(opt_code code);

  /// Whether an option is on; nothing when its variable is no flag.
  std::optional<bool> option_enabled(opt_code code) const;
  /// The bytes of an option's current value; nothing when it has no variable or is deferred.
  std::optional<std::string> get_option_state(opt_code code) const;
};

} // namespace pelk
