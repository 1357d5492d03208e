// Creating breakpoints from a location text, and re-setting them whenever the symbols change.

#include "vesk/breakpoints/breakpoint_creation.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/default_methods.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/breakpoint_commands.h"
#include "vesk/breakpoints/breakpoint_events.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/breakpoints/breakpoint_settings.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/readers/jit/jit.h"
#include "vesk/readers/probes/probe.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/ada_tasks.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol_search.h"
#include "vesk/target/target.h"
#include "vesk/values/expression.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace vesk {
namespace {

// Unlike isspace this leaves newline out, so a newline in a clause text counts as part of a token.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

/// Whether TOKEN is a non-empty prefix of WORD.
bool is_prefix_of(std::string_view token, std::string_view word) {
  // The empty token is refused because it would otherwise match whichever keyword is tested first.
  // "th" matches "thread", while "threads" is longer than the word and does not.
  return !token.empty() && token.size() <= word.size() && word.compare(0, token.size(), token) == 0;
}

/// A number in C notation after "thread" or "task"; JUNK when there are no digits.
int clause_number(const char *&text, const char *junk) {
  const char *start = text;
  char *end = nullptr;
  // Base 0 makes strtol read the prefix: "12" gives 12, "0x10" gives 16 and "010" gives 8. TEXT
  // moves past the digits only on success, so the caller goes on right behind the number.
  const long value = std::strtol(start, &end, 0);
  if (end == start) error("%s", junk);
  text = end;
  return int(value);
}

/// The section of a position from its function, or from the minimal symbol there.
obj_section *section_of(const symtab_and_line &sal) {
  // The enclosing function decides first. Once a function is found, an index outside its objfile's
  // sections gives null at once, without trying the minimal symbols.
  if (const block *b = block_for_pc_sect(sal.pc, sal.section)) {
    if (symbol *function = block_linkage_function(b)) {
      objfile *record = sal.symtab != nullptr ? sal.symtab->objfile : nullptr;
      if (record != nullptr && function->ginfo.section >= 0 &&
          size_t(function->ginfo.section) < record->sections.size())
        return &record->sections[size_t(function->ginfo.section)];
      return nullptr;
    }
  }
  // The minimal symbol lookup is given just an address, so the position's own program space is
  // made current for it and put back on return.
  scoped_restore_current_program_space restore;
  if (sal.pspace != nullptr) set_current_program_space(sal.pspace);
  const bound_minimal_symbol msym = lookup_minimal_symbol_by_pc(sal.pc);
  if (!msym || msym.objfile == nullptr) return nullptr;
  const int index = msym.minsym->ginfo.section;
  if (index < 0 || size_t(index) >= msym.objfile->sections.size()) return nullptr;
  return &msym.objfile->sections[size_t(index)];
}

/// A location pending until its library comes back, or until the program's start-up ends.
bool location_is_pending(const bp_location &location) {
  // update_breakpoint_locations keeps the old locations, and addr_string_to_sals accepts a
  // location that is not found, on the strength of this test.
  return location.shlib_disabled || (location.pspace != nullptr && location.pspace->executing_startup);
}

// Compares index by index, so the same locations in another order count as a change. Only address,
// the shared library flag and the enabled flag matter; a new condition or length alone does not
// make the lists differ.
bool locations_differ(const std::vector<std::shared_ptr<bp_location>> &a,
                      const std::vector<std::shared_ptr<bp_location>> &b) {
  if (a.size() != b.size()) return true;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i]->address != b[i]->address || a[i]->shlib_disabled != b[i]->shlib_disabled ||
        a[i]->enabled != b[i]->enabled)
      return true;
  return false;
}

// Tells whether a function name is enough to identify a location. Two copies of an inlined
// function share their name, so update_breakpoint_locations must then match by place. Locations
// without a function name are ignored.
bool same_function_twice(const std::vector<std::shared_ptr<bp_location>> &locations) {
  for (size_t i = 0; i < locations.size(); ++i)
    for (size_t j = i + 1; j < locations.size(); ++j)
      if (!locations[i]->function_name.empty() && locations[i]->function_name == locations[j]->function_name)
        return true;
  return false;
}

/// The one-breakpoint part of a re-set, under the breakpoint's own radix, language and program space.
void breakpoint_re_set_one(breakpoint &b) {
  // The restoring object's destructor puts the radix back even when re_set throws. The language
  // has no such guard here: breakpoint_re_set saves it before the walk and restores it once after
  // the last breakpoint.
  const unsigned saved_radix = input_radix();
  struct restore_radix {
    unsigned radix;
    ~restore_radix() { restore_input_radix(radix); }
  } restore{saved_radix};
  // Numbers in the texts are read again as they were when the breakpoint was made: a "10" typed
  // under radix 16 still means sixteen, though the user has since gone back to radix 10.
  restore_input_radix(unsigned(b.input_radix));
  scoped_restore_current_program_space restore_space;
  scoped_restore_current_thread restore_thread;
  // A breakpoint without a program space is not tied to one and is looked up from the current one.
  if (b.pspace != nullptr) switch_to_program_space_and_thread(b.pspace);
  set_language(b.language);
  // This call may delete B, as bkpt_base_breakpoint::re_set does for an empty location text, so
  // nothing after it may touch B.
  b.re_set();
}

// The shared body of "break", "tbreak", "hbreak" and "thbreak". It asks create_breakpoint to parse
// the clauses out of ARG, which is why condition and extra string are passed as null. The kind
// depends on whether ARG starts with a probe modifier.
void break_command_1(const char *arg, bool temporary, bool hardware, int from_tty) {
  const bptype type = hardware ? bp_hardware_breakpoint : bp_breakpoint;
  const breakpoint_ops kind = starts_with_probe_modifier(arg) ? bkpt_probe_breakpoint_ops : bkpt_breakpoint_ops;
  create_breakpoint(get_current_arch(), arg, nullptr, 0, nullptr, true, temporary, type, 0,
                    breakpoint_state().pending_break_support, kind, from_tty, true, false, 0);
}

/// "rbreak [FILE:]REGEXP": a breakpoint on every function that matches.
void rbreak_command(command_args regexp, int from_tty) {
  std::string file, expression = regexp != nullptr ? regexp : "";
  std::vector<std::string> files;
  // A single colon splits file from expression, a double one belongs to a qualified name. "main.c
  // : ^foo" gives the file "main.c" and the expression "^foo", while "ns::run" stays whole. Just
  // the first colon is looked at.
  if (const size_t colon = expression.find(':'); colon != std::string::npos && expression[colon + 1] != ':') {
    file = expression.substr(0, colon);
    while (!file.empty() && is_blank(file.back())) file.pop_back();
    size_t start = colon + 1;
    while (start < expression.size() && is_blank(expression[start])) ++start;
    expression = expression.substr(start);
    files.push_back(file);
  }
  // A null pattern is passed when the command had no argument at all; a file with nothing after
  // its colon passes an empty pattern instead.
  const std::vector<symbol_search> found =
      search_symbols(expression.empty() && regexp == nullptr ? nullptr : expression.c_str(), FUNCTIONS_DOMAIN, files);

  // "commands" without argument then names every breakpoint made here.
  start_rbreak_breakpoints();
  // The destructor closes the series even when one break_command throws halfway, so later
  // breakpoints are not counted into it.
  struct end_series {
    ~end_series() { end_rbreak_breakpoints(); }
  } end;
  for (const symbol_search &result : found) {
    if (result.msymbol.minsym == nullptr) {
      // The quotes make the location parser take the name as one word, whatever punctuation it
      // holds. The full file name in front picks this symbol among functions of the same name in
      // other files.
      const std::string location = format("%s:'%s'", symtab_to_fullname(*result.symtab), result.symbol->ginfo.name);
      break_command(location.c_str(), from_tty);
      const std::string last(symtab_to_filename_for_display(*result.symtab));
      print_symbol_info(FUNCTIONS_DOMAIN, result.symtab, result.symbol, result.block, last.c_str());
    } else {
      // A minimal symbol has no symtab, so the location is the quoted name alone and a fixed note
      // is printed instead of a declaration.
      const std::string location = format("'%s'", result.msymbol.minsym->ginfo.name);
      break_command(location.c_str(), from_tty);
      printf_filtered("<function, no debug info> %s;\n", symbol_print_name(result.msymbol.minsym->ginfo));
    }
  }
}

} // namespace

bool starts_with_probe_modifier(const char *text) {
  // The probe lookup advances the pointer it is given, so it works on a copy and the caller can
  // still parse the modifier itself.
  const char *copy = text;
  return probe_linespec_to_ops(&copy) != nullptr;
}

// Goes from text to installed breakpoints in steps: decode the text, resolve each position to an
// address, parse the clauses, then let the kind build its records. When the location is not found
// it may install one breakpoint without locations instead, to be resolved by a later re-set.
// Returns false when the user declines that or when the text yields no position; other failures
// are thrown.
bool create_breakpoint(veskarch *arch, const char *text, const char *cond_string, int thread, const char *extra_string,
                       bool parse_condition_and_thread, bool temporary, bptype type, int ignore_count,
                       auto_boolean pending_break_support, breakpoint_ops kind, int from_tty, bool enabled,
                       bool internal, unsigned flags) {
  if (kind == nullptr) internal_error(__FILE__, __LINE__, "%s", "ops != NULL");
  breakpoint_globals &state = breakpoint_state();
  // Taken before anything is installed, so that the numbers above it are the ones this command
  // made.
  const int prev_count = state.breakpoint_count;

  // The kind's record decodes the text before any breakpoint of it exists.
  std::unique_ptr<breakpoint> maker = kind();
  maker->type = type;
  linespec_result canonical;
  std::string copy;
  const char *rest = text;
  bool pending = false;
  // The mask also catches a user's interrupt, which is told apart by its reason below and thrown
  // on.
  const auto failure =
      catch_exception(RETURN_MASK_ALL, [&] { maker->create_sals_from_address(&rest, canonical, type, text, copy); });
  if (failure) {
    // Only a location that was not found can become pending. A syntax error, an interrupt, or a
    // setting of "off" ends the command here.
    if (failure->reason != RETURN_ERROR || failure->error != NOT_FOUND_ERROR ||
        pending_break_support == AUTO_BOOLEAN_FALSE)
      throw_exception(*failure);
    exception_print(*vesk_stderr(), *failure);
    // The "auto" setting asks the user; "on" goes ahead without a question.
    if (pending_break_support == AUTO_BOOLEAN_AUTO &&
        !nquery("Make %s pending on future shared library load? ", bptype_string(type)))
      return false;
    // The whole text is kept, clauses included, because where the location ends is unknown until
    // it can be decoded. addr_string_to_sals splits it then.
    copy = text != nullptr ? text : "";
    linespec_sals set;
    set.canonical = copy;
    // One empty position stands for the unresolved place, so the set is not empty and the count of
    // sets below is one.
    set.sals.emplace_back();
    canonical.sals.push_back(std::move(set));
    pending = true;
  } else if (canonical.sals.empty()) {
    return false;
  }

  if (!pending) {
    // Every position needs its address before the tracepoint check and before locations are built
    // from it. An error here leaves nothing installed.
    for (linespec_sals &set : canonical.sals)
      for (symtab_and_line &sal : set.sals) resolve_sal_pc(sal);
  }
  if (!pending && type == bp_fast_tracepoint) {
    // All positions are checked before the first breakpoint is made, so one unsuitable address
    // refuses the whole command rather than leaving half of it done.
    for (const linespec_sals &set : canonical.sals)
      for (const symtab_and_line &sal : set.sals) {
        veskarch *where = get_sal_arch(sal) != nullptr ? get_sal_arch(sal) : arch;
        int length = 0;
        std::string why;
        if (!veskarch_fast_tracepoint_valid_at(where, sal.pc, &length, &why))
          error("May not have a fast tracepoint at %s%s", paddress(where, sal.pc), why);
      }
  }

  const bpdisp disposition = temporary ? disp_del : disp_donttouch;
  if (!pending) {
    std::string cond, extra;
    int task = 0;
    if (parse_condition_and_thread) {
      const char *after = rest;
      // The clauses are parsed in the scope of the first position; init_breakpoint_sal parses the
      // condition again for each location. This call overwrites THREAD, so a thread passed by the
      // caller counts only when the clauses are not parsed here.
      find_condition_and_thread(after, canonical.sals.front().sals.front(), cond, thread, task, extra);
    } else {
      // Without clause parsing, text left after the location has no meaning, and condition and
      // extra string come from the caller.
      if (rest != nullptr && *rest != '\0') error("Garbage '%s' at end of location", rest);
      if (cond_string != nullptr) cond = cond_string;
      if (extra_string != nullptr) extra = extra_string;
    }
    maker->create_breakpoints_sal(arch, canonical, cond, extra, type, disposition, thread, task, ignore_count, kind,
                                  from_tty, enabled, internal, flags);
  } else {
    // A fresh record is made for the pending breakpoint; the one that tried to decode the text is
    // dropped on return.
    std::unique_ptr<breakpoint> b = kind();
    init_raw_breakpoint_without_location(*b, arch, type);
    b->addr_string = copy;
    if (!parse_condition_and_thread && cond_string != nullptr) b->cond_string = cond_string;
    b->ignore_count = ignore_count;
    b->disposition = disposition;
    // Marks the location text as still holding its clauses. The first re-set that finds the place
    // parses them and clears the mark.
    b->condition_not_parsed = true;
    b->enable = enabled ? bp_enabled : bp_disabled;
    if ((type != bp_breakpoint && type != bp_hardware_breakpoint) || thread != -1) b->pspace = current_program_space();
    // The global list is not updated per breakpoint; the single call at the end of the function
    // does it for all.
    install_breakpoint(internal, std::move(b), false);
  }

  // Each set became a breakpoint of its own. With a count of 4 before and three sets, numbers 5 to
  // 7 are new, and recording 4 as the previous count lets a later command refer to that range.
  if (canonical.sals.size() > 1) {
    warning("Multiple breakpoints were set.\nUse the \"delete\" command to delete unwanted breakpoints.");
    state.prev_breakpoint_count = prev_count;
  }
  update_global_location_list(true);
  return true;
}

void parse_breakpoint_sals(const char **text, linespec_result &canonical) {
  const char *p = *text;
  // No location, or a bare "if" clause, means the last displayed address. A blank must follow
  // "if", so that a function such as "iffy" is still read as a location.
  if (p == nullptr || *p == '\0' || (std::strncmp(p, "if", 2) == 0 && is_blank(p[2]))) {
    if (!last_displayed_sal_is_valid()) error("No default breakpoint address now.");
    symtab_and_line sal = find_pc_line(get_last_displayed_addr(), false);
    // The line lookup fills in symtab and line but may give another address, so the exact
    // displayed one is written back and marked explicit.
    sal.pc = get_last_displayed_addr();
    sal.explicit_pc = true;
    sal.pspace = get_last_displayed_pspace();
    linespec_sals set;
    set.sals.push_back(sal);
    canonical.sals.push_back(std::move(set));
    return;
  }
  const symtab_and_line cursal = get_current_source_symtab_and_line();
  // A leading sign is an offset from the current line, as in "+3". When "[" follows, it is an
  // Objective-C method name such as "-[Foo bar]" instead.
  const bool relative = (p[0] == '+' || p[0] == '-') && p[1] != '[';
  // Offsets count from the last displayed line, which is also the default when no source file is
  // current. Otherwise the current source position is the default.
  if (last_displayed_sal_is_valid() && (cursal.symtab == nullptr || relative))
    decode_line_full(*text, DECODE_LINE_FUNFIRSTLINE, get_last_displayed_symtab(), get_last_displayed_line(), canonical,
                     nullptr, nullptr);
  else
    decode_line_full(*text, DECODE_LINE_FUNFIRSTLINE, cursal.symtab, cursal.line, canonical, nullptr, nullptr);
}

// Reads clauses in any order until the text ends or a token is no clause, and hands that remainder
// back in REST. "thread 2 if x > 1" gives thread 2 and condition "x > 1". All outputs are reset
// first: thread -1 and task 0 mean none. A repeated clause replaces the earlier one. What REST may
// hold is for the caller to decide.
void find_condition_and_thread(const char *text, const symtab_and_line &sal, std::string &cond_string, int &thread,
                               int &task, std::string &rest) {
  cond_string.clear();
  rest.clear();
  thread = -1;
  task = 0;
  while (text != nullptr && *text != '\0') {
    while (is_blank(*text)) ++text;
    if (*text == '\0') break;
    // A comma or quote starts an argument list such as a dprintf format. It is returned from that
    // character on, comma included.
    if (*text == ',' || *text == '"') {
      rest = text;
      return;
    }
    const char *token = text;
    const char *end_token = token;
    while (*end_token != '\0' && !is_blank(*end_token) && *end_token != ',') ++end_token;
    const std::string_view word(token, size_t(end_token - token));
    const char *after = end_token;
    while (is_blank(*after)) ++after;

    // Keywords may be shortened, and the order of the tests settles ties: "t" means "thread", and
    // "ta" is the shortest form of "task".
    if (is_prefix_of(word, "if")) {
      const char *expression_text = end_token;
      if (*expression_text != '\0') ++expression_text;
      const char *start = expression_text;
      // The parsed expression is thrown away. The call is made to reject a bad condition early and
      // to move the pointer to its end, since blanks within an expression do not end it.
      parse_exp_1(&expression_text, sal.pc, position_scope(sal), false);
      const char *end = expression_text;
      while (end > start && is_blank(end[-1])) --end;
      // The text is stored, not the parsed form, because each location parses it anew in its own
      // scope.
      cond_string.assign(start, end);
      text = expression_text;
    } else if (is_prefix_of(word, "thread")) {
      const char *p = after;
      thread = clause_number(p, "Junk after thread keyword.");
      // The number is checked now, so a breakpoint for a thread that does not exist is refused
      // before it is made.
      if (!valid_thread_id(thread)) error("Unknown thread %d.", thread);
      text = p;
    } else if (is_prefix_of(word, "task")) {
      const char *p = after;
      task = clause_number(p, "Junk after task keyword.");
      // A task list that cannot be read (no program runs) knows no task either.
      bool known = false;
      (void)catch_exception(RETURN_MASK_ERROR, [&] { known = valid_task_id(task); });
      if (!known) error("Unknown task %d.", task);
      text = p;
    } else {
      rest = token;
      return;
    }
  }
}

void create_breakpoints_sal(veskarch *arch, linespec_result &canonical, std::string cond_string,
                            std::string extra_string, bptype type, bpdisp disposition, int thread, int task,
                            int ignore_count, breakpoint_ops kind, int from_tty, int enabled, int internal,
                            unsigned flags) {
  // A pre-expanded result describes one breakpoint with all its places, so more than one set would
  // contradict it.
  if (canonical.pre_expanded && canonical.sals.size() != 1)
    internal_error(__FILE__, __LINE__, "%s", "VEC_length (linespec_sals, canonical->sals) == 1");
  // Each set becomes one breakpoint and each position in the set one of its locations. If a later
  // set fails, the breakpoints installed before it stay.
  for (const linespec_sals &set : canonical.sals) {
    std::unique_ptr<breakpoint> b = kind();
    init_breakpoint_sal(*b, arch, set.sals, canonical.addr_string, set.canonical.value_or(std::string()), cond_string,
                        extra_string, type, disposition, thread, task, ignore_count, from_tty, enabled, internal, flags,
                        canonical.special_display);
    install_breakpoint(internal != 0, std::move(b), false);
  }
}

namespace {

/// The marker a new static tracepoint probes: the one its "-m" text names, or the one at its address.
void find_static_tracepoint_marker(tracepoint &t, const std::string &addr_string, const symtab_and_line &sal) {
  static_tracepoint_marker marker;
  // The record's class tells the two cases apart, since both have the type bp_static_tracepoint.
  if (dynamic_cast<strace_marker_tracepoint *>(&t) != nullptr) {
    // The marker is known to exist: its position was found by its id.
    const char *p = skip_spaces_const(addr_string.c_str() + std::min<size_t>(3, addr_string.size()));
    t.static_trace_marker_id = std::string(p, size_t(skip_to_space_const(p) - p));
  } else if (target_static_tracepoint_marker_at(sal.pc, marker)) {
    t.static_trace_marker_id = marker.str_id;
  } else {
    // A missing marker is not an error: the tracepoint is still made, without an id.
    warning("Couldn't determine the static tracepoint marker to probe");
    return;
  }
  printf_filtered("Probed static tracepoint marker \"%s\"\n", *t.static_trace_marker_id);
}

} // namespace

// Fills a new record from one set of positions. The first position sets up the record and its
// fields, the others just add locations. Then each location gets its parsed condition, and the
// texts needed for re-setting are stored. The record is not in the breakpoint list yet, so an
// error thrown here discards it with its owner.
void init_breakpoint_sal(breakpoint &b, veskarch *arch, const symtabs_and_lines &sals, std::string addr_string,
                         std::string filter, std::string cond_string, std::string extra_string, bptype type,
                         bpdisp disposition, int thread, int task, int ignore_count, int from_tty, int enabled,
                         int internal, unsigned flags, bool display_canonical) {
  (void)internal;
  if (type == bp_hardware_breakpoint) {
    // The target is asked about one more than are in use, as this one is not counted yet. Zero
    // means no support, a negative answer too many in use.
    const int answer = target_can_use_hw_breakpoint(bp_hardware_breakpoint, hw_breakpoint_used_count() + 1, 0);
    if (answer == 0) error("No hardware breakpoint support in the target.");
    if (answer < 0) error("Hardware breakpoints used exceeds limit.");
  }
  if (sals.empty()) internal_error(__FILE__, __LINE__, "%s", "sals.nelts > 0");

  for (size_t i = 0; i < sals.size(); ++i) {
    const symtab_and_line &sal = sals[i];
    // The note about other breakpoints at the address is for commands typed by the user.
    if (from_tty) {
      veskarch *location_arch = get_sal_arch(sal);
      describe_other_breakpoints(location_arch != nullptr ? location_arch : arch, sal.pspace, sal.pc, sal.section,
                                 thread);
    }
    bp_location *location;
    if (i == 0) {
      init_raw_breakpoint_without_location(b, arch, type);
      location = &add_location_to_breakpoint(b, sal);
      // Plain and hardware breakpoints stay free of a program space, so a re-set may find them in
      // several. The other types are tied to the space of their first position.
      if (type != bp_breakpoint && type != bp_hardware_breakpoint) b.pspace = sal.pspace;
      b.thread = thread;
      b.task = task;
      b.cond_string = cond_string;
      b.extra_string = extra_string;
      b.ignore_count = ignore_count;
      b.enable = enabled ? bp_enabled : bp_disabled;
      b.disposition = disposition;
      // The cast relies on the kind having made a tracepoint record for this type.
      if (type == bp_static_tracepoint) find_static_tracepoint_marker(static_cast<tracepoint &>(b), addr_string, sal);
    } else {
      location = &add_location_to_breakpoint(b, sal);
    }
    if ((flags & CREATE_BREAKPOINT_FLAGS_INSERTED) != 0) location->inserted = true;
  }

  for (const auto &location : b.loc) {
    // The program's own bytes, not an instruction the debugger planted there.
    if (bp_loc_is_permanent(*location)) {
      // A breakpoint instruction in the program itself needs no insertion, so every location is
      // marked inserted and the debugger does not write there. One such location makes the whole
      // breakpoint permanent.
      b.enable = bp_permanent;
      for (const auto &each : b.loc) each->inserted = true;
    }
    if (!b.cond_string.empty()) {
      const char *arg = b.cond_string.c_str();
      // Parsed once per location, since a name in the condition can mean a different variable in
      // each scope.
      location->cond = parse_exp_1(&arg, location->address, location_scope(*location), false);
      if (*arg != '\0') error("Garbage '%s' follows condition", arg);
    }
  }
  // The extra string is the format of a dprintf and is required there. For the other types it is
  // text that no clause claimed, hence an error.
  if (type == bp_dprintf) {
    if (b.extra_string.empty()) error("Format string required");
    update_dprintf_command_list(b);
  } else if (!b.extra_string.empty()) {
    error("Garbage '%s' at end of command", b.extra_string);
  }

  b.display_canonical = display_canonical;
  // A location text must exist, because a re-set deletes a breakpoint without one. With none
  // given, the first address is written as a location, for example "*0x401000".
  if (!addr_string.empty())
    b.addr_string = std::move(addr_string);
  else
    b.addr_string = format("*%s", paddress(b.loc.front()->arch, b.loc.front()->address));
  // decode_linespec passes this on at each re-set to pick the same function again among several
  // matches.
  b.filter = std::move(filter);
}

// Takes ownership and returns a reference that stays good, because the list holds the pointer and
// the object itself does not move. The number is set before the mention and the observers, which
// use it. Internal breakpoints are not announced to the user. A caller that installs several
// passes false for UPDATE_GLL and updates the locations once itself.
breakpoint &install_breakpoint(bool internal, std::unique_ptr<breakpoint> owned, bool update_gll) {
  breakpoint &b = *owned;
  all_breakpoints().push_back(std::move(owned));
  set_breakpoint_number(internal, b);
  if (is_tracepoint(b)) {
    // Tracepoints share the numbering of breakpoints, so the newest number is also the newest
    // tracepoint's. "$tpnum" shows it to the user.
    breakpoint_state().tracepoint_count = breakpoint_state().breakpoint_count;
    set_internalvar_integer(lookup_internalvar("tpnum"), breakpoint_state().tracepoint_count);
  }
  if (!internal) mention(b);
  observers().breakpoint_created.notify(&b);
  if (!internal) hold_breakpoint_made_at_stop(b);
  if (update_gll) update_global_location_list(true);
  return b;
}

void resolve_sal_pc(symtab_and_line &sal) {
  // An address of zero with a symtab means that just the line is known. Positions that already
  // have an address keep it.
  if (sal.pc == 0 && sal.symtab != nullptr) {
    CORE_ADDR pc = 0;
    if (!find_line_pc(sal.symtab, sal.line, &pc))
      error("No line %d in file \"%s\".", sal.line, symtab_to_filename_for_display(*sal.symtab));
    sal.pc = pc;
    // Only a line given explicitly is moved past a prologue here.
    if (sal.explicit_line) skip_prologue_sal(sal);
  }
  // Must come after the address is known, since the section is looked up by it.
  if (sal.section == nullptr && sal.symtab != nullptr) sal.section = section_of(sal);
}

// Looks up every breakpoint's place again, each under its own settings, and then puts back the
// user's language and radix before making the internal event breakpoints anew. An error in one
// breakpoint is reported with its number and does not stop the others.
void breakpoint_re_set() {
  const enum language saved_language = current_language()->la_language;
  const unsigned saved_radix = input_radix();
  scoped_restore_current_program_space restore_space;

  auto &chain = all_breakpoints();
  // Re-setting one breakpoint may delete it, so walk by identity rather than by position.
  std::vector<breakpoint *> order;
  for (const auto &b : chain) order.push_back(b.get());
  for (breakpoint *b : order) {
    // The pointer is only compared, not followed, until it is found in the list again.
    const bool alive = std::any_of(chain.begin(), chain.end(), [&](const auto &each) { return each.get() == b; });
    if (!alive) continue;
    const std::string prefix = format("Error in re-setting breakpoint %d: ", b->number);
    catch_errors(
        [&] {
          breakpoint_re_set_one(*b);
          return 0;
        },
        prefix, RETURN_MASK_ALL);
  }
  set_language(saved_language);
  restore_input_radix(saved_radix);

  create_overlay_event_breakpoint();
  create_longjmp_master_breakpoint();
  create_std_terminate_master_breakpoint();
  create_exception_master_breakpoint();
  jit_breakpoint_re_set();
}

// The usual re-set: decode the text into positions, then swap the locations. A ranged breakpoint
// needs both ends: when the end is not found, the start is dropped too, so no half range is set.
void breakpoint_re_set_default(breakpoint &b) {
  bool found = false;
  symtabs_and_lines sals = addr_string_to_sals(b, b.addr_string.c_str(), found);
  symtabs_and_lines sals_end;
  if (found && !b.addr_string_range_end.empty()) {
    sals_end = addr_string_to_sals(b, b.addr_string_range_end.c_str(), found);
    if (!found) sals.clear();
  }
  update_breakpoint_locations(b, sals, sals_end);
}

// Decodes a location text of B. FOUND turns false when the place is missing for a reason that may
// pass: B is still pending, its first location is pending, or B is disabled. Other failures
// disable B and are thrown.
symtabs_and_lines addr_string_to_sals(breakpoint &b, const char *text, bool &found) {
  symtabs_and_lines sals;
  const char *s = text;
  const auto failure = catch_exception(RETURN_MASK_ERROR, [&] { b.decode_linespec(&s, sals); });
  if (failure) {
    const bool not_found = failure->error == NOT_FOUND_ERROR;
    const bool tolerated =
        not_found &&
        (b.condition_not_parsed || (!b.loc.empty() && location_is_pending(*b.loc.front())) || b.enable == bp_disabled);
    if (!tolerated) {
      // Disabled, so that the failure is reported once.
      b.enable = bp_disabled;
      throw_exception(*failure);
    }
    found = false;
    return {};
  }

  for (symtab_and_line &sal : sals) resolve_sal_pc(sal);
  // The first success of a pending breakpoint: S now points behind the location, and the rest
  // holds the clauses typed with it.
  if (b.condition_not_parsed && s != nullptr && *s != '\0' && !sals.empty()) {
    std::string cond, extra;
    int thread = -1, task = 0;
    find_condition_and_thread(s, sals.front(), cond, thread, task, extra);
    // An empty result leaves a condition stored earlier in place, while thread and task are taken
    // over as parsed, even when they mean none.
    if (!cond.empty()) b.cond_string = cond;
    b.thread = thread;
    b.task = task;
    if (!extra.empty()) b.extra_string = extra;
    b.condition_not_parsed = false;
    // The clauses live in their own fields now: the location text keeps only the location, so that a later
    // "condition" or a saved copy of the breakpoint is not undone by the text as first typed.
    if (text == b.addr_string.c_str()) {
      size_t length = size_t(s - text);
      while (length > 0 && is_blank(text[length - 1])) --length;
      b.addr_string.resize(length);
    }
  } else if (b.condition_not_parsed && !sals.empty()) {
    b.condition_not_parsed = false;
  }
  // A tracepoint that names its marker by id finds it again through its own decoding, so this
  // update is for the ones set by position.
  if (b.type == bp_static_tracepoint && dynamic_cast<strace_marker_tracepoint *>(&b) == nullptr && !sals.empty())
    update_static_tracepoint(static_cast<tracepoint &>(b), sals.front());
  found = true;
  return sals;
}

// Replaces B's locations by ones built from SALS, carrying over what the user disabled. With a
// SALS_END the breakpoint is ranged, and must have exactly one position at each end; otherwise it
// is disabled and keeps its old locations.
void update_breakpoint_locations(breakpoint &b, const symtabs_and_lines &sals, const symtabs_and_lines &sals_end) {
  if (!sals_end.empty() && (sals.size() != 1 || sals_end.size() != 1)) {
    b.enable = bp_disabled;
    update_global_location_list(true);
    printf_unfiltered("Could not reset ranged breakpoint %d: multiple locations found\n", b.number);
    return;
  }
  // Keeps the old locations while their library is away, so they can come back with it. A
  // breakpoint without locations also ends here, as there is nothing to replace.
  if (sals.empty() && std::all_of(b.loc.begin(), b.loc.end(), [](const auto &l) { return location_is_pending(*l); }))
    return;

  // The global array still holds the old locations until the rebuild below.
  std::vector<std::shared_ptr<bp_location>> existing = std::move(b.loc);
  // A moved-from vector has no promised contents, so it is emptied explicitly before locations are
  // added.
  b.loc.clear();
  {
    scoped_restore_current_program_space restore;
    for (const symtab_and_line &sal : sals) {
      if (sal.pspace != nullptr) set_current_program_space(sal.pspace);
      bp_location &location = add_location_to_breakpoint(b, sal);
      if (!b.cond_string.empty()) {
        const auto failure = catch_exception(RETURN_MASK_ERROR, [&] {
          const char *arg = b.cond_string.c_str();
          location.cond = parse_exp_1(&arg, sal.pc, location_scope(location), false);
        });
        // A condition may stop making sense in a new scope. That location alone is disabled, so it
        // does not stop the program without its condition being checked.
        if (failure) {
          warning("failed to reevaluate condition for breakpoint %d: %s", b.number, failure->message);
          location.enabled = false;
        }
      }
      if (!sals_end.empty()) {
        CORE_ADDR end = sals_end.front().pc;
        if (!sals_end.front().explicit_pc) {
          CORE_ADDR start = 0;
          if (!find_line_pc_range(sals_end.front(), &start, &end))
            error("Could not find location of the end of the range.");
          // The end of a line's range is the first address after it, and the length wants the last
          // address within. For a start of 0x1000 and a line ending at 0x1010, END becomes 0x100f
          // and the length 16. An explicit address is already the last one.
          end -= 1;
        }
        location.length = int(end - sal.pc + 1);
      }
    }
  }
  // The new locations start out as not inserted, so the mark of a permanent breakpoint is set
  // again.
  if (b.enable == bp_permanent)
    for (const auto &location : b.loc) location->inserted = true;

  // Locations the user disabled stay disabled: matched by place when one function has several copies.
  const bool by_place = same_function_twice(b.loc);
  for (const auto &old : existing) {
    if (old->enabled || old->function_name.empty()) continue;
    for (const auto &fresh : b.loc) {
      const bool same =
          by_place ? breakpoint_locations_match(*old, *fresh) : old->function_name == fresh->function_name;
      if (same) {
        fresh->enabled = false;
        // One old location disables at most one new one.
        break;
      }
    }
  }
  // Observers hear of a re-set only when it changed something they could show.
  if (locations_differ(existing, b.loc)) observers().breakpoint_modified.notify(&b);
  update_global_location_list(true);
}

void bkpt_base_breakpoint::re_set() {
  // Without a location text the place cannot be found again.
  if (addr_string.empty()) {
    delete_breakpoint(this);
    return;
  }
  breakpoint_re_set_default(*this);
}

void bkpt_base_breakpoint::create_sals_from_address(const char **text, linespec_result &canonical, bptype,
                                                    const char *addr_start, std::string &copy) {
  parse_breakpoint_sals(text, canonical);
  // Keeps the part of the text that the decoder consumed, which requires ADDR_START and TEXT to
  // point into the same string.
  if (addr_start != nullptr) copy.assign(addr_start, size_t(*text - addr_start));
}

void bkpt_base_breakpoint::create_breakpoints_sal(veskarch *arch, linespec_result &canonical, std::string cond_string,
                                                  std::string extra_string, bptype type, bpdisp disposition, int thread,
                                                  int task, int ignore_count, breakpoint_ops kind, int from_tty,
                                                  int enabled, int internal, unsigned flags) {
  // The qualifier is needed: the bare name would find this member function first and call itself.
  vesk::create_breakpoints_sal(arch, canonical, std::move(cond_string), std::move(extra_string), type, disposition,
                               thread, task, ignore_count, kind, from_tty, enabled, internal, flags);
}

// The semaphore is raised only after the breakpoint went in, so a failed insertion leaves the
// probe as it was. remove_location undoes the two in reverse order.
int bkpt_probe_breakpoint::insert_location(bp_location &location) {
  const int result = bkpt_breakpoint::insert_location(location);
  if (result == 0 && location.probe != nullptr) location.probe->pops->set_semaphore(*location.probe, location.arch);
  return result;
}

int bkpt_probe_breakpoint::remove_location(bp_location &location) {
  if (location.probe != nullptr) location.probe->pops->clear_semaphore(*location.probe, location.arch);
  return bkpt_breakpoint::remove_location(location);
}

void bkpt_probe_breakpoint::create_sals_from_address(const char **text, linespec_result &canonical, bptype,
                                                     const char *, std::string &copy) {
  create_sals_from_probe(text, canonical, copy);
}

// Overrides the line decoding, so a re-set searches the probes again instead of reading the text
// as a source location.
void bkpt_probe_breakpoint::decode_linespec(const char **text, symtabs_and_lines &sals) {
  decode_probe_linespec(text, sals);
}

// All probes that match go into one set, and so become the locations of a single breakpoint.
void create_sals_from_probe(const char **text, linespec_result &canonical, std::string &copy) {
  linespec_sals set;
  set.sals = parse_probes(text, &canonical);
  set.canonical = canonical.addr_string;
  canonical.sals.push_back(std::move(set));
  copy = canonical.addr_string;
}

void decode_probe_linespec(const char **text, symtabs_and_lines &sals) {
  // A re-set needs the positions alone, so no canonical form is asked for.
  sals = parse_probes(text, nullptr);
  if (sals.empty()) error("probe not found");
}

void bkpt_base_breakpoint::decode_linespec(const char **text, symtabs_and_lines &sals) {
  linespec_result canonical;
  // No default file or line is given, as the stored text must not depend on where the user is now.
  // All matches are taken without a question, narrowed by the filter when there is one, and are
  // expected back as a single set.
  decode_line_full(*text, DECODE_LINE_FUNFIRSTLINE, nullptr, 0, canonical, multiple_symbols_all,
                   filter.empty() ? nullptr : filter.c_str());
  if (canonical.sals.size() >= 2)
    internal_error(__FILE__, __LINE__, "%s", "VEC_length (linespec_sals, canonical.sals) < 2");
  if (!canonical.sals.empty()) sals = std::move(canonical.sals.front().sals);
}

void bkpt_breakpoint::print_mention() {
  // A machine interface front end gets no announcement text from here.
  if (current_uiout()->is_mi_like_p()) return;
  switch (type) {
  case bp_breakpoint:
  case bp_gnu_ifunc_resolver:
    printf_filtered("%s %d", disposition == disp_del ? "Temporary breakpoint" : "Breakpoint", number);
    if (type == bp_gnu_ifunc_resolver) printf_filtered(" at ostrel-indirect-function resolver");
    break;
  case bp_hardware_breakpoint: printf_filtered("Hardware assisted breakpoint %d", number); break;
  case bp_dprintf: printf_filtered("Dprintf %d", number); break;
  default: break;
  }
  say_where(*this);
}

// Writes the command that would make this breakpoint again, "thbreak" for a temporary hardware
// one. Types other than the plain and hardware breakpoint must not reach this function.
void bkpt_breakpoint::print_recreate(ui_file &stream) {
  if (type == bp_breakpoint && disposition == disp_del)
    fprintf_unfiltered(stream, "tbreak");
  else if (type == bp_breakpoint)
    fprintf_unfiltered(stream, "break");
  else if (type == bp_hardware_breakpoint && disposition == disp_del)
    fprintf_unfiltered(stream, "thbreak");
  else if (type == bp_hardware_breakpoint)
    fprintf_unfiltered(stream, "hbreak");
  else
    internal_error(__FILE__, __LINE__, "unhandled breakpoint type %d", int(type));
  fprintf_unfiltered(stream, " %s", addr_string);
  print_recreate_thread(*this, stream);
}

// Also ends the line, so it has to be called even when B has neither thread nor task, and after
// everything else on that line.
void print_recreate_thread(const breakpoint &b, ui_file &stream) {
  if (b.thread != -1) fprintf_unfiltered(stream, " thread %d", b.thread);
  if (b.task != 0) fprintf_unfiltered(stream, " task %d", b.task);
  fprintf_unfiltered(stream, "\n");
}

// Selects a live thread of the space's process. Without a running process no thread is selected,
// so that nothing is read from a thread of another program.
void switch_to_program_space_and_thread(program_space *pspace) {
  set_current_program_space(pspace);
  inferior *inf = find_inferior_for_program_space(*pspace);
  thread_info *thread = inf != nullptr && inf->pid != 0 ? any_live_thread_of_process(inf->pid) : nullptr;
  switch_to_thread(thread != nullptr ? thread->ptid : null_ptid);
}

void break_command(const char *arg, int from_tty) { break_command_1(arg, false, false, from_tty); }

void _initialize_breakpoint_creation() {
  // Connects this module's observers at start-up, before any command is registered.
  attach_breakpoint_observers();
  const char *usage = " [-probe | -probe-stap] [LOCATION] [thread THREADNUM] [if CONDITION]\n"
                      "LOCATION is a line number, a function name, FILE:LINE, FILE:FUNCTION, or\n"
                      "\"*\" followed by an address. A line stops at the first code of the line, a\n"
                      "function after its prologue, and an address exactly there. Without a\n"
                      "LOCATION the breakpoint goes at the address where the selected frame is\n"
                      "executing, which stops the program when control returns to that frame.\n"
                      "With -probe (a probe of any kind) or -probe-stap (a SystemTap probe),\n"
                      "LOCATION names a static probe of the program: [[OBJFILE:]PROVIDER:]NAME.\n\n"
                      "With \"thread THREADNUM\" (a number that \"info threads\" shows) only that\n"
                      "thread stops there; with \"if CONDITION\" the program stops only when the\n"
                      "expression is true. One place may hold several breakpoints, each with a\n"
                      "condition of its own.\n\n"
                      "\"help breakpoints\" lists the other commands for breakpoints.";
  // Joins a command's own first text and the shared usage. One trailing newline is dropped, so
  // texts with and without it both give a single line break before "Usage:".
  const auto with_usage = [&](const char *name, std::string_view first) {
    if (first.ends_with('\n')) first.remove_suffix(1);
    return std::string(first) + "\nUsage: " + name + usage;
  };

  cmd_list_element *c = add_com("break", class_breakpoint, break_command,
                                with_usage("break", "Set breakpoint at specified line or function."));
  set_cmd_completer(c, location_completer);
  // The short forms are registered by name, so each of them runs "break" without a prefix search
  // among the commands.
  add_com_alias("b", "break", class_run, true);
  add_com_alias("br", "break", class_run, true);
  add_com_alias("bre", "break", class_run, true);
  add_com_alias("brea", "break", class_run, true);
  if (compatibility().xdb_commands) add_com_alias("ba", "break", class_breakpoint, true);

  c = add_com(
      "tbreak", class_breakpoint, [](command_args arg, int from_tty) { break_command_1(arg, true, false, from_tty); },
      with_usage("tbreak",
                 "Set a temporary breakpoint.\nThe breakpoint is deleted when the program stops at it, as \"break\" "
                 "followed by\n\"enable delete\" with its number would make it.\n"));
  set_cmd_completer(c, location_completer);
  c = add_com(
      "hbreak", class_breakpoint, [](command_args arg, int from_tty) { break_command_1(arg, false, true, from_tty); },
      with_usage("hbreak",
                 "Set a hardware assisted breakpoint.\nThe target's own breakpoint hardware stops the program, "
                 "so nothing is\nwritten into its code; a target without such hardware refuses it.\n"));
  set_cmd_completer(c, location_completer);
  c = add_com(
      "thbreak", class_breakpoint, [](command_args arg, int from_tty) { break_command_1(arg, true, true, from_tty); },
      with_usage("thbreak",
                 "Set a temporary hardware assisted breakpoint.\nA breakpoint made as by \"hbreak\" that is deleted "
                 "when the program stops at it.\n"));
  set_cmd_completer(c, location_completer);

  add_com("rbreak", class_breakpoint, rbreak_command, "Set a breakpoint for all functions matching REGEXP.");
}

} // namespace vesk
