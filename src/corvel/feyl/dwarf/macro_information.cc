// ".debug_macinfo": the macros of DWARF 2 to 4.
#include "corvel/feyl/dwarf/display_table.h"
#include "formats/dwarf/constants.h"

namespace corvel {

void display_debug_macinfo(dwarf_object &dwarf, const dwarf_section &section) {
  dwarf.print_heading(section);
  output_stream &out = dwarf.out;
  dwarf_cursor in = section.cursor();
  const auto number = [&] { return static_cast<int32_t>(in.uleb128()); };
  while (!in.at_end()) {
    switch (const uint8_t type = in.u8()) {
    case DW_MACINFO_start_file:
      out.print(" DW_MACINFO_start_file - lineno: %d", number());
      out.print(" filenum: %d\n", number());
      break;
    case DW_MACINFO_end_file: out.write(" DW_MACINFO_end_file\n"); break;
    case DW_MACINFO_define:
    case DW_MACINFO_undef:
      out.print(" DW_MACINFO_%s - lineno : %d", type == DW_MACINFO_define ? "define" : "undef", number());
      out.print(" macro : %s\n", in.c_string());
      break;
    case DW_MACINFO_vendor_ext:
      out.print(" DW_MACINFO_vendor_ext - constant : %d", number());
      out.print(" string : %s\n", in.c_string());
      break;
    default: break;
    }
  }
}

} // namespace corvel
