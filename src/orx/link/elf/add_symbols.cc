#include "orx/link/elf/add_symbols.h"

#include "libquarn/ascii.h"
#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/core/section_contents.h"
#include "orx/elf/backend.h"
#include "orx/link/edit/stabs.h"
#include "orx/link/elf/dynamic_sections.h"
#include "orx/link/elf/symbol_entering.h"
#include "orx/link/generic/archive_search.h"
#include "orx/link/generic/resolution.h"

namespace {

bool is_of_output_format(const orx &file, const orx_link_info &info) {
  return is_elf_hash_table(info) && file.xvec == info.output_orx->xvec;
}

bool gives_just_symbols(const orx &file) {
  return !file.sections.empty() && file.sections.first()->sec_info_type == SEC_INFO_TYPE_JUST_SYMS;
}

void warn_of_alternate_machine(const orx &file, orx_link_info &info) {
  const elf_backend_data &backend = get_elf_backend_data(file);
  const uint16_t machine = elf_elfheader(file).e_machine;
  if (machine != backend.elf_machine_code && backend.names_machine(machine))
    info.callbacks->einfo(link_outcome::proceed,
                          format("%s: alternate ELF machine code found (%d) in %B, expecting %d\n", program_name(),
                                 machine, file, backend.elf_machine_code));
}

/// A section ".gnu.warning.NAME" holds a warning for whoever refers to NAME.
bool add_warning_symbols(orx &file, orx_link_info &info) {
  constexpr std::string_view prefix = ".gnu.warning.";
  for (asection &section : file.sections) {
    if (!section.name.starts_with(prefix)) continue;
    const std::string_view name = section.name.substr(prefix.size());
    // A shared object's warning is about a definition that would not be used.
    if (const auto *const entry = info.hash->lookup(name, {.follow = true});
        entry && entry->is_defined() && file.flags.any(DYNAMIC))
      continue;

    const auto contents = section.flags.any(SEC_HAS_CONTENTS) ? orx_get_full_section_contents(section) : byte_view();
    if (!contents || !orx_generic_link_add_one_symbol(
                         info, file, {name, BSF_WARNING, &section, 0, string_at(*contents, 0).value_or("")}))
      return false;
    if (info.executable && !info.relocatable) {
      section.size = 0;
      section.flags.set(SEC_EXCLUDE);
    }
  }
  return true;
}

bool scan_relocations(elf_link_input &input, orx_link_info &info) {
  std::vector<elf_internal_rela> relocs;
  for (asection &section : input.file.sections) {
    if (!has_scanned_relocs(info, section)) continue;
    if (!input.read_relocs(section, relocs) || !input.check_global_symbols(section, relocs) ||
        !elf_hash_table(info).check_relocs(info, input, section, relocs))
      return false;
  }
  return true;
}

bool names_stabs(std::string_view name) {
  constexpr std::string_view numbered = ".stab.";
  return name == ".stab" ||
         (name.size() > numbered.size() && name.starts_with(numbered) && ascii::is_digit(name[numbered.size()]));
}

bool link_stabs(orx &file, orx_link_info &info) {
  asection *strings = nullptr;
  orx_vma string_offset = 0;
  for (asection &section : file.sections) {
    if (!names_stabs(section.name) || section.flags.any(SEC_MERGE) || orx_is_abs_section(section.output_section))
      continue;
    if (!strings && !(strings = orx_get_section_by_name(file, ".stabstr"))) break;
    if (!elf_hash_table(info).stabs->link_section_stabs(section, *strings, string_offset)) return false;
  }
  return true;
}

bool add_regular_object(elf_link_input &input, orx_link_info &info) {
  orx &file = input.file;
  if (info.shared && is_of_output_format(file, info) && !gives_just_symbols(file) &&
      !orx_elf_link_create_dynamic_sections(file, info))
    return false;

  elf_symbol_entering symbols(input, info, nullptr);
  if (!symbols.enter_all()) return false;
  if (!is_elf_hash_table(info)) return true;
  symbols.connect_aliases();
  if (is_of_output_format(file, info) && !scan_relocations(input, info)) return false;
  return info.traditional_format || info.strips_debugging() || link_stabs(file, info);
}

bool add_shared_object(elf_link_input &input, orx_link_info &info) {
  elf_shared_object shared(input, info);
  if (const auto admission = shared.admit(); admission != elf_shared_object::admission::admitted)
    return admission == elf_shared_object::admission::already_linked;
  elf_symbol_entering symbols(input, info, &shared);
  if (!symbols.enter_all()) return false;
  if (shared.conclude()) symbols.connect_aliases();
  return true;
}

bool add_object_symbols(orx &file, orx_link_info &info) {
  const bool is_shared = file.flags.any(DYNAMIC);
  if (is_shared && (info.relocatable || gives_just_symbols(file))) return orx_fail(orx_error_invalid_operation);
  if (is_shared && !is_of_output_format(file, info)) return orx_fail(orx_error_wrong_format);
  if (info.warn_alternate_em) warn_of_alternate_machine(file, info);

  elf_link_input &input = elf_input(file);
  if (!add_warning_symbols(file, info) || !input.check_symbols()) return false;
  return is_shared ? add_shared_object(input, info) : add_regular_object(input, info);
}

bool is_global_data_definition(const elf_internal_sym &symbol) {
  const bool has_special_section = symbol.st_shndx >= SHN_LORESERVE && symbol.st_shndx < SHN_ABS;
  return (symbol.binding() == STB_GLOBAL || symbol.binding() >= STB_LOOS) && !orx_elf_is_function_type(symbol.type()) &&
         symbol.st_shndx != SHN_UNDEF && symbol.st_shndx != SHN_COMMON && !has_special_section;
}

bool defines_data(orx &member, std::string_view name) {
  if (!orx_is_elf(member)) return false;
  const elf_link_input &input = elf_input(member);
  for (size_t index = input.locsymcount; index < input.symcount; ++index) {
    const elf_internal_sym symbol = input.symbol(index);
    const auto found = input.name(symbol);
    if (!found || *found == name) return found && is_global_data_definition(symbol);
  }
  return false;
}

class elf_archive_search final : public archive_search {
public:
  using archive_search::archive_search;

private:
  /// A default version also satisfies references to that version, and those without one.
  std::vector<std::string> other_names(std::string_view name) const override {
    const size_t at = name.find(ELF_VER_CHR);
    if (at == std::string_view::npos || !name.substr(at + 1).starts_with(ELF_VER_CHR)) return {};
    return {std::string(name).erase(at, 1), std::string(name.substr(0, at))};
  }

  /// The map lists common symbols too, and one more of those is no reason to link a member.
  member_outcome check(orx &member, orx_link_hash_entry &entry, std::string_view name) override {
    if (entry.type == orx_link_hash_common && !defines_data(member, name)) return member_outcome::not_needed;
    return link_member(member, name);
  }

  bool ignores_unreadable_member(const orx_link_hash_entry &entry) const override {
    return entry.type == orx_link_hash_common;
  }
};

} // namespace

bool orx_elf_link_add_symbols(orx &file, orx_link_info &info) {
  if (file.format == orx_object) return add_object_symbols(file, info);
  if (file.format == orx_archive) return elf_archive_search(file, info).run();
  return orx_fail(orx_error_wrong_format);
}

bool has_scanned_relocs(const orx_link_info &info, const asection &section) {
  return section.flags.any(SEC_RELOC) && section.reloc_count > 0 && !orx_is_abs_section(section.output_section) &&
         !(info.strips_debugging() && section.flags.any(SEC_DEBUGGING));
}
