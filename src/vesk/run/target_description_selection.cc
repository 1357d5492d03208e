/*
 * Keeps one target description record per inferior and feeds the description to the architecture
 * selection. A search tries the user's file, then the target's XML, then the target's own
 * description, and marks the record as fetched whatever it found. Clearing removes that mark, so
 * the next search reads again. The architecture code gets the result through a callback registered
 * at start-up, which yields null while no search has finished. The commands that set or unset the
 * file name change the current inferior's record, then clear and search, so that the new choice
 * takes effect at once.
 */
#include "vesk/run/target_description_selection.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/target_description_registers.h"
#include "vesk/arch/target_descriptions.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/run/inferior.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/registry.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

// Made with the program, before any program record, so that every record has its slot.
const registry_key<inferior, target_desc_info> info_key_instance;
const registry_key<inferior, target_desc_info> &info_key() { return info_key_instance; }

target_desc_info &info_of(inferior &inf) { return inf.registry_data.emplace(info_key()); }

struct selection_state {
  command_table set_tdesc, show_tdesc, unset_tdesc;
  /// What "set tdesc filename" was given, before it is copied into the program's record.
  std::string filename_setting;
};

// Allocated once and never freed: the commands hold the addresses of the tables and of the string,
// which must stay valid until the process ends.
selection_state &state() {
  static auto *s = new selection_state;
  return *s;
}

// An empty name counts as no name, so a filename set to "" makes the search go straight to the
// target.
bool has_filename(const target_desc_info &info) { return info.filename && !info.filename->empty(); }

void maint_print_c_tdesc(command_args, int) {
  const target_desc *desc = target_current_description_of_inferior();
  const target_desc_info &info = current_target_desc_info();
  if (desc == nullptr) error("There is no target description to print.");
  // A description that came from the target passes the first check and stops here, because the
  // printed source needs the file's name.
  if (!has_filename(info)) error("The current target description did not come from an XML file.");
  print_c_tdesc(*desc, *info.filename, *vesk_stdout());
}

} // namespace

target_desc_info &current_target_desc_info() { return info_of(*current_inferior()); }

const target_desc *target_current_description_of_inferior() {
  if (current_inferior() == nullptr) return nullptr;
  const target_desc_info &info = current_target_desc_info();
  // While a search is still running, `tdesc` may be set but `fetched` is not, so the callers still
  // get null.
  return info.fetched ? info.tdesc : nullptr;
}

void target_find_description() {
  target_desc_info &info = current_target_desc_info();
  if (info.fetched) return;
  // The selected architecture must not carry a description yet; a caller that wants another search
  // has to clear the old one first.
  if (veskarch *arch = target_veskarch(); arch != nullptr && veskarch_target_desc(arch) != nullptr)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "target_find_description",
                   "veskarch_target_desc (target_veskarch ()) == NULL");
  info.tdesc = nullptr;
  // Each source is asked only while the ones before it gave null, so a file that yields nothing
  // falls back to the target.
  if (has_filename(info)) info.tdesc = file_read_description_xml(*info.filename);
  if (info.tdesc == nullptr) info.tdesc = target_read_description_xml(current_target());
  if (info.tdesc == nullptr) info.tdesc = target_read_description(current_target());
  if (info.tdesc != nullptr) {
    veskarch_info request;
    // The request carries the description itself, since the registered callback still answers null
    // until `fetched` is set below.
    request.tdesc = info.tdesc;
    if (!veskarch_update_p(request))
      warning("Architecture rejected target-supplied description");
    else if (tdesc_has_registers(info.tdesc) && tdesc_data(target_veskarch()).arch_regs.empty())
      warning("Target-supplied registers are not supported by the current architecture");
  }
  // Set even when nothing was found or the architecture refused, so the target is not asked again
  // until the record is cleared. An error thrown on the way leaves it false, and the next call
  // searches anew.
  info.fetched = true;
}

void target_clear_description() {
  target_desc_info &info = current_target_desc_info();
  if (!info.fetched) return;
  // The record is reset before the update, so the callback already answers null while the
  // architecture is chosen again.
  info.fetched = false;
  info.tdesc = nullptr;
  veskarch_info request;
  if (!veskarch_update_p(request)) internal_error(__FILE__, __LINE__, "Could not remove target-supplied description");
}

// Both records then point to the same description; only the file name is a copy of its own. The
// architecture is not updated here.
void copy_inferior_target_desc_info(inferior &dest, inferior &src) {
  const target_desc_info &from = info_of(src);
  target_desc_info &to = info_of(dest);
  to.fetched = from.fetched;
  to.tdesc = from.tdesc;
  to.filename = from.filename;
}

bool target_desc_info_from_user_p(const target_desc_info *info) { return info != nullptr && info->filename; }

void _initialize_target_descriptions() {
  (void)info_key();
  set_current_description_source(target_current_description_of_inferior);
  selection_state &s = state();
  command_tables &t = tables();
  add_prefix_cmd(
      "tdesc", class_maintenance,
      [](command_args, int) { help_list(state().set_tdesc, "set tdesc ", all_commands, *vesk_stdout()); },
      "Set target description specific variables.", s.set_tdesc, "set tdesc ", 0, t.setlist);
  add_prefix_cmd(
      "tdesc", class_maintenance, [](command_args, int from_tty) { cmd_show_list(state().show_tdesc, from_tty, ""); },
      "Show target description specific variables.", s.show_tdesc, "show tdesc ", 0, t.showlist);
  add_prefix_cmd(
      "tdesc", class_maintenance,
      [](command_args, int) { help_list(state().unset_tdesc, "unset tdesc ", all_commands, *vesk_stdout()); },
      "Unset target description specific variables.", s.unset_tdesc, "unset tdesc ", 0, t.unsetlist);

  add_setshow_filename_cmd(
      "filename", class_obscure, &s.filename_setting, "Set the file to read for an XML target description",
      "Show the file to read for an XML target description",
      "When set, VESK will read the target description from a local\nfile instead of querying the remote target.",
      [](command_args, int, cmd_list_element *) {
        // The name goes in first, then the clearing, then the search: without the clearing, a
        // record already fetched would make the search return at once and the new file would go
        // unread.
        current_target_desc_info().filename = state().filename_setting;
        target_clear_description();
        target_find_description();
      },
      [](ui_file &stream, int, cmd_list_element *, std::string_view) {
        // Reads the current inferior's record and not the setting's string, which holds the last
        // name given for whichever inferior was current then.
        const target_desc_info &info = current_target_desc_info();
        if (has_filename(info))
          fprintf_filtered(stream, "The target description will be read from \"%s\".\n", *info.filename);
        else
          fputs_filtered("The target description will be read from the target.\n", stream);
      },
      s.set_tdesc, s.show_tdesc);
  add_cmd(
      "filename", class_obscure,
      [](command_args, int) {
        current_target_desc_info().filename.reset();
        target_clear_description();
        target_find_description();
      },
      "Unset the file to read for an XML target description.  When unset,\nVESK will read the description from the "
      "target.",
      s.unset_tdesc);
  add_cmd("c-tdesc", class_maintenance, maint_print_c_tdesc, "Print the current target description as a C source file.",
          t.maintenanceprintlist);
}

} // namespace vesk
