/*
 * Keeps the types that stabs name by number or tag, and hands out forward references for those not
 * yet defined. A reference goes through a slot, which is empty at first and is filled by the
 * parser or by resolve_tag, so that what was built on it earlier sees the definition. File numbers
 * start afresh with each source file, while the slots, built-in types and tags live as long as the
 * table. declare_unresolved_tags belongs at the end, when no more definitions can come.
 */
#include "corvel/debuginfo/stabs/type_table.h"

#include "corvel/debuginfo/model/failure.h"

namespace corvel {
namespace {

/// The types numbered -1, -2 and so on.
constexpr debug_basic_type builtin_types[] = {
    {"int", DEBUG_KIND_INT, 4},
    {"char", DEBUG_KIND_INT, 1},
    {"short", DEBUG_KIND_INT, 2},
    {"long", DEBUG_KIND_INT, 4},
    {"unsigned char", DEBUG_KIND_INT, 1, true},
    {"signed char", DEBUG_KIND_INT, 1},
    {"unsigned short", DEBUG_KIND_INT, 2, true},
    {"unsigned int", DEBUG_KIND_INT, 4, true},
    {"unsigned long", DEBUG_KIND_INT, 4, true},
    {"unsigned long", DEBUG_KIND_INT, 4, true},
    {"void", DEBUG_KIND_VOID},
    {"float", DEBUG_KIND_FLOAT, 4},
    {"double", DEBUG_KIND_FLOAT, 8},
    {"long double", DEBUG_KIND_FLOAT, 8},
    {"integer", DEBUG_KIND_INT, 4},
    {"boolean", DEBUG_KIND_BOOL, 4},
    {"short real", DEBUG_KIND_FLOAT, 4},
    {"real", DEBUG_KIND_FLOAT, 8},
    {"stringptr", DEBUG_KIND_ILLEGAL},
    {"character", DEBUG_KIND_INT, 1, true},
    {"logical*1", DEBUG_KIND_BOOL, 1},
    {"logical*2", DEBUG_KIND_BOOL, 2},
    {"logical*4", DEBUG_KIND_BOOL, 4},
    {"logical", DEBUG_KIND_BOOL, 4},
    {"complex", DEBUG_KIND_COMPLEX, 8},
    {"double complex", DEBUG_KIND_COMPLEX, 16},
    {"integer*1", DEBUG_KIND_INT, 1},
    {"integer*2", DEBUG_KIND_INT, 2},
    {"integer*4", DEBUG_KIND_INT, 4},
    {"wchar", DEBUG_KIND_INT, 2},
    {"long long", DEBUG_KIND_INT, 8},
    {"unsigned long long", DEBUG_KIND_INT, 8, true},
    {"logical*8", DEBUG_KIND_BOOL, 8},
    {"integer*8", DEBUG_KIND_INT, 8},
};

} // namespace

void stab_type_table::start_source_file() {
  // Only the numbering is cleared. The maps stay in all_files_, because finished include files may
  // be used again by later units.
  files_.clear();
  add_file();
}

// A deque does not move its elements when it grows at the end, so pointers to the maps stay valid.
stab_type_table::file_types &stab_type_table::add_file() { return *files_.emplace_back(&all_files_.emplace_back()); }

debug_type *stab_type_table::stab_find_slot(stab_type_number number) {
  if (number.file < 0 || static_cast<size_t>(number.file) >= files_.size()) {
    debug_error("Type file number %d out of range", number.file);
    return nullptr;
  }
  if (number.index < 0) {
    debug_error("Type index number %d out of range", number.index);
    return nullptr;
  }
  // The first mention of a number creates its slot, and later ones get the same slot, whether they
  // define the type or refer to it.
  debug_type *&slot = (*files_[static_cast<size_t>(number.file)])[number.index];
  if (!slot) slot = model.make_slot();
  return slot;
}

debug_type stab_type_table::stab_find_type(stab_type_number number) {
  if (number.file == 0 && number.index < 0) return stab_xcoff_builtin_type(number.index);
  const debug_type *const slot = stab_find_slot(number);
  if (!slot) return nullptr;
  // An empty slot gives a reference that finds the type once the slot is filled.
  return *slot ? *slot : model.debug_make_indirect_type(slot);
}

debug_type stab_type_table::stab_xcoff_builtin_type(int32_t index) {
  static_assert(std::size(builtin_types) == builtin_count);
  // -1 becomes position 0 and -34 position 33. Adding 1 before the sign is changed keeps even the
  // lowest int32_t from overflowing.
  const auto position = static_cast<size_t>(-(index + 1));
  if (position >= builtin_count) {
    debug_error("Unrecognized XCOFF type %d", index);
    return nullptr;
  }
  const debug_basic_type &builtin = builtin_types[position];
  debug_type &type = builtins_[position];
  // Each built-in is made at its first use and then shared. Number -19 has no usable kind, so it
  // gives null without a message.
  if (!type && builtin.kind != DEBUG_KIND_ILLEGAL)
    type = model.debug_name_type(builtin.name, model.debug_make_basic_type(builtin));
  return type;
}

debug_type stab_type_table::stab_find_tagged_type(std::string_view name, debug_type_kind kind) {
  if (const debug_type known = model.debug_find_tagged_type(name)) return known;
  if (const auto found = unresolved_.find(name); found != unresolved_.end()) {
    // A later reference may supply a kind that was unknown, but never replaces a known one.
    if (found->second->kind == DEBUG_KIND_ILLEGAL) found->second->kind = kind;
    return found->second->reference;
  }
  // The name serves as a map key and stays in the tag, so it must not depend on the caller's text.
  name = model.savestring(name);
  debug_type *const slot = model.make_slot();
  unresolved_[name] = &tags_.emplace_back(stab_tag{name, kind, slot, model.debug_make_indirect_type(slot, name)});
  return tags_.back().reference;
}

void stab_type_table::resolve_tag(std::string_view name, debug_type type) {
  // The entry leaves the map, but its tag stays in tags_, where the filled slot keeps it from
  // being declared as undefined.
  if (const auto entry = unresolved_.extract(name)) *entry.mapped()->slot = type;
}

bool stab_type_table::declare_unresolved_tags() {
  // Goes from the newest tag to the oldest and stops at the first that cannot be declared. A tag
  // of unknown kind becomes a struct.
  return std::all_of(tags_.rbegin(), tags_.rend(), [&](const stab_tag &tag) {
    const debug_type_kind kind = tag.kind == DEBUG_KIND_ILLEGAL ? DEBUG_KIND_STRUCT : tag.kind;
    if (!*tag.slot) *tag.slot = model.debug_make_undefined_tagged_type(tag.name, kind);
    return *tag.slot != nullptr;
  });
}

} // namespace corvel
