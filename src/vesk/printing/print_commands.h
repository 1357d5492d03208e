// The commands that evaluate and show: print, call, output, set and set variable with their /FMT, and ptype and
// whatis.
#pragma once

#include "vesk/support/core_addr.h"

namespace vesk {

class frame_info;
class ui_file;
struct symbol;
class value;
struct value_print_options;

/// A parsed /FMT: the count, the format letter (0 for the natural format) and the size letter (0 for none).
struct format_data {
  int count = 1;
  char format = 0;
  char size = 0;
  /// Print without scripted pretty-printers.
  bool raw = false;
};

/// Reads the letters after a '/' at `*string_ptr` and the blanks after them; what is not given comes from the
/// defaults.
format_data decode_format(const char **string_ptr, char oformat, char osize);
/// For commands that take only a format letter.
void validate_format(const format_data &fmt, const char *command);
/// Prints one value under `options.format`: aggregates through the value printer, scalars formatted.
void print_formatted(value &v, char size, const value_print_options &options, ui_file &stream);
/// "NAME = VALUE" on a line of its own, indented by two blanks a level, for the frame commands; a value that cannot
/// be read or printed shows its error instead. A null name is the symbol's.
void print_variable_and_value(const char *name, struct symbol &var, frame_info *frame, ui_file &stream, int indent);
/// The format of the last print command, the default of the next.
char &last_format();

/// ptype (SHOW 1) and whatis (SHOW -1): "type = " and the type of the expression in TEXT, after its /FLAGS; with
/// no TEXT the newest history value's.
void whatis_exp(const char *text, int show);
void _initialize_printcmd();

} // namespace vesk
