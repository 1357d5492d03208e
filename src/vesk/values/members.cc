/*
 * Finds parts of classes and namespaces by name and gives them as values. value_struct_elt starts
 * from an object, follows pointers and references to it and searches its fields and methods;
 * value_aggregate_elt starts from a type and gives the member or, when an address is wanted, a
 * pointer to it. Both walk the base classes recursively and carry along the byte offset of the
 * class being searched. Stub methods get their parameter types through check_stub_method_group
 * before overloads are compared. Other functions complete an object from its run-time type and
 * compare names and parameter lists.
 */
#include "vesk/values/members.h"

#include "libquarn/demangle/older/operator_names.h"
#include "libquarn/objalloc.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/names.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression_print.h"
#include "vesk/values/members_internal.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_services.h"

#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace vesk {

// On until the user changes it: _initialize_valops hands its address to the `overload-resolution`
// setting, which writes it directly.
bool overload_resolution = true;

struct type *safe_parse_type(veskarch *arch, std::string_view text) {
  // Nothing of a failed parse is shown: an argument that does not parse is simply void.
  ui_file discard;
  // Declared after `discard`, so the old stream is back in place before the buffer it replaced
  // goes away. The catch below takes errors alone; other exceptions pass through, and the stream
  // is restored then too.
  scoped_restore_ui_file quiet{vesk_stderr(), &discard};
  struct type *parsed = nullptr;
  if (!catch_exception(RETURN_MASK_ERROR, [&] { parsed = parse_and_eval_type(text); })) return parsed;
  return get_builtin_type(arch).builtin_void;
}

namespace {

// What a field search carries from class to class. `last_boffset` is where the base in `result`
// was found, so that the same virtual base met twice can be told from two separate bases;
// `outermost` is the type the search began at, for the error text.
struct search_state {
  value_ref_ptr result;
  int last_boffset = 0;
  struct type *outermost = nullptr;
};

} // namespace

/// Where base I of T lies in OBJECT, whose data of type T starts OFFSET bytes after its embedded offset; nothing
/// for a virtual base whose virtual table the object has none of.
std::optional<int> base_offset(struct type *t, int i, value &object, int offset) {
  // The result counts from the start of T's data, so callers add OFFSET again: with T at 8 and the
  // base 16 bytes into it, this gives 16 and the base lies at 24.
  return value_baseclass_offset(object, t, i, object.embedded_offset + offset);
}

namespace {

void do_search_struct_field(std::string_view name, value &object, int offset, struct type *t, bool looking_for_base,
                            search_state &state) {
  t = check_typedef(t);
  const int nbases = n_baseclasses(t);
  if (!looking_for_base) {
    // A type's field list begins with its base classes, so its own members start at `nbases`. A
    // match returns before the bases are looked at, which is how a member hides one of the same
    // name further up.
    for (int i = int(t->fields().size()) - 1; i >= nbases; --i) {
      const field &f = t->fields()[size_t(i)];
      if (!f.name.empty() && strcmp_iw(f.name, name) == 0) {
        state.result = field_is_static(f) ? value_static_field(t, i) : value_primitive_field(object, offset, i, t);
        return;
      }
      // The members of an unnamed struct or union are reached as though they belonged to the type
      // around it. A union's field named "else" is entered in the same way.
      struct type *ft = check_typedef(f.type);
      if ((f.name.empty() || (t->code() == TYPE_CODE_UNION && f.name == "else")) &&
          (ft->code() == TYPE_CODE_STRUCT || ft->code() == TYPE_CODE_UNION)) {
        int new_offset = offset;
        // A union whose first field is not at bit 0 has positions that already count from the
        // enclosing type. With the union at bit 64 and its first member at 64, adding the 8 bytes
        // here would count them twice.
        if (ft->code() == TYPE_CODE_STRUCT || (!ft->fields().empty() && ft->fields()[0].loc.bitpos == 0))
          new_offset += f.loc.bitpos / 8;
        // A fresh state shows whether this field gave a result, since `state` may already hold one
        // from another base.
        search_state inner{{}, 0, state.outermost};
        do_search_struct_field(name, object, new_offset, f.type, false, inner);
        if (inner.result) {
          state.result = inner.result;
          return;
        }
      }
    }
  }
  for (int i = 0; i < nbases; ++i) {
    struct type *base = t->fields()[size_t(i)].type;
    const bool found_base =
        looking_for_base && !check_typedef(base)->name().empty() && strcmp_iw(check_typedef(base)->name(), name) == 0;
    value_ref_ptr base_value;
    int boffset = object.embedded_offset + offset;
    if (base_is_virtual(t, i)) {
      const std::optional<int> found_offset = base_offset(t, i, object, offset);
      if (!found_offset) {
        // Where the virtual table is missing, so is the base and every member in it. All such bases of one class
        // are the one virtual base.
        base_value = allocate_optimized_out_value(base);
        boffset = std::numeric_limits<int>::min();
      } else {
        boffset = *found_offset + object.embedded_offset + offset;
        // The object's contents cover its enclosing type, and a virtual base may lie outside them.
        // With 24 bytes at hand, a base at 32 is read from memory, at the object's address plus
        // 32.
        if (boffset < 0 || boffset >= int(check_typedef(object.enclosing_type)->length)) {
          try {
            base_value = value_at(base, value_address(object) + CORE_ADDR(boffset));
          } catch (const vesk_exception &) {
            error("virtual baseclass botch");
          }
        } else {
          // Within the contents, a copy with another type and embedded offset is enough, and the
          // object keeps its own.
          base_value = value_copy(object);
          base_value->type = base;
          base_value->embedded_offset = boffset;
        }
      }
      if (!found_base) {
        // The base's value is already placed at the base, so the offset starts again from 0.
        do_search_struct_field(name, *base_value, 0, base, looking_for_base, state);
        continue;
      }
    } else if (found_base) {
      base_value = value_primitive_field(object, offset, i, t);
      boffset += t->fields()[size_t(i)].loc.bitpos / 8;
    } else {
      // A non-virtual base stays within the same value, and only the offset moves on by the base's
      // place in T.
      do_search_struct_field(name, object, offset + t->fields()[size_t(i)].loc.bitpos / 8, base, looking_for_base,
                             state);
      continue;
    }
    // Two finds at one offset are the same virtual base reached by two paths. A class with
    // separate copies of the base at 0 and 16 gets the error at the second one.
    if (state.result && state.last_boffset != boffset) {
      const std::string_view outer = state.outermost ? check_typedef(state.outermost)->name() : std::string_view();
      error("base class '%s' is ambiguous in type '%s'", name, outer.empty() ? "<unnamed type>" : outer);
    }
    state.result = base_value;
    state.last_boffset = boffset;
  }
}
} // namespace

/// A method of a class as a value: the function its physical name names.
value_ref_ptr value_fn_field(value_ref_ptr *object, const fn_field &method, struct type *t, int offset) {
  (void)object, (void)t, (void)offset;
  if (symbol *sym = lookup_symbol(method.physname, nullptr, VAR_DOMAIN, nullptr))
    return value_of_variable(sym, nullptr);
  // A minimal symbol has an address but no type, so the method's own type is used. When neither
  // kind of symbol exists the result is null, which callers take as not found.
  if (bound_minimal_symbol msym = lookup_bound_minimal_symbol(method.physname)) {
    value_ref_ptr v = allocate_value_lazy(method.type);
    v->lval = lval_memory;
    v->address = msym.address();
    return v;
  }
  return {};
}

namespace {

/// The name-matched marker of the method search: a name matched, no argument list did.
struct method_search {
  value_ref_ptr found;
  bool name_matched = false;
};

/// A method list's name as the older manglings spell an operator ("__ls", "op$..."), turned into its operator form.
std::string operator_form(std::string_view name) {
  // The ANSI spelling is tried before the default one. An ordinary name that happens to begin this
  // way, such as `open`, comes back unchanged if neither call decodes it.
  if (name.starts_with("__") || name.starts_with("op") || name.starts_with("type")) {
    if (auto found = cplus_demangle_opname(name, DEMANGLE_OPT_ANSI)) return *found;
    if (auto found = cplus_demangle_opname(name, demangle_options{})) return *found;
  }
  return std::string(name);
}

/// Where each argument of a demangled parameter list ends: at a ',' or ')' outside parentheses and template
/// arguments. TEXT starts after the opening parenthesis.
std::vector<std::string_view> split_arguments(std::string_view text) {
  std::vector<std::string_view> arguments;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // For "int,pair<a,b>)" the comma between a and b is met at depth 1 and passed over, so the
    // pieces are "int" and "pair<a,b>". A piece is listed when its end is met, so text that stops
    // without a ')' does not yield its last one.
    if (depth <= 0 && (c == ',' || c == ')')) {
      arguments.push_back(text.substr(start, i - start));
      start = i + 1;
      if (c == ')') break;
    }
    if (c == '(' || c == '<')
      ++depth;
    else if (c == ')' || c == '>')
      --depth;
  }
  return arguments;
}

/// Gives a stub overload its physical name and its parameter types, read from its demangled name.
void check_stub_method(struct type *t, int method_index, int overload_index) {
  // The class's own table is filled in place, so the work is done once for each overload and later
  // lookups see the result.
  fn_field &method = const_cast<cplus_struct_type &>(cplus_of(t))
                         .fn_fieldlists[size_t(method_index)]
                         .fn_fields[size_t(overload_index)];
  const std::string mangled = vesk_mangle_name(t, method_index, overload_index);
  const std::optional<std::string> demangled =
      cplus_demangle(mangled, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI, current_demangling_style());
  // The parameter list follows the name, whose scope may hold parentheses of its own, as "(anonymous namespace)".
  size_t open = std::string::npos;
  if (demangled) {
    const std::string bare = cp_name_without_params(*demangled);
    // For "(anonymous namespace)::A::f(int)" a plain search for '(' would stop at position 0. It
    // is used just when the bare name does not lead up to a parenthesis.
    const bool follows = demangled->starts_with(bare) && demangled->substr(bare.size()).starts_with('(');
    open = follows ? bare.size() : demangled->find('(');
  }
  if (open == std::string::npos) error("Internal: Cannot demangle mangled name `%s'.", mangled);
  const std::string_view list = std::string_view(*demangled).substr(open + 1);

  std::vector<field> params;
  // A `voffset` of 1 marks a static method, which gets no `this`; for the others, a pointer to T
  // comes first.
  if (method.voffset != 1) params.push_back(field{.type = lookup_pointer_type(t)});
  if (!list.starts_with(')'))
    for (std::string_view argument : split_arguments(list))
      if (argument != "..." && argument != "void")
        params.push_back(field{.type = safe_parse_type(get_type_arch(t), argument)});

  struct type *method_type = method.type;
  // Taken before smash_to_method_type rewrites this same type object.
  struct type *return_type = method_type->target();
  // The mangled text is local, so the name has to be copied into storage that lives as long as the
  // type.
  method.physname = type_storage(t).copy(mangled);
  smash_to_method_type(method_type, t, return_type, params, demangled->ends_with("...)"));
  // The stub marks go last: an error above leaves the method a stub, to be tried again at the next
  // lookup.
  method_type->main_type->flag_stub = false;
  method.is_stub = false;
}

/// Whether the arguments fit the method's parameters; arguments are converted in place where a reference is wanted.
/// Both lists begin with `this`, which a static method has no parameter for: its arguments are read one further on.
bool typecmp(bool staticp, bool varargs, struct type *method_type, std::span<value_ref_ptr> arguments) {
  const field_list &params = method_type->fields();
  const size_t shift = staticp ? 1 : 0;
  size_t i = 0;
  for (; i < params.size(); ++i) {
    struct type *param = params[i].type;
    // A void parameter ends the list, as in `(void)`. Since safe_parse_type gives void for what it
    // cannot parse, the comparison stops at such a parameter too.
    if (check_typedef(param)->code() == TYPE_CODE_VOID) break;
    const size_t arg = i + shift;
    if (arg >= arguments.size() || !arguments[arg]) return false;
    struct type *tt1 = check_typedef(param), *tt2 = check_typedef(arguments[arg]->type);
    // The argument is replaced in the caller's list at once, so the list may have changed even
    // when a later parameter makes the answer false.
    if (tt1->code() == TYPE_CODE_REF && check_typedef(tt1->target())->code() == tt2->code()) {
      arguments[arg] = tt2->code() == TYPE_CODE_ARRAY ? coerce_array(*arguments[arg]) : value_ref(*arguments[arg]);
      continue;
    }
    while (tt1->code() == TYPE_CODE_REF || tt1->code() == TYPE_CODE_PTR) tt1 = check_typedef(tt1->target());
    while (tt2->code() == TYPE_CODE_ARRAY || tt2->code() == TYPE_CODE_PTR || tt2->code() == TYPE_CODE_REF)
      tt2 = check_typedef(tt2->target());
    // The fit is loose: one code beneath all pointers, references and arrays is enough, so an
    // `int` argument fits a `long *` parameter. Failing that, the two types themselves must be of
    // one kind, as two pointers are.
    if (tt1->code() == tt2->code()) continue;
    if (param->code() != arguments[arg]->type->code()) return false;
  }
  // Arguments left over are accepted for a variable argument list alone; a null entry counts as
  // the end. With `this` and two parameters `i` is 3, so a fourth argument that is not null means
  // no fit.
  return varargs || i + shift >= arguments.size() || !arguments[i + shift];
}

// Searches T's own methods, then its bases, both from last to first, and returns the first fit.
// `name_matched` is gathered from the bases too, so that value_struct_elt can tell an unknown name
// from arguments that did not fit.
method_search search_struct_method(std::string_view name, value_ref_ptr &object, std::span<value_ref_ptr> *arguments,
                                   int offset, bool *staticp, struct type *t) {
  t = check_typedef(t);
  method_search search;
  const std::vector<fn_fieldlist> &lists = cplus_of(t).fn_fieldlists;
  for (int i = int(lists.size()) - 1; i >= 0; --i) {
    const fn_fieldlist &list = lists[size_t(i)];
    if (strcmp_iw(operator_form(list.name), name) != 0) continue;
    search.name_matched = true;
    // Has to come before the overloads are compared: a stub's parameters are not known until then.
    check_stub_method_group(t, i);
    const int count = int(list.fn_fields.size());
    // With no argument list there is nothing to choose by, so a single method is taken as it is
    // and an overloaded one is an error.
    if (count > 1 && arguments == nullptr) error("cannot resolve overloaded method `%s': no arguments supplied", name);
    if (count == 1 && arguments == nullptr) {
      search.found = value_fn_field(&object, list.fn_fields[0], t, offset);
      return search;
    }
    for (int j = count - 1; j >= 0; --j) {
      const fn_field &method = list.fn_fields[size_t(j)];
      struct type *mt = check_typedef(method.type);
      if (typecmp(method.static_method(), mt->main_type->flag_varargs, mt, *arguments)) {
        // Values above 1 mark a virtual method. The object is handed over for it, as the function
        // to call depends on the object's own virtual table.
        if (method.voffset > 1) {
          search.found = cplus_abi().virtual_fn_field(*object, i, j, t, offset);
        } else {
          if (method.static_method() && staticp) *staticp = true;
          search.found = value_fn_field(&object, method, t, offset);
        }
        // A null result, from a method whose function has no symbol, lets the search go on to the
        // remaining overloads and bases.
        if (search.found) return search;
      }
    }
  }
  for (int i = n_baseclasses(t) - 1; i >= 0; --i) {
    // A method of a base that cannot be placed is found, but has no object to be called on.
    const std::optional<int> base_off = base_offset(t, i, *object, offset);
    method_search inner = search_struct_method(name, object, arguments, offset + base_off.value_or(0), staticp,
                                               t->fields()[size_t(i)].type);
    if (inner.found && !base_off) error_value_optimized_out();
    if (inner.found) return inner;
    search.name_matched |= inner.name_matched;
  }
  return search;
}

/// Pointers and references followed to the object.
void dereference_object(value_ref_ptr &object, const char *kind) {
  // The caller's own reference is replaced, so after the call it holds the struct or union itself.
  // An array counts as a pointer to its first element.
  object = coerce_array(*object);
  while (true) {
    struct type *t = check_typedef(object->type);
    if (t->code() != TYPE_CODE_PTR && t->code() != TYPE_CODE_REF) break;
    object = value_ind(*object);
    // A function is left alone: turned back into a pointer, it would be dereferenced again and the
    // loop would not end.
    if (check_typedef(object->type)->code() != TYPE_CODE_FUNC) object = coerce_array(*object);
  }
  struct type *t = check_typedef(object->type);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)
    error("Attempt to extract a component of a value that is not a %s.", kind);
}

/// NAME in the namespace CURTYPE; with a method type INTYPE, of a list of parameter types, the overload of a function
/// that has those parameters.
value_ref_ptr value_maybe_namespace_elt(struct type *curtype, std::string_view name, struct type *intype,
                                        bool want_address, noside mode) {
  const std::string_view scope = check_typedef(curtype)->main_type->tag_name.empty()
                                     ? check_typedef(curtype)->name()
                                     : check_typedef(curtype)->main_type->tag_name;
  // The namespace lookup comes first; failing it, static symbols are searched under the full name,
  // such as "A::f" for `f` in `A`.
  symbol *sym = cp_lookup_symbol_namespace(scope, name, nullptr, VAR_DOMAIN);
  if (sym == nullptr) {
    const std::string qualified = std::string(scope) + "::" + std::string(name);
    sym = lookup_static_symbol_aux(qualified, VAR_DOMAIN);
  }
  // The choice by parameters applies to functions alone, and it may come back null, which then
  // counts as not found.
  if (sym != nullptr && intype != nullptr && intype->code() == TYPE_CODE_METHOD && sym->type != nullptr &&
      check_typedef(sym->type)->code() == TYPE_CODE_FUNC)
    sym = find_overload_of_parameters(*sym, intype);
  if (sym == nullptr) return {};
  value_ref_ptr result;
  // A typedef has no value of its own, so when only the type matters an empty value of that type
  // stands for it.
  if (mode == EVAL_AVOID_SIDE_EFFECTS && sym->aclass() == LOC_TYPEDEF)
    result = allocate_value(sym->type);
  else
    result = value_of_variable(sym, nullptr);
  if (want_address) result = value_addr(*result);
  return result;
}

// CURTYPE is the class being searched, and OFFSET is where it lies in DOMAIN, the class that a
// resulting member pointer belongs to. A null result means that neither the class, its bases nor
// its scope gave a value.
value_ref_ptr value_struct_elt_for_reference(struct type *domain, int offset, struct type *curtype,
                                             std::string_view name, struct type *intype, bool want_address, noside mode,
                                             bool non_virtual = false) {
  struct type *t = check_typedef(curtype);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)
    error("Internal error: non-aggregate type to value_struct_elt_for_reference");
  const int nbases = n_baseclasses(t);
  for (int i = int(t->fields().size()) - 1; i >= nbases; --i) {
    const field &f = t->fields()[size_t(i)];
    if (f.name.empty() || f.name != name) continue;
    if (field_is_static(f)) {
      value_ref_ptr v = value_static_field(t, i);
      return want_address ? value_addr(*v) : v;
    }
    if (f.bitsize) error("pointers to bitfield members not allowed");
    // A pointer to a data member is the member's byte offset in DOMAIN: a field at bit 96 of a
    // base at byte 8 gives 8 + 12 = 20. A bit-field has no such whole-byte place and is refused
    // above.
    if (want_address) return value_from_longest(lookup_memberptr_type(f.type, domain), offset + f.loc.bitpos / 8);
    if (mode != EVAL_NORMAL) return allocate_value(f.type);
    // Without an object, a plain `C::x` is read as `this->x`, which needs a `this` in the current
    // frame. The steps below turn the member into a member pointer and apply that to `this`.
    value_ref_ptr self = current_language() ? value_of_this_silent(*current_language()) : value_ref_ptr();
    if (!self) error("Cannot reference non-static field \"%s\"", name);
    value_ref_ptr member_pointer = value_aggregate_elt(domain, name, nullptr, true, mode);
    struct type *mpt = check_typedef(member_pointer->type);
    if (mpt->code() != TYPE_CODE_MEMBERPTR)
      internal_error(__FILE__, __LINE__, "TYPE_CODE (type) == TYPE_CODE_MEMBERPTR");
    // `this` may be of a class derived from the member pointer's class, so it is cast first; the
    // offset added next counts from the start of that class.
    value_ref_ptr cast = value_cast_pointers(lookup_pointer_type(mpt->main_type->vptr_basetype()), *self, true);
    const CORE_ADDR address = value_as_address(*cast) + CORE_ADDR(value_as_long(*member_pointer));
    value_ref_ptr pointer = value_from_pointer(lookup_pointer_type(f.type), address);
    return value_ind(*pointer);
  }
  const std::vector<fn_fieldlist> &lists = cplus_of(t).fn_fieldlists;
  if (intype)
    while (check_typedef(intype)->code() == TYPE_CODE_PTR) intype = check_typedef(intype)->target();
  for (int i = int(lists.size()) - 1; i >= 0; --i) {
    const fn_fieldlist &list = lists[size_t(i)];
    if (operator_form(list.name) != name) continue;
    check_stub_method_group(t, i);
    int chosen = -1;
    if (intype) {
      // compare_parameters passes over a leading artificial `this` in both calls; the second
      // passes over any further artificial parameters as well. The first overload that fits is
      // taken.
      for (size_t j = 0; j < list.fn_fields.size() && chosen < 0; ++j)
        if (compare_parameters(list.fn_fields[j].type, intype, false) ||
            compare_parameters(list.fn_fields[j].type, intype, true))
          chosen = int(j);
      if (chosen < 0) error("no member function matches that type instantiation");
    } else {
      // With no type to choose by, one method that is not artificial must remain. Artificial ones
      // are skipped while looking, and the last of them is used when there is nothing else.
      int artificial = -1;
      for (size_t j = 0; j < list.fn_fields.size(); ++j) {
        if (list.fn_fields[j].is_artificial) {
          artificial = int(j);
          continue;
        }
        if (chosen >= 0) error("non-unique member `%s' requires type instantiation", name);
        chosen = int(j);
      }
      if (chosen < 0) chosen = artificial;
      if (chosen < 0) error("no matching member function");
    }
    const fn_field &method = list.fn_fields[size_t(chosen)];
    if (method.static_method()) {
      symbol *sym = lookup_symbol(method.physname, nullptr, VAR_DOMAIN, nullptr);
      // The method exists but has no function symbol. The null goes straight back, without a look
      // at the bases.
      if (sym == nullptr) return {};
      value_ref_ptr v = value_of_variable(sym, nullptr);
      return want_address ? value_addr(*v) : v;
    }
    // A virtual method named with its class through an object (obj.Class::method) is that class's own method.
    if (method.voffset > 1 && !non_virtual) {
      if (want_address) {
        value_ref_ptr result = allocate_value(lookup_methodptr_type(method.type));
        // A pointer to a virtual method holds its place in the virtual table. `voffset` keeps 0
        // and 1 for other methods, so 5 means slot 3; the last argument tells this form from the
        // plain address used further down.
        cplus_abi().make_method_ptr(result->type, value_contents_writeable(*result).data(), method.voffset - 2, true);
        return result;
      }
      if (mode == EVAL_AVOID_SIDE_EFFECTS) return allocate_value(method.type);
      error("Cannot reference virtual member function \"%s\"", name);
    }
    symbol *sym = lookup_symbol(method.physname, nullptr, VAR_DOMAIN, nullptr);
    if (sym == nullptr) return {};
    value_ref_ptr v = value_of_variable(sym, nullptr);
    if (!want_address) return v;
    value_ref_ptr result = allocate_value(lookup_methodptr_type(method.type));
    cplus_abi().make_method_ptr(result->type, value_contents_writeable(*result).data(), value_address(*v), false);
    return result;
  }
  for (int i = nbases - 1; i >= 0; --i) {
    // A virtual base lies where each object's table says: a member found in one is a member of that base, as the
    // language has it (`&VB::v` is an `int VA::*`).
    struct type *base = t->fields()[size_t(i)].type;
    const bool is_virtual = base_is_virtual(t, i);
    if (value_ref_ptr v = value_struct_elt_for_reference(
            is_virtual ? base : domain, is_virtual ? 0 : offset + t->fields()[size_t(i)].loc.bitpos / 8, base, name,
            intype, want_address, mode, non_virtual))
      return v;
  }
  // Nested types and other names in the class's scope are symbols, not fields or methods, so the
  // class name is tried as a namespace.
  return value_maybe_namespace_elt(curtype, name, intype, want_address, mode);
}

} // namespace

value_ref_ptr default_value_of_symbol(symbol *sym) { return value_of_variable(sym, nullptr); }

value_ref_ptr search_struct_field(std::string_view name, value &object, int offset, struct type *t,
                                  bool looking_for_baseclass) {
  search_state state{{}, 0, t};
  do_search_struct_field(name, object, offset, t, looking_for_baseclass, state);
  return state.result;
}

// Without arguments a field is preferred to a method; with arguments the methods come first, and a
// field is tried when no method has the name.
value_ref_ptr value_struct_elt(value_ref_ptr &object, std::span<value_ref_ptr> *arguments, std::string_view name,
                               bool *static_memfn, const char *kind) {
  dereference_object(object, kind);
  struct type *t = check_typedef(object->type);
  if (static_memfn) *static_memfn = false;
  if (arguments == nullptr) {
    if (value_ref_ptr v = search_struct_field(name, *object, 0, t, false)) return v;
    method_search search = search_struct_method(name, object, nullptr, 0, static_memfn, t);
    if (search.found) return search.found;
    if (search.name_matched) error("Cannot take address of method %s.", name);
    if (!cplus_of(t).fn_fieldlists.empty()) error("There is no member or method named %s.", name);
    error("There is no member named %s.", name);
  }
  method_search search = search_struct_method(name, object, arguments, 0, static_memfn, t);
  if (search.found) return search.found;
  if (search.name_matched)
    error("One of the arguments you tried to pass to %s could not be converted to what the function wants.", name);
  // A field can be called as well, when it points to a function. Reporting it as static tells the
  // caller that the object is not to be passed as `this`.
  if (value_ref_ptr v = search_struct_field(name, *object, 0, t, false)) {
    if (static_memfn) *static_memfn = true;
    return v;
  }
  // The error has a code of its own, so a caller can tell a missing member from other failures.
  throw_error(NOT_FOUND_ERROR, "Structure has no component named %s.", name);
}

value_ref_ptr value_struct_elt_bitpos(value_ref_ptr &object, int bitpos, struct type *field_type, const char *kind) {
  dereference_object(object, kind);
  struct type *t = check_typedef(object->type);
  // Looks at the type's own fields and does not go into the bases. The type is compared too,
  // because several members can share one position, as all those of a union do.
  for (size_t i = size_t(n_baseclasses(t)); i < t->fields().size(); ++i) {
    const field &f = t->fields()[i];
    if (!field_is_static(f) && f.loc.bitpos == bitpos && types_equal(f.type, field_type))
      return value_primitive_field(*object, 0, int(i), t);
  }
  error("No field with matching bitpos and type.");
}

value_ref_ptr value_aggregate_elt(struct type *curtype, std::string_view name, struct type *expect_type,
                                  bool want_address, noside mode) {
  struct type *t = check_typedef(curtype);
  switch (t->code()) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
    return value_struct_elt_for_reference(curtype, 0, curtype, name, expect_type, want_address, mode);
  case TYPE_CODE_NAMESPACE: {
    value_ref_ptr v = value_maybe_namespace_elt(curtype, name, expect_type, want_address, mode);
    // When a certain overload was asked for, the message lists its parameters, since the bare name
    // may well exist.
    if (!v && expect_type != nullptr && expect_type->code() == TYPE_CODE_METHOD)
      error("No symbol \"%s\" in namespace \"%s\".", name_with_parameters(name, *expect_type), t->main_type->tag_name);
    if (!v) error("No symbol \"%s\" in namespace \"%s\".", name, t->main_type->tag_name);
    return v;
  }
  default: internal_error(__FILE__, __LINE__, "non-aggregate type in value_aggregate_elt");
  }
}

value_ref_ptr value_qualified_member_pointer(struct type *curtype, std::string_view name, noside mode) {
  struct type *t = check_typedef(curtype);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)
    return value_aggregate_elt(curtype, name, nullptr, true, mode);
  // The last argument turns off the virtual case, so a virtual method gives the address of the
  // class's own function instead of a table slot.
  return value_struct_elt_for_reference(curtype, 0, curtype, name, nullptr, true, mode, true);
}

bool class_declares_method(struct type *t, std::string_view name) {
  std::vector<struct type *> work{t};
  std::set<struct type *> seen;
  while (!work.empty()) {
    struct type *c = check_typedef(work.back());
    work.pop_back();
    // Typedefs are resolved before the check, so a class reached under two names or along two
    // paths of inheritance is searched once.
    if ((c->code() != TYPE_CODE_STRUCT && c->code() != TYPE_CODE_UNION) || !seen.insert(c).second) continue;
    for (const fn_fieldlist &list : cplus_of(c).fn_fieldlists)
      if (operator_form(list.name) == name) return true;
    for (int i = 0; i < n_baseclasses(c); ++i) work.push_back(c->fields()[size_t(i)].type);
  }
  return false;
}

std::string name_with_parameters(std::string_view name, struct type &method) {
  string_file text;
  text.puts(name);
  text.puts("(");
  const field_list &params = method.fields();
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) text.puts(", ");
    print_type_plain(params[i].type, text);
  }
  // With one `int` parameter and variable arguments, `f` becomes "f(int, ...)"; without the `int`,
  // "f(...)".
  if (method.main_type->flag_varargs) text.puts(params.empty() ? "..." : ", ...");
  text.puts(")");
  return text.release();
}

// Does not return: both paths raise an error. A method that the class declares gets the first
// message, because its name is right and what is missing is a function to evaluate.
void scoped_member_not_found(struct type *scope, std::string_view name) {
  if (class_declares_method(scope, name)) error("Cannot evaluate function -- may be inlined");
  error("There is no field named %s", name);
}

namespace {

/// Whether what a parameter of type PARAM points or refers to is qualified as in WANTED, at every level: `const char *`
/// is not `char *`, though the two rank as an exact match. The parameter's own qualifiers are no part of the
/// function's type.
bool same_qualifiers_beneath(struct type *param, struct type *wanted) {
  constexpr int32_t qualifiers = TYPE_INSTANCE_FLAG_CONST | TYPE_INSTANCE_FLAG_VOLATILE;
  for (;;) {
    param = check_typedef(param);
    wanted = check_typedef(wanted);
    const type_code code = param->code();
    // Where the kinds part, or no pointer or reference is left, there is nothing more to compare
    // here; the ranking in compare_parameters judges the types themselves.
    if (code != wanted->code() || (code != TYPE_CODE_PTR && code != TYPE_CODE_REF)) return true;
    // The step down comes before the comparison, which leaves out the outermost qualifiers. For
    // `char *const *` against `char **`, the first step meets `char *const` and `char *` and
    // answers false.
    param = check_typedef(param->target());
    wanted = check_typedef(wanted->target());
    if ((param->instance_flags & qualifiers) != (wanted->instance_flags & qualifiers)) return false;
  }
}

} // namespace

bool compare_parameters(struct type *method_type, struct type *wanted, bool skip_artificial) {
  const field_list &params = check_typedef(method_type)->fields();
  const field_list &want = check_typedef(wanted)->fields();
  if (check_typedef(method_type)->main_type->flag_varargs != check_typedef(wanted)->main_type->flag_varargs)
    return false;
  size_t start = !params.empty() && params[0].artificial ? 1 : 0;
  // What the artificial `this` points to is qualified as the method is: `f(int) const` is not `f(int)`.
  if (start == 1) {
    constexpr int32_t qualifiers = TYPE_INSTANCE_FLAG_CONST | TYPE_INSTANCE_FLAG_VOLATILE;
    struct type *self = check_typedef(params[0].type);
    const int32_t own = self->code() == TYPE_CODE_PTR ? check_typedef(self->target())->instance_flags : 0;
    if ((own & qualifiers) != (wanted->instance_flags & qualifiers)) return false;
  }
  // The leading `this` is already passed over by `start`, so this drops the artificial parameters
  // that follow it.
  if (skip_artificial)
    while (start < params.size() && params[start].artificial) ++start;
  // No parameters are asked for by an empty list, or by `(void)` when that is kept as a parameter.
  if (start == params.size())
    return want.empty() || (want.size() == 1 && check_typedef(want[0].type)->code() == TYPE_CODE_VOID);
  // For a method with `this`, `int` and `char`, 3 - 1 = 2 parameters count, so a wanted list of
  // one does not match.
  if (params.size() - start != want.size()) return false;
  for (size_t i = start; i < params.size(); ++i)
    if (!(rank_one_type(params[i].type, want[i - start].type, nullptr) == EXACT_MATCH_BADNESS) ||
        !same_qualifiers_beneath(params[i].type, want[i - start].type))
      return false;
  return true;
}

bool destructor_name_p(std::string_view name, struct type *t) {
  // A name without '~' is merely no destructor, while one with '~' that does not match the class
  // is an error.
  if (name.empty() || name[0] != '~') return false;
  std::string_view class_name = type_name_no_tag(t);
  if (class_name.empty()) error("Type has no name.");
  // The class's own name: without its template arguments and the scopes around it.
  if (const size_t template_start = class_name.find('<'); template_start != std::string_view::npos)
    class_name = class_name.substr(0, template_start);
  // Cut after the template arguments, which may hold scopes of their own: `ns::A<ns::T>` becomes
  // `ns::A` and then `A`, where the last "::" of the whole name would give `T>`.
  if (const size_t colons = class_name.rfind("::"); colons != std::string_view::npos)
    class_name.remove_prefix(colons + 2);
  if (name.substr(1) != class_name) error("name of destructor must equal name of class");
  return true;
}

// Widens a value to the whole object it is part of. With a null RTYPE the run-time type is looked
// up and replaces the other arguments; when none is known, V itself comes back.
value_ref_ptr value_full_object(value &v, struct type *rtype, bool full, int top, bool using_enclosing) {
  if (rtype == nullptr) {
    const value_cplus_abi::rtti rtti = cplus_abi().value_rtti_type(v);
    if (rtti.type == nullptr) return value_ref_ptr(&v);
    rtype = rtti.type, full = rtti.full, top = rtti.top, using_enclosing = rtti.using_enclosing;
  }
  if (rtype == v.enclosing_type) return value_ref_ptr(&v);
  // The value already holds more than the run-time type covers, and taking that type would lose
  // the rest.
  if (full && check_typedef(rtype)->length < check_typedef(v.enclosing_type)->length) return value_ref_ptr(&v);
  // The contents are already complete, so it is enough to record the larger type, on a copy that
  // leaves V as it was.
  if (full) {
    value_ref_ptr copy = value_copy(v);
    set_value_enclosing_type(*copy, rtype);
    return copy;
  }
  // The rest of the object has to be read from around V, which is possible in memory alone.
  if (v.lval != lval_memory) {
    warning("Couldn't retrieve complete object of RTTI type %s; object may be in register(s).",
            check_typedef(rtype)->name());
    return value_ref_ptr(&v);
  }
  // TOP counts from the enclosing object or from the embedded one. With V at 1000, an embedded
  // offset of 8 and TOP 24 from the embedded part, the object starts at 984 and the part at 984 +
  // 24 = 1008; counted from the enclosing object, at 976 with an offset of 32, again 1008.
  const CORE_ADDR address = value_address(v) - CORE_ADDR(top) + (using_enclosing ? 0 : CORE_ADDR(v.embedded_offset));
  value_ref_ptr complete = value_at_lazy(rtype, address);
  // The value keeps its declared type and sits inside the larger object; the run-time type is its
  // enclosing type.
  complete->type = v.type;
  complete->embedded_offset = using_enclosing ? top + v.embedded_offset : top;
  return complete;
}

struct type *value_rtti_indirect_type(value &v, bool *full, int *top, bool *using_enclosing) {
  struct type *t = check_typedef(v.type);
  value_ref_ptr target;
  if (t->code() == TYPE_CODE_REF)
    target = coerce_ref(v);
  else if (t->code() == TYPE_CODE_PTR)
    target = value_ind(v);
  else
    return nullptr;
  const value_cplus_abi::rtti rtti = cplus_abi().value_rtti_type(*target);
  // These are filled in even when no run-time type is found, but left untouched when V is neither
  // a pointer nor a reference.
  if (full) *full = rtti.full;
  if (top) *top = rtti.top;
  if (using_enclosing) *using_enclosing = rtti.using_enclosing;
  if (rtti.type == nullptr) return nullptr;
  // The run-time type takes over the qualifiers of the declared target, so `const Base *` becomes
  // `const Derived *`. Those of the pointer itself are put back in the last step.
  struct type *real = make_cv_type(target->type->instance_flags & TYPE_INSTANCE_FLAG_CONST,
                                   target->type->instance_flags & TYPE_INSTANCE_FLAG_VOLATILE, rtti.type, nullptr);
  if (t->code() == TYPE_CODE_REF)
    real = lookup_reference_type(real);
  else if (t->code() == TYPE_CODE_PTR)
    real = lookup_pointer_type(real);
  else
    internal_error(__FILE__, __LINE__, "Unexpected value type.");
  return make_cv_type(v.type->instance_flags & TYPE_INSTANCE_FLAG_CONST,
                      v.type->instance_flags & TYPE_INSTANCE_FLAG_VOLATILE, real, nullptr);
}

bool integer_types_same_name_p(std::string_view first, std::string_view second) {
  // The first size word found in either name decides: "long" and "unsigned long" agree, "int" and
  // "long" do not. With none in either, as for "int" and "unsigned int", they agree; signedness
  // does not count.
  for (std::string_view word : {"short", "long", "char"}) {
    const bool a = first.find(word) != std::string_view::npos, b = second.find(word) != std::string_view::npos;
    if (a && b) return true;
    if (a != b) return false;
  }
  return true;
}

void _initialize_valops() {
  command_tables &t = tables();
  add_setshow_boolean_cmd(
      "overload-resolution", class_support, &overload_resolution,
      "Set overload resolution in evaluating C++ functions.", "Show overload resolution in evaluating C++ functions.",
      {}, {}, show_sentence("Overload resolution in evaluating C++ functions is %s.\n"), t.setlist, t.showlist);
}

void check_stub_method_group(struct type *t, int method_index) {
  const fn_fieldlist &list = cplus_of(t).fn_fieldlists.at(size_t(method_index));
  bool found_stub = false;
  for (size_t j = 0; j < list.fn_fields.size(); ++j)
    if (list.fn_fields[j].is_stub) {
      // Changes the entries that `list` refers to, so a second call finds no stubs and returns
      // early.
      check_stub_method(t, method_index, int(j));
      found_stub = true;
    }
  // The older manglings spell an operator's name in their own code ("__ls"): the list takes the operator's form.
  if (!found_stub || list.fn_fields.empty() || list.fn_fields[0].physname.starts_with("_Z")) return;
  std::optional<std::string> translated = cplus_demangle_opname(list.name, DEMANGLE_OPT_ANSI);
  if (!translated) translated = cplus_demangle_opname(list.name, demangle_options{});
  // The translated text is local, so the list keeps a copy in the type's storage. Searches compare
  // through operator_form, so the name is found before and after this change.
  if (translated) const_cast<fn_fieldlist &>(list).name = type_storage(t).copy(*translated);
}

} // namespace vesk
