// The executable-file layer of the target stack: the program's file, whose allocated sections give the contents of
// memory that no live program supplies, and the commands that set it.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/target/section_table.h"
#include "vesk/target/target.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class orx;

namespace vesk {

/// Makes the file the current program space's executable; an empty name forgets it.
void exec_file_attach(std::string_view filename, int from_tty);
/// Forgets the current program space's executable and its sections.
void exec_close();
/// The same, saying so when FROM_TTY.
void exec_file_clear(int from_tty);
/// Attaches the executable again, silently, when its file changed on disk since it was attached.
void reopen_exec_file();
/// The executable's path name; without one, null or (when ERR) the error that asks for one.
const char *get_exec_file(bool err);

/// Appends the sections to the current program space's table for OWNER, pushing the executable's layer the first
/// time any are added.
void add_target_sections(const section_owner &owner, std::span<const target_section> sections);
/// Takes the executable's layer off once no program space has any section left.
void pop_exec_target_if_unused();
/// Prints the file's part of "info files": its name and format, its entry point and its sections.
void print_section_info(const target_section_table &table, orx &file);

/// What the executable's layer answers for the memory regions that a core file should hold.
using find_memory_region_finder = std::function<int(const find_memory_region_ftype &)>;
void exec_set_find_memory_regions(find_memory_region_finder finder);
/// "set write": whether executables and core files are opened for update.
bool exec_write_files();
/// Called with the file name after each successful attach, in order of registration.
void specify_exec_file_hook(std::function<void(const char *)> hook);

/// Registers file, exec-file, section, "target exec" and the settings "write" and "davezuzozuza".
void _initialize_exec();

} // namespace vesk
