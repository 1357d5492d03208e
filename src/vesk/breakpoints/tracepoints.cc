// The tracepoint kinds of breakpoint: "trace", "ftrace" and "strace", pass counts, lookups by number, and the
// tracepoints re-made from what a target or a trace file describes.

#include "vesk/breakpoints/tracepoint.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/breakpoint_creation.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/breakpoints/breakpoint_settings.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/script.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/target/target.h"

#include <cctype>
#include <cstring>

namespace vesk {
namespace {

// Puts tracepoints on top of the shared breakpoint machinery. Each command picks a breakpoint type
// and a factory for the class, and the overrides of that class turn location text into positions,
// both at creation and when the place is decoded again. Lookups walk the common breakpoint chain
// and filter by kind before casting down. Pass counts and uploads build on those lookups: an
// upload is replayed as if typed, by creating the tracepoint, finding it under the latest number,
// and then giving it its pass count, commands and counters in that order.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

/// Whether TEXT starts with the static-tracepoint marker option "-m" and white space.
bool is_marker_spec(const char *text) {
  // The blank is read only after both letters matched, so a shorter text is never read past its
  // terminator. "-m" alone and "-main" are no marker options.
  return text != nullptr && std::strncmp(text, "-m", 2) == 0 && is_blank(text[2]);
}

/// The positions of the markers named after "-m" at *TEXT, in the target's order; *TEXT moves past the name.
symtabs_and_lines decode_static_tracepoint_spec(const char **text) {
  // Skips "-m" and the blank after it, so the text must begin with those three characters, as
  // is_marker_spec demands. From "-m  foo if x" the name is "foo", and the text is left at " if
  // x".
  const char *p = *text + 3;
  p = skip_spaces_const(p);
  const char *end = skip_to_space_const(p);
  const std::string marker_id(p, size_t(end - p));
  std::vector<static_tracepoint_marker> markers;
  target_static_tracepoint_markers_by_strid(marker_id.c_str(), markers);
  // No match is an error, not an empty list, so callers may count on at least one position. The
  // caller's text has not moved at this point.
  if (markers.empty()) error("No known static tracepoint marker named %s", marker_id);
  symtabs_and_lines sals;
  for (const static_tracepoint_marker &marker : markers) {
    symtab_and_line sal = find_pc_line(marker.address, false);
    // The lookup is wanted for file and line; the pc it finds need not be the marker's own
    // address, so that is put back and marked as explicit.
    sal.pc = marker.address;
    sal.explicit_pc = true;
    sals.push_back(sal);
  }
  *text = end;
  return sals;
}

// These words must stay the names of the commands, since print_recreate writes them into scripts
// that are read back.
const char *tracepoint_kind_word(bptype type) {
  switch (type) {
  case bp_tracepoint: return "trace";
  case bp_fast_tracepoint: return "ftrace";
  case bp_static_tracepoint: return "strace";
  default: internal_error(__FILE__, __LINE__, "unhandled tracepoint type %d", int(type));
  }
}

// The type says how the target is to trace, the factory which class decodes the location. They are
// independent: both forms of "strace" have the same type but different classes.
void create_tracepoint(const char *arg, int from_tty, bptype type, breakpoint_ops kind) {
  create_breakpoint(get_current_arch(), arg, nullptr, 0, nullptr, true, false, type, 0,
                    breakpoint_state().pending_break_support, kind, from_tty, true, false, 0);
}

void trace_command(command_args arg, int from_tty) {
  create_tracepoint(arg, from_tty, bp_tracepoint,
                    starts_with_probe_modifier(arg) ? tracepoint_probe_breakpoint_ops : tracepoint_breakpoint_ops);
}

void ftrace_command(command_args arg, int from_tty) {
  create_tracepoint(arg, from_tty, bp_fast_tracepoint, tracepoint_breakpoint_ops);
}

void strace_command(command_args arg, int from_tty) {
  // Code that must find every static tracepoint therefore tests the type, as
  // static_tracepoints_here does, and not the class.
  create_tracepoint(arg, from_tty, bp_static_tracepoint,
                    is_marker_spec(arg) ? strace_marker_breakpoint_ops : tracepoint_breakpoint_ops);
}

} // namespace

// The tracepoint kind.

void tracepoint_probe::create_sals_from_address(const char **text, linespec_result &canonical, bptype, const char *,
                                                std::string &copy) {
  create_sals_from_probe(text, canonical, copy);
}

void tracepoint_probe::decode_linespec(const char **text, symtabs_and_lines &sals) {
  decode_probe_linespec(text, sals);
}

void tracepoint::re_set() { breakpoint_re_set_default(*this); }

bool tracepoint::breakpoint_hit(const bp_location &, address_space *, CORE_ADDR, const target_waitstatus &) {
  // The target handles a tracepoint by itself; it never stops the program.
  return false;
}

void tracepoint::print_one_detail(ui_out &out) const {
  // Only a tracepoint with a marker id has this extra line, and only a static one may have an id;
  // any other type here is an internal error.
  if (!static_trace_marker_id) return;
  if (type != bp_static_tracepoint) internal_error(__FILE__, __LINE__, "%s", "self->type == bp_static_tracepoint");
  out.text("\tmarker id is ");
  out.field_string("static-tracepoint-marker-string-id", *static_trace_marker_id);
  out.text("\n");
}

void tracepoint::print_mention() {
  // The machine interface gets no sentence; the text below is for people at the console.
  if (current_uiout()->is_mi_like_p()) return;
  switch (type) {
  case bp_tracepoint: printf_filtered("Tracepoint"); break;
  case bp_fast_tracepoint: printf_filtered("Fast tracepoint"); break;
  case bp_static_tracepoint: printf_filtered("Static tracepoint"); break;
  default: internal_error(__FILE__, __LINE__, "unhandled tracepoint type %d", int(type));
  }
  printf_filtered(" %d", number);
  say_where(*this);
}

void tracepoint::print_recreate(ui_file &stream) {
  fprintf_unfiltered(stream, "%s %s", tracepoint_kind_word(type), addr_string);
  print_recreate_thread(*this, stream);
  // No tracepoint number is written: when the script is read back, "passcount" without one applies
  // to the last tracepoint made, which is the one just recreated.
  if (pass_count != 0) fprintf_unfiltered(stream, "  passcount %d\n", pass_count);
}

void tracepoint::create_sals_from_address(const char **text, linespec_result &canonical, bptype, const char *addr_start,
                                          std::string &copy) {
  parse_breakpoint_sals(text, canonical);
  // Keeps exactly the part of the input that the parser consumed, which is why it must come after
  // the parse has moved the text. Without a start, the copy stays as the caller passed it.
  if (addr_start != nullptr) copy.assign(addr_start, size_t(*text - addr_start));
}

void tracepoint::create_breakpoints_sal(veskarch *arch, linespec_result &canonical, std::string cond_string,
                                        std::string extra_string, bptype type, bpdisp disposition, int thread, int task,
                                        int ignore_count, breakpoint_ops kind, int from_tty, int enabled, int internal,
                                        unsigned flags) {
  // The qualifier is needed: inside this method the bare name finds the member itself, which hides
  // the namespace function that does the work.
  vesk::create_breakpoints_sal(arch, canonical, std::move(cond_string), std::move(extra_string), type, disposition,
                               thread, task, ignore_count, kind, from_tty, enabled, internal, flags);
}

void tracepoint::decode_linespec(const char **text, symtabs_and_lines &sals) {
  linespec_result canonical;
  // All matches are taken, without asking which is meant, and an empty filter is passed as null.
  decode_line_full(*text, DECODE_LINE_FUNFIRSTLINE, nullptr, 0, canonical, multiple_symbols_all,
                   filter.empty() ? nullptr : filter.c_str());
  if (canonical.sals.size() >= 2)
    internal_error(__FILE__, __LINE__, "%s", "VEC_length (linespec_sals, canonical.sals) < 2");
  // A single canonical set may still hold several positions, and all of them are handed over. An
  // empty result leaves the caller's list as it was.
  if (!canonical.sals.empty()) sals = std::move(canonical.sals.front().sals);
}

// Static tracepoints by marker.

void strace_marker_tracepoint::create_sals_from_address(const char **text, linespec_result &canonical, bptype,
                                                        const char *addr_start, std::string &copy) {
  // Remembered now because decoding moves the text, and the copy below needs both ends.
  const char *start = *text;
  linespec_sals set;
  set.sals = decode_static_tracepoint_spec(text);
  copy.assign(addr_start != nullptr ? addr_start : start, size_t(*text - (addr_start != nullptr ? addr_start : start)));
  // The kept text includes the "-m", for example "-m foo", since decode_linespec parses it in that
  // form again later.
  set.canonical = copy;
  canonical.sals.push_back(std::move(set));
}

void strace_marker_tracepoint::create_breakpoints_sal(veskarch *arch, linespec_result &canonical,
                                                      std::string cond_string, std::string extra_string, bptype type,
                                                      bpdisp disposition, int thread, int task, int ignore_count,
                                                      breakpoint_ops kind, int from_tty, int enabled, int internal,
                                                      unsigned flags) {
  // One tracepoint for each marker, each remembering which of the markers of its id it is.
  const linespec_sals &set = canonical.sals.front();
  // An id found at three addresses gives three tracepoints with the indexes 0, 1 and 2.
  for (size_t i = 0; i < set.sals.size(); ++i) {
    std::unique_ptr<breakpoint> made = kind();
    // This cast requires that the factory makes a tracepoint or a class derived from it.
    auto &t = static_cast<tracepoint &>(*made);
    // The condition and the extra text are passed without moving them, because every round of the
    // loop needs them again.
    init_breakpoint_sal(t, arch, {set.sals[i]}, set.canonical.value_or(""), {}, cond_string, extra_string, type,
                        disposition, thread, task, ignore_count, from_tty, enabled, internal, flags,
                        canonical.special_display);
    // The index follows the target's order of markers, and decode_linespec uses it to find the
    // same marker again. It is set before the next statement gives up ownership.
    t.static_trace_marker_id_idx = int(i);
    install_breakpoint(internal != 0, std::move(made), false);
  }
}

void strace_marker_tracepoint::decode_linespec(const char **text, symtabs_and_lines &sals) {
  const symtabs_and_lines found = decode_static_tracepoint_spec(text);
  // The id may have fewer markers now than at creation: index 2 with two markers found is an
  // error, and the caller's positions stay untouched.
  if (size_t(static_trace_marker_id_idx) >= found.size())
    error("marker %s not found", static_trace_marker_id.value_or(""));
  // Only this tracepoint's own marker is returned; the others of the same id belong to its
  // siblings.
  sals = {found[size_t(static_trace_marker_id_idx)]};
}

// Re-setting a static tracepoint at a line, function or address.

void update_static_tracepoint(tracepoint &t, const symtab_and_line &sal) {
  CORE_ADDR pc = sal.pc;
  // With a source line known, the address of that line replaces the given pc; otherwise the pc is
  // used as it came.
  if (sal.line != 0 && sal.symtab != nullptr) find_line_pc(sal.symtab, sal.line, &pc);
  static_tracepoint_marker marker;
  // A marker at the address settles the matter. If its id differs from the remembered one, the
  // user is warned and the new id is taken over, so the tracepoint stays with the place and not
  // with the old marker.
  if (target_static_tracepoint_marker_at(pc, marker)) {
    if (t.static_trace_marker_id && *t.static_trace_marker_id != marker.str_id)
      warning("static tracepoint %d changed probed marker from %s to %s", t.number, *t.static_trace_marker_id,
              marker.str_id);
    t.static_trace_marker_id = marker.str_id;
    return;
  }
  // The marker moved: it is looked for by its identifier.
  if (sal.explicit_pc || sal.line == 0 || sal.symtab == nullptr || !t.static_trace_marker_id) return;
  std::vector<static_tracepoint_marker> markers;
  target_static_tracepoint_markers_by_strid(t.static_trace_marker_id->c_str(), markers);
  // If the target has no marker of that id either, the tracepoint keeps its id, locations and
  // address text.
  if (markers.empty()) return;
  // When several markers share the id, the first in the target's order is taken.
  const static_tracepoint_marker &found = markers.front();
  t.static_trace_marker_id = found.str_id;
  warning("marker for static tracepoint %d (%s) not found at previous line number", t.number,
          *t.static_trace_marker_id);
  // The marker's address is translated back to file, line and function, both for the message and
  // for the stored location.
  const symtab_and_line there = find_pc_line(found.address, false);
  const symbol *function = find_pc_sect_function(found.address, nullptr);
  ui_out &out = *current_uiout();
  out.text("Now in ");
  if (function != nullptr) {
    out.field_string("func", symbol_print_name(*function));
    out.text(" at ");
  }
  // Stays empty when the address has no symbol table, so that the message and the address text can
  // still be put together.
  const std::string file = there.symtab != nullptr ? std::string(symtab_to_filename_for_display(*there.symtab)) : "";
  out.field_string("file", file);
  out.text(":");
  if (out.is_mi_like_p() && there.symtab != nullptr) out.field_string("fullname", symtab_to_fullname(*there.symtab));
  out.field_int("line", there.line);
  out.text("\n");
  // A tracepoint may have no location yet; when it has, the first one is given the new line for
  // listings.
  if (!t.loc.empty()) {
    t.loc.front()->line_number = there.line;
    t.loc.front()->symtab = function != nullptr ? there.symtab : nullptr;
  }
  // Later decoding starts from this text, so it must name the new place, for example "foo.c:42",
  // or the search would begin at the old line again.
  t.addr_string = format("%s:%d", file, there.line);
}

// Lookups.

tracepoint *get_tracepoint(int number) {
  // Numbers are shared with ordinary breakpoints, so the kind is tested as well: the number of a
  // plain breakpoint gives null. The same test makes the downcast valid.
  for (const auto &b : all_breakpoints())
    if (b->number == number && is_tracepoint(*b)) return static_cast<tracepoint *>(b.get());
  return nullptr;
}

// Tracepoints the target has not numbered hold 0, so asking for 0 finds the first of those.
tracepoint *get_tracepoint_by_number_on_target(int number) {
  for (const auto &b : all_breakpoints())
    if (is_tracepoint(*b) && static_cast<tracepoint &>(*b).number_on_target == number)
      return static_cast<tracepoint *>(b.get());
  return nullptr;
}

tracepoint *get_tracepoint_by_number(const char **text, get_number_or_range_state *state, bool optional) {
  // Saved before the parser moves the text, so that the message can quote the input from where the
  // bad number began.
  const char *instring = text != nullptr ? *text : nullptr;
  int number;
  if (state != nullptr) {
    // The caller must test finished before each call, as the loop in trace_pass_command does.
    if (state->finished) internal_error(__FILE__, __LINE__, "%s", "!parser->finished");
    number = get_number_or_range(*state);
  } else if (text == nullptr || *text == nullptr || **text == '\0') {
    if (!optional) error_no_arg("tracepoint number");
    // The count is the number of the latest tracepoint; when it is 0, the check below reports that
    // there is no previous one.
    number = breakpoint_state().tracepoint_count;
  } else {
    number = get_number(*text);
  }
  if (number <= 0) {
    if (instring != nullptr && *instring != '\0')
      printf_filtered("bad tracepoint number at or near '%s'\n", instring);
    else
      printf_filtered("Tracepoint argument missing and no previous tracepoint\n");
    return nullptr;
  }
  // A number that fits no tracepoint is reported and gives null instead of an error, so a loop
  // over a range can go on with the next number.
  if (tracepoint *t = get_tracepoint(number)) return t;
  printf_unfiltered("No tracepoint number %d.\n", number);
  return nullptr;
}

std::vector<tracepoint *> all_tracepoints() {
  std::vector<tracepoint *> found;
  for (const auto &b : all_breakpoints())
    if (is_tracepoint(*b)) found.push_back(static_cast<tracepoint *>(b.get()));
  return found;
}

std::vector<tracepoint *> static_tracepoints_here(CORE_ADDR address) {
  std::vector<tracepoint *> found;
  for (const auto &b : all_breakpoints()) {
    if (b->type != bp_static_tracepoint) continue;
    for (const auto &location : b->loc)
      if (location->address == address) found.push_back(static_cast<tracepoint *>(b.get()));
  }
  return found;
}

// Pass counts.

void trace_pass_set_count(tracepoint &t, int count, int from_tty) {
  // Stored before the notice, so that observers read the new count.
  t.pass_count = count;
  observers().breakpoint_modified.notify(&t);
  if (from_tty) printf_filtered("Setting tracepoint %d's passcount to %d\n", t.number, count);
}

void trace_pass_command(const char *args, int from_tty) {
  if (args == nullptr || *args == '\0') error("passcount command requires an argument (count + optional TP num)");
  const char *p = args;
  // An unsigned decimal count, as large as a pass count can hold.
  char *end = nullptr;
  // Cleared first because strtoull sets errno on overflow but leaves it alone on success; an old
  // ERANGE would otherwise refuse a good count.
  errno = 0;
  const unsigned long long parsed = std::strtoull(p, &end, 10);
  // Refuses text without digits and anything above 2147483647, so the cast below cannot overflow.
  // A count of 0 is accepted and means no limit.
  if (end == p || errno == ERANGE || parsed > unsigned(INT32_MAX)) error("Invalid pass count '%s'.", args);
  const int count = int(parsed);
  p = skip_spaces_const(end);

  if (*p != '\0' && strncasecmp(p, "all", 3) == 0) {
    p += 3;
    // The word is matched in any letter case, but nothing may follow it: "3 ALL" passes, while "3
    // all 5" and "3 allx" are refused before any tracepoint changes.
    if (*p != '\0') error("Junk at end of arguments.");
    for (tracepoint *t : all_tracepoints()) trace_pass_set_count(*t, count, from_tty);
    return;
  }
  if (*p == '\0') {
    // With only a count given, the empty rest selects the last tracepoint made.
    if (tracepoint *t = get_tracepoint_by_number(&p, nullptr, true)) trace_pass_set_count(*t, count, from_tty);
    return;
  }
  // "passcount 3 2-4" gives tracepoints 2, 3 and 4 the count 3. A missing one is reported and the
  // others are still set.
  get_number_or_range_state state;
  init_number_or_range(state, p);
  while (!state.finished)
    if (tracepoint *t = get_tracepoint_by_number(&p, &state, true)) trace_pass_set_count(*t, count, from_tty);
}

// Uploads.

tracepoint *create_tracepoint_from_upload(const uploaded_tp &utp) {
  std::string location;
  if (utp.at_string) {
    location = *utp.at_string;
  } else {
    warning("Uploaded tracepoint %d has no source location, using raw address", utp.number);
    // With its "0x", or the digits would read as a decimal number.
    location = format("*%s", core_addr_to_string_nz(utp.addr));
  }
  // Only the source form can be used, as the creation below parses text. A condition known just as
  // bytecode is dropped with a warning, and the tracepoint is made without it.
  const char *cond = nullptr;
  if (utp.cond_string)
    cond = utp.cond_string->c_str();
  else if (utp.cond)
    warning("Uploaded tracepoint %d condition has no source form, ignoring it", utp.number);

  bool made = false;
  // An error during creation is caught and turned into a null result, so one bad description need
  // not end the caller's work. The flag covers a creation that returns false without raising.
  const auto failure = catch_exception(RETURN_MASK_ERROR, [&] {
    made = create_breakpoint(get_current_arch(), location.c_str(), cond, -1, nullptr, false, false, utp.type, 0,
                             breakpoint_state().pending_break_support, tracepoint_breakpoint_ops, 0, utp.enabled, false,
                             CREATE_BREAKPOINT_FLAGS_INSERTED);
  });
  if (failure || !made) return nullptr;

  // The tracepoint just made has the latest number, so nothing that creates another may come
  // between the creation and this lookup.
  tracepoint *t = get_tracepoint(breakpoint_state().tracepoint_count);
  if (t == nullptr) internal_error(__FILE__, __LINE__, "%s", "tp != NULL");

  if (utp.pass > 0) {
    // Replayed as command text with the number spelled out, for example "5 12" for pass count 5 on
    // tracepoint 12. With FROM_TTY 0 it prints no confirmation.
    const std::string text = format("%d %d", utp.pass, t->number);
    trace_pass_command(text.c_str(), 0);
  }
  if (!utp.cmd_strings.empty()) {
    // The reader below is fed one stored line per call, and an empty optional tells it that the
    // script has ended.
    size_t next = 0;
    command_lines commands = read_command_lines_1(
        [&]() -> std::optional<std::string> {
          if (next == utp.cmd_strings.size()) return std::nullopt;
          return utp.cmd_strings[next++];
        },
        true, {});
    breakpoint_set_commands(*t, std::move(commands));
  } else if (!utp.actions.empty() || !utp.step_actions.empty()) {
    // Actions that exist only in the form for the target cannot become commands, so the tracepoint
    // is kept without them.
    warning("Uploaded tracepoint %d actions have no source form, ignoring them", utp.number);
  }
  // Taken over from the description, so the new tracepoint shows the hits and buffer use already
  // recorded.
  t->hit_count = utp.hit_count;
  t->traceframe_usage = (unsigned long)utp.traceframe_usage;
  return t;
}

void _initialize_tracepoints() {
  command_tables &t = tables();
  add_cmd("tracepoints", class_trace, nullptr, "Tracing of program execution without stopping the program.", t.cmdlist);
  // This text and the two after it are shared by the help of several commands, so an edit here
  // shows up in each of them.
  const std::string probe_text =
      "PROBE_MODIFIER, when given, places the tracepoint at a static probe: `-probe' for a\nprobe of any kind, "
      "`-probe-stap' for a SystemTap probe.\n";
  const std::string location_text =
      "LOCATION is a line number, a function name, or \"*\" and an address: the tracepoint\ngoes at the start of "
      "the line's or the function's code, or at the address itself.\nWithout LOCATION, the selected frame's "
      "address is taken.\n";
  const std::string more_text =
      "\nSeveral tracepoints may share a place, each with its own condition.\nSee \"help tracepoints\" for the other "
      "tracepoint commands.";
  cmd_list_element *c = add_com(
      "trace", class_breakpoint, trace_command,
      "Set a tracepoint at specified line or function.\n\nUsage: trace [PROBE_MODIFIER] [LOCATION] [thread "
      "THREADNUM] [if CONDITION]\n" +
          probe_text + location_text +
          "THREADNUM is a number that \"info threads\" shows; CONDITION is a boolean expression.\n" + more_text);
  set_cmd_completer(c, location_completer);
  add_com_alias("tp", "trace", class_alias, false);
  // These short forms also begin "tracepoints", so they are registered as aliases to make them
  // stand for "trace".
  add_com_alias("tr", "trace", class_alias, true);
  add_com_alias("tra", "trace", class_alias, true);
  add_com_alias("trac", "trace", class_alias, true);

  c = add_com(
      "ftrace", class_breakpoint, ftrace_command,
      "Set a fast tracepoint at specified line or function.\n\nUsage: ftrace [PROBE_MODIFIER] [LOCATION] "
      "[thread THREADNUM] [if CONDITION]\n" +
          probe_text + location_text +
          "A fast tracepoint is reached by a jump the target plants in the code, where\nit has room for one.\n" +
          more_text);
  set_cmd_completer(c, location_completer);

  // Has its own description of LOCATION because it also takes "-m MARKER_ID", which strace_command
  // detects.
  c = add_com("strace", class_breakpoint, strace_command,
              "Set a static tracepoint at specified line, function or marker.\n\nUsage: strace [LOCATION] [if "
              "CONDITION]\nLOCATION is a line number, a function name, \"*\" and an address, or\n-m MARKER_ID: "
              "the tracepoint probes the static marker compiled into the\nprogram at that place, or every marker "
              "with that identifier.\nWithout LOCATION, the selected frame's address is taken.\nStatic tracepoints "
              "take one more collect action, \"collect $_sdata\", which\ncollects the data the program passed to "
              "the marker; it is read back as the\nconvenience variable $_sdata when the trace is examined.\n"
              "CONDITION is a boolean expression.\n" +
                  more_text);
  set_cmd_completer(c, location_completer);

  add_com(
      "passcount", class_trace, trace_pass_command,
      "Set the passcount for a tracepoint.\nThe trace will end when the tracepoint has been passed 'count' "
      "times.\nUsage: passcount COUNT TPNUM, where TPNUM may also be \"all\";\nif TPNUM is omitted, passcount refers "
      "to the last tracepoint defined.");
  (void)t;
}

} // namespace vesk
