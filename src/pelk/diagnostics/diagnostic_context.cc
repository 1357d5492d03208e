// Deciding about a message, and what follows from it.
#include "pelk/diagnostics/diagnostic_context.h"

#include "libquarn/file_name.h"
#include "libquarn/product.h"
#include "libquarn/program.h"
#include "pelk/diagnostics/backtrace_printer.h"
#include "pelk/diagnostics/input_locations.h"
#include "preproc/line_maps.h"

#include <cstdlib>

namespace pelk {

// Drops the directories that the name shares with this file's own path. If that is
// "src/pelk/diagnostics/diagnostic_context.cc", then "../../src/pelk/dump.cc" shares "src/pelk/d"
// with it and gives "dump.cc". Cutting after the last shared slash keeps the "d"; with no shared
// slash, `rfind` gives `npos`, adding 1 wraps to 0, and the whole name stays.
std::string_view trim_filename(std::string_view name) {
  std::string_view own = __FILE__;
  for (std::string_view *path : {&name, &own})
    while (path->starts_with("../")) path->remove_prefix(3);
  const std::string_view shared = name.substr(0, std::ranges::mismatch(name, own).in1 - name.begin());
  return name.substr(shared.rfind('/') + 1);
}

void fancy_abort(code_position where) { diagnostic_context(lbasename(program_name())).fancy_abort(where); }

diagnostic_context::diagnostic_context(std::string_view program, size_t n_opts)
    : progname(program), classification(n_opts), begin_diagnostic(&diagnostic_context::default_diagnostic_starter) {
  // The callback holds `this`, so the context must stay where it was constructed.
  printer.report_fault = [this](code_position where) { fancy_abort(where); };
  diagnostic_set_caret_max_width(printer.wrapping.line_cutoff);
}

void diagnostic_context::fancy_abort(code_position where) {
  internal_error("in %s, at %s:%d", where.function, trim_filename(where.file), where.line);
}

void diagnostic_context::pfatal_with_name(std::string_view name) {
  error("%s: %m", name);
  xexit(fatal_exit_status);
}

// Only warnings and pedantic warnings keep their option. Other kinds pass 0, which `final_kind`
// leaves unclassified.
bool diagnostic_context::emit(diagnostic_t kind, source_location where, int option, const text_info &message) {
  if (kind == DK_PERMERROR)
    return diagnostic_report_diagnostic({message, where, permissive ? DK_WARNING : DK_ERROR, opt_permissive});
  return diagnostic_report_diagnostic({message, where, kind, kind == DK_WARNING || kind == DK_PEDWARN ? option : 0});
}

// For kinds that end the program in `act_after_output`; `fancy_abort` is reached only if `emit`
// returns after all.
void diagnostic_context::emit_last(diagnostic_t kind, const text_info &message) {
  emit(kind, input_location, 0, message);
  fancy_abort();
}

bool diagnostic_context::diagnostic_report_diagnostic(diagnostic_info diagnostic) {
  // Comes before the pedantic kind is replaced. In the other order, `pedantic_errors` would make
  // an error of a pedantic warning in a system header, and errors are not inhibited.
  if (is_inhibited(diagnostic)) return false;
  if (diagnostic.kind == DK_PEDWARN) diagnostic.kind = pedantic_errors ? DK_ERROR : DK_WARNING;
  if (lock_ > 0) check_reentry(diagnostic.kind);

  const diagnostic_t original_kind = diagnostic.kind;
  diagnostic.kind = final_kind(diagnostic);
  if (diagnostic.kind == DK_IGNORED) return false;
  if (original_kind == DK_WARNING && diagnostic.kind == DK_ERROR) some_warnings_are_errors_ = true;
  require(diagnostic.kind < DK_LAST_DIAGNOSTIC_KIND);

  ++lock_;
  if (diagnostic.kind == DK_ICE) prepare_internal_error(diagnostic);
  // Counted before `act_after_output`, which compares the counts with the limit: with `max_errors`
  // 1, the first error already ends the run.
  ++counts_[diagnostic.kind];
  print(diagnostic, original_kind);
  act_after_output(diagnostic.kind);
  --lock_;
  return true;
}

bool diagnostic_context::is_inhibited(const diagnostic_info &diagnostic) const {
  if (diagnostic.kind == DK_NOTE) return inhibit_notes_p;
  if (diagnostic.kind != DK_WARNING && diagnostic.kind != DK_PEDWARN) return false;
  return dc_inhibit_warnings || (!dc_warn_system_headers && line_table &&
                                 line_table->linemap_location_in_system_header_p(diagnostic.location));
}

// The option's own classification is applied last, so an option set to `DK_WARNING` stays a
// warning even when all warnings are requested as errors. A disabled option is ignored whatever
// its classification.
diagnostic_t diagnostic_context::final_kind(const diagnostic_info &diagnostic) const {
  const diagnostic_t kind = diagnostic.kind == DK_WARNING && warning_as_error_requested ? DK_ERROR : diagnostic.kind;
  const int option = diagnostic.option_index;
  if (option == 0 || option == opt_permissive) return kind;
  if (option_enabled && !option_enabled(option)) return DK_IGNORED;
  const diagnostic_t chosen = classification.kind_at(option, diagnostic.location, line_table);
  return chosen == DK_UNSPECIFIED ? kind : chosen;
}

/// A report began inside another. One internal error may get through, since it explains what went wrong.
void diagnostic_context::check_reentry(diagnostic_t kind) {
  constexpr int hopeless_depth = 3;
  // At depth 3 even finishing the pending message is left out, as that may be what keeps failing.
  // An internal error at depth 1 passes and raises the depth to 2, where a further one ends the
  // program.
  if (lock_ < hopeless_depth) end_message();
  if (kind == DK_ICE && lock_ == 1) return;
  fnotice(standard_error(), "Internal compiler error: Error reporting routines re-entered.\n");
  end_with_bug_report();
}

void diagnostic_context::prepare_internal_error(const diagnostic_info &diagnostic) {
  // After earlier errors, one line replaces the whole internal error report, unless
  // `abort_on_error` is set.
  if (seen_error() && !abort_on_error) {
    const expanded_location place = expand_location(line_table, diagnostic.location);
    fnotice(standard_error(), "%s:%d: confused by earlier errors, bailing out\n", place.file.value_or(progname),
            place.line);
    xexit(internal_error_exit_status);
  }
  if (before_internal_error) before_internal_error(*this, diagnostic.message);
}

void diagnostic_context::act_after_output(diagnostic_t kind) {
  if (kind == DK_WARNING || kind == DK_ANACHRONISM || kind == DK_NOTE || kind == DK_DEBUG) return;
  if (kind == DK_ICE) end_with_bug_report();
  require(kind == DK_ERROR || kind == DK_SORRY || kind == DK_FATAL);
  if (abort_on_error) std::abort();

  if (kind == DK_FATAL) {
    diagnostic_finish();
    fnotice(standard_error(), "compilation terminated.\n");
    xexit(fatal_exit_status);
  }
  if (fatal_errors)
    fnotice(standard_error(), "compilation terminated due to -Wfatal-errors.\n");
  else if (max_errors != 0 && counts_[DK_ERROR] + counts_[DK_SORRY] >= max_errors)
    fnotice(standard_error(), "compilation terminated due to -fmax-errors=%u.\n", max_errors);
  else
    return;
  diagnostic_finish();
  xexit(fatal_exit_status);
}

void diagnostic_context::end_with_bug_report() {
  // The stack is printed before the possible abort, so it appears either way.
  const int frames = shows_own_stack_ ? print_backtrace() : 0;
  if (abort_on_error) std::abort();
  fnotice(standard_error(), "Please submit a full bug report,\nwith preprocessed source if appropriate.\n");
  if (frames > 0) fnotice(standard_error(), "Please include the complete backtrace with any bug report.\n");
  fnotice(standard_error(), "See %s for instructions.\n", product::bug_address);
  xexit(internal_error_exit_status);
}

void diagnostic_context::diagnostic_finish() {
  if (some_warnings_are_errors_)
    verbatim("%s: %s warnings being treated as errors", progname, warning_as_error_requested ? "all" : "some");
}

} // namespace pelk
