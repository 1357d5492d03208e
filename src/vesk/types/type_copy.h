// Copying an object file's types into types of its architecture, so that values that outlive the object file keep
// their types; and the maintenance dump of a type's records.
#pragma once

#include "vesk/types/type.h"

#include <cstdint>
#include <span>
#include <unordered_map>

namespace vesk {

class ui_file;

/// The types of one object file already copied, so that each is copied once and cycles end.
struct copied_types {
  objfile *owner = nullptr;
  std::unordered_map<const type *, type *> copies;
};

copied_types create_copied_types_hash(objfile *owner);
/// An architecture's copy of an object file's type; a type of no object file is returned as it is.
type *copy_type_recursive(objfile *owner, type *t, copied_types &table);

void recursive_dump_type(type *t, int indent, ui_file &stream);
/// COUNT bits, least significant first, a blank before each group of eight.
void print_bit_vector(std::span<const uint8_t> bits, int count, ui_file &stream);

} // namespace vesk
