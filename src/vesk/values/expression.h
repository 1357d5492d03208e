// Parsed expressions. An expression is one flat array of 16-byte elements. Each operator is a block of its own
// elements that opens and closes with its opcode and holds its operands between; its subexpressions are further
// blocks. A parser writes the blocks in postfix order (subexpressions first); the parse framework turns the array into
// prefix order (the operator's block, then its subexpressions in source order) before anyone evaluates, prints or
// walks it. The language that parsed an expression interprets its elements through its expression descriptor.
#pragma once

#include "vesk/support/core_addr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vesk {

class internalvar;
class language_defn;
class objfile;
class ui_file;
class value_ref_ptr;
class veskarch;
struct bound_minimal_symbol;
struct minimal_symbol;
struct block;
struct symbol;
struct type;

/// The order matters: an opcode below `BINOP_END` that has no layout of its own takes two operands.
enum exp_opcode : int32_t {
  OP_NULL,
  BINOP_ADD,
  BINOP_SUB,
  BINOP_MUL,
  BINOP_DIV,
  BINOP_REM,
  BINOP_MOD,
  BINOP_LSH,
  BINOP_RSH,
  BINOP_LOGICAL_AND,
  BINOP_LOGICAL_OR,
  BINOP_BITWISE_AND,
  BINOP_BITWISE_IOR,
  BINOP_BITWISE_XOR,
  BINOP_EQUAL,
  BINOP_NOTEQUAL,
  BINOP_LESS,
  BINOP_GTR,
  BINOP_LEQ,
  BINOP_GEQ,
  BINOP_REPEAT,
  BINOP_ASSIGN,
  BINOP_COMMA,
  BINOP_SUBSCRIPT,
  BINOP_EXP,
  BINOP_MIN,
  BINOP_MAX,
  STRUCTOP_MEMBER,
  STRUCTOP_MPTR,
  TYPE_INSTANCE,
  BINOP_INTDIV,
  BINOP_ASSIGN_MODIFY,
  BINOP_VAL,
  BINOP_CONCAT,
  BINOP_IN,
  BINOP_RANGE,
  BINOP_END,
  TERNOP_COND,
  TERNOP_SLICE,
  MULTI_SUBSCRIPT,
  OP_LONG,
  OP_DOUBLE,
  OP_VAR_VALUE,
  OP_VAR_ENTRY_VALUE,
  OP_LAST,
  OP_REGISTER,
  OP_INTERNALVAR,
  OP_FUNCALL,
  OP_OBJC_MSGCALL,
  OP_F77_UNDETERMINED_ARGLIST,
  OP_COMPLEX,
  OP_STRING,
  OP_ARRAY,
  UNOP_CAST,
  UNOP_CAST_TYPE,
  UNOP_DYNAMIC_CAST,
  UNOP_REINTERPRET_CAST,
  UNOP_MEMVAL,
  UNOP_MEMVAL_TLS,
  UNOP_MEMVAL_TYPE,
  UNOP_NEG,
  UNOP_LOGICAL_NOT,
  UNOP_COMPLEMENT,
  UNOP_IND,
  UNOP_ADDR,
  UNOP_PREINCREMENT,
  UNOP_POSTINCREMENT,
  UNOP_PREDECREMENT,
  UNOP_POSTDECREMENT,
  UNOP_SIZEOF,
  UNOP_PLUS,
  UNOP_CAP,
  UNOP_CHR,
  UNOP_ORD,
  UNOP_ABS,
  UNOP_FLOAT,
  UNOP_HIGH,
  UNOP_MAX,
  UNOP_MIN,
  UNOP_ODD,
  UNOP_TRUNC,
  OP_BOOL,
  OP_M2_STRING,
  STRUCTOP_STRUCT,
  STRUCTOP_PTR,
  OP_THIS,
  OP_OBJC_SELECTOR,
  OP_SCOPE,
  OP_TYPE,
  OP_NAME,
  OP_OBJC_NSSTRING,
  OP_F90_RANGE,
  OP_DECFLOAT,
  OP_ADL_FUNC,
  OP_TYPEOF,
  OP_DECLTYPE,
  OP_TYPEID,
  /// Language opcodes start here; those that follow are Ada's.
  OP_EXTENDED0,
  BINOP_IN_BOUNDS,
  TERNOP_IN_RANGE,
  OP_ATR_FIRST,
  OP_ATR_LAST,
  OP_ATR_LENGTH,
  OP_ATR_IMAGE,
  OP_ATR_MAX,
  OP_ATR_MIN,
  OP_ATR_MODULUS,
  OP_ATR_POS,
  OP_ATR_SIZE,
  OP_ATR_TAG,
  OP_ATR_VAL,
  UNOP_QUAL,
  UNOP_IN_RANGE,
  OP_AGGREGATE,
  OP_OTHERS,
  OP_CHOICES,
  OP_POSITIONAL,
  OP_DISCRETE_RANGE,
  OP_UNUSED_LAST
};
static_assert(OP_TYPEID == 96 && OP_UNUSED_LAST == 118);

/// One element: 16 bytes, so that inline text packs 16 bytes to an element. An element written from an opcode, a
/// pointer or an integer has its other bytes zero.
union exp_element {
  exp_opcode opcode;
  struct symbol *symbol;
  int64_t longconst;
  long double doubleconst;
  uint8_t decfloatconst[16];
  char string;
  struct type *type;
  class internalvar *internalvar;
  const struct block *block;
  class objfile *objfile;
};
static_assert(sizeof(exp_element) == 16);

/// Elements that hold `bytes` bytes of text with no terminator.
constexpr int bytes_to_exp_elem(int64_t bytes) { return int((bytes + 15) / 16); }

/// The kinds of range of `OP_F90_RANGE`: which bounds were left out.
enum range_type : int { BOTH_BOUND_DEFAULT, LOW_BOUND_DEFAULT, HIGH_BOUND_DEFAULT, NONE_BOUND_DEFAULT };

/// Binding strength when expressions are printed, loosest first.
enum precedence : uint8_t {
  PREC_NULL,
  PREC_COMMA,
  PREC_ABOVE_COMMA,
  PREC_ASSIGN,
  PREC_LOGICAL_OR,
  PREC_LOGICAL_AND,
  PREC_BITWISE_IOR,
  PREC_BITWISE_AND,
  PREC_BITWISE_XOR,
  PREC_EQUAL,
  PREC_ORDER,
  PREC_SHIFT,
  PREC_ADD,
  PREC_MUL,
  PREC_REPEAT,
  PREC_HYPER,
  PREC_PREFIX,
  PREC_SUFFIX,
  PREC_BUILTIN_FUNCTION
};

/// One row of a language's operator table; a table ends with a row whose opcode is `OP_NULL`.
struct op_print {
  const char *string;
  exp_opcode opcode;
  precedence prec;
  /// For a binary operator: right-associative; for a unary one: postfix.
  bool right_assoc;
};

/// How evaluation treats side effects.
enum noside : uint8_t { EVAL_NORMAL, EVAL_SKIP, EVAL_AVOID_SIDE_EFFECTS };

struct expression {
  /// The language that parsed the expression (its descriptor interprets every element) and the architecture current
  /// then (built-in types, register names).
  const class language_defn *language_defn = nullptr;
  class veskarch *veskarch = nullptr;
  std::vector<exp_element> elts;

  int nelts() const { return int(elts.size()); }
  exp_opcode opcode(int pos) const { return elts[size_t(pos)].opcode; }
  /// The text of the run whose leading count is the element at `pos` (the bytes follow it).
  std::string_view text(int pos) const;
  /// Bytes held in `count` elements from `pos`: the pieces of the vector form of `OP_STRING`, a decimal float.
  std::string_view bytes(int pos, int64_t count) const;
};
using expression_up = std::unique_ptr<expression>;

/// The object files an operator block refers to are answered one at a time; the walk stops at the first true answer.
using objfile_predicate = std::function<bool(objfile *)>;

/// The six operations of a language on its expressions. A language with opcodes of its own overrides them and passes
/// every other opcode to the standard operation; each default is that standard operation.
class exp_descriptor {
public:
  virtual ~exp_descriptor() = default;
  /// Prints the subexpression at `*pos` as source text and moves `*pos` past it.
  virtual void print_subexp(const expression &exp, int *pos, ui_file &stream, precedence prec) const;
  /// Describes the operator block that ends just before `end`: its own element count and its subexpression count.
  virtual void operator_length(const expression &exp, int end, int *oplenp, int *argsp) const;
  /// Asks `pred` about each object file that the operands of the block at `pos` refer to; true at the first yes.
  virtual bool operator_check(const expression &exp, int pos, const objfile_predicate &pred) const;
  /// The opcode's name for dumps.
  virtual const char *op_name(exp_opcode opcode) const;
  /// Prints the operands of the operator at `elt`, dumps its subexpressions, and returns the index past them all.
  virtual int dump_subexp_body(const expression &exp, ui_file &stream, int elt) const;
  /// Evaluates the subexpression at `*pos` and moves `*pos` past it.
  virtual value_ref_ptr evaluate_exp(struct type *expect_type, const expression &exp, int *pos,
                                     enum noside noside) const;
};

/// The descriptor of languages without opcodes or an evaluator of their own.
const exp_descriptor &exp_descriptor_standard();

void print_subexp_standard(const expression &exp, int *pos, ui_file &stream, precedence prec);
/// Element counts of the standard opcodes' blocks; "?error in operator_length_standard" at or before the start.
void operator_length_standard(const expression &exp, int end, int *oplenp, int *argsp);
bool operator_check_standard(const expression &exp, int pos, const objfile_predicate &pred);
const char *op_name_standard(exp_opcode opcode);
int dump_subexp_body_standard(const expression &exp, ui_file &stream, int elt);
/// The standard evaluator.
value_ref_ptr evaluate_subexp_standard(struct type *expect_type, const expression &exp, int *pos, enum noside noside);

/// Whether any element of the expression refers to the object file (not a separate debugging file).
bool exp_uses_objfile(const expression &exp, objfile *objfile);

/// Parses one expression from `*text` in the context of `block` and `pc` (no block: the selected frame's); with
/// `comma` a top-level comma ends it. `*text` is left just after what was parsed.
expression_up parse_exp_1(const char **text, CORE_ADDR pc, const struct block *block, bool comma);
/// Parses the whole text: "Junk after end of expression." when something is left.
expression_up parse_expression(std::string_view text);

} // namespace vesk
