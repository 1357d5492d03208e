// The C++ miscellaneous records: they turn structures into classes, and pointers into references.
#include "corvel/debuginfo/ieee/reader_state.h"
#include "corvel/debuginfo/model/failure.h"

namespace corvel::ieee {
namespace {

// The flags of base classes, data members and methods.
constexpr uint64_t base_private = 0x1, base_virtual = 0x2, member_static = 0x4, member_friend = 0x10;
// The two low bits form the visibility, so a method's flags 0x24 mean public (0), static (0x4) and
// const (0x20).
constexpr uint64_t method_const = 0x20, method_volatile = 0x40, visibility_mask = 0x3;
// The flags of class overhead.
constexpr uint64_t overhead_with_value = 0x4, overhead_named = 0x8;

/// How many items each member specification of a class takes, its letter included.
constexpr int64_t base_items = 5, data_items = 4, method_items = 5, virtual_method_items = 6, vtable_items = 5;
// The first counts the kind and the tag name, without the category; the second counts the
// category, the function's name and the number of defaults.
constexpr int64_t class_head_items = 2, defaults_head_items = 3;

constexpr uint64_t reference_global = 0, reference_static = 1, reference_local = 2, reference_member = 3;

/// What a class record gathers before the class is made.
struct class_members {
  std::vector<debug_field> fields;
  std::vector<debug_baseclass> baseclasses;
  std::vector<debug_method> methods;
  // Null unless a vtable item names the class that holds the pointer.
  debug_type vptrbase = nullptr;
  bool ownvptr = false;

  /// `name` lies in the records, so a new method gets a copy of it from `copy`.
  template <class Copy> void add_variant(std::string_view name, debug_method_variant variant, Copy copy) {
    // Overloads share one method: a second `f` adds a variant to the first one's list, and no
    // further copy of the name is made.
    auto method = std::ranges::find(methods, name, &debug_method::name);
    if (method == methods.end()) method = methods.insert(methods.end(), {copy(name), {}});
    method->variants.push_back(variant);
  }
};

// Gives the first match, or null. The pointer goes into `fields`, so callers can subtract the
// start to get an index.
const debug_field *field_named(std::span<const debug_field> fields, std::string_view name) {
  const auto found = std::ranges::find(fields, name, &debug_field::name);
  return found == fields.end() ? nullptr : &*found;
}

} // namespace

// Reads the category and passes the record on. `count` covers the items of the whole record and
// matters to the two kinds of varying length. The M and z records are read past and have no
// effect, but their items must be consumed so that the next record is found.
void ieee_reader::ieee_read_cxx_misc(uint64_t count) {
  const size_t category_position = here();
  const uint64_t category = ieee_require_asn();
  const size_t position = here();
  switch (category) {
  case 'T': return ieee_read_cxx_class(position, count);
  case 'M':
    (void)ieee_require_asn();
    // The text is optional and is recognised by the first byte of its record code.
    if (peek() == ieee_atn_record_enum >> 8) (void)ieee_require_atn65();
    return;
  case 'B': return ieee_read_cxx_defaults(position, count);
  case 'R': return ieee_read_reference(position);
  case 'z':
    for (int i = 0; i < 3; ++i) (void)ieee_require_atn65();
    (void)ieee_require_asn();
    return;
  default: ieee_error(category_position, "unrecognized C++ misc record");
  }
}

debug_visibility ieee_reader::cxx_visibility(size_t position, uint64_t flags) const {
  switch (flags & visibility_mask) {
  case 0: return DEBUG_VISIBILITY_PUBLIC;
  case 1: return DEBUG_VISIBILITY_PRIVATE;
  case 2: return DEBUG_VISIBILITY_PROTECTED;
  default: ieee_error(position, "unknown C++ visibility");
  }
}

/// The first entry of the current module's names that has exactly `name`.
const ieee_var *ieee_reader::find_module_var(std::string_view name) const {
  const auto found = std::ranges::find_if(vars_, [&](const auto &entry) { return entry.second.name == name; });
  return found == vars_.end() ? nullptr : &found->second;
}

void ieee_reader::ieee_read_cxx_class(size_t position, uint64_t count) {
  const uint64_t class_kind = ieee_require_asn();
  const std::string_view tag_name = ieee_require_atn65();
  // Searched from the back, so the last tag of that name wins.
  const auto tag = std::ranges::find(tags_.rbegin(), tags_.rend(), tag_name, &ieee_tag::name);
  if (tag == tags_.rend()) ieee_error(position, "undefined C++ object");
  const std::span<const debug_field> structure = debug_get_fields(tag->type);

  class_members members;
  // The count covers the category, which has been read.
  for (auto left = int64_t(count) - 1 - class_head_items; left > 0;) {
    const size_t spec_position = here();
    // Each case takes off exactly the items that it reads, or the loop would run into the next
    // record or stop early. A class with one data member and one method has count 3 + 4 + 5 = 12:
    // `left` starts at 9, falls to 5 and then to 0.
    const uint64_t letter = ieee_require_asn();
    switch (letter) {
    case 'b': {
      left -= base_items;
      const uint64_t flags = ieee_require_asn();
      const std::string_view base_name = ieee_require_atn65();
      const uint64_t inline_value = ieee_require_asn();
      const std::string_view field_name = ieee_require_atn65();
      // A friend is no base, but its items had to be read first to reach the next letter.
      if (flags & member_friend) break;
      // Exactly one of two forms is accepted: a field name with the value 0, or no name with
      // another value. Without a name the base stays at bit 0.
      if (field_name.empty() == (inline_value == 0)) ieee_error(position, "unsupported C++ object type");
      const debug_type base = model_.debug_find_tagged_type(base_name);
      if (!base) ieee_error(position, "C++ base class not defined");
      unsigned bitpos = 0;
      if (!field_name.empty()) {
        if (structure.empty()) ieee_error(position, "C++ object has no fields");
        const debug_field *const field = field_named(structure, field_name);
        if (!field) ieee_error(position, "C++ base class not found in container");
        bitpos = field->bitpos;
      }
      // The lowest bit alone decides here, so a base is private or public, never protected.
      members.baseclasses.push_back({base, bitpos, (flags & base_virtual) != 0,
                                     (flags & base_private) ? DEBUG_VISIBILITY_PRIVATE : DEBUG_VISIBILITY_PUBLIC});
      break;
    }
    case 'd': {
      left -= data_items;
      const uint64_t flags = ieee_require_asn();
      // The member's own name comes first. The second is the variable that holds a static member,
      // or else the field of the plain structure.
      const std::string_view member_name = ieee_require_atn65(), second_name = ieee_require_atn65();
      debug_field member{copy(member_name)};
      if (flags & member_static) {
        const ieee_var *const holder = find_module_var(second_name);
        // A variable that is not in the module gives the member type void; one that is there
        // without a type is an error.
        if (holder && !holder->type) ieee_error(position, "C++ static member has no type");
        member.type = holder ? holder->type : ieee_builtin_type(position, builtin_void);
        member.physname = copy(second_name);
      } else {
        if (structure.empty()) ieee_error(position, "C++ object has no fields");
        const debug_field *const field = field_named(structure, second_name);
        if (!field) ieee_error(position, "C++ data member not found in container");
        member.type = field->type;
        // A later reference record may turn this pointer into a reference. The member therefore
        // gets an indirect type on a slot, and `find_reference_slot` finds that slot under the
        // field's index in the structure.
        if (debug_get_type_kind(member.type) == DEBUG_KIND_POINTER) {
          if (tag->fslots.empty()) tag->fslots.resize(structure.size());
          const auto index = size_t(field - structure.data());
          if (index >= tag->fslots.size()) ieee_error(position, "C++ data member lies beyond its structure");
          if (!tag->fslots[index]) tag->fslots[index] = model_.make_slot();
          *tag->fslots[index] = member.type;
          member.type = model_.debug_make_indirect_type(tag->fslots[index]);
        }
        if (field->bitpos == ~0u || field->bitsize == ~0u) ieee_error(position, "bad C++ field bit pos or size");
        member.bitpos = field->bitpos;
        member.bitsize = field->bitsize;
      }
      member.visibility = cxx_visibility(position, flags);
      members.fields.push_back(member);
      break;
    }
    case 'm':
    case 'v': {
      const bool is_virtual = letter == 'v';
      left -= is_virtual ? virtual_method_items : method_items;
      const uint64_t flags = ieee_require_asn();
      const std::string_view method_name = ieee_require_atn65(), mangled_name = ieee_require_atn65();
      const uint64_t voffset = is_virtual ? ieee_require_asn() : 0;
      (void)ieee_require_asn();
      if (flags & member_friend) break;

      debug_type type;
      // With the function known, the method takes over its return and parameter types and gets
      // this class as its object. Otherwise a function returning void stands in.
      if (const ieee_var *const function = find_module_var(mangled_name)) {
        if (debug_get_type_kind(function->type) != DEBUG_KIND_FUNCTION)
          ieee_error(position, "bad type for C++ method function");
        const debug_type return_type = debug_get_return_type(function->type);
        const debug_arguments *const arguments = debug_get_parameter_types(function->type);
        if (!return_type || !arguments) ieee_error(position, "no type information for C++ method function");
        type = model_.debug_make_method_type(return_type, tag->type, *arguments);
      } else {
        type = model_.debug_make_function_type(ieee_builtin_type(position, builtin_void));
      }
      const bool is_static = (flags & member_static) != 0;
      if (is_static && is_virtual) ieee_error(position, "C++ static virtual method");
      members.add_variant(method_name,
                          {.physname = copy(mangled_name),
                           .type = type,
                           .visibility = cxx_visibility(position, flags),
                           .constp = (flags & method_const) != 0,
                           .volatilep = (flags & method_volatile) != 0,
                           .is_static = is_static,
                           .voffset = voffset,
                           .context = is_virtual ? tag->type : nullptr},
                          [&](std::string_view name) { return copy(name); });
      break;
    }
    case 'o': {
      const uint64_t flags = ieee_require_asn();
      // Tested first, so flags with both bits, 0xc, still take four items: letter, flags, text and
      // number. A bare name takes three.
      if (flags & overhead_with_value) {
        (void)ieee_require_atn65();
        (void)ieee_require_asn();
        left -= 4;
      } else if (flags & overhead_named) {
        (void)ieee_require_atn65();
        left -= 3;
      } else {
        ieee_error(position, "unrecognized C++ object overhead spec");
      }
      break;
    }
    case 'z': {
      left -= vtable_items;
      (void)ieee_require_atn65();
      (void)ieee_require_asn();
      const std::string_view holder = ieee_require_atn65();
      (void)ieee_require_asn();
      // No name means that the class holds its own virtual table pointer; otherwise the named
      // class must be known already.
      if (holder.empty()) {
        members.ownvptr = true;
      } else {
        members.vptrbase = model_.debug_find_tagged_type(holder);
        if (!members.vptrbase) ieee_error(position, "undefined C++ vtable");
      }
      break;
    }
    default: ieee_error(spec_position, "unrecognized C++ object spec");
    }
  }

  // Taken before the slot is overwritten. References through the slot then see the class in place
  // of the plain structure.
  const unsigned size = debug_get_type_size(*tag->slot);
  *tag->slot = model_.debug_make_object_type(
      class_kind != 'u', size,
      {std::move(members.fields), std::move(members.baseclasses), std::move(members.methods), members.vptrbase},
      members.ownvptr);
}

void ieee_reader::ieee_read_cxx_defaults(size_t position, uint64_t count) {
  // Finds the innermost open block that has a function's index; blocks nested in it without one
  // are passed over.
  const auto function = std::ranges::find_if(blockstack_.rbegin(), blockstack_.rend(),
                                             [](const ieee_block &block) { return block.fnindx.has_value(); });
  if (function == blockstack_.rend()) ieee_error(position, "C++ default values not in a function");

  (void)ieee_require_atn65();
  const uint64_t defaults = ieee_require_asn();
  // What the defaults leave over are parameter numbers. With count 7 and two defaults of codes 0
  // and 1, `left` goes from 4 to 3 to 1, so one number follows.
  auto left = int64_t(count) - defaults_head_items;
  for (uint64_t i = 0; i < defaults; ++i) {
    const uint64_t code = ieee_require_asn();
    --left;
    switch (code) {
    case 0:
    case 4: break;
    case 1:
    case 2: (void)ieee_require_asn(); break;
    case 3:
    case 7: (void)ieee_require_atn65(); break;
    default: ieee_error(position, "unrecognized C++ default type");
    }
    if (code != 0 && code != 4) --left;
  }

  const auto entry = types_.find(*function->fnindx);
  // This is a copy of the list, kept alive by the reference; the pointers in it still lead to the
  // function's own parameter types, which the loop below changes.
  const std::vector<debug_type *> &slots =
      entry == types_.end() ? std::vector<debug_type *>() : entry->second.arg_slots;
  for (; left > 0; --left) {
    const uint64_t number = ieee_require_asn();
    // Parameters are numbered from 1; 0 and numbers past the end give null and so the error below.
    debug_type *const slot = number >= 1 && number <= slots.size() ? slots[number - 1] : nullptr;
    if (!slot || debug_get_type_kind(*slot) != DEBUG_KIND_POINTER)
      ieee_error(position, "reference parameter is not a pointer");
    *slot = model_.debug_make_reference_type(debug_get_target_type(*slot));
  }
}

debug_type *ieee_reader::find_reference_slot(size_t position, uint64_t kind, std::string_view class_name,
                                             std::string_view name) {
  if (kind == reference_member) {
    const auto tag = std::ranges::find(tags_.rbegin(), tags_.rend(), class_name, &ieee_tag::name);
    // Reading the class record makes the slots, so that record has to come before the reference.
    if (tag == tags_.rend() || tag->fslots.empty()) return nullptr;
    const std::span<const debug_field> fields = debug_get_fields(tag->type);
    if (fields.empty()) ieee_error(position, "C++ reference in class with no fields");
    const debug_field *const field = field_named(fields, name);
    if (!field) return nullptr;
    const auto index = size_t(field - fields.data());
    if (index >= tag->fslots.size()) ieee_error(position, "C++ reference lies beyond its structure");
    // Null for a field that was no pointer in the class record, which the caller reports as not
    // found.
    return tag->fslots[index];
  }

  // The module's names go before the global ones, and in both the last entry is tried first.
  for (const ieee_vars *table : {&vars_, global_vars_ ? &*global_vars_ : nullptr}) {
    if (!table) continue;
    for (const auto &[index, var] : std::ranges::reverse_view(*table)) {
      if (!var.pslot || var.name != name) continue;
      bool fits;
      switch (kind) {
      case reference_global:
        fits = var.kind == IEEE_GLOBAL || var.kind == IEEE_EXTERNAL || var.kind == IEEE_FUNCTION;
        break;
      case reference_static: fits = var.kind == IEEE_STATIC || var.kind == IEEE_FUNCTION; break;
      case reference_local: fits = var.kind == IEEE_LOCAL; break;
      default: ieee_error(position, "unrecognized C++ reference type");
      }
      if (fits) return var.pslot;
    }
  }
  return nullptr;
}

void ieee_reader::ieee_read_reference(size_t position) {
  const uint64_t kind = ieee_require_asn();
  // A class name is in the record for member references alone; reading it for other kinds would
  // take the variable's name.
  const std::string_view class_name = kind == reference_member ? ieee_require_atn65() : std::string_view();
  const std::string_view name = ieee_require_atn65();
  debug_type *const slot = find_reference_slot(position, kind, class_name, name);
  if (!slot) ieee_error(position, "C++ reference not found");
  // The pointer's target is kept, so "pointer to int" becomes "reference to int" in place, also
  // for an indirect type that a class member has on the slot.
  if (debug_get_type_kind(*slot) != DEBUG_KIND_POINTER) ieee_error(position, "C++ reference is not pointer");
  *slot = model_.debug_make_reference_type(debug_get_target_type(*slot));
}

} // namespace corvel::ieee
