// The older C++ ABI, "ostrel-v2": it answers the name tests, virtual functions, dynamic types and base offsets.
#pragma once

#include "vesk/languages/cplus/cp_abi.h"

namespace vesk {

class ostrel_v2_abi final : public cp_abi_ops {
public:
  ostrel_v2_abi() : cp_abi_ops("ostrel-v2", "Ostrel Pelk++ Version 2 ABI", "Pelk++ Version 2 ABI") {}

  ctor_kinds is_constructor_name(std::string_view name) const override;
  dtor_kinds is_destructor_name(std::string_view name) const override;
  bool is_vtable_name(std::string_view name) const override;
  bool is_operator_name(std::string_view name) const override { return name.starts_with("operator"); }
  value_ref_ptr virtual_fn_field(value_ref_ptr &object, type *t, int list, int index, type *declaring,
                                 int offset) const override;
  rtti_result rtti_type(value &v) const override;
  bool has_baseclass_offset() const override { return true; }
  int baseclass_offset(type *t, int index, const uint8_t *contents, int embedded_offset, CORE_ADDR address,
                       const value *v) const override;
};

/// Registers the table; runs before the current ABI's.
void _initialize_ostrel_v2_abi();

} // namespace vesk
