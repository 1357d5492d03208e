/*
 * Holds the demangling settings, registers the commands that show and change them, and passes
 * names on to the demangler. All of it shares one state object, whose members the settings
 * commands write through pointers. Initialization must fill the list of style names before it
 * picks a style and hands the list to the style setting.
 */
#include "vesk/symbols/demangling.h"

#include "orx/core/operations.h"

#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace vesk {
namespace {

struct demangling_state {
  bool demangle = true;
  bool asm_demangle = false;
  demangling_styles style = auto_demangling;
  /// The names of the styles in the demangler's order, ending in a null: the choices of the setting.
  std::vector<const char *> style_names;
  /// The setting's variable: always one of `style_names`.
  const char *style_string = nullptr;
};

demangling_state &state() {
  // A static object keeps its address for the whole run, which the pointers given to the settings
  // rely on.
  static demangling_state s;
  return s;
}

void show_demangle(ui_file &file, int, cmd_list_element *, std::string_view value) {
  fprintf_filtered(file, "Demangling of encoded C++/ObjC names when displaying symbols is %s.\n", value);
}

void show_asm_demangle(ui_file &file, int, cmd_list_element *, std::string_view value) {
  fprintf_filtered(file, "Demangling of C++/ObjC names in disassembly listings is %s.\n", value);
}

/// "set print" and "show print", which the value printers share, unless a module before this one made them.
void add_print_prefixes() {
  auto &t = tables();
  // Looks the prefix up by name. The set and show lists are checked apart, since one may have it
  // while the other does not.
  const auto has = [](command_table &table) {
    return std::ranges::any_of(table.elements(), [](const cmd_list_element *c) { return c->name == "print"; });
  };
  if (!has(t.setlist)) {
    add_prefix_cmd(
        "print", no_class,
        [](command_args, int) {
          printf_unfiltered("\"set print\" must be followed by the name of a print subcommand.\n");
          help_list(tables().setprintlist, "set print ", all_commands, *vesk_stdout());
        },
        "Generic command for setting how things print.", t.setprintlist, "set print ", 0, t.setlist);
    add_alias_cmd("p", "print", no_class, true, t.setlist);
    add_alias_cmd("pr", "print", no_class, true, t.setlist);
  }
  if (!has(t.showlist)) {
    add_prefix_cmd(
        "print", no_class, [](command_args, int from_tty) { cmd_show_list(tables().showprintlist, from_tty, ""); },
        "Generic command for showing print settings.", t.showprintlist, "show print ", 0, t.showlist);
    add_alias_cmd("p", "print", no_class, true, t.showlist);
    add_alias_cmd("pr", "print", no_class, true, t.showlist);
  }
}

void show_demangling_style_names(ui_file &file, int, cmd_list_element *, std::string_view value) {
  fprintf_filtered(file, "The current C++ demangling style is \"%s\".\n", value);
}

} // namespace

// Returned by reference, so a caller can change the same variable that the setting writes. The
// style below is returned by value, which keeps it in step with its name: both change in
// `set_demangling_style`.
bool &demangle() { return state().demangle; }
bool &asm_demangle() { return state().asm_demangle; }
demangling_styles current_demangling_style() { return state().style; }

bool set_demangling_style(const char *name) {
  auto &s = state();
  // The index serves both tables, because `style_names` is filled in the order of
  // `libquarn_demanglers`. A name not found changes nothing and gives false.
  for (size_t i = 0; i < std::size(libquarn_demanglers); ++i)
    if (libquarn_demanglers[i].demangling_style_name == std::string_view(name)) {
      s.style = libquarn_demanglers[i].demangling_style;
      // Stores the pointer from the list of choices, not the caller's, so the caller's text need
      // not outlive the call. Before initialization the list is empty and only the style is set.
      if (!s.style_names.empty()) s.style_string = s.style_names[i];
      return true;
    }
  return false;
}

std::optional<std::string> vesk_demangle(std::string_view name, demangle_options options) {
  // The `demangle` and `asm_demangle` settings are not consulted here; a caller that should
  // respect them must test them first.
  return orx_demangle(nullptr, name, options);
}

void _initialize_demangler() {
  auto &s = state();
  // Taken by reference, so the stored pointers lead into the table itself and not into a copy that
  // ends with the loop.
  for (const demangler_engine &engine : libquarn_demanglers)
    s.style_names.push_back(engine.demangling_style_name.data());
  // The null comes last and lies beyond the indexes that `set_demangling_style` uses, so it is
  // never picked as a style.
  s.style_names.push_back(nullptr);
  (void)set_demangling_style("auto");

  add_print_prefixes();
  auto &t = tables();
  add_setshow_boolean_cmd("demangle", class_support, &s.demangle,
                          "Set demangling of encoded C++/ObjC names when displaying symbols.",
                          "Show demangling of encoded C++/ObjC names when displaying symbols.", {}, {}, show_demangle,
                          t.setprintlist, t.showprintlist);
  add_setshow_boolean_cmd("asm-demangle", class_support, &s.asm_demangle,
                          "Set demangling of C++/ObjC names in disassembly listings.",
                          "Show demangling of C++/ObjC names in disassembly listings.", {}, {}, show_asm_demangle,
                          t.setprintlist, t.showprintlist);
  // Nothing may be added to `style_names` after this point: growing the vector could move the
  // array passed here. Unlike the two settings above, this one goes directly under "set" and
  // "show", not under "print". The command writes `style_string` first, and the callback then
  // brings `style` into line with it.
  add_setshow_enum_cmd(
      "demangle-style", class_support, s.style_names.data(), &s.style_string, "Set the current C++ demangling style.",
      "Show the current C++ demangling style.",
      "Use `set demangle-style' without arguments for a list of demangling styles.",
      [](command_args, int, cmd_list_element *) {
        // The setting accepts only the listed names, so one is always found.
        if (!set_demangling_style(state().style_string))
          internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "set_demangling_command",
                         "dem->demangling_style != unknown_demangling");
      },
      show_demangling_style_names, t.setlist, t.showlist);
}

} // namespace vesk
