// The alternate file: a shared file of debugging information that several programs' DWARF refers to, named by the
// ".gnu_debugaltlink" section (its name and build ID). Units, strings and entries there are reached through the
// `DW_FORM_GNU_ref_alt` and `DW_FORM_GNU_strp_alt` forms and through imported units.
#pragma once

#include "vesk/readers/dwarf/units.h"
#include "vesk/support/orx_handles.h"

namespace vesk {

struct dwz_file {
  orx_ref dwz_orx;
  dwarf2_section_info abbrev, info, str, line, macro, vesk_index;
};

/// The record's alternate file, opened on first need; null when the record names none. A file that is named but
/// cannot be found, or whose build ID differs, is an error.
dwz_file *dwarf2_get_dwz_file(dwarf2_per_objfile &state);
/// A string of the alternate file's ".debug_str"; the errors name that file.
const char *read_indirect_string_from_dwz(dwz_file *dwz, sect_offset offset);

} // namespace vesk
