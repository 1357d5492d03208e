/*
 * Implements subscripting, concatenation and repetition of strings, and operators that a class
 * defines itself. For the last, value_x_binop and value_x_unop strip references, insist on a
 * structure, turn the opcode into an operator name and hand the object's address plus any operand
 * to call_operator. That looks the function up, through overload resolution in C++ and by member
 * name otherwise, and then calls it or, when side effects are to be avoided, returns a zero of its
 * return type. Operands that do not fit end in an error.
 */
#include "vesk/values/user_operators.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_arithmetic.h"
#include "vesk/values/value_services.h"

#include <string>
#include <vector>

namespace vesk {
namespace {

// Returns null for an opcode that has no spelling here; value_x_binop turns that into an error
// before any lookup.
const char *binop_spelling(exp_opcode op) {
  switch (op) {
  case BINOP_ADD: return "+";
  case BINOP_SUB: return "-";
  case BINOP_MUL: return "*";
  case BINOP_DIV: return "/";
  case BINOP_REM: return "%";
  case BINOP_LSH: return "<<";
  case BINOP_RSH: return ">>";
  case BINOP_BITWISE_AND: return "&";
  case BINOP_BITWISE_IOR: return "|";
  case BINOP_BITWISE_XOR: return "^";
  case BINOP_LOGICAL_AND: return "&&";
  case BINOP_LOGICAL_OR: return "||";
  case BINOP_MIN: return "<?";
  case BINOP_MAX: return ">?";
  case BINOP_ASSIGN: return "=";
  case BINOP_EQUAL: return "==";
  case BINOP_NOTEQUAL: return "!=";
  case BINOP_LESS: return "<";
  case BINOP_GTR: return ">";
  case BINOP_GEQ: return ">=";
  case BINOP_LEQ: return "<=";
  case BINOP_SUBSCRIPT: return "[]";
  default: return nullptr;
  }
}

const char *assign_modify_spelling(exp_opcode op) {
  switch (op) {
  case BINOP_ADD: return "+=";
  case BINOP_SUB: return "-=";
  case BINOP_MUL: return "*=";
  case BINOP_DIV: return "/=";
  case BINOP_REM: return "%=";
  case BINOP_BITWISE_AND: return "&=";
  case BINOP_BITWISE_IOR: return "|=";
  case BINOP_BITWISE_XOR: return "^=";
  default: return nullptr;
  }
}

/// Finds and calls the operator function NAME with ARGUMENTS, the first of which is the object's address.
value_ref_ptr call_operator(std::vector<value_ref_ptr> &arguments, const std::string &name, value &a, noside mode) {
  value_ref_ptr function;
  bool is_static = false;
  if (current_language() && current_language()->la_language == language_cplus) {
    value_ref_ptr method;
    symbol *function_symbol = nullptr;
    // The search covers member and free functions alike and reports through METHOD or
    // FUNCTION_SYMBOL which kind it found.
    find_overload_match(arguments, name, BOTH, &arguments[0], nullptr, &method, &function_symbol, &is_static, false);
    if (method) {
      function = method;
    } else if (function_symbol) {
      function = value_of_variable(function_symbol, nullptr);
      // A free operator function takes the object itself as its first parameter, not a this
      // pointer, so the address is dereferenced again.
      arguments[0] = value_ind(*arguments[0]);
    } else {
      error("Could not find %s.", name);
    }
  } else {
    value_ref_ptr object = arguments[0];
    std::span<value_ref_ptr> rest(arguments);
    function = value_struct_elt(object, &rest, name, &is_static, "structure");
  }
  if (!function) throw_error(NOT_FOUND_ERROR, "member function %s not found", name);
  // A static member has no this parameter, so the object's address must not be passed.
  if (is_static) arguments.erase(arguments.begin());
  // Nothing is called in this mode. The caller still gets a value of the right type, with the same
  // kind of location as the object.
  if (mode == EVAL_AVOID_SIDE_EFFECTS) {
    struct type *return_type = check_typedef(function->type)->target();
    if (return_type == nullptr) error("Xinternal error: bad return type");
    return value_zero(return_type, a.lval);
  }
  // The call takes plain pointers; ARGUMENTS keeps the references that hold these values alive
  // until it returns.
  std::vector<value *> raw;
  for (value_ref_ptr &argument : arguments) raw.push_back(argument.get());
  return call_services().call_function_by_hand(*function, raw);
}

/// The bytes of a character or string value, and its character type.
struct character_bytes {
  std::vector<uint8_t> bytes;
  struct type *char_type;
};

character_bytes characters_of(value &v) {
  struct type *t = check_typedef(v.type);
  character_bytes out;
  if (t->code() == TYPE_CODE_CHAR) {
    out.bytes.push_back(uint8_t(value_as_long(v)));
    out.char_type = v.type;
  } else {
    const std::span<const uint8_t> contents = value_contents(v);
    // The contents start at the value's embedded offset and can run on past its own type, so just
    // the type's length is taken.
    out.bytes.assign(contents.begin(), contents.begin() + t->length);
    out.char_type = t->target();
  }
  return out;
}

} // namespace

// INDEX counts from the array's own lower bound. For bounds 1 to 5 and index 3, an array in memory
// is turned into a pointer to its first element and advanced by 3 - 1 = 2. A value that is not an
// array is indexed as a pointer, provided the language has C-style arrays.
value_ref_ptr value_subscript(value &array_arg, int64_t index) {
  bool c_style = current_language() == nullptr || current_language()->c_style_arrays;
  value_ref_ptr array = coerce_ref(array_arg);
  struct type *t = check_typedef(array->type);
  if (t->code() == TYPE_CODE_ARRAY || t->code() == TYPE_CODE_STRING) {
    int64_t low = 0, high = 0;
    // Unknown bounds become the empty range 0 to -1. No index then passes the range test below,
    // and the high >= 0 test keeps the warning quiet.
    if (!t->fields().empty() && get_discrete_bounds(t->fields()[0].type, low, high) < 0) low = 0, high = -1;
    // An array that is not in memory has no address to compute with, so the element is taken out
    // of the value itself.
    if (array->lval != lval_memory) return value_subscripted_rvalue(*array, index, low);
    if (!c_style) {
      // In a language without C-style arrays, an index outside the bounds gives a warning and is
      // then followed through memory as in C.
      if (index >= low && index <= high) return value_subscripted_rvalue(*array, index, low);
      if (high >= 0) warning("array or string index out of range");
      c_style = true;
    }
    index -= low;
    array = value_coerce_array(*array);
  }
  if (c_style) {
    value_ref_ptr element = value_ptradd(*array, index);
    return value_ind(*element);
  }
  error("not an array or string");
}

// An integer on the left is a repeat count: 3 and "ab" give "ababab", and a count of 0 gives an
// empty string. An integer on the right is refused whatever the left operand is; the left type
// just selects the message.
value_ref_ptr value_concat(value &a, value &b) {
  struct type *ta = check_typedef(a.type), *tb = check_typedef(b.type);
  const auto is_text = [](struct type *t) { return t->code() == TYPE_CODE_STRING || t->code() == TYPE_CODE_CHAR; };
  if (tb->code() == TYPE_CODE_INT) {
    if (ta->code() == TYPE_CODE_INT) error("can't repeat values of that type");
    if (is_text(ta)) error("Strings can only be concatenated with other strings.");
    if (ta->code() == TYPE_CODE_BOOL) error("Booleans can only be concatenated with other bitstrings or booleans.");
    error("illegal operands for concatenation.");
  }
  if (ta->code() == TYPE_CODE_INT) {
    if (tb->code() == TYPE_CODE_BOOL) error("unimplemented support for boolean repeats");
    if (!is_text(tb)) error("can't repeat values of that type");
    const int64_t count = value_as_long(a);
    // Checked before the loop, so a negative or huge count is reported rather than taken as an
    // empty or enormous string.
    if (count < 0 || count > INT32_MAX) error("Invalid number %d of repetitions.", count);
    const character_bytes piece = characters_of(b);
    std::vector<uint8_t> bytes;
    for (int64_t i = 0; i < count; ++i) bytes.insert(bytes.end(), piece.bytes.begin(), piece.bytes.end());
    return value_string(bytes.data(), bytes.size(), piece.char_type);
  }
  if (is_text(ta)) {
    if (!is_text(tb)) error("Strings can only be concatenated with other strings.");
    character_bytes first = characters_of(a);
    const character_bytes second = characters_of(b);
    first.bytes.insert(first.bytes.end(), second.bytes.begin(), second.bytes.end());
    // The result takes its character type from the left operand.
    return value_string(first.bytes.data(), first.bytes.size(), first.char_type);
  }
  if (ta->code() == TYPE_CODE_BOOL) {
    if (tb->code() != TYPE_CODE_BOOL) error("Booleans can only be concatenated with other bitstrings or booleans.");
    error("unimplemented support for boolean concatenation.");
  }
  error("illegal operands for concatenation.");
}

value_ref_ptr value_x_binop(value &a_arg, value &b_arg, exp_opcode op, exp_opcode other_op, noside mode) {
  value_ref_ptr a = coerce_ref(a_arg), b = coerce_ref(b_arg);
  if (check_typedef(a->type)->code() != TYPE_CODE_STRUCT) error("Can't do that binary op on that type");
  // For BINOP_ASSIGN_MODIFY the operator is in OTHER_OP: BINOP_ADD there gives "operator+=", while
  // BINOP_ADD as OP gives "operator+".
  const char *spelling = op == BINOP_ASSIGN_MODIFY ? assign_modify_spelling(other_op) : binop_spelling(op);
  if (spelling == nullptr) error("Invalid binary operation specified.");
  std::vector<value_ref_ptr> arguments{value_addr(*a), b};
  return call_operator(arguments, std::string("operator") + spelling, *a, mode);
}

value_ref_ptr value_x_unop(value &v_arg, exp_opcode op, noside mode) {
  value_ref_ptr v = coerce_ref(v_arg);
  if (check_typedef(v->type)->code() != TYPE_CODE_STRUCT) error("Can't do that unary op on that type");
  // Left unset here, so each case that does not end in an error has to assign it.
  const char *spelling;
  bool postfix = false;
  switch (op) {
  case UNOP_NEG: spelling = "-"; break;
  case UNOP_LOGICAL_NOT: spelling = "!"; break;
  case UNOP_COMPLEMENT: spelling = "~"; break;
  case UNOP_IND: spelling = "*"; break;
  case UNOP_PREINCREMENT: spelling = "++"; break;
  case UNOP_POSTINCREMENT: spelling = "++", postfix = true; break;
  case UNOP_PREDECREMENT: spelling = "--"; break;
  case UNOP_POSTDECREMENT: spelling = "--", postfix = true; break;
  case UNOP_PLUS: spelling = "+"; break;
  case STRUCTOP_PTR: spelling = "->"; break;
  default: error("Invalid unary operation specified.");
  }
  std::vector<value_ref_ptr> arguments{value_addr(*v)};
  // C++ tells x++ from ++x by an extra int parameter, so a postfix operator gets a zero as its
  // second argument to select that overload.
  if (postfix) arguments.push_back(value_from_longest(get_builtin_type(get_type_arch(v->type)).builtin_int, 0));
  return call_operator(arguments, std::string("operator") + spelling, *v, mode);
}

} // namespace vesk
