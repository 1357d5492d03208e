// Archives: walking their members and their symbol map, and putting a new one together.
//
// An archive owns the members opened from it. Each is opened once, on demand, and lives as long as the archive unless
// it is closed sooner. On failure the library's error code tells why.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "orx/core/file_io.h"
#include "orx/core/handle.h"
#include "orx/core/library.h"

/// One entry of the symbol map.
struct carsym {
  std::string_view name;
  ufile_ptr file_offset; ///< The position of the header of the member that defines it.
};

/// The first member when `previous` is null, else the one after it. Null, with `orx_error_no_more_archived_files`,
/// after the last.
orx *orx_openr_next_archived_file(orx &archive, const orx *previous);

/// The member whose header lies at `position`.
orx *orx_get_elt_at_filepos(orx &archive, ufile_ptr position);

/// The symbol map in file order; empty when there is none.
std::span<const carsym> orx_archive_map(const orx &archive);

/// The member that entry `index` of the symbol map names.
orx *orx_get_elt_at_index(orx &archive, size_t index);

/// Frees a member now. Asking its archive for it again opens it anew.
void orx_close_member(orx &member);

/// The date, owner, mode and size in a member's header; nothing when they cannot be read.
std::optional<orx_file_status> orx_stat_arch_elt(const orx &member);

/// Gives a file that is to become a member the date, owner and mode that its header is to show.
void orx_set_member_status(orx &member, const orx_file_status &status);

/// Sets the members that an output archive is written with when it is closed. They are inputs, either files or members
/// of other archives, and must stay open until then. `has_armap`, `is_thin_archive`, `ORX_DETERMINISTIC_OUTPUT` and
/// `ORX_TRADITIONAL_FORMAT` on the archive choose how it is written.
void orx_set_archive_members(orx &archive, std::vector<orx *> members);

/// Keeps the date of a BSD symbol map ahead of that of its writable file. False when it had to be rewritten.
bool orx_update_armap_timestamp(orx &archive);

/// What recognises and writes archives, for the list of formats.
const orx_archive_format &orx_generic_archive_format();
