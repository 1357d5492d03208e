#include "vesk/values/variable_reading.h"

#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/register_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_services.h"

#include <algorithm>

namespace vesk {
namespace {

value_ref_ptr lazy_memory_value(struct type *t, CORE_ADDR address) {
  return value_from_contents_and_address(t, nullptr, address);
}

/// The minimal symbol of an unresolved symbol's linkage name, looked for first in the symbol's own object file.
CORE_ADDR unresolved_address(const symbol &sym) {
  objfile *own = sym.symtab ? sym.symtab->objfile : nullptr;
  bound_minimal_symbol found;
  if (own) found = lookup_minimal_symbol(sym.ginfo.name, nullptr, own);
  if (!found) found = lookup_minimal_symbol(sym.ginfo.name);
  if (!found) error("No global symbol \"%s\".", sym.ginfo.name);
  return found.address();
}

} // namespace

// A local that the compiler kept nowhere, or as a constant, or in pieces that name no register, is still one frame's:
// whoever watches it must learn when that frame is gone.
bool symbol_read_needs_frame(const symbol &sym) {
  if (const symbol_computed_ops *ops = symbol_impl_of(sym.aclass_index).ops_computed)
    return ops->read_needs_frame(&sym) || sym.is_frame_local;
  switch (sym.aclass()) {
  case LOC_COMPUTED: internal_error(__FILE__, __LINE__, "LOC_COMPUTED variable missing a method");
  case LOC_UNDEF:
  case LOC_STATIC:
  case LOC_TYPEDEF:
  case LOC_LABEL:
  case LOC_BLOCK:
  case LOC_UNRESOLVED: return false;
  case LOC_OPTIMIZED_OUT:
  case LOC_CONST:
  case LOC_CONST_BYTES: return sym.is_frame_local;
  default: return true;
  }
}

value_ref_ptr default_read_var_value(const symbol &sym, frame_info *frame) {
  struct type *t = sym.type;
  const size_t length = check_typedef(t)->length;
  if (symbol_read_needs_frame(sym) && frame == nullptr) internal_error(__FILE__, __LINE__, "frame");
  // A parameter of code that the compiler merged from several copies of a function, which gives it no location,
  // where the copies that run into that code tell its value.
  if (frame != nullptr && sym.is_argument && sym.aclass() == LOC_OPTIMIZED_OUT)
    if (const symbol *source = frame_services().merged_parameter_source(frame, sym))
      return default_read_var_value(*source, frame);
  if (const symbol_computed_ops *ops = symbol_impl_of(sym.aclass_index).ops_computed)
    return value_ref_ptr(ops->read_variable(&sym, frame));

  switch (sym.aclass()) {
  case LOC_CONST: {
    value_ref_ptr v = allocate_value(t);
    store_signed_integer(value_contents_raw(*v).data(), length, type_byte_order(t), sym.ginfo.value.ivalue);
    return v;
  }
  case LOC_LABEL: {
    value_ref_ptr v = allocate_value(t);
    // Readers give labels the object file's integer type of addresses as often as a pointer type.
    struct type *resolved = check_typedef(t);
    if (resolved->code() == TYPE_CODE_PTR || resolved->code() == TYPE_CODE_REF)
      store_typed_address(value_contents_raw(*v).data(), resolved, sym.ginfo.value.address);
    else
      store_unsigned_integer(value_contents_raw(*v).data(), length, type_byte_order(t), sym.ginfo.value.address);
    return v;
  }
  case LOC_CONST_BYTES: {
    if (sym.ginfo.value.bytes != nullptr) return value_from_contents(t, sym.ginfo.value.bytes);
    // A reader that found the constant's bytes unfit for its type keeps none.
    value_ref_ptr v = allocate_value(t);
    mark_value_bytes_unavailable(*v, 0, int(length));
    return v;
  }
  case LOC_STATIC: return lazy_memory_value(t, sym.ginfo.value.address);
  case LOC_BLOCK: return lazy_memory_value(t, sym.ginfo.value.block->startaddr);
  case LOC_TYPEDEF: error("Cannot look up value of a typedef `%s'.", symbol_print_name(sym));
  case LOC_UNRESOLVED: return lazy_memory_value(t, unresolved_address(sym));
  case LOC_OPTIMIZED_OUT: return allocate_optimized_out_value(t);
  case LOC_COMPUTED: internal_error(__FILE__, __LINE__, "LOC_COMPUTED variable missing a method");
  case LOC_ARG:
  case LOC_REF_ARG: {
    const std::optional<CORE_ADDR> base = frame_services().frame_args_address(frame);
    if (!base) error("Unknown argument list address for `%s'.", symbol_print_name(sym));
    const CORE_ADDR address = *base + CORE_ADDR(sym.ginfo.value.ivalue);
    if (sym.aclass() == LOC_ARG) return lazy_memory_value(t, address);
    value_ref_ptr pointer = value_from_contents_and_address(lookup_pointer_type(t), nullptr, address);
    value_fetch_lazy(*pointer);
    return lazy_memory_value(t, value_as_address(*pointer));
  }
  case LOC_LOCAL: {
    const std::optional<CORE_ADDR> base = frame_services().frame_locals_address(frame);
    if (!base) error("Unknown argument list address for `%s'.", symbol_print_name(sym));
    return lazy_memory_value(t, *base + CORE_ADDR(sym.ginfo.value.ivalue));
  }
  case LOC_REGISTER:
  case LOC_REGPARM_ADDR: {
    const symbol_register_ops *ops = symbol_impl_of(sym.aclass_index).ops_register;
    if (ops == nullptr) error("Value of register variable not available for `%s'.", symbol_print_name(sym));
    const int regnum = ops->register_number(&sym, frame_services().frame_arch(frame));
    if (sym.aclass() == LOC_REGISTER) {
      value_ref_ptr v = value_from_register(t, regnum, frame);
      if (!v) error("Value of register variable not available for `%s'.", symbol_print_name(sym));
      return v;
    }
    value_ref_ptr holder = value_from_register(lookup_pointer_type(t), regnum, frame);
    if (!holder) error("Value of register variable not available for `%s'.", symbol_print_name(sym));
    return lazy_memory_value(t, value_as_address(*holder));
  }
  default: error("Cannot look up value of a botched symbol `%s'.", symbol_print_name(sym));
  }
}

} // namespace vesk
