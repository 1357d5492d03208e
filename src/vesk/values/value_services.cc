/*
 * Keeps one process-wide record of which frame, call, trace and C++ ABI services are in use, and
 * supplies the default bodies too long for the header. The accessors follow pointers in that
 * record, which start at built-in defaults and move when a setter installs another object. Most
 * defaults here raise an error, but finding a function's address and building a method pointer
 * work without anything installed.
 */
#include "vesk/values/value_services.h"

#include "vesk/support/errors.h"
#include "vesk/types/type.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"

namespace vesk {
namespace {

// The pointers refer to defaults inside the same object, so a copy of this record would still
// point into the one it was copied from.
struct installed_services {
  value_frame_services default_frames;
  value_call_services default_calls;
  value_trace_services default_trace;
  value_cplus_abi default_abi;
  value_cplus_abi *abi = &default_abi;
  value_trace_services *trace = &default_trace;
  value_frame_services *frames = &default_frames;
  value_call_services *calls = &default_calls;
};

installed_services &services() {
  // Built on first call, so a setter that runs during another file's static initialization still
  // finds the defaults in place.
  static installed_services state;
  return state;
}

} // namespace

void value_frame_services::put_frame_register_bytes(frame_info *, int, int, int, const uint8_t *) {
  error("No registers.");
}

// The return type is optional to ask for, and is set to null when the value's type doesn't reveal
// it.
CORE_ADDR value_frame_services::find_function_addr(value &function, struct type **return_type) {
  struct type *t = check_typedef(function.type);
  CORE_ADDR address;
  if (t->code() == TYPE_CODE_FUNC || t->code() == TYPE_CODE_METHOD) {
    address = value_address(function);
  } else if (t->code() == TYPE_CODE_PTR) {
    address = value_as_address(function);
    t = check_typedef(t->target());
    // A pointer to something other than a function still yields its address; only the return type
    // is lost.
    if (t->code() != TYPE_CODE_FUNC && t->code() != TYPE_CODE_METHOD) t = nullptr;
  } else if (t->code() == TYPE_CODE_INT) {
    // An integer called as a function: the address of a function returning int, as C would take it.
    address = CORE_ADDR(value_as_long(function));
    t = nullptr;
  } else {
    error("Invalid data type for function to be called.");
  }
  if (return_type) *return_type = t ? t->target() : nullptr;
  return address;
}

void value_cplus_abi::make_method_ptr(struct type *t, uint8_t *contents, CORE_ADDR value, bool is_virtual) {
  // Two words, as the current C++ ABI lays them out: the address (or for a virtual method its table offset plus
  // one) and the adjustment of `this`.
  const unsigned word = check_typedef(t)->length / 2;
  const orx_endian order = type_byte_order(t);
  // With a 16-byte type, word is 8: virtual index 3 is stored as 3 * 8 + 1 = 25, while a
  // non-virtual address is stored unchanged.
  store_unsigned_integer(contents, word, order, is_virtual ? value * word + 1 : value);
  store_unsigned_integer(contents + word, word, order, 0);
}

value_ref_ptr value_cplus_abi::method_ptr_to_value(value_ref_ptr &, value &) {
  error("Cannot call a method through a pointer without the C++ ABI.");
}

value_ref_ptr value_cplus_abi::virtual_fn_field(value &, int, int, struct type *, int) {
  error("Cannot call a virtual method without the C++ ABI.");
}

struct type *value_cplus_abi::typeid_type(veskarch *) { error("could not find typeinfo symbol"); }

value_ref_ptr value_cplus_abi::typeid_of(value &) { error("could not find typeinfo symbol"); }

value_ref_ptr value_call_services::call_function_by_hand(value &, std::span<value *const>) {
  error("You can't do that without a process to debug.");
}

value_cplus_abi &cplus_abi() { return *services().abi; }
// Only the address is kept, so the installed object must outlive its use.
void set_cplus_abi(value_cplus_abi &a) { services().abi = &a; }
value_frame_services &frame_services() { return *services().frames; }
value_trace_services &trace_services() { return *services().trace; }
void set_trace_services(value_trace_services &s) { services().trace = &s; }
value_call_services &call_services() { return *services().calls; }
void set_frame_services(value_frame_services &s) { services().frames = &s; }
void set_call_services(value_call_services &s) { services().calls = &s; }

} // namespace vesk
