// The C++ ABIs: how a compiler lays out objects at run time (the virtual table, virtual bases, pointers to methods,
// the mangled names of constructors, destructors and virtual tables). One interface, a registry of its versions, the
// one the user selected with `set cp-abi`, and the functions through which the rest of the debugger asks it.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"
#include "vesk/values/value_services.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class frame_info;
class ui_file;
class veskarch;
struct fn_field;
struct type;

enum ctor_kinds : int {
  not_a_ctor = 0,
  complete_object_ctor = 1,
  base_object_ctor = 2,
  complete_object_allocating_ctor = 3,
};

enum dtor_kinds : int {
  not_a_dtor = 0,
  deleting_dtor = 1,
  complete_object_dtor = 2,
  base_object_dtor = 3,
};

/// The run-time type of an object, as `value_cplus_abi` describes it.
using rtti_result = value_cplus_abi::rtti;

/// One C++ ABI. An operation that an ABI does not have keeps the default here, which answers as a debugger that
/// cannot do it: an error naming what is missing, or "none".
class cp_abi_ops {
public:
  cp_abi_ops(std::string shortname, std::string longname, std::string doc)
      : shortname(std::move(shortname)), longname(std::move(longname)), doc(std::move(doc)) {}
  virtual ~cp_abi_ops() = default;

  /// The name `set cp-abi` takes, the one `show cp-abi` shows, and the line `set cp-abi` lists.
  std::string shortname, longname, doc;

  virtual ctor_kinds is_constructor_name(std::string_view mangled) const;
  virtual dtor_kinds is_destructor_name(std::string_view mangled) const;
  virtual bool is_vtable_name(std::string_view linkage_name) const;
  virtual bool is_operator_name(std::string_view name) const;
  /// The function that the object's virtual table holds for method INDEX of method list LIST of T; the object may
  /// be replaced by the one that serves as `this`. Null when the ABI cannot tell.
  virtual value_ref_ptr virtual_fn_field(value_ref_ptr & /*object*/, type * /*t*/, int /*list*/, int /*index*/,
                                         type * /*declaring*/, int /*offset*/) const {
    return {};
  }
  virtual rtti_result rtti_type(value & /*v*/) const { return {}; }
  /// Whether the ABI can find base classes: the dispatcher refuses to ask one that cannot.
  virtual bool has_baseclass_offset() const { return false; }
  virtual int baseclass_offset(type *t, int index, const uint8_t *contents, int embedded_offset, CORE_ADDR address,
                               const value *v) const;
  virtual void print_method_ptr(const uint8_t *contents, type *t, ui_file &stream) const;
  virtual int method_ptr_size(type *t) const;
  /// Encodes a pointer to a method: the function's address, or for a virtual method its byte offset in the table.
  virtual void make_method_ptr(type *t, uint8_t *contents, CORE_ADDR value, bool is_virtual) const;
  virtual value_ref_ptr method_ptr_to_value(value_ref_ptr &object, value &method_ptr) const;
  virtual void print_vtable(value &v) const;
  virtual value_ref_ptr get_typeid(value &v) const;
  virtual type *get_typeid_type(veskarch *arch) const;
  virtual type *get_type_from_type_info(value &type_info_ptr) const;
  virtual std::string get_typename_from_type_info(value &type_info_ptr) const;
  /// The code a thunk at STOP_PC leads to, or 0.
  virtual CORE_ADDR skip_trampoline(frame_info * /*frame*/, CORE_ADDR /*stop_pc*/) const { return 0; }
  /// Whether a value of the type is passed and returned in memory by an invisible reference.
  virtual bool pass_by_reference(type * /*t*/) const { return false; }
};

/// At most this many ABIs are registered.
inline constexpr int CP_ABI_MAX = 8;

/// Appends the table, which lives as long as the program.
int register_cp_abi(cp_abi_ops &abi);
cp_abi_ops *find_cp_abi(std::string_view short_name);
/// Selects the named ABI; false, and nothing changed, when none has that name.
bool switch_to_cp_abi(std::string_view short_name);
/// Makes the named ABI the one that "auto" follows.
void set_cp_abi_as_auto_default(std::string_view short_name);
/// The registered ABIs in their order, and the selected one.
const std::vector<cp_abi_ops *> &cp_abis();
const cp_abi_ops &current_cp_abi();

// The questions the rest of the debugger asks the selected ABI.
ctor_kinds is_constructor_name(std::string_view name);
dtor_kinds is_destructor_name(std::string_view name);
bool is_vtable_name(std::string_view name);
bool cp_is_operator_name(std::string_view name);
value_ref_ptr value_virtual_fn_field(value_ref_ptr &object, type *t, int list, int index, type *declaring, int offset);
/// The dynamic type of a class object; none, also when the ABI fails to read it.
rtti_result value_rtti_type(value &v);
/// The offset of base INDEX in an object of T; an unavailable virtual-base pointer is reported as an incomplete
/// object. The types' own `baseclass_offset` is pointed here, without a value.
int cp_baseclass_offset(type *t, int index, const uint8_t *contents, int embedded_offset, CORE_ADDR address,
                        const value *v);
void cplus_print_method_ptr(const uint8_t *contents, type *t, ui_file &stream);
int cplus_method_ptr_size(type *t);
void cplus_make_method_ptr(type *t, uint8_t *contents, CORE_ADDR value, bool is_virtual);
value_ref_ptr cplus_method_ptr_to_value(value_ref_ptr &object, value &method_ptr);
void cplus_print_vtable(value &v);
value_ref_ptr cplus_typeid(value &v);
type *cplus_typeid_type(veskarch *arch);
type *cplus_type_from_type_info(value &type_info_ptr);
std::string cplus_typename_from_type_info(value &type_info_ptr);
CORE_ADDR cplus_skip_trampoline(frame_info *frame, CORE_ADDR stop_pc);
bool cp_pass_by_reference(type *t);
/// Whether the method of class T is a constructor that copies a T: its one parameter after `this` a reference to T,
/// with or without qualifiers.
bool cp_copy_constructor_p(const fn_field &method, const type *t);

/// Registers "auto", selects it, adds `set cp-abi`, `show cp-abi` and `info vtbl`, and lets values and types ask the
/// selected ABI. Runs after the ABIs themselves are registered.
void _initialize_cp_abi();

} // namespace vesk
