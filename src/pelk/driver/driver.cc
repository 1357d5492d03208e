/*
 * Carries one invocation from the raw arguments to an exit status. The phases run in a fixed
 * order: options are read, specs are set up, each input is matched to a compiler, the inputs are
 * compiled one by one, and the results are linked. They pass their results on through `state_`,
 * above all in its list of inputs, where the compiler and the output file of each are filled in
 * along the way. Errors are counted rather than thrown: a failed input does not stop the ones
 * after it, but it does prevent linking, and `finish` turns the count into the status.
 */
#include "pelk/driver/driver.h"

#include "libquarn/mapped_file.h"
#include "libquarn/resources.h"
#include "libquarn/response_file.h"
#include "pelk/driver/reports.h"

#include <csignal>

namespace pelk {
namespace {

/// The stages inherit it, and compilers recurse deeply.
constexpr uint64_t preferred_stack_size = 64 << 20;
constexpr int broken_pipe_status = 2;

} // namespace

// Members are initialized in the order of their declaration. `arguments_` has to come first, since
// the name of the program is read from it after the move, and `state_` before the members that
// refer to it. The argument list must not be empty.
driver::driver(const target_configuration &configuration, argument_vector arguments, driver_language language)
    : arguments_(std::move(arguments)), state_(configuration, lbasename(arguments_.front())),
      diagnostics_(state_.diagnostics), command_line_(state_, language), expander_(state_) {}

int driver::run() {
  xmalloc_set_program_name(diagnostics_.progname);
  state_.temporaries.delete_at_exit();
  // Were it ignored, the stages would be reaped before their statuses could be read.
  std::signal(SIGCHLD, SIG_DFL);
  stack_limit_increase(preferred_stack_size);

  read_command_line();
  prepare();
  if (answer_query(state_) || print_requested_texts()) return diagnostics_.seen_error() ? fatal_exit_status : 0;
  // Libraries that the language added do not count as input: with two of them and nothing from the
  // user, both sides are 2.
  if (state_.infiles.size() == requests().added_libraries) diagnostics_.fatal_error("no input files");
  // After an error in the setup, such as an unknown option, nothing is compiled, but `finish`
  // still cleans up.
  if (!diagnostics_.seen_error()) {
    classify_inputs();
    protect_sources();
    compile_inputs();
    link();
  }
  return finish();
}

void driver::read_command_line() {
  // Expansion works on a copy. The original is needed for the comparison below, and its first word
  // is exported later as the path of the driver.
  argument_vector expanded = arguments_;
  expandargv(expanded);
  state_.at_file_supplied = expanded != arguments_;
  command_line_.process_command(expanded);
}

void driver::prepare() {
  spec_setup setup(state_, command_line_, expander_);
  setup.load();
  second_switches_ = setup.prepare_compare_debug();
  setup.validate_all_switches();
  setup.select_variant();

  state_.runner.xputenv("AMBRAT_PELK", arguments_.front());
  if (!requests().have_c) export_link_time_wrapper();
  // This comes last because an option that was unknown when read may have been claimed by a specs
  // file in the meantime.
  for (const switchstr &given : state_.switches)
    if (!given.validated) diagnostics_.error("unrecognized command line option %<-%s%>", given.part1);
}

void driver::export_link_time_wrapper() {
  const std::optional<std::string> wrapper = state_.paths.find_program("mervo-wrapper");
  if (!wrapper) return;
  state_.specs.replace_value("mervo_wrapper", escaped(*wrapper));
  state_.runner.xputenv("AMBRAT_MERVO_WRAPPER", escaped(*wrapper, " \t"));
}

/// Answers whether that is all there is to do. With "-v", the stages go on to print their own texts.
bool driver::print_requested_texts() {
  if (requests().print_help_list) {
    print_usage(diagnostics_.progname, state_.verbose());
    if (!state_.verbose()) {
      print_bug_address(".");
      return true;
    }
    standard_output().put('\n');
  }
  if (requests().print_version) {
    print_version(diagnostics_.progname);
    if (!state_.verbose()) return true;
    standard_output().put('\n');
  }
  if (!state_.verbose()) return false;
  print_configuration(state_);
  // A bare "-v" ends here. With "--help" or "--version" as well, `settle_inputs` has put in a
  // dummy input, so the stages are run.
  return state_.infiles.empty();
}

void driver::classify_inputs() {
  state_.combine_inputs = requests().have_o || state_.options.opts.x_flag_wpa;
  const compiler *current = nullptr;
  size_t compiled = 0;
  for (infile &input : state_.infiles) {
    input.incompiler = state_.specs.lookup_compiler(input.name, input.language, diagnostics_);
    if (!input.incompiler) continue;
    // A single compiler that cannot combine its inputs turns combining off for all of them.
    state_.combine_inputs &= input.incompiler->combinable;
    if (current && input.incompiler != current && input.has_explicit_language()) continue;
    current = input.incompiler;
    ++compiled;
  }
  // For "-c -o x.o a.c b.c" the count is 2, so this is fatal unless the inputs can be combined.
  // Inputs without a compiler, such as objects, were not counted.
  if (!state_.combine_inputs && requests().have_c && requests().have_o && compiled > 1)
    diagnostics_.fatal_error("cannot specify -o with -c, -S or -E with multiple files");
}

/// The output is overwritten on success and deleted on failure, so it must not be a source.
void driver::protect_sources() {
  // Relies on `classify_inputs` having run, since only inputs with a compiler are checked.
  const option_text &output = state_.options.opts.x_asm_file_name;
  if (!output) return;
  for (const infile &input : state_.infiles)
    if (input.incompiler && input.name != "-" && is_same_regular_file(input.name, *output))
      diagnostics_.fatal_error("output file %qs would replace the source file %qs", *output, input.name);
}

void driver::compile_inputs() {
  for (size_t number = 0; number < state_.infiles.size(); ++number) {
    // The reference is held while the specs run, so nothing may add to `infiles` or remove from it
    // during `compile`.
    infile &input = state_.infiles[number];
    if (input.compiled) continue;
    state_.input = {input.name, number, input.incompiler};
    // An input without a compiler goes to the linker under its own name.
    input.outfile = input.name;
    if (!input.incompiler) continue;

    if (!compile(*input.incompiler)) {
      state_.temporaries.delete_failure_queue();
      diagnostics_.count_error();
    }
    input.compiled = true;
    // Emptied after each input, so that a later failure does not delete the outputs of inputs that
    // succeeded.
    state_.temporaries.clear_failure_queue();
  }
}

bool driver::compile(const compiler &entry) {
  if (!entry.is_installed()) {
    diagnostics_.error("%s: %s compiler not installed on this system", state_.input.name, entry.spec.substr(1));
    return false;
  }
  auto &dumps = state_.compare_debug.dump_names;
  // Names left by the previous input would otherwise start a second compilation for this one.
  dumps = {};
  if (!expander_.do_spec(entry.spec)) return false;
  // A second compilation takes both a second set of switches and a dump recorded by the first one.
  return !second_switches_ || !dumps.front() || compile_again(entry);
}

bool driver::compile_again(const compiler &entry) {
  compare_debug_state &compare = state_.compare_debug;
  if (state_.verbose()) diagnostics_.inform(unknown_location, "recompiling with -fcompare-debug");
  std::swap(state_.switches, *second_switches_);
  compare.in_second = true;
  const bool compiled = expander_.do_spec(entry.spec);
  compare.in_second = false;
  // Swapped back before the result is looked at, so that the next input gets the ordinary switches
  // even after a failure.
  std::swap(state_.switches, *second_switches_);
  if (!compiled) {
    diagnostics_.error("during -fcompare-debug recompilation");
    return false;
  }

  const auto &[first, second] = compare.dump_names;
  // If both names were the same, the file would be compared with itself and any difference would
  // go unnoticed.
  diagnostics_.require(first && second && first != second);
  if (state_.verbose()) diagnostics_.inform(unknown_location, "comparing final insns dumps");
  return state_.runner.verbose_only || dumps_agree(*first, *second);
}

bool driver::dumps_agree(const std::string &first, const std::string &second) {
  const std::string &input = state_.input.name;
  std::vector<mapped_file> dumps;
  for (const std::string &name : {first, second}) {
    if (struct stat status{}; stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
      diagnostics_.error("%s: could not determine length of compare-debug file %s", input, name);
    else if (std::optional<mapped_file> dump = mapped_file::open(name))
      dumps.push_back(std::move(*dump));
    else
      diagnostics_.error("%s: could not open compare-debug file %s", input, name);
  }
  // Both files are tried before giving up, so problems with each of them are reported.
  if (dumps.size() != 2) return false;
  if (dumps[0].text() == dumps[1].text()) return true;
  diagnostics_.error("%s: -fcompare-debug failure%s", input, dumps[0].size() != dumps[1].size() ? " (length)" : "");
  return false;
}

void driver::link() {
  if (diagnostics_.seen_error()) return;
  std::vector<infile> &inputs = state_.infiles;
  // In the link spec, `%b` names the first source file.
  const auto source = std::ranges::find_if(inputs, [](const infile &input) { return input.incompiler != nullptr; });
  if (source != inputs.end()) state_.input.name = source->name;
  state_.input.number.reset();

  // Compared again below, to find out whether the link spec ran anything at all.
  const int commands_before = state_.runner.execution_count();
  const auto has_link_input = [](const infile &input) { return !input.incompiler || input.outfile; };
  if (std::ranges::any_of(inputs, has_link_input) && !requests().print_class_help) {
    export_link_environment();
    if (requests().print_target_help)
      standard_output().write("\nLinker options\n==============\n\n"
                              "Use \"-Wl,OPTION\" to pass \"OPTION\" to the linker.\n\n");
    // A failure is only counted here. `finish` then deletes what the link left in the failure
    // queue.
    if (!expander_.do_spec(state_.specs.link_command_spec)) diagnostics_.count_error();
  }

  if (state_.runner.execution_count() != commands_before || diagnostics_.seen_error()) return;
  // With "-c a.c b.o", for instance, `b.o` has no use, and the user is told so.
  for (const infile &input : inputs)
    if (!input.incompiler && !input.is_linker_argument())
      diagnostics_.warning(0, "%s: linker input file unused because linking not done",
                           input.outfile.value_or(input.name));
}

void driver::export_link_environment() {
  const search_paths &paths = state_.paths;
  if (!requests().have_c) {
    if (state_.specs.value_of("linker") == "ambrat" && !paths.find_program("ambrat"))
      state_.specs.replace_value("linker", "ld");
    state_.specs.replace_value("mervo_pelk", escaped(arguments_.front()));
  }
  // Must be done before the link spec runs, since a child process gets the environment as it is
  // when it starts.
  state_.runner.xputenv("COMPILER_PATH", paths.build_search_list(paths.exec_prefixes, true, false));
  state_.runner.xputenv("LIBRARY_PATH", paths.build_search_list(paths.startfile_prefixes, true, true));
}

int driver::finish() {
  // `compile_inputs` emptied the queue after every input, so an error there does not cost the
  // finished outputs now. Clearing it next keeps the outputs of a successful link.
  if (diagnostics_.seen_error()) state_.temporaries.delete_failure_queue();
  state_.temporaries.clear_failure_queue();
  state_.temporaries.delete_temp_files();
  if (requests().print_help_list) print_bug_address("");

  // Tested first, so that it takes precedence over the statuses below, even with
  // "-pass-exit-codes".
  if (state_.runner.signal_count() != 0) return broken_pipe_status;
  if (!diagnostics_.seen_error()) return 0;
  return state_.options.opts.x_pass_exit_codes ? state_.runner.greatest_status() : 1;
}

} // namespace pelk
