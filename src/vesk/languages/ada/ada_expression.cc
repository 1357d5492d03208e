// The Ada expression descriptor: how Ada's own opcodes are measured, checked, named, printed back as Ada source and
// dumped. Every other opcode goes to the standard operations.

#include "vesk/languages/ada/ada_eval.h"
#include "vesk/languages/ada/ada_language.h"

#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_print_options.h"
#include "vesk/values/expression_print.h"

#include <limits>

namespace vesk {

// Describes Ada's opcodes to the shared expression machinery, where an expression is a flat array
// of elements. The layout switch in ada_layout is the common source of sizes: ada_operator_length
// consults it from an operator's end, ada_forward_operator_length from its start. Printing and
// dumping use the forward form, step over the operator's own elements, then visit the operands in
// order, each operand leaving the position where the next begins. A new Ada opcode therefore needs
// its layout, its name and its printing case to agree on the operand count, or everything after it
// is read from the wrong element.
const op_print ada_op_print_tab[] = {
    {":=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {"or else", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, false},
    {"and then", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, false},
    {"or", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, false},
    {"xor", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, false},
    {"and", BINOP_BITWISE_AND, PREC_BITWISE_AND, false},
    {"=", BINOP_EQUAL, PREC_EQUAL, false},
    {"/=", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {"<=", BINOP_LEQ, PREC_ORDER, false},
    {">=", BINOP_GEQ, PREC_ORDER, false},
    {">", BINOP_GTR, PREC_ORDER, false},
    {"<", BINOP_LESS, PREC_ORDER, false},
    {">>", BINOP_RSH, PREC_SHIFT, false},
    {"<<", BINOP_LSH, PREC_SHIFT, false},
    {"+", BINOP_ADD, PREC_ADD, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"&", BINOP_CONCAT, PREC_ADD, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"rem", BINOP_REM, PREC_MUL, false},
    {"mod", BINOP_MOD, PREC_MUL, false},
    {"**", BINOP_EXP, PREC_REPEAT, false},
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"+", UNOP_PLUS, PREC_PREFIX, false},
    {"not ", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"not ", UNOP_COMPLEMENT, PREC_PREFIX, false},
    {"abs ", UNOP_ABS, PREC_PREFIX, false},
    {".all", UNOP_IND, PREC_SUFFIX, true},
    {"'access", UNOP_ADDR, PREC_SUFFIX, true},
    {"'size", OP_ATR_SIZE, PREC_SUFFIX, true},
    {nullptr, OP_NULL, PREC_NULL, false},
};

const char *ada_attribute_name(exp_opcode opcode) {
  static const char *const names[] = {"first",   "last", "length", "image", "max", "min",
                                      "modulus", "pos",  "size",   "tag",   "val"};
  // The names stand in opcode order, since the index is the distance from OP_ATR_FIRST:
  // OP_ATR_FIRST gives 0 and "first". Reordering either the opcodes or the names without the other
  // mislabels attributes.
  if (opcode >= OP_ATR_FIRST && opcode <= OP_ATR_VAL) return names[opcode - OP_ATR_FIRST];
  return "<?>";
}

namespace {

/// A count held in an element, which must fit the element array.
int element_count(const expression &exp, int at) {
  // The index can be negative: ada_operator_length called with an end of 1 looks for the count at
  // element -1. Testing here keeps both callers from reading outside the array.
  if (at < 0 || at >= exp.nelts()) error("Invalid expression");
  const int64_t count = exp.elts[size_t(at)].longconst;
  // The count drives loops over operands and the size of inline texts, so a value larger than the
  // whole array is refused before it is used. The bound also makes the narrowing to int lossless.
  // Zero is accepted.
  if (count < 0 || count > exp.nelts()) error("Invalid expression");
  return int(count);
}

/// Elements of an inline text of LENGTH bytes and its terminator.
int text_elements(int64_t length) { return bytes_to_exp_elem(length + 1); }

/// Lengths of the Ada layouts whose counts sit at `count_at`; false for any other opcode.
bool ada_layout(const expression &exp, exp_opcode opcode, int count_at, int *oplenp, int *argsp) {
  // The count's place is passed in because the operator is read from either side. A three-element
  // aggregate at elements 10 to 12 keeps its count at 11: the forward caller starts at 10 and
  // passes 10 + 1, the backward caller starts from the end, 13, and passes 13 - 2.
  switch (opcode) {
  case OP_VAR_VALUE: *oplenp = 4, *argsp = 0; return true;
  case BINOP_IN_BOUNDS: *oplenp = 3, *argsp = 2; return true;
  case TERNOP_IN_RANGE: *oplenp = 1, *argsp = 3; return true;
  case OP_ATR_FIRST:
  case OP_ATR_LAST:
  case OP_ATR_LENGTH:
  case OP_ATR_IMAGE:
  case OP_ATR_POS:
  case OP_ATR_VAL: *oplenp = 1, *argsp = 2; return true;
  case OP_ATR_MAX:
  case OP_ATR_MIN: *oplenp = 1, *argsp = 3; return true;
  case OP_ATR_MODULUS:
  case OP_ATR_SIZE:
  case OP_ATR_TAG: *oplenp = 1, *argsp = 1; return true;
  case UNOP_QUAL:
  case UNOP_IN_RANGE: *oplenp = 3, *argsp = 1; return true;
  case OP_POSITIONAL: *oplenp = 3, *argsp = 1; return true;
  case OP_AGGREGATE: *oplenp = 3, *argsp = element_count(exp, count_at); return true;
  // The stored count covers the choices alone; the extra operand is the value they select. A count
  // of 2 gives three operands, printed as "a|b => v".
  case OP_CHOICES: *oplenp = 3, *argsp = element_count(exp, count_at) + 1; return true;
  case OP_OTHERS: *oplenp = 1, *argsp = 1; return true;
  case OP_DISCRETE_RANGE: *oplenp = 1, *argsp = 2; return true;
  default: return false;
  }
}

// Keeps no data of its own, so one constant object can serve every expression. Length, name and
// evaluation are handed to free functions; checking, printing and dumping are done by the members.
class ada_exp_descriptor_ops final : public exp_descriptor {
public:
  void print_subexp(const expression &exp, int *pos, ui_file &stream, precedence prec) const override;
  void operator_length(const expression &exp, int end, int *oplenp, int *argsp) const override {
    ada_operator_length(exp, end, oplenp, argsp);
  }
  bool operator_check(const expression &exp, int pos, const objfile_predicate &pred) const override;
  const char *op_name(exp_opcode opcode) const override { return ada_op_name(opcode); }
  int dump_subexp_body(const expression &exp, ui_file &stream, int elt) const override;
  value_ref_ptr evaluate_exp(struct type *expect_type, const expression &exp, int *pos,
                             enum noside noside) const override {
    return ada_evaluate_subexp(expect_type, exp, pos, noside);
  }
};

/// Prints a type as the current language prints types, with no variable name.
void print_type_raw(struct type *t, ui_file &stream, int show) {
  current_language()->print_type(t, "", stream, show, 0, type_print_raw_options);
}

// Tests the type's own code without following typedefs, so a typedef of void does not count as
// void.
bool type_is_void(struct type *t) { return t != nullptr && t->main_type->code == TYPE_CODE_VOID; }

} // namespace

void ada_operator_length(const expression &exp, int pc, int *oplenp, int *argsp) {
  // Here pc is one past the operator's last element, so zero is invalid and nelts() is valid, the
  // reverse of the forward function's range.
  if (pc <= 0 || pc > exp.nelts()) error("?error in operator_length_standard");
  if (ada_layout(exp, exp.opcode(pc - 1), pc - 2, oplenp, argsp)) return;
  operator_length_standard(exp, pc, oplenp, argsp);
}

void ada_forward_operator_length(const expression &exp, int pc, int *oplenp, int *argsp) {
  if (pc < 0 || pc >= exp.nelts()) error("Invalid expression");
  const exp_opcode opcode = exp.opcode(pc);
  // Texts are measured here because their size depends on their length, held just after the
  // opcode. Four fixed elements are added to those needed for the bytes and terminator.
  if (opcode == OP_STRING || opcode == OP_NAME) {
    const int length = element_count(exp, pc + 1);
    *oplenp = 4 + text_elements(length);
    *argsp = 0;
    return;
  }
  // A length of zero means the opcode is not measured here. It is no error: print_subexp and
  // dump_subexp_body both take it as the signal to use the standard routine.
  if (!ada_layout(exp, opcode, pc + 1, oplenp, argsp)) *oplenp = 0, *argsp = 0;
}

const char *ada_op_name(exp_opcode opcode) {
  switch (opcode) {
  case OP_VAR_VALUE: return "OP_VAR_VALUE";
  case OP_NAME: return "OP_NAME";
  case BINOP_IN_BOUNDS: return "BINOP_IN_BOUNDS";
  case TERNOP_IN_RANGE: return "TERNOP_IN_RANGE";
  case OP_ATR_FIRST: return "OP_ATR_FIRST";
  case OP_ATR_LAST: return "OP_ATR_LAST";
  case OP_ATR_LENGTH: return "OP_ATR_LENGTH";
  case OP_ATR_IMAGE: return "OP_ATR_IMAGE";
  case OP_ATR_MAX: return "OP_ATR_MAX";
  case OP_ATR_MIN: return "OP_ATR_MIN";
  case OP_ATR_MODULUS: return "OP_ATR_MODULUS";
  case OP_ATR_POS: return "OP_ATR_POS";
  case OP_ATR_SIZE: return "OP_ATR_SIZE";
  case OP_ATR_TAG: return "OP_ATR_TAG";
  case OP_ATR_VAL: return "OP_ATR_VAL";
  case UNOP_QUAL: return "UNOP_QUAL";
  case UNOP_IN_RANGE: return "UNOP_IN_RANGE";
  case OP_AGGREGATE: return "OP_AGGREGATE";
  case OP_OTHERS: return "OP_OTHERS";
  case OP_CHOICES: return "OP_CHOICES";
  case OP_POSITIONAL: return "OP_POSITIONAL";
  case OP_DISCRETE_RANGE: return "OP_DISCRETE_RANGE";
  default: return op_name_standard(opcode);
  }
}

bool ada_exp_descriptor_ops::operator_check(const expression &exp, int pos, const objfile_predicate &pred) const {
  const exp_opcode opcode = exp.opcode(pos);
  // These two carry a type in the element after the opcode, and that type may belong to an object
  // file. A null type, or one without an owner, answers false without calling the predicate.
  if (opcode == UNOP_QUAL || opcode == UNOP_IN_RANGE) {
    struct type *t = exp.elts[size_t(pos) + 1].type;
    objfile *owner = t != nullptr ? t->owner_objfile() : nullptr;
    return owner != nullptr && pred(owner);
  }
  if (opcode >= OP_EXTENDED0) return false;
  return operator_check_standard(exp, pos, pred);
}

void ada_exp_descriptor_ops::print_subexp(const expression &exp, int *pos, ui_file &stream, precedence prec) const {
  const int pc = *pos;
  int oplen = 0, nargs = 0;
  const exp_opcode opcode = exp.opcode(pc);
  // Texts get a nonzero length from the forward function, so the zero test below would not divert
  // them. They must leave here, while *pos still points at the opcode.
  if (opcode == OP_STRING || opcode == OP_NAME) {
    print_subexp_standard(exp, pos, stream, prec);
    return;
  }
  ada_forward_operator_length(exp, pc, &oplen, &nargs);
  if (oplen == 0) {
    print_subexp_standard(exp, pos, stream, prec);
    return;
  }
  *pos += oplen;
  const exp_element *elts = exp.elts.data();
  switch (opcode) {
  case OP_VAR_VALUE: fputs_filtered(symbol_natural_name(*elts[pc + 2].symbol), stream); return;
  case BINOP_IN_BOUNDS:
    // The vesk:: qualifier matters: inside this member the plain name would find the member itself
    // instead of the namespace function.
    vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(" in ", stream);
    vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered("'range", stream);
    // The first dimension is left implicit: 1 prints "x in a'range", 2 prints "x in a'range(2)".
    if (elts[pc + 1].longconst > 1) fprintf_filtered(stream, "(%ld)", long(elts[pc + 1].longconst));
    return;
  case TERNOP_IN_RANGE:
    if (prec >= PREC_EQUAL) fputs_filtered("(", stream);
    vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(" in ", stream);
    vesk::print_subexp(exp, pos, stream, PREC_EQUAL);
    fputs_filtered(" .. ", stream);
    vesk::print_subexp(exp, pos, stream, PREC_EQUAL);
    if (prec >= PREC_EQUAL) fputs_filtered(")", stream);
    return;
  case OP_ATR_FIRST:
  case OP_ATR_LAST:
  case OP_ATR_LENGTH:
  case OP_ATR_IMAGE:
  case OP_ATR_MAX:
  case OP_ATR_MIN:
  case OP_ATR_MODULUS:
  case OP_ATR_POS:
  case OP_ATR_SIZE:
  case OP_ATR_TAG:
  case OP_ATR_VAL:
    // A type prefix is printed directly and its three elements are skipped by hand, as no
    // recursive call moves *pos. A void type prints nothing, leaving just the quote and attribute
    // name.
    if (*pos < exp.nelts() && exp.opcode(*pos) == OP_TYPE) {
      struct type *t = elts[*pos + 1].type;
      if (!type_is_void(t)) print_type_raw(t, stream, 0);
      *pos += 3;
    } else {
      vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    }
    fprintf_filtered(stream, "'%s", ada_attribute_name(opcode));
    if (nargs > 1) {
      // Starts at 1 because the prefix was the first operand. With three operands, OP_ATR_MAX
      // prints "t'max (a, b)": " (" before the first argument, ", " before the second.
      for (int tem = 1; tem < nargs; ++tem) {
        fputs_filtered(tem == 1 ? " (" : ", ", stream);
        vesk::print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
      }
      fputs_filtered(")", stream);
    }
    return;
  case UNOP_QUAL:
    type_print(elts[pc + 1].type, "", stream, 0);
    fputs_filtered("'(", stream);
    vesk::print_subexp(exp, pos, stream, PREC_PREFIX);
    fputs_filtered(")", stream);
    return;
  case UNOP_IN_RANGE:
    vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(" in ", stream);
    print_type_raw(elts[pc + 1].type, stream, 1);
    return;
  case OP_DISCRETE_RANGE:
    vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered("..", stream);
    vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    return;
  case OP_OTHERS:
    fputs_filtered("others => ", stream);
    vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    return;
  case OP_CHOICES:
    for (int i = 0; i < nargs - 1; ++i) {
      if (i > 0) fputs_filtered("|", stream);
      vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    }
    fputs_filtered(" => ", stream);
    vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    return;
  // Adds no text of its own, so positional components in an aggregate read as "(1, 2, 3)".
  case OP_POSITIONAL: vesk::print_subexp(exp, pos, stream, PREC_SUFFIX); return;
  case OP_AGGREGATE:
    fputs_filtered("(", stream);
    for (int i = 0; i < nargs; ++i) {
      if (i > 0) fputs_filtered(", ", stream);
      vesk::print_subexp(exp, pos, stream, PREC_SUFFIX);
    }
    fputs_filtered(")", stream);
    return;
  // By now *pos has moved past the operator, so it is put back on the opcode before the standard
  // printer takes over.
  default:
    *pos = pc;
    print_subexp_standard(exp, pos, stream, prec);
    return;
  }
}

int ada_exp_descriptor_ops::dump_subexp_body(const expression &exp, ui_file &stream, int elt) const {
  int oplen = 0, nargs = 0;
  const exp_opcode opcode = exp.opcode(elt);
  ada_forward_operator_length(exp, elt, &oplen, &nargs);
  // OP_VAR_VALUE has an Ada layout but is still dumped the standard way, so the zero test alone is
  // not enough.
  if (oplen == 0 || opcode == OP_VAR_VALUE) return dump_subexp_body_standard(exp, stream, elt);
  const exp_element *elts = exp.elts.data();
  switch (opcode) {
  case OP_STRING:
  case OP_NAME: {
    const std::string_view text = exp.text(elt + 1);
    fprintf_filtered(stream, "Text: `%s'", text);
    break;
  }
  case BINOP_IN_BOUNDS: fprintf_filtered(stream, " (%d)", int(elts[elt + 1].longconst)); break;
  case UNOP_QUAL:
  case UNOP_IN_RANGE:
    fputs_filtered("Type @", stream);
    vesk_print_host_address(elts[elt + 1].type, stream);
    fputs_filtered(" (", stream);
    type_print(elts[elt + 1].type, "", stream, 0);
    fputs_filtered(")", stream);
    break;
  default: break;
  }
  elt += oplen;
  // Each call returns the index after the operand it dumped, which is where the next starts. A
  // one-operand operator of length 1 at element 4, with a three-element operand, goes from 5 to 8
  // and returns 8.
  for (int i = 0; i < nargs; ++i) elt = dump_subexp(exp, stream, elt);
  return elt;
}

const exp_descriptor &ada_exp_descriptor() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const ada_exp_descriptor_ops descriptor;
  return descriptor;
}

} // namespace vesk
