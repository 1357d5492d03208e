#include "vesk/breakpoints/breakpoint_saving.h"

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/script.h"
#include "vesk/support/errors.h"
#include "vesk/support/malloced.h"
#include "vesk/support/output_file.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"

#include <readline/tilde.h>

#include <cerrno>
#include <cstring>

namespace vesk {
namespace {

/// The saved file: written beside the old one and put in place once whole, so that a save that fails leaves the
/// old file as it was. The first failure is remembered, so that a file that could not be written whole is reported
/// as such.
class save_file : public ui_file {
public:
  explicit save_file(output_file file) : file_(std::move(file)) {}
  void write(std::string_view bytes) override { (void)file_.write(bytes); }
  /// Puts the file in place; false, with errno set, when some of it was not written.
  bool commit() { return file_.commit(); }

private:
  output_file file_;
};

/// The lines after a breakpoint's creation line that give it back its state, referring to it as "$bpnum".
void write_breakpoint_state(const breakpoint &b, ui_file &file) {
  if (!b.cond_string.empty()) fprintf_unfiltered(file, "  condition $bpnum %s\n", b.cond_string);
  if (b.ignore_count != 0) fprintf_unfiltered(file, "  ignore $bpnum %d\n", b.ignore_count);
  // A dynamic printf's commands are made from its format, so they are not written.
  if (b.type != bp_dprintf && b.commands && !b.commands->empty()) {
    fprintf_unfiltered(file, "  commands\n");
    ui_out &out = *current_uiout();
    if (!out.redirect(&file)) error("Unable to save the commands of breakpoint %d.", b.number);
    const auto failure = catch_exception(RETURN_MASK_ALL, [&] { print_command_lines(out, *b.commands, 2); });
    (void)out.redirect(nullptr);
    if (failure) throw_exception(*failure);
    fprintf_unfiltered(file, "  end\n");
  }
  // Naming the breakpoint, since a bare "disable" would disable every breakpoint of the later session.
  if (b.enable == bp_disabled) fprintf_unfiltered(file, "disable $bpnum\n");
  if (!is_watchpoint(b) && b.loc.size() > 1) {
    int n = 1;
    for (const auto &location : b.loc) {
      if (!location->enabled) fprintf_unfiltered(file, "disable $bpnum.%d\n", n);
      ++n;
    }
  }
}

std::string tilde_expanded(const char *name) {
  unique_malloced_ptr<char> expanded(tilde_expand(name));
  return expanded.get();
}

} // namespace

void save_breakpoints(const char *filename, int from_tty, const breakpoint_filter &filter) {
  if (filename == nullptr || *filename == '\0') error("Argument required (file name in which to save)");

  bool any = false, any_tracepoint = false;
  for (const auto &b : all_breakpoints()) {
    if (b->number <= 0 || (filter && !filter(*b))) continue;
    any = true;
    any_tracepoint = any_tracepoint || is_tracepoint(*b);
  }
  if (!any) {
    warning("Nothing to save.");
    return;
  }

  const std::string expanded = tilde_expanded(filename);
  std::optional<output_file> opened = output_file::create(expanded);
  if (!opened) error("Unable to open file '%s' for saving (%s)", expanded, std::strerror(errno));
  save_file file(std::move(*opened));

  // An error while writing leaves the old file as it was.
  if (any_tracepoint) save_trace_state_variables(file);
  for (const auto &b : all_breakpoints()) {
    if (b->number <= 0 || (filter && !filter(*b))) continue;
    b->print_recreate(file);
    write_breakpoint_state(*b, file);
  }
  if (any_tracepoint && !default_collect().empty())
    fprintf_unfiltered(file, "set default-collect %s\n", default_collect());
  if (!file.commit()) error("Could not write the breakpoints to '%s' (%s)", expanded, std::strerror(errno));
  if (from_tty) printf_filtered("Saved to file '%s'.\n", expanded);
}

void _initialize_breakpoint_saving() {
  command_tables &t = tables();
  add_prefix_cmd(
      "save", class_breakpoint,
      [](command_args, int) {
        printf_unfiltered("\"save\" must be followed by the name of a save subcommand.\n");
        help_list(tables().savelist, "save ", all_commands, *vesk_stdout());
      },
      "Save breakpoint definitions as a script.", t.savelist, "save ", 0, t.cmdlist);

  cmd_list_element *c = add_cmd(
      "breakpoints", class_breakpoint, [](command_args args, int from_tty) { save_breakpoints(args, from_tty, {}); },
      "Save current breakpoint definitions as a script.\nThis includes all types of breakpoints (breakpoints, "
      "watchpoints,\ncatchpoints, tracepoints).  Use the 'source' command in another debug\nsession to restore "
      "them.",
      t.savelist);
  set_cmd_completer(c, filename_completer);

  const auto save_tracepoints = [](command_args args, int from_tty) {
    save_breakpoints(args, from_tty, [](const breakpoint &b) { return is_tracepoint(b); });
  };
  c = add_cmd("tracepoints", class_trace, save_tracepoints,
              "Save current tracepoint definitions as a script.\nUse the 'source' command in another debug session "
              "to restore them.",
              t.savelist);
  set_cmd_completer(c, filename_completer);
  deprecate_cmd(add_com_alias("save-tracepoints", "save tracepoints", class_trace, false), "save tracepoints");
}

} // namespace vesk
