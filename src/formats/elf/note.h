// ELF notes: small tagged records, each with an owner's name and a descriptor.
#pragma once

#include "libquarn/byte_reader.h"
#include "libquarn/byte_writer.h"

/// One note, as views of the bytes that hold it.
struct elf_internal_note {
  static constexpr size_t header_size = 12, alignment = 4;

  uint32_t type = 0;
  std::string_view name; ///< All of the name field, the closing NUL included.
  byte_view descriptor;
  size_t descriptor_offset = 0; ///< From the start of the reader's bytes.

  /// Whether the name field is exactly this text and a NUL.
  bool is_owned_by(std::string_view owner) const {
    return name.size() == owner.size() + 1 && name.starts_with(owner) && name.back() == '\0';
  }

  /// Takes the next note; nothing when it is cut short. The padding of the last note may be missing.
  static std::optional<elf_internal_note> decode(byte_reader &in);
};

/// Appends a note. An empty `owner` gives a note without a name.
void elf_write_note(byte_writer &out, std::string_view owner, uint32_t type, byte_view descriptor);
