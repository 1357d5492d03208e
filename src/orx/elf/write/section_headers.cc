#include "orx/elf/write/section_headers.h"

#include "formats/elf/version_records.h"
#include "formats/stab.h"
#include "libquarn/prefetch.h"
#include "orx/core/error.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view rel_prefix = ".rel", rela_prefix = ".rela";
constexpr std::string_view stab_prefix = ".stab", stab_strings_suffix = "str";
constexpr uint32_t gnu_hash_entry_size = 4;
constexpr unsigned max_alignment_power = 31;

void choose_type(orx_elf_section_data &section) {
  uint32_t &type = section.this_hdr.sh_type;
  const uint32_t wanted = section.flags.any(SEC_GROUP) ? SHT_GROUP : orx_elf_get_default_section_type(section.flags);
  if (type == SHT_NULL) {
    type = wanted;
  } else if (type == SHT_NOBITS && wanted == SHT_PROGBITS && section.flags.any(SEC_ALLOC)) {
    orx_error_handler("warning: section `%A' type changed to PROGBITS", section);
    type = wanted;
  }
}

uint32_t entry_size(const orx_elf_section_data &section) {
  if (section.flags.any(SEC_MERGE)) return section.entsize;
  switch (section.this_hdr.sh_type) {
  case SHT_HASH: return elf_hash_entry_size;
  case SHT_GNU_HASH: return gnu_hash_entry_size;
  case SHT_DYNSYM: return elf_internal_sym::file_size;
  case SHT_DYNAMIC: return elf_internal_dyn::file_size;
  case SHT_RELA: return elf_internal_rela::file_size;
  case SHT_GROUP: return GRP_ENTRY_SIZE;
  case SHT_GNU_versym: return elf_versym_size;
  case SHT_GNU_verdef:
  case SHT_GNU_verneed: return 0;
  default: return section.this_hdr.sh_entsize;
  }
}

uint32_t implied_flags(const orx_elf_section_data &section) {
  const section_flags flags = section.flags;
  const auto flag_if = [](bool condition, uint32_t flag) { return condition ? flag : 0; };
  return flag_if(flags.any(SEC_ALLOC), SHF_ALLOC) | flag_if(flags.none(SEC_READONLY), SHF_WRITE) |
         flag_if(flags.any(SEC_CODE), SHF_EXECINSTR) | flag_if(flags.any(SEC_MERGE), SHF_MERGE) |
         flag_if(flags.all(SEC_MERGE | SEC_STRINGS), SHF_STRINGS) | flag_if(flags.any(SEC_THREAD_LOCAL), SHF_TLS) |
         flag_if(flags.none(SEC_GROUP) && section.group_name, SHF_GROUP) |
         flag_if(flags.none(SEC_GROUP) && flags.any(SEC_EXCLUDE), SHF_EXCLUDE);
}

/// Gives a header the next index.
uint32_t append_header(elf_obj_tdata &elf, elf_internal_shdr &header) {
  elf.elf_sect_ptr.push_back(&header);
  return elf.num_elf_sections() - 1;
}

/// Asks for the record of the section after the next one, which a pass over the list will come to then. The list is
/// walked one record at a time, and with many sections few of them are still at hand.
void prefetch_after_next(const asection &section) {
  if (const asection *next = section.next; next && next->next) prefetch(next->next, sizeof(orx_elf_section_data));
}

/// The same for a pass over the headers, which lie apart as their sections do.
void prefetch_ahead(const std::vector<elf_internal_shdr *> &headers, size_t position) {
  constexpr size_t headers_ahead = 8;
  if (position + headers_ahead < headers.size()) prefetch(headers[position + headers_ahead], sizeof(elf_internal_shdr));
}

class header_builder {
public:
  header_builder(orx &output, const elf_link_layout *link)
      : file_(output), elf_(elf_tdata(output)), names_(elf_.o->section_names), link_(link) {}

  bool run();

private:
  bool build_header(orx_elf_section_data &section);
  void size_thread_local_zeros(orx_elf_section_data &section) const;
  void build_relocation_headers(orx_elf_section_data &section);
  elf_internal_shdr *make_relocation_header(const asection &section, bool with_addends);
  void number_groups();
  void number(orx_elf_section_data &section);
  bool set_link_order(orx_elf_section_data &section) const;
  void set_links_by_type(orx_elf_section_data &section) const;
  orx_elf_section_data *named(std::string_view name) const;
  void link_to(elf_shdr &header, std::string_view name) const;

  orx &file_;
  elf_obj_tdata &elf_;
  elf_strtab_hash &names_;
  const elf_link_layout *link_;
  std::string relocation_name_; ///< Kept, so that its room is only taken once.
};

bool header_builder::run() {
  elf_.symtab_hdr.sh_name = names_.add(".symtab");
  elf_.strtab_hdr.sh_name = names_.add(".strtab");
  elf_.shstrtab_hdr.sh_name = names_.add(".shstrtab");
  // A name for each section and one for each table of relocations.
  names_.reserve(file_.sections.size() + std::ranges::count_if(file_.sections, [](const asection &section) {
                   return section.flags.any(SEC_RELOC);
                 }));
  for (asection &section : file_.sections) {
    prefetch_after_next(section);
    if (const asection *next = section.next) prefetch(next->name.data());
    if (!build_header(elf_section_data(section))) return false;
  }

  elf_.elf_sect_ptr = {file_.memory.make<elf_internal_shdr>()};
  // A group comes before its members. A final link has no use for groups, and writes none.
  if (!link_ || link_->relocatable) number_groups();
  for (asection &section : file_.sections) {
    prefetch_after_next(section);
    if (elf_section_data(section).this_hdr.sh_type != SHT_GROUP) number(elf_section_data(section));
  }

  for (asection &section : file_.sections) {
    prefetch_after_next(section);
    if (!set_link_order(elf_section_data(section))) return false;
    set_links_by_type(elf_section_data(section));
  }
  return true;
}

bool header_builder::build_header(orx_elf_section_data &section) {
  if (section.alignment_power > max_alignment_power) {
    orx_error_handler("%B: alignment 2**%u of section `%A' is too large", file_, section.alignment_power, section);
    return orx_fail(orx_error_bad_value);
  }
  if (section.size > UINT32_MAX) {
    orx_error_handler("%B: section `%A' is too large", file_, section);
    return orx_fail(orx_error_file_too_big);
  }
  elf_internal_shdr &header = section.this_hdr;
  header.sh_name = names_.add(section.name);
  header.sh_addr = section.flags.any(SEC_ALLOC) || section.user_set_vma ? section.vma : 0;
  header.sh_offset = 0;
  header.sh_size = section.size;
  header.sh_link = 0;
  header.sh_addralign = uint32_t{1} << section.alignment_power;
  header.orx_section = &section;
  header.contents = {};
  choose_type(section);
  header.sh_entsize = entry_size(section);
  header.sh_flags |= implied_flags(section);
  if (header.sh_type == SHT_GNU_verdef && header.sh_info == 0) header.sh_info = elf_.cverdefs;
  if (header.sh_type == SHT_GNU_verneed && header.sh_info == 0) header.sh_info = elf_.cverrefs;
  size_thread_local_zeros(section);
  if (section.flags.any(SEC_RELOC)) build_relocation_headers(section);
  return true;
}

/// A link gives `.tbss` the size 0, as it takes up no addresses; its header has the size that each thread needs.
void header_builder::size_thread_local_zeros(orx_elf_section_data &section) const {
  if (section.flags.none(SEC_THREAD_LOCAL) || section.size != 0 || section.flags.any(SEC_HAS_CONTENTS)) return;
  if (link_ && link_->end_of_link_orders) section.this_hdr.sh_size = link_->end_of_link_orders(section);
  if (section.this_hdr.sh_size != 0) section.this_hdr.sh_type = SHT_NOBITS;
}

void header_builder::build_relocation_headers(orx_elf_section_data &section) {
  const bool are_counted =
      link_ && (link_->relocatable || link_->emit_relocations) && (section.rel.count != 0 || section.rela.count != 0);
  if (!section.rel.hdr && (are_counted ? section.rel.count != 0 : !section.use_rela_p))
    section.rel.hdr = make_relocation_header(section, false);
  if (!section.rela.hdr && (are_counted ? section.rela.count != 0 : section.use_rela_p))
    section.rela.hdr = make_relocation_header(section, true);
}

elf_internal_shdr *header_builder::make_relocation_header(const asection &section, bool with_addends) {
  auto *header = file_.memory.make<elf_internal_shdr>();
  relocation_name_.assign(with_addends ? rela_prefix : rel_prefix).append(section.name);
  header->sh_name = names_.add(relocation_name_, true);
  header->sh_type = with_addends ? SHT_RELA : SHT_REL;
  header->sh_entsize = with_addends ? elf_internal_rela::file_size : elf_internal_rela::rel_file_size;
  header->sh_addralign = elf_file_align;
  header->sh_offset = elf_internal_shdr::unplaced;
  return header;
}

void header_builder::number_groups() {
  for (asection &section : file_.sections) {
    if (elf_section_data(section).this_hdr.sh_type != SHT_GROUP) continue;
    if (section.flags.any(SEC_LINKER_CREATED))
      file_.sections.remove(section);
    else
      number(elf_section_data(section));
  }
}

void header_builder::number(orx_elf_section_data &section) {
  section.this_idx = append_header(elf_, section.this_hdr);
  for (orx_elf_section_reloc_data *table : {&section.rel, &section.rela}) {
    if (!table->hdr) continue;
    table->idx = append_header(elf_, *table->hdr);
    table->hdr->sh_info = section.this_idx;
    table->hdr->sh_flags |= SHF_INFO_LINK;
  }
}

bool header_builder::set_link_order(orx_elf_section_data &section) const {
  if (!section.this_hdr.has_flag(SHF_LINK_ORDER)) return true;
  asection *target = section.linked_to;
  if (!target) {
    orx_error_handler("%B: warning: sh_link not set for section `%A'", file_, section);
    return true;
  }
  if (link_ && discarded_section(*target)) {
    orx_error_handler("%B: sh_link of section `%A' points to discarded section `%A' of `%B'", file_, section, target,
                      target->owner);
    target = link_->check_kept_section ? link_->check_kept_section(*target) : nullptr;
    if (!target) return orx_fail(orx_error_bad_value);
  }
  const asection *written = target->owner == &file_ ? target : target->output_section;
  if (!written || written->owner != &file_) {
    orx_error_handler("%B: sh_link of section `%A' points to removed section `%A' of `%B'", file_, section, target,
                      target->owner);
    return orx_fail(orx_error_bad_value);
  }
  section.this_hdr.sh_link = elf_section_data(*written).this_idx;
  return true;
}

orx_elf_section_data *header_builder::named(std::string_view name) const {
  asection *section = orx_get_section_by_name(file_, name);
  return section ? &elf_section_data(*section) : nullptr;
}

void header_builder::link_to(elf_shdr &header, std::string_view name) const {
  if (const auto *section = named(name)) header.sh_link = section->this_idx;
}

void header_builder::set_links_by_type(orx_elf_section_data &section) const {
  elf_shdr &header = section.this_hdr;
  const std::string_view name = section.name;
  switch (header.sh_type) {
  case SHT_REL:
  case SHT_RELA: {
    link_to(header, ".dynsym");
    const size_t prefix_size = (header.sh_type == SHT_REL ? rel_prefix : rela_prefix).size();
    if (const auto *target = name.size() > prefix_size ? named(name.substr(prefix_size)) : nullptr) {
      header.sh_info = target->this_idx;
      header.sh_flags |= SHF_INFO_LINK;
    }
    break;
  }
  case SHT_STRTAB:
    if (!name.starts_with(stab_prefix) || !name.ends_with(stab_strings_suffix)) break;
    if (auto *stabs = named(name.substr(0, name.size() - stab_strings_suffix.size()))) {
      stabs->this_hdr.sh_link = section.this_idx;
      if (stabs->this_hdr.sh_entsize == 0) stabs->this_hdr.sh_entsize = stab_record::file_size;
    }
    break;
  case SHT_DYNAMIC:
  case SHT_DYNSYM:
  case SHT_GNU_verneed:
  case SHT_GNU_verdef: link_to(header, ".dynstr"); break;
  case SHT_GNU_LIBLIST: link_to(header, section.flags.any(SEC_ALLOC) ? ".dynstr" : ".gnu.libstr"); break;
  case SHT_HASH:
  case SHT_GNU_HASH:
  case SHT_GNU_versym: link_to(header, ".dynsym"); break;
  default: break;
  }
}

void number_symbol_table(elf_obj_tdata &elf) {
  elf.symtab_section = elf.num_elf_sections();
  for (size_t position = 0; position < elf.elf_sect_ptr.size(); ++position) {
    prefetch_ahead(elf.elf_sect_ptr, position);
    elf_internal_shdr *header = elf.elf_sect_ptr[position];
    if (header->sh_type == SHT_GROUP || (header->is_relocations() && !header->orx_section))
      header->sh_link = elf.symtab_section;
  }
  append_header(elf, elf.symtab_hdr);

  // With the two tables that follow, would the last index be among the reserved ones?
  if (elf.num_elf_sections() + 1 >= SHN_FILE_LORESERVE) {
    elf.symtab_shndx_hdr.sh_name = elf.o->section_names.add(".symtab_shndx");
    elf.symtab_shndx_hdr.sh_link = elf.symtab_section;
    elf.symtab_shndx_section = append_header(elf, elf.symtab_shndx_hdr);
  }
  elf.strtab_section = elf.symtab_hdr.sh_link = append_header(elf, elf.strtab_hdr);
}

/// Only the names of the headers that have been numbered are kept.
void complete_section_names(elf_obj_tdata &elf) {
  elf_strtab_hash &names = elf.o->section_names;
  names.clear_all_refs();
  for (size_t position = 0; position < elf.elf_sect_ptr.size(); ++position) {
    prefetch_ahead(elf.elf_sect_ptr, position);
    names.addref(elf.elf_sect_ptr[position]->sh_name);
  }
  names.finalize();
  for (elf_shdr *header : elf.elf_sect_ptr) header->sh_name = names.offset(header->sh_name);

  elf.shstrtab_hdr.sh_type = SHT_STRTAB;
  elf.shstrtab_hdr.sh_addralign = 1;
  elf.shstrtab_hdr.sh_size = names.size();
  elf.shstrtab_hdr.contents = names.contents();
}

} // namespace

bool orx_elf_number_sections(orx &output, const elf_link_layout *link) { return header_builder(output, link).run(); }

void orx_elf_number_tables(orx &output, bool with_symbol_table) {
  elf_obj_tdata &elf = elf_tdata(output);
  elf.elf_header.e_shstrndx = append_header(elf, elf.shstrtab_hdr);
  if (with_symbol_table) number_symbol_table(elf);
  elf.elf_header.e_shnum = elf.num_elf_sections();
  complete_section_names(elf);
  elf.o->tables_are_numbered = true;
}
