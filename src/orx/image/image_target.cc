#include "orx/image/image_target.h"

#include "libquarn/output_stream.h"
#include "orx/core/error.h"
#include "orx/core/operations.h"

void run_collector::add(orx_vma address, byte_view data, ufile_ptr position) {
  std::vector<byte_vector> &contents = file_.data<image_data>().contents;
  if (!continues_at(address)) {
    const std::string_view name = file_.memory.copy(format(".sec%u", file_.sections.size() + 1));
    current_ = orx_make_section_anyway_with_flags(file_, name, SEC_HAS_CONTENTS | SEC_LOAD | SEC_ALLOC);
    current_->vma = current_->lma = address;
    current_->filepos = static_cast<file_ptr>(position);
    contents.emplace_back();
  }
  contents.back().insert(contents.back().end(), data.begin(), data.end());
  current_->size += data.size();
}

bool image_target::mkobject(orx &file) const {
  file.make_data<image_data>();
  return true;
}

bool image_target::set_arch_mach(orx &file, orx_architecture arch, unsigned long machine) const {
  if (arch != orx_arch_unknown) return orx_default_set_arch_mach(file, arch, machine);
  file.arch_info = &orx_default_arch_struct;
  return true;
}

std::optional<byte_view> image_target::get_section_contents(asection &section, ufile_ptr offset,
                                                            orx_size_type count) const {
  const std::vector<byte_vector> &contents = section.owner->data<image_data>().contents;
  const auto index = static_cast<size_t>(section.index);
  const auto bytes = index < contents.size() ? slice(contents[index], offset, count) : std::nullopt;
  if (!bytes) return orx_fail(orx_error_invalid_operation);
  return bytes;
}

bool image_target::set_section_contents(asection &section, byte_view data, ufile_ptr offset) const {
  if (data.empty() || !section.flags.all(SEC_ALLOC | SEC_LOAD)) return true;
  auto &blocks = section.owner->data<image_data>().blocks;
  const orx_vma address = section.lma + offset;
  const bool goes_last = blocks.empty() || address >= blocks.rbegin()->first;
  blocks.emplace_hint(goes_last ? blocks.end() : blocks.lower_bound(address), address,
                      section.owner->memory.copy_array(data));
  return true;
}

std::optional<orx_symbol_table> image_target::canonicalize_symtab(orx &file) const {
  return file.data<image_data>().symbols;
}

void image_target::print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how) const {
  if (how == orx_print_symbol_name) return out.write(symbol.name);
  orx_print_symbol_vandf(file, out, symbol);
  out.print(" %-5s %s", symbol.section->name, symbol.name);
}

bool fits_image_address_space(const orx &file, orx_vma address, orx_size_type size, std::string_view format) {
  constexpr orx_vma last_address = 0xffffffff;
  const orx_vma last = address + (size == 0 ? 0 : size - 1);
  if (address <= last_address && last <= last_address && last >= address) return true;
  const orx_vma wrong = address > last_address ? address : last < address ? ~orx_vma{0} : last;
  orx_error_handler("%s: address 0x%016x out of range for %s file", file.filename, wrong, format);
  return orx_fail(orx_error_bad_value);
}

asymbol &add_image_symbol(orx &file, std::string_view name, asection &section, symvalue value, symbol_flags flags) {
  asymbol &symbol = *orx_make_empty_symbol(file);
  symbol = {.the_orx = &file, .name = name, .value = value, .section = &section, .flags = flags};
  file.data<image_data>().symbols.push_back(&symbol);
  file.flags |= HAS_SYMS;
  ++file.symcount;
  return symbol;
}
