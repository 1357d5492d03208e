/*
 * Writes the marker lines, each function testing the level itself so that callers can call it
 * unconditionally, except for `annotate_source`, which prints at every level. Most markers are a
 * plain test and print; a few also carry a number or a flag. One shared state holds the level, the
 * two hooks and the flags that keep the "invalid" markers from repeating.
 * `annotate_display_prompt` must run at each prompt to clear those flags, or the markers would
 * come only once while the target runs in the foreground.
 */
#include "vesk/support/annotations.h"

#include "vesk/support/hooks.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"

using namespace vesk;

namespace {
struct annotation_state {
  int level = 0;
  // Set when the marker is written, cleared by `annotate_display_prompt`.
  bool breakpoints_invalid_emitted = false, frames_invalid_emitted = false;
  // Either may be empty; the callers test before calling, since calling an empty `std::function`
  // throws.
  std::function<void()> signalled_hook, signal_hook;
};
// The state is made on first use, so it is ready even for code that runs during the initialisation
// of other static objects.
annotation_state &state() {
  static annotation_state state;
  return state;
}
} // namespace

// Hands out a reference: assigning through it changes the level for the next marker at once, and
// leaves the "already emitted" flags as they are.
int &vesk::annotation_level() { return state().level; }

// The test `> 1` keeps this marker at level 3 and up, where those tested with `== 2` fall silent.
// The newline in front puts the marker on a line of its own even when other output left the
// current line unfinished.
void vesk::annotate_starting() {
  if (annotation_level() > 1) printf_filtered("\n\032\032starting\n");
}

void vesk::annotate_stopped() {
  if (annotation_level() > 1) printf_filtered("\n\032\032stopped\n");
}

// The marker's text has hyphens where the function's name has underscores. The text is what the
// driving program matches, so it must not change along with a renamed function.
void vesk::annotate_signal_name() {
  if (annotation_level() == 2) printf_filtered("\n\032\032signal-name\n");
}

void vesk::annotate_signal_name_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032signal-name-end\n");
}

void vesk::annotate_signal_string() {
  if (annotation_level() == 2) printf_filtered("\n\032\032signal-string\n");
}

void vesk::annotate_signal_string_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032signal-string-end\n");
}

void vesk::annotate_breakpoints_headers() {
  if (annotation_level() == 2) printf_filtered("\n\032\032breakpoints-headers\n");
}

void vesk::annotate_breakpoints_table() {
  if (annotation_level() == 2) printf_filtered("\n\032\032breakpoints-table\n");
}

void vesk::annotate_record() {
  if (annotation_level() == 2) printf_filtered("\n\032\032record\n");
}

void vesk::annotate_breakpoints_table_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032breakpoints-table-end\n");
}

void vesk::annotate_field_name_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032field-name-end\n");
}

void vesk::annotate_field_value() {
  if (annotation_level() == 2) printf_filtered("\n\032\032field-value\n");
}

void vesk::annotate_field_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032field-end\n");
}

// Tested with `> 1`, as `annotate_error` is, so a driver at level 3 still learns how a command
// ended though the markers for fields and values are gone.
void vesk::annotate_quit() {
  if (annotation_level() > 1) printf_filtered("\n\032\032quit\n");
}

void vesk::annotate_error() {
  if (annotation_level() > 1) printf_filtered("\n\032\032error\n");
}

void vesk::annotate_value_history_value() {
  if (annotation_level() == 2) printf_filtered("\n\032\032value-history-value\n");
}

void vesk::annotate_value_history_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032value-history-end\n");
}

void vesk::annotate_value_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032value-end\n");
}

void vesk::annotate_display_begin() {
  if (annotation_level() == 2) printf_filtered("\n\032\032display-begin\n");
}

void vesk::annotate_display_number_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032display-number-end\n");
}

void vesk::annotate_display_format() {
  if (annotation_level() == 2) printf_filtered("\n\032\032display-format\n");
}

void vesk::annotate_display_expression() {
  if (annotation_level() == 2) printf_filtered("\n\032\032display-expression\n");
}

void vesk::annotate_display_expression_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032display-expression-end\n");
}

void vesk::annotate_display_value() {
  if (annotation_level() == 2) printf_filtered("\n\032\032display-value\n");
}

void vesk::annotate_display_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032display-end\n");
}

void vesk::annotate_arg_begin() {
  if (annotation_level() == 2) printf_filtered("\n\032\032arg-begin\n");
}

void vesk::annotate_arg_name_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032arg-name-end\n");
}

void vesk::annotate_arg_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032arg-end\n");
}

void vesk::annotate_function_call() {
  if (annotation_level() == 2) printf_filtered("\n\032\032function-call\n");
}

void vesk::annotate_signal_handler_caller() {
  if (annotation_level() == 2) printf_filtered("\n\032\032signal-handler-caller\n");
}

void vesk::annotate_frame_address() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-address\n");
}

void vesk::annotate_frame_address_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-address-end\n");
}

void vesk::annotate_frame_function_name() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-function-name\n");
}

void vesk::annotate_frame_args() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-args\n");
}

void vesk::annotate_frame_source_begin() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-source-begin\n");
}

void vesk::annotate_frame_source_file() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-source-file\n");
}

void vesk::annotate_frame_source_file_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-source-file-end\n");
}

void vesk::annotate_frame_source_line() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-source-line\n");
}

void vesk::annotate_frame_source_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-source-end\n");
}

void vesk::annotate_frame_where() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-where\n");
}

void vesk::annotate_frame_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032frame-end\n");
}

void vesk::annotate_elt_rep_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032elt-rep-end\n");
}

void vesk::annotate_elt() {
  if (annotation_level() == 2) printf_filtered("\n\032\032elt\n");
}

void vesk::annotate_array_section_end() {
  if (annotation_level() == 2) printf_filtered("\n\032\032array-section-end\n");
}

// The number follows the name after one space: 3 gives "breakpoint 3". The catchpoint, watchpoint
// and exited markers have the same form and the same level test.
void vesk::annotate_breakpoint(int number) {
  if (annotation_level() > 1) printf_filtered("\n\032\032breakpoint %d\n", number);
}

void vesk::annotate_catchpoint(int number) {
  if (annotation_level() > 1) printf_filtered("\n\032\032catchpoint %d\n", number);
}

void vesk::annotate_watchpoint(int number) {
  if (annotation_level() > 1) printf_filtered("\n\032\032watchpoint %d\n", number);
}

void vesk::annotate_exited(int number) {
  if (annotation_level() > 1) printf_filtered("\n\032\032exited %d\n", number);
}

// Has the form of the numbered markers above, but belongs to level 2 alone, like the other field
// markers.
void vesk::annotate_field(int number) {
  if (annotation_level() == 2) printf_filtered("\n\032\032field %d\n", number);
}

// Written with the unfiltered call, as are "thread-changed" and the two "invalid" markers; the
// other markers go through the filtered calls.
void vesk::annotate_new_thread() {
  if (annotation_level() > 1) {
    printf_unfiltered("\n\032\032new-thread\n");
  }
}

void vesk::annotate_thread_changed() {
  if (annotation_level() > 1) {
    printf_unfiltered("\n\032\032thread-changed\n");
  }
}

// The flag is a word of its own after the name: true gives "field-begin *", false "field-begin -".
// The value and argument markers below do the same.
void vesk::annotate_field_begin(bool dereferenceable) {
  if (annotation_level() == 2) printf_filtered("\n\032\032field-begin %s\n", dereferenceable ? "*" : "-");
}

void vesk::annotate_value_begin(bool dereferenceable) {
  if (annotation_level() == 2) printf_filtered("\n\032\032value-begin %s\n", dereferenceable ? "*" : "-");
}

void vesk::annotate_arg_value(bool dereferenceable) {
  if (annotation_level() == 2) printf_filtered("\n\032\032arg-value %s\n", dereferenceable ? "*" : "-");
}

// The hook runs before the level is tested, so it is called at level 0 too, and whatever it prints
// comes ahead of the marker.
void vesk::annotate_signalled() {
  if (state().signalled_hook) state().signalled_hook();
  if (annotation_level() > 1) printf_filtered("\n\032\032signalled\n");
}

// Same order as `annotate_signalled`, with a hook of its own: setting one does not affect the
// other.
void vesk::annotate_signal() {
  if (state().signal_hook) state().signal_hook();
  if (annotation_level() > 1) printf_filtered("\n\032\032signal\n");
}

// Goes to `vesk_stderr`, unlike the other markers, so it enters the same stream as text written
// there.
void vesk::annotate_error_begin() {
  if (annotation_level() > 1) fprintf_filtered(*vesk_stderr(), "\n\032\032error-begin\n");
}

void vesk::annotate_frames_invalid() {
  annotation_state &s = state();
  if (annotation_level() != 2) return;
  // In the foreground, three calls between two prompts give one marker; with the target in the
  // background, they give three. The flag is set only where the marker is written, so calls at
  // another level do not use up the one marker.
  if (!s.frames_invalid_emitted || hooks().target_runs_in_background()) {
    // Taken before the marker is written, and only when one will be.
    hooks().terminal_ours();
    printf_unfiltered("\n\032\032frames-invalid\n");
    s.frames_invalid_emitted = true;
  }
}

void vesk::annotate_breakpoint_changed(int number) {
  annotation_state &s = state();
  // A number of 0 or below gives no marker and leaves the flag alone, so a later change to a
  // breakpoint with a positive number is still announced. The number itself is not part of the
  // marker.
  if (number <= 0 || annotation_level() != 2) return;
  if (!s.breakpoints_invalid_emitted || hooks().target_runs_in_background()) {
    hooks().terminal_ours();
    printf_unfiltered("\n\032\032breakpoints-invalid\n");
    s.breakpoints_invalid_emitted = true;
  }
}

// Index first, then the flag: 5 and true give "value-history-begin 5 *".
void vesk::annotate_value_history_begin(int index, bool dereferenceable) {
  if (annotation_level() == 2)
    printf_filtered("\n\032\032value-history-begin %d %s\n", index, dereferenceable ? "*" : "-");
}

void vesk::annotate_array_section_begin(int index, bool dereferenceable) {
  if (annotation_level() == 2)
    printf_filtered("\n\032\032array-section-begin %d %s\n", index, dereferenceable ? "*" : "-");
}

// The count is unsigned and printed with `%u`; 200 gives "elt-rep 200".
void vesk::annotate_elt_rep(unsigned count) {
  if (annotation_level() == 2) printf_filtered("\n\032\032elt-rep %u\n", count);
}

// The only marker with two forms. Level 2 and above write a newline and the word "source" first;
// below that, the position follows the two bytes directly, with no newline in front. Level 0 is
// not tested here, so the caller must do it.
void vesk::annotate_source(std::string_view file_name, int line, int offset, bool middle, const veskarch *arch,
                           CORE_ADDR address) {
  if (annotation_level() > 1)
    printf_filtered("\n\032\032source ");
  else
    printf_filtered("\032\032");
  printf_filtered("%s:%d:%d:%s:%s\n", file_name, line, offset, middle ? "middle" : "beg", paddress(arch, address));
}

// Still written at level 3, where "frame-end" is not, so a driver at that level cannot wait for
// the closing marker.
void vesk::annotate_frame_begin(int level, const veskarch *arch, CORE_ADDR address) {
  if (annotation_level() > 1) printf_filtered("\n\032\032frame-begin %d %s\n", level, paddress(arch, address));
}

// Clears both flags whatever the level, so the next change after a prompt is announced again.
void vesk::annotate_display_prompt() {
  state().breakpoints_invalid_emitted = false;
  state().frames_invalid_emitted = false;
}

// Replaces both hooks at once; an empty function removes the one it stands for.
void vesk::set_annotate_signal_hooks(std::function<void()> signalled, std::function<void()> signal) {
  state().signalled_hook = std::move(signalled);
  state().signal_hook = std::move(signal);
}
