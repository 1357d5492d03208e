// The backtrace settings and the frame trace, and the flush of the frame cache when the target stack changes.
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_debug.h"

#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/frames/frame_initialise.h"
#include "vesk/frames/frame_services.h"
#include "vesk/support/observers.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/program_space.h"
#include "vesk/types/type.h"
#include "vesk/values/value.h"

namespace vesk {

// Holds the backtrace settings and the frame debug level in function-local statics, and ties the
// frame code to its neighbours through `_initialize_frame`. That function attaches observers that
// drop cached answers once the facts behind them change, and fills in the hooks through which
// architecture and program-space code reach frames. It then registers the set and show commands
// with the addresses of the statics, so what a user sets is what the next caller of `frame_policy`
// or `frame_debug` reads.
frame_settings &frame_policy() {
  static frame_settings settings;
  return settings;
}

// A static inside the function is made on first use, so the level can be read whatever order
// start-up runs in. The reference stays valid for the whole run, which registering its address as
// a setting below depends on.
unsigned &frame_debug() {
  static unsigned level = 0;
  return level;
}

// Asks for the log stream on each call instead of keeping it, so output goes to whichever stream
// is the log at that moment.
ui_file &frame_log_file() { return *vesk_stdlog(); }
void frame_log(std::string_view text) { vesk_stdlog()->puts(text); }

void _initialize_frame() {
  command_tables &t = tables();
  // These must be static: the captureless lambdas below name them, and the commands run long after
  // this function has returned.
  static command_table set_backtrace_cmdlist, show_backtrace_cmdlist;
  frame_settings &settings = frame_policy();

  // Cached frames were worked out from the previous target's registers and memory, so none may
  // outlive the change.
  observers().target_changed.attach([](target_ops *) { reinit_frame_cache(); });
  // The function bounds asked about last point into symbol tables.
  observers().new_objfile.attach([](objfile *) { clear_pc_function_cache(); });
  // Here the clearing keeps a remembered bound from pointing into symbol tables that are going
  // away.
  observers().free_objfile.attach([](objfile *) { clear_pc_function_cache(); });
  install_frame_value_services();
  arch_services &hooks = arch_hooks();
  hooks.reinit_frame_cache = [] { reinit_frame_cache(); };
  installed_program_space_services().reinit_frame_cache = reinit_frame_cache;
  // Answers null when there is no selected frame, so callers of this hook must allow for that.
  hooks.selected_frame_arch = []() -> veskarch * {
    frame_info *frame = deprecated_safe_get_selected_frame();
    return frame != nullptr ? get_frame_arch(frame) : nullptr;
  };
  hooks.value_from_register = [](type *t, int regnum, frame_info *frame) {
    // An empty register lvalue; a value narrower than its register sits in the register's low-order end on a
    // big-endian target.
    value_ref_ptr v = allocate_value(t);
    v->lval = lval_register;
    // The frame is recorded by its id and not by its pointer, since a flush of the frame cache
    // invalidates frame pointers.
    v->frame_id_of_register = get_frame_id(frame);
    v->regnum = int16_t(regnum);
    veskarch *arch = get_frame_arch(frame);
    const int size = register_size(arch, regnum);
    // A 4-byte value in an 8-byte big-endian register gets offset 8 - 4 = 4 and so covers bytes 4
    // to 7. A value as wide as its register, or wider, is not shifted.
    if (veskarch_byte_order(arch) == ORX_ENDIAN_BIG && int(t->length) < size) v->offset = size - int(t->length);
    return v;
  };

  add_prefix_cmd(
      "backtrace", class_maintenance,
      [](command_args, int) { help_list(set_backtrace_cmdlist, "set backtrace ", all_commands, *vesk_stdout()); },
      "Set backtrace specific variables.\nConfigure backtrace variables such as the backtrace limit",
      set_backtrace_cmdlist, "set backtrace ", 0, t.setlist);
  add_prefix_cmd(
      "backtrace", class_maintenance,
      [](command_args, int from_tty) { cmd_show_list(show_backtrace_cmdlist, from_tty, ""); },
      "Show backtrace specific variables\nShow backtrace variables such as the backtrace limit", show_backtrace_cmdlist,
      "show backtrace ", 0, t.showlist);

  add_setshow_boolean_cmd(
      "past-main", class_obscure, &settings.past_main, "Set whether backtraces should continue past \"main\".",
      "Show whether backtraces should continue past \"main\".",
      "Normally the caller of \"main\" is not of interest, so VESK will terminate\nthe backtrace at \"main\".  Set "
      "this variable if you need to see the rest\nof the stack trace.",
      {}, show_sentence("Whether backtraces should continue past \"main\" is %s.\n"), set_backtrace_cmdlist,
      show_backtrace_cmdlist);
  add_setshow_boolean_cmd(
      "past-entry", class_obscure, &settings.past_entry,
      "Set whether backtraces should continue past the entry point of a program.",
      "Show whether backtraces should continue past the entry point of a program.",
      "Normally there are no callers beyond the entry point of a program, so VESK\nwill terminate the backtrace "
      "there.  Set this variable if you need to see\nthe rest of the stack trace.",
      {}, show_sentence("Whether backtraces should continue past the entry point of a program is %s.\n"),
      set_backtrace_cmdlist, show_backtrace_cmdlist);
  add_setshow_uinteger_cmd("limit", class_obscure, &settings.limit,
                           "Set an upper bound on the number of backtrace levels.",
                           "Show the upper bound on the number of backtrace levels.",
                           "No more than the specified number of frames can be displayed or examined.\nLiteral "
                           "\"unlimited\" or zero means no limit.",
                           {}, show_sentence("An upper bound on the number of backtrace levels is %s.\n"),
                           set_backtrace_cmdlist, show_backtrace_cmdlist);
  // Zero is an ordinary value here and means off, whereas for the limit above zero means no limit.
  add_setshow_zuinteger_cmd("frame", class_maintenance, &frame_debug(), "Set frame debugging.", "Show frame debugging.",
                            "When non-zero, frame specific internal debugging is enabled.", {},
                            show_sentence("Frame debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
}

} // namespace vesk
