// Reading symbol files: a file is opened, given an object-file record, its load addresses turned into section
// offsets, and the reader of its flavour run on it. Every road that brings symbols in (the file commands, shared
// libraries, separate debug files) ends here.
#pragma once

#include "orx/core/target.h"
#include "vesk/support/core_addr.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/symbol_reader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class orx;

namespace vesk {

class objfile;

/// Where a caller says a file's sections are loaded: by name, with the section's index once it is known.
struct section_addr_info {
  struct other_section {
    CORE_ADDR addr = 0;
    std::string name;
    /// The section's index in its file, or -1 when it has none there.
    int sectindex = -1;
  };
  std::vector<other_section> other_sections;
};

/// A file's load segments, and the segment of each section (0 for none, else counted from 1).
struct symfile_segment_data {
  std::vector<CORE_ADDR> segment_bases, segment_sizes;
  std::vector<int> segment_info;
};

section_addr_info build_section_addr_info_from_orx(const orx &file);
/// The file's sections with the record's current offsets applied.
section_addr_info build_section_addr_info_from_objfile(const objfile &record);
void relative_addr_info_to_section_offsets(std::vector<CORE_ADDR> &offsets, size_t count,
                                           const section_addr_info &addrs);
/// Turns absolute addresses into offsets from the file's own section addresses.
void addr_info_make_relative(section_addr_info &addrs, orx &file);
void default_symfile_offsets(objfile &record, section_addr_info &addrs);
std::unique_ptr<symfile_segment_data> default_symfile_segments(orx &file);
std::unique_ptr<symfile_segment_data> get_symfile_segment_data(orx &file);
/// Moves each section to its segment's new base; segments beyond the given bases move with the last of them.
bool symfile_map_offsets_to_segments(orx &file, const symfile_segment_data &data, std::vector<CORE_ADDR> &offsets,
                                     const std::vector<CORE_ADDR> &bases);

/// A debug section's contents with its relocations applied by the record's reader; empty when the plain contents
/// serve.
std::vector<uint8_t> symfile_relocate_debug_section(objfile &record, asection &section);

/// Registers a reader for a flavour; at start-up.
void add_symtab_fns(orx_flavour flavour, const sym_fns &fns);
/// The reader of the file's flavour; null for the formats that carry no symbols.
const sym_fns *find_sym_fns(orx &file);
/// Installs the reader of a record.
void objfile_set_sym_fns(objfile &record, const sym_fns *fns);

/// Opens a file for its symbols, searching PATH for a bare name; an error when it cannot be opened or is no object.
orx_ref symfile_orx_open(std::string_view name);
/// Opens a file by its name, or one of the target's when the name begins "remote:"; null when it cannot be opened.
orx_ref vesk_orx_open_maybe_remote(std::string_view name);

objfile *symbol_file_add(std::string_view name, int add_flags, section_addr_info *addrs, uint16_t flags);
objfile *symbol_file_add_from_orx(orx &file, std::string_view name, int add_flags, section_addr_info *addrs,
                                  uint16_t flags, objfile *parent);
void symbol_file_add_separate(orx &file, std::string_view name, int add_flags, objfile &parent);
void symbol_file_add_main(std::string_view name, int from_tty);
/// Makes the language of the program's main function current, C when it cannot be told, and the expected one.
void set_initial_language();
/// A language that knows its programs by a symbol of its run time may choose the initial language: the hook is given
/// the language found so far and returns the one to use.
void add_initial_language_hook(enum language (*hook)(enum language found));
void symbol_file_add_main_1(std::string_view name, int from_tty, uint16_t flags);

/// Forgets what depended on the old symbols: source position, displays, breakpoint locations, caches; then tells the
/// new-object-file observers that all symbols may have changed.
void clear_symtab_users(int add_flags);
void init_entry_point_info(objfile &record);
/// Re-reads the symbols of every file that changed on disk since it was read.
void reread_symbols();
/// A new, empty symbol table of the record for the source file, first among its tables.
symtab *allocate_symtab(std::string_view filename, objfile &record);
/// The same for a file whose language its name's extension was found to tell before.
symtab *allocate_symtab(std::string_view filename, objfile &record, enum language language);
/// The index of the named section in the record's handle, or -1.
int get_section_index(const objfile &record, std::string_view name);
/// Under `set verbose`, says that a table's dependency is read in with it: " and FILE...", flushed at once.
void announce_dependency_read(std::string_view filename);

/// The start-up option --readnow.
bool &readnow_symbol_files();

} // namespace vesk
