// Writing the index section: `save vesk-index DIR` writes, for the current program's symbol file, DIR/NAME.vesk-index,
// which `trasker --add-section .vesk_index=FILE` can then add to the program.
#pragma once

#include <string_view>

namespace vesk {

class objfile;

/// Writes the index of one record into `dir`; an error, and no file left, when it cannot be written whole.
void write_psymtabs_to_index(objfile &record, std::string_view dir);

/// Registers `save vesk-index`.
void _initialize_index_writer();

} // namespace vesk
