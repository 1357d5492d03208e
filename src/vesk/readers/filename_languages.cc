/*
 * Maps the extension of a file name to a source language through one table that lives in state().
 * _initialize_filename_languages fills the table with the built-in extensions and registers the
 * commands; deduce_language_from_filename then answers from it, and "set extension-language"
 * changes or extends it. Lookups go through a one-entry memory of the last answer, so code that
 * changes the table has to clear has_last. Extensions are kept with their dot and compared with
 * regard to case.
 */
#include "vesk/readers/filename_languages.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"

#include <cctype>
#include <string>
#include <vector>

namespace vesk {
namespace {

struct filename_language {
  std::string ext;
  enum language lang;
};

struct filename_language_state {
  std::vector<filename_language> table;
  /// The text last given to "set extension-language".
  std::string ext_args;
  /// The extension last looked up and its language: a unit's files nearly all share one. Cleared when the table
  /// changes.
  std::string last_ext;
  // Meaningful only while has_last is true. An extension that no entry matches is remembered too,
  // as language_unknown.
  enum language last_lang = language_unknown;
  bool has_last = false;
};

filename_language_state &state() {
  static filename_language_state s = [] {
    filename_language_state made;
    made.table.reserve(20);
    return made;
  }();
  return s;
}

/// The names that "set language" takes, by language code.
constexpr std::string_view code_names[] = {"unknown", "auto",        "c",    "c++",     "d",
                                           "go",      "objective-c", "java", "fortran", "modula-2",
                                           "asm",     "pascal",      "ada",  "opencl",  "minimal"};
// The names are indexed by language code, so a new language needs its name at the same position;
// this checks the count, not the order.
static_assert(std::size(code_names) == nr_languages);

std::string_view language_name(enum language lang) { return code_names[lang]; }

// The comparison is exact, and a name that matches no entry gives language_unknown without an
// error.
enum language language_enum(std::string_view name) {
  for (int code = 0; code < nr_languages; ++code)
    if (code_names[code] == name) return static_cast<enum language>(code);
  return language_unknown;
}

// Splits text such as ".foo c++": the extension runs to the first blank, the language from the
// next non-blank to the end of the text.
void set_ext_lang_command(command_args, int, cmd_list_element *) {
  const std::string &text = state().ext_args;
  if (text.empty() || text[0] != '.') error("'%s': Filename extension must begin with '.'", text);
  size_t end = 0;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  const std::string extension = text.substr(0, end);
  size_t start = end;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  // For ".foo" the first scan already ends at the text's size, for ".foo " the second one does;
  // either way the language is missing.
  if (end == text.size() || start == text.size())
    error("'%s': two arguments required -- filename extension and language", extension);
  const enum language lang = language_enum(std::string_view(text).substr(start));
  // Changing the first match is enough, because a lookup takes the first match as well. The
  // remembered answer may be for this very extension, hence the reset; add_filename_language does
  // its own.
  for (filename_language &entry : state().table)
    if (entry.ext == extension) {
      entry.lang = lang;
      state().has_last = false;
      return;
    }
  add_filename_language(extension, lang);
}

void show_ext_args(ui_file &file, int, cmd_list_element *, std::string_view value) {
  fprintf_filtered(file, "Mapping between filename extension and source language is \"%s\".\n", value);
}

void info_ext_lang_command(command_args, int) {
  printf_filtered("Filename extensions and the languages they represent:");
  printf_filtered("\n\n");
  for (const filename_language &entry : state().table)
    printf_filtered("\t%s\t- %s\n", entry.ext, language_name(entry.lang));
}

struct built_in {
  std::string_view extensions;
  enum language lang;
};

// Each string is split at single blanks when the table is filled. Case counts: ".c" is C, ".C" is
// C++.
constexpr built_in built_ins[] = {
    {".c", language_c},
    {".d", language_d},
    {".C .cc .cp .cpp .cxx .c++", language_cplus},
    {".java .class", language_java},
    {".m", language_objc},
    {".f .F .for .FOR .ftn .FTN .fpp .FPP .f90 .F90 .f95 .F95 .f03 .F03 .f08 .F08", language_fortran},
    {".s .sx .S", language_asm},
    {".pas .p .pp", language_pascal},
    {".adb .ads .a .ada .dg", language_ada},
};

} // namespace

// "a.tar.c" is looked up as ".c". A dot in a directory name counts too: "lib.d/readme" gives
// ".d/readme", which is no built-in extension.
enum language deduce_language_from_filename(std::string_view filename) {
  const size_t dot = filename.rfind('.');
  if (dot == std::string_view::npos) return language_unknown;
  const std::string_view extension = filename.substr(dot);
  filename_language_state &known = state();
  if (known.has_last && known.last_ext == extension) return known.last_lang;
  // Asked for every file that a unit's lines name: most extensions of the table differ from the one asked for in
  // their length or their last character, which are compared before the whole.
  enum language found = language_unknown;
  // The size test also guards back(): the extension asked for holds at least its dot, so an entry
  // that passes is not empty.
  for (const filename_language &entry : known.table)
    if (entry.ext.size() == extension.size() && entry.ext.back() == extension.back() && entry.ext == extension) {
      found = entry.lang;
      break;
    }
  known.last_ext = extension;
  known.last_lang = found;
  known.has_last = true;
  return found;
}

void add_filename_language(std::string_view extension, enum language lang) {
  auto &table = state().table;
  state().has_last = false;
  // Grows in steps of ten: the 38 built-in extensions take the capacity from 20 over 30 to 40
  // where reserve allocates just what it is asked for.
  if (table.size() == table.capacity()) table.reserve(table.size() + 10);
  table.push_back({std::string(extension), lang});
}

void _initialize_filename_languages() {
  for (const built_in &entry : built_ins) {
    // ".s .sx .S" yields ".s", ".sx" and ".S" in turn; for the last one no blank is found, so
    // substr takes all that is left and the loop ends.
    std::string_view rest = entry.extensions;
    while (!rest.empty()) {
      const size_t blank = rest.find(' ');
      add_filename_language(rest.substr(0, blank), entry.lang);
      rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    }
  }
  add_setshow_string_noescape_cmd("extension-language", class_files, &state().ext_args,
                                  "Set mapping between filename extension and source language.",
                                  "Show mapping between filename extension and source language.",
                                  "Usage: set extension-language .foo bar", set_ext_lang_command, show_ext_args,
                                  tables().setlist, tables().showlist);
  add_info("extensions", info_ext_lang_command, "All filename extensions associated with a source language.");
}

} // namespace vesk
