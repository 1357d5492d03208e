#include "corvel/feyl/dwarf/location_expression.h"

#include "corvel/feyl/dwarf/encoded_value.h"
#include "corvel/feyl/dwarf/wording.h"
#include "formats/dwarf/constants.h"
#include "formats/dwarf/names.h"

namespace corvel {
namespace {

/// Compilers nest entry values one deep.
constexpr unsigned deepest_nesting = 32;

class expression_printer {
public:
  expression_printer(const expression_context &context, const dwarf_cursor &in, unsigned depth)
      : context_(context), out_(context.out), in_(in), depth_(depth) {}

  bool print() {
    while (!in_.at_end() && print_operation(in_.u8()))
      if (!in_.at_end()) out_.write("; ");
    return need_frame_base_;
  }

private:
  /// False when the operations that follow cannot be found.
  bool print_operation(uint8_t op) {
    const auto name = get_DW_OP_name(op);
    if (!name) {
      out_.write(op >= DW_OP_lo_user ? "(User defined location op)" : "(Unknown location op)");
      return false;
    }
    if (!context_.cu_offset && (op == DW_OP_call_ref || op == DW_OP_GNU_implicit_pointer)) {
      out_.print("(%s in frame info)", *name);
      return false;
    }
    out_.write(*name);
    if (op >= DW_OP_reg0 && op <= DW_OP_reg31)
      out_.print(" (%s)", regname(op - DW_OP_reg0));
    else if (op >= DW_OP_breg0 && op <= DW_OP_breg31)
      out_.print(" (%s): %d", regname(op - DW_OP_breg0), in_.sleb128());
    else if (op < DW_OP_lo_user)
      print_standard_operands(op);
    else
      print_extension_operands(op);
    return true;
  }

  void print_standard_operands(uint8_t op) {
    switch (op) {
    case DW_OP_addr: return out_.print(": %x", in_.address());
    case DW_OP_const1u:
    case DW_OP_pick:
    case DW_OP_deref_size:
    case DW_OP_xderef_size: return out_.print(": %u", in_.u8());
    case DW_OP_const2u: return out_.print(": %u", in_.u16());
    case DW_OP_const4u: return out_.print(": %u", in_.u32());
    case DW_OP_const8u: out_.print(": %u", in_.u32()); return out_.print(" %u", in_.u32());
    case DW_OP_const1s: return out_.print(": %d", read_signed(1));
    case DW_OP_const2s:
    case DW_OP_bra:
    case DW_OP_skip: return out_.print(": %d", read_signed(2));
    case DW_OP_const4s: return out_.print(": %d", read_signed(4));
    case DW_OP_const8s: out_.print(": %d", read_signed(4)); return out_.print(" %d", read_signed(4));
    case DW_OP_constu:
    case DW_OP_plus_uconst:
    case DW_OP_piece: return out_.print(": %u", in_.uleb128());
    case DW_OP_fbreg: need_frame_base_ = true; [[fallthrough]];
    case DW_OP_consts: return out_.print(": %d", in_.sleb128());
    case DW_OP_regx: return print_register();
    case DW_OP_bregx: print_register(); return out_.print(" %d", in_.sleb128());
    case DW_OP_call2: return out_.print(": <0x%x>", in_unit(in_.u16()));
    case DW_OP_call4: return out_.print(": <0x%x>", in_unit(in_.u32()));
    case DW_OP_call_ref: return out_.print(": <0x%x>", read_reference());
    case DW_OP_bit_piece: out_.print(": size: %u ", in_.uleb128()); return out_.print("offset: %u ", in_.uleb128());
    case DW_OP_implicit_value: return print_block(in_.uleb128());
    default: return;
    }
  }

  void print_extension_operands(uint8_t op) {
    switch (op) {
    case DW_OP_GNU_push_tls_address: return out_.write(" or DW_OP_HP_unknown");
    case DW_OP_GNU_encoded_addr: return print_encoded_address();
    case DW_OP_GNU_implicit_pointer: out_.print(": <0x%x>", read_reference()); return out_.print(" %d", in_.sleb128());
    case DW_OP_GNU_entry_value: return print_nested();
    case DW_OP_GNU_const_type: out_.print(": <0x%x> ", in_unit(in_.uleb128())); return print_block(in_.u8());
    case DW_OP_GNU_regval_type: print_register(); return out_.print(" <0x%x>", in_unit(in_.uleb128()));
    case DW_OP_GNU_deref_type: out_.print(": %u", in_.u8()); return out_.print(" <0x%x>", in_unit(in_.uleb128()));
    case DW_OP_GNU_convert:
    case DW_OP_GNU_reinterpret: {
      const uint64_t type = in_.uleb128();
      return out_.print(" <0x%x>", type == 0 ? 0 : in_unit(type));
    }
    case DW_OP_GNU_parameter_ref: return out_.print(": <0x%x>", in_unit(in_.u32()));
    case DW_OP_GNU_addr_index:
    case DW_OP_GNU_const_index: return out_.print(" <0x%x>", in_.uleb128());
    default: return;
    }
  }

  void print_register() {
    const uint64_t number = in_.uleb128();
    out_.print(": %u (%s)", number, regname(number));
  }

  void print_block(uint64_t length) { display_block(out_, length, in_.bytes(std::min(length, in_.remaining()))); }

  void print_encoded_address() {
    const uint8_t encoding = in_.u8();
    const uint64_t address = get_encoded_value(in_, encoding, context_.eh_addr_size, context_.section);
    out_.print(": fmt:%02x addr:", encoding);
    print_dwarf_vma(out_, address, in_.encoding.address_size);
  }

  void print_nested() {
    const uint64_t claimed = in_.uleb128();
    const uint64_t length = std::min(claimed, in_.remaining());
    out_.write(": (");
    if (depth_ == deepest_nesting)
      warn("Location expression is nested too deeply\n");
    else if (expression_printer(context_, in_.until(in_.offset() + length), depth_ + 1).print())
      need_frame_base_ = true;
    out_.put(')');
    in_.skip(length);
  }

  /// One that is cut short takes its sign from the bytes that it has.
  int64_t read_signed(size_t width) { return in_.signed_of(std::min(width, in_.remaining())); }
  uint64_t read_reference() { return in_.encoding.version == 2 ? in_.address() : in_.section_offset(); }
  uint64_t in_unit(uint64_t offset) const { return context_.cu_offset.value_or(0) + offset; }

  const expression_context &context_;
  output_stream &out_;
  dwarf_cursor in_;
  unsigned depth_;
  bool need_frame_base_ = false;
};

} // namespace

bool decode_location_expression(const expression_context &context, const dwarf_cursor &in) {
  return expression_printer(context, in, 0).print();
}

void print_location(const expression_context &context, const dwarf_cursor &in, bool have_frame_base) {
  context.out.put('(');
  const bool need_frame_base = decode_location_expression(context, in);
  context.out.write(need_frame_base && !have_frame_base ? ") [without DW_AT_frame_base]" : ")");
}

} // namespace corvel
