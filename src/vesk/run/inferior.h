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

/// The program's arguments as one text for the shell that starts it: each word's blanks and special characters are
/// quoted, so that the shell hands the words on as they were given.
std::string construct_inferior_arguments(std::span<const std::string> words);
/// Gives the current inferior the arguments after the program's name on the debugger's command line.
void set_inferior_args_vector(std::span<const std::string> words);

} // namespace vesk
