// Annotations: marker lines mixed into the console's output, by which a program driving the console finds where a
// frame, a value, a breakpoint table or an error begins and ends. Each is two bytes of 26 and a name on a line of its
// own. Level 0 emits none, level 1 only the source position, level 2 all; above 2, only those for levels above 1.
#pragma once

#include "vesk/support/core_addr.h"

#include <functional>
#include <string_view>

namespace vesk {

class veskarch;

/// The `annotate` setting.
int &annotation_level();

// One function for each marker, named for it. Those with a flag end in "*" when the value's type can be
// dereferenced, "-" otherwise.
void annotate_starting();
void annotate_stopped();
void annotate_signal_name();
void annotate_signal_name_end();
void annotate_signal_string();
void annotate_signal_string_end();
void annotate_breakpoints_headers();
void annotate_breakpoints_table();
void annotate_record();
void annotate_breakpoints_table_end();
void annotate_field_name_end();
void annotate_field_value();
void annotate_field_end();
void annotate_quit();
void annotate_error();
void annotate_value_history_value();
void annotate_value_history_end();
void annotate_value_end();
void annotate_display_begin();
void annotate_display_number_end();
void annotate_display_format();
void annotate_display_expression();
void annotate_display_expression_end();
void annotate_display_value();
void annotate_display_end();
void annotate_arg_begin();
void annotate_arg_name_end();
void annotate_arg_end();
void annotate_function_call();
void annotate_signal_handler_caller();
void annotate_frame_address();
void annotate_frame_address_end();
void annotate_frame_function_name();
void annotate_frame_args();
void annotate_frame_source_begin();
void annotate_frame_source_file();
void annotate_frame_source_file_end();
void annotate_frame_source_line();
void annotate_frame_source_end();
void annotate_frame_where();
void annotate_frame_end();
void annotate_elt_rep_end();
void annotate_elt();
void annotate_array_section_end();
void annotate_breakpoint(int number);
void annotate_catchpoint(int number);
void annotate_watchpoint(int number);
void annotate_exited(int number);
void annotate_field(int number);
void annotate_new_thread();
void annotate_thread_changed();
void annotate_field_begin(bool dereferenceable);
void annotate_value_begin(bool dereferenceable);
void annotate_arg_value(bool dereferenceable);
void annotate_signalled();
void annotate_signal();
void annotate_error_begin();
void annotate_frames_invalid();
void annotate_value_history_begin(int index, bool dereferenceable);
void annotate_array_section_begin(int index, bool dereferenceable);
void annotate_elt_rep(unsigned count);
/// The current line of the source lister, for the frame printer: called only when annotations are on.
void annotate_source(std::string_view file_name, int line, int offset, bool middle, const veskarch *arch,
                     CORE_ADDR address);
void annotate_frame_begin(int level, const veskarch *arch, CORE_ADDR address);

/// Clears the "invalid" markers' memory of having been emitted; the top level calls this at each prompt.
void annotate_display_prompt();
/// The breakpoint observer: "breakpoints-invalid" once between prompts, or whenever the target runs in the background.
void annotate_breakpoint_changed(int number);

/// Called, when set, at the start of `annotate_signalled` and `annotate_signal`, whatever the level.
void set_annotate_signal_hooks(std::function<void()> signalled, std::function<void()> signal);

} // namespace vesk
