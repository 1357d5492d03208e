#include "orx/elf/read/notes.h"

#include "formats/elf/note.h"
#include "orx/elf/read/tables.h"

bool orx_elf_read_object_notes(orx &file, const elf_shdr &section) {
  const auto bytes = orx_elf_section_bytes(file, section);
  if (!bytes) return false;
  elf_obj_tdata &elf = elf_tdata(file);
  // Only a section that cannot be read spoils the file. A section named like a note may hold anything, so notes that
  // cannot be parsed end the walk and leave the file as it is.
  for (byte_reader in(*bytes, file.order()); !in.at_end();) {
    const auto note = elf_internal_note::decode(in);
    if (!note) break;
    if (note->type == NT_GNU_BUILD_ID && note->is_owned_by("GNU")) {
      if (note->descriptor.empty()) break;
      elf.build_id = note->descriptor;
    } else if (note->type == NT_STAPSDT && note->is_owned_by("stapsdt")) {
      elf.sdt_notes.push_front(note->descriptor);
    }
  }
  return true;
}
