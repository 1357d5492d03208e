#include "corvel/trasker/section_selection.h"

#include "corvel/common/messages.h"
#include "orx/elf/file_data.h"

namespace corvel {
namespace {

bool is_deselected(const section_changes &changes, std::string_view name) {
  const bool is_removed = changes.find(name, SECTION_CONTEXT_REMOVE);
  const bool is_copied = changes.find(name, SECTION_CONTEXT_COPY);
  if (is_removed && is_copied) fatal("error: section %s matches both remove and copy options", name);
  return is_removed || (changes.has(SECTION_CONTEXT_COPY) && !is_copied);
}

bool strips_debugging(const copy_settings &settings) {
  return settings.strip_symbols == STRIP_DEBUG || settings.strip_symbols == STRIP_UNNEEDED ||
         settings.strip_symbols == STRIP_ALL || settings.discard_locals == LOCALS_ALL || settings.convert_debugging;
}

/// The answer for the section itself, whatever group it lists.
bool is_stripped_alone(const copy_settings &settings, const asection &section) {
  if (is_deselected(settings.change_sections, section.name)) return true;
  const bool is_dwo = section.name.ends_with(".dwo");
  if (section.flags.any(SEC_DEBUGGING)) {
    if (strips_debugging(settings) && section.name != ".reloc") return true;
    if (settings.strip_symbols == STRIP_DWO) return is_dwo;
  }
  return settings.strip_symbols == STRIP_NONDWO && !is_dwo;
}

} // namespace

asymbol *group_signature(const asection &group, std::span<asymbol *const> symbols) {
  if (!orx_is_elf_section(group)) return nullptr;
  const elf_shdr &header = elf_section_data(group).this_hdr;
  const auto &headers = elf_tdata(*group.owner).elf_sect_ptr;
  if (header.sh_link >= headers.size() || headers[header.sh_link]->sh_type != SHT_SYMTAB) return nullptr;
  // The null symbol is not among `symbols`.
  return header.sh_info != STN_UNDEF && header.sh_info <= symbols.size() ? symbols[header.sh_info - 1] : nullptr;
}

bool is_strip_section(const copy_settings &settings, const asection &section, std::span<asymbol *const> symbols) {
  if (is_stripped_alone(settings, section)) return true;
  if (section.flags.none(SEC_GROUP) || !orx_is_elf_section(section)) return false;
  if (settings.extract_symbol) return true;

  // A group is of no use without its signature, or without members.
  const asymbol *const signature = group_signature(section, symbols);
  const std::string_view name = signature ? signature->name : section.name;
  if ((settings.strip_symbols == STRIP_ALL && !settings.is_specified_symbol(name, settings.keep_specific)) ||
      settings.is_specified_symbol(name, settings.strip_specific))
    return true;
  bool has_member = false;
  for_each_group_member(section, [&](const asection &member) { has_member |= !is_stripped_alone(settings, member); });
  return !has_member;
}

} // namespace corvel
