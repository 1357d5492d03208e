// The map from an address to the section of a loaded object file that holds it, and the relocation of a record when
// its sections are loaded elsewhere than its file says.
#pragma once

#include "vesk/support/core_addr.h"

#include <string_view>
#include <vector>

namespace vesk {

class objfile;
class program_space;
struct obj_section;

/// The section of the current program space's records that holds the address, or null.
obj_section *find_pc_section(CORE_ADDR pc);
bool pc_in_section(CORE_ADDR pc, std::string_view name);
/// Whether some section of the record holds the address; false for a null record.
bool is_addr_in_objfile(CORE_ADDR address, const objfile *record);

/// Records were added to the program space: the map is rebuilt on the next lookup unless updates are inhibited.
void new_objfiles_available(program_space &space);
/// Records were freed or moved: the map is rebuilt on the next lookup.
void objfiles_changed(program_space &space);
void objfiles_changed();
void inhibit_section_map_updates(program_space &space);
void resume_section_map_updates(program_space &space);

/// Whether two sections are the same, or the same-named sections of a file and its separate debug file.
bool matching_obj_sections(const obj_section *a, const obj_section *b);

/// Moves every target section of the file of that name with that section index to the address, keeping its size.
void exec_set_section_address(std::string_view filename, int index, CORE_ADDR address);

/// Moves the record and its separate debug files to the new offsets, one for each of its sections; false when
/// nothing moved.
bool objfile_relocate(objfile &record, const std::vector<CORE_ADDR> &new_offsets);
/// Sets every offset of the record and its separate debug files to `slide`.
bool objfile_rebase(objfile &record, CORE_ADDR slide);

} // namespace vesk
