#include "vesk/target/exec/exec_target.h"

#include "libquarn/response_file.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "orx/core/section_contents.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/readers/symbol_file_commands.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/malloced.h"
#include "vesk/support/observers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

#include <readline/tilde.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace vesk {
namespace {

/// The layer that serves memory from the sections of the program spaces' files.
class exec_target final : public target_ops {
public:
  std::string_view shortname() const override { return "exec"; }
  std::string_view longname() const override { return "Local exec file"; }
  std::string_view doc() const override {
    return "Use an executable file as a target.\nSpecify the filename of the executable file.";
  }
  strata stratum() const override { return file_stratum; }
  bool has_memory() override { return !current_program_space()->target_sections.sections.empty(); }
  int insert_breakpoint(veskarch &, bp_target_info &) override { return 0; }
  int remove_breakpoint(veskarch &, bp_target_info &) override { return 0; }
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                       ULONGEST offset, ULONGEST length) override;
};

exec_target &the_exec_target() {
  static exec_target layer;
  return layer;
}

bool &exec_pushed() {
  static bool pushed = false;
  return pushed;
}

/// The owner of the executable's own target sections.
section_owner exec_owner(const program_space &space) { return &space; }

int64_t exec_target::xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *writebuf,
                                  ULONGEST offset, ULONGEST length) {
  // Only memory comes from the file; outside its sections the memory transfer goes on to the layer beneath.
  if (object != TARGET_OBJECT_MEMORY) return TARGET_XFER_E_IO;
  return section_table_xfer_memory_partial(readbuf, writebuf, offset, length,
                                           current_program_space()->target_sections.sections, nullptr);
}

void add_exec_sections(program_space &space, orx &file) {
  for (asection &section : file.sections)
    if (section.flags.any(SEC_ALLOC))
      space.target_sections.sections.push_back({.addr = section.vma,
                                                .endaddr = section.vma + section.size,
                                                .the_orx_section = &section,
                                                .owner = exec_owner(space)});
  if (!exec_pushed() && !space.target_sections.sections.empty()) {
    push_target(the_exec_target());
    exec_pushed() = true;
  }
}

std::string tilde_expanded(const std::string &name) {
  unique_malloced_ptr<char> expanded(tilde_expand(name.c_str()));
  return expanded ? std::string(expanded.get()) : name;
}

/// The file as typed when it is a regular file, else along PATH for a name without a directory.
std::string find_executable(const std::string &name) {
  struct stat st{};
  if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return name;
  if (name.find('/') == std::string::npos)
    if (const char *path = std::getenv("PATH")) {
      std::string_view dirs = path;
      for (;;) {
        const size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return candidate;
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
      }
    }
  errno = ENOENT;
  perror_with_name(name);
}

void exec_file_command(command_args args, int from_tty) {
  if (!args) {
    exec_file_attach({}, from_tty);
    return;
  }
  for (const std::string &word : buildargv(args))
    if (!word.starts_with("-")) {
      exec_file_attach(tilde_expanded(word), from_tty);
      return;
    }
  error("No executable file name was specified");
}

void file_command(command_args args, int from_tty) {
  exec_file_command(args, from_tty);
  symbol_file_command(args, from_tty);
}

} // namespace

void exec_close() {
  program_space &space = *current_program_space();
  if (!space.eorx) return;
  remove_target_sections(exec_owner(space));
  vesk_orx_unref(std::exchange(space.eorx, nullptr));
  space.eorx_mtime = 0;
  space.pspace_exec_filename.clear();
  if (exec_pushed() && space.target_sections.sections.empty()) {
    (void)unpush_target(the_exec_target());
    exec_pushed() = false;
  }
}

void exec_file_attach(std::string_view filename, int from_tty) {
  exec_close();
  program_space &space = *current_program_space();
  if (filename.empty()) {
    if (from_tty) printf_unfiltered("No executable file now.\n");
    observers().executable_changed.notify();
    return;
  }
  const std::string found = vesk_realpath(find_executable(std::string(filename)));
  orx_ref handle = vesk_orx_open(found, std::nullopt);
  if (!handle) error("\"%s\": could not open as an executable file: %s", found, orx_errmsg());
  if (!orx_check_format(*handle, orx_object)) error("\"%s\": not in executable format: %s", found, orx_errmsg());
  space.pspace_exec_filename = vesk_realpath_keepfile(found);
  space.eorx = handle.release();
  if (const vesk_orx_data *data = vesk_orx_data_of(*space.eorx)) space.eorx_mtime = long(data->mtime);
  add_exec_sections(space, *space.eorx);
  observers().executable_changed.notify();
}

void reopen_exec_file() {
  program_space &space = *current_program_space();
  if (!space.eorx) return;
  struct stat st{};
  if (::stat(space.eorx->filename.c_str(), &st) != 0 || space.eorx_mtime == 0 || long(st.st_mtime) == space.eorx_mtime)
    return;
  const std::string name = space.pspace_exec_filename;
  exec_file_attach(name, 0);
}

void _initialize_exec() {
  // Symbols re-read from a changed executable come with its new sections.
  [[maybe_unused]] static auto token = observers().executable_changed.attach([] { reopen_exec_file(); });
  cmd_list_element *c = nullptr;
  // DBX users know "file" as list.
  if (!compatibility().dbx_commands) {
    c = add_cmd(
        "file", class_files, file_command,
        "Use FILE as program to be debugged.\nIt is read for its symbols, for getting the contents of pure "
        "memory,\nand "
        "it is the program executed when you use the `run' command.\nIf FILE cannot be found as specified, your "
        "execution directory path\n($PATH) is searched for a command of that name.\nNo arg means to have no executable "
        "file and no symbols.",
        tables().cmdlist);
    set_cmd_completer(c, filename_completer);
  }
  c = add_cmd("exec-file", class_files, exec_file_command,
              "Use FILE as program for getting contents of pure memory.\nIf FILE cannot be found as specified, your "
              "execution directory path\nis searched for a command of that name.\nNo arg means have no executable "
              "file.",
              tables().cmdlist);
  set_cmd_completer(c, filename_completer);
}

} // namespace vesk
