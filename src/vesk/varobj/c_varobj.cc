// How C, C++ and Java split a variable object into children: array elements, members, the target of a pointer, and
// for C++ base classes and the "public", "private" and "protected" groupings of members.
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/user_operators.h"
#include "vesk/values/value_format.h"
#include "vesk/varobj/varobj.h"
#include "vesk/varobj/varobj_internal.h"

#include <algorithm>
#include <array>

namespace vesk {
namespace {

/// What a describing function is asked for; each output is filled only when given.
struct child_description {
  std::string *name = nullptr;
  value_ref_ptr *value = nullptr;
  struct type **type = nullptr;
  std::string *full_expression = nullptr;
};

// Bit i lies in byte i / 8, counted from the lowest bit: bit 10 is bit 2 of byte 1. A position
// beyond the stored bytes reads as unset, so a short or empty vector is allowed.
bool bit_set(const std::vector<uint8_t> &bits, size_t i) {
  return i / 8 < bits.size() && (bits[i / 8] >> (i % 8) & 1) != 0;
}

// Valid only for a type whose type-specific part is the C++ one; the functions below test that
// before calling.
const cplus_struct_type &cplus_of(const struct type *t) { return *t->main_type->type_specific.cplus_stuff; }

// A type without C++ details, such as a plain C struct, has no base classes. Base classes occupy
// the first fields of a class, so this number is also the position of its first real member.
int n_baseclasses(const struct type *t) {
  return t->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF ? cplus_of(t).n_baseclasses : 0;
}

// The C++ test comes first because the bit vectors may only be reached when it holds.
bool field_private(const struct type *t, size_t i) {
  return t->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF && bit_set(cplus_of(t).private_field_bits, i);
}

bool field_protected(const struct type *t, size_t i) {
  return t->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF && bit_set(cplus_of(t).protected_field_bits, i);
}

/// "<anonymous struct>" or "<anonymous union>" for a member without a name, by the code of its type.
std::string member_name(const field &f) {
  if (!f.name.empty()) return std::string(f.name);
  return check_typedef(f.type)->code() == TYPE_CODE_STRUCT ? "<anonymous struct>" : "<anonymous union>";
}

// The expression may come from an ancestor instead of the parent itself, since an anonymous struct
// or union has no name to build on. The cast is needed because varobj_get_path_expr takes a
// non-const object.
std::string parent_path_expression(const varobj &parent) {
  return varobj_get_path_expr(const_cast<varobj &>(*varobj_get_path_expr_parent(parent)));
}

/// How a member is reached from the parent expression. A member of an anonymous struct or union is reached from the
/// nearest named ancestor, which may be a pointer although the anonymous member itself is not.
const char *member_join(const varobj &parent, bool was_ptr) {
  if (was_ptr) return "->";
  // If "p" points to a struct holding an anonymous union with member x, the parent of x is the
  // union and was_ptr is false. The named ancestor is p, a pointer, so the result is "(p)->x" and
  // not "(p).x".
  const varobj *named = varobj_get_path_expr_parent(parent);
  if (named != &parent) {
    struct type *t = varobj_get_value_type(*named);
    if (t != nullptr && t->code() == TYPE_CODE_PTR) return "->";
  }
  return ".";
}

/// What a pointer points to: optimized out where the pointer is, and no value where it cannot be followed.
value_ref_ptr pointed_object(value &pointer, struct type *target) {
  value_ref_ptr pointed;
  // catch_exception returns true when an error was caught, so this returns the object if the
  // dereference succeeded.
  if (!catch_exception(RETURN_MASK_ERROR, [&] { pointed = value_ind(pointer); })) return pointed;
  // The result of value_optimized_out is ignored; it is called under the handler so that an error
  // it raises ends in an empty value here. Only after it succeeds is the pointer asked whether it
  // is entirely optimized out.
  if (!catch_exception(RETURN_MASK_ERROR, [&] { value_optimized_out(pointer); }) &&
      value_entirely_optimized_out(pointer))
    return allocate_optimized_out_value(target);
  return {};
}

/// A pointer to a struct or union stands for the struct or union; with `lookup_actual_type`, the value's run-time
/// type replaces its static one.
void adjust_value_for_child_access(value_ref_ptr *value, struct type **type, bool *was_ptr, bool lookup_actual_type) {
  // Value and type are changed in place, so callers pass local copies. The value, the was_ptr flag
  // and the run-time lookup are optional, the type is not.
  if (type == nullptr || *type == nullptr) internal_error(__FILE__, __LINE__, "%s", "type && *type");
  if (was_ptr != nullptr) *was_ptr = false;
  *type = check_typedef(*type);
  // References must have been stripped before the call, because the steps below look only through
  // pointers.
  if ((*type)->code() == TYPE_CODE_REF) internal_error(__FILE__, __LINE__, "%s", "TYPE_CODE (*type) != TYPE_CODE_REF");
  if ((*type)->code() == TYPE_CODE_PTR) {
    struct type *target = check_typedef((*type)->target());
    // Other pointers are left as they are and keep a single "*" child; a pointer to a struct shows
    // the members at once.
    if (target->code() == TYPE_CODE_STRUCT || target->code() == TYPE_CODE_UNION) {
      // The value may come back empty when the pointer cannot be followed. The type still moves on
      // to the target, so the members can be listed with names and types but without values.
      if (value != nullptr && *value) *value = pointed_object(**value, target);
      *type = target;
      if (was_ptr != nullptr) *was_ptr = true;
    }
  }
  // Done after the pointer step, so that the object itself is examined. It needs a value, because
  // the run-time type cannot be told from the static type alone.
  if (lookup_actual_type && value != nullptr && *value) {
    bool real_type_found = false;
    // Value and type are switched together; a field index taken from the new type would not fit a
    // value still of the old one.
    struct type *enclosing = value_actual_type(**value, true, &real_type_found);
    if (real_type_found) {
      *type = enclosing;
      *value = value_cast(enclosing, **value);
    }
  }
}

/// A member of a struct or union value: a static one through its class, any other by its position.
value_ref_ptr value_struct_element_index(value &v, int type_index) {
  // The index counts through the fields of the resolved type, base classes and static members
  // included.
  struct type *t = check_typedef(v.type);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)
    internal_error(__FILE__, __LINE__, "%s",
                   "TYPE_CODE (type) == TYPE_CODE_STRUCT || TYPE_CODE (type) == TYPE_CODE_UNION");
  value_ref_ptr result;
  // A member that cannot be read gives an empty value instead of an error, so one bad member does
  // not prevent the others from being shown.
  if (catch_exception(RETURN_MASK_ERROR, [&] {
        // A static member has no place inside the object, so it cannot be fetched by its position
        // there.
        if (field_is_static(t->fields()[size_t(type_index)]))
          result = value_static_field(t, type_index);
        else
          result = value_primitive_field(v, 0, type_index, t);
      }))
    return {};
  return result;
}

// Describes one child as C sees it. The index must be below c_number_of_children_of for the same
// object, as it is used directly as a field position for structs and unions.
void c_describe_child(const varobj &parent, int index, const child_description &out) {
  if (out.name != nullptr) out.name->clear();
  if (out.value != nullptr) *out.value = {};
  if (out.type != nullptr) *out.type = nullptr;
  if (out.full_expression != nullptr) out.full_expression->clear();

  // Local copies are adjusted below, so the variable object keeps its own pointer value and type.
  value_ref_ptr value = parent.value;
  struct type *type = varobj_get_value_type(parent);
  std::string parent_expression;
  // The parent's expression is worked out only on request, since obtaining it may involve the
  // ancestors.
  if (out.full_expression != nullptr) parent_expression = parent_path_expression(parent);
  bool was_ptr = false;
  adjust_value_for_child_access(&value, &type, &was_ptr, false);

  switch (type->code()) {
  case TYPE_CODE_ARRAY: {
    const range_bounds *bounds = check_typedef(type->fields()[0].type)->main_type->bounds();
    // Children count from zero and the array from its low bound: with a low bound of 1, child 0 is
    // named "1" and its expression ends in "[1]".
    const int64_t real_index = index + (bounds != nullptr ? bounds->low : 0);
    const std::string index_text = std::to_string(real_index);
    if (out.name != nullptr) *out.name = index_text;
    if (out.value != nullptr && value) {
      value_ref_ptr element;
      // An element that cannot be read leaves the value empty, while its name and type are still
      // filled in.
      if (!catch_exception(RETURN_MASK_ERROR, [&] { element = value_subscript(*value, real_index); }))
        *out.value = element;
    }
    if (out.type != nullptr) *out.type = check_typedef(type->target());
    if (out.full_expression != nullptr) *out.full_expression = "(" + parent_expression + ")[" + index_text + "]";
    break;
  }
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: {
    const field &f = type->fields()[size_t(index)];
    if (out.name != nullptr) *out.name = member_name(f);
    if (out.value != nullptr && value) *out.value = value_struct_element_index(*value, index);
    if (out.type != nullptr) *out.type = f.type;
    // An unnamed member cannot be written in an expression, so its own stays empty. Its members
    // are reached through the nearest named ancestor instead.
    if (out.full_expression != nullptr && !f.name.empty())
      *out.full_expression = "(" + parent_expression + ")" + member_join(parent, was_ptr) + std::string(f.name);
    break;
  }
  case TYPE_CODE_PTR:
    if (out.name != nullptr) *out.name = "*" + parent.name;
    // Pointers to structs and unions were replaced by their targets above, so this handles the
    // remaining kinds, such as a pointer to a scalar or to another pointer.
    if (out.value != nullptr && value) *out.value = pointed_object(*value, type->target());
    if (out.type != nullptr) *out.type = type->target();
    if (out.full_expression != nullptr) *out.full_expression = "*(" + parent_expression + ")";
    break;
  default:
    if (out.name != nullptr) *out.name = "???";
    if (out.full_expression != nullptr) *out.full_expression = "???";
    break;
  }
}

int c_number_of_children_of(const varobj &var) {
  struct type *type = varobj_get_value_type(var);
  if (type == nullptr) return 0;
  // Only the type is adjusted, so counting children does not follow the pointer.
  adjust_value_for_child_access(nullptr, &type, nullptr, false);
  // Read after the adjustment, which may have replaced the pointer type by the struct it points
  // to.
  struct type *target = type->target();
  switch (type->code()) {
  case TYPE_CODE_ARRAY: {
    const range_bounds *bounds = check_typedef(type->fields()[0].type)->main_type->bounds();
    const unsigned element_length = target != nullptr ? check_typedef(target)->length : 0;
    // The count comes from sizes: a 20-byte array of 4-byte elements has 5 children. The element
    // length is tested to avoid dividing by zero, and an array with an undefined upper bound is
    // shown without children.
    if (type->length > 0 && element_length > 0 && (bounds == nullptr || !bounds->high_undefined))
      return int(type->length / element_length);
    return 0;
  }
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: return int(type->fields().size());
  case TYPE_CODE_PTR: {
    // Neither a function nor void can be displayed as an object, so such pointers have no child.
    const type_code code = check_typedef(target)->code();
    return code == TYPE_CODE_FUNC || code == TYPE_CODE_VOID ? 0 : 1;
  }
  default: return 0;
  }
}

/// The printed value: "{...}" for an aggregate, "[N]" for an array, else the stored text or the value in the format.
std::optional<std::string> c_value_of(varobj &var, varobj_display_formats format) {
  // References are looked through, so a reference to a struct shows "{...}" like the struct
  // itself.
  struct type *type = check_typedef(var.type);
  while (type->code() == TYPE_CODE_REF) type = check_typedef(type->target());
  switch (type->code()) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: return std::string("{...}");
  case TYPE_CODE_ARRAY: {
    // A stored count of -1 means that the children have not been counted yet.
    const int count = var.num_children != -1 ? var.num_children : varobj_get_num_children(var);
    return "[" + std::to_string(count) + "]";
  }
  default:
    // Without a value, what stands in its place: why it could not be read.
    if (!var.value) return var.print_value;
    // A value deliberately left unread yields no text instead of being read now. This has to
    // precede the laziness check below, which would treat it as an internal error.
    if (var.not_fetched && var.value->lazy) return std::nullopt;
    if (!varobj_value_is_changeable_p(var))
      internal_error(__FILE__, __LINE__, "%s", "varobj_value_is_changeable_p (var)");
    if (var.value->lazy) internal_error(__FILE__, __LINE__, "%s", "!value_lazy (var->value)");
    // The stored text was made for the object's own format, so it is reused for that one, and any
    // other format is printed anew from the value.
    if (format == var.format) return var.print_value;
    return varobj_value_get_print_value(var.value.get(), format, &var);
  }
}

class c_ops : public lang_varobj_ops {
public:
  int number_of_children(const varobj &var) const override { return c_number_of_children_of(var); }
  std::string name_of_variable(const varobj &parent) const override { return parent.name; }
  std::string name_of_child(const varobj &parent, int index) const override {
    std::string name;
    c_describe_child(parent, index, {.name = &name});
    return name;
  }
  std::optional<std::string> path_expr_of_child(varobj &child) const override {
    std::string full;
    c_describe_child(*child.parent, child.index, {.full_expression = &full});
    child.path_expr = full;
    return full;
  }
  value_ref_ptr value_of_child(const varobj &parent, int index) const override {
    value_ref_ptr value;
    c_describe_child(parent, index, {.value = &value});
    return value;
  }
  struct type *type_of_child(const varobj &parent, int index) const override {
    struct type *type = nullptr;
    c_describe_child(parent, index, {.type = &type});
    return type;
  }
  std::optional<std::string> value_of_variable(varobj &var, varobj_display_formats format) const override {
    return c_value_of(var, format);
  }
};

// The enumerators also serve as indexes into the three counters of cplus_class_num_children, so
// they must stay 0 to 2.
enum access_kind { access_public, access_private, access_protected };

/// The members after the base classes that a variable object shows: not the virtual-table pointer of the class
/// that holds it, and nothing artificial.
bool shown_member(const struct type *t, size_t i) {
  // The field number belongs to the class that holds the table pointer. In another class the same
  // number could be an ordinary member, hence the comparison with the type itself.
  if (t->main_type->vptr_basetype() == t && int(i) == t->main_type->vptr_fieldno()) return false;
  return !t->fields()[i].artificial;
}

// Members of a type without C++ details have neither bit and so count as public, which puts the
// members of a plain struct in one "public" group.
access_kind access_of(const struct type *t, size_t i) {
  if (field_private(t, i)) return access_private;
  if (field_protected(t, i)) return access_protected;
  return access_public;
}

// Turns the name of an access group back into its kind. The names must match those that
// cplus_describe_child hands out, because the name is what records which group a pseudo-child
// stands for.
access_kind access_named(std::string_view name) {
  if (name == "private") return access_private;
  if (name == "protected") return access_protected;
  return access_public;
}

std::array<int, 3> cplus_class_num_children(const struct type *t) {
  std::array<int, 3> counts{};
  // Base classes are skipped because they are children in their own right, outside the access
  // groups.
  for (size_t i = size_t(n_baseclasses(t)); i < t->fields().size(); ++i)
    if (shown_member(t, i)) ++counts[access_of(t, i)];
  return counts;
}

/// The value and prepared type of the object whose members a C++ child shows: its own, or an access pseudo-child's
/// parent's.
struct prepared_class {
  value_ref_ptr value;
  struct type *type;
  // Set when the object was reached through a pointer, which decides between "->" and "." and the
  // form of base-class casts.
  bool was_ptr = false;
};

prepared_class prepare_cplus_object(const varobj &var) {
  // Starts from copies, so neither the dereference nor the cast to the run-time type changes the
  // variable object.
  prepared_class p{var.value, varobj_get_value_type(var)};
  // The run-time type counts when the object is reached through a pointer or reference as declared.
  const bool lookup_actual_type = user_print_options().objectprint && var.type != nullptr &&
                                  (var.type->code() == TYPE_CODE_PTR || var.type->code() == TYPE_CODE_REF);
  adjust_value_for_child_access(&p.value, &p.type, &p.was_ptr, lookup_actual_type);
  return p;
}

bool is_class(const struct type *t) { return t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION; }

// Describes a child in three cases: a member inside an access group, a base class, or an access
// group itself. Base classes take the first indexes of a class and the non-empty groups follow
// them.
void cplus_describe_child(const varobj &parent, int index, const child_description &out) {
  if (out.name != nullptr) out.name->clear();
  if (out.value != nullptr) *out.value = {};
  if (out.type != nullptr) *out.type = nullptr;
  if (out.full_expression != nullptr) out.full_expression->clear();

  // An access group holds no object of its own, so the work is done on the class above it.
  const varobj &var = cplus_fake_child(parent) ? *parent.parent : parent;
  prepared_class p = prepare_cplus_object(var);
  // Arrays, scalars and pointers to anything but a class have no access groups and are described
  // as in C.
  if (!is_class(p.type)) {
    c_describe_child(parent, index, out);
    return;
  }
  std::string parent_expression;
  if (out.full_expression != nullptr) parent_expression = parent_path_expression(var);
  const char *join = member_join(var, p.was_ptr);
  const struct type *type = p.type;
  const int bases = n_baseclasses(type);

  if (cplus_fake_child(parent)) {
    const access_kind wanted = access_named(parent.name);
    size_t type_index = size_t(bases);
    // Counts down over the members of the wanted access. With one base class followed by private
    // a, public b and public c, index 1 in "public" skips a, uses up one step at b and stops at c,
    // which is field 3.
    for (int left = index; type_index < type->fields().size(); ++type_index) {
      if (!shown_member(type, type_index) || access_of(type, type_index) != wanted) continue;
      if (left-- == 0) break;
    }
    // No member matches the index, so the outputs stay as they were cleared.
    if (type_index >= type->fields().size()) return;
    const field &f = type->fields()[type_index];
    if (out.name != nullptr) *out.name = member_name(f);
    if (out.value != nullptr && p.value) *out.value = value_struct_element_index(*p.value, int(type_index));
    if (out.type != nullptr) *out.type = f.type;
    // The outer parentheses keep the result whole when a later child appends to it, as in
    // "((p)->x)".
    if (out.full_expression != nullptr && !f.name.empty())
      *out.full_expression = "((" + parent_expression + ")" + join + std::string(f.name) + ")";
    return;
  }

  if (index < bases) {
    const field &f = type->fields()[size_t(index)];
    if (out.name != nullptr) *out.name = std::string(f.name);
    if (out.value != nullptr && p.value) {
      value_ref_ptr base;
      // The base part is obtained by casting the object to the base type; if the cast fails, the
      // child is left without a value.
      if (!catch_exception(RETURN_MASK_ERROR, [&] { base = value_cast(f.type, *p.value); })) *out.value = base;
    }
    if (out.type != nullptr) *out.type = f.type;
    if (out.full_expression != nullptr) {
      // For an object "x" the text is "((class Base) x)". For a pointer "p" it is "(*(class Base*)
      // p)", which casts the pointer and then dereferences it, so both forms denote the base
      // object.
      const char *ptr = p.was_ptr ? "*" : "";
      *out.full_expression =
          std::string("(") + ptr + "(class " + std::string(f.name) + ptr + ") " + parent_expression + ")";
    }
    return;
  }

  // The remaining indexes name the groups in the order public, private, protected, leaving out
  // empty ones.
  const std::array<int, 3> counts = cplus_class_num_children(type);
  const bool has_public = counts[access_public] > 0, has_private = counts[access_private] > 0;
  const char *access = nullptr;
  // With public and protected members only, 0 is "public" and 1 is "protected"; with private and
  // protected ones only, 0 is "private" and 1 is "protected". Index 2 can occur only when all
  // three groups have members.
  switch (index - bases) {
  case 0: access = has_public ? "public" : has_private ? "private" : "protected"; break;
  case 1:
    if (has_public)
      access = has_private ? "private" : "protected";
    else if (has_private)
      access = "protected";
    break;
  case 2: access = "protected"; break;
  default: break;
  }
  if (access == nullptr) internal_error(__FILE__, __LINE__, "%s", "access");
  // A group is nothing but a name: its value, type and expression remain empty as cleared above,
  // and its members are described through the class.
  if (out.name != nullptr) *out.name = access;
}

class cplus_ops : public c_ops {
public:
  int number_of_children(const varobj &var) const override {
    // A group's count is taken from the class above it, prepared in the same way as for
    // describing, so both work with the same run-time type.
    if (cplus_fake_child(var)) {
      const prepared_class p = prepare_cplus_object(*var.parent);
      return cplus_class_num_children(p.type)[access_named(var.name)];
    }
    const prepared_class p = prepare_cplus_object(var);
    if (!is_class(p.type)) return c_number_of_children_of(var);
    const std::array<int, 3> counts = cplus_class_num_children(p.type);
    // Each non-empty group counts once, whatever its size: two base classes with public and
    // private members but no protected ones give 2 + 2 = 4 children.
    return n_baseclasses(p.type) + int(std::count_if(counts.begin(), counts.end(), [](int n) { return n > 0; }));
  }
  std::string name_of_child(const varobj &parent, int index) const override {
    std::string name;
    cplus_describe_child(parent, index, {.name = &name});
    return name;
  }
  std::optional<std::string> path_expr_of_child(varobj &child) const override {
    std::string full;
    cplus_describe_child(*child.parent, child.index, {.full_expression = &full});
    child.path_expr = full;
    return full;
  }
  value_ref_ptr value_of_child(const varobj &parent, int index) const override {
    value_ref_ptr value;
    cplus_describe_child(parent, index, {.value = &value});
    return value;
  }
  struct type *type_of_child(const varobj &parent, int index) const override {
    struct type *type = nullptr;
    cplus_describe_child(parent, index, {.type = &type});
    return type;
  }
  std::optional<std::string> value_of_variable(varobj &var, varobj_display_formats format) const override {
    // An access group has no value, so its text is empty and c_value_of, which needs a type, is
    // not reached.
    if (cplus_fake_child(var)) return std::string();
    return c_value_of(var, format);
  }
};

std::string replaced(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// Shares the C++ children and groups but exchanges dots and hyphens in names, since Java class
// names contain dots. A child described as "java.lang.Object" is named "java-lang-Object", and
// name_of_variable turns the hyphens back into dots.
class java_ops final : public cplus_ops {
public:
  std::string name_of_variable(const varobj &parent) const override { return replaced(parent.name, '-', '.'); }
  std::string name_of_child(const varobj &parent, int index) const override {
    return replaced(cplus_ops::name_of_child(parent, index), '.', '-');
  }
  // No expression is offered for a Java child, which the empty optional reports.
  std::optional<std::string> path_expr_of_child(varobj &) const override { return std::nullopt; }
};

} // namespace

const lang_varobj_ops &c_varobj_ops() {
  static const c_ops ops;
  return ops;
}

const lang_varobj_ops &cplus_varobj_ops() {
  static const cplus_ops ops;
  return ops;
}

const lang_varobj_ops &java_varobj_ops() {
  static const java_ops ops;
  return ops;
}

// Languages without operations of their own are handled by the C ones. Each returned reference is
// to a static object, so it can be kept.
const lang_varobj_ops &varobj_ops_of(const language_defn &language) {
  switch (language.la_language) {
  case language_cplus: return cplus_varobj_ops();
  case language_java: return java_varobj_ops();
  case language_ada: return ada_varobj_ops();
  default: return c_varobj_ops();
  }
}

} // namespace vesk
