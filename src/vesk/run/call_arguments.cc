// What a call into the program is given: the address it calls, the arguments converted as the function expects
// them, and the name that messages give the function.

#include "vesk/run/infcall.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/languages/language.h"
#include "vesk/readers/elf/gnu_ifunc.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"

#include "libquarn/format.h"

namespace vesk {

infcall_settings &infcall_config() {
  static infcall_settings settings;
  return settings;
}

namespace {

bool function_type_p(const type *t) { return t->code() == TYPE_CODE_FUNC || t->code() == TYPE_CODE_METHOD; }

/// Whether the reference REF binds a value that is no object in memory to a temporary, as a reference to const
/// (and not volatile) does.
bool binds_temporary_p(type *ref) {
  const int32_t flags = check_typedef(ref->target())->instance_flags;
  return (flags & TYPE_INSTANCE_FLAG_CONST) != 0 && (flags & TYPE_INSTANCE_FLAG_VOLATILE) == 0;
}

/// A copy of V in memory that the program gives the debugger, which a reference can bind.
value_ref_ptr temporary_in_program(value &v) {
  const unsigned length = check_typedef(v.type)->length;
  const CORE_ADDR address = value_as_address(*value_allocate_space_in_inferior(int(length)));
  write_memory(address, value_contents(v).data(), length);
  return value_at_lazy(v.type, address);
}

/// The return type of the function whose block starts exactly at ADDRESS, or null.
type *return_type_of_function_at(CORE_ADDR address) {
  symbol *function = find_pc_function(address);
  if (function == nullptr || function->type == nullptr) return nullptr;
  const block *b = function->ginfo.value.block;
  if (b == nullptr || b->startaddr != address) return nullptr;
  return check_typedef(function->type)->target();
}

} // namespace

CORE_ADDR find_function_addr(value &function, struct type **return_type) {
  type *ftype = check_typedef(function.type);
  veskarch *arch = get_type_arch(ftype);
  // A type made by the debugger itself, or read before an architecture was known, has none of its own.
  if (arch == nullptr) arch = get_current_arch();
  type *value_type = nullptr;
  CORE_ADDR funaddr = 0;
  if (function_type_p(ftype)) {
    funaddr = value_address(function);
  } else if (ftype->code() == TYPE_CODE_PTR) {
    funaddr = value_as_address(function);
    ftype = check_typedef(ftype->target());
    if (function_type_p(ftype)) funaddr = veskarch_convert_from_func_ptr_addr(arch, funaddr, &current_target());
  } else if (ftype->code() == TYPE_CODE_INT) {
    // A function without debugging information: its value is a character or an integer.
    if (ftype->length == 1) {
      funaddr = value_address(function);
    } else if (function.lval == lval_memory &&
               veskarch_convert_from_func_ptr_addr(arch, value_address(function), &current_target()) !=
                   value_address(function)) {
      funaddr = veskarch_convert_from_func_ptr_addr(arch, value_address(function), &current_target());
    } else {
      funaddr = CORE_ADDR(value_as_long(function));
    }
  } else {
    error("Invalid data type for function to be called.");
  }
  if (function_type_p(ftype)) {
    value_type = ftype->target();
    if (ftype->main_type->flag_gnu_ifunc) {
      funaddr = gnu_ifunc()->gnu_ifunc_resolve_addr(arch, funaddr);
      if (return_type) value_type = return_type_of_function_at(funaddr);
    }
  }
  if (return_type) *return_type = value_type;
  return funaddr + veskarch_deprecated_function_start_offset(arch);
}

value_ref_ptr value_arg_coerce(veskarch *arch, value &arg, struct type *param, bool is_prototyped, CORE_ADDR &) {
  const builtin_type &builtin = get_builtin_type(arch);
  type *t = param ? check_typedef(param) : check_typedef(arg.type);
  // Ada passes arrays through descriptors and objects by address, as the subprogram's parameter asks.
  value_ref_ptr actual =
      current_language()->la_language == language_ada ? ada_convert_actual(arg, t) : value_ref_ptr(&arg);
  type *arg_type = check_typedef(actual->type);
  if (!param) t = arg_type;
  value_ref_ptr in_target = value_coerce_to_target(*actual);
  switch (t->code()) {
  case TYPE_CODE_REF: {
    if (arg_type->code() == TYPE_CODE_REF) return value_cast_pointers(t, *in_target, false);
    // A reference that only adds qualifiers to the argument's type refers to the argument's own object.
    value_ref_ptr referred =
        check_typedef(t->target())->main_type == arg_type->main_type ? in_target : value_cast(t->target(), *in_target);
    if (referred->lval != lval_memory && binds_temporary_p(t)) referred = temporary_in_program(*referred);
    value_ref_ptr bound = value_ref(*referred);
    bound->type = t;
    return bound;
  }
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_BOOL:
  case TYPE_CODE_ENUM:
    if (t->length < builtin.builtin_int->length) t = builtin.builtin_int;
    break;
  case TYPE_CODE_FLT:
    if (!is_prototyped && infcall_config().coerce_float_to_double_p) {
      if (t->length < builtin.builtin_double->length)
        t = builtin.builtin_double;
      else if (t->length > builtin.builtin_double->length)
        t = builtin.builtin_long_double;
    }
    break;
  case TYPE_CODE_FUNC: t = lookup_pointer_type(t); break;
  case TYPE_CODE_ARRAY:
    // C passes the address of an array's first element; a vector travels whole.
    if (current_language()->c_style_arrays && !t->main_type->flag_vector) t = lookup_pointer_type(t->target());
    break;
  default: break;
  }
  return value_cast(t, *in_target);
}

std::string get_function_name(CORE_ADDR address) {
  if (symbol *function = find_pc_function(address)) return std::string(symbol_print_name(function->ginfo));
  if (bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(address); msymbol.minsym != nullptr)
    return std::string(msymbol.minsym->print_name());
  return format("at 0x%llx", static_cast<unsigned long long>(address));
}

} // namespace vesk
