// Parsed expressions. A parser writes an expression as a flat array of elements in prefix order: each operator is a
// block that opens and closes with its opcode and holds its own operands, followed by its subexpressions. The
// language that parsed it interprets the elements.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vesk {

class internalvar;
class language_defn;
class objfile;
class veskarch;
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

/// One element: 16 bytes, so that inline text packs 16 bytes to an element.
union exp_element {
  exp_opcode opcode;
  symbol *sym;
  int64_t longconst;
  long double doubleconst;
  uint8_t decfloatconst[16];
  char string;
  struct type *type;
  internalvar *var;
  const struct block *block;
  objfile *obj;
};
static_assert(sizeof(exp_element) == 16);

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

/// One row of a language's operator table.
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
  const language_defn *language = nullptr;
  veskarch *arch = nullptr;
  std::vector<exp_element> elts;
};
using expression_up = std::unique_ptr<expression>;

} // namespace vesk
