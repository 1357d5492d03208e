#include "orx/link/elf/duplicate_sections.h"

#include <algorithm>
#include <tuple>

#include "orx/elf/section.h"
#include "orx/link/elf/input.h"

namespace {

constexpr std::string_view link_once_prefix = ".gnu.linkonce.";

bool is_group(const asection &section) { return section.flags.any(SEC_GROUP) && orx_is_elf_section(section); }

/// The member of a group that has just one; else null.
asection *only_member(const asection &group) {
  asection *const first = elf_section_data(group).next_in_group;
  return first && elf_section_data(*first).next_in_group == first ? first : nullptr;
}

/// A group goes by its signature, and ".gnu.linkonce.t.NAME" by NAME, so that the two styles meet.
std::string_view key_of(const asection &section) {
  if (const asection *const first = is_group(section) ? elf_section_data(section).next_in_group : nullptr)
    if (const auto &signature = elf_section_data(*first).group_name) return *signature;
  if (!section.name.starts_with(link_once_prefix)) return section.name;
  const size_t dot = section.name.find('.', link_once_prefix.size());
  return dot == std::string_view::npos ? section.name : section.name.substr(dot + 1);
}

bool is_duplicate(const asection &section, const asection &kept) {
  return kept.owner->flags.any(ORX_PLUGIN) ||
         (is_group(section) == is_group(kept) && (is_group(section) || section.name == kept.name));
}

void discard(asection &section, asection *kept) {
  section.output_section = orx_abs_section_ptr;
  section.kept_section = kept;
}

/// A group of one section and a link-once section are the same thing when they define the same symbols.
void discard_if_kept_in_other_style(asection &section, const std::vector<asection *> &kept) {
  asection *const own = is_group(section) ? only_member(section) : &section;
  for (auto other = kept.rbegin(); own && other != kept.rend(); ++other) {
    if (is_group(**other) == is_group(section)) continue;
    asection *const theirs = is_group(**other) ? only_member(**other) : *other;
    if (!theirs || !orx_elf_match_symbols_in_sections(*theirs, *own)) continue;
    section.output_section = orx_abs_section_ptr;
    return discard(*own, theirs);
  }
}

/// The read-only data of a function goes when another file's copy of the function has been chosen.
bool belongs_to_discarded_function(const asection &section, const std::vector<asection *> &kept) {
  if (is_group(section) || !section.name.starts_with(".gnu.linkonce.r.")) return false;
  const auto code = std::find_if(kept.rbegin(), kept.rend(), [](const asection *other) {
    return !is_group(*other) && other->name.starts_with(".gnu.linkonce.t.");
  });
  return code != kept.rend() && (*code)->owner != section.owner;
}

using symbol_signature = std::tuple<std::string_view, uint8_t, uint8_t>;

/// Name, type, binding and visibility of the symbols that a section defines, sorted.
std::vector<symbol_signature> defined_symbols(const asection &section) {
  elf_link_input &input = elf_input(*section.owner);
  if (input.symbuf.empty()) {
    for (size_t index = 0; index < input.symcount; ++index)
      input.symbuf.emplace_back(input.symbol(index).st_shndx, index);
    std::ranges::sort(input.symbuf);
  }

  std::vector<symbol_signature> symbols;
  const uint32_t own = elf_section_data(section).this_idx;
  if (own == SHN_UNDEF) return symbols;
  for (const auto &[shndx, index] :
       std::ranges::equal_range(input.symbuf, own, {}, &std::pair<uint32_t, uint32_t>::first)) {
    const elf_internal_sym symbol = input.symbol(index);
    symbols.emplace_back(input.name(symbol).value_or(""), symbol.st_info, symbol.st_other);
  }
  std::ranges::sort(symbols);
  return symbols;
}

orx_size_type original_size(const asection &section) { return section.rawsize != 0 ? section.rawsize : section.size; }

} // namespace

bool orx_elf_section_already_linked(asection &section, orx_link_info &info) {
  // The members of a group go with their group section.
  if (section.flags.none(SEC_LINK_ONCE) || orx_is_abs_section(section.output_section) ||
      elf_section_data(section).sec_group)
    return false;

  std::vector<asection *> &kept = info.already_linked[key_of(section)];
  for (auto other = kept.rbegin(); other != kept.rend(); ++other) {
    if (!is_duplicate(section, **other)) continue;
    if (!orx_handle_already_linked(section, *other, info)) return false;
    if (is_group(section)) for_each_group_member(section, [&](asection &member) { discard(member, *other); });
    return true;
  }

  discard_if_kept_in_other_style(section, kept);
  if (belongs_to_discarded_function(section, kept)) section.output_section = orx_abs_section_ptr;
  kept.push_back(&section);
  return orx_is_abs_section(section.output_section);
}

asection *orx_elf_check_kept_section(asection &section) {
  asection *kept = section.kept_section;
  if (kept && is_group(*kept)) {
    const asection &group = *std::exchange(kept, nullptr);
    for_each_group_member(group, [&](asection &member) {
      if (!kept && orx_elf_match_symbols_in_sections(member, section)) kept = &member;
    });
  }
  return section.kept_section = kept && original_size(*kept) == original_size(section) ? kept : nullptr;
}

bool orx_elf_match_symbols_in_sections(const asection &a, const asection &b) {
  if (!orx_is_elf_section(a) || !orx_is_elf_section(b)) return false;
  if (elf_section_data(a).this_hdr.sh_type != elf_section_data(b).this_hdr.sh_type) return false;
  const std::vector<symbol_signature> symbols = defined_symbols(a);
  return !symbols.empty() && symbols == defined_symbols(b);
}
