// The dumper's displays. Each prints one aspect of one object.
#pragma once

#include "corvel/feyl/dumped_object.h"

namespace corvel {

/// -f: the architecture, the flags and the start address.
void dump_orx_header(dumped_object &object);

/// -h: the table of sections.
void dump_headers(dumped_object &object);

/// -s: the bytes of the sections.
void dump_data(dumped_object &object);

/// -t and -T.
void dump_symbols(dumped_object &object, std::string_view heading, const orx_symbol_table &symbols);

/// -r and -R, when they are not woven into a disassembly.
void dump_relocs(dumped_object &object);
void dump_dynamic_relocs(dumped_object &object);

/// -d, -D and -S.
void disassemble_data(dumped_object &object);

/// -W: the DWARF and call-frame sections.
void dump_dwarf(dumped_object &object, const dwarf_selection &selection);

/// -G: stabs as they are stored.
void dump_stabs(dumped_object &object);

/// -g and -e: the debugging information in the form of declarations or of tags.
void dump_debugging_info(dumped_object &object);

} // namespace corvel
