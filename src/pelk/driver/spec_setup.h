// Between reading the command line and compiling: settling the specs, and the switches that they add.
#pragma once

#include "pelk/driver/command_line.h"
#include "pelk/specs/spec_expander.h"

namespace pelk {

class spec_setup {
public:
  spec_setup(driver_state &state, command_line &options, spec_expander &expander)
      : state_(state), specs_(state.specs), options_(options), expander_(expander) {}

  /// Reads the specs files and applies the self specs.
  void load();
  /// The switches of the second compilation of "-fcompare-debug", if this run is to do one.
  std::optional<switch_list> prepare_compare_debug();
  /// Marks the switches that some spec has a use for.
  void validate_all_switches();
  void select_variant();

private:
  void read_installed_specs();
  void do_self_spec(std::string_view spec);
  void apply_system_root();
  std::string expand_suffix_spec(std::string_view name, std::string_view title);
  void add_directories_from_specs();

  driver_state &state_;
  spec_table &specs_;
  command_line &options_;
  spec_expander &expander_;
};

} // namespace pelk
