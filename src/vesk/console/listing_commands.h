// The commands that take source locations or addresses: list prints source lines, edit starts the user's editor on
// one, and disassemble prints the machine code of a function or a range.
#pragma once

#include "vesk/commands/command.h"
#include "vesk/symbols/symbol.h"

#include <string>
#include <string_view>

namespace vesk {

void list_command(command_args args, int from_tty);
void edit_command(command_args args, int from_tty);
void disassemble_command(command_args args, int from_tty);

/// Keeps the locations of the current program space that have a source file, sorted by whether the file has a
/// directory, then by directory, file name and line, without repeats of one file and line.
void filter_sals(symtabs_and_lines &sals);
/// Prints each location as "file: "NAME", line number: N".
void ambiguous_line_spec(const symtabs_and_lines &sals);

/// The shell command that edits `fullname` at `line`: the editor's text as the user gave it, then "+LINE" and the
/// file name quoted so that the shell takes every character of it literally.
std::string edit_shell_command(std::string_view editor, int line, std::string_view fullname);

/// The modifiers of disassemble ("/m", "/r", "/mr"); the rest of the text is left after them and their blanks.
int parse_disassemble_modifiers(const char *&text);

void _initialize_listing_commands();

} // namespace vesk
