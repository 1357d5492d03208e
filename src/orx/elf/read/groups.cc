#include "orx/elf/read/groups.h"

#include "orx/core/error.h"
#include "orx/elf/read/tables.h"

#include <algorithm>

bool elf_group_reader::is_well_formed(const elf_shdr &header) {
  return header.sh_entsize == GRP_ENTRY_SIZE && header.sh_size != 0 && header.sh_size % GRP_ENTRY_SIZE == 0;
}

std::optional<elf_group_reader::group> elf_group_reader::read_group(uint32_t index) const {
  const auto bytes = orx_elf_section_bytes(file_, header(index));
  if (!bytes) {
    orx_error_handler("%B: invalid size field in group section header: 0x%lx", file_, header(index).sh_size);
    return orx_fail(orx_error_bad_value);
  }
  byte_reader in(*bytes, file_.order());
  group read{.index = index, .is_comdat = (in.u32() & GRP_COMDAT) != 0};
  while (!in.at_end()) {
    uint32_t member = in.u32();
    if (member >= membership_.size()) {
      orx_error_handler("%B: invalid SHT_GROUP entry", file_);
      member = 0;
    }
    read.members.push_back(member);
  }
  return read;
}

void elf_group_reader::read_groups() {
  membership_.resize(elf_tdata(file_).num_elf_sections());
  bool has_groups = false;
  // Sound groups do not overlap, so together they fit in the file. That bounds the memory a damaged one can claim.
  uint64_t room = file_.image.size();
  for (uint32_t index = 1; index < membership_.size(); ++index) {
    const elf_shdr &candidate = header(index);
    if (candidate.sh_type != SHT_GROUP || !is_well_formed(candidate) || candidate.sh_size == GRP_ENTRY_SIZE) continue;
    has_groups = true;
    if (candidate.sh_size > room && candidate.sh_size <= file_.image.size()) {
      orx_error_handler("%B: corrupt size field in group section header: 0x%lx", file_, candidate.sh_size);
      orx_set_error(orx_error_bad_value);
    } else if (auto read = read_group(index)) {
      room -= candidate.sh_size;
      groups_.push_back(std::move(*read));
    }
  }
  if (has_groups && groups_.empty()) orx_error_handler("%B: no valid group sections found", file_);

  for (group &each : groups_)
    for (size_t place = 0; place < each.members.size(); ++place)
      if (membership &slot = membership_[each.members[place]]; !slot.of) slot = {&each, place};
}

std::optional<std::string_view> elf_group_reader::signature(const group &of,
                                                            const symbol_table_loader &load_symbol_table) const {
  const uint32_t table = header(of.index).sh_link;
  if (table >= membership_.size() || header(table).sh_type != SHT_SYMTAB || !load_symbol_table(table))
    return std::nullopt;
  const auto symbol = orx_sym_from_r_symndx(file_, header(of.index).sh_info);
  if (!symbol) return std::nullopt;
  return orx_elf_sym_name(file_, header(table), *symbol);
}

bool elf_group_reader::add_member(uint32_t index, const symbol_table_loader &load_symbol_table) {
  if (membership_.empty()) read_groups();
  orx_elf_section_data &section = elf_section_data(*header(index).orx_section);
  const auto [of, place] = membership_[index];
  if (!of) {
    orx_error_handler("%B: no group info for section %A", file_, section);
    return false;
  }

  if (of->anchor < of->members.size()) {
    orx_elf_section_data &anchor = elf_section_data(*header(of->members[of->anchor]).orx_section);
    section.group_name = anchor.group_name;
    section.next_in_group = std::exchange(anchor.next_in_group, &section);
  } else {
    section.group_name = signature(*of, load_symbol_table);
    if (!section.group_name) return false;
    section.next_in_group = &section;
  }
  of->anchor = std::min(of->anchor, place);
  if (asection *group_section = header(of->index).orx_section)
    elf_section_data(*group_section).next_in_group = &section;
  return true;
}

void elf_group_reader::add_group_section(uint32_t index) {
  const auto found = std::ranges::lower_bound(groups_, index, {}, &group::index);
  if (found == groups_.end() || found->index != index) return;
  for (const uint32_t member : found->members) {
    asection *section = header(member).orx_section;
    if (section && elf_section_data(*section).group_name)
      elf_section_data(*header(index).orx_section).next_in_group = section;
  }
}

bool elf_group_reader::finish(const group &listed) {
  asection &group_section = *header(listed.index).orx_section;
  if (listed.is_comdat) group_section.flags |= SEC_LINK_ONCE;
  bool all_known = true;
  for (const uint32_t index : listed.members) {
    const elf_internal_shdr &member = header(index);
    if (member.orx_section) {
      elf_section_data(*member.orx_section).sec_group = &group_section;
    } else if (member.is_relocations()) {
      // Relocations go with their section, and are not listed in the groups that we write.
      group_section.size -= GRP_ENTRY_SIZE;
    } else {
      const auto name = orx_elf_string_from_elf_section(file_, elf_elfheader(file_).e_shstrndx, member.sh_name);
      orx_error_handler("%B: unknown [%d] section `%s' in group [%s]", file_, member.sh_type, name.value_or("(null)"),
                        group_section.name);
      all_known = false;
    }
  }
  return all_known;
}

bool elf_group_reader::finish() {
  bool all_known = true;
  for (const group &each : groups_) all_known = finish(each) && all_known;
  return all_known;
}
