/*
 * Converts object attributes between their ELF section form and a container ordered by tag. The
 * section is a version byte followed by vendor subsections, which hold scoped parts, which hold
 * tag and value pairs. Parsing descends through these levels with one bounded reader for each, and
 * encoding builds the innermost list first because the lengths around it depend on its size.
 */
#include "orx/elf/attributes.h"

#include "formats/elf/constants.h"
#include "libquarn/byte_reader.h"
#include "libquarn/byte_writer.h"

#include <algorithm>

namespace {

constexpr uint8_t format_version = 'A';
constexpr size_t length_size = 4;
/// Lower tags name the parts of a vendor's subsection, and are never written as attributes.
constexpr uint32_t first_attribute_tag = Tag_File + 1;

/// Reads the length of a part that began at `start` and takes the rest of that part, or as much of it as is there.
/// Nothing when the length does not even cover what has been read.
std::optional<byte_reader> take_part(byte_reader &in, size_t start) {
  // The length counts itself and anything read since `start`. A part with a one-byte tag therefore
  // has at least 5, and a length of 7 leaves 2 bytes of contents.
  const size_t length = in.u32();
  const size_t header_size = in.offset() - start;
  if (!in.ok() || length < header_size) return std::nullopt;
  return in.sub_reader(std::min(length - header_size, in.remaining()));
}

bool parse_file_attributes(byte_reader in, elf_object_attributes &attributes) {
  while (!in.at_end()) {
    const uint32_t tag = in.uleb128();
    // The integer comes before the string when a tag has both, the same order in which
    // `encode_attribute` writes them.
    const uint32_t value = elf_attribute_takes_integer(tag) ? in.uleb128() : 0;
    const std::string_view text = elf_attribute_takes_string(tag) ? in.c_string() : "";
    if (!in.ok()) return false;
    // Added at once, so attributes that precede a malformed one are kept.
    attributes.add_int_string(tag, value, text);
  }
  return true;
}

bool parse_subsection(byte_reader in, elf_object_attributes &attributes) {
  const std::string_view vendor = in.c_string();
  if (in.at_end()) return false;
  // Another vendor's subsection is skipped as a success, which lets `parse` go on to the next one.
  if (vendor != elf_object_attributes::vendor) return true;
  while (!in.at_end()) {
    const size_t start = in.offset();
    const uint64_t scope = in.uleb128();
    const auto part = take_part(in, start);
    // Parts of other scopes are passed over, but their length must still be valid for the next
    // part to be found.
    if (!part || (scope == Tag_File && !parse_file_attributes(*part, attributes))) return false;
  }
  return true;
}

void encode_attribute(byte_writer &out, uint32_t tag, const obj_attribute &value) {
  const bool has_integer = elf_attribute_takes_integer(tag), has_string = elf_attribute_takes_string(tag);
  // A default needs no entry, because `get` returns the same zero and empty string for an absent
  // tag.
  const bool is_default = (!has_integer || value.i == 0) && (!has_string || value.s.empty());
  if (is_default || tag < first_attribute_tag) return;
  out.uleb128(tag);
  if (has_integer) out.uleb128(value.i);
  if (has_string) out.c_string(value.s);
}

} // namespace

// Parity decides the kind: tag 4 takes an integer and tag 5 a string. `Tag_compatibility` is even
// and takes both.
bool elf_attribute_takes_integer(uint32_t tag) { return tag % 2 == 0; }
bool elf_attribute_takes_string(uint32_t tag) { return tag % 2 == 1 || tag == Tag_compatibility; }

// Tags below `known_tags` have at most one entry made here, which is reused. Higher tags get a new
// entry on every call, so duplicates can coexist.
obj_attribute &elf_object_attributes::slot(uint32_t tag) {
  const auto found = tag < known_tags ? values_.find(tag) : values_.end();
  return (found != values_.end() ? found : values_.emplace(tag, obj_attribute{}))->second;
}

obj_attribute elf_object_attributes::get(uint32_t tag) const {
  // Among duplicates this finds the first one, which a plain `find` would not promise.
  const auto found = values_.lower_bound(tag);
  return found != values_.end() && found->first == tag ? found->second : obj_attribute{};
}

void elf_object_attributes::copy_from(const elf_object_attributes &other) {
  // Known integers that `other` lacks end up as 0, whereas strings survive unless `other` has a
  // nonempty one.
  for (auto &[tag, value] : values_)
    if (tag < known_tags) value.i = 0;
  for (const auto &[tag, value] : other.values_) {
    obj_attribute &copy = slot(tag);
    copy.i = value.i;
    if (!value.s.empty()) copy.s = value.s;
  }
}

void elf_object_attributes::parse(byte_view section, byte_order order) {
  byte_reader in(section, order);
  if (in.u8() != format_version) return;
  while (!in.at_end()) {
    const auto subsection = take_part(in, in.offset());
    // Stops quietly at the first malformed subsection; what was gathered before it stays.
    if (!subsection || !parse_subsection(*subsection, *this)) return;
  }
}

byte_vector elf_object_attributes::encode(byte_order order) const {
  byte_vector list;
  byte_writer list_writer(list, order);
  for (const auto &[tag, value] : values_) encode_attribute(list_writer, tag, value);
  if (list.empty()) return {};

  // Both lengths include their own four bytes. A 2-byte list gives 1 + 4 + 2 = 7 here, and a
  // three-letter vendor name would then make the outer length 4 + 3 + 1 + 7 = 15. The version byte
  // is not counted.
  const size_t file_part_size = uleb128_size(Tag_File) + length_size + list.size();
  byte_vector section;
  byte_writer out(section, order);
  out.u8(format_version);
  out.u32(length_size + vendor.size() + 1 + file_part_size);
  out.c_string(vendor);
  out.uleb128(Tag_File);
  out.u32(file_part_size);
  out.bytes(list);
  return section;
}
