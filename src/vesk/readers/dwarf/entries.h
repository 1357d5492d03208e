// The debugging-information entries of a unit as the full reader keeps them: each with its attributes decoded, linked
// to its parent, first child and next sibling, and all of them in the unit's arena. Strings and blocks point into the
// section that holds them; a string is NUL-terminated there, and an empty one is null.
#pragma once

#include "formats/dwarf/entry_constants.h"
#include "vesk/support/core_addr.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk {

struct dwarf2_cu;
struct type;
struct dwarf2_per_cu_data;
struct signatured_type;

/// An offset from the start of a section, and one from the start of a unit.
using sect_offset = uint64_t;
using cu_offset = uint64_t;

/// What identifies the description of a type in a C unit, with everything it refers to (shared_types.cc).
struct type_signature {
  uint64_t high = 0, low = 0;
  bool operator==(const type_signature &) const = default;
};
enum signature_knowledge : uint8_t { signature_unknown, signature_refused, signature_found };

struct dwarf_block {
  size_t size = 0;
  const uint8_t *data = nullptr;
};

/// One attribute. Which member of the value is live is told by the form: the reference forms inside a unit already
/// hold section offsets.
struct attribute {
  uint32_t name = 0; ///< A `DW_AT_` code.
  uint16_t form = 0; ///< A `DW_FORM_` code, never `DW_FORM_indirect`.
  /// The string has been through the language's canonical form.
  bool string_is_canonical = false;
  union {
    const char *str;
    dwarf_block *blk;
    uint64_t unsnd;
    int64_t snd;
    CORE_ADDR addr;
    uint64_t signature;
  } u = {.unsnd = 0};

  const char *string() const { return u.str; }
  uint64_t unsnd() const { return u.unsnd; }
  int64_t snd() const { return u.snd; }
  CORE_ADDR address() const { return u.addr; }
  dwarf_block *block() const { return u.blk; }
  uint64_t signature() const { return u.signature; }
};

struct die_info {
  /// The bit of `names_held` that stands for the names from 128 up.
  static constexpr unsigned wide_names_bit = 4;

  uint32_t tag = 0;
  /// Set while the entry's full name is being computed, so that a cycle ends.
  bool building_fullname : 1 = false;
  /// Set while the entry's type is being read by a reader that records it only at the end, so that a cycle, which
  /// only damaged information has, ends.
  bool reading_type : 1 = false;
  /// Set while the entry's function or block is being read, so that an entry that its abstract origin's children
  /// lead back into, which only damaged information has, is not read inside itself.
  bool reading_scope : 1 = false;
  /// The entry's type was made by a unit read before, from an entry that describes it the same way: it is complete,
  /// and reading the entry's scope adds nothing to it.
  bool type_shared : 1 = false;
  /// What is known of the entry's signature (shared_types.cc): nothing yet, that it has none, or `signature`.
  signature_knowledge signature_known : 2 = signature_unknown;
  /// The type read for the entry, also kept in the file's table of types.
  struct type *type = nullptr;
  uint32_t abbrev = 0;
  /// The entry's number in the walk for a signature under way, or -1.
  int32_t signature_number = -1;
  sect_offset offset = 0;
  die_info *child = nullptr, *sibling = nullptr, *parent = nullptr;
  /// In the order of the abbreviation, then the slots the reader added.
  std::span<attribute> attrs;
  /// A bit for each attribute name below 128 that `attrs` holds, so that most searches for an attribute the entry
  /// lacks end without one; `note_attribute_names` sets them. Two names that no attribute has stand for others: the
  /// bit of 0 for `DW_AT_specification` and `DW_AT_abstract_origin`, which lead on to another entry, and that of 4 for
  /// every name from 128 up. A bit set by an attribute of one of those two names itself only costs a search.
  uint64_t names_held[2] = {0, 0};
  /// Where `signature_known` says so, the signature of the entry's type, the same from every way in.
  type_signature signature;

  /// Sets the bits of `held` for an attribute of that name.
  static void note_attribute_name(uint64_t (&held)[2], uint64_t name) {
    if (name >= 128) {
      held[0] |= uint64_t{1} << wide_names_bit;
      return;
    }
    held[name >> 6] |= uint64_t{1} << (name & 63);
    if (name == DW_AT_specification || name == DW_AT_abstract_origin) held[0] |= 1;
  }

  size_t num_attrs() const { return attrs.size(); }
  /// Whether `attrs` may hold an attribute of that name.
  bool may_have(uint32_t name) const {
    if (name >= 128) return (names_held[0] >> wide_names_bit & 1) != 0;
    return (names_held[name >> 6] >> (name & 63) & 1) != 0;
  }
  /// Whether `attrs` may hold a `DW_AT_specification` or a `DW_AT_abstract_origin`.
  bool may_lead_on() const { return (names_held[0] & 1) != 0; }
  /// Sets `names_held` from `attrs`.
  void note_attribute_names() {
    names_held[0] = names_held[1] = 0;
    for (const attribute &attr : attrs) note_attribute_name(names_held, attr.name);
  }
  /// The entry's own attribute of that name, or null; specifications are not looked through.
  const attribute *own_attr(uint32_t name) const {
    if (!may_have(name)) return nullptr;
    for (const attribute &attr : attrs)
      if (attr.name == name) return &attr;
    return nullptr;
  }
};

// The classes of forms, asked of nearly every attribute the reader looks at.
inline bool attr_form_is_block(const attribute *attr) {
  if (attr == nullptr) return false;
  switch (attr->form) {
  case DW_FORM_block1:
  case DW_FORM_block2:
  case DW_FORM_block4:
  case DW_FORM_block:
  case DW_FORM_exprloc: return true;
  default: return false;
  }
}
/// `DW_FORM_data4`, `DW_FORM_data8` (in DWARF 2 and 3) and `DW_FORM_sec_offset`: a pointer into another section.
inline bool attr_form_is_section_offset(const attribute *attr) {
  return attr && (attr->form == DW_FORM_data4 || attr->form == DW_FORM_data8 || attr->form == DW_FORM_sec_offset);
}
/// The data forms, `DW_FORM_sdata` and `DW_FORM_udata`.
inline bool attr_form_is_constant(const attribute *attr) {
  if (attr == nullptr) return false;
  switch (attr->form) {
  case DW_FORM_sdata:
  case DW_FORM_udata:
  case DW_FORM_data1:
  case DW_FORM_data2:
  case DW_FORM_data4:
  case DW_FORM_data8: return true;
  default: return false;
  }
}
/// The reference forms, not counting `DW_FORM_ref_sig8`.
inline bool attr_form_is_ref(const attribute *attr) {
  if (attr == nullptr) return false;
  switch (attr->form) {
  case DW_FORM_ref_addr:
  case DW_FORM_ref1:
  case DW_FORM_ref2:
  case DW_FORM_ref4:
  case DW_FORM_ref8:
  case DW_FORM_ref_udata:
  case DW_FORM_GNU_ref_alt: return true;
  default: return false;
  }
}
/// The string forms.
inline bool attr_form_is_string(const attribute *attr) {
  if (attr == nullptr) return false;
  switch (attr->form) {
  case DW_FORM_string:
  case DW_FORM_strp:
  case DW_FORM_GNU_str_index:
  case DW_FORM_GNU_strp_alt: return true;
  default: return false;
  }
}

/// `dwarf2_attr` for an entry that lacks the attribute itself but names another entry that may hold it.
const attribute *dwarf2_attr_of_origin(const die_info *die, uint32_t name, dwarf2_cu &cu);
/// The attribute of that name, looking through `DW_AT_specification` and `DW_AT_abstract_origin` into the entries
/// they refer to (in those entries' units); null when the chain ends without it. A chain that comes back to an entry
/// already seen ends there, with a complaint.
inline const attribute *dwarf2_attr(const die_info *die, uint32_t name, dwarf2_cu &cu) {
  // Most searches end in the entry itself, and are made often enough to be worth making here.
  if (die == nullptr) return nullptr;
  if (const attribute *own = die->own_attr(name)) return own;
  if (!die->may_lead_on()) return nullptr;
  return dwarf2_attr_of_origin(die, name, cu);
}
/// The complaint of `dwarf2_string_attr`.
void string_form_expected(const die_info *die, uint32_t name, dwarf2_cu &cu);
/// The entry's string attribute, looked up like `dwarf2_attr`; null when absent, empty or of a form that is no string
/// (that one with a complaint).
inline const char *dwarf2_string_attr(const die_info *die, uint32_t name, dwarf2_cu &cu) {
  const attribute *attr = dwarf2_attr(die, name, cu);
  if (attr == nullptr) return nullptr;
  if (attr_form_is_string(attr)) return attr->u.str;
  string_form_expected(die, name, cu);
  return nullptr;
}
/// The flag is present and set.
inline bool dwarf2_flag_true_p(const die_info *die, uint32_t name, dwarf2_cu &cu) {
  const attribute *attr = dwarf2_attr(die, name, cu);
  return attr && attr->u.unsnd != 0;
}
/// A declaration that is no specification of another.
inline bool die_is_declaration(const die_info *die, dwarf2_cu &cu) {
  // A definition that completes a declaration carries both the declaration flag, inherited through its
  // specification, and the specification itself.
  return dwarf2_flag_true_p(die, DW_AT_declaration, cu) && die->own_attr(DW_AT_specification) == nullptr;
}

/// The complaints of the two below.
void unsupported_reference_form(const attribute *attr);
void attribute_not_constant(const attribute *attr);
/// The section offset that a reference attribute names; for another form, a complaint and 0.
inline sect_offset dwarf2_get_ref_die_offset(const attribute *attr) {
  if (attr_form_is_ref(attr)) return attr->u.unsnd;
  unsupported_reference_form(attr);
  return 0;
}
/// The value of a constant form; for another form, a complaint and `default_value`.
inline LONGEST dwarf2_get_attr_constant_value(const attribute *attr, LONGEST default_value) {
  if (attr->form == DW_FORM_sdata) return attr->u.snd;
  if (attr_form_is_constant(attr)) return LONGEST(attr->u.unsnd);
  attribute_not_constant(attr);
  return default_value;
}

/// The entry at a section offset of the main file or, with `offset_in_dwz`, of the alternate one, loading (and
/// queueing for expansion) the unit that holds it; null when there is none. `ref_cu` becomes the entry's unit.
die_info *follow_die_offset(sect_offset offset, bool offset_in_dwz, dwarf2_cu *&ref_cu);
/// The entry a reference attribute names, or the error "Dwarf Error: Cannot find DIE at 0x%x referenced from DIE at
/// 0x%x [in module %s]".
die_info *follow_die_ref(const die_info *src_die, const attribute *attr, dwarf2_cu *&ref_cu);
/// The type entry of a type unit, reading the unit when it is not loaded; null when it has none.
die_info *follow_die_sig_1(const die_info *src_die, signatured_type &sig_type, dwarf2_cu *&ref_cu);
/// The entry a reference or a `DW_FORM_ref_sig8` names, or an error.
die_info *follow_die_ref_or_sig(const die_info *src_die, const attribute *attr, dwarf2_cu *&ref_cu);
/// The type unit of a signature, or null.
signatured_type *lookup_signatured_type(dwarf2_cu &cu, uint64_t sig);

/// Writes the entry, and to `max_level` its children, to the debugging log.
void dump_die(const die_info *die, int max_level);
/// Writes the entry alone to `stream`, in the same form.
class ui_file;
void dump_die_shallow(ui_file &stream, int indent, const die_info *die);

/// The name of a code, or the "<unknown>" form of its family.
std::string_view dwarf_tag_name(unsigned tag);
std::string_view dwarf_attr_name(unsigned attr);
std::string_view dwarf_form_name(unsigned form);

/// Calls `visit` on each child, from the first along the siblings, up to a null entry or one of tag 0.
template <class Visit> void for_each_child(die_info *die, Visit visit) {
  for (die_info *child = die->child; child && child->tag; child = child->sibling) visit(child);
}

} // namespace vesk
