// ".debug_macro": the extended form of macro information, which shares strings and units.
#include "corvel/feyl/dwarf/attribute_values.h"
#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/lines.h"
#include "corvel/feyl/dwarf/wording.h"

#include <utility>

namespace corvel {
namespace {

constexpr uint16_t macro_version = 4;
constexpr uint8_t has_long_offsets = 1, has_line_offset = 2, has_operand_table = 4;

constexpr dwarf_form operand_forms[] = {
    DW_FORM_block2, DW_FORM_block4, DW_FORM_data2, DW_FORM_data4, DW_FORM_data8, DW_FORM_string, DW_FORM_block,
    DW_FORM_block1, DW_FORM_data1,  DW_FORM_flag,  DW_FORM_sdata, DW_FORM_strp,  DW_FORM_udata,  DW_FORM_sec_offset};

/// Those of the program at `offset` of `lines`, which may be null; empty when there is no such program.
line_tables tables_of_program(const dwarf_section *lines, uint64_t offset) {
  if (!lines) return {};
  dwarf_cursor in = lines->cursor(offset);
  const dwarf_line_header header = read_dwarf_line_header(in, read_dwarf_extent(in));
  const bool usable = range_fits(header.contents - header.offset, header.length, lines->size()) &&
                      dwarf_version_is_supported(header.version) && header.opcode_base != 0;
  return usable ? line_tables::read(in) : line_tables{};
}

class macro_printer {
public:
  macro_printer(dwarf_object &dwarf, const dwarf_section &section)
      : out_(dwarf.out), section_(section), sources_{.str = dwarf.load_debug_section(".debug_str")},
        lines_(dwarf.load_debug_section(".debug_line")), in_(section.cursor()) {}

  void print() {
    while (!in_.at_end() && print_header() && print_records()) continue;
  }

private:
  // Those that give a truth value give false after an error that ends the display.

  bool print_header() {
    const uint64_t offset = in_.offset();
    if (in_.u16() != macro_version) {
      error("Only Ostrel extension to DWARF 4 of %s is currently supported.\n", section_.name);
      return false;
    }
    const uint8_t flags = in_.u8();
    in_.encoding.offset_size = flags & has_long_offsets ? 8 : 4;
    out_.print("  Offset:                      0x%lx\n", offset);
    out_.print("  Version:                     %d\n", macro_version);
    out_.print("  Offset size:                 %d\n", in_.encoding.offset_size);
    line_offset_.reset();
    if (flags & has_line_offset) {
      line_offset_ = in_.section_offset();
      out_.print("  Offset into .debug_line:     0x%lx\n", *line_offset_);
    }
    operands_.clear();
    const uint8_t count = flags & has_operand_table ? in_.u8() : 0;
    if (count != 0) out_.write("  Extension opcode arguments:\n");
    for (unsigned i = 0; i < count; ++i)
      if (!print_declaration()) return false;
    out_.put('\n');
    return true;
  }

  bool print_declaration() {
    const uint8_t opcode = in_.u8();
    const uint64_t count = in_.uleb128();
    const byte_view forms = in_.rest();
    out_.print("    DW_MACRO_GNU_%02x %s", opcode, count == 0 ? "has no arguments\n" : "arguments: ");
    for (uint64_t left = count; left > 0; --left) {
      const uint8_t form = in_.u8();
      out_.print("%s%s", get_FORM_name(form), left > 1 ? ", " : "\n");
      if (std::ranges::find(operand_forms, dwarf_form{form}) == std::end(operand_forms)) {
        error("Invalid extension opcode form %s\n", get_FORM_name(form));
        return false;
      }
    }
    operands_[opcode] = forms.first(count);
    return true;
  }

  bool print_records() {
    while (!in_.at_end()) {
      const uint8_t opcode = in_.u8();
      if (opcode == 0) {
        out_.put('\n');
        return true;
      }
      if (!print_known_record(opcode) && !print_declared_record(opcode)) return false;
    }
    error(".debug_macro section not zero terminated\n");
    return false;
  }

  /// False when the opcode is not known.
  bool print_known_record(uint8_t opcode) {
    switch (opcode) {
    case DW_MACRO_GNU_start_file: print_start_file(); break;
    case DW_MACRO_GNU_end_file: out_.write(" DW_MACRO_GNU_end_file\n"); break;
    case DW_MACRO_GNU_define: print_inline("define"); break;
    case DW_MACRO_GNU_undef: print_inline("undef"); break;
    case DW_MACRO_GNU_define_indirect: print_indirect("define_indirect"); break;
    case DW_MACRO_GNU_undef_indirect: print_indirect("undef_indirect"); break;
    case DW_MACRO_GNU_define_indirect_alt: print_alternative("define_indirect_alt"); break;
    case DW_MACRO_GNU_undef_indirect_alt: print_alternative("undef_indirect_alt"); break;
    case DW_MACRO_GNU_transparent_include: print_include("transparent_include"); break;
    case DW_MACRO_GNU_transparent_include_alt: print_include("transparent_include_alt"); break;
    default: return false;
    }
    return true;
  }

  int32_t read_line() { return static_cast<int32_t>(in_.uleb128()); }

  void print_inline(std::string_view name) {
    const int32_t line = read_line();
    out_.print(" DW_MACRO_GNU_%s - lineno : %d macro : %s\n", name, line, in_.c_string());
  }

  void print_indirect(std::string_view name) {
    const int32_t line = read_line();
    out_.print(" DW_MACRO_GNU_%s - lineno : %d macro : %s\n", name, line,
               fetch_indirect_string(sources_.str, in_.section_offset()));
  }

  void print_alternative(std::string_view name) {
    const int32_t line = read_line();
    out_.print(" DW_MACRO_GNU_%s - lineno : %d macro offset : 0x%lx\n", name, line, in_.section_offset());
  }

  void print_include(std::string_view name) {
    out_.print(" DW_MACRO_GNU_%s - offset : 0x%lx\n", name, in_.section_offset());
  }

  void print_start_file() {
    const int32_t line = read_line();
    const uint64_t number = in_.uleb128();
    if (!line_offset_) error("DW_MACRO_GNU_start_file used, but no .debug_line offset provided.\n");
    out_.print(" DW_MACRO_GNU_start_file - lineno: %d filenum: %d", line, static_cast<int32_t>(number));
    if (const auto path = line_offset_ ? file_path(number) : std::nullopt) out_.print(" filename: %s", *path);
    out_.put('\n');
  }

  std::optional<std::string> file_path(uint64_t number) {
    // Units that share a program read its tables once.
    auto [place, is_new] = tables_.try_emplace(*line_offset_);
    if (is_new) place->second = tables_of_program(lines_, *line_offset_);
    const line_tables &tables = place->second;
    const dwarf_file_entry *const file = tables.file(number);
    if (!file) return std::nullopt;
    if (file->directory == 0) return std::string(file->name);
    const auto directory = tables.directory(file->directory);
    return directory ? std::optional(format("%s/%s", *directory, file->name)) : std::nullopt;
  }

  bool print_declared_record(uint8_t opcode) {
    const auto declared = operands_.find(opcode);
    if (declared == operands_.end()) {
      error(" Unknown macro opcode %02x seen\n", opcode);
      return false;
    }
    out_.print(" DW_MACRO_GNU_%02x", opcode);
    std::string_view separator = " -";
    for (const uint8_t form : declared->second) {
      out_.write(std::exchange(separator, ","));
      if (const auto value = read_attribute_value(in_, form, &out_))
        print_attribute_value(out_, *value, in_.encoding, sources_, {});
    }
    out_.put('\n');
    return true;
  }

  output_stream &out_;
  const dwarf_section &section_;
  value_sources sources_;
  const dwarf_section *lines_;
  dwarf_cursor in_;
  std::optional<uint64_t> line_offset_;
  std::map<uint8_t, byte_view> operands_;  ///< The forms that the unit declares for its own opcodes.
  std::map<uint64_t, line_tables> tables_; ///< By the offset of their program.
};

} // namespace

void display_debug_macro(dwarf_object &dwarf, const dwarf_section &section) {
  macro_printer printer(dwarf, section);
  dwarf.print_heading(section);
  printer.print();
}

} // namespace corvel
