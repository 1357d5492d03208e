// What the archiver's command line asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvel {

enum class archive_operation { none, del, replace, print_table, print_files, extract, move, quick_append };

enum class member_position { pos_default, pos_before, pos_after };

struct archiver_settings {
  archive_operation operation = archive_operation::none;
  member_position postype = member_position::pos_default;
  std::string_view posname;
  /// Set by s and S; an index is written unless this says no.
  std::optional<bool> write_armap;
  /// Set by D and U; dates and owners are left out unless this says no.
  std::optional<bool> deterministic;
  /// Which of the members of one name is meant, from 1.
  size_t counted_name_counter = 1;
  /// The plug-in format passes every file that no plug-in claims on to the ordinary ones.
  std::string_view target = "plugin";

  bool newer_only = false;
  bool silent_create = false;
  bool preserve_dates = false;
  bool verbose = false;
  bool full_pathname = false;
  bool ar_truncate = false;
  bool make_thin_archive = false;
  bool counted_name_mode = false;
  bool mri_mode = false;

  /// Whether the operation adds members.
  bool inserts() const {
    return operation == archive_operation::replace || operation == archive_operation::quick_append;
  }
  bool operation_alters_arch() const {
    return inserts() || operation == archive_operation::del || operation == archive_operation::move;
  }
};

} // namespace corvel
