// The C++ ABI of older compilers, "ostrel-v2". The virtual table is an ordinary member of the class, found through
// the debugging information, and virtual bases are reached through pointer members of the derived object. It has no
// pointers to methods, typeid, thunks or by-reference rule: those answer as an ABI without them.
#include "vesk/languages/cplus/ostrel_v2_abi.h"

#include "vesk/languages/cplus/class_layout.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/casts.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_arithmetic.h"

namespace vesk {

// Answers questions about objects of the older ABI by taking class layouts from the debugging
// information and pointers from the objects themselves. The name tests classify symbols by their
// first characters. virtual_fn_field and rtti_type both ask get_vptr_fieldno for the table
// pointer; the first picks an entry from the table, the second finds the symbol at the table's
// address and turns its name into a class. baseclass_offset instead reads pointer members of the
// derived object, which vb_match recognizes.
ctor_kinds ostrel_v2_abi::is_constructor_name(std::string_view name) const {
  // The length is tested first because name[2] is read: "__3Foo" passes on its digit, while a bare
  // "__" falls through to not_a_ctor.
  if (name.size() > 2 && name.starts_with("__") &&
      ((name[2] >= '0' && name[2] <= '9') || name[2] == 'Q' || name[2] == 't'))
    return complete_object_ctor;
  return name.starts_with("__ct__") ? complete_object_ctor : not_a_ctor;
}

dtor_kinds ostrel_v2_abi::is_destructor_name(std::string_view name) const {
  if (name.size() > 2 && name[0] == '_' && is_cplus_marker(name[1]) && name[2] == '_') return complete_object_dtor;
  return name.starts_with("__dt__") ? complete_object_dtor : not_a_dtor;
}

bool ostrel_v2_abi::is_vtable_name(std::string_view name) const {
  if (name.size() > 3 && (name.starts_with("_VT") || name.starts_with("_vt")) && is_cplus_marker(name[3])) return true;
  return name.starts_with("__vt_");
}

value_ref_ptr ostrel_v2_abi::virtual_fn_field(value_ref_ptr &object, type *t, int list, int index, type *, int) const {
  const fn_field &method = method_lists(check_typedef(t))[size_t(list)].fn_fields[size_t(index)];
  // The table pointer is sought in the method's own context class, failing that in the
  // vptr_basetype of T, and last in T itself.
  type *context = method.fcontext != nullptr ? method.fcontext : t->main_type->vptr_basetype();
  if (context == nullptr) context = t;
  value_ref_ptr arg1 = object;
  if (check_typedef(arg1->type) != check_typedef(context)) {
    value_ref_ptr address = value_addr(*arg1);
    value_ref_ptr cast = value_cast(lookup_pointer_type(context), *address);
    arg1 = value_ind(*cast);
  }
  type *holder = nullptr;
  const int fieldno = get_vptr_fieldno(context, &holder);
  if (fieldno < 0) error("I'm confused:  virtual function table has bad type");
  // The pointer is a field of the class that holds it, which starts the context.
  value_ref_ptr vtbl = value_primitive_field(*arg1, 0, fieldno, holder != nullptr ? holder : context);
  // voffset is biased by 2, so 2 means entry 0 and 5 means entry 3.
  const int64_t vtable_index = int64_t(method.voffset) - 2;
  value_ref_ptr entry;
  type *vtbl_type = check_typedef(vtbl->type);
  // The table may be described as a pointer to an array or as a pointer to its first entry. For
  // the array the entry's address is computed by hand, without consulting the declared bounds:
  // entry 3 of 8-byte elements lies 24 bytes in.
  if (vtbl_type->code() == TYPE_CODE_PTR && check_typedef(vtbl_type->target())->code() == TYPE_CODE_ARRAY) {
    value_ref_ptr array = value_ind(*vtbl);
    type *element = check_typedef(array->type)->target();
    entry =
        value_at(element, value_address(*array) + CORE_ADDR(vtable_index * int64_t(check_typedef(element)->length)));
  } else {
    value_ref_ptr moved = value_ptradd(*vtbl, vtable_index);
    entry = value_ind(*moved);
  }
  type *entry_type = check_typedef(entry->type);
  value_ref_ptr function;
  if (entry_type->code() == TYPE_CODE_STRUCT) {
    // An entry of old compilers: the adjustment of `this` in field 0, the function in field 2.
    value_ref_ptr delta = value_field(*entry, 0);
    arg1->offset += int(value_as_long(*delta));
    // Contents already fetched belong to the old offset, so they are read again; a value still
    // lazy will be fetched at the new offset anyway.
    if (!arg1->lazy) {
      arg1->lazy = true;
      value_fetch_lazy(*arg1);
    }
    function = value_field(*entry, 2);
  } else if (entry_type->code() == TYPE_CODE_PTR) {
    function = entry;
  } else {
    error("I'm confused:  virtual function table has bad type");
  }
  function->type = lookup_pointer_type(method.type);
  // The caller gets back the object as cast to the context class and adjusted, to go with the
  // returned function as its `this`.
  object = arg1;
  return function;
}

rtti_result ostrel_v2_abi::rtti_type(value &v) const {
  rtti_result found;
  found.top = -1;
  type *known_type = check_typedef(v.type);
  if (known_type->code() != TYPE_CODE_STRUCT) return {};
  type *holder = nullptr;
  const int vptr_fieldno = get_vptr_fieldno(known_type, &holder);
  if (vptr_fieldno < 0) return {};
  value_ref_ptr object(&v);
  // The field number counts within the class that holds the pointer, so the value is cast to that
  // class before the field is read.
  if (holder != nullptr && check_typedef(holder) != known_type) {
    object = value_cast(holder, v);
    found.using_enclosing = true;
  }
  type *object_type = check_typedef(object->type);
  value_ref_ptr vtbl = value_primitive_field(*object, 0, vptr_fieldno, object_type);
  if (vtbl->lval != lval_memory) return {};
  const CORE_ADDR address = value_as_address(*vtbl);
  const bound_minimal_symbol symbol = lookup_minimal_symbol_by_pc(address);
  // A pointer can land on a symbol that is no virtual table, and then there is no answer. The
  // qualified call picks the namespace's function, not the member of the same name.
  if (!symbol || symbol.minsym->ginfo.name.empty() || !vesk::is_vtable_name(symbol.minsym->ginfo.name)) return {};
  std::optional<std::string> demangled =
      cplus_demangle(symbol.minsym->ginfo.name, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI);
  if (!demangled) return {};
  // A demangled text such as "Shape virtual table" is cut at its first blank to "Shape".
  std::string class_name = *demangled;
  if (const size_t blank = class_name.find(' '); blank != class_name.npos) class_name.resize(blank);
  type *run_time_type = cp_lookup_rtti_type(class_name, nullptr);
  if (run_time_type == nullptr) return {};
  type *resolved = check_typedef(run_time_type);
  found.type = run_time_type;
  // With several bases, top is the byte position of the class's own table pointer field: bitpos 64
  // gives 8. It stays -1 when that field number is out of range.
  if (n_baseclasses(resolved) > 1) {
    const int own = resolved->main_type->vptr_fieldno();
    if (own >= 0 && size_t(own) < resolved->fields().size()) found.top = resolved->fields()[size_t(own)].loc.bitpos / 8;
    if (found.top > 0) found.full = resolved->length <= known_type->length;
  } else {
    // The value holds the whole object, which starts where it does: a pointer to it needs no adjustment.
    found.full = true;
    found.top = 0;
  }
  return found;
}

namespace {

/// Whether field FIELDNO of T points to its virtual base BASE: a member named "_vb" and a marker, or "__vb_".
bool vb_match(type *t, int fieldno, type *base) {
  const field &f = t->fields()[size_t(fieldno)];
  const std::string_view name = f.name;
  const bool named =
      (name.size() > 3 && name.starts_with("_vb") && is_cplus_marker(name[3])) || name.starts_with("__vb_");
  if (!named) return false;
  type *field_type = check_typedef(f.type);
  if (field_type->code() != TYPE_CODE_PTR) return false;
  type *target = field_type->target();
  // One class may be described by two type objects, so equal names also match; an unnamed target
  // never matches by name.
  if (target == base) return true;
  return target != nullptr && !target->name().empty() && target->name() == base->name();
}

} // namespace

int ostrel_v2_abi::baseclass_offset(type *t, int index, const uint8_t *contents, int embedded_offset, CORE_ADDR address,
                                    const value *v) const {
  t = check_typedef(t);
  if (!base_is_virtual(t, index)) return t->fields()[size_t(index)].loc.bitpos / 8;
  type *base = t->fields()[size_t(index)].type;
  const int fields = int(t->fields().size());
  // The first n_baseclasses fields are the bases themselves, so the search for pointer members
  // starts after them.
  for (int i = n_baseclasses(t); i < fields; ++i) {
    if (!vb_match(t, i, base)) continue;
    const field &f = t->fields()[size_t(i)];
    const int field_offset = f.loc.bitpos / 8;
    const int field_length = int(check_typedef(f.type)->length);
    // Without this check, bytes that could not be obtained would be taken for a pointer.
    if (v != nullptr && !value_bytes_available(*v, embedded_offset + field_offset, field_length))
      throw_error(NOT_AVAILABLE_ERROR, "Virtual baseclass pointer is not available");
    // With the pointer 0x1018, address 0x1000 and embedded_offset 8 the result is 24 + 8 = 32.
    const CORE_ADDR pointer = unpack_pointer(f.type, contents + embedded_offset + field_offset);
    return int(pointer - address) + embedded_offset;
  }
  // The pointer may be kept by a later base that shares the virtual base.
  for (int i = index + 1; i < n_baseclasses(t); ++i) {
    const int found = baseclass_offset(t, i, contents, embedded_offset, address, v);
    if (found != 0) return found;
  }
  error("Baseclass offset not found");
}

void _initialize_ostrel_v2_abi() {
  // Static, so that the registered table outlives this call.
  static ostrel_v2_abi abi;
  register_cp_abi(abi);
}

} // namespace vesk
