/*
 * Rewrites the decoded options to suit whichever of the three drivers is running.
 * lang_specific_driver picks the path: C gets an unchanged copy, C++ feeds the options one by one
 * to a cxx_command_line and then calls finish, and the preprocessor makes a single pass with its
 * own count of files. The C++ object gathers flags during add and decides about libraries once, in
 * finish, because a later "-c" or "-nostdlib" can cancel a need that was seen earlier.
 */
#include "pelk/driver/language_hooks.h"

#include "pelk/diagnostics/diagnostic_context.h"

#include <utility>

namespace pelk {
namespace {

using text_list = std::initializer_list<std::string_view>;

bool ends_with_any(std::string_view name, text_list suffixes) {
  return std::ranges::any_of(suffixes, [&](std::string_view suffix) { return name.ends_with(suffix); });
}

cl_decoded_option option(opt_code code, option_text arg = std::nullopt) {
  return generate_option(code, std::move(arg), 1, CLF_DRIVER);
}

bool is_library(const cl_decoded_option &decoded, std::string_view name) {
  return decoded.opt_index == OPT_l && decoded.arg == name;
}

/// The C++ driver: compiles files with C's suffixes as C++, and links the run-time and mathematics libraries.
class cxx_command_line {
public:
  void add(const cl_decoded_option &decoded);
  rewritten_options finish();

private:
  void add_input(const cl_decoded_option &input);
  void note(const cl_decoded_option &decoded);
  std::optional<cl_decoded_option> take_library(std::string_view name);

  decoded_options options_;
  // Refusal outweighs need in whichever order they come, so the two are kept apart until finish.
  bool runtime_needed_ = false, runtime_refused_ = false, static_runtime_ = false, static_link_ = false;
  /// A "-x" has come since the last file.
  bool language_given_ = false;
};

void cxx_command_line::add(const cl_decoded_option &decoded) {
  if (decoded.opt_index == OPT_static_libtessel__) {
    // The option is consumed here and not passed on; finish turns it into linker switches around
    // the run-time library.
    runtime_needed_ = static_runtime_ = true;
  } else if (decoded.opt_index == OPT_SPECIAL_input_file && decoded.arg->size() >= 2 &&
             !std::exchange(language_given_, false)) {
    // The first file after a "-x" does not come here: it is passed on as it is and clears the
    // flag. A one-character name such as "-" does not come here either, but leaves the flag set.
    add_input(decoded);
  } else {
    // With its argument missing, a "-x" would have note dereference an empty optional. The option
    // is still passed on.
    if (decoded.errors.none(CLE_MISSING_ARG)) note(decoded);
    options_.push_back(decoded);
  }
}

void cxx_command_line::add_input(const cl_decoded_option &input) {
  constexpr std::pair<std::string_view, const char *> languages[] = {
      {".c", "c++"}, {".i", "c++-cpp-output"}, {".h", "c++-header"}};
  const std::string &name = *input.arg;
  // Any name that does not look like a header asks for the run-time library, object files
  // included: "a.o" sets the flag, "a.hpp" leaves it as it was.
  runtime_needed_ |= !ends_with_any(name, {".H", ".h", ".hpp", ".hp", ".hxx", ".h++", ".HPP", ".tcc", ".hh"});
  for (const auto &[suffix, language] : languages)
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      // "a.c" becomes "-x c++ a.c -x none"; the closing "none" lets later files be judged by their
      // suffixes again.
      options_.insert(options_.end(), {option(OPT_x, language), input, option(OPT_x, "none")});
      return;
    }
  options_.push_back(input);
}

void cxx_command_line::note(const cl_decoded_option &decoded) {
  constexpr std::string_view cxx_languages[] = {"c++", "c++-cpp-output", "objective-c++", "objective-c++-cpp-output"};
  switch (decoded.opt_index) {
  case OPT_nostdlib:
  case OPT_nodefaultlibs:
  case OPT_c:
  case OPT_S:
  case OPT_E:
  case OPT_M:
  case OPT_MM:
  // These either turn down the default libraries or stop before linking, when libraries have no
  // use.
  case OPT_fsyntax_only: runtime_refused_ = true; break;
  case OPT_l: runtime_needed_ |= decoded.arg != "m" && decoded.arg != "c"; break;
  case OPT_Xlinker:
  case OPT_Wl_: runtime_needed_ = true; break;
  case OPT_static: static_link_ = true; break;
  case OPT_x:
    runtime_needed_ |= std::ranges::count(cxx_languages, *decoded.arg) > 0;
    language_given_ = true;
    break;
  default: break;
  }
}

// Removes the first "-l" of this name and hands it over, or gives nothing when there is none.
// Later duplicates stay where they are.
std::optional<cl_decoded_option> cxx_command_line::take_library(std::string_view name) {
  const auto found = std::ranges::find_if(options_, [&](const auto &decoded) { return is_library(decoded, name); });
  if (found == options_.end()) return std::nullopt;
  // Moved out before the erase, which would leave a reference dangling.
  cl_decoded_option taken = std::move(*found);
  options_.erase(found);
  return taken;
}

rewritten_options cxx_command_line::finish() {
  if (!runtime_needed_ || runtime_refused_) return {std::move(options_)};
  // The run-time library calls these two, so they must follow it.
  const std::optional<cl_decoded_option> mathematics = take_library("m"), c_library = take_library("c");

  // Under "-static" the whole link is static already, and a trailing "-Bdynamic" would undo that
  // for what follows.
  const bool switches_to_static = static_runtime_ && !static_link_;
  if (switches_to_static) options_.push_back(option(OPT_Wl_, "-Bstatic"));
  options_.push_back(option(OPT_l, "tessel++"));
  if (switches_to_static) options_.push_back(option(OPT_Wl_, "-Bdynamic"));
  options_.push_back(mathematics.value_or(option(OPT_l, "m")));
  if (c_library) options_.push_back(*c_library);
  // "a.cc -lm" becomes "a.cc -ltessel++ -lm" with one library added, while "a.cc" alone gets both
  // and counts two. A "-lc" is merely moved, so it does not count.
  return {std::move(options_), mathematics ? 1U : 2U};
}

rewritten_options rewrite_for_cxx(const decoded_options &options) {
  cxx_command_line command_line;
  for (const cl_decoded_option &decoded : options) command_line.add(decoded);
  return command_line.finish();
}

/// The language in which to preprocess a file whose suffix would not have it preprocessed.
option_text preprocessing_language(std::string_view name) {
  if (ends_with_any(name, {".c", ".C", ".S", ".m", ".cc", ".cxx", ".cpp", ".cp", ".c++", ".sx"})) return std::nullopt;
  // "a.s" gives "assembler-with-cpp", as plain assembler would not be preprocessed; "notes.txt"
  // gives "c".
  return name.ends_with(".s") ? "assembler-with-cpp" : "c";
}

/// The preprocessor driver: only ever preprocesses, from the first file or standard input to the second file.
decoded_options rewrite_for_preprocessor(const decoded_options &options, diagnostic_context &diagnostics) {
  decoded_options rewritten;
  bool language_given = false;
  int files = 0;
  for (const cl_decoded_option &decoded : options) {
    if (decoded.opt_index == OPT_S || decoded.opt_index == OPT_c)
      diagnostics.fatal_error("%qs is not a valid option to the preprocessor", decoded.orig_option_with_args_text);
    language_given |= decoded.opt_index == OPT_x;
    const bool is_file = decoded.opt_index == OPT_SPECIAL_input_file && decoded.arg != "-";
    files += is_file;
    if (files > 2) diagnostics.fatal_error("too many input files");

    // The guess is made when the first file is met, so a "-x" that follows the file comes too late
    // to prevent it.
    if (is_file && files == 1 && !language_given)
      if (const option_text language = preprocessing_language(*decoded.arg))
        rewritten.push_back(option(OPT_x, language));
    // "in.c out.i" becomes "in.c -o out.i".
    rewritten.push_back(is_file && files == 2 ? option(OPT_o, decoded.arg) : decoded);
  }

  // The new entry goes second, so the list must already hold at least one.
  if (!has_option(options, OPT_E)) rewritten.insert(rewritten.begin() + 1, option(OPT_E));
  // The check is on the options as given, where an explicit "-" counts as an input file.
  if (!has_option(options, OPT_SPECIAL_input_file)) rewritten.push_back(generate_option_input_file("-"));
  return rewritten;
}

} // namespace

rewritten_options lang_specific_driver(driver_language language, const decoded_options &options,
                                       diagnostic_context &diagnostics) {
  switch (language) {
  case driver_language::cxx: return rewrite_for_cxx(options);
  case driver_language::preprocessor: return {rewrite_for_preprocessor(options, diagnostics)};
  case driver_language::c: break;
  }
  return {options};
}

} // namespace pelk
