#include "orx/elf/write/relocations.h"

#include "orx/core/error.h"
#include "orx/core/howto_table.h"
#include "orx/core/operations.h"
#include "orx/elf/backend.h"
#include "orx/elf/write/symbol_table.h"

namespace {

/// The relocations of another format that can be told by their width alone.
struct plain_relocation {
  bool pc_relative;
  unsigned bits;
  orx_reloc_code_real_type code;
};

constexpr plain_relocation plain_relocations[] = {
    {true, 8, ORX_RELOC_8_PCREL},   {true, 12, ORX_RELOC_12_PCREL}, {true, 16, ORX_RELOC_16_PCREL},
    {true, 24, ORX_RELOC_24_PCREL}, {true, 32, ORX_RELOC_32_PCREL}, {true, 64, ORX_RELOC_64_PCREL},
    {false, 8, ORX_RELOC_8},        {false, 14, ORX_RELOC_14},      {false, 16, ORX_RELOC_16},
    {false, 26, ORX_RELOC_26},      {false, 32, ORX_RELOC_32},      {false, 64, ORX_RELOC_64},
};

const reloc_howto_type *equivalent_howto(const orx &output, const reloc_howto_type &foreign) {
  if (get_elf_backend_data(output).is_generic()) return nullptr;
  // A howto that knows what it does is matched by that first. By width alone, the word displacements of calls and
  // branches (22 and 30 bits, pc-relative) have no match, and no a.out object with a call could be copied to ELF.
  if (foreign.code != ORX_RELOC_UNUSED) return orx_reloc_type_lookup(output, foreign.code);
  for (const plain_relocation &plain : plain_relocations)
    if (plain.pc_relative == foreign.pc_relative && plain.bits == foreign.bitsize)
      return orx_reloc_type_lookup(output, plain.code);
  return nullptr;
}

/// Gives a relocation that comes from another format the howto of the output's that does the same.
bool orx_elf_validate_reloc(const orx &output, arelent &relocation) {
  const reloc_howto_type *given = relocation.howto;
  if (given && get_elf_backend_data(output).owns_howto(*given)) return true;
  const reloc_howto_type *own = given ? equivalent_howto(output, *given) : nullptr;
  if (!own) return orx_unsupported_reloc(output, given);
  relocation = orx_reloc_with_howto(relocation, *own);
  return true;
}

std::optional<uint32_t> symbol_index(const orx &output, const asymbol &symbol) {
  if (orx_is_abs_section(symbol.section) && symbol.value == 0) return STN_UNDEF;
  const uint32_t index = orx_elf_symbol_from_orx_symbol(output, symbol);
  if (index == 0) {
    orx_error_handler("%B: symbol `%s' required but not present", output, symbol.name);
    return orx_fail(orx_error_no_symbols);
  }
  if (index > elf32_r_sym_max) return orx_fail(orx_error_file_too_big);
  return index;
}

} // namespace

bool orx_elf32_write_relocs(orx_elf_section_data &section) {
  if (section.flags.none(SEC_RELOC) || section.reloc_count == 0 || section.orelocation.empty()) return true;
  orx &output = *section.owner;
  elf_internal_shdr *header = section.rela.hdr ? section.rela.hdr : section.rel.hdr;
  // The section had no relocations when the headers were numbered.
  if (!header) return orx_fail(orx_error_invalid_operation);

  const auto relocations = section.orelocation.first(std::min<size_t>(section.reloc_count, section.orelocation.size()));
  header->sh_size = relocations.size() * header->sh_entsize;
  byte_span rest = output.memory.make_array<uint8_t>(header->sh_size);
  header->contents = rest;
  const orx_vma base = output.flags.any(EXEC_P | DYNAMIC) ? section.vma : 0;
  for (arelent &relocation : relocations) {
    const auto symbol = symbol_index(output, *relocation.symbol);
    if (!symbol || !orx_elf_validate_reloc(output, relocation)) return false;
    const elf_internal_rela record{.r_offset = relocation.address + base,
                                   .r_info = elf32_r_info(*symbol, relocation.howto->type),
                                   .r_addend = static_cast<int64_t>(relocation.addend)};
    if (header->sh_type == SHT_RELA)
      record.encode(rest, output.order());
    else
      record.encode_rel(rest, output.order());
    rest = rest.subspan(header->sh_entsize);
  }
  return true;
}
