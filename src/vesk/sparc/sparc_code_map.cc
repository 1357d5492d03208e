#include "vesk/sparc/sparc_code_map.h"

#include "opcodes/operation_codes.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/support/answers_by_address.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesk {
namespace {

using namespace sparc_table;

// A write of the processor state, which holds the current window's number.
constexpr unsigned op_write_processor_state = unsigned(op_write_ancillary) + processor_state;

/// Whether a memory access's `op3` stores an integer register: st, stb, sth, std and stx, in any address space.
bool stores_integer(unsigned op3) {
  const unsigned kind = op3 % alternate_space;
  return (kind >= store_word && kind <= store_pair) || kind == store_extended;
}

/// The integer registers that an instruction writes, as a mask of register numbers (%g0 written is nothing).
uint32_t written_registers(sparc_insn x) {
  const uint32_t rd = 1u << x.rd();
  uint32_t written = 0;
  switch (x.op()) {
  case 0: written = x.op2() == 4 ? rd : 0; break;
  case 1: written = 1u << SPARC_O7_REGNUM; break;
  case 2:
    // The state registers, the floating-point and coprocessor operations and flush write no integer register.
    written = (x.op3() >= op_write_ancillary && x.op3() <= impdep2) || x.op3() == op_flush ||
                      x.op3() == op_trap_return || x.op3() == op_trap
                  ? 0
                  : rd;
    break;
  default: {
    const unsigned op3 = x.op3();
    if (op3 < floating_access && !stores_integer(op3))
      written = op3 % alternate_space == load_pair ? rd | (1u << (x.rd() | 1)) : rd; // ldd fills a pair
    else if (op3 == op_compare_and_swap || op3 == op_compare_and_swap_extended)
      written = rd;
  }
  }
  return written & ~1u;
}

/// The floating-point registers that an instruction writes, as a mask of their numbers: a load, or an operation,
/// whose result may fill up to four registers from its destination.
uint32_t written_float_registers(sparc_insn x) {
  if (x.op() == 3 && x.op3() == floating_access + load_word) return 1u << x.rd();
  if (x.op() == 3 && x.op3() == floating_access + load_pair) return 3u << (x.rd() & ~1u);
  if (x.op() == 2 && x.op3() == fpop1) return uint32_t(0xfull << x.rd());
  return 0;
}

/// The integer registers whose values an instruction uses, as a mask of register numbers (%g0 is none): the sources
/// of an arithmetic operation, a jump or a memory access, and the register that a store writes to memory (a pair for
/// a double word).
uint32_t read_registers(sparc_insn x) {
  if (x.op() == 0 || x.op() == 1) return 0;
  if (x.op() == 2 && (x.op3() == op_save || x.op3() == op_restore)) return 0;
  uint32_t read = 1u << x.rs1();
  if (!x.i()) read |= 1u << x.rs2();
  if (x.op() == 3) {
    const unsigned op3 = x.op3();
    if (op3 < floating_access && stores_integer(op3))
      read |= op3 % alternate_space == store_pair ? 3u << (x.rd() & ~1u) : 1u << x.rd();
  }
  return read & ~1u;
}

/// The register whose value an `or` or `add` with %g0 or 0 copies into its destination, unchanged (`mov`).
std::optional<unsigned> copied_register(sparc_insn x) {
  if (x.op() != 2 || (x.op3() != op_add && x.op3() != op_or) || x.rd() == SPARC_G0_REGNUM) return std::nullopt;
  unsigned from = 0;
  if (x.i())
    from = x.simm13() == 0 ? x.rs1() : 0;
  else if (x.rs1() == SPARC_G0_REGNUM)
    from = x.rs2();
  else if (x.rs2() == SPARC_G0_REGNUM)
    from = x.rs1();
  if (from == SPARC_G0_REGNUM || from == x.rd()) return std::nullopt;
  return from;
}

/// The constant that an `or` or `add` of %g0 and a constant, or of %g0 and itself, sets its destination to (`mov`,
/// `clr`).
std::optional<int32_t> set_constant(sparc_insn x) {
  if (x.op() != 2 || (x.op3() != op_add && x.op3() != op_or) || x.rd() == SPARC_G0_REGNUM || x.rs1() != SPARC_G0_REGNUM)
    return std::nullopt;
  if (x.i()) return int32_t(x.simm13());
  if (x.rs2() == SPARC_G0_REGNUM) return int32_t(0);
  return std::nullopt;
}

/// The register and offset of the memory word that a plain `ld` reads into a register other than %g0.
std::optional<std::pair<unsigned, int32_t>> loaded_word(sparc_insn x) {
  constexpr unsigned op3_ld = 0x00;
  if (x.op() != 3 || x.op3() != op3_ld || x.rd() == SPARC_G0_REGNUM) return std::nullopt;
  if (x.i()) return std::pair{x.rs1(), int32_t(x.simm13())};
  if (x.rs2() == SPARC_G0_REGNUM) return std::pair{x.rs1(), int32_t(0)};
  if (x.rs1() == SPARC_G0_REGNUM) return std::pair{x.rs2(), int32_t(0)};
  return std::nullopt;
}

/// Where a load or a store of the ordinary address space moves its bytes: the base register, the constant, the size
/// and whether it stores. The atomic ones (`ldstub`, `swap`) and those of other spaces are not told.
std::optional<code_instruction::memory_access> memory_accessed(sparc_insn x) {
  struct memory_op {
    unsigned op3, size;
    bool store;
  };
  static constexpr memory_op ops[] = {
      {0x00, 4, false}, // ld
      {0x01, 1, false}, // ldub
      {0x02, 2, false}, // lduh
      {0x03, 8, false}, // ldd
      {0x04, 4, true},  // st
      {0x05, 1, true},  // stb
      {0x06, 2, true},  // sth
      {0x07, 8, true},  // std
      {0x09, 1, false}, // ldsb
      {0x0a, 2, false}, // ldsh
      {0x20, 4, false}, // ldf
      {0x23, 8, false}, // lddf
      {0x24, 4, true},  // stf
      {0x27, 8, true},  // stdf
  };
  if (x.op() != 3) return std::nullopt;
  const auto op = std::ranges::find(ops, x.op3(), &memory_op::op3);
  if (op == std::end(ops)) return std::nullopt;
  if (x.i()) return code_instruction::memory_access{x.rs1(), int32_t(x.simm13()), op->size, op->store};
  if (x.rs2() == SPARC_G0_REGNUM) return code_instruction::memory_access{x.rs1(), 0, op->size, op->store};
  if (x.rs1() == SPARC_G0_REGNUM) return code_instruction::memory_access{x.rs2(), 0, op->size, op->store};
  return std::nullopt;
}

/// Whether the instruction writes memory: a store of any kind, to any address space, and the atomic ones.
bool stores_memory(sparc_insn x) {
  if (x.op() != 3) return false;
  const unsigned op3 = x.op3() & 0xf;
  // Stores have op3 4-7 in each row (integer, alternate, floating, coprocessor); ldstub and swap are 0xd and 0xf,
  // and compare-and-swap is 0x3c.
  return (op3 >= 4 && op3 <= 7) || op3 == 0xd || op3 == 0xf || x.op3() == 0x3c;
}

/// The register and the constant that a `cmp` of a register with a constant compares: a `subcc` into %g0.
std::optional<std::pair<unsigned, int32_t>> compared_with_constant(sparc_insn x) {
  if (x.op() != 2 || x.op3() != with_cc(op_sub) || x.rd() != SPARC_G0_REGNUM || !x.i() || x.rs1() == SPARC_G0_REGNUM)
    return std::nullopt;
  return std::pair{x.rs1(), int32_t(x.simm13())};
}

register_set registers_of(uint32_t integer, uint32_t floating) {
  return register_set(integer) | register_set(floating) << SPARC_F0_REGNUM;
}

/// What a called function may change: %g1 to %g7, the out registers and every floating-point register.
constexpr register_set call_clobbered = 0xfe | 0xff00 | register_set(0xffffffff) << SPARC_F0_REGNUM;
/// The registers of a window: the outs, locals and ins.
constexpr register_set window_registers = 0xffffff00;

void classify_branch(CORE_ADDR pc, sparc_insn x, code_instruction &c) {
  c.target = sparc_branch_target(pc, x);
  if (x.op2() == 3 && ((x.w >> 28) & 1)) { // compare-and-branch: no delay slot
    c.flow = code_flow::branch;
    c.conditional = true;
    return;
  }
  c.delayed = true;
  c.annulled = x.a();
  if (x.op2() == 3) { // on a register's contents: always conditional
    c.flow = code_flow::branch;
    c.conditional = true;
    return;
  }
  const unsigned cond = x.cond();
  if (cond == 0) {
    // Branch never: the slot runs, unless annulled, when it is passed over as by a branch to the word after it.
    if (!c.annulled) {
      c = code_instruction{.word = x.w};
      return;
    }
    c.target = pc + 8;
  }
  c.flow = code_flow::branch;
  c.conditional = (cond & 7) != 0;
  // Bicc and BPcc go by the integer condition codes.
  c.tests_conditions = c.conditional && (x.op2() == 1 || x.op2() == 2);
  constexpr unsigned equal = 1, not_equal = 9;
  if (c.tests_conditions && (cond == equal || cond == not_equal)) c.taken_when_equal = cond == equal;
  // ble, bl, bleu, bcs; bg, bge, bgu, bcc.
  if (c.tests_conditions && ((cond >= 2 && cond <= 5) || (cond >= 10 && cond <= 13))) c.taken_when_greater = cond >= 10;
}

void classify_arithmetic(sparc_insn x, code_instruction &c) {
  switch (x.op3()) {
  case op_jump_and_link:
    c.delayed = true;
    if (x.rd() == SPARC_O7_REGNUM) {
      c.flow = code_flow::call;
      c.writes |= call_clobbered;
    } else if (x.rd() == SPARC_G0_REGNUM && x.i() && (x.rs1() == SPARC_O7_REGNUM || x.rs1() == SPARC_I7_REGNUM) &&
               (x.simm13() == 8 || x.simm13() == 12)) {
      c.flow = code_flow::ret; // ret, retl, and the returns past a call's unimp word
    } else {
      c.flow = code_flow::jump;
    }
    break;
  case op_trap_return:
    c.delayed = true;
    c.flow = code_flow::ret;
    break;
  case op_trap: c.flow = code_flow::trap; break;
  case op_save:
  case op_restore:
  case op_write_processor_state: c.window = true; break;
  default: break;
  }
}

/// More code than one function of a program for the board has: one MiB, a quarter of a million instructions. The
/// map and the answers found from it take time in proportion to the size, which damaged symbols can make this large.
constexpr CORE_ADDR largest_function_code = CORE_ADDR(1) << 20;

/// The words of the code in [start, end); a word that cannot be read is 0 (unimp), as a fetch gives.
struct fetched_code {
  std::vector<uint32_t> words;
  bool complete = true;
};
fetched_code fetch_code(CORE_ADDR start, CORE_ADDR end) {
  fetched_code code{.words = std::vector<uint32_t>(size_t((end - start) / 4))};
  std::vector<uint8_t> bytes(code.words.size() * 4);
  if (target_read_code(start, bytes.data(), bytes.size())) {
    for (size_t k = 0; k < code.words.size(); ++k)
      code.words[k] = uint32_t(extract_unsigned_integer(&bytes[4 * k], 4, ORX_ENDIAN_BIG));
    return code;
  }
  for (size_t k = 0; k < code.words.size(); ++k) {
    uint8_t word[4];
    if (target_read_code(start + 4 * k, word, 4))
      code.words[k] = uint32_t(extract_unsigned_integer(word, 4, ORX_ENDIAN_BIG));
    else
      code.complete = false;
  }
  return code;
}

/// A map made, with the words it was made from where some could not be read.
struct kept_map {
  std::shared_ptr<const code_map> map;
  std::optional<std::vector<uint32_t>> incomplete;
};

/// The maps made, by the entry of their function.
std::unordered_map<CORE_ADDR, kept_map> &kept_maps() {
  static std::unordered_map<CORE_ADDR, kept_map> maps;
  return maps;
}

/// The maps of all of whose code was read that were found last for an address. A stop asks for the map of its
/// function many times over, and each time the function's bounds and blocks would be looked up again; what is found
/// holds while the maps are kept and the symbols stay the same (the program space and the generation of the symbols).
using map_key = std::pair<const program_space *, unsigned long>;

answers_by_address<map_key, std::shared_ptr<const code_map>, 32> &maps_at() {
  static answers_by_address<map_key, std::shared_ptr<const code_map>, 32> found;
  return found;
}

/// Keeps the map found for `pc`.
void keep_map_at(CORE_ADDR pc, std::shared_ptr<const code_map> map) {
  maps_at().keep(pc, {current_program_space(), symbols_generation()}, std::move(map));
}

} // namespace

std::optional<CORE_ADDR> sparc_branch_target(CORE_ADDR pc, sparc_insn x) {
  if (x.op() != 0) return std::nullopt;
  switch (x.op2()) {
  case 1: // BPcc
  case 5: // FBPfcc
    return (pc + 4 * x.disp19()) & 0xffffffffu;
  case 2: // Bicc
  case 6: // FBfcc
  case 7: // CBccc
    return (pc + 4 * x.disp22()) & 0xffffffffu;
  case 3:
    if ((x.w >> 28) & 1) return (pc + 4 * x.d10()) & 0xffffffffu; // compare-and-branch
    {
      // Branch on a register's contents: a 16-bit displacement in bits 21-20 and 13-0.
      const uint32_t raw = (((x.w >> 20) & 3) << 14) | (x.w & 0x3fff);
      return (pc + 4 * (int32_t(raw << 16) >> 16)) & 0xffffffffu;
    }
  default: return std::nullopt;
  }
}

/// The word of an arithmetic, load or store instruction without its source registers (the first, and the second
/// where it takes no constant); other words as they are.
uint32_t operation_of(sparc_insn x) {
  if (x.op() < 2) return x.w;
  uint32_t w = x.w & ~sparc_fields::rs1.mask();
  if (!x.i()) w &= ~sparc_fields::rs2.mask();
  return w;
}

/// The operation's fields of the word alone: the format, and the operation of an arithmetic, load or store
/// instruction, or the kind of a branch or `sethi`.
uint32_t kind_of(sparc_insn x) {
  switch (x.op()) {
  case 0: return x.op2();
  case 1: return 1u << 8;
  default: return x.op() << 8 | x.op3();
  }
}

code_instruction sparc_code_instruction(CORE_ADDR pc, uint32_t word) {
  const sparc_insn x{word};
  code_instruction c{.writes = registers_of(written_registers(x), written_float_registers(x)),
                     .reads = read_registers(x),
                     .copies = copied_register(x),
                     .loads_word = loaded_word(x),
                     .accesses = memory_accessed(x),
                     .stores = stores_memory(x),
                     .compares_constant = compared_with_constant(x),
                     .sets_constant = set_constant(x),
                     .word = word,
                     .operation = operation_of(x),
                     .kind = kind_of(x)};
  switch (x.op()) {
  case 0:
    // unimp traps. After a call to a function that returns a structure it is the word the call returns past, so
    // that a path through it goes on as the call's does.
    if (x.op2() == 0)
      c.flow = code_flow::trap;
    else if (x.op2() != 4)
      classify_branch(pc, x, c);
    break;
  case 1:
    c.flow = code_flow::call;
    c.delayed = true;
    c.target = (pc + 4 * CORE_ADDR(int64_t(int32_t(word << 2) >> 2))) & 0xffffffffu;
    c.writes |= call_clobbered;
    break;
  case 2:
    classify_arithmetic(x, c);
    // The arithmetic that sets the condition codes (addcc to sdivcc, the tagged ones, mulscc), and a write of the
    // processor state, which holds them.
    c.sets_conditions = (x.op3() >= with_cc(op_add) && x.op3() < op_tagged_add) ||
                        (x.op3() >= op_tagged_add && x.op3() <= op_multiply_step) ||
                        x.op3() == op_write_processor_state;
    break;
  default: break;
  }
  return c;
}

code_map sparc_code_map(CORE_ADDR entry, std::vector<code_range> ranges, std::span<const uint32_t> words) {
  std::vector<code_instruction> instructions;
  instructions.reserve(words.size());
  size_t k = 0;
  for (const code_range &r : ranges)
    for (CORE_ADDR at = r.start; at < r.end && k < words.size(); at += 4)
      instructions.push_back(sparc_code_instruction(at, words[k++]));
  return code_map(entry, std::move(ranges), std::move(instructions), 4, window_registers);
}

std::shared_ptr<const code_map> sparc_function_code_map(veskarch *, CORE_ADDR pc) {
  if (const std::shared_ptr<const code_map> *last = maps_at().find(pc, {current_program_space(), symbols_generation()}))
    return (*last)->readable() ? *last : nullptr;
  CORE_ADDR start = 0, end = 0;
  if (!find_pc_partial_function(pc, nullptr, &start, &end) || end < start + 4) return nullptr;
  // All of the function's code, also a part that the compiler laid out elsewhere; else the span of its symbol.
  std::vector<code_range> ranges;
  if (const symbol *function = find_pc_function(pc); function != nullptr && function->ginfo.value.block != nullptr)
    for (const code_range &r : block_code(*function->ginfo.value.block)) {
      const code_range words{r.start + (4 - r.start % 4) % 4, r.end - r.end % 4};
      if (words.start >= words.end) continue;
      if (!ranges.empty() && words.start <= ranges.back().end)
        ranges.back().end = std::max(ranges.back().end, words.end);
      else
        ranges.push_back(words);
    }
  if (ranges.empty() || !std::ranges::any_of(ranges, [&](const code_range &r) { return r.contains(start); }))
    ranges = {{start, start + (end - start) / 4 * 4}};
  // Damaged symbols or ranges can give a function more code than any program holds; it is not read, and without a
  // map the answers come from the blocks.
  CORE_ADDR size = 0;
  for (const code_range &r : ranges) size += r.end - r.start;
  if (size > largest_function_code) return nullptr;
  kept_map &kept = kept_maps()[start];
  const bool same_ranges = kept.map != nullptr && std::ranges::equal(kept.map->ranges(), ranges);
  if (same_ranges && !kept.incomplete) {
    keep_map_at(pc, kept.map);
    return kept.map->readable() ? kept.map : nullptr;
  }
  std::vector<uint32_t> words;
  bool complete = true;
  for (const code_range &r : ranges) {
    const fetched_code code = fetch_code(r.start, r.end);
    words.insert(words.end(), code.words.begin(), code.words.end());
    complete &= code.complete;
  }
  // Code that could not all be read may be there later (once a target is connected): it is read again each time
  // the map is asked for, and the map made again once the words differ.
  if (same_ranges && !complete && *kept.incomplete == words) return kept.map->readable() ? kept.map : nullptr;
  auto map = std::make_shared<const code_map>(sparc_code_map(start, ranges, words));
  kept = {map, complete ? std::nullopt : std::optional(std::move(words))};
  if (complete) keep_map_at(pc, map);
  return map->readable() ? map : nullptr;
}

void sparc_forget_code_maps() {
  kept_maps().clear();
  maps_at().clear();
  sparc_forget_prologue_ends();
}

} // namespace vesk
