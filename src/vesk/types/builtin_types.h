// The types that exist without debug information: one table per architecture, and the sizes and floating formats
// they are made from.
#pragma once

#include "libquarn/bytes.h"
#include "libquarn/floatformat.h"

#include <vector>

namespace vesk {

class objfile;
class veskarch;
struct type;

/// An architecture's data types, as its code declares them through `set_type_layout`.
struct type_layout {
  unsigned short_bit = 16, int_bit = 32, long_bit = 32, long_long_bit = 64, ptr_bit = 32, addr_bit = 32;
  unsigned half_bit = 16, float_bit = 32, double_bit = 64, long_double_bit = 128;
  bool char_signed = true;
  ::byte_order order = ::byte_order::big;
  /// Pairs of formats, big endian first.
  const floatformat *const *half_format, *const *float_format, *const *double_format, *const *long_double_format;
};

extern const floatformat *const floatformats_ieee_half[2];
extern const floatformat *const floatformats_ieee_single[2];
extern const floatformat *const floatformats_ieee_double[2];
extern const floatformat *const floatformats_ieee_quad[2];

/// The layout of a 32-bit big-endian machine with IEEE single, double and quad floats.
const type_layout &default_type_layout();
/// Records an architecture's layout; an architecture that records none, and a null one, have the default.
void set_type_layout(const veskarch *arch, const type_layout &layout);
const type_layout &get_type_layout(const veskarch *arch);

struct builtin_type {
  type *builtin_void, *builtin_char, *builtin_short, *builtin_int, *builtin_long, *builtin_signed_char,
      *builtin_unsigned_char, *builtin_unsigned_short, *builtin_unsigned_int, *builtin_unsigned_long, *builtin_float,
      *builtin_double, *builtin_long_double, *builtin_complex, *builtin_double_complex, *builtin_string, *builtin_bool,
      *builtin_long_long, *builtin_unsigned_long_long, *builtin_decfloat, *builtin_decdouble, *builtin_declong,
      *builtin_true_char, *builtin_true_unsigned_char, *builtin_int0, *builtin_int8, *builtin_uint8, *builtin_int16,
      *builtin_uint16, *builtin_int32, *builtin_uint32, *builtin_int64, *builtin_uint64, *builtin_int128,
      *builtin_uint128, *builtin_char16, *builtin_char32, *builtin_data_ptr, *builtin_func_ptr, *builtin_func_func,
      *internal_fn;
};

/// The basic types of one object file, for its readers and for symbols without debug information.
struct objfile_type {
  type *builtin_void, *builtin_char, *builtin_short, *builtin_int, *builtin_long, *builtin_long_long,
      *builtin_signed_char, *builtin_unsigned_char, *builtin_unsigned_short, *builtin_unsigned_int,
      *builtin_unsigned_long, *builtin_unsigned_long_long, *builtin_float, *builtin_double, *builtin_long_double,
      *builtin_core_addr, *builtin_error, *nodebug_text_symbol, *nodebug_text_gnu_ifunc_symbol, *nodebug_got_plt_symbol,
      *nodebug_data_symbol, *nodebug_unknown_symbol, *nodebug_tls_symbol;
};

/// The object file's table, made in its storage on first use.
const objfile_type &get_objfile_type(objfile *owner);

/// The architecture's table, made on first use.
const builtin_type &get_builtin_type(veskarch *arch);

/// C's primitive types, in the order the language lists them; C++ adds bool after double complex.
std::vector<type *> c_primitive_types(const builtin_type &b, bool cplus);

type *arch_type(veskarch *arch, int code, unsigned length, const char *name);
type *arch_integer_type(veskarch *arch, int bits, bool unsigned_p, const char *name);
type *arch_character_type(veskarch *arch, int bits, bool unsigned_p, const char *name);
type *arch_boolean_type(veskarch *arch, int bits, bool unsigned_p, const char *name);
/// Bits -1 takes the size from the formats.
type *arch_float_type(veskarch *arch, int bits, const char *name, const floatformat *const *formats);
type *arch_complex_type(veskarch *arch, const char *name, type *component);
type *arch_flags_type(veskarch *arch, const char *name, unsigned length);
void append_flags_type_flag(type *flags, int bitpos, const char *name);
type *arch_composite_type(veskarch *arch, const char *name, int code);
void append_composite_type_field_aligned(type *t, const char *name, type *field_type, unsigned alignment);
void append_composite_type_field(type *t, const char *name, type *field_type);

} // namespace vesk
