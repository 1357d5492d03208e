/*
 * Builds arrays and strings in the debugger's own memory and gives them an address in the program
 * when an operation needs one. Placing a value runs the program's malloc, copies the contents over
 * and returns a lazy value at the new address. Array decay relies on that path, whereas function
 * decay requires a value already in memory. Functions are found by full symbol first and by
 * minimal symbol second, and the allocator uses that same search to find malloc.
 */
#include "vesk/values/debugger_values.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_services.h"

#include <cstring>

namespace vesk {

int string_lower_bound() { return current_language() ? current_language()->string_lower_bound : 0; }

namespace {

// The length is in bytes, and the bounds count whole characters from the language's lower bound.
// Six bytes of a 2-byte type with lower bound 1 give indexes 1 to 3.
value_ref_ptr characters(const uint8_t *bytes, size_t length, struct type *char_type, bool as_string) {
  const int64_t low = string_lower_bound();
  const int64_t count = int64_t(length / check_typedef(char_type)->length);
  struct type *t = as_string ? lookup_string_range_type(char_type, low, low + count - 1)
                             : lookup_array_range_type(char_type, low, low + count - 1);
  value_ref_ptr v = allocate_value(t);
  // The copy is limited to the size of the new value, since a trailing partial character has no
  // room there: 5 bytes of a 2-byte type make 2 characters and copy 4 bytes. Zero length skips the
  // copy, so bytes is not read.
  if (length != 0) std::memcpy(value_contents_raw(*v).data(), bytes, std::min(length, value_contents_raw(*v).size()));
  return v;
}

} // namespace

// Both bounds are inclusive, so 2 and 4 take three elements, and the span must hold at least that
// many. The bounds check comes before the first element is touched.
value_ref_ptr value_array(int64_t low, int64_t high, std::span<value *const> elements) {
  const int64_t n = high - low + 1;
  if (n <= 0) error("bad array bounds (%d, %d)", low, high);
  // Sizes and copies use the enclosing type, so an element that is a base sub-object contributes
  // its whole enclosing object. Equal sizes are what make i * size the right offset.
  const unsigned size = check_typedef(elements[0]->enclosing_type)->length;
  for (int64_t i = 1; i < n; ++i)
    if (check_typedef(elements[size_t(i)]->enclosing_type)->length != size)
      error("array elements must all be the same size");
  struct type *t = lookup_array_range_type(elements[0]->enclosing_type, low, high);
  value_ref_ptr array = allocate_value(t);
  for (int64_t i = 0; i < n; ++i) value_contents_copy(*array, int(i * size), *elements[size_t(i)], 0, int(size));
  return array;
}

value_ref_ptr value_cstring(const uint8_t *bytes, size_t length, struct type *char_type) {
  return characters(bytes, length, char_type, false);
}

value_ref_ptr value_string(const uint8_t *bytes, size_t length, struct type *char_type) {
  return characters(bytes, length, char_type, true);
}

// Only values with no place of their own, or held in a convenience variable, qualify. Vectors are
// excluded although their type code is also an array.
bool value_must_coerce_to_target(value &v) {
  if (v.lval != not_lval && v.lval != lval_internalvar) return false;
  struct type *t = check_typedef(v.type);
  return (t->code() == TYPE_CODE_ARRAY && !t->main_type->flag_vector) || t->code() == TYPE_CODE_STRING;
}

// A value that needs no move is returned as the same object, not a copy. Otherwise the call
// changes the program's memory, and each such call allocates a new block.
value_ref_ptr value_coerce_to_target(value &v) {
  if (!value_must_coerce_to_target(v)) return value_ref_ptr(&v);
  const unsigned length = check_typedef(v.type)->length;
  value_ref_ptr space = value_allocate_space_in_inferior(int(length));
  const CORE_ADDR address = value_as_address(*space);
  write_memory(address, value_contents(v).data(), length);
  return value_at_lazy(v.type, address);
}

value_ref_ptr value_coerce_array(value &v) {
  struct type *pointer_type = lookup_pointer_type(check_typedef(v.type)->target());
  value_ref_ptr placed = value_coerce_to_target(v);
  // Coercion leaves arrays held elsewhere, such as in a register, where they are, so the location
  // still has to be checked here.
  if (placed->lval != lval_memory) error("Attempt to take address of value not located in memory.");
  return value_from_pointer(pointer_type, value_address(*placed));
}

value_ref_ptr value_coerce_function(value &v) {
  if (v.lval != lval_memory) error("Attempt to take address of value not located in memory.");
  return value_from_pointer(lookup_pointer_type(v.type), value_address(v));
}

// A full symbol that is not a function is an error at once, without trying minimal symbols. When
// found_in is given, it receives the owning object file, or null if the symbol has no symbol
// table.
value_ref_ptr find_function_in_inferior(std::string_view name, objfile **found_in) {
  if (symbol *sym = lookup_symbol(name, nullptr, VAR_DOMAIN, nullptr)) {
    if (sym->aclass() != LOC_BLOCK) error("\"%s\" exists in this program but is not a function.", name);
    if (found_in) *found_in = sym->symtab ? sym->symtab->objfile : nullptr;
    return value_of_variable(sym, nullptr);
  }
  if (bound_minimal_symbol msymbol = lookup_bound_minimal_symbol(name)) {
    objfile *owner = msymbol.objfile;
    if (found_in) *found_in = owner;
    struct type *char_type = owner ? get_objfile_type(owner).builtin_char : get_builtin_type(nullptr).builtin_char;
    // A minimal symbol carries no type, so the function is assumed to return char *, which lets a
    // result such as malloc's be read as an address.
    struct type *function = lookup_pointer_type(lookup_function_type(lookup_pointer_type(char_type)));
    return value_from_pointer(function, msymbol.address());
  }
  if (call_services().target_has_execution())
    error("evaluation of this expression requires the program to have a function \"%s\".", name);
  error("evaluation of this expression requires the target program to be active");
}

// Calls malloc inside the program, so it needs a target that can run functions. The argument has
// the int type of the object file that defines malloc, or the default int when no owner is known.
value_ref_ptr value_allocate_space_in_inferior(int length) {
  objfile *owner = nullptr;
  value_ref_ptr function = find_function_in_inferior("malloc", &owner);
  struct type *int_type = owner ? get_objfile_type(owner).builtin_int : get_builtin_type(nullptr).builtin_int;
  value_ref_ptr argument = value_from_longest(int_type, length);
  value *arguments[] = {argument.get()};
  value_ref_ptr result = call_services().call_function_by_hand(*function, arguments);
  // A null result is an error, so callers can use the returned value as an address without testing
  // it again.
  if (value_as_long(*result) == 0) {
    if (!call_services().target_has_execution())
      error("No memory available to program now: you need to start the target first");
    error("No memory available to program: call to malloc failed");
  }
  return result;
}

} // namespace vesk
