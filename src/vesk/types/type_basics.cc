#include "vesk/support/errors.h"
#include "vesk/support/stack_room.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"

namespace vesk {

const cplus_struct_type cplus_struct_default;

namespace {

constexpr int space_bits = TYPE_INSTANCE_FLAG_CODE_SPACE | TYPE_INSTANCE_FLAG_DATA_SPACE;
constexpr int max_typedef_chain = 1000;
constexpr int class_bits = TYPE_INSTANCE_FLAG_ADDRESS_CLASS_1 | TYPE_INSTANCE_FLAG_ADDRESS_CLASS_2;

// The outermost typedef's address space and class win over those of the types it names.
int merge_instance_flags(int outer, int inner) {
  if (outer & space_bits) inner &= ~space_bits;
  if (outer & class_bits) inner &= ~class_bits;
  return outer | inner;
}

// Arrays and ranges whose size was left to be computed once their target was complete.
void recompute_target_stub(type *t) {
  check_type_stack_room();
  // Cleared while the target is completed, so that a target that leads back here (damaged input) finds nothing to
  // do; set again when the target is still incomplete.
  t->main_type->flag_target_stub = false;
  type *target = check_typedef(t->target());
  if (target->main_type->flag_stub || target->main_type->flag_target_stub) {
    t->main_type->flag_target_stub = true;
    return;
  }
  if (t->code() == TYPE_CODE_ARRAY && t->fields().size() == 1 && t->fields()[0].type != nullptr &&
      t->fields()[0].type->code() == TYPE_CODE_RANGE) {
    const range_bounds &bounds = *t->fields()[0].type->main_type->bounds();
    const int64_t low = bounds.low, high = bounds.high;
    uint32_t length = 0;
    if (high >= low) {
      const uint64_t element = target->length, count = uint64_t(high) - uint64_t(low) + 1;
      const uint64_t n = element * count;
      // A product that wrapped, or one too large for the length, leaves the array without a size.
      if (element != 0 && n / element == count && n <= 4294967295u) length = uint32_t(n);
    }
    t->length = length;
    t->main_type->flag_target_stub = false;
  } else if (t->code() == TYPE_CODE_RANGE) {
    t->length = target->length;
    t->main_type->flag_target_stub = false;
  }
}

} // namespace

type *check_typedef(type *t) {
  if (t == nullptr) return nullptr;
  type *const original = t;
  int flags = t->instance_flags;
  for (int depth = 0; t->code() == TYPE_CODE_TYPEDEF; ++depth) {
    // A typedef whose target cannot be found gets an empty one, once and for good; while symbols are being read
    // it stays as it is.
    if (t->target() == nullptr && find_typedef_target(t) == nullptr) return make_qualified_type(t, flags, nullptr);
    // No compiler chains typedefs this deep: the input has one that leads back to itself.
    if (depth > max_typedef_chain)
      error("Typedef %s leads back to itself, or through more than %d others.",
            original->name().empty() ? "<unnamed>" : std::string(original->name()), max_typedef_chain);
    t = t->target();
    flags = merge_instance_flags(flags, t->instance_flags);
  }
  if (type_is_opaque(t) && opaque_type_resolution)
    t = resolve_incomplete(t, true);
  else if (t->main_type->flag_stub)
    t = resolve_incomplete(t, false);
  if (t->main_type->flag_target_stub && t->target() != nullptr) recompute_target_stub(t);
  type *result = make_qualified_type(t, flags, nullptr);
  original->length = result->length;
  return result;
}

} // namespace vesk
