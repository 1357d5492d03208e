// Ranged breakpoints: "break-range START, END" stops whenever the program executes an instruction in the range, with
// the range registers the target has for it.

#include "vesk/breakpoints/breakpoint.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/breakpoint_creation.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/values/value_format.h"

#include <cstdint>

namespace vesk {
namespace {

// Turns two source locations into one address range and stops the program when it executes
// anywhere inside it. The command parses the start, then the end relative to the start, resolves
// both to addresses, and keeps the inclusive range as a start address plus a byte length on the
// breakpoint's single location. The hit test and the listing methods work from that address and
// length. The two location strings are kept beside them as typed, to write the command out again.
const char *skip_blanks(const char *text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

/// The last address of the range: the end given as an address, or the last byte of the end line's code.
CORE_ADDR range_end_of(const symtab_and_line &sal) {
  // An end given as an address is taken as it stands, so "*0x1010" makes 0x1010 the last address
  // that can stop the program.
  if (sal.explicit_pc) return sal.pc;
  CORE_ADDR start = 0, end = 0;
  if (!find_line_pc_range(sal, &start, &end)) error("Could not find location of the end of the range.");
  // The line table's end is exclusive: a line covering 0x1010 up to 0x1018 ends the range at
  // 0x1017.
  return end - 1;
}

/// The one position a range end may name.
const symtab_and_line &single_position(const linespec_result &canonical, const char *missing) {
  if (canonical.sals.empty()) error("%s", missing);
  // Positions are nested two deep, so both levels must hold exactly one; a location that resolves
  // to several places is refused because the breakpoint has a single location to carry the length.
  if (canonical.sals.size() > 1 || canonical.sals.front().sals.size() != 1)
    error("Cannot create a ranged breakpoint with multiple locations.");
  // The reference points into the canonical result. Callers copy it, which lets them resolve the
  // address later without changing that result.
  return canonical.sals.front().sals.front();
}

void break_range_command(command_args arg, int from_tty) {
  (void)from_tty;
  // A negative count means no support. It has to be ruled out before the sum below, where it would
  // lower the total.
  if (target_ranged_break_num_registers() < 0) error("This target does not support hardware ranged breakpoints.");
  // The registers in use plus those for one more range: with 2 used and 2 needed per range, the
  // target is asked about 4.
  const int wanted = hw_breakpoint_used_count() + target_ranged_break_num_registers();
  if (target_can_use_hw_breakpoint(bp_hardware_breakpoint, wanted, 0) < 0)
    error("Hardware breakpoints used exceeds limit.");

  const char *text = arg != nullptr ? skip_blanks(arg) : "";
  if (*text == '\0') error("No address range specified.");

  const char *start_text = text;
  linespec_result start_canonical;
  parse_breakpoint_sals(&text, start_canonical);
  // Parsing leaves the cursor where the start location ends, so anything but a comma there means
  // that no end was given.
  if (*text != ',') error("Too few arguments.");
  symtab_and_line start = single_position(start_canonical, "Could not find location of the beginning of the range.");
  const std::string addr_string_start(start_text, text);

  // "+OFFSET" at the end counts from the start's line.
  text = skip_blanks(text + 1);
  const char *end_text = text;
  linespec_result end_canonical;
  decode_line_full(text, DECODE_LINE_FUNFIRSTLINE, start.symtab, start.line, end_canonical, nullptr, nullptr);
  symtab_and_line end = single_position(end_canonical, "Could not find location of the end of the range.");
  const std::string addr_string_end(end_text, text);

  resolve_sal_pc(start);
  // Both ends need their addresses before the comparison below, since a location given by line may
  // not carry one yet.
  resolve_sal_pc(end);
  const CORE_ADDR last = range_end_of(end);
  // Equal addresses pass, giving a range of one.
  if (start.pc > last) error("Invalid address range, end precedes start.");
  // Both ends belong to the range, hence the extra one: 0x1000 to 0x100f has length 16.
  const int32_t length = int32_t(uint32_t(last - start.pc + 1));
  if (length < 0) error("Address range too large.");
  // Both ends fell on the same address, so the start's text alone describes the breakpoint. It
  // goes through the general creation path with the ordinary operations, and nothing below runs
  // for it.
  if (length == 1) {
    // A range of one instruction is a hardware breakpoint there.
    create_breakpoint(get_current_arch(), addr_string_start.c_str(), nullptr, 0, nullptr, true, false,
                      bp_hardware_breakpoint, 0, breakpoint_state().pending_break_support, bkpt_breakpoint_ops, 1, true,
                      false, 0);
    return;
  }

  breakpoint *b = set_raw_breakpoint(get_current_arch(), start, bp_hardware_breakpoint, ranged_breakpoint_ops);
  // The count is raised first and then read back, so the new breakpoint takes the next free
  // number.
  set_breakpoint_count(breakpoint_state().breakpoint_count + 1);
  b->number = breakpoint_state().breakpoint_count;
  b->disposition = disp_donttouch;
  b->addr_string = addr_string_start;
  b->addr_string_range_end = addr_string_end;
  // The length must be in place before the breakpoint is announced and the global location list
  // updated, because print_mention works out the last address from it.
  b->loc.front()->length = length;
  mention(*b);
  observers().breakpoint_created.notify(b);
  update_global_location_list(true);
}

} // namespace

// Only a stop by a trap signal can be a hit. The stop address is passed on both sides of the
// address match, so that call decides on the address spaces alone, and the range test follows.
bool ranged_breakpoint::breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                                       const target_waitstatus &status) {
  if (status.kind != TARGET_WAITKIND_STOPPED || status.sig != VESK_SIGNAL_TRAP) return false;
  // The address spaces as the architecture compares them; then the range itself.
  if (!breakpoint_address_match(location.pspace->aspace, stop_address, aspace, stop_address)) return false;
  // The first test keeps the subtraction from going below zero. With address 0x1000 and length 16,
  // 0x100f is a hit (15 < 16) and 0x1010 is not.
  return stop_address >= location.address && stop_address - location.address < CORE_ADDR(location.length);
}

// The cost is the same for each range, whatever its length.
int ranged_breakpoint::resources_needed(const bp_location &) { return target_ranged_break_num_registers(); }

print_stop_action ranged_breakpoint::print_it(bpstat_entry &entry) {
  if (type != bp_hardware_breakpoint) internal_error(__FILE__, __LINE__, "%s", "b->type == bp_hardware_breakpoint");
  // A ranged breakpoint that has been hit must have exactly one location; anything else is an
  // internal error.
  if (!entry.bp_location_at || loc.size() != 1) internal_error(__FILE__, __LINE__, "%s", "bl && bl->next == NULL");
  return print_breakpoint_hit_heading(*this, "\nRanged breakpoint ", "\nTemporary ranged breakpoint ");
}

bool ranged_breakpoint::print_one(bp_location **last_location) {
  if (loc.size() > 1) internal_error(__FILE__, __LINE__, "%s", "bl == NULL || bl->next == NULL");
  // Having no location is allowed here, unlike in the detail and mention methods, and is passed on
  // as null.
  bp_location *location = loc.empty() ? nullptr : loc.front().get();
  // One address column cannot show two ends, so it is skipped and print_one_detail prints the
  // range on a line of its own.
  if (user_print_options().addressprint) current_uiout()->field_skip("addr");
  annotate_field(5);
  print_breakpoint_location(*this, location);
  *last_location = location;
  return true;
}

void ranged_breakpoint::print_one_detail(ui_out &out) const {
  if (loc.size() != 1) internal_error(__FILE__, __LINE__, "%s", "bl");
  const bp_location &location = *loc.front();
  // Undoes the length calculation of the command: 0x1000 with length 16 gives 0x100f again.
  const CORE_ADDR first = location.address, last = first + CORE_ADDR(location.length) - 1;
  out.text("\taddress range: ");
  string_file range;
  fprintf_unfiltered(range, "[%s, %s]", print_core_address(location.arch, first),
                     print_core_address(location.arch, last));
  out.field_stream("addr", range);
  out.text("\n");
}

void ranged_breakpoint::print_mention() {
  if (loc.size() != 1) internal_error(__FILE__, __LINE__, "%s", "bl");
  ui_out &out = *current_uiout();
  // Machine interface output gets no sentence here.
  if (out.is_mi_like_p()) return;
  const bp_location &location = *loc.front();
  printf_filtered("Hardware assisted ranged breakpoint %d from %s to %s.", number,
                  paddress(location.arch, location.address).c_str(),
                  paddress(location.arch, location.address + CORE_ADDR(location.length) - 1).c_str());
}

// Writes the two saved location strings rather than addresses, so the command is resolved afresh
// when it is read back. The thread part comes last, after both locations.
void ranged_breakpoint::print_recreate(ui_file &stream) {
  fprintf_unfiltered(stream, "break-range %s, %s", addr_string, addr_string_range_end);
  print_recreate_thread(*this, stream);
}

void _initialize_ranged_breakpoints() {
  cmd_list_element *c = add_com(
      "break-range", class_breakpoint, break_range_command,
      "Set a breakpoint for an address range.\nbreak-range START-LOCATION, END-LOCATION\nwhere START-LOCATION and "
      "END-LOCATION can be one of the following:\n  LINENUM, for that line in the current file,\n  FILE:LINENUM, for "
      "that line in that file,\n  +OFFSET, for that number of lines after the current line\n           or the start "
      "of the range\n  FUNCTION, for the first line in that function,\n  FILE:FUNCTION, to distinguish among "
      "like-named static functions.\n  *ADDRESS, for the instruction at that address.\n\nThe breakpoint will stop "
      "execution of the inferior whenever it executes\nan instruction at any address within the [START-LOCATION, "
      "END-LOCATION]\nrange (including START-LOCATION and END-LOCATION).");
  // Both operands are locations, so the location completer suits the whole argument.
  set_cmd_completer(c, location_completer);
}

} // namespace vesk
