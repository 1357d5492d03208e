#include "opcodes/disassemble_info.h"

#include "libquarn/format.h"
#include "opcodes/instruction_printer.h"

#include <algorithm>
#include <cerrno>

int disassemble_info::read_memory_func(uint64_t address, byte_span destination) {
  if (address < buffer_vma || address - buffer_vma > buffer.size()) return EIO;
  const auto bytes = slice(buffer, (address - buffer_vma) * octets_per_byte, destination.size());
  if (!bytes) return EIO;
  std::ranges::copy(*bytes, destination.begin());
  return 0;
}

void disassemble_info::memory_error_func(int status, uint64_t address) {
  if (status == EIO)
    format_to(stream, "Address 0x%016x is out of bounds.\n", address);
  else
    format_to(stream, "Unknown error %d\n", status);
}

void disassemble_info::print_address_func(uint64_t address) { format_to(stream, "0x%016x", address); }

disassembler_ftype disassembler(dis_architecture architecture) {
  return architecture == dis_architecture::sparc ? print_insn_sparc : nullptr;
}
