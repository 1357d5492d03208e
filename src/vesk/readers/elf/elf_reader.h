// The reader of ELF files, which every program, library and object of this tool chain is: it turns the ELF symbol
// tables into minimal symbols and describes the file's load segments.
#pragma once

#include "vesk/readers/symbol_file.h"

#include <span>

struct asymbol;

namespace vesk {

class objfile;
class minimal_symbol_reader;

enum class elf_symbol_table_kind { regular, dynamic, synthetic };

/// Turns one ELF symbol table into minimal symbols of the record.
void elf_symtab_read(minimal_symbol_reader &reader, objfile &record, elf_symbol_table_kind kind,
                     std::span<asymbol *const> symbols, bool copy_names);
/// The file's PT_LOAD segments, and the segment of each allocated section; none without program headers.
std::unique_ptr<symfile_segment_data> elf_symfile_segments(orx &file);

/// Registers the reader for the ELF flavour.
void _initialize_elfread();

} // namespace vesk
