// Line-number programs: the header, the tables of directories and files, and the machine that runs the opcodes.
// Nothing here allocates.
#pragma once

#include "formats/dwarf/constants.h"
#include "formats/dwarf/cursor.h"

struct dwarf_line_header : dwarf_extent {
  uint16_t version = 0;
  uint64_t prologue_length = 0;
  uint64_t program_offset = 0; ///< Where that length says that the opcodes begin.
  uint8_t minimum_instruction_length = 0;
  uint8_t maximum_ops_per_insn = 1;
  uint8_t default_is_stmt = 0;
  int8_t line_base = 0;
  uint8_t line_range = 0;
  uint8_t opcode_base = 0;
  byte_view standard_opcode_lengths; ///< The operand counts of the opcodes from 1 on; cut short where the cursor ends.
};

/// Reads the rest of a header whose extent was just read, judging nothing. The directories follow, then the files.
dwarf_line_header read_dwarf_line_header(dwarf_cursor &in, const dwarf_extent &extent);

struct dwarf_file_entry {
  std::string_view name;
  uint64_t directory = 0; ///< From 1; 0 is that of the compilation.
  uint64_t time = 0;
  uint64_t size = 0;
};

// The next item of each table; nothing at its end, which is skipped.
std::optional<std::string_view> read_dwarf_directory(dwarf_cursor &in);
std::optional<dwarf_file_entry> read_dwarf_file_entry(dwarf_cursor &in);

struct dwarf_line_registers {
  uint64_t address = 0;
  uint64_t file = 1;
  uint32_t line = 1;
  uint32_t column = 0;
  uint32_t discriminator = 0;
  uint32_t isa = 0;
  uint8_t op_index = 0;
  bool is_stmt = false;
  bool basic_block = false;
  bool prologue_end = false;
  bool epilogue_begin = false;
  bool end_sequence = false;
};

/// One instruction of a program, as it was carried out.
struct dwarf_line_operation {
  enum class family : uint8_t { special, standard, extended };

  family kind = family::standard;
  /// A special opcode less the opcode base, a `DW_LNS_` or a `DW_LNE_` code; 0 for an extended one of length 0.
  uint8_t opcode = 0;
  bool adds_row = false;
  uint64_t operand = 0;           ///< The one number that most opcodes take.
  uint64_t operation_advance = 0; ///< By how many operations it moved on...
  uint64_t address_advance = 0;   ///< ...and by how many bytes.
  int64_t line_advance = 0;
  uint64_t length = 0;   ///< That an extended opcode claims, its code included.
  byte_view operands;    ///< The bytes behind the code of an extended or an unknown standard opcode.
  dwarf_file_entry file; ///< Of `DW_LNE_define_file`.

  bool is(dwarf_line_opcode code) const { return kind == family::standard && opcode == code; }
  bool is(dwarf_extended_line_opcode code) const { return kind == family::extended && opcode == code; }
};

/// What tells where an extended opcode of the standard ends.
enum class dwarf_extended_size : bool {
  by_operands, ///< An address is as wide as the cursor's encoding says.
  by_length    ///< The length that it claims, which also gives the width of an address.
};

/// A header whose line range or number of operations is 0 cannot be run as it was meant; it is taken to say 1.
class dwarf_line_machine {
public:
  explicit dwarf_line_machine(const dwarf_line_header &header,
                              dwarf_extended_size extended_size = dwarf_extended_size::by_operands);

  /// Carries out the instruction at `in`. One that is cut short leaves the cursor failed.
  dwarf_line_operation step(dwarf_cursor &in);

  /// After the last instruction; the row, when it added one.
  const dwarf_line_registers &registers() const { return registers_; }

private:
  void begin_row();
  void advance(dwarf_line_operation &operation, uint64_t operations);
  void run_special(dwarf_line_operation &operation);
  void run_standard(dwarf_line_operation &operation, dwarf_cursor &in);
  void skip_unknown(dwarf_line_operation &operation, dwarf_cursor &in) const;
  void run_extended(dwarf_line_operation &operation, dwarf_cursor &in);
  bool run_known_extended(dwarf_line_operation &operation, dwarf_cursor &in);

  dwarf_line_header header_;
  dwarf_extended_size extended_size_;
  dwarf_line_registers registers_;
  bool row_was_added_ = false;
};
