// The code sequences from which the compiler of agent expressions makes each node's code: fetches and extensions,
// variable references and literals, C's conversions and arithmetic, and the members of structures and classes.

#include "vesk/breakpoints/agent_compile_internal.h"

#include "vesk/arch/veskarch.h"
#include "vesk/languages/c/c_value_print.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/stack_room.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value.h"

namespace vesk {

// Appends stack-machine bytecode to an agent_expr while an axs_value tracks what the emitted code
// leaves behind: a value, the address of an object, or just a register number. Storage functions
// such as gen_var_ref and gen_struct_ref set that description, the conversion functions bring
// operands to C's common types, and the operator functions then consume the operands and describe
// the result. Code is emitted in execution order, so a binary operator expects its left operand
// below its right one. Several functions emit nothing and merely change the description, which
// must stay in step with the stack.
const builtin_type &builtins(const agent_expr &ax) { return get_builtin_type(ax.veskarch); }

int type_bits(const type *t) { return int(8 * t->length); }

// Range types and pointers do not count as integers here, so the arithmetic functions that test
// this reject them or leave them alone.
bool is_integer(const type *t) {
  switch (t->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_BOOL: return true;
  default: return false;
  }
}
bool is_pointer(const type *t) { return t->code() == TYPE_CODE_PTR; }

namespace {

// Small code sequences.

/// Sign-extends a value of type T on top of the stack, when T is signed.
void gen_sign_extend(agent_expr &ax, type *t) {
  // The load leaves the bits above the fetched size zero, which is already right for an unsigned
  // type. A signed byte 0xff has to become -1 across the whole entry, hence the extension.
  if (!t->is_unsigned()) ax_ext(ax, type_bits(t));
}

} // namespace

/// Extends a value of type T to a full entry, by its signedness.
void gen_extend(agent_expr &ax, type *t) {
  if (t->is_unsigned())
    ax_zero_ext(ax, type_bits(t));
  else
    ax_ext(ax, type_bits(t));
}

/// Replaces the address on top by the T it points to.
void gen_fetch(agent_expr &ax, type *t) {
  // Recording comes before the load because the load replaces the address with the contents; the
  // quick trace leaves the address in place for it.
  if (ax.tracing) ax_trace_quick(ax, int(t->length));
  if (t->code() == TYPE_CODE_RANGE) t = t->target();
  switch (t->code()) {
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_BOOL:
    // The length picks the load instruction, so a scalar whose size is not 1, 2, 4 or 8 bytes has
    // no code sequence and is an internal error.
    switch (t->length) {
    case 1: ax_simple(ax, aop_ref8); break;
    case 2: ax_simple(ax, aop_ref16); break;
    case 4: ax_simple(ax, aop_ref32); break;
    case 8: ax_simple(ax, aop_ref64); break;
    default: internal_error(__FILE__, __LINE__, "%s", "gen_fetch: strange size");
    }
    gen_sign_extend(ax, t);
    break;
  default: error("gen_fetch: Unsupported type code `%s'.", t->name());
  }
}

namespace {

/// Shifts the top left by N bits; a negative N shifts right.
void gen_left_shift(agent_expr &ax, int n) {
  if (n > 0) {
    ax_const_l(ax, n);
    ax_simple(ax, aop_lsh);
  } else if (n < 0) {
    // The count is widened before it is negated, so even the most negative int has a valid
    // positive counterpart. The unsigned shift fills with zeros, which lets bitfield fragments be
    // joined by OR. A count of zero emits nothing.
    ax_const_l(ax, -int64_t(n));
    ax_simple(ax, aop_rsh_unsigned);
  }
}

/// Adds N to the address on top.
void gen_offset(agent_expr &ax, int64_t n) {
  if (n > 0) {
    ax_const_l(ax, n);
    ax_simple(ax, aop_add);
  } else if (n < 0) {
    ax_const_l(ax, -n);
    ax_simple(ax, aop_sub);
  }
}

/// The base of arguments and locals: the architecture's virtual frame pointer at the scope.
void gen_frame_base(agent_expr &ax) {
  int frame_reg = 0;
  LONGEST frame_offset = 0;
  // The architecture may answer with a register plus a displacement, so the base is the register's
  // value adjusted by that offset. It is computed for the expression's scope address, and locals
  // and arguments are then addressed relative to it.
  veskarch_virtual_frame_pointer(ax.veskarch, ax.scope, &frame_reg, &frame_offset);
  ax_reg(ax, frame_reg);
  gen_offset(ax, frame_offset);
}

// A symbol class with register operations computes the number from the symbol and architecture;
// otherwise the number is stored directly in the symbol's value.
int symbol_register(const symbol &sym, veskarch *arch) {
  const symbol_impl &impl = symbol_impl_of(sym.aclass_index);
  return impl.ops_register != nullptr ? impl.ops_register->register_number(&sym, arch) : int(sym.ginfo.value.ivalue);
}

} // namespace

// Describes where VAR lives and emits what is needed to reach it. Memory variables leave their
// address on the stack, constants leave their value, and a variable held in a register leaves
// nothing, just its number in VALUE. Callers must check optimized_out before relying on the stack,
// because that case pushes nothing either.
void gen_var_ref(veskarch *arch, agent_expr &ax, axs_value &value, const symbol &var) {
  value.type = check_typedef(var.type);
  value.optimized_out = false;

  const symbol_impl &impl = symbol_impl_of(var.aclass_index);
  // Symbols with computed locations supply their own code, so this test has to precede the switch.
  // Reaching LOC_COMPUTED below therefore means the operations are absent.
  if (impl.ops_computed != nullptr) {
    impl.ops_computed->tracepoint_var_ref(&var, arch, ax, value);
    return;
  }
  switch (var.aclass()) {
  case LOC_CONST:
    ax_const_l(ax, var.ginfo.value.ivalue);
    value.kind = axs_rvalue;
    break;
  case LOC_LABEL:
    ax_const_l(ax, int64_t(var.ginfo.value.address));
    value.kind = axs_rvalue;
    break;
  case LOC_CONST_BYTES:
    internal_error(__FILE__, __LINE__, "%s", "gen_var_ref: LOC_CONST_BYTES symbols are not supported");
  case LOC_STATIC:
    ax_const_l(ax, int64_t(var.ginfo.value.address));
    value.kind = axs_lvalue_memory;
    break;
  case LOC_ARG:
  case LOC_LOCAL:
    // The symbol's value is a signed offset from the frame base. With a base of 0x7000 and a value
    // of -16, the address left on the stack is 0x6ff0.
    gen_frame_base(ax);
    gen_offset(ax, var.ginfo.value.ivalue);
    value.kind = axs_lvalue_memory;
    break;
  case LOC_REF_ARG:
    gen_frame_base(ax);
    gen_offset(ax, var.ginfo.value.ivalue);
    // The argument holds the object's address.
    gen_fetch(ax, builtins(ax).builtin_data_ptr);
    value.kind = axs_lvalue_memory;
    break;
  case LOC_TYPEDEF: error("Cannot compute value of typedef `%s'.", symbol_print_name(var));
  case LOC_BLOCK:
    ax_const_l(ax, int64_t(var.ginfo.value.block->startaddr));
    value.kind = axs_rvalue;
    break;
  case LOC_REGISTER:
    value.kind = axs_lvalue_register;
    value.u.reg = symbol_register(var, arch);
    break;
  // Here the register holds the object's address rather than the object, so the register is pushed
  // and the result is an object in memory, unlike LOC_REGISTER.
  case LOC_REGPARM_ADDR:
    ax_reg(ax, symbol_register(var, arch));
    value.kind = axs_lvalue_memory;
    break;
  case LOC_UNRESOLVED: {
    // The symbol has no address of its own, so the minimal symbol of the same name supplies it;
    // failing that, the expression is rejected.
    const bound_minimal_symbol msym = lookup_minimal_symbol(var.ginfo.name);
    if (msym.minsym == nullptr) error("Couldn't resolve symbol `%s'.", symbol_print_name(var));
    ax_const_l(ax, int64_t(msym.address()));
    value.kind = axs_lvalue_memory;
    break;
  }
  case LOC_COMPUTED: internal_error(__FILE__, __LINE__, "%s", "LOC_COMPUTED variable missing a method");
  case LOC_OPTIMIZED_OUT:
    value.kind = axs_rvalue;
    value.optimized_out = true;
    break;
  default: error("Cannot find value of botched symbol `%s'.", symbol_print_name(var));
  }
}

void gen_int_literal(agent_expr &ax, axs_value &value, int64_t k, type *t) {
  ax_const_l(ax, k);
  value.kind = axs_rvalue;
  value.type = check_typedef(t);
}

// Conversions.

void gen_usual_unary(agent_expr &ax, axs_value &value) {
  switch (value.type->code()) {
  case TYPE_CODE_FUNC:
    value.type = lookup_pointer_type(value.type);
    value.kind = axs_rvalue;
    break;
  case TYPE_CODE_ARRAY:
    // The array's address is its first element's.
    value.type = lookup_pointer_type(value.type->target());
    value.kind = axs_rvalue;
    break;
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: return;
  default: require_rvalue(ax, value); break;
  }
}

namespace {

/// Whether T1 holds more than T2.
bool type_wider_than(const type *t1, const type *t2) {
  // At equal length the unsigned type counts as wider, as in C: unsigned int beats int, while an
  // 8-byte signed long beats a 4-byte unsigned int.
  return t1->length > t2->length || (t1->length == t2->length && t1->is_unsigned() && !t2->is_unsigned());
}
type *max_type(type *t1, type *t2) { return type_wider_than(t1, t2) ? t1 : t2; }

// Relies on the entry already being extended according to FROM. Widening to a signed type
// therefore needs no code, while widening to an unsigned one must clear the bits above the new
// size: a signed char -1 turned into a 4-byte unsigned int becomes 0xffffffff instead of 64 one
// bits.
void gen_conversion(agent_expr &ax, type *from, type *to) {
  if (to->length < from->length) {
    // Narrowing keeps the bits that fit the new type.
    gen_extend(ax, to);
  } else if (to->length == from->length) {
    if (from->is_unsigned() != to->is_unsigned()) gen_extend(ax, to);
  } else if (to->is_unsigned()) {
    ax_zero_ext(ax, type_bits(to));
  }
}

// Emits the conversion into a scratch expression and looks for output, so the answer follows
// gen_conversion's own rules without touching AX.
bool is_nontrivial_conversion(const agent_expr &ax, type *from, type *to) {
  agent_expr scratch(ax.veskarch, ax.scope);
  gen_conversion(scratch, from, to);
  return scratch.len() > 0;
}

} // namespace

// Brings both operands to one type no narrower than int, leaving their order on the stack
// unchanged. If either is not an integer it does nothing, so pointer operands pass through for the
// caller to handle.
void gen_usual_arithmetic(agent_expr &ax, axs_value &value1, axs_value &value2) {
  if (!is_integer(value1.type) || !is_integer(value2.type)) return;
  type *target = max_type(builtins(ax).builtin_int, max_type(value1.type, value2.type));
  // The left operand is below the right on the stack.
  if (is_nontrivial_conversion(ax, value1.type, target)) {
    ax_simple(ax, aop_swap);
    gen_conversion(ax, value1.type, target);
    ax_simple(ax, aop_swap);
  }
  gen_conversion(ax, value2.type, target);
  value1.type = value2.type = target;
}

// Types no wider than int become int, and those that then fit unsigned int become that. With a
// 2-byte short and 4-byte int, unsigned short becomes int, unsigned int stays unsigned, and an
// 8-byte long is left untouched.
void gen_integral_promotions(agent_expr &ax, axs_value &value) {
  const builtin_type &b = builtins(ax);
  if (!type_wider_than(value.type, b.builtin_int)) {
    gen_conversion(ax, value.type, b.builtin_int);
    value.type = b.builtin_int;
  } else if (!type_wider_than(value.type, b.builtin_unsigned_int)) {
    gen_conversion(ax, value.type, b.builtin_unsigned_int);
    value.type = b.builtin_unsigned_int;
  }
}

// The operand is loaded first because a cast yields a value, not an object. For pointer-like,
// enum, bool and void targets the stack entry stays as it is and just the recorded type changes;
// integer targets may need truncation or extension.
void gen_cast(agent_expr &ax, axs_value &value, type *t) {
  require_rvalue(ax, value);
  t = check_typedef(t);
  switch (t->code()) {
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_BOOL:
  case TYPE_CODE_VOID: break;
  case TYPE_CODE_INT: gen_conversion(ax, value.type, t); break;
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_FUNC: error("Invalid type cast: intended type must be scalar.");
  default: error("Casts to requested type are not yet implemented.");
  }
  value.type = t;
}

namespace {

// Arithmetic.

/// Scales the integer on top by the size of the objects pointer type T points to.
void gen_scale(agent_expr &ax, agent_op op, type *t) {
  const type *element = check_typedef(t->target());
  // Scaling by one would change nothing, so pointers to single-byte objects get no extra code.
  if (element->length != 1) {
    ax_const_l(ax, element->length);
    ax_simple(ax, op);
  }
}

} // namespace

/// The pointer VALUE1 plus the integer VALUE2 on top.
void gen_ptradd(agent_expr &ax, axs_value &value, const axs_value &value1, const axs_value &value2) {
  if (!is_integer(value2.type)) error("Argument to arithmetic operation not a number or boolean.");
  // The integer is on top, so it can be scaled in place before the addition. For a pointer to
  // 4-byte objects, adding 3 adds 12 bytes. The final extension wraps the sum to the pointer's own
  // width.
  gen_scale(ax, aop_mul, value1.type);
  ax_simple(ax, aop_add);
  gen_extend(ax, value1.type);
  value.kind = axs_rvalue;
  value.type = value1.type;
}

// Expects the pointer below an integer on the stack. VALUE2's type is not examined, so the caller
// must already have established that it is an integer.
void gen_ptrsub(agent_expr &ax, axs_value &value, const axs_value &value1, const axs_value &value2) {
  gen_scale(ax, aop_mul, value1.type);
  ax_simple(ax, aop_sub);
  gen_extend(ax, value1.type);
  value.kind = axs_rvalue;
  value.type = value1.type;
  (void)value2;
}

void gen_ptrdiff(agent_expr &ax, axs_value &value, const axs_value &value1, const axs_value &value2, type *result) {
  // Only the element sizes are compared, not the types themselves, because the size is what the
  // division below depends on. Addresses 0x1010 and 0x1000 with 4-byte elements give 16 / 4 = 4.
  if (check_typedef(value1.type->target())->length != check_typedef(value2.type->target())->length)
    error("First argument of `-' is a pointer, but second argument is neither\nan integer nor a pointer of the same "
          "type.");
  ax_simple(ax, aop_sub);
  gen_scale(ax, aop_div_unsigned, value1.type);
  value.kind = axs_rvalue;
  value.type = result;
}

/// The integer rule: OP, or OP_UNSIGNED for an unsigned left type; MAY_CARRY extends to the left type.
void gen_binop(agent_expr &ax, axs_value &value, const axs_value &value1, const axs_value &value2, agent_op op,
               agent_op op_unsigned, bool may_carry, const char *name) {
  if (!is_integer(value1.type) || !is_integer(value2.type)) error("Invalid combination of types in %s.", name);
  // The left type alone decides signedness, so the operands should already share a type, as
  // gen_usual_arithmetic arranges for integers.
  ax_simple(ax, value1.type->is_unsigned() ? op_unsigned : op);
  // Stack entries are wider than a 4-byte int, so a carry can spill past the type: unsigned
  // 0xffffffff + 1 gives 0x100000000, which the extension cuts back to 0.
  if (may_carry) gen_extend(ax, value1.type);
  value.kind = axs_rvalue;
  value.type = value1.type;
}

void gen_logical_not(agent_expr &ax, axs_value &value, type *result) {
  if (!is_integer(value.type) && !is_pointer(value.type)) error("Invalid type of operand to `!'.");
  ax_simple(ax, aop_log_not);
  value.type = result;
}

void gen_complement(agent_expr &ax, axs_value &value) {
  if (!is_integer(value.type)) error("Invalid type of operand to `~'.");
  ax_simple(ax, aop_bit_not);
  // Inverting flips the entry's upper bits as well. For a 4-byte unsigned 0 that gives 64 one
  // bits, and the extension reduces them to 0xffffffff.
  gen_extend(ax, value.type);
}

// Emits no code: the pointer's value, which must already be loaded, is simply reinterpreted as the
// address of an object in memory. A function target becomes an rvalue instead, since there is no
// object to load.
void gen_deref(axs_value &value) {
  if (!is_pointer(value.type)) internal_error(__FILE__, __LINE__, "%s", "gen_deref: expected a pointer");
  type *target = check_typedef(value.type->target());
  if (target->code() == TYPE_CODE_VOID) error("Attempt to dereference a generic pointer.");
  value.kind = target->code() == TYPE_CODE_FUNC ? axs_rvalue : axs_lvalue_memory;
  value.type = target;
}

void gen_address_of(axs_value &value) {
  // Functions are handled before the kind is examined, because gen_deref marks them as rvalues and
  // they would otherwise be refused.
  if (value.type->code() == TYPE_CODE_FUNC) {
    value.type = lookup_pointer_type(value.type);
    value.kind = axs_rvalue;
    return;
  }
  switch (value.kind) {
  case axs_rvalue: error("Operand of `&' is an rvalue, which has no address.");
  case axs_lvalue_register: error("Operand of `&' is in a register, and has no address.");
  // The object's address is already on the stack, so taking it just relabels the entry as a
  // pointer value.
  case axs_lvalue_memory:
    value.kind = axs_rvalue;
    value.type = lookup_pointer_type(value.type);
    break;
  }
}

namespace {

// Members.

void gen_bitfield_ref(agent_expr &ax, axs_value &value, type *t, int start, int end) {
  static constexpr struct {
    agent_op op;
    int size;
  } ops[] = {{aop_ref64, 64}, {aop_ref32, 32}, {aop_ref16, 16}, {aop_ref8, 8}};
  if (end - start > 128) internal_error(__FILE__, __LINE__, "%s", "gen_bitfield_ref: bitfield too wide");
  const int bound_start = start / 8 * 8;
  const int bound_end = (end + 7) / 8 * 8;
  const bool big_endian = veskarch_byte_order(ax.veskarch) == ORX_ENDIAN_BIG;
  int offset = bound_start;
  int fragments = 0;
  for (const auto &each : ops) {
    while (offset + each.size <= bound_end) {
      const bool last = offset + each.size == bound_end;
      // Keep the object's address for the next fragment.
      if (!last) ax_simple(ax, aop_dup);
      gen_offset(ax, offset / 8);
      if (ax.tracing) ax_trace_quick(ax, each.size / 8);
      ax_simple(ax, each.op);
      // The shift puts the fragment where it belongs in the field. Big-endian fragments are placed
      // by their distance from the field's end: for bits 3 to 17 the 16-bit load moves left by 1
      // and the following byte right by 7.
      if (big_endian)
        gen_left_shift(ax, end - (offset + each.size));
      else
        gen_left_shift(ax, offset - start);
      // Brings the saved address back on top for the next load, with the finished fragment beneath
      // it.
      if (!last) ax_simple(ax, aop_swap);
      offset += each.size;
      ++fragments;
    }
  }
  for (int i = 1; i < fragments; ++i) ax_simple(ax, aop_bit_or);
  // Neighbouring bits loaded along with the field may remain above it; extending from the field's
  // width removes them and applies the sign of the declared type.
  if (t->is_unsigned())
    ax_zero_ext(ax, end - start);
  else
    ax_ext(ax, end - start);
  value.kind = axs_rvalue;
  value.type = check_typedef(t);
}

// Uses the recorded address if the field has one, otherwise looks up the variable by its physical
// name. When no symbol is found just optimized_out is set and nothing is pushed, so callers must
// test that before reading the kind or type.
void gen_static_field(veskarch *arch, agent_expr &ax, axs_value &value, type *t, int fieldno) {
  const field &f = t->fields()[size_t(fieldno)];
  if (f.loc_kind == FIELD_LOC_KIND_PHYSADDR) {
    ax_const_l(ax, int64_t(f.loc.physaddr));
    value.kind = axs_lvalue_memory;
    value.type = f.type;
    value.optimized_out = false;
    return;
  }
  symbol *sym = lookup_symbol(f.loc.physname, nullptr, VAR_DOMAIN, nullptr);
  if (sym == nullptr) {
    value.optimized_out = true;
    return;
  }
  gen_var_ref(arch, ax, value, *sym);
}

/// A field at OFFSET bytes into an object of type T.
void gen_primitive_field(agent_expr &ax, axs_value &value, int offset, int fieldno, type *t) {
  const field &f = t->fields()[size_t(fieldno)];
  if (f.bitsize != 0) {
    // Positions are passed in bits from the start of the outermost object. A base at byte 8 with a
    // 5-bit field at bit 35 gives bits 99 to 104, which is one byte load at byte 12. The result is
    // an rvalue, so its address cannot be taken.
    gen_bitfield_ref(ax, value, f.type, offset * 8 + f.loc.bitpos, offset * 8 + f.loc.bitpos + int(f.bitsize));
    return;
  }
  gen_offset(ax, offset + f.loc.bitpos / 8);
  value.kind = axs_lvalue_memory;
  value.type = f.type;
}

// Searches the type's own fields from last to first and then its bases, so a derived member hides
// a base member of the same name. It emits nothing before a match, so a false return leaves the
// object's address on the stack for the next base to use.
bool gen_struct_ref_recursive(veskarch *arch, agent_expr &ax, axs_value &value, std::string_view name, int offset,
                              type *t) {
  const int nbases = n_baseclasses(t);
  t = check_typedef(t);
  for (int i = int(t->fields().size()) - 1; i >= nbases; --i) {
    const field &f = t->fields()[size_t(i)];
    if (f.name.data() == nullptr || f.name != name) continue;
    if (field_is_static(f)) {
      // A static member lives apart from the object, whose address is no longer wanted.
      ax_simple(ax, aop_pop);
      gen_static_field(arch, ax, value, t, i);
      if (value.optimized_out) error("static field `%s' has been optimized out, cannot use", name);
      return true;
    }
    gen_primitive_field(ax, value, offset, i, t);
    return true;
  }
  for (int i = 0; i < nbases; ++i) {
    type *base = check_typedef(t->fields()[size_t(i)].type);
    const int base_offset = t->fields()[size_t(i)].loc.bitpos / 8;
    // Offsets accumulate on the way down: a base at byte 8 inside a base at byte 16 is searched
    // with offset 24, and one addition reaches the member.
    if (gen_struct_ref_recursive(arch, ax, value, name, offset + base_offset, base)) return true;
  }
  return false;
}

} // namespace

void gen_struct_ref(veskarch *arch, agent_expr &ax, axs_value &value, std::string_view name, const char *operator_name,
                    const char *operand_name) {
  // Loads and dereferences until no pointer is left, so a pointer to a pointer to a structure is
  // accepted too.
  while (is_pointer(value.type)) {
    require_rvalue(ax, value);
    gen_deref(value);
  }
  type *t = check_typedef(value.type);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)
    error("The left operand of `%s' is not a %s.", operator_name, operand_name);
  // Member access works by adding to the object's address, which a structure in a register does
  // not have.
  if (value.kind != axs_lvalue_memory) error("Structure does not live in memory.");
  if (!gen_struct_ref_recursive(arch, ax, value, name, 0, t))
    error("Couldn't find member named `%s' in struct/union/class `%s'", name, t->main_type->tag_name);
}

namespace {

// Looks NAME up as a member of T's scope, starting from the block at the expression's scope
// address. False means no such symbol and no emitted code.
bool gen_maybe_namespace_elt(veskarch *arch, agent_expr &ax, axs_value &value, type *t, std::string_view name) {
  symbol *sym = cp_lookup_symbol_namespace(t->name(), name, block_for_pc(ax.scope), VAR_DOMAIN);
  if (sym == nullptr) return false;
  gen_var_ref(arch, ax, value, *sym);
  if (value.optimized_out) error("`%s' has been optimized out, cannot use", symbol_print_name(*sym));
  return true;
}

// Handles a qualified name with no object on the stack, so unlike gen_struct_ref_recursive there
// is no address to pop. A static field is usable; a matching non-static one raises an error. Names
// that match no field go on to the scope lookup.
bool gen_struct_elt_for_reference(veskarch *arch, agent_expr &ax, axs_value &value, type *t, std::string_view name) {
  const int nbases = n_baseclasses(t);
  for (int i = int(t->fields().size()) - 1; i >= nbases; --i) {
    const field &f = t->fields()[size_t(i)];
    if (f.name.data() == nullptr || f.name != name) continue;
    if (field_is_static(f)) {
      gen_static_field(arch, ax, value, t, i);
      if (value.optimized_out) error("static field `%s' has been optimized out, cannot use", name);
      return true;
    }
    if (f.bitsize != 0) error("pointers to bitfield members not allowed");
    error("Cannot reference non-static field \"%s\"", name);
  }
  return gen_maybe_namespace_elt(arch, ax, value, t, name);
}

} // namespace

// An unknown name in a namespace is an error here, whereas for a structure or union false is
// returned and the caller decides what to report.
bool gen_aggregate_elt_ref(veskarch *arch, agent_expr &ax, axs_value &value, type *t, std::string_view name) {
  switch (t->code()) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: return gen_struct_elt_for_reference(arch, ax, value, t, name);
  case TYPE_CODE_NAMESPACE:
    if (!gen_maybe_namespace_elt(arch, ax, value, t, name))
      error("No symbol \"%s\" in namespace \"%s\".", name, t->name());
    return true;
  default: internal_error(__FILE__, __LINE__, "%s", "non-aggregate type in gen_aggregate_elt_ref");
  }
}

namespace {

/// Records the static fields of T and its bases, for a traced structure.
void gen_trace_static_fields(veskarch *arch, agent_expr &ax, type *t) {
  const int nbases = n_baseclasses(t);
  t = check_typedef(t);
  for (int i = int(t->fields().size()) - 1; i >= nbases; --i) {
    if (!field_is_static(t->fields()[size_t(i)])) continue;
    axs_value value;
    gen_static_field(arch, ax, value, t, i);
    // An optimized-out field has pushed nothing, so there is nothing to record or remove.
    if (value.optimized_out) continue;
    switch (value.kind) {
    case axs_lvalue_memory:
      // The field's address is already on the stack; the trace takes that address and the length,
      // leaving the stack as it was before this field.
      ax_const_l(ax, check_typedef(value.type)->length);
      ax_simple(ax, aop_trace);
      break;
    case axs_lvalue_register: ax_reg_mask(ax, value.u.reg); break;
    case axs_rvalue: ax_simple(ax, aop_pop); break;
    }
  }
  for (int i = 0; i < nbases; ++i) gen_trace_static_fields(arch, ax, check_typedef(t->fields()[size_t(i)].type));
}

} // namespace

/// Records the value VALUE describes, when tracing, and takes it off the stack.
void gen_traced_pop(veskarch *arch, agent_expr &ax, axs_value &value) {
  // String collection needs a nonzero limit and a pointer to text characters; the limit is later
  // passed to tracenz as the most bytes to record.
  const bool string_trace = ax.trace_string != 0 && is_pointer(value.type) &&
                            c_textual_element_type(check_typedef(value.type->target()), 's');
  if (!ax.tracing) {
    ax_simple(ax, aop_pop);
    return;
  }
  switch (value.kind) {
  case axs_rvalue:
    if (string_trace) {
      ax_const_l(ax, ax.trace_string);
      ax_simple(ax, aop_tracenz);
    } else {
      ax_simple(ax, aop_pop);
    }
    break;
  case axs_lvalue_memory:
    // The trace below uses up the address, so a copy is kept for loading the pointer and following
    // it to the characters.
    if (string_trace) ax_simple(ax, aop_dup);
    ax_const_l(ax, check_typedef(value.type)->length);
    ax_simple(ax, aop_trace);
    if (string_trace) {
      ax_simple(ax, aop_ref32);
      ax_const_l(ax, ax.trace_string);
      ax_simple(ax, aop_tracenz);
    }
    break;
  case axs_lvalue_register:
    // The register is collected whole; it need not go on the stack, unless it points to a string.
    ax_reg_mask(ax, value.u.reg);
    if (string_trace) {
      ax_reg(ax, value.u.reg);
      ax_const_l(ax, ax.trace_string);
      ax_simple(ax, aop_tracenz);
    }
    break;
  }
  const type *t = check_typedef(value.type);
  // Static members are stored apart from the object, so recording the object's own bytes does not
  // cover them.
  if (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION) gen_trace_static_fields(arch, ax, value.type);
}

} // namespace vesk
