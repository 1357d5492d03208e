#include "vesk/breakpoints/breakpoint_commands.h"

#include "libquarn/file_name.h"
#include "vesk/arch/regcache.h"
#include "vesk/breakpoints/breakpoint_settings.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/script.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/frames/stack.h"
#include "vesk/run/continuations.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/infrun.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/extension.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/stop_reasons.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/source_files.h"
#include "vesk/target/target.h"
#include "vesk/values/expression_completion.h"
#include "vesk/values/internalvar.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <span>

namespace vesk {
namespace {

/// The first word of a stored line.
bool line_starts_with(const std::string &line, std::string_view word) {
  return line.compare(0, word.size(), word) == 0;
}

/// Every breakpoint of B's ring, B first.
std::vector<breakpoint *> ring_of(breakpoint &b) {
  std::vector<breakpoint *> ring{&b};
  for (breakpoint *related = b.related_breakpoint; related != &b && related != nullptr;
       related = related->related_breakpoint)
    ring.push_back(related);
  return ring;
}

// "commands"

/// Reads the list once, for the first breakpoint named, and gives it to every breakpoint named.
void commands_command_1(const char *arg, int from_tty, const command_line *control) {
  std::string numbers;
  const breakpoint_globals &n = breakpoint_state();
  if (arg == nullptr || *arg == '\0') {
    if (n.breakpoint_count - n.prev_breakpoint_count > 1)
      numbers = format("%d-%d", n.prev_breakpoint_count + 1, n.breakpoint_count);
    else if (n.breakpoint_count > 0)
      numbers = format("%d", n.breakpoint_count);
  } else {
    numbers = arg;
  }

  counted_command_line list;
  bool found = false;
  map_breakpoint_numbers(numbers.c_str(), [&](breakpoint &b) {
    if (!list) {
      if (control != nullptr) {
        list = std::make_shared<const command_lines>(control->body_list.empty() ? command_lines{}
                                                                                : control->body_list.front());
      } else {
        const std::string prompt = format("Type commands for breakpoint(s) %s, one per line.", numbers);
        // A tracepoint's lines are actions, checked as they are typed.
        line_validator validator;
        if (is_tracepoint(b))
          validator = [&b](const std::string &line) {
            validate_actionline(line.c_str(), static_cast<tracepoint &>(b));
          };
        list = std::make_shared<const command_lines>(read_command_lines(prompt, from_tty, true, validator));
      }
    }
    found = true;
    if (b.commands == list) return;
    validate_commands_for_breakpoint(b, *list);
    b.commands = list;
    if (is_tracepoint(b)) tracepoint_commands_replaced(static_cast<tracepoint &>(b));
    observers().breakpoint_modified.notify(&b);
  });
  if (!found) error("No breakpoints specified.");
}

void commands_command(command_args arg, int from_tty) { commands_command_1(arg, from_tty, nullptr); }

// "condition"

void condition_command(command_args arg, int from_tty) {
  if (arg == nullptr) error_no_arg("breakpoint number");
  const char *p = arg;
  const int bnum = get_number(p);
  if (bnum == 0) error("Bad breakpoint argument: '%s'", arg);
  for (const auto &b : all_breakpoints()) {
    if (b->number != bnum) continue;
    if (extension().breakpoint_has_cond(b->py_bp_object))
      error("Cannot set a condition where a Python 'stop' method has been defined in the breakpoint.");
    set_breakpoint_condition(*b, p, from_tty);
    if (is_breakpoint(*b)) update_global_location_list(true);
    return;
  }
  error("No breakpoint number %d.", bnum);
}

std::vector<std::string> condition_completer(cmd_list_element *command, const char *text, const char *word) {
  const char *start = skip_spaces_const(text);
  const char *space = skip_to_space_const(start);
  if (*space != '\0') return expression_completer(command, skip_spaces_const(space), word);
  if (*start == '$') {
    // "$" and a digit is a history reference, which has no names to offer.
    if (std::isdigit(static_cast<unsigned char>(start[1]))) return {};
    std::vector<std::string> names;
    const std::string_view prefix(start + 1);
    for (const internalvar *variable : all_internalvars())
      if (std::string_view(variable->name).starts_with(prefix)) names.push_back("$" + variable->name);
    return names;
  }
  std::vector<std::string> candidates;
  const size_t length = std::strlen(start);
  for (const auto &b : all_breakpoints()) {
    const std::string number = std::to_string(b->number);
    if (number.compare(0, length, start) == 0) candidates.push_back(number);
  }
  return candidates;
}

// "ignore"

void ignore_command(command_args args, int from_tty) {
  if (args == nullptr) error_no_arg("a breakpoint number");
  const char *p = args;
  const int num = get_number(p);
  if (num == 0) error("bad breakpoint number: '%s'", args);
  if (*p == '\0') error("Second argument (specified ignore-count) is missing.");
  set_ignore_count(num, int(evaluator().parse_and_eval_long(p)), from_tty);
  if (from_tty) printf_filtered("\n");
}

// "enable", "disable"

void disable_breakpoint_1(breakpoint &b) {
  if (b.type == bp_watchpoint_scope || b.enable == bp_permanent) return;
  disable_breakpoint(b);
}

void enable_one_location(const char *word, bool enable) {
  bp_location &location = find_location_by_number(word);
  if (location.enabled != enable) mark_breakpoint_location_modified(location);
  location.enabled = enable;
  if (location.owner != nullptr) forget_passes(*location.owner);
  update_global_location_list(enable);
}

/// "enable" and "disable" with words: a location N.L, or a number list.
void enable_or_disable_words(const char *args, bool enable) {
  const char *p = args;
  while (*(p = skip_spaces_const(p)) != '\0') {
    const char *end = skip_to_space_const(p);
    const std::string word(p, end);
    if (word.find('.') != std::string::npos) {
      enable_one_location(word.c_str(), enable);
    } else {
      map_breakpoint_numbers(word.c_str(), [&](breakpoint &b) {
        for (breakpoint *member : ring_of(b)) {
          if (enable)
            enable_breakpoint_disp(*member, member->disposition, 0);
          else
            disable_breakpoint_1(*member);
        }
      });
    }
    p = end;
  }
}

void enable_command(command_args args, int) {
  if (args == nullptr || *args == '\0') {
    for (size_t i = 0; i < all_breakpoints().size(); ++i) {
      breakpoint &b = *all_breakpoints()[i];
      if (b.number > 0) enable_breakpoint_disp(b, b.disposition, 0);
    }
    return;
  }
  enable_or_disable_words(args, true);
}

void disable_command(command_args args, int) {
  if (args == nullptr || *args == '\0') {
    for (size_t i = 0; i < all_breakpoints().size(); ++i) {
      breakpoint &b = *all_breakpoints()[i];
      if (b.number > 0) disable_breakpoint_1(b);
    }
    return;
  }
  enable_or_disable_words(args, false);
}

void enable_with_disposition(const char *args, bpdisp disposition, int count) {
  map_breakpoint_numbers(args, [&](breakpoint &b) {
    for (breakpoint *member : ring_of(b)) enable_breakpoint_disp(*member, disposition, count);
  });
}

void enable_count_command(command_args args, int) {
  if (args == nullptr) error_no_arg("hit count");
  const char *p = args;
  const int count = get_number(p);
  enable_with_disposition(p, disp_disable, count);
}

// "delete", "clear"

void delete_command(command_args arg, int from_tty) {
  dont_repeat();
  if (arg == nullptr || *arg == '\0') {
    const bool any =
        std::any_of(all_breakpoints().begin(), all_breakpoints().end(), [](const auto &b) { return b->number > 0; });
    if (!any) return;
    if (from_tty && !query("Delete all breakpoints? ")) return;
    std::vector<breakpoint *> doomed;
    for (const auto &b : all_breakpoints())
      if (b->number > 0) doomed.push_back(b.get());
    for (breakpoint *b : doomed) delete_breakpoint(b);
    return;
  }
  map_breakpoint_numbers(arg, [](breakpoint &b) {
    // The ring is collected first, since deleting one member unlinks it.
    for (breakpoint *member : ring_of(b)) delete_breakpoint(member);
  });
}

void delete_trace_command(command_args arg, int from_tty) {
  dont_repeat();
  if (arg == nullptr || *arg == '\0') {
    std::vector<breakpoint *> doomed;
    for (const auto &b : all_breakpoints())
      if (b->number > 0 && is_tracepoint(*b)) doomed.push_back(b.get());
    if (doomed.empty()) return;
    if (from_tty && !query("Delete all tracepoints? ")) return;
    for (breakpoint *b : doomed) delete_breakpoint(b);
    return;
  }
  map_breakpoint_numbers(arg, [](breakpoint &b) {
    if (!is_tracepoint(b)) return;
    for (breakpoint *member : ring_of(b)) delete_breakpoint(member);
  });
}

bool location_matches_by_line(const bp_location &location, const symtab_and_line &sal) {
  if (location.symtab == nullptr || sal.symtab == nullptr || location.pspace != sal.pspace) return false;
  if (location.line_number != sal.line) return false;
  return filename_cmp(symtab_to_fullname(*location.symtab), symtab_to_fullname(*sal.symtab)) == 0;
}

void clear_command(command_args arg, int from_tty) {
  symtabs_and_lines sals;
  bool default_match;
  if (arg != nullptr) {
    sals = decode_line_with_current_source(arg, DECODE_LINE_FUNFIRSTLINE | DECODE_LINE_LIST_MODE);
    default_match = false;
  } else {
    symtab_and_line sal = get_last_displayed_sal();
    if (sal.symtab == nullptr) error("No source file specified.");
    sals.push_back(sal);
    default_match = true;
  }

  std::vector<breakpoint *> found;
  for (const symtab_and_line &sal : sals) {
    const bool match_by_line = default_match || sal.explicit_line;
    for (const auto &b : all_breakpoints()) {
      if (b->type == bp_none || is_watchpoint(*b)) continue;
      const bool matches = std::any_of(b->loc.begin(), b->loc.end(), [&](const auto &location) {
        const bool by_address =
            sal.pc != 0 && !sal.explicit_line && location->pspace == sal.pspace && location->address == sal.pc &&
            (!section_is_overlay(location->section) || sal.section == nullptr || location->section == sal.section);
        return by_address || (match_by_line && location_matches_by_line(*location, sal));
      });
      if (matches && std::find(found.begin(), found.end(), b.get()) == found.end()) found.push_back(b.get());
    }
  }
  if (found.empty()) {
    if (arg != nullptr) error("No breakpoint at %s.", arg);
    error("No breakpoint at this line.");
  }
  std::sort(found.begin(), found.end(), [](const breakpoint *a, const breakpoint *b) {
    return a->number != b->number ? a->number < b->number : a < b;
  });

  if (found.size() > 1) from_tty = 1;
  if (from_tty) {
    if (found.size() == 1)
      printf_unfiltered("Deleted breakpoint ");
    else
      printf_unfiltered("Deleted breakpoints ");
  }
  for (breakpoint *b : found) {
    if (from_tty) printf_unfiltered("%d ", b->number);
    delete_breakpoint(b);
  }
  if (from_tty) printf_unfiltered("\n");
}

// dbx mode

void stop_command(command_args, int) {
  printf_filtered("Specify the type of breakpoint to set.\nUsage: stop in <function | address>\n       stop at "
                  "<line>\n");
}

void stop_at_command(command_args arg, int from_tty) {
  bool bad = arg == nullptr || *arg == '*';
  if (!bad) {
    const char *colon = std::strchr(arg, ':');
    if (colon != nullptr)
      bad = colon[1] == ':';
    else
      bad = !std::isdigit(static_cast<unsigned char>(*arg));
  }
  if (bad) {
    printf_filtered("Usage: stop at <line>\n");
    return;
  }
  break_command(arg, from_tty);
}

void stop_in_command(command_args arg, int from_tty) {
  bool bad = arg == nullptr;
  if (!bad && *arg != '*') {
    const char *colon = std::strchr(arg, ':');
    if (colon != nullptr)
      bad = colon[1] != ':';
    else
      bad = std::isdigit(static_cast<unsigned char>(*arg));
  }
  if (bad) {
    printf_filtered("Usage: stop in <function | address>\n");
    return;
  }
  break_command(arg, from_tty);
}

/// Ends `until` or `advance` where the program already is at a place asked for: `show` changes what the stop shows
/// (a hidden copy, the line begun there) while the thread counts as running, and the stop is reported as reached.
/// Where the last stop held back the breakpoints of the line reached, they are hit there, and the stop is theirs.
template <class Show> void reach_without_running(Show show) {
  set_running(user_visible_resume_ptid(1), true);
  show();
  set_running(user_visible_resume_ptid(1), false);
  const symtab_and_line reached = find_frame_sal(get_current_frame());
  if (bpstat held = take_held_stop(inferior_ptid(), regcache_read_pc(get_current_regcache()), &reached)) {
    inferior_thread().control.stop_bpstat = std::move(held);
    run_state().stop_print_frame = true;
  } else if (current_uiout()->is_mi_like_p())
    current_uiout()->field_string("reason", async_reason_lookup(EXEC_ASYNC_LOCATION_REACHED));
  normal_stop();
  if (target_can_async_p()) inferior_event_handler(INF_EXEC_COMPLETE);
}

/// Whether one of `sals` is on the line of `line` in its file, and at its address where `at_address`.
bool asks_for_line(std::span<const symtab_and_line> sals, const symtab_and_line &line, bool at_address) {
  return std::ranges::any_of(sals, [&](const symtab_and_line &sal) {
    return (!at_address || sal.pc == line.pc) && sal.symtab != nullptr && sal.line == line.line &&
           filename_cmp(sal.symtab->filename, line.symtab->filename) == 0;
  });
}

/// Ends `until` or `advance` at `line` of the function of `frame`, the innermost, where the program already is.
void reach_line_without_running(frame_info *frame, const symtab_and_line &line) {
  reach_without_running([&] {
    show_line_at_stop(inferior_ptid(), line_named_at_stop{get_frame_function(frame), line.symtab, line.line});
  });
}

} // namespace

void until_break_command(const char *arg, int from_tty, bool anywhere) {
  (void)from_tty;
  clear_proceed_status();

  symtabs_and_lines sals;
  const char *text = arg;
  if (last_displayed_sal_is_valid())
    sals = decode_line_1(text, DECODE_LINE_FUNFIRSTLINE, get_last_displayed_symtab(), get_last_displayed_line());
  else
    sals = decode_line_1(text, DECODE_LINE_FUNFIRSTLINE, nullptr, 0);
  if (sals.empty()) error("Couldn't get information on specified line.");
  if (text != nullptr && *text != '\0') error("Junk at end of arguments.");
  // A function's inlined copies are each a position of it: the program runs to whichever it reaches first.
  for (symtab_and_line &sal : sals) resolve_sal_pc(sal);

  const int thread = inferior_thread().num;
  frame_info *frame = get_selected_frame(nullptr);
  veskarch *frame_arch = get_frame_arch(frame);
  const frame_id stack_frame_id = get_stack_frame_id(frame);
  const frame_id caller_frame_id = frame_unwind_caller_id(frame);

  // Deleted when the command ends, however it ends, unless the program still runs and a continuation takes them.
  struct until_breakpoints {
    std::vector<breakpoint *> at_locations;
    breakpoint *at_caller = nullptr;
    int thread;
    bool owned = true;
    ~until_breakpoints() {
      if (!owned) return;
      for (breakpoint *b : at_locations) delete_breakpoint(b);
      if (at_caller != nullptr) {
        delete_breakpoint(at_caller);
        delete_longjmp_breakpoint(thread);
      }
    }
  } made{.thread = thread};

  // In an inlined function, the caller is the frame the function's code returns to, in the same stack frame and with no
  // return address of its own: the program steps until it is there, as "finish" does, and the breakpoints stop it
  // on the way. The real frame's caller is where the program comes back to past them all.
  const bool out_of_copy = step_out_of_inlined_frame(frame);
  inferior_thread().control.until_inline_caller = out_of_copy;
  if (frame_id_p(caller_frame_id)) {
    const CORE_ADDR caller_pc = frame_unwind_caller_pc(frame);
    symtab_and_line caller = find_pc_line(caller_pc, false);
    caller.pc = caller_pc;
    made.at_caller = set_momentary_breakpoint(frame_unwind_caller_arch(frame), caller, caller_frame_id, bp_until);
    // Back in the caller, the caller is shown, whatever begins where it resumes.
    for (const auto &location : made.at_caller->loc) location->named_function = nullptr;
    set_longjmp_breakpoint(inferior_thread(), caller_frame_id);
  }
  // `until` stops at a place in the frame it runs in: out of an inlined copy, a place in another call of the same
  // function (another copy of it) belongs to another frame, as where the calls are real ones, and the program runs
  // until the copy returns. The compiler may begin the next call just where this one returns.
  if (out_of_copy && !anywhere)
    if (const block *copy = inlined_copy_of_frame(get_frame_id(frame)); copy != nullptr && copy->function != nullptr)
      std::erase_if(sals, [copy](const symtab_and_line &sal) {
        const block *other = block_for_pc(sal.pc);
        while (other != nullptr && !(other->function != nullptr && block_inlined_p(other))) other = other->superblock;
        // Code that the compiler merged from several calls (no call line) goes on with this one.
        return other != nullptr && other != copy && !contained_in(copy, other) && other->function != nullptr &&
               other->function->line != 0 &&
               symbol_natural_name(*other->function) == symbol_natural_name(*copy->function);
      });
  // Stopped in a copy just left past its last work, where a later line of the copy asked for is placed too (the
  // closing brace after a `return`), the program is already at that line.
  if (frame_relative_level(frame) == 0)
    if (const std::optional<symtab_and_line> later = later_line_of_left_copy(frame);
        later && asks_for_line(sals, *later, false)) {
      reach_line_without_running(frame, *later);
      return;
    }
  // Stopped at the start of a copy's line where the next statement of the copy, the one asked for, is placed too, the
  // program is already at that statement.
  if (frame_relative_level(frame) == 0)
    if (const std::optional<symtab_and_line> later = later_copy_line_at_stop(frame);
        later && asks_for_line(sals, *later, true)) {
      reach_line_without_running(frame, *later);
      return;
    }
  // Stopped at a line without code of its own where the pass of the later line asked for begins too, the program is
  // already where it would come to that line: the command comes to it without running anything.
  if (frame_relative_level(frame) == 0)
    for (const symtab_and_line &sal : sals)
      if (sal.pc == get_frame_pc(frame) && sal.symtab != nullptr && sal.line > 0 &&
          stop_begins_later_line(frame, *sal.symtab, sal.line)) {
        reach_without_running([&] {
          show_line_at_stop(inferior_ptid(), line_named_at_stop{get_frame_function(frame), sal.symtab, sal.line,
                                                                frame_inlined_callees(frame) > 0});
        });
        return;
      }
  // Stopped where hidden inlined copies begin, the start of one of them, asked for by its function's name, is where
  // the program already is: the command comes to it without running anything, and the copy is shown, as a step into
  // it shows it.
  if (frame_relative_level(frame) == 0 && inline_skipped_frames(inferior_ptid()) > 0) {
    const CORE_ADDR pc = get_frame_pc(frame);
    const symbol *shown = get_frame_function(frame);
    const symbol *reached = nullptr;
    // Only a copy still hidden inside the frame shown: at a copy's own stop the command runs on as anywhere else.
    for (const symtab_and_line &sal : sals)
      if (sal.pc == pc && sal.function != nullptr && shown != nullptr && sal.function != shown)
        for (const block *b = block_for_pc(pc); b != nullptr && reached == nullptr; b = b->superblock)
          if (b->function == sal.function && block_inlined_p(b) && contained_in(b, shown->ginfo.value.block))
            reached = sal.function;
    if (reached != nullptr) {
      reach_without_running([&] {
        while (inline_skipped_frames(inferior_ptid()) > 0 && get_frame_function(get_current_frame()) != reached)
          step_into_inline_function(inferior_ptid());
      });
      return;
    }
  }
  // Stopped at an earlier line than the one beginning where the program stands (a loop's set-up that ran before
  // the loop's first statement), a place there is where the program already is: it comes to it without running.
  if (frame_relative_level(frame) == 0)
    if (const std::optional<symtab_and_line> begun = line_begun_past_shown(frame);
        begun && std::ranges::any_of(sals, [&](const symtab_and_line &sal) { return sal.pc == begun->pc; })) {
      reach_without_running([&] { show_line_beginning_at_pc(inferior_ptid(), frame, *begun); });
      return;
    }
  // Stopped in a copy just left, elsewhere than a place asked for: the copy has already returned, and the command
  // ends in its caller, where the program is, as it ends when a called frame returns.
  if (out_of_copy && frame_relative_level(frame) == 0 && inline_left_copy_shown(inferior_ptid())) {
    reach_without_running([] { return_from_left_copy(inferior_ptid()); });
    return;
  }
  // Standing at the caller's statement that falls into a copy that is all loop, the place there of the copy or of a
  // line in it is where that statement goes on into the copy: the program runs the statement first.
  const CORE_ADDR stop_pc = get_frame_pc(get_current_frame());
  const std::shared_ptr<const function_entries> entries = function_entries::at(frame_arch, stop_pc);
  for (symtab_and_line &sal : sals)
    if (sal.pc == stop_pc && entries != nullptr && entries->code() != nullptr &&
        entries->statement_into_copy_at(sal.pc) && find_pc_line(sal.pc, false).line != sal.line)
      sal.pc += entries->code()->width();
  // Shown in a copy at its caller's transfer into it, the program stands where the transfer enters the copy, as a
  // step from there starts: a place there is reached the next time control comes to it, not on the way in.
  const CORE_ADDR step_start = step_start_pc(get_current_frame());
  for (const symtab_and_line &sal : sals) {
    breakpoint *b = set_momentary_breakpoint(frame_arch, sal, anywhere ? null_frame_id : stack_frame_id, bp_until);
    if (step_start != stop_pc && sal.pc == step_start) b->ignore_count = 1;
    made.at_locations.push_back(b);
  }

  proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, out_of_copy);

  if (target_can_async_p() && is_running(inferior_ptid())) {
    made.owned = false;
    add_continuation(inferior_thread(), [locations = made.at_locations, caller = made.at_caller, thread](bool) {
      for (breakpoint *b : locations) delete_breakpoint(b);
      if (caller != nullptr) delete_breakpoint(caller);
      delete_longjmp_breakpoint(thread);
    });
  }
}

void set_breakpoint_count(int count) {
  breakpoint_globals &n = breakpoint_state();
  n.prev_breakpoint_count = n.breakpoint_count;
  n.breakpoint_count = count;
  set_internalvar_integer(lookup_internalvar("bpnum"), count);
}

void set_breakpoint_number(bool internal, breakpoint &b) {
  if (internal) {
    b.number = breakpoint_state().internal_breakpoint_number--;
    return;
  }
  set_breakpoint_count(breakpoint_state().breakpoint_count + 1);
  b.number = breakpoint_state().breakpoint_count;
}

void start_rbreak_breakpoints() {
  breakpoint_globals &n = breakpoint_state();
  n.rbreak_start_breakpoint_count = n.breakpoint_count;
}
void end_rbreak_breakpoints() {
  breakpoint_globals &n = breakpoint_state();
  n.prev_breakpoint_count = n.rbreak_start_breakpoint_count;
}

void map_breakpoint_numbers(const char *args, const std::function<void(breakpoint &)> &each) {
  if (args == nullptr || *args == '\0') error_no_arg("one or more breakpoint numbers");
  get_number_or_range_state state;
  init_number_or_range(state, args);
  while (!state.finished) {
    // A range may run to millions of numbers.
    quit_if_interrupted();
    const char *where = state.string;
    const int num = get_number_or_range(state);
    if (num == 0) {
      warning("bad breakpoint number at or near '%s'", where);
      continue;
    }
    // The chain may change while EACH runs, so look the number up afresh.
    breakpoint *target = nullptr;
    for (const auto &b : all_breakpoints())
      if (b->number == num) {
        target = b.get();
        break;
      }
    if (target == nullptr)
      printf_unfiltered("No breakpoint number %d.\n", num);
    else
      each(*target);
  }
}

bool command_line_is_silent(const command_lines &lines) {
  if (lines.empty()) return false;
  const std::string &first = lines.front().line;
  return first == "silent" || (compatibility().xdb_commands && first == "Q");
}

void check_no_tracepoint_commands(const command_lines &lines) {
  for (const command_line &c : lines) {
    if (c.control_type == while_stepping_control)
      error("The 'while-stepping' command can only be used for tracepoints");
    for (const command_lines &body : c.body_list) check_no_tracepoint_commands(body);
    if (line_starts_with(c.line, "collect ")) error("The 'collect' command can only be used for tracepoints");
    if (line_starts_with(c.line, "teval ")) error("The 'teval' command can only be used for tracepoints");
  }
}

void validate_commands_for_breakpoint(const breakpoint &b, const command_lines &lines) {
  if (!is_tracepoint(b)) {
    check_no_tracepoint_commands(lines);
    return;
  }
  const command_line *while_stepping = nullptr;
  for (const command_line &c : lines) {
    if (c.control_type != while_stepping_control) continue;
    if (b.type == bp_fast_tracepoint) error("The 'while-stepping' command cannot be used for fast tracepoint");
    if (b.type == bp_static_tracepoint) error("The 'while-stepping' command cannot be used for static tracepoint");
    if (while_stepping != nullptr) error("The 'while-stepping' command can be used only once");
    while_stepping = &c;
  }
  if (while_stepping == nullptr) return;
  if (while_stepping->body_list.size() != 1)
    internal_error(__FILE__, __LINE__, "%s", "while_stepping->body_count == 1");
  for (const command_line &c : while_stepping->body_list.front())
    if (c.control_type == while_stepping_control) error("The 'while-stepping' command cannot be nested");
}

void set_ignore_count(int number, int count, int from_tty) {
  for (const auto &b : all_breakpoints()) {
    if (b->number != number) continue;
    if (is_tracepoint(*b)) {
      if (from_tty && count > 0) printf_filtered("Ignore count ignored for tracepoint %d.", number);
      return;
    }
    b->ignore_count = std::max(count, 0);
    if (from_tty) {
      if (count <= 0)
        printf_filtered("Will stop next time breakpoint %d is reached.", number);
      else if (count == 1)
        printf_filtered("Will ignore next crossing of breakpoint %d.", number);
      else
        printf_filtered("Will ignore next %d crossings of breakpoint %d.", count, number);
    }
    observers().breakpoint_modified.notify(b.get());
    return;
  }
  error("No breakpoint number %d.", number);
}

void enable_breakpoint_disp(breakpoint &b, bpdisp disposition, int count) {
  if (b.type == bp_hardware_breakpoint) {
    const int wanted = hw_breakpoint_used_count() + 1;
    const int answer = target_can_use_hw_breakpoint(bp_hardware_breakpoint, wanted, 0);
    if (answer == 0) error("No hardware breakpoint support in the target.");
    if (answer < 0) error("Hardware breakpoints used exceeds limit.");
  }
  if (is_watchpoint(b)) {
    const enable_state saved = b.enable;
    const auto failure = catch_exception(RETURN_MASK_ALL, [&] {
      b.enable = bp_enabled;
      b.re_set();
    });
    if (failure) {
      b.enable = saved;
      exception_fprintf(*vesk_stderr(), *failure, format("Cannot enable watchpoint %d: ", b.number));
      return;
    }
  }
  b.enable = bp_enabled;
  forget_passes(b);
  mark_breakpoint_modified(b);
  b.disposition = disposition;
  b.enable_count = count;
  update_global_location_list(true);
  observers().breakpoint_modified.notify(&b);
}

void _initialize_breakpoint_commands() {
  command_tables &t = tables();
  // After each command the top level runs the command lists of the breakpoints the program stopped at; a command
  // that fails drops them.
  top_level().after_command = bpstat_do_actions;
  top_level().clear_breakpoint_actions = bpstat_clear_actions;
  script_extensions().commands_from_control_command = [](const char *arguments, const command_line &line) {
    commands_command_1(arguments, 0, &line);
    return simple_control;
  };

  add_com("commands", class_breakpoint, commands_command,
          "Set commands to be executed when a breakpoint is hit.\nUsage: commands [NUMBERS]\nThe lines that follow, up "
          "to one that says \"end\", run each time the program\nstops at the breakpoints named (by default those "
          "the last breakpoint command\nmade). A first line \"silent\" keeps the stop itself from being reported.");

  cmd_list_element *c =
      add_com("condition", class_breakpoint, condition_command,
              "Specify breakpoint number N to break only if COND is true.\nUsage: condition N [COND]\nCOND is "
              "evaluated each time breakpoint N is reached; without COND the\nbreakpoint stops every time again.");
  set_cmd_completer(c, condition_completer);

  add_com("ignore", class_breakpoint, ignore_command,
          "Set ignore-count of breakpoint number N to COUNT.\nUsage: ignore N COUNT\nThe next COUNT times the program "
          "reaches breakpoint N it goes on without\nstopping.");
  if (compatibility().xdb_commands) add_com_alias("bc", "ignore", class_breakpoint, true);

  const char *enable_doc = "Enable some breakpoints.\nUsage: enable [N | N.L]...\nEach N names a breakpoint and N.L "
                           "one location of it; without arguments every\nbreakpoint is enabled. The subcommands "
                           "enable breakpoints for a limited number\nof stops.";
  add_prefix_cmd("enable", class_breakpoint, enable_command, enable_doc, t.enablelist, "enable ", 1, t.cmdlist);
  add_com_alias("en", "enable", class_breakpoint, true);
  if (compatibility().xdb_commands) add_com("ab", class_breakpoint, enable_command, enable_doc);

  static command_table enable_breakpoints_list;
  add_prefix_cmd("breakpoints", class_breakpoint, enable_command,
                 "Enable some breakpoints.\nUsage: enable breakpoints [N | N.L]...\nThe same as \"enable\", which is "
                 "its usual short form.",
                 enable_breakpoints_list, "enable breakpoints ", 1, t.enablelist);

  const auto once = [](command_args args, int) { enable_with_disposition(args, disp_disable, 1); };
  const auto del = [](command_args args, int) { enable_with_disposition(args, disp_del, 1); };
  for (command_table *table : {&t.enablelist, &enable_breakpoints_list}) {
    add_cmd("once", no_class, once,
            "Enable breakpoints for one hit.  Give breakpoint numbers.\nA breakpoint enabled so disables itself when "
            "the program stops at it.",
            *table);
    add_cmd("delete", no_class, del,
            "Enable breakpoints and delete when hit.  Give breakpoint numbers.\nA breakpoint enabled so is deleted "
            "when the program stops at it.",
            *table);
    add_cmd("count", no_class, enable_count_command,
            "Enable breakpoints for COUNT hits.  Give count and then breakpoint numbers.\nEach stop at such a "
            "breakpoint counts down; at zero it disables itself.",
            *table);
  }

  const char *disable_doc = "Disable some breakpoints.\nUsage: disable [N | N.L]...\nA disabled breakpoint stays, but "
                            "stops nothing until it is enabled again;\nwithout arguments every breakpoint is "
                            "disabled.";
  add_prefix_cmd("disable", class_breakpoint, disable_command, disable_doc, t.disablelist, "disable ", 1, t.cmdlist);
  add_com_alias("dis", "disable", class_breakpoint, true);
  add_com_alias("disa", "disable", class_breakpoint, true);
  if (compatibility().xdb_commands) add_com("sb", class_breakpoint, disable_command, disable_doc);
  add_cmd("breakpoints", class_alias, disable_command, disable_doc, t.disablelist);

  const char *delete_doc =
      "Delete some breakpoints or auto-display expressions.\nUsage: delete [NUMBERS]\nWithout numbers every breakpoint "
      "is deleted, after a question at a terminal.\nThe subcommands delete other things that have numbers.";
  add_prefix_cmd("delete", class_breakpoint, delete_command, delete_doc, t.deletelist, "delete ", 1, t.cmdlist);
  add_com_alias("d", "delete", class_breakpoint, true);
  add_com_alias("del", "delete", class_breakpoint, true);
  if (compatibility().xdb_commands)
    add_com("db", class_breakpoint, delete_command, "Delete some breakpoints.\nUsage: db [NUMBERS]");
  add_cmd("breakpoints", class_alias, delete_command, delete_doc, t.deletelist);

  c = add_com(
      "clear", class_breakpoint, clear_command,
      "Clear breakpoint at specified line or function.\nUsage: clear [LOCATION]\nDeletes every breakpoint at the place "
      "LOCATION names: a line, a function (its\nfirst line) or \"*\" and an address. Without LOCATION, the line "
      "where the\nselected frame is executing. \"delete\" removes breakpoints by their numbers\ninstead.");
  add_com_alias("cl", "clear", class_breakpoint, true);
  set_cmd_completer(c, location_completer);

  add_cmd("tracepoints", class_trace, delete_trace_command,
          "Delete specified tracepoints.\nUsage: delete tracepoints [NUMBERS]\nWithout numbers every tracepoint is "
          "deleted.",
          t.deletelist);
  add_alias_cmd("tr", "tracepoints", class_trace, true, t.deletelist);
  deprecate_cmd(add_cmd(
                    "tracepoints", class_trace, [](command_args args, int) { disable_command(args, 0); },
                    "Disable specified tracepoints.\nUsage: disable tracepoints [NUMBERS]", t.disablelist),
                "disable");
  deprecate_cmd(add_cmd(
                    "tracepoints", class_trace, [](command_args args, int) { enable_command(args, 0); },
                    "Enable specified tracepoints.\nUsage: enable tracepoints [NUMBERS]", t.enablelist),
                "enable");

  if (compatibility().dbx_commands) {
    add_abbrev_prefix_cmd("stop", class_breakpoint, stop_command,
                          "Break in function/address or break at a line in the current file.", t.stoplist, "stop ", 1,
                          t.cmdlist);
    add_cmd("in", class_breakpoint, stop_in_command, "Break in function or address.", t.stoplist);
    add_cmd("at", class_breakpoint, stop_at_command, "Break at a line in the current file.", t.stoplist);
  }
}

} // namespace vesk
