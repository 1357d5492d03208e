#include "vesk/arch/disassembly.h"

#include "opcodes/disassemble_info.h"
#include "opcodes/instruction_printer.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_out.h"
#include "vesk/target/target.h"

#include <string>
#include <vector>

namespace vesk {
namespace {

/// Reads the code through the target stack and remembers the address that failed.
class target_disassemble_info final : public disassemble_info {
public:
  explicit target_disassemble_info(std::string &text) : disassemble_info(text) {
    arch = dis_architecture::sparc;
    endian = byte_order::big;
  }
  int read_memory_func(uint64_t address, byte_span destination) override {
    return target_read_memory(address, destination.data(), destination.size()) ? 0 : 1;
  }
  void memory_error_func(int, uint64_t address) override { failed_address = address; }
  void print_address_func(uint64_t address) override { stream += ::format("0x%x", address); }

  std::optional<uint64_t> failed_address;
};

} // namespace

void vesk_disassembly(veskarch *arch, ui_out &out, const char *, int flags, int how_many, CORE_ADDR low,
                      CORE_ADDR high) {
  std::string text;
  target_disassemble_info info(text);
  ui_out_emit_list list(out, "asm_insns");
  int printed = 0;
  for (CORE_ADDR pc = low; pc < high && (how_many < 0 || printed < how_many); ++printed) {
    text.clear();
    info.failed_address.reset();
    const std::optional<unsigned> length = print_insn_sparc(pc, info);
    if (!length)
      throw_error(MEMORY_ERROR, "Cannot access memory at address %s", paddress(arch, info.failed_address.value_or(pc)));
    ui_out_emit_tuple tuple(out, {});
    out.text("   ");
    out.field_core_addr("address", arch, pc);
    out.text(":\t");
    if (flags & DISASSEMBLY_RAW_INSN) {
      std::string raw;
      std::vector<uint8_t> bytes(*length);
      if (target_read_memory(pc, bytes.data(), bytes.size()))
        for (size_t i = 0; i < bytes.size(); ++i) {
          if (i != 0) raw += ' ';
          raw += ::format("%02x", bytes[i]);
        }
      out.field_string("opcodes", raw);
      out.text("\t");
    }
    out.field_string("inst", text);
    out.text("\n");
    pc += *length;
  }
}

} // namespace vesk
