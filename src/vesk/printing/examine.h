// Examining memory: "x" shows units of one size under one format, several a line, each line headed by the symbolic
// address of its first unit, and remembers where it stopped so that "x" alone goes on. The displays examine the same
// way, and the commands that report code addresses set the next address to examine.
#pragma once

#include "vesk/printing/print_commands.h"
#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

namespace vesk {

class veskarch;

/// What the last print or examination left for the next one.
struct examine_state {
  CORE_ADDR next_address = 0;
  /// Null until an address was first given.
  veskarch *next_veskarch = nullptr;
  CORE_ADDR last_examine_address = 0;
  /// The last unit examined, held beyond the command that made it.
  value_ref_ptr last_examine_value;
  /// The branch-delay instructions after the last instruction disassembled.
  int branch_delay_insns = 0;
  char last_size = 'w';
  /// Whether the last examination examined any unit.
  bool examined_a_unit = false;
};
examine_state &examination();

/// Prints `fmt.count` units from `address` under `fmt`.
void do_examine(const format_data &fmt, veskarch *arch, CORE_ADDR address);
/// Makes the address the next to examine and sets "$_" to it as a data pointer.
void set_next_address(veskarch *arch, CORE_ADDR address);
/// "=> " for the selected frame's code address, three blanks for any other.
const char *pc_prefix(CORE_ADDR address);

void _initialize_examine();

} // namespace vesk
