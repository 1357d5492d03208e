// The names of the files that one stage writes for the next.
#pragma once

#include "pelk/specs/driver_state.h"

namespace pelk {

enum class temporary_kind {
  /// `%g`: one file for each suffix.
  shared,
  /// `%u`: a new file at each use.
  fresh,
  /// `%U`: the file of the latest `%u`.
  latest
};

struct temporary_name {
  std::string name;
  /// "-save-temps" wants it to stay.
  bool is_kept;
};

class temporary_names {
public:
  explicit temporary_names(driver_state &state) : state_(state) {}

  temporary_name name_for(temporary_kind kind, const std::string &suffix);

private:
  std::optional<std::string> name_to_keep(const std::string &suffix, bool unique);

  driver_state &state_;
  std::map<std::string, std::string> shared_, latest_;
  /// The input for which each kept `%u` file was made.
  std::map<std::string, std::optional<size_t>> owners_;
};

} // namespace pelk
