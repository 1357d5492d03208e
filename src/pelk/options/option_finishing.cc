// The last pass over the options, which makes them agree with each other.
#include "pelk/options/option_completion.h"

#include "libquarn/file_name.h"

#include <utility>

namespace pelk {
namespace {

// A relative dump name is put behind the dump directory or, failing that, the directory of the
// auxiliary name. The directory goes in as it stands: "out/" and "a.c" give "out/a.c", and no
// separator is added.
void place_dump_base(pelk_options &opts) {
  if (!opts.x_dump_base_name || is_absolute_path(*opts.x_dump_base_name)) return;
  if (opts.x_dump_dir_name)
    opts.x_dump_base_name->insert(0, *opts.x_dump_dir_name);
  else if (opts.x_aux_base_name && opts.x_aux_base_name != "/dev/null")
    opts.x_dump_base_name->insert(0, directory_prefix(*opts.x_aux_base_name));
}

// True only if the user spoke of section anchors and the flag is still on. Once a step has cleared
// the flag this turns false, so the same conflict is not reported twice.
bool anchors_requested(const option_processor &processor) {
  return processor.opts_set.x_flag_section_anchors && processor.opts.x_flag_section_anchors;
}

void settle_unit_at_a_time(option_processor &processor, source_location location) {
  pelk_options &opts = processor.opts;
  if (opts.x_flag_unit_at_a_time) return;
  if (anchors_requested(processor))
    processor.diagnostics.error_at(location, "section anchors must be disabled when unit-at-a-time is disabled");
  if (opts.x_flag_toplevel_reorder == 1)
    processor.diagnostics.error_at(location, "toplevel reorder must be disabled when unit-at-a-time is disabled");
  // Both are cleared whether or not an error was reported. `settle_toplevel_reorder` then finds
  // reordering off and no anchors requested, and stays silent.
  opts.x_flag_section_anchors = opts.x_flag_toplevel_reorder = 0;
}

void settle_toplevel_reorder(option_processor &processor, source_location location) {
  pelk_options &opts = processor.opts;
  // Without optimisation an undecided reordering becomes off, except when the user asked for
  // anchors: turning it off would then raise the error below over a choice the user never made.
  if (opts.x_optimize == 0 && opts.x_flag_toplevel_reorder == flag_undecided && !anchors_requested(processor))
    opts.x_flag_toplevel_reorder = 0;
  if (opts.x_flag_toplevel_reorder) return;
  if (anchors_requested(processor))
    processor.diagnostics.error_at(location, "section anchors must be disabled when toplevel reorder is disabled");
  opts.x_flag_section_anchors = 0;
}

void settle_position_independence(pelk_options &opts) {
  // The exchange lets the rest run once per set of options. On a later pass, a `x_flag_pic` copied
  // from `x_flag_pie` could be mistaken for a request for a shared library if the latter had been
  // cleared in between.
  if (std::exchange(opts.x_flag_opts_finished, 1)) return;
  // The level is copied, not just the fact, so a pie of 2 gives a pic of 2. Only pic without pie
  // marks a shared library.
  if (opts.x_flag_pie)
    opts.x_flag_pic = opts.x_flag_pie;
  else if (opts.x_flag_pic)
    opts.x_flag_shlib = 1;
}

/// Why the target cannot split functions into hot and cold sections, if it cannot.
std::optional<std::string_view> obstacle_to_partitioning(const target_common_hooks &target, const pelk_options &opts) {
  // The result completes the sentence "does not ... on this architecture", so it has to start with
  // a verb. The narrower reasons are tested first; the last test, for missing named sections or
  // default unwind tables, gives the general one.
  const unwind_info_type unwinding = target.except_unwind_info(opts);
  const bool needs_whole_functions = unwinding == UI_SJLJ || unwinding >= UI_TARGET;
  if (needs_whole_functions && opts.x_flag_exceptions) return "work with exceptions";
  if (needs_whole_functions && opts.x_flag_unwind_tables && !target.unwind_tables_default())
    return "support unwind info";
  if (!target.have_named_sections() || (needs_whole_functions && target.unwind_tables_default())) return "work";
  return std::nullopt;
}

void settle_partitioning(option_processor &processor, source_location location) {
  pelk_options &opts = processor.opts;
  if (!opts.x_flag_reorder_blocks_and_partition) return;
  if (const auto obstacle = obstacle_to_partitioning(processor.target, opts)) {
    // This is a note and not an error: compilation goes on with plain block reordering in place of
    // partitioning.
    processor.diagnostics.inform(location, "-freorder-blocks-and-partition does not %s on this architecture",
                                 *obstacle);
    opts.x_flag_reorder_blocks_and_partition = 0;
    opts.x_flag_reorder_blocks = 1;
  } else {
    // Partitioning brings function reordering with it, but a setting that the user made explicitly
    // stays.
    processor.set_unless_explicit(&pelk_options::x_flag_reorder_functions, 1);
  }
}

void check_link_time_optimisation(option_processor &processor, source_location location) {
  pelk_options &opts = processor.opts;
  if (opts.x_flag_lto) {
    processor.diagnostics.error_at(location, "LTO support has not been enabled in this configuration");
    // `init_options_struct` starts this flag at 1, so the second error appears only if something
    // has turned it off.
    if (!opts.x_flag_fat_lto_objects)
      processor.diagnostics.error_at(location, "-fno-fat-lto-objects are supported only with linker plugin.");
  }
  constexpr opt_code partitionings[] = {OPT_flto_partition_1to1, OPT_flto_partition_balanced, OPT_flto_partition_max,
                                        OPT_flto_partition_none};
  // None or one of the four may be enabled; a second one is already a conflict.
  if (std::ranges::count_if(partitionings, [&](opt_code code) { return opts.option_enabled(code) == true; }) > 1)
    processor.diagnostics.error_at(location, "only one -flto-partition value can be specified");
}

void settle_split_stack(option_processor &processor, source_location location) {
  pelk_options &opts = processor.opts;
  // The flag starts at -1 for undecided. Only a positive value on a target with support survives;
  // -1 becomes 0 silently, and a refused request becomes 0 after the error.
  if (opts.x_flag_split_stack > 0 && processor.target.supports_split_stack(opts)) return;
  if (opts.x_flag_split_stack > 0)
    processor.diagnostics.error_at(location, "%<-fsplit-stack%> is not supported by this compiler configuration");
  opts.x_flag_split_stack = 0;
}

void settle_parameters(option_processor &processor) {
  pelk_options &opts = processor.opts;
  const auto prefer = [&](compiler_param param, int value) {
    processor.parameters.maybe_set_param_value(param, value, opts, processor.opts_set);
  };
  if (opts.x_flag_conserve_stack) {
    prefer("large-stack-frame", 100);
    prefer("large-stack-frame-growth", 40);
  }
  // Either of the two passes being off is enough to prefer 0.
  if (!opts.x_flag_tree_vectorize || !opts.x_flag_tree_loop_if_convert) prefer("max-stores-to-sink", 0);
}

} // namespace

void finish_options(option_processor &processor, source_location location) {
  pelk_options &opts = processor.opts;
  place_dump_base(opts);
  // Has to come before `settle_toplevel_reorder`, which relies on the flags that this step clears.
  settle_unit_at_a_time(processor, location);
  if (opts.x_flag_tm && opts.x_flag_non_call_exceptions)
    processor.diagnostics.sorry("transactional memory is not supported with non-call exceptions");
  settle_toplevel_reorder(processor, location);
  settle_position_independence(opts);
  if (opts.x_optimize == 0) {
    opts.x_warn_inline = 0;
    // With no optimisation nothing is to be inlined, so the warning about failed inlining is
    // switched off along with it.
    opts.x_flag_no_inline = 1;
  }
  settle_partitioning(processor, location);
  if (!opts.x_flag_sel_sched_pipelining) opts.x_flag_sel_sched_pipelining_outer_loops = 0;
  check_link_time_optimisation(processor, location);
  settle_split_stack(processor, location);
  settle_parameters(processor);
  // Split debug information needs the pub sections, so this overrides whatever was chosen for
  // them.
  if (opts.x_dwarf_split_debug_info) opts.x_debug_generate_pub_sections = 1;
}

} // namespace pelk
