// ".debug_line" as it is stored: each program's header, tables and opcodes.
#include "corvel/feyl/dwarf/lines.h"
#include "corvel/feyl/dwarf/wording.h"

namespace corvel {
namespace {

// Shared by the file name table and DW_LNE_define_file, whose rows both come from print_file.
constexpr std::string_view file_columns = "  Entry\tDir\tTime\tSize\tName\n";

// Extensions shown by name alone; print_other_extension does not print any operands they carry.
constexpr std::pair<dwarf_extended_line_opcode, std::string_view> named_extensions[] = {
    {DW_LNE_HP_negate_is_UV_update, "DW_LNE_HP_negate_is_UV_update"},
    {DW_LNE_HP_push_context, "DW_LNE_HP_push_context"},
    {DW_LNE_HP_pop_context, "DW_LNE_HP_pop_context"},
    {DW_LNE_HP_set_file_line_column, "DW_LNE_HP_set_file_line_column"},
    {DW_LNE_HP_set_routine_name, "DW_LNE_HP_set_routine_name"},
    {DW_LNE_HP_set_sequence, "DW_LNE_HP_set_sequence"},
    {DW_LNE_HP_negate_post_semantics, "DW_LNE_HP_negate_post_semantics"},
    {DW_LNE_HP_negate_function_exit, "DW_LNE_HP_negate_function_exit"},
    {DW_LNE_HP_negate_front_end_logical, "DW_LNE_HP_negate_front_end_logical"},
    {DW_LNE_HP_define_proc, "DW_LNE_HP_define_proc"},
};

void print_header(output_stream &out, const dwarf_line_header &header) {
  out.print("  Offset:                      0x%lx\n", header.offset);
  out.print("  Length:                      %ld\n", header.length);
  out.print("  DWARF Version:               %d\n", header.version);
  // The cast keeps the low 32 bits as a signed number, so 0xffffffff prints as -1.
  out.print("  Prologue Length:             %d\n", static_cast<int32_t>(header.prologue_length));
  out.print("  Minimum Instruction Length:  %d\n", header.minimum_instruction_length);
  if (header.version >= 4) out.print("  Maximum Ops per Instruction: %d\n", header.maximum_ops_per_insn);
  out.print("  Initial value of 'is_stmt':  %d\n", header.default_is_stmt);
  out.print("  Line Base:                   %d\n", header.line_base);
  out.print("  Line Range:                  %d\n", header.line_range);
  out.print("  Opcode Base:                 %d\n", header.opcode_base);
}

// `in` covers just the operands of one extended opcode, which hold a run of codes, each with
// operands of its own.
void print_file_correlation(output_stream &out, byte_reader in) {
  out.write("DW_LNE_HP_source_file_correlation\n");
  while (!in.at_end()) {
    switch (const uint64_t code = in.uleb128()) {
    case DW_LNE_HP_SFC_formfeed: out.write("    DW_LNE_HP_SFC_formfeed\n"); break;
    case DW_LNE_HP_SFC_set_listing_line: out.print("    DW_LNE_HP_SFC_set_listing_line (%u)\n", in.uleb128()); break;
    case DW_LNE_HP_SFC_associate: {
      // Separate declarators are evaluated in order, which is not guaranteed for the arguments of
      // one call.
      const uint64_t first = in.uleb128(), second = in.uleb128(), third = in.uleb128();
      out.print("    DW_LNE_HP_SFC_associate (%u,%u,%u)\n", first, second, third);
      break;
    }
    // An unknown code does not tell how many operands follow it, so the rest cannot be split up
    // and is left out.
    default: return out.print("    UNKNOWN DW_LNE_HP_SFC opcode (%u)\n", static_cast<uint32_t>(code));
    }
  }
}

void print_other_extension(output_stream &out, const dwarf_line_operation &operation) {
  for (const auto &[code, name] : named_extensions)
    if (operation.is(code)) return out.print("%s\n", name);
  // The stored length counts the opcode byte too, so a length of 5 is shown as 4, the number of
  // operand bytes.
  out.print("%s: length %d [", operation.opcode >= DW_LNE_lo_user ? "user defined" : "UNKNOWN",
            static_cast<int32_t>(operation.length - 1));
  print_hex_bytes(out, operation.operands);
  out.write("]\n");
}

// Prints one line program. The cursor belongs to the caller and is moved by reference;
// directories, files and statements must be read in that order, because each part starts where the
// one before it stopped. The stream, cursor and header must outlive the object.
class program_printer {
public:
  program_printer(output_stream &out, dwarf_cursor &in, const dwarf_line_header &header)
      : out_(out), in_(in), header_(header), machine_(header, dwarf_extended_size::by_length) {}

  void print() {
    out_.write("\n Opcodes:\n");
    // Numbering starts at 1, as a 0 byte introduces an extended opcode.
    unsigned opcode = 0;
    for (const uint8_t count : header_.standard_opcode_lengths)
      out_.print("  Opcode %d has %d args\n", ++opcode, count);
    print_directories();
    print_files();
    out_.put('\n');

    if (!has_statement()) return out_.write(" No Line Number Statements.\n");
    out_.write(" Line Number Statements:\n");
    while (has_statement()) print_statement();
    out_.put('\n');
  }

private:
  // The program stops at its own end or at the end of the data, whichever comes first.
  bool has_statement() const { return !in_.at_end() && in_.offset() < header_.end(); }

  void print_directories() {
    // Taken before the first read, as the heading is printed only once an entry has been found.
    const uint64_t offset = in_.offset();
    unsigned number = 0;
    while (const auto directory = read_dwarf_directory(in_)) {
      if (number == 0) out_.print("\n The Directory Table (offset 0x%lx):\n", offset);
      out_.print("  %d\t%s\n", ++number, *directory);
    }
    if (number == 0) out_.write("\n The Directory Table is empty.\n");
  }

  // Numbers the entries with last_file_entry_, which lives on so that files defined by opcodes
  // continue the count.
  void print_files() {
    const uint64_t offset = in_.offset();
    while (const auto file = read_dwarf_file_entry(in_)) {
      if (last_file_entry_ == 0) out_.print("\n The File Name Table (offset 0x%lx):\n%s", offset, file_columns);
      print_file(*file);
      // A table needs a terminator behind its last entry, so an entry that uses up the data is
      // shown but also reported.
      if (in_.at_end()) warn("Corrupt file name table entry\n");
    }
    if (last_file_entry_ == 0) out_.write("\n The File Name Table is empty.\n");
  }

  void print_file(const dwarf_file_entry &file) {
    out_.print("  %d\t%u\t%u\t%u\t%s\n", ++last_file_entry_, file.directory, file.time, file.size, file.name);
  }

  void print_statement() {
    using enum dwarf_line_operation::family;
    const uint64_t offset = in_.offset();
    out_.print("  [0x%08lx]", offset);
    // Decodes the operation and applies it, so the registers printed below already hold the new
    // values. It also moves the cursor, which is why the offset was saved first.
    const dwarf_line_operation operation = machine_.step(in_);
    switch (operation.kind) {
    case special:
      out_.print("  Special opcode %d: advance Address by ", operation.opcode);
      print_advance(operation);
      return out_.print(" and Line by %d to %d\n", operation.line_advance, machine_.registers().line);
    case standard: return print_standard(operation);
    // Skips the 0 byte that marks an extended opcode.
    case extended: return print_extended(operation, in_.at(offset + 1));
    }
  }

  // With one operation per instruction the advance is shown in address units, otherwise in
  // operations.
  void print_advance(const dwarf_line_operation &operation) {
    out_.print("%u to 0x%x%s",
               header_.maximum_ops_per_insn == 1 ? operation.address_advance : operation.operation_advance,
               machine_.registers().address, op_index_text(header_, machine_.registers()));
  }

  void print_standard(const dwarf_line_operation &operation) {
    const dwarf_line_registers &registers = machine_.registers();
    switch (operation.opcode) {
    case DW_LNS_copy: return out_.write("  Copy\n");
    case DW_LNS_advance_pc:
    case DW_LNS_const_add_pc:
      out_.write(operation.is(DW_LNS_advance_pc) ? "  Advance PC by " : "  Advance PC by constant ");
      print_advance(operation);
      return out_.put('\n');
    case DW_LNS_advance_line: return out_.print("  Advance Line by %d to %d\n", operation.line_advance, registers.line);
    case DW_LNS_set_file: return out_.print("  Set File Name to entry %d in the File Name Table\n", operation.operand);
    case DW_LNS_set_column: return out_.print("  Set column to %u\n", operation.operand);
    // The opcode carries no value; the one shown is the register after the flip.
    case DW_LNS_negate_stmt: return out_.print("  Set is_stmt to %d\n", registers.is_stmt);
    case DW_LNS_set_basic_block: return out_.write("  Set basic block\n");
    case DW_LNS_fixed_advance_pc:
      return out_.print("  Advance PC by fixed size amount %u to 0x%x\n", operation.operand, registers.address);
    case DW_LNS_set_prologue_end: return out_.write("  Set prologue_end to true\n");
    case DW_LNS_set_epilogue_begin: return out_.write("  Set epilogue_begin to true\n");
    case DW_LNS_set_isa: return out_.print("  Set ISA to %u\n", operation.operand);
    default: return print_unknown_opcode(out_, header_, operation);
    }
  }

  /// `stored` stands at the operation's length.
  void print_extended(const dwarf_line_operation &operation, dwarf_cursor stored) {
    // The length has to be read before at_end can tell whether an opcode follows. Reading it also
    // leaves `stored` at the code, where print_defined_file expects it.
    if (stored.uleb128() == 0 || stored.at_end()) return warn("Badly formed extended line op encountered!\n");
    out_.print("  Extended opcode %d: ", operation.opcode);
    switch (operation.opcode) {
    // Files defined after this are numbered from 1 again.
    case DW_LNE_end_sequence: last_file_entry_ = 0; return out_.write("End of Sequence\n\n");
    case DW_LNE_set_address: return out_.print("set Address to 0x%x\n", operation.operand);
    case DW_LNE_define_file: return print_defined_file(operation, stored);
    case DW_LNE_set_discriminator: return out_.print("set Discriminator to %u\n", operation.operand);
    case DW_LNE_HP_source_file_correlation: return print_file_correlation(out_, byte_reader(operation.operands));
    default: return print_other_extension(out_, operation);
    }
  }

  /// `stored` stands at the operation's code.
  void print_defined_file(const dwarf_line_operation &operation, dwarf_cursor stored) {
    out_.print("define new File Table entry\n%s ", file_columns);
    print_file(operation.file);
    out_.put('\n');
    // Reads the entry a second time, just to measure it. One byte of code, three one-byte numbers
    // and the name "a.c" with its NUL make 1 + 3 + 4 = 8, which the stored length must equal.
    const uint64_t start = stored.offset();
    stored.skip(1);
    read_dwarf_file_entry(stored);
    if (stored.offset() - start != operation.length || stored.at_end()) warn("DW_LNE_define_file: Bad opcode length\n");
  }

  output_stream &out_;
  dwarf_cursor &in_;
  const dwarf_line_header &header_;
  dwarf_line_machine machine_;
  unsigned last_file_entry_ = 0;
};

} // namespace

void display_debug_lines_raw(output_stream &out, const dwarf_section &section) {
  out.print("Raw dump of debug contents of section %s:\n\n", section.name);
  for (dwarf_cursor in = section.cursor(); !in.at_end();) {
    const auto header = read_debug_line_header(in);
    // Without a header there is no length to find the next program by, so the display ends.
    if (!header) return;
    print_header(out, *header);
    // A new printer for each program starts the registers and the file numbering afresh. It
    // advances `in` itself, so the next round begins behind this program.
    if (check_line_range(in, *header)) program_printer(out, in, *header).print();
  }
}

} // namespace corvel
