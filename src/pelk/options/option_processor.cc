/*
 * Applies decoded options to the option variables and reports those that cannot be applied. The
 * constructor fills in defaults, after which each option from the command line is either reported
 * or stored in its variable and passed to the handlers whose mask it matches. Beside the values in
 * `opts`, `opts_set` records what was set explicitly; options that the program generates itself
 * change only the first, so later defaults can still tell them from the user's choices.
 */
#include "pelk/options/option_processor.h"

#include "libquarn/concat.h"

namespace pelk {
namespace {

runtime_format message_or(std::string_view own, std::string_view general) { return {own.empty() ? general : own}; }

std::string spellings_of(const cl_enum &enumeration) {
  std::string list;
  for (const cl_enum_arg &value : enumeration.values) list += concat(list.empty() ? "" : " ", value.arg);
  return list;
}

// For `CLVC_EQUAL` with a `var_value` of 2, value 1 stores 2 and value 0 stores 0; with a
// `var_value` of 0, value 0 stores 1. For the bit kinds, a `var_value` of 4 turns 1 into 5 or 5
// into 1 and leaves the other bits alone.
int value_after(const cl_option &option, int before, int value) {
  switch (option.var_type) {
  case CLVC_EQUAL: return value != 0 ? option.var_value : !option.var_value;
  case CLVC_BIT_SET:
  case CLVC_BIT_CLEAR:
    return (value != 0) == (option.var_type == CLVC_BIT_SET) ? before | option.var_value : before & ~option.var_value;
  default: return value;
  }
}

} // namespace

option_processor::option_processor(option_decoder decoder, diagnostic_context &diagnostics,
                                   const target_common_hooks &target)
    : decoder(decoder), diagnostics(diagnostics), target(target), parameters(diagnostics) {
  // The parameters, the target's included, must be complete before `init_options_struct` copies
  // their initial values into the options.
  parameters.add_params(lang_independent_params);
  target.option_default_params(parameters);
  parameters.finish_params();
  init_options_struct();
}

void option_processor::init_options_struct() {
  constexpr int default_dwarf_version = 4, split_stack_undecided = -1;
  parameters.init_param_values(opts, opts_set);
  opts.x_flag_signed_char = opts.x_flag_unit_at_a_time = opts.x_flag_fat_lto_objects = 1;
  opts.x_flag_errno_math = opts.x_flag_signed_zeros = opts.x_flag_trapping_math = 1;
  opts.x_flag_short_enums = opts.x_flag_toplevel_reorder = flag_undecided;
  // Stays negative until `settle_split_stack` decides, so that a request can be told from silence.
  opts.x_flag_split_stack = split_stack_undecided;
  opts.x_dwarf_version = default_dwarf_version;
  opts.x_debug_struct_ordinary.fill(DINFO_STRUCT_FILE_ANY);
  opts.x_debug_struct_generic.fill(DINFO_STRUCT_FILE_ANY);
  opts.x_target_flags = target.default_target_flags();
  opts.x_flag_unwind_tables = target.unwind_tables_default();
  // Comes last, so the target can replace any default set above.
  target.option_init_struct(opts);
}

void option_processor::read_cmdline_option(const cl_decoded_option &decoded, source_location location) {
  const std::string &written = decoded.orig_option_with_args_text;
  // The warning comes before the test for an ignored option, because such an option may still
  // carry one.
  if (!decoded.warn_message.empty()) diagnostics.warning_at(location, 0, runtime_format{decoded.warn_message}, written);

  if (decoded.opt_index == OPT_SPECIAL_ignore) return;
  if (decoded.opt_index == OPT_SPECIAL_unknown) {
    // The callback answers whether the option is to be reported now. The argument can be read
    // unchecked, since decoding stores the whole word there for an unknown option, a refused "no-"
    // form included.
    if (handlers.unknown_option_callback(decoded))
      diagnostics.error_at(location, "unrecognized command line option %qs", *decoded.arg);
  } else if (decoded.errors) {
    report_decoding_error(decoded, location);
  } else if (!handle_option(decoded, {.location = location}, false)) {
    diagnostics.error_at(location, "unrecognized command line option %qs", written);
  }
}

// Reports one problem even if several bits are set; the order of the branches decides which.
void option_processor::report_decoding_error(const cl_decoded_option &decoded, source_location location) {
  const cl_option &option = cl_options[decoded.opt_index];
  const std::string &written = decoded.orig_option_with_args_text;
  if (decoded.errors.any(CLE_DISABLED)) {
    diagnostics.error_at(location, "command line option %qs is not supported by this configuration", written);
  } else if (decoded.errors.any(CLE_MISSING_ARG)) {
    diagnostics.error_at(location, message_or(option.missing_argument_error, "missing argument to %qs"), written);
  } else if (decoded.errors.any(CLE_UINT_ARG)) {
    diagnostics.error_at(location, "argument to %qs should be a non-negative integer", option.opt_text);
  } else if (decoded.errors.any(CLE_ENUM_ARG)) {
    const std::string_view message = option.var_enum->unknown_error;
    diagnostics.error_at(location, message_or(message, "unrecognized argument in option %qs"),
                         message.empty() ? written : *decoded.arg);
    diagnostics.inform(location, "valid arguments to %qs are: %s", option.opt_text, spellings_of(*option.var_enum));
  } else {
    // Only a wrong language is left at this point, and a callback for it must have been installed.
    diagnostics.require(decoded.errors == CLE_WRONG_LANG && handlers.wrong_lang_callback);
    handlers.wrong_lang_callback(decoded);
  }
}

// The variable is written before the handlers run and keeps its new value even if one of them
// refuses. A handler whose mask does not match counts as content, and the first refusal stops the
// rest.
bool option_processor::handle_option(const cl_decoded_option &decoded, option_origin origin, bool generated_p) {
  const cl_option &option = cl_options[decoded.opt_index];
  if (option.has_variable()) {
    set_option(decoded, !generated_p);
    if (origin.kind != DK_UNSPECIFIED)
      diagnostics.classification.diagnostic_classify_diagnostic(decoded.opt_index, origin.kind, origin.location);
  }
  return std::ranges::all_of(handlers.handlers, [&](const cl_option_handler_func &entry) {
    return option.flags.none(entry.mask) || entry.handler(*this, decoded, origin);
  });
}

bool option_processor::handle_generated_option(opt_code code, option_text arg, int value, option_origin origin) {
  return handle_option(generate_option(code, std::move(arg), value, decoder.lang_mask), origin, true);
}

void option_processor::set_option(const cl_decoded_option &decoded, bool mark_as_set) {
  const opt_code code = decoded.opt_index;
  const cl_option &option = cl_options[code];
  if (option.var_type == CLVC_STRING) {
    opts.text_of(code) = decoded.arg;
    // An empty text is enough here: its presence, not its content, says that the option was set.
    if (mark_as_set) opts_set.text_of(code) = "";
  } else if (option.var_type == CLVC_DEFER) {
    // Deferred options are collected in order, with repetitions, instead of overwriting each
    // other.
    opts.x_common_deferred_options.push_back({code, decoded.arg, decoded.value});
    if (mark_as_set) opts_set.x_common_deferred_options.push_back(opts.x_common_deferred_options.back());
  } else {
    const bool is_mask = option.var_type == CLVC_BIT_SET || option.var_type == CLVC_BIT_CLEAR;
    int &variable = opts.number_of(code);
    variable = value_after(option, variable, decoded.value);
    // For a mask only the option's own bits are marked, so other options that share the variable
    // still count as unset. Any other kind is marked with 1.
    if (mark_as_set) opts_set.number_of(code) |= is_mask ? option.var_value : 1;
  }
}

void option_processor::control_warning_option(opt_code code, bool imply, option_origin origin) {
  if (cl_options[code].is_alias()) code = cl_options[code].alias_target;
  // An alias may lead to the ignored option, which has no row, so this must precede the lookups
  // below.
  if (code == OPT_SPECIAL_ignore) return;
  diagnostics.classification.diagnostic_classify_diagnostic(code, origin.kind, origin.location);
  // An option that needs a text for its argument cannot be turned on without one.
  if (imply && cl_options[code].var_type == CLVC_BOOLEAN) handle_generated_option(code, std::nullopt, 1, origin);
}

bool target_handle_option(option_processor &processor, const cl_decoded_option &decoded, option_origin origin) {
  // The target's hook receives the location but not the kind, so a kind given here would be lost.
  processor.diagnostics.require(origin.kind == DK_UNSPECIFIED);
  return processor.target.handle_option(processor.opts, processor.opts_set, decoded, origin.location);
}

std::optional<std::string> option_name(const diagnostic_context &diagnostics, int option_index,
                                       diagnostic_t original_kind, diagnostic_t kind) {
  const bool was_warning = original_kind == DK_WARNING || original_kind == DK_PEDWARN;
  // Index 0 means that no option controls the message.
  if (option_index != 0) {
    const std::string_view text = cl_options.at(option_index).opt_text;
    // Dropping "-W" from "-Wunused" leaves "unused", so a warning that became an error shows as
    // "-Werror=unused".
    return was_warning && kind == DK_ERROR ? concat("-Werror=", text.substr(2)) : std::string(text);
  }
  // Without an option, only a message that is or began as a warning gets a label.
  if (!was_warning && kind != DK_WARNING) return std::nullopt;
  return diagnostics.warning_as_error_requested ? "-Werror" : "enabled by default";
}

} // namespace pelk
