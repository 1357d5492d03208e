/*
 * Builds the basic types that exist without debug information, one table per architecture and one
 * per object file, each on first use. Both start from the sizes and float formats recorded for the
 * architecture, or from the default layout when none are. Since a finished table is kept and not
 * rebuilt, a layout has to be recorded before the first request for types that depend on it. The
 * arch_ functions below make single types for one architecture, and the append functions then fill
 * flag and composite types member by member.
 */
#include "vesk/types/builtin_types.h"

#include "libquarn/objalloc.h"
#include "vesk/support/errors.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <map>
#include <memory>

namespace vesk {

// Index 0 is the big-endian format and index 1 the little-endian one; each pair must keep that
// order.
const floatformat *const floatformats_ieee_half[2] = {&floatformat_ieee_half_big, &floatformat_ieee_half_little};
const floatformat *const floatformats_ieee_single[2] = {&floatformat_ieee_single_big, &floatformat_ieee_single_little};
const floatformat *const floatformats_ieee_double[2] = {&floatformat_ieee_double_big, &floatformat_ieee_double_little};
const floatformat *const floatformats_ieee_quad[2] = {&floatformat_ia64_quad_big, &floatformat_ia64_quad_little};

namespace {

// Kept inside a function so that the map exists by the time the first caller needs it, even one
// that runs during static initialization.
std::map<const veskarch *, type_layout> &layouts() {
  static std::map<const veskarch *, type_layout> table;
  return table;
}

// The map owns the tables through pointers, so references given out stay valid as more
// architectures are added.
std::map<const veskarch *, std::unique_ptr<builtin_type>> &builtin_tables() {
  static std::map<const veskarch *, std::unique_ptr<builtin_type>> tables;
  return tables;
}

// Fills every member in an order that matters where one type is built from another: the complex
// types need float and double, and the pointer and function types need void.
void make_builtin_types(veskarch *arch, builtin_type &b) {
  const type_layout &layout = get_type_layout(arch);
  b.builtin_void = arch_type(arch, TYPE_CODE_VOID, 1, "void");
  // Plain char takes its signedness from the layout, while signed char and unsigned char below are
  // fixed.
  b.builtin_char = arch_integer_type(arch, 8, !layout.char_signed, "char");
  b.builtin_short = arch_integer_type(arch, int(layout.short_bit), false, "short");
  b.builtin_int = arch_integer_type(arch, int(layout.int_bit), false, "int");
  b.builtin_long = arch_integer_type(arch, int(layout.long_bit), false, "long");
  b.builtin_signed_char = arch_integer_type(arch, 8, false, "signed char");
  b.builtin_unsigned_char = arch_integer_type(arch, 8, true, "unsigned char");
  b.builtin_unsigned_short = arch_integer_type(arch, int(layout.short_bit), true, "unsigned short");
  b.builtin_unsigned_int = arch_integer_type(arch, int(layout.int_bit), true, "unsigned int");
  b.builtin_unsigned_long = arch_integer_type(arch, int(layout.long_bit), true, "unsigned long");
  b.builtin_float = arch_float_type(arch, int(layout.float_bit), "float", layout.float_format);
  b.builtin_double = arch_float_type(arch, int(layout.double_bit), "double", layout.double_format);
  b.builtin_long_double = arch_float_type(arch, int(layout.long_double_bit), "long double", layout.long_double_format);
  b.builtin_complex = arch_complex_type(arch, "complex", b.builtin_float);
  b.builtin_double_complex = arch_complex_type(arch, "double complex", b.builtin_double);
  b.builtin_string = arch_type(arch, TYPE_CODE_STRING, 1, "string");
  b.builtin_bool = arch_type(arch, TYPE_CODE_BOOL, 1, "bool");
  b.builtin_long_long = arch_integer_type(arch, int(layout.long_long_bit), false, "long long");
  b.builtin_unsigned_long_long = arch_integer_type(arch, int(layout.long_long_bit), true, "unsigned long long");
  b.builtin_decfloat = arch_type(arch, TYPE_CODE_DECFLOAT, 4, "_Decimal32");
  b.builtin_decdouble = arch_type(arch, TYPE_CODE_DECFLOAT, 8, "_Decimal64");
  b.builtin_declong = arch_type(arch, TYPE_CODE_DECFLOAT, 16, "_Decimal128");
  b.builtin_true_char = arch_character_type(arch, 8, false, "true character");
  b.builtin_true_unsigned_char = arch_character_type(arch, 8, true, "true character");
  // Zero bits give a type of length 0.
  b.builtin_int0 = arch_integer_type(arch, 0, false, "int0_t");
  b.builtin_int8 = arch_integer_type(arch, 8, false, "int8_t");
  // The flag sets the two fixed-width byte types apart from signed char and unsigned char, which
  // have the same size and signedness.
  b.builtin_int8->instance_flags |= TYPE_INSTANCE_FLAG_NOTTEXT;
  b.builtin_uint8 = arch_integer_type(arch, 8, true, "uint8_t");
  b.builtin_uint8->instance_flags |= TYPE_INSTANCE_FLAG_NOTTEXT;
  b.builtin_int16 = arch_integer_type(arch, 16, false, "int16_t");
  b.builtin_uint16 = arch_integer_type(arch, 16, true, "uint16_t");
  b.builtin_int32 = arch_integer_type(arch, 32, false, "int32_t");
  b.builtin_uint32 = arch_integer_type(arch, 32, true, "uint32_t");
  b.builtin_int64 = arch_integer_type(arch, 64, false, "int64_t");
  b.builtin_uint64 = arch_integer_type(arch, 64, true, "uint64_t");
  b.builtin_int128 = arch_integer_type(arch, 128, false, "int128_t");
  b.builtin_uint128 = arch_integer_type(arch, 128, true, "uint128_t");
  b.builtin_char16 = arch_integer_type(arch, 16, false, "char16_t");
  b.builtin_char32 = arch_integer_type(arch, 32, false, "char32_t");
  // Each step uses the one before: pointer to void, pointer to a function returning void, then a
  // function returning that pointer.
  b.builtin_data_ptr = lookup_pointer_type(b.builtin_void);
  b.builtin_func_ptr = lookup_pointer_type(lookup_function_type(b.builtin_void));
  b.builtin_func_func = lookup_function_type(b.builtin_func_ptr);
  b.internal_fn = arch_type(arch, TYPE_CODE_INTERNAL_FUNCTION, 0, "<internal function>");
}

} // namespace

const type_layout &default_type_layout() {
  // The four format pointers have no initial value in type_layout, so they must be given here; the
  // sizes, char signedness and byte order come from the member initializers.
  static const type_layout layout{.half_format = floatformats_ieee_half,
                                  .float_format = floatformats_ieee_single,
                                  .double_format = floatformats_ieee_double,
                                  .long_double_format = floatformats_ieee_quad};
  return layout;
}

// A second call for the same architecture replaces the layout, but types already made keep their
// old sizes and formats.
void set_type_layout(const veskarch *arch, const type_layout &layout) {
  vesk_assert(arch != nullptr);
  layouts()[arch] = layout;
}

// Looks up without inserting, so asking about an unknown architecture leaves the map unchanged.
const type_layout &get_type_layout(const veskarch *arch) {
  if (arch != nullptr)
    if (auto found = layouts().find(arch); found != layouts().end()) return found->second;
  return default_type_layout();
}

const builtin_type &get_builtin_type(veskarch *arch) {
  // Indexing adds an empty entry for a new architecture, and the null pointer in it is what marks
  // the table as not yet made.
  std::unique_ptr<builtin_type> &table = builtin_tables()[arch];
  if (table == nullptr) {
    table = std::make_unique<builtin_type>();
    make_builtin_types(arch, *table);
  }
  return *table;
}

// The pointers are the table's own, not copies, so a type can be compared by address with the
// member it came from. The list has 20 entries for C and 21 for C++.
std::vector<type *> c_primitive_types(const builtin_type &b, bool cplus) {
  std::vector<type *> types = {b.builtin_int,
                               b.builtin_long,
                               b.builtin_short,
                               b.builtin_char,
                               b.builtin_float,
                               b.builtin_double,
                               b.builtin_void,
                               b.builtin_long_long,
                               b.builtin_signed_char,
                               b.builtin_unsigned_char,
                               b.builtin_unsigned_short,
                               b.builtin_unsigned_int,
                               b.builtin_unsigned_long,
                               b.builtin_unsigned_long_long,
                               b.builtin_long_double,
                               b.builtin_complex,
                               b.builtin_double_complex};
  // Added before the decimal floats, which close the list in both languages.
  if (cplus) types.push_back(b.builtin_bool);
  types.insert(types.end(), {b.builtin_decfloat, b.builtin_decdouble, b.builtin_declong});
  return types;
}

// The table hangs on the object file through an untyped slot and lives in that file's storage, so
// nothing here frees it. The owner must not be null.
const objfile_type &get_objfile_type(objfile *owner) {
  vesk_assert(owner != nullptr);
  const objfile_type_services &services = get_objfile_type_services();
  void *&slot = services.type_table(*owner);
  if (slot != nullptr) return *static_cast<objfile_type *>(slot);
  objfile_type &o = *services.storage(*owner).make<objfile_type>();
  const type_layout &layout = get_type_layout(services.arch(*owner));
  // Sizes are given in bits and stored in bytes: 32 becomes 4, and 0, as for the error type, stays
  // 0.
  auto make = [owner](type_code code, unsigned bits, int flags, const char *name) {
    return init_type(code, bits / 8, flags, name, owner);
  };
  o.builtin_void = make(TYPE_CODE_VOID, 8, 0, "void");
  // Plain char is marked as having no stated sign, and is also unsigned where the layout says so.
  // With char_signed true only the first flag is set.
  o.builtin_char = make(TYPE_CODE_INT, 8, TYPE_FLAG_NOSIGN | (layout.char_signed ? 0 : TYPE_FLAG_UNSIGNED), "char");
  o.builtin_short = make(TYPE_CODE_INT, layout.short_bit, 0, "short");
  o.builtin_int = make(TYPE_CODE_INT, layout.int_bit, 0, "int");
  o.builtin_long = make(TYPE_CODE_INT, layout.long_bit, 0, "long");
  o.builtin_long_long = make(TYPE_CODE_INT, layout.long_long_bit, 0, "long long");
  o.builtin_signed_char = make(TYPE_CODE_INT, 8, 0, "signed char");
  o.builtin_unsigned_char = make(TYPE_CODE_INT, 8, TYPE_FLAG_UNSIGNED, "unsigned char");
  o.builtin_unsigned_short = make(TYPE_CODE_INT, layout.short_bit, TYPE_FLAG_UNSIGNED, "unsigned short");
  o.builtin_unsigned_int = make(TYPE_CODE_INT, layout.int_bit, TYPE_FLAG_UNSIGNED, "unsigned int");
  o.builtin_unsigned_long = make(TYPE_CODE_INT, layout.long_bit, TYPE_FLAG_UNSIGNED, "unsigned long");
  o.builtin_unsigned_long_long = make(TYPE_CODE_INT, layout.long_long_bit, TYPE_FLAG_UNSIGNED, "unsigned long long");
  o.builtin_float = make(TYPE_CODE_FLT, layout.float_bit, 0, "float");
  // init_type is given only a size, so the format pair has to be attached to each float type
  // afterwards.
  o.builtin_float->main_type->type_specific.floatformat = layout.float_format;
  o.builtin_double = make(TYPE_CODE_FLT, layout.double_bit, 0, "double");
  o.builtin_double->main_type->type_specific.floatformat = layout.double_format;
  o.builtin_long_double = make(TYPE_CODE_FLT, layout.long_double_bit, 0, "long double");
  o.builtin_long_double->main_type->type_specific.floatformat = layout.long_double_format;
  o.builtin_core_addr = make(TYPE_CODE_INT, layout.addr_bit, TYPE_FLAG_UNSIGNED, "__CORE_ADDR");
  o.builtin_error = make(TYPE_CODE_ERROR, 0, 0, "<unknown type>");
  o.nodebug_text_symbol = make(TYPE_CODE_FUNC, 8, 0, "<text variable, no debug info>");
  // A function without debug information is taken to return int.
  o.nodebug_text_symbol->main_type->target_type = o.builtin_int;
  o.nodebug_text_gnu_ifunc_symbol =
      make(TYPE_CODE_FUNC, 8, TYPE_FLAG_GNU_IFUNC, "<text gnu-indirect-function variable, no debug info>");
  // The target is the plain text symbol's type, so that one has to be made first; the jump slot's
  // pointer type below relies on it too.
  o.nodebug_text_gnu_ifunc_symbol->main_type->target_type = o.nodebug_text_symbol;
  o.nodebug_got_plt_symbol =
      make(TYPE_CODE_PTR, layout.addr_bit, 0, "<text from jump slot in .got.plt, no debug info>");
  o.nodebug_got_plt_symbol->main_type->target_type = o.nodebug_text_symbol;
  o.nodebug_data_symbol = make(TYPE_CODE_INT, layout.int_bit, 0, "<data variable, no debug info>");
  o.nodebug_unknown_symbol = make(TYPE_CODE_INT, 8, 0, "<variable (not text or data), no debug info>");
  o.nodebug_tls_symbol = make(TYPE_CODE_INT, layout.int_bit, 0, "<thread local variable, no debug info>");
  // Filled in last: if making a type throws, the slot is still null and the next call starts again
  // instead of finding half a table.
  slot = &o;
  return o;
}

// The base of the other arch_ functions. Length is in bytes, and a null name leaves the type
// unnamed.
type *arch_type(veskarch *arch, int code, unsigned length, const char *name) {
  type *t = alloc_type_arch(arch);
  t->main_type->code = type_code(code);
  t->length = length;
  // The name is stored as text owned by the type, so the caller's string need not outlive the
  // call.
  if (name != nullptr) t->main_type->name = type_owned_text(t, name);
  return t;
}

// The size is bits divided by 8, with any remainder dropped, so 16 gives 2 bytes and 12 would give
// 1.
type *arch_integer_type(veskarch *arch, int bits, bool unsigned_p, const char *name) {
  type *t = arch_type(arch, TYPE_CODE_INT, unsigned(bits / 8), name);
  t->main_type->flag_unsigned = unsigned_p;
  // Only the exact name "char" gets this mark; "signed char" and "unsigned char" do not.
  if (t->name() == "char") t->main_type->flag_nosign = true;
  return t;
}

type *arch_character_type(veskarch *arch, int bits, bool unsigned_p, const char *name) {
  type *t = arch_type(arch, TYPE_CODE_CHAR, unsigned(bits / 8), name);
  t->main_type->flag_unsigned = unsigned_p;
  return t;
}

type *arch_boolean_type(veskarch *arch, int bits, bool unsigned_p, const char *name) {
  type *t = arch_type(arch, TYPE_CODE_BOOL, unsigned(bits / 8), name);
  t->main_type->flag_unsigned = unsigned_p;
  return t;
}

// Accepts a size in bits or -1. The formats are checked only for -1, where the size is read from
// them; otherwise they are stored as given.
type *arch_float_type(veskarch *arch, int bits, const char *name, const floatformat *const *formats) {
  if (bits == -1) {
    vesk_assert(formats != nullptr);
    vesk_assert(formats[0] != nullptr && formats[1] != nullptr);
    // The big-endian format supplies the size for both byte orders, so the two formats of a pair
    // must be equally large.
    bits = int(formats[0]->totalsize);
  }
  vesk_assert(bits >= 0);
  type *t = arch_type(arch, TYPE_CODE_FLT, unsigned(bits / 8), name);
  t->main_type->type_specific_field = TYPE_SPECIFIC_FLOATFORMAT;
  t->main_type->type_specific.floatformat = formats;
  return t;
}

// Room for a real and an imaginary part: a 4-byte float gives a complex type of 8 bytes. The
// component must already have its final length, as that is read only here.
type *arch_complex_type(veskarch *arch, const char *name, type *component) {
  type *t = arch_type(arch, TYPE_CODE_COMPLEX, 2 * component->length, name);
  t->main_type->target_type = component;
  return t;
}

// Length is in bytes, and one field is set aside for each bit: a length of 4 gives 32 fields,
// which append_flags_type_flag then fills by position.
type *arch_flags_type(veskarch *arch, const char *name, unsigned length) {
  type *t = arch_type(arch, TYPE_CODE_FLAGS, length, name);
  t->main_type->flag_unsigned = true;
  allocate_fields(*t->main_type, size_t(length) * 8);
  return t;
}

// The bit position is also the field's index, so flags may be added in any order and naming a bit
// twice replaces the first name. For a 4-byte type the valid positions are 0 to 31.
void append_flags_type_flag(type *flags, int bitpos, const char *name) {
  vesk_assert(flags->code() == TYPE_CODE_FLAGS);
  vesk_assert(bitpos < int(flags->fields().size()));
  vesk_assert(bitpos >= 0);
  field &f = flags->main_type->fields[size_t(bitpos)];
  if (name != nullptr) {
    f.name = type_owned_text(flags, name);
    f.loc_kind = FIELD_LOC_KIND_BITPOS;
    f.loc.bitpos = bitpos;
  } else {
    // Without a name the field keeps its place in the list, and the position -1 marks it as
    // describing no flag.
    f.loc.bitpos = -1;
  }
}

// Starts at length 0 with no fields; the append functions below make it grow. The name goes into
// the tag name, and the ordinary type name is left unset.
type *arch_composite_type(veskarch *arch, const char *name, int code) {
  vesk_assert(code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION);
  type *t = arch_type(arch, code, 0, nullptr);
  if (name != nullptr) t->main_type->tag_name = name;
  t->main_type->type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
  // All new composites point at the same default object, so class facts must be put in an object
  // of the type's own and never written through this pointer.
  t->main_type->type_specific.cplus_stuff = &cplus_struct_default;
  return t;
}

// Alignment is in bytes, and 0 means none. It pads in front of the new field only: an int followed
// by a char, both aligned to 4, gives a length of 5 with no padding at the end.
void append_composite_type_field_aligned(type *t, const char *name, type *field_type, unsigned alignment) {
  field &f = append_field(*t->main_type, field{});
  const field_list &fields = t->main_type->fields;
  f.name = name != nullptr ? std::string_view(name) : std::string_view();
  f.type = field_type;
  // Union members all begin at the same place, so the position is left at its initial value and
  // the length is that of the largest member.
  if (t->code() == TYPE_CODE_UNION) {
    t->length = std::max(t->length, field_type->length);
    return;
  }
  t->length += field_type->length;
  if (fields.size() > 1) {
    const field &previous = fields[fields.size() - 2];
    // The new field begins where the previous one ends, which is why field types must have their
    // final length before they are appended. The first field skips this and keeps its initial
    // position.
    fields.back().loc.bitpos = previous.loc.bitpos + int32_t(previous.type->length * 8);
    if (alignment != 0) {
      const int32_t unit = int32_t(alignment * 8);
      const int32_t left = fields.back().loc.bitpos % unit;
      // A 4-byte int aligned to 4 after a 1-byte char starts at bit 8; 8 is left over from the
      // unit of 32, so it moves by 24 to bit 32, and the length grows from 5 to 8.
      if (left != 0) {
        fields.back().loc.bitpos += unit - left;
        t->length += uint32_t(unit - left) / 8;
      }
    }
  }
}

// Packs the field directly after the previous one, without padding.
void append_composite_type_field(type *t, const char *name, type *field_type) {
  append_composite_type_field_aligned(t, name, field_type, 0);
}

} // namespace vesk
