#include "corvel/feyl/dwarf/lines.h"

#include "corvel/feyl/dwarf/display_table.h"

namespace corvel {

std::optional<dwarf_line_header> read_debug_line_header(dwarf_cursor &in) {
  dwarf_extent extent = read_dwarf_extent(in);
  const uint64_t length_size = in.encoding.offset_size == 4 ? 4 : 12;
  if (!range_fits(length_size, extent.length, in.size())) {
    // A length that a relocation was to complete is just its addend.
    if (extent.length != static_cast<uint32_t>(-length_size)) {
      warn("The line info appears to be corrupt - the section is too small\n");
      return std::nullopt;
    }
    extent.length = in.size() - length_size;
  }

  const dwarf_line_header header = read_dwarf_line_header(in, extent);
  if (!dwarf_version_is_supported(header.version))
    warn("Only DWARF version 2, 3 and 4 line info is currently supported.\n");
  else if (header.maximum_ops_per_insn == 0)
    warn("Invalid maximum operations per insn.\n");
  else
    return header;
  return std::nullopt;
}

bool check_line_range(dwarf_cursor &in, const dwarf_line_header &header) {
  if (header.line_range != 0) return true;
  warn("Line range of 0 is invalid; skipping the line number program at offset 0x%lx\n", header.offset);
  in.seek(header.end());
  return false;
}

line_tables line_tables::read(dwarf_cursor &in) {
  line_tables tables;
  while (const auto directory = read_dwarf_directory(in)) tables.directories.push_back(*directory);
  while (const auto file = read_dwarf_file_entry(in)) tables.files.push_back(*file);
  return tables;
}

std::optional<std::string_view> line_tables::directory(uint64_t number) const {
  if (number - 1 >= directories.size()) return std::nullopt;
  return directories[number - 1];
}

void print_unknown_opcode(output_stream &out, const dwarf_line_header &header, const dwarf_line_operation &operation) {
  out.print("  Unknown opcode %d with operands: ", operation.opcode);
  byte_reader operands(operation.operands);
  for (unsigned left = header.standard_opcode_lengths[operation.opcode - 1]; left > 0; --left)
    out.print("0x%x%s", operands.uleb128(), left > 1 ? ", " : "");
  out.put('\n');
}

std::string op_index_text(const dwarf_line_header &header, const dwarf_line_registers &registers) {
  return header.maximum_ops_per_insn == 1 ? std::string() : format("[%d]", registers.op_index);
}

void display_debug_lines(dwarf_object &dwarf, const dwarf_section &section) {
  const dwarf_selection &selection = dwarf.selection;
  if (selection.displays.any(do_debug_lines_raw)) display_debug_lines_raw(dwarf.out, section);
  if (selection.displays.any(do_debug_lines_decoded))
    display_debug_lines_decoded(dwarf.out, section, selection.do_wide);
}

} // namespace corvel
