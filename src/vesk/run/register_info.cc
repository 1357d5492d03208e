// The commands that show a stopped program's state without changing it: its registers, its floating-point and
// vector units, why and where it stopped, and what the operating system knows of its process.

#include "vesk/run/register_info.h"

#include "vesk/arch/default_methods.h"
#include "vesk/arch/reggroups.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/languages/language.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/signals.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/register_values.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_services.h"

#include <cstring>

namespace vesk {
namespace {

// Both members of reasons are callbacks that may be unset. Calling an empty std::function throws,
// so readers test each one first.
struct register_info_state {
  command_table info_proc_list;
  program_stop_reasons reasons;
};

// The static is built on the first call, so other start-up code can reach it through
// stop_reasons() whatever the order of initialization.
register_info_state &state() {
  static register_info_state s;
  return s;
}

// The hexadecimal, natural and floating-point passes over a register all go through here and
// differ only in OPTIONS.
void print_value_as(value &v, ui_file &file, const value_print_options &options) {
  val_print(v.type, v.embedded_offset, value_address(v), file, 0, v, options, current_language());
}

/// The byte order of the architecture that the type belongs to, or the target's.
orx_endian type_byte_order(const type &t) {
  // owner.arch is read only when the type is not owned by an objfile. With no architecture at all
  // the answer is big-endian.
  veskarch *arch = t.main_type->flag_objfile_owned ? target_ctx().target_architecture() : t.main_type->owner.arch;
  return arch ? arch->byte_order : ORX_ENDIAN_BIG;
}

/// The raw and pseudo registers; user registers are numbered from here.
int raw_and_pseudo_registers(veskarch *arch) { return veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch); }

// The two commands differ only in the flag. With the default printer and no argument it chooses
// between the groups "general" and "all".
void info_registers_command(command_args args, int) { registers_info(args, false); }
void info_all_registers_command(command_args args, int) { registers_info(args, true); }

/// The registers of GROUP through the architecture's printer, or MISSING when there are none.
void print_group_or(veskarch *arch, frame_info *frame, const reggroup *group, const char *missing) {
  // MISSING can be printed only after the whole scan, since a member of the group may have the
  // highest number.
  bool printed = false;
  for (int r = 0; r < raw_and_pseudo_registers(arch); ++r)
    if (veskarch_register_reggroup_p(arch, r, group)) {
      printed = true;
      veskarch_print_registers_info(arch, *vesk_stdout(), frame, r, 1);
    }
  if (!printed) printf_filtered("%s", missing);
}

// The architecture's own printer wins when it has one, and only it receives ARGS. The fallback
// prints the whole float group and ignores them.
void info_float_command(command_args args, int) {
  if (!target_has_registers()) error("The program has no registers now.");
  frame_info *frame = get_selected_frame(nullptr);
  veskarch *arch = get_frame_arch(frame);
  if (veskarch_print_float_info_p(arch))
    veskarch_print_float_info(arch, *vesk_stdout(), frame, args);
  else
    print_group_or(arch, frame, float_reggroup, "No floating-point info available for this processor.\n");
}

// Works as info float does, with the vector printer and the vector register group.
void info_vector_command(command_args args, int) {
  if (!target_has_registers()) error("The program has no registers now.");
  frame_info *frame = get_selected_frame(nullptr);
  veskarch *arch = get_frame_arch(frame);
  if (veskarch_print_vector_info_p(arch))
    veskarch_print_vector_info(arch, *vesk_stdout(), frame, args);
  else
    print_group_or(arch, frame, vector_reggroup, "No vector information\n");
}

// Finds the thread to report on, refuses one that is missing, exited or running, then prints the
// stop address and at most one kind of reason.
void info_program_command(command_args, int from_tty) {
  if (!target_has_execution_current()) {
    printf_filtered("The program being debugged is not being run.\n");
    return;
  }
  // When run control has set the callback, the thread of the last target event is reported, which
  // need not be the current one.
  const ptid_t ptid = state().reasons.last_event_ptid ? state().reasons.last_event_ptid() : inferior_ptid();
  // A null id is not looked up; it ends in the same error as an unknown thread.
  thread_info *thread = ptid == null_ptid ? nullptr : find_thread_ptid(ptid);
  if (!thread || thread->state == THREAD_EXITED) error("Invalid selected thread.");
  if (thread->state == THREAD_RUNNING) error("Selected thread is running.");
  // Without the callback the list is empty, and the report falls through to the signal test.
  const std::vector<int> stops =
      state().reasons.breakpoints ? state().reasons.breakpoints(*thread) : std::vector<int>{};
  target_files_info();
  printf_filtered("Program stopped at %s.\n", paddress(target_ctx().target_architecture(), stop_pc()));
  // The order sets the priority: a finished step hides breakpoints, and breakpoints hide a signal.
  // If none of the three applies, no reason is printed.
  if (thread->control.stop_step) {
    printf_filtered("It stopped after being stepped.\n");
  } else if (!stops.empty()) {
    // Each number gets its own line: {3, -1} reports breakpoint 3 and then a deleted one.
    for (int number : stops)
      if (number < 0)
        printf_filtered("It stopped at a breakpoint that has since been deleted.\n");
      else
        printf_filtered("It stopped at breakpoint %d.\n", number);
  } else if (thread->stop_signal != VESK_SIGNAL_0) {
    const vesk_signal sig = vesk_signal(thread->stop_signal);
    printf_filtered("It stopped with signal %s, %s.\n", vesk_signal_to_name(sig), vesk_signal_to_string(sig));
  }
  if (!from_tty) printf_filtered("Type \"info stack\" or \"info registers\" for more information.\n");
}

// The target is asked first, and a true result means the request was handled. The architecture's
// method is the second choice, and the error comes only when neither can answer.
void info_proc_cmd_1(const char *args, info_proc_what what) {
  if (target_info_proc(args, what)) return;
  veskarch *arch = target_ctx().target_architecture();
  if (arch && veskarch_info_proc_p(arch)) {
    veskarch_info_proc(arch, args, what);
    return;
  }
  error("Not supported on this target.");
}

} // namespace

// Splits TEXT at blanks and tabs and prints each word in turn. A word is tried as a register name
// first and as a group name only if that fails, so a register hides a group of the same name. An
// error at a later word leaves the output of the earlier ones standing.
void registers_info(const char *text, bool fpregs) {
  if (!target_has_registers()) error("The program has no registers now.");
  frame_info *frame = get_selected_frame(nullptr);
  veskarch *arch = get_frame_arch(frame);
  // Register number -1 asks the architecture's printer for the whole set. Text of blanks alone
  // does not come this way: the loop below ends without printing.
  if (!text || !*text) {
    veskarch_print_registers_info(arch, *vesk_stdout(), frame, -1, fpregs);
    return;
  }
  while (*text) {
    while (*text == ' ' || *text == '\t') ++text;
    // Trailing blanks end here rather than being taken for an empty name.
    if (!*text) break;
    // One leading dollar sign is dropped, so "$pc" and "pc" are the same. A dollar sign followed
    // by a blank or the end is the error below.
    if (*text == '$') ++text;
    if (*text == '\0' || *text == ' ' || *text == '\t') error("Missing register name");
    const char *end = text;
    while (*end && *end != ' ' && *end != '\t') ++end;
    const std::string_view word(text, size_t(end - text));
    const int regnum = frame_services().user_reg_map_name_to_regnum(arch, word);
    if (regnum >= 0) {
      // User registers are numbered after the raw and pseudo ones, outside the range the default
      // architecture printer walks. Their value is therefore read and printed here. With 40 raw
      // and pseudo registers, 39 goes to the architecture and 40 comes this way.
      if (regnum >= raw_and_pseudo_registers(arch)) {
        value_ref_ptr v = value_of_register(regnum, frame);
        // The word is a view into the middle of TEXT with no terminator of its own, so it is
        // copied to make a C string.
        default_print_one_register_info(*vesk_stdout(), std::string(word).c_str(), *v);
      } else {
        veskarch_print_registers_info(arch, *vesk_stdout(), frame, regnum, fpregs);
      }
    } else {
      // A group matches when its name begins with the word, so "gen" finds "general". If several
      // match, the first in the architecture's order is taken.
      const reggroup *found = nullptr;
      for (const reggroup *group = reggroup_next(arch, nullptr); group; group = reggroup_next(arch, group))
        if (std::string_view(reggroup_name(group)).starts_with(word)) {
          found = group;
          break;
        }
      if (!found) error("Invalid register `%s'", word);
      for (int r = 0; r < raw_and_pseudo_registers(arch); ++r)
        if (veskarch_register_reggroup_p(arch, r, found))
          veskarch_print_registers_info(arch, *vesk_stdout(), frame, r, fpregs);
    }
    // The next round starts at the blank or terminator that ended this word.
    text = end;
  }
}

void default_print_one_register_info(ui_file &file, const char *name, value &v) {
  fputs_filtered(name, file);
  // The name "pc" gets 13 spaces, so its value starts at column 15, counting from 0.
  print_spaces_filtered(15 - int(std::strlen(name)), file);
  // Raw bytes and the second, natural form are shown only when the whole value could be read and
  // was not optimized out.
  const bool print_raw = value_entirely_available(v) && !value_optimized_out(v);
  // Typedefs are resolved first, so that a typedef of a floating-point type still takes the
  // floating-point branch.
  type *t = check_typedef(v.type);
  if (t->code() == TYPE_CODE_FLT || t->code() == TYPE_CODE_DECFLOAT) {
    value_print_options options = get_user_print_options();
    options.deref_ref = true;
    print_value_as(v, file, options);
    if (print_raw) {
      fputs_filtered("\t(raw ", file);
      const auto bytes = value_contents_for_printing(v);
      // The contents cover the enclosing object, so the bytes start at the embedded offset and run
      // for the length of the resolved type.
      print_hex_chars(file, bytes.data() + v.embedded_offset, unsigned(t->length), type_byte_order(*t));
      fputs_filtered(")", file);
    }
  } else {
    value_print_options options = get_formatted_print_options('x');
    options.deref_ref = true;
    print_value_as(v, file, options);
    // Vectors get the hexadecimal form alone. A scalar holding 255 shows its hexadecimal form, a
    // tab, then 255.
    if (print_raw && !t->main_type->flag_vector) {
      value_print_options natural = get_user_print_options();
      natural.deref_ref = true;
      fputs_filtered("\t", file);
      print_value_as(v, file, natural);
    }
  }
  fputs_filtered("\n", file);
}

void print_registers_info_default(veskarch *arch, ui_file &file, frame_info *frame, int regnum, int print_all) {
  const int count = raw_and_pseudo_registers(arch);
  for (int r = 0; r < count; ++r) {
    // Without a number the group decides which registers are shown. With one, the group is not
    // consulted, and a number outside the range prints nothing.
    if (regnum == -1) {
      if (!veskarch_register_reggroup_p(arch, r, print_all ? all_reggroup : general_reggroup)) continue;
    } else if (r != regnum) {
      continue;
    }
    const char *name = veskarch_register_name(arch, r);
    // A register with a null or empty name is skipped even when asked for by number. The test
    // comes before the value is read.
    if (!name || !*name) continue;
    value_ref_ptr v = value_of_register(r, frame);
    default_print_one_register_info(file, name, *v);
  }
}

// Returned by reference, so that assigning to its members installs the callbacks info program
// uses.
program_stop_reasons &stop_reasons() { return state().reasons; }

void _initialize_register_info() {
  // Makes the default printer available through the architecture hooks.
  arch_hooks().print_registers_info = print_registers_info_default;
  add_info("registers", info_registers_command,
           "List of integer registers and their contents, for selected stack frame.\nRegister name as argument means "
           "describe only that register.");
  add_info_alias("r", "registers", true);
  // The setting is looked at once, during registration; changing it later neither adds nor removes
  // "lr".
  if (compatibility().xdb_commands)
    add_com("lr", class_info, info_registers_command,
            "List of integer registers and their contents, for selected stack frame.\nRegister name as argument "
            "means describe only that register.");
  add_info("all-registers", info_all_registers_command,
           "List of all registers and their contents, for selected stack frame.\nRegister name as argument means "
           "describe only that register.");
  add_info("program", info_program_command, "Execution status of the program.");
  add_info("float", info_float_command, "Print the status of the floating point unit\n");
  add_info("vector", info_vector_command, "Print the status of the vector unit\n");
  // Both the prefix command and its subcommands use this table, which lives in static storage and
  // so outlasts this function.
  command_table &procs = state().info_proc_list;
  add_prefix_cmd(
      "proc", class_info, [](command_args args, int) { info_proc_cmd_1(args, IP_MINIMAL); },
      "Show /proc process information about any running process.\nSpecify any process id, or use the "
      "program being debugged by default.",
      procs, "info proc ", 1, tables().infolist);
  struct subcommand {
    const char *name;
    info_proc_what what;
    const char *doc;
  };
  // A new row is all that another subcommand needs; the loop below registers it.
  static const subcommand subcommands[] = {
      {"mappings", IP_MAPPINGS, "List of mapped memory regions."},
      {"stat", IP_STAT, "List process info from /proc/PID/stat."},
      {"status", IP_STATUS, "List process info from /proc/PID/status."},
      {"cwd", IP_CWD, "List current working directory of the process."},
      {"cmdline", IP_CMDLINE, "List command line arguments of the process."},
      {"exe", IP_EXE, "List absolute filename for executable of the process."},
      {"all", IP_ALL, "List all available /proc info."},
  };
  // WHAT is captured by value, so the handler does not depend on the loop variable.
  for (const subcommand &s : subcommands)
    add_cmd(s.name, class_info, [what = s.what](command_args args, int) { info_proc_cmd_1(args, what); }, s.doc, procs);
}

} // namespace vesk
