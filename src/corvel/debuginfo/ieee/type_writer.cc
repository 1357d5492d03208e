// The writer's type stack, and the types that need no name.
#include "corvel/debuginfo/ieee/writer_state.h"
#include "corvel/debuginfo/model/failure.h"

namespace corvel::ieee {
namespace {

/// The attributes of 'x' records.
constexpr uint64_t function_type_attribute = 0x41;

} // namespace

ieee_write_type &ieee_writer::top() {
  if (type_stack_.empty()) debug_fail("IEEE type stack is empty");
  return type_stack_.back();
}

ieee_write_type &ieee_writer::below_top() {
  if (type_stack_.size() < 2) debug_fail("IEEE type stack is empty");
  return type_stack_[type_stack_.size() - 2];
}

void ieee_writer::ieee_push_type(uint64_t indx, unsigned size, bool unsignedp, bool localp) {
  ieee_push_description({.indx = indx, .size = size, .unsignedp = unsignedp, .localp = localp});
}

// Default-constructs the entry and then assigns only its base part, so fndef, strdef and classdef
// start empty. The argument must not refer into type_stack_, since emplace_back may move the
// elements before it is read.
void ieee_writer::ieee_push_description(const ieee_type_description &type) {
  type_stack_.emplace_back();
  static_cast<ieee_type_description &>(type_stack_.back()) = type;
}

// Opens the block when its first definition arrives. finish() relies on this: an empty global list
// has no opening record and needs no end.
ieee_buflist &ieee_writer::type_block(bool localp) {
  ieee_buflist &block = localp ? types_ : global_types_;
  if (block.empty()) {
    if (localp)
      block.bb(ieee_local_types, modname_);
    else
      block.bb(ieee_global_types, {});
  }
  return block;
}

// A function type's pending record reaches its block here, when the caller is about to write the
// index. A type popped as unused drops its record. The entry is moved out first because pop_back
// destroys it.
ieee_write_type ieee_writer::ieee_pop_type_used(bool used) {
  ieee_write_type type = std::move(top());
  type_stack_.pop_back();
  if (used && !type.fndef.empty()) type_block(type.localp).append(type.fndef);
  return type;
}

// The record is left open after the name index, so the caller must append the type code before
// anything else goes into the same list. A given `indx` is used as it stands and leaves the
// counter alone. The type is on the stack on return, so callers read a fresh index from
// top().indx.
ieee_buflist &ieee_writer::ieee_define_named_type(std::string_view name, std::optional<uint64_t> indx, unsigned size,
                                                  bool unsignedp, bool localp, ieee_buflist *list) {
  const uint64_t type_index = indx.value_or(type_indx_);
  if (!indx) ++type_indx_;
  const uint64_t name_index = next_name_index();
  ieee_buflist &out = list ? *list : type_block(localp);
  ieee_push_type(type_index, size, unsignedp, localp);
  out.nn(name_index, name);
  out.byte(ieee_ty_record_enum);
  out.number(type_index);
  out.byte(ieee_variable_N_enum);
  out.number(name_index);
  return out;
}

void ieee_writer::int_type(unsigned size, bool unsignedp) {
  uint64_t indx;
  switch (size) {
  case 1: indx = builtin_signed_char; break;
  case 2: indx = builtin_signed_short_int; break;
  case 4: indx = builtin_signed_long; break;
  case 8: indx = builtin_signed_long_long; break;
  default: debug_fail("IEEE unsupported integer type size %u", size);
  }
  // The unsigned type has the index after its signed one: size 2 unsigned gives
  // builtin_signed_short_int + 1.
  ieee_push_type(indx + (unsignedp ? 1 : 0), size, unsignedp, false);
}

void ieee_writer::float_type(unsigned size) {
  uint64_t indx;
  switch (size) {
  case 4: indx = builtin_float; break;
  case 8: indx = builtin_double; break;
  case 12: indx = builtin_long_double; break;
  case 16: indx = builtin_long_long_double; break;
  default: debug_fail("IEEE unsupported float type size %u", size);
  }
  ieee_push_type(indx, size, false, false);
}

void ieee_writer::complex_type(unsigned size) {
  if (size != 4 && size != 8 && size != 12 && size != 16) debug_fail("IEEE unsupported complex type size %u", size);
  // A reference to the member, so that the assignment at the end keeps the index for the next
  // request; 0 means no record yet. The pushed size covers both parts: 8 becomes 16.
  uint64_t &indx = size == 4 ? complex_float_index_ : complex_double_index_;
  if (indx != 0) return ieee_push_type(indx, size * 2, false, false);
  ieee_buflist &out = ieee_define_type(size * 2, false, false);
  out.number(size == 4 ? 'c' : 'd');
  out.id({});
  indx = top().indx;
}

void ieee_writer::offset_type() {
  (void)ieee_pop_unused_type();
  (void)ieee_pop_unused_type();
  int_type(4, true);
}

void ieee_writer::pointer_type() {
  const ieee_write_type target = ieee_pop_type();
  // A builtin type has its pointer at a fixed distance, so no record is written. The size is
  // pushed as 0, not known.
  if (target.indx < builtin_pointer_offset) return ieee_push_type(target.indx + builtin_pointer_offset, 0, true, false);
  // Only pointers to global types are remembered, because modified_ outlives the unit while the
  // local type block starts anew with each one.
  if (!target.localp && ieee_get_modified_info(target.indx).pointer != 0)
    return ieee_push_type(ieee_get_modified_info(target.indx).pointer, 4, true, false);
  ieee_buflist &out = ieee_define_type(4, true, target.localp);
  out.number('P');
  out.number(target.indx);
  if (!target.localp) ieee_get_modified_info(target.indx).pointer = top().indx;
}

// Shares the index and the record of the plain pointer. The flag sits on the stack entry, where
// variable(), function_parameter() and start_function() read it to add the C++ record that tells
// the two apart.
void ieee_writer::reference_type() {
  pointer_type();
  top().referencep = true;
}

void ieee_writer::qualify(uint64_t kind) {
  const ieee_write_type target = ieee_pop_type();
  ieee_modified_type *const cache = target.localp ? nullptr : &ieee_get_modified_info(target.indx);
  // Null for a local target, which is not cached. The pointer stays valid until the index is
  // stored below, since insertions into an unordered_map do not move its elements.
  uint64_t *const cached = cache ? (kind == 1 ? &cache->const_qualified : &cache->volatile_qualified) : nullptr;
  if (cached && *cached != 0) return ieee_push_type(*cached, target.size, target.unsignedp, false);
  ieee_buflist &out = ieee_define_type(target.size, target.unsignedp, target.localp);
  out.number('n');
  out.number(kind);
  out.number(target.indx);
  if (cached) *cached = top().indx;
}

void ieee_writer::set_type(bool) {
  const ieee_write_type element = ieee_pop_type();
  ieee_buflist &out = ieee_define_type(0, true, element.localp);
  out.number('s');
  out.number(4);
  out.number(element.indx);
}

void ieee_writer::array_type(orx_signed_vma lower, orx_signed_vma upper, bool) {
  (void)ieee_pop_unused_type();
  const ieee_write_type element = ieee_pop_type();
  // Bounds 0 to 9 with elements of 4 bytes give 40. An upper bound that is not above the lower
  // gives the size of one element.
  const unsigned size = lower < upper ? unsigned(element.size * uint32_t(upper - lower + 1)) : element.size;
  if (!element.localp) {
    const auto &arrays = ieee_get_modified_info(element.indx).arrays;
    const auto same = std::ranges::find_if(arrays.rbegin(), arrays.rend(), [&](const ieee_modified_type::array &each) {
      return each.low == lower && each.high == upper;
    });
    if (same != arrays.rend()) return ieee_push_type(same->indx, size, false, false);
  }
  // 'Z' takes the high bound itself, and 'C' one more than it.
  ieee_buflist &out = ieee_define_type(size, false, element.localp);
  if (lower == 0) {
    out.number('Z');
    out.number(element.indx);
    out.number(uint64_t(upper));
  } else {
    out.number('C');
    out.number(element.indx);
    out.number(uint64_t(lower));
    out.number(uint64_t(upper) + 1);
  }
  if (!element.localp) ieee_get_modified_info(element.indx).arrays.push_back({top().indx, lower, upper});
}

// The record holds the bounds, a sign flag and the size but not the base's index, which is why the
// base is popped as unused.
void ieee_writer::range_type(orx_signed_vma lower, orx_signed_vma upper) {
  const ieee_write_type base = ieee_pop_unused_type();
  ieee_buflist &out = ieee_define_type(base.size, base.unsignedp, base.localp);
  out.number('R');
  out.number(uint64_t(lower));
  out.number(uint64_t(upper));
  out.number(base.unsignedp ? 0 : 1);
  out.number(base.size);
}

void ieee_writer::function_type(std::optional<debug_argument_count> arguments) { define_function_type(arguments); }

void ieee_writer::method_type(bool domainp, std::optional<debug_argument_count> arguments) {
  if (domainp) (void)ieee_pop_unused_type();
  define_function_type(arguments);
}

// Expects the return type below the arguments, with the last argument on top. One local part makes
// the whole type local.
void ieee_writer::define_function_type(std::optional<debug_argument_count> arguments) {
  bool localp = false;
  std::vector<uint64_t> argument_indexes;
  if (arguments) {
    if (arguments->count > type_stack_.size()) debug_fail("IEEE type stack is empty");
    argument_indexes.resize(arguments->count);
    // Filled from the back, since the last argument is popped first: for two arguments, the first
    // pop goes to position 1.
    for (size_t i = arguments->count; i-- > 0;) {
      const ieee_write_type argument = ieee_pop_type();
      argument_indexes[i] = argument.indx;
      localp = localp || argument.localp;
    }
  }
  const bool varargs = arguments && arguments->varargs;
  const ieee_write_type return_type = ieee_pop_type();
  localp = localp || return_type.localp;

  // The cache is keyed by the return type alone, so it can serve only functions whose arguments
  // are unknown.
  if (!arguments && !localp && ieee_get_modified_info(return_type.indx).function != 0)
    return ieee_push_type(ieee_get_modified_info(return_type.indx).function, 0, true, false);

  // Gathered apart from the type blocks and kept in fndef, so that ieee_pop_type_used() decides
  // whether it is written.
  ieee_buflist definition;
  ieee_define_named_type({}, std::nullopt, 0, true, localp, &definition);
  definition.number('x');
  definition.number(function_type_attribute);
  definition.number(0);
  definition.number(0);
  definition.number(return_type.indx);
  // Unknown arguments are written as a count of all ones, which differs from a known empty list
  // with count 0. Two arguments and varargs give 3, the third being the void pointer below.
  if (!arguments)
    definition.number(~uint64_t{0});
  else
    definition.number(argument_indexes.size() + (varargs ? 1 : 0));
  for (const uint64_t indx : argument_indexes) definition.number(indx);
  if (varargs) definition.number(builtin_void_pointer);
  definition.number(0);
  top().fndef = std::move(definition);
  if (!arguments && !localp) ieee_get_modified_info(return_type.indx).function = top().indx;
}

} // namespace corvel::ieee
