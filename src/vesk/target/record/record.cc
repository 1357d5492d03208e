#include "vesk/target/record/record.h"

#include "vesk/arch/disassembly.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/queries.h"
#include "vesk/target/target.h"
#include "vesk/values/evaluate.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vesk {

namespace {

struct record_tables {
  command_table record, record_goto, set_record, show_record, info_record;
};

record_tables &tables_of_record() {
  // Never destroyed, as the other command tables are: taking them apart would only slow the exit.
  static record_tables &t = *new record_tables;
  return t;
}

constexpr const char no_record_target[] =
    "No record target is currently active.\nUse one of the \"target record-<tab><tab>\" commands first.";

void check_record_stratum(target_ops &t) {
  if (t.stratum() != record_stratum) internal_error(__FILE__, __LINE__, "%s", "t->to_stratum == record_stratum");
}

} // namespace

record_settings &record_state() {
  static record_settings settings;
  return settings;
}

command_table &record_cmdlist() { return tables_of_record().record; }
command_table &set_record_cmdlist() { return tables_of_record().set_record; }
command_table &show_record_cmdlist() { return tables_of_record().show_record; }
command_table &info_record_cmdlist() { return tables_of_record().info_record; }

target_ops *find_record_target() {
  for (target_ops *layer : target_stack_layers())
    if (layer->stratum() == record_stratum) return layer;
  return nullptr;
}

target_ops &require_record_target() {
  target_ops *layer = find_record_target();
  if (layer == nullptr) error("%s", no_record_target);
  return *layer;
}

void record_stop(target_ops &t) {
  if (record_state().debug) record_debug_printf("record: stop %s\n", t.shortname());
  t.stop_recording();
}

void record_unpush(target_ops &t) {
  if (record_state().debug) record_debug_printf("record: unpush %s\n", t.shortname());
  (void)unpush_target(t);
}

void record_disconnect(target_ops &t, const char *args, int from_tty) {
  check_record_stratum(t);
  if (record_state().debug) record_debug_printf("record: disconnect %s\n", t.shortname());
  record_stop(t);
  record_unpush(t);
  target_disconnect(args, from_tty);
}

void record_detach(target_ops &t, const char *args, int from_tty) {
  check_record_stratum(t);
  if (record_state().debug) record_debug_printf("record: detach %s\n", t.shortname());
  record_stop(t);
  record_unpush(t);
  target_detach(args, from_tty);
}

void record_mourn_inferior(target_ops &t) {
  check_record_stratum(t);
  if (record_state().debug) record_debug_printf("record: mourn inferior %s\n", t.shortname());
  record_unpush(t);
  target_mourn_inferior();
}

void record_kill(target_ops &t) {
  check_record_stratum(t);
  if (record_state().debug) record_debug_printf("record: kill %s\n", t.shortname());
  record_unpush(t);
  target_kill();
}

int record_read_memory(veskarch *arch, CORE_ADDR address, uint8_t *buffer, long length) {
  if (length <= 0 || target_read_memory(address, buffer, size_t(length))) return 0;
  if (record_state().debug)
    record_debug_printf("record: error reading memory at addr %s len = %ld.\n\n", paddress(arch, address), length);
  return int(TARGET_XFER_E_IO);
}

namespace {

void cmd_record_start(command_args, int from_tty) { execute_command("target record-full", from_tty); }

void cmd_record_delete(command_args, int from_tty) {
  require_record_target();
  if (!target_record_is_replaying()) {
    printf_unfiltered("Already at end of record list.\n");
    return;
  }
  if (!target_supports_delete_record()) {
    printf_unfiltered("The current record target does not support this operation.\n");
    return;
  }
  if (!from_tty || query("Delete the log from this point forward and begin to record the running message at current "
                         "PC?"))
    target_delete_record();
}

void cmd_record_stop(command_args, int) {
  target_ops &t = require_record_target();
  record_stop(t);
  record_unpush(t);
  printf_unfiltered("Process record is stopped and all execution logs are deleted.\n");
  observers().record_changed.notify(current_inferior(), 0);
}

void cmd_record_save(command_args args, int) {
  require_record_target();
  std::string file;
  if (args != nullptr && *args != '\0')
    file = args;
  else
    file = format("vesk_record.%d", ptid_get_pid(inferior_ptid()));
  target_save_record(file.c_str());
}

void cmd_record_goto(command_args args, int) {
  if (args == nullptr || *args == '\0') error("Command requires an argument (insn number to go to).");
  const ULONGEST insn = ULONGEST(parse_and_eval_long(args));
  require_record_target();
  target_goto_record(insn);
}

void reject_argument(command_args args) {
  if (args != nullptr && *args != '\0') error("Junk after argument: %s.", args);
}

void cmd_record_goto_begin(command_args args, int) {
  reject_argument(args);
  target_goto_record_begin();
}

void cmd_record_goto_end(command_args args, int) {
  reject_argument(args);
  target_goto_record_end();
}

/// Reads the modifiers at the start of ARG: each word after a "/" gives its letters, found in LETTERS with the
/// flag of each at the same place in FLAGS.
int history_modifiers(const char *&arg, std::string_view letters, std::span<const int> flags) {
  int modifiers = 0;
  if (arg == nullptr) return modifiers;
  while (*arg == '/') {
    ++arg;
    if (*arg == '\0') error("Missing modifier.");
    for (; *arg != '\0' && !std::isspace(static_cast<unsigned char>(*arg)); ++arg) {
      if (*arg == '/') continue;
      const size_t at = letters.find(*arg);
      if (at == std::string_view::npos) error("Invalid modifier: %c.", *arg);
      modifiers |= flags[at];
    }
    arg = skip_spaces_const(arg);
  }
  return modifiers;
}

ULONGEST history_number(const char *&arg) {
  const char *pos = skip_spaces_const(arg);
  if (!std::isdigit(static_cast<unsigned char>(*pos))) error("Expected positive number, got: %s.", pos);
  char *end = nullptr;
  const ULONGEST number = std::strtoull(pos, &end, 10);
  arg = end;
  return number;
}

int history_count(const char *&arg) {
  const char *pos = skip_spaces_const(arg);
  if (!std::isdigit(static_cast<unsigned char>(*pos))) error("Expected positive number, got: %s.", pos);
  char *end = nullptr;
  const long count = std::strtol(pos, &end, 10);
  arg = end;
  return count > INT_MAX ? INT_MAX : int(count);
}

void no_chunk(const char *arg) {
  arg = skip_spaces_const(arg);
  if (*arg != '\0') error("Junk after argument: %s.", arg);
}

int command_size_to_target_size(int size) { return size < 0 ? INT_MAX : size; }

/// The operations of one history command.
struct history_operations {
  void (*more)(int size, int flags);
  void (*from)(ULONGEST begin, int size, int flags);
  void (*range)(ULONGEST begin, ULONGEST end, int flags);
};

void run_history(const char *arg, int flags, int size, const history_operations &ops) {
  if (arg == nullptr || *arg == '\0' || std::strcmp(arg, "+") == 0) {
    ops.more(size, flags);
    return;
  }
  if (std::strcmp(arg, "-") == 0) {
    ops.more(-size, flags);
    return;
  }
  const ULONGEST begin = history_number(arg);
  if (*arg == ',') {
    arg = skip_spaces_const(arg + 1);
    if (*arg == '+' || *arg == '-') {
      const bool backward = *arg == '-';
      ++arg;
      const int count = history_count(arg);
      no_chunk(arg);
      ops.from(begin, backward ? -count : count, flags);
    } else {
      const ULONGEST end = history_number(arg);
      no_chunk(arg);
      ops.range(begin, end, flags);
    }
  } else {
    no_chunk(arg);
    ops.from(begin, size, flags);
  }
  dont_repeat();
}

void cmd_record_insn_history(command_args args, int) {
  require_record_target();
  const char *arg = args;
  // "/m" shows the source lines with their file names.
  static constexpr int flags[] = {DISASM_WITH_SOURCE | DISASM_SOURCE_FILENAMES, DISASM_SHOW_BYTES, DISASM_NO_FUNC_NAME,
                                  DISASM_NO_PC_MARK};
  const int modifiers = history_modifiers(arg, "mrfp", flags);
  run_history(arg, modifiers, command_size_to_target_size(record_state().insn_history_size),
              {[](int size, int f) { target_insn_history(size, f); },
               [](ULONGEST begin, int size, int f) { target_insn_history_from(begin, size, f); },
               [](ULONGEST begin, ULONGEST end, int f) { target_insn_history_range(begin, end, f); }});
}

void cmd_record_call_history(command_args args, int) {
  require_record_target();
  const char *arg = args;
  static constexpr int flags[] = {RECORD_PRINT_SRC_LINE, RECORD_PRINT_INSN_RANGE};
  const int modifiers = history_modifiers(arg, "li", flags);
  run_history(arg, modifiers, command_size_to_target_size(record_state().call_history_size),
              {[](int size, int f) { target_call_history(size, f); },
               [](ULONGEST begin, int size, int f) { target_call_history_from(begin, size, f); },
               [](ULONGEST begin, ULONGEST end, int f) { target_call_history_range(begin, end, f); }});
}

void info_record_command(command_args, int) {
  target_ops *t = find_record_target();
  if (t == nullptr) {
    printf_filtered("No record target is currently active.\n");
    return;
  }
  printf_filtered("Active record target: %s\n", t->shortname());
  t->info_record();
}

/// The set callback of a history size: the int copy follows, or the previous value comes back with the error.
setting_set_func history_size_setter(unsigned &setting, int &copy) {
  return [&setting, &copy](command_args, int, cmd_list_element *) {
    if (setting == UINT_MAX) {
      copy = -1;
      return;
    }
    if (setting > unsigned(INT_MAX)) {
      const unsigned refused = setting;
      setting = copy < 0 ? UINT_MAX : unsigned(copy);
      error("integer %u out of range", refused);
    }
    copy = int(setting);
  };
}

} // namespace

void _initialize_record() {
  record_settings &s = record_state();
  record_tables &t = tables_of_record();
  command_tables &top = tables();

  add_setshow_zuinteger_cmd(
      "record", class_maintenance, &s.debug, "Set debugging of record/replay feature.",
      "Show debugging of record/replay feature.",
      "When enabled, debugging output for record/replay feature is displayed.", {},
      [](ui_file &out, int, cmd_list_element *, std::string_view value) {
        fprintf_filtered(out, "Debugging of process record target is %s.\n", value);
      },
      top.setdebuglist, top.showdebuglist);

  add_setshow_uinteger_cmd("instruction-history-size", class_support, &s.insn_history_size_setshow,
                           "Set number of instructions to print in \"record instruction-history\".",
                           "Show number of instructions to print in \"record instruction-history\".",
                           "A size of \"unlimited\" means unlimited instructions.  The default is 10.",
                           history_size_setter(s.insn_history_size_setshow, s.insn_history_size), {}, t.set_record,
                           t.show_record);
  add_setshow_uinteger_cmd("function-call-history-size", class_support, &s.call_history_size_setshow,
                           "Set number of function to print in \"record function-call-history\".",
                           "Show number of functions to print in \"record function-call-history\".",
                           "A size of \"unlimited\" means unlimited lines.  The default is 10.",
                           history_size_setter(s.call_history_size_setshow, s.call_history_size), {}, t.set_record,
                           t.show_record);

  cmd_list_element *c = add_prefix_cmd("record", class_obscure, cmd_record_start, "Start recording.", t.record,
                                       "record ", 0, top.cmdlist);
  set_cmd_completer(c, filename_completer);
  add_com_alias("rec", "record", class_obscure, true);
  add_prefix_cmd(
      "record", class_support,
      [](command_args, int) {
        printf_unfiltered("\"set record\" must be followed by an apporpriate subcommand.\n");
        help_list(tables_of_record().set_record, "set record ", all_commands, *vesk_stdout());
      },
      "Set record options", t.set_record, "set record ", 0, top.setlist);
  add_alias_cmd("rec", "record", class_obscure, true, top.setlist);
  add_prefix_cmd(
      "record", class_support,
      [](command_args, int from_tty) { cmd_show_list(tables_of_record().show_record, from_tty, ""); },
      "Show record options", t.show_record, "show record ", 0, top.showlist);
  add_alias_cmd("rec", "record", class_obscure, true, top.showlist);
  add_prefix_cmd("record", class_support, info_record_command, "Info record options", t.info_record, "info record ", 0,
                 top.infolist);
  add_alias_cmd("rec", "record", class_obscure, true, top.infolist);

  c = add_cmd("save", class_obscure, cmd_record_save,
              "Save the execution log to a file.\nArgument is optional filename.\nDefault filename is "
              "'vesk_record.<process_id>'.",
              t.record);
  set_cmd_completer(c, filename_completer);
  c = add_cmd("delete", class_obscure, cmd_record_delete,
              "Delete the rest of execution log and start recording it anew.", t.record);
  add_alias_cmd("d", "delete", class_obscure, true, t.record);
  add_alias_cmd("del", "delete", class_obscure, true, t.record);
  add_cmd("stop", class_obscure, cmd_record_stop, "Stop the record/replay target.", t.record);
  add_alias_cmd("s", "stop", class_obscure, true, t.record);
  add_prefix_cmd("goto", class_obscure, cmd_record_goto,
                 "Restore the program to its state at instruction number N.\nArgument is instruction number, as "
                 "shown by 'info record'.",
                 t.record_goto, "record goto ", 1, t.record);
  add_cmd("begin", class_obscure, cmd_record_goto_begin, "Go to the beginning of the execution log.", t.record_goto);
  add_alias_cmd("start", "begin", class_obscure, true, t.record_goto);
  add_cmd("end", class_obscure, cmd_record_goto_end, "Go to the end of the execution log.", t.record_goto);
  add_cmd("instruction-history", class_obscure, cmd_record_insn_history,
          "Print disassembled instructions stored in the execution log.\nWith a /m modifier, source lines are "
          "included (if available).\nWith a /r modifier, raw instructions in hex are included.\nWith a /f modifier, "
          "function names are omitted.\nWith a /p modifier, current position markers are omitted.\nWith no "
          "argument, disassembles ten more instructions after the previous disassembly.\n\"record "
          "instruction-history -\" disassembles ten instructions before a previous disassembly.\nOne argument "
          "specifies an instruction number as shown by 'info record', and ten instructions are disassembled after "
          "that instruction.\nTwo arguments with comma between them specify starting and ending instruction numbers "
          "to disassemble.\nIf the second argument is preceded by '+' or '-', it specifies the distance from the "
          "first argument.\nThe number of instructions to disassemble can be defined with \"set record "
          "instruction-history-size\".",
          t.record);
  add_cmd("function-call-history", class_obscure, cmd_record_call_history,
          "Prints the execution history at function granularity.\nIt prints one line for each sequence of "
          "instructions that belong to the same function.\nWithout modifiers, it prints the function name.\nWith a "
          "/l modifier, the source file and line number range is included.\nWith a /i modifier, the instruction "
          "number range is included.\nWith no argument, prints ten more lines after the previous ten-line "
          "print.\n\"record function-call-history -\" prints ten lines before a previous ten-line print.\nOne "
          "argument specifies a function number as shown by 'info record', and ten lines are printed after that "
          "function.\nTwo arguments with comma between them specify a range of functions to print.\nIf the second "
          "argument is preceded by '+' or '-', it specifies the distance from the first argument.\nThe number of "
          "functions to print can be defined with \"set record function-call-history-size\".",
          t.record);
}

} // namespace vesk
