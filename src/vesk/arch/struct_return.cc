/*
 * Asks the architecture's return-value convention where a value comes back, after settling void
 * and unknown types itself, so that the architecture is never asked about those.
 */
#include "vesk/arch/struct_return.h"

#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/types/type.h"

namespace vesk {

bool using_struct_return(veskarch *arch, value *function, type *value_type) {
  const type_code code = check_typedef(value_type)->code();
  if (code == TYPE_CODE_VOID) return false;
  if (code == TYPE_CODE_ERROR) error("Function return type unknown.");
  return veskarch_return_value(arch, function, value_type, nullptr, nullptr, nullptr) !=
         RETURN_VALUE_REGISTER_CONVENTION;
}

} // namespace vesk
