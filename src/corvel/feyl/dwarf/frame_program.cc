/*
 * Executes the call frame instructions of one record, either listing them one by one or, when the
 * display is interpreted, printing a table with a row for each stretch of code. It reads the
 * instructions twice: first to find which registers need columns, then to carry them out on the
 * caller's rules. Instructions that move the location print the finished row before moving on, and
 * a last row follows the end. Remembered states are kept in the display, so they outlast a record.
 */
#include "corvel/feyl/dwarf/frame_program.h"

#include "corvel/feyl/dwarf/encoded_value.h"
#include "corvel/feyl/dwarf/location_expression.h"
#include "corvel/feyl/dwarf/wording.h"
#include "formats/dwarf/frame_instruction.h"
#include "formats/dwarf/names.h"

#include <utility>

namespace corvel {
namespace {

/// One byte remembers a whole row, so the oldest are forgotten beyond this many.
constexpr size_t most_remembered_states = 1024;

class frame_program {
public:
  frame_program(frame_display &display, const common_frame_entry &cie, frame_rules &rules, uint64_t location,
                const dwarf_cursor &in, uint64_t end)
      : display_(display), out_(display.out), cie_(cie), rules_(rules), location_(location), start_(in), end_(end) {
    // An address among the instructions has the size that fde_encoding gives, which may differ
    // from ptr_size: with udata4 it takes 4 bytes even where ptr_size is 8.
    start_.encoding.address_size = size_of_encoded_value(cie.fde_encoding, cie.ptr_size);
  }

  void run() {
    // Must come before the first row is printed, as the column headings are printed once and not
    // revised.
    add_columns();
    for (dwarf_cursor in = start_; in.offset() < end_ && execute(read_dwarf_frame_instruction(in));) continue;
    // The state reached last has no later move to print it. This also holds when an unknown
    // instruction ended the loop early.
    if (display_.interpreted) print_row();
  }

private:
  /// Every register that the record names has its column from the first row on.
  void add_columns() {
    // Works on a copy of start_, so execution afterwards begins at the first instruction again.
    for (dwarf_cursor in = start_; in.offset() < end_;) {
      const dwarf_frame_instruction instruction = read_dwarf_frame_instruction(in);
      if (instruction.column && *instruction.column < frame_column_limit) {
        // Leaves a rule that is already there untouched, so what the caller's rules hold on entry
        // survives this pass.
        rules_.columns.try_emplace(*instruction.column);
        rules_.widen(static_cast<int64_t>(*instruction.column));
      }
      // The operand is the length of the expression; seen as signed, a huge one such as
      // 0xffffffffffffffff is -1. It is reported here once, and not again during execution.
      if (instruction.has_expression() && static_cast<int64_t>(instruction.operand) < 0)
        warn("Corrupt %s expression value: %lu\n", instruction.column ? "CFA" : "CFA_def", instruction.operand);
    }
  }

  /// False when the instructions that follow cannot be found.
  bool execute(const dwarf_frame_instruction &instruction) {
    const uint8_t opcode = instruction.opcode;
    // These two opcodes only mark the bounds of the user range, so they are treated as unnamed.
    const auto name = opcode == DW_CFA_lo_user || opcode == DW_CFA_hi_user ? std::nullopt : get_DW_CFA_name(opcode);
    if (!name) {
      if (opcode >= DW_CFA_lo_user)
        out_.print("  DW_CFA_??? (User defined call frame op: %#x)\n", opcode);
      else
        warn("Unsupported or unknown Dwarf Call Frame Instruction number: %#x\n", opcode);
      // An unknown instruction has operands of unknown length, so the walk cannot step over it.
      return false;
    }

    const bool bad_register = instruction.column && is_bad_register(opcode, *instruction.column);
    // Set anew for each instruction. In a table, just those with a bad register get a line of
    // text.
    listing_ = !display_.interpreted || bad_register;
    list("  %s", *name);
    if (!instruction.column) {
      execute_general(instruction);
    } else {
      list(": %s%s", bad_register ? "bad register: " : "", regname(*instruction.column));
      // Called even for a bad register, since it also writes the rest of the line; the rule is
      // then dropped.
      const register_rule rule = rule_of(instruction);
      if (!bad_register) rules_.columns[*instruction.column] = rule;
    }
    list("\n");
    return true;
  }

  /// One that has no column, or that the CIE has no rule to restore for.
  bool is_bad_register(uint8_t opcode, uint64_t column) const {
    const bool restores = opcode == DW_CFA_restore || opcode == DW_CFA_restore_extended;
    // If the CIE's rules are 17 wide, restoring register 20 is bad, while giving it an offset is
    // not.
    return column >= frame_column_limit || (restores && column >= cie_.rules.width);
  }

  register_rule rule_of(const dwarf_frame_instruction &instruction) {
    switch (const auto opcode = static_cast<dwarf_call_frame_info>(instruction.opcode)) {
    case DW_CFA_offset:
    case DW_CFA_offset_extended:
    case DW_CFA_offset_extended_sf: return offset_rule(DW_CFA_offset, instruction.operand);
    // Negation wraps in 64 bits and factored() carries it through: an operand of 2 with a data
    // factor of -8 gives +16.
    case DW_CFA_GNU_negative_offset_extended: return offset_rule(DW_CFA_offset, -instruction.operand);
    case DW_CFA_val_offset:
    case DW_CFA_val_offset_sf: return offset_rule(DW_CFA_val_offset, instruction.operand);
    case DW_CFA_restore:
    case DW_CFA_restore_extended: {
      // Restoring goes back to the CIE's rule, not to an earlier one of this record. A register
      // the CIE has no column for gets the default rule.
      const auto initial = cie_.rules.columns.find(*instruction.column);
      return initial == cie_.rules.columns.end() ? register_rule{} : initial->second;
    }
    case DW_CFA_register:
      list(" in %s", regname(instruction.operand));
      return {opcode, static_cast<int32_t>(instruction.operand)};
    case DW_CFA_expression:
    case DW_CFA_val_expression: list_expression(instruction); return {opcode};
    default: return {opcode};
    }
  }

  register_rule offset_rule(dwarf_call_frame_info kind, uint64_t operand) {
    // An operand of 2 with a data factor of -8 is listed as "cfa-16" and stored as -16.
    list(" at cfa%+ld", factored(operand));
    return {kind, static_cast<int32_t>(factored(operand))};
  }

  void execute_general(const dwarf_frame_instruction &instruction) {
    const uint64_t operand = instruction.operand;
    switch (instruction.opcode) {
    case DW_CFA_advance_loc: {
      // The delta of this one is multiplied in 32 bits.
      const uint32_t delta = static_cast<uint32_t>(operand) * cie_.code_factor;
      list(": %d to ", static_cast<int32_t>(delta));
      return move_to(location_ + delta);
    }
    case DW_CFA_advance_loc1:
    case DW_CFA_advance_loc2:
    case DW_CFA_advance_loc4:
    case DW_CFA_MIPS_advance_loc8:
      list(": %ld to ", operand * cie_.code_factor);
      return move_to(location_ + operand * cie_.code_factor);
    case DW_CFA_set_loc: {
      // The operand is decoded again at its own position, because a pc-relative address depends on
      // where it lies. The separate cursor leaves the one in run() where it is.
      dwarf_cursor address = start_.at(instruction.operand_offset);
      list(": ");
      return move_to(get_encoded_value(address, cie_.fde_encoding, cie_.ptr_size, display_.section));
    }
    case DW_CFA_def_cfa: set_cfa_register(instruction); return set_cfa_offset(" ofs", operand);
    // The _sf forms scale the offset by the data factor, while the plain form above uses the
    // operand as it is.
    case DW_CFA_def_cfa_sf: set_cfa_register(instruction); return set_cfa_offset(" ofs", factored(operand));
    case DW_CFA_def_cfa_register: return set_cfa_register(instruction);
    case DW_CFA_def_cfa_offset: return set_cfa_offset(":", operand);
    case DW_CFA_def_cfa_offset_sf: return set_cfa_offset(":", factored(operand));
    // The CFA counts as an expression until an instruction sets its register; setting the offset
    // alone does not change that.
    case DW_CFA_def_cfa_expression: rules_.cfa_exp = true; return list_expression(instruction);
    case DW_CFA_remember_state: return remember_state();
    case DW_CFA_restore_state: return restore_state();
    case DW_CFA_GNU_args_size: return list(": %ld", operand);
    default: return;
    }
  }

  void move_to(uint64_t location) {
    // The rules gathered so far apply from the old location up to the new one, so the row is
    // printed before location_ changes. Moving from 0x10 to 0x14 prints the row for 0x10.
    if (display_.interpreted) print_row();
    location_ = location;
    list("%s", dwarf_vmatoa(location, cie_.ptr_size));
  }

  void set_cfa_register(const dwarf_frame_instruction &instruction) {
    rules_.cfa_reg = static_cast<int32_t>(instruction.cfa_register);
    rules_.cfa_exp = false;
    list(": %s", regname(instruction.cfa_register));
  }

  void set_cfa_offset(std::string_view lead, uint64_t offset) {
    rules_.cfa_offset = static_cast<int32_t>(offset);
    list("%s %d", lead, rules_.cfa_offset);
  }

  // Only the table shows what these two do.

  void remember_state() {
    if (!display_.interpreted) return;
    // At the limit the oldest state makes room. The newest stay, and they are what restore_state
    // takes first.
    if (display_.remembered_state.size() == most_remembered_states) display_.remembered_state.pop_front();
    display_.remembered_state.push_back(rules_);
  }

  void restore_state() {
    if (!display_.interpreted) return;
    if (display_.remembered_state.empty()) return out_.write("Mismatched DW_CFA_restore_state\n");
    frame_rules saved = std::move(display_.remembered_state.back());
    display_.remembered_state.pop_back();
    // A state of another record must not change which columns this one has.
    std::erase_if(saved.columns, [&](const auto &column) { return !rules_.columns.contains(column.first); });
    // Moves over just the columns that the saved state lacks. If the state has registers 3 and 16
    // and the record has 3 and 6, then 16 has been erased, 3 takes the saved rule and 6 keeps its
    // current one.
    saved.columns.merge(rules_.columns);
    // The width must not shrink, or rows would no longer match the headings already printed.
    saved.width = std::max(saved.width, rules_.width);
    rules_ = std::move(saved);
  }

  void print_row() {
    // Leaves the display with the greatest width of the rows printed.
    display_.max_regs = std::max(display_.max_regs, rules_.width);
    if (std::exchange(need_col_headers_, false)) rules_.print_column_names(out_, cie_.ptr_size);
    rules_.print_row(out_, location_, cie_.ptr_size);
  }

  void list_expression(const dwarf_frame_instruction &instruction) {
    if (!listing_) return;
    const dwarf_extent extent = {.contents = instruction.operand_offset, .length = instruction.operand};
    // An expression whose stated length runs past the record is cut at the record's end.
    dwarf_cursor in = start_.at(extent.contents).until(std::min(extent.end(), end_));
    // Replaces the size set in the constructor: addresses inside an expression have the full
    // pointer size.
    in.encoding.address_size = cie_.ptr_size;
    out_.write(" (");
    decode_location_expression({out_, display_.section, cie_.ptr_size, std::nullopt}, in);
    out_.put(')');
  }

  /// Adds to the line of the current instruction, if that has one.
  template <class... Args> void list(format_string<Args...> text, const Args &...arguments) {
    if (listing_) out_.print<Args...>(text, arguments...);
  }

  /// As a two's complement.
  uint64_t factored(uint64_t operand) const { return operand * static_cast<uint64_t>(int64_t{cie_.data_factor}); }

  frame_display &display_;
  output_stream &out_;
  const common_frame_entry &cie_;
  // Belongs to the caller, who finds in it the state after the last instruction executed.
  frame_rules &rules_;
  uint64_t location_;
  // Never advanced. Both passes copy it, and operands are revisited through it by offset.
  dwarf_cursor start_;
  uint64_t end_;
  bool listing_ = false;
  bool need_col_headers_ = true;
};

} // namespace

void display_frame_instructions(frame_display &display, const common_frame_entry &cie, frame_rules &rules,
                                uint64_t location, const dwarf_cursor &in, uint64_t end) {
  frame_program(display, cie, rules, location, in, end).run();
}

} // namespace corvel
