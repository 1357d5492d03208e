#include "orx/core/howto_table.h"

#include <functional>

#include "libquarn/ascii.h"
#include "orx/core/error.h"

namespace {

/// A format that has no types for unaligned fields applies its plain ones at any address.
orx_reloc_code_real_type aligned_form(orx_reloc_code_real_type code) {
  if (code == ORX_RELOC_SPARC_UA32) return ORX_RELOC_32;
  return code == ORX_RELOC_SPARC_UA16 ? ORX_RELOC_16 : code;
}

/// Some tables name a type without describing its field; such a row would silently store something else.
bool has_same_effect(const reloc_howto_type &own, const reloc_howto_type &foreign) {
  return foreign.code != ORX_RELOC_UNUSED && aligned_form(own.code) == aligned_form(foreign.code) &&
         own.dst_mask == foreign.dst_mask && own.rightshift == foreign.rightshift &&
         own.pc_relative == foreign.pc_relative && own.partial_inplace == foreign.partial_inplace;
}

bool is_row_of(std::span<const reloc_howto_type> howtos, const reloc_howto_type *howto) {
  return std::less_equal()(howtos.data(), howto) && std::less()(howto, howtos.data() + howtos.size());
}

} // namespace

std::optional<arelent> orx_translate_reloc(const orx &output, std::span<const reloc_howto_type> howtos, arelent entry) {
  const reloc_howto_type *const given = entry.howto;
  if (is_row_of(howtos, given)) return entry;
  for (const reloc_howto_type &own : howtos)
    if (given && has_same_effect(own, *given)) return orx_reloc_with_howto(entry, own);
  return orx_unsupported_reloc(output, given);
}

arelent orx_reloc_with_howto(arelent entry, const reloc_howto_type &own) {
  if (own.pc_relative && entry.howto && own.pcrel_offset != entry.howto->pcrel_offset)
    entry.addend += own.pcrel_offset ? entry.address : -entry.address;
  entry.howto = &own;
  return entry;
}

orx_failure orx_unsupported_reloc(const orx &output, const reloc_howto_type *given) {
  orx_error_handler("%B: unsupported relocation type %s", output, given ? given->name : "(null)");
  return orx_fail(orx_error_bad_value);
}

const reloc_howto_type *orx_find_howto(std::span<const reloc_howto_type> howtos, std::string_view name) {
  for (const reloc_howto_type &row : howtos)
    if (!row.name.empty() && ascii::equal_ignoring_case(row.name, name)) return &row;
  return nullptr;
}
