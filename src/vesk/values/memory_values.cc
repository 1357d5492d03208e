/*
 * Moves values between the debugger and the places they live in: it creates values over target
 * memory, follows and takes addresses, reads variables, cuts or repeats arrays, and writes
 * assignments back to memory, registers, debugger variables or computed storage. Dereferencing
 * creates a lazy value first and then fixes its type and offset, so target memory need not be read
 * until the contents are wanted. value_addr and value_ind are a pair: one stores in the pointer
 * how far the pointed-to part lies inside its larger object, the other subtracts it to reach that
 * object again. value_assign converts the source, writes it according to the destination's kind of
 * storage, and then builds its result from the source instead of reading the destination back.
 */
#include "vesk/values/memory_values.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/decimal_float.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/members.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_services.h"
#include "vesk/values/variable_reading.h"

#include <algorithm>
#include <cstring>

namespace vesk {

// Null until someone installs a hook; value_assign calls it with -1, not the register's number,
// after writing a register.
void (*deprecated_register_changed_hook)(int regnum) = nullptr;

namespace {

// The void test looks through typedefs and comes before any value is made, so `*(void *)p` ends
// here for lazy and eager callers alike. With lazy set, a bad address raises no memory error yet;
// that comes when the contents are first fetched.
value_ref_ptr get_value_at(struct type *t, CORE_ADDR address, bool lazy) {
  if (check_typedef(t)->code() == TYPE_CODE_VOID) error("Attempt to dereference a generic pointer.");
  value_ref_ptr v = value_from_contents_and_address(t, nullptr, address);
  if (!lazy) value_fetch_lazy(*v);
  return v;
}

/// Sorted, with overlapping and touching ranges merged.
std::vector<memory_range> normalize_mem_ranges(std::vector<memory_range> ranges) {
  // The merge below compares each range only with the last one kept, which is enough only when
  // starts are ascending.
  std::sort(ranges.begin(), ranges.end(),
            [](const memory_range &a, const memory_range &b) { return a.start < b.start; });
  std::vector<memory_range> merged;
  for (const memory_range &r : ranges) {
    if (!merged.empty() && r.start <= merged.back().start + merged.back().length) {
      // The larger end is taken because a range may lie wholly inside the previous one: 0x100
      // length 0x20 followed by 0x108 length 4 must stay 0x20 long. Touching ranges such as 0x100
      // length 0x10 and 0x110 length 8 become one of length 0x18.
      const CORE_ADDR end = std::max(merged.back().start + merged.back().length, r.start + r.length);
      merged.back().length = end - merged.back().start;
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

// The types are looked up in the architecture of t, so a debugger variable read back after
// assignment uses that architecture's int and void.
internalvar_types internalvar_types_of(struct type *t) {
  const builtin_type &b = get_builtin_type(get_type_arch(t));
  return {b.builtin_void, b.builtin_int, b.internal_fn};
}

/// The bytes a bit-field's read-modify-write touches: the field's own, or the whole field type when that is one
/// aligned access of at most 8 bytes.
int bitfield_access_length(const value &to, struct type *t, CORE_ADDR address) {
  // Rounds up to the bytes that hold the field's last bit: bit position 5 and size 6 give (5 + 6 +
  // 7) / 8 = 2 bytes. With a 4-byte field type the access grows to 4 at address 0x1000 but stays 2
  // at 0x1002.
  int length = (to.bitpos + to.bitsize + 7) / 8;
  if (length < int(t->length) && t->length <= 8 && address % t->length == 0) length = int(t->length);
  // Callers hold the bytes in an 8-byte buffer. A 64-bit field starting at bit 3 would need 9
  // bytes and is refused.
  if (length > 8) error("Can't handle bitfields which don't fit in a %d bit word.", 64);
  return length;
}

} // namespace

// The limit is 268435455 bytes, so 4-byte elements may number 67108863 and one more fails. A
// negative count is treated as zero in this test only; value_repeat rejects counts below 1 before
// calling.
value_ref_ptr allocate_repeat_value(struct type *t, int count) {
  // A value's bits are counted in an int: the repeated array must not hold more, however it is asked for.
  if (uint64_t(std::max(count, 0)) * check_typedef(t)->length > uint64_t(INT32_MAX / 8))
    error("Array of %d elements is too large.", count);
  const int64_t low = string_lower_bound();
  // Indexes start at the string lower bound, so the last one is low + count - 1.
  return allocate_value(lookup_array_range_type(t, low, low + count - 1));
}

value_ref_ptr value_at(struct type *t, CORE_ADDR address) { return get_value_at(t, address, false); }
value_ref_ptr value_at_lazy(struct type *t, CORE_ADDR address) { return get_value_at(t, address, true); }

void read_value_memory(value &v, int embedded_offset, bool stack, CORE_ADDR address, uint8_t *buffer, size_t length) {
  if (length == 0) return;
  std::optional<std::vector<memory_range>> available = trace_services().available_memory(address, length);
  if (!available) {
    // No trace frame: the stack cache serves stack values; both raise the memory error on failure.
    if (stack)
      read_stack(address, buffer, length);
    else
      read_memory(address, buffer, length);
    return;
  }
  const std::vector<memory_range> ranges = normalize_mem_ranges(std::move(*available));
  const CORE_ADDR end = address + length;
  CORE_ADDR cursor = address;
  for (const memory_range &r : ranges) {
    // Clipped to the request, because an available range may begin before it or run past it;
    // reading it unclipped would write outside buffer.
    const CORE_ADDR start = std::max(r.start, address), stop = std::min(r.start + r.length, end);
    if (start >= stop) continue;
    if (start > cursor) mark_value_bytes_unavailable(v, embedded_offset + int(cursor - address), int(start - cursor));
    read_memory(start, buffer + (start - address), stop - start);
    cursor = stop;
  }
  // The subtraction is unsigned, so a cursor past end would wrap to a huge number and fail this
  // check too.
  if (!(end - cursor <= length)) internal_error(__FILE__, __LINE__, "end - memaddr <= length");
  if (cursor < end) mark_value_bytes_unavailable(v, embedded_offset + int(cursor - address), int(end - cursor));
}

value_ref_ptr value_zero(struct type *t, lval_type kind) {
  value_ref_ptr v = allocate_value(t);
  // A computed value works through its table of functions, and none is given here, so the result
  // is made a plain non-lvalue instead.
  v->lval = kind == lval_computed ? not_lval : kind;
  return v;
}

// Builds the number 1 in type t, choosing the encoding by the type with typedefs removed while the
// result keeps t itself. Vectors get a one in each element by recursion: four 4-byte ints are
// filled at offsets 0, 4, 8 and 12. Other arrays, structures and pointers that are not integral
// end in the error.
value_ref_ptr value_one(struct type *t) {
  struct type *resolved = check_typedef(t);
  value_ref_ptr v;
  if (resolved->code() == TYPE_CODE_DECFLOAT) {
    uint8_t bytes[16];
    decimal_from_string(bytes, int(resolved->length), type_byte_order(resolved), "1");
    v = value_from_decfloat(t, bytes);
  } else if (resolved->code() == TYPE_CODE_FLT) {
    v = value_from_double(t, 1.0);
  } else if (is_integral_type(resolved)) {
    v = value_from_longest(t, 1);
  } else if (resolved->code() == TYPE_CODE_ARRAY && resolved->main_type->flag_vector) {
    struct type *element = check_typedef(resolved->target());
    int64_t low, high;
    if (!get_array_bounds(resolved, &low, &high)) error("Could not determine the vector bounds");
    v = allocate_value(t);
    for (int64_t i = 0; i < high - low + 1; ++i) {
      value_ref_ptr one = value_one(element);
      value_contents_copy(*v, int(i * element->length), *one, 0, int(element->length));
    }
  } else {
    error("Not a numeric type.");
  }
  if (v->lval != not_lval) internal_error(__FILE__, __LINE__, "VALUE_LVAL (val) == not_lval");
  return v;
}

// Repeats the enclosing type, not the declared one, starting at the enclosing object's address; an
// object seen through its base class is therefore repeated with its full size. The memory is read
// at once, so an unreadable part fails here.
value_ref_ptr value_repeat(value &v, int count) {
  if (v.lval != lval_memory) error("Only values in memory can be extended with '@'.");
  if (count < 1) error("Invalid number %d of repetitions.", count);
  value_ref_ptr repeated = allocate_repeat_value(v.enclosing_type, count);
  repeated->lval = lval_memory;
  repeated->address = value_address(v);
  const size_t length = check_typedef(repeated->enclosing_type)->length;
  read_value_memory(*repeated, 0, repeated->stack, value_address(*repeated), value_contents_all_raw(*repeated).data(),
                    length);
  return repeated;
}

// Makes an array of length elements starting at index low, located inside the original so that it
// can still be assigned to. For bounds 1..10 and 4-byte elements, low 3 and length 4 cover indexes
// 3 to 6 at byte offset 8.
value_ref_ptr value_slice(value &array, int64_t low, int64_t length) {
  struct type *array_type = check_typedef(array.type);
  if (array_type->code() != TYPE_CODE_ARRAY && array_type->code() != TYPE_CODE_STRING)
    error("cannot take slice of non-array");
  struct type *range_type = array_type->fields().empty() ? nullptr : array_type->fields()[0].type;
  int64_t lower, upper;
  if (range_type == nullptr || get_discrete_bounds(range_type, lower, upper) < 0)
    error("slice from bad array or bitstring");
  // The sum is taken in 128 bits because low + length may overflow 64. A length of zero is
  // accepted even one past the last index, since low - 1 is then still within upper.
  if (low < lower || length < 0 || __int128(low) + length - 1 > upper) error("slice out of range");
  struct type *element_type = array_type->target();
  struct type *slice_type = lookup_array_over(element_type, range_type->target() ? range_type->target() : range_type,
                                              low, low + length - 1, array_type->code());
  const int offset = int((low - lower) * check_typedef(element_type)->length);
  value_ref_ptr slice;
  // An unread array in memory gives an unread slice, so a small slice of a huge array does not
  // fetch the whole of it.
  if (array.lval == lval_memory && array.lazy) {
    slice = allocate_value_lazy(slice_type);
  } else {
    slice = allocate_value(slice_type);
    value_contents_copy(*slice, 0, array, offset, int(check_typedef(slice_type)->length));
  }
  set_value_component_location(*slice, array);
  slice->frame_id_of_register = array.frame_id_of_register;
  slice->offset = array.offset + offset;
  return slice;
}

// Reads var in the frame it belongs to. Without a block that is the selected frame; with one it is
// the innermost frame executing the block, which may differ from the selected one. A variable that
// needs no frame is read with a null frame, so it works with no running process stack. The
// language may supply the value first, and a null from it means the default reader is used.
value_ref_ptr value_of_variable(const symbol *var, const block *b) {
  // A function that exists only in inlined copies has no code of its own to name or call: its name is found as a
  // copy's block inside the copy, and as the function without an address elsewhere in its unit.
  if (var->is_inlined && (var->aclass() == LOC_BLOCK || var->aclass() == LOC_OPTIMIZED_OUT))
    error("Cannot evaluate function -- may be inlined");
  frame_info *frame = nullptr;
  if (symbol_read_needs_frame(*var)) {
    if (b == nullptr) {
      frame = frame_services().selected_frame();
      if (frame == nullptr) error("No frame selected.");
    } else {
      frame = frame_services().block_innermost_frame(b);
      if (frame == nullptr) {
        if (b->function && !block_inlined_p(b) && !symbol_print_name(*b->function).empty())
          error("No frame is currently executing in block %s.", symbol_print_name(*b->function));
        error("No frame is currently executing in specified block");
      }
    }
  }
  if (const language_defn *language = current_language(); language != nullptr) {
    if (value_ref_ptr read = language->read_var_value(const_cast<symbol *>(var), frame)) return read;
  }
  return default_read_var_value(*var, frame);
}

// Returns a pointer only for a function or a variable still unread in memory, whose address is
// known without fetching its contents. For a register variable the remaining steps serve only to
// name the register in the error.
value_ref_ptr address_of_variable(const symbol *var, const block *b) {
  struct type *t = var->type;
  value_ref_ptr v = value_of_variable(var, b);
  if ((v->lazy && v->lval == lval_memory) || check_typedef(t)->code() == TYPE_CODE_FUNC)
    return value_from_pointer(lookup_pointer_type(t), value_address(*v));
  if (v->lval != lval_register) error("Can't take address of \"%s\" which isn't an lvalue.", symbol_print_name(*var));
  frame_info *frame = frame_services().frame_find_by_id(v->frame_id_of_register);
  if (frame == nullptr) internal_error(__FILE__, __LINE__, "frame");
  const std::string name = frame_services().register_name(frame, v->regnum);
  if (name.empty()) internal_error(__FILE__, __LINE__, "regname");
  error("Address requested for identifier \"%s\" which is in register $%s", symbol_print_name(*var), name);
}

value_ref_ptr value_addr(value &v) {
  struct type *t = check_typedef(v.type);
  if (t->code() == TYPE_CODE_REF) {
    // The reference's bits are the address.
    value_ref_ptr pointer = value_copy(v);
    pointer->type = lookup_pointer_type(t->target());
    return pointer;
  }
  if (t->code() == TYPE_CODE_FUNC) return value_coerce_function(v);
  value_ref_ptr placed = value_coerce_to_target(v);
  if (placed->lval != lval_memory) error("Attempt to take address of value not located in memory.");
  // With a base part at offset 8 of an object at 0x1000, the pointer holds 0x1008, its enclosing
  // type points to the whole object, and its pointed_to_offset is 8. value_ind needs all three to
  // find the object again.
  value_ref_ptr pointer = value_from_pointer(lookup_pointer_type(placed->type),
                                             value_address(*placed) + CORE_ADDR(placed->embedded_offset));
  pointer->enclosing_type = lookup_pointer_type(placed->enclosing_type);
  pointer->pointed_to_offset = placed->embedded_offset;
  return pointer;
}

value_ref_ptr value_ref(value &v) {
  struct type *t = check_typedef(v.type);
  // A value that is already a reference is returned itself, not a copy, so changes to the result
  // are seen through v.
  if (t->code() == TYPE_CODE_REF) return value_ref_ptr(&v);
  value_ref_ptr reference = value_addr(v);
  reference->type = lookup_reference_type(t);
  return reference;
}

// Gives a freshly dereferenced v the type the pointer declares, placed at its offset within the
// enclosing object, and then widens it to its run-time type. The type and offset must be set
// before value_full_object, which starts from them.
value_ref_ptr readjust_indirect_value_type(value &v, struct type *enclosing_type, struct type *original_type,
                                           value &original) {
  (void)original;
  v.type = check_typedef(original_type)->target();
  struct type *enclosing_target = check_typedef(enclosing_type)->target();
  // An enclosing type smaller than the declared type could not contain it, so in that case v keeps
  // the one it came with.
  if (enclosing_target && check_typedef(enclosing_target)->length >= check_typedef(v.type)->length)
    set_value_enclosing_type(v, enclosing_target);
  v.embedded_offset = original.pointed_to_offset;
  return value_full_object(v, nullptr, false, 0, false);
}

value_ref_ptr value_ind(value &arg) {
  value_ref_ptr v = coerce_array(arg);
  // The computed value's own indirection goes first; a null from it falls through to ordinary
  // pointer handling.
  if (v->lval == lval_computed && v->computed_funcs) {
    if (value *found = v->computed_funcs->indirect(*v)) return value_ref_ptr(found);
  }
  struct type *base = check_typedef(v->type);
  if (base->code() != TYPE_CODE_PTR) error("Attempt to take contents of a non-pointer value.");
  // The larger object's type is preferred, so the value made below covers all of it; the pointer's
  // own target is the fallback.
  struct type *enclosing_target = check_typedef(v->enclosing_type)->target();
  if (enclosing_target == nullptr) enclosing_target = base->target();
  const type_code code = check_typedef(enclosing_target)->code();
  CORE_ADDR address;
  if (code == TYPE_CODE_FUNC || code == TYPE_CODE_METHOD)
    address = frame_services().find_function_addr(*v, nullptr);
  else
    address = value_as_address(*v) - CORE_ADDR(v->pointed_to_offset);
  // A pointer to void is refused inside this call.
  value_ref_ptr target = value_at_lazy(enclosing_target, address);
  return readjust_indirect_value_type(*target, v->enclosing_type, base, *v);
}

value_ref_ptr value_of_this(const language_defn &language) {
  if (language.la_name_of_this.empty()) error("no `this' in current language");
  frame_info *frame = frame_services().selected_frame();
  if (frame == nullptr) error("no frame selected");
  symbol *sym = frame_services().lookup_language_this(language, frame_services().frame_block(frame));
  if (sym == nullptr) error("current stack frame does not contain a variable named `%s'", language.la_name_of_this);
  if (value_ref_ptr read = language.read_var_value(sym, frame)) return read;
  return default_read_var_value(*sym, frame);
}

// Null when there is no `this`, no frame or the read fails. Only errors are caught, so a user's
// interrupt still gets through.
value_ref_ptr value_of_this_silent(const language_defn &language) {
  value_ref_ptr result;
  catch_exception(RETURN_MASK_ERROR, [&] { result = value_of_this(language); });
  return result;
}

// Stores from_arg in to_arg and returns the new value, still located where the destination is, so
// that assignments can be chained. A debugger variable takes the source's type and returns early
// with a fresh reading; other destinations keep their type and share the steps after the switch.
value_ref_ptr value_assign(value &to_arg, value &from_arg) {
  if (!to_arg.modifiable) error("Left operand of assignment is not a modifiable lvalue.");
  value_ref_ptr to = coerce_ref(to_arg);
  value_ref_ptr from(&from_arg);
  struct type *t = to->type;
  // The cast makes the source's contents as long as the destination's type, which the whole-value
  // writes below rely on when they copy resolved->length bytes.
  if (to->lval != lval_internalvar)
    from = value_cast(t, *from);
  else if (!value_must_coerce_to_target(*from))
    from = coerce_array(*from);
  struct type *resolved = check_typedef(t);

  // Kept as an id because the notification after the write can discard frame objects, leaving a
  // pointer dangling.
  const frame_id old_frame = frame_services().get_frame_id(frame_services().selected_frame());
  switch (to->lval) {
  case lval_internalvar: {
    set_internalvar(to->var, *from);
    return value_of_internalvar(to->var, internalvar_types_of(t));
  }
  case lval_internalvar_component: {
    int offset = to->offset;
    // A bit-field's offset counts from its parent, so the parent's is added: 8 and 4 give 12. Only
    // one level is handled, which the check enforces.
    if (to->bitsize) {
      if (to->parent->parent) internal_error(__FILE__, __LINE__, "value_parent (value_parent (toval)) == NULL");
      offset += to->parent->offset;
    }
    set_internalvar_component(to->var, offset, to->bitpos, to->bitsize, *from);
    break;
  }
  case lval_memory: {
    // The bytes around a bit-field also hold its neighbours, so they are read first, changed only
    // in the field's bits, and written back.
    if (to->bitsize) {
      const CORE_ADDR address = value_address(*to->parent) + CORE_ADDR(to->offset);
      const int length = bitfield_access_length(*to, resolved, address);
      uint8_t buffer[8] = {};
      read_memory(address, buffer, size_t(length));
      modify_field(t, buffer, value_as_long(*from), to->bitpos, to->bitsize);
      write_memory_with_notification(address, buffer, size_t(length));
    } else {
      write_memory_with_notification(value_address(*to), value_contents(*from).data(), resolved->length);
    }
    break;
  }
  case lval_register: {
    frame_info *frame = frame_services().frame_find_by_id(to->frame_id_of_register);
    if (frame == nullptr) error("Value being assigned to is no longer active.");
    // For some registers the raw format differs from the type's, so the architecture converts the
    // value instead of having bytes copied in.
    if (frame_services().convert_register_p(frame, to->regnum, t)) {
      frame_services().value_to_register(frame, to->regnum, t, value_contents(*from).data());
    } else if (to->bitsize) {
      const int offset = to->parent->offset + to->offset;
      const int length = (to->bitpos + to->bitsize + 7) / 8;
      if (length > 8) error("Can't handle bitfields which don't fit in a %d bit word.", 64);
      uint8_t buffer[8] = {};
      bool optimized = false, unavailable = false;
      // Without the old bytes the neighbouring bits could not be preserved, so a failed read stops
      // the assignment before anything is written.
      if (!frame_services().get_frame_register_bytes(frame, to->regnum, offset, length, buffer, &optimized,
                                                     &unavailable)) {
        if (optimized) throw_error(OPTIMIZED_OUT_ERROR, "value has been optimized out");
        throw_error(NOT_AVAILABLE_ERROR, "value is not available");
      }
      modify_field(t, buffer, value_as_long(*from), to->bitpos, to->bitsize);
      frame_services().put_frame_register_bytes(frame, to->regnum, offset, length, buffer);
    } else {
      frame_services().put_frame_register_bytes(frame, to->regnum, to->offset, int(resolved->length),
                                                value_contents(*from).data());
    }
    if (deprecated_register_changed_hook) deprecated_register_changed_hook(-1);
    break;
  }
  case lval_computed:
    if (to->computed_funcs == nullptr) error("Left operand of assignment is not an lvalue.");
    // The writer is handed the source's contents: a variable assigned to itself is not read yet.
    if (from->lazy) value_fetch_lazy(*from);
    to->computed_funcs->write(*to, *from);
    break;
  default: error("Left operand of assignment is not an lvalue.");
  }

  // Parts of debugger variables are left out, as changing them does not touch the target.
  // Reselection comes after the notification; when the old frame can no longer be found, the
  // selection is left alone.
  if (to->lval == lval_memory || to->lval == lval_register || to->lval == lval_computed) {
    observers().target_changed.notify(&current_target());
    if (frame_info *frame = frame_services().frame_find_by_id(old_frame)) frame_services().select_frame(frame);
  }

  // What the field holds now: the source cut to its width, and sign-extended for a signed field.
  if (to->bitsize > 0 && to->bitsize < 64) {
    const uint64_t mask = (uint64_t(1) << to->bitsize) - 1;
    uint64_t number = uint64_t(value_as_long(*from)) & mask;
    if (!resolved->is_unsigned() && (number & (uint64_t(1) << (to->bitsize - 1)))) number |= ~mask;
    from = value_from_longest(t, int64_t(number));
  }

  value_ref_ptr result = value_copy(*to);
  // Cleared before the bytes are filled in, so that a later use does not fetch the contents again
  // over them.
  result->lazy = false;
  std::span<uint8_t> contents = value_contents_raw(*result);
  std::memcpy(contents.data(), value_contents(*from).data(), std::min<size_t>(resolved->length, contents.size()));
  // The copied bytes hold only the address; these two carry over where the pointed-to part lies in
  // its larger object, so dereferencing the result behaves as with the source.
  if (resolved->code() == TYPE_CODE_PTR) {
    set_value_enclosing_type(*result, from->enclosing_type);
    result->pointed_to_offset = from->pointed_to_offset;
  }
  return result;
}

} // namespace vesk
