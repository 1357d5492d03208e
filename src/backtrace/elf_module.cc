/*
 * Picks the function symbols and the debugging sections out of an ELF image in memory.
 * `elf_reader::read` runs its steps in a fixed order, since each builds on the state left by the
 * one before: the byte order, then the place and size of the section table, then the chosen symbol
 * table, then the functions. The first step that fails reports it and ends the reading. Names and
 * sections stay views into the image, so it has to remain mapped while the result is in use.
 */
#include "backtrace/elf_module.h"

#include "formats/elf/constants.h"

#include <algorithm>

namespace {

constexpr std::string_view elf_magic = "\177ELF";

// The 64-bit layouts.
constexpr size_t file_header_size = 64;
constexpr size_t section_table_field = 40; ///< Where `e_shoff` lies.
constexpr size_t section_count_field = 60; ///< Where `e_shnum` lies, before `e_shstrndx`.
constexpr size_t section_header_size = 64;
constexpr size_t symbol_size = 24;
constexpr uint8_t symbol_type_mask = 0xf;

/// A name index that says "see the first section header".
constexpr uint16_t escaped_index = 0xffff;
/// Some old linkers counted the reserved indexes as if there were such sections.
constexpr uint64_t reserved_index_count = 0x100;

// The members stand in the order of the file, on which `section` relies. The fields after `link`
// are not read.
struct section_header {
  uint32_t name = 0;
  uint32_t type = 0;
  uint64_t flags = 0;
  uint64_t address = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
  uint32_t link = 0;
};

// Ties each section name to the member that `scan_sections` fills with its contents.
constexpr std::pair<std::string_view, byte_view dwarf_sections::*> debug_section_names[] = {
    {".debug_info", &dwarf_sections::info},     {".debug_line", &dwarf_sections::line},
    {".debug_abbrev", &dwarf_sections::abbrev}, {".debug_ranges", &dwarf_sections::ranges},
    {".debug_str", &dwarf_sections::str},
};

class elf_reader {
public:
  elf_reader(byte_view image, backtrace_error_handler &errors) : image_(image), errors_(errors) {}

  bool read(elf_module &module, uintptr_t base_address) {
    if (!check_identification() || !locate_section_table() || !scan_sections(module)) return false;
    module.has_symbol_table = symbol_table_.has_value();
    // A file without a symbol table is no failure; `has_symbol_table` tells it from one whose
    // table lists no functions.
    return !symbol_table_ || read_functions(module.functions, base_address);
  }

private:
  bool fail(std::string_view message) {
    errors_.error(message, 0);
    return false;
  }

  byte_reader at(uint64_t offset) const {
    byte_reader in(image_, order_);
    in.seek(offset);
    return in;
  }

  // Initializers in braces run from left to right, so the reads follow the file. With the table at
  // 0x1000, section 3 starts at 0x1000 + 3 * 64 = 0x10c0.
  section_header section(uint64_t index) const {
    byte_reader in = at(section_table_ + index * section_header_size);
    return {in.u32(), in.u32(), in.u64(), in.u64(), in.u64(), in.u64(), in.u32()};
  }

  /// Empty for a section that lies outside the file.
  byte_view contents(const section_header &header) const {
    return slice(image_, header.offset, header.size).value_or(byte_view());
  }

  bool check_identification() {
    // The size is tested first, so that the identification bytes and the fixed header fields can
    // be read below.
    if (image_.size() < file_header_size || !as_text(image_).starts_with(elf_magic))
      return fail("executable file is not ELF");
    if (image_[EI_VERSION] != EV_CURRENT) return fail("executable file is unrecognized ELF version");
    if (image_[EI_CLASS] != ELFCLASS64) return fail("executable file is unexpected ELF class");
    if (image_[EI_DATA] != ELFDATA2LSB && image_[EI_DATA] != ELFDATA2MSB)
      return fail("executable file has unknown endianness");
    order_ = image_[EI_DATA] == ELFDATA2MSB ? byte_order::big : byte_order::little;
    return true;
  }

  bool locate_section_table() {
    section_table_ = at(section_table_field).u64();
    // Without a section table the count stays 0, and the scan then finds nothing.
    if (section_table_ == 0) return true;
    byte_reader in = at(section_count_field);
    section_count_ = in.u16();
    name_index_ = in.u16();
    // A count too large for 16 bits is stored as 0 here, with the real one in the size of section
    // 0.
    if (section_count_ == 0) section_count_ = section(0).size;
    if (name_index_ == escaped_index) {
      name_index_ = section(0).link;
      // A link of 0x10010 with 0xff20 sections is out of range and above 0xffff, so it becomes
      // 0xff10.
      if (name_index_ >= section_count_ && name_index_ > escaped_index) name_index_ -= reserved_index_count;
    }
    // Dividing what remains, instead of multiplying the count, cannot overflow however large the
    // count is.
    return section_count_ <= at(section_table_).remaining() / section_header_size || fail("executable file is not ELF");
  }

  bool scan_sections(elf_module &module) {
    const byte_view names = contents(section(name_index_));
    // Section 0 is reserved and describes no contents.
    for (uint64_t index = 1; index < section_count_; ++index) {
      const section_header header = section(index);
      const bool has_full_table = symbol_table_ && symbol_table_->type == SHT_SYMTAB;
      // A full symbol table replaces a dynamic one in whatever order they come, and is not
      // replaced by one.
      if (header.type == SHT_SYMTAB || (header.type == SHT_DYNSYM && !has_full_table)) symbol_table_ = header;
      const auto name = string_at(names, header.name);
      if (!name) return fail("ELF section name out of range");
      for (const auto &[debug_name, member] : debug_section_names) {
        if (*name != debug_name) continue;
        // Made at the first debugging section found, so a file with none leaves it empty.
        if (!module.dwarf) module.dwarf = {.order = order_};
        *module.dwarf.*member = contents(header);
      }
    }
    return true;
  }

  bool read_functions(std::pmr::vector<backtrace_symbol> &functions, uintptr_t base_address) {
    if (symbol_table_->link >= section_count_) return fail("ELF symbol table strtab link out of range");
    const byte_view names = contents(section(symbol_table_->link));
    // An entry takes 4 + 1 + 1 + 2 + 8 + 8 = 24 bytes; a shorter rest at the end is ignored.
    for (byte_reader table(contents(*symbol_table_), order_); table.remaining() >= symbol_size;) {
      const auto name = string_at(names, table.u32());
      // The low four bits hold the type: 0x12 gives 2, a function.
      const uint8_t type = table.u8() & symbol_type_mask;
      table.skip(sizeof(uint8_t) + sizeof(uint16_t)); // Visibility and section.
      const backtrace_symbol symbol = {name.value_or(""), base_address + table.u64(), table.u64()};
      // Skipped only after all fields are read, since the cursor must stand at the next entry. A
      // bad name therefore matters only for functions.
      if (type != STT_FUNC) continue;
      if (!name) return fail("symbol string index out of range");
      // `elf_syminfo` looks at just the nearest symbol at or below an address, where one of size 0
      // could hide the function that covers it.
      if (symbol.size != 0) functions.push_back(symbol);
    }
    // The lookup is a binary search by address; the name settles the order of symbols that share
    // one.
    std::ranges::sort(functions, {}, [](const backtrace_symbol &s) { return std::pair(s.address, s.name); });
    return true;
  }

  byte_view image_;
  backtrace_error_handler &errors_;
  byte_order order_ = byte_order::little;
  uint64_t section_table_ = 0;
  uint64_t section_count_ = 0;
  uint64_t name_index_ = 0;
  std::optional<section_header> symbol_table_;
};

} // namespace

std::optional<elf_module> read_elf_module(byte_view image, uintptr_t base_address, std::pmr::memory_resource &memory,
                                          backtrace_error_handler &errors) {
  elf_module module = {.functions = std::pmr::vector<backtrace_symbol>(&memory)};
  if (!elf_reader(image, errors).read(module, base_address)) return std::nullopt;
  return module;
}
