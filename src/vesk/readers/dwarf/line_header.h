// The header of a unit's line-number program: its opcode parameters and its tables of directories and files. The same
// header serves the line table, the files that symbols and macros name, and the index's lists of file names.
#pragma once

#include "vesk/readers/dwarf/entries.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct dwarf2_cu;
struct partial_symtab;
struct symtab;

struct file_entry {
  /// In the section; null for an entry of `DW_LNE_define_file` without a name.
  const char *name = nullptr;
  /// 0 for the compilation directory, else from 1 into `include_dirs`.
  uint64_t dir_index = 0;
  uint64_t mod_time = 0;
  uint64_t length = 0;
  /// The program gave a row for it.
  bool included_p = false;
  /// The file's symtab once known.
  symtab *symtab = nullptr;
};

struct line_header {
  uint64_t total_length = 0;
  uint16_t version = 0;
  uint64_t header_length = 0;
  uint8_t minimum_instruction_length = 0;
  uint8_t maximum_ops_per_instruction = 1;
  uint8_t default_is_stmt = 0;
  int line_base = 0;
  uint8_t line_range = 0;
  uint8_t opcode_base = 0;
  /// Entry 0 is unused; entry i is the operand count of standard opcode i.
  std::vector<uint8_t> standard_opcode_lengths;
  std::vector<const char *> include_dirs;
  std::vector<file_entry> file_names;
  /// In the section: where the program begins and ends.
  const uint8_t *statement_program_start = nullptr, *statement_program_end = nullptr;
  sect_offset offset = 0;
  /// Where the program begins in the section.
  sect_offset statement_program_offset = 0;
  /// The 32- or 64-bit form of the header.
  uint32_t offset_size = 4;

  unsigned num_include_dirs() const { return unsigned(include_dirs.size()); }
  unsigned num_file_names() const { return unsigned(file_names.size()); }
  /// The directory of a file, or null when it has none in the table.
  const char *file_directory(const file_entry &file) const {
    return file.dir_index - 1 < include_dirs.size() ? include_dirs[file.dir_index - 1] : nullptr;
  }
};

/// A file name of a unit joined to the directory it is relative to (an include directory, or the compilation
/// directory): a name that is absolute, or that has no directory, stands alone. Its "." components and doubled
/// slashes add nothing and are left out: "DIR" and "./util.h" give "DIR/util.h", as ".." is kept.
std::string join_unit_file_name(std::string_view dir, std::string_view name);

/// The header at `offset` of the unit's line section, or null (with a complaint) when it cannot be read.
std::unique_ptr<line_header> dwarf_decode_line_header(sect_offset offset, dwarf2_cu &cu);
/// Runs the program: into the unit's symtab builder when `pst` is null, else only to make include partial tables.
void dwarf_decode_lines(line_header &lh, const char *comp_dir, dwarf2_cu &cu, partial_symtab *pst);
/// Starts the builder's subfile of a file of the table.
void dwarf2_start_subfile(dwarf2_cu &cu, const char *filename, const char *dirname, const char *comp_dir);
/// The name of file number `file` (from 1), with its directory when it is relative; "<bad macro file number %d>" with
/// a complaint for a number outside the table.
std::string file_file_name(int file, const line_header &lh);
/// A unit's file name and compilation directory.
struct file_and_directory {
  /// "<unknown>" when the unit has none.
  const char *name = nullptr;
  std::optional<std::string> comp_dir;

  const char *comp_dir_or_null() const { return comp_dir ? comp_dir->c_str() : nullptr; }
};
file_and_directory find_file_and_directory(die_info *die, dwarf2_cu &cu);

} // namespace vesk
