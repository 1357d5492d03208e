// Run-time tags of Ada tagged records: the "_tag" component points to the type's dispatch table, through which the
// run time names the object's real type and, for an object seen through an interface, the offset back to the whole
// object. Nothing read here raises an error: a tag that cannot be read names no type.
#include "vesk/languages/ada/ada_contents.h"
#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_lookup.h"
#include "vesk/languages/ada/ada_names.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/support/errors.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_arithmetic.h"

#include <algorithm>
#include <cctype>

namespace vesk {

bool ada_is_tag_type(type *t) {
  t = ada_check_typedef(t);
  if (t == nullptr || t->code() != TYPE_CODE_PTR) return false;
  return ada_type_name(t->target()) == "ada__tags__dispatch_table";
}

bool ada_is_tagged_type(type *t, bool refok) {
  return ada_lookup_struct_elt_type(t, "_tag", refok, true, nullptr) != nullptr;
}

type *ada_tag_type(value &v) { return ada_lookup_struct_elt_type(v.type, "_tag", true, false, nullptr); }

value_ref_ptr ada_value_tag(value &v) { return ada_value_struct_elt(v, "_tag", false); }

value_ref_ptr value_tag_from_contents_and_address(type *t, std::span<const uint8_t> contents, CORE_ADDR address) {
  type *tag_type = nullptr;
  int tag_byte_offset = 0;
  if (!find_struct_field("_tag", t, 0, &tag_type, &tag_byte_offset, nullptr, nullptr, nullptr)) return {};
  return value_of_contents(tag_type, contents_at(contents, tag_byte_offset), address_at(address, tag_byte_offset));
}

namespace {

/// Whether the dispatch table is of the older layout, whose record holds the type-specific data itself.
bool is_ada95_tag(value &tag) { return bool(ada_value_struct_elt(tag, "tsd", true)); }

/// The type-specific data of the current layout: the word just before the dispatch table points to it.
value_ref_ptr tsd_from_tag(value &tag) {
  ada_inferior_data &data = current_ada_inferior_data();
  // Looked up once per inferior; the Ada language forgets it when the inferior exits.
  if (data.tsd_type == nullptr)
    if (symbol *sym = ada_find_any_type_symbol("ada__tags__type_specific_data")) data.tsd_type = sym->type;
  type *tsd_type = data.tsd_type;
  if (tsd_type == nullptr) return {};
  value_ref_ptr pointer = value_cast(lookup_pointer_type(lookup_pointer_type(tsd_type)), tag);
  value_ref_ptr previous = value_ptradd(*pointer, -1);
  return value_ind(*previous);
}

/// The NUL-terminated name at `address`: at most 1022 characters of the 1023 bytes read.
std::string read_expanded_name(CORE_ADDR address) {
  char buffer[1024];
  read_memory_string(address, buffer, 1023);
  return std::string(buffer);
}

} // namespace

std::optional<std::string> ada_tag_name(value &tag) {
  if (!ada_is_tag_type(tag.type)) return std::nullopt;
  std::optional<std::string> name;
  // Reading a tag fails often (an object not yet initialised); the failure is no error, the type has no name.
  (void)catch_exception(RETURN_MASK_ERROR, [&] {
    value_ref_ptr tsd = ada_value_struct_elt(tag, "tsd", true);
    if (!tsd) tsd = tsd_from_tag(tag);
    if (!tsd) return;
    value_ref_ptr expanded_name = ada_value_struct_elt(*tsd, "expanded_name", true);
    if (!expanded_name) return;
    std::string text = read_expanded_name(value_as_address(*expanded_name));
    for (char &c : text)
      if (std::isalpha(static_cast<unsigned char>(c))) c = char(std::tolower(static_cast<unsigned char>(c)));
    name = std::move(text);
  });
  return name;
}

type *type_from_tag(value &tag) {
  const std::optional<std::string> name = ada_tag_name(tag);
  if (!name) return nullptr;
  symbol *sym = ada_find_any_type_symbol(ada_encode(*name));
  return sym != nullptr ? sym->type : nullptr;
}

std::optional<int64_t> ada_tag_offset_to_top(value &tag) {
  // Only the current layout records where the whole object starts.
  if (is_ada95_tag(tag)) return 0;
  type *ptr_type = lookup_pointer_type(get_builtin_type(get_type_arch(tag.type)).builtin_data_ptr);
  int64_t offset_to_top = 0;
  if (catch_exception(RETURN_MASK_ERROR, [&] {
        value_ref_ptr words = value_cast(ptr_type, tag);
        value_ref_ptr slot = value_ptradd(*words, -2);
        value_ref_ptr offset = value_ind(*slot);
        // The word is a signed offset; read through the pointer type it would come out unsigned, and the run
        // time's -1 would be taken for a distance.
        const unsigned bits = 8 * check_typedef(offset->type)->length;
        offset_to_top = value_as_long(*offset);
        if (bits > 0 && bits < 64) offset_to_top = int64_t(uint64_t(offset_to_top) << (64 - bits)) >> (64 - bits);
      }))
    return std::nullopt;
  // -1 is the run time's mark of an offset it does not know.
  if (offset_to_top == -1) return std::nullopt;
  return offset_to_top;
}

value_ref_ptr ada_tag_value_at_base_address(value &obj) {
  type *obj_type = obj.type;
  if (obj_type->code() == TYPE_CODE_PTR || obj_type->code() == TYPE_CODE_REF) return value_ref_ptr(&obj);
  value_ref_ptr tag = ada_value_tag(obj);
  if (!tag) return value_ref_ptr(&obj);
  const std::optional<int64_t> offset_to_top = ada_tag_offset_to_top(*tag);
  // 0 is the whole object already.
  if (!offset_to_top || *offset_to_top == 0) return value_ref_ptr(&obj);
  const CORE_ADDR base_address = value_address(obj) - CORE_ADDR(*offset_to_top);
  // A bogus offset (an object not yet initialised) finds no proper tag there.
  value_ref_ptr base_tag = value_tag_from_contents_and_address(obj_type, {}, base_address);
  if (!base_tag) return value_ref_ptr(&obj);
  type *real_type = type_from_tag(*base_tag);
  if (real_type == nullptr) return value_ref_ptr(&obj);
  return value_from_contents_and_address(real_type, nullptr, base_address);
}

type *ada_parent_type(type *t) {
  t = ada_check_typedef(t);
  if (t == nullptr || t->code() != TYPE_CODE_STRUCT) return nullptr;
  for (int i = 0; i < int(t->fields().size()); ++i) {
    if (!ada_is_parent_field(t, i)) continue;
    type *parent = t->fields()[size_t(i)].type;
    if (parent != nullptr && parent->code() == TYPE_CODE_PTR) parent = parent->target();
    return ada_check_typedef(ada_get_base_type(parent));
  }
  return nullptr;
}

} // namespace vesk
