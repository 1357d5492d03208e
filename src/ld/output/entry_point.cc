#include "ld/output/entry_point.h"

#include "ld/linker.h"
#include "orx/core/numbers.h"

namespace ld {

void lang_end(linker &link) {
  const orx_link_info &info = link.link_info;
  const settings &options = link.options;
  if (info.relocatable && info.gc_sections && !options.entry_from_cmdline && !options.undef_from_cmdline)
    link.report.fatal("%P%F: gc-sections requires either an entry or an undefined symbol\n");

  orx &output = link.output_orx();
  const std::string name = options.entry_symbol.value_or("start");
  const orx_link_hash_entry *entry = info.hash->lookup(name, {.follow = true});
  if (entry && entry->is_defined() && entry->section->output_section) {
    output.start_address = entry->address();
    return;
  }
  if (const auto number = orx_scan_vma(name, 0); number.length == name.size()) {
    output.start_address = number.value;
    return;
  }

  const asection *text = orx_get_section_by_name(output, ".text");
  if (text) output.start_address = text->vma;
  const bool needs_entry = info.relocatable ? info.gc_sections : info.executable;
  if (!options.entry_symbol || !(needs_entry || options.entry_from_cmdline)) return;
  if (text)
    link.report.einfo("%P: warning: cannot find entry symbol %s; defaulting to %V\n", name, text->vma);
  else
    link.report.einfo("%P: warning: cannot find entry symbol %s; not setting start address\n", name);
}

} // namespace ld
