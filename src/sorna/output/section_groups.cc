/*
 * Collects the sections that name a group, then makes one `.group` section and finds or makes one
 * signature symbol for each group. The members are chained through the library's own section data,
 * and the group section points at the head of that chain. The signature's library symbol is filled
 * in by a separate later step, because it is read from `bsym`.
 */
#include "sorna/output/section_groups.h"

#include "orx/elf/section.h"
#include "sorna/assembly.h"

namespace sorna {
namespace {

constexpr uint64_t group_word_size = 4;

struct membership {
  std::string_view name;
  /// The member made last; the others follow through `next_in_group`.
  asection *head = nullptr;
  uint64_t count = 0;
  bool is_comdat = false;
};

/// In the order in which the groups first appear.
std::vector<membership> gather_groups(const assembly &as) {
  std::vector<membership> groups;
  std::unordered_map<std::string_view, size_t> numbers;
  for (const segment *section : as.sections.all()) {
    if (!section->group_name) continue;
    const auto [entry, is_new] = numbers.try_emplace(*section->group_name, groups.size());
    // The reference is good only for this round, as adding another group may move the vector's
    // contents.
    membership &group = is_new ? groups.emplace_back(membership{entry->first}) : groups[entry->second];
    orx_elf_section_data &member = elf_section_data(*section->orx_section);
    member.group_name = group.name;
    // Puts the member in front: sections A, B, C give the head C, which leads to B, then A, then
    // null.
    member.next_in_group = std::exchange(group.head, &member);
    group.is_comdat |= section->has(SEC_LINK_ONCE);
    ++group.count;
  }
  return groups;
}

segment &make_group_section(assembly &as, const membership &group) {
  if (group.is_comdat && group.head->flags.none(SEC_LINK_ONCE))
    as_warn(as, "assuming all members of group `%s' are COMDAT", group.name);
  // All group sections share one name, so each must be forced to be new.
  segment &section = as.sections.subseg_force_new(".group");
  section.set_flags(SEC_READONLY | SEC_HAS_CONTENTS | SEC_GROUP | (group.is_comdat ? SEC_LINK_ONCE : SEC_NO_FLAGS));
  section.record_alignment(std::countr_zero(group_word_size));

  // The object writer fills it: a word of flags, then the members' indices.
  orx_elf_section_data &data = elf_section_data(*section.orx_section);
  data.this_hdr.sh_type = SHT_GROUP;
  data.next_in_group = group.head;
  // Three members take 4 * (3 + 1) = 16 bytes, the extra word being the flags.
  data.size = group_word_size * (group.count + 1);
  return section;
}

symbol &signature_of(assembly &as, std::string_view name, segment &group) {
  // A symbol that exists but is not chained does not serve; a local one is made in the group
  // section instead.
  if (symbol *named = as.symbols.symbol_find(name); named && named->sy_chained) return *named;
  symbol &made = as.symbols.symbol_new(name, group, as.symbols.fixed_value());
  made.flags = BSF_LOCAL;
  as.symbols.symbol_table_insert(made);
  return made;
}

} // namespace

std::vector<section_group> make_section_groups(assembly &as) {
  std::vector<section_group> groups;
  for (const membership &group : gather_groups(as)) {
    segment &section = make_group_section(as, group);
    groups.push_back({&section, &signature_of(as, group.name, section)});
  }
  return groups;
}

void name_section_groups(const std::vector<section_group> &groups) {
  for (const section_group &group : groups)
    elf_section_data(*group.section->orx_section).group_id = group.signature->bsym;
}

} // namespace sorna
