// The compiler driver: runs the stages that turn each input into an object, and then the linker.
#pragma once

#include "pelk/driver/spec_setup.h"

namespace pelk {

class driver {
public:
  driver(const target_configuration &configuration, argument_vector arguments, driver_language language);
  int run();

private:
  void read_command_line();
  void prepare();
  void export_link_time_wrapper();
  bool print_requested_texts();

  void classify_inputs();
  void protect_sources();
  void compile_inputs();
  bool compile(const compiler &entry);
  bool compile_again(const compiler &entry);
  bool dumps_agree(const std::string &first, const std::string &second);

  void link();
  void export_link_environment();
  int finish();

  const driver_requests &requests() const { return command_line_.requests(); }

  argument_vector arguments_;
  driver_state state_;
  diagnostic_context &diagnostics_;
  command_line command_line_;
  spec_expander expander_;
  /// Those of the second compilation of "-fcompare-debug".
  std::optional<switch_list> second_switches_;
};

} // namespace pelk
