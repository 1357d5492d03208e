#include "command_translation.h"

#include "libquarn/output_stream.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace standin {
namespace {

constexpr std::string_view compiler = "clang-19";

/// Options that steer the real compiler's insides and mean nothing to clang.
constexpr std::string_view dropped[] = {"-quiet",
                                        "-version",
                                        "-fworking-directory",
                                        "-fno-working-directory",
                                        "-fno-directives-only",
                                        "-fpch-preprocess",
                                        "-remap",
                                        "-m32",
                                        "-mno-flat",
                                        "-mno-v8plus",
                                        "-mno-relax",
                                        "-mrelax"};
constexpr std::string_view dropped_with_argument[] = {"-dumpbase",  "-dumpdir", "-auxbase", "-auxbase-strip",
                                                      "-imultilib", "-iprefix", "--param"};
constexpr std::string_view passed_with_argument[] = {"-o",         "-D",        "-U",           "-I",       "-MF",
                                                     "-MT",        "-MQ",       "-include",     "-imacros", "-iquote",
                                                     "-idirafter", "-isysroot", "-iwithprefix", "-isystem"};

bool is_among(std::span<const std::string_view> options, std::string_view option) {
  return std::ranges::find(options, option) != options.end();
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

  argument_vector command = compiler_command();
  std::vector<char *> words;
  for (std::string &word : command) words.push_back(word.data());
  words.push_back(nullptr);
  execvp(words[0], words.data());
  refuse(compiler, xstrerror(errno));
}

void command_translation::translate(std::string_view option) {
  if (is_among(dropped, option) || translate_with_argument(option) || translate_machine_option(option) ||
      translate_debug_option(option))
    return;
  if (option.starts_with("--output-pch")) refuse(option, "this compiler cannot precompile headers");

  if (option == "-fpreprocessed") {
    preprocessed_ = true;
  } else if (option == "-lang-asm") {
    assembly_source_ = true;
  } else if (constexpr std::string_view extended = "-std=ostrel"; option.starts_with(extended)) {
    // clang has another name for the dialects with extensions.
    passed_.push_back(format("-std=gnu%s", option.substr(extended.size())));
  } else if (option.starts_with("--help") || option == "--target-help" || option == "--version") {
    informative_ = true;
  } else {
    preprocess_only_ |= option == "-E";
    syntax_only_ |= option == "-fsyntax-only";
    standard_headers_ &= option != "-nostdinc";
    if (option == "-" || !option.starts_with('-')) input_ = option;
    passed_.emplace_back(option);
  }
}

bool command_translation::translate_with_argument(std::string_view option) {
  if (is_among(dropped_with_argument, option)) {
    take_argument(option);
  } else if (is_among(passed_with_argument, option)) {
    has_output_ |= option == "-o";
    names_dependent_ |= option == "-MT" || option == "-MQ";
    append(passed_, {option, take_argument(option)});
  } else if (option == "-MD" || option == "-MMD") {
    writes_dependencies_ = true;
    append(passed_, {option, "-MF", take_argument(option)});
  } else {
    return false;
  }
  return true;
}

bool command_translation::translate_machine_option(std::string_view option) {
  if (option == "-mflat") refuse(option, "this compiler cannot make code for flat register windows");
  if (option == "-m64") refuse(option, "this tool chain makes 32-bit programs only");

  if (option.starts_with("-mcpu="))
    cpu_ = option.substr(option.find('=') + 1);
  else if (option == "-mno-fpu")
    passed_.emplace_back("-msoft-float");
  else if (option == "-mfpu")
    passed_.emplace_back("-mhard-float");
  else
    return option.starts_with("-mtune=");
  return true;
}

bool command_translation::translate_debug_option(std::string_view option) {
  if (option.starts_with("-gstabs")) refuse(option, "this compiler writes DWARF only");
  if (option == "-gdwarf-5") refuse(option, "this tool chain reads DWARF up to version 4");
  if (!option.starts_with("-gvesk")) return false;
  passed_.push_back(format("-g%s", option.substr(std::size("-gvesk") - 1)));
  return true;
}

std::string command_translation::take_argument(std::string_view option) {
  if (next_ == arguments_.size()) refuse(option, "missing argument");
  return arguments_[next_++];
}

void command_translation::refuse(std::string_view option, std::string_view reason) const {
  standard_error().print("%s: error: %s: %s\n", language_ == language::c ? "tevu" : "tevuplus", option, reason);
  xexit(1);
}

argument_vector command_translation::compiler_command() const {
  argument_vector command;
  append(command, {compiler, "--target=sparc-unknown-elf", "-fno-integrated-as", "-fno-addrsig", "-nostdlibinc",
                   "-fdebug-default-version=4", "-Qunused-arguments", "-Wno-unknown-warning-option"});
  if (!preprocess_only_ && !syntax_only_) append(command, {"-S"});
  if (!has_output_) append(command, {"-o", "-"});

  if (cpu_ == "v7" || cpu_ == "cypress") {
    // clang knows no V7; it is V8 without the multiply and divide instructions and fsmuld.
    append(command, {"-mcpu=v8", "-U__sparcv8", "-U__sparcv8__"});
    for (const std::string_view feature : {"+soft-mul-div", "+no-fsmuld"})
      append(command, {"-Xclang", "-target-feature", "-Xclang", feature});
  } else {
    command.push_back("-mcpu=" + (cpu_ == "leon" ? "leon2" : cpu_));
  }

  // The C++ library has no support for these two; the user's own options come later and win.
  if (language_ == language::cxx) append(command, {"-fno-exceptions", "-fno-rtti"});
  append(command, {"-x", input_language()});
  command.insert(command.end(), passed_.begin(), passed_.end());
  if (input_.empty()) append(command, {"-"});
  // Left to itself, clang would name its own output, a temporary file, as what depends on the sources.
  if (writes_dependencies_ && !names_dependent_)
    append(command, {"-MQ", std::filesystem::path(input_).filename().replace_extension(".o").native()});

  if (standard_headers_) {
    if (language_ == language::cxx) append(command, {"-idirafter", header_directory() + "/c++"});
    append(command, {"-idirafter", header_directory()});
  }
  return command;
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
