#include "orx/link/edit/merge.h"

#include <algorithm>
#include <bit>

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"
#include "orx/link/edit/merge_pool.h"

namespace {

/// Whether every entity keeps the alignment that it is entitled to when entities are moved about.
bool has_movable_entities(const asection &section) {
  const uint64_t alignment = uint64_t{1} << section.alignment_power;
  if (section.entsize < alignment) return section.flags.any(SEC_STRINGS) && std::has_single_bit(section.entsize);
  return section.entsize % alignment == 0;
}

bool can_merge(const asection &section) {
  return section.output_section && section.size != 0 && section.flags.none(SEC_EXCLUDE | SEC_RELOC) &&
         section.entsize != 0 && section.size % section.entsize == 0 && has_movable_entities(section);
}

const merge_input &input_of(const asection &section) { return *section.link_data.get<merge_input>(); }

} // namespace

sec_merge_info::sec_merge_info() = default;
sec_merge_info::~sec_merge_info() = default;

bool sec_merge_info::add_merge_section(asection &section) {
  if (!can_merge(section)) return true;
  const auto contents = orx_get_full_section_contents(section);
  if (!contents) return false;

  const bool strings = section.flags.any(SEC_STRINGS);
  auto &pool = pools_[{section.output_section->id, strings, section.entsize, section.alignment_power}];
  if (!pool) pool = std::make_unique<merge_pool>(strings, section.entsize, uint64_t{1} << section.alignment_power);
  section.link_data = &pool->add(section, *contents);
  section.sec_info_type = SEC_INFO_TYPE_MERGE;
  section.rawsize = section.size;
  return true;
}

void sec_merge_info::merge_sections() {
  for (const auto &[kind, pool] : pools_) pool->merge();
}

merged_place sec_merge_info::merged_section_offset(asection &section, orx_vma offset) const {
  if (offset >= section.rawsize) {
    if (offset > section.rawsize)
      orx_error_handler("%s: access beyond end of merged section (%ld)", section.owner->filename,
                        static_cast<int64_t>(offset));
    return {&section, section.size};
  }
  const merge_input &input = input_of(section);
  return input.pool.locate(input, offset);
}

bool sec_merge_info::write_merged_section(const asection &section) const {
  const merge_input &input = input_of(section);
  if (input.stored.empty()) return true;
  byte_vector bytes(section.size);
  for (const merge_entity *entity : input.stored)
    std::ranges::copy(as_byte_view(entity->string), byte_span(bytes).subspan(entity->index).begin());
  return orx_set_section_contents(*section.output_section, bytes, section.output_offset);
}
