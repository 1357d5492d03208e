#include "sorna/debug/compilation_unit.h"

#include "formats/dwarf/constants.h"
#include "libquarn/byte_writer.h"
#include "libquarn/file_name.h"
#include "libquarn/product.h"
#include "sorna/assembly.h"
#include "sorna/debug/section_output.h"
#include "sorna/directives/data.h"

namespace sorna {
namespace {

constexpr uint16_t version = 2;
constexpr uint8_t unit_abbreviation = 1;
/// Lists of address ranges are made of pairs, and aligned like them.
constexpr unsigned pair_size = 2 * address_size, pair_power = 3;

struct code_range {
  symbol *start, *end;
};

std::vector<code_range> label_ranges(assembly &as, std::span<const line_seg> sections) {
  std::vector<code_range> ranges;
  for (const line_seg &lines : sections) {
    const frag_position start{lines.section->frchainP->frch_root, 0};
    ranges.push_back(
        {&as.symbols.symbol_temp_new(*lines.section, start), &as.symbols.symbol_temp_new(*lines.section, lines.end())});
  }
  return ranges;
}

segment &write_ranges(assembly &as, std::span<const code_range> ranges) {
  segment &section = begin_debug_section(as, ".debug_ranges");
  section.record_alignment(pair_power);
  // A pair that begins with all ones sets the base address.
  as.sections.append_number(~uint64_t{0}, address_size);
  as.sections.append_number(0, address_size);
  for (const auto &[start, end] : ranges) {
    emit_address(as, *start);
    emit_address(as, *end);
  }
  as.sections.frag_more(pair_size);
  return section;
}

void write_address_ranges(assembly &as, std::span<const code_range> ranges, segment &info) {
  constexpr size_t header_size = dwarf_offset_size + sizeof version + dwarf_offset_size + 2;
  symbol &unit_end = emit_length_field(as);
  as.sections.append_number(version, sizeof version);
  emit_section_offset(as, info);
  as.sections.frag_append_1_char(address_size);
  // There are no segment selectors.
  as.sections.frag_append_1_char(0);
  as.sections.frag_more(align_up(header_size, pair_size) - header_size);
  for (const auto &[start, end] : ranges) {
    emit_address(as, *start);
    emit_expr(as, expression::difference(*end, *start), address_size);
  }
  as.sections.frag_more(pair_size);
  as.symbols.symbol_set_value_now(unit_end);
}

void write_abbreviation(assembly &as, bool has_range_list) {
  const auto attribute = [&](uint32_t name, uint32_t form) {
    as.sections.append_uleb128(name);
    as.sections.append_uleb128(form);
  };
  as.sections.append_uleb128(unit_abbreviation);
  as.sections.append_uleb128(DW_TAG_compile_unit);
  as.sections.frag_append_1_char(DW_CHILDREN_no);
  attribute(DW_AT_stmt_list, DW_FORM_data4);
  if (has_range_list) {
    attribute(DW_AT_ranges, DW_FORM_data4);
  } else {
    attribute(DW_AT_low_pc, DW_FORM_addr);
    attribute(DW_AT_high_pc, DW_FORM_addr);
  }
  for (const uint32_t name : {DW_AT_name, DW_AT_comp_dir, DW_AT_producer}) attribute(name, DW_FORM_string);
  attribute(DW_AT_language, DW_FORM_data2);
  attribute(0, 0);
  as.sections.frag_append_1_char(0);
}

/// The attributes that need no relocation.
byte_vector describe_source(const assembly &as, const source_files &files) {
  const source_files::file_entry &file = files.files().begin()->second;
  byte_vector bytes;
  byte_writer out(bytes);
  if (file.dir != 0) out.text(as.options.remap_debug_filename(files.directory_of(file)) + '/');
  out.c_string(file.name);
  out.c_string(as.options.remap_debug_filename(getpwd().value_or(".")));
  out.c_string(format("%s AS %s", product::maker, product::corvel_version));
  out.u16(DW_LANG_Mips_Assembler);
  return bytes;
}

} // namespace

void write_compilation_unit(assembly &as, const source_files &files, std::span<const line_seg> sections,
                            segment &line_program) {
  const std::vector<code_range> ranges = label_ranges(as, sections);
  segment &info = begin_debug_section(as, ".debug_info");
  segment &abbreviations = begin_debug_section(as, ".debug_abbrev");
  write_abbreviation(as, ranges.size() > 1);
  begin_debug_section(as, ".debug_aranges").record_alignment(pair_power);
  write_address_ranges(as, ranges, info);
  segment *const range_list = ranges.size() > 1 ? &write_ranges(as, ranges) : nullptr;

  as.sections.subseg_set(info, 0);
  symbol &unit_end = emit_length_field(as);
  as.sections.append_number(version, sizeof version);
  emit_section_offset(as, abbreviations);
  as.sections.frag_append_1_char(address_size);
  as.sections.append_uleb128(unit_abbreviation);
  emit_section_offset(as, line_program);
  if (range_list != nullptr) {
    emit_section_offset(as, *range_list);
  } else {
    emit_address(as, *ranges[0].start);
    emit_address(as, *ranges[0].end);
  }
  as.sections.append(describe_source(as, files));
  as.symbols.symbol_set_value_now(unit_end);
}

} // namespace sorna
