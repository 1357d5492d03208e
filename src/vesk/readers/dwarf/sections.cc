/*
 * Names the DWARF sections of ELF files and brings a section's contents into memory on first use.
 * A record starts out with an object-file section and its size; `dwarf2_read_section` then sets
 * `buffer` and may correct `size`. A virtual record has no bytes of its own: reading it reads its
 * containing section and points into that buffer, and the name and owner lookups take the same
 * single step through the container. Callers read first and then test `buffer`, which stays null
 * for an empty section.
 */
#include "vesk/readers/dwarf/sections.h"

#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "orx/core/section_contents.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/objfile.h"

#include <cstring>

namespace vesk {

// Designated initializers must keep the order of the struct's fields. `.eh_frame` has no second
// name, and `matches` skips an empty one, so a nameless section is not taken for it.
const dwarf2_debug_sections dwarf2_elf_names = {
    .info = {".debug_info", ".zdebug_info"},
    .abbrev = {".debug_abbrev", ".zdebug_abbrev"},
    .line = {".debug_line", ".zdebug_line"},
    .loc = {".debug_loc", ".zdebug_loc"},
    .macinfo = {".debug_macinfo", ".zdebug_macinfo"},
    .macro = {".debug_macro", ".zdebug_macro"},
    .str = {".debug_str", ".zdebug_str"},
    .ranges = {".debug_ranges", ".zdebug_ranges"},
    .types = {".debug_types", ".zdebug_types"},
    .addr = {".debug_addr", ".zdebug_addr"},
    .frame = {".debug_frame", ".zdebug_frame"},
    .eh_frame = {".eh_frame", {}},
    .vesk_index = {".vesk_index", ".zvesk_index"},
    .sentinel = 23,
};

namespace {

// Looks through one level only: a container that is itself virtual is not followed further. Null
// when there is no section.
asection *real_section(const dwarf2_section_info &info) {
  return info.is_virtual ? (info.containing_section ? info.containing_section->the_asection : nullptr)
                         : info.the_asection;
}

/// The contents of a section with relocations, relocated by the record's reader, in the record's arena; empty when
/// the reader relocates nothing.
byte_view relocated_contents(objfile &record, asection &section) {
  const std::vector<uint8_t> bytes = symfile_relocate_debug_section(record, section);
  if (bytes.empty()) return {};
  // The vector dies with this call, while `buffer` is used long after it, hence the copy into the
  // record's arena.
  auto *copy = static_cast<uint8_t *>(record.objfile_obstack.allocate(bytes.size(), 1));
  std::memcpy(copy, bytes.data(), bytes.size());
  return {copy, bytes.size()};
}

} // namespace

bool dwarf2_section_empty_p(const dwarf2_section_info &info) {
  if (info.is_virtual) return info.containing_section == nullptr || info.size == 0;
  return info.the_asection == nullptr || info.size == 0;
}

orx *get_section_orx_owner(const dwarf2_section_info &info) {
  asection *section = real_section(info);
  return section ? section->owner : nullptr;
}

asection *get_section_orx_section(const dwarf2_section_info &info) { return real_section(info); }

std::string_view get_section_name(const dwarf2_section_info &info) {
  const asection *section = real_section(info);
  if (section == nullptr) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "sectp != NULL");
  return section->name;
}

// Unlike `get_section_name`, an absent section gives an empty name here, not an internal error.
std::string_view get_section_file_name(const dwarf2_section_info &info) {
  const orx *owner = get_section_orx_owner(info);
  return owner ? std::string_view(owner->filename) : std::string_view();
}

void dwarf2_section_buffer_overflow_complaint(const dwarf2_section_info &info) {
  complaint(symfile_complaints(), "debug info runs off end of %s section [in module %s]", get_section_name(info),
            get_section_file_name(info));
}

void dwarf2_read_section(objfile &record, dwarf2_section_info &info) {
  if (info.readin) return;
  info.buffer = nullptr;
  // Set before the work, so a read that ends in an error is not tried again: later calls return at
  // once with a null buffer.
  info.readin = true;

  if (info.is_virtual) {
    if (info.size == 0) return;
    dwarf2_section_info *containing = info.containing_section;
    asection *section = containing ? containing->the_asection : nullptr;
    if (section == nullptr) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "sectp != NULL");
    if (section->flags.any(SEC_RELOC))
      error("Dwarf Error: DWP format V2 with relocations is not supported in section %s [in module %s]",
            get_section_name(info), get_section_file_name(info));
    // The container goes first, because its read may change its size, and the range is checked
    // against the size after it. Subtracting avoids a sum that could wrap: in 100 bytes, offset 60
    // leaves 40, so a length of 50 is refused.
    dwarf2_read_section(record, *containing);
    // The package file's own tables gave the range: it must lie inside the section it names.
    if (info.virtual_offset > containing->size || info.size > containing->size - info.virtual_offset)
      error("Dwarf Error: bad DWP hash table, section offset out of range in section %s [in module %s]",
            get_section_name(info), get_section_file_name(info));
    if (containing->buffer == nullptr)
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "containing_section->buffer != NULL");
    info.buffer = containing->buffer + info.virtual_offset;
    return;
  }

  if (dwarf2_section_empty_p(info)) return;
  asection &section = *info.the_asection;
  if (section.flags.any(SEC_RELOC) && section.owner) {
    byte_view contents = relocated_contents(record, section);
    // Relocations that change nothing leave the contents as the file has them.
    if (contents.empty()) {
      const std::optional<byte_view> plain = orx_get_full_section_contents(section);
      if (!plain)
        error("Dwarf Error: Can't read DWARF data in section %s [in module %s]", get_section_name(info),
              get_section_file_name(info));
      contents = *plain;
    }
    info.buffer = contents.empty() ? nullptr : contents.data();
    info.size = contents.size();
    return;
  }
  const byte_view contents = vesk_orx_map_section(section);
  if (contents.empty()) {
    // With the size cleared, `dwarf2_section_empty_p` also reports the section as empty from now
    // on.
    info.size = 0;
    return;
  }
  info.buffer = contents.data();
  info.size = contents.size();
}

} // namespace vesk
