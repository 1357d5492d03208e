/*
 * Presents a saved core dump as a target layer, so that memory, registers and threads are answered
 * from the dump's sections instead of a live process. Opening checks the file first, then replaces
 * the shared state, pushes the layer, lists the threads and shows the selected frame. Register
 * requests go through get_core_register_section, which reads the current thread's section and
 * hands it to the architecture or, when that cannot interpret it, to a registered core_fns
 * handler. Memory and other objects go through xfer_partial. The single object from state() ties
 * these together; close() resets its file data but leaves the handler list.
 */
#include "vesk/target/core/core_file.h"

#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/reggroups.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/malloced.h"
#include "vesk/support/observers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/exec/exec_target.h"
#include "vesk/target/section_table.h"
#include "vesk/values/internalvar.h"

#include "libquarn/byte_writer.h"
#include "libquarn/format.h"

#include <readline/tilde.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {
namespace {

/// The longest SPU section name, its prefix included.
constexpr size_t max_spu_section_name = 99;

/// Whether NAME is PREFIX followed by a decimal number, which is stored in NUMBER; the digits must be all there is.
bool parse_numbered_name(std::string_view name, std::string_view prefix, long &number) {
  // The whole remainder must be consumed: with the prefix ".reg/", ".reg/12" gives 12, while
  // ".reg/12x" stops at the x and is refused. NUMBER may already be overwritten in the second
  // case, so use it only when the result is true.
  if (!name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  if (name.empty()) return false;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  return error == std::errc() && end == name.data() + name.size();
}

// The layer has no data members; its methods work on the shared core_state. A core image cannot
// run, so inserting or removing a breakpoint does nothing and answers 0, and a thread counts as
// alive whatever its id.
class core_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "core"; }
  std::string_view longname() const override { return "Local core dump file"; }
  std::string_view doc() const override {
    return "Use a core file as a target.  Specify the filename of the core file.";
  }
  strata stratum() const override { return process_stratum; }
  void open(const char *args, int from_tty) override;
  void close() override;
  void detach(const char *args, int from_tty) override;
  void fetch_registers(regcache &cache, int regno) override;
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                       ULONGEST offset, ULONGEST length) override;
  void files_info() override;
  int insert_breakpoint(veskarch &, bp_target_info &) override { return 0; }
  int remove_breakpoint(veskarch &, bp_target_info &) override { return 0; }
  int thread_alive(ptid_t) override { return 1; }
  const target_desc *read_description() override;
  std::string pid_to_str(ptid_t ptid) override;
  bool info_proc(const char *args, info_proc_what what) override;
  bool has_memory() override;
  bool has_stack() override { return has_memory(); }
  bool has_registers() override { return has_memory(); }
};

// Holds what belongs to the open core file beside what outlives it: close() resets the file, its
// sections, the architecture and the handler, while core_file_fns and registered stay. An empty
// core_orx means that no core file is open.
struct core_state {
  orx_ref core_orx;
  target_section_table core_data;
  veskarch *core_veskarch = nullptr;
  const core_fns *core_vec = nullptr;
  /// Newest first.
  std::vector<const core_fns *> core_file_fns;
  core_layer layer;
  bool registered = false;
};

core_state &state() {
  static core_state s;
  return s;
}

bool core_layer::has_memory() { return bool(state().core_orx); }

/// The handler that reads this core file's register sections; the error when none does.
const core_fns *sniff_core_orx(orx &file) {
  // The loop goes on after a match in order to count them. With several, the last in the list is
  // kept, which is the one added earliest, because the list runs from newest to oldest. With none,
  // error() throws, so the result is not null.
  const core_fns *chosen = nullptr;
  int matches = 0;
  for (const core_fns *handler : state().core_file_fns)
    if (handler->core_sniffer(file)) {
      chosen = handler;
      ++matches;
    }
  if (matches > 1)
    warning("\"%s\": ambiguous core format, %d handlers match", file.filename, matches);
  else if (matches == 0)
    error("\"%s\": no core file handler recognizes format", file.filename);
  return chosen;
}

/// Whether the object-file library, or else a registered handler, takes the file for a core file.
bool vesk_check_format(orx &file) {
  if (orx_check_format(file, orx_core)) return true;
  for (const core_fns *handler : state().core_file_fns)
    if (handler->check_format(file)) return true;
  return false;
}

/// The architecture that reads the register sections: the core file's.
veskarch *core_architecture() { return state().core_veskarch; }

bool architecture_reads_core_sections(veskarch *arch) {
  return arch != nullptr && veskarch_regset_from_core_section_p(arch);
}

/// A thread for each ".reg/N" section; the one whose registers ".reg" shares is the current one, null_ptid when
/// none is.
ptid_t add_to_thread_list(orx &file, int pid) {
  // ".reg" repeats the registers of one thread, and equal file positions reveal which. If ".reg"
  // and ".reg/101" both start at 0x400, the current thread becomes (pid, 101, 0). Without ".reg",
  // or when no position agrees, null_ptid goes back and open() chooses a thread itself.
  const asection *general = orx_get_section_by_name(file, ".reg");
  ptid_t current = null_ptid;
  for (asection &section : file.sections) {
    long lwp = 0;
    if (!parse_numbered_name(section.name, ".reg/", lwp)) continue;
    const ptid_t ptid = ptid_build(pid, lwp, 0);
    add_thread(ptid);
    if (general != nullptr && general->filepos == section.filepos) current = ptid;
  }
  return current;
}

/// The signal that ended the program the core file was made of.
void report_terminating_signal(orx &file) {
  clear_exit_convenience_vars();
  const int signal = orx_core_file_failing_signal(file);
  if (signal <= 0) return;
  veskarch *arch = state().core_veskarch;
  const vesk_signal sig = arch != nullptr && veskarch_vesk_signal_from_target_p(arch)
                              ? veskarch_vesk_signal_from_target(arch, signal)
                              : vesk_signal_from_host(signal);
  printf_filtered("Program terminated with signal %s, %s.\n", vesk_signal_to_name(sig), vesk_signal_to_string(sig));
  set_internalvar_integer(lookup_internalvar("_exitsignal"), signal);
}

// "~" is expanded first, and a name that still lacks a leading slash is put after the current
// directory: "core.5" in "/tmp" becomes "/tmp/core.5". If the expansion yields null, the name is
// taken as typed.
std::string absolute_name(const char *filename) {
  unique_malloced_ptr<char> expanded(tilde_expand(filename));
  std::string name = expanded ? std::string(expanded.get()) : std::string(filename);
  if (!name.starts_with("/")) name = hooks().current_directory() + "/" + name;
  return name;
}

// Works in two halves. Before target_preopen the new file is held in locals, so a file that is
// refused leaves the present session as it was. After it the old layer goes and the shared state
// is replaced. Once push_target has run, the new file stays open even if finding threads or
// showing a frame fails.
void core_layer::open(const char *filename, int from_tty) {
  core_state &s = state();
  if (filename == nullptr || *filename == '\0') {
    if (s.core_orx) error("No core file specified.  (Use `detach' to stop debugging a core file.)");
    error("No core file specified.");
  }
  const std::string name = absolute_name(filename);
  const bool update = exec_write_files();
  // The file is read whole: a pipe or a device (one that never ends, or waits for a writer) is no core file.
  const int fd = ::open(name.c_str(), (update ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) perror_with_name(name);
  if (struct stat status{}; ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    if (S_ISDIR(status.st_mode)) {
      // The earlier calls succeeded, so errno has to be set by hand for perror_with_name to report
      // a directory.
      errno = EISDIR;
      perror_with_name(name);
    }
    error("\"%s\" is not a core dump: not a regular file", name);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  orx_ref handle = vesk_orx_fopen(name, vesk_orx_user_format(), update ? both_direction : read_direction, fd);
  if (!handle) perror_with_name(name);
  if (!vesk_check_format(*handle)) error("\"%s\" is not a core dump: %s", name, orx_errmsg());

  // Only a core dump that can be read ends the session with the program being debugged.
  veskarch *arch = veskarch_from_orx(handle.get());
  // The handlers are asked only when the architecture has no reader for register sections.
  // sniff_core_orx can throw, so it runs before the old target is removed.
  const core_fns *handler = architecture_reads_core_sections(arch) ? nullptr : sniff_core_orx(*handle);
  target_preopen(from_tty);
  (void)unpush_target(*this);
  // close() empties core_orx, so the new handle must not be stored until the old layer has been
  // taken off.
  s.core_orx = std::move(handle);
  orx &file = *s.core_orx;
  // Until the layer is pushed, a failure leaves no core file open.
  try {
    s.core_veskarch = arch;
    s.core_vec = handler;
    validate_files();
    s.core_data.sections = build_section_table(file);
    if (get_exec_file(false) == nullptr) set_veskarch_from_file(&file);
  } catch (...) {
    close();
    throw;
  }
  push_target(*this);

  init_thread_list();
  inferior_ptid() = null_ptid;
  registers_changed();
  int pid = orx_core_file_pid(file);
  inferior &program = *current_inferior();
  // A pid of 0 means that the file gives none. Process 1 then stands in, marked as fake if the
  // program had no pid, so that pid_to_str does not show it as a real one.
  if (pid == 0) {
    pid = 1;
    if (program.pid == 0) program.fake_pid_p = true;
  }
  if (program.pid == 0) inferior_appeared(program, pid);
  // The thread that ".reg" names is current as it stands; its registers are read below.
  inferior_ptid() = add_to_thread_list(file, pid);
  // No thread matched ".reg". The first listed thread is selected if there is one; a file without
  // ".reg/N" sections gets a single thread with number 0, for which get_core_register_section
  // reads the plain ".reg".
  if (inferior_ptid() == null_ptid) {
    if (thread_info *first = iterate_over_threads([](thread_info &) { return true; })) {
      switch_to_thread(first->ptid);
    } else {
      if (program.pid == 0) {
        program.fake_pid_p = true;
        inferior_appeared(program, 1);
      }
      add_thread_silent(ptid_build(program.pid, 0, 0));
      switch_to_thread(ptid_build(program.pid, 0, 0));
    }
  }

  post_create_inferior(this, from_tty);
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [] { target_find_new_threads(); }))
    exception_print(*vesk_stderr(), *caught);

  if (const auto command = orx_core_file_failing_command(file))
    printf_filtered("Core was generated by `%s'.\n", *command);
  report_terminating_signal(file);

  // The file is open now: a frame that cannot be shown (a core without a pc) is reported, and leaves it open.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [] {
        // Registers come first: the frame cache is then reset, and the selected frame is worked
        // out anew from them.
        target_fetch_registers(get_current_regcache(), -1);
        reinit_frame_cache();
        print_stack_frame(get_selected_frame(nullptr), true, SRC_AND_LOC);
      }))
    exception_print(*vesk_stderr(), *caught);
}

// Also serves open() as its clean-up after a failure, so it must cope with state that is only
// partly filled. The handler and the architecture are reset even when no file is open.
void core_layer::close() {
  core_state &s = state();
  if (s.core_orx) {
    // The pid is taken before inferior_ptid is reset, since exit_inferior_silent needs it
    // afterwards.
    const int pid = ptid_get_pid(inferior_ptid());
    inferior_ptid() = null_ptid;
    if (pid != 0) exit_inferior_silent(pid);
    // The libraries' entries may refer to the file.
    clear_solib();
    s.core_data.sections.clear();
    s.core_orx = {};
  }
  s.core_vec = nullptr;
  s.core_veskarch = nullptr;
}

// A null or empty argument is accepted, as core_file_command passes it on when no name is given.
// The answer of unpush_target is ignored, so a layer that was not pushed is no error.
void core_layer::detach(const char *args, int from_tty) {
  if (args != nullptr && *args != '\0') error("Too many arguments");
  // A layer above the core (a replay of a saved recording) reads through it: it goes first.
  if (target_is_pushed(*this)) pop_all_targets_above(process_stratum);
  (void)unpush_target(*this);
  reinit_frame_cache();
  if (from_tty) printf_filtered("No core file now.\n");
}

// Ignores the register number asked for and loads the register sections of the current thread
// together. The list of sections comes from the cache's architecture, but whether a handler is
// needed depends on the core file's.
void core_layer::fetch_registers(regcache &cache, int) {
  core_state &s = state();
  veskarch *arch = get_regcache_arch(cache);
  const bool interprets = architecture_reads_core_sections(core_architecture());
  if (!interprets && s.core_vec == nullptr) {
    fprintf_filtered(*vesk_stderr(), "Can't fetch registers from this type of core file\n");
    return;
  }
  if (const core_regset_section *sections = veskarch_core_regset_sections(arch)) {
    // The list ends at an entry with a null sect_name. Only ".reg" is required; other sections may
    // be missing without a warning.
    for (; sections->sect_name != nullptr; ++sections) {
      const std::string_view name = sections->sect_name;
      if (name == ".reg")
        get_core_register_section(cache, sections->sect_name, 0, sections->human_name, true);
      else if (name == ".reg2")
        get_core_register_section(cache, sections->sect_name, 2, sections->human_name, false);
      else
        get_core_register_section(cache, sections->sect_name, 3, sections->human_name, false);
    }
  } else {
    get_core_register_section(cache, ".reg", 0, "general-purpose", true);
    get_core_register_section(cache, ".reg2", 2, "floating-point", false);
  }
  // What no section gave is not available.
  for (int regnum = 0; regnum < veskarch_num_regs(arch); ++regnum)
    if (regcache_register_status(cache, regnum) == REG_UNKNOWN) regcache_raw_supply(cache, regnum, {});
}

/// Reads [offset, offset + length) of the section named NAME, or of its end; the warning WHEN_FAILED when the read
/// fails. -1 without the section.
int64_t read_core_section(const char *name, uint8_t *readbuf, ULONGEST offset, ULONGEST length,
                          const char *when_failed) {
  asection *section = orx_get_section_by_name(*state().core_orx, name);
  if (section == nullptr) return TARGET_XFER_E_IO;
  const orx_size_type size = section->size;
  // Returning 0 at or past the end also keeps size - offset from wrapping. For a 320-byte section,
  // a request for 4096 bytes at offset 256 yields 64, and the next one at 320 yields 0.
  if (offset >= size) return 0;
  const ULONGEST count = std::min<ULONGEST>(length, size - offset);
  if (!orx_get_section_contents(*section, {readbuf, size_t(count)}, ufile_ptr(offset))) {
    warning("%s", when_failed);
    return TARGET_XFER_E_IO;
  }
  return int64_t(count);
}

/// The list of SPU contexts: a 4-byte number for each "SPU/ID/regs" section, as far as it falls in the request.
int64_t spu_context_list(uint8_t *readbuf, ULONGEST offset, ULONGEST length) {
  orx &file = *state().core_orx;
  // Counts the bytes of the full list, entries outside the request included; an entry is stored
  // only if all 4 bytes fit. With three contexts, offset 4 and length 8, the entry at 0 is
  // skipped, those at 4 and 8 land at readbuf + 0 and readbuf + 4, and the result is 8.
  ULONGEST position = 0;
  int64_t stored = 0;
  for (asection &section : file.sections) {
    const std::string_view name = section.name;
    if (!name.starts_with("SPU/") || !name.ends_with("/regs")) continue;
    long id = 0;
    // The suffix "/regs" has 5 characters: "SPU/7/regs" is cut to "SPU/7" and gives 7. "SPU/regs"
    // passes the test above but is cut to "SPU" and refused here.
    if (!parse_numbered_name(name.substr(0, name.size() - 5), "SPU/", id)) continue;
    if (position >= offset && position + 4 <= offset + length) {
      byte_vector word;
      byte_writer out(word, file.order());
      out.u32(uint32_t(id));
      std::copy(word.begin(), word.end(), readbuf + (position - offset));
      stored += 4;
    }
    position += 4;
  }
  return stored;
}

// Answers with the number of bytes moved, 0 at the end of a section, or TARGET_XFER_E_IO. Apart
// from memory, the objects handled here can only be read; a kind not listed goes to the base
// class.
int64_t core_layer::xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                                 ULONGEST offset, ULONGEST length) {
  core_state &s = state();
  veskarch *arch = s.core_veskarch;
  switch (object) {
  case TARGET_OBJECT_MEMORY:
    return section_table_xfer_memory_partial(readbuf, writebuf, offset, length, s.core_data.sections, nullptr);
  case TARGET_OBJECT_AUXV:
    if (writebuf != nullptr) return TARGET_XFER_E_IO;
    return read_core_section(".auxv", readbuf, offset, length, "Couldn't read NT_AUXV note in core file.");
  case TARGET_OBJECT_WCOOKIE:
    if (writebuf != nullptr) return TARGET_XFER_E_IO;
    return read_core_section(".wcookie", readbuf, offset, length, "Couldn't read StackGhost cookie in core file.");
  case TARGET_OBJECT_LIBRARIES:
    if (arch != nullptr && veskarch_core_xfer_shared_libraries_p(arch)) {
      if (writebuf != nullptr) return TARGET_XFER_E_IO;
      return veskarch_core_xfer_shared_libraries(arch, readbuf, offset, length);
    }
    [[fallthrough]];
  case TARGET_OBJECT_LIBRARIES_AIX:
    if (arch != nullptr && veskarch_core_xfer_shared_libraries_aix_p(arch)) {
      if (writebuf != nullptr) return TARGET_XFER_E_IO;
      return veskarch_core_xfer_shared_libraries_aix(arch, readbuf, offset, length);
    }
    [[fallthrough]];
  case TARGET_OBJECT_SPU:
    if (readbuf == nullptr) return TARGET_XFER_E_IO;
    // The annex completes the section name, so "7/regs" reads "SPU/7/regs"; a null annex asks for
    // the list of contexts instead.
    if (annex != nullptr) {
      const std::string name = ::format("SPU/%s", annex);
      if (name.size() > max_spu_section_name) return TARGET_XFER_E_IO;
      return read_core_section(name.c_str(), readbuf, offset, length, "Couldn't read SPU section in core file.");
    }
    return spu_context_list(readbuf, offset, length);
  case TARGET_OBJECT_SIGNAL_INFO: {
    if (readbuf == nullptr) return TARGET_XFER_E_IO;
    const long lwp = ptid_get_lwp(inferior_ptid());
    const std::string name =
        lwp != 0 ? ::format(".note.linuxcore.siginfo/%ld", lwp) : std::string(".note.linuxcore.siginfo");
    asection *section = orx_get_section_by_name(*s.core_orx, name);
    // Unlike read_core_section, this does not shorten a request: it must lie wholly within the
    // section. The offset is tested first, so that size - offset cannot wrap.
    if (section == nullptr || offset > section->size || length > section->size - offset) return TARGET_XFER_E_IO;
    if (!orx_get_section_contents(*section, {readbuf, size_t(length)}, ufile_ptr(offset))) return TARGET_XFER_E_IO;
    return int64_t(length);
  }
  default: return target_ops::xfer_partial(object, annex, readbuf, writebuf, offset, length);
  }
}

void core_layer::files_info() {
  core_state &s = state();
  if (s.core_orx) print_section_info(s.core_data, *s.core_orx);
}

const target_desc *core_layer::read_description() {
  veskarch *arch = state().core_veskarch;
  if (arch != nullptr && veskarch_core_read_description_p(arch))
    return veskarch_core_read_description(arch, this, state().core_orx.get());
  return nullptr;
}

// Goes from the most specific name to the least: the architecture's own wording, the
// lightweight-process number, then the process id if it is real. When open() had to make up pid 1,
// the thread (1, 0, 0) is shown as "<main task>".
std::string core_layer::pid_to_str(ptid_t ptid) {
  veskarch *arch = state().core_veskarch;
  if (arch != nullptr && veskarch_core_pid_to_str_p(arch)) return veskarch_core_pid_to_str(arch, ptid);
  if (ptid_get_lwp(ptid) != 0) return ::format("process %ld", ptid_get_lwp(ptid));
  const inferior *program = find_inferior_pid(ptid_get_pid(ptid));
  if (program != nullptr && !program->fake_pid_p) return ::format("process %d", ptid_get_pid(ptid));
  return "<main task>";
}

bool core_layer::info_proc(const char *args, info_proc_what what) {
  veskarch *arch = target_veskarch();
  if (arch == nullptr || !veskarch_core_info_proc_p(arch)) return false;
  veskarch_core_info_proc(arch, args, what);
  return true;
}

} // namespace

bool default_core_sniffer(const core_fns &handler, orx &file) { return handler.core_flavour() == file.flavour(); }

bool default_check_format(orx &) { return false; }

bool core_fns::check_format(orx &file) const { return default_check_format(file); }

bool core_fns::core_sniffer(orx &file) const { return default_core_sniffer(*this, file); }

void deprecated_add_core_fns(const core_fns &handler) {
  auto &list = state().core_file_fns;
  list.insert(list.begin(), &handler);
}

target_ops &core_target() { return state().layer; }

::orx *core_orx() { return state().core_orx.get(); }

target_section_table *core_section_table() { return state().core_orx ? &state().core_data : nullptr; }

void core_file_command(const char *filename, int from_tty) {
  // Otherwise an empty input line would run the command again and open the file a second time.
  dont_repeat();
  if (filename != nullptr && *filename != '\0')
    core_target().open(filename, from_tty);
  else
    core_target().detach(filename, from_tty);
}

void get_core_register_section(regcache &cache, const char *name, int which, const char *human_name, bool required) {
  core_state &s = state();
  // The current thread decides the section: for ".reg" and lightweight process 101 it is
  // ".reg/101", and for number 0 plain ".reg". Callers must set inferior_ptid first and have a
  // core file open.
  const long lwp = ptid_get_lwp(inferior_ptid());
  const std::string section_name = lwp != 0 ? ::format("%s/%ld", name, lwp) : std::string(name);
  asection *section = orx_get_section_by_name(*s.core_orx, section_name);
  if (section == nullptr) {
    if (required) warning("Couldn't find %s registers in core file.", human_name);
    return;
  }
  const auto contents = orx_malloc_and_get_section(*section);
  if (!contents) {
    warning("Couldn't read %s registers from `%s' section in core file.", human_name, name);
    return;
  }
  veskarch *arch = core_architecture();
  if (architecture_reads_core_sections(arch)) {
    // The register set is looked up by the base name, without the thread number, and by the size
    // of the contents, so one name can stand for several layouts.
    const regset *set = veskarch_regset_from_core_section(arch, name, contents->size());
    if (set == nullptr) {
      if (required) warning("Couldn't recognize %s registers in core file.", human_name);
      return;
    }
    set->supply_regset(*set, cache, -1, *contents);
    return;
  }
  // open() leaves core_vec null only if the core file's architecture reads the sections, and that
  // case has returned above.
  vesk_assert(s.core_vec != nullptr);
  s.core_vec->core_read_registers(cache, *contents, which, CORE_ADDR(section->vma));
}

namespace {

/// The file's state as it was when the debugger opened it; only its time in seconds when that is all there is.
file_stamp opened_state(const orx &file) {
  if (const vesk_orx_data *data = vesk_orx_data_of(file); data != nullptr && data->mtime.known()) return data->mtime;
  return file_stamp{.seconds = orx_get_mtime(file)};
}

} // namespace

void validate_files() {
  program_space &space = *current_program_space();
  orx *core = core_orx();
  if (space.eorx == nullptr || core == nullptr) return;
  // A mismatch is reported alone: the ages are compared only when the files seem to belong
  // together.
  if (!core_file_matches_executable_p(*core, *space.eorx))
    warning("core file may not match specified executable file.");
  else if (opened_state(*core).modified_before(opened_state(*space.eorx)))
    warning("exec file is newer than core file.");
}

void _initialize_corelow() {
  core_state &s = state();
  if (s.registered)
    internal_error(__FILE__, __LINE__, "init_core_ops: core target already exists (\"%s\").", s.layer.longname());
  s.registered = true;
  add_target_with_completer(s.layer, filename_completer);
  cmd_list_element *c =
      add_cmd("core-file", class_files, core_file_command,
              "Use FILE as core dump for examining memory and registers.\nNo arg means have no core file.  This "
              "command has been superseded by the\n`target core' and `detach' commands.",
              tables().cmdlist);
  set_cmd_completer(c, filename_completer);
  // Without an executable, the architecture is chosen again from the core file.
  arch_hooks().core_file = [] { return core_orx(); };
  // A new executable is checked against the core file as it is attached.
  [[maybe_unused]] static auto token = observers().executable_changed.attach([] { validate_files(); });
}

} // namespace vesk
