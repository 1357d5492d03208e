/*
 * Walks the graph of types and turns it into writer calls, parts before the whole: a pointer to a
 * const int comes out as `int_type`, `const_type`, `pointer_type`. A walk starts at `write_use`
 * for a type that is merely used, or at `write_definition` for a typedef or tag. `defined_` lasts
 * from one walk to the next and lets typedefs and aggregates already met be written as short
 * references. `following_` stops cycles that run through slots alone, while `depth_` and `parts_`
 * bound the rest.
 */
#include "corvel/debuginfo/model/type_traversal.h"

#include "corvel/debuginfo/model/failure.h"

namespace corvel {
namespace {

/// Nameless types are spelt out at every use, so a few that each use the one before twice stand for an endless text.
constexpr size_t most_parts = size_t{1} << 18;

} // namespace

void type_traversal::write_use(debug_type type) {
  parts_ = 0;
  debug_write_type(type);
}

void type_traversal::write_definition(debug_type wrapper) {
  const auto &[name, type] = wrapper->as<debug_named_type>();
  // The budget of parts is for one walk, not for the whole model.
  parts_ = 0;
  // Entered before the walk, so that a typedef whose type leads back to itself is written there by
  // name instead of being spelt out again.
  defined_.insert(wrapper);
  // Only a tag names the aggregate or enum beneath it; under a typedef that stays nameless.
  debug_write_type(type, wrapper->kind == DEBUG_KIND_TAGGED ? name : std::string_view());
}

void type_traversal::debug_write_type(debug_type type, std::string_view tag) {
  const nesting_level level(depth_);
  // Depth alone does not bound the work. With 17 offset types over an int, each using the one
  // before as both base and target, there are 2^18 - 1 = 262143 parts, which pass; an 18th makes
  // 524287, which fail at a depth of only 19.
  if (++parts_ > most_parts) debug_fail("debug_write_type: type has too many parts");

  switch (type->kind) {
  case DEBUG_KIND_ILLEGAL: debug_fail("debug_write_type: illegal type encountered");
  case DEBUG_KIND_INDIRECT: return write_indirect(type, tag);
  case DEBUG_KIND_VOID: return writer_.void_type();
  case DEBUG_KIND_INT: return writer_.int_type(type->size, type->as<debug_int_type>().unsignedp);
  case DEBUG_KIND_FLOAT: return writer_.float_type(type->size);
  case DEBUG_KIND_COMPLEX: return writer_.complex_type(type->size);
  case DEBUG_KIND_BOOL: return writer_.bool_type(type->size);
  case DEBUG_KIND_STRUCT:
  case DEBUG_KIND_UNION:
  case DEBUG_KIND_CLASS:
  case DEBUG_KIND_UNION_CLASS: return write_aggregate(type, tag);
  case DEBUG_KIND_ENUM: return writer_.enum_type(tag, type->find<debug_enum_type>());
  case DEBUG_KIND_POINTER:
  case DEBUG_KIND_REFERENCE:
  case DEBUG_KIND_CONST:
  case DEBUG_KIND_VOLATILE: return write_derived(type);
  case DEBUG_KIND_FUNCTION:
  case DEBUG_KIND_METHOD: return write_function(type);
  case DEBUG_KIND_NAMED: return write_typedef(type);
  case DEBUG_KIND_TAGGED: return write_tag_reference(type);
  case DEBUG_KIND_RANGE: {
    const auto &range = type->as<debug_range_type>();
    debug_write_type(range.type);
    return writer_.range_type(range.lower, range.upper);
  }
  case DEBUG_KIND_ARRAY: {
    const auto &array = type->as<debug_array_type>();
    // The element type goes out first and the range type second, and a writer has to take them in
    // that order.
    debug_write_type(array.element_type);
    debug_write_type(array.range_type);
    return writer_.array_type(array.lower, array.upper, array.stringp);
  }
  case DEBUG_KIND_SET: {
    const auto &set = type->as<debug_set_type>();
    debug_write_type(set.type);
    return writer_.set_type(set.bitstringp);
  }
  case DEBUG_KIND_OFFSET: {
    const auto &offset = type->as<debug_offset_type>();
    debug_write_type(offset.base_type);
    debug_write_type(offset.target_type);
    return writer_.offset_type();
  }
  }
}

/// Every cycle passes through a forward reference. One that passes through an aggregate too ends there by itself.
void type_traversal::write_indirect(debug_type type, std::string_view tag) {
  const debug_type target = *type->as<debug_indirect_type>().slot;
  // An unfilled slot has nothing to write. Meeting a type that is still being followed means a
  // cycle: if a slot holds a pointer to its own indirect type, the result is `empty_type` and then
  // `pointer_type`.
  if (!target || std::ranges::find(following_, type) != following_.end()) return writer_.empty_type();
  following_.push_back(type);
  debug_write_type(target, tag);
  following_.pop_back();
}

void type_traversal::write_typedef(debug_type type) {
  const auto &named = type->as<debug_named_type>();
  // Until its definition has been started, a typedef is spelt out in full through its type.
  if (defined_.contains(type))
    writer_.typedef_type(named.name);
  else
    debug_write_type(named.type);
}

void type_traversal::write_tag_reference(debug_type type) {
  const debug_type real = debug_get_real_type(type);
  if (!real) return writer_.empty_type();
  const std::string_view tag = type->as<debug_named_type>().name;
  // Only the name, number and kind go out, not the members, so a cycle through a tag stops here.
  writer_.tag_type(tag, identifiers_.debug_set_class_id(tag, real), real->kind);
}

void type_traversal::write_derived(debug_type type) {
  debug_write_type(type->as<debug_derived_type>().target);
  switch (type->kind) {
  case DEBUG_KIND_POINTER: return writer_.pointer_type();
  case DEBUG_KIND_REFERENCE: return writer_.reference_type();
  case DEBUG_KIND_CONST: return writer_.const_type();
  // The caller sends just four kinds here, so this stands for volatile; another kind sent here
  // would come out as volatile too.
  default: return writer_.volatile_type();
  }
}

void type_traversal::write_function(debug_type type) {
  const auto &[return_type, arguments, domain_type] = type->as<debug_function_type>();
  debug_write_type(return_type);
  // Stays empty when the arguments are unknown, which a writer can tell from a count of 0.
  std::optional<debug_argument_count> count;
  if (arguments) {
    for (const debug_type argument : arguments->types) debug_write_type(argument);
    count = {arguments->types.size(), arguments->varargs};
  }
  if (type->kind == DEBUG_KIND_FUNCTION) return writer_.function_type(count);
  if (domain_type) debug_write_type(domain_type);
  writer_.method_type(domain_type != nullptr, count);
}

void type_traversal::write_aggregate(debug_type type, std::string_view tag) {
  const auto *members = type->find<debug_class_type>();
  // Asked for before the early return, since a reference needs the number as well.
  const unsigned id = identifiers_.debug_set_class_id(tag, type);
  // The type is entered before its members are walked, so a member that leads back to it becomes a
  // reference. An aggregate with unknown members is not entered and is written out again at each
  // use.
  if (members && !defined_.insert(type).second) return writer_.tag_type(tag, id, type->kind);

  const bool structp = type->kind == DEBUG_KIND_STRUCT || type->kind == DEBUG_KIND_CLASS;
  const debug_aggregate aggregate{tag, id, structp, type->size};
  const debug_class_type unknown;
  // Slots followed outside may be followed again inside. In a list node whose field points back
  // through the same slot, the second visit must reach the node and give a reference to it; with
  // the old list still in force it would give an empty type.
  auto outer = std::exchange(following_, {});
  if (type->kind == DEBUG_KIND_STRUCT || type->kind == DEBUG_KIND_UNION) {
    writer_.start_struct_type(aggregate);
    write_fields((members ? *members : unknown).fields);
    writer_.end_struct_type();
  } else {
    write_class(type, aggregate, members ? *members : unknown);
  }
  following_ = std::move(outer);
}

void type_traversal::write_class(debug_type type, const debug_aggregate &aggregate, const debug_class_type &members) {
  debug_vptr vptr = debug_vptr::none;
  if (members.vptrbase) vptr = members.vptrbase == type ? debug_vptr::own : debug_vptr::in_base;
  // The base that holds the vptr goes out ahead of the class, as `start_class_type` is the call
  // told about it. An own vptr needs no type, since it would be the class itself.
  if (vptr == debug_vptr::in_base) debug_write_type(members.vptrbase);

  writer_.start_class_type(aggregate, vptr);
  write_fields(members.fields);
  for (const debug_baseclass &base : members.baseclasses) {
    debug_write_type(base.type);
    writer_.class_baseclass(base);
  }
  for (const debug_method &method : members.methods) write_method(method);
  writer_.end_class_type();
}

void type_traversal::write_fields(std::span<const debug_field> fields) {
  for (const debug_field &field : fields) {
    debug_write_type(field.type);
    // A physical name is what marks a static member; the field's type has gone out before either
    // call.
    if (field.physname)
      writer_.class_static_member(field);
    else
      writer_.struct_field(field);
  }
}

void type_traversal::write_method(const debug_method &method) {
  writer_.class_start_method(method.name);
  for (const debug_method_variant &variant : method.variants) {
    // With a context, two types come before the variant's call, the context first; without one,
    // only the method's type does.
    if (variant.context) debug_write_type(variant.context);
    debug_write_type(variant.type);
    if (variant.is_static)
      writer_.class_static_method_variant(variant);
    else
      writer_.class_method_variant(variant);
  }
  writer_.class_end_method();
}

} // namespace corvel
