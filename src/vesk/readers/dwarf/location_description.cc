// Describing location expressions and lists in words, and disassembling the expressions that have no short phrase.
#include "vesk/readers/dwarf/location_description.h"

#include "formats/dwarf/names.h"
#include "formats/dwarf/operation_constants.h"
#include "libquarn/format.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/dwarf/expression.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/symbol.h"

namespace vesk {

namespace {

/// A bounded reader of operands; running off the end is the expression machine's error.
class operand_reader {
public:
  // The position may equal the size, as when an opcode is the expression's last byte: nothing is
  // read here, and the first operand read does the checking.
  operand_reader(byte_view exp, size_t position, bool big_endian) : exp_(exp), pos_(position), big_(big_endian) {}
  // Gathers the operand a byte at a time in the order asked for: bytes 12 34 give 0x1234 when
  // big-endian and 0x3412 when little-endian. The width must be at most 8, since a wider one would
  // shift beyond the 64-bit value.
  uint64_t fixed(size_t width) {
    // The width is compared with the bytes that remain, and the position is capped first, so that
    // the unsigned subtraction cannot wrap when the position is past the end.
    if (width > exp_.size() - std::min(pos_, exp_.size()))
      error("DWARF expression error: ran off end of buffer reading operand");
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
      const uint64_t byte = exp_[pos_ + i];
      value |= big_ ? byte << (8 * (width - 1 - i)) : byte << (8 * i);
    }
    pos_ += width;
    return value;
  }
  int64_t fixed_signed(size_t width) {
    const uint64_t value = fixed(width);
    // A narrow value is widened from its own top bit: the two-byte 0xfffe becomes -2. Eight bytes
    // already fill the result and need only the cast.
    return width >= 8 ? int64_t(value) : sign_extend(value, unsigned(8 * width));
  }
  uint64_t uleb() {
    const auto r = safe_read_uleb128(exp_, pos_);
    pos_ = r.next;
    return r.value;
  }
  int64_t sleb() {
    const auto r = safe_read_sleb128(exp_, pos_);
    pos_ = r.next;
    return r.value;
  }
  // The count may be any 64-bit number taken from the expression itself, so it is checked against
  // what remains before it is added; adding first could wrap around and move the position
  // backwards.
  void skip(uint64_t count) {
    if (count > exp_.size() - std::min(pos_, exp_.size()))
      error("DWARF expression error: ran off end of buffer reading operand");
    pos_ += count;
  }
  // Counted from the start of the bytes given to the constructor, not from the first operand, so
  // callers can use it directly as an index into the expression and in branch targets.
  size_t position() const { return pos_; }

private:
  byte_view exp_;
  size_t pos_;
  bool big_;
};

// Without an architecture, operands are read as big-endian, as they are for any byte order but
// little.
bool big_endian(veskarch *arch) { return arch == nullptr || veskarch_byte_order(arch) != ORX_ENDIAN_LITTLE; }

std::string hex_of_width(uint64_t value, int bytes) { return phex_nz(value, bytes); }

// These two operators end a part of a variable's location. The short phrases, the disassembly loop
// and the piece printing all use this one test to agree on where a part stops.
bool piece_op(uint8_t op) { return op == DW_OP_piece || op == DW_OP_bit_piece; }

// With no `type_name` callback the name is left empty, but the offset still identifies the type's
// DIE.
std::string type_text(const location_description_context &context, uint64_t die_offset) {
  const std::string name = context.type_name ? context.type_name(die_offset) : std::string();
  return format("<%s [0x%s]>", name, phex_nz(die_offset, 0));
}

/// The name of the register that a variable placed in a DWARF register is read from.
std::string read_register_name(const location_description_context &context, uint64_t dwarf_regnum) {
  // The name printed is that of the register number which `register_read` returns, and that may
  // differ from the one the DWARF number maps to. If there is no callback, no mapping or no usable
  // name, the plain DWARF naming below takes over.
  if (context.arch != nullptr && context.register_read) {
    const int regnum = veskarch_dwarf2_reg_to_regnum(context.arch, int(dwarf_regnum));
    if (regnum >= 0)
      if (const char *name = veskarch_register_name(context.arch, context.register_read(regnum)); name && *name)
        return name;
  }
  return locexpr_regname(context.arch, dwarf_regnum);
}

/// The short phrase for the part at `position`, when it has one; the position after the part, else nothing.
std::optional<size_t> short_form(const symbol &sym, CORE_ADDR pc, ui_file &stream, byte_view exp, size_t position,
                                 const location_description_context &context) {
  // The position must be inside the expression; the loop in `locexpr_describe_location_1`
  // guarantees it.
  const uint8_t op = exp[position];
  // A phrase may stand for an operator only if that operator is the whole part. `DW_OP_fbreg`
  // followed by `DW_OP_deref`, for one, must be refused, or the phrase would silently drop the
  // dereference.
  const auto followed_by_piece_or_end = [&](size_t at) { return at == exp.size() || piece_op(exp[at]); };
  operand_reader in(exp, position + 1, big_endian(context.arch));
  // What follows a register is not tested here: if it is neither a piece nor the end, the caller
  // reports the expression as corrupted.
  if (op >= DW_OP_reg0 && op <= DW_OP_reg31) {
    stream.puts(format("a variable in $%s", read_register_name(context, op - DW_OP_reg0)));
    return position + 1;
  }
  if (op == DW_OP_regx) {
    const uint64_t reg = in.uleb();
    stream.puts(format("a variable in $%s", read_register_name(context, reg)));
    return in.position();
  }
  if (op == DW_OP_fbreg) {
    const int64_t offset = in.sleb();
    // Giving up after reading an operand is harmless: the reader is local and nothing has been
    // printed, so the caller disassembles from the opcode again.
    if (!followed_by_piece_or_end(in.position())) return std::nullopt;
    const std::string name(symbol_print_name(sym));
    // The offset is relative to the frame base of the function around `pc`, so that function must
    // be found first. A missing block or function is an error, not a reason to fall back to
    // disassembly.
    const block *b = block_for_pc(pc);
    if (b == nullptr) error("No block found for address for symbol \"%s\".", name);
    symbol *function = block_linkage_function(b);
    if (function == nullptr) error("No function found for block for symbol \"%s\".", name);
    const symbol_block_ops *ops = symbol_impl_of(function->aclass_index).ops_block;
    const std::vector<uint8_t> base =
        ops != nullptr ? ops->find_frame_base_location(function, pc) : std::vector<uint8_t>{};
    if (base.empty()) return std::nullopt;
    uint64_t base_reg = 0;
    int64_t base_offset = 0;
    // Only a frame base that is a register, or a register plus an offset, fits the phrase; other
    // kinds are left to the disassembly. For a register plus offset, the offset must be the last
    // thing in the frame base.
    if (base[0] >= DW_OP_breg0 && base[0] <= DW_OP_breg31) {
      operand_reader base_in(base, 1, big_endian(context.arch));
      base_offset = base_in.sleb();
      base_reg = base[0] - DW_OP_breg0;
      if (base_in.position() != base.size())
        error("Unexpected opcode after DW_OP_breg%u for symbol \"%s\".", unsigned(base_reg), name);
    } else if (base[0] >= DW_OP_reg0 && base[0] <= DW_OP_reg31) {
      base_reg = base[0] - DW_OP_reg0;
    } else {
      return std::nullopt;
    }
    // The two offsets are shown side by side, not added: a frame base offset of 16 and a variable
    // offset of -20 print as "16+-20".
    stream.puts(format("a variable at frame base reg $%s offset %s+%s", locexpr_regname(context.arch, base_reg),
                       plongest(base_offset), plongest(offset)));
    return in.position();
  }
  if (op >= DW_OP_breg0 && op <= DW_OP_breg31) {
    const int64_t offset = in.sleb();
    if (!followed_by_piece_or_end(in.position())) return std::nullopt;
    stream.puts(format("a variable at offset %s from base reg $%s", plongest(offset),
                       locexpr_regname(context.arch, op - DW_OP_breg0)));
    return in.position();
  }
  // A constant can stand for an address only when it is as wide as one: with 8-byte addresses,
  // `DW_OP_const4u` does not qualify and is disassembled.
  const bool addr_operand = op == DW_OP_addr || (op == DW_OP_const4u && context.addr_size == 4) ||
                            (op == DW_OP_const8u && context.addr_size == 8);
  if (addr_operand || op == DW_OP_GNU_const_index) {
    // Without an `addr_index` callback the index is still read, so that `next` lands on the
    // operator after it.
    const uint64_t offset = op == DW_OP_GNU_const_index
                                ? (context.addr_index ? context.addr_index(in.uleb()) : (in.uleb(), 0))
                                : in.fixed(size_t(op == DW_OP_addr      ? context.addr_size
                                                  : op == DW_OP_const4u ? 4
                                                                        : 8));
    const size_t next = in.position();
    // An address gets a phrase only as a thread-local offset, that is, when the TLS operator comes
    // right after it and ends the part. A plain `DW_OP_addr` is therefore disassembled.
    if (next < exp.size() && exp[next] == DW_OP_GNU_push_tls_address && followed_by_piece_or_end(next + 1)) {
      stream.puts(format("a thread-local variable at offset 0x%s in the thread-local storage for `%s'",
                         hex_of_width(offset, context.addr_size), context.objfile_name));
      return next + 1;
    }
    return std::nullopt;
  }
  // The literal is the variable's value only together with `DW_OP_stack_value`, so both bytes are
  // consumed: literal 5 and that operator print "the constant 5".
  if (op >= DW_OP_lit0 && op <= DW_OP_lit31 && position + 1 < exp.size() && exp[position + 1] == DW_OP_stack_value) {
    stream.puts(format("the constant %d", int(op - DW_OP_lit0)));
    return position + 2;
  }
  return std::nullopt;
}

} // namespace

// Falls back to the DWARF number as text when there is no architecture, mapping or name, so
// register 77 then shows as "$77" once a caller adds the dollar sign. Unlike in
// `read_register_name`, an empty name is returned as it is.
std::string locexpr_regname(veskarch *arch, uint64_t dwarf_regnum) {
  const int regnum = arch != nullptr ? veskarch_dwarf2_reg_to_regnum(arch, int(dwarf_regnum)) : -1;
  const char *name = regnum >= 0 ? veskarch_register_name(arch, regnum) : nullptr;
  return name != nullptr ? name : std::to_string(dwarf_regnum);
}

namespace {

/// Entry values nested deeper than this are damaged information: the expression machine reads only a register, or
/// a register's memory, as one, so no compiler nests them at all. The bound keeps the disassembly off the end of
/// the host's stack, and its output, indented a step a level, from growing with the square of the nesting.
constexpr int max_entry_value_nesting = 64;

size_t disassemble_operations(ui_file &stream, const location_description_context &context, byte_view exp,
                              size_t position, size_t end, int indent, bool all, int nesting);

} // namespace

// Returns where the disassembly stopped: at the end or, unless `all` is set, at the first piece
// operator, which is left for the caller to describe.
size_t disassemble_dwarf_expression(ui_file &stream, const location_description_context &context, byte_view exp,
                                    size_t position, size_t end, int indent, bool all) {
  return disassemble_operations(stream, context, exp, position, end, indent, all, 0);
}

namespace {

size_t disassemble_operations(ui_file &stream, const location_description_context &context, byte_view exp,
                              size_t position, size_t end, int indent, bool all, int nesting) {
  end = std::min(end, exp.size());
  while (position < end && (all || !piece_op(exp[position]))) {
    const uint8_t op = exp[position];
    const std::optional<std::string_view> name = get_DW_OP_name(op);
    // An unknown opcode has to stop the disassembly: the size of its operands is unknown too, so
    // the next operator could not be found.
    if (!name) error("Unrecognized DWARF opcode 0x%02x at %ld", unsigned(op), long(position));
    stream.puts(format("  %*ld: %s", indent + 4, long(position), std::string(*name)));
    // The reader ends at `end`, not at the end of the expression, so an operator nested in an
    // entry value cannot take operands from beyond it. The view still starts at byte 0, which
    // keeps the printed positions relative to the whole expression.
    operand_reader in(exp.first(end), position + 1, big_endian(context.arch));
    switch (op) {
    case DW_OP_addr:
      stream.puts(format(" 0x%s", hex_of_width(in.fixed(size_t(context.addr_size)), context.addr_size)));
      break;
    case DW_OP_const1u: stream.puts(format(" %s", pulongest(in.fixed(1)))); break;
    case DW_OP_const2u: stream.puts(format(" %s", pulongest(in.fixed(2)))); break;
    case DW_OP_const4u: stream.puts(format(" %s", pulongest(in.fixed(4)))); break;
    case DW_OP_const8u: stream.puts(format(" %s", pulongest(in.fixed(8)))); break;
    case DW_OP_const1s: stream.puts(format(" %s", plongest(in.fixed_signed(1)))); break;
    case DW_OP_const2s: stream.puts(format(" %s", plongest(in.fixed_signed(2)))); break;
    case DW_OP_const4s: stream.puts(format(" %s", plongest(in.fixed_signed(4)))); break;
    case DW_OP_const8s: stream.puts(format(" %s", plongest(in.fixed_signed(8)))); break;
    case DW_OP_constu:
    case DW_OP_plus_uconst: stream.puts(format(" %s", pulongest(in.uleb()))); break;
    case DW_OP_consts:
    case DW_OP_fbreg: stream.puts(format(" %s", plongest(in.sleb()))); break;
    case DW_OP_regx: {
      const uint64_t reg = in.uleb();
      stream.puts(format(" %s [$%s]", pulongest(reg), locexpr_regname(context.arch, reg)));
      break;
    }
    // Each operand is read into its own variable because the order in which function arguments are
    // evaluated is not fixed; two reads within one call could swap the register and the offset.
    case DW_OP_bregx: {
      const uint64_t reg = in.uleb();
      const int64_t offset = in.sleb();
      stream.puts(
          format(" register %s [$%s] offset %s", pulongest(reg), locexpr_regname(context.arch, reg), plongest(offset)));
      break;
    }
    case DW_OP_pick:
    case DW_OP_deref_size:
    case DW_OP_xderef_size: stream.puts(format(" %d", int(in.fixed(1)))); break;
    case DW_OP_skip: {
      // The distance counts from the end of the two-byte operand, so it is read before the
      // position is asked for. A skip at 10 with distance -13 has its operand at 11 and 12, and
      // prints a target of 13 - 13 = 0.
      const int64_t delta = in.fixed_signed(2);
      stream.puts(format(" to %ld", long(int64_t(in.position()) + delta)));
      break;
    }
    case DW_OP_bra: {
      const int64_t delta = in.fixed_signed(2);
      stream.puts(format(" %ld", long(int64_t(in.position()) + delta)));
      break;
    }
    case DW_OP_call2: stream.puts(format(" offset %s", phex_nz(in.fixed(2), 2))); break;
    case DW_OP_call4:
    case DW_OP_GNU_parameter_ref: stream.puts(format(" offset %s", phex_nz(in.fixed(4), 4))); break;
    case DW_OP_call_ref:
      stream.puts(format(" offset %s", phex_nz(in.fixed(size_t(context.offset_size)), context.offset_size)));
      break;
    case DW_OP_implicit_value: {
      const uint64_t length = in.uleb();
      in.skip(length);
      stream.puts(format(" %s", pulongest(length)));
      break;
    }
    case DW_OP_piece: stream.puts(format(" %s (bytes)", pulongest(in.uleb()))); break;
    case DW_OP_bit_piece: {
      const uint64_t size = in.uleb();
      const uint64_t offset = in.uleb();
      stream.puts(format(" size %s offset %s (bits)", pulongest(size), pulongest(offset)));
      break;
    }
    case DW_OP_GNU_implicit_pointer: {
      const uint64_t die = in.fixed(size_t(context.offset_size));
      const int64_t offset = in.sleb();
      stream.puts(format(" DIE %s offset %s", phex_nz(die, context.offset_size), plongest(offset)));
      break;
    }
    case DW_OP_GNU_deref_type: {
      const int size = int(in.fixed(1));
      const uint64_t die = in.uleb();
      stream.puts(format("%s %d", type_text(context, die), size));
      break;
    }
    case DW_OP_GNU_const_type: {
      const uint64_t die = in.uleb();
      stream.puts(type_text(context, die));
      // The constant's bytes are passed over, not printed. The inner call reads the size byte
      // first, so the skip starts at the constant itself.
      in.skip(in.fixed(1));
      break;
    }
    case DW_OP_GNU_regval_type: {
      const uint64_t reg = in.uleb();
      const uint64_t die = in.uleb();
      stream.puts(format("%s [$%s]", type_text(context, die), locexpr_regname(context.arch, reg)));
      break;
    }
    case DW_OP_GNU_convert:
    case DW_OP_GNU_reinterpret: {
      const uint64_t die = in.uleb();
      stream.puts(die == 0 ? std::string("<0>") : type_text(context, die));
      break;
    }
    case DW_OP_GNU_entry_value: {
      const uint64_t length = in.uleb();
      const size_t start = in.position();
      // Skipping the block first checks that it fits, so `start + length` below stays within
      // `end`, and leaves the reader just after the block.
      in.skip(length);
      stream.puts("\n");
      if (nesting == max_entry_value_nesting)
        error("DWARF expression error: entry values nested more than %d deep at %ld", max_entry_value_nesting,
              long(position));
      disassemble_operations(stream, context, exp, start, start + length, indent + 2, all, nesting + 1);
      // The reader's position is used, not the nested call's result, because without `all` that
      // call may stop early at a piece operator. The `continue` avoids a second newline, as each
      // nested operator has ended its own line.
      position = in.position();
      continue;
    }
    case DW_OP_GNU_addr_index: {
      const uint64_t index = in.uleb();
      const CORE_ADDR addr = context.addr_index ? context.addr_index(index) : index;
      stream.puts(format(" 0x%s", hex_of_width(addr, context.addr_size)));
      break;
    }
    case DW_OP_GNU_const_index: {
      const uint64_t index = in.uleb();
      stream.puts(format(" %s", pulongest(context.addr_index ? context.addr_index(index) : index)));
      break;
    }
    default:
      if (op >= DW_OP_reg0 && op <= DW_OP_reg31) {
        stream.puts(format(" [$%s]", locexpr_regname(context.arch, op - DW_OP_reg0)));
      } else if (op >= DW_OP_breg0 && op <= DW_OP_breg31) {
        const int64_t offset = in.sleb();
        stream.puts(format(" %s [$%s]", plongest(offset), locexpr_regname(context.arch, op - DW_OP_breg0)));
      }
      break;
    }
    stream.puts("\n");
    position = in.position();
  }
  return position;
}

} // namespace

// Each turn describes one part and then the piece operator that closes it. With no architecture,
// `DW_OP_reg0`, a piece of 8 and a piece of 4 print "a variable in $0 [8-byte piece], and an empty
// 4-byte piece". An empty expression prints nothing.
void locexpr_describe_location_1(const symbol &sym, CORE_ADDR pc, ui_file &stream, byte_view exp,
                                 const location_description_context &context) {
  const std::string name(symbol_print_name(sym));
  size_t position = 0;
  bool first = true;
  while (position < exp.size()) {
    if (!first) stream.puts(", and ");
    first = false;
    bool disassembled = false;
    // A piece operator with no location before it means that this part of the variable has no
    // known place or value.
    const bool empty = piece_op(exp[position]);
    if (!empty) {
      std::optional<size_t> after;
      if (!context.always_disassemble) after = short_form(sym, pc, stream, exp, position, context);
      if (after) {
        position = *after;
      } else {
        stream.puts("a complex DWARF expression:\n");
        // The flag is passed on as `all`: when disassembly is forced, the piece operators are
        // listed with the rest and nothing is left for the branch below. Otherwise it stops at the
        // first piece, and later parts may still get a short phrase.
        position =
            disassemble_dwarf_expression(stream, context, exp, position, exp.size(), 0, context.always_disassemble);
        disassembled = true;
      }
    }
    if (position < exp.size()) {
      // The disassembly ended with a newline, so the piece's text starts a line of its own and is
      // indented.
      if (disassembled) stream.puts("   ");
      operand_reader in(exp, position + 1, big_endian(context.arch));
      if (exp[position] == DW_OP_piece) {
        const uint64_t bytes = in.uleb();
        stream.puts(empty ? format("an empty %s-byte piece", pulongest(bytes))
                          : format(" [%s-byte piece]", pulongest(bytes)));
      } else if (exp[position] == DW_OP_bit_piece) {
        const uint64_t bits = in.uleb();
        const uint64_t offset = in.uleb();
        stream.puts(empty ? format("an empty %s-bit piece", pulongest(bits))
                          : format(" [%s-bit piece, offset %s bits]", pulongest(bits), pulongest(offset)));
      } else {
        error("Corrupted DWARF2 expression for \"%s\".", name);
      }
      position = in.position();
    } else if (position > exp.size()) {
      error("Corrupted DWARF2 expression for \"%s\".", name);
    }
  }
}

void loclist_describe_location_1(const symbol &sym, ui_file &stream, byte_view list, const location_list_form &form,
                                 const location_description_context &context) {
  const std::string name(symbol_print_name(sym));
  stream.puts("multi-location:\n");
  // The entries' addresses are relative to this base: at first the one given in `form`, moved by
  // the text offset, until a base address entry replaces it.
  CORE_ADDR base = form.base_address + form.text_offset;
  for (size_t position = 0;;) {
    const debug_loc_entry entry = form.from_dwo ? decode_debug_loc_dwo_addresses(list, position, form)
                                                : decode_debug_loc_addresses(list, position, form);
    if (entry.kind == DEBUG_LOC_BUFFER_OVERFLOW || entry.kind == DEBUG_LOC_INVALID_ENTRY)
      error("Corrupted DWARF expression for symbol \"%s\".", name);
    if (entry.kind == DEBUG_LOC_END_OF_LIST) return;
    position = entry.next;
    if (entry.kind == DEBUG_LOC_BASE_ADDRESS) {
      // Such an entry carries the new base in `high` and has no expression after it, so the loop
      // goes straight to the next entry.
      base = entry.high + form.text_offset;
      stream.puts(format("  Base address %s", paddress(context.arch, base)));
      continue;
    }
    // The expression: a two-byte length and the bytes.
    if (list.size() - std::min(position, list.size()) < 2) error("Corrupted DWARF expression for symbol \"%s\".", name);
    // The length follows the list's own byte order: bytes 03 00 mean 3 when little-endian and 768
    // when big-endian.
    const size_t length = form.byte_order == ORX_ENDIAN_LITTLE ? size_t(list[position] | list[position + 1] << 8)
                                                               : size_t(list[position] << 8 | list[position + 1]);
    position += 2;
    if (length > list.size() - position) error("Corrupted DWARF expression for symbol \"%s\".", name);
    // With a base of 0x1000, an entry from 0x10 to 0x20 covers 0x1010 to 0x1020.
    const CORE_ADDR low = entry.low + base, high = entry.high + base;
    stream.puts(format("  Range %s-%s: ", paddress(context.arch, low), paddress(context.arch, high)));
    // The start of the range serves as the `pc`, so a frame-relative variable is described with
    // the frame base in force there.
    locexpr_describe_location_1(sym, low, stream, list.subspan(position, length), context);
    stream.puts("\n");
    position += length;
  }
}

} // namespace vesk
