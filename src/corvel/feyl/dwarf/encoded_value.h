// Addresses in the pointer encodings of exception frames.
#pragma once

#include "corvel/feyl/dwarf/dwarf_section.h"

namespace corvel {

uint8_t size_of_encoded_value(uint8_t encoding, uint8_t eh_addr_size);

/// Reads from a cursor over `section`. A value that is cut short is 0, after a warning.
uint64_t get_encoded_value(dwarf_cursor &in, uint8_t encoding, uint8_t eh_addr_size, const dwarf_section &section);

} // namespace corvel
