/*
 * Measures and searches expression arrays without evaluating them. operator_length_standard reads
 * a block from its closing end and reports its size; exp_uses_objfile uses such sizes to step from
 * the end of the array to its start, handing the first index of each block to operator_check,
 * which asks a predicate about the object files named there. Both steps go through the language's
 * descriptor, whose default methods forward to the standard functions. The sizes must match the
 * blocks as they were written, because one wrong size puts the rest of the walk in the middle of a
 * block.
 */
#include "vesk/values/expression.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/values/value.h"

#include <limits>

namespace vesk {

std::string_view expression::text(int pos) const {
  const int64_t length = elts[size_t(pos)].longconst;
  // The count leaves out the terminator, and so does this check. A length of 20 needs 2 elements,
  // so with the count at index 1 the expression must have at least 4 elements.
  if (length < 0 || bytes_to_exp_elem(length) > nelts() - pos - 1) error("Value out of range.");
  // The view points into elts, so it is valid only until the vector reallocates or is destroyed.
  return {&elts[size_t(pos) + 1].string, size_t(length)};
}

std::string_view expression::bytes(int pos, int64_t count) const {
  if (count < 0 || pos < 0 || count > nelts() - pos) error("Value out of range.");
  // Whole elements are returned, padding included: 2 elements give 32 bytes, and the caller must
  // know how many of them matter.
  return {&elts[size_t(pos)].string, size_t(count) * sizeof(exp_element)};
}

namespace {

/// A count read from an element, narrowed as every count of a block is.
int narrowed(const exp_element &element) {
  const int64_t count = element.longconst;
  if (count < std::numeric_limits<int>::min() || count > std::numeric_limits<int>::max()) error("Value out of range.");
  return int(count);
}

/// Elements of a text run's bytes and terminator.
int text_elements(int length) { return bytes_to_exp_elem(int64_t(length) + 1); }

objfile *block_objfile(const struct block *b) {
  if (b == nullptr) return nullptr;
  // The owner is found by going up to the global block and taking its symtab; without a symtab the
  // answer is null, which callers treat as nothing to ask about.
  const symtab *owner = block_symtab(*block_global_block(b));
  return owner != nullptr ? owner->objfile : nullptr;
}

objfile *symbol_objfile(const struct symbol *sym) {
  return sym != nullptr && sym->symtab != nullptr ? sym->symtab->objfile : nullptr;
}

} // namespace

void operator_length_standard(const expression &exp, int end, int *oplenp, int *argsp) {
  if (end <= 0 || end > exp.nelts()) error("?error in operator_length_standard");
  const exp_element *endp = exp.elts.data() + end;
  // Counts are read backwards from the end; a block shorter than its read reaches before the start.
  const auto count_back = [&](int distance) {
    // An OP_STRING that closes at end 1 would look for its count at distance 2, before element 0,
    // and stops here.
    if (distance > end) error("?error in operator_length_standard");
    return narrowed(endp[-distance]);
  };
  int oplen = 1, args = 0;
  switch (endp[-1].opcode) {
  // The 5 fixed elements are opcode, type, count, count again and opcode. A 3-character name gives
  // 5 + 1 = 6; a 16-character one gives 5 + 2 = 7, as its terminator spills into a second element.
  case OP_SCOPE: oplen = 5 + text_elements(count_back(2)); break;
  case OP_ADL_FUNC: oplen = 6 + text_elements(count_back(2)); break;
  case OP_TYPE:
  case OP_BOOL:
  case OP_LAST:
  case OP_INTERNALVAR:
  case OP_VAR_ENTRY_VALUE: oplen = 3; break;
  case OP_COMPLEX:
    oplen = 3;
    args = 2;
    break;
  case OP_LONG:
  case OP_DOUBLE:
  case OP_DECFLOAT:
  case OP_VAR_VALUE: oplen = 4; break;
  case OP_FUNCALL:
  case OP_F77_UNDETERMINED_ARGLIST:
  case MULTI_SUBSCRIPT:
    oplen = 3;
    // The stored count covers the arguments only; the extra one is the expression being called or
    // subscripted, so f(a, b) stores 2 and has 3 subexpressions.
    args = 1 + count_back(2);
    break;
  case TYPE_INSTANCE:
    // The counted types sit inside the block, so they add to its size and not to its
    // subexpressions.
    oplen = 5 + count_back(2);
    args = 1;
    break;
  case OP_OBJC_MSGCALL:
    oplen = 4;
    args = 1 + count_back(2);
    break;
  case UNOP_MAX:
  case UNOP_MIN: oplen = 3; break;
  case UNOP_CAST_TYPE:
  case UNOP_DYNAMIC_CAST:
  case UNOP_REINTERPRET_CAST:
  case UNOP_MEMVAL_TYPE:
    // The type is itself a subexpression here, so the block is a lone opcode; UNOP_CAST and
    // UNOP_MEMVAL hold the type as an operand and need 3 elements.
    oplen = 1;
    args = 2;
    break;
  case BINOP_VAL:
  case UNOP_CAST:
  case UNOP_MEMVAL:
    oplen = 3;
    args = 1;
    break;
  case UNOP_MEMVAL_TLS:
    oplen = 4;
    args = 1;
    break;
  case UNOP_ABS:
  case UNOP_CAP:
  case UNOP_CHR:
  case UNOP_FLOAT:
  case UNOP_HIGH:
  case UNOP_ODD:
  case UNOP_ORD:
  case UNOP_TRUNC:
  case OP_TYPEOF:
  case OP_DECLTYPE:
  case OP_TYPEID:
  case UNOP_LOGICAL_NOT:
  case UNOP_COMPLEMENT:
  case UNOP_IND:
  case UNOP_ADDR:
  case UNOP_PREINCREMENT:
  case UNOP_POSTINCREMENT:
  case UNOP_PREDECREMENT:
  case UNOP_POSTDECREMENT:
  case UNOP_SIZEOF:
  case UNOP_PLUS:
  case UNOP_NEG:
    oplen = 1;
    args = 1;
    break;
  case OP_REGISTER:
  case OP_M2_STRING:
  case OP_STRING:
  case OP_OBJC_NSSTRING:
  case OP_OBJC_SELECTOR:
  case OP_NAME: oplen = 4 + text_elements(count_back(2)); break;
  case OP_ARRAY: {
    oplen = 4;
    const int high = count_back(2), low = count_back(3);
    // Both bounds are inclusive: 0 and 2 make 3 subexpressions.
    args = high - low + 1;
    break;
  }
  case TERNOP_COND:
  case TERNOP_SLICE: args = 3; break;
  case BINOP_ASSIGN_MODIFY:
    oplen = 3;
    args = 2;
    break;
  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR:
    args = 1;
    oplen = 4 + text_elements(count_back(2));
    break;
  case OP_THIS: oplen = 2; break;
  case OP_F90_RANGE:
    oplen = 3;
    // A bound that was left out has no subexpression, so the kind of range decides how many
    // follow.
    switch (count_back(2)) {
    case LOW_BOUND_DEFAULT:
    case HIGH_BOUND_DEFAULT: args = 1; break;
    case NONE_BOUND_DEFAULT: args = 2; break;
    default: args = 0; break;
    }
    break;
  // The comparison adds one for a two-operand opcode: BINOP_ADD gives 2, an opcode past BINOP_END
  // gives 1.
  default: args = 1 + (endp[-1].opcode < BINOP_END); break;
  }
  *oplenp = oplen;
  *argsp = args;
}

bool operator_check_standard(const expression &exp, int pos, const objfile_predicate &pred) {
  const exp_element *elts = exp.elts.data();
  struct type *type = nullptr;
  objfile *owner = nullptr;
  // A descriptor with opcodes of its own must answer for them before it forwards here.
  vesk_assert(elts[pos].opcode < OP_EXTENDED0);
  switch (elts[pos].opcode) {
  case TYPE_INSTANCE: {
    const int count = narrowed(elts[pos + 2]);
    for (int i = 0; i < count; ++i) {
      objfile *type_owner = elts[pos + 3 + i].type->owner_objfile();
      if (type_owner != nullptr && pred(type_owner)) return true;
    }
    return false;
  }
  case OP_VAR_VALUE: {
    const struct symbol *sym = elts[pos + 2].symbol;
    // Up to three files are asked about: the symbol's own, then its type's, then the block's,
    // since these can differ.
    objfile *symbol_owner = symbol_objfile(sym);
    if (symbol_owner != nullptr && pred(symbol_owner)) return true;
    owner = block_objfile(elts[pos + 1].block);
    type = sym != nullptr ? sym->type : nullptr;
    break;
  }
  case BINOP_VAL:
  case OP_COMPLEX:
  case OP_DECFLOAT:
  case OP_DOUBLE:
  case OP_LONG:
  case OP_SCOPE:
  case OP_TYPE:
  case UNOP_CAST:
  case UNOP_MAX:
  case UNOP_MEMVAL:
  case UNOP_MIN: type = elts[pos + 1].type; break;
  case UNOP_MEMVAL_TLS:
    owner = elts[pos + 1].objfile;
    type = elts[pos + 2].type;
    break;
  default: return false;
  }
  if (type != nullptr && type->owner_objfile() != nullptr && pred(type->owner_objfile())) return true;
  return owner != nullptr && pred(owner);
}

bool exp_uses_objfile(const expression &exp, objfile *target) {
  vesk_assert(target->separate_debug_objfile_backlink == nullptr);
  const objfile_predicate is_target = [target](objfile *candidate) {
    // A symbol or type may belong to a separate debugging file; it is mapped to the main file
    // first, which is why the target itself must not be a debugging file.
    if (candidate->separate_debug_objfile_backlink != nullptr) candidate = candidate->separate_debug_objfile_backlink;
    return candidate == target;
  };
  const exp_descriptor &descriptor = exp.language_defn->la_exp_desc();
  // Blocks lie end to end, so their sizes alone lead through all of them and the subexpression
  // count is ignored. With 10 elements and a last block of 4, the check gets index 6 and the next
  // block ends there.
  for (int end = exp.nelts(); end > 0;) {
    int oplen = 0, args = 0;
    descriptor.operator_length(exp, end, &oplen, &args);
    vesk_assert(oplen > 0);
    end -= oplen;
    if (descriptor.operator_check(exp, end, is_target)) return true;
  }
  return false;
}

void exp_descriptor::print_subexp(const expression &exp, int *pos, ui_file &stream, precedence prec) const {
  print_subexp_standard(exp, pos, stream, prec);
}

void exp_descriptor::operator_length(const expression &exp, int end, int *oplenp, int *argsp) const {
  operator_length_standard(exp, end, oplenp, argsp);
}

bool exp_descriptor::operator_check(const expression &exp, int pos, const objfile_predicate &pred) const {
  return operator_check_standard(exp, pos, pred);
}

const char *exp_descriptor::op_name(exp_opcode opcode) const { return op_name_standard(opcode); }

int exp_descriptor::dump_subexp_body(const expression &exp, ui_file &stream, int elt) const {
  return dump_subexp_body_standard(exp, stream, elt);
}

value_ref_ptr exp_descriptor::evaluate_exp(struct type *expect_type, const expression &exp, int *pos,
                                           enum noside noside) const {
  return evaluate_subexp_standard(expect_type, exp, pos, noside);
}

const exp_descriptor &exp_descriptor_standard() {
  // The object holds no data, so one shared instance, built on first use, serves all callers.
  static const exp_descriptor standard;
  return standard;
}

} // namespace vesk
