// The contents of an output's group sections.
#include "orx/core/error.h"
#include "orx/elf/write/symbol_table.h"

#include <algorithm>

namespace {

uint32_t signature_index(const orx &output, const orx_elf_section_data &group) {
  const uint32_t index = group.group_id ? orx_elf_symbol_from_orx_symbol(output, *group.group_id) : 0;
  return index != 0 ? index : orx_elf_symbol_from_orx_symbol(output, *group.symbol);
}

/// The flag word and the members' indices. The ring runs against the order in which they are listed.
std::vector<uint32_t> words_of(const orx &output, const asection &group) {
  std::vector<uint32_t> words;
  for_each_group_member(group, [&](const asection &member) {
    // In a copy or a link the ring is that of the input.
    const asection *written = member.owner == &output ? &member : member.output_section;
    if (written && written->owner == &output) words.push_back(elf_section_data(*written).this_idx);
  });
  words.push_back(group.flags.any(SEC_LINK_ONCE) ? GRP_COMDAT : 0);
  std::ranges::reverse(words);
  return words;
}

bool fill_group(orx &output, orx_elf_section_data &group) {
  const std::vector<uint32_t> words = words_of(output, group);
  if (words.size() * GRP_ENTRY_SIZE != group.this_hdr.sh_size) {
    orx_error_handler("%B: the size of group section `%A' does not match its members", output, group);
    return orx_fail(orx_error_bad_value);
  }
  const byte_span contents = output.memory.make_array<uint8_t>(group.this_hdr.sh_size);
  elf_field_writer out(contents, output.order());
  for (const uint32_t word : words) out.u32(word);
  group.this_hdr.contents = contents;
  if (group.this_hdr.sh_info == 0) group.this_hdr.sh_info = signature_index(output, group);
  return true;
}

} // namespace

bool orx_elf_set_group_contents(orx &output) {
  for (asection &section : output.sections)
    if (section.flags.any(SEC_GROUP) && section.flags.none(SEC_LINKER_CREATED) &&
        !fill_group(output, elf_section_data(section)))
      return false;
  return true;
}
