// The value a function has just returned, as `finish` shows it: from the registers saved at the stop, by the
// architecture's return-value convention. A copy of a function that the compiler made for its own callers alone
// returns its value where the compiler chose, if at all: that value cannot be found.

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/run/infcall.h"
#include "vesk/run/infrun.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/value.h"

namespace vesk {

value_ref_ptr get_return_value(symbol *function, type *value_type) {
  std::unique_ptr<regcache> current;
  regcache *registers = run_state().stop_registers.get();
  if (registers == nullptr) {
    current = regcache_dup(get_current_regcache());
    registers = current.get();
  }
  veskarch *arch = get_regcache_arch(*registers);
  value_type = check_typedef(value_type);
  if (value_type->code() == TYPE_CODE_VOID)
    internal_error(__FILE__, __LINE__, "TYPE_CODE (value_type) != TYPE_CODE_VOID");
  if (function != nullptr && !called_by_standard_convention(function->type)) return {};
  switch (veskarch_return_value(arch, nullptr, value_type, nullptr, nullptr, nullptr)) {
  case RETURN_VALUE_REGISTER_CONVENTION:
  case RETURN_VALUE_ABI_RETURNS_ADDRESS:
  case RETURN_VALUE_ABI_PRESERVES_ADDRESS: {
    value_ref_ptr result = allocate_value(value_type);
    veskarch_return_value(arch, nullptr, value_type, registers, value_contents_raw(*result).data(), nullptr);
    return result;
  }
  case RETURN_VALUE_STRUCT_CONVENTION:
    // The object's address was not kept: the value cannot be found.
    return {};
  }
  internal_error(__FILE__, __LINE__, "bad switch");
}

} // namespace vesk
