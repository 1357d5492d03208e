// What an archive handle keeps, and the layout of the file.
//
// After an 8-byte magic come an optional symbol map, an optional table of long names, and the members. Each of these
// is a 60-byte text header followed by its bytes, and begins at an even position. A thin archive holds only the headers
// of its members, which stay in files of their own.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "orx/archive/archive.h"

inline constexpr std::string_view archive_magic = "!<arch>\n";
inline constexpr std::string_view thin_archive_magic = "!<thin>\n";
inline constexpr std::string_view bout_archive_magic = "!<bout>\n";

inline constexpr std::string_view system_v_map_name = "/";
inline constexpr std::string_view system_v_names_name = "//";
inline constexpr std::string_view bsd_map_name = "__.SYMDEF";
inline constexpr std::string_view bsd_names_name = "ARFILENAMES/";

constexpr ufile_ptr round_to_even(ufile_ptr position) { return align_up(position, 2); }

struct artdata : orx_private_data {
  ufile_ptr first_file_filepos = archive_magic.size();
  std::vector<carsym> symdefs;
  std::optional<std::string> extended_names; ///< The long-name table, with a NUL after each name.

  /// The archives that hold members of a thin archive, by path.
  std::unordered_map<std::string, std::unique_ptr<orx>> nested_archives;
  /// The members opened so far, by the position of their headers.
  std::unordered_map<ufile_ptr, std::unique_ptr<orx>> cache;
  /// A thin archive hands out this one's members, perhaps each more than once, so they stay open.
  bool lends_members = false;

  std::vector<orx *> members_to_write;
  int64_t armap_timestamp = 0;
};

/// Recognises an archive, and reads its symbol map and its long names.
bool orx_generic_archive_p(orx &file);

bool orx_write_archive_contents(orx &archive);
