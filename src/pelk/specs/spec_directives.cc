// The directives that stand for files, options and directories.
#include "pelk/specs/spec_expander.h"

#include "libquarn/ascii.h"

#include <unistd.h>

namespace pelk {
namespace {

constexpr std::string_view object_suffix = ".o";
/// Keeps the files of the second compilation apart from those of the first.
constexpr std::string_view second_compilation_mark = ".gk";
constexpr const char *null_device = "/dev/null";

bool is_suffix_character(char c) { return c == '.' || ascii::is_alnum(c); }

// Reads what follows a temporary's letter: ".s" stays ".s", "%O" gives ".o" and ".x%O" gives
// ".x.o". The "%O" has to end the suffix, so a letter, digit or dot right after it is fatal.
std::string take_temporary_suffix(std::string_view &text, std::string_view spec, diagnostic_context &diagnostics) {
  std::string suffix(take_while(text, is_suffix_character));
  if (!take(text, "%O")) return suffix;
  if (!text.empty() && is_suffix_character(text.front()))
    diagnostics.fatal_error("spec %qs has invalid %<%%0%c%>", spec, text.front());
  return concat(suffix, object_suffix);
}

// A writable directory would pass access as well, so it is ruled out first.
bool has_null_device() { return !is_directory(null_device) && access(null_device, W_OK) == 0; }

// Compares exact names, so the caller has to strip a trailing slash first.
bool is_searched_by_linker(std::string_view directory) { return directory == "/lib" || directory == "/usr/lib"; }

switch_pattern take_removal_pattern(std::string_view &text) {
  const std::string_view word = take_until(text, " \t");
  return word.ends_with('*') ? switch_pattern{word.substr(0, word.size() - 1), true} : switch_pattern{word};
}

} // namespace

// `%d`, `%w`, `%s` and `%T` just set marks, which are read when the argument ends. They may
// therefore stand before or after its text, but not beyond the next blank.
bool spec_expander::expand_file_directive(char letter, spec_cursor &cursor) {
  switch (letter) {
  case 'i': append_inputs(); break;
  case 'b': append_base_name(state_.input.stem()); break;
  case 'B': append_base_name(state_.input.basename()); break;
  case 'O': command().append(object_suffix); break;
  case 'o': store_outputs(); break;
  case 'd': command().marks.delete_this_arg = true; break;
  case 'w': command().marks.this_is_output_file = true; break;
  case 's': command().marks.this_is_library_file = true; break;
  case 'T': command().marks.this_is_linker_script = true; break;
  case 'V':
    // Forgetting the recorded output keeps this input out of what `%o` lists.
    if (state_.input.number) state_.infiles[*state_.input.number].outfile.reset();
    break;
  case 'g':
  case 'u':
  case 'U':
  case 'j':
  case '|':
  case 'm': append_temporary(letter, cursor); break;
  default: return false;
  }
  return true;
}

void spec_expander::append_inputs() {
  // A single name joins the open argument, so text beside `%i` sticks to it. Combined names are
  // stored as arguments of their own.
  if (!state_.combine_inputs) return command().append(state_.input.name);
  argument_vector names;
  for (infile &input : state_.infiles)
    if (!input.is_linker_argument() && input.incompiler == state_.input.incompiler) {
      names.push_back(input.name);
      // One command covers all of these inputs, so each is marked here and not just the current
      // one.
      input.compiled = true;
    }
  store_files(names);
}

void spec_expander::store_outputs() {
  argument_vector names;
  for (const infile &input : state_.infiles)
    if (input.outfile) names.push_back(*input.outfile);
  store_files(names);
}

// Storing bypasses the open argument and the marks: the names land ahead of text that is still
// being gathered, and none of them is marked for deletion. With response files, one argument
// stands for the whole list.
void spec_expander::store_files(const argument_vector &names) {
  if (state_.at_file_supplied)
    command().store(state_.temporaries.create_at_file(names, state_.save_temps_flag != SAVE_TEMPS_NONE));
  else
    for (const std::string &name : names) command().store(name);
}

// The prefix replaces the base name altogether. With the prefix "out/prog", "%b.s" gives
// "out/prog.s" for an input "foo.c", and "out/prog.gk.s" in the second compilation.
void spec_expander::append_base_name(std::string_view base) {
  command().append(state_.save_temps_prefix.empty() ? base : state_.save_temps_prefix);
  if (state_.compare_debug.in_second) command().append(second_compilation_mark);
}

void spec_expander::append_temporary(char letter, spec_cursor &cursor) {
  // The suffix is taken before the early return below; otherwise the ".s" of "%m.s" would be left
  // over and expanded as plain text.
  std::string suffix = take_temporary_suffix(cursor.rest, cursor.whole, diagnostics_);
  if (state_.compare_debug.in_second) suffix.insert(0, second_compilation_mark);
  const bool piped = state_.options.opts.x_use_pipes;
  // With pipes `%m` produces nothing, while `%|` becomes "-". Without pipes both ask for the same
  // shared name as `%g`.
  if (letter == 'm' && piped) return;

  temporary_name file{};
  if (letter == '|' && piped)
    file = {"-", true};
  else if (letter == 'j' && state_.save_temps_flag == SAVE_TEMPS_NONE && has_null_device())
    file = {null_device, true};
  else if (letter == 'u' || letter == 'j')
    file = temporary_names_.name_for(temporary_kind::fresh, suffix);
  else
    file = temporary_names_.name_for(letter == 'U' ? temporary_kind::latest : temporary_kind::shared, suffix);
  command().append(file.name);
  // This overwrites the mark, so a `%d` earlier in the same argument has no effect here. "-" and
  // the null device count as kept, which saves them from deletion.
  command().marks.delete_this_arg = !file.is_kept;
}

bool spec_expander::expand_option_directive(char letter, spec_cursor &cursor) {
  const auto add_all = [&](const argument_vector &options) {
    for (const std::string &option : options) command().add_argument(option);
  };
  switch (letter) {
  case 'X': add_all(state_.linker_options); break;
  case 'Y': add_all(state_.assembler_options); break;
  case 'Z': add_all(state_.preprocessor_options); break;
  case '<':
  // Both letters remove the matching switches from the list; they differ in the flag that is
  // passed along.
  case '>': state_.switches.remove(take_removal_pattern(cursor.rest), letter == '>'); break;
  // "%.o" sets ".o", which give_switch later puts in place of an argument's extension: "a.c"
  // becomes "a.o". The blank or "%" that ends the text is left in the spec.
  case '.': current_.suffix_subst = concat(".", take_until(cursor.rest, " %")); break;
  case 'x':
    if (!take(cursor.rest, "{"))
      diagnostics_.fatal_error("spec %qs has invalid %<%%x%c%>", cursor.whole, take_character(cursor.rest));
    // The text up to "}" is taken as it stands, not expanded. An option already in the list is not
    // added again, so expanding the same spec twice is harmless to the list.
    if (const std::string_view option = take_enclosed(cursor, "}");
        std::ranges::count(state_.linker_options, option) == 0)
      state_.linker_options.emplace_back(option);
    break;
  case '*':
    // The match is handed to the body of a substituting choice alone. Specs expanded from within
    // that body, such as named ones or nested braces, start without it.
    if (!cursor.soft_matched_part) {
      diagnostics_.error("spec failure: %<%%*%> has not been initialized by pattern match");
      break;
    }
    // Appending an empty text would start an empty argument, so an empty match is skipped. Text
    // written before `%*` is still ended by the separation.
    if (!cursor.soft_matched_part->empty()) command().append(*cursor.soft_matched_part);
    command().separate();
    break;
  default: return false;
  }
  return true;
}

bool spec_expander::expand_directory_directive(char letter) {
  const search_paths &paths = state_.paths;
  switch (letter) {
  case 'I': add_include_options(); break;
  case 'M': command().append(paths.variant.multilib_os_dir.value_or(".")); break;
  case 'R':
    if (paths.target_system_root) command().append(*paths.target_system_root + paths.sysroot_suffix);
    break;
  case 'D':
    for (std::string directory : paths.candidates(paths.startfile_prefixes, true)) {
      // "/usr/lib/" has to lose its slash to be recognised as a directory that the linker
      // searches. The size test keeps "/" from becoming empty.
      if (directory.size() > 1 && directory.ends_with('/')) directory.pop_back();
      if (!directory.empty() && is_directory(directory) && !is_searched_by_linker(directory))
        command().add_argument("-L" + directory);
    }
    break;
  default: return false;
  }
  return true;
}

// Each option and its value are added as two separate arguments, and a part that is not configured
// adds nothing.
void spec_expander::add_include_options() {
  const search_paths &paths = state_.paths;
  const auto add_option = [&](std::string_view option, std::string_view value) {
    command().add_argument(option);
    command().add_argument(value);
  };
  if (paths.variant.multilib_dir) add_option("-imultilib", *paths.variant.multilib_dir);
  if (paths.variant.multiarch_dir) add_option("-imultiarch", *paths.variant.multiarch_dir);
  if (paths.has_moved()) add_option("-iprefix", paths.install_directory());
  if (paths.target_system_root) add_option("-isysroot", *paths.target_system_root + paths.sysroot_headers_suffix);

  std::string fixed_headers = "include-fixed";
  if (paths.variant.multilib_dir && !state_.specs.value_of("sysroot_hdrs_suffix_spec").empty())
    fixed_headers += "/" + *paths.variant.multilib_dir;
  // The "include" directories of all prefixes come before any of the fixed ones, and this sets the
  // order in which they are searched. Names are joined without a separator, so each candidate has
  // to end in a slash.
  for (const std::string &headers : {std::string("include"), fixed_headers})
    for (const std::string &directory : paths.candidates(paths.include_prefixes, false))
      if (is_directory(directory + headers)) add_option("-isystem", directory + headers);
}

} // namespace pelk
