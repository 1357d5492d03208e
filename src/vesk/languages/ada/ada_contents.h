// The host contents of an object, moved with the object's parts: absent contents (no data) stay absent, and a part
// that lies past the end of the contents is present but empty, so nothing is ever read beyond them.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <span>

namespace vesk {

struct type;

inline std::span<const uint8_t> contents_at(std::span<const uint8_t> contents, int64_t offset) {
  if (contents.data() == nullptr) return contents;
  if (offset < 0 || uint64_t(offset) >= contents.size()) return contents.subspan(contents.size());
  return contents.subspan(size_t(offset));
}

/// An unknown address stays unknown.
inline CORE_ADDR address_at(CORE_ADDR address, int64_t offset) {
  return address == 0 ? 0 : address + CORE_ADDR(offset);
}

/// A value of the type at the address, from the contents when they are known: bytes the type has beyond their end
/// are marked unavailable, never read. Without contents the value is lazy.
value_ref_ptr value_of_contents(type *t, std::span<const uint8_t> contents, CORE_ADDR address);

} // namespace vesk
