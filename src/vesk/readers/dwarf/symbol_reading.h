// The symbol-building half of the DWARF reader, as its parts see one another: names of entries, types made from
// entries, symbols made from entries, and the walk of scopes that calls them while a unit is expanded.
#pragma once

#include "vesk/readers/dwarf/symbol_services.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/byte_order.h"

#include <span>

namespace vesk {

struct symbol;
struct type;

// Names.

/// The entry's simple name, or null.
const char *dwarf2_name(die_info *die, dwarf2_cu &cu);
/// What a function that the compiler named by its linkage name alone is called, as a thunk or a static initialiser
/// is: in C++ the demangled name without its parameters, else (or when it does not demangle) the linkage name itself;
/// null without one.
const char *linkage_only_function_name(const char *linkage, dwarf2_cu &cu);
/// The name qualified by its scopes.
const char *dwarf2_full_name(const char *name, die_info *die, dwarf2_cu &cu);
/// The name that matches the linker's symbol after demangling: the qualified name with a function's arguments.
const char *dwarf2_physname(const char *name, die_info *die, dwarf2_cu &cu);
/// The qualified name of the scope around the entry; "" when there is none.
const char *determine_prefix(die_info *die, dwarf2_cu &cu);
bool die_needs_namespace(die_info *die, dwarf2_cu &cu);
/// The name of a namespace along its chain of extensions; "(anonymous namespace)" when it has none.
const char *namespace_name(die_info *die, bool &is_anonymous, dwarf2_cu &cu);
/// The entries named by `DW_AT_extension`, and by `DW_AT_specification` or else `DW_AT_abstract_origin`.
die_info *dwarf2_extension(die_info *die, dwarf2_cu *&ext_cu);
die_info *die_specification(die_info *die, dwarf2_cu *&spec_cu);

// Types.

/// The type of a type entry, made on first request; null for tags that describe no type.
type *read_type_die(die_info *die, dwarf2_cu &cu);
type *set_die_type(die_info *die, type *t, dwarf2_cu &cu);
type *get_die_type(die_info *die, dwarf2_cu &cu);
type *get_die_type_at_offset(sect_offset offset, dwarf2_per_cu_data &per_cu);
/// The type of `DW_AT_type`; void without it.
type *die_type(die_info *die, dwarf2_cu &cu);
type *die_containing_type(die_info *die, dwarf2_cu &cu);
type *lookup_die_type(die_info *die, const attribute *attr, dwarf2_cu &cu);
type *get_DW_AT_signature_type(die_info *die, const attribute *attr, dwarf2_cu &cu);
void set_descriptive_type(type *t, die_info *die, dwarf2_cu &cu);
type *build_error_marker_type(dwarf2_cu &cu, die_info *die);
/// The type of a type unit, read when it was not.
type *get_signatured_type(die_info *die, uint64_t signature, dwarf2_cu &cu);

// Aggregates.

type *read_structure_type(die_info *die, dwarf2_cu &cu);
type *read_enumeration_type(die_info *die, dwarf2_cu &cu);
void process_structure_scope(die_info *die, dwarf2_cu &cu);
void process_enumeration_scope(die_info *die, dwarf2_cu &cu);

// Symbols.

/// The symbol of an entry, or null; `t` null takes the entry's own type, and `space` is filled instead of a new one.
symbol *new_symbol_full(die_info *die, type *t, dwarf2_cu &cu, symbol *space);
inline symbol *new_symbol(die_info *die, type *t, dwarf2_cu &cu) { return new_symbol_full(die, t, cu, nullptr); }
void dwarf2_symbol_mark_computed(const attribute *attr, symbol *sym, dwarf2_cu &cu, bool is_block);
/// A constant as the symbol reader keeps it: an integer, bytes, or a location expression.
struct dwarf_constant {
  LONGEST value = 0;
  const uint8_t *bytes = nullptr;
  struct dwarf2_locexpr_baton *baton = nullptr;
  /// The form cannot hold a value of the type, and none is known.
  bool unavailable = false;
};
/// The constant of a `DW_AT_const_value`; a defect complains unless `complain` is false, as for a second reading.
dwarf_constant dwarf2_const_value_attr(const attribute *attr, type *t, const char *name, objalloc &obstack,
                                       dwarf2_cu &cu, bool complain = true);
/// A buffer of the type's length in the arena holding the value.
std::span<const uint8_t> write_constant_as_bytes(objalloc &obstack, orx_endian order, type *t, ULONGEST value);
/// Whether the entry has `DW_AT_data_member_location`, and the offset it gives (0 when it cannot be decoded).
bool handle_data_member_location(die_info *die, dwarf2_cu &cu, LONGEST &offset);

// Scopes.

/// The members of a Fortran common block, in the order of its children.
struct common_block {
  std::span<symbol *> contents;
};

/// The relocation of the object file's text.
CORE_ADDR text_offset_of(const dwarf2_cu &cu);
void check_producer(dwarf2_cu &cu);
bool producer_is_gxx_lt_4_6(dwarf2_cu &cu);
bool producer_is_icc(dwarf2_cu &cu);

// Macros.

void dwarf_decode_macros(dwarf2_cu &cu, sect_offset offset, const char *comp_dir, bool section_is_ostrel);

// Call sites.

void read_call_site_scope(die_info *die, dwarf2_cu &cu);

} // namespace vesk
