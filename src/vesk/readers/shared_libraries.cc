/*
 * Keeps a program space's list of shared libraries in step with what the target reports, and maps
 * their sections and reads their symbols. update_solib_list compares the two lists, forgets
 * libraries that are gone and maps new ones; solib_add runs it and then reads symbols through
 * solib_read_symbols, which needs the file that mapping opened. The sharedlibrary command, library
 * events and changed search settings all end in solib_add. What differs between targets goes
 * through the installed target_so_ops, which may be null. A record's sections must leave the
 * program space's section table before the record is cleared or deleted.
 */
#include "vesk/readers/shared_libraries.h"

#include "libquarn/file_name.h"
#include "orx/core/architecture.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/readers/symbol_file_commands.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/malloced.h"
#include "vesk/support/observers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/regex.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/target/target.h"

#include <readline/tilde.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace vesk {
namespace {

// tilde_expand returns memory from malloc, which the owning pointer frees once the text is copied.
std::string tilde_expanded(std::string_view name) {
  const std::string copy(name);
  unique_malloced_ptr<char> expanded(tilde_expand(copy.c_str()));
  return expanded ? std::string(expanded.get()) : copy;
}

const target_so_ops *solib_ops() { return current_target_so_ops(); }

/// Kept on a program space once it lists a library. A space that goes while it still lists some (every space at exit,
/// a removed inferior's at any time) frees their records with it: each record's sections point back at the record,
/// so nothing else would. The target is not asked, since it may be gone already.
struct listed_libraries {};

void free_listed_libraries(program_space &space, listed_libraries &) {
  for (so_list *so : space.so_list) delete so;
  space.so_list.clear();
  space.added_solibs.clear();
}

registry_key<program_space, listed_libraries> listed_libraries_key(free_listed_libraries);

// The table's entries carry the record's address as their owner, set in solib_map_sections, and
// are found by it. This must run while the record still exists, or the table would keep entries of
// a deleted owner.
void remove_sections_of(so_list &so) {
  remove_target_sections(static_cast<const so_list *>(&so));
  so.sections.clear();
}

// Takes the record back to its state before mapping, with the name the target gave it. It does not
// touch the program space's section table, so remove_sections_of has to come first.
void clear_so(so_list &so) {
  so.sections.clear();
  so.aorx = orx_ref();
  so.symbols_loaded = false;
  so.objfile = nullptr;
  so.addr_low = so.addr_high = 0;
  so.so_name = so.so_original_name;
  if (const target_so_ops *ops = solib_ops()) ops->clear_so(so);
}

// The record must already be out of the program space's list, which would otherwise keep a
// dangling pointer. The target's operations see it once more, cleared, before it is deleted.
void free_so(so_list *so) {
  clear_so(*so);
  if (const target_so_ops *ops = solib_ops()) ops->free_so(*so);
  delete so;
}

// Maps the library's file and sections; false when its file was not found.
bool solib_map_sections(so_list &so) {
  const target_so_ops *ops = solib_ops();
  orx_ref handle = ops ? ops->orx_open(tilde_expanded(so.so_name)) : solib_orx_open(tilde_expanded(so.so_name));
  if (!handle) return false;
  const std::string_view opened = handle->filename;
  // Checked before the record changes, so a name that is too long leaves it unmapped.
  if (opened.size() >= so_name_max_path_size + 1) error("Shared library file name is too long.");
  so.so_name = std::string(opened);
  so.aorx = handle;
  so.sections.clear();
  for (asection &section : handle->sections) {
    if (!(section.flags & SEC_ALLOC)) continue;
    target_section entry{section.vma, section.vma + section.size, &section, &so};
    // Until here the entry holds the addresses stated in the file; the target's operations turn
    // them into those in memory.
    if (ops) ops->relocate_section_addresses(so, entry);
    // The first `.text` gives the library its address range, with 0 and 0 meaning not set yet. A
    // `.text` at 0x1000 of 0x500 bytes in a library loaded at 0x70000000 gives 0x70001000 and
    // 0x70001500. solib_read_symbols later uses the low end to recognise the library's objfile.
    if (so.addr_low == 0 && so.addr_high == 0 && std::string_view(section.name) == ".text") {
      so.addr_low = entry.addr;
      so.addr_high = entry.endaddr;
    }
    so.sections.push_back(entry);
  }
  // The entries go into the current program space's table, so the library's space must be the
  // current one.
  auto &table = current_program_space()->target_sections.sections;
  table.insert(table.end(), so.sections.begin(), so.sections.end());
  return true;
}

// Ask only for a library that has an objfile: two libraries without symbols both hold null and
// would count as sharing one.
bool objfile_used_by_another(const so_list &so) {
  return std::ranges::any_of(current_program_space()->so_list,
                             [&](const so_list *other) { return other != &so && other->objfile == so.objfile; });
}

// The observers are told first, while the record is still whole. The objfile goes too, unless the
// user added it or another library on the list shares it. The caller must have taken the record
// off the list.
void forget_library(so_list *so) {
  observers().solib_unloaded.notify(so);
  current_program_space()->deleted_solibs.push_back(so->so_name);
  if (so->objfile != nullptr && !(so->objfile->flags & OBJF_USER_ADDED) && !objfile_used_by_another(*so))
    free_objfile(so->objfile);
  remove_sections_of(*so);
  free_so(so);
}

void update_solib_list(int from_tty) {
  const target_so_ops *ops = solib_ops();
  if (ops == nullptr) return;
  std::vector<std::unique_ptr<so_list>> inferior = ops->current_sos();
  program_space &space = *current_program_space();
  // An attached process may be the only way to learn which program it runs.
  if (target_has_execution_current() && solib_program_attached() != nullptr && solib_program_attached()() &&
      space.symfile_object_file == nullptr) {
    auto caught = catch_exception(RETURN_MASK_ALL, [&] { ops->open_symbol_file_object(from_tty); });
    if (caught) exception_fprintf(*vesk_stderr(), *caught, "Error reading attached process's symbol file.\n");
  }
  // Libraries both lists know stay as they are; the target's duplicates go.
  for (size_t i = 0; i < space.so_list.size();) {
    so_list *known = space.so_list[i];
    auto same = std::ranges::find_if(inferior, [&](const auto &fresh) { return ops->same(*known, *fresh); });
    if (same != inferior.end()) {
      inferior.erase(same);
      ++i;
      continue;
    }
    // `i` stays, since the next library slides into this slot. With a, b and c known and a, c and
    // d reported, b is removed from slot 1, c moves there and is matched, and d is left in
    // `inferior` as new.
    space.so_list.erase(space.so_list.begin() + long(i));
    forget_library(known);
  }
  int not_found = 0;
  std::string not_found_filename;
  for (auto &fresh : inferior) {
    // From here the program space's list owns the record, and free_so or free_listed_libraries
    // must delete it.
    so_list *so = fresh.release();
    so->pspace = &space;
    // Attached before the record is listed, so that a space that goes away with libraries on its
    // list frees them.
    space.registry_data.emplace(listed_libraries_key);
    space.so_list.push_back(so);
    space.added_solibs.push_back(so);
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
      if (!solib_map_sections(*so)) {
        // A library whose file is not found stays on the list without sections. Only the first
        // name is kept, because a single warning after the loop covers them all.
        if (not_found++ == 0) not_found_filename = so->so_original_name;
      }
    });
    if (caught) exception_fprintf(*vesk_stderr(), *caught, "Error while mapping shared library sections:\n");
    // Sent even when mapping failed, so an observer must expect a record without a file or
    // sections.
    observers().solib_loaded.notify(so);
  }
  if (not_found == 1)
    warning("Could not load shared library symbols for %s.\nDo you need \"set solib-search-path\" or \"set "
            "sysroot\"?",
            not_found_filename);
  else if (not_found > 1)
    warning("Could not load shared library symbols for %d libraries, e.g. %s.\nUse the \"info sharedlibrary\" "
            "command to see the complete listing.\nDo you need \"set solib-search-path\" or \"set sysroot\"?",
            not_found, not_found_filename);
}

// Compiles the pattern of the library commands with the C library's old interface, which keeps it.
void compile_pattern(const char *pattern) {
  // A null pattern stands for every library. The compiler keeps whatever pattern it had before, so
  // callers must test for null themselves before they match.
  if (pattern == nullptr) return;
  if (const char *complaint = bsd_re_comp(pattern)) error("Invalid regexp: %s", complaint);
}

// Reads symbols whatever "auto-solib-add" says, since the user asked for them.
void sharedlibrary_command(command_args args, int from_tty) {
  hooks().dont_repeat();
  solib_add(args, from_tty, true);
}

void no_shared_libraries_command(command_args args, int from_tty) { no_shared_libraries(args, from_tty); }

void info_sharedlibrary_command(command_args pattern, int) {
  ui_out &uiout = *current_uiout();
  compile_pattern(pattern);
  update_solib_list(0);
  // The columns are as wide as the target's addresses, whether or not a library's symbols were read.
  veskarch *target_arch = target_veskarch();
  // One column for each hexadecimal digit of an address: 64 bits give 16.
  const int addr_width = target_arch != nullptr ? veskarch_ptr_bit(target_arch) / 4 : 8;
  int nr_libs = 0;
  // The table wants its number of rows before the first one, so this condition must stay the same
  // as the one that skips libraries in the loop below.
  for (const so_list *so : master_so_list())
    if (!so->so_name.empty() && (pattern == nullptr || bsd_re_exec(so->so_name.c_str()))) ++nr_libs;
  bool so_missing_debug_info = false;
  {
    ui_out_emit_table table(uiout, 4, nr_libs, "SharedLibraryTable");
    uiout.table_header(addr_width, ui_left, "from", "From");
    uiout.table_header(addr_width, ui_left, "to", "To");
    uiout.table_header(11, ui_left, "syms-read", "Syms Read");
    uiout.table_header(0, ui_noalign, "name", "Shared Object Library");
    uiout.table_body();
    for (const so_list *so : master_so_list()) {
      if (so->so_name.empty() || (pattern != nullptr && !bsd_re_exec(so->so_name.c_str()))) continue;
      uiout.begin(ui_out_type_tuple, "lib");
      veskarch *arch = so->objfile ? get_objfile_arch(*so->objfile) : target_arch;
      if (so->addr_high != 0) {
        uiout.field_core_addr("from", arch, so->addr_low);
        uiout.field_core_addr("to", arch, so->addr_high);
      } else {
        uiout.field_skip("from");
        uiout.field_skip("to");
      }
      // The objfile may be followed here because `symbols_loaded` is set only after
      // solib_read_symbols has given the record one. Machine interfaces get a plain "Yes".
      if (!uiout.is_mi_like_p() && so->symbols_loaded && !objfile_has_symbols(*so->objfile)) {
        so_missing_debug_info = true;
        uiout.field_string("syms-read", "Yes (*)");
      } else {
        uiout.field_string("syms-read", so->symbols_loaded ? "Yes" : "No");
      }
      uiout.field_string("name", so->so_name);
      uiout.end(ui_out_type_tuple);
      uiout.text("\n");
    }
  }
  if (nr_libs == 0) {
    if (pattern != nullptr)
      uiout.message("No shared libraries matched.\n");
    else
      uiout.message("No shared libraries loaded at this time.\n");
  } else if (so_missing_debug_info) {
    uiout.message("(*): Shared library is missing debugging information.\n");
  }
}

// A new search root or search path may find other files for the libraries.
void reload_shared_libraries(const char *, int from_tty, cmd_list_element *) {
  for (so_list *so : current_program_space()->so_list) {
    const bool was_loaded = so->symbols_loaded;
    std::string found;
    {
      // Searches for the original name, since `so_name` holds the result of the last search. The
      // handle is let go at the end of this block; solib_map_sections opens the file itself.
      orx_ref handle = solib_orx_open(tilde_expanded(so->so_original_name));
      if (handle) found = handle->filename;
    }
    if (!was_loaded && found.empty()) continue;
    if ((found.empty() && was_loaded) || (!found.empty() && found != so->so_name)) {
      // As in forget_library, an objfile the user added or another library shares is kept. The
      // record itself stays on the list and is only cleared.
      if (so->objfile != nullptr && !(so->objfile->flags & OBJF_USER_ADDED) && !objfile_used_by_another(*so))
        free_objfile(so->objfile);
      remove_sections_of(*so);
      clear_so(*so);
    }
    if (!found.empty() && (!was_loaded || found != so->so_name)) {
      auto caught = catch_exception(RETURN_MASK_ERROR, [&] { solib_map_sections(*so); });
      if (caught) {
        // Symbols that were loaded before are read again even when automatic loading is off.
        exception_fprintf(*vesk_stderr(), *caught, "Error while mapping shared library sections:\n");
      } else if (solib_config().auto_solib_add || was_loaded || so->so_name.find("/libpthread") != std::string::npos) {
        solib_read_symbols(*so, SYMFILE_DEFER_BP_RESET | (from_tty ? SYMFILE_VERBOSE : 0));
      }
    }
  }
  solib_add(nullptr, 0, solib_config().auto_solib_add);
  if (const target_so_ops *ops = solib_ops()) ops->special_symbol_handling();
}

} // namespace

orx_ref target_so_ops::orx_open(std::string_view pathname) const { return solib_orx_open(pathname); }

// Compares the names the target gave, because `so_name` changes when the file is found elsewhere.
bool target_so_ops::same(const so_list &a, const so_list &b) const {
  return filename_cmp(a.so_original_name, b.so_original_name) == 0;
}

// Returned by reference so that a target can install its operations by assigning to it. It starts
// out null, so users must test it.
const target_so_ops *&current_target_so_ops() {
  static const target_so_ops *ops = nullptr;
  return ops;
}

solib_settings &solib_config() {
  static solib_settings settings;
  return settings;
}

const std::vector<so_list *> &master_so_list() { return current_program_space()->so_list; }

// Returns the path found and leaves an open descriptor in `*fd`, which the caller must take over.
// Only absolute names get the system root: with "/sr/", "/lib/libc.so.6" becomes
// "/sr/lib/libc.so.6". An empty result means not found, with errno saying why the first attempt
// failed.
std::string solib_find(std::string_view in_pathname, int *fd) {
  // The target's file names follow the host's rules here: no target of this system is dos-based, and SPARC gives
  // libraries no symbol-file extension of their own.
  std::string sysroot = solib_config().sysroot;
  while (!sysroot.empty() && sysroot.back() == '/') sysroot.pop_back();
  // A root of "/" is no empty root, though it adds nothing.
  const bool have_sysroot = !solib_config().sysroot.empty();
  std::string in(in_pathname);
  const std::string candidate = have_sysroot && is_absolute_path(in) ? sysroot + in : in;
  *fd = -1;
  // Such a name is returned without being opened, so the caller gets it with a descriptor of -1.
  if (candidate.starts_with("remote:")) return candidate;
  if (const int found = vesk_open_cloexec(candidate.c_str(), O_RDONLY, 0); found >= 0) {
    *fd = found;
    return candidate;
  }
  // Saved because the searches that follow may overwrite errno, and solib_orx_open needs the first
  // failure to tell a missing file from one it could not open.
  const int failure = errno;
  // Makes the name relative so that it can be joined to each search directory: "/lib/libm.so"
  // becomes "lib/libm.so".
  if (is_absolute_path(in)) {
    in.erase(0, in.find('/'));
    in.erase(0, in.find_first_not_of('/'));
  }
  const auto along = [&](const std::string &path, std::string_view name) -> std::optional<std::string> {
    opened_file file = openp(path.c_str(), OPENP_TRY_AS_WRITTEN | OPENP_RESOLVE_LINKS, name, O_RDONLY);
    if (file.fd < 0) return std::nullopt;
    *fd = file.fd;
    return std::move(file.name);
  };
  const std::string &search_path = solib_config().solib_search_path;
  if (!search_path.empty()) {
    // The name with its directories goes first, then the bare file name: for a search path of
    // "/opt/a", "/opt/a/lib/libm.so" is tried before "/opt/a/libm.so".
    if (auto found = along(search_path, in)) return *found;
    if (auto found = along(search_path, lbasename(in))) return *found;
  }
  if (!have_sysroot && solib_program_environment() != nullptr)
    for (const char *variable : {"PATH", "LD_LIBRARY_PATH"})
      if (const std::optional<std::string> path = solib_program_environment()(variable))
        if (auto found = along(*path, in)) return *found;
  errno = failure;
  return {};
}

solib_attached_function &solib_program_attached() {
  static solib_attached_function installed = nullptr;
  return installed;
}

solib_environment_function &solib_program_environment() {
  static solib_environment_function installed = nullptr;
  return installed;
}

orx_ref solib_orx_open(std::string_view pathname) {
  int fd = -1;
  errno = 0;
  const std::string found = solib_find(pathname, &fd);
  // A missing file is no error here: the empty handle lets the caller list the library as not
  // found. Other failures, such as denied permission, are thrown.
  if (found.empty()) {
    if (errno == ENOENT || errno == 0) return {};
    perror_with_name(pathname);
  }
  orx_ref handle = vesk_orx_open(found, vesk_orx_user_format(), fd);
  if (!handle) error("Could not open `%s' as an executable file: %s", found, orx_errmsg());
  if (!orx_check_format(*handle, orx_object))
    error("`%s': not in executable format: %s", std::string(handle->filename), orx_errmsg());
  // A library of another machine is still listed; the user is only warned.
  if (veskarch *target = target_veskarch())
    if (const orx_arch_info *wanted = veskarch_orx_arch_info(target);
        wanted != nullptr && wanted->compatible(*handle->arch_info) == nullptr)
      warning("`%s': Shared library architecture %s is not compatible with target architecture %s.",
              std::string(handle->filename), handle->printable_name(), wanted->printable_name);
  return handle;
}

// False means there was nothing to do: the symbols are already there or no file is open. True
// means a read was attempted, even one that failed; its error is printed and `symbols_loaded`
// stays false, so a later call tries again.
bool solib_read_symbols(so_list &so, int flags) {
  if (so.symbols_loaded || !so.aorx) return false;
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
    // An objfile already read is shared when both name and low address agree. The name alone would
    // not do, as one file may be loaded at two addresses.
    for (const auto &record : current_program_space()->objfiles)
      if (filename_cmp(objfile_name(*record), so.so_name) == 0 && record->addr_low == so.addr_low) {
        so.objfile = record.get();
        break;
      }
    if (so.objfile == nullptr) {
      section_addr_info addrs;
      // These are addresses in memory, as mapping left them, not offsets.
      for (const target_section &section : so.sections)
        addrs.other_sections.push_back(
            {section.addr, std::string(section.the_orx_section->name), int(section.the_orx_section->index)});
      so.objfile = symbol_file_add_from_orx(*so.aorx, so.so_name, flags, &addrs, OBJF_SOLIB, nullptr);
      // Recorded so that the search above can find this objfile for a later request.
      so.objfile->addr_low = so.addr_low;
    }
  });
  if (caught) {
    exception_fprintf(*vesk_stderr(), *caught,
                      ::format("Error while reading shared library symbols for %s:\n", so.so_name));
  } else {
    if (flags & SYMFILE_VERBOSE) printf_unfiltered("Loaded symbols for %s\n", so.so_name);
    so.symbols_loaded = true;
  }
  return true;
}

void solib_add(const char *pattern, int from_tty, bool readsyms) {
  ++current_program_space()->solib_add_generation;
  // Compiled before the list is updated, so that a bad expression is reported with the list
  // unchanged.
  compile_pattern(pattern);
  update_solib_list(from_tty);
  const int add_flags = SYMFILE_DEFER_BP_RESET | (from_tty ? SYMFILE_VERBOSE : 0);
  bool any_matches = false, loaded_any_symbols = false;
  for (so_list *so : current_program_space()->so_list) {
    if (pattern != nullptr && !bsd_re_exec(so->so_name.c_str())) continue;
    // Set before the test of `readsyms`, so the message about no match depends on the pattern
    // alone.
    any_matches = true;
    // A library with "/libpthread" in its name has its symbols read even when the caller asks for
    // none.
    if (!readsyms && so->so_name.find("/libpthread") == std::string::npos) continue;
    if (so->symbols_loaded) {
      if (pattern != nullptr && from_tty) printf_unfiltered("Symbols already loaded for %s\n", so->so_name);
    } else if (solib_read_symbols(*so, add_flags)) {
      loaded_any_symbols = true;
    }
  }
  if (from_tty && pattern != nullptr && !any_matches)
    printf_unfiltered("No loaded shared libraries match the pattern `%s'.\n", pattern);
  // Done once after the loop rather than for each library, when all the new symbols are in place.
  if (loaded_any_symbols)
    if (const target_so_ops *ops = solib_ops()) ops->special_symbol_handling();
}

void handle_solib_event() {
  if (const target_so_ops *ops = solib_ops()) ops->handle_event();
  program_space &space = *current_program_space();
  // Emptied before solib_add refills them, so that afterwards they hold the changes of this event
  // alone.
  space.added_solibs.clear();
  space.deleted_solibs.clear();
  target_terminal_ours_for_output();
  solib_add(nullptr, 0, solib_config().auto_solib_add);
  target_terminal_inferior();
}

bool solib_keep_data_in_core(CORE_ADDR address, unsigned long size) {
  const target_so_ops *ops = solib_ops();
  return ops != nullptr && ops->keep_data_in_core(address, size);
}

// Frees the records but not their objfiles, and unlike forget_library does not note the names as
// deleted. Each record leaves the list before the observers hear of it.
void clear_solib() {
  program_space &space = *current_program_space();
  while (!space.so_list.empty()) {
    so_list *so = space.so_list.front();
    space.so_list.erase(space.so_list.begin());
    observers().solib_unloaded.notify(so);
    remove_sections_of(*so);
    free_so(so);
  }
  if (const target_so_ops *ops = solib_ops()) ops->clear_solib();
}

void update_solib_breakpoints() {
  if (const target_so_ops *ops = current_target_so_ops()) ops->update_breakpoints();
}

void no_shared_libraries(const char *, int) {
  // The records go first because they point at the objfiles that the purge then frees.
  clear_solib();
  objfile_purge_solibs();
}

// The end address is exclusive, so an address where one section ends and another starts belongs to
// the second. A library that was never mapped has no sections and contains nothing.
bool solib_contains_address_p(const so_list &so, CORE_ADDR address) {
  return std::ranges::any_of(so.sections,
                             [address](const target_section &s) { return s.addr <= address && address < s.endaddr; });
}

// The pointer is into the library's record and is good only until that record is remapped, cleared
// or freed. Null means no listed library has the address.
const char *solib_name_from_address(program_space *pspace, CORE_ADDR address) {
  for (const so_list *so : pspace->so_list)
    if (solib_contains_address_p(*so, address)) return so->so_name.c_str();
  return nullptr;
}

void _initialize_solib() {
  command_tables &t = tables();
  add_com("sharedlibrary", class_files, sharedlibrary_command,
          "Load shared object library symbols for files matching REGEXP.");
  add_cmd("sharedlibrary", class_info, info_sharedlibrary_command, "Status of loaded shared object libraries.",
          t.infolist);
  add_com("nosharedlibrary", class_files, no_shared_libraries_command, "Unload all shared object library symbols.");
  add_setshow_boolean_cmd(
      "auto-solib-add", class_support, &solib_config().auto_solib_add, "Set autoloading of shared library symbols.",
      "Show autoloading of shared library symbols.",
      "If \"on\", symbols from all shared object libraries will be loaded\nautomatically when the inferior begins "
      "execution, when the dynamic linker\ninforms vesk that a new library has been loaded, or when attaching to "
      "the\ninferior.  Otherwise, symbols must be loaded manually, using `sharedlibrary'.",
      {}, show_sentence("Autoloading of shared library symbols is %s.\n"), t.setlist, t.showlist);
  // Both this and "solib-search-path" run reload_shared_libraries when set, so a new value is
  // applied at once to the libraries already listed.
  const set_show_commands sysroot = add_setshow_filename_cmd(
      "sysroot", class_support, &solib_config().sysroot, "Set an alternate system root.",
      "Show the current system root.",
      "The system root is used to load absolute shared library symbol files.\nFor other (relative) files, you can "
      "add directories using\n`set solib-search-path'.",
      reload_shared_libraries, {}, t.setlist, t.showlist);
  add_alias_cmd("solib-absolute-prefix", "sysroot", class_support, false, t.setlist);
  add_alias_cmd("solib-absolute-prefix", "sysroot", class_support, false, t.showlist);
  (void)sysroot;
  add_setshow_optional_filename_cmd(
      "solib-search-path", class_support, &solib_config().solib_search_path,
      "Set the search path for loading non-absolute shared library symbol files.",
      "Show the search path for loading non-absolute shared library symbol files.",
      "This takes precedence over the environment variables PATH and LD_LIBRARY_PATH.", reload_shared_libraries,
      show_sentence("The search path for loading non-absolute shared library symbol files is %s.\n"), t.setlist,
      t.showlist);
}

} // namespace vesk
