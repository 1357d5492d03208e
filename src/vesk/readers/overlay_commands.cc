/*
 * Implements the commands that choose the overlay mode and mark overlay sections as mapped or
 * unmapped. The mode in overlays() and the ovly_mapped mark of each section are the shared state:
 * mapping and unmapping by hand need a mode other than off, and mapping one section unmaps those
 * it overlaps. _initialize_overlays hangs the subcommands on one table, which the bare prefix
 * command also uses for its help.
 */
#include "vesk/readers/overlay_commands.h"

#include "vesk/commands/command.h"
#include "vesk/commands/common_settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"

#include "orx/core/section.h"

#include <string>

namespace vesk {
namespace {

// Callers use args straight after this returns, so they rely on error() not coming back. Automatic
// mode passes as well as manual; only off is refused.
void require_overlay_debugging(command_args args) {
  if (overlays().overlay_debugging == ovly_off)
    error("Overlay debugging not enabled.  Use either the 'overlay auto' or\nthe 'overlay manual' command.");
  if (!args || !*args) error("Argument required: name of an overlay section");
}

void map_overlay_command(command_args args, int) {
  require_overlay_debugging(args);
  obj_section *found = nullptr;
  for_each_section([&](obj_section &section) {
    if (!section_is_overlay(&section) || section.the_orx_section->name != args) return false;
    found = &section;
    return true;
  });
  if (!found) error("No overlay section called %s", std::string(args));
  found->ovly_mapped = 1;
  const CORE_ADDR start = found->addr(), end = found->endaddr();
  // Two overlays cannot occupy the same addresses, so mapping one evicts the others there. Ranges
  // are half-open: with the new section at 0x1000-0x2000, one at 0x1800-0x2800 is unmapped, while
  // one at 0x2000-0x3000 stays.
  for_each_section([&](obj_section &other) {
    // The section overlaps itself, so without the identity test it would lose the mark just set.
    // Only marks equal to 1 are cleared; other values stay as they are.
    if (&other != found && other.ovly_mapped == 1 && start < other.endaddr() && other.addr() < end) {
      other.ovly_mapped = 0;
      if (common().info_verbose)
        printf_unfiltered("Note: section %s unmapped by overlap\n", std::string(other.the_orx_section->name));
    }
    // False keeps the walk going, since several mapped sections may overlap the new one.
    return false;
  });
}

void unmap_overlay_command(command_args args, int) {
  require_overlay_debugging(args);
  obj_section *found = nullptr;
  for_each_section([&](obj_section &section) {
    if (section.the_orx_section->name != args) return false;
    found = &section;
    return true;
  });
  if (!found) error("No overlay section called %s", std::string(args));
  // Only a mark of exactly 1 counts as mapped, so unmapping the same section twice in a row
  // reports an error the second time.
  if (found->ovly_mapped != 1) error("Section %s is not mapped", std::string(args));
  found->ovly_mapped = 0;
}

void list_overlays_command(command_args, int) {
  int shown = 0;
  // With overlays off the walk is skipped, shown stays 0 and the closing message is printed.
  if (overlays().overlay_debugging != ovly_off)
    for_each_section([&](obj_section &section) {
      if (!section_is_mapped(&section)) return false;
      const veskarch *arch = get_objfile_arch(*section.owner);
      // Both ranges share one size and print an exclusive end: lma 0x8000, vma 0x1000 and size
      // 0x200 give 0x8000 - 0x8200, mapped at 0x1000 - 0x1200.
      const CORE_ADDR lma = section.the_orx_section->lma, vma = section.the_orx_section->vma,
                      size = section.the_orx_section->size;
      printf_filtered("Section %s, loaded at ", std::string(section.the_orx_section->name));
      fputs_filtered(paddress(arch, lma), *vesk_stdout());
      fputs_filtered(" - ", *vesk_stdout());
      fputs_filtered(paddress(arch, lma + size), *vesk_stdout());
      printf_filtered(", mapped at ");
      fputs_filtered(paddress(arch, vma), *vesk_stdout());
      fputs_filtered(" - ", *vesk_stdout());
      fputs_filtered(paddress(arch, vma + size), *vesk_stdout());
      printf_filtered("\n");
      ++shown;
      return false;
    });
  if (!shown) printf_filtered("No sections are mapped.\n");
}

// Changes the mode alone; the ovly_mapped marks of the sections are not touched here.
void set_mode(overlay_debugging_mode mode, const char *message) {
  overlays().overlay_debugging = mode;
  if (common().info_verbose) printf_unfiltered("%s\n", message);
}

void overlay_manual_command(command_args, int) { set_mode(ovly_on, "Overlay debugging enabled."); }
void overlay_off_command(command_args, int) { set_mode(ovly_off, "Overlay debugging disabled."); }
void overlay_auto_command(command_args, int) { set_mode(ovly_auto, "Automatic overlay debugging enabled."); }

void overlay_load_command(command_args, int) {
  // The hook may be empty, so it is tested before the call. The mode is not checked: this command
  // also runs while overlay debugging is off.
  if (!overlays().overlay_update) error("This target does not know how to read its overlay state.");
  overlays().overlay_update(nullptr);
}

// Built on first call, so it exists whenever start-up code asks for it, and it lives on for later
// help requests.
command_table &overlay_cmdlist() {
  static command_table table;
  return table;
}

void overlay_command(command_args, int) {
  printf_unfiltered("\"overlay\" must be followed by the name of an overlay command.\n");
  help_list(overlay_cmdlist(), "overlay ", all_commands, *vesk_stdout());
}

} // namespace

void _initialize_overlays() {
  command_table &list = overlay_cmdlist();
  // The prefix is added before the aliases below, which refer to it by name.
  add_prefix_cmd("overlay", class_support, overlay_command, "Commands for debugging overlays.", list, "overlay ", 0,
                 tables().cmdlist);
  add_com_alias("ovly", "overlay", class_alias, true);
  add_com_alias("ov", "overlay", class_alias, true);
  add_cmd("map-overlay", class_support, map_overlay_command, "Assert that an overlay section is mapped.", list);
  add_cmd("unmap-overlay", class_support, unmap_overlay_command, "Assert that an overlay section is unmapped.", list);
  add_cmd("list-overlays", class_support, list_overlays_command, "List mappings of overlay sections.", list);
  add_cmd("manual", class_support, overlay_manual_command, "Enable overlay debugging.", list);
  add_cmd("off", class_support, overlay_off_command, "Disable overlay debugging.", list);
  add_cmd("auto", class_support, overlay_auto_command, "Enable automatic overlay debugging.", list);
  add_cmd("load-target", class_support, overlay_load_command, "Read the overlay mapping state from the target.", list);
}

} // namespace vesk
