// The shared libraries that the target reports as loaded, one list for each program space: their files, their
// sections in the target's memory and their symbols. How a target reports its libraries is a back end's business.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/shared_library.h"
#include "vesk/target/section_table.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class objfile;
class program_space;

/// The longest library name kept, as the fixed fields of the list's records allow.
inline constexpr size_t so_name_max_path_size = 511;

/// How one kind of target reports its libraries. The defaults are those of a back end that leaves the slot empty.
class target_so_ops {
public:
  virtual ~target_so_ops() = default;
  virtual void relocate_section_addresses(so_list & /*so*/, target_section & /*section*/) const {}
  virtual void free_so(so_list & /*so*/) const {}
  virtual void clear_so(so_list & /*so*/) const {}
  virtual void clear_solib() const {}
  virtual void solib_create_inferior_hook(int /*from_tty*/) const {}
  virtual void special_symbol_handling() const {}
  /// The target's current list, newly made.
  virtual std::vector<std::unique_ptr<so_list>> current_sos() const { return {}; }
  virtual int open_symbol_file_object(int /*from_tty*/) const { return 0; }
  virtual bool in_dynsym_resolve_code(CORE_ADDR /*pc*/) const { return false; }
  /// Makes the library event breakpoints again, after stop-on-solib-events changed.
  virtual void update_breakpoints() const {}
  /// Opens the library's file; the default searches as `solib_find` does.
  virtual orx_ref orx_open(std::string_view pathname) const;
  /// Whether a core file must hold [address, address + size) even when it is read-only and unmodified.
  virtual bool keep_data_in_core(CORE_ADDR /*address*/, unsigned long /*size*/) const { return false; }
  /// Whether two records name the same library; by default their reported names are compared.
  virtual bool same(const so_list &a, const so_list &b) const;
  /// The back end's own work at a library event.
  virtual void handle_event() const {}
};

/// The back end in use, and its replacement; without one no target reports any library.
const target_so_ops *&current_target_so_ops();

/// The settings of the library search.
struct solib_settings {
  bool auto_solib_add = true;
  std::string sysroot;
  std::string solib_search_path;
};
solib_settings &solib_config();

/// Brings the current program space's list in step with the target's and reads the symbols of the libraries whose
/// names match `pattern` (all without one) when `readsyms`.
void solib_add(const char *pattern, int from_tty, bool readsyms);
/// A library event from the target: the list is brought in step and the libraries added and removed at this event
/// are the program space's.
void handle_solib_event();
/// Reads one library's symbols; false when there was nothing to do.
bool solib_read_symbols(so_list &so, int flags);
/// The file for a library name: the path found (empty for none) and its open descriptor, -1 for a "remote:" path.
std::string solib_find(std::string_view in_pathname, int *fd);
/// The value of a variable of the environment the program runs with, or nothing; the execution commands install it.
using solib_environment_function = std::optional<std::string> (*)(std::string_view name);
solib_environment_function &solib_program_environment();
/// Whether the selected program was attached to rather than started; the execution commands install it.
using solib_attached_function = bool (*)();
solib_attached_function &solib_program_attached();
/// Opens a library's file; null when it does not exist, an error when it cannot be read as an executable.
orx_ref solib_orx_open(std::string_view pathname);

/// The list of the current program space.
const std::vector<so_list *> &master_so_list();
/// Whether the back end wants the range saved in core files; false without one.
bool solib_keep_data_in_core(CORE_ADDR address, unsigned long size);
/// Forgets every library of the current program space.
void clear_solib();
/// The back end's library event breakpoints, made again as the stop-on-solib-events setting asks.
void update_solib_breakpoints();
/// Then frees the records of the libraries' symbols that the user did not load himself.
void no_shared_libraries(const char *args, int from_tty);
bool solib_contains_address_p(const so_list &so, CORE_ADDR address);
/// The name of the library of that program space that holds the address, or null.
const char *solib_name_from_address(program_space *pspace, CORE_ADDR address);

/// Registers sharedlibrary, info sharedlibrary, nosharedlibrary and the library settings.
void _initialize_solib();

} // namespace vesk
