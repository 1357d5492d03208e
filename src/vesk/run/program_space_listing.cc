/*
 * Lists the program spaces in a table, with a star on the current one and the inferiors bound to
 * it after each row. The command handler reads an optional ID, prunes the space list with the
 * bound-to-inferior test, then hands the ID to the printer, where -1 selects all. Registration
 * hangs the handler on the maintenance info command list.
 */
#include "vesk/run/program_space_listing.h"

#include "vesk/commands/command.h"
#include "vesk/commands/evaluation.h"
#include "vesk/run/inferior.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ptid.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

#include <algorithm>

namespace vesk {
namespace {

bool bound_to_inferior(const program_space &space) {
  // Spaces are compared by address, so an inferior counts only when it points at this very object.
  return std::ranges::any_of(inferior_list(), [&](const auto &inf) { return inf->pspace == &space; });
}

void print_program_space(ui_out &out, int requested) {
  // The table takes its row count when it is opened, so the rows are counted first. This test must
  // stay in step with the one that skips rows below.
  int count = 0;
  for (const auto &space : program_spaces())
    if (requested == -1 || space->num == requested) ++count;
  vesk_assert(count > 0);
  ui_out_emit_table table(out, 3, count, "pspaces");
  out.table_header(1, ui_left, "current", "");
  out.table_header(4, ui_left, "id", "Id");
  out.table_header(17, ui_left, "exec", "Executable");
  out.table_body();
  for (const auto &space : program_spaces()) {
    if (requested != -1 && space->num != requested) continue;
    ui_out_emit_tuple row(out, {});
    if (space.get() == current_program_space())
      out.field_string("current", "*");
    else
      out.field_skip("current");
    out.field_int("id", space->num);
    if (!space->pspace_exec_filename.empty())
      out.field_string("exec", space->pspace_exec_filename);
    else
      out.field_skip("exec");
    // The inferiors in list order, newest first.
    bool first = true;
    for (const auto &inf : inferior_list()) {
      if (inf->pspace != space.get()) continue;
      const std::string pid = current_target().pid_to_str(pid_to_ptid(inf->pid));
      // The first match opens the list and later ones add to it: inferiors 2 and 1 give "ID 2
      // (...), ID 1 (...)" on one line.
      if (first)
        printf_filtered("\n\tBound inferiors: ID %d (%s)", inf->num, pid);
      else
        printf_filtered(", ID %d (%s)", inf->num, pid);
      first = false;
    }
    out.text("\n");
  }
}

void maintenance_info_program_spaces(command_args args, int) {
  int requested = -1;
  if (args && *args) {
    // The argument is evaluated as an expression, so 1+1 selects space 2.
    requested = int(evaluator().parse_and_eval_long(args));
    if (std::ranges::none_of(program_spaces(), [&](const auto &space) { return space->num == requested; }))
      error("program space ID %d not known.", requested);
  }
  prune_program_spaces(bound_to_inferior);
  print_program_space(*current_uiout(), requested);
}

} // namespace

void _initialize_program_space_listing() {
  add_cmd("program-spaces", class_maintenance, maintenance_info_program_spaces,
          "Info about currently known program spaces.", tables().maintenanceinfolist);
}

} // namespace vesk
