#include "ld/report/link_map.h"

#include "ld/linker.h"
#include "ld/report/layout_printer.h"

namespace ld {
namespace {

constexpr size_t reason_column = 30;
constexpr size_t symbol_column = 20;

} // namespace

void link_map::open() {
  const std::optional<std::string> &name = link_.options.config.map_filename;
  if (!name) return;
  if (*name != "-" && !(own_file_ = output_stream::create(*name))) {
    orx_set_error(orx_error_system_call);
    link_.report.fatal("%P%F: cannot open map file %s: %E\n", *name);
  }
  link_.report.map_file = own_file_ ? own_file_.get() : &standard_output();
}

void link_map::close() {
  output_stream *file = std::exchange(link_.report.map_file, nullptr);
  if (!file || (own_file_ ? file->close() : file->flush())) return;
  orx_set_error(orx_error_system_call);
  link_.report.fatal("%P%F: cannot write map file %s: %E\n", *link_.options.config.map_filename);
}

void link_map::abandon() {
  link_.report.map_file = nullptr;
  own_file_.reset();
}

bool link_map::begin_entry(std::string_view title) {
  output_stream *file = link_.report.map_file;
  if (file && std::ranges::count(titles_printed_, title) == 0) file->write(titles_printed_.emplace_back(title));
  return file != nullptr;
}

void link_map::print_reason(std::string_view file, const orx *referrer, std::string_view symbol) {
  link_.report.map_field(file, reason_column);
  if (referrer) link_.report.minfo("%B ", referrer);
  link_.report.minfo("(%T)\n", symbol);
}

void link_map::print_archive_member(const orx &member, std::string_view symbol) {
  if (!begin_entry("Archive member included to satisfy reference by file (symbol)\n\n")) return;
  const orx_link_hash_entry *entry = link_.link_info.hash->lookup(symbol, {.follow = true});
  print_reason(orx_display_name(member), entry ? entry->owner() : nullptr, entry ? entry->name() : symbol);
}

void link_map::note_needed_library(std::string_view soname, const orx *referrer, std::string_view symbol) {
  asneeded_.push_back({std::string(soname), referrer, std::string(symbol)});
}

void link_map::lang_print_asneeded() {
  for (const asneeded_minfo &library : asneeded_)
    if (begin_entry("\nAs-needed library included to satisfy reference by file (symbol)\n\n"))
      print_reason(library.soname, library.ref, library.name);
}

void link_map::print_common(const orx_link_hash_entry &entry) {
  if (!begin_entry("\nAllocating common symbols\nCommon symbol       size              file\n\n")) return;
  messages &report = link_.report;
  report.map_field(report.demangled(entry.name()), symbol_column);
  if (entry.value <= std::numeric_limits<uint32_t>::max())
    report.map_file->print("0x%-16lx", entry.value);
  else
    report.minfo("0x%V", entry.value);
  report.minfo("%B\n", entry.section->owner);
}

void link_map::print_set_element(std::string_view set, const set_element &element) {
  if (!begin_entry("\nSet                 Symbol\n\n")) return;
  link_.report.map_field(set, symbol_column);
  if (element.name.empty())
    link_.report.minfo("%G\n", link_place{element.section->owner, element.section, element.value});
  else
    link_.report.minfo("%T\n", element.name);
}

void link_map::lang_map() {
  output_stream *file = link_.report.map_file;
  if (!file) return;
  layout_printer printer(link_);
  for (const lang_input_statement_type *input : link_.tree.file_chain) {
    if (input->just_syms || input->the_orx->flags.any(ORX_LINKER_CREATED | DYNAMIC)) continue;
    for (const asection &section : input->the_orx->sections)
      if (!printer.is_output(section) && section.flags.none(SEC_LINKER_CREATED | SEC_KEEP) &&
          begin_entry("\nDiscarded input sections\n\n"))
        printer.print_input_section(section, true);
  }
  print_regions();
  file->write("\nLinker script and memory map\n\n");
  printer.print_statements();
  link_.emulation->extra_map_file_text(*file);
}

void link_map::print_regions() {
  output_stream &out = *link_.report.map_file;
  out.print("\nMemory Configuration\n\n%-16s %-18s %-18s %s\n", "Name", "Origin", "Length", "Attributes");
  for (const lang_memory_region_type &region : link_.regions.list) {
    out.print("%-16s 0x%016lx 0x%016lx", region.name, region.origin, region.length);
    if (region.flags) out.print(" %s", attribute_letters(region.flags));
    if (region.not_flags) out.print(" !%s", attribute_letters(region.not_flags));
    out.put('\n');
  }
}

} // namespace ld
