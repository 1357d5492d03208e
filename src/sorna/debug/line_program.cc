#include "sorna/debug/line_program.h"

#include "formats/dwarf/constants.h"
#include "libquarn/byte_writer.h"
#include "opcodes/instruction_word.h"
#include "sorna/assembly.h"
#include "sorna/debug/section_output.h"
#include "sorna/directives/data.h"
#include "sorna/expr/parser.h"
#include "sorna/expr/resolution.h"

#include <limits>

namespace sorna {
namespace {

constexpr uint16_t version = 2;
constexpr int line_base = -5, line_range = 14, opcode_base = 13, last_opcode = 255;
constexpr uint8_t standard_opcode_lengths[opcode_base - 1] = {0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1};
/// How many instructions the last special opcode advances by, and so does `DW_LNS_const_add_pc`.
constexpr uint64_t max_special_advance = (last_opcode - opcode_base) / line_range;

/// In the place of a line delta: the sequence ends here.
constexpr int64_t end_of_sequence = std::numeric_limits<int64_t>::max();

/// Takes the place of a `byte_writer` when only the size is wanted.
struct byte_counter {
  void u8(uint8_t) { ++size; }
  void uleb128(uint64_t value) { size += uleb128_size(value); }
  void sleb128(int64_t value) { size += sleb128_size(value); }

  size_t size = 0;
};

template <class Output> void begin_extended(Output &out, uint8_t opcode, size_t operand_size) {
  out.u8(DW_LNS_extended_op);
  out.uleb128(1 + operand_size);
  out.u8(opcode);
}

/// The shortest way to add a row `instructions` and `line_delta` beyond the last one.
template <class Output> void emit_inc_line_addr(Output &out, int64_t line_delta, uint64_t instructions) {
  const auto advance_pc = [&] {
    out.u8(DW_LNS_advance_pc);
    out.uleb128(instructions);
  };
  if (line_delta == end_of_sequence) {
    instructions == max_special_advance ? out.u8(DW_LNS_const_add_pc) : advance_pc();
    return begin_extended(out, DW_LNE_end_sequence, 0);
  }

  const bool is_far = line_delta < line_base || line_delta >= line_base + line_range;
  if (is_far) {
    out.u8(DW_LNS_advance_line);
    out.sleb128(std::exchange(line_delta, 0));
  }
  if (line_delta == 0 && instructions == 0) return out.u8(DW_LNS_copy);

  const auto special = [&](uint64_t advance) { return opcode_base + (line_delta - line_base) + advance * line_range; };
  if (special(instructions) <= last_opcode) {
    out.u8(special(instructions));
  } else if (special(instructions - max_special_advance) <= last_opcode) {
    out.u8(DW_LNS_const_add_pc);
    out.u8(special(instructions - max_special_advance));
  } else {
    advance_pc();
    out.u8(is_far ? uint64_t{DW_LNS_copy} : special(0));
  }
}

/// Distances are taken as 32 bits wide, so that one which is still provisional cannot outgrow its room.
size_t size_inc_line_addr(int64_t line_delta, uint32_t distance) {
  byte_counter counter;
  emit_inc_line_addr(counter, line_delta, distance / sparc_insn_size);
  return counter.size;
}

uint64_t count_instructions(assembly &as, uint32_t distance) {
  if (distance % sparc_insn_size != 0 && !std::exchange(as.lines->reported_unaligned, true))
    as_bad(as, "unaligned opcodes detected in executable segment");
  return distance / sparc_insn_size;
}

uint32_t distance_of(assembly &as, const fragment &frag) {
  return static_cast<uint32_t>(resolve_symbol_value(as, *frag.fr_symbol));
}

/// Writes the rows of one section into the current one.
class sequence_writer {
public:
  sequence_writer(assembly &as, segment &code) : as_(as), code_(code) {}

  void add(const line_entry &entry) {
    set_registers(entry.loc);
    if (last_place_.frag == nullptr) begin_at(entry.place);
    advance(int64_t{entry.loc.line} - state_.line, entry.place);
    state_ = entry.loc;
  }

  void finish(frag_position end) {
    advance(end_of_sequence, end);
    flush();
  }

private:
  void set_registers(const dwarf2_line_info &loc) {
    const auto set = [&](uint8_t opcode, uint32_t value, uint32_t old_value) {
      if (value == old_value) return;
      out_.u8(opcode);
      out_.uleb128(value);
    };
    set(DW_LNS_set_file, loc.filenum, state_.filenum);
    set(DW_LNS_set_column, loc.column, state_.column);
    if (loc.discriminator != 0) {
      begin_extended(out_, DW_LNE_set_discriminator, uleb128_size(loc.discriminator));
      out_.uleb128(loc.discriminator);
    }
    set(DW_LNS_set_isa, loc.isa, state_.isa);
    if (loc.is_stmt != state_.is_stmt) out_.u8(DW_LNS_negate_stmt);
    if (loc.basic_block) out_.u8(DW_LNS_set_basic_block);
    if (loc.prologue_end) out_.u8(DW_LNS_set_prologue_end);
    if (loc.epilogue_begin) out_.u8(DW_LNS_set_epilogue_begin);
  }

  void begin_at(frag_position place) {
    begin_extended(out_, DW_LNE_set_address, address_size);
    flush();
    emit_address(as_, label_at(place));
    last_place_ = place;
  }

  void advance(int64_t line_delta, frag_position place) {
    const frag_position from = std::exchange(last_place_, place);
    if (from.frag == place.frag)
      return emit_inc_line_addr(out_, line_delta, count_instructions(as_, place.offset - from.offset));

    flush();
    symbol &distance = make_expr_symbol(as_, expression::difference(label_at(place), label_at(from)));
    const size_t room = size_inc_line_addr(line_delta, std::numeric_limits<uint32_t>::max());
    as_.sections.frag_var(room, {.fr_type = rs_dwarf2dbg, .fr_offset = line_delta, .fr_symbol = &distance});
  }

  symbol &label_at(frag_position place) { return as_.symbols.symbol_temp_new(code_, place); }

  void flush() {
    as_.sections.append(pending_);
    pending_.clear();
  }

  assembly &as_;
  segment &code_;
  dwarf2_line_info state_;
  frag_position last_place_;
  byte_vector pending_;
  byte_writer out_{pending_};
};

void write_file_table(assembly &as, byte_writer &out, const source_files &files) {
  for (const std::string_view directory : files.directories()) out.c_string(as.options.remap_debug_filename(directory));
  out.u8(0);

  uint32_t expected = 1;
  for (const auto &[number, file] : files.files()) {
    if (number != expected) as_bad(as, "unassigned file number %ld", expected);
    expected = number + 1;
    out.c_string(file.name);
    out.uleb128(file.dir);
    // Neither its time nor its size is known.
    out.uleb128(0);
    out.uleb128(0);
  }
  out.u8(0);
}

/// All of the header that follows the length of the unit.
void write_header(assembly &as, const source_files &files) {
  byte_vector header;
  byte_writer out(header);
  out.u8(sparc_insn_size);
  out.u8(dwarf2_line_info().is_stmt);
  out.u8(static_cast<uint8_t>(line_base));
  out.u8(line_range);
  out.u8(opcode_base);
  out.bytes(standard_opcode_lengths);
  write_file_table(as, out, files);

  as.sections.append_number(version, sizeof version);
  as.sections.append_number(header.size(), dwarf_offset_size);
  as.sections.append(header);
}

/// The length of a unit that is spread over sections, which only the linker can know.
symbol &emit_linked_length_field(assembly &as) {
  symbol &end = as.symbols.symbol_temp_make();
  emit_expr(as, expression::of(end, -int64_t{dwarf_offset_size}), dwarf_offset_size, data_form::disp);
  return end;
}

} // namespace

segment &write_line_program(assembly &as, const source_files &files, std::span<const line_seg> sections) {
  const bool is_spread = as.options.flag_dwarf_sections;
  segment &first = begin_debug_section(as, ".debug_line");
  symbol &end = is_spread ? emit_linked_length_field(as) : emit_length_field(as);
  write_header(as, files);

  for (const line_seg &lines : sections) {
    const std::string_view name = lines.section->name;
    if (is_spread) begin_debug_section(as, format(".debug_line%s", name == ".text" ? "" : name));
    sequence_writer sequence(as, *lines.section);
    for (const auto &[number, entries] : lines.entries)
      for (const line_entry &entry : entries) sequence.add(entry);
    sequence.finish(lines.end());
  }

  if (is_spread) begin_debug_section(as, ".debug_line_end");
  as.symbols.symbol_set_value_now(end);
  return first;
}

// An advance fragment has its line delta in `fr_offset`, and its present size in `fr_subtype`.

int64_t dwarf2dbg_estimate_size_before_relax(assembly &as, fragment &frag) {
  return frag.fr_subtype = size_inc_line_addr(frag.fr_offset, distance_of(as, frag));
}

int64_t dwarf2dbg_relax_frag(assembly &as, fragment &frag) {
  const int64_t old_size = frag.fr_subtype;
  return dwarf2dbg_estimate_size_before_relax(as, frag) - old_size;
}

void dwarf2dbg_convert_frag(assembly &as, fragment &frag) {
  byte_vector bytes;
  byte_writer out(bytes);
  emit_inc_line_addr(out, frag.fr_offset, count_instructions(as, distance_of(as, frag)));
  // After an error the addresses may not have settled, but then no object is written.
  as_assert(as, bytes.size() == frag.fr_subtype || as.messages.had_errors());
  bytes.resize(frag.fr_subtype);
  std::ranges::copy(bytes, frag.fr_literal(frag.fr_fix, bytes.size()).begin());
  frag.fr_fix += bytes.size();
  frag.frag_wane();
}

} // namespace sorna
