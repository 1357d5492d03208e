#include "command_translation.h"

#include "compiler_run.h"

#include "libquarn/ascii.h"
#include "libquarn/concat.h"
#include "libquarn/output_stream.h"
#include "pelk/options/option_decoder.h"

#include <charconv>
#include <filesystem>

namespace standin {
namespace {

constexpr std::string_view compiler = "clang-19";

/// Options that steer the real compiler's insides, or ask for what clang does anyway. "-fcompare-debug=" is how the
/// drivers pass "-fno-compare-debug" on.
constexpr std::string_view dropped[] = {"-quiet",
                                        "-version",
                                        "-remap",
                                        "-fworking-directory",
                                        "-fno-working-directory",
                                        "-fno-directives-only",
                                        "-fcompare-debug=",
                                        "-fpch-preprocess",
                                        "-fstack-check=no",
                                        "-m32",
                                        "-mptr32",
                                        "-mcmodel=32",
                                        "-mapp-regs",
                                        "-mno-cbcond",
                                        "-mno-faster-structs",
                                        "-mno-flat",
                                        "-mno-fmaf",
                                        "-mno-stack-bias",
                                        "-mno-unaligned-doubles",
                                        "-mno-v8plus",
                                        "-mno-relax",
                                        "-mrelax"};
constexpr std::string_view dropped_with_argument[] = {"-dumpbase", "-dumpdir", "-imultilib", "-imultiarch", "--param"};
constexpr std::string_view passed_with_argument[] = {
    "-A",       "-D",      "-U",         "-I",        "-MF",      "-MT",      "-MQ",          "-include",
    "-imacros", "-iquote", "-idirafter", "-isysroot", "-isystem", "-iprefix", "-iwithprefix", "-iwithprefixbefore"};

/// A rule for all the options that begin with `start`.
struct prefix_rule {
  std::string_view start, text;
};

/// With clang's way to begin them.
constexpr prefix_rule renamed[] = {{"-std=ostrel", "-std=gnu"},         {"-fostrel", "-fgnu"},
                                   {"-fno-ostrel", "-fno-gnu"},         {"-gvesk", "-g"},
                                   {"-mfpu", "-mhard-float"},           {"-mno-fpu", "-msoft-float"},
                                   {"-fmax-errors=", "-ferror-limit="}, {"-Wformat=1", "-Wformat"}};

constexpr std::string_view no_instrumentation = "this compiler cannot make code that writes profile or coverage data";

/// With the reason. clang would accept several of these, and write what the rest of the tool chain cannot use.
constexpr prefix_rule refused[] = {{"--output-pch", "this compiler cannot precompile headers"},
                                   {"-fcompare-debug=-", "this compiler cannot dump its instructions for a comparison"},
                                   {"-flto", "this compiler cannot optimise at link time"},
                                   {"-fprofile-arcs", no_instrumentation},
                                   {"-fprofile-generate", no_instrumentation},
                                   {"-ftest-coverage", no_instrumentation},
                                   {"-gdwarf-5", "this tool chain reads DWARF up to version 4"},
                                   {"-gstabs", "this compiler writes DWARF only"},
                                   {"-m64", "this tool chain makes 32-bit programs only"},
                                   {"-mcpu=native", "the host is not a SPARC"},
                                   {"-mfix-", "this compiler has no work-around for that processor's errata"},
                                   {"-mflat", "this compiler cannot make code for flat register windows"}};

/// The warnings that clang does not know, or knows by name only and never gives. Asking for one is refused; asking to
/// be spared one is honoured by nature. One that ends in "=" takes a value.
constexpr std::string_view warnings_never_given[] = {
    "abi",
    "abi-tag",
    "aggregate-return",
    "aggressive-loop-optimizations",
    "clobbered",
    "coverage-mismatch",
    "ctor-dtor-privacy",
    "disabled-optimization",
    "format-contains-nul",
    "format-y2k",
    "inherited-variadic-ctor",
    "init-self",
    "inline",
    "invalid-memory-model",
    "invalid-pch",
    "jump-misses-init",
    "larger-than=",
    "literal-suffix",
    "logical-op",
    "maybe-uninitialized",
    "missing-parameter-type",
    "mudflap",
    "nested-externs",
    "noexcept",
    "normalized=",
    "non-template-friend",
    "old-style-declaration",
    "old-style-definition",
    "overflow",
    "packed-bitfield-compat",
    "pmf-conversions",
    "redundant-decls",
    "sign-promo",
    "stack-usage=",
    "strict-aliasing",
    "strict-aliasing=",
    "strict-null-sentinel",
    "strict-overflow",
    "strict-overflow=",
    "suggest-attribute=",
    "sync-nand",
    "synth",
    "traditional",
    "traditional-conversion",
    "trampolines",
    "unsafe-loop-optimizations",
    "unsuffixed-float-constants",
    "useless-cast",
    "vector-operation-performance",
    "virtual-move-assign",
    "volatile-register-var",
};

constexpr std::string_view no_such_pass = "this compiler has no such optimisation to turn on or off";

/// Options that clang takes and then ignores, with the reason. One that ends in "=" takes a value.
constexpr prefix_rule ignored[] = {
    {"-falign-jumps", no_such_pass},
    {"-falign-jumps=", no_such_pass},
    {"-falign-labels", no_such_pass},
    {"-falign-labels=", no_such_pass},
    {"-falign-loops", no_such_pass},
    {"-fbounds-check", "this compiler cannot check the bounds of arrays"},
    {"-fbranch-count-reg", no_such_pass},
    {"-fcaller-saves", no_such_pass},
    {"-fdefault-inline", no_such_pass},
    {"-fdefer-pop", no_such_pass},
    {"-fdevirtualize", no_such_pass},
    {"-feliminate-unused-debug-symbols", "this compiler writes no debugging information that it could leave out"},
    {"-fexpensive-optimizations", no_such_pass},
    {"-ffloat-store", "this compiler cannot keep floating-point variables in memory"},
    {"-ffriend-injection", "this compiler cannot make friends visible outside their class"},
    {"-fgcse", no_such_pass},
    {"-fgcse-after-reload", no_such_pass},
    {"-fgcse-las", no_such_pass},
    {"-fgcse-sm", no_such_pass},
    {"-finline-functions-called-once", no_such_pass},
    {"-finline-limit=", "this compiler takes no limit on the size of inlined functions"},
    {"-finline-small-functions", no_such_pass},
    {"-fipa-cp", no_such_pass},
    {"-fivopts", no_such_pass},
    {"-fkeep-inline-functions", "this compiler cannot keep unused inline functions"},
    {"-fmerge-constants", no_such_pass},
    {"-fmodulo-sched", no_such_pass},
    {"-fmodulo-sched-allow-regmoves", no_such_pass},
    {"-fmudflap", "this compiler cannot check pointer uses"},
    {"-fmudflapth", "this compiler cannot check pointer uses"},
    {"-fnon-call-exceptions", "this compiler cannot throw exceptions from trapping instructions"},
    {"-fpeel-loops", no_such_pass},
    {"-fpermissive", "this compiler cannot take nonconforming code as warnings"},
    {"-fprefetch-loop-arrays", no_such_pass},
    {"-fprofile", no_instrumentation},
    {"-fprofile-correction", no_instrumentation},
    {"-fprofile-values", no_instrumentation},
    {"-frename-registers", no_such_pass},
    {"-freorder-blocks", no_such_pass},
    {"-fschedule-insns", no_such_pass},
    {"-fschedule-insns2", no_such_pass},
    {"-fsee", no_such_pass},
    {"-fsignaling-nans", "this compiler cannot keep signalling NaNs"},
    {"-fsingle-precision-constant", "this compiler cannot take floating-point constants as single precision"},
    {"-funsigned-bitfields", "this compiler cannot make plain bit-fields unsigned"},
    {"-fstrength-reduce", no_such_pass},
    {"-ftracer", no_such_pass},
    {"-ftree-dce", no_such_pass},
    {"-ftree-salias", no_such_pass},
    {"-ftree-ter", no_such_pass},
    {"-ftree-vrp", no_such_pass},
    {"-funit-at-a-time", no_such_pass},
    {"-funroll-all-loops", no_such_pass},
    {"-funsafe-loop-optimizations", no_such_pass},
    {"-funswitch-loops", no_such_pass},
    {"-fuse-linker-plugin", "this compiler cannot optimise at link time"},
    {"-fvariable-expansion-in-unroller", no_such_pass},
    {"-fvect-cost-model", no_such_pass},
    {"-fweb", no_such_pass},
    {"-fwhole-program", no_such_pass},
    {"-fno-implement-inlines", "this compiler always defines the inline member functions that it uses"},
    {"-fno-implicit-templates", "this compiler always instantiates the templates that it uses"},
};

/// The processors without all of V8's multiply and divide instructions. clang would use those on any of them.
constexpr std::string_view v7_processors[] = {"v7",   "cypress", "sparclite", "sparclite86x",
                                              "f930", "f934",    "sparclet",  "tsc701"};

/// The processors of V9, whose floating-point branches need not wait for a floating-point operation before them.
constexpr std::string_view v9_processors[] = {"v9",       "ultrasparc", "ultrasparc3", "niagara",
                                              "niagara2", "niagara3",   "niagara4"};

const prefix_rule *find_rule(std::span<const prefix_rule> rules, std::string_view option) {
  const auto found =
      std::ranges::find_if(rules, [&](const prefix_rule &rule) { return option.starts_with(rule.start); });
  return found == rules.end() ? nullptr : &*found;
}

/// A name that ends in "=" takes any value after it.
bool names(std::string_view name, std::string_view text) {
  return name.ends_with('=') ? text.starts_with(name) : text == name;
}

/// The rule for an option that clang would ignore: the option as listed, or the other form of one listed positive.
const prefix_rule *find_ignored(std::string_view option) {
  const std::string positive = option.starts_with("-fno-") ? concat("-f", option.substr(5)) : std::string();
  const auto found = std::ranges::find_if(ignored, [&](const prefix_rule &rule) {
    return names(rule.start, option) ||
           (!positive.empty() && !rule.start.starts_with("-fno-") && names(rule.start, positive));
  });
  return found == std::end(ignored) ? nullptr : &*found;
}

/// The warning that "-Werror=NAME" or "-Wno-error=NAME" names, if the option is one of those.
std::optional<std::string_view> warning_made_error(std::string_view option) {
  for (const std::string_view prefix : {"-Werror=", "-Wno-error="})
    if (option.starts_with(prefix)) return option.substr(prefix.size());
  return std::nullopt;
}

enum class warning_request { other, wanted, unwanted };

/// What an option asks of a warning that clang never gives.
warning_request never_given_warning(std::string_view option) {
  if (!option.starts_with("-W")) return warning_request::other;
  std::string_view name = option.substr(2);
  bool wanted = true;
  for (const std::string_view prefix : {"no-error=", "error=", "no-"})
    if (name.starts_with(prefix)) {
      wanted = prefix == "error=";
      name.remove_prefix(prefix.size());
      break;
    }
  if (std::ranges::none_of(warnings_never_given, [name](std::string_view known) { return names(known, name); }))
    return warning_request::other;
  return wanted ? warning_request::wanted : warning_request::unwanted;
}

bool is_level_above_three(std::string_view option) {
  if (!option.starts_with("-O")) return false;
  const std::string_view digits = option.substr(2);
  unsigned level = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  return !digits.empty() && end == digits.data() + digits.size() && (error != std::errc() || level > 3);
}

bool is_among(std::span<const std::string_view> options, std::string_view option) {
  return std::ranges::find(options, option) != options.end();
}

/// Whether an -O option names a level: none (which is 1), a number, or a letter or word that clang knows.
bool is_optimisation_level(std::string_view option) {
  constexpr std::string_view named_levels[] = {"g", "s", "z", "fast"};
  const std::string_view level = option.substr(2);
  return std::ranges::all_of(level, [](char c) { return ascii::is_digit(c); }) || is_among(named_levels, level);
}

/// Whether an -O option that names a level names 0, in however many digits: -O alone is 1.
bool is_level_zero(std::string_view option) {
  const std::string_view level = option.substr(2);
  return !level.empty() && std::ranges::all_of(level, [](char c) { return c == '0'; });
}

void append(argument_vector &command, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) command.emplace_back(word);
}

} // namespace

command_translation::command_translation(const target_configuration &target, argument_vector arguments,
                                         language language)
    : target_(target), arguments_(std::move(arguments)), language_(language) {}

int command_translation::run() {
  while (next_ < arguments_.size()) translate(arguments_[next_++]);
  if (informative_) {
    standard_output().print("%s is a stand-in for the compiler proper; it runs %s.\n",
                            language_ == language::c ? "tevu" : "tevuplus", compiler);
    return 0;
  }

  return compiler_run(language_ == language::c ? "tevu" : "tevuplus", output_, verbose_, fills_tail_call_slots(),
                      writes_assembly() && !is_among(v9_processors, cpu_))
      .run(compiler_command());
}

void command_translation::translate(std::string_view option) {
  if (const prefix_rule *rule = find_rule(refused, option)) refuse(option, rule->text);
  // In the words of the option library: clang would say it twice, and without naming itself.
  if (option.starts_with("-O") && !is_optimisation_level(option))
    fail("argument to '-O' should be a non-negative integer, 'g', 's' or 'fast'");
  if (option.starts_with("-O")) level_follows_source_ = is_level_zero(option) || option == "-Og";
  if (option == "-foptimize-sibling-calls") tail_calls_asked_ = true;
  if (option == "-fno-optimize-sibling-calls") tail_calls_asked_ = false;
  if (option == "-p") refuse(option, no_instrumentation);
  if (const prefix_rule *rule = find_ignored(option)) refuse(option, rule->text);
  // The driver leaves the name of such a warning to the compiler proper, and clang would ignore one it does not know.
  if (const auto name = warning_made_error(option)) {
    const pelk::option_decoder decoder{target_.system, language_ == language::c ? pelk::CLF_C : pelk::CLF_CXX};
    if (decoder.find_opt(concat("W", *name)) == pelk::OPT_SPECIAL_unknown)
      refuse(option, concat("no option -W", *name));
  }
  switch (never_given_warning(option)) {
  case warning_request::wanted: refuse(option, "this compiler cannot give that warning");
  case warning_request::unwanted: return;
  case warning_request::other: break;
  }
  if (is_among(dropped, option) || translate_with_argument(option) || translate_machine_option(option)) return;

  if (const prefix_rule *rule = find_rule(renamed, option)) {
    passed_.push_back(concat(rule->text, option.substr(rule->start.size())));
  } else if (option == "-fpreprocessed") {
    preprocessed_ = true;
  } else if (option == "-gsplit-dwarf" || option == "-gno-split-dwarf") {
    // The driver has the copier write that file, so clang is told nothing but its name.
    splits_dwarf_ = option == "-gsplit-dwarf";
  } else if (is_level_above_three(option)) {
    // Such a level is 3, which clang would say with a warning of its own.
    passed_.emplace_back("-O3");
  } else if (option == "-Ofast") {
    // clang takes it too, but warns that it will not for much longer.
    append(passed_, {"-O3", "-ffast-math"});
  } else if (option == "-g3" || option == "-ggdb3") {
    // The third level describes the program's macros too, which clang writes only when asked on its own.
    append(passed_, {option, "-fdebug-macro"});
  } else if (option == "-lang-asm") {
    assembly_source_ = true;
  } else if (option.starts_with("--help") || option == "--target-help" || option == "--version") {
    informative_ = true;
  } else {
    preprocess_only_ |= option == "-E";
    syntax_only_ |= option == "-fsyntax-only";
    standard_headers_ &= option != "-nostdinc";
    verbose_ |= option == "-v";
    if (option == "-" || !option.starts_with('-')) input_ = option;
    passed_.emplace_back(option);
  }
}

bool command_translation::translate_with_argument(std::string_view option) {
  if (is_among(dropped_with_argument, option)) {
    take_argument(option);
  } else if (option == "-o") {
    output_ = take_argument(option);
  } else if (is_among(passed_with_argument, option)) {
    names_dependent_ |= option == "-MT" || option == "-MQ";
    append(passed_, {option, take_argument(option)});
  } else if (option == "-auxbase") {
    side_file_base_ = take_argument(option);
  } else if (option == "-auxbase-strip") {
    side_file_base_ = std::filesystem::path(take_argument(option)).replace_extension();
  } else if (option == "-MD" || option == "-MMD") {
    writes_dependencies_ = true;
    append(passed_, {option, "-MF", take_argument(option)});
  } else {
    return false;
  }
  return true;
}

bool command_translation::translate_machine_option(std::string_view option) {
  if (option.starts_with("-mcpu="))
    cpu_ = option.substr(option.find('=') + 1);
  else if (option == "-mno-app-regs")
    append(passed_, {"-ffixed-g2", "-ffixed-g3", "-ffixed-g4"});
  else
    return option.starts_with("-mtune=");
  return true;
}

std::string command_translation::take_argument(std::string_view option) {
  if (next_ == arguments_.size()) refuse(option, "missing argument");
  return arguments_[next_++];
}

void command_translation::refuse(std::string_view option, std::string_view reason) const {
  fail(concat(option, ": ", reason));
}

void command_translation::fail(std::string_view message) const {
  standard_error().print("%s: error: %s\n", language_ == language::c ? "tevu" : "tevuplus", message);
  xexit(1);
}

argument_vector command_translation::compiler_command() const {
  argument_vector command;
  append(command,
         {compiler, "--target=sparc-unknown-elf", "-fno-integrated-as", "-fno-addrsig", "-nostdlibinc",
          "-fdebug-default-version=4", "-Qunused-arguments", "-Wno-unknown-warning-option", "-fno-crash-diagnostics"});
  // clang's SPARC code generator sets every lane of a vector compare that holds, then tests a lane it takes out for
  // the value 1: the loop vectoriser's stores under a mask of lanes, which it makes where a store happens only on some
  // iterations (and for the last iterations of a loop where the code must be small), would never be done. The rest of
  // the vectoriser is sound.
  append(command, {"-mllvm", "-enable-cond-stores-vec=false"});
  // The delay-slot filler moves a line's last instruction, often its store, into the slot of a branch that belongs to
  // the next line: stepping over the line would end before the store, and a watchpoint would see it on the next
  // line. Where the code is to follow the source, each line keeps its own instructions. Tail calls stay, for a call
  // marked musttail must be one at every level, and clang would quietly make it an ordinary call were they turned
  // off; the stand-in fills their delay slots instead (tail_call_slots.h). Asked for tail calls, the code keeps the
  // filler.
  if (keeps_lines_apart()) append(command, {"-mllvm", "-disable-sparc-delay-filler"});
  if (!preprocess_only_ && !syntax_only_) append(command, {"-S"});
  // All that it writes comes through the stand-in, which checks every write.
  append(command, {"-o", "-"});

  if (is_among(v7_processors, cpu_)) {
    // clang knows no V7; it is V8 without the multiply and divide instructions and fsmuld.
    append(command, {"-mcpu=v8", "-U__sparcv8", "-U__sparcv8__"});
    for (const std::string_view feature : {"+soft-mul-div", "+no-fsmuld"})
      append(command, {"-Xclang", "-target-feature", "-Xclang", feature});
  } else {
    command.push_back("-mcpu=" + (cpu_ == "leon" ? "leon2" : cpu_));
  }

  // The C++ library has no support for these two; the user's own options come later and win.
  if (language_ == language::cxx) append(command, {"-fno-exceptions", "-fno-rtti"});
  // A compiler proper describes every class it uses in full in each unit. clang only declares a class with virtual
  // functions where the unit does not emit its table, which leaves a debugger without the class's members.
  if (language_ == language::cxx) append(command, {"-fstandalone-debug"});
  append(command, {"-x", input_language()});
  command.insert(command.end(), passed_.begin(), passed_.end());
  // Without its comments, clang's output would not set the program's own assembly at file scope apart, and the
  // stand-in would fill the slots of tail calls that it writes.
  if (fills_tail_call_slots()) command.push_back("-fverbose-asm");
  if (input_.empty()) append(command, {"-"});
  name_side_files(command);

  if (standard_headers_) {
    if (language_ == language::cxx) append(command, {"-idirafter", header_directory() + "/c++"});
    append(command, {"-idirafter", header_directory()});
  }
  return command;
}

/// Left to itself, clang would derive these names from that of its own output, a temporary file.
void command_translation::name_side_files(argument_vector &command) const {
  if (writes_dependencies_ && !names_dependent_)
    append(command, {"-MQ", std::filesystem::path(input_).filename().replace_extension(".o").native()});
  if (side_file_base_.empty()) return;
  if (std::ranges::count(passed_, "-fstack-usage") > 0)
    append(command, {"-Xclang", "-stack-usage-file", "-Xclang", side_file_base_ + ".su"});
  if (splits_dwarf_) append(command, {"-g", "-Xclang", "-split-dwarf-file", "-Xclang", side_file_base_ + ".dwo"});
}

std::string_view command_translation::input_language() const {
  if (assembly_source_) return "assembler-with-cpp";
  if (language_ == language::cxx) return preprocessed_ ? "c++-cpp-output" : "c++";
  return preprocessed_ ? "cpp-output" : "c";
}

/// This program is PREFIX/libexec/pelk/TRIPLE/VERSION/NAME, and the headers are in PREFIX/TRIPLE/include.
std::string command_translation::header_directory() const {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) refuse("/proc/self/exe", error.message());
  return (self / "../../../../.." / target_.triple / "include").lexically_normal();
}

} // namespace standin
