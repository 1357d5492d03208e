// Overload resolution: ranking the arguments of a call against each candidate's parameters, the methods of a class
// and its bases and the functions a name may mean in its namespace, and the choice among them.
#include "vesk/values/members.h"

#include "libquarn/objalloc.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/names.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/members_internal.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_services.h"

#include <optional>
#include <vector>

namespace vesk {
namespace {

// The outcome of a method search. A null `list` means nothing was found. Otherwise `index` is the
// group's place in the class that declares it, `basetype` is that class, and `offset` is where its
// subobject starts relative to the object searched. The last three are needed again when the
// chosen method is turned into a value.
struct method_list {
  const fn_fieldlist *list = nullptr;
  int index = -1;
  struct type *basetype = nullptr;
  int offset = 0;
};

// Searches depth first: a class's own groups before its bases, and both from last to first. The
// first hit ends the search, so a method hides the same name further up. If a class has `f(int)`
// and its base has `f(char *)`, the result is the group with `f(int)` alone, and the base's method
// is not ranked.
method_list find_method_list(value &object, std::string_view name, int offset, struct type *t) {
  t = check_typedef(t);
  const std::vector<fn_fieldlist> &lists = cplus_of(t).fn_fieldlists;
  for (int i = int(lists.size()) - 1; i >= 0; --i)
    if (strcmp_iw(lists[size_t(i)].name, name) == 0) {
      check_stub_method_group(t, i);
      return {&lists[size_t(i)], i, t, offset};
    }
  for (int i = n_baseclasses(t) - 1; i >= 0; --i) {
    const std::optional<int> base_off = base_offset(t, i, object, offset);
    method_list found = find_method_list(object, name, offset + base_off.value_or(0), t->fields()[size_t(i)].type);
    // A base whose offset cannot be found is still searched, with 0 standing in for the offset.
    // That turns into an error only when the method lies beneath that base, so an unrelated base
    // does not spoil the lookup.
    if (found.list && !base_off) error_value_optimized_out();
    if (found.list) return found;
  }
  return {};
}

// Gives the worst conversion found among the arguments. Element 0 of the vector rates the number
// of arguments, not one of them, so the loop starts at 1 and find_overload_match tests element 0
// itself. A static method was ranked without the object: with three arguments, elements 1 and 2
// are read.
oload_classification classify_oload_match(const badness_vector &best, int nargs, int static_offset) {
  oload_classification worst = STANDARD;
  for (int i = 1; i <= nargs - static_offset && size_t(i) < best.size(); ++i) {
    // A result of `compare_ranks` at or below 0 means the first rank is as bad as the second or
    // worse. Incompatibility settles the matter at once, whereas a non-standard conversion is just
    // noted, since a later argument may still be incompatible.
    if (compare_ranks(best[size_t(i)], INCOMPATIBLE_TYPE_BADNESS) <= 0) return INCOMPATIBLE;
    if (compare_ranks(best[size_t(i)], NS_POINTER_CONVERSION_BADNESS) <= 0) worst = NON_STANDARD;
  }
  return worst;
}

// Done once per call, before the candidates are tried, so that reading argument values is not
// repeated for each of them. The order of the arguments is kept, which find_oload_champ relies on
// when it drops the first.
std::vector<rank_argument> rank_arguments(std::span<value_ref_ptr> arguments) {
  std::vector<rank_argument> ranked;
  for (value_ref_ptr &a : arguments) {
    rank_argument r{a->type, 0};
    // An array of const characters that is no object of the program is a string literal.
    const struct type *t = check_typedef(a->type);
    r.string_literal = a->lval == not_lval && t->code() == TYPE_CODE_ARRAY && !t->main_type->flag_vector &&
                       (check_typedef(t->target())->instance_flags & TYPE_INSTANCE_FLAG_CONST) != 0;
    if (is_integral_type(check_typedef(a->type))) {
      // `number` is the caught error, not a value. An integer that cannot be read is ranked as 0
      // instead of ending the whole resolution.
      if (auto number = catch_exception(RETURN_MASK_ERROR, [&] { r.as_long = value_as_long(*a); })) r.as_long = 0;
    }
    ranked.push_back(r);
  }
  return ranked;
}

/// The index of the best candidate and its vector; -1 without candidates.
int find_oload_champ(std::span<value_ref_ptr> arguments, const std::vector<struct type *> &candidate_types,
                     const std::vector<bool> &is_static, const std::vector<std::string> &names, bool methods,
                     badness_vector &best) {
  int champion = -1;
  const std::vector<rank_argument> ranked = rank_arguments(arguments);
  for (size_t i = 0; i < candidate_types.size(); ++i) {
    // `candidate_types`, `is_static` and `names` run in parallel. A static method takes no object,
    // so for arguments {object, 1, 2} it is ranked against {1, 2}. The `min` keeps the subspan in
    // range when there are no arguments at all.
    const size_t static_offset = is_static[i] ? 1 : 0;
    std::vector<struct type *> params;
    struct type *candidate = check_typedef(candidate_types[i]);
    for (const field &f : candidate->fields()) params.push_back(f.type);
    const std::span<const rank_argument> given =
        std::span<const rank_argument>(ranked).subspan(std::min(static_offset, ranked.size()));
    badness_vector vector = rank_function(params, given, candidate->main_type->flag_varargs);
    // The first candidate becomes champion however badly it fits, so the caller has to classify
    // the result. A later one replaces it only when `compare_badness` gives 2, meaning its first
    // operand is better. On a tie, or where neither is better throughout, the earlier candidate
    // stays and no ambiguity is reported from here.
    if (champion < 0) {
      champion = int(i), best = vector;
    } else if (compare_badness(vector, best) == 2) {
      champion = int(i), best = vector;
    }
    if (overload_debug) {
      if (methods)
        fprintf_filtered(*vesk_stderr(), "Overloaded method instance %s, # of parms %d\n", names[i],
                         int(params.size()));
      else
        fprintf_filtered(*vesk_stderr(), "Overloaded function instance %s # of parms %d\n", names[i],
                         int(params.size()));
      for (size_t j = 0; j < given.size() && j < vector.size(); ++j)
        fprintf_filtered(*vesk_stderr(), "...Badness @ %d : %d\n", int(j), vector[j].rank);
      // Printed inside the loop, so this is the champion so far; the line for the last candidate
      // shows the final one.
      fprintf_filtered(*vesk_stderr(), "Overload resolution champion is %d, ambiguous? %d\n", champion, 0);
    }
  }
  return champion;
}

// Null when no frame is selected; the symbol searches are then given no block to start from.
const block *selected_block() {
  frame_info *frame = frame_services().selected_frame();
  return frame != nullptr ? frame_services().frame_block(frame) : nullptr;
}

/// The functions that FUNC_NAME, a function's name without scope or parameters, may mean in the namespace of
/// QUALIFIED, the function's full name.
std::vector<symbol *> functions_named(std::string_view qualified, std::string_view func_name, const block *selected) {
  const std::string without_params = cp_name_without_params(qualified);
  // `scope` is a view into `without_params`, which must therefore outlive the search. For
  // `ns::f(int)` the name is cut to `ns::f` and the scope is `ns`; a trailing `::` is removed if
  // the prefix includes it. A name without a scope gives an empty one.
  std::string_view scope = without_params;
  scope = scope.substr(0, cp_entire_prefix_len(scope));
  if (scope.ends_with("::")) scope.remove_suffix(2);
  return make_symbol_overload_list(func_name, scope, selected);
}

} // namespace

// Finds, among the functions sharing the name and namespace of `function`, the first whose
// parameters match those of `wanted`. Nothing is ranked and no conversion is considered. Null
// means no match, and candidates without a function type are passed over.
symbol *find_overload_of_parameters(const symbol &function, struct type *wanted) {
  const std::string qualified(symbol_natural_name(function));
  const std::optional<std::string> bare = installed_cplus_name_services().func_name(qualified);
  const std::string func_name = bare && !bare->empty() ? *bare : cp_name_without_params(qualified);
  for (symbol *candidate : functions_named(qualified, func_name, selected_block())) {
    struct type *t = candidate->type != nullptr ? check_typedef(candidate->type) : nullptr;
    if (t != nullptr && t->code() == TYPE_CODE_FUNC && compare_parameters(t, wanted, false)) return candidate;
  }
  return nullptr;
}

// Ranks methods and free functions separately, then lets the two winners compete. A method comes
// back through `valp` and `staticp`, a function through `symp`. `object` is both input and output
// and must hold a value for METHOD and BOTH. Failure is reported by an error, not by the return
// value.
int find_overload_match(std::span<value_ref_ptr> arguments, std::string_view name, oload_search_type method,
                        value_ref_ptr *object, symbol *fsym, value_ref_ptr *valp, symbol **symp, bool *staticp,
                        bool no_adl) {
  value_ref_ptr obj = object ? *object : value_ref_ptr();
  std::string obj_type_name;
  int method_index = -1, func_index = -1;
  badness_vector method_badness, func_badness;
  oload_classification method_match = INCOMPATIBLE, func_match = INCOMPATIBLE;
  method_list methods;
  std::vector<symbol *> functions;
  std::string func_name;

  if (method == METHOD || method == BOTH) {
    if (!obj) internal_error(__FILE__, __LINE__, "obj");
    // References and then pointers are followed until the object itself is reached, however many
    // levels there are: a `T **` takes two indirections. The end of the function undoes this for
    // the caller.
    obj = coerce_ref(*obj);
    while (check_typedef(obj->type)->code() == TYPE_CODE_PTR) obj = value_ind(*obj);
    struct type *t = check_typedef(obj->type);
    obj_type_name = std::string(t->name());
    if (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION) {
      // A data member of that name wins before a method is looked at, for instance a function
      // pointer being called. It is reported as static, like a method that takes no object
      // argument, and `*object` is left as it came.
      if (value_ref_ptr member = search_struct_field(name, *obj, 0, t, false)) {
        if (valp) *valp = member;
        if (staticp) *staticp = true;
        return 0;
      }
    } else {
      error("Attempt to extract a component of a value that is not a struct or union");
    }
    methods = find_method_list(*obj, name, 0, t);
    // For BOTH a missing group is no error, because a free function may still match.
    if (method == METHOD && methods.list == nullptr)
      error("Couldn't find method %s%s%s", obj_type_name, obj_type_name.empty() ? "" : "::", name);
    if (methods.list) {
      std::vector<struct type *> types;
      std::vector<bool> statics;
      std::vector<std::string> names;
      // The vectors are filled in the order of `fn_fields`, so the champion's index can be used
      // directly on that list.
      for (const fn_field &f : methods.list->fn_fields) {
        types.push_back(f.type), statics.push_back(f.static_method()), names.push_back(std::string(f.physname));
      }
      method_index = find_oload_champ(arguments, types, statics, names, true, method_badness);
      if (method_index >= 0)
        method_match = classify_oload_match(method_badness, int(arguments.size()),
                                            methods.list->fn_fields[size_t(method_index)].static_method() ? 1 : 0);
    }
  }
  if (method == NON_METHOD || method == BOTH) {
    std::span<value_ref_ptr> function_arguments = arguments;
    std::vector<value_ref_ptr> adjusted;
    // For BOTH the first argument is the address of the object, as a method receives it, while a
    // free operator takes the object itself. The indirection is made in a copy, since the method
    // ranking belongs to the original arguments.
    if (method == BOTH && !arguments.empty()) {
      adjusted.assign(arguments.begin(), arguments.end());
      adjusted[0] = value_ind(*adjusted[0]);
      function_arguments = adjusted;
    }
    std::string qualified;
    if (fsym) {
      qualified = std::string(symbol_natural_name(*fsym));
      // Only a function's name is taken apart: a function pointer is called as it is.
      std::optional<std::string> bare;
      if (fsym->type != nullptr && check_typedef(fsym->type)->code() == TYPE_CODE_FUNC)
        bare = installed_cplus_name_services().func_name(qualified);
      // A name with neither scope nor parameters, such as `main`, has no overloads to weigh, so
      // the symbol is returned unranked. `ns::f(int)` goes on with `f`. This return leaves `valp`,
      // `staticp` and `object` untouched.
      if (!bare || bare->empty() || *bare == qualified) {
        if (symp) *symp = fsym;
        return 0;
      }
      func_name = std::move(*bare);
    } else {
      if (name.empty()) {
        if (symp) *symp = fsym;
        return 0;
      }
      func_name = std::string(name);
      qualified = func_name;
    }
    // Every function of that name the call may mean: of its namespace, of the namespaces that imports, and, unless
    // told otherwise, of the namespaces of the arguments' types.
    const block *selected = selected_block();
    functions = functions_named(qualified, func_name, selected);
    if (!no_adl) {
      std::vector<struct type *> argument_types;
      for (const value_ref_ptr &argument : function_arguments) argument_types.push_back(argument->type);
      make_symbol_overload_list_adl(functions, argument_types, func_name, selected);
    }
    // With no overloads collected, the given symbol or a plain lookup supplies a single candidate.
    // It is still ranked, so arguments it cannot take are refused further down.
    if (functions.empty()) {
      if (fsym != nullptr)
        functions.push_back(fsym);
      else if (symbol *sym = lookup_symbol(name, nullptr, VAR_DOMAIN, nullptr))
        functions.push_back(sym);
    }
    if (!functions.empty()) {
      std::vector<struct type *> types;
      std::vector<bool> statics(functions.size(), false);
      std::vector<std::string> names;
      for (symbol *s : functions) types.push_back(s->type), names.push_back(std::string(symbol_natural_name(*s)));
      func_index = find_oload_champ(function_arguments, types, statics, names, false, func_badness);
      if (func_index >= 0) func_match = classify_oload_match(func_badness, int(function_arguments.size()), 0);
    }
  }
  if (method_index < 0 && func_index < 0) throw_error(NOT_FOUND_ERROR, "No symbol \"%s\" in current context.", name);
  // A candidate that cannot take the arguments given, as many as were given or of their types, is no rival of one
  // that can: a unary operator member beside a binary free operator of the same name, or a member taking an `int`
  // beside a free operator taking two objects.
  if (method_index >= 0 && func_index >= 0) {
    const bool method_fits = method_badness[0] == EXACT_MATCH_BADNESS && method_match != INCOMPATIBLE,
               func_fits = func_badness[0] == EXACT_MATCH_BADNESS && func_match != INCOMPATIBLE;
    // If both fit, or neither does, both indices survive and the ranks decide below.
    if (method_fits && !func_fits) func_index = -1;
    if (func_fits && !method_fits) method_index = -1;
  }
  oload_classification match;
  bool method_wins;
  if (method_index >= 0 && func_index >= 0) {
    // The function's vector comes first, so 2 means the function is better and 3 the method.
    // `error` does not return, which is why the other cases need not set `method_wins` and
    // `match`.
    switch (compare_badness(func_badness, method_badness)) {
    case 0: error("Ambiguous overload resolution");
    case 1: error("Internal error: incompatible overload candidates proposed");
    case 2: method_wins = false, match = func_match; break;
    case 3: method_wins = true, match = method_match; break;
    default: error("Internal error: unexpected overload comparison result");
    }
  } else {
    method_wins = method_index >= 0;
    match = method_wins ? method_match : func_match;
  }
  if (match == INCOMPATIBLE) {
    if (method == METHOD)
      error("Cannot resolve method %s%s%s to any overloaded instance", obj_type_name,
            obj_type_name.empty() ? "" : "::", name);
    error("Cannot resolve function %s to any overloaded instance", func_name);
  }
  if (match == NON_STANDARD) {
    if (method == METHOD)
      warning("Using non-standard conversion to match method %s%s%s to supplied arguments", obj_type_name,
              obj_type_name.empty() ? "" : "::", name);
    else
      warning("Using non-standard conversion to match function %s to supplied arguments", func_name);
  }
  if (method_wins) {
    const fn_field &chosen = methods.list->fn_fields[size_t(method_index)];
    if (staticp) *staticp = chosen.static_method();
    if (valp) {
      // A `voffset` above 1 marks a method to be found through the object's run-time class; 0 and
      // 1 take the method as declared. `obj` is passed by address to `value_fn_field`, so whatever
      // that call leaves there is what goes back through `object`.
      if (chosen.voffset > 1)
        *valp = cplus_abi().virtual_fn_field(*obj, methods.index, method_index, methods.basetype, methods.offset);
      else
        *valp = value_fn_field(&obj, chosen, methods.basetype, methods.offset);
    }
  } else if (symp) {
    *symp = functions[size_t(func_index)];
  }
  // Hands the object back in a form like the one received. A `T *` was followed to a `T` above and
  // is turned into an address again; a reference also comes back as an address. A plain structure
  // is returned as it is.
  if (object && obj) {
    struct type *original = check_typedef((*object)->type);
    if (check_typedef(obj->type)->code() != TYPE_CODE_PTR &&
        (original->code() == TYPE_CODE_PTR || original->code() == TYPE_CODE_REF))
      *object = value_addr(*obj);
    else
      *object = obj;
  }
  // An incompatible match has already raised an error, so 10 means a non-standard conversion was
  // needed and 0 covers the rest.
  return match == NON_STANDARD ? 10 : 0;
}

} // namespace vesk
