#include "orx/core/relocation.h"

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"

namespace {

constexpr reloc_howto_type orx_howto_32 = {.size = reloc_field::word,
                                           .bitsize = 32,
                                           .name = "VRT32",
                                           .src_mask = 0xffffffff,
                                           .dst_mask = 0xffffffff,
                                           .pcrel_offset = true};

constexpr orx_vma ones(unsigned count) { return count >= 64 ? ~orx_vma{0} : (orx_vma{1} << count) - 1; }

/// What the overflow rules look at, after the right shift.
struct overflow_masks {
  overflow_masks(complain_overflow rule, unsigned bitsize, unsigned rightshift, unsigned address_bits)
      : unshifted_address(ones(address_bits) | ones(bitsize) << rightshift), address(unshifted_address >> rightshift),
        sign(~(rule == complain_overflow_signed ? ones(bitsize) >> 1 : ones(bitsize))) {}

  /// Whether the bits above the field are neither all clear nor, as far as an address reaches, all set.
  bool has_mixed_sign(orx_vma value) const { return (value & sign) != 0 && (value & sign) != (address & sign); }

  orx_vma unshifted_address;
  orx_vma address;
  orx_vma sign;
};

/// Whether `value` and the addend that `field` holds do not fit together.
bool sum_overflows(const reloc_howto_type &howto, unsigned address_bits, orx_vma value, orx_vma field) {
  if (howto.complain_on_overflow == complain_overflow_dont) return false;
  const overflow_masks masks(howto.complain_on_overflow, howto.bitsize, howto.rightshift, address_bits);
  const orx_vma a = (value & masks.unshifted_address) >> howto.rightshift;
  orx_vma b = (field & howto.src_mask & masks.unshifted_address) >> howto.bitpos;
  if (howto.complain_on_overflow == complain_overflow_unsigned)
    return ((a | b | ((a + b) & masks.address)) & masks.sign) != 0;

  const orx_vma addend_sign = (~howto.src_mask >> 1 & howto.src_mask) >> howto.bitpos;
  b = (b ^ addend_sign) - addend_sign;
  // Operands of one sign must give a sum of that sign, though it may wrap around the address space.
  return masks.has_mixed_sign(a) || (~(a ^ b) & (a ^ (a + b)) & masks.sign & masks.address) != 0;
}

orx_vma positioned(const reloc_howto_type &howto, orx_vma value) { return value >> howto.rightshift << howto.bitpos; }

orx_vma add_into(const reloc_howto_type &howto, orx_vma field, orx_vma bits) {
  return (field & ~howto.dst_mask) | (((field & howto.src_mask) + bits) & howto.dst_mask);
}

std::optional<byte_span> field_at(const asection &section, byte_span contents, orx_vma address, unsigned size) {
  if (!range_fits(address, size, std::min<uint64_t>(orx_get_section_limit(section), contents.size())))
    return std::nullopt;
  return contents.subspan(address, size);
}

orx_vma place_of(const asection &section) {
  return section.output_section ? section.output_address() : section.output_offset;
}

/// The value of the entry. `installing` tells the assembler's use from a link's.
orx_vma relocation_value(const relocation_site &site, bool installing) {
  const reloc_howto_type &howto = *site.entry.howto;
  const asection &home = *site.entry.symbol->section;
  orx_vma value = (orx_is_com_section(&home) ? 0 : site.entry.symbol->value) + site.entry.addend;
  // An entry that is written out again stays relative to the output section, unless its addend is kept in place.
  value += site.output && !howto.partial_inplace ? home.output_offset : place_of(home);
  if (howto.pc_relative) {
    value -= place_of(site.section);
    if (howto.pcrel_offset && (!installing || howto.partial_inplace)) value -= site.entry.address;
  }
  return value;
}

/// Stores the value in `field`, or as much of it as relocatable output keeps there.
orx_reloc_status_type store_value(relocation_site &site, byte_span field, orx_vma value) {
  arelent &entry = site.entry;
  const reloc_howto_type &howto = *entry.howto;
  if (site.output) {
    entry.address += site.section.output_offset;
    if (howto.partial_inplace && site.file.flavour() == orx_target_coff_flavour)
      value -= std::exchange(entry.addend, 0);
    else
      entry.addend = value;
    if (!howto.partial_inplace) return orx_reloc_ok;
  }
  const orx_vma bits = howto.size == reloc_field::negated_word ? -positioned(howto, value) : positioned(howto, value);
  store_unsigned(field, add_into(howto, load_unsigned(field, site.file.order()), bits), site.file.order());
  return orx_check_overflow(howto.complain_on_overflow, howto.bitsize, howto.rightshift, site.file.bits_per_address(),
                            value);
}

orx_reloc_status_type apply(relocation_site &site, bool installing) {
  arelent &entry = site.entry;
  if (!entry.symbol || !entry.symbol->section) return orx_reloc_notsupported;
  if (site.output && orx_is_abs_section(entry.symbol->section)) {
    entry.address += site.section.output_offset;
    return orx_reloc_ok;
  }
  if (!entry.howto) return orx_reloc_notsupported;
  if (entry.howto->special_function) {
    const orx_reloc_status_type status = entry.howto->special_function(site);
    if (status != orx_reloc_continue) return status;
  }

  const unsigned size = orx_get_reloc_size(*entry.howto);
  if (!range_fits(entry.address, size, orx_get_section_limit(site.section))) return orx_reloc_outofrange;
  // Relocatable output only touches the bytes when they hold the addend.
  const auto field = site.output && !entry.howto->partial_inplace ? byte_span{} : site.field(size);
  if (!field) return orx_reloc_outofrange;
  const orx_reloc_status_type status = store_value(site, *field, relocation_value(site, installing));
  const bool undefined =
      !site.output && orx_is_und_section(entry.symbol->section) && entry.symbol->flags.none(BSF_WEAK);
  return undefined ? orx_reloc_undefined : status;
}

} // namespace

std::optional<byte_span> relocation_site::field(unsigned size) const {
  if (!range_fits(entry.address, size, orx_get_section_limit(section)) || entry.address < data_offset ||
      !range_fits(entry.address - data_offset, size, data.size()))
    return std::nullopt;
  return data.subspan(entry.address - data_offset, size);
}

orx_reloc_status_type orx_check_overflow(complain_overflow rule, unsigned bitsize, unsigned rightshift,
                                         unsigned address_bits, orx_vma value) {
  if (rule == complain_overflow_dont) return orx_reloc_ok;
  const overflow_masks masks(rule, bitsize, rightshift, address_bits);
  const orx_vma shifted = (value & masks.unshifted_address) >> rightshift;
  const bool overflows =
      rule == complain_overflow_unsigned ? (shifted & masks.sign) != 0 : masks.has_mixed_sign(shifted);
  return overflows ? orx_reloc_overflow : orx_reloc_ok;
}

orx_reloc_status_type orx_perform_relocation(relocation_site &site) { return apply(site, false); }

orx_reloc_status_type orx_install_relocation(orx &file, arelent &entry, byte_span data, orx_size_type data_offset,
                                             asection &section) {
  relocation_site site = {
      .file = file, .entry = entry, .section = section, .data = data, .data_offset = data_offset, .output = &file};
  return apply(site, true);
}

orx_reloc_status_type orx_relocate_contents(const reloc_howto_type &howto, const orx &file, orx_vma value,
                                            byte_span location) {
  const unsigned size = orx_get_reloc_size(howto);
  if (location.size() < size) return orx_reloc_outofrange;
  if (howto.size == reloc_field::negated_word) value = -value;
  const byte_span field = location.first(size);
  const orx_vma before = load_unsigned(field, file.order());
  store_unsigned(field, add_into(howto, before, positioned(howto, value)), file.order());
  return sum_overflows(howto, file.bits_per_address(), value, before) ? orx_reloc_overflow : orx_reloc_ok;
}

orx_reloc_status_type orx_final_link_relocate(const reloc_howto_type &howto, const asection &section,
                                              byte_span contents, orx_vma address, orx_vma value, orx_vma addend) {
  const auto field = field_at(section, contents, address, orx_get_reloc_size(howto));
  if (!field) return orx_reloc_outofrange;
  value += addend;
  if (howto.pc_relative) value -= section.output_address() + (howto.pcrel_offset ? address : 0);
  return orx_relocate_contents(howto, *section.owner, value, *field);
}

orx_reloc_status_type orx_clear_contents(const reloc_howto_type &howto, const asection &section, byte_span contents,
                                         orx_vma address) {
  const auto field = field_at(section, contents, address, orx_get_reloc_size(howto));
  if (!field) return orx_reloc_outofrange;
  const byte_order order = section.owner->order();
  // A pair of zeros would end a range list, and hide the entries behind it.
  const orx_vma blank = section.name == ".debug_ranges" ? howto.dst_mask & 1 : 0;
  store_unsigned(*field, (load_unsigned(*field, order) & ~howto.dst_mask) | blank, order);
  return orx_reloc_ok;
}

void orx_set_reloc(asection &section, std::span<const arelent> relocations) {
  section.orelocation = section.owner->memory.copy_array(relocations);
  section.reloc_count = static_cast<unsigned>(relocations.size());
}

void orx_set_reloc_in_place(asection &section, std::span<arelent> relocations) {
  section.orelocation = relocations;
  section.reloc_count = static_cast<unsigned>(relocations.size());
}

const reloc_howto_type *orx_default_reloc_type_lookup(const orx &file, orx_reloc_code_real_type code) {
  orx_assert(code == ORX_RELOC_CTOR && file.bits_per_address() == 32);
  return code == ORX_RELOC_CTOR ? &orx_howto_32 : nullptr;
}
