// What each level of optimisation turns on.
#include "pelk/options/option_completion.h"

namespace pelk {
namespace {

constexpr default_options default_options_table[] = {
    {OPT_LEVELS_1_PLUS, OPT_fdefer_pop},
    {OPT_LEVELS_1_PLUS, OPT_fdelayed_branch},
    {OPT_LEVELS_1_PLUS, OPT_fguess_branch_probability},
    {OPT_LEVELS_1_PLUS, OPT_fcprop_registers},
    {OPT_LEVELS_1_PLUS, OPT_fforward_propagate},
    {OPT_LEVELS_1_PLUS_NOT_DEBUG, OPT_fif_conversion},
    {OPT_LEVELS_1_PLUS_NOT_DEBUG, OPT_fif_conversion2},
    {OPT_LEVELS_1_PLUS, OPT_fipa_pure_const},
    {OPT_LEVELS_1_PLUS, OPT_fipa_reference},
    {OPT_LEVELS_1_PLUS, OPT_fipa_profile},
    {OPT_LEVELS_1_PLUS, OPT_fmerge_constants},
    {OPT_LEVELS_1_PLUS, OPT_fshrink_wrap},
    {OPT_LEVELS_1_PLUS, OPT_fsplit_wide_types},
    {OPT_LEVELS_1_PLUS, OPT_ftree_ccp},
    {OPT_LEVELS_1_PLUS, OPT_ftree_bit_ccp},
    {OPT_LEVELS_1_PLUS, OPT_ftree_dce},
    {OPT_LEVELS_1_PLUS, OPT_ftree_dominator_opts},
    {OPT_LEVELS_1_PLUS, OPT_ftree_dse},
    {OPT_LEVELS_1_PLUS, OPT_ftree_ter},
    {OPT_LEVELS_1_PLUS_NOT_DEBUG, OPT_ftree_sra},
    {OPT_LEVELS_1_PLUS, OPT_ftree_copyrename},
    {OPT_LEVELS_1_PLUS, OPT_ftree_fre},
    {OPT_LEVELS_1_PLUS, OPT_ftree_copy_prop},
    {OPT_LEVELS_1_PLUS, OPT_ftree_sink},
    {OPT_LEVELS_1_PLUS, OPT_ftree_ch},
    {OPT_LEVELS_1_PLUS, OPT_fcombine_stack_adjustments},
    {OPT_LEVELS_1_PLUS, OPT_fcompare_elim},
    {OPT_LEVELS_1_PLUS, OPT_ftree_slsr},
    {OPT_LEVELS_2_PLUS, OPT_finline_small_functions},
    {OPT_LEVELS_2_PLUS, OPT_findirect_inlining},
    {OPT_LEVELS_2_PLUS, OPT_fpartial_inlining},
    {OPT_LEVELS_2_PLUS, OPT_fthread_jumps},
    {OPT_LEVELS_2_PLUS, OPT_fcrossjumping},
    {OPT_LEVELS_2_PLUS, OPT_foptimize_sibling_calls},
    {OPT_LEVELS_2_PLUS, OPT_fcse_follow_jumps},
    {OPT_LEVELS_2_PLUS, OPT_fgcse},
    {OPT_LEVELS_2_PLUS, OPT_fexpensive_optimizations},
    {OPT_LEVELS_2_PLUS, OPT_frerun_cse_after_loop},
    {OPT_LEVELS_2_PLUS, OPT_fcaller_saves},
    {OPT_LEVELS_2_PLUS, OPT_fpeephole2},
    {OPT_LEVELS_2_PLUS_SPEED_ONLY, OPT_fschedule_insns},
    {OPT_LEVELS_2_PLUS, OPT_fschedule_insns2},
    {OPT_LEVELS_2_PLUS, OPT_fregmove},
    {OPT_LEVELS_2_PLUS, OPT_fstrict_aliasing},
    {OPT_LEVELS_2_PLUS, OPT_fstrict_overflow},
    {OPT_LEVELS_2_PLUS, OPT_freorder_blocks},
    {OPT_LEVELS_2_PLUS, OPT_freorder_functions},
    {OPT_LEVELS_2_PLUS, OPT_ftree_vrp},
    {OPT_LEVELS_2_PLUS, OPT_ftree_builtin_call_dce},
    {OPT_LEVELS_2_PLUS, OPT_ftree_pre},
    {OPT_LEVELS_2_PLUS, OPT_ftree_switch_conversion},
    {OPT_LEVELS_2_PLUS, OPT_fipa_cp},
    {OPT_LEVELS_2_PLUS, OPT_fdevirtualize},
    {OPT_LEVELS_2_PLUS, OPT_fipa_sra},
    {OPT_LEVELS_2_PLUS, OPT_falign_loops},
    {OPT_LEVELS_2_PLUS, OPT_falign_jumps},
    {OPT_LEVELS_2_PLUS, OPT_falign_labels},
    {OPT_LEVELS_2_PLUS, OPT_falign_functions},
    {OPT_LEVELS_2_PLUS, OPT_ftree_tail_merge},
    {OPT_LEVELS_2_PLUS_SPEED_ONLY, OPT_foptimize_strlen},
    {OPT_LEVELS_2_PLUS, OPT_fhoist_adjacent_loads},
    {OPT_LEVELS_3_PLUS, OPT_ftree_loop_distribute_patterns},
    {OPT_LEVELS_3_PLUS, OPT_fpredictive_commoning},
    {OPT_LEVELS_3_PLUS_AND_SIZE, OPT_finline_functions},
    {OPT_LEVELS_1_PLUS_NOT_DEBUG, OPT_finline_functions_called_once},
    {OPT_LEVELS_3_PLUS, OPT_funswitch_loops},
    {OPT_LEVELS_3_PLUS, OPT_fgcse_after_reload},
    {OPT_LEVELS_3_PLUS, OPT_ftree_vectorize},
    {OPT_LEVELS_3_PLUS, OPT_fvect_cost_model},
    {OPT_LEVELS_3_PLUS, OPT_fipa_cp_clone},
    {OPT_LEVELS_3_PLUS, OPT_ftree_partial_pre},
    {OPT_LEVELS_FAST, OPT_ffast_math},
};

constexpr int debug_level = 1, size_level = 2, fast_level = 3, highest_level = 255;

bool is_on(opt_levels levels, const pelk_options &opts) {
  const int level = opts.x_optimize;
  const bool speed = !opts.x_optimize_size && !opts.x_optimize_debug;
  switch (levels) {
  case OPT_LEVELS_ALL: break;
  case OPT_LEVELS_0_ONLY: return level == 0;
  case OPT_LEVELS_1_PLUS: return level >= 1;
  case OPT_LEVELS_1_PLUS_SPEED_ONLY: return level >= 1 && speed;
  case OPT_LEVELS_1_PLUS_NOT_DEBUG: return level >= 1 && !opts.x_optimize_debug;
  case OPT_LEVELS_2_PLUS: return level >= 2;
  case OPT_LEVELS_2_PLUS_SPEED_ONLY: return level >= 2 && speed;
  case OPT_LEVELS_3_PLUS: return level >= 3;
  case OPT_LEVELS_3_PLUS_AND_SIZE: return level >= 3 || opts.x_optimize_size;
  case OPT_LEVELS_SIZE: return opts.x_optimize_size;
  case OPT_LEVELS_FAST: return opts.x_optimize_fast;
  }
  return true;
}

/// The level that an option asks for, if it is one of the "-O" options.
std::optional<int> level_of(const cl_decoded_option &option, diagnostic_context &diagnostics,
                            source_location location) {
  switch (option.opt_index) {
  case OPT_Og: return debug_level;
  case OPT_Os: return size_level;
  case OPT_Ofast: return fast_level;
  case OPT_O: break;
  default: return std::nullopt;
  }
  if (option.arg.value_or("").empty()) return 1;
  if (const std::optional<int> level = integral_argument(*option.arg)) return std::min(*level, highest_level);
  diagnostics.error_at(location, "argument to %<-O%> should be a non-negative integer, %<g%>, %<s%> or %<fast%>");
  return std::nullopt;
}

void set_default_parameters(option_processor &processor) {
  const auto choose = [&](compiler_param param, bool departs_from_default, int value) {
    const parameter_registry &registry = processor.parameters;
    registry.maybe_set_param_value(param, departs_from_default ? value : registry.default_param_value(param),
                                   processor.opts, processor.opts_set);
  };
  choose("max-fields-for-field-sensitive", processor.opts.x_optimize >= 2, 100);
  choose("loop-invariant-max-bbs-in-loop", processor.opts.x_optimize < 2, 1000);
  choose("min-crossjump-insns", processor.opts.x_optimize_size, 1);
}

} // namespace

void maybe_default_option(option_processor &processor, const default_options &row, source_location location) {
  const pelk_options &opts = processor.opts;
  processor.diagnostics.require((!opts.x_optimize_size || opts.x_optimize == size_level) &&
                                (!opts.x_optimize_fast || opts.x_optimize == fast_level) &&
                                (!opts.x_optimize_debug || opts.x_optimize == debug_level));
  if (is_on(row.levels, opts))
    processor.handle_generated_option(row.opt_index, option_text(row.arg), row.value, {.location = location});
  else if (!row.arg && !cl_options[row.opt_index].cl_reject_negative)
    processor.handle_generated_option(row.opt_index, std::nullopt, !row.value, {.location = location});
}

void default_options_optimization(option_processor &processor, const decoded_options &options,
                                  source_location location) {
  pelk_options &opts = processor.opts;
  for (const cl_decoded_option &option : options)
    if (const std::optional<int> level = level_of(option, processor.diagnostics, location)) {
      opts.x_optimize = *level;
      opts.x_optimize_size = option.opt_index == OPT_Os;
      opts.x_optimize_fast = option.opt_index == OPT_Ofast;
      opts.x_optimize_debug = option.opt_index == OPT_Og;
    }

  for (const default_options &row : default_options_table) maybe_default_option(processor, row, location);
  set_default_parameters(processor);
  for (const default_options &row : processor.target.option_optimization_table())
    maybe_default_option(processor, row, location);
}

} // namespace pelk
