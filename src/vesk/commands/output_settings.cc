#include "vesk/commands/output_settings.h"

#include "vesk/commands/maintenance.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"

#include <deque>

using namespace vesk;

namespace {

void register_screen_settings(command_tables &t) {
  pager_state &p = pager();
  add_setshow_uinteger_cmd(
      "width", class_support, &p.chars_per_line, "Set number of characters where VESK should wrap lines of its output.",
      "Show number of characters where VESK should wrap lines of its output.",
      "This affects where VESK wraps its output to fit the screen width.\n"
      "Setting this to \"unlimited\" or zero prevents VESK from wrapping its output.",
      [](command_args, int, cmd_list_element *) {
        set_screen_size();
        set_width();
      },
      show_sentence("Number of characters vesk thinks are in a line is %s.\n"), t.setlist, t.showlist);
  add_setshow_uinteger_cmd(
      "height", class_support, &p.lines_per_page, "Set number of lines in a page for VESK output pagination.",
      "Show number of lines in a page for VESK output pagination.",
      "This affects the number of lines after which VESK will pause\n"
      "its output and ask you whether to continue.\n"
      "Setting this to \"unlimited\" or zero causes VESK never pause during output.",
      [](command_args, int, cmd_list_element *) { set_screen_size(); },
      show_sentence("Number of lines vesk thinks are in a page is %s.\n"), t.setlist, t.showlist);
  init_page_info();
}

} // namespace

void vesk::initialize_utils() {
  command_tables &t = tables();
  pager_state &p = pager();
  register_screen_settings(t);
  add_setshow_boolean_cmd("pagination", class_support, &p.pagination_enabled, "Set state of VESK output pagination.",
                          "Show state of VESK output pagination.",
                          "When pagination is ON, VESK pauses at end of each screenful of\n"
                          "its output and asks you whether to continue.\n"
                          "Turning pagination off is an alternative to \"set height unlimited\".",
                          {}, show_sentence("State of pagination is %s.\n"), t.setlist, t.showlist);
  if (compatibility().xdb_commands) {
    add_com("am", class_support, [](command_args, int) { pager().pagination_enabled = true; }, "Enable pagination");
    add_com("sm", class_support, [](command_args, int) { pager().pagination_enabled = false; }, "Disable pagination");
  }
  add_setshow_boolean_cmd(
      "sevenbit-strings", class_support, &p.sevenbit_strings, "Set printing of 8-bit characters in strings as \\nnn.",
      "Show printing of 8-bit characters in strings as \\nnn.", "", {},
      show_sentence("Printing of 8-bit characters in strings as \\nnn is %s.\n"), t.setprintlist, t.showprintlist);
  add_setshow_boolean_cmd("timestamp", class_maintenance, &p.debug_timestamp, "Set timestamping of debugging messages.",
                          "Show timestamping of debugging messages.",
                          "When set, debugging messages will be marked with seconds and microseconds.", {},
                          show_sentence("Timestamping debugging messages is %s.\n"), t.setdebuglist, t.showdebuglist);
}

void vesk::_initialize_utils() {
  maintenance_tables &t = maint_tables();
  // The tables of each problem's own prefixes, which live as long as the commands.
  static std::deque<command_table> problem_tables;
  for (internal_problem *problem : {&internal_error_problem(), &internal_warning_problem()}) {
    const std::string name = problem->name;
    command_table &set_table = problem_tables.emplace_back();
    command_table &show_table = problem_tables.emplace_back();
    add_prefix_cmd(
        name, class_maintenance, [](command_args, int) {},
        ::format("Configure what VESK does when %s is detected.", name), set_table, "maintenance set " + name + " ", 0,
        t.maintenance_set_cmdlist);
    add_prefix_cmd(
        name, class_maintenance, [](command_args, int) {}, ::format("Show what VESK does when %s is detected.", name),
        show_table, "maintenance show " + name + " ", 0, t.maintenance_show_cmdlist);
    add_setshow_enum_cmd("quit", class_maintenance, internal_problem_modes, &problem->should_quit,
                         ::format("Set whether VESK should quit when an %s is detected", name),
                         ::format("Show whether VESK will quit when an %s is detected", name), "", {}, {}, set_table,
                         show_table);
    add_setshow_enum_cmd("corefile", class_maintenance, internal_problem_modes, &problem->should_dump_core,
                         ::format("Set whether VESK should create a core file of VESK when %s is detected", name),
                         ::format("Show whether VESK will create a core file of VESK when %s is detected", name), "",
                         {}, {}, set_table, show_table);
  }
}
