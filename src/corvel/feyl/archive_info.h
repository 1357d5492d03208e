// An archive's index and member names, read straight from its bytes. Unlike the object-file library it needs no member
// to be of a known format, and it says exactly what is wrong.
#pragma once

#include "libquarn/byte_reader.h"
#include "libquarn/mapped_file.h"
#include "orx/archive/member_header.h"

#include <memory>
#include <string>

namespace corvel {

class archive_info {
public:
  /// Reads up to the first ordinary member. Null, after an error message, when that part is damaged.
  static std::unique_ptr<archive_info> setup_archive(std::string_view file_name, mapped_file file, bool is_thin_archive,
                                                     bool read_symbols);

  /// Makes the member whose header is at `offset` the current one. Nothing, after an error message, when it has no
  /// name.
  std::optional<std::string> get_archive_member_name_at(uint64_t offset);

  /// The name of the current member together with that of its archive.
  std::string make_qualified_name(std::string_view member_name) const;

  /// Of the first ordinary member.
  uint64_t next_arhdr_offset = 0;
  bool uses_64bit_indicies = false;
  /// For each symbol the offset of its member's header, and their names, each ended by a NUL.
  std::vector<uint64_t> index_array;
  std::string_view sym_table;

private:
  bool read_tables(bool read_symbols);
  bool process_archive_index_and_symbols(byte_reader in, uint64_t size, bool read_symbols);
  std::optional<std::string> get_archive_member_name(const member_header &header);
  bool setup_nested_archive(const std::string &path);
  /// Reports `problem` of this file, and gives false.
  bool fail(std::string_view problem) const;

  std::string file_name_;
  mapped_file file_;
  bool is_thin_archive_ = false;
  std::string_view longnames_;
  /// A thin archive can list members of other archives: the last such archive, and the current member's place in it.
  std::unique_ptr<archive_info> nested_;
  uint64_t nested_member_origin_ = 0;
};

/// The path of a thin archive's member, which is stored relative to the archive.
std::string adjust_relative_path(std::string_view archive_path, std::string_view name);

} // namespace corvel
