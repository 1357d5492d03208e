// The command line as a whole.
#include "pelk/driver/command_line.h"

#include "libquarn/number_parsing.h"
#include "libquarn/relative_prefix.h"
#include "pelk/options/common_options.h"

#include <unistd.h>
#include <utility>

namespace pelk {
namespace {

bool is_available(const std::string &name) { return name == "-" || access(name.c_str(), F_OK) == 0; }

/// Whether `word` is NAME@OFFSET, the member at that offset in an archive that exists.
bool names_archive_member(const std::string &word) {
  // The last `@` splits the word, so an archive's own name may contain one. A leading `@` leaves
  // no name and is refused.
  const size_t at = word.rfind('@');
  if (at == 0 || at == std::string::npos || !parse_signed(std::string_view(word).substr(at + 1))) return false;
  const std::string archive = word.substr(0, at);
  // `is_available` accepts "-" without looking for a file, so it has to be excluded here.
  return archive != "-" && is_available(archive);
}

} // namespace

// The handlers stored in `state` hold `this`, so this object must stay in place for as long as
// options are read through them.
command_line::command_line(driver_state &state, driver_language language)
    : state_(state), diagnostics_(state.diagnostics), language_(language) {
  const auto own_handler = [this](option_processor &, const cl_decoded_option &decoded, option_origin) {
    driver_handle_option(decoded);
    return true;
  };
  state.options.handlers = {
      .unknown_option_callback = std::bind_front(&command_line::note_unknown_option, this),
      .wrong_lang_callback = std::bind_front(&command_line::note_other_language, this),
      .handlers = {{own_handler, CLF_DRIVER}, {common_handle_option, CLF_COMMON}, {target_handle_option, CLF_TARGET}}};
}

void command_line::process_command(const argument_vector &arguments) {
  const decoded_options written = state_.options.decoder.decode_cmdline_options_to_array(arguments);
  // Known ahead of its turn, so that the very first variable exported is shown too.
  state_.options.opts.x_verbose_flag = has_option(written, OPT_v) || has_option(written, OPT____);
  locate_installation(written);
  const auto [options, added_libraries] = lang_specific_driver(language_, written, diagnostics_);
  state_.paths.add_from_environment(state_.specs.is_native());

  requests_.added_libraries = added_libraries;
  requests_.have_c = has_option(options, OPT_c) || has_option(options, OPT_S) || has_option(options, OPT_E);
  // The first decoded option is the program's name, which `locate_installation` has already used.
  for (const cl_decoded_option &decoded : std::span(options).subspan(1)) {
    if (decoded.opt_index == OPT_SPECIAL_input_file)
      add_input_word(*decoded.arg);
    else
      state_.options.read_cmdline_option(decoded);
  }

  // These wait until every option has been read, because "-pipe", "-o" and "-save-temps" may come
  // in any order.
  settle_save_temps();
  settle_compare_debug();
  state_.paths.add_default_directories();
  settle_inputs();
}

void command_line::process_generated(argument_vector words) {
  // An empty word takes the place of the program's name, which the loop below skips.
  words.emplace(words.begin());
  const decoded_options options = state_.options.decoder.decode_cmdline_options_to_array(words);
  for (const cl_decoded_option &decoded : std::span(options).subspan(1)) {
    switch (decoded.opt_index) {
    case OPT_SPECIAL_input_file:
      if (decoded.arg == "-") diagnostics_.fatal_error("spec-generated switch is just %<-%>");
      diagnostics_.fatal_error("switch %qs does not start with %<-%>", *decoded.arg);
    // These set up the second compilation of "-fcompare-debug", and must not change the driver's own mind.
    case OPT_fcompare_debug:
    case OPT_fcompare_debug_:
    case OPT_fcompare_debug_second:
    // Recorded directly, because `driver_handle_option` would set `have_o` for "-o" and replace
    // the options in `compare_debug` for the others.
    case OPT_o: state_.switches.save_switch(decoded.canonical_option); break;
    default: state_.options.read_cmdline_option(decoded);
    }
  }
}

void command_line::locate_installation(const decoded_options &options) {
  const auto relative_prefix =
      has_option(options, OPT_no_canonical_prefixes) ? make_relative_prefix_ignore_links : make_relative_prefix;
  const std::string &program = *options.front().arg;
  std::optional<std::string> libraries = environment_value("PELK_EXEC_PREFIX"), programs;
  if (libraries) {
    // The variable holds a prefix, so a program name is appended to give `relative_prefix` a path
    // of the form it takes in the other branch.
    programs = relative_prefix(*libraries + "pelk", configured_library_directory(), configured_program_directory());
  } else {
    libraries = relative_prefix(program, configured_bin_directory(), configured_library_directory());
    programs = relative_prefix(program, configured_bin_directory(), configured_program_directory());
    // Exported only when it was worked out here. A value that came from the environment is already
    // there for child processes.
    if (libraries) state_.runner.xputenv("PELK_EXEC_PREFIX", *libraries);
  }
  if (libraries) state_.paths.add_moved_installation(*libraries, programs.value_or(configured_program_directory()));
}

void command_line::add_input_word(const std::string &word) {
  // For "lib.a@64" the archive must exist, not a file of that full name. The check of the whole
  // word comes last, so on failure `%m` reports the `errno` that it left.
  if (names_archive_member(word) || is_available(word))
    state_.infiles.push_back({word, spec_lang_});
  else
    diagnostics_.error("%s: %m", word);
}

void command_line::settle_save_temps() {
  pelk_options &opts = state_.options.opts;
  if (state_.save_temps_flag == SAVE_TEMPS_OBJ && opts.x_asm_file_name)
    state_.save_temps_prefix = without_extension(*opts.x_asm_file_name);
  // The exchange clears the flag as it tests it, so the stages do not use pipes while intermediate
  // files are to be kept. Without "-save-temps" it is not evaluated, and the flag stays as it was.
  if (state_.save_temps_flag != SAVE_TEMPS_NONE && std::exchange(opts.x_use_pipes, 0))
    diagnostics_.warning(0, "-pipe ignored because -save-temps specified");
}

void command_line::settle_compare_debug() {
  const std::string wish = environment_value("PELK_COMPARE_DEBUG").value_or("");
  // An option on the command line wins over the environment, even one that turned the comparison
  // off.
  if (compare_debug_chosen_ || wish.empty() || wish == "0") return;
  // A value such as "1" only switches the comparison on, with "-gtoggle"; a value that starts with
  // a dash is itself the options for the second compilation.
  handle_compare_debug(generate_option(OPT_fcompare_debug_, wish.starts_with('-') ? wish : "-gtoggle", 1, CLF_DRIVER));
}

void command_line::settle_inputs() {
  // With "a.c -x c" the count was 1 at the "-x" and is still 1 here. Words for the linker are
  // entries in `infiles` too, so one after the "-x" also prevents the warning.
  if (spec_lang_ && last_language_n_infiles_ == state_.infiles.size())
    diagnostics_.warning(0, "%<-x %s%> after last input file has no effect", *spec_lang_);
  // The stages print their own help or version when they are run, which takes something to run them on.
  if (requests_.print_help_list || requests_.print_version || requests_.print_target_help ||
      requests_.print_class_help) {
    // The dummy replaces whatever inputs were given. The library count must drop to 0 with it: if
    // it stayed at 1, it would equal the number of inputs, and `driver::run` would stop with "no
    // input files".
    state_.infiles = {{"help-dummy", "c"}};
    requests_.added_libraries = 0;
  }
}

} // namespace pelk
