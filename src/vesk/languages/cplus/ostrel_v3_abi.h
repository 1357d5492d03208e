// The current C++ ABI, "ostrel-v3". Every object of a dynamic class starts with a pointer to its virtual table's
// address point; before that point lie the offset to the top of the full object and the class's type_info, and
// before those the offsets of virtual bases; from it on lie the virtual functions.
#pragma once

#include "vesk/languages/cplus/cp_abi.h"

namespace vesk {

/// The fields of the per-architecture virtual-table type, in their order.
enum vtable_field : int {
  vtable_field_vcall_and_vbase_offsets,
  vtable_field_offset_to_top,
  vtable_field_type_info,
  vtable_field_virtual_functions,
};

/// The per-architecture virtual-table type "vesk_ostrel_v3_abi_vtable", and the distance from its start to the
/// address objects point to.
type *vtable_type(veskarch *arch);
int vtable_address_point_offset(veskarch *arch);
/// The signed integer of a pointer's width that the table's offsets are.
type *vtable_ptrdiff_type(veskarch *arch);

/// Whether the class has a virtual table (cached in its C++ part).
bool ostrelv3_dynamic_class(type *t);
/// The virtual table of the object of CONTAINER_TYPE at CONTAINER_ADDR, lazily; null when the class has none.
value_ref_ptr ostrelv3_get_vtable(veskarch *arch, type *container_type, CORE_ADDR container_addr);
/// Entry INDEX of the object's virtual table, as a pointer to FUNCTION_TYPE.
value_ref_ptr ostrelv3_get_virtual_fn(veskarch *arch, value &object, type *function_type, int index);

/// The table of the ABI: the half of it that deals with dynamic classes is defined with the virtual tables, the
/// rest (method pointers, typeid, thunks, passing by reference, the name tests) beside it.
class ostrel_v3_abi final : public cp_abi_ops {
public:
  ostrel_v3_abi() : cp_abi_ops("ostrel-v3", "Ostrel Pelk++ Version 3 ABI", "Pelk++ Version 3 ABI") {}

  ctor_kinds is_constructor_name(std::string_view mangled) const override;
  dtor_kinds is_destructor_name(std::string_view mangled) const override;
  bool is_vtable_name(std::string_view name) const override { return name.starts_with("_ZTV"); }
  bool is_operator_name(std::string_view name) const override { return name.starts_with("operator"); }
  value_ref_ptr virtual_fn_field(value_ref_ptr &object, type *t, int list, int index, type *declaring,
                                 int offset) const override;
  rtti_result rtti_type(value &v) const override;
  bool has_baseclass_offset() const override { return true; }
  int baseclass_offset(type *t, int index, const uint8_t *contents, int embedded_offset, CORE_ADDR address,
                       const value *v) const override;
  void print_method_ptr(const uint8_t *contents, type *t, ui_file &stream) const override;
  int method_ptr_size(type *t) const override;
  void make_method_ptr(type *t, uint8_t *contents, CORE_ADDR value, bool is_virtual) const override;
  value_ref_ptr method_ptr_to_value(value_ref_ptr &object, value &method_ptr) const override;
  void print_vtable(value &v) const override;
  value_ref_ptr get_typeid(value &v) const override;
  type *get_typeid_type(veskarch *arch) const override;
  type *get_type_from_type_info(value &type_info_ptr) const override;
  std::string get_typename_from_type_info(value &type_info_ptr) const override;
  CORE_ADDR skip_trampoline(frame_info *frame, CORE_ADDR stop_pc) const override;
  bool pass_by_reference(type *t) const override;
};

/// A decoded pointer to a method.
struct decoded_method_ptr {
  bool is_virtual = false;
  /// The function's address, or for a virtual method its byte offset in the table.
  CORE_ADDR value = 0;
  int64_t adjustment = 0;
};
decoded_method_ptr ostrelv3_decode_method_ptr(veskarch *arch, const uint8_t *contents);

/// Makes the per-architecture data keys, registers the table and makes it the default behind "auto".
void _initialize_ostrel_v3_abi();

} // namespace vesk
