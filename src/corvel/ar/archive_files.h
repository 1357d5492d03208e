// Archives and their members as files: what the command line, the script language and the index builder all do.
#pragma once

#include "corvel/ar/member_list.h"
#include "corvel/ar/settings.h"
#include "orx/core/file_io.h"
#include "orx/core/library.h"

namespace corvel {

/// The status with which a missing archive, or an error in a script, ends the program.
inline constexpr int script_failure_status = 9;

/// Whether there is a file of that name; any other reason for not finding it is fatal.
bool archive_exists(std::string_view name);

/// Prints the system's message for an archive that does not exist.
void report_missing_archive(std::string_view name);

/// Opens an existing archive; anything else is fatal.
std::unique_ptr<orx> open_inarch(orx_library &library, std::string_view name, orx_target_name target);

/// Appends all the members of `archive`; damage is fatal.
void read_members(orx &archive, member_list &members);

/// Replaces the archive `name` by one of `members`, or leaves it as it was and reports why not.
[[nodiscard]] bool write_archive(orx_library &library, std::string_view name, orx_target_name target,
                                 const member_list &members, const archiver_settings &settings);

/// Writes the archive again with a new index; gives the exit status.
int ranlib_only(orx_library &library, std::string_view name, archiver_settings settings);

/// Copies a member to a file of its name. False, after a warning, when that name would lead out of the current
/// directory; other failures are fatal.
[[nodiscard]] bool extract_file(const orx &member, const archiver_settings &settings);

/// The status in a member's header; failure is fatal.
orx_file_status member_status(const orx &member);

} // namespace corvel
