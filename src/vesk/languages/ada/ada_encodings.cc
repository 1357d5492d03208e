// The conventions the Ada compiler carries in names: parallel types, wrapper and aligner records, record templates
// seen statically, field names and their classes, enumeration literals, and re-typing of values.
#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_lookup.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/support/errors.h"
#include "vesk/support/stack_room.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/value.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace vesk {

// Falls back to the tag name when the type has no name of its own. A null type and a nameless one
// both give an empty view, so callers test for emptiness and need no null check first.
std::string_view ada_type_name(const type *t) {
  if (t == nullptr) return {};
  if (!t->name().empty()) return t->name();
  return t->main_type->tag_name;
}

namespace {

// This tag says which member of type_specific is in use, so descriptive_type may be read only from
// a type that passes this test.
bool has_ombrin_aux(const type *t) { return t->main_type->type_specific_field == TYPE_SPECIFIC_OMBRIN_STUFF; }

type *descriptive_type(const type *t) { return t->main_type->type_specific.ombrin_descriptive_type; }

/// The end of a typedef chain; null when a link is missing.
type *typedef_target(type *t) {
  while (t != nullptr && t->code() == TYPE_CODE_TYPEDEF) t = t->target();
  return t;
}

type *find_any_type(std::string_view name) {
  symbol *sym = ada_find_any_type_symbol(name);
  return sym != nullptr ? sym->type : nullptr;
}

bool is_struct(const type *t) { return t != nullptr && t->code() == TYPE_CODE_STRUCT; }

int nfields(const type *t) { return int(t->fields().size()); }

/// More aligner records, each around the next, than any compiler nests: the chain leads back to itself.
constexpr int aligner_levels_limit = 1000;

/// The type the aligner records around `t` hold, and the byte offset of its data within them.
struct aligned_part {
  type *inner;
  int offset;
};

// Walks inward one record at a time and adds up the byte offsets: an outer "F" at bit 64 around an
// inner "F" at bit 32 gives 8 + 4 = 12. A type that is no aligner comes back unchanged with offset
// 0, and a null field type ends the walk.
aligned_part strip_aligners(type *t) {
  int offset = 0;
  for (int levels = 0; ada_is_aligner_type(t); ++levels) {
    // The test comes before the step, so a thousand layers are stripped and one more raises the
    // error instead of looping without end.
    if (levels == aligner_levels_limit) error("%s", type_nesting_message);
    // The aligner test resolves typedefs on its own copy of the pointer, so t may still be a
    // typedef here and must be resolved before its fields are read.
    type *aligner = ada_check_typedef(t);
    offset += aligner->fields()[0].loc.bitpos / 8;
    t = aligner->fields()[0].type;
  }
  return {t, offset};
}

} // namespace

// Resolves typedefs with two Ada exceptions: a typedef of a thick pointer is returned as the
// typedef itself, and a stub enumeration is exchanged for its full declaration when one is found.
// Callers must therefore be ready to get a typedef back.
type *ada_check_typedef(type *t) {
  if (t == nullptr) return nullptr;
  for (;;) {
    if (t->code() == TYPE_CODE_TYPEDEF) {
      type *end = typedef_target(t);
      if (end != nullptr && is_thick_pntr(end)) return t;
    }
    type *resolved = check_typedef(t);
    // Only a tagged stub enumeration goes on to the symbol lookup, since the tag is the key for
    // it; any other result, null included, is final.
    if (resolved == nullptr || resolved->code() != TYPE_CODE_ENUM || !resolved->main_type->flag_stub ||
        resolved->main_type->tag_name.empty())
      return resolved;
    symbol *sym = ada_find_any_type_symbol(resolved->main_type->tag_name);
    if (sym == nullptr || sym->type == nullptr) return resolved;
    // The full declaration; when it is again a typedef, its thick-pointer rule applies to it.
    if (sym->type->code() != TYPE_CODE_TYPEDEF) return sym->type;
    // A typedef that leads back to itself would keep the loop running, so the stub is returned
    // instead.
    if (sym->type == t) return resolved;
    t = sym->type;
  }
}

// Where the type carries an auxiliary record, the chain of descriptive types decides and a name
// missing from it means no parallel type. The symbol tables are searched by name only for types
// without that record and for constrained packed arrays.
type *ada_find_parallel_type_with_name(type *t, std::string_view name) {
  if (has_ombrin_aux(t)) {
    // The descriptive types form a chain through the auxiliary records; it is walked a bounded number of steps so
    // that a chain that loops (from corrupt debugging information) ends.
    type *candidate = descriptive_type(t);
    for (int steps = 0; candidate != nullptr && steps < 1000; ++steps) {
      const std::string_view candidate_name = ada_type_name(candidate);
      if (candidate_name.empty()) {
        warning("unexpected null name on descriptive type");
        return nullptr;
      }
      if (candidate_name == name) return candidate;
      // The link to the next type can be read only from a candidate that has an auxiliary record
      // itself, so the chain ends at the first one without.
      if (!has_ombrin_aux(candidate)) break;
      candidate = descriptive_type(candidate);
    }
  }
  if (!has_ombrin_aux(t) || ada_is_constrained_packed_array_type(t)) return find_any_type(name);
  return nullptr;
}

// Appends the suffix to the type's name, so pkg__rec with "___XVE" looks for pkg__rec___XVE. A
// nameless type has no parallel types, as there is nothing to build the name from.
type *ada_find_parallel_type(type *t, std::string_view suffix) {
  const std::string_view name = ada_type_name(t);
  if (name.empty()) return nullptr;
  std::string wanted(name);
  wanted += suffix;
  return ada_find_parallel_type_with_name(t, wanted);
}

// Finds the real type through a parallel "___XVS" record with exactly one field. The type itself
// comes back when it is no record, is an aligner, or has no such usable parallel, so the result
// can be compared with the argument to see whether anything was found.
type *ada_get_base_type(type *raw_type) {
  if (!is_struct(raw_type) || ada_is_aligner_type(raw_type)) return raw_type;
  type *real_type_namer = ada_find_parallel_type(raw_type, "___XVS");
  if (real_type_namer == nullptr || real_type_namer->code() != TYPE_CODE_STRUCT || nfields(real_type_namer) != 1)
    return raw_type;
  const field &f = real_type_namer->fields()[0];
  // A field that is a reference points straight at the real type. Otherwise the field's name is
  // the name of the real type and has to be looked up.
  if (f.type != nullptr && f.type->code() == TYPE_CODE_REF) return f.type->target();
  type *real = find_any_type(f.name);
  return real != nullptr ? real : raw_type;
}

bool ada_is_aligner_type(type *t) {
  t = ada_check_typedef(t);
  if (t == nullptr) return false;
  // When padding records are not trusted over "___XVS" types, a record that has such a parallel is
  // refused here, which leaves it for ada_get_base_type to resolve by name.
  if (!trust_pad_over_xvs() && ada_find_parallel_type(t, "___XVS") != nullptr) return false;
  return t->code() == TYPE_CODE_STRUCT && nfields(t) == 1 && t->fields()[0].name == "F";
}

type *ada_aligned_type(type *t) { return ada_get_base_type(strip_aligners(t).inner); }

int ada_aligned_value_offset(type *t) { return strip_aligners(t).offset; }

// Skips the padding in front of the data. The offset is clamped to the size of the contents, so a
// buffer shorter than the padding gives an empty span rather than one past its end.
std::span<const uint8_t> ada_aligned_value_addr(type *t, std::span<const uint8_t> contents) {
  if (contents.data() == nullptr) return contents;
  const size_t offset = std::min(size_t(ada_aligned_value_offset(t)), contents.size());
  return contents.subspan(offset);
}

// Strips aligners as strip_aligners does, but also names the types it uncovers, and works from
// declared types alone without reading an object.
type *static_unwrap_type(type *t) {
  for (int levels = 0; ada_is_aligner_type(t); ++levels) {
    if (levels == aligner_levels_limit) error("%s", type_nesting_message);
    type *aligner = ada_check_typedef(t);
    type *inner = aligner->fields()[0].type;
    // A nameless inner type takes over the aligner's name, because parallel types are found by
    // name and the lookups further on would otherwise find nothing. The name is written into the
    // shared main type and stays there.
    if (inner != nullptr && ada_type_name(inner).empty())
      inner->main_type->name = type_owned_text(inner, ada_type_name(aligner));
    t = inner;
  }
  type *base = ada_get_base_type(t);
  return base == t ? t : to_static_fixed_type(base);
}

// Gives the record that describes the dynamic layout of t: t itself when its name already ends in
// "___XVE" with something before it, else its parallel type, else null.
type *dynamic_template_type(type *t) {
  t = ada_check_typedef(t);
  if (!is_struct(t)) return nullptr;
  const std::string_view name = ada_type_name(t);
  if (name.size() > 6 && name.ends_with("___XVE")) return t;
  return ada_find_parallel_type(t, "___XVE");
}

// Replaces each field's type by its static form and copies the template only when some field's
// type really changes. A template with nothing to change is returned itself, so callers can't
// assume a fresh type.
type *template_to_static_fixed_type(type *templ) {
  // A template's static copy is kept in its target-type slot.
  if (templ->main_type->target_type != nullptr) return templ->main_type->target_type;
  if (templ->fields().empty()) return templ;
  // A template that holds itself is left as it is where it comes round again.
  static record_path open;
  // The path is shared by the nested calls made through to_static_fixed_type and
  // static_unwrap_type, which is how a record met again further down is recognised.
  const record_step step(open, templ);
  if (step.again()) return templ;
  type *copy = nullptr;
  for (size_t f = 0; f < templ->fields().size(); ++f) {
    type *field_type = ada_check_typedef(templ->fields()[f].type);
    type *new_type;
    // A dynamic field is declared as a pointer to its real type, so the static form is made from
    // the pointer's target.
    if (is_dynamic_field(templ, int(f)))
      new_type = to_static_fixed_type(field_type->target());
    else
      new_type = static_unwrap_type(field_type);
    if (copy == nullptr && new_type != field_type) {
      copy = alloc_type_copy(templ);
      // The copy is stored before the remaining fields are worked out, so a nested visit to the
      // same template finds it and returns early.
      templ->main_type->target_type = copy;
      copy->main_type->code = templ->code();
      copy->main_type->type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
      copy->main_type->type_specific.cplus_stuff = &cplus_struct_default;
      set_fields(*copy->main_type, templ->fields());
      copy->main_type->name = type_owned_text(copy, ada_type_name(templ));
      copy->main_type->tag_name = {};
      // The mark makes to_static_fixed_type return this copy at once instead of fixing it a second
      // time.
      copy->main_type->flag_fixed_instance = true;
      copy->length = 0;
    }
    type *holder = copy != nullptr ? copy : templ;
    holder->main_type->fields[f].type = new_type;
    holder->main_type->fields[f].name = templ->fields()[f].name;
  }
  return copy != nullptr ? copy : templ;
}

// Picks the template by kind: "___XVE" for records and "___XVU" for unions, with the type itself
// standing in when no parallel exists. Null, already fixed and all other types need no template.
type *to_static_fixed_type(type *t) {
  if (t == nullptr || t->main_type->flag_fixed_instance) return t;
  t = ada_check_typedef(t);
  switch (t->code()) {
  case TYPE_CODE_STRUCT: {
    type *templ = dynamic_template_type(t);
    return template_to_static_fixed_type(templ != nullptr ? templ : t);
  }
  case TYPE_CODE_UNION: {
    type *templ = ada_find_parallel_type(t, "___XVU");
    return template_to_static_fixed_type(templ != nullptr ? templ : t);
  }
  default: return t;
  }
}

// Accepts the exact name or the name followed by a "___" encoding: target next matches next and
// next___XVL but not next_item. Names ending in "___XVN" are refused even when the front matches.
bool field_name_match(std::string_view field_name, std::string_view target) {
  if (field_name.data() == nullptr || !field_name.starts_with(target)) return false;
  if (field_name.ends_with("___XVN")) return false;
  return field_name.size() == target.size() || field_name.substr(target.size()).starts_with("___");
}

// The first matching field wins. Without a match the result is -1 if maybe_missing is set;
// otherwise the call raises an error and does not return.
int ada_get_field_index(type *t, std::string_view field_name, bool maybe_missing) {
  type *struct_type = check_typedef(t);
  for (int i = 0; i < nfields(struct_type); ++i)
    if (field_name_match(struct_type->fields()[i].name, field_name)) return i;
  if (!maybe_missing) {
    const std::string type_text(type_name_no_tag(struct_type));
    error("Unable to find field %s in struct %s.  Aborting", field_name, type_text);
  }
  return -1;
}

bool ada_is_parent_field(type *t, int n) {
  const std::string_view name = check_typedef(t)->fields()[size_t(n)].name;
  return name.starts_with("PARENT") || name.starts_with("_parent");
}

// Wrapper fields are looked through rather than shown as components. The test of the first letter
// is case-sensitive, so a component named size is not taken for an "S" wrapper.
bool ada_is_wrapper_field(type *t, int n) {
  const std::string_view name = t->fields()[size_t(n)].name;
  if (name.empty()) return false;
  return name.starts_with("PARENT") || name.starts_with("_parent") || name[0] == 'S' || name[0] == 'R' ||
         name[0] == 'O';
}

// Both signs are needed: the "___XVL" mark in the name and a pointer type, whose target callers
// then use as the field's real type.
bool is_dynamic_field(type *t, int n) {
  const field &f = t->fields()[size_t(n)];
  return f.name.find("___XVL") != std::string_view::npos && f.type != nullptr && f.type->code() == TYPE_CODE_PTR;
}

// A variant part is a union held directly or reached through a dynamic field, so a variant part of
// varying size is recognised as well.
bool ada_is_variant_part(type *t, int n) {
  type *field_type = t->fields()[size_t(n)].type;
  if (field_type == nullptr) return false;
  if (field_type->code() == TYPE_CODE_UNION) return true;
  return is_dynamic_field(t, n) && field_type->target() != nullptr && field_type->target()->code() == TYPE_CODE_UNION;
}

record_step::record_step(record_path &path, type *t) : path_(path) {
  type *real = ada_check_typedef(t);
  const main_type *record = real != nullptr ? real->main_type : nullptr;
  // Records are compared by main type, so variants of one type count as the same. A record already
  // on the path is not pushed twice.
  again_ = std::ranges::find(path, record) != path.end();
  if (!again_) path.push_back(record);
}

// Tells whether a component should be hidden from the user. An index outside the record counts as
// ignored, so callers may pass one without checking it first.
bool ada_is_ignored_field(type *t, int n) {
  if (n < 0 || n >= nfields(t)) return true;
  const std::string_view name = t->fields()[size_t(n)].name;
  if (name.empty()) return true;
  if (name[0] == '_' && !name.starts_with("_parent")) return true;
  // A tagged record's dispatch-table and interface-tag components are the run time's, not the user's.
  if (ada_is_tagged_type(t, true)) {
    type *field_type = t->fields()[size_t(n)].type;
    if (field_type != nullptr) {
      if (field_type->code() == TYPE_CODE_PTR && field_type->target() != nullptr &&
          ada_type_name(field_type->target()) == "ada__tags__dispatch_table")
        return true;
      if (ada_type_name(field_type) == "ada__tags__interface_tag") return true;
    }
  }
  return false;
}

int variant_field_index(type *t) {
  if (!is_struct(t)) return -1;
  for (int f = 0; f < nfields(t); ++f)
    if (ada_is_variant_part(t, f)) return f;
  return -1;
}

std::string ada_variant_discrim_name(type *variant_type) {
  type *t = variant_type;
  if (t != nullptr && t->code() == TYPE_CODE_PTR) t = t->target();
  const std::string_view name = ada_type_name(t);
  if (name.empty()) return {};
  // The discriminant's name stands between "___XVN" and the separator before it. Ada identifiers never hold "__",
  // so a double underscore ends the name as a triple one does: pkg__rec__disc___XVN names disc.
  if (name.size() < 6) return {};
  // The length test above keeps this subtraction from wrapping. In pkg__rec__disc___XVN the mark
  // is found at 14, the backward walk stops at 10 just after the "__", and the four characters
  // between are disc.
  const size_t xvn = name.rfind("___XVN", name.size() - 6);
  if (xvn == std::string_view::npos || xvn == 0) return {};
  size_t start = xvn;
  for (; start != 3; --start) {
    if (start == 1) return {};
    if ((start > 3 && name.substr(start - 2, 2) == "__") || name[start - 1] == '.') break;
  }
  return std::string(name.substr(start, xvn - start));
}

std::string ada_enum_name(std::string_view name) {
  // Unqualify: after the last '.', or past each "__" that does not begin an overload suffix.
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    name.remove_prefix(dot + 1);
  } else {
    for (size_t at = name.find("__"); at != std::string_view::npos; at = name.find("__")) {
      // A digit after "__" begins an overload suffix, so pkg__red__2 loses pkg__ here and keeps
      // red__2; the cut at the end then leaves red.
      if (at + 2 < name.size() && std::isdigit(static_cast<unsigned char>(name[at + 2]))) break;
      name.remove_prefix(at + 2);
    }
  }
  if (name.starts_with('Q')) {
    // A character literal: QU and QW give the code in hexadecimal.
    if (name.size() > 2 && (name[1] == 'U' || name[1] == 'W')) {
      unsigned long code = 0;
      size_t digits = 0;
      // Reading stops after eight digits, which keeps the code within 32 bits and the formatted
      // text within its buffer.
      for (size_t i = 2; i < name.size() && std::isxdigit(static_cast<unsigned char>(name[i])) && digits < 8; ++i) {
        code = code * 16 + unsigned(std::isdigit(static_cast<unsigned char>(name[i]))
                                        ? name[i] - '0'
                                        : std::tolower(static_cast<unsigned char>(name[i])) - 'a' + 10);
        ++digits;
      }
      if (digits > 0) {
        char text[16];
        // Printable ASCII is shown as a quoted character, anything else in brackets: QU41 gives
        // 'A', QUe9 gives ["e9"] and QW0391 gives ["0391"].
        if (code >= 0x20 && code < 0x7f)
          std::snprintf(text, sizeof text, "'%c'", int(code));
        else if (name[1] == 'U')
          std::snprintf(text, sizeof text, "[\"%02lx\"]", code & 0xffffffff);
        else
          std::snprintf(text, sizeof text, "[\"%04lx\"]", code & 0xffffffff);
        return text;
      }
    }
    return std::string(name);
  }
  size_t cut = name.find("__");
  if (cut == std::string_view::npos) cut = name.find('$');
  return std::string(cut == std::string_view::npos ? name : name.substr(0, cut));
}

bool ada_is_character_type(type *t) {
  if (t == nullptr) return false;
  // A typedef names the same type: its own name or its target's may say "character".
  if (t->code() == TYPE_CODE_TYPEDEF) {
    type *target = check_typedef(t);
    if (ada_is_character_type(target)) return true;
    const std::string_view name = ada_type_name(t);
    // The typedef's own name counts only over an integer or range, so a record that happens to be
    // called character is not one.
    return (target->code() == TYPE_CODE_INT || target->code() == TYPE_CODE_RANGE) &&
           (name == "character" || name == "wide_character" || name == "wide_wide_character");
  }
  const type_code code = t->code();
  if (code == TYPE_CODE_CHAR) return true;
  if (code != TYPE_CODE_INT && code != TYPE_CODE_RANGE) return false;
  const std::string_view name = ada_type_name(t);
  return name == "character" || name == "wide_character" || name == "wide_wide_character" || name == "unsigned char";
}

// A string is a one-dimensional array of characters, either a simple array or one behind a
// descriptor. Pointers are refused before the array tests are made.
bool ada_is_string_type(type *t) {
  t = ada_check_typedef(t);
  if (t == nullptr || t->code() == TYPE_CODE_PTR) return false;
  if (!ada_is_simple_array_type(t) && !ada_is_array_descriptor_type(t)) return false;
  if (ada_array_arity(t) != 1) return false;
  return ada_is_character_type(ada_array_element_type(t, 1));
}

bool ada_is_system_address_type(type *t) { return t != nullptr && t->name() == "system__address"; }

// Views the bytes of v as type t without converting them. When v already has that type, v itself
// is returned and not a copy.
value_ref_ptr coerce_unspec_val_to_type(value &v, type *t) {
  t = ada_check_typedef(t);
  if (v.type == t) return value_ref_ptr(&v);
  if (t->length > unsigned(varsize_limit())) error("object size is larger than varsize-limit");
  value_ref_ptr result;
  // A value not yet read, or one shorter than t, cannot supply all the bytes, so the result is
  // left lazy to be read later at the address set below. Otherwise the bytes at hand are copied.
  if (v.lazy || v.type == nullptr || check_typedef(v.type)->length < t->length) {
    result = allocate_value_lazy(t);
  } else {
    result = allocate_value(t);
    const std::span<const uint8_t> old = value_contents_for_printing(v);
    const std::span<uint8_t> fresh = value_contents_raw(*result);
    std::memcpy(fresh.data(), old.data(), std::min<size_t>(t->length, old.size()));
  }
  // The location, bit position and address carry over from v so that the result still denotes the
  // same object and can be assigned through.
  set_value_component_location(*result, v);
  result->bitsize = v.bitsize;
  result->bitpos = v.bitpos;
  if (result->lval != lval_internalvar && result->lval != lval_internalvar_component)
    set_value_address(*result, value_address(v));
  result->optimized_out = v.optimized_out;
  return result;
}

} // namespace vesk
