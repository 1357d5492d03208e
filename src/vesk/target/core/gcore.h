// Writing a core file from a live program: "generate-core-file" and "gcore". A caller that adds a section of its own
// (a recording's log) makes the file with `create_gcore_orx`, adds the section, calls `write_gcore_file`, may then
// write the section's contents, and completes the file with `close_gcore_orx`. A file dropped before that leaves
// nothing behind.
#pragma once

#include "vesk/target/target.h"

#include <memory>
#include <string>

class orx;

namespace vesk {

/// A new core file opened for writing, with the architecture of the program being debugged; the error "Failed to
/// open 'NAME' for output." when it cannot be created.
std::unique_ptr<orx> create_gcore_orx(const std::string &filename);
/// Adds the notes, one "load" section for each memory segment and the program headers, and copies the program's
/// memory. Any section added before the call gets a program header of type null.
void write_gcore_file(orx &file);
/// Writes the file out under its name; an error when that fails, and then no file is left.
void close_gcore_orx(std::unique_ptr<orx> file);

/// The memory regions of the program: the allocated sections of its object files, its stack and its heap.
int objfile_find_memory_regions(const find_memory_region_ftype &function);

/// Registers "generate-core-file" and "gcore", and the executable layer's memory-region walker.
void _initialize_gcore();

} // namespace vesk
