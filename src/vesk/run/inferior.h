// Inferiors: the programs being debugged, each with its program space and, while it runs, its process.
#pragma once

#include "vesk/support/registry.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vesk {

class address_space;
class program_space;
class veskarch;

enum stop_kind : int { NO_STOP_QUIETLY, STOP_QUIETLY, STOP_QUIETLY_REMOTE, STOP_QUIETLY_NO_SIGSTOP };

class inferior {
public:
  /// Numbered 1 upwards, never reused while the debugger runs.
  int num = 0;
  /// The process id; 0 without a process.
  int pid = 0;
  /// The target made the pid up.
  bool fake_pid_p = false;
  stop_kind stop_soon = NO_STOP_QUIETLY;
  /// May be deleted once it has no process and is not current.
  bool removable = false;
  address_space *aspace = nullptr;
  program_space *pspace = nullptr;
  /// For the next run: its arguments, terminal and environment.
  std::string args;
  std::string terminal;
  std::vector<std::string> environment;
  bool attach_flag = false;
  inferior *vfork_parent = nullptr, *vfork_child = nullptr;
  bool pending_detach = false, waiting_for_vfork_done = false, detaching = false;
  std::vector<std::function<void(bool error)>> continuations;
  std::shared_ptr<void> target_private;
  bool has_exit_code = false;
  long exit_code = 0;
  int symfile_flags = 0;
  veskarch *arch = nullptr;
  registry_fields<inferior> registry_data;
};

/// The inferior list, newest first, and the current inferior, never null once start-up made inferior 1.
std::vector<std::unique_ptr<inferior>> &inferior_list();
inferior *&current_inferior();
/// Makes inferior 1, without a process, in the current program space, and makes it current; start-up calls this once.
inferior *initialize_inferiors(program_space &space);

/// Start-up: makes the first inferior (see above) and registers the inferior commands.
/// "set print inferior-events".
bool &print_inferior_events();

inferior *add_inferior_silent(int pid);
/// Announces "[New inferior PID]" when printing inferior events.
inferior *add_inferior(int pid);
/// A new inferior with a program space and address space of its own and the default architecture.
inferior *add_inferior_with_spaces();
void inferior_appeared(inferior &inf, int pid);
/// The process of the inferior has ended, or was detached: its threads go, and the record stays for another run.
void exit_inferior(int pid);
void exit_inferior_silent(int pid);
void exit_inferior_num_silent(int num);
void detach_inferior(int pid);
void discard_all_inferiors();
/// Takes the inferior out of the list and frees it.
void delete_inferior(int pid);
void delete_inferior_silent(int pid);
void delete_inferior_1(inferior &inf, bool silent);
/// Deletes the removable inferiors that have no process and are not current, and unused program spaces.
void prune_inferiors();
void init_inferior_list();
/// The number the newest inferior was given; the next one made is numbered one more.
int &highest_inferior_number();
void set_current_inferior(inferior *inf);

inferior *find_inferior_id(int num);
inferior *find_inferior_pid(int pid);
inferior *find_inferior_for_program_space(const program_space &space);
inferior *iterate_over_inferiors(const std::function<bool(inferior &)> &each);
bool valid_vesk_inferior_id(int num);
int pid_to_vesk_inferior_id(int pid);
int vesk_inferior_id_to_pid(int num);
bool in_inferior_list(int pid);
bool have_inferiors();
bool have_live_inferiors();
int number_of_inferiors();

/// What the inferior commands and the mourning of a program need of the floors above run control: attaching an
/// executable and reading its symbols as the main symbol file, attaching it again when it changed on disk, and
/// detaching as the "detach" command does (installed by the executable's layer and the execution commands); marking
/// the breakpoints out of the program and resetting them once it exited (installed by the breakpoints); and the
/// hook of a front end told of a detach. Each may be empty.
struct inferior_program_loader {
  std::function<void(std::string_view filename, int from_tty)> exec_file_attach;
  std::function<void(std::string_view filename, int from_tty)> symbol_file_add_main;
  std::function<void()> reopen_exec_file;
  std::function<void(const char *args, int from_tty)> detach_command;
  std::function<void()> mark_breakpoints_out, breakpoint_init_inferior_exit;
  std::function<void()> detach_hook;
};
inferior_program_loader &program_loader();

/// The clean-up of a process layer once its program died: no current thread, the program's process ended, its
/// breakpoints out and reset, its registers and frames forgotten, its executable attached again if it changed.
void generic_mourn_inferior();

/// Registers "info inferiors", "inferior", "add-inferior", "clone-inferior", "remove-inferiors", "kill inferiors",
/// "detach inferiors" and "set print inferior-events".
void _initialize_inferiors();

/// The program's arguments as one text for the shell that starts it: each word's blanks and special characters are
/// quoted, so that the shell hands the words on as they were given.
std::string construct_inferior_arguments(std::span<const std::string> words);
/// Gives the current inferior the arguments after the program's name on the debugger's command line.
void set_inferior_args_vector(std::span<const std::string> words);

} // namespace vesk
