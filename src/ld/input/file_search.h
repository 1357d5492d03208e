// Finds and opens the files that a link reads: objects, libraries and scripts.
#pragma once

#include "ld/script/statements.h"
#include "libquarn/file_identity.h"

#include <variant>

namespace ld {

class linker;

struct search_dirs_type {
  std::string name;
  /// From -L or -Y rather than from a script.
  bool cmdline;
};

class file_search {
public:
  explicit file_search(linker &link) : link_(link) {}

  void ldfile_add_library_path(std::string_view name, bool cmdline);
  /// Libraries are also looked for with this name behind their own.
  void ldfile_add_arch(std::string_view name);

  /// Gives the statement its handle. False, after a message, when the file cannot be found.
  bool ldfile_open_file(lang_input_statement_type &input);
  /// Tries one path; false when there is no such file or, in a search, when it is for another machine.
  bool ldfile_try_open_orx(const std::string &path, lang_input_statement_type &input);

  /// Makes a script the lexer's innermost input, and returns its text. It is looked for as given, in the library
  /// directories and among the installed scripts.
  std::string_view ldfile_open_command_file(std::string_view name);
  /// The same for one that can only be among the installed scripts.
  std::string_view ldfile_open_default_command_file(std::string_view name);
  /// The same for a -T script; nothing when the file found is one that an earlier -T opened, by whatever name. Read
  /// again, its statements would come twice, and its assignments would take the values of where the second copy stands.
  std::optional<std::string_view> open_script_once(std::string_view name);

  /// Notes a file that the link reads, so that the output cannot replace it.
  void remember_input(const std::string &path);
  /// Ends the link when a file of that name is one of its inputs, and protects it from those read later.
  void protect_output(const std::string &name);
  /// Whether the output was found to be an input, and must be left alone.
  bool output_is_an_input() const { return output_is_an_input_; }

  std::vector<search_dirs_type> search_dirs;
  /// The text of the script that stands in for the built-in one, and of the one that did before the -T being read.
  std::optional<std::string_view> saved_script;
  std::optional<std::string_view> previous_script;

private:
  bool ldfile_open_file_search(std::string_view arch, lang_input_statement_type &input);
  bool is_compatible(orx &file, const lang_input_statement_type &input);
  bool script_suits_output(const std::string &path);
  /// What one place gave: no file, the text of a script that is now the lexer's input, or a -T script read before.
  struct script_missing {};
  struct script_read_before {};
  using script_attempt = std::variant<script_missing, std::string_view, script_read_before>;
  std::optional<std::string_view> open_command_file(std::string_view name, bool once);
  script_attempt try_script(const std::string &path, std::string_view name, bool once);
  /// Tries the name among the installed scripts; missing when the installation has none.
  script_attempt try_script_directory(std::string_view name, bool once);
  /// The text of the script that was found, or nothing for one read before; the link ends when none was.
  std::optional<std::string_view> found_script(const script_attempt &attempt, std::string_view name);
  std::optional<std::string> script_directory() const;

  [[noreturn]] void refuse_output(std::string_view input);

  linker &link_;
  std::vector<std::string> search_arch_ = {""};
  std::vector<std::pair<file_identity, std::string>> inputs_;
  std::vector<std::pair<file_identity, std::string>> scripts_;
  std::optional<file_identity> output_;
  bool output_is_an_input_ = false;
};

} // namespace ld
