#include "formats/elf/note.h"

#include <algorithm>

namespace {

size_t padding_after(size_t size) { return align_up(size, elf_internal_note::alignment) - size; }

byte_view read_padded(byte_reader &in, size_t size) {
  const byte_view field = in.bytes(size);
  in.skip(std::min(padding_after(size), in.remaining()));
  return field;
}

} // namespace

std::optional<elf_internal_note> elf_internal_note::decode(byte_reader &in) {
  const uint32_t name_size = in.u32();
  const uint32_t descriptor_size = in.u32();
  elf_internal_note note;
  note.type = in.u32();
  note.name = as_text(read_padded(in, name_size));
  note.descriptor_offset = in.offset();
  note.descriptor = read_padded(in, descriptor_size);
  if (!in.ok()) return std::nullopt;
  return note;
}

void elf_write_note(byte_writer &out, std::string_view owner, uint32_t type, byte_view descriptor) {
  const size_t name_size = owner.empty() ? 0 : owner.size() + 1;
  out.u32(name_size);
  out.u32(descriptor.size());
  out.u32(type);
  if (!owner.empty()) out.c_string(owner);
  out.zeros(padding_after(name_size));
  out.bytes(descriptor);
  out.zeros(padding_after(descriptor.size()));
}
