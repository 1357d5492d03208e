#include "vesk/printing/auto_display.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/printing/examine.h"
#include "vesk/printing/print_commands.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression_completion.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <functional>
#include <list>
#include <string>

namespace vesk {
namespace {

struct display {
  /// The expression as typed after the /FMT.
  std::string exp_string;
  /// Null when it must be parsed again before it is shown.
  expression_up exp;
  int number = 0;
  format_data format;
  program_space *pspace = nullptr;
  /// The innermost block whose symbols the expression uses; null when it uses none.
  const block *block = nullptr;
  bool enabled_p = true;
};

struct display_state {
  /// Newest first.
  std::list<display> chain;
  int display_number = 0;
  int current_display_number = -1;
};

display_state &displays() {
  static display_state s;
  return s;
}

/// An examine-style display has a size letter.
bool examine_style(const display &d) { return d.format.size != 0; }

/// Parses the text, remembering the innermost block its symbols need.
void parse_display(display &d) {
  pstate().innermost_block = nullptr;
  d.exp = parse_expression(d.exp_string);
  d.block = pstate().innermost_block;
}

/// Whether the selected frame lies within the display's block.
bool in_scope(const display &d) {
  if (d.block == nullptr) return true;
  if (d.pspace != current_program_space()) return false;
  const block *selected = get_selected_block(nullptr);
  return selected != nullptr && contained_in(selected, d.block);
}

void show_examined(display &d) {
  annotate_display_format();
  printf_filtered("x/");
  if (d.format.count != 1) printf_filtered("%d", d.format.count);
  printf_filtered("%c", d.format.format);
  if (d.format.format != 'i' && d.format.format != 's') printf_filtered("%c", d.format.size);
  printf_filtered(" ");
  annotate_display_expression();
  fputs_filtered(d.exp_string, *vesk_stdout());
  annotate_display_expression_end();
  if (d.format.count != 1 || d.format.format == 'i')
    printf_filtered("\n");
  else
    printf_filtered("  ");
  annotate_display_value();
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        value_ref_ptr v = evaluate_expression(*d.exp);
        CORE_ADDR addr = value_as_address(*v);
        if (d.format.format == 'i') addr = veskarch_addr_bits_remove(d.exp->veskarch, addr);
        do_examine(d.format, d.exp->veskarch, addr);
      }))
    fprintf_filtered(*vesk_stdout(), "<error: %s>\n", caught->message);
}

void show_printed(display &d) {
  annotate_display_format();
  if (d.format.format != 0) printf_filtered("/%c ", d.format.format);
  annotate_display_expression();
  fputs_filtered(d.exp_string, *vesk_stdout());
  annotate_display_expression_end();
  printf_filtered(" = ");
  annotate_display_expression();
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        value_ref_ptr v = evaluate_expression(*d.exp);
        value_print_options options = get_formatted_print_options(d.format.format);
        options.raw = d.format.raw;
        print_formatted(*v, d.format.size, options, *vesk_stdout());
      }))
    fprintf_filtered(*vesk_stdout(), "<error: %s>", caught->message);
  printf_filtered("\n");
}

void do_one_display(display &d) {
  if (!d.enabled_p) return;
  // An expression made for another architecture is parsed again.
  if (d.exp != nullptr && d.exp->veskarch != get_current_arch()) {
    d.exp.reset();
    d.block = nullptr;
  }
  if (d.exp == nullptr) {
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { parse_display(d); })) {
      d.enabled_p = false;
      warning("Unable to display \"%s\": %s", d.exp_string, caught->message);
      return;
    }
  }
  if (!in_scope(d)) return;

  scoped_restore restore_number(displays().current_display_number, d.number);
  annotate_display_begin();
  printf_filtered("%d", d.number);
  annotate_display_number_end();
  printf_filtered(": ");
  if (examine_style(d))
    show_examined(d);
  else
    show_printed(d);
  annotate_display_end();
  vesk_flush(*vesk_stdout());
}

void display_command(command_args args, int) {
  if (args == nullptr) {
    do_displays();
    return;
  }
  // At the text windows, a register group's name shows that group's window rather than a display.
  if (*args == '$')
    if (interp *top = top_level_interpreter(); top != nullptr && top->set_layout_for_display(args)) return;
  const char *exp = args;
  format_data fmt{.count = 1, .format = 0, .size = 0, .raw = false};
  if (*exp == '/') {
    ++exp;
    fmt = decode_format(&exp, 0, 0);
    if (fmt.size != 0 && fmt.format == 0) fmt.format = 'x';
    if (fmt.format == 'i' || fmt.format == 's') fmt.size = 'b';
  }
  display d;
  d.exp_string = exp;
  parse_display(d);
  d.pspace = current_program_space();
  d.number = ++displays().display_number;
  d.format = fmt;
  displays().chain.push_front(std::move(d));
  // Shown at once wherever the command came from: a display made by a script or in batch mode is seen from the
  // moment it is made, as one typed at the terminal is.
  if (target_has_execution_current()) do_one_display(displays().chain.front());
  dont_repeat();
}

/// Applies the action to each display the list names; a bad entry is warned about and skipped.
void map_display_numbers(const char *args, const std::function<void(display &)> &action) {
  if (args == nullptr) error_no_arg("one or more display numbers");
  get_number_or_range_state state;
  init_number_or_range(state, args);
  while (!state.finished) {
    const char *p = state.string;
    const int num = get_number_or_range(state);
    if (num == 0) {
      warning("bad display number at or near '%s'", p);
      continue;
    }
    auto it = std::find_if(displays().chain.begin(), displays().chain.end(),
                           [num](const display &d) { return d.number == num; });
    if (it == displays().chain.end())
      printf_unfiltered("No display number %d.\n", num);
    else
      action(*it);
  }
}

void delete_display(int number) {
  displays().chain.remove_if([number](const display &d) { return d.number == number; });
}

void undisplay_command(command_args args, int) {
  if (args == nullptr) {
    if (query("Delete all auto-display expressions? ")) clear_displays();
    dont_repeat();
    return;
  }
  map_display_numbers(args, [](display &d) { delete_display(d.number); });
  dont_repeat();
}

void enable_disable_display_command(command_args args, bool enable) {
  if (args == nullptr) {
    for (display &d : displays().chain) d.enabled_p = enable;
    return;
  }
  map_display_numbers(args, [enable](display &d) { d.enabled_p = enable; });
}

void display_info(command_args, int) {
  if (displays().chain.empty()) {
    printf_unfiltered("There are no auto-display expressions now.\n");
    return;
  }
  printf_filtered("Auto-display expressions now in effect:\nNum Enb Expression\n");
  for (display &d : displays().chain) {
    printf_filtered("%d:   %c  ", d.number, d.enabled_p ? 'y' : 'n');
    if (examine_style(d))
      printf_filtered("/%d%c%c ", d.format.count, d.format.size, d.format.format);
    else if (d.format.format != 0)
      printf_filtered("/%c ", d.format.format);
    fputs_filtered(d.exp_string, *vesk_stdout());
    if (d.block != nullptr && !contained_in(get_selected_block(nullptr), d.block))
      printf_filtered(" (cannot be evaluated in the current context)");
    printf_filtered("\n");
    vesk_flush(*vesk_stdout());
  }
}

/// Displays whose block or expression belongs to a freed object file are parsed again when next shown.
void clear_dangling_display_expressions(objfile *record) {
  program_space *space = record->pspace;
  if (record->separate_debug_objfile_backlink != nullptr) {
    record = record->separate_debug_objfile_backlink;
    if (record->pspace != space) internal_error(__FILE__, __LINE__, "%s", "objfile->pspace == pspace");
  }
  for (display &d : displays().chain) {
    if (d.pspace != space) continue;
    const bool block_uses = d.block != nullptr && lookup_objfile_from_block(d.block) == record;
    const bool exp_uses = d.exp != nullptr && exp_uses_objfile(*d.exp, record);
    if (block_uses || exp_uses) {
      d.exp.reset();
      d.block = nullptr;
    }
  }
}

} // namespace

void do_displays() {
  for (display &d : displays().chain) do_one_display(d);
}

void clear_displays() { displays().chain.clear(); }

void reset_displays() {
  clear_displays();
  displays().display_number = 0;
  displays().current_display_number = -1;
}

void disable_display(int number) {
  for (display &d : displays().chain)
    if (d.number == number) {
      d.enabled_p = false;
      return;
    }
  printf_unfiltered("No display number %d.\n", number);
}

void disable_current_display() {
  display_state &s = displays();
  if (s.current_display_number >= 0) {
    disable_display(s.current_display_number);
    fprintf_unfiltered(*vesk_stderr(), "Disabling display %d to avoid infinite recursion.\n", s.current_display_number);
  }
  s.current_display_number = -1;
}

void _initialize_auto_display() {
  command_tables &t = tables();
  add_info("display", display_info, "Expressions to display when program stops, with code numbers.");
  add_com("undisplay", class_vars, undisplay_command,
          "Cancel some expressions to be displayed when program stops.\n"
          "Arguments are the code numbers of the expressions to stop displaying.\n"
          "No argument means cancel all automatic-display expressions.\n"
          "\"delete display\" has the same effect as this command.\n"
          "Do \"info display\" to see current list of code numbers.");
  cmd_list_element *c = add_com("display", class_vars, display_command,
                                "Print value of expression EXP each time the program stops.\n"
                                "/FMT may be used before EXP as in the \"print\" command.\n"
                                "/FMT \"i\" or \"s\" or including a size-letter is allowed,\n"
                                "as in the \"x\" command, and then EXP is used to get the address to examine\n"
                                "and examining is done as in the \"x\" command.\n\n"
                                "With no argument, display all currently requested auto-display expressions.\n"
                                "Use \"undisplay\" to cancel display requests previously made.");
  set_cmd_completer(c, expression_completer);
  add_cmd(
      "display", class_vars, [](command_args args, int) { enable_disable_display_command(args, true); },
      "Enable some expressions to be displayed when program stops.\n"
      "Arguments are the code numbers of the expressions to resume displaying.\n"
      "No argument means enable all automatic-display expressions.\n"
      "Do \"info display\" to see current list of code numbers.",
      t.enablelist);
  add_cmd(
      "display", class_vars, [](command_args args, int) { enable_disable_display_command(args, false); },
      "Disable some expressions to be displayed when program stops.\n"
      "Arguments are the code numbers of the expressions to stop displaying.\n"
      "No argument means disable all automatic-display expressions.\n"
      "Do \"info display\" to see current list of code numbers.",
      t.disablelist);
  add_cmd("display", class_vars, undisplay_command,
          "Cancel some expressions to be displayed when program stops.\n"
          "Arguments are the code numbers of the expressions to stop displaying.\n"
          "No argument means cancel all automatic-display expressions.\n"
          "Do \"info display\" to see current list of code numbers.",
          t.deletelist);
  observers().free_objfile.attach(clear_dangling_display_expressions);
  // Once every symbol was discarded, no display has anything left to show. Otherwise symbols may have been read again
  // in place, under parsed expressions that still point at the old ones: each display is parsed again from its text
  // when next shown.
  observers().new_objfile.attach([](objfile *record) {
    if (record != nullptr) return;
    program_space *space = current_program_space();
    if (space->objfiles.empty()) return clear_displays();
    for (display &d : displays().chain) {
      if (d.pspace != space) continue;
      d.exp.reset();
      d.block = nullptr;
    }
  });
}

} // namespace vesk
