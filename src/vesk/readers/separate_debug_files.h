// Separate debug files: the debugging information of a stripped program kept in another file, found by the
// program's build ID or by the name and CRC of its ".gnu_debuglink" section.
#pragma once

#include "vesk/support/orx_handles.h"

#include <cstdint>
#include <span>
#include <string>

class orx;

namespace vesk {

class objfile;

/// The ':'-separated directories searched, "debug-file-directory".
std::string &debug_file_directory();

/// The path of the debug file that the record's build ID names, or empty.
std::string find_separate_debug_file_by_buildid(objfile &record);
/// The path of the debug file that the record's debug link names, with a matching CRC, or empty.
std::string find_separate_debug_file_by_debuglink(objfile &record);
/// The handle's build ID; empty when it is not an ELF object file or has none.
std::span<const uint8_t> build_id_orx_get(orx &file);
/// Whether the handle has exactly this build ID; warns and refuses it otherwise.
bool build_id_verify(orx &file, std::span<const uint8_t> build_id);
/// The opened and verified debug file of a build ID, or null.
orx_ref build_id_to_debug_orx(std::span<const uint8_t> build_id);

/// Notices a ".gnu_debugdata" section, whose compressed symbols this system cannot read; never a file.
void find_separate_debug_file_in_section(objfile &record);

/// Looks for the stripped record's debug file, by build ID first, and adds what it finds as its separate debug file.
void read_separate_debug_file(objfile &record, int add_flags);

/// Registers "debug-file-directory".
void _initialize_separate_debug_files();

} // namespace vesk
