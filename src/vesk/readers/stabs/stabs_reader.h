// The stabs reader: a.out symbol tables, and the `.stab` sections that ELF and COFF files carry, become minimal
// symbols and one partial symbol table for each source file; a table is expanded into full symbols, types, blocks
// and lines when it is needed. The other readers reach it through these entries.
#pragma once

#include "libquarn/bytes.h"
#include "orx/core/types.h"
#include "vesk/support/core_addr.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct asection;

namespace vesk {

class objfile;
struct partial_symtab;
struct type;

/// The section addresses that a stabs-in-ELF compilation gives for one source file, by section index: the ELF reader
/// collects them from the marker symbols that follow each file symbol.
struct stab_section_info {
  std::string filename;
  /// How many partial symtabs took it.
  int found = 0;
  /// One address for each section index from 0 to the largest recorded.
  std::vector<CORE_ADDR> sections;
};

/// One expansion of a header file, with the types numbered in it.
struct header_file {
  std::string name;
  /// The value of its N_BINCL: two expansions with different values are different files.
  unsigned long instance = 0;
  std::vector<type *> vector;
};

/// What the reader keeps for each object-file record.
struct dbx_symfile_info {
  CORE_ADDR text_addr = 0;
  int text_size = 0;
  int symcount = 0;
  /// The string table, with a zero byte after it, so that every text in it ends.
  const char *stringtab = nullptr;
  size_t stringtab_size = 0;
  file_ptr symtab_offset = 0;
  int symbol_size = 0;
  std::vector<stab_section_info> stab_section_info;
  std::vector<header_file> header_files;
  asection *text_section = nullptr, *data_section = nullptr, *bss_section = nullptr;
  /// The stab sections read (ELF, COFF); none for a.out, whose table is in the file.
  std::vector<asection *> stab_sections;
  /// The entries of the whole table, in the file's byte order: a view of the file, or of `entries_storage`.
  byte_view entries;
  std::vector<uint8_t> entries_storage;
  byte_order order = byte_order::big;
};

/// The record's reader data, or null when the stabs reader has none for it.
dbx_symfile_info *dbx_symfile_info_of(objfile &record);
/// The record's reader data, made zeroed when it has none.
dbx_symfile_info &dbx_symfile_info_make(objfile &record);

/// Reads the `.stab` section of an ELF file, with the strings of `.stabstr` at `stabstroffset` in the file.
void elfstab_build_psymtabs(objfile &record, asection &stabsect, file_ptr stabstroffset, unsigned stabstrsize);
/// Reads the stab sections of a COFF file one after another, with the string section at `stabstroffset`; the text
/// range is the caller's.
void coffstab_build_psymtabs(objfile &record, CORE_ADDR textaddr, unsigned textsize,
                             std::span<asection *const> stabsects, file_ptr stabstroffset, unsigned stabstrsize);
/// Reads any named pair of stab and string sections, with the text range of the named text section.
void stabsect_build_psymtabs(objfile &record, std::string_view stab_name, std::string_view stabstr_name,
                             std::string_view text_name);

/// Empties the chain of global symbols that wait for their addresses; at the start of every stabs read.
void stabsread_new_init();
/// Forgets the symbol references of the last file; when a COFF record is finished.
void stabsread_clear_cache();

/// Registers the a.out reader and the reader data key.
void _initialize_dbxread();
/// Registers the stabs symbol classes and the predefined-type key.
void _initialize_stabsread();

} // namespace vesk
