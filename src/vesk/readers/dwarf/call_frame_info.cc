// Reading call-frame sections into tables of entries, and running their programs. Every read is bounded by the
// entry it belongs to: damaged data is a complaint or a refused section, never a read outside it.
#include "vesk/readers/dwarf/call_frame_info.h"

#include "formats/dwarf/cursor.h"
#include "formats/dwarf/frame_constants.h"
#include "formats/dwarf/frame_instruction.h"
#include "formats/dwarf/frame_operands.h"
#include "libquarn/format.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"

#include <algorithm>

namespace vesk {

namespace {

/// A factored operand times its alignment factor, wrapping as the target's arithmetic does: a damaged table may give
/// any numbers, and their product is then as meaningless as they are, never undefined.
int64_t scaled(int64_t operand, int64_t factor) { return int64_t(uint64_t(operand) * uint64_t(factor)); }

/// DWARF register columns beyond this are refused rather than given rows of their own.
constexpr uint64_t max_register_column = 1024;

// These are bits to combine: a caller passes the kinds it accepts and the decoder tests its find
// against them. `EH_CIE_OR_FDE_TYPE_ID` is 1 | 2, so it passes both tests.
enum entry_kind : unsigned { EH_CIE_TYPE_ID = 1, EH_FDE_TYPE_ID = 2, EH_CIE_OR_FDE_TYPE_ID = 3 };

// `position` and `end` count from the start of the section, and the cursor runs over the section's
// whole contents, so `in.offset()` gives section offsets that can be stored in entries and
// compared with `end` directly.
dwarf_cursor cursor_of(const dwarf2_frame_unit &unit, uint64_t position, uint64_t end) {
  dwarf_cursor in(unit.contents, unit.big_endian ? byte_order::big : byte_order::little, position);
  return in.until(end);
}

} // namespace

// The encoding has two halves: the base bits choose what the value is relative to, the format bits
// how it is stored, and the result is their sum. Data that runs past `limit` gives nothing, so the
// caller can give up on one entry, while an unsupported encoding or pointer size raises an error.
// `bytes_read` is set afresh on each successful call, so callers may reuse one variable.
std::optional<CORE_ADDR> read_encoded_value(const dwarf2_frame_unit &unit, uint8_t encoding, int ptr_len,
                                            uint64_t position, uint64_t limit, uint64_t &bytes_read,
                                            CORE_ADDR function_base) {
  if (encoding & DW_EH_PE_indirect) error("Unsupported encoding: DW_EH_PE_indirect");
  if (ptr_len != 2 && ptr_len != 4 && ptr_len != 8) error("Unsupported address size");
  bytes_read = 0;
  CORE_ADDR base = 0;
  switch (encoding & dwarf_pointer_base_mask) {
  case DW_EH_PE_absptr: break;
  // The base is the address of the encoded value itself. With the section at 0x2000, a value of
  // 0x30 stored at offset 0x10 means 0x2040.
  case DW_EH_PE_pcrel: base = unit.section_address + position; break;
  case DW_EH_PE_textrel: base = unit.tbase; break;
  case DW_EH_PE_datarel: base = unit.dbase; break;
  case DW_EH_PE_funcrel: base = function_base; break;
  // The value sits at the next multiple of the pointer size, counted from the start of the
  // section. At offset 13 with 8-byte pointers, (13 + 7) / 8 * 8 is 16, so 3 bytes of padding are
  // counted in `bytes_read` ahead of the value.
  case DW_EH_PE_aligned: {
    const uint64_t aligned = (position + ptr_len - 1) / uint64_t(ptr_len) * uint64_t(ptr_len);
    bytes_read = aligned - position;
    position = aligned;
    break;
  }
  default: error("Invalid or unsupported encoding");
  }
  // Rounding up above may have moved the position past the end of the entry, so this is checked
  // before a cursor is made there.
  if (position > limit) return std::nullopt;
  dwarf_cursor in = cursor_of(unit, position, limit);
  uint64_t value = 0;
  switch (encoding & dwarf_pointer_format_mask) {
  case DW_EH_PE_absptr:
    value = in.unsigned_of(ptr_len);
    // Where the target sign-extends its addresses, a 4-byte 0x80001000 becomes 0xffffffff80001000,
    // the form the other addresses of such a target take.
    if (unit.sign_extend_vma) value = uint64_t(sign_extend(value, 8 * unsigned(ptr_len)));
    break;
  case DW_EH_PE_uleb128: value = in.uleb128(); break;
  case DW_EH_PE_udata2: value = in.u16(); break;
  case DW_EH_PE_udata4: value = in.u32(); break;
  case DW_EH_PE_udata8: value = in.unsigned_of(8); break;
  case DW_EH_PE_sleb128: value = uint64_t(in.sleb128()); break;
  case DW_EH_PE_sdata2: value = uint64_t(sign_extend(in.u16(), 16)); break;
  case DW_EH_PE_sdata4: value = uint64_t(sign_extend(in.u32(), 32)); break;
  case DW_EH_PE_sdata8: value = in.unsigned_of(8); break;
  default: error("Invalid or unsupported encoding");
  }
  if (!in.ok()) return std::nullopt;
  // Added rather than assigned, because the aligned case has already counted its padding.
  bytes_read += in.offset() - position;
  // The sum is unsigned and wraps, which is what makes a negative signed offset work: a base of
  // 0x1000 plus a value of -0x10 gives 0xff0.
  return base + value;
}

/// Reads the entries of one section into a table.
class frame_entry_decoder {
public:
  frame_entry_decoder(dwarf2_fde_table &table, const dwarf2_frame_unit &unit, bool eh_frame_p)
      : table_(table), unit_(unit), eh_frame_p_(eh_frame_p) {}

  // Each step ends at least one length field beyond where it began, or at the end of the section
  // when the data is corrupt, so the loop finishes. Entries are taken in file order, except for a
  // CIE that an FDE needs early.
  void decode_all() {
    for (uint64_t position = 0; position < unit_.contents.size();)
      position = decode_frame_entry(position, EH_CIE_OR_FDE_TYPE_ID);
  }

  /// Decodes the entry at `start`, working around padding that foreign tools leave; where the next entry starts.
  uint64_t decode_frame_entry(uint64_t start, entry_kind expected) {
    // Each alignment is tried once at most, which bounds the loop to three attempts. A start of 9
    // that fails moves to 12 and then to 16; a start of 4 is already a multiple of 4 and goes
    // straight to 8.
    enum { none, align4, align8 } workaround = none;
    std::optional<uint64_t> next;
    for (;;) {
      next = decode_frame_entry_1(start, expected);
      if (next) break;
      if (workaround < align4 && (start & 3) != 0) {
        start = (start + 3) & ~uint64_t(3);
        workaround = align4;
        continue;
      }
      if (workaround < align8 && (start & 7) != 0) {
        start = (start + 7) & ~uint64_t(7);
        workaround = align8;
        continue;
      }
      complaint(symfile_complaints(), "Corrupt data in %s:%s", unit_.file_name, unit_.section_name);
      // Without a readable length there is no telling where the next entry starts, so the rest of
      // the section is given up. Entries already read are kept.
      return unit_.contents.size();
    }
    if (workaround == align4)
      complaint(symfile_complaints(), "Corrupt data in %s:%s; align 4 workaround apparently succeeded", unit_.file_name,
                unit_.section_name);
    else if (workaround == align8)
      complaint(symfile_complaints(), "Corrupt data in %s:%s; align 8 workaround apparently succeeded", unit_.file_name,
                unit_.section_name);
    return *next;
  }

private:
  /// Where the next entry starts, or nothing when this one is corrupt.
  std::optional<uint64_t> decode_frame_entry_1(uint64_t start, entry_kind expected) {
    const uint64_t size = unit_.contents.size();
    if (start >= size) return std::nullopt;
    dwarf_cursor in = cursor_of(unit_, start, size);
    uint64_t length = in.u32();
    unsigned length_size = 4;
    // The escape value in the 4-byte length marks the 64-bit format: the real length follows in 8
    // bytes, which makes the header 4 + 8 = 12 bytes long.
    if (length == dwarf64_escape) {
      length = in.unsigned_of(8);
      length_size = 12;
    }
    if (!in.ok()) return std::nullopt;
    const uint64_t contents = start + length_size;
    // Compared by subtraction because `contents + length` could wrap for a huge length and look
    // small. The reads above succeeded, so `contents` is no greater than `size`.
    if (length > size - contents) return std::nullopt;
    const uint64_t end = contents + length;
    // A terminator.
    if (length == 0) return end;

    in = cursor_of(unit_, contents, end);
    const bool dwarf64 = length_size == 12;
    const uint64_t cie_id = dwarf64 ? in.unsigned_of(8) : in.u32();
    if (!in.ok()) return std::nullopt;
    // The two sections mark a CIE differently: .eh_frame by an id of zero, .debug_frame by an id
    // of all ones in the width of the format. Any other id is an FDE's reference to its CIE.
    const uint64_t dwarf_cie_id = dwarf64 ? ~uint64_t(0) : 0xffffffffu;
    const bool is_cie = eh_frame_p_ ? cie_id == 0 : cie_id == dwarf_cie_id;
    if (is_cie) {
      if ((expected & EH_CIE_TYPE_ID) == 0) error("Found a CIE when not expecting it.");
      return decode_cie(start, in, end);
    }
    if ((expected & EH_FDE_TYPE_ID) == 0) error("Found an FDE when not expecting it.");
    return decode_fde(contents, cie_id, dwarf64, in, end);
  }

  std::optional<uint64_t> decode_cie(uint64_t start, dwarf_cursor &in, uint64_t end) {
    // An FDE may point forward and have its CIE decoded early, and the pass over the section then
    // meets that CIE again. It is skipped here, so that one start offset has one stored CIE.
    if (table_.cies_.contains(start)) return end;
    dwarf2_cie cie;
    cie.unit = &unit_;
    cie.cie_pointer = start;
    cie.end = end;
    cie.version = in.u8();
    // The layout of the fields below depends on the version, so an unknown one cannot be read on a
    // guess and counts as corrupt.
    if (!in.ok() || (cie.version != 1 && cie.version != 3 && cie.version != 4)) return std::nullopt;
    const uint64_t aug_start = in.offset();
    const std::string_view augmentation = in.c_string();
    if (!in.ok()) return std::nullopt;
    (void)aug_start;
    cie.augmentation = std::string(augmentation);
    std::string_view letters = augmentation;
    if (letters.starts_with("armcc")) letters.remove_prefix(letters.size());
    if (letters.starts_with("eh")) {
      in.skip(unit_.ptr_size);
      letters.remove_prefix(2);
    }
    if (cie.version >= 4) {
      cie.addr_size = in.u8();
      cie.segment_size = in.u8();
    } else {
      cie.addr_size = unit_.addr_size;
      cie.segment_size = 0;
    }
    // Encoded pointers in .eh_frame have the unit's pointer size whatever the CIE says, while
    // those in .debug_frame follow the address size, which a version 4 CIE states itself.
    cie.ptr_size = eh_frame_p_ ? unit_.ptr_size : cie.addr_size;
    cie.code_alignment_factor = in.uleb128();
    cie.data_alignment_factor = in.sleb128();
    cie.return_address_register = cie.version == 1 ? in.u8() : in.uleb128();
    if (!in.ok() || in.overflows.in_unsigned || in.overflows.in_signed) return std::nullopt;

    std::optional<uint64_t> instructions;
    if (letters.starts_with('z')) {
      const uint64_t aug_length = in.uleb128();
      if (!in.ok() || aug_length > end - in.offset()) return std::nullopt;
      // The stated length fixes where the instructions begin before any letter is interpreted. If
      // the data starts at offset 17 and is 5 bytes long, they begin at 22, even if the loop below
      // stops early at a letter it does not know.
      instructions = in.offset() + aug_length;
      cie.saw_z_augmentation = true;
      letters.remove_prefix(1);
    }
    for (; !letters.empty(); letters.remove_prefix(1)) {
      const char letter = letters.front();
      if (letter == 'L') {
        in.skip(1);
      } else if (letter == 'R') {
        cie.encoding = in.u8();
      } else if (letter == 'P') {
        // The personality pointer is read only to learn how many bytes to skip. The indirect bit
        // is dropped because it does not change that size, and `read_encoded_value` would raise an
        // error on it.
        const uint8_t encoding = in.u8() & ~DW_EH_PE_indirect;
        if (!in.ok()) return std::nullopt;
        uint64_t bytes_read = 0;
        if (!read_encoded_value(unit_, encoding, cie.ptr_size, in.offset(), end, bytes_read, 0)) return std::nullopt;
        in.skip(bytes_read);
      } else if (letter == 'S') {
        cie.signal_frame = true;
      } else {
        // The size of an unknown letter's data is unknown too, so the letters after it cannot be
        // matched to their bytes.
        break;
      }
      if (!in.ok()) return std::nullopt;
    }
    cie.initial_instructions = instructions.value_or(in.offset());
    if (!in.ok() || cie.initial_instructions > end) return std::nullopt;
    // The map and the FDEs hold pointers to the stored CIE, so the store must not move its
    // elements as it grows.
    dwarf2_cie &stored = table_.cie_store_.emplace_back(std::move(cie));
    table_.cies_.emplace(start, &stored);
    return end;
  }

  std::optional<uint64_t> decode_fde(uint64_t pointer_field, uint64_t cie_id, bool dwarf64, dwarf_cursor &in,
                                     uint64_t end) {
    // In .eh_frame the pointer counts back from its own field, as a number of its own width: a CIE further on is
    // reached by a pointer that wraps.
    uint64_t cie_offset = cie_id;
    // For example, an FDE whose pointer field is at 0x1c and holds 0x1c refers to the CIE at
    // offset 0. In .debug_frame the field is the offset itself.
    if (eh_frame_p_) cie_offset = dwarf64 ? pointer_field - cie_id : uint32_t(pointer_field - cie_id);
    if (cie_offset >= unit_.contents.size()) return std::nullopt;
    auto found = table_.cies_.find(cie_offset);
    if (found == table_.cies_.end()) {
      // Only a CIE is accepted here, so an FDE at that offset raises an error instead of
      // recursing. The lookup is repeated afterwards because decoding may succeed without storing
      // a CIE at exactly this offset, as after an alignment workaround.
      decode_frame_entry(cie_offset, EH_CIE_TYPE_ID);
      found = table_.cies_.find(cie_offset);
      // The pointer names no CIE: a terminator, or bytes that do not read as one.
      if (found == table_.cies_.end()) return std::nullopt;
    }
    const dwarf2_cie &cie = *found->second;
    dwarf2_fde fde;
    fde.cie = &cie;
    fde.eh_frame_p = eh_frame_p_;
    uint64_t bytes_read = 0;
    const std::optional<CORE_ADDR> location =
        read_encoded_value(unit_, cie.encoding, cie.ptr_size, in.offset(), end, bytes_read, 0);
    if (!location) return std::nullopt;
    in.skip(bytes_read);
    // The range is a length, not an address, so only the format bits are kept: with a pc-relative
    // encoding the base would otherwise be added to it.
    const std::optional<CORE_ADDR> range = read_encoded_value(unit_, cie.encoding & dwarf_pointer_format_mask,
                                                              cie.ptr_size, in.offset(), end, bytes_read, 0);
    if (!range) return std::nullopt;
    in.skip(bytes_read);
    if (cie.saw_z_augmentation) {
      const uint64_t length = in.uleb128();
      if (!in.ok() || length > end - in.offset()) return std::nullopt;
      // The FDE's augmentation data is stepped over unread; its length is needed only to find the
      // first instruction.
      in.skip(length);
    }
    if (!in.ok()) return std::nullopt;
    fde.initial_location = *location;
    fde.address_range = *range;
    fde.instructions = in.offset();
    fde.end = end;
    // An empty range covers no address, yet it could hide a real entry with the same start when
    // `finish` drops duplicates.
    if (fde.address_range != 0) table_.fdes_.push_back(fde);
    return end;
  }

  dwarf2_fde_table &table_;
  const dwarf2_frame_unit &unit_;
  bool eh_frame_p_;
};

// All or nothing for the FDEs: if decoding raises an error, those added from this section are
// removed and the error is passed on. The table owns the unit from here on, since CIEs point to it
// and expressions are views into its contents.
void dwarf2_fde_table::add_section(std::unique_ptr<dwarf2_frame_unit> unit, bool eh_frame_p) {
  const size_t kept = fdes_.size();
  const dwarf2_frame_unit &stored = *units_.emplace_back(std::move(unit));
  // The map is keyed by offset within one section, so it must be empty before the next one, or an
  // FDE could be matched to another section's CIE.
  cies_.clear();
  frame_entry_decoder decoder(*this, stored, eh_frame_p);
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { decoder.decode_all(); })) {
    fdes_.resize(kept);
    cies_.clear();
    throw_exception(*caught);
  }
  cies_.clear();
}

// Call this after the last section and before `find`, which relies on the sorted order and on
// there being one entry for each start.
void dwarf2_fde_table::finish() {
  // By start; where two start together, the .debug_frame entry first, else in the order read.
  std::stable_sort(fdes_.begin(), fdes_.end(), [](const dwarf2_fde &a, const dwarf2_fde &b) {
    if (a.initial_location != b.initial_location) return a.initial_location < b.initial_location;
    return !a.eh_frame_p && b.eh_frame_p;
  });
  // The entries are sorted, so this is the lowest real start. If it is 0x400, an entry at 0 with
  // range 0x500 is dropped, and one with range 0x400 stays because it only touches it.
  const auto first_non_zero =
      std::find_if(fdes_.begin(), fdes_.end(), [](const dwarf2_fde &f) { return f.initial_location != 0; });
  std::vector<dwarf2_fde> kept;
  kept.reserve(fdes_.size());
  for (const dwarf2_fde &fde : fdes_) {
    // Left over from code that the link discarded: it starts at 0 and reaches into the first real function.
    if (fde.initial_location == 0 && first_non_zero != fdes_.end() &&
        fde.initial_location + fde.address_range > first_non_zero->initial_location)
      continue;
    // Of entries with equal starts the first is kept, which the sort made the .debug_frame one if
    // there is any.
    if (!kept.empty() && kept.back().initial_location == fde.initial_location) continue;
    kept.push_back(fde);
  }
  fdes_ = std::move(kept);
}

// Looks only at the last entry starting at or before `pc`. With entries at 0x1000 and 0x1040,
// 0x1050 is tested against the second alone, and null is returned if that one's range is 0x10 or
// less.
const dwarf2_fde *dwarf2_fde_table::find(CORE_ADDR pc) const {
  auto after = std::upper_bound(fdes_.begin(), fdes_.end(), pc,
                                [](CORE_ADDR value, const dwarf2_fde &f) { return value < f.initial_location; });
  if (after == fdes_.begin()) return nullptr;
  const dwarf2_fde &fde = *(after - 1);
  // Subtracting first avoids the overflow that start plus range could have at the top of the
  // address space.
  return pc - fde.initial_location < fde.address_range ? &fde : nullptr;
}

namespace {

/// The rule of `column`, growing the row to hold it.
dwarf2_frame_state_reg &rule_of(dwarf2_frame_state_reg_info &row, uint64_t column) {
  // Growing may move the rules, so a reference from an earlier call must not be used after another
  // one.
  if (column >= row.reg.size()) row.reg.resize(column + 1);
  return row.reg[column];
}

// Puts back the rule the CIE's instructions gave the register, so it needs `fs.initial`, which is
// set only once those have run. It takes the column as written in the program and does the
// adjustment itself.
void restore_rule(dwarf2_frame_state &fs, const cfa_arch_view &arch, uint64_t column, bool eh_frame_p) {
  const uint64_t reg = arch.adjust_regnum ? arch.adjust_regnum(column, eh_frame_p) : column;
  if (!fs.initial) {
    complaint(symfile_complaints(), "bad CFI data; DW_CFA_restore in the initial instructions at %s",
              hex_string(LONGEST(fs.pc)));
    return;
  }
  if (reg >= max_register_column) return;
  dwarf2_frame_state_reg &rule = rule_of(fs.regs, reg);
  // The initial row is only as long as the highest column it needed, so a register beyond it gets
  // the default rule.
  rule = reg < fs.initial->reg.size() ? fs.initial->reg[reg] : dwarf2_frame_state_reg{};
  if (rule.how == DWARF2_FRAME_REG_UNSPECIFIED)
    complaint(symfile_complaints(), "incomplete CFI data; DW_CFA_restore unspecified\nregister %s (#%d) at %s",
              arch.register_name ? arch.register_name(reg) : std::to_string(reg), int(reg), hex_string(LONGEST(fs.pc)));
}

} // namespace

// Applies instructions to `fs` until the location passes `pc`, leaving the row in force there.
// Returns the offset where it stopped: after the last instruction read, at an unknown one, or
// `end` when one is truncated.
uint64_t execute_cfa_program(const dwarf2_fde &fde, uint64_t start, uint64_t end, const cfa_arch_view &arch,
                             CORE_ADDR pc, dwarf2_frame_state &fs, CORE_ADDR text_offset) {
  const dwarf2_cie &cie = *fde.cie;
  const dwarf2_frame_unit &unit = *cie.unit;
  const bool eh_frame_p = fde.eh_frame_p;
  const auto adjust = [&](uint64_t column) {
    return arch.adjust_regnum ? arch.adjust_regnum(column, eh_frame_p) : column;
  };
  dwarf_cursor in = cursor_of(unit, std::min<uint64_t>(start, end), end);
  in.encoding.address_size = cie.addr_size;
  const auto damaged = [&](const char *what) {
    complaint(symfile_complaints(), "bad CFI data; %s at %s", what, hex_string(LONGEST(fs.pc)));
  };
  // An advance beyond `pc` ends the loop before the next row's rules are applied. From 0x100, an
  // advance of 4 stops the run for a `pc` of 0x102, but for 0x104 the rules that follow still
  // count.
  while (!in.at_end() && fs.pc <= pc) {
    const uint64_t at = in.offset();
    const uint8_t opcode = in.rest().front();
    const uint8_t primary = opcode & dwarf_cfa_opcode_mask;
    // Handled apart from the rest because its operand is a pointer in the CIE's own encoding. The
    // offset is added because `fs.pc` and `pc` are relocated addresses, while the table's are not.
    if (primary == 0 && opcode == DW_CFA_set_loc) {
      in.skip(1);
      uint64_t bytes_read = 0;
      const std::optional<CORE_ADDR> loc =
          read_encoded_value(unit, cie.encoding, cie.ptr_size, in.offset(), end, bytes_read, fde.initial_location);
      if (!loc) {
        damaged("truncated DW_CFA_set_loc");
        return end;
      }
      in.skip(bytes_read);
      fs.pc = *loc + text_offset;
      continue;
    }
    if (primary == 0 && (!dwarf_cfa_operands_of(opcode) || opcode == DW_CFA_MIPS_advance_loc8)) {
      complaint(symfile_complaints(), "bad CFI data; unknown call-frame instruction 0x%02x at %s", unsigned(opcode),
                hex_string(LONGEST(fs.pc)));
      return at;
    }
    const dwarf_frame_instruction insn = read_dwarf_frame_instruction(in);
    if (!in.ok()) {
      damaged("truncated call-frame instruction");
      return end;
    }
    const uint64_t column = insn.column.value_or(0);
    // The restore instructions are let through because `restore_rule` checks the column itself,
    // after adjusting it.
    if (insn.column && column >= max_register_column && insn.opcode != DW_CFA_restore &&
        insn.opcode != DW_CFA_restore_extended) {
      damaged("register column out of range");
      return in.offset();
    }
    const int64_t soperand = int64_t(insn.operand);
    // A view into the section's contents, not a copy, so a rule holding it is valid only as long
    // as the unit.
    const byte_view expression =
        insn.has_expression() ? unit.contents.subspan(insn.operand_offset, insn.operand) : byte_view{};
    // The old rule is cleared first, so that no offset, register or expression from it lingers
    // under the new kind. Use the returned reference at once, as the next call may grow the row.
    const auto set = [&](uint64_t reg, dwarf2_frame_reg_rule how) -> dwarf2_frame_state_reg & {
      if (reg >= max_register_column) reg = max_register_column - 1;
      dwarf2_frame_state_reg &rule = rule_of(fs.regs, reg);
      rule = dwarf2_frame_state_reg{};
      rule.how = how;
      return rule;
    };
    switch (insn.opcode) {
    // The operand counts code alignment units: 3 with a factor of 4 moves the location by 12
    // bytes.
    case DW_CFA_advance_loc: fs.pc += insn.operand * fs.code_align; break;
    case DW_CFA_advance_loc1:
    case DW_CFA_advance_loc2:
    case DW_CFA_advance_loc4: fs.pc += insn.operand * fs.code_align; break;
    // With a data alignment factor of -8, an operand of 2 means saved at the CFA minus 16.
    case DW_CFA_offset:
    case DW_CFA_offset_extended:
      set(adjust(column), DWARF2_FRAME_REG_SAVED_OFFSET).offset = scaled(int64_t(insn.operand), fs.data_align);
      break;
    case DW_CFA_offset_extended_sf:
      set(adjust(column), DWARF2_FRAME_REG_SAVED_OFFSET).offset = scaled(soperand, fs.data_align);
      break;
    case DW_CFA_GNU_negative_offset_extended:
      set(adjust(column), DWARF2_FRAME_REG_SAVED_OFFSET).offset =
          int64_t(0 - uint64_t(scaled(int64_t(insn.operand), fs.data_align)));
      break;
    case DW_CFA_restore:
    case DW_CFA_restore_extended: restore_rule(fs, arch, column, eh_frame_p); break;
    case DW_CFA_undefined: set(adjust(column), DWARF2_FRAME_REG_UNDEFINED); break;
    case DW_CFA_same_value: set(adjust(column), DWARF2_FRAME_REG_SAME_VALUE); break;
    case DW_CFA_register: {
      const uint64_t reg2 = adjust(insn.operand);
      if (reg2 >= max_register_column) {
        damaged("register column out of range");
        return in.offset();
      }
      set(adjust(column), DWARF2_FRAME_REG_SAVED_REG).reg = reg2;
      break;
    }
    // The row holds the CFA rule as well as the registers' rules, so restoring a state brings back
    // both. States nest, last in first out.
    case DW_CFA_remember_state: fs.remembered.push_back(fs.regs); break;
    case DW_CFA_restore_state:
      if (fs.remembered.empty()) {
        complaint(symfile_complaints(), "bad CFI data; mismatched DW_CFA_restore_state at %s",
                  hex_string(LONGEST(fs.pc)));
      } else {
        fs.regs = std::move(fs.remembered.back());
        fs.remembered.pop_back();
      }
      break;
    case DW_CFA_def_cfa:
      fs.regs.cfa_reg = insn.cfa_register;
      fs.regs.cfa_offset =
          fs.armcc_cfa_offsets_sf ? scaled(int64_t(insn.operand), fs.data_align) : int64_t(insn.operand);
      fs.regs.cfa_how = CFA_REG_OFFSET;
      break;
    // Changes the register alone; the offset from the earlier definition stays in force.
    case DW_CFA_def_cfa_register:
      fs.regs.cfa_reg = adjust(insn.cfa_register);
      fs.regs.cfa_how = CFA_REG_OFFSET;
      break;
    case DW_CFA_def_cfa_offset:
      fs.regs.cfa_offset =
          fs.armcc_cfa_offsets_sf ? scaled(int64_t(insn.operand), fs.data_align) : int64_t(insn.operand);
      break;
    case DW_CFA_def_cfa_expression:
      fs.regs.cfa_reg = insn.operand;
      fs.regs.cfa_exp = expression;
      fs.regs.cfa_how = CFA_EXP;
      break;
    case DW_CFA_expression: set(adjust(column), DWARF2_FRAME_REG_SAVED_EXP).exp = expression; break;
    case DW_CFA_def_cfa_sf:
      fs.regs.cfa_reg = adjust(insn.cfa_register);
      fs.regs.cfa_offset = scaled(soperand, fs.data_align);
      fs.regs.cfa_how = CFA_REG_OFFSET;
      break;
    case DW_CFA_def_cfa_offset_sf: fs.regs.cfa_offset = scaled(soperand, fs.data_align); break;
    case DW_CFA_val_offset:
      set(column, DWARF2_FRAME_REG_SAVED_VAL_OFFSET).offset = scaled(int64_t(insn.operand), fs.data_align);
      break;
    case DW_CFA_val_offset_sf:
      set(column, DWARF2_FRAME_REG_SAVED_VAL_OFFSET).offset = scaled(soperand, fs.data_align);
      break;
    case DW_CFA_val_expression: set(column, DWARF2_FRAME_REG_SAVED_VAL_EXP).exp = expression; break;
    case DW_CFA_nop:
    case DW_CFA_GNU_args_size: break;
    case DW_CFA_GNU_window_save:
      // The register window: the outs become the caller's ins, and the locals and ins are saved from the CFA on.
      for (uint64_t reg = 8; reg < 16; ++reg) set(reg, DWARF2_FRAME_REG_SAVED_REG).reg = reg + 16;
      // With 8-byte registers, register 16 is saved at the CFA itself and register 18 at CFA + 16.
      for (uint64_t reg = 16; reg < 32; ++reg)
        set(reg, DWARF2_FRAME_REG_SAVED_OFFSET).offset = int64_t(reg - 16) * int64_t(arch.register0_size);
      break;
    default:
      complaint(symfile_complaints(), "bad CFI data; unknown call-frame instruction 0x%02x at %s", unsigned(opcode),
                hex_string(LONGEST(fs.pc)));
      return at;
    }
  }
  // Rows remembered in the CIE's instructions do not carry into the FDE's.
  if (!fs.initial) fs.remembered.clear();
  return in.offset();
}

// The order matters: the CIE's instructions build the initial row, which is then copied for the
// restore instructions, and the FDE's go on from it. `fs` should come in without an initial row,
// since its absence tells the program runner that it is in the CIE's part.
void run_cfa_programs(const dwarf2_fde &fde, const cfa_arch_view &arch, CORE_ADDR pc, dwarf2_frame_state &fs,
                      CORE_ADDR text_offset) {
  const dwarf2_cie &cie = *fde.cie;
  // The location must be set before either program runs, because the loop compares it with `pc`
  // from the start; if it is already beyond `pc`, no instruction is applied.
  fs.pc = fde.initial_location + text_offset;
  fs.data_align = cie.data_alignment_factor;
  fs.code_align = cie.code_alignment_factor;
  fs.retaddr_column = arch.adjust_regnum ? arch.adjust_regnum(cie.return_address_register, fde.eh_frame_p)
                                         : cie.return_address_register;
  execute_cfa_program(fde, cie.initial_instructions, cie.end, arch, pc, fs, text_offset);
  fs.initial = fs.regs;
  execute_cfa_program(fde, fde.instructions, fde.end, arch, pc, fs, text_offset);
}

} // namespace vesk
