// What the two displays of ".debug_line", and that of macros, share.
#pragma once

#include "corvel/feyl/dwarf/dwarf_object.h"
#include "formats/dwarf/line_program.h"

namespace corvel {

/// Nothing, after a warning, when neither this program nor those behind it can be shown.
std::optional<dwarf_line_header> read_debug_line_header(dwarf_cursor &in);

/// False, after a warning and with `in` behind the program, when it cannot be run.
bool check_line_range(dwarf_cursor &in, const dwarf_line_header &header);

/// The tables that follow a header. Both are numbered from 1.
struct line_tables {
  std::vector<std::string_view> directories;
  std::vector<dwarf_file_entry> files;

  static line_tables read(dwarf_cursor &in);

  std::optional<std::string_view> directory(uint64_t number) const;
  const dwarf_file_entry *file(uint64_t number) const {
    return number - 1 < files.size() ? &files[number - 1] : nullptr;
  }
};

/// Prints a standard opcode that only the header's count of operands describes.
void print_unknown_opcode(output_stream &out, const dwarf_line_header &header, const dwarf_line_operation &operation);

/// "[N]" for a program that counts operations within instructions, and otherwise nothing.
std::string op_index_text(const dwarf_line_header &header, const dwarf_line_registers &registers);

void display_debug_lines_raw(output_stream &out, const dwarf_section &section);
void display_debug_lines_decoded(output_stream &out, const dwarf_section &section, bool wide);

} // namespace corvel
