// The bare bytes. Any file reads as one data section with three symbols around it; an output holds the loadable
// sections at their load addresses, counted from the lowest.

#include "libquarn/ascii.h"
#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/image/vectors.h"

namespace {

struct binary_data : orx_private_data {
  asection *whole_file = nullptr; ///< Of an input.
  bool laid_out = false;          ///< Of an output.
};

constexpr unsigned symbol_count = 3;

bool occupies_memory(const asection &section) {
  return section.flags.all(SEC_ALLOC | SEC_HAS_CONTENTS) && section.flags.none(SEC_NEVER_LOAD) && section.size != 0;
}

void lay_out(orx &file) {
  std::optional<orx_vma> lowest;
  for (const asection &section : file.sections)
    if (occupies_memory(section) && section.flags.any(SEC_LOAD))
      lowest = std::min(section.lma, lowest.value_or(section.lma));
  for (asection &section : file.sections) {
    section.filepos = static_cast<file_ptr>(section.lma - lowest.value_or(0));
    if (occupies_memory(section) && section.filepos < 0)
      orx_error_handler("Warning: Writing section `%s' to huge (ie negative) file offset 0x%lx.", section.name,
                        section.filepos);
  }
}

asymbol *make_symbol(orx &file, std::string_view suffix, asection *section, symvalue value) {
  std::string name = format("_binary_%s_%s", file.filename, suffix);
  std::ranges::replace_if(name, [](char c) { return !ascii::is_alnum(c); }, '_');
  asymbol *symbol = orx_make_empty_symbol(file);
  *symbol = {.the_orx = &file, .name = file.memory.copy(name), .value = value, .section = section, .flags = BSF_GLOBAL};
  return symbol;
}

class binary_target final : public orx_target {
public:
  constexpr binary_target()
      : orx_target(
            {.name = "binary",
             .object_flags = EXEC_P,
             .section_flags = SEC_ALLOC | SEC_LOAD | SEC_READONLY | SEC_CODE | SEC_DATA | SEC_ROM | SEC_HAS_CONTENTS,
             .match_priority = 255}) {}

  bool object_p(orx &file) const override {
    if (file.target_defaulted) return false;
    asection *section = orx_make_section_with_flags(file, ".data", SEC_ALLOC | SEC_LOAD | SEC_DATA | SEC_HAS_CONTENTS);
    if (!section) return false;
    section->size = file.image.size();
    file.make_data<binary_data>().whole_file = section;
    file.symcount = symbol_count;
    return true;
  }

  std::optional<orx_symbol_table> canonicalize_symtab(orx &file) const override {
    asection *data = file.data<binary_data>().whole_file;
    if (!data) return orx_symbol_table{};
    return orx_symbol_table{make_symbol(file, "start", data, 0), make_symbol(file, "end", data, data->size),
                            make_symbol(file, "size", orx_abs_section_ptr, data->size)};
  }

  bool mkobject(orx &file) const override {
    file.make_data<binary_data>();
    return true;
  }

  bool set_section_contents(asection &section, byte_view data, ufile_ptr offset) const override {
    if (data.empty()) return true;
    if (!std::exchange(section.owner->data<binary_data>().laid_out, true)) lay_out(*section.owner);
    if (section.flags.none(SEC_ALLOC | SEC_LOAD) || section.flags.any(SEC_NEVER_LOAD)) return true;
    return orx_target::set_section_contents(section, data, offset);
  }

  bool write_object_contents(orx &) const override { return true; }
};

constexpr binary_target binary;

} // namespace

const orx_target &binary_vec() { return binary; }
