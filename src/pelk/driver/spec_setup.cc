/*
 * Settles the specs, the switches and the search paths before anything is compiled. load reads the
 * specs files and expands the self specs, whose words go back through command_line as further
 * options, so a later step sees the switches that an earlier one added. The other public methods
 * work on the switches that result: one derives a second set, one checks them against the specs,
 * and one picks the matching libraries. The class holds only references, and its results land in
 * the shared driver_state.
 */
#include "pelk/driver/spec_setup.h"

#include "pelk/specs/spec_file.h"

#include <unistd.h>
#include <utility>

namespace pelk {
namespace {

// "%{S:X}" gives X when the switch S is present, and "%<S" removes S. A bare "-fdump-final-insns"
// is thus traded for "-fdump-final-insns=.", and "-fopenmp" brings in "-pthread".
constexpr std::string_view driver_self_specs[] = {"%{fdump-final-insns:-fdump-final-insns=.} %<fdump-final-insns",
                                                  "%{fopenmp|ftree-parallelize-loops=*: -pthread}",
                                                  "%{fostrel-tm: -pthread}"};

bool chooses_processor(std::string_view text) { return text.starts_with("mcpu="); }

// These four answer the same question, so in select_variant a later one displaces an earlier one.
bool chooses_floating_point(std::string_view text) {
  return text == "mfpu" || text == "mno-fpu" || text == "mhard-float" || text == "msoft-float";
}

} // namespace

// Meant to run once, as a second call would prefix the "link" spec again. The self specs come
// before the system root, whose suffix specs may depend on the switches they add, and "self_spec"
// comes after the user's files, which may define it.
void spec_setup::load() {
  read_installed_specs();
  // Adds the configured processor unless a "-mcpu=" was given, so that select_variant has one to
  // go by.
  do_self_spec(concat("%{!mcpu=*:-mcpu=", configured_cpu, "}"));
  for (const std::string_view spec : driver_self_specs) do_self_spec(spec);
  apply_system_root();
  add_directories_from_specs();

  // A copy, since the self specs may name further files.
  for (const std::string &name : std::vector(options_.requests().user_specs))
    read_specs(state_, state_.paths.find_file(name), spec_file_role::user);
  do_self_spec(specs_.value_of("self_spec"));
}

void spec_setup::read_installed_specs() {
  // Getting the bare name back means that no such file was found, and the built-in specs are used
  // instead.
  if (const std::string main = state_.paths.find_file("specs"); main != "specs")
    read_specs(state_, main, spec_file_role::main);
  else
    specs_.init_spec(state_.verbose());

  const std::string for_all_versions = concat(configured_library_directory(), state_.configuration.triple, "/specs");
  // Read on top of the specs above, and passed over silently when it is not readable.
  if (access(for_all_versions.c_str(), R_OK) == 0) read_specs(state_, for_all_versions, spec_file_role::main);
}

/// What a self spec expands to is read as more of the command line.
void spec_setup::do_self_spec(std::string_view spec) {
  std::optional<argument_vector> words = expander_.do_spec_2(std::string(spec));
  // Removals are made permanent before the new words are taken in, and also when the expansion
  // failed and there are none.
  state_.switches.make_removals_permanent();
  if (words) options_.process_generated(std::move(*words));
}

void spec_setup::apply_system_root() {
  search_paths &paths = state_.paths;
  paths.sysroot_suffix = expand_suffix_spec("sysroot_suffix_spec", "SYSROOT_SUFFIX_SPEC");
  // What goes in front is a reference to "sysroot_spec", not its text, so it is resolved when
  // "link" is expanded.
  if (paths.target_system_root) specs_.replace_value("link", concat("%(sysroot_spec) ", specs_.value_of("link")));
  paths.sysroot_headers_suffix = expand_suffix_spec("sysroot_hdrs_suffix_spec", "SYSROOT_HEADERS_SUFFIX_SPEC");
}

// Gives the one word that the spec expands to. No words, a failed expansion or
// "x_no_sysroot_suffix" give an empty suffix; so do several words, after an error.
std::string spec_setup::expand_suffix_spec(std::string_view name, std::string_view title) {
  if (state_.options.opts.x_no_sysroot_suffix) return {};
  const argument_vector words = expander_.do_spec_2(std::string(specs_.value_of(name))).value_or(argument_vector());
  if (words.size() > 1) state_.diagnostics.error("spec failure: more than one arg to %s", title);
  return words.size() == 1 ? words.front() : "";
}

void spec_setup::add_directories_from_specs() {
  search_paths &paths = state_.paths;
  const auto add_system_directory = [&](std::string_view directory, std::string_view key) {
    paths.add_sysrooted_prefix(directory, key, state_.diagnostics);
  };
  if (const std::string programs(specs_.value_of("md_exec_prefix")); specs_.is_native() && !programs.empty())
    paths.add_prefix(paths.exec_prefixes, {programs}, compiler_key);

  const std::string listed(specs_.value_of("startfile_prefix_spec"));
  // A list that expands replaces the default directories altogether, while an empty spec or a
  // failed expansion falls through to them.
  if (const auto directories = listed.empty() ? std::nullopt : expander_.do_spec_2(listed)) {
    for (const std::string &directory : *directories) add_system_directory(directory, tools_key);
  } else if (specs_.is_native() || paths.target_system_root) {
    // A cross compiler without a system root does not get here, as the host's "/lib/" and
    // "/usr/lib/" hold nothing for its target.
    for (const std::string_view name : {"md_startfile_prefix", "md_startfile_prefix_1"})
      if (!specs_.value_of(name).empty()) add_system_directory(specs_.value_of(name), compiler_key);
    if (specs_.is_native())
      paths.add_prefix(paths.startfile_prefixes,
                       {.prefix = paths.install_directory() + "../../../", .os_multilib = true});
    for (const std::string_view directory : {"/lib/", "/usr/lib/"}) add_system_directory(directory, tools_key);
  }
}

// Runs the self spec on the live switches, then swaps the saved first list back and returns the
// altered one. If this run is itself to be the second compilation, the altered switches and
// in_second stay in force and nothing is returned.
std::optional<switch_list> spec_setup::prepare_compare_debug() {
  if (!state_.compare_debug.enabled) return std::nullopt;
  switch_list first = state_.switches;
  const save_temps saving = std::exchange(state_.save_temps_flag, SAVE_TEMPS_NONE);
  state_.compare_debug.in_second = true;
  const bool only_second = options_.requests().compare_debug_second;
  do_self_spec("%:compare-debug-self-opt()");
  state_.save_temps_flag = saving;

  if (only_second) return std::nullopt;
  state_.compare_debug.in_second = false;
  return std::exchange(state_.switches, std::move(first));
}

void spec_setup::validate_all_switches() {
  for (const compiler &entry : specs_.compilers) state_.switches.validate_switches(entry.spec, false);
  for (const named_spec &spec : specs_.specs) state_.switches.validate_switches(spec.value, spec.user_p);
  state_.switches.validate_switches(specs_.link_command_spec, false);
}

// Later choices drop earlier ones of their kind: "-mcpu=a -msoft-float -mcpu=b" leaves
// "msoft-float" and "mcpu=b". The views point into state_.switches, which must not change until
// the selection is made.
void spec_setup::select_variant() {
  std::vector<std::string_view> given;
  for (const switchstr &candidate : state_.switches) {
    if (candidate.is_ignored()) continue;
    // The compiler goes by the last choice, and the libraries must match its code.
    for (const auto makes_choice : {chooses_processor, chooses_floating_point})
      if (makes_choice(candidate.part1)) std::erase_if(given, makes_choice);
    given.push_back(candidate.part1);
  }
  state_.paths.variant = select_library_variant(specs_.library_variants(), given, state_.diagnostics);
}

} // namespace pelk
