#include "ld/layout/address_checks.h"

#include "ld/linker.h"
#include "orx/core/operations.h"

namespace ld {
namespace {

/// Whether `size` bytes from `address` lie beyond the top of an address space of `bits` bits. Addresses are computed
/// in 64 bits, and a narrower file keeps only their low bits: an address above the top would come out as another one,
/// and a section that crosses it would wrap round to address 0. One that ends exactly at the top is whole, and a
/// negative address, whose high bits are all set, counts down from the top.
bool leaves_address_space(orx_vma address, orx_size_type size, unsigned bits) {
  if (bits >= std::numeric_limits<orx_vma>::digits) return false;
  const orx_vma space = orx_vma{1} << bits;
  const orx_vma high = address >> (bits - 1);
  const bool representable = high <= 1 || high == std::numeric_limits<orx_vma>::max() >> (bits - 1);
  return !representable || size > space || (address & (space - 1)) > space - size;
}

void check_address_space(linker &link) {
  const unsigned bits = orx_get_arch_size(link.output_orx());
  for (const asection &section : link.output_orx().sections) {
    if (section.flags.none(SEC_ALLOC)) continue;
    if (leaves_address_space(section.vma, section.size, bits))
      link.report.einfo("%X%P: section %s runs past the end of the address space\n", section.name);
    else if (section.flags.any(SEC_LOAD) && leaves_address_space(section.lma, section.size, bits))
      link.report.einfo("%X%P: section %s is loaded past the end of the address space\n", section.name);
  }
}

} // namespace

void lang_check_section_addresses(linker &link) {
  check_address_space(link);
  // A negative address is the same place as the one that the output keeps of it.
  const unsigned bits = orx_get_arch_size(link.output_orx());
  const orx_vma mask = bits >= std::numeric_limits<orx_vma>::digits ? ~orx_vma{0} : (orx_vma{1} << bits) - 1;
  const auto first_byte = [mask](const asection &section) { return section.lma & mask; };
  const auto last_byte = [&](const asection &section) { return first_byte(section) + section.size - 1; };

  std::vector<const asection *> loaded;
  for (const asection &section : link.output_orx().sections)
    if (section.flags.all(SEC_LOAD | SEC_ALLOC) && section.size != 0) loaded.push_back(&section);
  if (loaded.size() <= 1) return;
  std::ranges::sort(loaded, {}, [&](const asection *section) { return std::pair(first_byte(*section), section->id); });
  for (size_t i = 1; i < loaded.size(); ++i) {
    const asection &previous = *loaded[i - 1];
    const asection &section = *loaded[i];
    if (first_byte(section) <= last_byte(previous) || last_byte(previous) < first_byte(previous))
      link.report.einfo("%X%P: section %s loaded at [%V,%V] overlaps section %s loaded at [%V,%V]\n", section.name,
                        first_byte(section), last_byte(section), previous.name, first_byte(previous),
                        last_byte(previous));
  }
  for (const lang_memory_region_type &region : link.regions.list)
    if (region.had_full_message)
      link.report.einfo("%X%P: region `%s' overflowed by %ld bytes\n", region.name,
                        region.current - (region.origin + region.length));
}

} // namespace ld
