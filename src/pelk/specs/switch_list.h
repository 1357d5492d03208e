// The switches of the command line, as the specs see them.
#pragma once

#include "libquarn/flag_set.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelk {

using switch_conditions = flag_set<struct switch_conditions_tag>;
/// Tested and found to hold; overridden by a later switch.
inline constexpr switch_conditions SWITCH_LIVE{0x1}, SWITCH_FALSE{0x2};
/// Removed by `%<` or `%>`; removed by a self spec; still to be exported to the stages.
inline constexpr switch_conditions SWITCH_IGNORE{0x4}, SWITCH_IGNORE_PERMANENTLY{0x8}, SWITCH_KEEP_FOR_PELK{0x10};

struct switchstr {
  /// The switch without its dash.
  std::string part1;
  std::vector<std::string> args;
  /// Whether the option table has it, and whether the driver or some spec has accepted it.
  bool known = true, validated = false;
  switch_conditions live_cond;

  bool is_ignored() const { return live_cond.any(SWITCH_IGNORE); }
};

/// A switch's whole text, or with `starred` the start of it.
struct switch_pattern {
  std::string_view name;
  bool starred = false;

  bool matches(std::string_view text) const { return starred ? text.starts_with(name) : text == name; }
};

/// In the order of the command line.
class switch_list {
public:
  /// `words` are the switch, with its dash, and its arguments.
  switchstr &save_switch(std::vector<std::string> words);

  /// Whether `candidate`, one of this list, matches and no later switch overrides it. The verdict is remembered.
  bool is_live_match(switchstr &candidate, switch_pattern pattern);
  /// Whether some live switch matches; "-D NAME" also matches "DNAME", and likewise "-U".
  bool switch_matches(switch_pattern pattern);

  /// Hides the matching switches from the specs that are expanded afterwards.
  void remove(switch_pattern pattern, bool keep_exported);
  void make_removals_permanent();

  /// Accepts every switch that a condition in `spec` names; those that the table lacks, only for a user's spec.
  void validate_switches(std::string_view spec, bool user_spec);

  /// The value of AMBRAT_PELK_OPTIONS: the switches quoted for a shell.
  std::string exported_text() const;

  auto begin() { return switches_.begin(); }
  auto end() { return switches_.end(); }

private:
  bool check_live_switch(switchstr &candidate, switch_pattern pattern);

  std::vector<switchstr> switches_;
};

} // namespace pelk
