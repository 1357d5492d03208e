/*
 * Collects the modifiers of a type on a stack held in the parser state and applies them to a base
 * type. follow_types pops pieces from the back until none are left, so the piece pushed last is
 * applied first and one inserted at the bottom is applied last. A piece that needs a datum has it
 * directly underneath, which is why the datum is pushed before its piece and popped after it. A
 * whole stack can be set aside with get_type_stack and pushed back later as a single entry.
 */
#include "vesk/values/type_stack.h"

#include "vesk/support/errors.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/parse.h"

namespace vesk {
namespace {

std::vector<type_stack_elt> &stack() { return pstate().types.elements; }

/// The slot the qualifiers and address spaces go in: just above the bottom entry when there is one.
size_t qualifier_slot() { return stack().empty() ? 0 : 1; }

/// FUNCTION is the operation that wanted the datum, for the message when there is none.
template <class T> T pop_datum(const char *function) {
  auto &s = stack();
  vesk_assert_as(!s.empty(), function, "type_stack.depth");
  type_stack_elt top = std::move(s.back());
  s.pop_back();
  if (T *datum = std::get_if<T>(&top)) return std::move(*datum);
  internal_error(__FILE__, __LINE__, "unrecognized tp_ value in follow_types");
}

// Clears the pending qualifiers through the references once applied, so they land on one layer of
// the type. make_cv_type also gets the flag T already has, so adding volatile keeps const.
type *apply_qualifiers(type *t, bool &make_const, bool &make_volatile, int &space_flags) {
  if (make_const) t = make_cv_type(true, (t->instance_flags & TYPE_INSTANCE_FLAG_VOLATILE) != 0, t, nullptr);
  if (make_volatile) t = make_cv_type((t->instance_flags & TYPE_INSTANCE_FLAG_CONST) != 0, true, t, nullptr);
  if (space_flags != 0) t = make_type_with_address_space(t, space_flags);
  make_const = make_volatile = false;
  space_flags = 0;
  return t;
}

} // namespace

void push_type(type_pieces piece) { stack().emplace_back(piece); }

void push_type_int(int n) { stack().emplace_back(n); }

void push_type_stack(type_stack_up saved) {
  stack().emplace_back(std::move(saved));
  push_type(tp_type_stack);
}

void push_typelist(std::shared_ptr<type_list> types) {
  stack().emplace_back(std::move(types));
  push_type(tp_function_with_arguments);
}

void insert_type(type_pieces piece) {
  vesk_assert_as(piece == tp_pointer || piece == tp_reference || piece == tp_const || piece == tp_volatile, __func__,
                 "tp == tp_pointer || tp == tp_reference || tp == tp_const || tp == tp_volatile");
  // With only tp_pointer on the stack, tp_const goes in at slot 1; it is then popped before the
  // pointer and qualifies the pointer itself.
  const size_t slot = piece == tp_pointer || piece == tp_reference ? 0 : qualifier_slot();
  stack().insert(stack().begin() + ptrdiff_t(slot), type_stack_elt(piece));
}

void insert_type_address_space(const char *name) {
  const int flags = address_space_name_to_int(pstate().expout->veskarch, name);
  const size_t slot = qualifier_slot();
  auto &s = stack();
  // Both inserts use the same slot, so the second moves the first up and the flags end up under
  // tp_space_identifier.
  s.insert(s.begin() + ptrdiff_t(slot), type_stack_elt(tp_space_identifier));
  s.insert(s.begin() + ptrdiff_t(slot), type_stack_elt(flags));
}

type_pieces pop_type() {
  auto &s = stack();
  if (s.empty()) return tp_end;
  type_stack_elt top = std::move(s.back());
  s.pop_back();
  if (const type_pieces *piece = std::get_if<type_pieces>(&top)) return *piece;
  internal_error(__FILE__, __LINE__, "unrecognized tp_ value in follow_types");
}

int pop_type_int() {
  auto &s = stack();
  if (s.empty()) return 0;
  type_stack_elt top = std::move(s.back());
  s.pop_back();
  if (const int *n = std::get_if<int>(&top)) return *n;
  internal_error(__FILE__, __LINE__, "unrecognized tp_ value in follow_types");
}

// FROM lands above what TO already holds, so its pieces are applied first.
type_stack_up append_type_stack(type_stack_up to, const type_stack &from) {
  to->elements.insert(to->elements.end(), from.elements.begin(), from.elements.end());
  return to;
}

type_stack_up get_type_stack() {
  auto saved = std::make_shared<type_stack>();
  saved->elements = std::move(stack());
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  stack() = {};
  return saved;
}

// Example, bottom to top, over int: tp_pointer, tp_const, 3, tp_array. The array takes the 3 and
// gives int[3], const is remembered, and the pointer piece uses it up: a const pointer to int[3].
type *follow_types(type *follow_type) {
  bool make_const = false, make_volatile = false;
  int space_flags = 0;
  for (;;) {
    switch (pop_type()) {
    case tp_end: return apply_qualifiers(follow_type, make_const, make_volatile, space_flags);
    case tp_const: make_const = true; break;
    case tp_volatile: make_volatile = true; break;
    case tp_space_identifier: space_flags = pop_type_int(); break;
    case tp_pointer:
      follow_type = apply_qualifiers(lookup_pointer_type(follow_type), make_const, make_volatile, space_flags);
      break;
    case tp_reference:
      follow_type = apply_qualifiers(lookup_reference_type(follow_type), make_const, make_volatile, space_flags);
      break;
    case tp_array: {
      const int count = pop_type_int();
      // A count of 3 gives the bounds 0 to 2; a negative count selects an array without an upper
      // bound.
      if (count >= 0) {
        follow_type = lookup_array_range_type(follow_type, 0, int64_t(count) - 1);
      } else {
        follow_type = lookup_open_array_type(follow_type);
      }
      break;
    }
    case tp_function: follow_type = lookup_function_type(follow_type); break;
    case tp_function_with_arguments: {
      const auto arguments = pop_datum<std::shared_ptr<type_list>>("pop_typelist");
      follow_type = arguments ? lookup_function_type_with_arguments(follow_type, *arguments)
                              : lookup_function_type_with_arguments(follow_type, {});
      break;
    }
    case tp_type_stack: {
      const type_stack_up saved = pop_datum<type_stack_up>("pop_type_stack");
      std::vector<type_stack_elt> own = std::move(stack());
      // The saved elements are copied because the saved stack is shared and must stay intact. The
      // recursive call runs until this stack is empty, which is why the outer entries are moved
      // away first.
      stack() = saved->elements;
      follow_type = follow_types(follow_type);
      vesk_assert_as(stack().empty(), "follow_types", "type_stack.depth == 0");
      stack() = std::move(own);
      break;
    }
    default: internal_error(__FILE__, __LINE__, "%s: %s", "follow_types", "unrecognized tp_ value in follow_types");
    }
  }
}

} // namespace vesk
