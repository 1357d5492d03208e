// Ada value operations: record components through wrapper fields and variant parts, dereference with the object's
// real type, subscripts of ordinary and packed arrays, assignment, and the actual parameters of calls.

#include "vesk/languages/ada/ada_values.h"

#include "vesk/arch/veskarch.h"
#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/user_operators.h"
#include "vesk/values/value_arithmetic.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vesk {
namespace {

const field &field_of(type *t, int i) { return t->main_type->fields[size_t(i)]; }
int nfields(type *t) { return int(t->main_type->fields.size()); }
bool is_struct_or_union(type *t) {
  return t != nullptr && (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION);
}
bool bits_big_endian(type *t) { return veskarch_byte_order(get_type_arch(t)) == ORX_ENDIAN_BIG; }

/// "Type " and the type on the error stream, then the error's text.
[[noreturn]] void type_error(type *t, const std::string &text) {
  target_terminal_ours();
  vesk_flush(*vesk_stdout());
  fputs_filtered("Type ", *vesk_stderr());
  type_print(t, "", *vesk_stderr(), -1);
  error("%s", text);
}

value_ref_ptr ada_index_struct_field_1(int *index_p, value &arg, int offset, type *t, record_path &path) {
  const record_step step(path, t);
  if (step.again()) return {};
  t = ada_check_typedef(t);
  for (int i = 0; i < nfields(t); ++i) {
    const field &f = field_of(t, i);
    if (f.name.empty()) continue;
    if (ada_is_wrapper_field(t, i)) {
      if (value_ref_ptr v = ada_index_struct_field_1(index_p, arg, offset + f.loc.bitpos / 8, f.type, path)) return v;
    } else if (ada_is_variant_part(t, i)) {
      error("Cannot assign this kind of variant record");
    } else if (*index_p == 0) {
      return ada_value_primitive_field(arg, offset, i, t);
    } else {
      *index_p -= 1;
    }
  }
  return {};
}

/// The type of the component `name` of the record `t`, looked for through wrapper fields and variant parts, with the
/// component's byte offset added to `*dispp`; null when there is none.
type *lookup_component_type(type *t, const char *name, int *dispp, record_path &path) {
  const record_step step(path, t);
  if (step.again()) return nullptr;
  t = to_static_fixed_type(t);
  for (int i = 0; i < nfields(t); ++i) {
    const field &f = field_of(t, i);
    if (f.name.empty()) continue;
    int disp = 0;
    if (field_name_match(f.name, name)) {
      if (dispp != nullptr) *dispp += f.loc.bitpos / 8;
      return ada_check_typedef(f.type);
    }
    if (ada_is_wrapper_field(t, i)) {
      type *inner = ada_check_typedef(f.type);
      if (!is_struct_or_union(inner)) continue;
      if (type *found = lookup_component_type(inner, name, &disp, path)) {
        if (dispp != nullptr) *dispp += disp + f.loc.bitpos / 8;
        return found;
      }
    } else if (ada_is_variant_part(t, i)) {
      type *variants = ada_check_typedef(f.type);
      for (int j = nfields(variants) - 1; j >= 0; --j) {
        const field &variant = field_of(variants, j);
        // A variant named after the component stands for it.
        if (!variant.name.empty() && field_name_match(variant.name, name)) {
          if (dispp != nullptr) *dispp += f.loc.bitpos / 8;
          return ada_check_typedef(variant.type);
        }
        type *branch = variant.type;
        while (branch != nullptr) {
          branch = ada_check_typedef(branch);
          if (branch->code() != TYPE_CODE_PTR && branch->code() != TYPE_CODE_REF) break;
          branch = branch->target();
        }
        if (!is_struct_or_union(branch)) continue;
        if (type *found = lookup_component_type(branch, name, &disp, path)) {
          if (dispp != nullptr) *dispp += disp + f.loc.bitpos / 8;
          return found;
        }
      }
    }
  }
  return nullptr;
}

bool find_struct_field_1(const char *name, type *t, int offset, type **field_type_p, int *byte_offset_p,
                         int *bit_offset_p, int *bit_size_p, int *index_p, record_path &path) {
  const record_step step(path, t);
  if (step.again()) return false;
  t = ada_check_typedef(t);
  for (int i = 0; i < nfields(t); ++i) {
    const field &f = field_of(t, i);
    const int bit_pos = f.loc.bitpos;
    const int fld_offset = offset + bit_pos / 8;
    if (f.name.empty()) continue;
    if (name != nullptr && field_name_match(f.name, name)) {
      if (field_type_p != nullptr) *field_type_p = f.type;
      if (byte_offset_p != nullptr) *byte_offset_p = fld_offset;
      if (bit_offset_p != nullptr) *bit_offset_p = bit_pos % 8;
      if (bit_size_p != nullptr) *bit_size_p = int(f.bitsize);
      return true;
    }
    if (ada_is_wrapper_field(t, i)) {
      if (find_struct_field_1(name, f.type, fld_offset, field_type_p, byte_offset_p, bit_offset_p, bit_size_p, index_p,
                              path))
        return true;
    } else if (ada_is_variant_part(t, i)) {
      type *variants = ada_check_typedef(f.type);
      for (int j = 0; j < nfields(variants); ++j)
        if (find_struct_field_1(name, field_of(variants, j).type, fld_offset + field_of(variants, j).loc.bitpos / 8,
                                field_type_p, byte_offset_p, bit_offset_p, bit_size_p, index_p, path))
          return true;
    } else if (index_p != nullptr) {
      *index_p += 1;
    }
  }
  return false;
}

value_ref_ptr search_struct_field(const char *name, value &arg, int offset, type *t, record_path &path) {
  const record_step step(path, t);
  if (step.again()) return {};
  t = ada_check_typedef(t);
  for (int i = 0; i < nfields(t); ++i) {
    const field &f = field_of(t, i);
    if (f.name.empty()) continue;
    if (field_name_match(f.name, name)) return ada_value_primitive_field(arg, offset, i, t);
    if (ada_is_wrapper_field(t, i)) {
      if (value_ref_ptr v = search_struct_field(name, arg, offset + f.loc.bitpos / 8, f.type, path)) return v;
    } else if (ada_is_variant_part(t, i)) {
      type *variants = ada_check_typedef(f.type);
      const int var_offset = offset + f.loc.bitpos / 8;
      for (int j = 0; j < nfields(variants); ++j)
        if (value_ref_ptr v = search_struct_field(name, arg, var_offset + field_of(variants, j).loc.bitpos / 8,
                                                  field_of(variants, j).type, path))
          return v;
    }
  }
  return {};
}

} // namespace

type *ada_lookup_struct_elt_type(type *t, const char *name, bool refok, bool noerr, int *dispp) {
  if (name != nullptr) {
    if (refok && t != nullptr)
      while (true) {
        t = ada_check_typedef(t);
        if (t->code() != TYPE_CODE_PTR && t->code() != TYPE_CODE_REF) break;
        t = t->target();
      }
    if (t == nullptr || !is_struct_or_union(t)) {
      if (noerr) return nullptr;
      if (t == nullptr) error("Type (null) is not a structure or union type");
      type_error(t, " is not a structure or union type");
    }
    record_path path;
    if (type *found = lookup_component_type(t, name, dispp, path)) return found;
  }
  if (noerr) return nullptr;
  type_error(t, name != nullptr ? format(" has no component named %s", name) : " has no component named <null>");
}

bool find_struct_field(const char *name, type *t, int offset, type **field_type_p, int *byte_offset_p,
                       int *bit_offset_p, int *bit_size_p, int *index_p) {
  if (field_type_p != nullptr) *field_type_p = nullptr;
  if (byte_offset_p != nullptr) *byte_offset_p = 0;
  if (bit_offset_p != nullptr) *bit_offset_p = 0;
  if (bit_size_p != nullptr) *bit_size_p = 0;
  record_path path;
  return find_struct_field_1(name, t, offset, field_type_p, byte_offset_p, bit_offset_p, bit_size_p, index_p, path);
}

int num_visible_fields(type *t) {
  int n = 0;
  find_struct_field(nullptr, t, 0, nullptr, nullptr, nullptr, nullptr, &n);
  return n;
}

value_ref_ptr ada_search_struct_field(const char *name, value &arg, int offset, type *t) {
  record_path path;
  return search_struct_field(name, arg, offset, t, path);
}

value_ref_ptr ada_index_struct_field(int index, value &arg, int offset, type *t) {
  record_path path;
  return ada_index_struct_field_1(&index, arg, offset, t, path);
}

value_ref_ptr ada_value_struct_elt(value &arg0, const char *name, bool no_err) {
  value_ref_ptr arg(&arg0);
  type *t = ada_check_typedef(arg->type);
  type *t1 = t;
  const auto bad_value = [&]() -> value_ref_ptr {
    if (no_err) return {};
    error("Attempt to extract a component of a value that is not a record.");
  };
  if (t1->code() == TYPE_CODE_REF) {
    t1 = t1->target();
    if (t1 == nullptr) return bad_value();
    t1 = ada_check_typedef(t1);
    if (t1->code() == TYPE_CODE_PTR) {
      arg = coerce_ref(*arg);
      t = t1;
    }
  }
  while (t->code() == TYPE_CODE_PTR) {
    t1 = t->target();
    if (t1 == nullptr) return bad_value();
    t1 = ada_check_typedef(t1);
    if (t1->code() != TYPE_CODE_PTR) break;
    arg = value_ind(*arg);
    t = ada_check_typedef(arg->type);
  }
  if (!is_struct_or_union(t1)) return bad_value();

  value_ref_ptr v;
  if (t1 == t) {
    v = ada_search_struct_field(name, *arg, 0, t);
  } else {
    const CORE_ADDR address = value_address(t->code() == TYPE_CODE_PTR ? *ada_value_ind(*arg) : *ada_coerce_ref(*arg));
    t1 = ada_to_fixed_type(ada_get_base_type(t1), {}, address, nullptr, true);
    type *field_type = nullptr;
    int byte_offset = 0, bit_offset = 0, bit_size = 0;
    if (find_struct_field(name, t1, 0, &field_type, &byte_offset, &bit_offset, &bit_size, nullptr)) {
      if (bit_size != 0) {
        value_ref_ptr object = t->code() == TYPE_CODE_REF ? ada_coerce_ref(*arg) : ada_value_ind(*arg);
        v = ada_value_primitive_packed_val(object.get(), {}, byte_offset, bit_offset, bit_size, field_type);
      } else {
        v = value_at_lazy(field_type, address + CORE_ADDR(byte_offset));
      }
    }
  }
  if (v || no_err) return v;
  error("There is no member named %s.", name);
}

value_ref_ptr ada_value_ind(value &val0) {
  value_ref_ptr val = value_ind(val0);
  if (ada_is_tagged_type(val->type, false)) val = ada_tag_value_at_base_address(*val);
  return ada_to_fixed_value(*val);
}

value_ref_ptr ada_coerce_ref(value &val0) {
  if (check_typedef(val0.type)->code() != TYPE_CODE_REF) return value_ref_ptr(&val0);
  value_ref_ptr val = coerce_ref(val0);
  if (ada_is_tagged_type(val->type, false)) val = ada_tag_value_at_base_address(*val);
  return ada_to_fixed_value(*val);
}

value_ref_ptr ada_value_subscript(value &arr0, std::span<value *const> ind) {
  value_ref_ptr arr = ada_coerce_to_simple_array(arr0);
  type *elt_type = ada_check_typedef(arr->type);
  const bool packed =
      elt_type->code() == TYPE_CODE_ARRAY && !elt_type->main_type->fields.empty() && field_of(elt_type, 0).bitsize > 0;
  if (packed) {
    if (ind.empty()) return value_zero(arr->type, not_lval);
    int64_t bits = 0;
    int elt_bits = 0;
    for (size_t k = 0; k < ind.size(); ++k) {
      if (elt_type->code() != TYPE_CODE_ARRAY || elt_type->main_type->fields.empty() ||
          field_of(elt_type, 0).bitsize == 0)
        error("attempt to do packed indexing of something other than a packed array");
      elt_bits = int(field_of(elt_type, 0).bitsize);
      int64_t low = 0, high = 0;
      if (!get_array_bounds(elt_type, &low, &high)) {
        lim_warning("don't know bounds of array");
        low = high = 0;
      }
      const int64_t idx = pos_atr(*ind[k]);
      if (idx < low || idx > high) lim_warning("packed array index %ld out of bounds", long(idx));
      bits += (idx - low) * elt_bits;
      elt_type = ada_check_typedef(elt_type->target());
    }
    // An element outside the array's own bytes reads as zero rather than past them.
    const int64_t array_bits = int64_t(check_typedef(arr->type)->length) * 8;
    if (bits < 0 || bits + elt_bits > array_bits) return value_zero(elt_type, not_lval);
    return ada_value_primitive_packed_val(arr.get(), {}, long(bits / 8), int(bits % 8), elt_bits, elt_type);
  }
  for (size_t k = 0; k < ind.size(); ++k) {
    if (ada_check_typedef(arr->type)->code() != TYPE_CODE_ARRAY) error("too many subscripts (%d expected)", int(k));
    arr = value_subscript(*arr, pos_atr(*ind[k]));
  }
  return arr;
}

value_ref_ptr ada_value_ptr_subscript(value &arr, type *t, std::span<value *const> ind) {
  value_ref_ptr pointer(&arr);
  for (size_t k = 0; k < ind.size(); ++k) {
    t = ada_check_typedef(t);
    if (t->code() != TYPE_CODE_ARRAY) error("too many subscripts (%d expected)", int(k));
    pointer = value_cast(lookup_pointer_type(t->target()), *value_copy(*pointer));
    int64_t low = 0, high = 0;
    get_discrete_bounds(check_typedef(field_of(t, 0).type), low, high);
    pointer = value_ptradd(*pointer, pos_atr(*ind[k]) - low);
    t = t->target();
  }
  return value_ind(*pointer);
}

value_ref_ptr ada_value_assign(value &toval0, value &fromval0) {
  type *t = toval0.type;
  const int bits = toval0.bitsize;
  value_ref_ptr toval = ada_coerce_ref(toval0);
  value_ref_ptr fromval = ada_coerce_ref(fromval0);
  if (ada_is_direct_array_type(toval->type)) toval = ada_coerce_to_simple_array(*toval);
  if (ada_is_direct_array_type(fromval->type)) fromval = ada_coerce_to_simple_array(*fromval);
  if (!toval->modifiable) error("Left operand of assignment is not a modifiable lvalue.");

  const type_code code = check_typedef(t)->code();
  if (toval->lval == lval_memory && bits > 0 && (code == TYPE_CODE_FLT || code == TYPE_CODE_STRUCT)) {
    const int len = (toval->bitpos + bits + 7) / 8;
    std::vector<uint8_t> buffer(static_cast<size_t>(len));
    const CORE_ADDR to_addr = value_address(*toval);
    read_memory(to_addr, buffer.data(), buffer.size());
    if (code == TYPE_CODE_FLT) fromval = value_cast(t, *fromval);
    const std::span<const uint8_t> source = value_contents(*fromval);
    const int from_size = fromval->bitsize > 0 ? fromval->bitsize : int(source.size()) * 8;
    // A source narrower than the field fills only its own bits.
    const int n = std::min(bits, from_size);
    if (bits_big_endian(t))
      move_bits(buffer, toval->bitpos + (bits - n), source, from_size - n, n, true);
    else
      move_bits(buffer, toval->bitpos, source, 0, n, false);
    write_memory_with_notification(to_addr, buffer.data(), buffer.size());
    value_ref_ptr val = value_copy(*toval);
    std::span<uint8_t> raw = value_contents_raw(*val);
    std::memcpy(raw.data(), source.data(), std::min({raw.size(), source.size(), size_t(check_typedef(t)->length)}));
    val->type = t;
    return val;
  }
  return value_assign(*toval, *fromval);
}

value_ref_ptr coerce_for_assign(type *t, value &val0) {
  value_ref_ptr val(&val0);
  if (val->type == t) return val;
  type *type2 = ada_check_typedef(val->type);
  t = ada_check_typedef(t);
  if (type2->code() == TYPE_CODE_PTR && t->code() == TYPE_CODE_ARRAY) {
    val = ada_value_ind(*val);
    type2 = val->type;
  }
  if (type2->code() != TYPE_CODE_ARRAY || t->code() != TYPE_CODE_ARRAY) return val;
  int64_t lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
  if (!get_array_bounds(t, &lo1, &hi1) || !get_array_bounds(type2, &lo2, &hi2))
    error("unable to determine array bounds");
  const int64_t len1 = hi1 < lo1 ? 0 : hi1 - lo1 + 1, len2 = hi2 < lo2 ? 0 : hi2 - lo2 + 1;
  if (len1 != len2) error("cannot assign arrays of different length");
  type *elt1 = check_typedef(t->target()), *elt2 = check_typedef(type2->target());
  if (is_integral_type(elt1) && is_integral_type(elt2) && elt2->length < elt1->length) {
    value_ref_ptr result = allocate_value(t);
    for (int64_t i = 0; i < len1; ++i) {
      value_ref_ptr element = value_cast(t->target(), *value_subscript(*val, lo2 + i));
      std::memcpy(value_contents_raw(*result).data() + i * elt1->length, value_contents(*element).data(), elt1->length);
    }
    return result;
  }
  if (elt1->length != elt2->length) error("Incompatible types in assignment");
  val = value_copy(*val);
  val->type = t;
  return val;
}

value_ref_ptr value_pointer(value &v, type *t) { return value_from_pointer(t, value_address(v)); }

value_ref_ptr ensure_lval(value &v) {
  if (v.lval != not_lval && v.lval != lval_internalvar) return value_ref_ptr(&v);
  const int len = int(check_typedef(v.type)->length);
  const CORE_ADDR address = value_as_address(*value_allocate_space_in_inferior(len));
  v.lval = lval_memory;
  set_value_address(v, address);
  const std::span<const uint8_t> contents = value_contents(v);
  write_memory(address, contents.data(), size_t(len));
  return value_ref_ptr(&v);
}

namespace {

/// A descriptor in the program's memory for the array ARR, of the descriptor type T.
value_ref_ptr make_array_descriptor(type *t, value &arr) {
  type *bounds_type = desc_bounds_type(t);
  type *desc_type = desc_base_type(t);
  value_ref_ptr bounds = allocate_value(bounds_type);
  for (int i = ada_array_arity(ada_check_typedef(arr.type)); i > 0; --i) {
    for (int which : {0, 1}) {
      const int fieldno = ada_get_field_index(bounds_type, format("%s%d", which == 0 ? "LB" : "UB", i - 1), false);
      const field &f = field_of(bounds_type, fieldno);
      modify_field(bounds_type, value_contents_writeable(*bounds).data(), ada_array_bound(arr, i, which), f.loc.bitpos,
                   desc_bound_bitsize(bounds_type, i, which));
    }
  }
  bounds = ensure_lval(*bounds);
  value_ref_ptr descriptor = allocate_value(desc_type);
  const field &data_field = field_of(desc_type, 0);
  const field &bounds_field = field_of(desc_type, 1);
  value_ref_ptr data = ensure_lval(arr);
  const auto store = [&](const field &f, value &pointer_of) {
    value_ref_ptr pointer = value_pointer(pointer_of, f.type);
    const int bitsize = f.bitsize > 0 ? int(f.bitsize) : int(check_typedef(f.type)->length) * 8;
    modify_field(f.type, value_contents_writeable(*descriptor).data(), value_as_long(*pointer), f.loc.bitpos, bitsize);
  };
  store(data_field, *data);
  store(bounds_field, *bounds);
  descriptor = ensure_lval(*descriptor);
  if (check_typedef(t)->code() == TYPE_CODE_PTR) return value_addr(*descriptor);
  return descriptor;
}

} // namespace

value_ref_ptr ada_convert_actual(value &actual0, type *formal_type0) {
  value_ref_ptr actual(&actual0);
  type *actual_type = ada_check_typedef(actual->type);
  type *formal_type = ada_check_typedef(formal_type0);
  type *formal_target = formal_type->code() == TYPE_CODE_PTR ? ada_check_typedef(formal_type->target()) : formal_type;
  type *actual_target = actual_type->code() == TYPE_CODE_PTR ? ada_check_typedef(actual_type->target()) : actual_type;

  if (ada_is_array_descriptor_type(formal_target) && actual_target->code() == TYPE_CODE_ARRAY) {
    // An access to the array describes the array it designates, not the access variable.
    if (actual_type->code() == TYPE_CODE_PTR) actual = ada_value_ind(*actual);
    return make_array_descriptor(formal_type, *actual);
  }
  if (formal_type->code() == TYPE_CODE_PTR || formal_type->code() == TYPE_CODE_REF) {
    if (formal_target->code() == TYPE_CODE_ARRAY && ada_is_array_descriptor_type(actual_target))
      return value_cast(formal_type0, *desc_data(*actual));
    if (actual_type->code() != TYPE_CODE_PTR) {
      if (actual->lval != lval_memory) {
        value_ref_ptr copy = allocate_value(actual->type);
        std::memcpy(value_contents_raw(*copy).data(), value_contents(*actual).data(),
                    check_typedef(actual->type)->length);
        actual = ensure_lval(*copy);
      }
      return value_cast(formal_type0, *value_addr(*actual));
    }
    return actual;
  }
  if (actual_type->code() == TYPE_CODE_PTR) return ada_value_ind(*actual);
  return actual;
}

} // namespace vesk
