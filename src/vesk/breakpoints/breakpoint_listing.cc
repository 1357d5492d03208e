/*
 * Prints breakpoints as a table for the "info" and "maintenance" commands and as a single record
 * for a query, and writes the short notes shown when a breakpoint is made. A listing walks the
 * chain twice with the same selection test: first to count rows and measure columns, then to
 * print. Each chosen breakpoint gets a main row and, when that row cannot tell the whole story,
 * further rows for its locations. The table goes to the current ui_out, which a query swaps for
 * its own while it prints. A last-location pointer is handed down through the rows, and after a
 * listing it becomes the default address for later commands.
 */
#include "vesk/breakpoints/breakpoint_listing.h"

#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint_settings.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/script.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/run/inferior.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vesk {
namespace {

// The kind is stored beside its name so that the order of the table can be checked, at compile
// time and again on lookup.
struct bptype_name {
  bptype type;
  const char *name;
};

// The size comes from the last kind listed. A row left out leaves a zero entry at the end, whose
// kind does not match its index, so the check below stops the build. A kind added to the enum
// after the last one does not enlarge the table; bptype_string catches that when it is asked for
// the name.
constexpr std::array<bptype_name, bp_gnu_ifunc_resolver_return + 1> bptypes{{
    {bp_none, "?deleted?"},
    {bp_breakpoint, "breakpoint"},
    {bp_hardware_breakpoint, "hw breakpoint"},
    {bp_until, "until"},
    {bp_finish, "finish"},
    {bp_watchpoint, "watchpoint"},
    {bp_hardware_watchpoint, "hw watchpoint"},
    {bp_read_watchpoint, "read watchpoint"},
    {bp_access_watchpoint, "acc watchpoint"},
    {bp_longjmp, "longjmp"},
    {bp_longjmp_resume, "longjmp resume"},
    {bp_longjmp_call_dummy, "longjmp for call dummy"},
    {bp_exception, "exception"},
    {bp_exception_resume, "exception resume"},
    {bp_step_resume, "step resume"},
    {bp_hp_step_resume, "high-priority step resume"},
    {bp_watchpoint_scope, "watchpoint scope"},
    {bp_call_dummy, "call dummy"},
    {bp_std_terminate, "std::terminate"},
    {bp_shlib_event, "shlib events"},
    {bp_thread_event, "thread events"},
    {bp_overlay_event, "overlay events"},
    {bp_longjmp_master, "longjmp master"},
    {bp_std_terminate_master, "std::terminate master"},
    {bp_exception_master, "exception master"},
    {bp_catchpoint, "catchpoint"},
    {bp_tracepoint, "tracepoint"},
    {bp_fast_tracepoint, "fast tracepoint"},
    {bp_static_tracepoint, "static tracepoint"},
    {bp_dprintf, "dprintf"},
    {bp_jit_event, "jit events"},
    {bp_gnu_ifunc_resolver, "STT_GNU_IFUNC resolver"},
    {bp_gnu_ifunc_resolver_return, "STT_GNU_IFUNC resolver return"},
}};

// Compares each entry's kind with its own index, because bptype_string looks names up by position
// and a swapped pair would give both kinds the wrong name.
constexpr bool bptypes_in_order() {
  for (size_t i = 0; i < bptypes.size(); ++i)
    if (bptypes[i].type != bptype(i)) return false;
  return true;
}
static_assert(bptypes_in_order(), "the kind names are indexed by kind");

// Indexed directly by the disposition's value, so the order here has to follow the enum.
constexpr const char *disposition_texts[] = {"del", "dstp", "dis", "keep"};
// Indexed by the breakpoint's enable state, which is separate from the enabled flag of a single
// location. The state with value 1 is the one shown as 'y'.
constexpr char enable_characters[] = {'n', 'y', 'n', 'n'};

// Decides whether the address column exists at all. The table's column count, its header and the
// rows all ask here, and they must agree or the columns shift.
bool print_addresses() { return user_print_options().addressprint; }

/// The rows that a listing shows, in both of its passes.
bool selected(const breakpoint &b, const char *args, bool all, const breakpoint_filter &filter, int wanted) {
  // The filter comes first, so "info watchpoints 3" shows nothing when number 3 is some other
  // kind.
  if (filter && !filter(b)) return false;
  // Without an argument, the user's breakpoints have positive numbers; ALL lets in the internal
  // ones with zero or negative numbers as well.
  if (args == nullptr || *args == '\0') return all || b.number > 0;
  // With ALL the argument was evaluated once as an expression, so a negative internal number such
  // as -3 can be asked for. Otherwise it is a list of numbers, matched against positive ones.
  if (all) return b.number == wanted;
  return b.number > 0 && number_is_in_list(args, b.number);
}

// The widest address among the locations, in bits, from which breakpoint_1 picks the width of the
// address column. It is 0 when no location has an architecture, which leaves the narrow column.
int address_bits(const breakpoint &b) {
  int bits = 0;
  for (const auto &location : b.loc) {
    // A software watchpoint's only location is a placeholder without an address.
    if (b.type == bp_watchpoint && location->loc_type == bp_loc_other) continue;
    if (location->arch != nullptr) bits = std::max(bits, veskarch_addr_bit(location->arch));
  }
  return bits;
}

// A single location that is disabled needs a row of its own too: the main row shows the
// breakpoint's enable state, so the location's "n" would otherwise be nowhere to see.
bool header_of_multiple(const breakpoint &b) {
  return b.loc.size() > 1 || (b.loc.size() == 1 && !b.loc.front()->enabled);
}

/// The inferiors of the location's program space, when the row shows them.
void print_thread_groups(ui_out &out, const breakpoint &b, const bp_location &location, bool all) {
  // More than one inferior can share a program space, so a location may belong to several.
  std::vector<int> numbers;
  for (const auto &inf : inferior_list())
    if (inf->pspace == location.pspace) numbers.push_back(inf->num);
  // The machine interface gets the list in all cases, even an empty one, with the numbers written
  // as "i1", "i2".
  if (out.is_mi_like_p()) {
    ui_out_emit_list groups(out, "thread-groups");
    for (int n : numbers) out.field_fmt("", "i%d", n);
    return;
  }
  const veskarch *arch = location.arch;
  const bool global = arch != nullptr && veskarch_has_global_breakpoints(const_cast<veskarch *>(arch));
  // The console names inferiors when that tells the user something. With one program space and at
  // most one inferior, with breakpoints global to the target, or for a catchpoint it is left out,
  // unless ALL asks for everything.
  if (!all && (global || (number_of_program_spaces() <= 1 && inferior_list().size() <= 1) || b.type == bp_catchpoint))
    return;
  for (size_t i = 0; i < numbers.size(); ++i) {
    out.text(i == 0 ? " inf " : ", ");
    out.text(std::to_string(numbers[i]));
  }
}

/// The column where "What" starts, for the wrap hint of a long location.
std::string what_indentation(const ui_out &out) {
  // Adds up the widths of the columns before "what", plus one for the gap after each. With widths
  // 7, 14, 4, 3 and 18 the text starts at column 46 + 5 = 51.
  int column = 0;
  for (int i = 1;; ++i) {
    const auto field = out.query_field(i);
    if (!field) return {};
    if (field->name == "what") break;
    column += field->width + 1;
  }
  // A column at 80 or beyond gives no indentation, as does a table without a "what" column.
  return column < 80 ? std::string(column, ' ') : std::string();
}

/// One row; true when the breakpoint's kind printed its columns itself.
bool print_one_breakpoint_location(breakpoint &b, bp_location *location, int location_number,
                                   bp_location **last_location, bool all) {
  ui_out &out = *current_uiout();
  // Location numbers start at 1, so a location that comes with 0 is a caller's mistake.
  if (location != nullptr && location_number == 0) internal_error(__FILE__, __LINE__, "%s", "!loc || loc_number != 0");
  const bool part_of_multiple = location != nullptr;
  const bool multiple_header = !part_of_multiple && header_of_multiple(b);
  // A lone enabled location is folded into the main row. From here on LOCATION may be set although
  // this is not a location's row, so tests for the kind of row use part_of_multiple. It stays null
  // for a header of several locations and for a breakpoint with none.
  if (!part_of_multiple && !multiple_header && !b.loc.empty()) location = b.loc.front().get();

  annotate_record();
  annotate_field(0);
  // Location rows are numbered like "2.1": the breakpoint, then the position of the location.
  if (part_of_multiple)
    out.field_string("number", format("%d.%d", b.number, location_number));
  else
    out.field_int("number", b.number);

  annotate_field(1);
  // Skipped fields still take up their column, which keeps a location's row aligned with the main
  // row.
  if (part_of_multiple)
    out.field_skip("type");
  else
    out.field_string("type", bptype_string(b.type));

  annotate_field(2);
  if (part_of_multiple)
    out.field_skip("disp");
  else
    out.field_string("disp", bpdisp_text(b.disposition));

  annotate_field(3);
  if (part_of_multiple)
    out.field_string("enabled", location->enabled ? "y" : "n");
  else
    out.field_fmt("enabled", "%c", enable_characters[b.enable]);
  out.spaces(2);

  // A kind may print its address and description columns itself; the generic ones below are for
  // kinds that decline.
  const bool own_row = b.print_one(last_location);
  if (!own_row) {
    // delete_breakpoint sets this kind once the breakpoint is out of the chain, so meeting it here
    // means that a deleted one is being listed.
    if (b.type == bp_none) internal_error(__FILE__, __LINE__, "%s", "print_one_breakpoint: bp_none encountered\n");
    if (is_watchpoint(b)) {
      // A watchpoint is described by its expression, and its address column stays blank. This
      // branch leaves the last location as it was.
      if (print_addresses()) out.field_skip("addr");
      annotate_field(5);
      out.field_string("what", static_cast<const watchpoint &>(b).exp_string);
    } else {
      if (print_addresses()) {
        annotate_field(4);
        // The order of these tests matters: LOCATION is null for a header and for a breakpoint
        // without locations, so both are ruled out before it is read.
        if (multiple_header)
          out.field_string("addr", "<MULTIPLE>");
        else if (b.loc.empty() || location->shlib_disabled)
          out.field_string("addr", "<PENDING>");
        else
          out.field_core_addr("addr", location->arch, location->address);
      }
      annotate_field(5);
      // A header of several locations has no place of its own; the rows under it give theirs.
      if (!multiple_header) print_breakpoint_location(b, location);
      // This records the breakpoint's first location even while a later one is printed, so after
      // rows 2.1 to 2.3 the default address is that of 2.1.
      if (!b.loc.empty()) *last_location = b.loc.front().get();
    }
  } else if (!b.loc.empty() && b.loc.size() > 1) {
    internal_error(__FILE__, __LINE__, "%s", "b->loc == NULL || b->loc->next == NULL");
  }

  if (location != nullptr && !multiple_header) print_thread_groups(out, b, *location, all);

  if (!part_of_multiple) {
    // No thread is -1 and no task is 0. A thread takes precedence when both are set.
    if (b.thread != -1) {
      out.text(" thread ");
      out.field_int("thread", b.thread);
    } else if (b.task != 0) {
      out.text(" task ");
      out.field_int("task", b.task);
    }
  }
  out.text("\n");

  if (!part_of_multiple) b.print_one_detail(out);

  if (part_of_multiple && frame_id_p(b.frame)) {
    annotate_field(6);
    out.text("\tstop only in stack frame at ");
    out.field_core_addr("frame", b.arch, b.frame.stack_addr);
    out.text("\n");
  }

  if (!part_of_multiple && !b.cond_string.empty()) {
    annotate_field(7);
    out.text(is_tracepoint(b) ? "\ttrace only if " : "\tstop only if ");
    out.field_string("cond", b.cond_string);
    // Who evaluates the condition is worth saying when evaluation on the target is in force; in
    // other modes the note is left out.
    if (is_breakpoint(b) && breakpoint_condition_evaluation_mode() == condition_evaluation_target) {
      out.text(" (");
      out.field_string("evaluated-by", bp_condition_evaluator(&b));
      out.text(" evals)");
    }
    out.text("\n");
  }

  // The thread was given as a field of the description already; only the console says it again.
  if (!part_of_multiple && b.thread != -1 && !out.is_mi_like_p()) {
    out.text("\tstop only in thread ");
    out.field_int("thread", b.thread);
    out.text("\n");
  }

  if (!part_of_multiple) {
    if (b.hit_count != 0) {
      out.text(b.type == bp_catchpoint ? "\tcatchpoint" : is_tracepoint(b) ? "\ttracepoint" : "\tbreakpoint");
      out.text(" already hit ");
      out.field_int("times", b.hit_count);
      out.text(b.hit_count == 1 ? " time\n" : " times\n");
    } else if (out.is_mi_like_p()) {
      // The console stays silent about a breakpoint not hit yet, while the machine interface gets
      // an explicit zero.
      out.field_int("times", 0);
    }
  }

  if (!part_of_multiple && b.ignore_count != 0) {
    annotate_field(8);
    out.text("\tignore next ");
    out.field_int("ignore", b.ignore_count);
    out.text(" hits\n");
  }

  if (!part_of_multiple && b.enable_count > 1) {
    annotate_field(8);
    // The wording builds on the line before. With an ignore count of 3 and an enable count of 2
    // the lines read "ignore next 3 hits" and "disable after additional 2 hits".
    out.text(b.ignore_count != 0 ? "\tdisable after additional " : "\tdisable after next ");
    out.field_int("enable", b.enable_count);
    out.text(" hits\n");
  }

  if (!part_of_multiple && is_tracepoint(b) && static_cast<const tracepoint &>(b).traceframe_usage != 0) {
    out.text("\ttrace buffer usage ");
    out.field_int("traceframe-usage", int(static_cast<const tracepoint &>(b).traceframe_usage));
    out.text(" bytes\n");
  }

  if (!part_of_multiple && b.commands && !b.commands->empty()) {
    annotate_field(9);
    // The lines are values without names, so the machine interface needs them as a list.
    ui_out_emit_list script(out, "script");
    print_command_lines(out, *b.commands, 4);
  }

  if (is_tracepoint(b)) {
    const auto &t = static_cast<const tracepoint &>(b);
    // A pass count of 0 means that none was set.
    if (!part_of_multiple && t.pass_count != 0) {
      annotate_field(10);
      out.text("\tpass count ");
      out.field_int("pass", t.pass_count);
      out.text(" \n");
    }
    // A row of one location says whether that location is planted on the target.
    if (!multiple_header && location != nullptr && !location->shlib_disabled) {
      annotate_field(11);
      if (out.is_mi_like_p()) {
        out.field_string("installed", location->inserted ? "y" : "n");
      } else {
        out.text(location->inserted ? "\t" : "\tnot ");
        out.text("installed on target\n");
      }
    }
  }

  // The text that the breakpoint was made from goes out beside the resolved place: the expression
  // of a watchpoint, or the location text of another kind when it has one.
  if (!part_of_multiple && out.is_mi_like_p()) {
    if (is_watchpoint(b))
      out.field_string("original-location", static_cast<const watchpoint &>(b).exp_string);
    else if (!b.addr_string.empty())
      out.field_string("original-location", b.addr_string);
  }
  // Tells print_one_breakpoint that no location rows should follow.
  return own_row;
}

/// The "default-collect" line after a listing.
void print_default_collect() {
  if (default_collect().empty()) return;
  ui_out &out = *current_uiout();
  out.text("default collect ");
  out.field_string("default-collect", default_collect());
  out.text(" \n");
}

} // namespace

// The range is tested before the table is read. The last test repeats the compile-time check of
// the order, and any mismatch ends in an internal error instead of a wrong name.
const char *bptype_string(bptype type) {
  if (type < 0 || size_t(type) >= bptypes.size() || bptypes[type].type != type)
    internal_error(__FILE__, __LINE__, "bptypes table does not describe type #%d.", int(type));
  return bptypes[type].name;
}

const char *bpdisp_text(bpdisp disposition) { return disposition_texts[disposition]; }

// Fills the "What" column with the best description at hand: the location text when the place is
// unknown or the text is canonical, then function, file and line, and last the symbolic address.
void print_breakpoint_location(breakpoint &b, bp_location *location) {
  ui_out &out = *current_uiout();
  // Also reached when the library holding the location has been unloaded: its old address means
  // nothing now, so the text stands in for it.
  if (location == nullptr || location->shlib_disabled) {
    out.field_string(b.display_canonical ? "what" : "pending", b.addr_string);
    return;
  }
  // The symbol lookups below work on the current program space, which may not be the location's
  // own. The earlier one comes back on leaving, also when an error is thrown.
  scoped_restore_current_program_space restore;
  set_current_program_space(location->pspace);
  if (b.display_canonical) {
    out.field_string("what", b.addr_string);
  } else if (location->symtab != nullptr) {
    // The stored function is used first. It can be null, for instance after
    // breakpoint_free_objfile cleared it, and then the address is looked up. With neither, the
    // file and line are printed alone.
    if (symbol *function = location->named_function != nullptr
                               ? location->named_function
                               : find_pc_sect_function(location->address, location->section)) {
      out.text("in ");
      out.field_string("func", symbol_print_name(*function));
      out.text(" ");
      // If the line is too long it continues under the start of this column instead of at the left
      // margin.
      out.wrap_hint(what_indentation(out));
      out.text("at ");
    }
    out.field_string("file", symtab_to_filename_for_display(*location->symtab));
    out.text(":");
    if (out.is_mi_like_p()) out.field_string("fullname", symtab_to_fullname(*location->symtab));
    out.field_int("line", location->line_number);
  } else {
    // The function and offset alone: the address is in its own column.
    const std::string where = symbolic_address(location->arch, location->address);
    const size_t symbolic = where.find(" <");
    // From "0x401136 <main+4>" this keeps "<main+4>". Without a symbol there is no " <", and the
    // whole text is printed.
    out.field_string("at", symbolic == std::string::npos ? where : where.substr(symbolic + 1));
  }
  // "host or target" names no single evaluator for the breakpoint, so the location states its own.
  if (is_breakpoint(b) && breakpoint_condition_evaluation_mode() == condition_evaluation_target &&
      std::strcmp(bp_condition_evaluator(&b), "host or target") == 0) {
    out.text(" (");
    out.field_string("evaluated-by", bp_location_condition_evaluator(*location));
    out.text(")");
  }
}

void print_one_breakpoint(breakpoint &b, bp_location **last_location, bool all) {
  ui_out &out = *current_uiout();
  bool own_row;
  {
    // The inner block closes the "bkpt" tuple before the location rows start, so they follow it as
    // tuples of their own and are not nested inside it.
    ui_out_emit_tuple row(out, "bkpt");
    own_row = print_one_breakpoint_location(b, nullptr, 0, last_location, all);
  }
  // A kind that prints its own row has one location at most, shown in that row.
  if (own_row || b.loc.empty() || is_hardware_watchpoint(b) || !header_of_multiple(b)) return;
  // Numbers come from the position in the list and are not stored, so they can shift when
  // locations come or go.
  int n = 1;
  for (const auto &location : b.loc) {
    ui_out_emit_tuple row(out, "");
    print_one_breakpoint_location(b, location.get(), n++, last_location, all);
  }
}

// Lists the selected breakpoints and returns how many there were. Callers that pass a filter use
// the count to print their own message when nothing matched.
int breakpoint_1(const char *args, bool all, const breakpoint_filter &filter) {
  ui_out &out = *current_uiout();
  // Evaluated once, before the table is opened, so a bad expression raises its error with nothing
  // printed. In the other cases the 0 is not looked at.
  const int wanted = args != nullptr && *args != '\0' && all ? int(evaluator().parse_and_eval_long(args)) : 0;

  // The first pass. The table needs its row count and widths before the first row, and long kind
  // names widen the column: "longjmp for call dummy" takes it from 14 to 22.
  int rows = 0, type_width = 14, widest_address = 0;
  for (const auto &b : all_breakpoints()) {
    if (!selected(*b, args, all, filter, wanted)) continue;
    ++rows;
    type_width = std::max(type_width, int(std::strlen(bptype_string(b->type))));
    widest_address = std::max(widest_address, address_bits(*b));
  }

  bp_location *last_location = nullptr;
  {
    ui_out_emit_table table(out, print_addresses() ? 6 : 5, rows, "BreakpointTable");
    if (rows > 0) annotate_breakpoints_headers();
    // The annotations are left out for an empty table, while the headers are still declared.
    const auto header = [&](int field, int width, ui_align alignment, std::string_view name, std::string_view text) {
      if (rows > 0) annotate_field(field);
      out.table_header(width, alignment, name, text);
    };
    header(0, 7, ui_left, "number", "Num");
    header(1, type_width, ui_left, "type", "Type");
    header(2, 4, ui_left, "disp", "Disp");
    header(3, 3, ui_left, "enabled", "Enb");
    // 18 characters hold "0x" and 16 hexadecimal digits, 10 hold "0x" and 8.
    if (print_addresses()) header(4, widest_address > 32 ? 18 : 10, ui_left, "addr", "Address");
    header(5, 40, ui_noalign, "what", "What");
    out.table_body();
    if (rows > 0) annotate_breakpoints_table();

    // The chain may change under a listing only through the interactive hook, so walk it by index.
    auto &chain = all_breakpoints();
    for (size_t i = 0; i < chain.size(); ++i) {
      // Lets the user break off a long listing between rows.
      quit_if_interrupted();
      breakpoint &b = *chain[i];
      if (selected(b, args, all, filter, wanted)) print_one_breakpoint(b, &last_location, all);
    }
  }

  if (rows == 0) {
    // With a filter the caller knows what was looked for and words the message itself.
    if (!filter) {
      if (args == nullptr || *args == '\0')
        out.message("No breakpoints or watchpoints.\n");
      else
        out.message("No breakpoint or watchpoint matching '%s'.\n", args);
    }
  } else if (last_location != nullptr && !top_level().server_command) {
    // Moves the default address to the last breakpoint shown. A server command leaves it alone, so
    // a front end's listing does not disturb what the user was examining. Rows that recorded no
    // location leave nothing to set.
    evaluator().set_next_address(last_location->arch, last_location->address);
  }
  annotate_breakpoints_table_end();
  return rows;
}

void say_where(breakpoint &b) {
  if (b.loc.empty()) {
    printf_filtered(" (%s) pending.", b.addr_string);
    return;
  }
  const bp_location &first = *b.loc.front();
  // Without source information the address is all there is to show, so it is printed even when
  // addresses are turned off.
  if (print_addresses() || first.symtab == nullptr) printf_filtered(" at %s", paddress(first.arch, first.address));
  if (first.symtab != nullptr) {
    // One file and line cannot stand for several locations, so the location text is used, followed
    // by their number.
    if (b.loc.size() == 1)
      printf_filtered(": file %s, line %d.", symtab_to_filename_for_display(*first.symtab), first.line_number);
    else
      printf_filtered(": %s.", b.addr_string);
  }
  if (b.loc.size() > 1) printf_filtered(" (%d locations)", b.loc.size());
}

// The kind writes the text and the line end is added here, for the console alone.
void mention(breakpoint &b) {
  b.print_mention();
  if (!current_uiout()->is_mi_like_p()) printf_filtered("\n");
}

// Notes the user's breakpoints already at PC. It looks at whatever is in the chain, so a new
// breakpoint that was added and numbered before the call would be named in its own note.
void describe_other_breakpoints(veskarch *arch, program_space *pspace, CORE_ADDR pc, obj_section *section, int thread) {
  const auto here = [&](const breakpoint &b) {
    if (b.number <= 0) return false;
    // While overlays are debugged, different sections can occupy the same address, so the section
    // has to match as well. One matching location is enough.
    for (const auto &location : b.loc)
      if (location->pspace == pspace && location->address == pc &&
          (overlays().overlay_debugging == ovly_off || location->section == section))
        return true;
    return false;
  };
  std::vector<breakpoint *> others;
  for (const auto &b : all_breakpoints())
    if (here(*b)) others.push_back(b.get());
  if (others.empty()) return;

  printf_filtered("%s", others.size() == 1 ? "Note: breakpoint " : "Note: breakpoints ");
  for (size_t i = 0; i < others.size(); ++i) {
    const breakpoint &b = *others[i];
    printf_filtered("%d", b.number);
    // "(all threads)" matters when the new breakpoint is for one thread: the other one stops that
    // thread too.
    if (b.thread != -1)
      printf_filtered(" (thread %d)", b.thread);
    else if (thread != -1)
      printf_filtered(" (all threads)");
    if (b.enable == bp_disabled || b.enable == bp_call_disabled)
      printf_filtered(" (disabled)");
    else if (b.enable == bp_permanent)
      printf_filtered(" (permanent)");
    // Picks the separator by how many are still to come: three breakpoints read "1, 2 and 3 also
    // set at pc".
    const size_t remaining = others.size() - i - 1;
    printf_filtered("%s", remaining > 1 ? ", " : remaining == 1 ? " and " : " ");
  }
  printf_filtered("also set at pc %s.\n", paddress(arch, pc));
}

// Prints one breakpoint to OUT and turns an error into a false result with its text. A number that
// matches nothing prints nothing and still returns true.
bool vesk_breakpoint_query(ui_out &out, int number, std::optional<std::string> *message) {
  const auto failure = catch_exception(RETURN_MASK_ALL, [&] {
    // The printing functions fetch the current ui_out themselves, so it is replaced for the
    // duration. It is put back when the lambda ends, by an error or normally.
    scoped_restore<ui_out *> builder(current_uiout(), &out);
    for (const auto &b : all_breakpoints()) {
      if (b->number != number) continue;
      // The last location is dropped here, so unlike a listing a query does not move the default
      // address.
      bp_location *last = nullptr;
      print_one_breakpoint(*b, &last, false);
      break;
    }
  });
  if (!failure) return true;
  if (message != nullptr) *message = failure->message;
  return false;
}

void _initialize_breakpoint_listing() {
  // The column explanation is the Parts' own text; the notes after it are ours.
  const char *columns =
      "The \"Type\" column indicates one of:\n\tbreakpoint     - normal breakpoint\n\twatchpoint     - watchpoint\n"
      "The \"Disp\" column contains one of \"keep\", \"del\", or \"dis\" to indicate\nthe disposition of the "
      "breakpoint after it gets hit.  \"dis\" means that the\nbreakpoint will be disabled.  The \"Address\" and "
      "\"What\" columns indicate the\naddress and file/line number respectively.\n\n"
      "A listing leaves \"$_\", and the address where \"x\" goes on, at the last\nbreakpoint it showed, unless "
      "the command was given as a server command.\n\"$bpnum\" holds the number of the breakpoint made last.";
  const auto info_breakpoints = [](command_args args, int) {
    breakpoint_1(args, false, {});
    print_default_collect();
  };
  add_info("breakpoints", info_breakpoints,
           std::string("Status of specified breakpoints (all user-settable breakpoints if no argument).\n") + columns);
  add_info_alias("b", "breakpoints", true);
  // The compatibility switches are read once, at registration, so they must be set before this
  // function runs.
  if (compatibility().dbx_commands)
    add_com("status", class_info, info_breakpoints,
            std::string("Status of user-settable breakpoints, or breakpoint number NUMBER.\n") + columns);
  if (compatibility().xdb_commands)
    add_com("lb", class_breakpoint, info_breakpoints,
            std::string("Status of user-settable breakpoints, or breakpoint number NUMBER.\n") + columns);

  add_info(
      "watchpoints",
      [](command_args args, int) {
        // The filter keeps breakpoint_1 quiet on an empty result, which leaves the wording to this
        // command.
        const int rows = breakpoint_1(args, false, [](const breakpoint &b) { return is_watchpoint(b); });
        if (rows != 0) return;
        if (args == nullptr || *args == '\0')
          current_uiout()->message("No watchpoints.\n");
        else
          current_uiout()->message("No watchpoint matching '%s'.\n", args);
      },
      "Status of specified watchpoints (all watchpoints if no argument).\nUsage: info watchpoints [NUMBERS]");

  add_info(
      "tracepoints",
      [](command_args args, int) {
        const int rows = breakpoint_1(args, false, [](const breakpoint &b) { return is_tracepoint(b); });
        if (rows != 0) {
          print_default_collect();
          return;
        }
        if (args == nullptr || *args == '\0')
          current_uiout()->message("No tracepoints.\n");
        else
          current_uiout()->message("No tracepoint matching '%s'.\n", args);
        // The default collection applies to tracepoints yet to be made, so it is shown even when
        // none is listed.
        print_default_collect();
      },
      "Status of specified tracepoints (all tracepoints if no argument).\nUsage: info tracepoints [NUMBERS]\n"
      "\"$tpnum\" holds the number of the tracepoint made last.");
  add_info_alias("tp", "tracepoints", true);

  // Passing true for ALL brings in the internal breakpoints, and makes the argument one expression
  // instead of a list of numbers.
  add_cmd(
      "breakpoints", class_maintenance, [](command_args args, int) { breakpoint_1(args, true, {}); },
      std::string("Status of all breakpoints, or breakpoint number NUMBER.\nThe debugger's own breakpoints are "
                  "listed too, with negative numbers.\n") +
          columns,
      tables().maintenanceinfolist);
}

} // namespace vesk
