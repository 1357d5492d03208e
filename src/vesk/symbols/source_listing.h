// The current source position that `list`, relative line numbers and searches work from; each source file's line
// offsets, read once; printing ranges of source lines; and the commands forward-search, reverse-search, info source
// and info line with the settings listsize and filename-display.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class veskarch;

enum print_source_lines_flags : int {
  /// An unopenable file gives a record of line and file, not the system's error.
  PRINT_SOURCE_LINES_NOERROR = 1,
  /// Every line starts with the file name and ":".
  PRINT_SOURCE_LINES_FILENAME = 2,
};

/// The current position: program space, symtab and line, every other field clear.
symtab_and_line get_current_source_symtab_and_line();
/// Makes the position current and returns the one before.
symtab_and_line set_current_source_symtab_and_line(const symtab_and_line &sal);
void clear_current_source_symtab_and_line();
/// Chooses a default file when none is current; an error when the program space has no symbols.
void set_default_source_symtab_and_line();
/// Makes `s` current at line 1, or with null chooses a default file: main's, else the last non-header file.
void select_source_symtab(symtab *s);
/// The position that `select_source_symtab` chooses when no file is current, without choosing it.
std::optional<symtab_and_line> default_source_position();

int get_first_line_listed();
int get_last_line_listed();
/// The listsize setting: INT_MAX when unlimited.
int get_lines_to_list();

/// Fills the symtab's line offsets from the open file.
void find_source_lines(symtab &s, int fd);
/// Prints lines [line, stopline) of `s`.
void print_source_lines(symtab *s, int line, int stopline, int flags);
/// Emits the source annotation of the line and makes it current; false when the file or line is not there.
bool identify_source_line(symtab *s, int line, bool mid_statement, CORE_ADDR pc);

/// The whole text of the symtab's source file; none when the file cannot be opened, an error when reading it fails.
std::optional<std::string> source_file_text(symtab &s);

/// The name to show for the symtab's file, as the filename-display setting says.
std::string_view symtab_to_filename_for_display(symtab &s);

/// Forgets which file was listed last and whether it opened.
void forget_last_source_visited();
/// Clears the current position when it lies in a symtab of `record`, which is going away.
void forget_source_position_in(const objfile &record);

/// The address as the user reads it: hexadecimal, then the function and offset in angle brackets when known.
std::string symbolic_address(const veskarch *arch, CORE_ADDR address);

void _initialize_source_listing();

} // namespace vesk
