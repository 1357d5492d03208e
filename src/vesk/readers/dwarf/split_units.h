// Split DWARF: a unit whose top entry in the program is only a stub, naming a ".dwo" file (or a package of them) that
// holds its entries. The stub gives the file's name, its compilation directory and the unit's identifier.
#pragma once

#include "vesk/readers/dwarf/units.h"
#include "vesk/support/orx_handles.h"

#include <map>
#include <optional>
#include <string>

namespace vesk {

struct dwo_sections {
  dwarf2_section_info abbrev, info, line, loc, macinfo, macro, str, str_offsets;
  std::vector<dwarf2_section_info> types;
};

/// One unit of a split file.
struct dwo_unit {
  dwo_file *dwo_file = nullptr;
  /// The compilation unit's identifier or the type unit's signature.
  uint64_t signature = 0;
  dwarf2_section_info *section = nullptr;
  sect_offset offset = 0;
  uint64_t length = 0;
  cu_offset type_offset_in_tu = 0;
};

struct dwo_file {
  std::string dwo_name;
  std::string comp_dir;
  orx_ref dbfd;
  dwo_sections sections;
  std::map<uint64_t, std::unique_ptr<dwo_unit>> cus, tus;
};

/// The string at `index` of the split file's string offsets.
const char *read_str_index(const die_reader_specs &reader, uint64_t index);
/// The address at `index` of ".debug_addr" for the unit.
CORE_ADDR read_addr_index(dwarf2_cu &cu, uint64_t index);
/// The same for a unit that may not be loaded: its top entry is read, only to learn its base and address size.
CORE_ADDR dwarf2_read_addr_index(dwarf2_per_cu_data &per_cu, uint64_t index);

} // namespace vesk

namespace vesk {

/// The top entry of the split unit that a stub names, read in place of the stub's.
struct dwo_read_result {
  die_reader_specs reader;
  const uint8_t *info_ptr = nullptr;
  die_info *comp_unit_die = nullptr;
  bool has_children = false;
  /// A split unit without entries gives the unit's reader nothing.
  bool has_entries = true;
};
/// Finds the split unit of a stub and reads its top entry; nothing, after a warning, when it cannot be found.
std::optional<dwo_read_result> read_cutu_die_from_dwo(dwarf2_per_cu_data &this_cu, dwarf2_cu &cu, die_info *stub,
                                                      bool stub_has_children);
/// The split unit of a stub: from the package file when there is one, else from the split file it names; null after
/// a warning.
dwo_unit *lookup_dwo_cutu(dwarf2_per_cu_data &this_unit, const char *dwo_name, const char *comp_dir, uint64_t signature,
                          bool is_debug_types);
/// Opens a split or package file found along the current directory (with `search_cwd`) and the debug-file
/// directories.
orx_ref try_open_dwop_file(objfile &record, std::string_view file_name, bool is_dwp, bool search_cwd);
/// The split file of a name and directory already opened, or null; and the same for a package's virtual file,
/// made when new.
dwo_file *lookup_dwo_file(dwarf2_per_objfile &state, const std::string &name, const char *comp_dir);
dwo_file *add_virtual_dwo_file(dwarf2_per_objfile &state, const std::string &name, const char *comp_dir, bool &created);
/// Reads a type unit straight from its split file.
void init_tu_and_read_dwo_dies(dwarf2_per_cu_data &this_cu, bool keep, const die_reader_func &reader);

} // namespace vesk
