// Acts on decoded options: reports their errors, stores their values and hands them to their handlers.
#pragma once

#include "pelk/diagnostics/diagnostic_context.h"
#include "pelk/options/parameters.h"
#include "pelk/options/target_hooks.h"

namespace pelk {

/// Why an option is being handled: the kind that its warnings are to have, and where it was asked for.
struct option_origin {
  diagnostic_t kind = DK_UNSPECIFIED;
  source_location location = unknown_location;
};

class option_processor;

struct cl_option_handler_func {
  /// Answers false to reject the option.
  std::function<bool(option_processor &, const cl_decoded_option &, option_origin)> handler;
  /// The classes of the options that it receives.
  option_flags mask;
};

struct cl_option_handlers {
  /// Answers whether the option is to be reported as unrecognised.
  std::function<bool(const cl_decoded_option &)> unknown_option_callback = [](const cl_decoded_option &) {
    return true;
  };
  std::function<void(const cl_decoded_option &)> wrong_lang_callback;
  std::vector<cl_option_handler_func> handlers;
};

/// The state of one run's options.
class option_processor {
public:
  option_processor(option_decoder decoder, diagnostic_context &diagnostics,
                   const target_common_hooks &target = targetm_common);

  void read_cmdline_option(const cl_decoded_option &decoded, source_location location = unknown_location);
  /// False when a handler rejected the option. A generated option does not count as set by the user.
  bool handle_option(const cl_decoded_option &decoded, option_origin origin, bool generated_p);
  bool handle_generated_option(opt_code code, option_text arg, int value, option_origin origin);
  /// Gives an option's warnings the kind of `origin`; with `imply`, also turns them on.
  void control_warning_option(opt_code code, bool imply, option_origin origin);

  /// Sets a variable that follows from another option, unless the user has set it.
  void set_unless_explicit(int pelk_options::*variable, int value) {
    if (opts_set.*variable == 0) opts.*variable = value;
  }

  const option_decoder decoder;
  diagnostic_context &diagnostics;
  const target_common_hooks &target;
  parameter_registry parameters;
  pelk_options opts, opts_set;
  cl_option_handlers handlers;

private:
  void init_options_struct();
  void report_decoding_error(const cl_decoded_option &decoded, source_location location);
  void set_option(const cl_decoded_option &decoded, bool mark_as_set);
};

/// The handler for `CLF_TARGET`.
bool target_handle_option(option_processor &processor, const cl_decoded_option &decoded, option_origin origin);

/// The text for `diagnostic_context::option_name`.
std::optional<std::string> option_name(const diagnostic_context &diagnostics, int option_index,
                                       diagnostic_t original_kind, diagnostic_t kind);

} // namespace pelk
