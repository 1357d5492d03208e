// Object attributes: properties of an object's code that the linker checks or combines.
#pragma once

#include "libquarn/bytes.h"

#include <map>
#include <string>

/// The value of one attribute.
struct obj_attribute {
  uint32_t i = 0;
  std::string s;

  friend bool operator==(const obj_attribute &, const obj_attribute &) = default;
};

/// Whether an attribute with this tag has an integer, and whether it has a string.
bool elf_attribute_takes_integer(uint32_t tag);
bool elf_attribute_takes_string(uint32_t tag);

/// The attributes of one object, as kept in its `.gnu.attributes`. They all belong to the generic vendor: none of our
/// processors has attributes of its own.
class elf_object_attributes {
public:
  /// The vendor's name in the section.
  static constexpr std::string_view vendor = "gnu";

  /// A tag below `known_tags` has one value, of which each call sets its part. A higher one gains a further value.
  static constexpr uint32_t known_tags = 71;
  void add_int(uint32_t tag, uint32_t value) { slot(tag).i = value; }
  void add_string(uint32_t tag, std::string_view text) { slot(tag).s = text; }
  void add_int_string(uint32_t tag, uint32_t value, std::string_view text) { slot(tag) = {value, std::string(text)}; }

  /// The (first) value of a tag; zero and empty when it was never set.
  obj_attribute get(uint32_t tag) const;

  /// Takes over all the attributes of `other`, except that an empty string does not replace one.
  void copy_from(const elf_object_attributes &other);

  /// Adds the attributes that a section holds, up to any damage in it.
  void parse(byte_view section, byte_order order);
  /// The section's contents; empty when all attributes are zero or empty.
  byte_vector encode(byte_order order) const;

private:
  obj_attribute &slot(uint32_t tag);

  std::multimap<uint32_t, obj_attribute> values_;
};
