// One operation of the archiver's command line on one archive.
#pragma once

#include "corvel/ar/archive_files.h"

namespace corvel {

class archive_editor {
public:
  /// Opens the archive, or begins a new one when the operation alters it.
  archive_editor(orx_library &library, std::string_view name, const archiver_settings &settings);

  /// Carries the operation out on the named members or files; gives the exit status.
  int apply(std::span<const std::string_view> names);

private:
  void open();
  std::string_view normalize(std::string_view name) const;
  member_list::iterator position_or(member_list::iterator otherwise);
  void announce(char action, std::string_view name) const;

  bool map_over_members(std::span<const std::string_view> names);
  bool show_or_extract(const orx &member) const;

  void delete_member(std::string_view name);
  void move_member(std::string_view name);
  void replace_member(std::string_view name);
  bool is_newer(std::string_view name, const orx &member) const;
  orx &open_file(std::string_view name);
  void append(orx &file, member_list::iterator before, int depth = 0);

  orx_library &library_;
  std::string_view name_;
  archiver_settings settings_;
  const orx_target *target_ = nullptr;
  /// Null for a new archive.
  std::unique_ptr<orx> archive_;
  std::vector<std::unique_ptr<orx>> files_;
  member_list members_;
  bool changed_ = false;
};

} // namespace corvel
