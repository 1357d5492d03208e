/*
 * Converts extended a.out relocations between their stored records and `arelent` entries, with
 * `howtos` describing how each type changes its field. Reading goes from `aout_read_relocations`
 * through `aout_32_swap_ext_reloc_in`, and writing from `aout_32_squirt_out_relocs` through
 * `aout_32_swap_ext_reloc_out`. A stored addend against a section includes that section's address,
 * while one in memory is relative to it, so the two swap functions must stay exact opposites. The
 * type number is the row number in `howtos`, which ties the order of that table to the file
 * format.
 */
#include "orx/aout/relocations.h"

#include <algorithm>

#include "orx/aout/file_data.h"
#include "orx/aout/writer.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/howto_table.h"

namespace {

constexpr uint8_t extern_bit = 0x80, type_mask = 0x1f;
constexpr size_t index_size = 3;

using enum reloc_field;
constexpr auto unchecked = complain_overflow_dont, either_sign = complain_overflow_bitfield;
constexpr auto as_signed = complain_overflow_signed;
constexpr auto no_code = ORX_RELOC_UNUSED;

/// What a value is measured from. From the section, it is the addend that allows for the place of the field.
enum origin { absolute, from_section, from_field };

// The mask covers the low `bits` bits, so 22 bits give 0x3fffff, and 0 bits give an empty mask.
// The shift comes before the field is filled: HI22 stores 0x12345678 as 0x48d15.
constexpr reloc_howto_type howto(reloc_type type, std::string_view name, orx_reloc_code_real_type code,
                                 reloc_field size, unsigned bits, complain_overflow check, unsigned shift = 0,
                                 origin from = absolute) {
  return {.type = type,
          .rightshift = shift,
          .size = size,
          .bitsize = bits,
          .pc_relative = from != absolute,
          .complain_on_overflow = check,
          .name = name,
          .dst_mask = (orx_vma{1} << bits) - 1,
          .pcrel_offset = from == from_field,
          .code = code};
}

// Fills the two rows without a type of their own, so that the row after them keeps its number.
constexpr reloc_howto_type no_relocation = {.name = "R_SPARC_NONE", .pcrel_offset = true, .code = ORX_RELOC_NONE};

constexpr reloc_howto_type howtos[] = {
    howto(RELOC_8, "8", ORX_RELOC_8, byte, 8, either_sign),
    howto(RELOC_16, "16", ORX_RELOC_16, half, 16, either_sign),
    howto(RELOC_32, "32", ORX_RELOC_32, word, 32, either_sign),
    howto(RELOC_DISP8, "DISP8", ORX_RELOC_8_PCREL, byte, 8, as_signed, 0, from_section),
    howto(RELOC_DISP16, "DISP16", ORX_RELOC_16_PCREL, half, 16, as_signed, 0, from_section),
    howto(RELOC_DISP32, "DISP32", ORX_RELOC_32_PCREL, word, 32, as_signed, 0, from_section),
    howto(RELOC_WDISP30, "WDISP30", ORX_RELOC_32_PCREL_S2, word, 30, as_signed, 2, from_section),
    howto(RELOC_WDISP22, "WDISP22", ORX_RELOC_SPARC_WDISP22, word, 22, as_signed, 2, from_section),
    howto(RELOC_HI22, "HI22", ORX_RELOC_HI22, word, 22, either_sign, 10),
    howto(RELOC_22, "22", ORX_RELOC_SPARC22, word, 22, either_sign),
    howto(RELOC_13, "13", ORX_RELOC_SPARC13, word, 13, either_sign),
    howto(RELOC_LO10, "LO10", ORX_RELOC_LO10, word, 10, unchecked),
    howto(RELOC_SFA_BASE, "SFA_BASE", no_code, word, 32, either_sign),
    howto(RELOC_SFA_OFF13, "SFA_OFF13", no_code, word, 32, either_sign),
    howto(RELOC_BASE10, "BASE10", ORX_RELOC_SPARC_GOT10, word, 10, unchecked),
    howto(RELOC_BASE13, "BASE13", ORX_RELOC_SPARC_GOT13, word, 13, as_signed),
    howto(RELOC_BASE22, "BASE22", ORX_RELOC_SPARC_GOT22, word, 22, either_sign, 10),
    howto(RELOC_PC10, "PC10", ORX_RELOC_SPARC_PC10, word, 10, unchecked, 0, from_field),
    howto(RELOC_PC22, "PC22", ORX_RELOC_SPARC_PC22, word, 22, as_signed, 10, from_field),
    howto(RELOC_JMP_TBL, "JMP_TBL", ORX_RELOC_SPARC_WPLT30, word, 30, as_signed, 2, from_section),
    howto(RELOC_SEGOFF16, "SEGOFF16", no_code, word, 0, either_sign),
    howto(RELOC_GLOB_DAT, "GLOB_DAT", ORX_RELOC_SPARC_GLOB_DAT, word, 0, either_sign),
    howto(RELOC_JMP_SLOT, "JMP_SLOT", ORX_RELOC_SPARC_JMP_SLOT, word, 0, either_sign),
    howto(RELOC_RELATIVE, "RELATIVE", ORX_RELOC_SPARC_RELATIVE, word, 0, either_sign),
    no_relocation,
    no_relocation,
    howto(RELOC_SPARC_REV32, "R_SPARC_REV32", ORX_RELOC_SPARC_REV32, word, 32, unchecked),
};

// Catches a row added or lost, but not two rows that have changed places. Both `howto()` and the
// writer depend on the order.
static_assert(std::size(howtos) == RELOC_SPARC_REV32 + 1);

/// The types that can be asked for by their generic code.
constexpr reloc_type offered_types[] = {RELOC_8,       RELOC_16,      RELOC_32,   RELOC_HI22,    RELOC_LO10,
                                        RELOC_WDISP30, RELOC_WDISP22, RELOC_13,   RELOC_BASE10,  RELOC_BASE13,
                                        RELOC_BASE22,  RELOC_PC10,    RELOC_PC22, RELOC_JMP_TBL, RELOC_SPARC_REV32};

bool is_output_symbol(const orx &file, const asymbol &symbol) {
  // The index alone proves nothing, as a symbol that is not written may carry a number that
  // belongs to another. Only finding the same symbol at that place does.
  return symbol.output_index < file.outsymbols.size() && file.outsymbols[symbol.output_index] == &symbol;
}

/// Whether the section and the value of `symbol` say all there is to say about it, so that it need not be named.
bool is_just_a_place(const orx &file, const asymbol &symbol) {
  if (symbol.flags.any(BSF_SECTION_SYM)) return true;
  // A weak absolute symbol keeps its name, because another definition may still replace its value.
  if (orx_is_abs_section(symbol.section)) return symbol.flags.none(BSF_WEAK);
  return symbol.flags.any(BSF_LOCAL) && !is_output_symbol(file, symbol);
}

// `entry.howto` must point into `howtos`, since its distance from the start becomes the stored
// type. An entry against a mere place is written with a section code, and others with the index of
// an output symbol.
std::optional<reloc_ext_external> aout_32_swap_ext_reloc_out(const asection &holder, const arelent &entry) {
  const orx &file = *holder.owner;
  const asymbol &symbol = *entry.symbol;
  // A row's place is its type; the two that do nothing do not say so themselves.
  reloc_ext_external record{.r_address = static_cast<uint32_t>(entry.address),
                            .r_type = static_cast<uint8_t>(entry.howto - howtos)};
  orx_vma addend = entry.addend;
  if (!record.is_base_relative() && is_just_a_place(file, symbol)) {
    const asection &section = symbol.section->output_section ? *symbol.section->output_section : *symbol.section;
    const auto code = aout_output_section_code(file, section);
    if (!code) return std::nullopt;
    record.r_index = *code;
    // Makes the addend an address in the output, less the holder's own address when pc-relative.
    // With the data at 0x4000 and the text at 0x2020, a pc-relative entry in the text for 0x10
    // bytes into the data is stored as 0x4010 - 0x2020 = 0x1ff0.
    addend += section.vma + symbol.section->output_offset + symbol.value - (entry.howto->pc_relative ? holder.vma : 0);
  } else if (!is_output_symbol(file, symbol)) {
    orx_error_handler("%B: symbol `%s' required but not present", file, symbol.name);
    return orx_fail(orx_error_no_symbols);
  } else {
    // The index has only three bytes in the record, so a larger one would lose its upper bits.
    if (symbol.output_index > reloc_ext_external::largest_index) return orx_fail(orx_error_file_too_big);
    record.r_index = symbol.output_index;
    // A base-relative entry names a symbol in any case, and tells by this bit whether its slot is a global one.
    record.r_extern = !record.is_base_relative() || symbol.flags.none(BSF_LOCAL);
  }
  record.r_addend = static_cast<int32_t>(addend);
  return record;
}

} // namespace

const reloc_howto_type *reloc_ext_external::howto() const {
  // Five bits can hold types up to 31 but the table ends at 26, so a record that was read may have
  // no howto. Users of the entry must expect null.
  return r_type < std::size(howtos) ? &howtos[r_type] : nullptr;
}

reloc_ext_external reloc_ext_external::decode(byte_reader &in) {
  const uint32_t address = in.u32();
  const uint32_t index = in.unsigned_of(index_size);
  const uint8_t bits = in.u8();
  // The last byte of the second word holds both parts: 0x86 is an external entry of type 6,
  // WDISP30. The two bits between them are dropped.
  return {address, index, (bits & extern_bit) != 0, static_cast<uint8_t>(bits & type_mask), in.s32()};
}

void reloc_ext_external::encode(byte_writer &out) const {
  out.u32(r_address);
  out.unsigned_of(index_size, r_index);
  out.u8(r_type | (r_extern ? extern_bit : 0));
  out.s32(r_addend);
}

std::span<const reloc_howto_type> aout_32_ext_howto_table() { return howtos; }

const reloc_howto_type *aout_32_reloc_type_lookup(orx_reloc_code_real_type code) {
  if (code == ORX_RELOC_CTOR) return &howtos[RELOC_32];
  // This code shares a row with ORX_RELOC_SPARC_GOT13, and a row has room for one code only, so
  // the search below would miss it.
  if (code == ORX_RELOC_SPARC_BASE13) return &howtos[RELOC_BASE13];
  // Having a row is not enough to be found: ORX_RELOC_32_PCREL belongs to DISP32, which is not
  // offered, and so gives null.
  for (const reloc_type type : offered_types)
    if (howtos[type].code == code) return &howtos[type];
  return nullptr;
}

std::optional<std::vector<reloc_ext_external>> aout_read_relocations(orx &file, ufile_ptr position, size_t count) {
  // With nothing to read, the position is not looked at and cannot cause a failure.
  if (count == 0) return std::vector<reloc_ext_external>();
  const auto table = orx_read_at(file, position, count * reloc_ext_external::file_size);
  if (!table) return std::nullopt;
  std::vector<reloc_ext_external> records(count);
  byte_reader in(*table);
  for (reloc_ext_external &record : records) record = reloc_ext_external::decode(in);
  return records;
}

arelent aout_32_swap_ext_reloc_in(const orx &file, const reloc_ext_external &record, orx_vma base,
                                  std::span<asymbol *const> symbols) {
  arelent entry{.address = static_cast<orx_vma>(static_cast<int32_t>(record.r_address)),
                .addend = static_cast<orx_vma>(record.r_addend),
                .howto = record.howto()};
  if (record.names_symbol()) {
    // An index beyond the table falls back to the absolute section's symbol, so one bad record
    // does not stop the reading of the others.
    entry.symbol = record.r_index < symbols.size() ? symbols[record.r_index] : orx_abs_section_ptr->symbol;
    return entry;
  }
  const asection &section = aout_data(file).section_by_code(record.r_index & ~N_EXT);
  entry.symbol = section.symbol;
  // Undoes the sum made on writing: 0x1ff0 in a text at 0x2020, against data at 0x4000, becomes
  // 0x1ff0 + 0x2020 - 0x4000 = 0x10. A record without a howto is treated as not pc-relative.
  entry.addend += (entry.howto && entry.howto->pc_relative ? base : 0) - section.vma;
  return entry;
}

std::optional<std::span<arelent>> aout_32_canonicalize_reloc(asection &section, std::span<asymbol *const> symbols) {
  // Entries that exist already are returned as they are, so the `symbols` of a later call have no
  // effect on them.
  if (!section.relocation.empty() || section.flags.any(SEC_CONSTRUCTOR)) return section.relocation;
  orx &file = *section.owner;
  // Only the file's own text, data and bss pass, as `code_of` gives N_ABS for every other section.
  if (aout_data(file).code_of(&section) == N_ABS) return orx_fail(orx_error_invalid_operation);
  const auto records = aout_read_relocations(file, section.rel_filepos, section.reloc_count);
  if (!records) return std::nullopt;
  section.relocation = file.memory.make_array<arelent>(records->size());
  std::ranges::transform(*records, section.relocation.begin(), [&](const reloc_ext_external &record) {
    return aout_32_swap_ext_reloc_in(file, record, section.vma, symbols);
  });
  return section.relocation;
}

std::optional<byte_vector> aout_32_squirt_out_relocs(const asection &section) {
  byte_vector table;
  byte_writer out(table);
  // The smaller of the two counts is used, so a `reloc_count` larger than the list does not lead
  // past its end. One entry that cannot be stored gives up the whole table, while a section
  // without entries yields an empty one.
  for (const arelent &given :
       section.orelocation.first(std::min<size_t>(section.reloc_count, section.orelocation.size()))) {
    const auto entry = orx_translate_reloc(*section.owner, howtos, given);
    const auto record = entry ? aout_32_swap_ext_reloc_out(section, *entry) : std::nullopt;
    if (!record) return std::nullopt;
    record->encode(out);
  }
  return table;
}
