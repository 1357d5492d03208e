// What an instruction printer works with: the code, the text it writes, and the facts it finds.
#pragma once

#include "libquarn/bytes.h"

#include <cstdint>
#include <optional>
#include <string>

enum class dis_architecture : uint8_t { unknown, sparc };

enum dis_insn_type : uint8_t {
  dis_noninsn,
  dis_nonbranch,
  dis_branch,
  dis_condbranch,
  dis_jsr,
  dis_condjsr,
  dis_dref,
  dis_dref2,
};

/// A caller fills this in once, and again for each section, and hands it to a printer with each address. To read the
/// code from elsewhere or to name addresses, it derives from it: what it needs for that are its own members.
class disassemble_info {
public:
  explicit disassemble_info(std::string &text) : stream(text) {}
  disassemble_info(const disassemble_info &) = delete;
  disassemble_info &operator=(const disassemble_info &) = delete;
  virtual ~disassemble_info() = default;

  /// Fills `destination` with the code at `address`, and gives 0 or an error number. By default from `buffer`.
  [[nodiscard]] virtual int read_memory_func(uint64_t address, byte_span destination);
  /// Reports a failed read; by default in `stream`.
  virtual void memory_error_func(int status, uint64_t address);
  /// Appends an address operand to `stream`; by default as a number.
  virtual void print_address_func(uint64_t address);
  /// Whether a symbol starts exactly at the address.
  virtual bool symbol_at_address_func(uint64_t /*address*/) { return true; }

  /// The printer appends its text here, without a newline.
  std::string &stream;

  dis_architecture arch = dis_architecture::unknown;
  /// The machine number within the architecture, as the object library counts them.
  unsigned long mach = 0;
  std::optional<byte_order> endian;
  /// The options that the user gave for the printer.
  std::string disassembler_options;

  byte_view buffer;
  uint64_t buffer_vma = 0;
  unsigned octets_per_byte = 1;

  /// Set by the printer, together with the members below.
  bool insn_info_valid = false;
  uint8_t branch_delay_insns = 0;
  /// The size of the data that a `dis_dref` refers to.
  uint8_t data_size = 0;
  dis_insn_type insn_type = dis_noninsn;
  /// Where the instruction branches to, or the data that it refers to.
  uint64_t target = 0;
};

/// Prints the instruction at an address and gives its length; nothing when it could not be read.
using disassembler_ftype = std::optional<unsigned> (*)(uint64_t address, disassemble_info &info);

/// The printer for an architecture; null when there is none.
disassembler_ftype disassembler(dis_architecture architecture);
