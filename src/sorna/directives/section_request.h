// What a `.section` directive says about a section, and making or finding the section that it means.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sorna {

class assembly;

struct section_request {
  std::string name;
  /// The ELF type and flags; 0 where none was given.
  uint32_t type = 0;
  uint32_t attr = 0;
  uint32_t entsize = 0;
  std::optional<std::string> group;
  bool linkonce = false;
  int subsection = 0;
};

/// Reads the operands of `.section`, or with `is_push` those of `.pushsection`, to the end of the statement.
std::optional<section_request> read_section_request(assembly &as, bool is_push);

/// Makes the section current. A new one gets what its name implies too; one that exists stays as it is.
void obj_elf_change_section(assembly &as, const section_request &request);

} // namespace sorna
