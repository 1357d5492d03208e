#include "corvel/feyl/disassembly/section_disassembly.h"

#include "corvel/common/symbol_markers.h"
#include "corvel/feyl/byte_text.h"
#include "corvel/feyl/relocation_text.h"

#include <bit>

namespace corvel {
namespace {

constexpr unsigned instruction_bytes_per_line = 4, data_bytes_per_line = 16;
constexpr size_t columns_per_byte = 3;

/// A run of zeros is left out when it is this long, in whole words, or when it is the last few bytes of padding.
constexpr orx_vma shortest_skipped_run = 8, skipped_run_unit = 4, longest_skipped_padding = 2;

/// The column is as wide as the end of the section needs with one digit to spare, in steps of four digits.
int address_column_width(const asection &section, const address_names &names) {
  constexpr int step = 4;
  const orx_vma end = (section.vma + section.size) & names.value_mask();
  if (end == 0 && section.vma != 0) return names.digits();
  const int needed = (static_cast<int>(std::bit_width(end)) + 3) / 4 + 1;
  return std::min(static_cast<int>(align_up(needed, step)), names.digits());
}

} // namespace

section_disassembly::section_disassembly(disassembly_setting &setting, asection &section, byte_view contents,
                                         relocation_queue relocations, std::string &instruction_text)
    : disassemble_info(instruction_text), setting_(setting), options_(setting.object.options), out_(setting.object.out),
      section_(section), names_(setting.object, setting.labels, section), relocations_(relocations),
      address_width_(address_column_width(section, names_)),
      show_raw_(options_.show_raw_insn.value_or(!options_.prefix_addresses)) {
  arch = dis_architecture::sparc;
  mach = setting.object.file.mach();
  endian = setting.endian;
  disassembler_options = options_.disassembler_options;
  buffer = contents;
  buffer_vma = section.vma;
}

int section_disassembly::read_memory_func(uint64_t address, byte_span destination) {
  if (!buffer.empty() || !range_fits(address - section_.vma, destination.size(), section_.size))
    return disassemble_info::read_memory_func(address, destination);
  std::ranges::fill(destination, 0);
  return 0;
}

void section_disassembly::print_address_func(uint64_t address) { names_.append_address(stream, address, false); }

bool section_disassembly::symbol_at_address_func(uint64_t address) {
  const label *const found = names_.find_symbol_for_address(address, false);
  return found && found->address == address;
}

void section_disassembly::print(offset_range range) {
  auto &entries = relocations_.entries;
  entries = {std::ranges::lower_bound(entries, relocations_.origin + range.start, {}, &arelent::address),
             entries.end()};
  out_.print("\nDisassembly of section %s:\n", section_.name);

  const label_list labels = names_.section_labels();
  const label *current = nearest_label(labels, section_.vma + range.start);
  while (!range.empty()) {
    const orx_vma address = section_.vma + range.start;
    if (!options_.prefix_addresses) {
      out_.buffer() += '\n';
      names_.append_labelled(out_.buffer(), address, current, false);
      out_.write(":\n");
    }
    const label *next = current;
    if (current && current->address <= address) next = current == &labels.back() ? nullptr : current + 1;
    offset_range chunk{range.start, next ? next->address - section_.vma : range.stop};
    if (chunk.empty() || chunk.stop > range.stop) chunk.stop = range.stop;

    disassemble_bytes(chunk, !holds_data(current, address));
    range.start = chunk.stop;
    current = next;
  }
}

bool section_disassembly::holds_data(const label *start, orx_vma address) const {
  if (options_.disassemble_all || !start || start->address > address) return false;
  const asymbol &symbol = *start->symbol;
  return symbol.flags.none(BSF_FUNCTION) && (symbol.flags.any(BSF_OBJECT) || is_compiler_marker(symbol));
}

void section_disassembly::disassemble_bytes(offset_range chunk, bool instructions) {
  insn_info_valid = false;
  while (!chunk.empty()) {
    orx_vma length = skip_zeroes(chunk);
    if (length == 0) {
      begin_line(chunk.start);
      length = instructions ? print_instruction(chunk.start) : print_data(chunk);
      // In the wide form the first relocation shares the line.
      if (length == 0 || !options_.wide_output || !has_relocation_before(chunk.start + length)) out_.put('\n');
      if (length == 0) return;
    }
    chunk.start += length;
    for (auto &entries = relocations_.entries; has_relocation_before(chunk.start); entries = entries.subspan(1))
      print_relocation(entries.front());
  }
}

orx_vma section_disassembly::skip_zeroes(offset_range rest) {
  const bool in_delay_slot = insn_info_valid && branch_delay_insns != 0;
  if (options_.disassemble_zeroes || in_delay_slot) return 0;

  orx_vma end = buffer.empty() ? rest.stop : rest.start;
  while (end < rest.stop && buffer[end] == 0) ++end;
  const bool more_follows = end < rest.stop;
  orx_vma length = end - rest.start;
  if (length < shortest_skipped_run && (more_follows || length > longest_skipped_padding)) return 0;
  if (more_follows) length -= length % skipped_run_unit;

  if (options_.display_file_offsets && more_follows)
    out_.print("\t... (skipping %d zeroes, resuming at file offset: 0x%lx)\n", length,
               section_.filepos + rest.start + length);
  else
    out_.write("\t...\n");
  return length;
}

orx_vma section_disassembly::print_instruction(orx_vma offset) {
  stream.clear();
  const auto length = setting_.disassemble_fn(section_.vma + offset, *this);
  if (length)
    append_columns({offset, offset + *length}, options_.insn_width.value_or(instruction_bytes_per_line), "\t");
  else
    out_.write(stream);
  return length.value_or(0);
}

orx_vma section_disassembly::print_data(offset_range rest) {
  const orx_vma per_line = options_.insn_width.value_or(data_bytes_per_line);
  const offset_range row{rest.start, std::min(rest.start + per_line, rest.stop)};
  stream.clear();
  for (orx_vma offset = row.start; offset < row.stop; ++offset) stream += printable_or_dot(byte_at(offset));
  append_columns(row, per_line, "    ");
  return row.stop - row.start;
}

void section_disassembly::begin_line(orx_vma offset) {
  if (options_.with_line_numbers || options_.with_source_code) setting_.source.show_line(section_, offset);
  if (!options_.prefix_addresses) return append_line_address(offset);
  names_.append_address(out_.buffer(), section_.vma + offset, true);
  out_.buffer() += ' ';
}

void section_disassembly::append_line_address(orx_vma offset) {
  char text[] = "                :\t";
  char *const colon = text + 2 * sizeof(orx_vma);
  char *digit = colon;
  orx_vma address = (section_.vma + offset) & names_.value_mask();
  do *--digit = hex_digits[address & 0xf];
  while (address >>= 4);
  out_.buffer().append(colon - address_width_, address_width_ + 2);
}

void section_disassembly::append_raw_bytes(orx_vma offset, orx_vma count) {
  char text[data_bytes_per_line * columns_per_byte];
  while (count > 0) {
    char *next = text;
    for (; count > 0 && next != std::end(text); --count) {
      next = put_hex_byte(next, byte_at(offset++));
      *next++ = ' ';
    }
    out_.buffer().append(text, next - text);
  }
}

/// The raw bytes and the text in `stream`. Bytes that do not fit the column go on lines of their own.
void section_disassembly::append_columns(offset_range bytes, orx_vma per_line, std::string_view separator) {
  std::string &line = out_.buffer();
  if (!show_raw_) {
    line += stream;
    return;
  }
  const orx_vma length = bytes.stop - bytes.start;
  const orx_vma shown = options_.wide_output || options_.prefix_addresses ? length : std::min(length, per_line);
  append_raw_bytes(bytes.start, shown);
  if (shown < per_line) line.append((per_line - shown) * columns_per_byte, ' ');
  line += separator;
  line += stream;
  for (orx_vma offset = bytes.start + shown; offset < bytes.stop; offset += per_line) {
    line += '\n';
    append_line_address(offset);
    append_raw_bytes(offset, std::min(per_line, bytes.stop - offset));
  }
}

bool section_disassembly::has_relocation_before(orx_vma offset) const {
  return !relocations_.entries.empty() && relocations_.entries.front().address < relocations_.origin + offset;
}

void section_disassembly::print_relocation(const arelent &relocation) {
  std::string &line = out_.buffer();
  line += options_.wide_output ? "\t" : "\t\t\t";
  names_.append_value(line, section_.vma - relocations_.origin + relocation.address, true);
  format_to(line, ": %s\t", relocation_type_name(relocation));

  const asymbol *const symbol = relocation.symbol;
  if (symbol && !symbol->name.empty())
    line += setting_.object.shown_name(symbol->name);
  else
    line += symbol && !symbol->section->name.empty() ? symbol->section->name : unknown_name;
  if (relocation.addend != 0) {
    const auto [sign, magnitude] = displacement::of_addend(relocation.addend);
    line += sign;
    names_.append_value(line, magnitude, true);
  }
  out_.put('\n');
}

} // namespace corvel
