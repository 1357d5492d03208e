// Ada types as the compiler describes them: an ordinary debugging type plus conventions carried in names. Parallel
// types (the described type's name followed by a "___X" suffix) give templates of records whose layout depends on
// discriminants, index types of arrays, and the real type behind a wrapper; names of integer types carry fixed-point
// scaling and encoded range bounds; array descriptors (thick and thin pointers) carry the bounds of unconstrained
// arrays; packed arrays name their element size. This module decodes all of that, fixes types against an object's
// contents, address or enclosing record, reads run-time tags of tagged records, and unpacks bit fields.
//
// Contents are the host copy of an object's bytes, an empty span with no data when not known; bytes that a type
// needs beyond the end of the contents are never read, and a value made from them has those bytes unavailable. An
// address of 0 means not known; a discriminant record is the enclosing record value that holds the discriminants
// (null when none).
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct type;

// ---- Encodings and parallel types ----------------------------------------------------------------------------------

/// The type's name, else its tag name; empty for a null type or a type with neither.
std::string_view ada_type_name(const type *t);
/// Resolves typedefs, except that a typedef whose chain ends in a thick pointer is kept: it is how an access to an
/// unconstrained array differs from the array's own descriptor. Null for null.
type *ada_check_typedef(type *t);
/// The parallel type named the type's name followed by the suffix, or null.
type *ada_find_parallel_type(type *t, std::string_view suffix);
type *ada_find_parallel_type_with_name(type *t, std::string_view name);
/// The real type named by the record's "___XVS" parallel type, or the raw type itself.
type *ada_get_base_type(type *raw_type);
/// A record that only wraps its one component "F" to align it.
bool ada_is_aligner_type(type *t);
/// The type with aligner records stripped, then its real type.
type *ada_aligned_type(type *t);
/// The contents of the aligned data within the contents of an object of the type.
std::span<const uint8_t> ada_aligned_value_addr(type *t, std::span<const uint8_t> contents);
/// The byte offset of the aligned data within an object of the type.
int ada_aligned_value_offset(type *t);
type *static_unwrap_type(type *t);
/// The static view of a record: its template with every field's type resolved statically; other types unchanged.
type *to_static_fixed_type(type *t);
type *template_to_static_fixed_type(type *templ);
/// The record's "___XVE" template, the record itself when its name ends so, or null.
type *dynamic_template_type(type *t);
/// Whether the field name equals the target, or is the target followed by "___" (never a "___XVN" name).
bool field_name_match(std::string_view field_name, std::string_view target);
/// The index of the first field that matches; -1 when none and `maybe_missing`, else the error.
int ada_get_field_index(type *t, std::string_view field_name, bool maybe_missing);
/// The classifications of field `n` of a record type.
bool ada_is_wrapper_field(type *t, int n);
bool ada_is_parent_field(type *t, int n);
bool ada_is_variant_part(type *t, int n);

/// The records a walk over components is within, through wrapper fields and variant parts, outermost first. Only
/// damaged debugging information makes a record hold itself that way; a walk that came back into one would never end.
using record_path = std::vector<const struct main_type *>;

/// Enters a record, seen through its typedefs, on a walk's path, and leaves it however the walk ends.
class record_step {
public:
  record_step(record_path &path, type *t);
  ~record_step() {
    if (!again_) path_.pop_back();
  }
  record_step(const record_step &) = delete;
  record_step &operator=(const record_step &) = delete;
  /// Whether the walk was within the record already: whatever lies there further in, it has seen.
  bool again() const { return again_; }

private:
  record_path &path_;
  bool again_;
};
bool ada_is_ignored_field(type *t, int n);
/// A field marked "___XVL": its pointer type's target is the field's real type.
bool is_dynamic_field(type *t, int n);
/// The index of the first variant part of a record, or -1.
int variant_field_index(type *t);
/// The name of the discriminant that selects the variant part; empty when it cannot be found.
std::string ada_variant_discrim_name(type *variant_type);
/// The printable form of an enumeration literal: red for pkg__color__red, 'A' for QU41.
std::string ada_enum_name(std::string_view name);
bool ada_is_character_type(type *t);
bool ada_is_string_type(type *t);
bool ada_is_system_address_type(type *t);
/// The value re-typed to `t` (resolved); the value itself when that is its type.
value_ref_ptr coerce_unspec_val_to_type(value &v, type *t);

// ---- Array descriptors and array queries ---------------------------------------------------------------------------

type *desc_base_type(type *t);
bool is_thin_pntr(type *t);
bool is_thick_pntr(type *t);
type *thin_descriptor_type(type *t);
type *desc_bounds_type(type *t);
type *desc_data_target_type(type *t);
/// The bit size of the low (which 0) or high (which 1) bound of dimension i (from 1).
int desc_bound_bitsize(type *bounds_type, int i, int which);
bool ada_is_array_descriptor_type(type *t);
bool ada_is_bogus_array_descriptor(type *t);
bool ada_is_simple_array_type(type *t);
bool ada_is_direct_array_type(type *t);
bool ada_is_array_type(type *t);
int ada_array_arity(type *t);
/// The element type below `n` indices; a negative `n` strips every level.
type *ada_array_element_type(type *t, int n);
/// The type of the bounds of dimension `n` (from 1); `name` is the attribute asked for, for the error.
type *ada_index_type(type *t, int n, std::string_view name);
/// Gives each field of an "___XA" index descriptor the type its name names, once.
void ada_fixup_array_indexes_type(type *index_desc_type);
int64_t ada_array_bound_from_type(type *t, int n, int which);
type *ada_coerce_to_simple_array_type(type *t);
type *ada_get_decoded_type(type *t);

/// A pointer to the bounds record, or null for a value that is no descriptor.
value_ref_ptr desc_bounds(value &arr);
value_ref_ptr desc_one_bound(value &bounds, int i, int which);
/// A pointer to the data, or null for a value that is no descriptor.
value_ref_ptr desc_data(value &arr);
int64_t ada_array_bound(value &arr, int n, int which);
/// The array type a descriptor describes; with bounds wanted, a pointer to it, or null for null bounds.
type *ada_type_of_array(value &arr, bool bounds);
value_ref_ptr ada_coerce_to_simple_array_ptr(value &arr);
value_ref_ptr ada_coerce_to_simple_array(value &arr);
/// The value an Ada printer shows.
value_ref_ptr ada_get_decoded_value(value &v);
value_ref_ptr empty_array(type *arr_type, int64_t low);

// ---- Fixed point, ranges and discrete types ------------------------------------------------------------------------

/// The text after "___XF" (from its '_'), or nothing when the type is not fixed point.
std::optional<std::string_view> fixed_type_info(type *t);
bool ada_is_fixed_point_type(type *t);
/// -1 when fewer than two numbers can be read.
long double ada_delta(type *t);
long double scaling_factor(type *t);
long double ada_fixed_to_float(type *t, int64_t x);
/// The nearest count of smalls, halves rounded away from zero.
int64_t ada_float_to_fixed(type *t, long double x);
value_ref_ptr cast_to_fixed(type *t, value &arg);
value_ref_ptr cast_from_fixed(type *t, value &arg);
value_ref_ptr ada_value_cast(type *t, value &arg);
bool ada_is_range_type_name(std::string_view name);
/// The range type with its encoded bounds decoded, with the discriminants of `dval` where it names them.
type *to_fixed_range_type(type *raw_type, value *dval);
/// A decimal literal at `k` ("5m" is -5): its value and the index after it.
struct scanned_number {
  int64_t value;
  size_t next;
};
std::optional<scanned_number> ada_scan_number(std::string_view text, size_t k);
std::optional<scanned_number> scan_discrim_bound(std::string_view text, size_t k, value *dval);
/// The integer value of the program variable of that name, when exactly one readable one exists.
std::optional<int64_t> get_int_var_value(std::string_view name);
int64_t ada_discrete_type_low_bound(type *t);
int64_t ada_discrete_type_high_bound(type *t);
/// The position number ('POS) of a discrete value.
int64_t pos_atr(value &arg);
bool ada_is_modular_type(type *t);
uint64_t ada_modulus(type *t);
bool integer_type_p(type *t);

// ---- Variant records and fixing types to values --------------------------------------------------------------------

/// The index of the variant that holds for the discriminant in the outer contents, or -1.
int ada_which_variant_applies(type *var_type, type *outer_type, std::span<const uint8_t> outer_contents);
bool ada_in_variant(int64_t value, type *var_type, int field_num);
bool ada_is_others_clause(type *var_type, int field_num);
type *ada_variant_discrim_type(type *var_type, type *outer_type);
type *to_fixed_variant_branch_type(type *var_type0, std::span<const uint8_t> contents, CORE_ADDR address, value *dval);
type *ada_template_to_fixed_record_type_1(type *t, std::span<const uint8_t> contents, CORE_ADDR address, value *dval0,
                                          bool keep_dynamic_fields);
type *to_fixed_record_type(type *t0, std::span<const uint8_t> contents, CORE_ADDR address, value *dval);
type *to_fixed_array_type(type *t0, value *dval);
type *ada_to_fixed_type(type *t, std::span<const uint8_t> contents, CORE_ADDR address, value *dval, bool check_tag);
value_ref_ptr unwrap_value(value &v);
/// The value with its type fixed from its address: what the evaluator and the printers work with.
value_ref_ptr ada_to_fixed_value(value &v);

// ---- Tagged types and run-time tags --------------------------------------------------------------------------------

bool ada_is_tag_type(type *t);
bool ada_is_tagged_type(type *t, bool refok);
type *ada_tag_type(value &v);
value_ref_ptr ada_value_tag(value &v);
/// The "_tag" component of an object given by its contents and address, or null.
value_ref_ptr value_tag_from_contents_and_address(type *t, std::span<const uint8_t> contents, CORE_ADDR address);
/// The lower-cased full name of the tag's type; nothing on any failure.
std::optional<std::string> ada_tag_name(value &tag);
type *type_from_tag(value &tag);
/// The whole object, typed with its real type, when seen through an interface; else the object itself.
value_ref_ptr ada_tag_value_at_base_address(value &obj);
/// How many bytes into the whole object lies the part that holds `tag`: 0 for the older layout, which has no
/// interfaces; nothing when the run time does not know (-1) or its table cannot be read.
std::optional<int64_t> ada_tag_offset_to_top(value &tag);
type *ada_parent_type(type *t);

// ---- Packed arrays and bit-field values ----------------------------------------------------------------------------

bool ada_is_packed_array_type(type *t);
bool ada_is_constrained_packed_array_type(type *t);
bool ada_is_unconstrained_packed_array_type(type *t);
/// The element size in bits named after "___XP"; 0 when it cannot be read.
long decode_packed_array_bitsize(type *t);
/// The decoded array type of an array level; `elt_bits` holds the element bit size in, the level's size out.
type *constrained_packed_array_type(type *t, long &elt_bits);
type *decode_constrained_packed_array_type(type *t);
value_ref_ptr decode_constrained_packed_array(value &arr);
/// A value of `t` made from `bit_size` bits starting at bit `bit_offset` (0 to 7) of byte `offset`: of `obj` when
/// given, else of `contents`. Bits beyond the source are refused, never read.
value_ref_ptr ada_value_primitive_packed_val(value *obj, std::span<const uint8_t> contents, long offset, int bit_offset,
                                             int bit_size, type *t);
value_ref_ptr ada_value_primitive_field(value &arg1, int offset, int fieldno, type *arg_type);
/// Copies `n` bits, in the given bit order; reads and writes only the bytes that hold them.
void move_bits(std::span<uint8_t> target, int targ_offset, std::span<const uint8_t> source, int src_offset, int n,
               bool bits_big_endian);

} // namespace vesk
