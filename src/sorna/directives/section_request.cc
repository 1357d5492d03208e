/*
 * Finds or makes the section that a request describes and makes it current. The request is weighed
 * against the special section that its name matches, if there is one, which may supply or overrule
 * the type and add flags. A new section takes the outcome into its header and library flags; an
 * existing one is only compared with it, and differences bring warnings but no change.
 */
#include "sorna/directives/section_request.h"

#include "orx/elf/section.h"
#include "orx/elf/special_sections.h"
#include "sorna/assembly.h"

namespace sorna {
namespace {

uint32_t choose_type(assembly &as, const section_request &request, const orx_elf_special_section *special,
                     bool is_new) {
  // Without a special section the request's type stands even if it is SHT_NULL, which make_section
  // replaces with a default and check_unchanged takes as no demand.
  if (!special || request.type == special->type) return request.type;
  if (request.type == SHT_NULL) return special->type;
  const bool is_array =
      special->type == SHT_INIT_ARRAY || special->type == SHT_FINI_ARRAY || special->type == SHT_PREINIT_ARRAY;
  // The special type wins for an existing section and for the three array types. For other new
  // sections the request wins, with a warning unless the name implies a note.
  if (!is_new || is_array) {
    as_warn(as, "ignoring incorrect section type for %s", request.name);
    return special->type;
  }
  if (special->type != SHT_NOTE) as_warn(as, "setting incorrect section type for %s", request.name);
  return request.type;
}

/// The ELF flags of a new section.
uint32_t choose_attributes(assembly &as, const section_request &request, const orx_elf_special_section *special) {
  const uint32_t attr = request.attr;
  const std::string_view name = request.name;
  if (!special) return attr;
  const uint32_t extra = attr & ~special->attr;
  const bool is_variant = special->rest == orx_elf_special_section::tail::dotted && name != special->prefix;
  // Say the name implies SHF_ALLOC (0x2) and a dotted variant of it asks for 0x32, which adds
  // SHF_MERGE and SHF_STRINGS: extra is 0x30, the last test lets it through, and the result is
  // 0x32.
  if (extra == 0 || (special->type == SHT_NOTE && (attr == SHF_ALLOC || attr == SHF_EXECINSTR)) ||
      (is_variant && (extra & ~(SHF_MERGE | SHF_STRINGS)) == 0))
    return attr | special->attr;

  // These pairs only silence the warning, as a group does. The result is the request's flags
  // alone: if 0x6 is implied and 0x3 asked for, extra is 0x1 and SHF_EXECINSTR is not added.
  const bool is_customary = (attr == SHF_ALLOC && (name == ".interp" || name == ".strtab" || name == ".symtab")) ||
                            (attr == SHF_EXECINSTR && name == ".note.GNU-stack");
  if (!is_customary && !request.group) as_warn(as, "setting incorrect section attributes for %s", name);
  return attr;
}

section_flags library_flags(uint32_t type, uint32_t attr, bool linkonce) {
  section_flags flags = SEC_RELOC;
  flags.set(SEC_READONLY, !(attr & SHF_WRITE));
  flags.set(SEC_ALLOC, attr & SHF_ALLOC);
  flags.set(SEC_LOAD, attr & SHF_ALLOC && type != SHT_NOBITS);
  flags.set(SEC_CODE, attr & SHF_EXECINSTR);
  flags.set(SEC_MERGE, attr & SHF_MERGE);
  flags.set(SEC_STRINGS, attr & SHF_STRINGS);
  flags.set(SEC_EXCLUDE, attr & SHF_EXCLUDE);
  flags.set(SEC_THREAD_LOCAL, attr & SHF_TLS);
  flags.set(SEC_LINK_ONCE, linkonce);
  return flags;
}

segment &make_section(assembly &as, const section_request &request, const orx_elf_special_section *special,
                      bool is_name_taken) {
  segment &section = as.sections.subseg_force_new(request.name, request.group, is_name_taken);
  const uint32_t type = choose_type(as, request, special, true), attr = choose_attributes(as, request, special);
  orx_elf_section_data &data = elf_section_data(*section.orx_section);
  data.flags = library_flags(type, attr, request.linkonce);
  data.entsize = request.entsize;
  // The default type is worked out from data.flags, so they must be set before this line; bss in
  // turn follows the type settled here.
  data.this_hdr.sh_type = type != SHT_NULL ? type : orx_elf_get_default_section_type(data.flags);
  data.this_hdr.sh_flags = attr;
  section.bss = data.this_hdr.sh_type == SHT_NOBITS;

  // The name stands for the section from now on, unless it already means something else.
  symbol *named = as.symbols.symbol_find(section.name);
  if (!named || (!named->is_defined() && !named->is_equated()))
    as.symbols.symbol_table_insert(as.sections.section_symbol(section, named));
  return section;
}

void check_unchanged(assembly &as, const segment &section, const section_request &request,
                     const orx_elf_special_section *special) {
  constexpr section_flags compared = SEC_ALLOC | SEC_LOAD | SEC_READONLY | SEC_CODE | SEC_THREAD_LOCAL | SEC_EXCLUDE |
                                     SEC_SORT_ENTRIES | SEC_LINK_ONCE | SEC_MERGE | SEC_STRINGS;
  const orx_elf_section_data &data = elf_section_data(*section.orx_section);
  const uint32_t type = choose_type(as, request, special, false);
  if (request.type != SHT_NULL && type != data.this_hdr.sh_type)
    as_warn(as, "ignoring changed section type for %s", request.name);
  // A request without flags, such as a return to the section by its bare name, has nothing to
  // compare.
  if (request.attr == 0) return;
  if ((library_flags(type, request.attr, request.linkonce) ^ data.flags).any(compared))
    as_warn(as, "ignoring changed section attributes for %s", request.name);
  if (request.attr & SHF_MERGE && request.entsize != data.entsize)
    as_warn(as, "ignoring changed section entity size for %s", request.name);
}

} // namespace

void obj_elf_change_section(assembly &as, const section_request &request) {
  const orx_elf_special_section *special = orx_elf_get_special_section(request.name);
  segment *const first = as.sections.find(request.name);
  // Sections of one name may exist in different groups. If the name is found but not in this
  // group, a new section is made, and first tells make_section that the name is taken.
  segment *section = as.sections.find_in_group(request.name, request.group, first);
  if (section)
    check_unchanged(as, *section, request, special);
  else
    section = &make_section(as, request, special, first != nullptr);
  as.sections.subseg_set(*section, request.subsection);
}

} // namespace sorna
