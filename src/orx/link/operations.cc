/*
 * Supplies the behaviour a format inherits for each operation it does not override. Table
 * creation, symbol entry, common symbols and the final link go to the generic linker, while the
 * optional steps succeed without doing anything or decline.
 */
#include "orx/link/operations.h"

#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/link/generic/final_link.h"
#include "orx/link/generic/resolution.h"
#include "orx/link/generic/symbols.h"

std::unique_ptr<orx_link_hash_table> orx_link_operations::link_hash_table_create(orx &output) const {
  // A format that replaces this table but keeps link_add_symbols needs entries derived from
  // generic_link_hash_entry, because symbols of the output's format are recorded through a cast to
  // that type.
  return std::make_unique<generic_link_hash_table>(output);
}

orx_vma orx_link_operations::sizeof_headers(orx_link_info &) const { return 0; }

void orx_link_operations::copy_link_hash_symbol_type(orx_link_hash_entry &, orx_link_hash_entry &) const {}

void orx_link_operations::define_common_symbol(orx_link_hash_entry &entry) const {
  orx_generic_define_common_symbol(entry);
}

bool orx_link_operations::gc_sections(orx_link_info &) const { return true; }

bool orx_link_operations::merge_sections(orx_link_info &) const { return true; }

bool orx_link_operations::final_link(orx_link_info &info) const { return orx_generic_final_link(info); }

bool orx_link_operations::link_add_symbols(orx &file, orx_link_info &info) const {
  return orx_generic_link_add_symbols(file, info);
}

void orx_link_operations::link_just_syms(asection &section) const {
  section.sec_info_type = SEC_INFO_TYPE_JUST_SYMS;
  // The absolute section starts at 0, so a symbol at offset 0x10 of a section with vma 0x4000
  // comes out at 0x4010.
  section.output_section = orx_abs_section_ptr;
  section.output_offset = section.vma;
}

bool orx_link_operations::section_already_linked(asection &section, orx_link_info &info) const {
  return orx_generic_section_already_linked(section, info);
}

bool orx_link_operations::lookup_section_flags(orx_link_info &, flag_info &, const asection &) const {
  orx_error_handler("INPUT_SECTION_FLAGS are not supported.");
  return false;
}

bool orx_link_operations::relax_section(asection &, orx_link_info &info, bool &again) const {
  if (info.relocatable)
    info.callbacks->einfo(link_outcome::stop, format("%s: --relax and -r may not be used together\n", program_name()));
  again = false;
  return true;
}

bool orx_link_operations::link_split_section(const asection &) const { return false; }
