// The relocation engine. A format describes each of its relocation types by a "howto": which bytes it touches, how the
// value is shifted and masked, and how overflow is judged. The engine applies entries by those descriptions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "orx/core/relocation_code.h"
#include "orx/core/types.h"

enum orx_reloc_status_type {
  orx_reloc_ok,
  orx_reloc_overflow,   ///< The value does not fit; it was stored truncated.
  orx_reloc_outofrange, ///< The field does not lie inside the section.
  orx_reloc_continue,   ///< A special function asks the engine to go on.
  orx_reloc_notsupported,
  orx_reloc_other,
  orx_reloc_undefined, ///< The symbol is undefined; 0 was used for it.
  orx_reloc_dangerous, ///< Applied, but the error message tells why the result is doubtful.
};

enum complain_overflow : uint8_t {
  complain_overflow_dont,
  complain_overflow_bitfield, ///< The value must fit when read as signed or as unsigned.
  complain_overflow_signed,
  complain_overflow_unsigned,
};

/// The field that a relocation changes.
enum class reloc_field : int8_t {
  byte = 0,
  half = 1,
  word = 2,
  none = 3,
  doubleword = 4,
  negated_word = -2, ///< A word from which the value is subtracted.
};

/// One relocation of a section.
struct arelent {
  asymbol *symbol = nullptr; ///< For a relocation against a section, its section symbol.
  orx_size_type address = 0; ///< The offset of the field in the section.
  orx_vma addend = 0;
  const reloc_howto_type *howto = nullptr; ///< Null when the format does not know the type.
};

/// An entry that is being applied, with all that surrounds it.
struct relocation_site {
  orx &file;
  arelent &entry;
  asection &section;
  byte_span data;                 ///< The bytes of `section` from `data_offset` on.
  orx_size_type data_offset = 0;  ///< Not 0 when the assembler hands over one fragment.
  orx *output = nullptr;          ///< Set when the output is relocatable; null for final values.
  std::string_view error_message; ///< Goes with `orx_reloc_dangerous`.

  /// The `size` bytes at the entry's address; nothing when they lie outside the section or `data`.
  std::optional<byte_span> field(unsigned size) const;
};

/// How one type of relocation is applied.
struct reloc_howto_type {
  unsigned type = 0;       ///< The format's own number.
  unsigned rightshift = 0; ///< The value is shifted right by this...
  reloc_field size = reloc_field::byte;
  unsigned bitsize = 0; ///< The significant bits, for the overflow check.
  bool pc_relative = false;
  unsigned bitpos = 0; ///< ...and then left by this.
  complain_overflow complain_on_overflow = complain_overflow_dont;
  /// Runs first; any answer but `orx_reloc_continue` is final.
  orx_reloc_status_type (*special_function)(relocation_site &site) = nullptr;
  std::string_view name;
  bool partial_inplace = false; ///< The section's bytes hold some of the addend.
  orx_vma src_mask = 0;         ///< The bits of the field that hold that addend.
  orx_vma dst_mask = 0;         ///< The bits of the field that are replaced.
  bool pcrel_offset = false;    ///< The value is relative to the field, not to the start of the section.
  orx_reloc_code_real_type code = ORX_RELOC_UNUSED; ///< What it means in any format, where that can be said.
};

/// The size of the field in bytes.
constexpr unsigned orx_get_reloc_size(const reloc_howto_type &howto) {
  switch (howto.size) {
  case reloc_field::byte: return 1;
  case reloc_field::half: return 2;
  case reloc_field::word:
  case reloc_field::negated_word: return 4;
  case reloc_field::doubleword: return 8;
  case reloc_field::none: break;
  }
  return 0;
}

/// Whether `value`, shifted right, fits `bitsize` bits. Bits beyond `address_bits` do not count.
orx_reloc_status_type orx_check_overflow(complain_overflow rule, unsigned bitsize, unsigned rightshift,
                                         unsigned address_bits, orx_vma value);

/// Applies the entry: finally, or, when the site has an output, as far as a relocatable link can.
orx_reloc_status_type orx_perform_relocation(relocation_site &site);

/// Applies an entry that the assembler is about to write. `data` holds the section's bytes from `data_offset` on.
orx_reloc_status_type orx_install_relocation(orx &file, arelent &entry, byte_span data, orx_size_type data_offset,
                                             asection &section);

/// Adds a finished value into the field at the start of `location`, checking for overflow.
orx_reloc_status_type orx_relocate_contents(const reloc_howto_type &howto, const orx &file, orx_vma value,
                                            byte_span location);

/// The usual step of a final link: stores `value + addend`, made relative when the howto says so, at `address` of the
/// `contents` of an input section.
orx_reloc_status_type orx_final_link_relocate(const reloc_howto_type &howto, const asection &section,
                                              byte_span contents, orx_vma address, orx_vma value, orx_vma addend);

/// Blanks the field of a relocation against a discarded section.
orx_reloc_status_type orx_clear_contents(const reloc_howto_type &howto, const asection &section, byte_span contents,
                                         orx_vma address);

/// Makes a copy of `relocations` the ones that `section` is written with.
void orx_set_reloc(asection &section, std::span<const arelent> relocations);
/// The same without a copy, for relocations that outlive the writing of `section` and that nothing else reads: the
/// writer may change their howtos to those of its own format.
void orx_set_reloc_in_place(asection &section, std::span<arelent> relocations);

/// The lookup of a format that knows only `ORX_RELOC_CTOR`.
const reloc_howto_type *orx_default_reloc_type_lookup(const orx &file, orx_reloc_code_real_type code);
