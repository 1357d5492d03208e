// The debugger as the fuzzers run it in process: started once, as the program starts it, with everything it prints
// discarded and every question answered as in batch mode, and put back after each input to the state it started from,
// so that an input found in a long run does the same when it runs alone.
#pragma once

#include "in_process.h"
#include "libquarn/configuration.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/console/initialisers.h"
#include "vesk/printing/auto_display.h"
#include "vesk/python/python_internal.h"
#include "vesk/run/inferior.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/macro_expansion.h"
#include "vesk/symbols/macro_table.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/source_files.h"
#include "vesk/target/memory_regions.h"
#include "vesk/values/command_evaluation.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value.h"
#include "vesk/values/value_history.h"
#include "vesk/varobj/varobj.h"

#include <sys/time.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// Where everything the debugger prints goes. It is dropped, unless the environment's `VESK_FUZZ_TRANSCRIPTS` names a
/// folder: then each input's output is kept there, in a file named by a hash of the input and the how-manyth time it
/// ran (and the input itself beside it, as HASH.input), so that the same input can be compared wherever it ran in a
/// sequence of inputs.
class fuzz_output : public vesk::ui_file {
public:
  void write(std::string_view bytes) override {
    if (keeping()) text_ += bytes;
  }

  /// Files what the input printed, and starts afresh.
  void finish_input(std::string_view input) {
    if (!keeping()) return;
    const size_t hash = std::hash<std::string_view>{}(input);
    const int run = ++runs_[hash];
    const std::string name = folder_ + "/" + std::to_string(hash);
    if (run == 1) std::ofstream(name + ".input", std::ios::binary) << input;
    std::ofstream(name + "." + std::to_string(run), std::ios::binary) << text_;
    text_.clear();
  }

  /// Drops what start-up printed.
  void forget() { text_.clear(); }

  /// Whether what the debugger prints is kept.
  bool keeping() const { return !folder_.empty(); }

private:
  std::string folder_ = [] {
    const char *folder = std::getenv("VESK_FUZZ_TRANSCRIPTS");
    return folder != nullptr && *folder != 0 ? std::filesystem::absolute(folder).string() : std::string();
  }();
  std::string text_;
  std::map<size_t, int> runs_;
};

inline fuzz_output &debugger_output() {
  static fuzz_output output;
  return output;
}

/// The modules, then the program space and inferior 1 that the file commands work on, and the current architecture
/// that start-up chooses.
inline void start_debugger(const target_configuration &configuration) {
  using namespace vesk;
  vesk_stdout() = vesk_stderr() = vesk_stdlog() = &debugger_output();
  batch_flag() = true;
  set_vesk_orx_configuration(configuration);
  init_cmd_lists();
  initialize_all_files();
  initialize_inferiors(*initialize_progspace());
  initialize_architecture();
  init_cli_cmds();
  install_command_evaluator();
}

/// Takes each command out of the tables, named by its words from the top ("save", "record save", "set write"), and
/// with it every alias elsewhere that leads into it ("save-tracepoints" runs "save tracepoints"), so that no spelling
/// reaches what was taken out. A name that no longer names a command ends the start: the list would guard nothing.
inline void take_out_commands(std::initializer_list<std::string_view> commands) {
  using namespace vesk;
  const auto find = [](command_table &table, std::string_view name) -> cmd_list_element * {
    for (cmd_list_element *element : table.elements())
      if (element->name == name) return element;
    return nullptr;
  };
  std::set<const cmd_list_element *> gone;
  const std::function<void(const cmd_list_element &)> mark = [&](const cmd_list_element &element) {
    if (!gone.insert(&element).second || element.prefixlist == nullptr) return;
    for (const cmd_list_element *below : element.prefixlist->elements()) mark(*below);
  };
  for (const std::string_view command : commands) {
    command_table *table = &tables().cmdlist;
    cmd_list_element *element = nullptr;
    for (size_t start = 0; start < command.size();) {
      const size_t end = std::min(command.find(' ', start), command.size());
      element = table == nullptr ? nullptr : find(*table, command.substr(start, end - start));
      if (element == nullptr) {
        std::fprintf(stderr, "fuzz: no command \"%.*s\" to take out\n", int(command.size()), command.data());
        std::abort();
      }
      if (end < command.size()) table = element->prefixlist;
      start = end + 1;
    }
    mark(*element);
    table->retire(table->remove(element->name));
  }
  std::set<command_table *> seen;
  const std::function<void(command_table &)> sweep = [&](command_table &table) {
    if (!seen.insert(&table).second) return;
    std::vector<std::string> aliases;
    for (cmd_list_element *element : table.elements())
      if (element->cmd_pointer != nullptr && gone.contains(element->cmd_pointer))
        aliases.push_back(element->name.str());
      else if (element->prefixlist != nullptr)
        sweep(*element->prefixlist);
    for (const std::string &name : aliases) table.retire(table.remove(name));
  };
  sweep(tables().cmdlist);
}

/// The commands that write or create a file of the input's naming, whatever else a harness takes out: the dumps and
/// saves of memory, values, breakpoints, trace data, core files and the execution log, the logs of a session and of
/// a remote link, and writing into the program and core files that `file` and `core-file` open. The maintenance
/// commands print symbol tables and frames into files.
inline void take_out_file_writers() {
  take_out_commands({"dump", "append", "save", "tsave", "generate-core-file", "record save", "maintenance",
                     "set logging", "set history", "set remotelogfile", "set write"});
}

/// What the commands' tables and the settings hold when fuzzing begins: the elements of each table, the links between
/// elements that user commands, hooks and aliases change, and the value of each setting.
class debugger_baseline {
public:
  void remember() {
    using namespace vesk;
    command_tables &t = tables();
    for (command_table *table : {&t.cmdlist, &t.setlist, &t.showlist, &t.infolist, &t.unsetlist}) visit(*table);
    const breakpoint_globals &b = breakpoint_state();
    breakpoint_count_ = b.breakpoint_count;
    tracepoint_count_ = b.tracepoint_count;
    const inferior &first = *current_inferior();
    inferior_number_ = first.num;
    args_ = first.args;
    terminal_ = first.terminal;
    environment_ = first.environment;
    highest_inferior_ = highest_inferior_number();
    source_path_ = source_path();
    varobj_names_ = varobj_name_counter();
    for (const internalvar *variable : all_internalvars())
      last_internalvar_ = std::max(last_internalvar_, variable->created);
  }

  /// Puts back whatever of it an input changed, running a changed setting's own set callback after its value.
  void restore() {
    using namespace vesk;
    for (table_state &state : tables_) {
      if (state.table->elements() == state.elements) continue;
      const std::set<cmd_list_element *> before(state.elements.begin(), state.elements.end());
      std::vector<cmd_list_element *> made;
      for (cmd_list_element *element : state.table->elements())
        if (!before.contains(element)) made.push_back(element);
      for (cmd_list_element *element : made) state.table->retire(state.table->remove(element->name));
      const std::vector<cmd_list_element *> now = state.table->elements();
      const std::set<cmd_list_element *> present(now.begin(), now.end());
      for (cmd_list_element *element : state.elements)
        if (!present.contains(element)) state.table->reinstate(element);
    }
    for (const element_links &links : links_) {
      cmd_list_element &e = *links.element;
      e.cmd_pointer = links.cmd_pointer;
      e.flags = links.flags;
      const command_extras &now = e.extras();
      // An element that had no extras at the start and still has none has nothing of them to put back.
      if (links.had_no_extras && &now == no_extras()) continue;
      if (now.hook_pre == links.hook_pre && now.hook_post == links.hook_post && now.hookee_pre == links.hookee_pre &&
          now.hookee_post == links.hookee_post && !now.hook_in && now.aliases == links.aliases)
        continue;
      command_extras &put_back = e.extras_to_change();
      put_back.hook_pre = links.hook_pre;
      put_back.hook_post = links.hook_post;
      put_back.hookee_pre = links.hookee_pre;
      put_back.hookee_post = links.hookee_post;
      put_back.hook_in = false;
      if (put_back.aliases != links.aliases) put_back.aliases = links.aliases;
    }
    // Nothing runs the commands the input made, nor points at them once the links are back: they are freed, where
    // a table keeps what it retires for as long as it lives.
    for (const table_state &state : tables_) state.table->forget_retired_after(state.retired);
    for (const setting_value &setting : settings_) {
      if (holds(setting.element, setting.value)) continue;
      std::visit(
          [&](auto *variable) {
            if constexpr (!std::is_same_v<decltype(variable), std::monostate *>)
              *variable = std::get<std::remove_pointer_t<decltype(variable)>>(setting.value);
          },
          as_pointer(setting.element->var));
      (void)catch_exception(RETURN_MASK_ALL, [&] { cmd_func(setting.element, nullptr, 0); });
    }
    breakpoint_globals &b = breakpoint_state();
    b.breakpoint_count = b.prev_breakpoint_count = breakpoint_count_;
    b.tracepoint_count = tracepoint_count_;
    if (source_path() != source_path_) source_path() = source_path_;
    varobj_name_counter() = varobj_names_;
  }

  /// Forgets the convenience variables an input made, once no value points at them.
  void forget_internalvars() const { vesk::forget_internalvars_after(last_internalvar_); }

  /// Deletes the inferiors an input added, with their program spaces, and gives inferior 1 back its settings; makes
  /// it anew when the input removed it. As at start, inferior 1 and its program space are current: a space left
  /// current without an inferior would outlive the input, and go in the middle of a later one.
  void restore_inferiors() {
    using namespace vesk;
    inferior *first = find_inferior_id(inferior_number_);
    if (first == nullptr) {
      first = add_inferior_with_spaces();
      first->num = inferior_number_;
    }
    set_current_inferior(first);
    set_current_program_space(first->pspace);
    std::vector<inferior *> added;
    for (const auto &inf : inferior_list())
      if (inf.get() != first && inf->pid == 0) added.push_back(inf.get());
    for (inferior *inf : added) delete_inferior_1(*inf, true);
    if (number_of_program_spaces() > 1)
      prune_program_spaces(
          [](const program_space &space) { return find_inferior_for_program_space(space) != nullptr; });
    highest_inferior_number() = highest_inferior_;
    first->args = args_;
    first->terminal = terminal_;
    if (first->environment != environment_) first->environment = environment_;
  }

private:
  using value_type = std::variant<std::monostate, bool, vesk::auto_boolean, int, unsigned, std::string, const char *>;
  using pointer_type =
      std::variant<std::monostate *, bool *, vesk::auto_boolean *, int *, unsigned *, std::string *, const char **>;

  struct table_state {
    vesk::command_table *table;
    std::vector<vesk::cmd_list_element *> elements;
    size_t retired;
  };
  struct element_links {
    vesk::cmd_list_element *element, *hook_pre, *hook_post, *hookee_pre, *hookee_post, *cmd_pointer;
    std::vector<vesk::cmd_list_element *> aliases;
    int flags;
    bool had_no_extras;
  };
  struct setting_value {
    vesk::cmd_list_element *element;
    value_type value;
  };

  /// The extras that every element without any of its own shows.
  static const vesk::command_extras *no_extras() {
    static const vesk::cmd_list_element plain;
    return &plain.extras();
  }

  static pointer_type as_pointer(const vesk::setting_variable &var) {
    return std::visit(
        [](auto held) -> pointer_type {
          if constexpr (std::is_same_v<decltype(held), std::monostate>)
            return static_cast<std::monostate *>(nullptr);
          else
            return held;
        },
        var);
  }

  static value_type current(const vesk::cmd_list_element *element) {
    return std::visit(
        [](auto held) -> value_type {
          if constexpr (std::is_same_v<decltype(held), std::monostate>)
            return std::monostate{};
          else
            return *held;
        },
        element->var);
  }

  /// Whether the setting holds `value`, without copying what it holds.
  static bool holds(const vesk::cmd_list_element *element, const value_type &value) {
    return std::visit(
        [&](auto held) {
          if constexpr (std::is_same_v<decltype(held), std::monostate>)
            return true;
          else
            return *held == std::get<std::remove_cvref_t<decltype(*held)>>(value);
        },
        element->var);
  }

  void visit(vesk::command_table &table) {
    using namespace vesk;
    if (!seen_.insert(&table).second) return;
    tables_.push_back({&table, table.elements(), table.retired_count()});
    for (cmd_list_element *element : table.elements()) {
      const command_extras &extras = element->extras();
      links_.push_back({element, extras.hook_pre, extras.hook_post, extras.hookee_pre, extras.hookee_post,
                        element->cmd_pointer, extras.aliases, element->flags, &extras == no_extras()});
      if (element->type == set_cmd && element->cmd_pointer == nullptr &&
          !std::holds_alternative<std::monostate>(element->var))
        settings_.push_back({element, current(element)});
      if (element->prefixlist != nullptr) visit(*element->prefixlist);
    }
  }

  std::set<vesk::command_table *> seen_;
  std::vector<table_state> tables_;
  std::vector<element_links> links_;
  std::vector<setting_value> settings_;
  int breakpoint_count_ = 0, tracepoint_count_ = 0;
  int inferior_number_ = 0;
  std::string args_, terminal_, source_path_;
  std::vector<std::string> environment_;
  int highest_inferior_ = 0;
  unsigned varobj_names_ = 0;
  uint64_t last_internalvar_ = 0;
};

inline debugger_baseline &baseline() {
  static debugger_baseline state;
  return state;
}

/// The scripting language's globals as fuzzing begins, for each input to start from: a name that an input bound would
/// otherwise be seen by every later input.
class scripting_globals {
public:
  void remember() {
    (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] {
      const vesk::python_gate gate;
      if (PyObject *globals = main_globals()) baseline_ = vesk::py_ref(PyDict_Copy(globals));
    });
  }

  /// Puts the names and values back when the input changed which name stands for which object.
  void restore() const {
    if (!baseline_) return;
    (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] {
      const vesk::python_gate gate;
      PyObject *globals = main_globals();
      if (globals == nullptr || unchanged(globals)) return;
      PyDict_Clear(globals);
      (void)PyDict_Update(globals, baseline_.get());
    });
  }

private:
  static PyObject *main_globals() {
    PyObject *main = PyImport_AddModule("__main__");
    return main != nullptr ? PyModule_GetDict(main) : nullptr;
  }

  bool unchanged(PyObject *globals) const {
    if (PyDict_Size(globals) != PyDict_Size(baseline_.get())) return false;
    Py_ssize_t position = 0;
    PyObject *name = nullptr, *value = nullptr;
    while (PyDict_Next(baseline_.get(), &position, &name, &value))
      if (PyDict_GetItemWithError(globals, name) != value) return false;
    return true;
  }

  vesk::py_ref baseline_;
};

/// Never destroyed: the interpreter may have ended by then.
inline scripting_globals &scripting() {
  static scripting_globals &globals = *new scripting_globals;
  return globals;
}

/// Called at the end of `LLVMFuzzerInitialize`, once the harness has taken out what it must: the state that each
/// input starts from. The scripting language starts on its first use, and warns then that its package is missing:
/// for a harness that runs commands it starts here, so that no input is the first.
inline void begin_fuzzing(bool runs_commands) {
  if (runs_commands) {
    (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [] { vesk::execute_command("python pass", 0); });
    scripting().remember();
  }
  baseline().remember();
  debugger_output().forget();
}

/// Puts back what an input changed: the value history, the values the convenience variables hold and the values left
/// on the chain, the variable objects, breakpoints, displays, inferiors, convenience and trace state variables, skip
/// entries and memory regions it made, the user's macros, the commands it defined, the scripting language's globals,
/// and the settings, source path and inferior's environment it changed. What the debugger keeps beyond these (types,
/// caches) is bounded by what the inputs can name, and no input sees it.
inline void reset_debugger(std::string_view input) {
  using namespace vesk;
  std::vector<varobj *> roots;
  all_root_varobjs([&](varobj &root) { roots.push_back(&root); });
  for (varobj *root : roots) varobj_delete(root, nullptr, false);
  std::vector<breakpoint *> made;
  for (const auto &b : all_breakpoints())
    if (b->number > 0) made.push_back(b.get());
  for (breakpoint *b : made) delete_breakpoint(b);
  baseline().restore_inferiors();
  reset_displays();
  reset_trace_state_variables();
  reset_skiplist();
  reset_mem_regions();
  macro_table &macros = macro_user_macros();
  std::vector<std::string> names;
  macro_for_each(macros, [&](std::string_view name, const macro_definition &, macro_source_file *, int) {
    names.emplace_back(name);
  });
  for (const std::string &name : names) macro_undef(macro_main(macros), -1, name);
  baseline().restore();
  scripting().restore();
  current_value_history() = value_history();
  for (internalvar *variable : all_internalvars())
    if (std::holds_alternative<integer_content>(variable->content) ||
        std::holds_alternative<std::string>(variable->content) ||
        std::holds_alternative<value_ref_ptr>(variable->content))
      clear_internalvar(variable);
  free_all_values();
  baseline().forget_internalvars();
  debugger_output().finish_input(input);
}

/// An endless loop is no fault: once an input has run for a while it is interrupted, as a user would, and again after
/// each further while, since one line may take the interrupt and the next loop forever. The while is the process's
/// own processor time, so that a busy machine interrupts no input sooner; and the clock is not the real-time one,
/// whose alarm the fuzzer keeps for its time-out, which catches an input that hangs where no interrupt is looked at.
class looping_input_interrupt {
public:
  looping_input_interrupt() {
    struct sigaction action{};
    action.sa_handler = [](int) { vesk::set_quit_flag(); };
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPROF, &action, nullptr);
    itimerval timer{};
    timer.it_value.tv_usec = timer.it_interval.tv_usec = while_us;
    ::setitimer(ITIMER_PROF, &timer, nullptr);
  }
  ~looping_input_interrupt() {
    const itimerval stop{};
    ::setitimer(ITIMER_PROF, &stop, nullptr);
    vesk::clear_quit_flag();
  }
  looping_input_interrupt(const looping_input_interrupt &) = delete;
  looping_input_interrupt &operator=(const looping_input_interrupt &) = delete;

  /// Ten milliseconds: many times what a line takes that does not loop, even with the sanitizers.
  static constexpr int while_us = 10'000;
};

/// Called from `LLVMFuzzerInitialize` with its arguments, before the fuzzer reads them. The debugger keeps state
/// across inputs by design (types made for expressions, caches of symbols), so nearly every input would end in a
/// search for leaks over the whole heap, which costs more than the input. The search runs once, at the end of the
/// run, instead; an option given on the command line still decides.
inline void check_leaks_at_the_end(int *argc, char ***argv) {
  static std::vector<char *> arguments;
  static char option[] = "-detect_leaks=0";
  arguments.assign(*argv, *argv + *argc);
  arguments.insert(arguments.begin() + 1, option);
  arguments.push_back(nullptr);
  *argc = int(arguments.size()) - 1;
  *argv = arguments.data();
}

/// Called from `LLVMFuzzerInitialize` with its arguments, before the fuzzer reads them: the harness runs in a folder of
/// its own, removed at the end, so that a file an input writes by a way not taken out lands there and not in the
/// folder the fuzzer was started in. The paths the fuzzer is given are made absolute first (the corpus folders and
/// files, and the options that name a file or a folder), and what it finds is written where it was started unless an
/// option says otherwise. A run with jobs stays where it was started, for the workers' logs that the fuzzer writes in
/// the current folder; it runs no input itself. The program's own name is left as it is, as the fuzzer requires:
/// `-fork`, `-jobs` and
/// `-merge` run it again by that name, which must then be absolute.
inline void work_in_a_folder_of_its_own(int *argc, char ***argv) {
  namespace fs = std::filesystem;
  static std::vector<std::string> texts;
  static std::vector<char *> arguments;
  const fs::path started = fs::current_path();
  const auto absolute = [&](const std::string &path) {
    return path.empty() ? path : (started / path).lexically_normal().string();
  };
  static constexpr std::string_view path_options[] = {
      "artifact_prefix",       "exact_artifact_path",  "dict",
      "features_dir",          "mutation_graph_file",  "stop_file",
      "merge_control_file",    "data_flow_trace",      "collect_data_flow",
      "load_coverage_summary", "save_coverage_summary"};
  // A list of seed files by commas, or in a file named after "@", which the list then takes the place of: the names
  // in it are read from where the fuzzer was started too.
  const auto absolute_seeds = [&](std::string_view list) {
    std::string listed;
    if (list.starts_with('@')) {
      std::ifstream file(absolute(std::string(list.substr(1))));
      if (!file || !std::getline(file, listed, '\0')) return "@" + absolute(std::string(list.substr(1)));
      while (!listed.empty() && std::isspace(static_cast<unsigned char>(listed.back()))) listed.pop_back();
      list = listed;
    }
    std::string made;
    for (size_t start = 0; start <= list.size();) {
      const size_t comma = std::min(list.find(',', start), list.size());
      if (start > 0) made += ',';
      made += absolute(std::string(list.substr(start, comma - start)));
      start = comma + 1;
    }
    return made;
  };
  bool has_artifact_prefix = false, runs_workers = false;
  texts.clear();
  for (int i = 1; i < *argc; ++i) {
    const std::string text = (*argv)[i];
    if (!text.starts_with('-')) {
      texts.push_back(absolute(text));
      continue;
    }
    const size_t equals = text.find('=');
    const std::string name = text.substr(1, equals == std::string::npos ? 0 : equals - 1);
    const std::string value = equals == std::string::npos ? std::string() : text.substr(equals + 1);
    // With jobs, the process given them only starts the workers, each in a folder of its own, and each worker's log
    // is written in the folder this one is in.
    runs_workers |= (name == "jobs" || name == "workers") && std::atoi(value.c_str()) > 0;
    if (name == "seed_inputs") {
      texts.push_back("-seed_inputs=" + absolute_seeds(value));
      continue;
    }
    if (std::ranges::find(path_options, name) == std::end(path_options)) {
      texts.push_back(text);
      continue;
    }
    // An empty prefix names the current folder, which is the one the fuzzer was started in.
    if (name == "artifact_prefix" && value.empty()) {
      texts.push_back("-artifact_prefix=" + started.string() + "/");
      has_artifact_prefix = true;
      continue;
    }
    texts.push_back("-" + name + "=" + absolute(value));
    has_artifact_prefix |= name == "artifact_prefix";
  }
  if (!has_artifact_prefix) texts.insert(texts.begin(), "-artifact_prefix=" + started.string() + "/");
  arguments.assign(1, (*argv)[0]);
  for (std::string &text : texts) arguments.push_back(text.data());
  arguments.push_back(nullptr);
  *argc = int(arguments.size()) - 1;
  *argv = arguments.data();
  // A folder of transcripts that the environment names from where the fuzzer started stays where it is.
  (void)debugger_output();
  if (!runs_workers) fs::current_path(scratch() / "");
}
