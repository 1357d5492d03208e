// The type-modifier stack: a parser reads a written type's base first and its modifiers (pointers, references,
// arrays, functions, qualifiers, address spaces) as pieces it pushes here; `follow_types` then applies them to the
// base. A parenthesised declarator is kept as a whole saved stack inside the stack.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace vesk {

struct type;

enum type_pieces : int {
  tp_end = -1,
  tp_pointer,
  tp_reference,
  tp_array,
  tp_function,
  tp_function_with_arguments,
  tp_const,
  tp_volatile,
  tp_space_identifier,
  tp_type_stack
};

struct type_stack;
using type_stack_up = std::shared_ptr<type_stack>;
/// The argument types of a function piece; a null entry stands for "...".
using type_list = std::vector<type *>;

/// A piece, or the datum under the piece that needs one: an array's count or address-space flags, a saved stack, an
/// argument list.
using type_stack_elt = std::variant<type_pieces, int, type_stack_up, std::shared_ptr<type_list>>;

struct type_stack {
  std::vector<type_stack_elt> elements;
  int depth() const { return int(elements.size()); }
};

void push_type(type_pieces piece);
void push_type_int(int n);
void push_type_stack(type_stack_up stack);
void push_typelist(std::shared_ptr<type_list> types);
/// Pointers and references go to the very bottom, qualifiers just above the bottom entry.
void insert_type(type_pieces piece);
/// "Unknown address space specifier: \"%s\"" when the architecture has no such space.
void insert_type_address_space(const char *name);
type_pieces pop_type();
int pop_type_int();
type_stack_up append_type_stack(type_stack_up to, const type_stack &from);
/// Moves the parser's stack into a record of its own, leaving the parser's empty.
type_stack_up get_type_stack();
/// Applies and empties the parser's stack.
type *follow_types(type *follow_type);

} // namespace vesk
