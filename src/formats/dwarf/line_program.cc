/*
 * Decodes the header and tables of a line-number program, then runs it one instruction at a time.
 * Header, directories and files are read in that order with one cursor; the machine works on its
 * own copy of the header. Each `step` picks a family by the opcode, updates the registers and
 * returns what it did. A row stays visible in the registers until the next `step`, which first
 * clears what belongs to that row alone.
 */
#include "formats/dwarf/line_program.h"

#include <algorithm>

namespace {

constexpr unsigned last_special_opcode = 255;

dwarf_file_entry read_file_facts(dwarf_cursor &in, std::string_view name) {
  // Braced initialisers are evaluated from left to right, which keeps these three reads in stored
  // order.
  return {.name = name, .directory = in.uleb128(), .time = in.uleb128(), .size = in.uleb128()};
}

} // namespace

dwarf_line_header read_dwarf_line_header(dwarf_cursor &in, const dwarf_extent &extent) {
  dwarf_line_header header;
  static_cast<dwarf_extent &>(header) = extent;
  header.version = in.u16();
  header.prologue_length = in.section_offset();
  // `end()` serves here as a sum that stops at the largest offset when the stored length is too
  // big.
  header.program_offset = dwarf_extent{.contents = in.offset(), .length = header.prologue_length}.end();
  header.minimum_instruction_length = in.u8();
  if (header.version >= 4) header.maximum_ops_per_insn = in.u8();
  header.default_is_stmt = in.u8();
  header.line_base = in.s8();
  header.line_range = in.u8();
  header.opcode_base = in.u8();
  const dwarf_cursor start = in;
  // An opcode base of 13 is followed by 12 counts; a base of 0 gives none instead of going below
  // zero.
  in.skip(std::max<uint8_t>(header.opcode_base, 1) - 1);
  header.standard_opcode_lengths = in.since(start);
  return header;
}

std::optional<std::string_view> read_dwarf_directory(dwarf_cursor &in) {
  const std::string_view name = in.c_string();
  return name.empty() ? std::nullopt : std::optional(name);
}

std::optional<dwarf_file_entry> read_dwarf_file_entry(dwarf_cursor &in) {
  const std::string_view name = in.c_string();
  // No numbers follow the empty name that ends the table, so they are read only after a real one.
  return name.empty() ? std::nullopt : std::optional(read_file_facts(in, name));
}

dwarf_line_machine::dwarf_line_machine(const dwarf_line_header &header, dwarf_extended_size extended_size)
    : header_(header), extended_size_(extended_size), registers_{.is_stmt = header.default_is_stmt != 0} {
  // Both are divisors below, so neither may be 0.
  header_.line_range = std::max<uint8_t>(header.line_range, 1);
  header_.maximum_ops_per_insn = std::max<uint8_t>(header.maximum_ops_per_insn, 1);
}

dwarf_line_operation dwarf_line_machine::step(dwarf_cursor &in) {
  if (row_was_added_) begin_row();
  dwarf_line_operation operation = {.opcode = in.u8()};
  // The header's base decides before any standard code does: with a base of 10, opcode 10 is
  // special, not `DW_LNS_set_prologue_end`.
  if (operation.opcode >= header_.opcode_base)
    run_special(operation);
  else if (operation.opcode == DW_LNS_extended_op)
    run_extended(operation, in);
  else
    run_standard(operation, in);
  registers_.line += static_cast<uint32_t>(operation.line_advance);
  row_was_added_ = operation.adds_row;
  return operation;
}

void dwarf_line_machine::begin_row() {
  if (registers_.end_sequence) registers_ = {.is_stmt = header_.default_is_stmt != 0};
  registers_.discriminator = 0;
  registers_.basic_block = registers_.prologue_end = registers_.epilogue_begin = false;
}

void dwarf_line_machine::advance(dwarf_line_operation &operation, uint64_t operations) {
  uint64_t instructions = operations;
  if (header_.maximum_ops_per_insn != 1) {
    // With 4 operations per instruction, an index of 3 and an advance of 6, the total of 9 moves 2
    // instructions on and leaves index 1.
    const uint64_t total = registers_.op_index + operations;
    instructions = total / header_.maximum_ops_per_insn;
    registers_.op_index = static_cast<uint8_t>(total % header_.maximum_ops_per_insn);
  }
  operation.operation_advance = operations;
  operation.address_advance = instructions * header_.minimum_instruction_length;
  registers_.address += operation.address_advance;
}

void dwarf_line_machine::run_special(dwarf_line_operation &operation) {
  operation.kind = dwarf_line_operation::family::special;
  // With base 13, line base -5 and range 14, opcode 75 becomes 62: the line moves by -5 + 6 = 1
  // and the address by 4 operations.
  operation.opcode -= header_.opcode_base;
  operation.line_advance = header_.line_base + operation.opcode % header_.line_range;
  operation.adds_row = true;
  advance(operation, operation.opcode / header_.line_range);
}

void dwarf_line_machine::run_standard(dwarf_line_operation &operation, dwarf_cursor &in) {
  const auto operand = [&] { return operation.operand = in.uleb128(); };
  switch (operation.opcode) {
  case DW_LNS_copy: operation.adds_row = true; break;
  case DW_LNS_advance_pc: advance(operation, operand()); break;
  case DW_LNS_advance_line: operation.line_advance = in.sleb128(); break;
  case DW_LNS_set_file: registers_.file = operand(); break;
  case DW_LNS_set_column: registers_.column = static_cast<uint32_t>(operand()); break;
  case DW_LNS_negate_stmt: registers_.is_stmt = !registers_.is_stmt; break;
  case DW_LNS_set_basic_block: registers_.basic_block = true; break;
  // Advances as special opcode 255 would, but adds no row: with base 13 and range 14, (255 - 13) /
  // 14 = 17 operations.
  case DW_LNS_const_add_pc: advance(operation, (last_special_opcode - header_.opcode_base) / header_.line_range); break;
  case DW_LNS_fixed_advance_pc:
    operation.address_advance = operation.operand = in.u16();
    registers_.address += operation.address_advance;
    registers_.op_index = 0;
    break;
  case DW_LNS_set_prologue_end: registers_.prologue_end = true; break;
  case DW_LNS_set_epilogue_begin: registers_.epilogue_begin = true; break;
  case DW_LNS_set_isa: registers_.isa = static_cast<uint32_t>(operand()); break;
  default: skip_unknown(operation, in); break;
  }
}

void dwarf_line_machine::skip_unknown(dwarf_line_operation &operation, dwarf_cursor &in) const {
  const byte_view counts = header_.standard_opcode_lengths;
  const dwarf_cursor start = in;
  // Opcode 0 never gets here, as `step` sends it elsewhere, so the index cannot fall below 0.
  for (unsigned left = operation.opcode <= counts.size() ? counts[operation.opcode - 1] : 0; left > 0; --left)
    in.uleb128();
  operation.operands = in.since(start);
}

void dwarf_line_machine::run_extended(dwarf_line_operation &operation, dwarf_cursor &in) {
  operation.kind = dwarf_line_operation::family::extended;
  operation.length = in.uleb128();
  // Without a code there is nothing to run, and the subtraction below would wrap.
  if (operation.length == 0) return;
  operation.opcode = in.u8();

  const uint64_t claimed = operation.length - 1;
  const dwarf_cursor start = in;
  if (extended_size_ == dwarf_extended_size::by_length) {
    // Operands are read from a copy, so `in` moves by the claimed length whatever they take up. A
    // length of 9 leaves 8 bytes behind the code and so an eight-byte address.
    dwarf_cursor operands = in;
    operands.encoding.address_size = static_cast<uint8_t>(std::min<uint64_t>(claimed, sizeof(uint64_t)));
    run_known_extended(operation, operands);
    in.skip(claimed);
  } else if (!run_known_extended(operation, in)) {
    in.skip(claimed);
  }
  operation.operands = in.since(start);
}

bool dwarf_line_machine::run_known_extended(dwarf_line_operation &operation, dwarf_cursor &in) {
  switch (operation.opcode) {
  case DW_LNE_end_sequence: operation.adds_row = registers_.end_sequence = true; return true;
  case DW_LNE_set_address:
    registers_.address = operation.operand = in.address();
    registers_.op_index = 0;
    return true;
  case DW_LNE_define_file: operation.file = read_file_facts(in, in.c_string()); return true;
  case DW_LNE_set_discriminator:
    operation.operand = in.uleb128();
    registers_.discriminator = static_cast<uint32_t>(operation.operand);
    return true;
  default: return false;
  }
}
