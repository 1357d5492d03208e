#include "orx/core/section.h"

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/library.h"

namespace {

constexpr asymbol standard_symbol(std::string_view name, asection *section) {
  return {.name = name, .section = section, .flags = BSF_SECTION_SYM};
}

constinit asymbol standard_symbols[] = {
    standard_symbol("*COM*", orx_com_section_ptr), standard_symbol("*UND*", orx_und_section_ptr),
    standard_symbol("*ABS*", orx_abs_section_ptr), standard_symbol("*IND*", orx_ind_section_ptr)};

constexpr asection standard_section(std::string_view name, int id, section_flags flags = {}) {
  return {.name = name,
          .symbol = &standard_symbols[id],
          .id = id,
          .flags = flags,
          .output_section = &orx_std_section[id],
          .gc_mark = true};
}

asection *find_standard_section(std::string_view name) {
  for (asection &section : orx_std_section)
    if (section.name == name) return &section;
  return nullptr;
}

asymbol *make_section_symbol(asection &section) {
  asymbol *symbol = section.owner->xvec->make_empty_symbol(*section.owner);
  symbol->name = section.name;
  symbol->section = &section;
  symbol->flags = BSF_SECTION_SYM;
  return symbol;
}

} // namespace

constinit asection orx_std_section[4] = {standard_section("*COM*", 0, SEC_IS_COMMON), standard_section("*UND*", 1),
                                         standard_section("*ABS*", 2), standard_section("*IND*", 3)};

asection *orx_make_section_anyway_with_flags(orx &file, std::string_view name, section_flags flags) {
  if (file.output_has_begun) return orx_fail(orx_error_invalid_operation);
  asection &section = *file.xvec->make_empty_section(file);
  section.name = name;
  section.flags = flags;
  section.owner = &file;
  section.id = file.library.take_section_id();
  section.index = static_cast<int>(file.sections.size());
  section.symbol = make_section_symbol(section);
  if (!file.xvec->new_section_hook(section)) return nullptr;
  file.sections.add(section);
  return &section;
}

asection *orx_make_section_anyway(orx &file, std::string_view name) {
  return orx_make_section_anyway_with_flags(file, name, SEC_NO_FLAGS);
}

asection *orx_make_section_with_flags(orx &file, std::string_view name, section_flags flags) {
  if (file.output_has_begun) return orx_fail(orx_error_invalid_operation);
  if (find_standard_section(name) || file.sections.find(name)) return nullptr;
  return orx_make_section_anyway_with_flags(file, name, flags);
}

asection *orx_make_section(orx &file, std::string_view name) {
  return orx_make_section_with_flags(file, name, SEC_NO_FLAGS);
}

asection *orx_make_section_old_way(orx &file, std::string_view name) {
  if (file.output_has_begun) return orx_fail(orx_error_invalid_operation);
  if (asection *standard = find_standard_section(name)) return standard;
  if (asection *existing = file.sections.find(name)) return existing;
  return orx_make_section_anyway(file, name);
}

asection *orx_get_section_by_name(const orx &file, std::string_view name) { return file.sections.find(name); }

asection *orx_get_next_section_by_name(const asection &section) {
  // The links are only made when a name is looked up.
  return section.owner && section.owner->sections.find(section.name) ? section.next_same_name : nullptr;
}

asection *orx_get_linker_section(const orx &file, std::string_view name) {
  return orx_get_section_by_name_if(file, name,
                                    [](const asection &section) { return section.flags.any(SEC_LINKER_CREATED); });
}

std::string orx_get_unique_section_name(const orx &file, std::string_view stem, int *count) {
  constexpr int last_number = 999999;
  for (int number = count ? *count : 1; number <= last_number; ++number) {
    std::string name = format("%s.%d", stem, number);
    if (file.sections.find(name)) continue;
    if (count) *count = number + 1;
    return name;
  }
  orx_abort();
}

void orx_rename_section(asection &section, std::string_view name) { section.owner->sections.rename(section, name); }

bool orx_set_section_size(asection &section, orx_size_type size) {
  if (section.owner && section.owner->output_has_begun) return orx_fail(orx_error_invalid_operation);
  section.size = size;
  return true;
}
