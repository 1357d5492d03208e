// Where a variable lives, in words: the short phrases for common location expressions, and otherwise a disassembly
// of the expression, one operation a line. The commands that explain symbols print the sentence around them.
#pragma once

#include "libquarn/bytes.h"
#include "vesk/readers/dwarf/location_list.h"
#include "vesk/support/core_addr.h"

#include <functional>
#include <string>

namespace vesk {

class ui_file;
class veskarch;
struct symbol;

/// What describing needs of the unit that holds the expression.
struct location_description_context {
  veskarch *arch = nullptr;
  int addr_size = 4;
  int offset_size = 4;
  /// The object file's name, for thread-local variables.
  std::string objfile_name;
  /// Everything is disassembled, pieces included: the DWARF reader's maintenance setting.
  bool always_disassemble = false;
  /// The name and DIE offset of the base type at a unit-relative offset, for the typed operations.
  std::function<std::string(uint64_t die_offset)> type_name;
  /// An entry of the unit's address table.
  std::function<CORE_ADDR(uint64_t index)> addr_index;
  /// The register that a variable placed in register REGNUM (the debugger's number) is read from at the code
  /// address described: the architecture may read another one, as a SPARC leaf's in registers are its out
  /// registers. Unset, or answering REGNUM, for the register itself.
  std::function<int(int regnum)> register_read;
};

/// The name of the register that a DWARF register number stands for.
std::string locexpr_regname(veskarch *arch, uint64_t dwarf_regnum);

/// Prints the operations from `position` on, one a line, stopping before a piece unless `all`; the position after
/// the last one printed.
size_t disassemble_dwarf_expression(ui_file &stream, const location_description_context &context, byte_view exp,
                                    size_t position, size_t end, int indent, bool all);
/// Describes the expression of `sym` at `pc`, part by part.
void locexpr_describe_location_1(const symbol &sym, CORE_ADDR pc, ui_file &stream, byte_view exp,
                                 const location_description_context &context);
/// Describes every entry of a location list.
void loclist_describe_location_1(const symbol &sym, ui_file &stream, byte_view list, const location_list_form &form,
                                 const location_description_context &context);

} // namespace vesk
