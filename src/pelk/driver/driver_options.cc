// What the driver does about each option.
#include "pelk/driver/command_line.h"

#include "libquarn/split_list.h"

namespace pelk {

/// An unknown option is not reported yet, since a specs file may still claim it.
bool command_line::note_unknown_option(const cl_decoded_option &decoded) {
  // Silencing a warning that does not exist is for the compiler proper to remark on.
  state_.switches.save_switch(decoded.canonical_option).known =
      decoded.arg->starts_with("-Wno-") && decoded.errors.none(CLE_NEGATIVE);
  return false;
}

// Options of a language are not the driver's to judge, so they are recorded for the specs, except
// for those marked as ones the driver must reject.
void command_line::note_other_language(const cl_decoded_option &decoded) {
  if (cl_options[decoded.opt_index].cl_reject_driver)
    diagnostics_.error("unrecognized command line option %qs", decoded.orig_option_with_args_text);
  else
    state_.switches.save_switch(decoded.canonical_option);
}

void command_line::driver_handle_option(const cl_decoded_option &decoded) {
  // The order decides what is recorded. The first two keep their options out of the switches
  // altogether, and the third records a form of its own, so none of these may reach the general
  // `save_switch` at the end.
  if (handle_pass_through(decoded) || handle_unrecorded(decoded) || handle_compare_debug(decoded)) return;
  if (decoded.opt_index == OPT_L || decoded.opt_index == OPT_F) {
    // Some linkers take these only in one word.
    state_.switches.save_switch({concat(cl_options[decoded.opt_index].opt_text, *decoded.arg)});
    return;
  }
  note_request(decoded);
  // An option that is not validated here is still recorded. It is left to the specs to accept it,
  // and `driver::prepare` reports it if none did.
  const bool validated = handle_validated(decoded);
  state_.switches.save_switch(decoded.canonical_option).validated = validated;
}

void command_line::note_request(const cl_decoded_option &decoded) {
  switch (decoded.opt_index) {
  case OPT__help: requests_.print_help_list = true; return pass_to_stages("--help");
  case OPT__target_help:
    requests_.print_target_help = true;
    // The two kinds of help exclude each other, and the later option wins.
    requests_.print_class_help = false;
    return pass_to_stages("--target-help");
  case OPT__help_:
    requests_.print_target_help = false;
    // Unlike the other forms of help, this one is not handed to the assembler and the linker, and
    // `driver::link` does not run the link spec for it.
    requests_.print_class_help = true;
    return;
  case OPT__version: requests_.print_version = true; return pass_to_stages("--version");
  case OPT_fcompare_debug_second: requests_.compare_debug_second = true; return;
  case OPT_o: requests_.have_o = true; return;
  case OPT_save_temps_: return set_save_temps(decoded);
  default: return;
  }
}

void command_line::pass_to_stages(const std::string &option) {
  // Only a driver for the preprocessor hands it the option; the assembler and the linker get it
  // from every driver.
  if (language_ == driver_language::preprocessor) state_.preprocessor_options.push_back(option);
  state_.assembler_options.push_back(option);
  state_.linker_options.push_back(option);
}

void command_line::set_save_temps(const cl_decoded_option &decoded) {
  if (decoded.arg == "cwd")
    state_.save_temps_flag = SAVE_TEMPS_CWD;
  else if (decoded.arg == "obj" || decoded.arg == "object")
    state_.save_temps_flag = SAVE_TEMPS_OBJ;
  else
    diagnostics_.fatal_error("%qs is an unknown -save-temps option", decoded.orig_option_with_args_text);
}

/// The options that carry words for one stage. The linker's keep their place among the input files.
bool command_line::handle_pass_through(const cl_decoded_option &decoded) {
  // Every option of the driver is tried here first, including those that have no argument.
  const std::string arg = decoded.arg.value_or("");
  const auto add_list = [&](argument_vector &options) {
    for (const std::string_view word : split_list(arg, ",")) options.emplace_back(word);
  };
  // Giving linker words an entry in `infiles` preserves their order: "a.o -lm b.o" becomes three
  // entries, and the library stays between the two objects.
  const auto add_linker_argument = [&](std::string_view word) {
    state_.infiles.push_back({std::string(word), std::string(linker_language)});
  };
  switch (decoded.opt_index) {
  case OPT_Wa_: add_list(state_.assembler_options); break;
  case OPT_Wp_: add_list(state_.preprocessor_options); break;
  case OPT_Wl_: std::ranges::for_each(split_list(arg, ","), add_linker_argument); break;
  case OPT_Xassembler: state_.assembler_options.push_back(arg); break;
  case OPT_Xpreprocessor: state_.preprocessor_options.push_back(arg); break;
  // Added whole, commas included: "-Xlinker a,b" is one word for the linker, while "-Wl,a,b" is
  // two.
  case OPT_Xlinker: add_linker_argument(arg); break;
  case OPT_l: add_linker_argument("-l" + arg); break;
  default: return false;
  }
  return true;
}

/// The options that no spec gets to see.
bool command_line::handle_unrecorded(const cl_decoded_option &decoded) {
  // Nothing is done for these beyond answering true, which keeps them from being recorded as
  // switches.
  constexpr opt_code variable_only[] = {OPT__no_sysroot_suffix,
                                        OPT_no_canonical_prefixes,
                                        OPT_pass_exit_codes,
                                        OPT_print_file_name_,
                                        OPT_print_multi_directory,
                                        OPT_print_multi_lib,
                                        OPT_print_multiarch,
                                        OPT_print_multi_os_directory,
                                        OPT_print_prog_name_,
                                        OPT_print_search_dirs,
                                        OPT_print_sysroot,
                                        OPT_print_sysroot_headers_suffix,
                                        OPT_time,
                                        OPT_wrapper};
  switch (decoded.opt_index) {
  case OPT____:
    state_.runner.verbose_only = true;
    // `process_command` has set this ahead for the user's command line, but options from a self
    // spec arrive only here.
    state_.options.opts.x_verbose_flag = true;
    break;
  case OPT__sysroot_: state_.paths.target_system_root = decoded.arg; break;
  case OPT_print_libpelk_file_name: state_.options.opts.x_print_file_name = "libpelk.a"; break;
  case OPT_time_: state_.runner.report_times_to_file(*decoded.arg); break;
  case OPT_x:
    // Each input copies the language when it is added, so a new "-x" affects only the inputs after
    // it, and "-x none" leaves those without one.
    spec_lang_ = decoded.arg == "none" ? std::nullopt : decoded.arg;
    last_language_n_infiles_ = state_.infiles.size();
    break;
  // This and the next two end the process as soon as they are reached, so the options after them
  // are not handled.
  case OPT_dumpmachine: standard_output().print("%s\n", state_.configuration.triple); xexit(0);
  case OPT_dumpversion: standard_output().print("%s\n", compiler_version); xexit(0);
  case OPT_dumpspecs:
    // The specs are otherwise loaded in `driver::prepare`, which comes after the options, so they
    // have to be set up here before they can be printed.
    state_.specs.init_spec(state_.verbose());
    state_.specs.dump();
    xexit(0);
  // False sends the option on to the handlers that record it.
  default: return std::ranges::count(variable_only, decoded.opt_index) > 0;
  }
  return true;
}

/// The options that are recorded, and acceptable whether or not a spec names them.
bool command_line::handle_validated(const cl_decoded_option &decoded) {
  switch (decoded.opt_index) {
  case OPT_B: state_.paths.add_user_prefix(*decoded.arg); return true;
  case OPT_specs_: requests_.user_specs.push_back(*decoded.arg); return true;
  case OPT_save_temps: state_.save_temps_flag = SAVE_TEMPS_CWD; return true;
  case OPT_pipe:
  case OPT_shared_libpelk:
  case OPT_static_libpelk:
  case OPT_static_libvandor:
  // These need no action here; answering true is what spares them the complaint about unrecognized
  // options.
  case OPT_static_libtessel__: return true;
  default: return false;
  }
}

/// All forms are recorded as "-fcompare-debug=OPTIONS", with no options for "off".
bool command_line::handle_compare_debug(const cl_decoded_option &decoded) {
  if (decoded.opt_index != OPT_fcompare_debug && decoded.opt_index != OPT_fcompare_debug_) return false;
  compare_debug_state &compare = state_.compare_debug;
  // "-fcompare-debug" gives "-gtoggle", "-fno-compare-debug" gives an empty string, and
  // "-fcompare-debug=-O1" gives "-O1". An empty argument therefore means "off" as well.
  compare.options = decoded.arg.value_or(decoded.value != 0 ? "-gtoggle" : "");
  compare.enabled = !compare.options.empty();
  // Set for "off" too, so that `settle_compare_debug` does not let the environment turn it on
  // again.
  compare_debug_chosen_ = true;
  state_.switches.save_switch({"-fcompare-debug=" + compare.options});
  return true;
}

} // namespace pelk
