// The listing of one section: a label line for each symbol, then a line for each instruction or each row of data.
#pragma once

#include "corvel/feyl/disassembly/address_names.h"
#include "corvel/feyl/source_lines.h"
#include "opcodes/disassemble_info.h"

namespace corvel {

/// What the sections of one object share.
struct disassembly_setting {
  dumped_object &object;
  disassembler_ftype disassemble_fn;
  std::optional<byte_order> endian;
  label_table labels;
  source_lines source;
};

/// Relocations in the order of their addresses, which count from `origin`.
struct relocation_queue {
  std::span<const arelent> entries;
  orx_vma origin = 0;
};

class section_disassembly final : disassemble_info {
public:
  /// `contents` is empty for a section that the file holds no bytes of; it reads as zeros.
  section_disassembly(disassembly_setting &setting, asection &section, byte_view contents, relocation_queue relocations,
                      std::string &instruction_text);

  void print(offset_range range);

private:
  int read_memory_func(uint64_t address, byte_span destination) override;
  void print_address_func(uint64_t address) override;
  bool symbol_at_address_func(uint64_t address) override;

  bool holds_data(const label *start, orx_vma address) const;
  void disassemble_bytes(offset_range chunk, bool instructions);

  /// These three print a line or more and give the number of bytes that they stand for; 0 when they have nothing.
  orx_vma skip_zeroes(offset_range rest);
  orx_vma print_instruction(orx_vma offset);
  orx_vma print_data(offset_range rest);

  void begin_line(orx_vma offset);
  void append_line_address(orx_vma offset);
  void append_raw_bytes(orx_vma offset, orx_vma count);
  void append_columns(offset_range bytes, orx_vma per_line, std::string_view separator);
  bool has_relocation_before(orx_vma offset) const;
  void print_relocation(const arelent &relocation);

  uint8_t byte_at(orx_vma offset) const { return buffer.empty() ? 0 : buffer[offset]; }

  disassembly_setting &setting_;
  const dump_options &options_;
  output_stream &out_;
  asection &section_;
  address_names names_;
  relocation_queue relocations_;
  int address_width_;
  bool show_raw_;
};

} // namespace corvel
