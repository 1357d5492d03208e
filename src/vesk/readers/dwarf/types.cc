// Types from DWARF entries: each type entry becomes one type, made the first time something needs it and remembered
// for the entry, so that a type is built once and types that refer to themselves end.
#include "formats/dwarf/constants.h"
#include "formats/dwarf/entry_constants.h"
#include "formats/dwarf/names.h"
#include "vesk/arch/veskarch.h"
#include "vesk/languages/language.h"
#include "vesk/readers/dwarf/shared_types.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/readers/dwarf/type_units.h"
#include "vesk/support/complaints.h"
#include "vesk/support/stack_room.h"
#include "vesk/symbols/objfile.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace vesk {
namespace {

const objfile_type &objfile_types(dwarf2_cu &cu) { return get_objfile_type(cu.objfile); }

/// The type made for the unit's entry at `offset`: in the unit's table or, while a unit read for the first time is
/// being read, in the entry itself.
type *recorded_type(const dwarf2_per_cu_data &unit, sect_offset offset) {
  if (type *t = unit.die_types.find(offset)) return t;
  if (unit.cu == nullptr || unit.cu->types_read_before) return nullptr;
  const die_info *die = unit.cu->die_hash.find(offset);
  return die != nullptr ? die->type : nullptr;
}

std::string_view tag_name_or_unknown(unsigned tag) {
  const auto name = get_DW_TAG_name(tag);
  return name ? *name : std::string_view("DW_TAG_<unknown>");
}

/// The size attribute, or `fallback`.
uint64_t byte_size(die_info *die, dwarf2_cu &cu, uint64_t fallback) {
  const attribute *attr = dwarf2_attr(die, DW_AT_byte_size, cu);
  return attr ? attr->unsnd() : fallback;
}

/// Asked for each function type without a convention of its own, and searched for in the producer once for the unit.
bool producer_is_xlc_opencl(dwarf2_cu &cu) {
  if (!cu.producer_is_xlc_opencl)
    cu.producer_is_xlc_opencl = cu.producer != nullptr && std::strstr(cu.producer, "IBM XL C for OpenCL") != nullptr;
  return *cu.producer_is_xlc_opencl;
}

type *read_tag_pointer_type(die_info *die, dwarf2_cu &cu) {
  type *target = die_type(die, cu);
  if (type *t = get_die_type(die, cu)) return t;
  type *pointer = lookup_pointer_type(target);
  const uint64_t size = byte_size(die, cu, cu.header.addr_size);
  const attribute *class_attr = dwarf2_attr(die, DW_AT_address_class, cu);
  const uint64_t address_class = class_attr ? class_attr->unsnd() : 0;
  if (size != pointer->length || address_class != 0) {
    veskarch *arch = get_objfile_arch(*cu.objfile);
    if (arch && veskarch_address_class_type_flags_p(arch)) {
      const int flags = veskarch_address_class_type_flags(arch, int(size), int(address_class));
      constexpr int address_class_flags = TYPE_INSTANCE_FLAG_ADDRESS_CLASS_1 | TYPE_INSTANCE_FLAG_ADDRESS_CLASS_2;
      vesk_assert((flags & ~address_class_flags) == 0);
      pointer = make_type_with_address_space(pointer, flags);
      pointer->length = uint32_t(size);
    } else if (size != pointer->length) {
      complaint(symfile_complaints(), "invalid pointer size %d", int(size));
      // A pointer of another size is a type of its own, so that the shared pointer type keeps its length.
      if (pointer->main_type->flag_objfile_owned) {
        pointer = copy_type(pointer);
        pointer->length = uint32_t(size);
      }
    }
  }
  return set_die_type(die, pointer, cu);
}

type *read_tag_reference_type(die_info *die, dwarf2_cu &cu) {
  type *target = die_type(die, cu);
  if (type *t = get_die_type(die, cu)) return t;
  type *reference = lookup_reference_type(target);
  const uint64_t size = byte_size(die, cu, cu.header.addr_size);
  if (size != reference->length) {
    complaint(symfile_complaints(), "invalid reference size %d", int(size));
    // The reference type is shared by every reference to the target: one of another size is a type of its own, and
    // the types already made of the shared one, arrays of it among them, keep their lengths.
    if (reference->main_type->flag_objfile_owned) {
      reference = copy_type(reference);
      reference->length = uint32_t(size);
    }
  }
  return set_die_type(die, reference, cu);
}

type *method_type_of(type *domain, type *function, objfile *owner) {
  type *method = alloc_type(owner);
  smash_to_method_type(method, domain, function->target(), function->fields(), function->main_type->flag_varargs);
  return method;
}

type *read_tag_ptr_to_member_type(die_info *die, dwarf2_cu &cu) {
  type *target = die_type(die, cu);
  type *domain = die_containing_type(die, cu);
  if (type *t = get_die_type(die, cu)) return t;
  type *result;
  if (check_typedef(target)->code() == TYPE_CODE_METHOD)
    result = lookup_methodptr_type(target);
  else if (check_typedef(target)->code() == TYPE_CODE_FUNC)
    result = lookup_methodptr_type(method_type_of(domain, check_typedef(target), cu.objfile));
  else
    result = lookup_memberptr_type(target, domain);
  return set_die_type(die, result, cu);
}

/// The qualified variant of a type; an array passes the qualifier to its innermost elements.
type *qualified(type *base, bool is_const, bool is_volatile) {
  if (base->code() == TYPE_CODE_ARRAY) {
    type *copy = copy_type(base);
    copy->main_type->target_type = qualified(base->target(), is_const, is_volatile);
    return copy;
  }
  const bool keep_const = (base->instance_flags & TYPE_INSTANCE_FLAG_CONST) != 0;
  const bool keep_volatile = (base->instance_flags & TYPE_INSTANCE_FLAG_VOLATILE) != 0;
  return make_cv_type(is_const || keep_const, is_volatile || keep_volatile, base, nullptr);
}

type *read_tag_qualified_type(die_info *die, dwarf2_cu &cu) {
  type *base = die_type(die, cu);
  if (type *t = get_die_type(die, cu)) return t;
  type *result;
  if (die->tag == DW_TAG_restrict_type)
    result = make_restrict_type(base);
  else
    result = qualified(base, die->tag == DW_TAG_const_type, die->tag == DW_TAG_volatile_type);
  return set_die_type(die, result, cu);
}

type *read_tag_string_type(die_info *die, dwarf2_cu &cu) {
  const attribute *attr = dwarf2_attr(die, DW_AT_string_length, cu);
  uint32_t length;
  if (attr && attr_form_is_constant(attr))
    length = uint32_t(attr->unsnd());
  else
    length = uint32_t(byte_size(die, cu, 1));
  type *index = objfile_types(cu).builtin_int;
  type *range = create_range_type(nullptr, index, 1, length);
  type *char_type = objfile_types(cu).builtin_char;
  if (const language_defn *language = language_def(cu.language))
    if (type *t = language_string_char_type(language, get_objfile_arch(*cu.objfile))) char_type = t;
  return set_die_type(die, create_string_type(nullptr, char_type, range), cu);
}

type *read_set_type(die_info *die, dwarf2_cu &cu) {
  type *domain = die_type(die, cu);
  if (type *t = get_die_type(die, cu)) return t;
  type *set = create_set_type(nullptr, domain);
  if (const attribute *attr = dwarf2_attr(die, DW_AT_byte_size, cu)) set->length = uint32_t(attr->unsnd());
  return set_die_type(die, set, cu);
}

/// Whether TARGET leads back to the typedef T through types that name the type they are made of (pointers,
/// references, arrays, functions and typedefs), which no source language can write: only a structure, a union or a
/// class can hold a way back to itself.
bool leads_back_to(type *target, const type *t) {
  constexpr int longest_chain = 1000;
  for (int depth = 0; target != nullptr && depth < longest_chain; ++depth) {
    if (target->main_type == t->main_type) return true;
    switch (target->code()) {
    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHOD:
    case TYPE_CODE_MEMBERPTR:
    case TYPE_CODE_METHODPTR:
    case TYPE_CODE_TYPEDEF: target = target->target(); break;
    default: return false;
    }
  }
  return false;
}

type *read_typedef(die_info *die, dwarf2_cu &cu) {
  const char *name = dwarf2_full_name(nullptr, die, cu);
  type *t = init_type(TYPE_CODE_TYPEDEF, 0, TYPE_FLAG_TARGET_STUB, nullptr, cu.objfile);
  if (name) t->main_type->name = name;
  set_die_type(die, t, cu);
  type *target = die_type(die, cu);
  if (leads_back_to(target, t)) {
    complaint(symfile_complaints(), "Self-referential DW_TAG_typedef - DIE at 0x%x [in module %s]",
              unsigned(die->offset), objfile_name_of(cu));
    target = nullptr;
  }
  t->main_type->target_type = target;
  return t;
}

type *read_module_type(die_info *die, dwarf2_cu &cu) {
  const char *name = dwarf2_name(die, cu);
  if (name == nullptr) complaint(symfile_complaints(), "DW_TAG_module has no name, offset 0x%x", unsigned(die->offset));
  type *t = init_type(TYPE_CODE_MODULE, 0, 0, name, cu.objfile);
  t->main_type->tag_name = t->main_type->name;
  return set_die_type(die, t, cu);
}

type *read_namespace_type(die_info *die, dwarf2_cu &cu) {
  if (die->own_attr(DW_AT_extension)) {
    dwarf2_cu *ext_cu = &cu;
    if (die_info *extended = dwarf2_extension(die, ext_cu); extended && extended != die) {
      type *t = read_type_die(extended, *ext_cu);
      if (type *again = get_die_type(die, cu)) return again;
      return set_die_type(die, t, cu);
    }
  }
  bool is_anonymous = false;
  const char *name = namespace_name(die, is_anonymous, cu);
  const char *prefix = determine_prefix(die, cu);
  const char *full = *prefix ? typename_concat(cu.objfile->objfile_obstack, prefix, name, false, cu) : name;
  if (type *again = get_die_type(die, cu)) return again;
  type *t = init_type(TYPE_CODE_NAMESPACE, 0, 0, nullptr, cu.objfile);
  t->main_type->name = type_owned_text(t, full);
  t->main_type->tag_name = t->main_type->name;
  return set_die_type(die, t, cu);
}

/// The range from `low` to `high` over `base`, shared by the unit's arrays in C and C++: their readers and printers
/// never change a range in place, so arrays of one length in one unit may have one range as they have one element
/// type. Ranges of different units stay apart.
type *unit_index_range(dwarf2_cu &cu, type *base, int64_t low, int64_t high, bool high_undefined) {
  const bool shared = cu.language == language_c || cu.language == language_cplus;
  const dwarf2_cu::index_range key{base, low, high, high_undefined};
  if (shared)
    if (const auto found = cu.index_ranges.find(key); found != cu.index_ranges.end()) return found->second;
  type *range = create_range_type(nullptr, base, low, high);
  if (high_undefined) range->main_type->bounds()->high_undefined = true;
  if (shared) cu.index_ranges.emplace(key, range);
  return range;
}

type *read_array_type(die_info *die, dwarf2_cu &cu) {
  type *element = die_type(die, cu);
  if (type *t = get_die_type(die, cu)) return t;
  if (die->child == nullptr) {
    type *range = unit_index_range(cu, objfile_types(cu).builtin_int, 0, -1, false);
    return set_die_type(die, create_array_type(nullptr, element, range), cu);
  }
  // Most arrays have a dimension or two, whose ranges are kept without the heap.
  std::array<type *, 8> few;
  std::vector<type *> many;
  size_t count = 0;
  for (die_info *child = die->child; child && child->tag; child = child->sibling)
    if (child->tag == DW_TAG_subrange_type)
      if (type *range = read_type_die(child, cu)) {
        if (count == few.size()) many.assign(few.begin(), few.end());
        if (count < few.size())
          few[count] = range;
        else
          many.push_back(range);
        ++count;
      }
  const std::span<type *const> ranges = count <= few.size() ? std::span<type *const>(few.data(), count) : many;
  if (type *t = get_die_type(die, cu)) return t;

  bool column_major;
  if (const attribute *order = dwarf2_attr(die, DW_AT_ordering, cu))
    column_major = order->unsnd() == DW_ORD_col_major;
  else if (cu.language == language_fortran && cu.producer && std::strstr(cu.producer, "Ostrel F77"))
    column_major = false;
  else if (const language_defn *language = language_def(cu.language))
    column_major = language->la_array_ordering == array_column_major;
  else
    column_major = false;

  type *result = element;
  if (column_major)
    for (type *range : ranges) result = create_array_type(nullptr, result, range);
  else
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
      result = create_array_type(nullptr, result, *range);
  if (ranges.empty())
    result = create_array_type(nullptr, element, unit_index_range(cu, objfile_types(cu).builtin_int, 0, -1, false));

  if (dwarf2_flag_true_p(die, DW_AT_GNU_vector, cu)) make_vector_type(result);
  if (const attribute *size = dwarf2_attr(die, DW_AT_byte_size, cu)) {
    if (size->unsnd() >= result->length)
      result->length = uint32_t(size->unsnd());
    else
      complaint(symfile_complaints(), "DW_AT_byte_size for array type smaller than the total size of elements");
  }
  if (const char *name = dwarf2_name(die, cu)) result->main_type->name = name;
  set_die_type(die, result, cu);
  set_descriptive_type(result, die, cu);
  return result;
}

struct low_bound_default {
  int64_t value;
  bool omissible;
};
low_bound_default default_low_bound(dwarf2_cu &cu) {
  const bool v4 = cu.header.version >= 4;
  switch (cu.language) {
  case language_c:
  case language_cplus: return {0, true};
  case language_fortran: return {1, true};
  case language_d:
  case language_java:
  case language_objc: return {0, v4};
  case language_ada:
  case language_m2:
  case language_pascal: return {1, v4};
  default: return {0, false};
  }
}

type *read_subrange_type(die_info *die, dwarf2_cu &cu) {
  type *original_base = die_type(die, cu);
  if (type *t = get_die_type(die, cu)) return t;
  type *base = check_typedef(original_base);

  const low_bound_default defaults = default_low_bound(cu);
  int64_t low = defaults.value;
  if (const attribute *attr = dwarf2_attr(die, DW_AT_lower_bound, cu))
    low = dwarf2_get_attr_constant_value(attr, low);
  else if (!defaults.omissible)
    complaint(symfile_complaints(), "Missing DW_AT_lower_bound - DIE at 0x%x [in module %s]", unsigned(die->offset),
              objfile_name_of(cu));

  int64_t high;
  const attribute *last = dwarf2_attr(die, DW_AT_upper_bound, cu);
  if (last) {
    if (attr_form_is_block(last) || attr_form_is_ref(last))
      high = low - 1;
    else
      high = dwarf2_get_attr_constant_value(last, 1);
  } else if ((last = dwarf2_attr(die, DW_AT_count, cu)) != nullptr) {
    const int64_t count = int64_t(uint32_t(dwarf2_get_attr_constant_value(last, 1)));
    high = low + count - 1;
  } else {
    high = low - 1;
  }

  // A range without a base type counts in the integer type of an address's size.
  type *tested = base;
  if (base->code() == TYPE_CODE_VOID) {
    const objfile_type &types = objfile_types(cu);
    for (type *candidate : {types.builtin_int, types.builtin_long, types.builtin_long_long})
      if (candidate->length >= cu.header.addr_size) {
        tested = candidate;
        break;
      }
  }
  if (!tested->is_unsigned() && tested->length > 0 && tested->length < 8) {
    const unsigned bits = 8 * tested->length - 1;
    const uint64_t sign = uint64_t(1) << bits;
    auto extend = [&](int64_t v) {
      if ((uint64_t(v) & ~(sign - 1)) != 0 && (uint64_t(v) & sign) != 0) return int64_t(uint64_t(v) | ~(sign - 1));
      return v;
    };
    low = extend(low);
    high = extend(high);
  }

  const bool high_undefined = (last && attr_form_is_block(last)) || (!last && cu.language != language_ada);
  const char *name = dwarf2_name(die, cu);
  const attribute *size = dwarf2_attr(die, DW_AT_byte_size, cu);
  if (name == nullptr && size == nullptr && dwarf2_attr(die, DW_AT_OMBRIN_descriptive_type, cu) == nullptr)
    return set_die_type(die, unit_index_range(cu, original_base, low, high, high_undefined), cu);
  type *range = create_range_type(nullptr, original_base, low, high);
  if (high_undefined) range->main_type->bounds()->high_undefined = true;
  if (name != nullptr) range->main_type->name = name;
  if (size != nullptr) range->length = uint32_t(size->unsnd());
  set_die_type(die, range, cu);
  set_descriptive_type(range, die, cu);
  return range;
}

type *read_subroutine_type(die_info *die, dwarf2_cu &cu) {
  type *return_type = die_type(die, cu);
  if (type *t = get_die_type(die, cu)) return t;
  // A type of its own, so that its parameters and flags are the entry's alone; a function type's length is 1, as
  // `lookup_function_type` makes it.
  type *function = alloc_type(cu.objfile);
  main_type &m = *function->main_type;
  m.code = TYPE_CODE_FUNC;
  m.target_type = return_type;
  function->length = 1;
  if (dwarf2_flag_true_p(die, DW_AT_prototyped, cu) ||
      (cu.language != language_c && cu.language != language_objc && cu.language != language_opencl) ||
      (cu.producer && producer_is_realview(cu.producer)))
    m.flag_prototyped = true;
  func_type *func = type_storage(function).make<func_type>();
  if (const attribute *cc = dwarf2_attr(die, DW_AT_calling_convention, cu))
    func->calling_convention = unsigned(cc->unsnd());
  else if (producer_is_xlc_opencl(cu))
    func->calling_convention = 255;
  else
    func->calling_convention = DW_CC_normal;
  m.type_specific_field = TYPE_SPECIFIC_FUNC;
  m.type_specific.func_stuff = func;
  set_die_type(die, function, cu);

  if (die->child) {
    size_t count = 0;
    for (die_info *child = die->child; child && child->tag; child = child->sibling) {
      if (child->tag == DW_TAG_formal_parameter)
        ++count;
      else if (child->tag == DW_TAG_unspecified_parameters)
        m.flag_varargs = true;
    }
    allocate_fields(m, count);
    for (field &f : m.fields) f.type = objfile_types(cu).builtin_void;
    const attribute *object_pointer = die->own_attr(DW_AT_object_pointer);
    size_t i = 0;
    for (die_info *child = die->child; child && child->tag; child = child->sibling) {
      if (child->tag != DW_TAG_formal_parameter) continue;
      field &f = m.fields[i];
      if (const attribute *artificial = dwarf2_attr(child, DW_AT_artificial, cu))
        f.artificial = (artificial->unsnd() & 1) != 0;
      else if (cu.language == language_java) {
        const char *name = dwarf2_name(child, cu);
        f.artificial = name && std::strcmp(name, "this") == 0;
      }
      type *t = die_type(child, cu);
      if (cu.language == language_cplus && f.artificial && !(t->instance_flags & TYPE_INSTANCE_FLAG_CONST)) {
        bool is_this;
        if (object_pointer)
          is_this = dwarf2_get_ref_die_offset(object_pointer) == child->offset;
        else {
          const char *name = dwarf2_name(child, cu);
          is_this = name ? std::strcmp(name, "this") == 0 : i == 0;
        }
        if (is_this) t = make_cv_type(true, (t->instance_flags & TYPE_INSTANCE_FLAG_VOLATILE) != 0, t, nullptr);
      }
      f.type = t;
      ++i;
    }
  }
  return function;
}

type *read_base_type(die_info *die, dwarf2_cu &cu) {
  const attribute *encoding_attr = dwarf2_attr(die, DW_AT_encoding, cu);
  const unsigned encoding = encoding_attr ? unsigned(encoding_attr->unsnd()) : 0;
  const unsigned size = unsigned(byte_size(die, cu, 0));
  const char *name = dwarf2_name(die, cu);
  if (name == nullptr) complaint(symfile_complaints(), "DW_AT_name missing from DW_TAG_base_type");
  const bool char_language = cu.language == language_ada || cu.language == language_m2 ||
                             cu.language == language_pascal || cu.language == language_fortran;

  type_code code = TYPE_CODE_INT;
  int flags = 0;
  type *target = nullptr;
  switch (encoding) {
  case DW_ATE_address:
    code = TYPE_CODE_PTR;
    flags = TYPE_FLAG_UNSIGNED;
    target = init_type(TYPE_CODE_VOID, 1, 0, nullptr, cu.objfile);
    break;
  case DW_ATE_boolean:
    code = TYPE_CODE_BOOL;
    flags = TYPE_FLAG_UNSIGNED;
    break;
  case DW_ATE_complex_float:
    code = TYPE_CODE_COMPLEX;
    target = init_type(TYPE_CODE_FLT, size / 2, 0, nullptr, cu.objfile);
    break;
  case DW_ATE_decimal_float: code = TYPE_CODE_DECFLOAT; break;
  case DW_ATE_float: code = TYPE_CODE_FLT; break;
  case DW_ATE_signed:
  case DW_ATE_UTF: break;
  case DW_ATE_unsigned:
    flags = TYPE_FLAG_UNSIGNED;
    if (cu.language == language_fortran && name && std::strncmp(name, "character(", 10) == 0) code = TYPE_CODE_CHAR;
    break;
  case DW_ATE_signed_char:
    if (char_language) code = TYPE_CODE_CHAR;
    break;
  case DW_ATE_unsigned_char:
    if (char_language) code = TYPE_CODE_CHAR;
    flags = TYPE_FLAG_UNSIGNED;
    break;
  default: {
    const auto ate = get_DW_ATE_name(encoding);
    complaint(symfile_complaints(), "unsupported DW_AT_encoding: '%s'", ate ? *ate : "DW_ATE_<unknown>");
    break;
  }
  }
  type *t = init_type(code, size, flags, name, cu.objfile);
  t->main_type->target_type = target;
  if (name && std::strcmp(name, "char") == 0) t->main_type->flag_nosign = true;
  return set_die_type(die, t, cu);
}

type *read_unspecified_type(die_info *die, dwarf2_cu &cu) {
  return set_die_type(die, init_type(TYPE_CODE_VOID, 0, 0, dwarf2_name(die, cu), cu.objfile), cu);
}

type *read_type_die_1(die_info *die, dwarf2_cu &cu) {
  switch (die->tag) {
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type: return read_structure_type(die, cu);
  case DW_TAG_enumeration_type: return read_enumeration_type(die, cu);
  case DW_TAG_subprogram:
  case DW_TAG_subroutine_type:
  case DW_TAG_inlined_subroutine: return read_subroutine_type(die, cu);
  case DW_TAG_array_type: return read_array_type(die, cu);
  case DW_TAG_set_type: return read_set_type(die, cu);
  case DW_TAG_pointer_type: return read_tag_pointer_type(die, cu);
  case DW_TAG_ptr_to_member_type: return read_tag_ptr_to_member_type(die, cu);
  case DW_TAG_reference_type: return read_tag_reference_type(die, cu);
  case DW_TAG_const_type:
  case DW_TAG_volatile_type:
  case DW_TAG_restrict_type: return read_tag_qualified_type(die, cu);
  case DW_TAG_string_type: return read_tag_string_type(die, cu);
  case DW_TAG_typedef: return read_typedef(die, cu);
  case DW_TAG_subrange_type: return read_subrange_type(die, cu);
  case DW_TAG_base_type: return read_base_type(die, cu);
  case DW_TAG_unspecified_type: return read_unspecified_type(die, cu);
  case DW_TAG_namespace: return read_namespace_type(die, cu);
  case DW_TAG_module: return read_module_type(die, cu);
  default:
    complaint(symfile_complaints(), "unexpected tag in read_type_die: '%s'", tag_name_or_unknown(die->tag));
    return nullptr;
  }
}

} // namespace

type *set_die_type(die_info *die, type *t, dwarf2_cu &cu) {
  // A unit read for the first time keeps its types in its entries, which the table takes in their order when the
  // unit is done with (`dwarf2_cu::~dwarf2_cu`).
  if (!cu.types_read_before && cu.die_hash.find(die->offset) == die) {
    if (die->type != nullptr)
      complaint(symfile_complaints(), "A problem internal to VESK: DIE 0x%x has type already set",
                unsigned(die->offset));
    die->type = t;
    return t;
  }
  auto [slot, inserted] = cu.per_cu->die_types.try_emplace(die->offset, t);
  if (!inserted) {
    complaint(symfile_complaints(), "A problem internal to VESK: DIE 0x%x has type already set", unsigned(die->offset));
    slot = t;
  }
  die->type = t;
  return t;
}

type *get_die_type_at_offset(sect_offset offset, dwarf2_per_cu_data &per_cu) {
  if (type *t = recorded_type(per_cu, offset)) return t;
  // A type unit refers only into itself; an offset outside a compilation unit is in another unit of its file.
  if (per_cu.is_debug_types || per_cu.per_objfile == nullptr ||
      (offset >= per_cu.offset && offset - per_cu.offset < per_cu.length))
    return nullptr;
  const std::vector<dwarf2_per_cu_data *> &units = per_cu.per_objfile->all_comp_units;
  const auto after = std::upper_bound(units.begin(), units.end(), std::pair(per_cu.is_dwz, offset),
                                      [](const std::pair<bool, sect_offset> &key, const dwarf2_per_cu_data *unit) {
                                        return key < std::pair(unit->is_dwz, unit->offset);
                                      });
  if (after == units.begin()) return nullptr;
  dwarf2_per_cu_data &holder = **std::prev(after);
  if (holder.is_dwz != per_cu.is_dwz || offset - holder.offset >= holder.length) return nullptr;
  return recorded_type(holder, offset);
}

type *get_die_type(die_info *die, dwarf2_cu &cu) {
  if (die->type != nullptr || !cu.types_read_before) return die->type;
  // The unit was read before, and its entries were read again since.
  die->type = get_die_type_at_offset(die->offset, *cu.per_cu);
  return die->type;
}

type *read_type_die(die_info *die, dwarf2_cu &cu) {
  if (type *t = get_die_type(die, cu)) return t;
  if (type *t = find_shared_type(die, cu)) return t;
  // Readers that record their type only at the end can meet their own entry again in damaged information.
  if (die->reading_type) {
    complaint(symfile_complaints(), "DIE 0x%x refers to its own type [in module %s]", unsigned(die->offset),
              objfile_name_of(cu));
    return build_error_marker_type(cu, die);
  }
  // Each type reads the types it is made of first: a chain of them deeper than the stack holds is no compiler's.
  if (!stack_room_left(dwarf_nesting_room)) {
    complaint(symfile_complaints(), "DWARF type nesting too deep at DIE 0x%x [in module %s]", unsigned(die->offset),
              objfile_name_of(cu));
    return build_error_marker_type(cu, die);
  }
  die->reading_type = true;
  struct pop {
    die_info *die;
    ~pop() { die->reading_type = false; }
  } pop{die};
  const type_reading reading(cu);
  return read_type_die_1(die, cu);
}

type *build_error_marker_type(dwarf2_cu &cu, die_info *die) {
  const std::string name = format("<unknown type in %s, CU 0x%x, DIE 0x%x>", objfile_name_of(cu),
                                  unsigned(cu.header.offset), unsigned(die->offset));
  type *t = init_type(TYPE_CODE_ERROR, 0, 0, nullptr, cu.objfile);
  t->main_type->name = cu.objfile->objfile_obstack.copy(name);
  note_error_marker(cu);
  return t;
}

type *get_signatured_type(die_info *die, uint64_t signature, dwarf2_cu &cu) {
  signatured_type *sig_type = lookup_signatured_type(cu, signature);
  if (sig_type == nullptr) {
    complaint(symfile_complaints(),
              "Dwarf Error: Cannot find signatured DIE %s referenced from DIE at 0x%x [in module %s]",
              format("%016llx", (unsigned long long)signature), unsigned(die->offset), objfile_name_of(cu));
    return build_error_marker_type(cu, die);
  }
  if (sig_type->type) return sig_type->type;
  dwarf2_cu *type_cu = &cu;
  die_info *type_die = follow_die_sig_1(die, *sig_type, type_cu);
  type *t = type_die ? read_type_die(type_die, *type_cu) : nullptr;
  if (t == nullptr) {
    complaint(symfile_complaints(),
              "Dwarf Error: Cannot build signatured type %s referenced from DIE at 0x%x [in module %s]",
              format("%016llx", (unsigned long long)signature), unsigned(die->offset), objfile_name_of(cu));
    t = build_error_marker_type(cu, die);
  }
  sig_type->type = t;
  return t;
}

type *lookup_die_type(die_info *die, const attribute *attr, dwarf2_cu &cu) {
  vesk_assert(attr->name == DW_AT_type || attr->name == DW_AT_OMBRIN_descriptive_type ||
              attr->name == DW_AT_containing_type);
  if (attr->form == DW_FORM_ref_sig8) return get_signatured_type(die, attr->signature(), cu);
  type *t = nullptr;
  if (attr->form == DW_FORM_GNU_ref_alt) {
    if (dwarf2_per_cu_data *target =
            dwarf2_find_containing_comp_unit(dwarf2_get_ref_die_offset(attr), true, *cu.per_cu->per_objfile))
      t = get_die_type_at_offset(dwarf2_get_ref_die_offset(attr), *target);
  } else if (attr_form_is_ref(attr)) {
    // Most references stay in the unit, whose own entries know their types.
    const sect_offset offset = dwarf2_get_ref_die_offset(attr);
    die_info *target = cu.header.contains(offset) ? cu.die_hash.find(offset) : nullptr;
    if (target != nullptr) {
      // The entry is at hand: following the reference again would only find it a second time.
      if (type *known = get_die_type(target, cu)) return known;
      if (type *read = read_type_die(target, cu)) return read;
      return build_error_marker_type(cu, die);
    }
    t = get_die_type_at_offset(offset, *cu.per_cu);
  } else {
    const auto name = get_DW_AT_name(attr->name);
    complaint(symfile_complaints(), "Dwarf Error: Bad type attribute %s in DIE at 0x%x [in module %s]",
              name ? *name : "DW_AT_<unknown>", unsigned(die->offset), objfile_name_of(cu));
    return build_error_marker_type(cu, die);
  }
  if (t) return t;
  dwarf2_cu *type_cu = &cu;
  die_info *type_die = follow_die_ref(die, attr, type_cu);
  if (type_die) t = read_type_die(type_die, *type_cu);
  return t ? t : build_error_marker_type(cu, die);
}

type *die_type(die_info *die, dwarf2_cu &cu) {
  const attribute *attr = dwarf2_attr(die, DW_AT_type, cu);
  if (attr == nullptr) return objfile_types(cu).builtin_void;
  return lookup_die_type(die, attr, cu);
}

type *die_containing_type(die_info *die, dwarf2_cu &cu) {
  const attribute *attr = dwarf2_attr(die, DW_AT_containing_type, cu);
  if (attr == nullptr)
    error("Dwarf Error: Problem turning containing type into vesk type [in module %s]", objfile_name_of(cu));
  return lookup_die_type(die, attr, cu);
}

type *get_DW_AT_signature_type(die_info *die, const attribute *attr, dwarf2_cu &cu) {
  if (attr_form_is_ref(attr)) {
    dwarf2_cu *type_cu = &cu;
    die_info *type_die = follow_die_ref(die, attr, type_cu);
    type *t = type_die ? read_type_die(type_die, *type_cu) : nullptr;
    return t ? t : build_error_marker_type(cu, die);
  }
  if (attr->form == DW_FORM_ref_sig8) return get_signatured_type(die, attr->signature(), cu);
  const auto form = get_DW_FORM_name(attr->form);
  complaint(symfile_complaints(), "Dwarf Error: DW_AT_signature has bad form %s in DIE at 0x%x [in module %s]",
            form ? *form : "DW_FORM_<unknown>", unsigned(die->offset), objfile_name_of(cu));
  return build_error_marker_type(cu, die);
}

void set_descriptive_type(type *t, die_info *die, dwarf2_cu &cu) {
  const attribute *attr = dwarf2_attr(die, DW_AT_OMBRIN_descriptive_type, cu);
  if (attr == nullptr) return;
  allocate_ombrin_aux_type(t);
  t->main_type->type_specific.ombrin_descriptive_type = lookup_die_type(die, attr, cu);
}

} // namespace vesk
