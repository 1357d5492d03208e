// The scripts that come with object files, the record of those loaded in each program space, and the auto-load
// settings and info commands.
#include "vesk/readers/auto_load.h"

#include "libquarn/file_name.h"
#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "orx/core/section_contents.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/script.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/registry.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <optional>
#include <unistd.h>

#define _REGEX_RE_COMP
#include <regex.h>

namespace vesk {
namespace {

constexpr const char *section_scripts_name = ".debug_vesk_scripts";
// Put back when either directory setting is set to nothing. It repeats the initial values in
// auto_load_state, so the two must change together.
constexpr const char *default_directories = "$debugdir:$datadir/auto-load";

void debug(std::string_view text) {
  if (auto_load().debug_auto_load) fputs_unfiltered(text, *vesk_stdlog());
}

// One row of the info tables. A script found by the object file's name has the opened path as its
// name too, while one listed in a section keeps the name written there.
struct loaded_script {
  std::string name;
  /// The file opened; empty when it was not found.
  std::string full_path;
  // False both for a script that was not found and for one that was declined; an empty full_path
  // tells the two apart.
  bool loaded = false;
  const script_language *language = nullptr;
};

/// The scripts loaded in one program space, by name and language.
struct auto_load_pspace_info {
  // Absent until the first script is recorded. The key holds the address of the language, so a
  // language must be represented by one lasting object, or its scripts would be filed as those of
  // another.
  std::optional<std::map<std::pair<std::string, const script_language *>, loaded_script>> loaded_scripts;
  // Keeps the warning about missing section scripts to one for the program space until the record
  // is reset.
  bool script_not_found_warning_printed = false;
};

/// Made before any program space, which sizes its data by the keys that exist.
registry_key<program_space, auto_load_pspace_info> pspace_key;

auto_load_pspace_info &pspace_info() { return current_program_space()->registry_data.emplace(pspace_key); }

/// Records the script; whether an entry of that name and language was there already.
bool maybe_add_script(auto_load_pspace_info &info, bool loaded, const std::string &name, const std::string *full_path,
                      const script_language &language) {
  if (!info.loaded_scripts) info.loaded_scripts.emplace();
  // An existing entry is left untouched, so the first outcome recorded for a name stands until the
  // table is reset, even if a later attempt ends differently.
  const auto [at, added] = info.loaded_scripts->try_emplace({name, &language});
  if (added) at->second = {name, full_path ? *full_path : std::string(), loaded, &language};
  return !added;
}

std::string real_path(const std::string &file) { return vesk_realpath(file); }

// Null means that the file could not be opened for whatever reason; the lookup by name treats that
// as "does not exist" and goes on to the next directory.
std::unique_ptr<ui_file> open_for_reading(const std::string &name) {
  const int fd = vesk_open_cloexec(name.c_str(), O_RDONLY, 0);
  if (fd < 0) return nullptr;
  return std::make_unique<stdio_file>(fd);
}

// Works from the setting on each call and keeps nothing, so a changed setting or data directory
// counts from the next lookup. With "/d" for $debugdir and "/s" for $datadir, the default gives
// "/d" and "/s/auto-load". Unlike the safe path, the entries get no tilde expansion and no real
// paths.
std::vector<std::string> scripts_directories() {
  std::vector<std::string> directories;
  std::string text = auto_load().auto_load_dir;
  for (const char *variable : {"$datadir", "$debugdir"}) {
    const auto &state = auto_load();
    const std::string value = std::string_view(variable) == "$datadir"
                                  ? (state.data_directory ? state.data_directory() : "")
                                  : (state.debug_file_directory ? state.debug_file_directory() : "");
    // Continues after the inserted value, so text that came from a variable is not searched again
    // for the same variable.
    for (size_t at = 0; (at = text.find(variable, at)) != std::string::npos; at += value.size())
      text.replace(at, std::string_view(variable).size(), value);
  }
  for (size_t start = 0;;) {
    const size_t end = text.find(':', start);
    directories.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return directories;
}

// Looks for the script beside the object file first, then below each scripts directory. The result
// says whether a script was found, not whether it ran: a declined script also gives true, which
// keeps the caller from trying another name.
bool auto_load_objfile_script_1(objfile &record, const std::string &real, const script_language &language) {
  const std::string name = real + language.suffix;
  std::string opened_path = name;
  auto stream = open_for_reading(name);
  debug(::format("auto-load: Attempted file \"%s\" %s.\n", name, stream ? "exists" : "does not exist"));
  if (!stream)
    for (const std::string &directory : scripts_directories()) {
      debug(::format("auto-load: Searching 'set auto-load scripts-directory' path \"%s\".\n", directory));
      // No separator is added, because an absolute name brings its own: "/s/auto-load" and
      // "/bin/ls-vesk.vesk" give "/s/auto-load/bin/ls-vesk.vesk". The whole path of the object
      // file is thus mirrored under the directory.
      opened_path = directory + name;
      if ((stream = open_for_reading(opened_path))) break;
    }
  if (!stream) return false;
  // The check is made on the path that was actually opened, so a script found in a scripts
  // directory needs that directory in the safe path as well.
  const bool safe = file_is_auto_load_safe(
      opened_path, ::format("auto-load: Loading %s script \"%s\" by extension for objfile \"%s\".\n", language.name,
                            opened_path, std::string(objfile_name(record))));
  // Recorded before it runs and even when declined, so that the info command can list it with
  // "No".
  maybe_add_script(pspace_info(), safe, opened_path, &opened_path, language);
  if (safe) language.source_script_for_objfile(&record, *stream, opened_path);
  return true;
}

// A null language is accepted and does nothing, which lets the caller pass the Python language
// without checking that there is one.
void auto_load_objfile_script(objfile &record, const script_language *language) {
  if (!language || !language->auto_load_enabled(&record)) return;
  // Symbolic links are resolved first, so the script is looked for next to the real file and not
  // next to the link.
  std::string real = real_path(std::string(objfile_name(record)));
  if (auto_load_objfile_script_1(record, real, *language)) return;
  // Needs more than four characters, so a name that is nothing but the suffix is not cut down to
  // an empty one.
  if (real.size() > 4) {
    std::string suffix = real.substr(real.size() - 4);
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char from a non-ASCII name could give.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    if (suffix == ".exe") {
      // The second try drops the suffix: after "/bin/app.EXE-vesk.vesk" was not found,
      // "/bin/app-vesk.vesk" is looked for.
      real.resize(real.size() - 4);
      debug(::format("auto-load: Stripped .exe suffix, retrying with \"%s\".\n", real));
      auto_load_objfile_script_1(record, real, *language);
    }
  }
}

// Walks the entries of the section, each a byte of value 1 followed by a name that ends in a null
// byte. For "\1a.py\0" the first byte is dropped, the null is found at 4, the name is "a.py", and
// removing 5 more bytes leaves nothing, which ends the loop.
void source_section_scripts(objfile &record, std::string_view contents) {
  const std::string file = std::string(objfile_name(record));
  const script_language *python = auto_load().python_language;
  while (!contents.empty()) {
    // With an unexpected first byte there is no telling where the entry ends, so the rest of the
    // section is given up. Entries before it have already been handled.
    if (contents[0] != 1) {
      warning("Invalid entry in %s section", section_scripts_name);
      return;
    }
    contents.remove_prefix(1);
    const size_t nul = contents.find('\0');
    // The bytes come from the object file and may lack the final null; searching within the view
    // keeps the read inside the section.
    if (nul == std::string_view::npos) {
      warning("Non-null-terminated path in %s: %s", section_scripts_name, std::string(contents));
      return;
    }
    const std::string name(contents.substr(0, nul));
    contents.remove_prefix(nul + 1);
    // The entry's end is known here, so only this entry is skipped and the walk goes on.
    if (name.empty()) {
      warning("Empty path in %s", section_scripts_name);
      continue;
    }
    // Tested after the entry has been consumed, so the walk still advances, and malformed entries
    // are reported even when no Python script would run.
    if (!python || !python->auto_load_enabled(&record)) continue;
    auto opened = find_and_open_script(name.c_str(), true);
    bool safe = false;
    // Only an opened script is checked; for a missing one `safe` stays false and no refusal is
    // printed.
    if (opened)
      safe = file_is_auto_load_safe(opened->full_path,
                                    ::format("auto-load: Loading %s script \"%s\" from section \"%s\" of objfile "
                                             "\"%s\".\n",
                                             python->name, opened->full_path, section_scripts_name, file));
    auto_load_pspace_info &info = pspace_info();
    if (!opened && !info.script_not_found_warning_printed) {
      warning("Missing auto-load scripts referenced in section %s\nof file %s\nUse `info auto-load %s-scripts "
              "[REGEXP]' to list them.",
              section_scripts_name, file, python->name);
      info.script_not_found_warning_printed = true;
    }
    // The key is the name as the section lists it, not the path opened. Recording comes before
    // running, so a name listed twice, or by two object files of one program space, is sourced at
    // most once while the record lasts.
    const bool seen = maybe_add_script(info, opened && safe, name, opened ? &opened->full_path : nullptr, *python);
    if (opened && safe && !seen) python->source_script_for_objfile(&record, *opened->stream, opened->full_path);
  }
}

// Does nothing for a record without an open object file or without the section; only a section
// that exists but cannot be read gives a warning.
void auto_load_section_scripts(objfile &record) {
  if (!record.oorx) return;
  asection *section = orx_get_section_by_name(*record.oorx, section_scripts_name);
  if (!section) return;
  const auto contents = orx_malloc_and_get_section(*section);
  if (!contents) {
    warning("Couldn't read %s section of %s", section_scripts_name, std::string(objfile_name(record)));
    return;
  }
  // The view does not own its bytes, so `contents` has to live until the walk is over. The size is
  // passed explicitly because the data has null bytes inside it.
  source_section_scripts(record, std::string_view(reinterpret_cast<const char *>(contents->data()), contents->size()));
}

/// The argument that `info auto-load` gives its subcommands, so that a table starts on a line of its own.
const char info_marker[] = "";

void print_script(ui_out &out, const loaded_script &script) {
  ui_out_emit_tuple tuple(out, "");
  out.field_string("loaded", script.loaded ? "Yes" : "No");
  out.field_string("script", script.name);
  out.text("\n");
  // The second line is left out when it would only repeat the name, as it would for scripts found
  // by the object file's name.
  if (!script.full_path.empty() && script.full_path != script.name) {
    out.text("\tfull name: ");
    out.field_string("full_path", script.full_path);
    out.text("\n");
  }
}

void info_auto_load_vesk_scripts(command_args args, int from_tty) {
  auto_load_info_scripts(args, from_tty, script_language_vesk());
}

// Only reports what start-up left in the state: an empty path means not found, and a path without
// the loaded flag means found but not sourced.
void info_auto_load_local_veskinit(command_args, int) {
  const auto_load_state &state = auto_load();
  if (state.auto_load_local_veskinit_pathname.empty())
    printf_filtered("Local .veskinit file was not found.\n");
  else if (state.auto_load_local_veskinit_loaded)
    printf_filtered("Local .veskinit file \"%s\" has been loaded.\n", state.auto_load_local_veskinit_pathname);
  else
    printf_filtered("Local .veskinit file \"%s\" has not been loaded.\n", state.auto_load_local_veskinit_pathname);
}

// Runs each info subcommand in turn under its name, so a command added to this table shows up here
// without further work.
void info_auto_load_command(command_args, int from_tty) {
  ui_out &out = *current_uiout();
  for (cmd_list_element *element : auto_load_info_cmdlist_get().elements()) {
    // An abbreviation is a second element for the same command, so running it too would print that
    // status twice.
    if (element->abbrev_flag) continue;
    ui_out_emit_tuple tuple(out, "option");
    out.field_string("name", element->name);
    out.text(":  ");
    cmd_func(element, info_marker, from_tty);
  }
}

// Accepts any non-empty beginning of the four words, after trailing blanks are dropped: "n", "of "
// and "dis" pass, while "on" does not.
bool is_global_no(std::string_view argument) {
  while (!argument.empty() && (argument.back() == ' ' || argument.back() == '\t')) argument.remove_suffix(1);
  // Needed because every word starts with an empty text, so blanks alone would otherwise count as
  // "no".
  if (argument.empty()) return false;
  for (std::string_view word : {"off", "0", "no", "disable"})
    if (word.starts_with(argument)) return true;
  return false;
}

// Only switching off is offered for all kinds at once; turning on has to be done for each setting.
void set_auto_load_command(command_args args, int from_tty) {
  if (!args || !is_global_no(args))
    error("Valid is only global 'set auto-load no'; otherwise check the auto-load sub-commands.");
  // Hands the same argument to each boolean setting in the table. The type test passes over the
  // directory lists, for which "no" would be taken as a path.
  for (cmd_list_element *element : auto_load_set_cmdlist_get().elements())
    if (element->var_type == var_boolean && std::holds_alternative<bool *>(element->var))
      do_set_command(args, from_tty, element);
}

void show_auto_load_command(command_args, int from_tty) { cmd_show_list(auto_load_show_cmdlist_get(), from_tty, ""); }

// Works on the value already stored in the state. An empty one becomes the default before the
// rebuild, so the entries are made from the default and not from empty text.
void set_auto_load_safe_path(command_args, int, cmd_list_element *) {
  if (auto_load().auto_load_safe_path.empty()) auto_load().auto_load_safe_path = default_directories;
  auto_load_safe_path_vec_update();
}

// Needs no rebuild, since scripts_directories reads the setting afresh each time.
void set_auto_load_dir(command_args, int, cmd_list_element *) {
  if (auto_load().auto_load_dir.empty()) auto_load().auto_load_dir = default_directories;
}

// A value such as "/" or "/:/" has only entries that filename_is_in_pattern strips to nothing and
// so matches with every file; it is described in words instead of listed.
void show_auto_load_safe_path(ui_file &stream, int, cmd_list_element *, std::string_view value) {
  if (value.find_first_not_of("/:") == std::string_view::npos)
    fprintf_filtered(stream, "Auto-load files are safe to load from any directory.\n");
  else
    fprintf_filtered(stream, "List of directories from which it is safe to auto-load files is %s.\n",
                     std::string(value));
}

void add_auto_load_safe_path(command_args args, int) {
  if (!args || !*args)
    error("Directory argument required.\nUse 'set auto-load safe-path /' for disabling the auto-load safe-path "
          "security.");
  // Appends to the text of the setting and not to the built entries, which the next rebuild would
  // replace. "/a" with the argument "/b" becomes "/a:/b", and an argument may hold several entries
  // separated by ':'.
  auto_load().auto_load_safe_path += ":";
  auto_load().auto_load_safe_path += args;
  auto_load_safe_path_vec_update();
}

// An error in the script is printed here and goes no further, so a broken script does not keep the
// other scripts of the object file from being loaded.
void source_vesk_script_for_objfile(objfile *, ui_file &stream, const std::string &name) {
  if (const auto failure = catch_exception(RETURN_MASK_ALL, [&] { script_from_file(stream, name); }))
    exception_print(*vesk_stderr(), *failure);
}

} // namespace

// The static object gives the language one address for the whole run, which the table of loaded
// scripts uses as part of its key and the info command compares.
const script_language &script_language_vesk() {
  static const script_language language{"vesk", "-vesk.vesk",
                                        [](objfile *) { return auto_load().auto_load_vesk_scripts; },
                                        source_vesk_script_for_objfile};
  return language;
}

void load_auto_scripts_for_objfile(objfile *record) {
  // Records whose name is not a file name are left out, as there is no path from which to derive a
  // script's name.
  if (!auto_load().global_auto_load || !record || (record->flags & OBJF_NOT_FILENAME)) return;
  // The order is fixed: the command script by name, the Python script by name, then what the
  // section lists. Later ones can thus build on what the earlier ones defined.
  auto_load_objfile_script(*record, &script_language_vesk());
  auto_load_objfile_script(*record, auto_load().python_language);
  auto_load_section_scripts(*record);
}

// Filters the record by language and pattern, sorts it and prints it. A pattern that does not
// compile raises an error before anything is printed.
void auto_load_info_scripts(const char *pattern, int, const script_language &language) {
  dont_repeat();
  // Compares addresses, not text: only a call through `info auto-load` passes this very array.
  const bool from_info = pattern == info_marker;
  if (pattern && *pattern) {
    // re_comp returns null on success and a message otherwise. It keeps the compiled expression in
    // a hidden static buffer that re_exec reads, so no other re_comp may come between here and the
    // filtering loop.
    if (const char *problem = re_comp(pattern)) error("Invalid regexp: %s", problem);
  } else {
    // Something has to be compiled here too, or the pattern of an earlier call would still filter
    // the list.
    re_comp("");
  }
  // Points into the table itself, so the table must not be reset before the rows are printed.
  std::vector<const loaded_script *> scripts;
  if (const auto &table = pspace_info().loaded_scripts)
    for (const auto &[key, script] : *table)
      if (script.language == &language && re_exec(script.name.c_str()) == 1) scripts.push_back(&script);
  // The map is ordered by plain string comparison, so the rows are sorted again by the rules for
  // file names.
  std::stable_sort(scripts.begin(), scripts.end(),
                   [](const loaded_script *a, const loaded_script *b) { return filename_cmp(a->name, b->name) < 0; });
  ui_out &out = *current_uiout();
  // `info auto-load` has just written the subcommand's name without a line break; the table starts
  // below it, while the short message for an empty list stays on that line.
  if (from_info && !scripts.empty()) out.text("\n");
  {
    // The row count is given up front, hence the collecting pass above. The enclosing block ends
    // the table before the message that follows it.
    ui_out_emit_table table(out, 2, int(scripts.size()), "AutoLoadedScriptsTable");
    out.table_header(7, ui_left, "loaded", "Loaded");
    out.table_header(70, ui_left, "script", "Script");
    out.table_body();
    for (const loaded_script *script : scripts) print_script(out, *script);
  }
  if (scripts.empty()) {
    if (pattern && *pattern)
      printf_filtered("No auto-load scripts matching %s.\n", pattern);
    else
      printf_filtered("No auto-load scripts.\n");
  }
}

namespace {

// The "auto-load" prefix under one of set, show and info, made the first time it is asked for.
command_table &auto_load_prefix(command_table &made, command_class kind, cmd_cfunc fun, std::string_view doc,
                                const char *prefixname, int allow_unknown, command_table &parent) {
  // Returns the table so that the call can initialize a static reference, which is what limits the
  // registration to one.
  add_prefix_cmd("auto-load", kind, fun, doc, made, prefixname, allow_unknown, parent);
  return made;
}

} // namespace

// The first static is the table, and initializing the second registers the prefix, once, on the
// first call. Code that adds its own settings may therefore call this before
// _initialize_auto_load. Unknown words are allowed, unlike for show and info, so that the "no" of
// `set auto-load no` reaches set_auto_load_command.
command_table &auto_load_set_cmdlist_get() {
  static command_table made;
  static command_table &table =
      auto_load_prefix(made, class_maintenance, set_auto_load_command,
                       "Auto-loading specific settings.\nConfigure various auto-load-specific variables such as\n"
                       "automatic loading of Python scripts.",
                       "set auto-load ", 1, tables().setlist);
  return table;
}

// Uses the same pair of statics as the set table, but hangs the prefix under `show`.
command_table &auto_load_show_cmdlist_get() {
  static command_table made;
  static command_table &table = auto_load_prefix(
      made, class_maintenance, show_auto_load_command,
      "Show auto-loading specific settings.\nShow configuration of various auto-load-specific variables "
      "such as\nautomatic loading of Python scripts.",
      "show auto-load ", 0, tables().showlist);
  return table;
}

// The commands added to this table are also the ones that a bare `info auto-load` runs through.
command_table &auto_load_info_cmdlist_get() {
  static command_table made;
  static command_table &table =
      auto_load_prefix(made, class_info, info_auto_load_command,
                       "Print current status of auto-loaded files.\nPrint whether various files like Python scripts or "
                       ".veskinit files have been\nfound and/or loaded.",
                       "info auto-load ", 0, tables().infolist);
  return table;
}

// Connects the loader to the rest of the program: observers for new object files and a changed
// data directory, then the settings and commands. The settings get pointers to fields of the
// state, so a new value is seen by the next check without being copied.
void _initialize_auto_load() {
  auto_load_state &state = auto_load();
  command_table &set = auto_load_set_cmdlist_get(), &show = auto_load_show_cmdlist_get(),
                &info = auto_load_info_cmdlist_get();
  // A record triggers loading of its scripts. A null one instead clears what is remembered for the
  // current program space, after which section scripts may be sourced again and a missing one
  // warned about again.
  observers().new_objfile.attach([](objfile *record) {
    if (record) {
      load_auto_scripts_for_objfile(record);
      return;
    }
    auto_load_pspace_info &space = pspace_info();
    space.loaded_scripts.reset();
    space.script_not_found_warning_printed = false;
  });
  // The built entries contain the old data directory in place of $datadir, so they are made again
  // at once.
  observers().vesk_datadir_changed.attach([] { auto_load_safe_path_vec_update(); });
  add_setshow_boolean_cmd(
      "vesk-scripts", class_support, &state.auto_load_vesk_scripts,
      "Enable or disable auto-loading of canned sequences of commands scripts.",
      "Show whether auto-loading of canned sequences of commands scripts is enabled.",
      "If enabled, canned sequences of commands are loaded when the debugger reads\nan executable or shared "
      "library.\nThis options has security implications for untrusted inferiors.",
      {}, show_sentence("Auto-loading of canned sequences of commands scripts is %s.\n"), set, show);
  add_cmd("vesk-scripts", class_info, info_auto_load_vesk_scripts,
          "Print the list of automatically loaded sequences of commands.\nUsage: info auto-load vesk-scripts "
          "[REGEXP]",
          info);
  add_setshow_boolean_cmd(
      "local-veskinit", class_support, &state.auto_load_local_veskinit,
      "Enable or disable auto-loading of .veskinit script in current directory.",
      "Show whether auto-loading .veskinit script in current directory is enabled.",
      "If enabled, canned sequences of commands are loaded when debugger starts\nfrom .veskinit file in current "
      "directory.  Such files are deprecated,\nuse a script associated with inferior executable file "
      "instead.\nThis options has security implications for untrusted inferiors.",
      {}, show_sentence("Auto-loading of .veskinit script from current directory is %s.\n"), set, show);
  add_cmd("local-veskinit", class_info, info_auto_load_local_veskinit,
          "Print whether current directory .veskinit file has been loaded.\nUsage: info auto-load local-veskinit",
          info);
  // The suffixes here only fill in the help text; the lookup uses the suffix in each
  // script_language, so a change there has to be repeated here.
  add_setshow_optional_filename_cmd(
      "scripts-directory", class_support, &state.auto_load_dir,
      "Set the list of directories from which to load auto-loaded scripts.",
      "Show the list of directories from which to load auto-loaded scripts.",
      ::format("Automatically loaded Python scripts (named OBJFILE%s) and VESK scripts\n(named OBJFILE%s) are "
               "located in one of the directories listed by this\noption.\n%s",
               "-vesk.py", "-vesk.vesk",
               "This option is ignored for the kinds of scripts having 'set auto-load ... off'.\nDirectories listed "
               "here need to be present also in the 'set auto-load safe-path'\noption."),
      set_auto_load_dir, show_sentence("List of directories from which to load auto-loaded scripts is %s.\n"), set,
      show);
  // The handler runs on the stored text and rebuilds the entries, so a new value is in force as
  // soon as the command ends.
  add_setshow_optional_filename_cmd(
      "safe-path", class_support, &state.auto_load_safe_path,
      "Set the list of files and directories that are safe for auto-loading.",
      "Show the list of files and directories that are safe for auto-loading.",
      "Various files loaded automatically for the 'set auto-load ...' options must\nbe located in one of the "
      "directories listed by this option.  Warning will be\nprinted and file will not be used otherwise.\nYou can "
      "mix both directory and filename entries.\nSetting this parameter to an empty list resets it to its default "
      "value.\nSetting this parameter to '/' (without the quotes) allows any file\nfor the 'set auto-load ...' "
      "options.  Each path entry can be also shell\nwildcard pattern; '*' does not match directory separator.\nThis "
      "option is ignored for the kinds of files having 'set auto-load ... off'.\nThis options has security "
      "implications for untrusted inferiors.",
      set_auto_load_safe_path, show_auto_load_safe_path, set, show);
  set_cmd_completer(add_com("add-auto-load-safe-path", class_support, add_auto_load_safe_path,
                            "Add entries to the list of directories from which it is safe to auto-load files.\nSee "
                            "the commands 'set auto-load safe-path' and 'show auto-load safe-path' to\naccess the "
                            "current full list setting."),
                    filename_completer);
  // Goes into the debug tables and not the auto-load ones, so `set auto-load no` leaves it alone.
  add_setshow_boolean_cmd("auto-load", class_maintenance, &state.debug_auto_load,
                          "Set auto-load verifications debugging.", "Show auto-load verifications debugging.",
                          "When non-zero, debugging output for files of 'set auto-load ...'\nis displayed.", {},
                          show_sentence("Debugging output for files of 'set auto-load ...' is %s.\n"),
                          tables().setdebuglist, tables().showdebuglist);
}

} // namespace vesk
