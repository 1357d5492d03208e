/*
 * Answers questions about a type by looking through the names, tags and filled slots wrapped
 * around it. The walks share unwrap_until, which stops where its predicate says, at the innermost
 * type, or with null in a circle. Queries about results, arguments, targets and fields find the
 * real type first and then ask for its payload, so a type of another kind yields null or an empty
 * span.
 */
#include "corvel/debuginfo/model/types.h"

#include "corvel/debuginfo/model/failure.h"

namespace corvel {
namespace {

/// What a name, a tag or a filled slot stands for; null for any other type.
debug_type unwrap(debug_type type) {
  if (const auto *indirect = type->find<debug_indirect_type>()) return *indirect->slot;
  const auto *named = type->find<debug_named_type>();
  return named ? named->type : nullptr;
}

/// Unwraps `type` until it is `wanted` or has no wrapper left. Null when the wrappers lead in a circle, which shows
/// when a second walker at half the pace is overtaken.
template <class Predicate> debug_type unwrap_until(debug_type type, Predicate wanted) {
  // In a circle A, B, A the walker goes to B, then to A while this one goes to B; the next step
  // finds B again and returns null.
  debug_type trailing = type;
  for (bool step = false; type && !wanted(*type); step = !step) {
    const debug_type inner = unwrap(type);
    // An unfilled slot ends the walk at the reference itself, so even the real type can be of kind
    // DEBUG_KIND_INDIRECT.
    if (!inner) break;
    if (step) trailing = unwrap(trailing);
    if (inner == trailing) return nullptr;
    type = inner;
  }
  return type;
}

template <class Payload> const Payload *real_payload(debug_type type) {
  const debug_type real = debug_get_real_type(type);
  return real ? real->find<Payload>() : nullptr;
}

} // namespace

void debug_record_type_size(debug_type type, unsigned size) {
  // Going from 0 to 4 is silent; going from 4 to 8 warns, and 8 still wins.
  if (type->size != 0 && type->size != size) debug_error("Warning: changing type size from %d to %d", type->size, size);
  type->size = size;
}

debug_type debug_get_real_type(debug_type type) {
  const debug_type real = unwrap_until(type, [](const debug_type_s &) { return false; });
  // Null in gives null out without a message; only a circle turns a type into null here.
  if (type && !real) {
    const std::string_view name = debug_get_type_name(type);
    debug_error("debug_get_real_type: circular debug information for %s", name.empty() ? "(null)" : name);
  }
  return real;
}

debug_type_kind debug_get_type_kind(debug_type type) {
  const debug_type real = debug_get_real_type(type);
  return real ? real->kind : DEBUG_KIND_ILLEGAL;
}

std::string_view debug_get_type_name(debug_type type) {
  type = unwrap_until(type, [](const debug_type_s &each) { return each.kind != DEBUG_KIND_INDIRECT; });
  if (!type) return {};
  // Still a reference after the walk, so its slot is empty and the tag is the only name left.
  if (const auto *indirect = type->find<debug_indirect_type>()) return indirect->tag;
  const auto *named = type->find<debug_named_type>();
  return named ? named->name : std::string_view();
}

unsigned debug_get_type_size(debug_type type) {
  // A typedef of size 0 around a 4-byte integer gives 4; had 8 been recorded on the typedef, the
  // walk would stop there.
  type = unwrap_until(type, [](const debug_type_s &each) { return each.size != 0; });
  return type ? type->size : 0;
}

debug_type debug_get_return_type(debug_type type) {
  const auto *function = real_payload<debug_function_type>(type);
  return function ? function->return_type : nullptr;
}

const debug_arguments *debug_get_parameter_types(debug_type type) {
  const auto *function = real_payload<debug_function_type>(type);
  return function && function->arguments ? &*function->arguments : nullptr;
}

debug_type debug_get_target_type(debug_type type) {
  const auto *derived = real_payload<debug_derived_type>(type);
  return derived ? derived->target : nullptr;
}

std::span<const debug_field> debug_get_fields(debug_type type) {
  const auto *members = real_payload<debug_class_type>(type);
  return members ? members->fields : std::span<const debug_field>();
}

} // namespace corvel
