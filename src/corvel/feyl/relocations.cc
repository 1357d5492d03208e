// The listings of relocations.
#include "corvel/common/messages.h"
#include "corvel/feyl/displays.h"
#include "corvel/feyl/relocation_text.h"
#include "corvel/feyl/source_lines.h"
#include "orx/core/operations.h"
#include "orx/lines/line_lookup.h"

namespace corvel {
namespace {

/// Prints what has changed between `last` and `place`, and remembers it.
void print_new_place(output_stream &out, const orx_source_line &place, orx_source_line &last) {
  if (place.function && place.function != last.function) {
    out.print("%s():\n", *place.function);
    last.function = place.function;
  }
  const bool other_file = place.filename && last.filename && place.filename != last.filename;
  if (place.line == 0 || (place.line == last.line && !other_file && place.discriminator == last.discriminator)) return;
  print_source_location(out, place);
  last = {place.filename, last.function, place.line, place.discriminator};
}

void print_relocation(dumped_object &object, const arelent &relocation) {
  output_stream &out = object.out;
  orx_fprintf_vma(object.file, out, relocation.address);
  out.print(" %-16s  ", relocation_type_name(relocation));
  const asymbol *const symbol = relocation.symbol;
  if (symbol && symbol->name.data())
    out.write(object.shown_name(symbol->name));
  else
    out.print("[%s]", symbol ? symbol->section->name : unknown_name);
  if (relocation.addend != 0) {
    const auto [sign, magnitude] = displacement::of_addend(relocation.addend);
    out.write(sign);
    orx_fprintf_vma(object.file, out, magnitude);
  }
  out.put('\n');
}

/// Follows a title on the same line. Dynamic relocations have no `section`.
void dump_reloc_set(dumped_object &object, asection *section, std::span<const arelent> relocations) {
  output_stream &out = object.out;
  const dump_options &options = object.options;
  if (relocations.empty()) return out.write(" (none)\n\n");

  constexpr std::string_view first_column = "OFFSET ";
  auto &padding = object.run.relocation_heading_padding;
  if (!padding) padding = orx_sprintf_vma(object.file, 0).size() - first_column.size();
  out.print("\n%s%*s TYPE %12s VALUE \n", first_column, *padding, "", "");

  orx_source_line last;
  for (const arelent &relocation : relocations) {
    const orx_vma address = relocation.address;
    if (address < options.start_address.value_or(address) || address > options.stop_address.value_or(address)) continue;
    if (options.with_line_numbers && section)
      if (const auto place = orx_find_nearest_line(*section, object.syms, address)) print_new_place(out, *place, last);
    print_relocation(object, relocation);
  }
  out.write("\n\n");
}

} // namespace

void dump_relocs(dumped_object &object) {
  for (asection &section : object.file.sections) {
    if (orx_is_com_section(&section) || !object.run.filter.process_section_p(section) || section.flags.none(SEC_RELOC))
      continue;
    object.out.print("RELOCATION RECORDS FOR [%s]:", section.name);
    const auto relocations = orx_canonicalize_reloc(section, object.syms);
    if (!relocations) {
      object.out.put('\n');
      non_fatal("failed to read relocs in: %s", object.file.filename);
      orx_fatal("error message was");
    }
    dump_reloc_set(object, &section, *relocations);
  }
}

void dump_dynamic_relocs(dumped_object &object) {
  const auto relocations = orx_canonicalize_dynamic_reloc(object.file, object.dynsyms);
  if (!relocations) orx_fatal(object.file.filename);
  object.out.write("DYNAMIC RELOCATION RECORDS");
  dump_reloc_set(object, nullptr, *relocations);
}

} // namespace corvel
