#include "ld/emulation/elf_orphans.h"

#include "ld/layout/section_placement.h"
#include "ld/linker.h"
#include "orx/elf/section.h"
#include "orx/link/elf/operations.h"

namespace ld {
namespace {

/// The section's ELF type or, in another format, the one that its name suggests.
uint32_t elf_type_of(const asection &section) {
  if (orx_is_elf_section(section)) return elf_section_data(section).this_hdr.sh_type;
  if (section.name.starts_with(".rel")) return section.name.starts_with(".rela") ? SHT_RELA : SHT_REL;
  return section.name.starts_with(".note") ? SHT_NOTE : SHT_PROGBITS;
}

bool holds_relocations(const asection &section) {
  return elf_type_of(section) == SHT_RELA || elf_type_of(section) == SHT_REL;
}

} // namespace

void elf_orphans::place(asection &section, section_constraint constraint) {
  const orx_link_info &info = link_.link_info;
  const bool final_link = !info.relocatable;
  const bool is_dynamic = final_link && info.combreloc && section.flags.any(SEC_ALLOC) && holds_relocations(section);
  std::string_view name = section.name;
  if (is_dynamic) name = elf_type_of(section) == SHT_RELA ? ".rela.dyn" : ".rel.dyn";

  if (constraint == section_constraint::none && link_.tree.lang_output_section_find(name)) {
    if (auto *namesake = find_namesake(section, name)) return lang_add_section(link_, section, *namesake);
    constraint = section_constraint::SPECIAL;
  }

  if (!std::exchange(standard_sections_found_, true)) find_standard_sections();
  // Such a section has given its warning and been emptied; it should leave no trace.
  if (final_link && info.executable && section.name.starts_with(".gnu.warning.") && places_[text].os)
    return lang_add_section(link_, section, *places_[text].os);

  const std::optional<kind> found = kind_of(section);
  if (!found) return lang_insert_orphan(link_, section, name, constraint);

  orphan_save &place = places_[*found];
  if (!place.os && found == rel) place.os = find_relocation_neighbour(section, is_dynamic);
  lang_output_section_statement_type *after = place.os;
  if (!after) {
    const flag_match match = lang_output_section_find_by_flags(link_.tree, section, orx_elf_match_sections_by_type);
    after = match.os;
    if (match.exact) place.os = after;
  }
  lang_insert_orphan(link_, section, name, constraint, after ? *after : link_.tree.abs_output_section(), place);
}

/// Nothing for debugging information, which goes to the end.
std::optional<elf_orphans::kind> elf_orphans::kind_of(const asection &section) {
  const section_flags flags = section.flags;
  if (flags.none(SEC_ALLOC | SEC_DEBUGGING)) return nonalloc;
  if (flags.none(SEC_ALLOC)) return std::nullopt;
  if (flags.any(SEC_LOAD) && elf_type_of(section) == SHT_NOTE) return interp;
  if (flags.none(SEC_LOAD | SEC_HAS_CONTENTS | SEC_THREAD_LOCAL)) return bss;
  if (flags.any(SEC_SMALL_DATA)) return sdata;
  if (flags.any(SEC_THREAD_LOCAL)) return tdata;
  if (flags.none(SEC_READONLY)) return data;
  if (flags.any(SEC_LOAD) && holds_relocations(section)) return rel;
  return flags.any(SEC_CODE) ? text : rodata;
}

/// The first output section of that name that suits the orphan, else the last that is still unused.
lang_output_section_statement_type *elf_orphans::find_namesake(const asection &section, std::string_view name) const {
  lang_output_section_statement_type *unused = nullptr;
  for (auto *os = link_.tree.lang_output_section_find(name); os;
       os = statement_tree::next_matching_output_section_statement(*os)) {
    const asection *output = os->orx_section;
    if (!output)
      unused = os;
    else if (!output->flags || (orx_elf_match_sections_by_type(output, &section) &&
                                (output->flags ^ section.flags).none(SEC_LOAD | SEC_ALLOC)))
      return os;
  }
  return unused;
}

void elf_orphans::find_standard_sections() {
  struct standard_section {
    kind which;
    std::string_view name;
    section_flags flags;
  };
  constexpr section_flags loaded = SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD;
  constexpr standard_section sections[] = {
      {text, ".text", loaded | SEC_READONLY | SEC_CODE},
      {rodata, ".rodata", loaded | SEC_READONLY | SEC_DATA},
      {tdata, ".tdata", loaded | SEC_DATA | SEC_THREAD_LOCAL},
      {data, ".data", loaded | SEC_DATA},
      {bss, ".bss", SEC_ALLOC},
      {interp, ".interp", loaded | SEC_READONLY | SEC_DATA},
      {sdata, ".sdata", loaded | SEC_DATA | SEC_SMALL_DATA},
      {nonalloc, ".comment", SEC_HAS_CONTENTS},
  };
  for (const auto &[which, name, flags] : sections) {
    lang_output_section_statement_type *os = places_[which].os = link_.tree.lang_output_section_find(name);
    if (os && !os->flags) os->flags = flags;
  }
}

/// Relocations go behind others of their form, but before those of the PLT, which must come last.
lang_output_section_statement_type *elf_orphans::find_relocation_neighbour(const asection &section,
                                                                           bool is_dynamic) const {
  using candidate = lang_output_section_statement_type *;
  candidate last = nullptr, allocated = nullptr, read_only = nullptr, relocations = nullptr,
            loaded_relocations = nullptr;
  for (lang_output_section_statement_type &os : link_.tree.output_sections) {
    const section_flags flags = os.orx_section ? os.orx_section->flags : section_flags();
    if (os.active() && os.name.starts_with(".rel")) {
      if (is_dynamic || os.name == ".rel.plt" || os.name == ".rela.plt") break;
      const bool same_form = os.name.starts_with(".rela") == section.name.starts_with(".rela");
      if (same_form || !relocations) relocations = &os;
      if ((same_form || !loaded_relocations) && flags.any(SEC_ALLOC)) loaded_relocations = &os;
    }
    last = &os;
    if (flags.any(SEC_ALLOC)) allocated = &os;
    if (flags.all(SEC_ALLOC | SEC_READONLY)) read_only = &os;
  }
  for (candidate best : {loaded_relocations, relocations, read_only, allocated})
    if (best) return best;
  return last;
}

} // namespace ld
