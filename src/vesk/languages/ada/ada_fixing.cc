// Fixing Ada types to objects: a record template, a variant part, an array whose bounds depend on discriminants, or
// a tagged record whose real type only its tag knows, replaced by an ordinary type laid out as that very object.
#include "vesk/languages/ada/ada_contents.h"
#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/support/errors.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace vesk {

value_ref_ptr value_of_contents(type *t, std::span<const uint8_t> contents, CORE_ADDR address) {
  const size_t length = check_typedef(t)->length;
  if (contents.data() == nullptr || contents.size() >= length)
    return value_from_contents_and_address(t, contents.data(), address);
  // Only the bytes the contents lack are made here; a type the debugging information gives an absurd length makes
  // none of them.
  if (length > size_t(varsize_limit())) error("object size is larger than varsize-limit");
  value_ref_ptr v = allocate_value(t);
  std::memcpy(value_contents_raw(*v).data(), contents.data(), contents.size());
  mark_value_bytes_unavailable(*v, int(contents.size()), int(length - contents.size()));
  v->lval = lval_memory;
  v->address = address;
  return v;
}

namespace {

int nfields(const type *t) { return int(t->fields().size()); }

[[noreturn]] void object_too_large() { error("object size is larger than varsize-limit"); }

void check_size(const type *t) {
  if (t->length > unsigned(varsize_limit())) object_too_large();
}

int64_t align_value(int64_t offset, int64_t alignment) { return (offset + alignment - 1) / alignment * alignment; }

/// The alignment in bits that a template field's name asks for: "x___XVA8" is aligned on 8 bytes.
int field_alignment(type *t, int f) {
  const std::string_view name = t->fields()[size_t(f)].name;
  if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.back()))) return 1;
  const size_t align_offset = name.size() >= 2 && std::isdigit(static_cast<unsigned char>(name[name.size() - 2]))
                                  ? name.size() - 2
                                  : name.size() - 1;
  if (align_offset < 7 || name.substr(align_offset - 6, 5) != "___XV") return 8;
  return 8 * std::stoi(std::string(name.substr(align_offset)));
}

type *typedef_target(type *t) {
  while (t != nullptr && t->code() == TYPE_CODE_TYPEDEF) t = t->target();
  return t;
}

/// The record a variant that selects nothing leaves.
type *empty_record(type *templ) {
  type *t = alloc_type_copy(templ);
  main_type &m = *t->main_type;
  m.code = TYPE_CODE_STRUCT;
  m.fields = {};
  m.type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
  m.type_specific.cplus_stuff = &cplus_struct_default;
  m.name = "<empty>";
  m.tag_name = {};
  t->length = 0;
  return t;
}

/// A new struct like `t`, with the default C++ data, named after `t`, and marked as a fixed instance.
type *new_fixed_struct(type *t) {
  type *r = alloc_type_copy(t);
  main_type &m = *r->main_type;
  m.code = TYPE_CODE_STRUCT;
  m.type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
  m.type_specific.cplus_stuff = &cplus_struct_default;
  m.name = type_owned_text(r, ada_type_name(t));
  m.tag_name = {};
  m.flag_fixed_instance = true;
  return r;
}

/// Whether the variant part's discriminant is a component of the record that would hold it.
bool is_unchecked_variant(type *var_type, type *outer_type) {
  const std::string discriminant = ada_variant_discrim_name(var_type);
  return ada_lookup_struct_elt_type(outer_type, discriminant.c_str(), false, true, nullptr) == nullptr;
}

type *template_to_fixed_record_type(type *t, std::span<const uint8_t> contents, CORE_ADDR address, value *dval) {
  return ada_template_to_fixed_record_type_1(t, contents, address, dval, true);
}

type *to_record_with_fixed_variant_part(type *t, std::span<const uint8_t> contents, CORE_ADDR address, value *dval0) {
  const int variant_field = variant_field_index(t);
  if (variant_field < 0) return t;
  value_mark mark;
  value_ref_ptr made;
  value *dval = dval0;
  if (dval == nullptr) {
    made = value_of_contents(t, contents, address);
    dval = made.get();
  }
  type *r = new_fixed_struct(t);
  set_fields(*r->main_type, t->fields());
  r->length = t->length;
  const field &variant = t->fields()[size_t(variant_field)];
  const int offset = variant.loc.bitpos / 8;
  type *branch =
      to_fixed_variant_branch_type(variant.type, contents_at(contents, offset), address_at(address, offset), dval);
  if (branch == nullptr) {
    remove_field(*r->main_type, size_t(variant_field));
  } else {
    field &f = r->main_type->fields[size_t(variant_field)];
    f.type = branch;
    f.name = "S";
    f.bitsize = 0;
    r->length += branch->length;
  }
  r->length -= variant.type->length;
  // Components placed after the variant part keep their places: the record still reaches their ends when the
  // chosen variant is shorter than the variant part.
  uint64_t end_bits = 0;
  for (const field &f : r->fields()) {
    const uint64_t bits = f.bitsize > 0 ? f.bitsize : 8 * uint64_t(check_typedef(f.type)->length);
    end_bits = std::max(end_bits, uint64_t(std::max(f.loc.bitpos, 0)) + bits);
  }
  if (const uint64_t end = (end_bits + 7) / 8; end > r->length) {
    if (end > uint64_t(varsize_limit())) error("record type with dynamic size is larger than varsize-limit");
    r->length = uint32_t(end);
  }
  return r;
}

} // namespace

bool ada_is_others_clause(type *var_type, int field_num) {
  return var_type->fields()[size_t(field_num)].name.starts_with('O');
}

bool ada_in_variant(int64_t value, type *var_type, int field_num) {
  const std::string_view name = var_type->fields()[size_t(field_num)].name;
  size_t p = 0;
  for (;;) {
    if (p >= name.size()) return false;
    switch (name[p]) {
    case 'S': {
      const std::optional<scanned_number> w = ada_scan_number(name, p + 1);
      if (!w) return false;
      if (value == w->value) return true;
      p = w->next;
      break;
    }
    case 'R': {
      const std::optional<scanned_number> low = ada_scan_number(name, p + 1);
      if (!low || low->next >= name.size() || name[low->next] != 'T') return false;
      const std::optional<scanned_number> high = ada_scan_number(name, low->next + 1);
      if (!high) return false;
      if (value >= low->value && value <= high->value) return true;
      p = high->next;
      break;
    }
    case 'O': return true;
    default: return false;
    }
  }
}

int ada_which_variant_applies(type *var_type, type *outer_type, std::span<const uint8_t> outer_contents) {
  // Without the outer object's bytes there is no discriminant to read.
  if (outer_contents.data() == nullptr) return -1;
  const std::string discriminant_name = ada_variant_discrim_name(var_type);
  value_ref_ptr outer = value_of_contents(outer_type, outer_contents, 0);
  value_ref_ptr discriminant = ada_value_struct_elt(*outer, discriminant_name.c_str(), true);
  if (!discriminant) return -1;
  const int64_t discriminant_value = value_as_long(*discriminant);
  int others_clause = -1;
  for (int i = 0; i < nfields(var_type); ++i) {
    if (ada_is_others_clause(var_type, i))
      others_clause = i;
    else if (ada_in_variant(discriminant_value, var_type, i))
      return i;
  }
  return others_clause;
}

type *ada_variant_discrim_type(type *var_type, type *outer_type) {
  return ada_lookup_struct_elt_type(outer_type, ada_variant_discrim_name(var_type).c_str(), true, true, nullptr);
}

type *to_fixed_variant_branch_type(type *var_type0, std::span<const uint8_t> contents, CORE_ADDR address, value *dval) {
  type *var_type = var_type0->code() == TYPE_CODE_PTR ? var_type0->target() : var_type0;
  if (var_type == nullptr) return var_type0;
  if (type *templ = ada_find_parallel_type(var_type, "___XVU")) var_type = templ;
  if (dval == nullptr || is_unchecked_variant(var_type, dval->type)) return var_type0;
  const int which = ada_which_variant_applies(var_type, dval->type, value_contents_for_printing(*dval));
  if (which < 0) return empty_record(var_type);
  type *branch = var_type->fields()[size_t(which)].type;
  if (is_dynamic_field(var_type, which)) return to_fixed_record_type(branch->target(), contents, address, dval);
  if (variant_field_index(branch) >= 0) return to_fixed_record_type(branch, contents, address, dval);
  return branch;
}

type *ada_template_to_fixed_record_type_1(type *t, std::span<const uint8_t> contents, CORE_ADDR address, value *dval0,
                                          bool keep_dynamic_fields) {
  value_mark mark;
  int n = nfields(t);
  if (!keep_dynamic_fields) {
    n = 0;
    while (n < nfields(t) && !ada_is_variant_part(t, n) && !is_dynamic_field(t, n)) ++n;
  }
  type *r = new_fixed_struct(t);
  allocate_fields(*r->main_type, size_t(n));
  r->length = 0;
  // Offsets and lengths in bits, wide enough for any sum of field sizes the limits let through.
  int64_t offset = 0, bit_length = 0;
  int variant_field = -1;
  value_ref_ptr made;
  for (int f = 0; f < n; ++f) {
    const field &templ = t->fields()[size_t(f)];
    field &fixed = r->main_type->fields[size_t(f)];
    offset = align_value(offset, field_alignment(t, f)) + templ.loc.bitpos;
    if (offset > INT32_MAX) error("record type with dynamic size is larger than varsize-limit");
    fixed.loc.bitpos = int32_t(offset);
    fixed.bitsize = 0;
    int64_t field_bits;
    if (ada_is_variant_part(t, f)) {
      variant_field = f;
      field_bits = 0;
    } else if (is_dynamic_field(t, f)) {
      std::span<const uint8_t> field_contents = contents;
      CORE_ADDR field_address = address;
      type *field_type = templ.type->target();
      value *dval = dval0;
      if (dval == nullptr) {
        // The record so far says where the discriminants are; discriminants not yet set may make it absurd.
        check_size(r);
        made = value_of_contents(r, contents, address);
        dval = made.get();
      }
      if (ada_is_aligner_type(field_type)) {
        const int aligned = ada_check_typedef(field_type)->fields()[0].loc.bitpos / 8;
        field_contents = contents_at(field_contents, aligned);
        field_address = address_at(field_address, aligned);
        field_type = ada_aligned_type(field_type);
      }
      field_contents = contents_at(field_contents, offset / 8);
      field_address = address_at(field_address, offset / 8);
      // Never the tag's type here: a parent part would take the whole object's real type and fix forever.
      field_type = ada_to_fixed_type(ada_get_base_type(field_type), field_contents, field_address, dval, false);
      check_size(field_type);
      fixed.type = field_type;
      fixed.name = templ.name;
      field_bits = 8 * int64_t(field_type->length);
    } else {
      // A typedef is kept: it is what tells an access to an unconstrained array from the array's descriptor.
      fixed.type = templ.type;
      fixed.name = templ.name;
      if (templ.bitsize > 0) {
        fixed.bitsize = templ.bitsize;
        field_bits = templ.bitsize;
      } else {
        field_bits = 8 * int64_t(ada_check_typedef(typedef_target(templ.type))->length);
      }
    }
    bit_length = std::max(bit_length, offset + field_bits);
    offset += field_bits;
    if (bit_length > 8 * int64_t(UINT32_MAX)) error("record type with dynamic size is larger than varsize-limit");
    r->length = uint32_t(align_value(bit_length, 8) / 8);
  }
  // The variant part comes last even when a representation clause placed it before other fields.
  if (variant_field >= 0) {
    const int variant_offset = r->fields()[size_t(variant_field)].loc.bitpos;
    value *dval = dval0;
    if (dval == nullptr) {
      check_size(r);
      made = value_of_contents(r, contents, address);
      dval = made.get();
    }
    type *branch =
        to_fixed_variant_branch_type(t->fields()[size_t(variant_field)].type, contents_at(contents, variant_offset / 8),
                                     address_at(address, variant_offset / 8), dval);
    if (branch == nullptr) {
      remove_field(*r->main_type, size_t(variant_field));
    } else {
      field &fixed = r->main_type->fields[size_t(variant_field)];
      fixed.type = branch;
      fixed.name = "S";
      bit_length = std::max(bit_length, int64_t(variant_offset) + 8 * int64_t(branch->length));
      if (bit_length > 8 * int64_t(UINT32_MAX)) error("record type with dynamic size is larger than varsize-limit");
      r->length = uint32_t(align_value(bit_length, 8) / 8);
    }
  }
  if (t->length == 0) {
    if (!r->name().empty())
      warning("Invalid type size for `%s' detected: %d.", r->name(), 0);
    else
      warning("Invalid type size for <unnamed> detected: %d.", 0);
  } else {
    const int64_t rounded = align_value(r->length, t->length);
    r->length = rounded > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(rounded);
  }
  if (r->length > unsigned(varsize_limit())) error("record type with dynamic size is larger than varsize-limit");
  return r;
}

namespace {

/// The records being fixed, each holding the one after it through a component or a variant.
record_path &records_being_fixed() {
  static record_path open;
  return open;
}

} // namespace

type *to_fixed_record_type(type *t0, std::span<const uint8_t> contents, CORE_ADDR address, value *dval) {
  if (t0->main_type->flag_fixed_instance) return t0;
  // A record that holds itself has no fixed layout; it stays as it is declared, and printing it shows the cycle.
  const record_step step(records_being_fixed(), t0);
  if (step.again()) return t0;
  if (type *templ = dynamic_template_type(t0)) return template_to_fixed_record_type(templ, contents, address, dval);
  if (variant_field_index(t0) < 0) {
    t0->main_type->flag_fixed_instance = true;
    return t0;
  }
  if (contents.data() == nullptr && address == 0 && dval == nullptr) return t0;
  return to_record_with_fixed_variant_part(t0, contents, address, dval);
}

type *to_fixed_array_type(type *t0, value *dval) {
  t0 = ada_check_typedef(t0);
  if (t0->main_type->flag_fixed_instance) return t0;
  const bool packed = ada_is_constrained_packed_array_type(t0);
  if (packed) {
    type *decoded = decode_constrained_packed_array_type(t0);
    if (decoded == nullptr) return t0;
    t0 = decoded;
  }
  type *index_desc = ada_find_parallel_type(t0, "___XA");
  ada_fixup_array_indexes_type(index_desc);
  type *result;
  if (index_desc == nullptr) {
    type *elt_type0 = ada_check_typedef(t0->target());
    type *elt_type = elt_type0 != nullptr ? ada_to_fixed_type(elt_type0, {}, 0, dval, true) : nullptr;
    if (elt_type0 == elt_type && !packed)
      result = t0;
    else
      result = create_array_type(alloc_type_copy(t0), elt_type, t0->fields()[0].type);
  } else {
    type *elt_type0 = t0;
    for (size_t i = index_desc->fields().size(); i > 0 && elt_type0 != nullptr; --i) elt_type0 = elt_type0->target();
    if (elt_type0 == nullptr) return t0;
    result = ada_to_fixed_type(ada_check_typedef(elt_type0), {}, 0, dval, true);
    elt_type0 = t0;
    for (size_t i = index_desc->fields().size(); i > 0 && elt_type0 != nullptr; --i) {
      type *range = to_fixed_range_type(index_desc->fields()[i - 1].type, dval);
      // Bounds from discriminants or program variables may claim any size; one that a type's length cannot hold
      // would wrap around to a small one.
      int64_t low, high;
      if (get_discrete_bounds(range, low, high) >= 0 && high >= low) {
        const uint64_t count = uint64_t(high) - uint64_t(low) + 1, length = check_typedef(result)->length;
        if (length != 0 && (count == 0 || count > UINT32_MAX / length))
          error("array type with dynamic size is larger than varsize-limit");
      }
      result = create_array_type(alloc_type_copy(elt_type0), result, range);
      elt_type0 = elt_type0->target();
    }
  }
  // The name stays, so that a value printed once can be asked its type again.
  result->main_type->name = t0->name();
  if (packed && result->target() != nullptr) {
    const uint32_t element_length = check_typedef(result->target())->length;
    const uint64_t count = element_length == 0 ? 0 : result->length / element_length;
    const uint32_t element_bits = t0->fields()[0].bitsize;
    result->main_type->fields[0].bitsize = element_bits;
    result->length = uint32_t((count * element_bits + 7) / 8);
  }
  result->main_type->flag_fixed_instance = true;
  return result;
}

namespace {

type *to_fixed_type_1(type *t, std::span<const uint8_t> contents, CORE_ADDR address, value *dval, bool check_tag) {
  t = ada_check_typedef(t);
  switch (t->code()) {
  default: return t;
  case TYPE_CODE_STRUCT: {
    type *static_type = to_static_fixed_type(t);
    type *fixed_record = to_fixed_record_type(t, contents, address, nullptr);
    if (check_tag && address != 0 && ada_is_tagged_type(static_type, false)) {
      // The fixed record says where the tag is: the parent part may have dynamic fields before it.
      value_ref_ptr tag = value_tag_from_contents_and_address(fixed_record, contents, address);
      type *real_type = tag ? type_from_tag(*tag) : nullptr;
      // A part whose place in the whole object the run time does not know cannot show the whole object: its
      // bytes are not the real type's.
      if (real_type != nullptr && !ada_tag_offset_to_top(*tag)) real_type = nullptr;
      if (real_type != nullptr) {
        value_ref_ptr object = value_of_contents(fixed_record, contents, address);
        value_ref_ptr base = ada_tag_value_at_base_address(*object);
        return to_fixed_record_type(real_type, {}, value_address(*base), nullptr);
      }
      return fixed_record;
    }
    // A program variable may give the record's real size.
    if (const std::string_view name = ada_type_name(fixed_record); !name.empty()) {
      const std::optional<int64_t> size = get_int_var_value(std::string(name) + "___XVZ");
      if (size && *size != int64_t(fixed_record->length)) {
        if (*size < 0 || *size > varsize_limit()) error("record type with dynamic size is larger than varsize-limit");
        fixed_record = copy_type(fixed_record);
        fixed_record->length = uint32_t(*size);
        fixed_record->main_type->flag_stub = false;
      }
    }
    return fixed_record;
  }
  case TYPE_CODE_ARRAY: return to_fixed_array_type(t, dval);
  case TYPE_CODE_UNION:
    if (dval == nullptr) return t;
    return to_fixed_variant_branch_type(t, contents, address, dval);
  }
}

} // namespace

type *ada_to_fixed_type(type *t, std::span<const uint8_t> contents, CORE_ADDR address, value *dval, bool check_tag) {
  if (t == nullptr) return nullptr;
  type *fixed = to_fixed_type_1(t, contents, address, dval, check_tag);
  // A typedef over what needed no fixing keeps its layer: it may be an access to an unconstrained array.
  if (t->code() == TYPE_CODE_TYPEDEF) {
    type *end = typedef_target(t);
    if (end != nullptr && fixed != nullptr && end->main_type == fixed->main_type) return t;
  }
  return fixed;
}

value_ref_ptr unwrap_value(value &v) {
  value_ref_ptr current(&v);
  // Each aligner level wraps one component; the levels are bounded against a type that wraps itself.
  for (int levels = 0; levels < 1000; ++levels) {
    type *t = ada_check_typedef(current->type);
    if (!ada_is_aligner_type(t)) {
      type *raw_real_type = ada_check_typedef(ada_get_base_type(t));
      if (t == raw_real_type && ada_find_parallel_type(t, "___XVE") == nullptr) return current;
      return coerce_unspec_val_to_type(*current,
                                       ada_to_fixed_type(raw_real_type, {}, value_address(*current), nullptr, true));
    }
    value_ref_ptr inner = ada_value_struct_elt(*current, "F", false);
    type *inner_type = ada_check_typedef(inner->type);
    if (ada_type_name(inner_type).empty()) inner_type->main_type->name = type_owned_text(inner_type, ada_type_name(t));
    current = inner;
  }
  error("object size is larger than varsize-limit");
}

value_ref_ptr ada_to_fixed_value(value &v) {
  value_ref_ptr unwrapped = unwrap_value(v);
  type *t0 = unwrapped->type;
  type *t = ada_to_fixed_type(t0, {}, value_address(*unwrapped), nullptr, true);
  if (t == t0) return unwrapped;
  // A layout that run-time data (discriminants, bounds, a size variable) made larger than the limit is refused
  // before any of it is read.
  if (t != nullptr && t->length > unsigned(varsize_limit()) && t->length > check_typedef(t0)->length)
    error("object size is larger than varsize-limit");
  return value_from_contents_and_address(t, nullptr, value_address(*unwrapped));
}

} // namespace vesk
