/*
 * Carries out the `%:` calls of a spec: find turns the name in a call into a method, and the text
 * that the method returns is read as a spec again, so file names in it are escaped first. Some
 * methods work by side effect and return nothing, changing the inputs' outfile fields or reading
 * more specs into the shared driver state. The compare-debug methods hand values on through
 * random_seed_ and debug_auxbase_opt_, so one object has to serve the first compilation and then
 * the second.
 */
#include "pelk/specs/spec_functions.h"

#include "libquarn/ascii.h"
#include "libquarn/split_list.h"
#include "pelk/specs/spec_file.h"
#include "pelk/specs/spec_text.h"

#include <chrono>
#include <cstring>
#include <unistd.h>

namespace pelk {
namespace {

bool is_readable_and_absolute(const std::string &name) {
  return is_absolute_path(name) && access(name.c_str(), R_OK) == 0;
}

/// Numbers without leading zeros, separated by dots.
bool is_version(std::string_view text) {
  // `1.10` and `0.4` pass, `1.04` does not: strverscmp takes digits after a leading zero as a
  // fraction and would put 1.04 before 1.3.
  return std::ranges::all_of(split_list(text, "."), [](std::string_view number) {
    return !number.empty() && std::ranges::all_of(number, ascii::is_digit) &&
           (number == "0" || !number.starts_with('0'));
  });
}

uint64_t random_number() {
  std::array<uint8_t, sizeof(uint64_t)> bytes{};
  const file_descriptor source = file_descriptor::open_for_reading("/dev/urandom");
  // A short read counts as a failure, and so does a value of zero; both fall through to the clock.
  if (source && read_some(source.get(), bytes) == bytes.size() && std::bit_cast<uint64_t>(bytes) != 0)
    return std::bit_cast<uint64_t>(bytes);
  // Milliseconds mixed with the process number, so that two drivers started in the same instant
  // still tend to differ.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() ^ getpid();
}

} // namespace

spec_functions::function spec_functions::find(std::string_view name) {
  // The names stand without their `%:`. The result is a pointer to a member, so a caller tests it
  // for null and then calls it on an object.
  static constexpr std::pair<std::string_view, function> functions[] = {
      {"getenv", &spec_functions::getenv},
      {"if-exists", &spec_functions::if_exists},
      {"if-exists-else", &spec_functions::if_exists_else},
      {"replace-outfile", &spec_functions::replace_outfile},
      {"remove-outfile", &spec_functions::remove_outfile},
      {"version-compare", &spec_functions::version_compare},
      {"include", &spec_functions::include},
      {"find-file", &spec_functions::find_file},
      {"find-plugindir", &spec_functions::find_plugindir},
      {"print-asm-header", &spec_functions::print_asm_header},
      {"compare-debug-dump-opt", &spec_functions::compare_debug_dump_opt},
      {"compare-debug-self-opt", &spec_functions::compare_debug_self_opt},
      {"compare-debug-auxbase-opt", &spec_functions::compare_debug_auxbase_opt},
      {"pass-through-libs", &spec_functions::pass_through_libs},
      {"replace-extension", &spec_functions::replace_extension}};
  for (const auto &[known, function] : functions)
    if (known == name) return function;
  return nullptr;
}

void spec_functions::expect_count(arguments words, size_t count, std::string_view name) {
  if (words.size() != count)
    diagnostics_.fatal_error("too %s arguments to %%:%s", words.size() < count ? "few" : "many", name);
}

std::optional<std::string> spec_functions::last_argument_of(std::string spec) {
  // If the spec expands to several words the last one stands, and if it expands to none the result
  // is nullopt, which callers read as "no such switch".
  const argument_vector words = expand_(std::move(spec));
  return words.empty() ? std::nullopt : std::optional(words.back());
}

std::string spec_functions::getenv(arguments words) {
  // A wrong number of words gives empty text here, whereas an undefined variable is fatal.
  if (words.size() != 2) return {};
  const std::optional<std::string> value = environment_value(words[0]);
  if (!value) diagnostics_.fatal_error("environment variable %qs not defined", words[0]);
  return escaped(*value) + words[1];
}

std::string spec_functions::if_exists(arguments words) {
  return words.size() == 1 && is_readable_and_absolute(words[0]) ? escaped(words[0]) : "";
}

std::string spec_functions::if_exists_else(arguments words) {
  // The second word is the fallback and is returned without being looked up.
  return words.size() == 2 ? escaped(words[is_readable_and_absolute(words[0]) ? 0 : 1]) : "";
}

std::string spec_functions::replace_outfile(arguments words) {
  expect_count(words, 2, "replace-outfile");
  // Changes every input whose outfile has this name. An input without an outfile equals no word
  // and is left alone.
  for (infile &input : state_.infiles)
    if (input.outfile == words[0]) input.outfile = words[1];
  return {};
}

std::string spec_functions::remove_outfile(arguments words) {
  expect_count(words, 1, "remove-outfile");
  for (infile &input : state_.infiles)
    if (input.outfile == words[0]) input.outfile.reset();
  return {};
}

int spec_functions::compare_versions(const std::string &first, const std::string &second) {
  for (const std::string &version : {first, second})
    if (!is_version(version)) diagnostics_.fatal_error("invalid version number %qs", version);
  // Runs of digits compare as numbers, so 10.4 comes before 10.10.
  return strverscmp(first.c_str(), second.c_str());
}

/// OPERATOR VERSION [VERSION] SWITCH TEXT
std::string spec_functions::version_compare(arguments words) {
  constexpr size_t other_arguments = 3;
  if (words.size() < other_arguments) diagnostics_.fatal_error("too few arguments to %%:version-compare");
  const std::string &test = words[0];
  if (test.empty()) diagnostics_.fatal_error("unknown operator %qs in %%:version-compare", test);
  // `><` and `<>` have an angle bracket as second character and take two versions. So do `!<` and
  // `!>`, which is why a leading `!` is ruled out first. In `>< 10.3 10.5 min= text` the two
  // versions put the switch prefix at words[3].
  const size_t versions = !test.starts_with('!') && test.find_first_of("<>", 1) == 1 ? 2 : 1;
  if (words.size() != other_arguments + versions) diagnostics_.fatal_error("too many arguments to %%:version-compare");

  const std::string &prefix = words[versions + 1];
  std::optional<std::string> value;
  // The loop runs to the end, so the last live switch wins. With the prefix `min=`, the switch
  // `-min=10.4` gives the value 10.4.
  for (switchstr &candidate : state_.switches)
    if (state_.switches.is_live_match(candidate, {prefix, true})) value = candidate.part1.substr(prefix.size());
  // A missing switch counts as below both bounds. With a single version words[versions] is
  // words[1], so both tests agree. The value 10.4 against 10.3 and 10.5 is not below the first but
  // is below the last, so `><` holds and `<>` does not.
  const bool below_first = !value || compare_versions(*value, words[1]) < 0;
  const bool below_last = !value || compare_versions(*value, words[versions]) < 0;

  // Without the switch, `<`, `!<`, `!>` and `<>` hold, while `>=` and `><` fail.
  const std::pair<std::string_view, bool> outcomes[] = {
      {">=", !below_first}, {"!<", !below_first || !value},     {"<", below_first},
      {"!>", below_first},  {"><", !below_first && below_last}, {"<>", below_first || !below_last}};
  for (const auto &[known, holds] : outcomes)
    if (known == test) return holds ? words.back() : "";
  diagnostics_.fatal_error("unknown operator %qs in %%:version-compare", test);
}

std::string spec_functions::include(arguments words) {
  expect_count(words, 1, "include");
  // The specs are read for their effect on the driver state, and the call itself expands to
  // nothing.
  read_specs(state_, state_.paths.find_file(words[0]), spec_file_role::supplement);
  return {};
}

std::string spec_functions::find_file(arguments words) {
  expect_count(words, 1, "find-file");
  return escaped(state_.paths.find_file(words[0]));
}

std::string spec_functions::find_plugindir(arguments words) {
  expect_count(words, 0, "find-plugindir");
  return "-iplugindir=" + escaped(state_.paths.find_file("plugin"));
}

std::string spec_functions::print_asm_header(arguments) {
  standard_output().write("Assembler options\n=================\n\n"
                          "Use \"-Wa,OPTION\" to pass \"OPTION\" to the assembler.\n\n");
  // Flushed here so that the heading comes out before anything a child process writes to the same
  // output.
  standard_output().flush();
  return {};
}

/// Names the dump of the final instructions, and gives both compilations the same random seed.
std::string spec_functions::compare_debug_dump_opt(arguments words) {
  expect_count(words, 0, "compare-debug-dump-opt");
  compare_debug_state &compare = state_.compare_debug;
  std::optional<std::string> name = last_argument_of("%{fdump-final-insns=*:%*}");
  // There are three cases: `.` asks for a dump beside the output, any other value is the user's
  // own file name, and no value leaves the name to be chosen here. The last two matter only while
  // debug comparison is enabled.
  const bool beside_output = name == ".", named_by_user = name && !beside_output;
  if (!beside_output && !compare.enabled) return {};

  // The name is built on the output's: `foo.o` gives `foo.o.gkd`.
  if (beside_output) name = last_argument_of("%{o*:%*}%{!o:%{!S:%b%O}%{S:%b.s}}").value_or("") + ".gkd";
  if (!name) name = last_argument_of("%g.gkd");
  // Slot 0 is for the first compilation and slot 1 for the second.
  compare.dump_names[compare.in_second] = name;

  std::string spec;
  // Drawn in the first compilation only. The second reuses it and then clears it, and the user's
  // own `-frandom-seed` takes precedence in both.
  if (!compare.in_second) random_seed_ = format("%#lx", random_number());
  if (!random_seed_.empty()) spec = concat("%{!frandom-seed=*:-frandom-seed=", random_seed_, "} ");
  if (compare.in_second) random_seed_.clear();
  // A user's own name is already on the command line, so only the seed is added.
  return named_by_user ? spec : spec + "-fdump-final-insns=" + escaped(*name);
}

/// The self spec that turns the user's switches into those of the second compilation.
std::string spec_functions::compare_debug_self_opt(arguments words) {
  expect_count(words, 0, "compare-debug-self-opt");
  if (!state_.compare_debug.in_second) return {};
  // Must be asked before the returned text is expanded, because its `%<o` removes the very switch
  // that is read here.
  const std::optional<std::string> output = last_argument_of("%{c|S:%{o*:%*}}");
  debug_auxbase_opt_ = output ? std::optional("-auxbase-strip " + escaped(*output)) : std::nullopt;
  // Drops the output, dependency and dump switches of the first compilation, then adds the
  // second's own, with the comparison options last.
  return "%<o %<MD %<MMD %<MF* %<MG %<MP %<MQ* %<MT* %<fdump-final-insns=* -w -S -o %j "
         "%{!fcompare-debug-second:-fcompare-debug-second} " +
         state_.compare_debug.options;
}

std::string spec_functions::compare_debug_auxbase_opt(arguments words) {
  expect_count(words, 1, "compare-debug-auxbase-opt");
  if (!state_.compare_debug.in_second) return {};
  if (!words[0].ends_with(".gk"))
    diagnostics_.fatal_error("argument to %%:compare-debug-auxbase-opt does not end in .gk");
  // Uses what compare_debug_self_opt stored, so that one has to run first. If it stored nothing,
  // `foo.gk` gives `-auxbase foo`.
  return debug_auxbase_opt_.value_or("-auxbase " + escaped(without_extension(words[0])));
}

std::string spec_functions::pass_through_libs(arguments words) {
  std::string spec = " ";
  for (size_t index = 0; index < words.size(); ++index) {
    std::string word = words[index];
    // `-l` and its library may be two words. Stepping the index takes the second along, and a
    // trailing `-l` ends the loop. The words `-l c libx.a -Ldir` give options for `-lc` and
    // `libx.a`, and `-Ldir` is passed over.
    if (word == "-l" && ++index == words.size()) break;
    if (word == "-l") word += words[index];
    if (word.starts_with("-l") || word.ends_with(".a"))
      spec += concat("-plugin-opt=-pass-through=", escaped(word), " ");
  }
  return spec;
}

std::string spec_functions::replace_extension(arguments words) {
  if (words.size() != 2) diagnostics_.fatal_error("too few arguments to %%:replace-extension");
  return escaped(concat(without_extension(words[0]), words[1]));
}

} // namespace pelk
