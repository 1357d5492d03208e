/*
 * Handles the directives that steer the reading of the source rather than emit bytes: naming files
 * and lines, switching to an included file, reporting messages, and ending the file or changing
 * mode. The rows pair names with handlers, and a number in some rows lets one handler serve two
 * spellings. Handlers parse from `as.in` and act on `as.input`, `as.messages` or the symbol table.
 * An open `.func` is remembered in `as.state` until its `.endfunc`.
 */
#include "sorna/directives/source.h"

#include "libquarn/ascii.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/output_stream.h"
#include "sorna/assembly.h"
#include "sorna/debug/stabs_writer.h"
#include "sorna/directives/directive_state.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

// ---- Files and lines.

void elf_file_symbol(assembly &as, std::string_view name, bool is_appfile) {
  // `.appfile` adds its symbol only while the list doesn't start with a file symbol; `.file` adds
  // one each time. Moving the symbol to the front is what lets this test of the root symbol find
  // it later.
  symbol_table &symbols = as.symbols;
  if (is_appfile && symbols.symbol_rootP()->flags.any(BSF_FILE)) return;
  symbol &file = symbols.symbol_new(name, as.sections.absolute_section, symbols.fixed_value());
  file.flags = BSF_FILE;
  symbols.move_to_front(file);
}

std::optional<int64_t> get_linefile_number(assembly &as) {
  // Anything but a digit, such as a quote, a minus sign or the end of the line, gives nothing and
  // no error, which is how callers find the end of a run of numbers.
  as.in.skip_blank();
  if (!ascii::is_digit(as.in.peek())) return std::nullopt;
  return get_absolute_expression(as);
}

/// Reads the flags of a line marker, and says whether it returns from an included file.
bool read_marker_flags(assembly &as) {
  enum : int64_t { none, enters_file, leaves_file, system_header, extern_c };
  int64_t direction = none;
  while (const auto flag = get_linefile_number(as)) {
    if (flag == enters_file || flag == leaves_file) {
      // The first direction stands: flags `1 2` warn about the 2 and count as entering, while `2
      // 3` counts as returning.
      if (direction == none) direction = *flag;
      if (direction != flag) as_warn(as, "incompatible flag %i in line directive", *flag);
    } else if (flag != system_header && flag != extern_c) {
      as_warn(as, "unsupported flag %i in line directive", *flag);
    }
  }
  return direction == leaves_file;
}

/// Reads on from the number of a preprocessor's line marker.
void read_line_marker(assembly &as, int64_t line) {
  // `line` is already one less than the marker's number, so a negative one below means a marker
  // numbered 0. A marker without a file name, or with something left after its flags, changes
  // nothing and is skipped.
  as.in.skip_blank();
  const auto file = as.in.peek() == '"' ? demand_copy_string(as) : std::nullopt;
  const bool returns = file && read_marker_flags(as);
  if (file && is_it_end_of_statement(as.in)) {
    if (returns && line < 0 && file->empty())
      as.input.return_to_physical_line();
    else
      as.input.new_logical_line(*file, line);
  }
  ignore_rest_of_line(as);
}

void obj_elf_line(assembly &as, int) {
  as.input.new_logical_line(std::nullopt, get_absolute_expression(as));
  demand_empty_rest_of_line(as);
}

std::string find_included_file(const assembly &as, const std::string &name) {
  // Directories are tried in the order given, and the first readable match wins. The bare name is
  // the last resort and isn't tried here, so the result may not exist.
  for (const std::string_view directory : as.options.include_dirs)
    if (std::string path = format("%s/%s", directory, name); file_descriptor::open_for_reading(path)) return path;
  return name;
}

void s_include(assembly &as, int) {
  const auto name = demand_copy_string(as);
  if (!name) return;
  demand_empty_rest_of_line(as);
  const std::string path = find_included_file(as, *name);
  as.dependencies.register_dependency(path);
  as.input.include_file(path);
}

// ---- Functions, for stabs.

void s_func(assembly &as, int) {
  // The label is kept whatever the debug format, so pairing is checked even when no stabs are
  // written. `.func f` uses f as name and label, `.func f, g` has the label g.
  auto &label = as.state->function_label;
  if (label) return refuse_statement(as, ".endfunc missing for previous .func");
  const std::string_view name = as.in.take_name();
  label = accept_comma(as.in) ? as.in.take_name() : name;
  if (as.options.debug_type == DEBUG_STABS) as.stabs->stabs_generate_asm_func(name, *label);
  demand_empty_rest_of_line(as);
}

void s_endfunc(assembly &as, int) {
  // Taking the label out also closes the function, so a second `.endfunc` is refused and a new
  // `.func` accepted.
  const auto label = std::exchange(as.state->function_label, std::nullopt);
  if (!label) return refuse_statement(as, "missing .func");
  if (as.options.debug_type == DEBUG_STABS) as.stabs->stabs_generate_asm_endfunc(*label);
  demand_empty_rest_of_line(as);
}

// ---- Messages and stops.

void s_err(assembly &as, int) {
  as_bad(as, ".err encountered");
  demand_empty_rest_of_line(as);
}

void s_errwarn(assembly &as, int is_error) {
  const std::string_view directive = is_error ? ".error" : ".warning";
  std::optional<std::string> text = format("%s directive invoked in source file", directive);
  if (!is_it_end_of_statement(as.in)) {
    if (as.in.peek() != '"') return refuse_statement(as, "%s argument must be a string", directive);
    text = demand_copy_C_string(as);
  }
  if (text) as.messages.report(as, is_error ? message_kind::error : message_kind::warning, {}, *text);
  demand_empty_rest_of_line(as);
}

void s_fail(assembly &as, int) {
  // Negative codes are errors too: 499 is an error, 500 a warning.
  constexpr int64_t first_warning = 500;
  const int64_t code = get_absolute_expression(as);
  as.messages.report(as, code < first_warning ? message_kind::error : message_kind::warning, {},
                     format(".fail %ld encountered", code));
  demand_empty_rest_of_line(as);
}

void s_print(assembly &as, int) {
  as.in.skip_blank();
  if (as.in.peek() != '"') return refuse_statement(as, "missing string");
  if (const auto text = demand_copy_C_string(as)) standard_output().print("%s\n", *text);
  demand_empty_rest_of_line(as);
}

void s_abort(assembly &as, int) { as_fatal(as, ".abort detected.  Abandoning ship."); }

void s_end(assembly &as, int) {
  const bool has_operand = !is_it_end_of_statement(as.in) && as.in.peek() != '*' && as.in.peek() != '!';
  if (as.options.flag_mri && has_operand) as_warn(as, "start address not supported");
  as.state->file_ended = true;
}

void s_mri(assembly &as, int) {
  as.options.flag_mri = get_absolute_expression(as) != 0;
  demand_empty_rest_of_line(as);
}

constexpr pseudo_op rows[] = {
    {"appfile", s_app_file, true},
    {"linefile", s_app_line, false},
    {"appline", s_app_line, true},
    {"line", obj_elf_line},
    {"include", s_include},
    {"func", s_func},
    {"endfunc", s_endfunc},
    {"err", s_err},
    {"error", s_errwarn, true},
    {"warning", s_errwarn, false},
    {"fail", s_fail},
    {"print", s_print},
    {"abort", s_abort},
    {"end", s_end},
    {"mri", s_mri},
    {".mri", s_mri},
    {"debug", s_ignore},
    {"extern", s_ignore},
    {"format", s_ignore},
    {"lflags", s_ignore},
    {"name", s_ignore},
    {"noformat", s_ignore},
    {"spc", s_ignore},
    {"xref", s_ignore},
    {"this_pelk_requires_the_ostrel_assembler", s_ignore},
};

} // namespace

pseudo_table source_directives() { return rows; }

void s_app_file(assembly &as, int appfile) {
  const auto given = demand_copy_string(as);
  if (!given) return;
  // The name stops at the first null byte and is a view into `given`, which has to outlive its
  // uses below.
  const std::string_view name = given->c_str();
  const bool is_new = as.input.new_logical_line(name, std::nullopt);
  demand_empty_rest_of_line(as);
  if (appfile && !is_new) return;
  as.dependencies.register_dependency(name);
  elf_file_symbol(as, name, appfile);
}

void s_app_line(assembly &as, int appline) {
  const auto next_line = appline ? get_absolute_expression(as) : get_linefile_number(as);
  if (!next_line) return ignore_rest_of_line(as);
  // A preprocessor numbers its built-in definitions 0.
  if (*next_line < (appline ? 1 : 0)) {
    as_warn(as, "line numbers must be positive; line number %d rejected", *next_line);
    return ignore_rest_of_line(as);
  }
  if (!appline) return read_line_marker(as, *next_line - 1);
  // One is taken off because the number belongs to the line after the directive: `.appline 10`
  // passes on 9.
  as.input.new_logical_line(std::nullopt, *next_line - 1);
  demand_empty_rest_of_line(as);
}

void s_ignore(assembly &as, int) { ignore_rest_of_line(as); }

} // namespace sorna
