// Program spaces and address spaces. A program space is one program image: its executable, its object-file records,
// its shared libraries and the sections mapped into target memory. An address space is the identity of one memory,
// which several program spaces may share.
#pragma once

#include "vesk/support/file_stamp.h"
#include "vesk/support/registry.h"
#include "vesk/target/section_table.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class orx;

namespace vesk {

class objfile;
struct so_list;

class address_space {
public:
  explicit address_space(int num) : num(num) {}

  int num;
  registry_fields<address_space> registry_data;
};

class program_space {
public:
  program_space();
  ~program_space();
  program_space(const program_space &) = delete;
  program_space &operator=(const program_space &) = delete;

  /// Shown to the user: 1, 2, 3 ..., never reused.
  int num = 0;
  /// The executable's handle, the state of its file when it was opened (none when not known), and its name, or none;
  /// the executable target owns the handle.
  orx *eorx = nullptr;
  file_stamp eorx_mtime;
  std::string pspace_exec_filename;
  /// Owned unless the architecture gives all inferiors one shared address space.
  address_space *aspace = nullptr;
  /// While the program is being started through the shell: no user breakpoints, and location resolution skips
  /// the space.
  bool executing_startup = false;
  bool breakpoints_not_allowed = false;
  /// The record of the main symbol file, or null.
  objfile *symfile_object_file = nullptr;
  /// The object-file records, in the order they were added (a separate debug file just before the record it serves).
  std::vector<std::unique_ptr<objfile>> objfiles;
  /// The sections mapped into target memory.
  target_section_table target_sections;
  /// The shared libraries known here, and those added or removed since the lists were last cleared.
  std::vector<vesk::so_list *> so_list;
  unsigned solib_add_generation = 0;
  std::vector<vesk::so_list *> added_solibs;
  std::vector<std::string> deleted_solibs;
  registry_fields<program_space> registry_data;
};

/// Every program space, newest first, and the current one, which is never null after start-up.
std::vector<std::unique_ptr<program_space>> &program_spaces();
program_space *&current_program_space();
/// Every address space; program spaces point into this list.
std::vector<std::unique_ptr<address_space>> &address_spaces();
/// Makes program space 1, with address space 1, and makes it current, unless there is a current one; start-up calls
/// this once, after the initialisers.
program_space *initialize_progspace();

address_space *new_address_space();
int address_space_num(const address_space &space);
/// Makes a program space with that address space and puts it first in the list; it does not become current.
program_space *add_program_space(address_space *aspace);
/// Makes the space current and flushes the frame cache, since another program's symbols give another view of the
/// stack; nothing when it is current already.
void set_current_program_space(program_space *space);
int number_of_program_spaces();

/// What switching and releasing program spaces, and freeing their records, ask of the floors above the symbol tables:
/// each installs its part at start-up. Until then there is no frame to flush, no shared library to discard, no
/// executable to close and no user of symbols to reset.
struct program_space_services {
  /// Flushes the frame cache.
  void (*reinit_frame_cache)() = nullptr;
  /// Discards the current space's shared libraries, as `nosharedlibrary` does when not typed at a terminal.
  void (*no_shared_libraries)() = nullptr;
  /// Closes the current space's executable.
  void (*exec_close)() = nullptr;
  /// Resets the users of symbols once records are gone: the symbol loader forgets the source position, the displays
  /// and the breakpoints' places.
  void (*clear_symtab_users)(int add_flags) = nullptr;
};
program_space_services &installed_program_space_services();

/// Releases every program space that is not current and for which `bound` (whether an inferior is bound to it) says
/// no: its symbols, its executable's handle, its sections and its data go.
void prune_program_spaces(const std::function<bool(const program_space &)> &bound);
/// Takes the program space out of the list and releases it; it may not be the current one.
void remove_program_space(program_space *space);

/// Makes the program space current now current again when it goes out of scope.
class scoped_restore_current_program_space {
public:
  scoped_restore_current_program_space() : saved_(current_program_space()) {}
  ~scoped_restore_current_program_space() { set_current_program_space(saved_); }
  scoped_restore_current_program_space(const scoped_restore_current_program_space &) = delete;
  scoped_restore_current_program_space &operator=(const scoped_restore_current_program_space &) = delete;

private:
  program_space *saved_;
};

} // namespace vesk
