// ".debug_line" as the table of rows that its programs make.
#include "corvel/feyl/dwarf/lines.h"

namespace corvel {
namespace {

constexpr std::string_view unknown_name = "<unknown>";
constexpr size_t name_width = 35, longest_narrow_directory = 75;

class row_printer {
public:
  row_printer(output_stream &out, dwarf_cursor &in, const dwarf_line_header &header, bool wide)
      : out_(out), in_(in), header_(header), wide_(wide), tables_(line_tables::read(in)),
        machine_(header, dwarf_extended_size::by_length) {}

  void print() {
    if (!tables_.files.empty()) print_title(tables_.files.front());
    while (!in_.at_end() && in_.offset() < header_.end()) {
      const uint64_t offset = in_.offset();
      const dwarf_line_operation operation = machine_.step(in_);
      if (operation.kind == dwarf_line_operation::family::extended)
        follow_extended(operation, offset);
      else if (operation.adds_row)
        print_row(operation);
      else if (operation.is(DW_LNS_set_file))
        print_file_change(operation.operand);
      else if (operation.is(DW_LNS_set_isa))
        out_.print("  Set ISA to %lu\n", operation.operand);
      else if (operation.opcode > DW_LNS_set_isa)
        print_unknown_opcode(out_, header_, operation);
    }
    out_.put('\n');
  }

private:
  std::string_view directory_of(const dwarf_file_entry &file) const {
    return file.directory == 0 ? "." : tables_.directory(file.directory).value_or(unknown_name);
  }

  void print_title(const dwarf_file_entry &file) {
    if (tables_.directories.empty())
      out_.print("CU: %s:\n", file.name);
    else if (wide_ || directory_of(file).size() <= longest_narrow_directory)
      out_.print("CU: %s/%s:\n", directory_of(file), file.name);
    else
      out_.print("%s:\n", file.name);
    out_.write("File name                            Line number    Starting address\n");
  }

  void print_file_change(uint64_t number) {
    const dwarf_file_entry *const file = tables_.file(number);
    if (tables_.files.empty())
      out_.print("\n [Use file table entry %d]\n", static_cast<int32_t>(number - 1));
    else if (!file)
      out_.print("\n%s:\n", unknown_name);
    else if (file->directory == 0)
      out_.print("\n./%s:[++]\n", file->name);
    else if (tables_.directories.empty())
      out_.print("\n [Use directory table entry %d]\n", static_cast<int32_t>(file->directory - 1));
    else
      out_.print("\n%s/%s:\n", directory_of(*file), file->name);
  }

  void follow_extended(const dwarf_line_operation &operation, uint64_t offset) {
    if (operation.length == 0) {
      warn("Badly formed extended line op encountered!\n");
      return in_.seek(offset + 1);
    }
    switch (operation.opcode) {
    case DW_LNE_define_file: return tables_.files.push_back(operation.file);
    case DW_LNE_end_sequence:
    case DW_LNE_set_address:
    case DW_LNE_set_discriminator:
    case DW_LNE_HP_set_sequence: return;
    default: return out_.print("UNKNOWN (%u): length %d\n", operation.opcode, static_cast<int32_t>(operation.length));
    }
  }

  void print_row(const dwarf_line_operation &operation) {
    const dwarf_line_registers &row = machine_.registers();
    const dwarf_file_entry *const file = tables_.file(row.file);
    std::string_view name = file ? file->name : unknown_name;
    if (!wide_ && name.size() > name_width) name.remove_prefix(name.size() - name_width);
    out_.print("%-*s  %11d  %#18llx%s\n", name_width, name, row.line, row.address, op_index_text(header_, row));
    // The layout has an empty line after the special opcode of the same number, too.
    if (operation.opcode == DW_LNS_copy) out_.put('\n');
  }

  output_stream &out_;
  dwarf_cursor &in_;
  const dwarf_line_header &header_;
  bool wide_;
  line_tables tables_;
  dwarf_line_machine machine_;
};

} // namespace

void display_debug_lines_decoded(output_stream &out, const dwarf_section &section, bool wide) {
  out.print("Decoded dump of debug contents of section %s:\n\n", section.name);
  for (dwarf_cursor in = section.cursor(); !in.at_end();) {
    const auto header = read_debug_line_header(in);
    if (!header) return;
    if (check_line_range(in, *header)) row_printer(out, in, *header, wide).print();
  }
}

} // namespace corvel
