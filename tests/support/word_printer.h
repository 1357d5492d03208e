// Disassembles one instruction word to text that assembles back wherever it stands.
#pragma once

#include "libquarn/bytes.h"
#include "libquarn/format.h"
#include "opcodes/instruction_printer.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

/// Shows a target relative to the instruction, and keeps the comments about `sethi` pairs away.
class one_word : public disassemble_info {
public:
  one_word() : disassemble_info(text_) {}

  std::string print(uint32_t word, unsigned long machine = 1) {
    store_unsigned(bytes_, word);
    buffer = bytes_;
    mach = machine;
    endian = byte_order::big;
    print_insn_sparc(0, *this);
    return std::exchange(text_, {});
  }

  void print_address_func(uint64_t address) override { format_to(stream, ".%+d", static_cast<int32_t>(address)); }

private:
  std::string text_;
  std::array<uint8_t, 4> bytes_ = {};
};
