// Reads the driver's options: acts on its own, and records the rest as switches and inputs for the specs.
#pragma once

#include "pelk/driver/language_hooks.h"
#include "pelk/specs/driver_state.h"

namespace pelk {

/// What the command line asks of the driver itself.
struct driver_requests {
  /// One of "-c", "-S" and "-E"; "-o".
  bool have_c = false, have_o = false;
  bool print_help_list = false, print_version = false;
  /// "--target-help" and "--help=", which only the stages answer.
  bool print_target_help = false, print_class_help = false;
  bool compare_debug_second = false;
  size_t added_libraries = 0;
  std::vector<std::string> user_specs;
};

class command_line {
public:
  command_line(driver_state &state, driver_language language);
  command_line(const command_line &) = delete;
  command_line &operator=(const command_line &) = delete;

  /// Reads the user's command line, and sets up the search paths.
  void process_command(const argument_vector &arguments);
  /// Reads the options that a self spec produced.
  void process_generated(argument_vector words);

  const driver_requests &requests() const { return requests_; }

private:
  void locate_installation(const decoded_options &options);
  void add_input_word(const std::string &word);
  void settle_save_temps();
  void settle_compare_debug();
  void settle_inputs();

  bool note_unknown_option(const cl_decoded_option &decoded);
  void note_other_language(const cl_decoded_option &decoded);
  void driver_handle_option(const cl_decoded_option &decoded);
  // Each of these answers whether the option is among its own.
  bool handle_pass_through(const cl_decoded_option &decoded);
  bool handle_unrecorded(const cl_decoded_option &decoded);
  bool handle_validated(const cl_decoded_option &decoded);
  bool handle_compare_debug(const cl_decoded_option &decoded);
  void note_request(const cl_decoded_option &decoded);
  void set_save_temps(const cl_decoded_option &decoded);
  void pass_to_stages(const std::string &option);

  driver_state &state_;
  diagnostic_context &diagnostics_;
  const driver_language language_;
  driver_requests requests_;
  /// The language of the last "-x", and the number of inputs before it.
  std::optional<std::string> spec_lang_;
  size_t last_language_n_infiles_ = 0;
  /// An option has turned "-fcompare-debug" on or off, so the environment does not.
  bool compare_debug_chosen_ = false;
};

} // namespace pelk
