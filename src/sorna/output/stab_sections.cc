/*
 * Reserves a header record at the start of a stabs section and fills it in two steps. The file
 * name's string offset is stored at once, while the stab count and string size wait until section
 * sizes are known. `stab_header` remembers the place in between.
 */
#include "sorna/output/stab_sections.h"

#include "formats/stab.h"
#include "sorna/assembly.h"
#include "sorna/debug/stabs_writer.h"

namespace sorna {
namespace {

/// The header has the shape of a stab, whose fields it uses for the file's name, the count and the strings' size.
constexpr size_t stab_size = stab_record::file_size;
constexpr size_t name_field = stab_record::strx_offset, count_field = stab_record::desc_offset,
                 strings_size_field = stab_record::value_offset;

std::string string_section_name(const segment &section) { return format("%sstr", section.name); }

byte_span header_of(const segment &section) {
  return section.stab_header.frag->fr_literal(section.stab_header.offset, stab_size);
}

} // namespace

void obj_elf_init_stab_section(assembly &as, segment &section) {
  section.record_alignment(2);
  as.sections.frag_more(stab_size);
  // Must follow `frag_more`, whose bytes it locates, and come before `header_of`, which reads it.
  section.stab_header = as.sections.last_bytes(stab_size);
  const uint32_t name = as.stabs->get_stab_string_offset(as.input.file_name(), string_section_name(section));
  store_unsigned(header_of(section).subspan(name_field, 4), name);
}

void adjust_stab_sections(assembly &as) {
  for (const segment *section : as.sections.all()) {
    if (!section->stab_header.frag || !section->name.starts_with(".stab") || section->name.ends_with("str")) continue;
    const segment *strings = as.sections.find(string_section_name(*section));
    // The header itself is not counted: a section five records long holds four stabs.
    store_unsigned(header_of(*section).subspan(count_field, 2), section->orx_section->size / stab_size - 1);
    store_unsigned(header_of(*section).subspan(strings_size_field, 4), strings ? strings->orx_section->size : 0);
  }
}

} // namespace sorna
