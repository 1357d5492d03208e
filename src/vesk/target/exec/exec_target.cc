#include "vesk/target/exec/exec_target.h"

#include "libquarn/response_file.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "orx/core/section_contents.h"
#include "vesk/commands/command.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/settings.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/readers/symbol_file_commands.h"
#include "vesk/run/inferior.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/malloced.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/section_table.h"
#include "vesk/target/target.h"

#include "libquarn/format.h"
#include "orx/core/library.h"
#include "orx/core/operations.h"

#include <readline/tilde.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace vesk {
namespace {

struct exec_state {
  /// "set write": executables are opened for update.
  bool write_files = false;
  /// The text of the format setting, which names the format that files are opened with.
  std::string format_text = "auto";
  std::vector<std::function<void(const char *)>> display_hooks;
  find_memory_region_finder find_memory_regions;
};

exec_state &state() {
  static exec_state s;
  return s;
}

std::string find_executable(const std::string &name);

/// An executable file opened and known to be one.
struct opened_executable {
  std::string found;
  orx_ref handle;
};

/// Opens FILENAME, looked for along the path, as an executable; fails with the reason where it cannot be one.
opened_executable open_executable(std::string_view filename) {
  std::string found = vesk_realpath(find_executable(std::string(filename)));
  const std::optional<std::string> &format = vesk_orx_user_format();
  orx_ref handle = state().write_files ? vesk_orx_fopen(found, format, both_direction) : vesk_orx_open(found, format);
  if (!handle) error("\"%s\": could not open as an executable file: %s", found, orx_errmsg());
  if (!orx_check_format(*handle, orx_object)) error("\"%s\": not in executable format: %s", found, orx_errmsg());
  return {std::move(found), std::move(handle)};
}

void attach_executable(opened_executable file);

/// The layer that serves memory from the sections of the program spaces' files.
class exec_target final : public target_ops {
public:
  std::string_view shortname() const override { return "exec"; }
  std::string_view longname() const override { return "Local exec file"; }
  std::string_view doc() const override {
    return "Use an executable file as a target.\nSpecify the filename of the executable file.";
  }
  strata stratum() const override { return file_stratum; }
  void open(const char *args, int from_tty) override {
    // Only a file that opens as an executable ends the session with the program being debugged.
    const std::string_view filename = args ? args : "";
    std::optional<opened_executable> file;
    if (!filename.empty()) file = open_executable(filename);
    target_preopen(from_tty);
    if (!file) {
      exec_file_attach("", from_tty);
      return;
    }
    exec_close();
    attach_executable(std::move(*file));
  }
  void close() override;
  bool provides_create_inferior() const override { return true; }
  bool has_memory() override { return !current_program_space()->target_sections.sections.empty(); }
  target_section_table *get_section_table() override { return &current_program_space()->target_sections; }
  void files_info() override;
  int insert_breakpoint(veskarch &, bp_target_info &) override { return 0; }
  int remove_breakpoint(veskarch &, bp_target_info &) override { return 0; }
  std::vector<uint8_t> make_corefile_notes(::orx &) override { error("Can't create a corefile"); }
  int find_memory_regions(const find_memory_region_ftype &function) override {
    if (!state().find_memory_regions) return target_ops::find_memory_regions(function);
    return state().find_memory_regions(function);
  }
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                       ULONGEST offset, ULONGEST length) override;

  /// Whether the layer has been pushed.
  bool pushed = false;
};

exec_target &the_exec_target() {
  static exec_target layer;
  return layer;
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

void exec_target::close() {
  pushed = false;
  program_space *current = current_program_space();
  for (const auto &space : program_spaces()) {
    set_current_program_space(space.get());
    space->target_sections.sections.clear();
    exec_close();
  }
  set_current_program_space(current);
}

void exec_target::files_info() {
  program_space &space = *current_program_space();
  if (space.eorx)
    print_section_info(space.target_sections, *space.eorx);
  else
    puts_filtered("\t<no file loaded>\n");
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
  if (from_tty && target_has_execution_current() &&
      !query("A program is being debugged already.\nAre you sure you want to change the file? "))
    error("File not changed.");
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

/// "section NAME ADDRESS": moves the first section named exactly NAME to ADDRESS.
void set_section_command(command_args args, int from_tty) {
  if (!args || !*args) error("Must specify section name and its virtual address");
  std::string_view text = args;
  const size_t end = std::min(text.find_first_of(" \t"), text.size());
  const std::string name(text.substr(0, end));
  const CORE_ADDR address = CORE_ADDR(evaluator().parse_and_eval_long(text.substr(end)));
  for (target_section &section : current_program_space()->target_sections.sections)
    if (section.the_orx_section->name == name) {
      const CORE_ADDR offset = address - section.addr;
      section.addr += offset;
      section.endaddr += offset;
      if (from_tty) the_exec_target().files_info();
      return;
    }
  error("Section %s not found", name.substr(0, 99));
}

/// The format setting: trailing blanks dropped, "auto" for automatic detection.
void apply_format_setting() {
  exec_state &s = state();
  while (!s.format_text.empty() && std::isspace(static_cast<unsigned char>(s.format_text.back())))
    s.format_text.pop_back();
  if (s.format_text == "auto")
    vesk_orx_user_format().reset();
  else
    vesk_orx_user_format() = s.format_text;
}

std::string hex_address(CORE_ADDR address, bool wide) {
  return wide ? ::format("0x%016lx", address) : ::format("0x%08lx", address);
}

} // namespace

void add_target_sections(const section_owner &owner, std::span<const target_section> sections) {
  if (sections.empty()) return;
  auto &table = current_program_space()->target_sections.sections;
  for (target_section section : sections) {
    section.owner = owner;
    table.push_back(section);
  }
  exec_target &layer = the_exec_target();
  if (!layer.pushed) {
    push_target(layer);
    layer.pushed = true;
  }
}

void pop_exec_target_if_unused() {
  exec_target &layer = the_exec_target();
  if (!layer.pushed) return;
  for (const auto &space : program_spaces())
    if (!space->target_sections.sections.empty()) return;
  (void)unpush_target(layer);
}

void exec_close() {
  program_space &space = *current_program_space();
  if (!space.eorx) return;
  remove_target_sections(exec_owner(space));
  vesk_orx_unref(std::exchange(space.eorx, nullptr));
  space.eorx_mtime = {};
  space.pspace_exec_filename.clear();
  pop_exec_target_if_unused();
}

void exec_file_clear(int from_tty) {
  exec_close();
  if (from_tty) printf_unfiltered("No executable file now.\n");
}

void exec_file_attach(std::string_view filename, int from_tty) {
  exec_close();
  if (filename.empty()) {
    if (from_tty) printf_unfiltered("No executable file now.\n");
    observers().executable_changed.notify();
    return;
  }
  attach_executable(open_executable(filename));
}

namespace {

void attach_executable(opened_executable file) {
  program_space &space = *current_program_space();
  space.pspace_exec_filename = vesk_realpath_keepfile(file.found);
  space.eorx = file.handle.release();
  if (const vesk_orx_data *data = vesk_orx_data_of(*space.eorx)) space.eorx_mtime = data->mtime;
  const std::vector<target_section> sections = build_section_table(*space.eorx);
  add_target_sections(exec_owner(space), sections);
  for (const auto &hook : state().display_hooks) hook(space.pspace_exec_filename.c_str());
  observers().executable_changed.notify();
}

} // namespace

const char *get_exec_file(bool err) {
  const program_space &space = *current_program_space();
  if (!space.pspace_exec_filename.empty()) return space.pspace_exec_filename.c_str();
  if (err) error("No executable file specified.\nUse the \"file\" or \"exec-file\" command.");
  return nullptr;
}

void specify_exec_file_hook(std::function<void(const char *)> hook) {
  state().display_hooks.push_back(std::move(hook));
}

bool exec_write_files() { return state().write_files; }

void exec_set_find_memory_regions(find_memory_region_finder finder) { state().find_memory_regions = std::move(finder); }

void print_section_info(const target_section_table &table, orx &file) {
  const bool wide = orx_get_arch_size(file) > 32;
  printf_filtered("\t`%s', ", file.filename);
  wrap_here("        ");
  printf_filtered("file type %s.\n", file.xvec->name);
  if (&file == current_program_space()->eorx) {
    CORE_ADDR displacement = 0;
    const CORE_ADDR entry = file.start_address;
    bool found = false;
    for (const target_section &section : table.sections) {
      const asection &s = *section.the_orx_section;
      if (!s.flags.all(SEC_ALLOC | SEC_LOAD)) continue;
      if (entry >= s.vma && entry < s.vma + s.size) {
        displacement = section.addr - s.vma;
        found = true;
        break;
      }
    }
    if (!found) warning("Cannot find section for the entry point of %s.", file.filename);
    printf_filtered("\tEntry point: %s\n", paddress(target_ctx().target_architecture(), entry + displacement));
  }
  for (const target_section &section : table.sections) {
    const asection &s = *section.the_orx_section;
    printf_filtered("\t%s", hex_address(section.addr, wide));
    printf_filtered(" - %s", hex_address(section.endaddr, wide));
    if (common().info_verbose) printf_filtered(" @ %s", hex_address(CORE_ADDR(s.filepos), false));
    printf_filtered(" is %s", s.name);
    if (s.owner != &file) printf_filtered(" in %s", s.owner->filename);
    printf_filtered("\n");
  }
}

void reopen_exec_file() {
  program_space &space = *current_program_space();
  if (!space.eorx) return;
  const std::optional<file_stamp> now = file_stamp_of(space.eorx->filename);
  if (!now || !space.eorx_mtime.known() || *now == space.eorx_mtime) return;
  const std::string name = space.pspace_exec_filename;
  exec_file_attach(name, 0);
}

void _initialize_exec() {
  // Symbols re-read from a changed executable come with its new sections.
  [[maybe_unused]] static auto token = observers().executable_changed.attach([] { reopen_exec_file(); });
  // A program space that goes closes its executable here.
  installed_program_space_services().exec_close = exec_close;
  command_tables &t = tables();
  exec_state &s = state();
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
        t.cmdlist);
    set_cmd_completer(c, filename_completer);
  }
  c = add_cmd("exec-file", class_files, exec_file_command,
              "Use FILE as program for getting contents of pure memory.\nIf FILE cannot be found as specified, your "
              "execution directory path\nis searched for a command of that name.\nNo arg means have no executable "
              "file.",
              t.cmdlist);
  set_cmd_completer(c, filename_completer);
  add_com("section", class_files, set_section_command,
          "Change the base address of section SECTION of the exec file to ADDR.\nThis can be used if the exec file "
          "does not contain section addresses,\n(such as in the a.out format), or when the addresses specified in "
          "the\nfile itself are wrong.  Each section must be changed separately.  The\n``info files'' command lists "
          "all the sections and their addresses.");
  add_setshow_boolean_cmd("write", class_support, &s.write_files, "Set writing into executable and core files.",
                          "Show writing into executable and core files.", {}, {},
                          show_sentence("Writing into executable and core files is %s.\n"), t.setlist, t.showlist);
  if (const char *environment = std::getenv("DAVEZUZOZUZA")) s.format_text = environment;
  apply_format_setting();
  cmd_list_element *format = add_setshow_string_noescape_cmd(
      "davezuzozuza", class_files, &s.format_text, "Set the current ORX target.", "Show the current ORX target.",
      "Use `set davezuzozuza auto' to specify automatic detection.",
      [](command_args, int, cmd_list_element *) { apply_format_setting(); },
      [](ui_file &file, int, cmd_list_element *, std::string_view value) {
        fprintf_filtered(file, "The current ORX target is \"%s\".\n", value);
      },
      t.setlist, t.showlist);
  set_cmd_completer(format, [](cmd_list_element *, const char *text, const char *word) {
    static std::vector<std::string> names = [] {
      std::vector<std::string> list;
      for (std::string_view name : orx_target_list(vesk_orx_library())) list.emplace_back(name);
      list.emplace_back("auto");
      return list;
    }();
    std::vector<const char *> words;
    for (const std::string &name : names) words.push_back(name.c_str());
    words.push_back(nullptr);
    return complete_on_enum(words.data(), text, word);
  });
  add_alias_cmd("g", "davezuzozuza", class_files, true, t.setlist);
  add_target_with_completer(the_exec_target(), filename_completer);
  inferior_program_loader &loader = program_loader();
  loader.exec_file_attach = exec_file_attach;
  loader.reopen_exec_file = reopen_exec_file;
  loader.symbol_file_add_main = [](std::string_view name, int from_tty) { symbol_file_add_main(name, from_tty); };
}

} // namespace vesk
