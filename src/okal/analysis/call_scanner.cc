#include "okal/analysis/call_scanner.h"

#include "libquarn/byte_reader.h"
#include "orx/core/error.h"
#include "orx/core/section_contents.h"

namespace okal {
namespace {

constexpr unsigned word_size = executable::instruction_size;

/// A call has 01 in its top bits; the other thirty are the distance in words.
constexpr bool is_call(uint32_t instruction) { return instruction >> 30 == 1; }
constexpr uint32_t call_destination(uint32_t pc, uint32_t instruction) { return pc + instruction * word_size; }

} // namespace

call_scanner::call_scanner(const settings &options, const executable &program)
    : trace_(options.trace), program_(program) {
  if (!options.ignore_direct_calls) return;
  core_text_space_ = orx_get_full_section_contents(program.text());
  if (core_text_space_) return;
  orx_perror("orx_get_section_contents");
  complain("can't do -c");
}

void call_scanner::add_static_calls(profile &data) const {
  if (!core_text_space_) return;
  if (program_.file().arch() != orx_arch_sparc) {
    complain("-c not supported on architecture %s", program_.file().printable_name());
    return;
  }
  for (Sym &symbol : data.symtab)
    sparc_find_call(data, symbol,
                    data.histograms.hist_clip_symbol_address({symbol.addr, data.symtab.limit_of(symbol)}));
}

void call_scanner::sparc_find_call(profile &data, Sym &parent, address_range range) const {
  trace_(trace_calls, "[find_call] %s: 0x%lx to 0x%lx\n", parent.name, range.low, range.high);
  if (range.empty()) return;
  const uint64_t text_start = program_.text().vma;
  uint64_t pc = align_up(std::max(range.low, text_start), word_size);
  byte_reader code(*core_text_space_, program_.order());
  code.seek(pc - text_start);

  for (; pc < range.high && code.remaining() >= word_size; pc += word_size) {
    const uint32_t instruction = code.u32();
    if (!is_call(instruction)) continue;
    trace_(trace_calls, "[find_call] 0x%lx: callf", pc);
    if (Sym *child = symbol_starting_at(data, call_destination(static_cast<uint32_t>(pc), instruction)))
      data.arcs.arc_add(parent, *child, 0);
    else
      trace_(trace_calls, "\tbut it's a botch\n");
  }
}

Sym *call_scanner::symbol_starting_at(profile &data, uint64_t address) const {
  Sym *symbol = data.histograms.hist_check_address(address) ? data.symtab.sym_lookup(address) : nullptr;
  if (!symbol) return nullptr;
  trace_(trace_calls, "\tdest_pc=0x%lx, (name=%s, addr=0x%lx)\n", address, symbol->name, symbol->addr);
  return symbol->addr == address ? symbol : nullptr;
}

} // namespace okal
