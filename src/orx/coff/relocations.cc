/*
 * Describes the SPARC relocation types of COFF and reads a section's relocations into their
 * general form. Reading first makes sure that the symbols are loaded, then decodes each record,
 * finds its symbol through the file's conversion table and its description by using the type as an
 * index into `howtos`. The result is kept in the section, so later calls return the same entries.
 */
#include "orx/coff/relocations.h"

#include <algorithm>

#include "orx/coff/file_data.h"
#include "orx/coff/headers.h"
#include "orx/coff/reader.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"

namespace {

/// Relocatable output keeps an entry against a named symbol as it is, but for its place.
orx_reloc_status_type orx_coff_generic_reloc(relocation_site &site) {
  // Without relocatable output the general code does all the work. It also does so for a section
  // symbol, where moving the entry's address would not be enough.
  if (!site.output || site.entry.symbol->flags.any(BSF_SECTION_SYM)) return orx_reloc_continue;
  site.entry.address += site.section.output_offset;
  return orx_reloc_ok;
}

using enum reloc_field;
constexpr auto unchecked = complain_overflow_dont, either_sign = complain_overflow_bitfield;
constexpr auto displacement = complain_overflow_signed; ///< Only the relative types are checked as signed.

// The check also decides whether a type is relative to the place. The mask follows from the width:
// 13 bits give 0x1fff, and none give 0. In R_SPARC_WDISP30 the value is shifted right by 2, so a
// displacement of 0x1000 is stored as 0x400.
constexpr reloc_howto_type howto(unsigned type, std::string_view name, orx_reloc_code_real_type code,
                                 reloc_field size = byte, unsigned bits = 0, complain_overflow check = unchecked,
                                 unsigned shift = 0) {
  return {.type = type,
          .rightshift = shift,
          .size = size,
          .bitsize = bits,
          .pc_relative = check == displacement,
          .complain_on_overflow = check,
          .special_function = orx_coff_generic_reloc,
          .name = name,
          .dst_mask = (orx_vma{1} << bits) - 1,
          .pcrel_offset = true,
          .code = code};
}

constexpr reloc_howto_type howtos[] = {
    howto(0, "R_SPARC_NONE", ORX_RELOC_NONE),
    howto(1, "R_SPARC_8", ORX_RELOC_8, byte, 8, either_sign),
    howto(2, "R_SPARC_16", ORX_RELOC_16, half, 16, either_sign),
    howto(3, "R_SPARC_32", ORX_RELOC_32, word, 32, either_sign),
    howto(4, "R_SPARC_DISP8", ORX_RELOC_8_PCREL, byte, 8, displacement),
    howto(5, "R_SPARC_DISP16", ORX_RELOC_16_PCREL, half, 16, displacement),
    howto(6, "R_SPARC_DISP32", ORX_RELOC_32_PCREL, word, 32, displacement),
    howto(7, "R_SPARC_WDISP30", ORX_RELOC_32_PCREL_S2, word, 30, displacement, 2),
    howto(8, "R_SPARC_WDISP22", ORX_RELOC_SPARC_WDISP22, word, 22, displacement, 2),
    howto(9, "R_SPARC_HI22", ORX_RELOC_HI22, word, 22, unchecked, 10),
    howto(10, "R_SPARC_22", ORX_RELOC_SPARC22, word, 22, either_sign),
    howto(11, "R_SPARC_13", ORX_RELOC_SPARC13, word, 13, either_sign),
    howto(12, "R_SPARC_LO10", ORX_RELOC_LO10, word, 10),
    howto(13, "R_SPARC_GOT10", ORX_RELOC_SPARC_GOT10, word, 10, either_sign),
    howto(14, "R_SPARC_GOT13", ORX_RELOC_SPARC_GOT13, word, 13, either_sign),
    howto(15, "R_SPARC_GOT22", ORX_RELOC_SPARC_GOT22, word, 22, either_sign, 10),
    howto(16, "R_SPARC_PC10", ORX_RELOC_SPARC_PC10, word, 10, either_sign),
    howto(17, "R_SPARC_PC22", ORX_RELOC_SPARC_PC22, word, 22, either_sign),
    howto(18, "R_SPARC_WPLT30", ORX_RELOC_SPARC_WPLT30),
    howto(19, "R_SPARC_COPY", ORX_RELOC_SPARC_COPY),
    howto(20, "R_SPARC_GLOB_DAT", ORX_RELOC_SPARC_GLOB_DAT),
    howto(21, "R_SPARC_JMP_SLOT", ORX_RELOC_SPARC_JMP_SLOT),
    howto(22, "R_SPARC_RELATIVE", ORX_RELOC_SPARC_RELATIVE),
    howto(23, "R_SPARC_UA32", ORX_RELOC_SPARC_UA32),
};

// `coff_canonicalize_reloc` takes a record's type as an index, so a row out of order would
// silently describe the wrong relocation.
static_assert(std::ranges::all_of(howtos, [](const reloc_howto_type &row) { return &howtos[row.type] == &row; }));

asymbol *symbol_of(const orx &file, int32_t index, std::span<asymbol *const> symbols) {
  if (index == internal_reloc::absolute_index) return orx_abs_section_ptr->symbol;
  const coff_tdata &data = coff_data(file);
  // A bad index does not stop the reading: it is reported, and the relocation becomes an absolute
  // one.
  if (index < 0 || index >= std::ssize(data.conversion_table)) {
    orx_error_handler("%B: warning: illegal symbol index %ld in relocs", file, index);
    return orx_abs_section_ptr->symbol;
  }
  const uint32_t number = data.conversion_table[index];
  // Raw indexes count auxiliary entries, but symbol numbers do not: if entry 0 has one auxiliary
  // entry, entry 2 is symbol 1. The caller's symbol is preferred, and the file's own serves when
  // the caller's list is too short.
  return number < symbols.size() ? symbols[number] : data.symbols[number];
}

} // namespace

std::span<const reloc_howto_type> coff_sparc_howto_table() { return howtos; }

const reloc_howto_type *coff_sparc_reloc_type_lookup(orx_reloc_code_real_type code) {
  // These two can be read, but are not offered.
  if (code == ORX_RELOC_16_PCREL || code == ORX_RELOC_SPARC_UA32) return nullptr;
  // A constructor entry is an ordinary 32-bit address here.
  const auto *found = std::ranges::find(howtos, code == ORX_RELOC_CTOR ? ORX_RELOC_32 : code, &reloc_howto_type::code);
  return found == std::end(howtos) ? nullptr : found;
}

std::optional<std::span<arelent>> coff_canonicalize_reloc(asection &section, std::span<asymbol *const> symbols) {
  if (!section.relocation.empty() || section.reloc_count == 0 || section.flags.any(SEC_CONSTRUCTOR))
    return section.relocation;
  orx &file = *section.owner;
  // Must come before `symbol_of` is used, which takes an index missing from the conversion table
  // for an illegal one.
  if (!coff_slurp_symbol_table(file)) return std::nullopt;
  const auto table = orx_read_at(file, section.rel_filepos, section.reloc_count * internal_reloc::file_size);
  if (!table) return std::nullopt;

  // Set only after the read has succeeded, so a failed call leaves the list empty and a later one
  // tries again.
  section.relocation = file.memory.make_array<arelent>(section.reloc_count);
  byte_reader in(*table);
  for (arelent &entry : section.relocation) {
    const auto record = internal_reloc::decode(in);
    // Addresses become offsets in the section: 0x4010 in a section at 0x4000 gives 0x10. An
    // unknown type is not an error here but leaves `howto` null, which users of the entry must
    // expect.
    entry = {.symbol = symbol_of(file, record.r_symndx, symbols),
             .address = record.r_vaddr - section.vma,
             .addend = static_cast<orx_vma>(record.r_offset),
             .howto = record.r_type < std::size(howtos) ? &howtos[record.r_type] : nullptr};
  }
  return section.relocation;
}
