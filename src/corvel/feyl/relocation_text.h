// What the relocation listing and the disassembly both say of a relocation.
#pragma once

#include "orx/core/relocation.h"

#include <string>

namespace corvel {

inline constexpr std::string_view unknown_name = "*unknown*";

/// The name of its type, or else the number.
inline std::string relocation_type_name(const arelent &relocation) {
  if (!relocation.howto) return std::string(unknown_name);
  return relocation.howto->name.empty() ? std::to_string(relocation.howto->type) : std::string(relocation.howto->name);
}

/// A difference of addresses, ready to follow a name.
struct displacement {
  std::string_view sign;
  orx_vma magnitude;

  static displacement between(orx_vma from, orx_vma to) {
    return to < from ? displacement{"-0x", from - to} : displacement{"+0x", to - from};
  }
  static displacement of_addend(orx_vma addend) {
    return static_cast<int64_t>(addend) < 0 ? displacement{"-0x", -addend} : displacement{"+0x", addend};
  }
};

} // namespace corvel
