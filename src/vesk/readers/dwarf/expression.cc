/*
 * Runs DWARF expressions on a stack of typed values, and matches simple expression blocks against
 * known shapes without running them. An outermost eval resets the step count, then
 * execute_stack_op reads operands through a bounds-checked reader, works on the context's stack
 * and records in the context's location how the top entry is to be understood. Piece operations
 * turn that state into entries of the pieces list. Registers, memory, frame data and types come
 * from the context's hooks, whose bodies here raise errors. The dwarf_block_to_* recognisers at
 * the end need no context and report a mismatch by an empty result or -1.
 */
#include "vesk/readers/dwarf/expression.h"

#include "formats/dwarf/operation_constants.h"
#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_arithmetic.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace vesk {
namespace {

/// The generic types, made once for each architecture and address size.
struct expression_state {
  // The cache gives the generic type a stable identity: DW_OP_mod and DW_OP_GNU_reinterpret
  // compare type pointers, so address_type must return the same pointer each time for one
  // architecture and size.
  std::map<std::pair<veskarch *, int>, struct type *> generic_types;
};
expression_state &state() {
  static expression_state s;
  return s;
}

// Without an architecture, operands are read as big-endian.
orx_endian byte_order_of(veskarch *arch) { return arch ? veskarch_byte_order(arch) : ORX_ENDIAN_BIG; }

/// Reads the operands of one expression, never past its end: a read that does not fit marks the context's
/// expression as damaged and fails.
class operand_reader {
public:
  operand_reader(dwarf_expr_context &context, std::span<const uint8_t> bytes)
      : context_(context), bytes_(bytes), order_(byte_order_of(context.arch)) {}

  bool at_end() const { return position_ >= bytes_.size(); }
  size_t position() const { return position_; }
  std::span<const uint8_t> rest() const { return bytes_.subspan(position_); }
  // Needs at_end() to be false, because it indexes the bytes unchecked; the callers test that
  // first.
  uint8_t peek() const { return bytes_[position_]; }

  uint8_t u8() { return uint8_t(fixed(1, false)); }
  // A signed field is sign-extended to 64 bits before it is returned as unsigned: the single byte
  // 0xff gives 0xffffffffffffffff when signed and 0xff when not.
  uint64_t fixed(size_t width, bool is_signed) {
    const auto field = take(width, "DWARF expression error: ran off end of buffer reading operand");
    return is_signed ? uint64_t(extract_signed_integer(field.data(), width, order_))
                     : extract_unsigned_integer(field.data(), width, order_);
  }
  uint64_t uleb() { return leb(safe_read_uleb128(bytes_, position_)); }
  int64_t sleb() { return leb(safe_read_sleb128(bytes_, position_)); }
  std::span<const uint8_t> take(uint64_t count, const char *message) {
    // The position never passes the size, so the subtraction cannot wrap, whereas adding a huge
    // count to the position could. With 10 bytes and position 4, a count of 6 fits and 7 fails.
    if (count > bytes_.size() - position_) damaged(message);
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }
  /// Moves by a branch's offset, which must land inside the expression (its end included).
  void branch(int64_t offset) {
    // The operand has already been read, so the offset counts from the byte after it. For a
    // DW_OP_skip at position 5 the reader stands at 8, and an offset of -3 leads back to the same
    // DW_OP_skip; the step limit ends such a loop.
    const int64_t target = int64_t(position_) + offset;
    if (target < 0 || uint64_t(target) > bytes_.size())
      damaged("DWARF expression error: branch target outside the expression");
    position_ = size_t(target);
  }

private:
  template <class T> T leb(leb128_result<T> number) {
    position_ = number.next;
    return number.value;
  }
  [[noreturn]] void damaged(const char *message) {
    // Set before the throw, so that whoever catches the error can still see it in the context.
    context_.truncated = true;
    error("%s", message);
  }

  dwarf_expr_context &context_;
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  orx_endian order_;
};

// Looks through typedefs first. Types with other codes, such as pointers and floats, do not count
// as integral.
bool is_integral(struct type *t) {
  t = check_typedef(t);
  return t->code() == TYPE_CODE_INT || t->code() == TYPE_CODE_CHAR || t->code() == TYPE_CODE_BOOL;
}
void require_integral(struct type *t) {
  if (!is_integral(t)) error("integral type expected in DWARF expression");
}

/// Same code, signedness and length.
bool base_types_equal(struct type *a, struct type *b) {
  // Compared by shape and not by pointer, so two separate base types of the same form may meet in
  // one operation. Their names play no part.
  a = check_typedef(a);
  b = check_typedef(b);
  return a->code() == b->code() && a->is_unsigned() == b->is_unsigned() && a->length == b->length;
}

// Gives the builtin type of the same width, so a conversion to it keeps the bit pattern and
// changes only how the number is read. Widths other than 1, 2, 4 and 8 bytes are errors.
struct type *unsigned_type_of(veskarch *arch, struct type *t) {
  const builtin_type &b = get_builtin_type(arch);
  switch (check_typedef(t)->length) {
  case 1: return b.builtin_uint8;
  case 2: return b.builtin_uint16;
  case 4: return b.builtin_uint32;
  case 8: return b.builtin_uint64;
  default: error("no unsigned variant found for type, while evaluating DWARF expression");
  }
}
struct type *signed_type_of(veskarch *arch, struct type *t) {
  const builtin_type &b = get_builtin_type(arch);
  switch (check_typedef(t)->length) {
  case 1: return b.builtin_int8;
  case 2: return b.builtin_int16;
  case 4: return b.builtin_int32;
  case 8: return b.builtin_int64;
  default: error("no signed variant found for type, while evaluating DWARF expression");
  }
}

/// A scalar converted to another scalar type, as a cast does: integers by their number, floats by theirs.
value_ref_ptr convert(struct type *to, value &v) {
  // The target type decides the route: only a float target goes through double, and anything else
  // goes through a 64-bit integer.
  if (check_typedef(to)->code() == TYPE_CODE_FLT) return value_from_double(to, value_as_double(v));
  return value_from_longest(to, value_as_long(v));
}

// Both operands are already off the stack and have passed base_types_equal; `first` is the one
// that lay deeper, so DW_OP_minus computes the deeper entry minus the top one. The result is
// returned and the caller pushes it.
value_ref_ptr binary(dwarf_expr_context &context, uint8_t op, value &first, value &second) {
  veskarch *arch = context.arch;
  struct type *generic = context.address_type();
  auto integral_both = [&] {
    require_integral(first.type);
    require_integral(second.type);
  };
  // Comparisons give 1 or 0 in the generic type, whatever type the operands had.
  auto truth = [&](bool b) { return value_from_ulongest(generic, b ? 1 : 0); };
  switch (op) {
  case DW_OP_and: integral_both(); return value_binop(first, second, BINOP_BITWISE_AND);
  case DW_OP_or: integral_both(); return value_binop(first, second, BINOP_BITWISE_IOR);
  case DW_OP_xor: integral_both(); return value_binop(first, second, BINOP_BITWISE_XOR);
  case DW_OP_shl: integral_both(); return value_binop(first, second, BINOP_LSH);
  case DW_OP_plus: return value_binop(first, second, BINOP_ADD);
  case DW_OP_minus: return value_binop(first, second, BINOP_SUB);
  case DW_OP_mul: return value_binop(first, second, BINOP_MUL);
  case DW_OP_div: return value_binop(first, second, BINOP_DIV);
  case DW_OP_mod: {
    // Untyped DWARF takes the remainder in unsigned arithmetic.
    if (first.type != generic) return value_binop(first, second, BINOP_MOD);
    // The generic type is signed, so its operands are converted for the operation and the result
    // is converted back. With 4-byte addresses, 0xffffffff mod 16 is 15 this way, while signed
    // arithmetic would see -1 and give -1.
    struct type *u = unsigned_type_of(arch, generic);
    value_ref_ptr a = convert(u, first), b = convert(u, second);
    value_ref_ptr r = value_binop(*a, *b, BINOP_MOD);
    return convert(generic, *r);
  }
  case DW_OP_shr:
  case DW_OP_shra: {
    integral_both();
    const bool logical = op == DW_OP_shr;
    value_ref_ptr a(&first);
    // The right shift follows the signedness of its left operand, so that operand is converted
    // when it does not suit the operation. For a 4-byte generic 0x80000000 shifted by 4, DW_OP_shr
    // goes through uint32 and gives 0x08000000, while DW_OP_shra keeps the sign and gives
    // 0xf8000000.
    if (check_typedef(first.type)->is_unsigned() != logical)
      a = convert(logical ? unsigned_type_of(arch, first.type) : signed_type_of(arch, first.type), first);
    value_ref_ptr r = value_binop(*a, second, BINOP_RSH);
    // Undoes the change of signedness, so that the next operation finds matching types on the
    // stack.
    return r->type == second.type ? r : convert(second.type, *r);
  }
  case DW_OP_eq: return truth(value_equal(first, second));
  case DW_OP_ne: return truth(!value_equal(first, second));
  case DW_OP_lt: return truth(value_less(first, second));
  case DW_OP_gt: return truth(value_less(second, first));
  // The ordered comparisons are all built from value_less: a <= b is computed as not (b < a).
  case DW_OP_le: return truth(!value_less(second, first));
  case DW_OP_ge: return truth(!value_less(first, second));
  default: internal_error(__FILE__, __LINE__, "Can't be reached.");
  }
}

// Must list the same operations as the switch in binary: one listed here but not handled there
// ends in its internal error, and one missing here is reported as an unhandled opcode.
bool is_binary(uint8_t op) {
  switch (op) {
  case DW_OP_and:
  case DW_OP_div:
  case DW_OP_minus:
  case DW_OP_mod:
  case DW_OP_mul:
  case DW_OP_or:
  case DW_OP_plus:
  case DW_OP_shl:
  case DW_OP_shr:
  case DW_OP_shra:
  case DW_OP_xor:
  case DW_OP_le:
  case DW_OP_ge:
  case DW_OP_eq:
  case DW_OP_lt:
  case DW_OP_gt:
  case DW_OP_ne: return true;
  default: return false;
  }
}

} // namespace

struct type *dwarf_expr_context::address_type() const {
  // Checked before the cache is touched, so no entry is made for an unsupported size.
  if (addr_size != 2 && addr_size != 4 && addr_size != 8)
    error("Unsupported address size in DWARF expressions: %d bits", 8 * addr_size);
  // The reference points into the map, so a null entry just created by the lookup is filled in
  // place by the next line.
  struct type *&t = state().generic_types[{arch, addr_size}];
  if (t == nullptr) t = arch_integer_type(arch, 8 * addr_size, false, "<signed DWARF address type>");
  return t;
}

void dwarf_expr_context::invalid_in_context(const char *operation) {
  error("%s is invalid in this context", operation);
}

// These bodies serve contexts that do not supply the operation themselves: an expression that
// needs such a service ends in an error naming the operation.
CORE_ADDR dwarf_expr_context::read_addr_from_reg(int) { invalid_in_context("DW_OP_breg*"); }
value_ref_ptr dwarf_expr_context::get_reg_value(struct type *, int) { invalid_in_context("DW_OP_GNU_regval_type"); }
void dwarf_expr_context::read_mem(uint8_t *, CORE_ADDR, size_t) { invalid_in_context("DW_OP_deref"); }
std::vector<uint8_t> dwarf_expr_context::get_frame_base() { invalid_in_context("DW_OP_fbreg"); }
CORE_ADDR dwarf_expr_context::get_frame_cfa() { invalid_in_context("DW_OP_call_frame_cfa"); }
CORE_ADDR dwarf_expr_context::get_frame_pc() { invalid_in_context("DW_OP_GNU_implicit_pointer"); }
CORE_ADDR dwarf_expr_context::get_tls_address(CORE_ADDR) { invalid_in_context("DW_OP_GNU_push_tls_address"); }
void dwarf_expr_context::dwarf_call(uint64_t) { invalid_in_context("DW_OP_call*"); }
struct type *dwarf_expr_context::get_base_type(uint64_t) {
  error("Support for typed DWARF is not supported in this context");
}
void dwarf_expr_context::push_dwarf_reg_entry_value(call_site_parameter_kind, call_site_parameter_u, int) {
  internal_error(__FILE__, __LINE__, "Support for DW_OP_GNU_entry_value is unimplemented");
}
CORE_ADDR dwarf_expr_context::get_addr_index(unsigned) { invalid_in_context("DW_OP_GNU_addr_index"); }

// The constant, when given, is the number as written in the expression. It is kept beside the
// value because the value's type may be too narrow for it; fetch_widened uses it later.
void dwarf_expr_context::push(value_ref_ptr v, bool in_stack_memory, std::optional<dwarf_written_constant> constant) {
  stack.push_back({std::move(v), in_stack_memory, constant});
}

void dwarf_expr_context::push_address(CORE_ADDR address, bool in_stack_memory) {
  push(value_from_ulongest(address_type(), address), in_stack_memory);
}

void dwarf_expr_context::pop() {
  if (stack.empty()) error("dwarf expression stack underflow");
  stack.pop_back();
}

// Positions count down from the top: with three entries, 0 is stack[2] and 2 is stack[0]. This is
// the range check behind the fetch methods, so an operation on an empty stack fails here.
const dwarf_stack_value &dwarf_expr_context::entry(int n) const {
  if (n < 0 || n >= stack_len())
    error("Asked for position %d of stack, stack only has %d elements on it.", n, stack_len());
  return stack[stack.size() - 1 - size_t(n)];
}

// The reference does not keep the value alive. A caller that pops the entry and goes on using the
// value must take a value_ref_ptr first.
value &dwarf_expr_context::fetch(int n) { return *entry(n).value; }

bool dwarf_expr_context::fetch_in_stack_memory(int n) { return entry(n).in_stack_memory; }

// Gives the entry as an integer of `length` bytes, or null when the entry is already that wide, is
// not integral, or the length is not 2, 4 or 8. Null means that the caller should use the value as
// it is.
value_ref_ptr dwarf_expr_context::fetch_widened(int n, size_t length) {
  const dwarf_stack_value &e = entry(n);
  struct type *t = check_typedef(e.value->type);
  if (t->length >= length || length > sizeof(uint64_t) || !is_integral(t)) return {};
  // A constant of a 64-bit object is written in full, and the generic type of a 32-bit target cut it short.
  uint64_t number = e.constant ? e.constant->bits : uint64_t(unpack_long(t, value_contents(*e.value).data()));
  // The signedness comes from the operation that wrote the constant, since the generic type is
  // signed for all of them. Widened to 8 bytes, DW_OP_const1s 0xff becomes an int64 of -1, and
  // DW_OP_const1u 0xff a uint64 of 255.
  const bool is_signed = e.constant ? e.constant->is_signed : !t->is_unsigned();
  const builtin_type &b = get_builtin_type(arch);
  struct type *wide = nullptr;
  switch (length) {
  case 2: wide = is_signed ? b.builtin_int16 : b.builtin_uint16; break;
  case 4: wide = is_signed ? b.builtin_int32 : b.builtin_uint32; break;
  case 8: wide = is_signed ? b.builtin_int64 : b.builtin_uint64; break;
  default: return {};
  }
  std::vector<uint8_t> bytes(length);
  if (is_signed)
    store_signed_integer(bytes.data(), length, byte_order_of(arch), int64_t(number));
  else
    store_unsigned_integer(bytes.data(), length, byte_order_of(arch), number);
  return value_from_contents(wide, bytes.data());
}

CORE_ADDR dwarf_expr_context::fetch_address(int n) {
  value &v = fetch(n);
  require_integral(v.type);
  const auto bytes = value_contents(v);
  // Reads the bytes as unsigned although the generic type is signed: a 4-byte 0x80001000 stays
  // 0x80001000, where value_as_long would sign-extend it.
  return extract_unsigned_integer(bytes.data(), check_typedef(v.type)->length, byte_order_of(arch));
}

void dwarf_expr_context::eval(std::span<const uint8_t> expression) {
  const int old_recursion_depth = recursion_depth;
  // Only the outermost evaluation resets the count, so frame bases and other nested evaluations
  // draw on the same budget of steps. A chain of nested expressions therefore cannot outrun the
  // limit by starting anew.
  if (recursion_depth == 0) steps = 0;
  execute_stack_op(expression);
  vesk_assert(recursion_depth == old_recursion_depth);
}

// Records a piece from the current location and the top of the stack, but leaves the stack alone;
// the DW_OP_piece case does the popping and resets the location.
void dwarf_expr_context::add_piece(uint64_t size_in_bits, uint64_t bit_offset) {
  dwarf_expr_piece &p = pieces.emplace_back();
  p.location = location;
  p.size = size_in_bits;
  p.offset = bit_offset;
  // Tested before the empty stack, because DW_OP_implicit_value pushes nothing and its piece would
  // otherwise be taken for an optimized-out one.
  if (p.location == DWARF_VALUE_LITERAL) {
    p.literal = data;
  } else if (stack.empty()) {
    p.location = DWARF_VALUE_OPTIMIZED_OUT;
    // The context's own location changes too, which tells the DW_OP_piece case that there is no
    // entry to pop. A DW_OP_piece with nothing before it thus describes bytes that have no
    // location.
    location = DWARF_VALUE_OPTIMIZED_OUT;
  } else if (p.location == DWARF_VALUE_MEMORY) {
    p.mem.addr = fetch_address(0);
    p.mem.in_stack_memory = fetch_in_stack_memory(0);
  } else if (p.location == DWARF_VALUE_IMPLICIT_POINTER) {
    // DW_OP_GNU_implicit_pointer left the entry's offset in `len` and pushed the byte offset, so
    // the two halves of the pointer come from different places.
    p.ptr.die = len;
    p.ptr.offset = value_as_long(fetch(0));
  } else if (p.location == DWARF_VALUE_REGISTER) {
    // For a register location the stack holds the register's number, not its contents.
    p.regno = int(value_as_long(fetch(0)));
  } else if (value_ref_ptr wide = p.size % 8 == 0 ? fetch_widened(0, size_t(p.size / 8)) : value_ref_ptr()) {
    p.value = std::move(wide);
  } else {
    p.value = value_ref_ptr(&fetch(0));
  }
}

// A size of 0 means that the operation states no size, and the check against the type is skipped.
struct type *dwarf_expr_context::base_type(uint64_t die_offset, size_t size) {
  if (!has_base_types()) return stand_in_base_type(size);
  struct type *t = get_base_type(die_offset);
  if (t == nullptr) error("Could not find type for DW_OP_GNU_const_type");
  if (size != 0 && check_typedef(t)->length != size)
    error("DW_OP_GNU_const_type has different sizes for type and data");
  return t;
}

struct type *dwarf_expr_context::stand_in_base_type(size_t size) const {
  // Only the operations count here, not the values; a typed constant's bytes must still fill the type it makes.
  const builtin_type &builtin = get_builtin_type(arch);
  switch (size) {
  // Reached for operations that name a type without giving its size, such as DW_OP_GNU_convert.
  case 0: return builtin.builtin_int;
  case 1: return builtin.builtin_int8;
  case 2: return builtin.builtin_int16;
  case 4: return builtin.builtin_int32;
  case 8: return builtin.builtin_int64;
  case 16: return builtin.builtin_int128;
  default: return arch_integer_type(arch, int(size * 8), false, nullptr);
  }
}

void dwarf_expr_context::execute_stack_op(std::span<const uint8_t> expression) {
  // A nested evaluation, through DW_OP_fbreg or DW_OP_call*, starts afresh.
  location = DWARF_VALUE_MEMORY;
  // After a nested evaluation, `location` describes the nested result, which DW_OP_fbreg reads and
  // then resets.
  initialized = true;
  if (recursion_depth > max_recursion_depth) error("DWARF-2 expression error: Loop detected (%d).", recursion_depth);
  ++recursion_depth;

  struct type *generic = address_type();
  operand_reader in(*this, expression);
  while (!in.at_end()) {
    const uint8_t op = in.u8();
    // Lets the user stop a long evaluation between two operations.
    quit_if_interrupted();
    if (++steps > max_steps) error("DWARF-2 expression error: Loop detected (%d operations).", max_steps);

    // Most cases only set `result` and the two notes beside it, and the push at the end of the
    // loop does the rest. Where `result` stays empty, nothing is pushed there.
    value_ref_ptr result;
    bool in_stack_memory = false;
    std::optional<dwarf_written_constant> constant;
    auto push_number = [&](uint64_t number) { result = value_from_ulongest(generic, number); };
    // Keeps the full 64-bit number beside the generic value, which may hold only its low bytes.
    auto push_constant = [&](uint64_t number, bool is_signed) {
      push_number(number);
      constant = dwarf_written_constant{number, is_signed};
    };

    if (op >= DW_OP_lit0 && op <= DW_OP_lit31) {
      push_constant(op - DW_OP_lit0, false);
    } else if (op >= DW_OP_reg0 && op <= DW_OP_reg31) {
      // A register location cannot feed further arithmetic, because the number pushed next names
      // the register. Only the end of the expression or one of these three operations may follow.
      if (!in.at_end() && in.peek() != DW_OP_piece && in.peek() != DW_OP_bit_piece && in.peek() != DW_OP_GNU_uninit)
        error("DWARF-2 expression error: DW_OP_reg operations must be used either alone or in conjunction with "
              "DW_OP_piece or DW_OP_bit_piece.");
      push_number(op - DW_OP_reg0);
      location = DWARF_VALUE_REGISTER;
    } else if (op >= DW_OP_breg0 && op <= DW_OP_breg31) {
      const int64_t offset = in.sleb();
      // The addition is done in unsigned arithmetic, so a negative offset wraps to the right
      // address: 0x1000 with -16 gives 0xff0.
      push_number(read_addr_from_reg(op - DW_OP_breg0) + uint64_t(offset));
    } else if (is_binary(op)) {
      // The reference is taken before the pop, which may otherwise release the value. The same
      // order is kept wherever an operation consumes its operand.
      value_ref_ptr second(&fetch(0));
      pop();
      value_ref_ptr first(&fetch(0));
      pop();
      if (!base_types_equal(first->type, second->type)) error("Incompatible types on DWARF stack");
      result = binary(*this, op, *first, *second);
    } else {
      switch (op) {
      case DW_OP_addr: {
        uint64_t address = in.fixed(size_t(addr_size), false);
        // Before DW_OP_GNU_push_tls_address the number is an offset in the thread's storage, not an address.
        if (in.at_end() || in.peek() != DW_OP_GNU_push_tls_address) address += offset;
        push_number(address);
        break;
      }
      case DW_OP_GNU_addr_index: push_number(get_addr_index(unsigned(in.uleb())) + offset); break;
      // Takes the same indexed number as DW_OP_GNU_addr_index but leaves out the context's offset,
      // since it stands for a constant and not an address.
      case DW_OP_GNU_const_index: push_number(get_addr_index(unsigned(in.uleb()))); break;
      case DW_OP_const1u: push_constant(in.fixed(1, false), false); break;
      case DW_OP_const1s: push_constant(in.fixed(1, true), true); break;
      case DW_OP_const2u: push_constant(in.fixed(2, false), false); break;
      case DW_OP_const2s: push_constant(in.fixed(2, true), true); break;
      case DW_OP_const4u: push_constant(in.fixed(4, false), false); break;
      case DW_OP_const4s: push_constant(in.fixed(4, true), true); break;
      case DW_OP_const8u: push_constant(in.fixed(8, false), false); break;
      case DW_OP_const8s: push_constant(in.fixed(8, true), true); break;
      case DW_OP_constu: push_constant(in.uleb(), false); break;
      case DW_OP_consts: push_constant(uint64_t(in.sleb()), true); break;
      case DW_OP_regx: {
        const uint64_t reg = in.uleb();
        dwarf_expr_require_composition(in.rest(), "DW_OP_regx");
        push_number(reg);
        location = DWARF_VALUE_REGISTER;
        break;
      }
      case DW_OP_bregx: {
        const uint64_t reg = in.uleb();
        const int64_t offset = in.sleb();
        push_number(read_addr_from_reg(int(reg)) + uint64_t(offset));
        break;
      }
      case DW_OP_fbreg: {
        const int64_t offset = in.sleb();
        // The frame base is evaluated on this same stack, so the depth is noted to remove what it
        // leaves behind.
        const size_t before = stack.size();
        const std::vector<uint8_t> frame_base = get_frame_base();
        eval(frame_base);
        CORE_ADDR base;
        // A frame base may be an address or a register: for the latter the top entry is the
        // register's number, and its contents are read to get the base.
        if (location == DWARF_VALUE_MEMORY)
          base = fetch_address(0);
        else if (location == DWARF_VALUE_REGISTER)
          base = read_addr_from_reg(int(value_as_long(fetch(0))));
        else
          error("Not implemented: computing frame base using explicit value operator");
        // Drops the frame base's leftovers without growing the stack if the nested expression took
        // more than it pushed. With one entry before and two after, the base is read from the
        // second, and one entry remains under the new result.
        stack.resize(std::min(stack.size(), before));
        // The nested evaluation may have left a register location, which would make the address
        // pushed next look like a register number.
        location = DWARF_VALUE_MEMORY;
        push_number(base + uint64_t(offset));
        in_stack_memory = true;
        break;
      }
      case DW_OP_GNU_regval_type: {
        const uint64_t reg = in.uleb();
        struct type *t = base_type(in.uleb(), 0);
        result = get_reg_value(t, int(reg));
        break;
      }
      case DW_OP_dup:
      case DW_OP_over:
      case DW_OP_pick: {
        const int n = op == DW_OP_dup ? 0 : op == DW_OP_over ? 1 : in.u8();
        result = value_ref_ptr(&fetch(n));
        in_stack_memory = fetch_in_stack_memory(n);
        // The written constant goes along with the copy, so a duplicated constant can still be
        // widened in full.
        constant = entry(n).constant;
        break;
      }
      case DW_OP_drop: pop(); break;
      case DW_OP_swap:
        if (stack.size() < 2) error("Not enough elements for DW_OP_swap.  Need 2, have %d.", stack_len());
        std::swap(stack[stack.size() - 1], stack[stack.size() - 2]);
        break;
      case DW_OP_rot:
        if (stack.size() < 3) error("Not enough elements for DW_OP_rot.  Need 3, have %d.", stack_len());
        // Moves the top entry under the two below it: a, b, c with c on top becomes c, a, b with b
        // on top.
        std::rotate(stack.end() - 3, stack.end() - 1, stack.end());
        break;
      case DW_OP_deref:
      case DW_OP_deref_size:
      case DW_OP_GNU_deref_type: {
        // The operands are read in the order they stand in the expression, the size byte before
        // the type, so these two lines must not change places.
        const size_t size = op == DW_OP_deref ? size_t(addr_size) : in.u8();
        struct type *t = op == DW_OP_GNU_deref_type ? base_type(in.uleb(), 0) : generic;
        const CORE_ADDR address = fetch_address(0);
        pop();
        const size_t length = check_typedef(t)->length;
        // Large enough both for the bytes read and for the type built from them, whichever is
        // longer.
        std::vector<uint8_t> buffer(std::max(size, length));
        read_mem(buffer.data(), address, size);
        if (length != size) {
          // A narrower read is zero-extended into the type.
          const uint64_t number =
              extract_unsigned_integer(buffer.data(), std::min<size_t>(size, 8), byte_order_of(arch));
          std::fill(buffer.begin(), buffer.end(), 0);
          store_unsigned_integer(buffer.data(), length, byte_order_of(arch), number);
        }
        result = value_from_contents_and_address(t, buffer.data(), address);
        break;
      }
      case DW_OP_abs: {
        value_ref_ptr v(&fetch(0));
        pop();
        value_ref_ptr zero = allocate_value(v->type);
        result = value_less(*v, *zero) ? value_neg(*v) : v;
        break;
      }
      case DW_OP_neg: {
        value_ref_ptr v(&fetch(0));
        pop();
        result = value_neg(*v);
        break;
      }
      case DW_OP_not: {
        value_ref_ptr v(&fetch(0));
        pop();
        require_integral(v->type);
        result = value_complement(*v);
        break;
      }
      case DW_OP_plus_uconst: {
        value_ref_ptr v(&fetch(0));
        pop();
        require_integral(v->type);
        // The sum is always pushed in the generic type, even when the operand had another integral
        // type.
        push_number(uint64_t(value_as_long(*v)) + in.uleb());
        break;
      }
      case DW_OP_skip: in.branch(int16_t(in.fixed(2, true))); break;
      case DW_OP_bra: {
        // Read before the condition is tested, so that the reader stands after the operand when
        // the branch is not taken.
        const int64_t offset = int16_t(in.fixed(2, true));
        value &v = fetch(0);
        require_integral(v.type);
        if (value_as_long(v) != 0) in.branch(offset);
        // Only now may the entry go, as `v` refers to the value it holds.
        pop();
        break;
      }
      case DW_OP_nop: break;
      case DW_OP_piece:
      case DW_OP_bit_piece: {
        const uint64_t size = in.uleb();
        // DW_OP_piece counts bytes and DW_OP_bit_piece counts bits, followed by a bit offset.
        // Pieces are stored in bits, so DW_OP_piece 4 and DW_OP_bit_piece 32 0 make the same
        // piece.
        const uint64_t bits = op == DW_OP_piece ? 8 * size : size;
        const uint64_t bit_offset = op == DW_OP_piece ? 0 : in.uleb();
        add_piece(bits, bit_offset);
        // Literal and optimized-out pieces used no stack entry; popping for them would take an
        // unrelated one or underflow.
        if (location != DWARF_VALUE_LITERAL && location != DWARF_VALUE_OPTIMIZED_OUT) pop();
        // The next piece starts without a location of its own, so a register before this piece
        // does not carry over to it.
        location = DWARF_VALUE_MEMORY;
        break;
      }
      case DW_OP_implicit_value: {
        const uint64_t length = in.uleb();
        data = in.take(length, "DW_OP_implicit_value: too few bytes available.");
        location = DWARF_VALUE_LITERAL;
        dwarf_expr_require_composition(in.rest(), "DW_OP_implicit_value");
        break;
      }
      case DW_OP_stack_value:
        // Pushes nothing: the entry already on top changes from an address into the value itself.
        location = DWARF_VALUE_STACK;
        dwarf_expr_require_composition(in.rest(), "DW_OP_stack_value");
        break;
      // A context without a reference size, marked by -1, cannot read the operand's width and
      // refuses the operation.
      case DW_OP_GNU_implicit_pointer: {
        if (ref_addr_size == -1)
          error("DWARF-2 expression error: DW_OP_GNU_implicit_pointer is not allowed in frame context");
        len = in.fixed(size_t(ref_addr_size), false);
        push_number(uint64_t(in.sleb()));
        location = DWARF_VALUE_IMPLICIT_POINTER;
        dwarf_expr_require_composition(in.rest(), "DW_OP_GNU_implicit_pointer");
        break;
      }
      case DW_OP_GNU_uninit:
        if (!in.at_end()) error("DWARF-2 expression error: DW_OP_GNU_uninit must always be the very last op.");
        initialized = false;
        break;
      case DW_OP_call_frame_cfa:
        push_number(get_frame_cfa());
        in_stack_memory = true;
        break;
      case DW_OP_GNU_push_tls_address: {
        const int64_t tls_offset = value_as_long(fetch(0));
        pop();
        push_number(get_tls_address(CORE_ADDR(tls_offset)));
        break;
      }
      case DW_OP_call2:
      // Leaves `result` empty, so whatever the called expression yields must be left on the stack
      // by the hook itself. The entry-value and parameter cases work the same way.
      case DW_OP_call4: dwarf_call(in.fixed(op == DW_OP_call2 ? 2 : 4, false)); break;
      case DW_OP_GNU_entry_value: {
        const uint64_t length = in.uleb();
        const auto block = in.take(length, "DW_OP_GNU_entry_value: too few bytes available.");
        call_site_parameter_u kind_u{};
        // The block is recognised, not run. A plain register asks for the register's value at
        // entry, passed on with a size of -1; a register with a dereference asks for the memory it
        // pointed to, with the size to read.
        if (const int reg = dwarf_block_to_dwarf_reg(block); reg != -1) {
          kind_u.dwarf_reg = reg;
          push_dwarf_reg_entry_value(CALL_SITE_PARAMETER_DWARF_REG, kind_u, -1);
        } else if (const auto deref = dwarf_block_to_dwarf_reg_deref(block)) {
          kind_u.dwarf_reg = deref->dwarf_reg;
          push_dwarf_reg_entry_value(CALL_SITE_PARAMETER_DWARF_REG, kind_u,
                                     deref->deref_size == -1 ? addr_size : deref->deref_size);
        } else {
          error("DWARF-2 expression error: DW_OP_GNU_entry_value is supported only for single DW_OP_reg* or for "
                "DW_OP_breg*(0)+DW_OP_deref*");
        }
        break;
      }
      case DW_OP_GNU_parameter_ref: {
        call_site_parameter_u kind_u{};
        kind_u.param_offset = in.fixed(4, false);
        push_dwarf_reg_entry_value(CALL_SITE_PARAMETER_PARAM_OFFSET, kind_u, -1);
        break;
      }
      case DW_OP_GNU_const_type: {
        const uint64_t die = in.uleb();
        const size_t n = in.u8();
        const auto bytes = in.take(n, "DWARF expression error: ran off end of buffer reading operand");
        struct type *t = base_type(die, n);
        // A size of 0 takes the type's, but the value is made of the data alone: it must hold the whole type.
        if (check_typedef(t)->length != n) error("DW_OP_GNU_const_type has different sizes for type and data");
        result = value_from_contents(t, bytes.data());
        break;
      }
      case DW_OP_GNU_convert:
      case DW_OP_GNU_reinterpret: {
        const uint64_t die = in.uleb();
        // An entry offset of 0 stands for the generic type, so the typed result returns to untyped
        // arithmetic.
        struct type *t = die == 0 ? generic : base_type(die, 0);
        value_ref_ptr v(&fetch(0));
        pop();
        if (op == DW_OP_GNU_convert) {
          // DW_OP_GNU_convert keeps the number and may change the bytes; DW_OP_GNU_reinterpret
          // keeps the bytes and may change the number, which is why it needs equal lengths.
          result = convert(t, *v);
        } else if (v->type == t) {
          result = v;
        } else {
          if (check_typedef(t)->length != check_typedef(v->type)->length) error("DW_OP_GNU_reinterpret has wrong size");
          result = value_from_contents(t, value_contents(*v).data());
        }
        break;
      }
      default: error("Unhandled dwarf expression opcode 0x%x", unsigned(op));
      }
    }
    if (result) push(std::move(result), in_stack_memory, constant);
  }

  // A lone implicit pointer is a composite of one piece.
  if (location == DWARF_VALUE_IMPLICIT_POINTER) add_piece(8 * uint64_t(addr_size), 0);
  --recursion_depth;
  vesk_assert(recursion_depth >= 0);
}

// Each byte gives seven bits, lowest first, and a clear top bit ends the number: 0x90 0x03 is 0x10
// + (3 << 7) = 400. Returns the value and the position after its last byte.
leb128_result<uint64_t> safe_read_uleb128(std::span<const uint8_t> bytes, size_t position) {
  uint64_t result = 0;
  for (unsigned shift = 0;; shift += 7) {
    if (position >= bytes.size()) error("DWARF expression error: ran off end of buffer reading uleb128 value");
    const uint8_t byte = bytes[position++];
    // Bits beyond the 64th are dropped, but the bytes are still consumed, so padded numbers leave
    // the position right. The test also avoids a shift by 64 or more, which is undefined.
    if (shift < 64) result |= uint64_t(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return {result, position};
  }
}

leb128_result<int64_t> safe_read_sleb128(std::span<const uint8_t> bytes, size_t position) {
  uint64_t result = 0;
  for (unsigned shift = 0;; shift += 7) {
    if (position >= bytes.size()) error("DWARF expression error: ran off end of buffer reading sleb128 value");
    const uint8_t byte = bytes[position++];
    if (shift < 64) result |= uint64_t(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) {
      // Bit 0x40 of the last byte is the sign and is copied into the bits above those read: 0x70
      // becomes -16, and 0x80 0x7e becomes 16128 - 16384 = -256. Once 64 bits are filled there is
      // nothing left to extend.
      if (shift + 7 < 64 && (byte & 0x40) != 0) result |= ~uint64_t(0) << (shift + 7);
      return {int64_t(result), position};
    }
  }
}

size_t safe_skip_leb128(std::span<const uint8_t> bytes, size_t position) {
  for (;;) {
    if (position >= bytes.size()) error("DWARF expression error: ran off end of buffer reading leb128 value");
    if ((bytes[position++] & 0x80) == 0) return position;
  }
}

// Called after the operation's own operands are read, so `rest` begins with the next operation.
void dwarf_expr_require_composition(std::span<const uint8_t> rest, const char *operation) {
  if (rest.empty() || rest[0] == DW_OP_piece || rest[0] == DW_OP_bit_piece) return;
  error("DWARF-2 expression error: `%s' operations must be used either alone or in conjunction with DW_OP_piece or "
        "DW_OP_bit_piece.",
        operation);
}

namespace {

/// A number that a recogniser reads; nothing when it runs off the block.
template <class Read> auto try_read(Read read) -> std::optional<decltype(read())> {
  // A recogniser must answer "no match" for a malformed block, so the error thrown by the number
  // readers ends here instead of reaching the caller.
  try {
    return read();
  } catch (vesk_exception &) {
    return std::nullopt;
  }
}

/// The register of DW_OP_breg* or DW_OP_bregx at the block's start, and where its offset begins.
std::optional<std::pair<int, size_t>> breg_at_start(std::span<const uint8_t> block) {
  if (block.empty()) return std::nullopt;
  if (block[0] >= DW_OP_breg0 && block[0] <= DW_OP_breg31) return std::pair{block[0] - DW_OP_breg0, size_t(1)};
  if (block[0] != DW_OP_bregx) return std::nullopt;
  const auto reg = try_read([&] { return safe_read_uleb128(block, 1); });
  // Larger numbers would not fit the int returned and could turn into a negative register.
  if (!reg || reg->value > uint64_t(INT32_MAX)) return std::nullopt;
  return std::pair{int(reg->value), reg->next};
}

/// DW_OP_reg0..31 or DW_OP_regx at `at`: the register and where the operation ends.
std::optional<std::pair<int, size_t>> reg_at(std::span<const uint8_t> block, size_t at) {
  if (at >= block.size()) return std::nullopt;
  if (block[at] >= DW_OP_reg0 && block[at] <= DW_OP_reg31) return std::pair{block[at] - DW_OP_reg0, at + 1};
  if (block[at] != DW_OP_regx) return std::nullopt;
  const auto reg = try_read([&] { return safe_read_uleb128(block, at + 1); });
  if (!reg || reg->value > uint64_t(INT32_MAX)) return std::nullopt;
  return std::pair{int(reg->value), reg->next};
}

/// A constant pushed at `at` and made the value by DW_OP_stack_value: the constant and where the stack value ends.
std::optional<std::pair<int64_t, size_t>> stack_constant_at(std::span<const uint8_t> block, size_t at) {
  if (at >= block.size()) return std::nullopt;
  const uint8_t op = block[at];
  // Only the end of the constant is found here. The slice with its DW_OP_stack_value then goes to
  // dwarf_block_to_constant, which decodes it.
  size_t end = 0;
  if (op >= DW_OP_lit0 && op <= DW_OP_lit31) {
    end = at + 1;
  } else if (op == DW_OP_const1u || op == DW_OP_const1s) {
    end = at + 2;
  } else if (op == DW_OP_consts) {
    const auto n = try_read([&] { return safe_read_sleb128(block, at + 1); });
    if (!n) return std::nullopt;
    end = n->next;
  } else if (op == DW_OP_constu) {
    const auto n = try_read([&] { return safe_read_uleb128(block, at + 1); });
    if (!n) return std::nullopt;
    end = n->next;
  } else {
    return std::nullopt;
  }
  // Also covers a one-byte constant whose operand is cut off: `end` then lies at or past the
  // block's end.
  if (end >= block.size() || block[end] != DW_OP_stack_value) return std::nullopt;
  const std::optional<int64_t> value = dwarf_block_to_constant(block.subspan(at, end + 1 - at));
  if (!value) return std::nullopt;
  return std::pair{*value, end + 1};
}

/// A block of nothing but pieces, each a register's, or empty or a constant's (register -1) where `empty_allowed`:
/// its pieces in order, else nothing.
std::optional<std::vector<dwarf_register_piece>> register_pieces(std::span<const uint8_t> block, bool empty_allowed) {
  std::vector<dwarf_register_piece> pieces;
  for (size_t at = 0; at < block.size();) {
    dwarf_register_piece piece{-1, 0, at, 0};
    // Tried first, as a constant would fail as a register. Its piece keeps register -1 and is told
    // from an empty one by its constant.
    if (const auto constant = empty_allowed ? stack_constant_at(block, at) : std::nullopt) {
      piece.constant = constant->first;
      at = constant->second;
    } else if (!empty_allowed || block[at] != DW_OP_piece) {
      const auto reg = reg_at(block, at);
      if (!reg) return std::nullopt;
      piece.dwarf_reg = reg->first;
      at = reg->second;
    }
    if (at >= block.size() || block[at] != DW_OP_piece) return std::nullopt;
    const auto bytes = try_read([&] { return safe_read_uleb128(block, at + 1); });
    if (!bytes) return std::nullopt;
    piece.bytes = bytes->value;
    // Every round consumes at least a DW_OP_piece and its count, so the loop always moves on.
    at = piece.end = bytes->next;
    pieces.push_back(piece);
  }
  if (pieces.empty()) return std::nullopt;
  return pieces;
}

} // namespace

// The operation must fill the whole block: DW_OP_reg3 alone gives 3, while DW_OP_reg3 followed by
// a piece gives -1.
int dwarf_block_to_dwarf_reg(std::span<const uint8_t> block) {
  const auto reg = reg_at(block, 0);
  if (!reg || reg->second != block.size()) return -1;
  return reg->first;
}

std::optional<dwarf_reg_deref> dwarf_block_to_dwarf_reg_deref(std::span<const uint8_t> block) {
  const auto breg = breg_at_start(block);
  if (!breg) return std::nullopt;
  const auto offset = try_read([&] { return safe_read_sleb128(block, breg->second); });
  // Only an offset of 0 leaves the register's own value as the address. At least one byte must
  // follow, as the next lines look at it.
  if (!offset || offset->value != 0 || offset->next >= block.size()) return std::nullopt;
  const size_t at = offset->next;
  if (block[at] == DW_OP_deref && at + 1 == block.size()) return dwarf_reg_deref{breg->first, -1};
  // The size test comes before the operand is read, so block[at + 1] exists. DW_OP_breg5 0,
  // DW_OP_deref_size 4 gives register 5 and size 4.
  if (block[at] == DW_OP_deref_size && at + 2 == block.size()) return dwarf_reg_deref{breg->first, block[at + 1]};
  return std::nullopt;
}

std::optional<std::vector<dwarf_register_piece>> dwarf_block_to_register_pieces(std::span<const uint8_t> block) {
  return register_pieces(block, false);
}

std::optional<std::vector<dwarf_register_piece>>
dwarf_block_to_register_or_empty_pieces(std::span<const uint8_t> block) {
  return register_pieces(block, true);
}

// Matches a register's value plus an offset that is itself the value: DW_OP_breg5 -16,
// DW_OP_stack_value gives register 5 and -16.
std::optional<dwarf_register_sum> dwarf_block_to_register_sum(std::span<const uint8_t> block) {
  const auto breg = breg_at_start(block);
  if (!breg) return std::nullopt;
  const auto offset = try_read([&] { return safe_read_sleb128(block, breg->second); });
  if (!offset || offset->next + 1 != block.size() || block[offset->next] != DW_OP_stack_value) return std::nullopt;
  return dwarf_register_sum{breg->first, offset->value};
}

std::optional<int64_t> dwarf_block_to_constant(std::span<const uint8_t> block) {
  // Two bytes are the shortest match, a DW_OP_lit and DW_OP_stack_value, and the check ensures
  // that `value` has a first byte to read.
  if (block.size() < 2 || block.back() != DW_OP_stack_value) return std::nullopt;
  const std::span<const uint8_t> value = block.first(block.size() - 1);
  const uint8_t op = value[0];
  if (op >= DW_OP_lit0 && op <= DW_OP_lit31 && value.size() == 1) return int64_t(op - DW_OP_lit0);
  if ((op == DW_OP_const1u || op == DW_OP_const1s) && value.size() == 2)
    return op == DW_OP_const1u ? int64_t(value[1]) : int64_t(int8_t(value[1]));
  if (op == DW_OP_consts) {
    const auto n = try_read([&] { return safe_read_sleb128(value, 1); });
    if (n && n->next == value.size()) return n->value;
  }
  if (op == DW_OP_constu) {
    const auto n = try_read([&] { return safe_read_uleb128(value, 1); });
    // The operand must end exactly where DW_OP_stack_value begins, so a block with further
    // operations between them does not match.
    if (n && n->next == value.size()) return int64_t(n->value);
  }
  return std::nullopt;
}

// Gives the offset alone, without evaluating the frame base, and only when DW_OP_fbreg is the
// whole block.
std::optional<int64_t> dwarf_block_to_fb_offset(std::span<const uint8_t> block) {
  if (block.empty() || block[0] != DW_OP_fbreg) return std::nullopt;
  const auto offset = try_read([&] { return safe_read_sleb128(block, 1); });
  if (!offset || offset->next != block.size()) return std::nullopt;
  return offset->value;
}

std::optional<int64_t> dwarf_block_to_sp_offset(std::span<const uint8_t> block,
                                                const std::function<bool(int dwarf_reg)> &is_stack_pointer) {
  const auto breg = breg_at_start(block);
  // The caller decides which DWARF register number is the stack pointer, as the block itself
  // cannot tell.
  if (!breg || !is_stack_pointer(breg->first)) return std::nullopt;
  const auto offset = try_read([&] { return safe_read_sleb128(block, breg->second); });
  if (!offset || offset->next != block.size()) return std::nullopt;
  return offset->value;
}

} // namespace vesk
