// ".debug_str", in hexadecimal and as text.
#include "corvel/feyl/byte_text.h"
#include "corvel/feyl/dwarf/display_table.h"

namespace corvel {

// Shows sixteen bytes a line, with the address on the left, hexadecimal groups of four in the
// middle and the text on the right.
void display_debug_str(dwarf_object &dwarf, const dwarf_section &section) {
  constexpr size_t bytes_per_line = 16, bytes_per_group = 4;
  constexpr uint8_t last_shown = 0x7f;
  if (dwarf.reports_empty(section)) return;
  dwarf.print_heading(section);

  output_stream &out = dwarf.out;
  for (size_t offset = 0; offset < section.size(); offset += bytes_per_line) {
    // The last line may be short: with 20 bytes, the view at offset 16 holds 4.
    const byte_view bytes = section.bytes.subspan(offset, std::min(bytes_per_line, section.size() - offset));
    out.print("  0x%8.8lx ", section.address + offset);
    // Goes through all sixteen columns even when bytes run out, so blanks keep the text aligned.
    for (size_t i = 0; i < bytes_per_line; ++i) {
      char column[] = "   ";
      if (i < bytes.size()) put_hex_byte(column, bytes[i]);
      out.write({column, (i + 1) % bytes_per_group == 0 ? size_t{3} : 2});
    }
    for (const uint8_t byte : bytes) out.put(byte >= ' ' && byte <= last_shown ? static_cast<char>(byte) : '.');
    out.put('\n');
  }
  out.put('\n');
}

} // namespace corvel
