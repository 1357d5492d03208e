// The symbol-file commands, and the target sections that the files added by the user bring.
#pragma once

#include "vesk/target/section_table.h"

namespace vesk {

class objfile;

/// symbol-file: loads each named file as the main symbol file in turn ("-readnow" expands the files after it), or
/// discards every symbol without arguments.
void symbol_file_command(const char *args, int from_tty);
/// Discards every symbol, asking first at a terminal when there are symbols to lose.
void symbol_file_clear(int from_tty);
/// Appends the record's sections with contents to the program space's target sections, owned by the record.
void add_target_sections_of_objfile(objfile &record);
/// Takes out every target section of that owner.
void remove_target_sections(const section_owner &owner);

/// Registers symbol-file, add-symbol-file and remove-symbol-file.
void _initialize_symfile();

} // namespace vesk
