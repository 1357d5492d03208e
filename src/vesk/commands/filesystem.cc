/*
 * Splits target file names into base names by a file-system kind that the user can set. The
 * setting starts as "auto", and `effective_target_file_system_kind` turns that into a concrete
 * kind fit for `target_lbasename`. Kinds are compared by address throughout, so a kind must be one
 * of the three arrays defined here, not merely equal text.
 */
#include "vesk/commands/filesystem.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/pager.h"

namespace vesk {

const char file_system_kind_auto[] = "auto";
const char file_system_kind_unix[] = "unix";
const char file_system_kind_dos_based[] = "dos-based";

namespace {

const char *const target_file_system_kinds[] = {file_system_kind_auto, file_system_kind_unix,
                                                file_system_kind_dos_based, nullptr};

const char *&target_file_system_kind() {
  static const char *kind = file_system_kind_auto;
  return kind;
}

// Gives what follows the last slash of either sort, after stepping over a drive letter:
// `c:\dir/a.c` and `c:a.c` both give `a.c`. A name that ends in a separator gives an empty view.
// The result points into the characters of `name` and must not outlive them.
std::string_view dos_lbasename(std::string_view name) {
  size_t start = 0;
  if (name.size() >= 2 && name[1] == ':' && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
    start = 2;
  for (size_t i = start; i < name.size(); ++i)
    if (name[i] == '/' || name[i] == '\\') start = i + 1;
  return name.substr(start);
}

} // namespace

const char *effective_target_file_system_kind() {
  // No SPARC architecture declares a DOS-based file system, so "auto" is always "unix" here.
  const char *kind = target_file_system_kind();
  return kind == file_system_kind_auto ? file_system_kind_unix : kind;
}

std::string_view target_lbasename(const char *kind, std::string_view name) {
  if (kind == file_system_kind_dos_based) return dos_lbasename(name);
  // Without a slash `rfind` gives `npos`, and adding one wraps it to 0, so the whole name comes
  // back. An unresolved "auto" also ends up here.
  return name.substr(name.rfind('/') + 1);
}

void _initialize_filesystem() {
  command_tables &t = tables();
  add_setshow_enum_cmd(
      "target-file-system-kind", class_files, target_file_system_kinds, &target_file_system_kind(),
      "Set assumed file system kind for target reported file names",
      "Show assumed file system kind for target reported file names",
      "If `unix', target file names (e.g., loaded shared library file names)\n"
      "starting the forward slash (`/') character are considered absolute,\n"
      "and the directory separator character is the forward slash (`/').  If\n"
      "`dos-based', target file names starting with a drive letter followed\n"
      "by a colon (e.g., `c:'), are also considered absolute, and the\n"
      "backslash (`\\') is also considered a directory separator.  Set to\n"
      "`auto' (which is the default), to let VESK decide, based on its\n"
      "knowledge of the target operating system.",
      {},
      [](ui_file &stream, int, cmd_list_element *, std::string_view value) {
        // Only "auto" hides which rules apply, so only then is the kind in effect added.
        if (target_file_system_kind() == file_system_kind_auto)
          fprintf_filtered(
              stream, "The assumed file system kind for target reported file names is \"%s\" (currently \"%s\").\n",
              value, effective_target_file_system_kind());
        else
          fprintf_filtered(stream, "The assumed file system kind for target reported file names is \"%s\".\n", value);
      },
      t.setlist, t.showlist);
}

} // namespace vesk
