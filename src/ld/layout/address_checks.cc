#include "ld/layout/address_checks.h"

#include "ld/linker.h"

namespace ld {

void lang_check_section_addresses(linker &link) {
  std::vector<const asection *> loaded;
  for (const asection &section : link.output_orx().sections)
    if (section.flags.all(SEC_LOAD | SEC_ALLOC) && section.size != 0) loaded.push_back(&section);
  if (loaded.size() <= 1) return;
  std::ranges::sort(loaded, {}, [](const asection *section) { return std::pair(section->lma, section->id); });

  const auto last_byte = [](const asection &section) { return section.lma + section.size - 1; };
  for (size_t i = 1; i < loaded.size(); ++i) {
    const asection &previous = *loaded[i - 1];
    const asection &section = *loaded[i];
    if (section.lma <= last_byte(previous) || last_byte(previous) < previous.lma)
      link.report.einfo("%X%P: section %s loaded at [%V,%V] overlaps section %s loaded at [%V,%V]\n", section.name,
                        section.lma, last_byte(section), previous.name, previous.lma, last_byte(previous));
  }
  for (const lang_memory_region_type &region : link.regions.list)
    if (region.had_full_message)
      link.report.einfo("%X%P: region `%s' overflowed by %ld bytes\n", region.name,
                        region.current - (region.origin + region.length));
}

} // namespace ld
