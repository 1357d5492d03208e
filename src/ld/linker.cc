#include "ld/linker.h"

#include "ld/input/architecture_check.h"
#include "ld/layout/address_checks.h"
#include "ld/layout/assignments.h"
#include "ld/layout/common_symbols.h"
#include "ld/layout/insertion.h"
#include "ld/layout/orphan_placement.h"
#include "ld/layout/program_headers.h"
#include "ld/layout/repeated_sections.h"
#include "ld/layout/section_matching.h"
#include "ld/layout/section_placement.h"
#include "ld/options/command_line.h"
#include "ld/output/entry_point.h"
#include "ld/output/link_orders.h"
#include "ld/script/parser.h"
#include "libquarn/resources.h"
#include "libquarn/response_file.h"
#include "orx/targets/targets.h"

#include <unistd.h>

namespace ld {
namespace {

/// The time and memory that the run has taken since this was made.
class resource_meter {
public:
  void print(std::string_view program) const {
    const int64_t time = get_run_time() - start_time_;
    standard_error().print("%s: total time in link: %ld.%06ld\n", program, time / microseconds_per_second,
                           time % microseconds_per_second);
    standard_error().print("%s: data size %ld\n", program, data_end() - start_data_);
  }

private:
  static intptr_t data_end() { return reinterpret_cast<intptr_t>(sbrk(0)); }

  int64_t start_time_ = get_run_time();
  intptr_t start_data_ = data_end();
};

void set_link_defaults(orx_link_info &info) {
  constexpr unsigned default_spare_dynamic_tags = 5;
  info.allow_undefined_version = true;
  info.combreloc = true;
  info.strip_discarded = true;
  info.keep_memory = true;
  info.emit_hash = true;
  info.init_function = "_init";
  info.fini_function = "_fini";
  info.relax_pass = 1;
  info.disable_target_specific_optimizations = relaxation_undecided;
  info.pei386_auto_import = -1;
  info.spare_dynamic_tags = default_spare_dynamic_tags;
  info.path_separator = ':';
}

} // namespace

linker::linker(const target_configuration &configured, argument_vector command_line)
    : configuration(configured), arguments(std::move(command_line)), library(orx_init(configured)) {
  options.program_name = arguments.at(0);
  set_link_defaults(link_info);
  link_info.callbacks = &callbacks;
}

int linker::run() {
  const resource_meter meter;
  start_up();
  parse_args(*this);
  if (const uint64_t size = options.config.hash_table_size)
    library.settings.hash_table_size = orx_hash_initial_size(size);
  plugins.plugin_load_plugins();
  emulation->set_symbols();
  read_link_script();
  if (options.command_line.print_output_format) report.info_msg("%s\n", output.lang_get_output_target());
  tree.add(output_statement{options.output_filename});

  if (!tree.lang_has_input_file) {
    if (options.version_printed || options.command_line.print_output_format) return EXIT_SUCCESS;
    report.fatal("%P%F: no input files\n");
  }
  if (options.trace_files) report.info_msg("%P: mode %s\n", emulation->emulation_name());
  emulation->after_parse();
  map.open();

  lang_process();
  output_orx().flags.set(EXEC_P, !link_info.relocatable);
  ldwrite(*this);
  write_reports();

  if (!options.config.make_executable && !options.force_make_executable) {
    if (options.trace_files) report.einfo("%P: link errors found, deleting executable `%s'\n", options.output_filename);
    return EXIT_FAILURE;
  }
  output.close();
  if (options.config.stats) meter.print(options.program_name);
  return EXIT_SUCCESS;
}

void linker::start_up() {
  expandargv(arguments);
  orx_set_error_program_name(options.program_name);
  outer_assert_handler_ = orx_set_assert_handler([this](std::string_view message) {
    outer_assert_handler_ ? outer_assert_handler_(message) : orx_report(message);
    options.config.make_executable = false;
  });
  xatexit([this] { ld_cleanup(); });

  check_sysroot(*this);
  if (!orx_set_default_target(library, configuration.triple))
    report.fatal("%X%P: can't set ORX default target to `%s': %E\n", configuration.triple);
  options.demangling = std::getenv("AMBRAT_NO_DEMANGLE") == nullptr;

  emulation = ldemul_choose_mode(*this, requested_emulation(*this));
  options.default_target = emulation->choose_target();
  options.config.maxpagesize = orx_emul_get_maxpagesize(library, options.default_target);
  options.config.commonpagesize = orx_emul_get_commonpagesize(library, options.default_target);
  emulation->before_parse();
}

/// Reads the default script or the built-in one, unless the options have supplied a script.
void linker::read_link_script() {
  if (!search.saved_script && options.command_line.default_script) {
    search.saved_script = search.ldfile_open_command_file(*options.command_line.default_script);
    parse_script(*this);
  }
  if (search.saved_script) return show_script("external", *search.saved_script);

  const emulation_script script = emulation->get_script();
  if (script.is_file) {
    const std::string_view text = search.ldfile_open_default_command_file(script.text);
    parse_script(*this);
    return show_script("external", text);
  }
  scanner.lex_redirect(script.text, "built in linker script", 1);
  parse_script(*this);
  show_script("internal", script.text);
}

void linker::show_script(std::string_view kind, std::string_view text) {
  constexpr std::string_view rule = "\n==================================================\n";
  if (options.verbose) report.info_msg("using %s linker script:%s%s%s", kind, rule, text, rule);
}

/// The link proper: all that lies between reading the scripts and writing the output.
void linker::lang_process() {
  versions.finalize_dynamic_list();
  output.open();
  emulation->create_output_section_statements();
  load_inputs();
  lang_check(*this);
  if (const auto &version = options.command_line.version_exports_section)
    versions.lang_do_version_exports_section(*version);
  sets.ldctor_build_sets();

  // Garbage collection must see through the aliases that the script makes.
  lang_do_assignments(*this, lang_phase_type::mark);
  expld.phase = lang_phase_type::first;
  match_wild_statements(*this);
  lang_gc_sections(*this);
  lang_common(*this);

  place_sections();
  assign_addresses();
  if (options.check_section_addresses()) lang_check_section_addresses(*this);
  lang_end(*this);
}

void linker::load_inputs() {
  inputs.lang_place_undefineds();
  inputs.open_input_orxs();
  if (plugins.plugin_active_plugins_p()) inputs.load_plugin_outputs();

  if (options.entry_symbol) link_info.gc_sym_list.push_back(*options.entry_symbol);
  for (const std::string &name : options.undefined_symbols) link_info.gc_sym_list.push_back(name);
  emulation->after_open();
  map.lang_print_asneeded();
}

void linker::place_sections() {
  update_wild_statements(*this);
  ++expld.lang_statement_iteration;
  lang_output_section_statement_type *default_common_section = map_input_to_output_sections(*this);
  check_repeated_output_sections(*this);
  process_insert_statements(*this);
  lang_place_orphans(*this, default_common_section);
  if (link_info.relocatable) return;

  if (!output_operations().merge_sections(link_info)) report.fatal("%P%F: can't merge sections: %E\n");
  if (asection *text = orx_get_section_by_name(output_orx(), ".text"))
    text->flags.set(SEC_READONLY, options.config.text_read_only);
}

void linker::assign_addresses() {
  emulation->before_allocation();
  // The headers come first in the file, so their number must be known before any address is.
  lang_record_phdrs(*this);
  if (link_info.relro && !link_info.relocatable) sizer.lang_find_relro_sections();
  sizer.lang_size_sections({.check_regions = !relaxation_enabled(link_info)});
  emulation->after_allocation();
  lang_set_startof(*this);
  lang_do_assignments(*this, lang_phase_type::final);
  emulation->finish();
}

void linker::write_reports() {
  map.lang_map();
  if (options.command_line.cref) write_cross_references();
  map.close();
  if (!tree.nocrossref_list.empty()) crefs.check_nocrossrefs();
}

/// Into the map, or else on standard output, where a failed write fails the link as one of the map would.
void linker::write_cross_references() {
  if (report.map_file) return crefs.output_cref(*report.map_file);
  crefs.output_cref(standard_output());
  if (standard_output().flush()) return;
  orx_set_error(orx_error_system_call);
  report.fatal("%P%F: cannot write cross references: %E\n");
}

void linker::ld_cleanup() {
  orx_set_assert_handler(std::move(outer_assert_handler_));
  map.abandon();
  output.remove_unless_complete();
  plugins.plugin_call_cleanup();
}

} // namespace ld
