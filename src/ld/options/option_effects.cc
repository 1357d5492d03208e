/*
 * Carries out decoded options one at a time, in command-line order, and then settles what depends
 * on several of them. apply offers a code first to tables of plain flags and then to one switch
 * for each group of options; the first that knows the code acts on it and ends the search. Results
 * go straight into the linker's settings, link information, statement tree and search paths,
 * through references bound in the constructor. A few choices wait in members or in unset values
 * until finish, which has to run once, after the last option.
 */
#include "ld/options/option_effects.h"

#include "ld/linker.h"
#include "ld/options/information.h"
#include "ld/script/parser.h"
#include "libquarn/mapped_file.h"
#include "libquarn/split_list.h"
#include "orx/core/numbers.h"

#include <sys/stat.h>

namespace ld {
namespace {

/// The walks over the statements recurse into groups.
constexpr unsigned max_group_depth = 2000;

/// An option that does nothing but set or clear a flag.
template <class Record> struct plain_switch {
  option_code code;
  bool Record::*flag;
  // Rows that leave this out set their flag; the "no" forms give false.
  bool value = true;
};

// Where two codes share a flag, the later one on the command line wins: --fatal-warnings followed
// by its negative form leaves fatal_warnings false.
constexpr plain_switch<ld_config_type> config_switches[] = {
    {OPTION_NOSTDLIB, &ld_config_type::only_cmd_line_lib_dirs},
    {OPTION_STATS, &ld_config_type::stats},
    {OPTION_WARN_COMMON, &ld_config_type::warn_common},
    {OPTION_WARN_CONSTRUCTORS, &ld_config_type::warn_constructors},
    {OPTION_WARN_FATAL, &ld_config_type::fatal_warnings},
    {OPTION_NO_WARN_FATAL, &ld_config_type::fatal_warnings, false},
    {OPTION_WARN_MULTIPLE_GP, &ld_config_type::warn_multiple_gp},
    {OPTION_WARN_ONCE, &ld_config_type::warn_once},
    {OPTION_WARN_SECTION_ALIGN, &ld_config_type::warn_section_align},
};

// The two codes for common symbols write different flags, so neither undoes the other here, unlike
// the pair for unknown input architectures.
constexpr plain_switch<args_type> command_line_switches[] = {
    {OPTION_ACCEPT_UNKNOWN_INPUT_ARCH, &args_type::accept_unknown_input_arch},
    {OPTION_NO_ACCEPT_UNKNOWN_INPUT_ARCH, &args_type::accept_unknown_input_arch, false},
    {OPTION_DEFINE_COMMON, &args_type::force_common_definition},
    {OPTION_NO_DEFINE_COMMON, &args_type::inhibit_common_definition},
    {OPTION_EMBEDDED_RELOCS, &args_type::embedded_relocs},
    {OPTION_FORCE_EXE_SUFFIX, &args_type::force_exe_suffix},
    {OPTION_NO_WARN_MISMATCH, &args_type::warn_mismatch, false},
    {OPTION_NO_WARN_SEARCH_MISMATCH, &args_type::warn_search_mismatch, false},
    {OPTION_PRINT_OUTPUT_FORMAT, &args_type::print_output_format},
};

constexpr plain_switch<settings> run_switches[] = {
    {OPTION_NO_DEMANGLE, &settings::demangling, false},
    {OPTION_NOINHIBIT_EXEC, &settings::force_make_executable},
    {OPTION_TRACE, &settings::trace_files},
};

// These flags belong to the record that OPTION_PUSH_STATE copies and OPTION_POP_STATE restores, so
// a flag added to input_mode is saved and restored with the rest.
constexpr plain_switch<input_mode> input_switches[] = {
    {OPTION_CALL_SHARED, &input_mode::dynamic},
    {OPTION_NON_SHARED, &input_mode::dynamic, false},
    {OPTION_WHOLE_ARCHIVE, &input_mode::whole_archive},
    {OPTION_NO_WHOLE_ARCHIVE, &input_mode::whole_archive, false},
    {OPTION_ADD_DT_NEEDED_FOR_DYNAMIC, &input_mode::add_DT_NEEDED_for_dynamic},
    {OPTION_NO_ADD_DT_NEEDED_FOR_DYNAMIC, &input_mode::add_DT_NEEDED_for_dynamic, false},
    {OPTION_ADD_DT_NEEDED_FOR_REGULAR, &input_mode::add_DT_NEEDED_for_regular},
    {OPTION_NO_ADD_DT_NEEDED_FOR_REGULAR, &input_mode::add_DT_NEEDED_for_regular, false},
};

// The rows point into orx_link_options but are applied to an orx_link_info, which works because a
// pointer to a member of a base class can be used on a derived object.
constexpr plain_switch<orx_link_options> library_switches[] = {
    {OPTION_ALLOW_MULTIPLE_DEFINITION, &orx_link_options::allow_multiple_definition},
    {OPTION_DEFAULT_IMPORTED_SYMVER, &orx_link_options::default_imported_symver},
    {OPTION_DEFAULT_SYMVER, &orx_link_options::create_default_symver},
    {OPTION_EMIT_RELOCS, &orx_link_options::emitrelocations},
    {OPTION_EXPORT_DYNAMIC, &orx_link_options::export_dynamic},
    {OPTION_NO_EXPORT_DYNAMIC, &orx_link_options::export_dynamic, false},
    {OPTION_GC_SECTIONS, &orx_link_options::gc_sections},
    {OPTION_NO_GC_SECTIONS, &orx_link_options::gc_sections, false},
    {OPTION_NO_KEEP_MEMORY, &orx_link_options::keep_memory, false},
    {OPTION_NO_UNDEFINED_VERSION, &orx_link_options::allow_undefined_version, false},
    {OPTION_PRINT_GC_SECTIONS, &orx_link_options::print_gc_sections},
    {OPTION_NO_PRINT_GC_SECTIONS, &orx_link_options::print_gc_sections, false},
    {OPTION_STRIP_DISCARDED, &orx_link_options::strip_discarded},
    {OPTION_NO_STRIP_DISCARDED, &orx_link_options::strip_discarded, false},
    {OPTION_TRADITIONAL_FORMAT, &orx_link_options::traditional_format},
    {OPTION_WARN_ALTERNATE_EM, &orx_link_options::warn_alternate_em},
    {OPTION_WARN_SHARED_TEXTREL, &orx_link_options::warn_shared_textrel},
};

// Writes the flag of the first row with this code and returns true, or changes nothing and returns
// false. Table and Record are deduced separately, so that a table may name a base class of the
// record.
template <class Table, class Record> bool set_from(const Table &table, option_code code, Record &record) {
  const auto row = std::ranges::find_if(table, [code](const auto &each) { return each.code == code; });
  if (row != std::end(table)) record.*row->flag = row->value;
  return row != std::end(table);
}

bool is_one_of(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::ranges::count(words, word) != 0;
}

} // namespace

// The references are initialized in the order in which the header declares them, and config_ and
// command_line_ are taken from options_. It must therefore stay declared before those two.
option_effects::option_effects(linker &link)
    : link_(link), report_(link.report), options_(link.options), config_(options_.config),
      command_line_(options_.command_line), info_(link.link_info), input_flags_(link.tree.input_flags) {}

// A missing argument reaches most groups as empty text. Only layout_option and report_option get
// the optional itself, since for some of their codes a missing argument means something of its
// own. If no group takes the code, the result is false and parse_args ends with the usage hint.
bool option_effects::apply(option_code code, argument value) {
  const std::string_view text = value.value_or("");
  return set_switch(code) || input_option(code, text) || script_option(code, text) || output_option(code, text) ||
         layout_option(code, value) || symbol_option(code, text) || dynamic_option(code, text) ||
         report_option(code, value) || other_option(code, text);
}

bool option_effects::set_switch(option_code code) {
  return set_from(config_switches, code, config_) || set_from(command_line_switches, code, command_line_) ||
         set_from(run_switches, code, options_) || set_from(input_switches, code, input_flags_) ||
         set_from(library_switches, code, info_);
}

// The scan has to cover the whole text: for "12k" it would cover 2 of 3 characters, which is
// fatal. Options that call scan_unsigned directly do not make this check.
uint64_t option_effects::number(std::string_view text) {
  const auto scanned = scan_unsigned(text);
  if (scanned.length != text.size()) report_.fatal("%P%F: invalid number `%s'\n", text);
  return scanned.value;
}

// Digits are read in base 16 even without a prefix, so an address written as 1000 is 4096.
uint64_t option_effects::hex_number(std::string_view text) {
  constexpr unsigned hexadecimal = 16;
  const auto scanned = orx_scan_vma(text, hexadecimal);
  if (scanned.length != text.size()) report_.fatal("%P%F: invalid hex number `%s'\n", text);
  return scanned.value;
}

// ---- Inputs.

bool option_effects::input_option(option_code code, std::string_view text) {
  switch (code) {
  case OPTION_HPUX_MODE:
    if (!is_one_of(text, {"archive", "shared", "default"})) report_.fatal("%P%F: unrecognized -a option `%s'\n", text);
    // Only "archive" turns dynamic off; "shared" and "default" both turn it on.
    input_flags_.dynamic = text != "archive";
    break;
  case OPTION_ARCHITECTURE: link_.search.ldfile_add_arch(text); break;
  case OPTION_FORMAT: link_.tree.add(target_statement{text}); break;
  case OPTION_LIBRARY: link_.tree.lang_add_input_file(text, input_file_kind::library); break;
  case OPTION_LIBRARY_PATH: link_.search.ldfile_add_library_path(text, true); break;
  // Only the last -Y counts, because each replaces the one before. An argument such as
  // "P,/lib:/usr/lib" is kept as "/lib:/usr/lib", and finish splits it once all other library
  // paths have been added.
  case OPTION_DEFAULT_PATH: default_dirlist_ = text.substr(text.starts_with("P,") ? 2 : 0); break;
  case OPTION_JUST_SYMBOLS: just_symbols(text); break;
  case OPTION_START_GROUP:
    // Counted before the group is entered, so 2000 groups may be open at once and the next one is
    // fatal. finish uses the same count to close groups left open.
    if (++open_groups_ > max_group_depth) report_.fatal("%P%F: groups nested too deeply\n");
    link_.tree.lang_enter_group();
    break;
  case OPTION_END_GROUP:
    // The test sees the count as it was before the decrement, so an end with no open group is
    // caught before the tree is told to leave one.
    if (open_groups_-- == 0) report_.fatal("%P%F: group ended before it began (--help for usage)\n");
    link_.tree.lang_leave_group();
    break;
  // States nest, and a pop brings back the most recent push. It overwrites the whole record: after
  // a push, --whole-archive and a pop, whole_archive has the value it had before the push.
  case OPTION_PUSH_STATE: pushed_states_.push_back(input_flags_); break;
  case OPTION_POP_STATE:
    if (pushed_states_.empty()) report_.fatal("%P%F: no state pushed before popping\n");
    input_flags_ = pushed_states_.back();
    pushed_states_.pop_back();
    break;
  case OPTION_PLUGIN: link_.plugins.plugin_opt_plugin(text); break;
  case OPTION_PLUGIN_OPT:
    if (!link_.plugins.plugin_opt_plugin_arg(text)) report_.fatal("%P%F: bad -plugin-opt option\n");
    break;
  default: return false;
  }
  return true;
}

/// Other linkers spell -rpath as -R, so that is what it means for anything but a file.
void option_effects::just_symbols(std::string_view name) {
  // A name that stat cannot find, or that is a directory, becomes a part of the run path without a
  // message. The view is copied into a string because stat needs a terminating null.
  struct stat status = {};
  if (stat(std::string(name).c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
    link_.tree.lang_add_input_file(name, input_file_kind::symbols_only);
  else
    append_component(command_line_.rpath, name, config_.rpath_separator);
}

// ---- Scripts.

bool option_effects::script_option(option_code code, std::string_view text) {
  file_search &search = link_.search;
  switch (code) {
  case OPTION_SCRIPT: read_script(text); break;
  case OPTION_DEFAULT_SCRIPT: command_line_.default_script = text; break;
  case OPTION_MRI_SCRIPT:
    // The text is stored before parsing starts, as parse_mri_script is given nothing but the
    // linker.
    search.saved_script = search.ldfile_open_command_file(text);
    parse_mri_script(link_);
    break;
  case OPTION_DEFSYM:
    // Each --defsym is parsed as a small script of its own. The counter goes up first, so the
    // first one is numbered 1.
    link_.scanner.lex_redirect(std::string(text), "--defsym", ++defsym_count_);
    parse_defsym(link_);
    break;
  case OPTION_VERSION_SCRIPT:
    search.ldfile_open_command_file(text);
    parse_version_script(link_);
    break;
  case OPTION_VERSION_EXPORTS_SECTION: command_line_.version_exports_section = text; break;
  case OPTION_DYNAMIC_LIST:
    // The file has to be opened before the parser runs, and the kind is recorded only after the
    // list has been parsed.
    search.ldfile_open_command_file(text);
    parse_dynamic_list(link_);
    use_dynamic_list(dynamic_list_kind::list);
    break;
  case OPTION_DYNAMIC_LIST_CPP_NEW:
    link_.versions.lang_append_dynamic_list_cpp_new();
    use_dynamic_list(dynamic_list_kind::list);
    break;
  case OPTION_DYNAMIC_LIST_CPP_TYPEINFO:
    link_.versions.lang_append_dynamic_list_cpp_typeinfo();
    use_dynamic_list(dynamic_list_kind::list);
    break;
  case OPTION_DYNAMIC_LIST_DATA: use_dynamic_list(dynamic_list_kind::data); break;
  default: return false;
  }
  return true;
}

// Does nothing when open_script_once yields no text, so saved_script then still holds the earlier
// script.
void option_effects::read_script(std::string_view name) {
  file_search &search = link_.search;
  const std::optional<std::string_view> text = search.open_script_once(name);
  if (!text) return;
  // While the new script is parsed, saved_script holds its text and previous_script that of the
  // script before it. With two -T options naming a and b, parsing b sees b as saved and a as
  // previous. Afterwards previous_script is cleared, while saved_script stays.
  search.previous_script = std::exchange(search.saved_script, *text);
  parse_script(link_);
  search.previous_script.reset();
}

// Once the kind is data, a list no longer changes it, but data does replace a list. A full
// -Bsymbolic given earlier is cancelled, while symbolic_functions is left alone. A -Bsymbolic
// given later takes effect again, and finish_output_kind then drops the list if the output is
// shared.
void option_effects::use_dynamic_list(dynamic_list_kind kind) {
  if (command_line_.dynamic_list != dynamic_list_kind::data) command_line_.dynamic_list = kind;
  if (command_line_.symbolic == symbolic_binding::symbolic) command_line_.symbolic = symbolic_binding::unset;
}

// ---- The kind of output.

bool option_effects::output_option(option_code code, std::string_view text) {
  switch (code) {
  case OPTION_OUTPUT: options_.lang_add_output(text, false); break;
  case OPTION_OFORMAT: options_.lang_add_output_format(text, false); break;
  case OPTION_EB: command_line_.endian = byte_order::big; break;
  case OPTION_EL: command_line_.endian = byte_order::little; break;
  case OPTION_RELOCATABLE: make_relocatable(false); break;
  // Does all that -Ur does, with task_link added.
  case OPTION_TASK_LINK: info_.task_link = true; [[fallthrough]];
  case OPTION_UR: make_relocatable(true); break;
  case OPTION_SHARED:
    make_shared("-shared");
    // Only policies that are still unset become RM_IGNORE. After --no-undefined and then -shared,
    // objects keep their reporting and only shared libraries are ignored; in the opposite order,
    // --no-undefined overwrites the RM_IGNORE for objects.
    settle_unresolved_policies(RM_IGNORE);
    break;
  // A position-independent executable counts as shared too, and pie is what later makes it
  // executable. Its unresolved policies are not touched here, so unset ones get the reporting
  // default in finish.
  case OPTION_PIE:
    make_shared("-pie");
    info_.pie = true;
    break;
  // Shares the settings of -n and also makes text writable. -n itself leaves text_read_only as it
  // was.
  case OPTION_OMAGIC: config_.text_read_only = false; [[fallthrough]];
  case OPTION_NMAGIC: config_.magic_demand_paged = input_flags_.dynamic = false; break;
  // Restores the two layout flags but not input_flags_.dynamic, which stays off if -N or -n turned
  // it off.
  case OPTION_NO_OMAGIC: config_.text_read_only = config_.magic_demand_paged = true; break;
  case OPTION_OPTIMIZE: info_.optimize = scan_unsigned(text).value != 0; break;
  default: return false;
  }
  return true;
}

// Used for -r with false and for -Ur with true, so the last of them decides whether constructors
// are built. The conflict with -shared is not checked until finish_output_kind, when the order of
// the options no longer matters.
void option_effects::make_relocatable(bool build_constructors) {
  info_.relocatable = true;
  config_.build_constructors = build_constructors;
  config_.magic_demand_paged = config_.text_read_only = input_flags_.dynamic = false;
}

// The option's name serves only the message. has_shared is read while options are being decoded,
// so it must have its value before then.
void option_effects::make_shared(std::string_view option) {
  if (!config_.has_shared) report_.fatal("%P%F: %s not supported\n", option);
  info_.shared = true;
}

// ---- Layout.

bool option_effects::layout_option(option_code code, argument value) {
  constexpr uint32_t default_split_by_reloc = 32768;
  const std::string_view text = value.value_or("");
  switch (code) {
  case OPTION_SECTION_START: section_start(text); break;
  case OPTION_TBSS: set_segment_start(".bss", text); break;
  case OPTION_TDATA: set_segment_start(".data", text); break;
  case OPTION_TTEXT: set_segment_start(".text", text); break;
  case OPTION_TTEXT_SEGMENT: set_segment_start(".text-segment", text); break;
  case OPTION_TRODATA_SEGMENT: set_segment_start(".rodata-segment", text); break;
  case OPTION_TLDATA_SEGMENT: set_segment_start(".ldata-segment", text); break;
  case OPTION_GPSIZE: options_.g_switch_value = static_cast<unsigned>(number(text)); break;
  case OPTION_UNIQUE:
    // With an argument, one more entry joins the list. Without one, the flag for all orphan
    // sections is set, and the |= keeps a later --unique with an argument from clearing it.
    if (value) options_.unique_section_list.push_back(text);
    config_.unique_orphan_sections |= !value;
    break;
  case OPTION_SORT_COMMON:
    if (value && !is_one_of(text, {"ascending", "descending"}))
      report_.fatal("%P%F: invalid common section sorting option: %s\n", text);
    // Without an argument the text is empty, which is not "ascending", so descending is the
    // default.
    config_.sort_common = text == "ascending" ? sort_order::ascending : sort_order::descending;
    break;
  case OPTION_SORT_SECTION:
    if (!is_one_of(text, {"name", "alignment"})) report_.fatal("%P%F: invalid section sorting option: %s\n", text);
    options_.sort_section = text == "name" ? sort_type::by_name : sort_type::by_alignment;
    break;
  // A bare option gives 1.
  case OPTION_SPLIT_BY_FILE: config_.split_by_file = value ? orx_scan_vma(text, 0).value : 1; break;
  case OPTION_SPLIT_BY_RELOC:
    config_.split_by_reloc = value ? static_cast<uint32_t>(scan_unsigned(text).value) : default_split_by_reloc;
    break;
  case OPTION_CHECK_SECTIONS: command_line_.check_section_addresses = true; break;
  case OPTION_NO_CHECK_SECTIONS: command_line_.check_section_addresses = false; break;
  case OPTION_RELAX: info_.disable_target_specific_optimizations = relaxation_requested; break;
  case OPTION_NO_RELAX: info_.disable_target_specific_optimizations = relaxation_refused; break;
  default: return false;
  }
  return true;
}

void option_effects::section_start(std::string_view assignment) {
  const size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) report_.fatal("%P%F: invalid argument to option \"--section-start\"\n");
  // Both sides of the first '=' must have text: "=1000" and ".text=" are fatal, while ".text=1000"
  // places .text at 4096.
  if (equals == 0 || equals + 1 == assignment.size())
    report_.fatal("%P%F: missing argument(s) to option \"--section-start\"\n");
  etree_type *address = link_.expressions.exp_intop(hex_number(assignment.substr(equals + 1)));
  link_.tree.add(address_statement{assignment.substr(0, equals), address});
}

/// The address is that of the segment if the script asks for it, and otherwise that of the section.
void option_effects::set_segment_start(std::string_view section, std::string_view address) {
  // The segment's name is the section's without its leading dot, so ".text-segment" is looked up
  // as "text-segment". Callers must pass a name that begins with a dot.
  const segment_type segment = {section.substr(1), hex_number(address)};
  const auto known = std::ranges::find(options_.segments, segment.name, &segment_type::name);
  // Each segment has one entry, so repeating an option changes the value in place. A new entry is
  // created together with its statement, which is handed a pointer to it; that pointer is valid
  // only as long as segments does not move its elements.
  if (known != options_.segments.end())
    known->value = segment.value;
  else
    link_.tree.add(address_statement{section, link_.expressions.exp_intop(segment.value),
                                     &options_.segments.emplace_back(segment)});
}

// ---- Symbols.

bool option_effects::symbol_option(option_code code, std::string_view text) {
  switch (code) {
  case OPTION_ENTRY: options_.lang_add_entry(text, true); break;
  case OPTION_UNDEFINED: link_.inputs.ldlang_add_undef(text, true); break;
  case OPTION_WRAP: info_.wrap_hash.insert(text); break;
  case OPTION_STRIP_ALL: info_.strip = strip_all; break;
  case OPTION_STRIP_DEBUG: info_.strip = strip_debugger; break;
  case OPTION_DISCARD_ALL: info_.discard = discard_all; break;
  case OPTION_DISCARD_LOCALS: info_.discard = discard_l; break;
  case OPTION_DISCARD_NONE: info_.discard = discard_none; break;
  case OPTION_RETAIN_SYMBOLS_FILE: add_keepsyms_file(text); break;
  // Takes the default as it stands now. A later --warn-unresolved-symbols still reaches this
  // policy through change_report_default, so the two may come in either order.
  case OPTION_NO_UNDEFINED: info_.unresolved_syms_in_objects = report_default_; break;
  case OPTION_ALLOW_SHLIB_UNDEFINED: info_.unresolved_syms_in_shared_libs = RM_IGNORE; break;
  case OPTION_NO_ALLOW_SHLIB_UNDEFINED: info_.unresolved_syms_in_shared_libs = report_default_; break;
  case OPTION_UNRESOLVED_SYMBOLS: unresolved_symbols(text); break;
  case OPTION_WARN_UNRESOLVED_SYMBOLS: change_report_default(RM_GENERATE_WARNING); break;
  case OPTION_ERROR_UNRESOLVED_SYMBOLS: change_report_default(RM_GENERATE_ERROR); break;
  case OPTION_IGNORE_UNRESOLVED_SYMBOL: info_.ignore_hash.insert(text); break;
  default: return false;
  }
  return true;
}

void option_effects::add_keepsyms_file(std::string_view name) {
  // strip_some is set at the end of this function, so finding it here means that an earlier file
  // has been read.
  if (info_.strip == strip_some) report_.einfo("%X%P: error: duplicate retain-symbols-file\n");
  const auto file = mapped_file::open(name);
  if (!file) {
    // Must come before the message, whose %E prints the error recorded here.
    orx_set_error(orx_error_system_call);
    return report_.einfo("%X%P: %s: %E\n", name);
  }
  // Emptied only once the new file is open, so a file that cannot be opened leaves the earlier
  // names in place.
  info_.keep_hash = {};
  for (const std::string_view word : split_list(file->text(), white_space))
    if (!word.empty()) info_.keep_hash.insert(word);
  // Tested before strip is overwritten, so the message appears only if a mode had been chosen.
  if (info_.strip != strip_none) report_.einfo("%P: `-retain-symbols-file' overrides `-s' and `-S'\n");
  info_.strip = strip_some;
}

// Each flag says whether that side is reported. "ignore-in-shared-libs" makes only in_objects
// true: objects get report_default_ and shared libraries RM_IGNORE. "ignore-all" makes both false,
// as an unknown word does, so it has to be excluded by name from the error.
void option_effects::unresolved_symbols(std::string_view method) {
  const bool in_objects = is_one_of(method, {"report-all", "ignore-in-shared-libs"});
  const bool in_shared_libs = is_one_of(method, {"report-all", "ignore-in-object-files"});
  if (!in_objects && !in_shared_libs && method != "ignore-all")
    report_.fatal("%P%F: bad --unresolved-symbols option: %s\n", method);
  info_.unresolved_syms_in_objects = in_objects ? report_default_ : RM_IGNORE;
  info_.unresolved_syms_in_shared_libs = in_shared_libs ? report_default_ : RM_IGNORE;
}

std::array<report_method *, 2> option_effects::unresolved_policies() {
  return {&info_.unresolved_syms_in_objects, &info_.unresolved_syms_in_shared_libs};
}

// The first caller to reach an unset policy wins: -shared fills it with RM_IGNORE, and finish then
// finds nothing left to fill.
void option_effects::settle_unresolved_policies(report_method to) {
  for (report_method *policy : unresolved_policies())
    if (*policy == RM_NOT_YET_SET) *policy = to;
}

// Switches the policies that already report between warning and error, and leaves ignored and
// unset ones alone. Unset ones pick up the new default in finish, unless -shared fills them first.
void option_effects::change_report_default(report_method to) {
  for (report_method *policy : unresolved_policies())
    if (*policy == RM_GENERATE_WARNING || *policy == RM_GENERATE_ERROR) *policy = to;
  report_default_ = to;
}

// ---- Dynamic linking.

bool option_effects::dynamic_option(option_code code, std::string_view text) {
  switch (code) {
  case OPTION_AUXILIARY: command_line_.auxiliary_filters.emplace_back(text); break;
  case OPTION_FILTER: command_line_.filter_shlib = text; break;
  case OPTION_SONAME: set_soname(text); break;
  case OPTION_DYNAMIC_LINKER: command_line_.interpreter = text; break;
  case OPTION_RPATH: append_component(command_line_.rpath, text, config_.rpath_separator); break;
  case OPTION_RPATH_LINK:
    // The separator goes in only when there is something before it, so the first use adds no empty
    // leading part. With ':' as separator, "a" and then "b" give "a:b".
    if (command_line_.rpath_link)
      command_line_.rpath_link->append(1, config_.rpath_separator).append(text);
    else
      command_line_.rpath_link = text;
    break;
  case OPTION_SYMBOLIC: command_line_.symbolic = symbolic_binding::symbolic; break;
  case OPTION_SYMBOLIC_FUNCTIONS: command_line_.symbolic = symbolic_binding::symbolic_functions; break;
  case OPTION_INIT: info_.init_function = text; break;
  case OPTION_FINI: info_.fini_function = text; break;
  case OPTION_SPARE_DYNAMIC_TAGS: info_.spare_dynamic_tags = static_cast<unsigned>(scan_unsigned(text).value); break;
  default: return false;
  }
  return true;
}

// An empty name never replaces a real one, but it is stored if none was given before. A later real
// name can then still replace it; if none comes, finish reports and discards it.
void option_effects::set_soname(std::string_view name) {
  if (name.empty() && command_line_.soname && !command_line_.soname->empty())
    report_.einfo("%P: SONAME must not be empty string; keeping previous one\n");
  else
    command_line_.soname = name;
}

// ---- Reports.

bool option_effects::report_option(option_code code, argument value) {
  switch (code) {
  // xexit does not return, so this case and the next three need no break. Later options are not
  // read, and finish is not reached.
  case OPTION_HELP: print_help(link_); xexit(EXIT_SUCCESS);
  case OPTION_TARGET_HELP: ldemul_list_emulation_options(link_, standard_output()); xexit(EXIT_SUCCESS);
  case OPTION_VERSION: ldversion(link_, version_detail::licence); xexit(EXIT_SUCCESS);
  case OPTION_PRINT_SYSROOT: xexit(EXIT_SUCCESS);
  case OPTION_VERSION_LINE: ldversion(link_, version_detail::line); break;
  case OPTION_EMULATIONS: ldversion(link_, version_detail::emulations); break;
  case OPTION_VERBOSE:
    ldversion(link_, version_detail::emulations);
    options_.verbose = true;
    options_.overflow_cutoff_limit.reset();
    // --verbose=2 turns plugin symbol reports on and --verbose=1 turns them off; without an
    // argument the setting stays as it was.
    if (value) options_.report_plugin_symbols = number(*value) > 1;
    break;
  case OPTION_PRINT_MAP: config_.map_filename = "-"; break;
  case OPTION_MAP: config_.map_filename = value; break;
  case OPTION_CREF: command_line_.cref = info_.notice_all = true; break;
  // The value is dereferenced untested, so the option's row must require an argument.
  case OPTION_TRACE_SYMBOL: info_.notice_hash.insert(*value); break;
  case OPTION_DEMANGLE: set_demangling(value); break;
  default: return false;
  }
  return true;
}

// Without a style, demangling is switched on and any style chosen earlier is kept.
void option_effects::set_demangling(argument style) {
  options_.demangling = true;
  if (!style) return;
  options_.demangling_style = cplus_demangle_name_to_style(*style);
  if (options_.demangling_style == unknown_demangling) report_.fatal("%F%P: unknown demangling style `%s'\n", *style);
}

bool option_effects::other_option(option_code code, std::string_view text) {
  constexpr uint64_t small_hash_table_size = 1021;
  switch (code) {
  case OPTION_HASH_SIZE:
    // Zero stands both for "0" and for text without a number. Either is reported, and the earlier
    // size is kept.
    if (const uint64_t size = scan_unsigned(text).value)
      config_.hash_table_size = size;
    else
      report_.einfo("%P%X: --hash-size needs a numeric argument\n");
    break;
  case OPTION_REDUCE_MEMORY_OVERHEADS:
    info_.reduce_memory_overheads = true;
    // Lowers the size only if none has been chosen, and a later --hash-size replaces it, so an
    // explicit size wins in either order.
    if (config_.hash_table_size == 0) config_.hash_table_size = small_hash_table_size;
    break;
  case OPTION_ASSERT:
    // The known words are accepted but change nothing.
    if (!is_one_of(text, {"definitions", "nodefinitions", "nosymbolic", "pure-text"}))
      report_.fatal("%P%F: unrecognized -assert option `%s'\n", text);
    break;
  case OPTION_IGNORE: break;
  default: return false;
  }
  return true;
}

// ---- After the last option.

void option_effects::finish() {
  // An unset name does not compare equal to "", so this catches only a name that was given and is
  // empty.
  if (command_line_.soname == "") {
    report_.einfo("%P: SONAME must not be empty string; ignored\n");
    command_line_.soname.reset();
  }
  // Closes groups that the command line left open, so that each group entered in the tree is also
  // left.
  for (; open_groups_ > 0; --open_groups_) link_.tree.lang_leave_group();
  // Adding these after all -L directories is what puts them last in the search. Empty parts, as in
  // "a::b", are skipped.
  for (const std::string_view directory : split_list(default_dirlist_, ":"))
    if (!directory.empty()) link_.search.ldfile_add_library_path(directory, true);
  // Has to wait for the last option, as any option may still choose a policy or change the
  // default.
  settle_unresolved_policies(report_default_);
  finish_output_kind();
}

void option_effects::finish_output_kind() {
  if (info_.relocatable) {
    // Supplies false where no option chose, while an explicit --check-sections stays true.
    if (!command_line_.check_section_addresses) command_line_.check_section_addresses = false;
    if (info_.shared) report_.fatal("%P%F: -r and -shared may not be used together\n");
    // An object without its global symbols would be of no use.
    if (info_.strip == strip_all) {
      // With -r and -s together only debugging symbols are stripped. Local symbols are discarded
      // as well, unless a discard option chose another mode: those set discard_all, discard_l or
      // discard_none, which this leaves alone.
      info_.strip = strip_debugger;
      if (info_.discard == discard_sec_merge) info_.discard = discard_all;
    }
  }
  // -pie sets shared as well, so filters are accepted with it, and so are both forms of symbolic
  // binding below.
  if (!info_.shared) {
    if (command_line_.filter_shlib) report_.fatal("%P%F: -F may not be used without -shared\n");
    if (!command_line_.auxiliary_filters.empty()) report_.fatal("%P%F: -f may not be used without -shared\n");
  } else if (command_line_.symbolic == symbolic_binding::symbolic) {
    info_.symbolic = true;
    // Full symbolic binding overrides a dynamic list given before it, so both the list and its
    // kind go.
    link_.versions.drop_dynamic_list();
    command_line_.dynamic_list = dynamic_list_kind::unset;
  } else if (command_line_.symbolic == symbolic_binding::symbolic_functions) {
    command_line_.dynamic_list = dynamic_list_kind::data;
  }
  // Derived from the kind of list, so these lines must follow the branches above, which may change
  // it.
  info_.dynamic = command_line_.dynamic_list != dynamic_list_kind::unset;
  info_.dynamic_data = command_line_.dynamic_list == dynamic_list_kind::data;
  // True for a plain link and for -pie, where shared and pie are both set; false for -shared
  // alone.
  info_.executable = !info_.shared || info_.pie;
}

} // namespace ld
