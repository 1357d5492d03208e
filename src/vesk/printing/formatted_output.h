// Formatted output: "printf" prints values through a C-style format in double quotes, reading strings from the
// program and formatting pointers and decimal floating numbers itself; "eval" builds a command line the same way and
// runs it.
#pragma once

namespace vesk {

class ui_file;

/// Parses "FORMAT", ARG... and prints the result on the stream.
void ui_printf(const char *arg, ui_file &stream);

void _initialize_formatted_output();

} // namespace vesk
