// How Ada splits a variable object into children. Ada values come in encoded forms (array descriptors and thin
// pointers, packed arrays, tagged records, wrapper and variant fields); they are decoded first, so that a front end
// sees arrays whose elements are named by their index values, record components without encoding suffixes, wrapper
// components flattened into their record, and access values with one child named after ".all".

#include "vesk/languages/ada/ada_names.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"
#include "vesk/varobj/varobj.h"
#include "vesk/varobj/varobj_internal.h"

namespace vesk {
namespace {

/// A value (or none) with its type: what every operation here works on.
struct ada_pair {
  // May be empty: counts, names and types are then worked out from the type alone, and no child
  // gets a value.
  value_ref_ptr value;
  type *t = nullptr;
};

/// What a description is asked for; each output is filled only when given.
struct ada_child_outputs {
  // The pointers belong to the caller. A null one means the output is not wanted, which also lets
  // the describing functions skip the work it would need, such as subscripting an array.
  std::string *name = nullptr;
  value_ref_ptr *value = nullptr;
  type **t = nullptr;
  std::string *full_expression = nullptr;
};

int nfields(type *t) { return int(t->main_type->fields.size()); }
const field &field_of(type *t, int i) { return t->main_type->fields[size_t(i)]; }

// Replaces a pair by its decoded form. With a value, the type is taken afresh from the decoded
// value, so the type passed in does not matter; without one, the type is decoded by itself. The
// code tests in the counting and describing functions are written for decoded types, so this has
// to come first.
void ada_varobj_decode_var(ada_pair &pair) {
  if (pair.value) {
    pair.value = ada_get_decoded_value(*pair.value);
    pair.t = ada_check_typedef(pair.value->type);
  } else {
    pair.t = ada_get_decoded_type(pair.t);
  }
}

/// The object an access value designates; without a value (or with a null one) only its type.
ada_pair ada_varobj_ind(const ada_pair &parent) {
  type *parent_type = parent.t;
  value *parent_value = parent.value.get();
  if (ada_is_array_descriptor_type(parent_type)) {
    // Only a type without a value stays a descriptor after decoding: it stands for a pointer to its array.
    if (parent_value != nullptr) internal_error(__FILE__, __LINE__, "%s", "parent_value == NULL");
    // The loop below follows typedef targets, so the descriptor has to arrive as a typedef here.
    if (parent_type->code() != TYPE_CODE_TYPEDEF)
      internal_error(__FILE__, __LINE__, "%s", "TYPE_CODE (parent_type) == TYPE_CODE_TYPEDEF");
    while (parent_type->code() == TYPE_CODE_TYPEDEF) parent_type = parent_type->target();
    // The array type is wrapped in a pointer so that taking the target further down yields the
    // array, just as it does for an ordinary access type.
    parent_type = lookup_pointer_type(ada_coerce_to_simple_array_type(parent_type));
  }
  // A null access is treated like a missing value: nothing is dereferenced, yet the designated
  // type is still returned, so the child can be named and typed.
  if (parent_value != nullptr && value_as_address(*parent_value) == 0) parent_value = nullptr;
  ada_pair child;
  if (parent_value != nullptr) {
    // The type follows the dereferenced value rather than the declared target, which keeps both
    // halves of the pair in agreement.
    child.value = ada_value_ind(*parent_value);
    child.t = child.value->type;
  } else {
    child.t = parent_type->target();
  }
  return child;
}

// Makes an access to a record stand for the record, so that its components appear directly instead
// of under an extra ".all" child. An access to a record with three plain components thus has three
// children, while an access to an integer keeps its single one. Expects a pair that has already
// been decoded.
void ada_varobj_adjust_for_child_access(ada_pair &pair) {
  if (pair.t->code() == TYPE_CODE_PTR) {
    type *target = ada_check_typedef(pair.t->target());
    // Array descriptors and constrained packed arrays can be coded as records too, but they stand
    // for arrays, so an access to one of them stays an access.
    if ((target->code() == TYPE_CODE_STRUCT || target->code() == TYPE_CODE_UNION) &&
        !ada_is_array_descriptor_type(target) && !ada_is_constrained_packed_array_type(target))
      pair = ada_varobj_ind(pair);
  }
  // Tested after the pointer step, because the record just reached may itself be tagged. The value
  // may be replaced, so the type is read from it again. A type without a value has no address to
  // adjust and stays as it is.
  if (pair.value && ada_is_tagged_type(pair.t, true)) {
    pair.value = ada_tag_value_at_base_address(*pair.value);
    pair.t = pair.value->type;
  }
}

// Declared early because counting a record's wrapper components leads back to the general count.
int ada_varobj_get_number_of_children(ada_pair pair);

// Counts the visible components of a record or union. The fields skipped and the wrappers
// flattened here must agree with ada_varobj_describe_struct_child, which turns an index below this
// count back into a field.
int ada_varobj_get_struct_number_of_children(const ada_pair &parent) {
  if (parent.t->code() != TYPE_CODE_STRUCT && parent.t->code() != TYPE_CODE_UNION)
    internal_error(__FILE__, __LINE__, "%s",
                   "TYPE_CODE (parent_type) == TYPE_CODE_STRUCT || TYPE_CODE (parent_type) == TYPE_CODE_UNION");
  int n = 0;
  for (int i = 0; i < nfields(parent.t); ++i) {
    if (ada_is_ignored_field(parent.t, i)) continue;
    // A wrapper adds the number of its own children instead of one. A record with a plain field, a
    // wrapper holding two components and another plain field counts 1 + 2 + 1 = 4.
    if (ada_is_wrapper_field(parent.t, i)) {
      ada_pair component;
      if (parent.value) component.value = value_field(*parent.value, i);
      component.t = field_of(parent.t, i).type;
      // The general count would move a tagged value to its base address and take the type found
      // there. Counting the record directly keeps to the component's declared type.
      if (ada_is_tagged_type(component.t, false))
        n += ada_varobj_get_struct_number_of_children({component.value, ada_check_typedef(component.t)});
      else
        n += ada_varobj_get_number_of_children(component);
      continue;
    }
    if (ada_is_variant_part(parent.t, i)) continue;
    n += 1;
  }
  return n;
}

// An access to a subprogram or to void has nothing to show behind it, so it gets no ".all" child.
int ada_varobj_get_ptr_number_of_children(const ada_pair &parent) {
  type *target = ada_check_typedef(parent.t->target());
  return target->code() == TYPE_CODE_FUNC || target->code() == TYPE_CODE_VOID ? 0 : 1;
}

// The pair is taken by value, so decoding and adjusting it leave the caller's pair alone.
// ada_varobj_describe_child prepares its parent by the same two steps in the same order, which is
// what makes the indexes below this count valid there.
int ada_varobj_get_number_of_children(ada_pair pair) {
  ada_varobj_decode_var(pair);
  ada_varobj_adjust_for_child_access(pair);
  // A descriptor type left undecoded stands for a pointer to an unconstrained array.
  if (ada_is_array_descriptor_type(pair.t) && pair.t->code() == TYPE_CODE_TYPEDEF) return 1;
  switch (pair.t->code()) {
  case TYPE_CODE_ARRAY: {
    int64_t lo = 0, hi = 0;
    // Without bounds the array is shown as empty after a warning, rather than failing the whole
    // request.
    if (!get_array_bounds(pair.t, &lo, &hi)) {
      warning("unable to get bounds of array, assuming null array");
      return 0;
    }
    // A null array has its upper bound below its lower one: 5 .. 4 gives 0 children, whereas 3 ..
    // 7 gives 7 - 3 + 1 = 5.
    if (hi < lo) return 0;
    const int64_t count = hi - lo + 1;
    // The count is formed in 64 bits and capped, since a large index range need not fit the int
    // that is returned.
    return count > INT32_MAX ? INT32_MAX : int(count);
  }
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: return ada_varobj_get_struct_number_of_children(pair);
  case TYPE_CODE_PTR: return ada_varobj_get_ptr_number_of_children(pair);
  default: return 0;
  }
}

/// The text an index has in an expression: the Ada value printer's image of a scalar of the index type.
std::string index_image(type *index_type, int64_t real_index) {
  string_file stream;
  value_ref_ptr index = value_from_longest(index_type, real_index);
  // Ada is named explicitly instead of using the current language, so an element's name does not
  // change when the user switches languages.
  common_val_print(index.get(), stream, 0, user_print_options(), language_def(language_ada));
  return stream.release();
}

/// The decoded name of an enumeration or boolean index type, up to its encoding suffix; empty for other types.
std::string qualifying_type_name(type *index_type) {
  // Ranges are peeled off down to the type they constrain, so a subrange of an enumeration is
  // qualified by the enumeration's own name.
  type *t = index_type;
  while (t->code() == TYPE_CODE_RANGE && t->target() != nullptr) t = t->target();
  if (t->code() != TYPE_CODE_ENUM && t->code() != TYPE_CODE_BOOL) return {};
  // An unnamed type offers nothing to qualify with, and the empty result makes the caller write
  // the bare index.
  if (t->name().empty()) return {};
  std::string decoded = ada_decode(t->name());
  // The minimum keeps this a pure truncation: resizing to more than the present size would pad the
  // name with null characters.
  decoded.resize(std::min(decoded.size(), ada_name_prefix_len(decoded)));
  return decoded;
}

void ada_varobj_describe_child(ada_pair parent, const std::string &parent_name, const std::string *parent_path_expr,
                               int child_index, const ada_child_outputs &out);

// Describes the single child of an access value, which is why no index is passed.
void ada_varobj_describe_ptr_child(const ada_pair &parent, const std::string &parent_name,
                                   const std::string *parent_path_expr, const ada_child_outputs &out) {
  if (out.name != nullptr) *out.name = parent_name + ".all";
  const ada_pair child = ada_varobj_ind(parent);
  // For a null access the dereferenced pair has no value, so the child keeps its name and type but
  // shows no value.
  if (out.value != nullptr && parent.value) *out.value = child.value;
  if (out.t != nullptr) *out.t = child.t;
  // A parent expression "p" gives "(p).all". The parent expression may be dereferenced here
  // because ada_varobj_describe_child has checked that it is present whenever a full expression is
  // wanted.
  if (out.full_expression != nullptr) *out.full_expression = "(" + *parent_path_expr + ").all";
}

void ada_varobj_describe_simple_array_child(const ada_pair &parent, const std::string *parent_path_expr,
                                            int child_index, const ada_child_outputs &out) {
  type *index_type = field_of(parent.t, 0).type;
  // The index type of the parallel ___XA type, when there is one, gives the real bounds.
  if (type *xa = ada_find_parallel_type(parent.t, "___XA")) {
    // The parallel type's index fields are read only after this call has fixed them up.
    ada_fixup_array_indexes_type(xa);
    if (nfields(xa) > 0) index_type = field_of(xa, 0).type;
  }
  index_type = check_typedef(index_type);
  // Child indexes count from zero while Ada indexes start at the type's low bound: with an index
  // range of 5 .. 9, child 2 is element 7.
  const int64_t real_index = child_index + ada_discrete_type_low_bound(index_type);
  const std::string image = index_image(index_type, real_index);
  if (out.name != nullptr) *out.name = image;
  value_ref_ptr element;
  // The element is looked up only for a value or a type; a name or an expression needs just the
  // index.
  if (parent.value && (out.value != nullptr || out.t != nullptr)) {
    value_ref_ptr index = value_from_longest(index_type, real_index);
    value *subscripts[] = {index.get()};
    element = ada_value_subscript(*parent.value, subscripts);
  }
  if (out.value != nullptr) *out.value = element;
  // The element's own type is preferred, since it belongs to the value handed out; the declared
  // element type serves when there is no element.
  if (out.t != nullptr) *out.t = element ? element->type : parent.t->target();
  if (out.full_expression != nullptr) {
    // Enumeration literals can be overloaded in Ada, so the index is qualified by its type:
    // element red of "a" becomes "(a)(color'(red))", while an integer index gives plain "(a)(7)".
    const std::string qualifier = qualifying_type_name(index_type);
    if (qualifier.empty())
      *out.full_expression = "(" + *parent_path_expr + ")(" + image + ")";
    else
      *out.full_expression = "(" + *parent_path_expr + ")(" + qualifier + "'(" + image + "))";
  }
}

/// Describes the child of a record; CHILD_INDEX counts down through the visible children.
void ada_varobj_describe_struct_child(const ada_pair &parent, const std::string &parent_name,
                                      const std::string *parent_path_expr, int child_index,
                                      const ada_child_outputs &out) {
  if (parent.t->code() != TYPE_CODE_STRUCT && parent.t->code() != TYPE_CODE_UNION)
    internal_error(__FILE__, __LINE__, "%s", "TYPE_CODE (parent_type) == TYPE_CODE_STRUCT");
  for (int i = 0; i < nfields(parent.t); ++i) {
    // These fields take up no index, as in the count.
    if (ada_is_ignored_field(parent.t, i) || ada_is_variant_part(parent.t, i)) continue;
    if (ada_is_wrapper_field(parent.t, i)) {
      ada_pair component;
      if (parent.value) component.value = value_field(*parent.value, i);
      component.t = field_of(parent.t, i).type;
      const bool tagged = ada_is_tagged_type(component.t, false);
      const ada_pair counted{component.value, tagged ? ada_check_typedef(component.t) : component.t};
      // The wrapper is counted exactly as in ada_varobj_get_struct_number_of_children; a different
      // count would shift the index of every component after it.
      const int elt_n_children =
          tagged ? ada_varobj_get_struct_number_of_children(counted) : ada_varobj_get_number_of_children(counted);
      if (child_index < elt_n_children) {
        // The parent's name and expression are passed on unchanged, so a flattened component reads
        // as "(parent).component", with no trace of the wrapper. The component goes to the general
        // function unprepared, because that function decodes it itself.
        if (tagged)
          ada_varobj_describe_struct_child(counted, parent_name, parent_path_expr, child_index, out);
        else
          ada_varobj_describe_child(component, parent_name, parent_path_expr, child_index, out);
        return;
      }
      // Steps over the wrapper's children: with a wrapper of two followed by a plain field, index
      // 2 becomes 0 here and the next visible field matches.
      child_index -= elt_n_children;
      continue;
    }
    if (child_index == 0) {
      const std::string_view field_name = field_of(parent.t, i).name;
      // The encoding suffix is cut off, and the same shortened name serves for display and for the
      // expression.
      const std::string name(field_name.substr(0, ada_name_prefix_len(field_name)));
      if (out.name != nullptr) *out.name = name;
      if (out.value != nullptr && parent.value) *out.value = value_field(*parent.value, i);
      if (out.t != nullptr) {
        // A field read from a value may carry a type other than the one declared in the record, so
        // the value's type wins when there is one.
        if (parent.value)
          *out.t = value_field(*parent.value, i)->type;
        else
          *out.t = field_of(parent.t, i).type;
      }
      if (out.full_expression != nullptr) *out.full_expression = "(" + *parent_path_expr + ")." + name;
      return;
    }
    child_index -= 1;
  }
  // Reached when the index is not below the number of visible children, which callers must rule
  // out beforehand.
  internal_error(__FILE__, __LINE__, "unexpected code path");
}

void ada_varobj_describe_child(ada_pair parent, const std::string &parent_name, const std::string *parent_path_expr,
                               int child_index, const ada_child_outputs &out) {
  // Every composed expression starts from the parent's, so asking for one without supplying it is
  // a caller's error.
  if (out.full_expression != nullptr && parent_path_expr == nullptr)
    internal_error(__FILE__, __LINE__, "%s", "parent_path_expr != NULL");
  // Outputs are cleared before anything is decoded, so one that a branch leaves untouched reads as
  // empty instead of holding a stale result.
  if (out.name != nullptr) out.name->clear();
  if (out.value != nullptr) *out.value = {};
  if (out.t != nullptr) *out.t = nullptr;
  if (out.full_expression != nullptr) out.full_expression->clear();

  ada_varobj_decode_var(parent);
  ada_varobj_adjust_for_child_access(parent);
  if ((ada_is_array_descriptor_type(parent.t) && parent.t->code() == TYPE_CODE_TYPEDEF) ||
      parent.t->code() == TYPE_CODE_PTR) {
    ada_varobj_describe_ptr_child(parent, parent_name, parent_path_expr, out);
    return;
  }
  if (parent.t->code() == TYPE_CODE_ARRAY) {
    ada_varobj_describe_simple_array_child(parent, parent_path_expr, child_index, out);
    return;
  }
  if (parent.t->code() == TYPE_CODE_STRUCT) {
    ada_varobj_describe_struct_child(parent, parent_name, parent_path_expr, child_index, out);
    return;
  }
  // Children of unions are counted but have no description of their own.
  if (out.name != nullptr) *out.name = "???";
}

ada_pair pair_of(const varobj &var) { return {var.value, var.type}; }

/// The printed value of a pair in a format.
std::optional<std::string> ada_varobj_get_value_of_variable(ada_pair pair, varobj_display_formats format) {
  const value_print_options options = varobj_formatted_print_options(format);
  ada_varobj_decode_var(pair);
  switch (pair.t->code()) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: return std::string("{...}");
  case TYPE_CODE_ARRAY: {
    // The count is shown for strings as well; it prepares its own copy of the pair.
    const int count = ada_varobj_get_number_of_children(pair);
    // A string shows its text after its length, as in "[5] " followed by the five characters as
    // printed, but only in the natural format. Other formats show just "[5]".
    if (pair.value && format == FORMAT_NATURAL && ada_is_string_type(pair.t)) {
      string_file stream;
      common_val_print(pair.value.get(), stream, 0, options, current_language());
      return "[" + std::to_string(count) + "] " + stream.string();
    }
    return "[" + std::to_string(count) + "]";
  }
  default: {
    if (!pair.value) return std::string();
    string_file stream;
    common_val_print(pair.value.get(), stream, 0, options, current_language());
    return stream.release();
  }
  }
}

class ada_ops final : public lang_varobj_ops {
public:
  int number_of_children(const varobj &var) const override { return ada_varobj_get_number_of_children(pair_of(var)); }
  std::string name_of_variable(const varobj &parent) const override { return parent.name; }
  std::string name_of_child(const varobj &parent, int index) const override {
    std::string name;
    ada_varobj_describe_child(pair_of(parent), parent.name, nullptr, index, {.name = &name});
    return name;
  }
  std::optional<std::string> path_expr_of_child(varobj &child) const override {
    const varobj &parent = *child.parent;
    // The cast is needed because varobj_get_path_expr takes a non-const object.
    const std::string parent_path_expr = varobj_get_path_expr(const_cast<varobj &>(parent));
    std::string full;
    ada_varobj_describe_child(pair_of(parent), parent.name, &parent_path_expr, child.index, {.full_expression = &full});
    return full;
  }
  value_ref_ptr value_of_child(const varobj &parent, int index) const override {
    value_ref_ptr value;
    ada_varobj_describe_child(pair_of(parent), parent.name, nullptr, index, {.value = &value});
    return value;
  }
  type *type_of_child(const varobj &parent, int index) const override {
    type *t = nullptr;
    ada_varobj_describe_child(pair_of(parent), parent.name, nullptr, index, {.t = &t});
    return t;
  }
  std::optional<std::string> value_of_variable(varobj &var, varobj_display_formats format) const override {
    return ada_varobj_get_value_of_variable(pair_of(var), format);
  }
  bool value_is_changeable_p(const varobj &var) const override {
    type *t = var.value ? var.value->type : var.type;
    // These two show more than a fixed placeholder or count: an undecoded descriptor is displayed
    // like an access, and a string includes its characters. Their displayed text can therefore
    // change while the number of children stays the same.
    if ((ada_is_array_descriptor_type(t) && t->code() == TYPE_CODE_TYPEDEF) || ada_is_string_type(t)) return true;
    return varobj_default_value_is_changeable_p(var);
  }
  bool has_value_has_mutated() const override { return true; }
  bool value_has_mutated(const varobj &var, value *new_value, type *new_type) const override {
    const ada_pair pair{value_ref_ptr(new_value), new_type};
    // A different number of children already means that the old children no longer fit.
    if (ada_varobj_get_number_of_children(pair) != var.num_children) return true;
    for (size_t i = 0; i < var.children.size(); ++i) {
      // Children that have not been created yet have no name to compare.
      if (!var.children[i]) continue;
      std::string name;
      ada_varobj_describe_child(pair, var.name, nullptr, int(i), {.name = &name});
      // Equal counts are not enough: an array whose bounds move from 1 .. 3 to 2 .. 4 still has
      // three children, but its first one is now named 2 instead of 1.
      if (name != var.children[i]->name) return true;
    }
    return false;
  }
};

} // namespace

const lang_varobj_ops &ada_varobj_ops() {
  // The operations hold no state, so one instance, built on first use, serves every Ada variable
  // object.
  static const ada_ops ops;
  return ops;
}

} // namespace vesk
