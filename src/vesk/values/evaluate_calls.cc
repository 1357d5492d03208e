// The evaluator's calls, aggregate literals, type instances, sizeof, address-of and the array coercion of operands.
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/evaluate_internal.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/user_operators.h"
#include "vesk/values/value_arithmetic.h"
#include "vesk/values/value_services.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace vesk {

using namespace evaluation;

namespace {

// The three types an internal function call needs, taken from the expression's architecture.
internalvar_types internalvar_types_of(const expression &exp) {
  const builtin_type &b = builtins(exp);
  return {b.builtin_void, b.builtin_int, b.internal_fn};
}

// Unlike is_c_family, a null language answers false here, so overload resolution is not tried
// without a known C++ context.
bool is_cplus(const expression &exp) {
  const language_defn *language = language_of(exp);
  return language && language->la_language == language_cplus;
}

/// The call proper, once the function and its arguments are known.
value_ref_ptr call_function(const expression &exp, value_ref_ptr function, std::vector<value_ref_ptr> &arguments,
                            noside mode) {
  // Comes before the null check, so that a skipped call raises no error for a function that was
  // not found.
  if (mode == EVAL_SKIP) return skip_result(exp);
  if (!function) error("Cannot evaluate function -- may be inlined");
  struct type *t = check_typedef(function->type);
  // Nothing is called in this mode. An empty value of the return type is enough for the caller,
  // which looks at the type alone.
  if (mode == EVAL_AVOID_SIDE_EFFECTS) {
    // What an internal function returns is not in its type, so an int zero stands for it until the
    // call is really made.
    if (t->code() == TYPE_CODE_INTERNAL_FUNCTION) return value_zero(builtins(exp).builtin_int, not_lval);
    // A call through a pointer, as a virtual method's is, returns what the pointed-to function returns.
    if (t->code() == TYPE_CODE_PTR && t->target() != nullptr) {
      struct type *pointed = check_typedef(t->target());
      if (pointed->code() == TYPE_CODE_FUNC || pointed->code() == TYPE_CODE_METHOD) t = pointed;
    }
    struct type *target = t->target();
    // For an indirect function the type's target is one level short of the result, so the target's
    // own target is used when there is one.
    if (t->main_type->flag_gnu_ifunc && target && target->target()) return allocate_value(target->target());
    if (target) return allocate_value(target);
    error("Expression of type other than \"Function returning ...\" used as function");
  }
  // These pointers are borrowed. `arguments` holds the references that keep the values alive until
  // the call returns.
  std::vector<value *> raw;
  for (value_ref_ptr &a : arguments) raw.push_back(a.get());
  if (t->code() == TYPE_CODE_INTERNAL_FUNCTION)
    return call_internal_function(internalvar_types_of(exp), *function, raw);
  return call_services().call_function_by_hand(*function, raw);
}

/// Whether the subexpression at `pc` is a C-family array variable, which decays to a pointer as an operand.
bool is_decaying_array(const expression &exp, int pc) {
  // Reads just the opcode and the symbol, which sits two elements after it, so callers can ask
  // before they move the position. An array reached through a member or a subscript answers false.
  if (exp.elts[size_t(pc)].opcode != OP_VAR_VALUE) return false;
  struct type *t = check_typedef(exp.elts[size_t(pc + 2)].symbol->type);
  // Vectors share the array type code but are passed as values, so they must not decay.
  return t->code() == TYPE_CODE_ARRAY && !t->main_type->flag_vector && is_c_family(language_of(exp));
}

/// Whether `parameter` is a reference to an array, which an array argument binds to as it is, without decaying.
bool binds_arrays(struct type *parameter) {
  struct type *t = check_typedef(parameter);
  return t->code() == TYPE_CODE_REF && check_typedef(t->target())->code() == TYPE_CODE_ARRAY;
}

/// An array variable bound to a reference parameter: a reference to the array, which the call passes by address
/// whatever the qualifiers of the parameter's array.
value_ref_ptr bound_array(const expression &exp, int *pos, noside mode) {
  // The reference is made only in normal mode; in the other modes the array itself is returned and
  // no address is asked for.
  value_ref_ptr array = evaluate_subexp(nullptr, exp, pos, mode);
  return mode == EVAL_NORMAL ? value_ref(*array) : array;
}

/// The arguments of a call: the first ones against the declared parameters when the function's type has them.
/// With `starts`, the position of each argument's subexpression is recorded.
std::vector<value_ref_ptr> evaluate_arguments(const expression &exp, int *pos, int count, struct type *function_type,
                                              noside mode, std::vector<int> *starts = nullptr) {
  std::vector<value_ref_ptr> arguments;
  struct type *t = function_type ? check_typedef(function_type) : nullptr;
  // A call through a function pointer is checked against the parameters of the function it points
  // to.
  if (t && t->code() == TYPE_CODE_PTR) t = check_typedef(t->target());
  const bool typed = t && (t->code() == TYPE_CODE_FUNC || t->code() == TYPE_CODE_METHOD);
  for (int i = 0; i < count; ++i) {
    // Recorded before the argument is evaluated, since the evaluation moves the position past it.
    if (starts) starts->push_back(*pos);
    // Three cases in order: an array variable meeting a reference to an array is bound whole;
    // another declared parameter passes its type down as the expected one, which lets a brace
    // literal be built as that struct; the rest are evaluated with array decay. With two declared
    // parameters, a third argument takes the last route.
    if (typed && size_t(i) < t->fields().size() && binds_arrays(t->fields()[size_t(i)].type) &&
        is_decaying_array(exp, *pos))
      arguments.push_back(bound_array(exp, pos, mode));
    else if (typed && size_t(i) < t->fields().size())
      arguments.push_back(evaluate_subexp(t->fields()[size_t(i)].type, exp, pos, mode));
    else
      arguments.push_back(evaluate_subexp_with_coercion(exp, pos, mode));
  }
  return arguments;
}

/// Overload resolution ranks the arguments with array variables decayed to pointers, as C++ converts them for
/// any parameter but a reference. Once the function is chosen, an array variable whose parameter is a reference to an
/// array is taken again as the array itself, so that the reference binds to it and it is passed by its address, as
/// the program's own call passes it. `starts` holds each argument's position, or -1 where it has none (`this').
void bind_arrays_to_references(const expression &exp, const value_ref_ptr &function, std::span<value_ref_ptr> arguments,
                               std::span<const int> starts, noside mode) {
  if (!function || mode == EVAL_SKIP) return;
  struct type *t = check_typedef(function->type);
  // A virtual method arrives as a pointer to a function, so its parameter list is one step further
  // on.
  if (t->code() == TYPE_CODE_PTR) t = check_typedef(t->target());
  if (t->code() != TYPE_CODE_FUNC && t->code() != TYPE_CODE_METHOD) return;
  // The shortest of the three lists sets the limit: variable arguments have no parameter to
  // compare with and stay as they are.
  const size_t n = std::min({arguments.size(), starts.size(), t->fields().size()});
  for (size_t i = 0; i < n; ++i) {
    // A copy, because evaluation advances it. Evaluating the argument a second time repeats no
    // side effect, as is_decaying_array admits nothing but a plain variable.
    int at = starts[i];
    if (at >= 0 && binds_arrays(t->fields()[i].type) && is_decaying_array(exp, at))
      arguments[i] = bound_array(exp, &at, mode);
  }
}

// Applies the program's own `->` operators one after another, as C++ does, until the result has
// none. An object whose operator returns a second object with such an operator goes round twice.
value_ref_ptr follow_arrows(value_ref_ptr pointer, noside mode) {
  while (unop_user_defined_p(STRUCTOP_PTR, *pointer)) {
    try {
      pointer = value_x_unop(*pointer, STRUCTOP_PTR, mode);
    } catch (const vesk_exception &e) {
      // No matching operator ends the chain with the value reached so far; other errors are passed
      // on.
      if (e.error == NOT_FOUND_ERROR) break;
      throw;
    }
  }
  return pointer;
}

// A skipped evaluation is the way to step over operands, whose lengths differ and are known only
// by walking them.
void skip_subexpressions(const expression &exp, int *pos, int count) {
  for (int i = 0; i < count; ++i) evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
}

} // namespace

int calc_f77_array_dims(struct type *array_type) {
  if (array_type->code() != TYPE_CODE_ARRAY) error("Can't get dimensions for a non-array type");
  // The array passed in is the first dimension. An array of arrays of int gives 2: one for itself
  // and one for its target, while the int adds nothing.
  int dimensions = 1;
  // Damaged debugging information can make the chain of targets a cycle: the walk ends after as many steps as any
  // real type could take.
  int steps = 0;
  for (struct type *inner = array_type->target(); inner != nullptr && ++steps <= 1024; inner = inner->target())
    if (inner->code() == TYPE_CODE_ARRAY) ++dimensions;
  return dimensions;
}

namespace evaluation {

// Elements run: opcode, argument count, closing element, the function's subexpression, then the
// arguments. The opcode of the function part picks the route, since member pointers, methods,
// scoped names and overloads each need the arguments or an object before the function can be
// settled. Every route must leave the position after the last argument, also when skipping, or the
// enclosing expression would read the wrong elements.
value_ref_ptr evaluate_funcall(struct type *, const expression &exp, int *pos, noside mode) {
  const int pc = *pos;
  int count = int(exp.elts[size_t(pc + 1)].longconst);
  *pos += 3;
  const int function_pc = *pos;
  const exp_opcode op = exp.elts[size_t(function_pc)].opcode;
  value_ref_ptr function, object;
  std::vector<value_ref_ptr> arguments;

  if (op == STRUCTOP_MEMBER || op == STRUCTOP_MPTR) {
    *pos += 1;
    // Two operands precede the arguments, the object and the member pointer, so with three
    // arguments five subexpressions are passed over.
    if (mode == EVAL_SKIP) {
      skip_subexpressions(exp, pos, 2 + count);
      return skip_result(exp);
    }
    object = evaluate_subexp(nullptr, exp, pos, mode);
    value_ref_ptr member = evaluate_member_operand(exp, pos, mode);
    struct type *t = check_typedef(member->type);
    if (t->code() == TYPE_CODE_METHODPTR) {
      object = member_pointer_object(*object, op, mode);
      // For a type-only evaluation a zero value of the method type is enough, because
      // call_function reads just its return type. The object is appended after this step, so it is
      // the pointer as it stands after the look-up that becomes `this'.
      function = mode == EVAL_AVOID_SIDE_EFFECTS ? value_zero(t->target(), not_lval)
                                                 : cplus_abi().method_ptr_to_value(object, *member);
      arguments.push_back(object);
    } else if (t->code() == TYPE_CODE_MEMBERPTR) {
      // A member holding a function pointer: no `this' is passed.
      function = data_member_value(*object, *member, op, mode);
    } else {
      error("Non-pointer-to-member value used in pointer-to-member construct");
    }
    // No function type is passed, so these arguments are evaluated on their own, with array
    // variables decaying, and not against the declared parameters.
    for (value_ref_ptr &a : evaluate_arguments(exp, pos, count, nullptr, mode)) arguments.push_back(a);
    return call_function(exp, function, arguments, mode);
  }

  if (op == STRUCTOP_STRUCT || op == STRUCTOP_PTR) {
    const std::string_view name = expression_text(exp, function_pc + 1);
    *pos += 2 + text_run_elements(int64_t(name.size()));
    // The name has been stepped over already; what remains is the object and the arguments.
    if (mode == EVAL_SKIP) {
      skip_subexpressions(exp, pos, 1 + count);
      return skip_result(exp);
    }
    // Both forms end in a pointer: `.` takes the address of its object, while `->` evaluates its
    // operand and follows any operators the program defines for it.
    if (op == STRUCTOP_STRUCT) {
      object = evaluate_subexp_for_address(exp, pos, mode);
    } else {
      object = follow_arrows(evaluate_subexp(nullptr, exp, pos, mode), mode);
    }
    // The leading -1 stands for the object, so that entry i here always describes arguments[i].
    std::vector<int> starts{-1};
    std::vector<value_ref_ptr> given = evaluate_arguments(exp, pos, count, nullptr, mode, &starts);
    // The object goes first: the method's `this`.
    arguments.push_back(object);
    for (value_ref_ptr &a : given) arguments.push_back(a);
    bool is_static = false;
    // Overloads are ranked only for C++ and only while the setting is on. Otherwise the member is
    // looked up by value_struct_elt.
    const bool resolved = overload_resolution && is_cplus(exp);
    if (resolved) {
      value_ref_ptr chosen;
      find_overload_match(arguments, name, METHOD, &arguments[0], nullptr, &chosen, nullptr, &is_static, false);
      function = chosen;
    } else {
      value_ref_ptr target = object;
      std::span<value_ref_ptr> span(arguments);
      function =
          value_struct_elt(target, &span, name, &is_static, op == STRUCTOP_STRUCT ? "structure" : "structure pointer");
      // The look-up may have moved `target` to a base class part, so `this' is rebuilt from it.
      // With the object at 0x1000 and an embedded offset of 8, the method receives 0x1008.
      arguments[0] = value_from_pointer(lookup_pointer_type(target->type),
                                        value_address(*target) + CORE_ADDR(target->embedded_offset));
    }
    // A static method takes no `this'. The entry in `starts` goes with it, or each later argument
    // would be matched with its neighbour's position.
    if (is_static) {
      arguments.erase(arguments.begin());
      starts.erase(starts.begin());
    }
    // Done after the static case is settled, as parameters and arguments must line up by index.
    if (resolved) bind_arrays_to_references(exp, function, arguments, starts, mode);
    return call_function(exp, function, arguments, mode);
  }

  // With overload resolution off, or in another language, a scoped name is evaluated like any
  // other function expression by the code at the end.
  if (op == OP_SCOPE && overload_resolution && is_cplus(exp)) {
    struct type *scope = exp.elts[size_t(function_pc + 1)].type;
    const std::string_view name = expression_text(exp, function_pc + 2);
    *pos += 3 + text_run_elements(int64_t(name.size()));
    struct type *resolved = check_typedef(scope);
    // A function in a namespace needs no object, so its symbol alone seeds the overload search.
    if (resolved->code() == TYPE_CODE_NAMESPACE) {
      symbol *sym = cp_lookup_symbol_namespace(resolved->main_type->tag_name, name, nullptr, VAR_DOMAIN);
      if (sym == nullptr) error("No symbol \"%s\" in namespace \"%s\".", name, resolved->main_type->tag_name);
      std::vector<int> starts;
      arguments = evaluate_arguments(exp, pos, count, nullptr, mode, &starts);
      symbol *chosen = sym;
      find_overload_match(arguments, {}, NON_METHOD, nullptr, sym, nullptr, &chosen, nullptr, true);
      function = value_of_variable(chosen, nullptr);
      bind_arrays_to_references(exp, function, arguments, starts, mode);
      return call_function(exp, function, arguments, mode);
    }
    if (resolved->code() != TYPE_CODE_STRUCT && resolved->code() != TYPE_CODE_UNION)
      internal_error(__FILE__, __LINE__, "TYPE_CODE (type) == TYPE_CODE_STRUCT");
    // No object is named: a typed one stands in for the method look-up, and a pointer to it for `this', as a
    // call through an object passes one, so that a method which needs it is found and refused for lacking it.
    value_ref_ptr object = value_zero(scope, lval_memory);
    arguments.push_back(value_from_pointer(lookup_pointer_type(scope), 0));
    // Holds no entry for the pointer in arguments[0]. The two lists are out of step until that
    // pointer is erased below.
    std::vector<int> starts;
    for (value_ref_ptr &a : evaluate_arguments(exp, pos, count, nullptr, mode, &starts)) arguments.push_back(a);
    bool is_static = false;
    value_ref_ptr chosen;
    find_overload_match(arguments, name, METHOD, &object, nullptr, &chosen, nullptr, &is_static, false);
    // A method that needs an object stops here, so the null pointer is never passed to the
    // program.
    if (!is_static) error("Call to overloaded function %s requires `this' pointer", name);
    arguments.erase(arguments.begin());
    bind_arrays_to_references(exp, chosen, arguments, starts, mode);
    return call_function(exp, chosen, arguments, mode);
  }

  // The arguments come first here because the function is searched for with their types; only then
  // can the function's own subexpression be evaluated.
  if (op == OP_ADL_FUNC) {
    const std::string_view name = expression_text(exp, function_pc + 3);
    // The name's run starts three elements in and one closing element follows it. A five-letter
    // name has a run of 3, which puts the first argument at function_pc + 7.
    const int after = function_pc + 4 + text_run_elements(int64_t(name.size()));
    *pos = after;
    std::vector<int> starts;
    arguments = evaluate_arguments(exp, pos, count, nullptr, mode, &starts);
    symbol *chosen = nullptr;
    find_overload_match(arguments, name, NON_METHOD, nullptr, nullptr, nullptr, &chosen, nullptr, false);
    // The chosen function is written back into the expression: its evaluation reads that slot.
    const_cast<expression &>(exp).elts[size_t(function_pc + 2)].symbol = chosen;
    // A separate position, since `pos` already stands after the arguments and must not go back to
    // the function.
    int at = function_pc;
    function = evaluate_subexp(nullptr, exp, &at, mode);
    bind_arrays_to_references(exp, function, arguments, starts, mode);
    return call_function(exp, function, arguments, mode);
  }

  if (op == OP_VAR_VALUE && overload_resolution && is_cplus(exp)) {
    *pos += 4;
    std::vector<int> starts;
    arguments = evaluate_arguments(exp, pos, count, nullptr, mode, &starts);
    symbol *chosen = exp.elts[size_t(function_pc + 2)].symbol;
    // The symbol goes in as the starting point of the search and comes out as the chosen overload.
    // Its four elements were stepped over above, so that the arguments could be evaluated first.
    find_overload_match(arguments, {}, NON_METHOD, nullptr, chosen, nullptr, &chosen, nullptr, false);
    // A later evaluation of the same expression starts from the chosen function.
    // The chosen function is written back into the expression: its evaluation reads that slot.
    const_cast<expression &>(exp).elts[size_t(function_pc + 2)].symbol = chosen;
    int at = function_pc;
    function = evaluate_subexp(nullptr, exp, &at, mode);
    bind_arrays_to_references(exp, function, arguments, starts, mode);
    return call_function(exp, function, arguments, mode);
  }

  function = evaluate_subexp_with_coercion(exp, pos, mode);
  // The function's own type guides the arguments on this route. When skipping, the value is a mere
  // placeholder whose type says nothing about parameters, so none is passed.
  arguments = evaluate_arguments(exp, pos, count, mode == EVAL_SKIP ? nullptr : function->type, mode);
  return call_function(exp, function, arguments, mode);
}

// Fortran writes subscripts, sections, substrings and calls alike, as a name with a parenthesised
// list. The operand's type decides which one it is, so the operand is evaluated before anything in
// the list is read.
value_ref_ptr evaluate_f77_arglist(const expression &exp, int *pos, noside mode) {
  const int count = int(exp.elts[size_t(*pos + 1)].longconst);
  *pos += 3;
  value_ref_ptr operand = evaluate_subexp_with_coercion(exp, pos, mode);
  struct type *t = check_typedef(operand->type);
  if (t->code() == TYPE_CODE_PTR) {
    struct type *target = check_typedef(t->target());
    // Pointers to these are followed, so that an array reached by pointer is subscripted like a
    // plain one. Other pointers stay as they are and are treated below as something to call.
    if (target->code() == TYPE_CODE_ARRAY || target->code() == TYPE_CODE_STRING || target->code() == TYPE_CODE_FUNC) {
      operand = value_ind(*operand);
      t = check_typedef(operand->type);
    }
  }
  auto subarray = [&]() {
    // A section takes the whole argument list: further subscripts would be left unread in the expression and then
    // taken for the operands of what follows.
    if (count != 1) error("A section may not be followed by further subscripts");
    const int range_pc = *pos;
    // Says which bounds were written: 2 has the lower one, 1 the upper one, 3 both. Only a written
    // bound has a subexpression to read.
    const int64_t kind = exp.elts[size_t(range_pc + 1)].longconst;
    *pos += 3;
    int64_t low = 0, high = -1;
    struct type *whole = check_typedef(operand->type);
    if (whole->fields().empty() || get_discrete_bounds(whole->fields()[0].type, low, high) < 0)
      error("slice from bad array or bitstring");
    // A missing bound defaults to that end of the whole array or string.
    int64_t from = low, to = high;
    if (kind == 2 || kind == 3) from = value_as_long(*evaluate_subexp(nullptr, exp, pos, mode));
    if (kind == 1 || kind == 3) to = value_as_long(*evaluate_subexp(nullptr, exp, pos, mode));
    // The slice takes a start and a length, and both bounds are included: 3 to 5 is three
    // elements.
    return value_slice(*operand, from, to - from + 1);
  };
  switch (t->code()) {
  case TYPE_CODE_ARRAY: {
    if (exp.elts[size_t(*pos)].opcode == OP_F90_RANGE) return subarray();
    if (count > 7) error("Too many subscripts for F77 (%d Max)", 7);
    // Each dimension needs its subscript, so a partly subscripted array is refused.
    if (count != calc_f77_array_dims(t)) error("Wrong number of subscripts");
    std::vector<int64_t> subscripts;
    // All subscripts are read first, in written order, because they are applied in the opposite
    // order.
    for (int i = 0; i < count; ++i) subscripts.push_back(value_as_long(*evaluate_subexp_with_coercion(exp, pos, mode)));
    value_ref_ptr array = operand;
    // The outermost array type belongs to the last subscript, as Fortran stores columns together.
    // For a(2,3) the 3 selects a column and the 2 then selects an element in it.
    for (int i = count - 1; i >= 0; --i) {
      int64_t low = 0, high = -1;
      struct type *dimension = check_typedef(array->type);
      // Bounds that cannot be read leave the lower one at 1, the Fortran default.
      if (dimension->fields().empty() || get_discrete_bounds(dimension->fields()[0].type, low, high) < 0) low = 1;
      array = value_subscripted_rvalue(*array, subscripts[size_t(i)], low);
    }
    return array;
  }
  case TYPE_CODE_STRING: {
    if (exp.elts[size_t(*pos)].opcode == OP_F90_RANGE) return subarray();
    value_ref_ptr index = evaluate_subexp_with_coercion(exp, pos, mode);
    return value_subscript(*operand, value_as_long(*index));
  }
  case TYPE_CODE_PTR:
  case TYPE_CODE_FUNC: {
    std::vector<value_ref_ptr> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(evaluate_subexp_with_coercion(exp, pos, mode));
    return call_function(exp, operand, arguments, mode);
  }
  default: error("Cannot perform substring on this type");
  }
}

namespace {

// Stores the element at every index its label names and returns the last of them, so that the
// caller can go on from there with unlabelled elements.
int64_t init_array_element(value &array, value &element, const expression &exp, int *pos, noside mode, int64_t low,
                           int64_t high) {
  const int element_length = int(check_typedef(element.type)->length);
  const exp_opcode op = exp.elts[size_t(*pos)].opcode;
  // A list of labels is a tree of commas. Each half is handled in turn, and the right one supplies
  // the returned index.
  if (op == BINOP_COMMA) {
    *pos += 1;
    init_array_element(array, element, exp, pos, mode, low, high);
    return init_array_element(array, element, exp, pos, mode, low, high);
  }
  if (op == BINOP_RANGE) {
    *pos += 1;
    const int64_t from = value_as_long(*evaluate_subexp(nullptr, exp, pos, mode));
    const int64_t to = value_as_long(*evaluate_subexp(nullptr, exp, pos, mode));
    // Both ends are tested before the first copy, so a range that does not fit changes nothing.
    if (from < low || to > high) error("tuple range index out of range");
    // Offsets count from the array's lower bound: with low 1 and 4-byte elements, index 3 lands at
    // byte 8. A range whose start is above its end copies nothing.
    for (int64_t index = from; index <= to; ++index)
      std::memcpy(value_contents_raw(array).data() + (index - low) * element_length, value_contents(element).data(),
                  size_t(element_length));
    return to;
  }
  const int64_t index = value_as_long(*evaluate_subexp(nullptr, exp, pos, mode));
  if (index < low || index > high) error("tuple index out of range");
  std::memcpy(value_contents_raw(array).data() + (index - low) * element_length, value_contents(element).data(),
              size_t(element_length));
  return index;
}

/// Skips the index label of an element: an index, a range, or a list of them.
void skip_index_label(const expression &exp, int *pos) { evaluate_subexp(nullptr, exp, pos, EVAL_SKIP); }

} // namespace

// The expected type decides what the braces mean: fields of a struct in order, elements of an
// array, or members of a set. Without such a type, or when skipping, the elements are evaluated on
// their own. A new value is filled in each case, never an existing object.
value_ref_ptr evaluate_array_literal(struct type *expect_type, const expression &exp, int *pos, noside mode) {
  const int pc = *pos;
  const int64_t low_index = exp.elts[size_t(pc + 1)].longconst, high_index = exp.elts[size_t(pc + 2)].longconst;
  // The header holds both index bounds, inclusive: 0 and 2 announce three elements.
  const int64_t n = high_index - low_index + 1;
  *pos += 4;
  // Typedefs are stripped just for the tests; allocation uses `expect_type`, so the result keeps
  // the type as it was named.
  struct type *expected = expect_type ? check_typedef(expect_type) : nullptr;
  if (expected && mode != EVAL_SKIP && expected->code() == TYPE_CODE_STRUCT) {
    value_ref_ptr result = allocate_value(expect_type);
    size_t fieldno = 0;
    const field_list &fields = expected->fields();
    for (int64_t i = 0; i < n; ++i) {
      while (fieldno < fields.size() && field_is_static(fields[fieldno])) ++fieldno;
      // Static members take no initializer and were passed over before this test. Too few
      // initializers raise no error, and the fields left over keep what allocate_value gave them.
      if (fieldno >= fields.size()) error("too many initializers");
      const field &f = fields[fieldno];
      if (check_typedef(f.type)->code() == TYPE_CODE_UNION && !f.name.empty() && f.name[0] == '0')
        error("don't know which variant you want to set");
      value_ref_ptr element = evaluate_subexp(f.type, exp, pos, mode);
      if (element->type != f.type) element = value_cast(f.type, *element);
      // A bit-field shares bytes with its neighbours, so it is merged in rather than copied. A
      // position of 21 means byte 2, bit 5 within it.
      if (f.bitsize) {
        modify_field(expect_type, value_contents_raw(*result).data() + f.loc.bitpos / 8, value_as_long(*element),
                     f.loc.bitpos % 8, int(f.bitsize));
      } else {
        const size_t length = check_typedef(element->type)->length;
        std::memcpy(value_contents_raw(*result).data() + f.loc.bitpos / 8, value_contents(*element).data(), length);
      }
      ++fieldno;
    }
    return result;
  }
  if (expected && mode != EVAL_SKIP && expected->code() == TYPE_CODE_ARRAY) {
    value_ref_ptr result = allocate_value(expect_type);
    struct type *element_type = expected->target();
    const int64_t element_length = check_typedef(element_type)->length;
    int64_t low, high;
    // Without readable bounds the size gives them: 12 bytes of 4-byte elements are indexed 0 to 2.
    // A zero element length would divide by zero, so it gives the empty range 0 to -1.
    if (expected->fields().empty() || get_discrete_bounds(expected->fields()[0].type, low, high) < 0)
      low = 0, high = element_length ? int64_t(expected->length) / element_length - 1 : -1;
    int64_t index = low;
    for (int64_t i = 0; i < n; ++i) {
      // A range opcode in front of an element marks a label here, not a range of values.
      const bool labelled = exp.elts[size_t(*pos)].opcode == BINOP_RANGE;
      int label_pos = 0;
      if (labelled) {
        *pos += 1;
        // The label comes before its value but can be applied only after the value exists. Its
        // place is kept, the label is skipped, and init_array_element reads it from there later.
        label_pos = *pos;
        skip_index_label(exp, pos);
      }
      value_ref_ptr element = evaluate_subexp(element_type, exp, pos, mode);
      if (element->type != element_type) element = value_cast(element_type, *element);
      if (labelled) {
        index = init_array_element(*result, *element, exp, &label_pos, mode, low, high);
      } else {
        // Unlabelled elements are checked one at a time before the copy; labelled ones have had
        // their indices checked already.
        if (index > high) error("Too many array elements");
        std::memcpy(value_contents_raw(*result).data() + (index - low) * element_length,
                    value_contents(*element).data(), size_t(element_length));
      }
      // Counting resumes after a label: an element labelled 4 is followed by index 5.
      ++index;
    }
    return result;
  }
  if (expected && mode != EVAL_SKIP && expected->code() == TYPE_CODE_SET) {
    value_ref_ptr set = allocate_value(expect_type);
    struct type *element_type = expected->fields()[0].type;
    int64_t low, high;
    if (get_discrete_bounds(element_type, low, high) < 0) error("(power)set type with unknown size");
    struct type *base = check_typedef(element_type);
    while (base->code() == TYPE_CODE_RANGE && base->target()) base = check_typedef(base->target());
    for (int64_t i = 0; i < n; ++i) {
      value_ref_ptr first, last;
      if (exp.elts[size_t(*pos)].opcode == BINOP_RANGE) {
        *pos += 1;
        first = evaluate_subexp(element_type, exp, pos, mode);
        last = evaluate_subexp(element_type, exp, pos, mode);
      } else {
        // A single member is handled as a range with equal ends.
        first = last = evaluate_subexp(element_type, exp, pos, mode);
      }
      auto base_of = [](struct type *t) {
        t = check_typedef(t);
        return t->code() == TYPE_CODE_RANGE && t->target() ? check_typedef(t->target()) : t;
      };
      struct type *a = base_of(first->type), *b = base_of(last->type);
      // Both ends must have the same kind of type, and enumerations must be the very same type,
      // since two of them share a type code.
      if (a->code() != b->code() || (a->code() == TYPE_CODE_ENUM && a != b))
        error("POWERSET tuple elements of different mode");
      if (a->code() != base->code() || (a->code() == TYPE_CODE_ENUM && a != base))
        error("incompatible POWERSET tuple elements");
      const int64_t from = value_as_long(*first), to = value_as_long(*last);
      // A reversed range adds no members and raises a warning instead of an error; the members
      // after it are still taken.
      if (from > to) {
        warning("empty POWERSET tuple range");
        continue;
      }
      if (from < low || to > high) error("POWERSET tuple element out of range");
      // Bits are numbered from the lowest value of the element type, not from zero.
      for (int64_t k = from - low; k <= to - low; ++k) {
        const int bit = int(k % 8);
        // Bit order within a byte follows the target. With a lower bound of 0, member 10 is bit 2
        // of byte 1: 0x04 on a little-endian target, 0x20 on a big-endian one. Setting a bit twice
        // is harmless, so members may repeat.
        value_contents_raw(*set)[size_t(k / 8)] |=
            uint8_t(1 << (get_type_layout(exp.veskarch).order == ::byte_order::big ? 7 - bit : bit));
      }
    }
    return set;
  }
  std::vector<value_ref_ptr> elements;
  // Runs in skip mode too, as this is what carries the position past the elements.
  for (int64_t i = 0; i < n; ++i) elements.push_back(evaluate_subexp_with_coercion(exp, pos, mode));
  if (mode == EVAL_SKIP) return skip_result(exp);
  std::vector<value *> raw;
  for (value_ref_ptr &e : elements) raw.push_back(e.get());
  return value_array(low_index, high_index, raw);
}

namespace {

/// The C++ function that the subexpression at POS names without scope, as the parser found it: one of its overloads.
symbol *plainly_named_function(const expression &exp, int pos) {
  if (exp.elts[size_t(pos)].opcode != OP_VAR_VALUE || !is_cplus(exp)) return nullptr;
  symbol *sym = exp.elts[size_t(pos + 2)].symbol;
  return sym->type != nullptr && check_typedef(sym->type)->code() == TYPE_CODE_FUNC ? sym : nullptr;
}

/// The overload of FUNCTION whose parameters are those of METHOD, which the type list at LIST wrote.
value_ref_ptr overload_of_parameters(const expression &exp, int *pos, const symbol &function, struct type &method,
                                     noside mode) {
  const block *b = exp.elts[size_t(*pos + 1)].block;
  *pos += 4;
  // The position has already passed the variable's four elements, so a skipped evaluation still
  // leaves it where the next part starts.
  if (mode == EVAL_SKIP) return skip_result(exp);
  if (symbol *chosen = find_overload_of_parameters(function, &method)) return variable_value(chosen, b, mode);
  error("No symbol \"%s\" in current context.",
        name_with_parameters(cp_name_without_params(symbol_natural_name(function)), method));
}

} // namespace

// Evaluates a function name followed by a list of parameter types, which picks one overload. The
// list is turned into a temporary method type, and that type is compared with the overloads. It
// lives on this call's stack together with its fields, so nothing may hold on to it after the
// return.
value_ref_ptr evaluate_type_instance(struct type *, const expression &exp, int *pos, noside mode) {
  const int pc = *pos;
  const int64_t qualifiers = exp.elts[size_t(pc + 1)].longconst;
  const int64_t count = exp.elts[size_t(pc + 2)].longconst;
  *pos += int(count) + 5;
  // A method type of the listed parameters: the expected type by which a scoped name picks its overload.
  main_type method_main;
  method_main.code = TYPE_CODE_METHOD;
  type method;
  method.length = 1;
  method.main_type = &method_main;
  // The qualifiers of the method itself, which its `this` points to.
  method.instance_flags = int32_t(qualifiers);
  std::vector<struct type *> params;
  for (int64_t i = 0; i < count; ++i) params.push_back(exp.elts[size_t(pc + 3 + i)].type);
  // A null last entry stands for `...`: it is taken off the list and becomes the varargs flag.
  if (!params.empty() && params.back() == nullptr) {
    method_main.flag_varargs = true;
    params.pop_back();
  } else if (!params.empty() && check_typedef(params.back())->code() == TYPE_CODE_VOID) {
    // A lone `void` means no parameters, so f(void) is compared with an empty list. Beside other
    // parameters it breaks an assumption of the parser's output, hence the internal error.
    method_main.flag_prototyped = true;
    if (params.size() != 1) internal_error(__FILE__, __LINE__, "nparams == 1");
    params.pop_back();
  }
  // Must be complete before its address goes into the field list, since growing the vector
  // afterwards could move the storage.
  std::vector<field> param_fields;
  for (struct type *p : params) param_fields.push_back(field{.type = p});
  method_main.fields = field_list{param_fields.data(), param_fields.size()};
  // A name without scope is resolved right here against the written parameters. Other forms are
  // evaluated with the method type as the expected type.
  if (symbol *function = plainly_named_function(exp, *pos))
    return overload_of_parameters(exp, pos, *function, method, mode);
  return evaluate_subexp_standard(&method, exp, pos, mode);
}

} // namespace evaluation

value_ref_ptr evaluate_subexp_with_coercion(const expression &exp, int *pos, noside mode) {
  const int pc = *pos;
  if (is_decaying_array(exp, pc)) {
    const symbol *sym = exp.elts[size_t(pc + 2)].symbol;
    *pos += 4;
    value_ref_ptr address = address_of_variable(sym, exp.elts[size_t(pc + 1)].block);
    // The address is a pointer to the whole array; the cast makes it a pointer to the first
    // element. An `int a[10]` becomes an `int *`, and its contents are not read.
    return value_cast(lookup_pointer_type(check_typedef(sym->type)->target()), *address);
  }
  return evaluate_subexp(nullptr, exp, pos, mode);
}

namespace {

// The address of an operand already evaluated.
value_ref_ptr address_of_evaluated(value &v, noside mode) {
  // Answers with a pointer type and a zero value, but still applies the rule that an operand needs
  // an address. For a reference, the address is that of the object it refers to.
  if (mode == EVAL_AVOID_SIDE_EFFECTS) {
    struct type *t = check_typedef(v.type);
    if (t->code() == TYPE_CODE_REF) return value_zero(lookup_pointer_type(t->target()), not_lval);
    if (v.lval == lval_memory || value_must_coerce_to_target(v))
      return value_zero(lookup_pointer_type(v.type), not_lval);
    error("Attempt to take address of value not located in memory.");
  }
  return value_addr(v);
}

} // namespace

// Handles the forms whose address can be formed without reading the object, so `&` works on memory
// that is unreadable or large. Everything else is evaluated first and its address taken
// afterwards.
value_ref_ptr evaluate_subexp_for_address(const expression &exp, int *pos, noside mode) {
  const int pc = *pos;
  const exp_opcode op = exp.elts[size_t(pc)].opcode;
  switch (op) {
  case UNOP_IND: {
    *pos += 1;
    value_ref_ptr operand = evaluate_subexp(nullptr, exp, pos, mode);
    // `&*' is not cut short when `*' is the program's own operator: its result is what the address is taken of.
    if (unop_user_defined_p(op, *operand)) return address_of_evaluated(*value_x_unop(*operand, op, mode), mode);
    // Taking the address undoes the indirection, so `&*p` gives p itself and p is never followed.
    // An array operand decays to a pointer first.
    return coerce_array(*operand);
  }
  case UNOP_MEMVAL: {
    *pos += 3;
    // The operand already is the address; it only needs the type of a pointer to the named type.
    value_ref_ptr address = evaluate_subexp(nullptr, exp, pos, mode);
    return value_cast(lookup_pointer_type(exp.elts[size_t(pc + 1)].type), *address);
  }
  case UNOP_MEMVAL_TYPE: {
    *pos += 1;
    struct type *t = evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS)->type;
    value_ref_ptr address = evaluate_subexp(nullptr, exp, pos, mode);
    return value_cast(lookup_pointer_type(t), *address);
  }
  case OP_VAR_VALUE: {
    const symbol *sym = exp.elts[size_t(pc + 2)].symbol;
    // Leaves the switch before the position moves, so the general path below evaluates the
    // variable from its start and takes the address of what it refers to.
    if (check_typedef(sym->type)->code() == TYPE_CODE_REF) break;
    *pos += 4;
    if (mode == EVAL_AVOID_SIDE_EFFECTS) {
      // Constants and register variables have no address, and this is reported even though only a
      // type was asked for.
      const address_class c = sym->aclass();
      if (c == LOC_CONST || c == LOC_CONST_BYTES || c == LOC_REGISTER)
        error("Attempt to take address of register or constant.");
      return value_zero(lookup_pointer_type(sym->type), not_lval);
    }
    return address_of_variable(sym, exp.elts[size_t(pc + 1)].block);
  }
  case OP_SCOPE: {
    const std::string_view name = expression_text(exp, pc + 2);
    *pos += 3 + text_run_elements(int64_t(name.size()));
    value_ref_ptr v = value_aggregate_elt(exp.elts[size_t(pc + 1)].type, name, nullptr, true, mode);
    if (!v) scoped_member_not_found(exp.elts[size_t(pc + 1)].type, name);
    return v;
  }
  default: break;
  }
  return address_of_evaluated(*evaluate_subexp(nullptr, exp, pos, mode), mode);
}

// The operand is never evaluated for its value, as in C: `sizeof *p` works when p points nowhere.
// Each case finds a type and moves the position past the whole operand.
value_ref_ptr evaluate_subexp_for_sizeof(const expression &exp, int *pos) {
  const int pc = *pos;
  struct type *int_type = builtins(exp).builtin_int;
  struct type *t;
  switch (exp.elts[size_t(pc)].opcode) {
  case UNOP_IND: {
    *pos += 1;
    value_ref_ptr v = evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS);
    t = check_typedef(v->type);
    // Only these three have a target type whose size could be meant.
    if (t->code() != TYPE_CODE_PTR && t->code() != TYPE_CODE_REF && t->code() != TYPE_CODE_ARRAY)
      error("Attempt to take contents of a non-pointer value.");
    t = check_typedef(t->target());
    break;
  }
  // The address is not needed, but the position must still pass it, or the rest of the expression would be read
  // from the middle of this one.
  case UNOP_MEMVAL:
    *pos += 3;
    t = check_typedef(exp.elts[size_t(pc + 1)].type);
    evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    break;
  case UNOP_MEMVAL_TYPE:
    *pos += 1;
    t = check_typedef(evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS)->type);
    evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    break;
  case OP_VAR_VALUE:
    *pos += 4;
    // The declared type is taken from the symbol directly, so neither a frame nor memory is
    // needed.
    t = check_typedef(exp.elts[size_t(pc + 2)].symbol->type);
    break;
  default: t = evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS)->type; break;
  }
  // `sizeof` gives an int, as the language's rules say; a length beyond its range wraps as C's cast would.
  return value_from_longest(int_type, int64_t(sizeof_length(t, exp.language_defn)));
}

uint64_t sizeof_length(struct type *t, const language_defn *language) {
  t = check_typedef(t);
  // A C++ reference to a 24-byte struct gives 24, not the size of the stored address. With a null
  // language the reference's own length is returned.
  if (t->code() == TYPE_CODE_REF && language != nullptr && language->la_language == language_cplus)
    t = check_typedef(t->target());
  return t->length;
}

} // namespace vesk
