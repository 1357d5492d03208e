#include "vesk/sparc/sparc_tdep.h"

#include "opcodes/operation_codes.h"
#include "orx/core/section.h"
#include "vesk/arch/regcache.h"
#include "vesk/sparc/sparc_calls.h"
#include "vesk/sparc/sparc_code_map.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/section_map.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace vesk {
namespace {

using insn_fields = sparc_insn;

insn_fields fetch(CORE_ADDR pc) { return {sparc_fetch_instruction(pc)}; }

using namespace sparc_table;

bool is_sethi(insn_fields x, unsigned rd) { return x.op() == 0 && x.op2() == 4 && x.rd() == rd; }
bool is_st_g0(insn_fields x, unsigned rs1, bool immediate) {
  return x.op() == 3 && x.op3() == store_word && x.rd() == 0 && x.rs1() == rs1 && x.i() == immediate;
}

/// The address after the stack-checking code at `pc`, or `pc` when there is none.
CORE_ADDR skip_stack_check(CORE_ADDR pc) {
  CORE_ADDR at = pc;
  if (!is_sethi(fetch(at), SPARC_G1_REGNUM)) return pc;
  at += 4;
  bool probing = false;
  if (is_sethi(fetch(at), SPARC_G4_REGNUM)) {
    probing = true;
    at += 4;
  }
  insn_fields x = fetch(at);
  if (!(x.op() == 2 && x.op3() == op_sub && !x.i() && x.rd() == 1 && x.rs1() == SPARC_SP_REGNUM && x.rs2() == 1))
    return pc;
  at += 4;
  if (!probing && is_sethi(fetch(at), SPARC_G4_REGNUM)) {
    probing = true;
    at += 4;
  }
  x = fetch(at);
  if (is_st_g0(x, 1, true)) return at + 4;
  if (is_st_g0(x, 1, false)) {
    at += 4;
    for (;;) {
      x = fetch(at);
      if (is_st_g0(x, 1, true)) return at + 4;
      const insn_fields y = fetch(at + 4);
      if (x.op() == 2 && x.op3() == op_add && x.i() && x.rs1() == 1 && x.rd() == 1 && is_st_g0(y, 1, false))
        at += 8;
      else
        return pc;
    }
  }
  if (!probing) return pc;
  // The probing loop: sub %g1, %g4, %g4; cmp %g1, %g4; be; add %g1, N, %g1; ba; st %g0, [%g1].
  const insn_fields sub = fetch(at), cmp = fetch(at + 4), be = fetch(at + 8), add = fetch(at + 12), ba = fetch(at + 16),
                    st = fetch(at + 20);
  if (!(sub.op() == 2 && sub.op3() == op_sub && !sub.i() && sub.rd() == 4 && sub.rs1() == 1 && sub.rs2() == 4))
    return pc;
  if (!(cmp.op() == 2 && cmp.op3() == with_cc(op_sub) && !cmp.i() && cmp.rd() == 0 && cmp.rs1() == 1 && cmp.rs2() == 4))
    return pc;
  if (!(be.op() == 0 && be.cond() == 1)) return pc;
  if (!(add.op() == 2 && add.op3() == op_add && add.i() && add.rs1() == 1 && add.rd() == 1)) return pc;
  if (!(ba.op() == 0 && ba.cond() == 8)) return pc;
  if (!(st.op() == 3 && st.op3() == store_word && st.rd() == 0 && st.rs1() == 1 && (!st.i() || st.simm13() == 0)))
    return pc;
  at += 24;
  if (is_st_g0(fetch(at), 4, true)) at += 4;
  return at;
}

bool in_plt_section(CORE_ADDR pc) {
  const obj_section *section = find_pc_section(pc);
  return section != nullptr && section->the_orx_section != nullptr && section->the_orx_section->name == ".plt";
}

/// Whether the memory instruction only reads memory: a load into integer, floating-point or coprocessor registers.
bool load_p(insn_fields x) {
  const unsigned op3 = x.op3(), kind = op3 % alternate_space;
  return op3 < floating_access ? kind <= load_pair || (kind >= load_signed_word && kind <= load_extended)
                               : op3 < op_compare_and_swap && kind <= load_pair;
}

/// Where parameter word `word` arrives: the first six in the registers from `first_register`, the rest in the
/// caller's frame, as origins beyond the registers'.
constexpr int stack_word_origin = 64;
int arrival_origin(unsigned first_register, int word) {
  return word < 6 ? int(first_register) + word : stack_word_origin + word;
}

/// What the integer and floating-point registers and the words of the frame hold along straight code, as the
/// registers (or the caller's words of arguments) whose values they held where it began. Unoptimised code moves an
/// argument to another register or into the frame before the body starts, in a store as wide as its type, and may
/// load it back, into an integer or a floating-point register.
class register_origins {
public:
  /// The caller's words of arguments beyond the sixth are in its frame, from `arguments_base` + 92 on.
  register_origins(unsigned arguments_base, int arguments_offset) {
    for (unsigned r = 0; r < held_.size(); ++r) held_[r] = int(r);
    for (int word = 6; word < 6 + 16; ++word)
      spilled_.push_back({arguments_base, arguments_offset + 68 + 4 * word, 4, arrival_origin(0, word)});
  }
  /// Whether the value that `origin` names is still in a register or in the frame.
  bool kept(int origin) const {
    return std::ranges::find(held_, origin) != held_.end() ||
           std::ranges::find(spilled_, origin, &slot::origin) != spilled_.end();
  }
  /// What a load through a register that holds the arrival `origin` gives: a word of the memory it points at, such
  /// as the caller's copy of an argument passed by its address.
  static constexpr int through_address = 128;
  static int pointed_at_by(int origin) { return through_address + origin; }
  /// Whether a store has put a word that a load through the arrival `origin` gave into the frame.
  bool stored_from(int origin) const {
    return std::ranges::find(spilled_, pointed_at_by(origin), &slot::origin) != spilled_.end();
  }
  /// The two kinds of value of the code's own: one it computed in a register, which may be an argument reshaped in
  /// its own register (a character shifted into place), and one it loaded from memory, which is no argument unless
  /// a store of the set-up put the argument there: a value goes between the integer and the floating-point
  /// registers only through memory, and what comes back into an argument's register that way is a result (a float
  /// converted to an integer). A constant that the code sets a register to (`sethi`, `mov` of a number) is no
  /// argument either.
  static constexpr int computed = -1, loaded = -2, constant = -3;
  /// The origin of what register `reg` holds (`computed`, `loaded` or `constant` for a value of the code's own).
  int held(unsigned reg) const { return reg < held_.size() ? held_[reg] : computed; }
  /// The origin of what the frame's word of `size` bytes at `offset` from `base` holds, as a store put it there.
  std::optional<int> in_frame(unsigned base, int offset, int size) const {
    if (const slot *s = find(base, offset); s != nullptr && s->size == size) return s->origin;
    // A narrow argument among the caller's words is in the low-order bytes of its word.
    const auto word = std::ranges::find_if(spilled_, [&](const slot &s) {
      return s.base == base && s.origin >= stack_word_origin && s.offset < offset && offset + size == s.offset + s.size;
    });
    return word != spilled_.end() ? std::optional<int>(word->origin) : std::nullopt;
  }
  /// The frame's word of `size` bytes that holds what `origin` names, as its base register and offset: a word of
  /// the caller's holds a narrower argument in its low-order bytes.
  std::optional<std::pair<unsigned, int>> slot_of(int origin, int size) const {
    for (const slot &s : spilled_)
      if (s.origin == origin && (s.size == size || (s.origin >= stack_word_origin && s.size == 4)))
        return std::pair(s.base, s.size == size ? s.offset : s.offset + 4 - size);
    return std::nullopt;
  }
  /// Follows one instruction, which runs on to the next and writes `written`.
  void step(insn_fields x, register_set written);

private:
  /// A stretch of the frame at an offset from %fp or %sp, and whose value it holds.
  struct slot {
    unsigned base;
    int offset, size;
    int origin;
  };
  /// An address in the frame that the code computed into a register, as an offset from %fp or %sp, within
  /// `frame_reach` of it.
  struct frame_address {
    unsigned base;
    int offset;
  };
  static constexpr int frame_reach = 1 << 24;
  std::optional<int> copied(insn_fields x) const;
  std::optional<frame_address> address_operand(insn_fields x) const;
  std::optional<frame_address> address_made(insn_fields x) const;
  void follow_addresses(insn_fields x, register_set written);
  int loaded_from(unsigned base, int offset, int size) const;
  void store(unsigned base, int offset, int size, int origin);
  const slot *find(unsigned base, int offset) const;
  bool frame_access(insn_fields x);

  std::array<int, 64> held_{};
  std::vector<slot> spilled_;
  /// Unoptimised code stores a vector's elements through addresses it computes (`add %fp, -4, %i2; or %i2, 2,
  /// %i2; sth %i1, [%i2]`): an `or` adds what the base's alignment leaves clear, and code that realigns %sp for a
  /// vector (`andn %sp, 15, %sp`) gives it the alignment it asks for.
  std::array<std::optional<frame_address>, 32> addresses_{};
  int fp_alignment_ = 8, sp_alignment_ = 8;
};

/// The origin that a move between registers (or %g0, r, rd; or r, %g0, rd; add or or r, 0, rd) copies.
std::optional<int> register_origins::copied(insn_fields x) const {
  if (x.op() != 2 || (x.op3() != op_or && x.op3() != op_add)) return std::nullopt;
  if (x.i()) return x.simm13() == 0 ? std::optional<int>(held_[x.rs1()]) : std::nullopt;
  if (x.rs1() == SPARC_G0_REGNUM) return held_[x.rs2()];
  if (x.rs2() == SPARC_G0_REGNUM) return held_[x.rs1()];
  return std::nullopt;
}

/// What a load of the frame's `size` bytes at `offset` from `base` puts in its register: the arrival that a store
/// left there, else a value of the code's own.
int register_origins::loaded_from(unsigned base, int offset, int size) const {
  const std::optional<int> origin = in_frame(base, offset, size);
  return origin && *origin >= 0 ? *origin : loaded;
}

void register_origins::store(unsigned base, int offset, int size, int origin) {
  std::erase_if(spilled_, [&](const slot &s) {
    return s.base == base && s.offset < offset + size && offset < s.offset + s.size;
  });
  spilled_.push_back({base, offset, size, origin});
}

/// The frame address that a load or store `x` reaches: an immediate offset from %fp or %sp, or from a register that
/// holds a frame address.
std::optional<register_origins::frame_address> register_origins::address_operand(insn_fields x) const {
  if (x.op() != 3) return std::nullopt;
  if (!x.i() && x.rs2() != SPARC_G0_REGNUM) return std::nullopt;
  const int displacement = x.i() ? x.simm13() : 0;
  if (x.rs1() == SPARC_FP_REGNUM || x.rs1() == SPARC_SP_REGNUM) return frame_address{x.rs1(), displacement};
  if (const std::optional<frame_address> &a = addresses_[x.rs1()])
    return frame_address{a->base, a->offset + displacement};
  return std::nullopt;
}

/// The frame address that `x` puts in its destination register, if it computes one.
std::optional<register_origins::frame_address> register_origins::address_made(insn_fields x) const {
  if (x.op() != 2 || (x.op3() != op_or && x.op3() != op_add)) return std::nullopt;
  if (!x.i()) {
    // A copy between registers.
    if (x.rs1() == SPARC_G0_REGNUM) return addresses_[x.rs2()];
    if (x.rs2() == SPARC_G0_REGNUM) return addresses_[x.rs1()];
    return std::nullopt;
  }
  const int immediate = x.simm13();
  if (x.op3() == op_add && (x.rs1() == SPARC_FP_REGNUM || x.rs1() == SPARC_SP_REGNUM))
    return frame_address{x.rs1(), immediate};
  const std::optional<frame_address> &a = addresses_[x.rs1()];
  if (!a) return std::nullopt;
  // Straight code may add to an address without end; no frame is that large.
  if (x.op3() == op_add)
    return std::abs(a->offset + immediate) <= frame_reach ? std::optional(frame_address{a->base, a->offset + immediate})
                                                          : std::nullopt;
  // An `or` adds only bits that the address has clear: those below the base's alignment that the offset leaves clear.
  const int alignment = a->base == SPARC_FP_REGNUM ? fp_alignment_ : sp_alignment_;
  const int low = ((a->offset % alignment) + alignment) % alignment;
  if (immediate < 0 || immediate >= alignment || (low & immediate) != 0) return std::nullopt;
  return frame_address{a->base, a->offset + immediate};
}

/// Keeps the frame addresses that the registers hold past `x`, which writes `written`.
void register_origins::follow_addresses(insn_fields x, register_set written) {
  const std::optional<frame_address> made = address_made(x);
  for (unsigned r = 0; r < addresses_.size(); ++r)
    if ((written & (register_set(1) << r)) != 0) addresses_[r].reset();
  for (const unsigned base : {unsigned(SPARC_FP_REGNUM), unsigned(SPARC_SP_REGNUM)}) {
    if ((written & (register_set(1) << base)) == 0) continue;
    for (std::optional<frame_address> &a : addresses_)
      if (a && a->base == base) a.reset();
    // Clearing the low bits of %sp aligns it to the next power of two; any other change keeps the frame's alignment.
    const bool realigns = x.op() == 2 && x.op3() == op_andn && x.i() && x.rs1() == base && x.rd() == base &&
                          x.simm13() > 0 && std::has_single_bit(unsigned(x.simm13()) + 1);
    (base == SPARC_FP_REGNUM ? fp_alignment_ : sp_alignment_) = realigns ? std::max(8, x.simm13() + 1) : 8;
  }
  if (made && x.rd() != SPARC_G0_REGNUM && x.rd() < addresses_.size()) addresses_[x.rd()] = made;
}

const register_origins::slot *register_origins::find(unsigned base, int offset) const {
  const auto s = std::ranges::find_if(spilled_, [&](const slot &s) { return s.base == base && s.offset == offset; });
  return s != spilled_.end() ? &*s : nullptr;
}

/// Follows a load or store of integer or floating-point registers at a known place in the frame; false for any other
/// instruction.
bool register_origins::frame_access(insn_fields x) {
  const std::optional<frame_address> at = address_operand(x);
  if (!at) return false;
  const unsigned op3 = x.op3(), base = at->base;
  const bool floating = op3 >= floating_access && op3 < coprocessor_access;
  const unsigned kind = op3 % alternate_space, first = (floating ? SPARC_F0_REGNUM : 0) + x.rd();
  // st, stb, sth, std and stf, stdf; ld, ldub, lduh, ldd, ldsb, ldsh and ldf, lddf.
  const bool word = kind == store_word || kind == load_word, pair = kind == store_pair || kind == load_pair;
  const int size = word || pair                                                                   ? (pair ? 8 : 4)
                   : floating                                                                     ? 0
                   : kind == store_byte || kind == load_unsigned_byte || kind == load_signed_byte ? 1
                   : kind == store_half || kind == load_unsigned_half || kind == load_signed_half ? 2
                                                                                                  : 0;
  if (size == 0) return false;
  const bool stores = kind >= store_word && kind <= store_pair;
  const int offset = at->offset;
  if (size == 8) {
    const unsigned even = first & ~1u;
    if (stores) {
      store(base, offset, 4, held_[even]);
      store(base, offset + 4, 4, held_[even | 1]);
    } else {
      held_[even] = loaded_from(base, offset, 4);
      held_[even | 1] = loaded_from(base, offset + 4, 4);
    }
  } else if (stores) {
    store(base, offset, size, held_[first]);
  } else {
    held_[first] = loaded_from(base, offset, size);
  }
  return true;
}

void register_origins::step(insn_fields x, register_set written) {
  if (frame_access(x)) {
  } else if (const std::optional<int> origin = copied(x)) {
    held_[x.rd()] = *origin;
  } else {
    const bool sets_constant =
        x.op() == 0 || (x.op() == 2 && x.i() && x.rs1() == SPARC_G0_REGNUM && (x.op3() == op_or || x.op3() == op_add));
    const int base = x.op() == 3 ? held_[x.rs1()] : computed;
    const bool through_arrival = base > int(SPARC_G0_REGNUM) && base < stack_word_origin;
    const int made = x.op() == 3 && load_p(x) ? (through_arrival ? pointed_at_by(base) : loaded)
                     : sets_constant          ? constant
                                              : computed;
    for (unsigned r = 0; r < held_.size(); ++r)
      if (written & (register_set(1) << r)) held_[r] = made;
    // A store elsewhere may reach the frame, and so may one through a new frame pointer.
    if ((x.op() == 3 && !load_p(x)) || (written & (1u << SPARC_FP_REGNUM | 1u << SPARC_SP_REGNUM)) != 0)
      spilled_.clear();
  }
  held_[SPARC_G0_REGNUM] = SPARC_G0_REGNUM;
  follow_addresses(x, written);
}

/// Whether the instruction only moves a value between registers and the frame: a load or store at an offset from
/// %fp or %sp, or a copy from one register to another.
bool moves_a_value(insn_fields x) {
  if (x.op() == 3) return x.i() && (x.rs1() == SPARC_FP_REGNUM || x.rs1() == SPARC_SP_REGNUM);
  if (x.op() != 2 || (x.op3() != op_or && x.op3() != op_add)) return false;
  return x.i() ? x.simm13() == 0 : x.rs1() == SPARC_G0_REGNUM || x.rs2() == SPARC_G0_REGNUM;
}

bool is_vector(const type *t) { return t->code() == TYPE_CODE_ARRAY && t->main_type->flag_vector; }

/// The size of the elements of the vector `t` where they are narrower than a word, else 0.
int narrow_vector_element(const type *t) {
  if (!is_vector(t) || t->target() == nullptr) return 0;
  const ULONGEST element = check_typedef(t->target())->length;
  return element == 1 || element == 2 ? int(element) : 0;
}

/// Whether each parameter of `function` whose place at `pc` one operation gives holds there what it arrived with
/// (its words from `first_register` on, as `origins` tell): a register that holds it, a frame word that a store
/// filled with it, or memory that a register holding its address points at (a structure passed by value). With
/// `every`, a parameter that no one operation places there fails too, and so does a register whose value the code
/// has made.
bool parameters_hold_arrivals(veskarch *arch, const symbol &function, const register_origins &origins,
                              unsigned first_register, CORE_ADDR pc, bool every = false) {
  int word = 0; // the parameter word that the next parameter arrives in
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(function.ginfo.value.block, iterator); sym != nullptr;
       sym = block_iterator_next(iterator)) {
    if (!sym->is_argument) continue;
    // Where a parameter beyond any frame arrives, and those after it, is not known.
    const std::optional<int> count = sparc32_parameter_words(sym->type);
    if (!count || *count > std::numeric_limits<int>::max() - stack_word_origin - word) return false;
    const int first = word, words = *count;
    word += words;
    const symbol_computed_ops *ops = symbol_impl_of(sym->aclass_index).ops_computed;
    const std::optional<dwarf_simple_location> place = ops ? ops->dwarf_location_at(sym, function, pc) : std::nullopt;
    if (!place) {
      if (every) return false;
      continue;
    }
    int regnum = veskarch_dwarf2_reg_to_regnum(arch, place->dwarf_regnum);
    if (regnum >= SPARC32_D0_REGNUM && regnum <= SPARC32_D30_REGNUM)
      regnum = SPARC_F0_REGNUM + 2 * (regnum - SPARC32_D0_REGNUM);
    if (regnum < 0 || regnum > SPARC_F31_REGNUM) {
      if (every) return false;
      continue;
    }
    // Without a register window of its own, the function's in registers are its caller's out registers.
    if (first_register == SPARC_O0_REGNUM && regnum >= SPARC_I0_REGNUM && regnum <= SPARC_I7_REGNUM)
      regnum -= SPARC_I0_REGNUM - SPARC_O0_REGNUM;
    const type *t = check_typedef(sym->type);
    const bool by_address =
        t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION || (words == 1 && t->length > 4);
    // A register that the code has given a value of its own may hold the argument reshaped (a character shifted
    // into place); one that holds another register's value, or a value loaded into it, does not hold it.
    const auto holds = [&](unsigned reg, int word) {
      const int held = origins.held(reg);
      return held == arrival_origin(first_register, word) || (held == register_origins::computed && !every);
    };
    if (!place->in_memory) {
      // A value longer than a register goes on in the next one.
      for (int k = 0; k < words; ++k)
        if (!holds(unsigned(regnum + k), first + k)) return false;
    } else if (regnum == SPARC_FP_REGNUM || regnum == SPARC_SP_REGNUM) {
      if (by_address) continue;
      const int size = int(t->length);
      const int offset = int(place->offset);
      // A vector's elements narrower than a word each come in a word of their own, at its low-order end, and lie
      // one after the other in the frame.
      if (const int element = narrow_vector_element(t); element != 0) {
        for (int k = 0; k < words; ++k)
          if (origins.in_frame(unsigned(regnum), offset + k * element, element) !=
              arrival_origin(first_register, first + k))
            return false;
        continue;
      }
      if (words == 1 && origins.in_frame(unsigned(regnum), offset, size) != arrival_origin(first_register, first))
        return false;
      // A value of several words, a vector's elements of a word or two among them, lies in the frame word by word.
      for (int k = 0; (words == 2 || is_vector(t)) && k < words; ++k)
        if (origins.in_frame(unsigned(regnum), offset + 4 * k, 4) != arrival_origin(first_register, first + k))
          return false;
    } else if (by_address && place->offset == 0 && !holds(unsigned(regnum), first)) {
      return false;
    }
  }
  return true;
}

/// The registers from `first_register` on in which the parameters of `function` that arrive as the address of a copy
/// come.
uint32_t registers_of_copies(veskarch *arch, const symbol &function, unsigned first_register) {
  uint32_t registers = 0;
  int word = 0; // the parameter word that the next parameter arrives in
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(function.ginfo.value.block, iterator); sym != nullptr;
       sym = block_iterator_next(iterator)) {
    if (!sym->is_argument) continue;
    if (sparc32_stabs_argument_has_addr(arch, sym->type)) registers |= 1u << (first_register + word);
    // A parameter whose words reach beyond any frame fills the registers that are left.
    const std::optional<int> words = sparc32_parameter_words(sym->type);
    if (!words || *words >= 6 - word) break;
    word += *words;
  }
  return registers;
}

/// Where the body of the function whose code is `code` starts, near the line table's mark at `mark`, its frame set
/// up by `from`: the code from there to the mark runs straight through and calls nothing, the values of the
/// registers that its `arguments` came in (from `first_register` on) are still in registers or in the frame at the
/// mark, and each parameter of `function` is where its location says: compilers put the mark now and then before the
/// stores that fill the frame words the locations name (a function taking a structure by value), and the place is
/// then after those stores. No branch of the function may come back to the place, nor to the code between the
/// set-up and it: a loop there runs it at every pass. Optimised code has the mark misplaced now and then, after a
/// test of an argument that branches past it, after an argument's register is taken for a result, or inside a loop
/// (an inlined search as a function's first statement, whose loop comes back to an address before the mark), where
/// a breakpoint stops at every pass.
std::optional<CORE_ADDR> body_start_at_mark(veskarch *arch, const code_map &code, const symbol *function,
                                            CORE_ADDR from, CORE_ADDR mark, unsigned first_register, uint32_t arguments,
                                            int frame_offset) {
  if (mark < from || !code.contains(mark) || !code.straight(from, mark)) return std::nullopt;
  register_origins origins = first_register == SPARC_I0_REGNUM ? register_origins(SPARC_FP_REGNUM, 0)
                                                               : register_origins(SPARC_SP_REGNUM, frame_offset);
  for (CORE_ADDR pc = from; pc < mark; pc += 4) {
    const code_instruction &x = *code.instruction_at(pc);
    origins.step({x.word}, x.writes);
  }
  // An argument that arrives as the address of a copy is kept once the words of the copy are in the frame: unoptimised
  // code loads them through the address and stores them, and reuses the register (a member function pointer).
  const uint32_t copies = function != nullptr ? registers_of_copies(arch, *function, first_register) : 0;
  for (unsigned r = 0; r < 32; ++r)
    if ((arguments & (1u << r)) != 0 && !origins.kept(int(r)) &&
        ((copies & (1u << r)) == 0 || !origins.stored_from(int(r))))
      return std::nullopt;
  // The set-up's loads and stores of the frame that the compiler left after the mark.
  constexpr int most_past_the_mark = 32;
  CORE_ADDR place = mark;
  for (int k = 0; function != nullptr && !parameters_hold_arrivals(arch, *function, origins, first_register, place);
       ++k, place += 4) {
    const code_instruction *x = code.instruction_at(place);
    const insn_fields word{x != nullptr ? x->word : 0};
    if (k == most_past_the_mark || x == nullptr || !code.straight(place, place + 4) || !moves_a_value(word))
      return std::nullopt;
    origins.step(word, x->writes);
  }
  // Past the mark, the stores end in the compiler's code of no line; where the set-up goes on there only moving
  // values, and the parameters all stay in their places up to the next line's code, the body starts at that line.
  // The first instruction that computes a value of its own (a local's initial value) is the body's, and so is a
  // load whose value no store of the set-up places but the next line's code goes on with (a member function's
  // reload of `this` from its slot for the first line's use of a member).
  if (place != mark && function != nullptr && find_pc_line(place, false).line == 0) {
    register_origins further = origins;
    std::map<unsigned, CORE_ADDR> carried; // a register loaded or copied here and not yet stored, and where
    for (CORE_ADDR pc = place; pc < place + 4 * most_past_the_mark && code.straight(pc, pc + 4); pc += 4) {
      const code_instruction &x = *code.instruction_at(pc);
      const insn_fields word{x.word};
      if (!moves_a_value(word)) break;
      further.step(word, x.writes);
      if (word.op() == 3 && !load_p(word)) {
        // The floating-point registers follow the integer ones.
        const unsigned stored = word.rd() + ((word.op3() & 0x20) != 0 ? unsigned(SPARC_F0_REGNUM) : 0u);
        carried.erase(stored);
        carried.erase(stored | 1u);
      } else {
        const unsigned source = word.i() || word.rs1() != SPARC_G0_REGNUM ? word.rs1() : word.rs2();
        const std::optional<CORE_ADDR> from =
            word.op() == 2 && carried.contains(source) ? std::optional(carried[source]) : std::nullopt;
        for (unsigned r = 1; r < 64; ++r)
          if ((x.writes & (register_set(1) << r)) != 0) carried[r] = from.value_or(pc);
      }
      if (find_pc_line(pc + 4, false).line == 0) continue;
      if (code.contains(pc + 4) && parameters_hold_arrivals(arch, *function, further, first_register, pc + 4, true)) {
        place = pc + 4;
        for (const auto &[r, at] : carried) place = std::min(place, at);
      }
      break;
    }
  }
  if (code.first_target_in(from, place)) return std::nullopt;
  return place;
}

/// Where the body of the function starting at `entry` starts when the line table's mark at `mark` lies past the
/// first transfer of control after its frame's set-up by `from`, or at a loop's head there: the first row of a line
/// other than the function's opening one that the straight code from `from` comes to before that transfer, else the
/// transfer itself where it is an unconditional branch into the body's first line (an inlined copy, or a row of another
/// line: the test of a loop that the first statement is), still in the opening line's row. The code up to there runs
/// once for each call, and `body_start_at_mark` decides whether the arguments are in place there.
std::optional<CORE_ADDR> body_entered_from_set_up(veskarch *arch, const code_map &code, const symbol *function,
                                                  CORE_ADDR entry, CORE_ADDR from, CORE_ADDR mark,
                                                  unsigned first_register, uint32_t arguments, int frame_offset) {
  const code_transfer *first = code.next_transfer(from);
  if (function == nullptr || first == nullptr || (first->at >= mark && !code.first_target_in(from, mark)))
    return std::nullopt;
  const symtab_and_line opening = find_pc_line(entry, false);
  const auto other_line = [&](const symtab_and_line &row, CORE_ADDR pc) {
    return row.pc == pc && row.line != 0 && (row.symtab != opening.symtab || row.line != opening.line);
  };
  // A loop that the set-up runs on into has its head in the body's first line; the place is the set-up's last
  // instruction before it, which runs once.
  CORE_ADDR place = first->at;
  if (const std::optional<CORE_ADDR> head = code.first_target_in(from, first->at); head && *head > from) place = *head;
  for (CORE_ADDR pc = from; pc < place; pc += code.width())
    if (other_line(find_pc_line(pc, false), pc)) {
      place = pc;
      break;
    }
  if (const bool run_into = code.branched_to(place); run_into || place == first->at) {
    if (!run_into &&
        (first->flow != code_flow::branch || first->conditional || !first->target || !code.contains(*first->target)))
      return std::nullopt;
    const CORE_ADDR target = run_into ? place : *first->target;
    if (run_into) place -= code.width();
    const block *body = function->ginfo.value.block;
    const block *copy = outermost_inlined_copy(block_for_pc(target));
    const bool into_copy = copy != nullptr && function_block_of(copy->superblock) == body;
    if (!into_copy && !other_line(find_pc_line(target, false), target)) return std::nullopt;
    if (outermost_inlined_copy(block_for_pc(place)) != nullptr) return std::nullopt;
  }
  return body_start_at_mark(arch, code, function, from, place, first_register, arguments, frame_offset);
}

/// Whether the compiler's locations put a parameter of `function`, at `pc` in its code `code`, in a register that
/// only the delay slot of the first transfer of control from there fills (`sparc_filled_in_delay_slot`): a stop there
/// shows what the register held before for the parameter (the library's logb, whose argument is loaded into %f0 in
/// the slot of its first branch). A parameter still in the register it came in, which the code from `from` (where
/// its arguments arrive, from `arguments` on) has not written, holds its value whatever the slot does with it next
/// (memccpy, which shifts its character in the slot of its first branch); so does one that its location at the
/// function's entry puts in a register the code up to `pc` leaves alone, where the debugger reads it (localtime_r,
/// whose pointer is copied from %i0 in the slot of its first call, right after its save).
bool parameter_filled_in_delay_slot(veskarch *arch, const symbol &function, const code_map &code, CORE_ADDR from,
                                    unsigned arguments, CORE_ADDR pc) {
  const register_set untouched = ~code.written_between(from, pc).value_or(~register_set(0));
  int word = 0; // the parameter word that the next argument arrives in
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(function.ginfo.value.block, iterator); sym != nullptr;
       sym = block_iterator_next(iterator)) {
    if (!sym->is_argument) continue;
    const int incoming = int(arguments) + word;
    // Only the words within the six out registers matter here, so the count stops past them; a parameter whose
    // words reach beyond any frame runs past them too.
    const std::optional<int> words_of_this = sparc32_parameter_words(sym->type);
    word = words_of_this && *words_of_this <= 6 ? std::min(word + *words_of_this, 7) : 7;
    const symbol_computed_ops *ops = symbol_impl_of(sym->aclass_index).ops_computed;
    if (ops == nullptr) continue;
    const std::optional<int> reg = ops->dwarf_register_at(sym, pc);
    if (!reg) continue;
    // A value longer than a word goes on in the next registers; a double register is a pair of single ones.
    int first = veskarch_dwarf2_reg_to_regnum(arch, *reg);
    if (first >= SPARC32_D0_REGNUM && first <= SPARC32_D30_REGNUM)
      first = SPARC_F0_REGNUM + 2 * (first - SPARC32_D0_REGNUM);
    if (first < 0 || first > SPARC_F31_REGNUM) continue;
    const int words = std::max(1, int((check_typedef(sym->type)->length + 3) / 4));
    const int last =
        std::min(first + words - 1, first <= SPARC_I7_REGNUM ? int(SPARC_I7_REGNUM) : int(SPARC_F31_REGNUM));
    register_set held = 0;
    for (int r = first; r <= last; ++r) held |= register_set(1) << r;
    // Said to be in the same register past the slot as well: the slot's write is what gives it its value.
    const std::optional<CORE_ADDR> past = sparc_filled_in_delay_slot(code, pc, held);
    if (!past || ops->dwarf_register_at(sym, *past) != reg) continue;
    if (first == incoming && word <= 6 && (held & untouched) == held) continue;
    const std::optional<int> at_entry = ops->dwarf_register_at(sym, code.entry());
    if (at_entry && sparc_register_kept(code, pc, code.entry(), veskarch_dwarf2_reg_to_regnum(arch, *at_entry)))
      continue;
    return true;
  }
  return false;
}

/// The integer and floating-point registers that `regnum` names: a double register is a pair of single ones.
register_set register_bits(int regnum) {
  if (regnum >= SPARC32_D0_REGNUM && regnum <= SPARC32_D30_REGNUM)
    return register_set(3) << (SPARC_F0_REGNUM + 2 * (regnum - SPARC32_D0_REGNUM));
  if (regnum > SPARC_G0_REGNUM && regnum <= SPARC_F31_REGNUM) return register_set(1) << regnum;
  return 0;
}

/// Where the registers `bits` held at `from` are at `to`, the code of `code` between running straight on; nothing
/// where it writes one of them or goes elsewhere. A `save` passes the out registers on as the ins of the new window,
/// and leaves nothing of the old locals and ins in sight.
std::optional<register_set> follow_registers(const code_map &code, CORE_ADDR from, CORE_ADDR to, register_set bits) {
  constexpr register_set outs = register_set(0xff) << SPARC_O0_REGNUM, locals_and_ins = register_set(0xffff)
                                                                                        << SPARC_L0_REGNUM;
  for (CORE_ADDR pc = from; pc < to; pc += 4) {
    const code_instruction *x = code.instruction_at(pc);
    if (x == nullptr) return std::nullopt;
    if (x->window) {
      if (insn_fields{x->word}.op3() != op_save || (bits & locals_and_ins) != 0) return std::nullopt;
      bits = (bits & ~outs) | (bits & outs) << (SPARC_I0_REGNUM - SPARC_O0_REGNUM);
    } else if (x->flow != code_flow::on) {
      return std::nullopt;
    }
    if ((bits & x->writes) != 0) return std::nullopt;
  }
  return bits;
}

} // namespace

std::optional<int> sparc32_register_kept(veskarch *arch, CORE_ADDR at, CORE_ADDR reference, int regnum) {
  const std::shared_ptr<const code_map> code = sparc_function_code_map(arch, at);
  if (code == nullptr) return std::nullopt;
  const auto frameless_at = [&](CORE_ADDR pc) {
    sparc_frame_cache cache;
    sparc_analyze_prologue(arch, code->entry(), pc, cache);
    return cache.frameless_p != 0;
  };
  constexpr int in_to_out = SPARC_I0_REGNUM - SPARC_O0_REGNUM;
  // Until the function's save has run, its in registers are still its caller's: what the debugging information
  // places in one is in the out register of that number, and it is that register the code between writes.
  if (regnum >= SPARC_I0_REGNUM && regnum <= SPARC_I7_REGNUM && frameless_at(at) && frameless_at(reference))
    return sparc_register_kept(*code, at, reference, regnum - in_to_out);
  std::optional<int> kept = sparc_register_kept(*code, at, reference, regnum);
  if (kept && *kept >= SPARC_I0_REGNUM && *kept <= SPARC_I7_REGNUM && frameless_at(at)) *kept -= in_to_out;
  return kept;
}

bool sparc32_renamed_register_written(veskarch *arch, CORE_ADDR at, CORE_ADDR from, int regnum) {
  if (regnum < SPARC_I0_REGNUM || regnum > SPARC_I7_REGNUM) return false;
  const std::shared_ptr<const code_map> code = sparc_function_code_map(arch, at);
  if (code == nullptr || !code->contains(from)) return false;
  sparc_frame_cache cache;
  sparc_analyze_prologue(arch, code->entry(), at, cache);
  // Only where a read of the value goes to the out register (`sparc32_value_from_register`).
  if (cache.frameless_p == 0 || (cache.copied_regs_mask & (1u << (regnum - SPARC_I0_REGNUM))) != 0) return false;
  return code->written_on_every_way(from, at, register_bits(regnum - (SPARC_I0_REGNUM - SPARC_O0_REGNUM)));
}

std::optional<register_sum> sparc_register_filled_along(const code_map &code, std::span<const code_place> way,
                                                        int regnum) {
  if (register_bits(regnum) == 0 || regnum >= 64) return std::nullopt;
  // What each integer register holds along the code, as a register's value where it began plus a constant; nothing
  // for a value that the code computes otherwise, or loads.
  std::array<std::optional<register_sum>, SPARC_I7_REGNUM + 1> held;
  for (int r = 1; r < int(held.size()); ++r) held[r] = register_sum{r, 0};
  held[SPARC_G0_REGNUM] = register_sum{-1, 0};
  register_set float_written = 0;
  const auto wrapped = [](int64_t n) { return int64_t(int32_t(uint32_t(n))); };
  for (const code_place p : way) {
    const code_instruction *x = code.instruction_at(p.pc);
    if (x == nullptr || x->window) return std::nullopt;
    const insn_fields w{x->word};
    const bool sethi = w.op() == 0 && w.op2() == 4;
    const bool sum = w.op() == 2 && (w.op3() == op_add || w.op3() == op_or || w.op3() == op_sub);
    if (sethi) {
      held[w.rd()] = register_sum{-1, wrapped(int64_t(w.w << 10))};
    } else if (sum) {
      const std::optional<register_sum> a = held[w.rs1()];
      const std::optional<register_sum> b = w.i() ? register_sum{-1, w.simm13()} : held[w.rs2()];
      std::optional<register_sum> result;
      if (a && b && w.op3() == op_add && (a->regnum < 0 || b->regnum < 0))
        result = register_sum{a->regnum < 0 ? b->regnum : a->regnum, wrapped(a->addend + b->addend)};
      else if (a && b && w.op3() == op_sub && b->regnum < 0)
        result = register_sum{a->regnum, wrapped(a->addend - b->addend)};
      else if (a && b && w.op3() == op_or && a->regnum < 0 && b->regnum < 0)
        result = register_sum{-1, wrapped(int64_t(uint32_t(a->addend) | uint32_t(b->addend)))};
      else if (a && b && w.op3() == op_or && *b == register_sum{-1, 0})
        result = a;
      else if (a && b && w.op3() == op_or && *a == register_sum{-1, 0})
        result = b;
      held[w.rd()] = result;
    } else {
      for (unsigned r = 1; r < held.size(); ++r)
        if ((x->writes & register_bits(int(r))) != 0) held[r].reset();
      float_written |= x->writes;
    }
    held[SPARC_G0_REGNUM] = register_sum{-1, 0};
  }
  if (regnum < int(held.size())) return held[regnum];
  return (float_written & register_bits(regnum)) != 0 ? std::nullopt
                                                      : std::optional<register_sum>(register_sum{regnum, 0});
}

std::optional<register_sum> sparc32_register_filled_along(veskarch *arch, std::span<const code_place> way, int regnum) {
  if (way.empty()) return register_bits(regnum) != 0 ? std::optional<register_sum>({regnum, 0}) : std::nullopt;
  const std::shared_ptr<const code_map> code = sparc_function_code_map(arch, way.front().pc);
  return code != nullptr ? sparc_register_filled_along(*code, way, regnum) : std::nullopt;
}

std::vector<value_place> sparc32_places_holding_arrival(veskarch *arch, CORE_ADDR pc, const parameter_arrival &arrival,
                                                        int length) {
  const std::shared_ptr<const code_map> code = sparc_function_code_map(arch, pc);
  if (code == nullptr || length <= 0 || (arrival.first_register < 0 && arrival.stack_offset < 0)) return {};
  sparc_frame_cache cache;
  const CORE_ADDR set_up = sparc_analyze_prologue(arch, code->entry(), pc, cache);
  if (set_up > pc || !code->contains(pc) || !code->straight(set_up, pc)) return {};
  const unsigned first_register = cache.frameless_p ? SPARC_O0_REGNUM : SPARC_I0_REGNUM;
  register_origins origins =
      cache.frameless_p ? register_origins(SPARC_SP_REGNUM, cache.frame_offset) : register_origins(SPARC_FP_REGNUM, 0);
  for (CORE_ADDR at = set_up; at < pc; at += 4) {
    const code_instruction &x = *code->instruction_at(at);
    origins.step({x.word}, x.writes);
  }
  // The parameter word where the value begins: its register's, else the one its place in the caller's frame gives.
  const int first_word = arrival.first_register >= 0 ? arrival.first_register - int(SPARC_O0_REGNUM)
                                                     : (arrival.stack_offset & ~3) / 4 - 17;
  const int words = (length + 3) / 4, last_size = length < 4 ? length : 4;
  std::vector<value_place> places;
  for (int word = first_word; word < first_word + words; ++word) {
    const int origin = arrival_origin(first_register, word), size = word + 1 < first_word + words ? 4 : last_size;
    value_place place;
    for (int r = SPARC_G0_REGNUM + 1; r <= SPARC_F31_REGNUM && place.regnum < 0; ++r)
      if (r != SPARC_SP_REGNUM && r != SPARC_FP_REGNUM && origins.held(unsigned(r)) == origin) place.regnum = r;
    if (place.regnum < 0) {
      const std::optional<std::pair<unsigned, int>> slot = origins.slot_of(origin, size);
      if (!slot) return {};
      place = {int(slot->first), true, slot->second, size};
    }
    place.size = size;
    places.push_back(place);
  }
  return places;
}

std::optional<int> sparc_register_kept(const code_map &code, CORE_ADDR at, CORE_ADDR reference, int regnum) {
  const register_set bits = register_bits(regnum);
  if (bits == 0 || !code.contains(at) || !code.contains(reference)) return std::nullopt;
  const bool in_register = regnum >= SPARC_I0_REGNUM && regnum <= SPARC_I7_REGNUM;
  const int out_register = regnum - (SPARC_I0_REGNUM - SPARC_O0_REGNUM);
  if (at >= reference) {
    // Until the function's save has run, what the debugging information places in an in register lives in the
    // matching out register (compilers that rename a leaf's registers do not always rename them there too).
    const auto saves = [&] {
      for (CORE_ADDR pc = reference; pc < at; pc += 4)
        if (const code_instruction *x = code.instruction_at(pc); x != nullptr && x->window) return true;
      return false;
    };
    const std::optional<register_set> moved =
        follow_registers(code, reference, at, in_register && saves() ? register_bits(out_register) : bits);
    if (!moved) return std::nullopt;
    return *moved == bits ? regnum : std::countr_zero(*moved);
  }
  // The compiler fills delay slots after it has placed the locations: an instruction that it moves into the slot of
  // the first transfer of control from `reference` is still listed as having set its register there.
  if (const code_transfer *transfer = code.next_transfer(reference); transfer != nullptr && transfer->delayed)
    if (const code_instruction *slot = code.instruction_at(transfer->at + 4); slot && (slot->writes & bits) != 0)
      return std::nullopt;
  // An in register at `reference` may have been an out register at `at`, before the window was made.
  for (const int held : {regnum, out_register}) {
    if (held != regnum && !in_register) continue;
    if (follow_registers(code, at, reference, register_bits(held)) == bits) return held;
  }
  return std::nullopt;
}

std::optional<CORE_ADDR> sparc_filled_in_delay_slot(const code_map &code, CORE_ADDR pc, register_set registers) {
  CORE_ADDR transfer = pc;
  while (code.straight(transfer, transfer + 4)) transfer += 4;
  const code_instruction *at = code.instruction_at(transfer), *slot = code.instruction_at(transfer + 4);
  if (at == nullptr || slot == nullptr || at->flow == code_flow::on || !at->delayed || (slot->writes & registers) == 0)
    return std::nullopt;
  return transfer + 8;
}

namespace {

/// The first transfer of control that runs from `pc` on, and its delay slot: `pc` itself may be a slot, whose
/// transfer has run.
struct next_delay_slot {
  CORE_ADDR transfer;
  bool in_slot;
  /// What the straight code from `pc` to the transfer writes; nothing where `pc` is the slot.
  register_set written;
  const code_instruction *at, *slot;
};

next_delay_slot next_delay_slot_from(const code_map &code, CORE_ADDR pc) {
  const code_instruction *before = code.contains(pc - 4) ? code.instruction_at(pc - 4) : nullptr;
  const bool in_slot = before != nullptr && before->flow != code_flow::on && before->delayed;
  CORE_ADDR transfer = in_slot ? pc - 4 : pc;
  register_set written = 0;
  if (!in_slot) {
    for (; code.straight(transfer, transfer + 4); transfer += 4)
      if (const code_instruction *x = code.instruction_at(transfer)) written |= x->writes;
  }
  return {transfer, in_slot, written, code.instruction_at(transfer), code.instruction_at(transfer + 4)};
}

} // namespace

std::optional<delay_slot_store> sparc_stored_in_delay_slot(const code_map &code, CORE_ADDR pc, int regnum,
                                                           int64_t offset) {
  if (regnum < 0 || regnum > SPARC_I7_REGNUM) return std::nullopt;
  // At the slot itself, its store has not yet run either.
  auto [transfer, in_slot, written, at, slot] = next_delay_slot_from(code, pc);
  if (at == nullptr || slot == nullptr || at->flow == code_flow::on || !at->delayed) return std::nullopt;
  // A call's slot runs before the function called, which may change more: only the return address is written first.
  written |= at->flow == code_flow::call ? register_bits(SPARC_O7_REGNUM) : at->writes;
  const insn_fields x{slot->word};
  if (x.op() != 3 || load_p(x) || !x.i() || x.rs1() != unsigned(regnum) || x.simm13() != offset) return std::nullopt;
  // st, stb, sth and std of integer registers: the register the value is in until the slot runs, where nothing on
  // the way has written it.
  const unsigned kind = x.op3() % alternate_space;
  const int bytes = x.op3() >= floating_access ? 0
                    : kind == store_word       ? 4
                    : kind == store_pair       ? 8
                    : kind == store_byte       ? 1
                    : kind == store_half       ? 2
                                               : 0;
  const int stored = int(x.rd());
  const register_set source = register_bits(stored) | (bytes == 8 ? register_bits(stored + 1) : 0);
  const bool kept = bytes != 0 && stored != 0 && (bytes != 8 || stored % 2 == 0) && (written & source) == 0;
  return delay_slot_store{in_slot ? pc + 4 : transfer + 8, kept ? stored : -1, kept ? bytes : 0};
}

std::optional<delay_slot_load> sparc_loaded_in_delay_slot(const code_map &code, CORE_ADDR pc, int regnum) {
  if (regnum <= SPARC_G0_REGNUM || regnum > SPARC_I7_REGNUM) return std::nullopt;
  auto [transfer, in_slot, written, at, slot] = next_delay_slot_from(code, pc);
  // An annulled slot runs on one way alone: the register may keep another value on the other.
  if (at == nullptr || slot == nullptr || at->flow == code_flow::on || !at->delayed || at->annulled)
    return std::nullopt;
  if (!in_slot) written |= at->flow == code_flow::call ? register_bits(SPARC_O7_REGNUM) : at->writes;
  const insn_fields x{slot->word};
  if (x.op() != 3 || x.rd() != unsigned(regnum) || x.op3() >= alternate_space) return std::nullopt;
  struct width {
    int bytes;
    bool is_signed;
  };
  const std::optional<width> loaded = x.op3() == load_word            ? width{4, false}
                                      : x.op3() == load_unsigned_byte ? width{1, false}
                                      : x.op3() == load_unsigned_half ? width{2, false}
                                      : x.op3() == load_signed_byte   ? width{1, true}
                                      : x.op3() == load_signed_half   ? width{2, true}
                                                                      : std::optional<width>();
  if (!loaded) return std::nullopt;
  const int index = x.i() ? -1 : int(x.rs2());
  const register_set address = register_bits(int(x.rs1())) | (index >= 0 ? register_bits(index) : 0);
  if ((written & address) != 0) return std::nullopt;
  return delay_slot_load{int(x.rs1()), index, x.i() ? int64_t(x.simm13()) : 0, loaded->bytes, loaded->is_signed};
}

std::optional<delay_slot_load> sparc32_loaded_in_delay_slot(veskarch *arch, CORE_ADDR pc, int regnum) {
  const std::shared_ptr<const code_map> code = sparc_function_code_map(arch, pc);
  if (code == nullptr) return std::nullopt;
  return sparc_loaded_in_delay_slot(*code, pc, regnum);
}

std::optional<delay_slot_store> sparc32_stored_in_delay_slot(veskarch *arch, CORE_ADDR pc, int regnum, int64_t offset) {
  const std::shared_ptr<const code_map> code = sparc_function_code_map(arch, pc);
  if (code == nullptr) return std::nullopt;
  return sparc_stored_in_delay_slot(*code, pc, regnum, offset);
}

std::optional<CORE_ADDR> sparc32_filled_in_delay_slot(veskarch *arch, CORE_ADDR pc, int regnum) {
  const std::shared_ptr<const code_map> code = sparc_function_code_map(arch, pc);
  const register_set registers = register_bits(regnum);
  if (code == nullptr || registers == 0) return std::nullopt;
  return sparc_filled_in_delay_slot(*code, pc, registers);
}

uint32_t sparc_fetch_instruction(CORE_ADDR pc) {
  uint8_t buf[4];
  if (!target_read_code(pc, buf, 4)) return 0;
  return uint32_t(extract_unsigned_integer(buf, 4, ORX_ENDIAN_BIG));
}

bool sparc_window_restored_at(CORE_ADDR pc) {
  // jmpl %o7 + 8 (or + 12 past the unimp word of a call that returns a structure), %g0.
  const auto is_return = [](uint32_t insn) {
    const insn_fields x{insn};
    return x.op() == 2 && x.op3() == op_jump_and_link && x.rd() == SPARC_G0_REGNUM && x.rs1() == SPARC_O7_REGNUM &&
           x.i();
  };
  const auto is_restore = [](uint32_t insn) {
    const insn_fields x{insn};
    return x.op() == 2 && x.op3() == op_restore;
  };
  constexpr uint32_t nop = 0x01000000; // the delay slot that such a return is given
  // The word before the pc first: it lies in the code that the stop has read already far more often than the word
  // at the pc does, and it rules out nearly every place.
  const uint32_t before = sparc_fetch_instruction(pc - 4);
  if (is_restore(before)) return is_return(sparc_fetch_instruction(pc));
  return is_return(before) && sparc_fetch_instruction(pc) == nop && is_restore(sparc_fetch_instruction(pc - 8));
}

void sparc_record_restored_window(CORE_ADDR pc, sparc_frame_cache &cache) {
  if (cache.frameless_p || !sparc_window_restored_at(pc)) return;
  cache.frameless_p = 1;
  cache.frame_offset = 0;
  cache.saved_regs_mask = 0;
  cache.copied_regs_mask = 0;
}

void sparc_record_save_insn(sparc_frame_cache &cache) {
  cache.frameless_p = 0;
  cache.frame_offset = 0;
  cache.saved_regs_mask = 0xffff;
  cache.copied_regs_mask = 0xff;
}

namespace {

/// What the prologue from `pc`, past its stack check, sets up, into `cache`: the address after it.
CORE_ADDR analyze_set_up(CORE_ADDR pc, sparc_frame_cache &cache) {
  const CORE_ADDR start = pc;
  // Stores of the caller's registers into their own slots of the save area.
  for (insn_fields x = fetch(pc); x.op() == 3; x = fetch(pc)) {
    const unsigned op3 = x.op3();
    if (!((op3 == store_word || op3 == store_pair || op3 == store_extended) && x.rs1() == SPARC_SP_REGNUM))
      return start;
    const unsigned rd = x.rd();
    if (rd >= SPARC_L0_REGNUM && rd <= SPARC_I7_REGNUM) {
      const int slot = op3 == store_extended ? int(8 * (rd - 16) + 2047) : int(4 * (rd - 16));
      if ((x.i() && x.simm13() == slot) || (!x.i() && rd == SPARC_L0_REGNUM)) {
        cache.saved_regs_mask |= uint16_t(1u << (rd - 16));
        if (op3 == store_pair && rd < SPARC_I7_REGNUM) cache.saved_regs_mask |= uint16_t(1u << (rd - 15));
      }
    }
    pc += 4;
  }
  unsigned sethi_rd = 0;
  if (insn_fields x = fetch(pc); x.op() == 0 && x.op2() == 4) {
    sethi_rd = x.rd();
    pc += 4;
  }
  if (insn_fields x = fetch(pc);
      x.op() == 2 && x.i() && (x.rd() == SPARC_G1_REGNUM || (sethi_rd && x.rd() == sethi_rd)))
    pc += 4;
  if (insn_fields x = fetch(pc); x.op() == 2 && x.op3() == op_save) {
    sparc_record_save_insn(cache);
    return pc + 4;
  }
  if (insn_fields x = fetch(pc); x.op() == 2 && (x.op3() == op_add || x.op3() == op_sub) &&
                                 x.rs1() == SPARC_SP_REGNUM && x.rd() == SPARC_SP_REGNUM) {
    if (x.i()) cache.frame_offset = x.op3() == op_sub ? x.simm13() : -x.simm13();
    pc += 4;
    if (insn_fields y = fetch(pc); y.op() == 2 && (y.op3() == op_add || y.op3() == op_sub) &&
                                   y.rs1() == SPARC_SP_REGNUM && y.rd() == SPARC_FP_REGNUM) {
      cache.frameless_p = 0;
      cache.frame_offset = 0;
      cache.copied_regs_mask |= 0x40;
      pc += 4;
    }
    if (insn_fields y = fetch(pc); y.op() == 2 && y.op3() == op_or && !y.i() && y.rs1() == SPARC_G0_REGNUM &&
                                   y.rs2() == SPARC_O7_REGNUM && y.rd() == SPARC_I7_REGNUM) {
      cache.copied_regs_mask |= 0x80;
      pc += 4;
    }
    return pc;
  }
  return start;
}

/// What a function's prologue sets up, as `analyze_set_up` found it for a frame that nothing was known of before.
struct set_up_found {
  CORE_ADDR past_check = 0;
  std::optional<CORE_ADDR> end;
  int frameless_p = 1, frame_offset = 0;
  uint16_t saved_regs_mask = 0;
  uint8_t copied_regs_mask = 0;
};

/// The prologues analysed, for each architecture and function start: each frame made at a stop asks for its
/// function's, and so do the readings of its registers, while the answer changes only with the code.
std::map<std::pair<const veskarch *, CORE_ADDR>, set_up_found> &kept_set_ups() {
  static std::map<std::pair<const veskarch *, CORE_ADDR>, set_up_found> kept;
  return kept;
}

bool knows_nothing(const sparc_frame_cache &cache) {
  return cache.frameless_p == 1 && cache.frame_offset == 0 && cache.saved_regs_mask == 0 && cache.copied_regs_mask == 0;
}

} // namespace

CORE_ADDR sparc_analyze_prologue(veskarch *arch, CORE_ADDR pc, CORE_ADDR current_pc, sparc_frame_cache &cache) {
  // The analysis only adds to what a cache knows: one that knows something already is analysed afresh.
  const bool keeps = knows_nothing(cache);
  set_up_found fresh;
  set_up_found *found = &fresh;
  if (keeps) {
    const auto key = std::pair<const veskarch *, CORE_ADDR>(arch, pc);
    auto kept = kept_set_ups().find(key);
    if (kept == kept_set_ups().end()) kept = kept_set_ups().emplace(key, set_up_found{skip_stack_check(pc)}).first;
    found = &kept->second;
  } else {
    fresh.past_check = skip_stack_check(pc);
  }
  pc = found->past_check;
  if (current_pc <= pc) return current_pc;
  const struct veskarch_tdep *tdep = veskarch_tdep(arch);
  if (tdep != nullptr && tdep->plt_entry_size > 0 && in_plt_section(current_pc))
    return current_pc - ((current_pc - pc) % tdep->plt_entry_size);
  if (!keeps) return analyze_set_up(pc, cache);
  if (!found->end) {
    sparc_frame_cache analysed;
    const CORE_ADDR end = analyze_set_up(pc, analysed);
    found->frameless_p = analysed.frameless_p;
    found->frame_offset = analysed.frame_offset;
    found->saved_regs_mask = analysed.saved_regs_mask;
    found->copied_regs_mask = analysed.copied_regs_mask;
    found->end = end;
  }
  cache.frameless_p = found->frameless_p;
  cache.frame_offset = found->frame_offset;
  cache.saved_regs_mask = found->saved_regs_mask;
  cache.copied_regs_mask = found->copied_regs_mask;
  return *found->end;
}

namespace {

/// Where the body of the function that starts at `start_pc` begins, from its code and its symbols.
CORE_ADDR skip_prologue_of(veskarch *arch, CORE_ADDR start_pc) {
  CORE_ADDR func_start = 0, func_end = 0;
  std::string_view name;
  sparc_frame_cache cache;
  CORE_ADDR pc = sparc_analyze_prologue(arch, start_pc, 0xffffffffUL, cache);
  if (find_pc_partial_function(start_pc, &name, &func_start, &func_end)) {
    // A function that makes no frame has nothing to skip.
    const CORE_ADDR frame_made = pc == skip_stack_check(start_pc) ? start_pc : pc;
    // Where the compiler says the body starts, when the code agrees. Optimised code has its first line's end far
    // into the body, past stores, loads over the argument registers and branches, or no prologue at all.
    const std::optional<CORE_ADDR> body = find_prologue_end(func_start, func_end);
    if (const std::shared_ptr<const code_map> code = body ? sparc_function_code_map(arch, func_start) : nullptr;
        code != nullptr && *body >= start_pc) {
      // The registers of the arguments: the ins once the function has made a register window, else the outs.
      const symbol *function = find_pc_function(func_start);
      const unsigned first_argument = (cache.copied_regs_mask & 1) != 0 ? SPARC_I0_REGNUM : SPARC_O0_REGNUM;
      const uint32_t arguments = ((1u << sparc32_register_parameter_words(function ? function->type : nullptr)) - 1)
                                 << first_argument;
      const auto shows_arguments = [&](CORE_ADDR at) {
        return function == nullptr ||
               !parameter_filled_in_delay_slot(arch, *function, *code, frame_made, first_argument, at);
      };
      if (const std::optional<CORE_ADDR> place = body_start_at_mark(arch, *code, function, frame_made, *body,
                                                                    first_argument, arguments, cache.frame_offset);
          place && shows_arguments(*place))
        return *place;
      // In a function that makes a frame, a mark past the set-up's first transfer of control (the branch into an
      // inlined loop that the first statement is): the body starts where the set-up's straight code first enters a
      // line other than the function's opening one, at the latest at that transfer.
      if (const std::optional<CORE_ADDR> place =
              frame_made == start_pc ? std::nullopt
                                     : body_entered_from_set_up(arch, *code, function, func_start, frame_made, *body,
                                                                first_argument, arguments, cache.frame_offset);
          place && shows_arguments(*place))
        return *place;
      // Where a loop comes back to the end of the frame's set-up, only the set-up runs once for each call.
      return code->branched_to(frame_made) || !shows_arguments(frame_made) ? start_pc : frame_made;
    }
    if (frame_made == start_pc) return start_pc;
    // The first statement after the function's first line: the code of no line that may follow that line (a
    // call that the compiler merged) is still the prologue's, not where a breakpoint on the function shows.
    const symtab_and_line sal = find_pc_statement(func_start);
    if (sal.end < func_end && sal.end >= start_pc) return sal.end;
  }
  // Stores of the incoming arguments into their reserved slots.
  for (;;) {
    const insn_fields x = fetch(pc);
    if (!(x.op() == 3 && x.op3() >= store_word && x.op3() <= store_pair && x.i() && x.rs1() == SPARC_FP_REGNUM)) break;
    const unsigned rd = x.rd();
    const bool out_arg = rd >= SPARC_O0_REGNUM && rd <= SPARC_O0_REGNUM + 5 &&
                         !(cache.copied_regs_mask & (1u << (rd - SPARC_O0_REGNUM))) &&
                         x.simm13() == int(68 + 4 * (rd - SPARC_O0_REGNUM));
    const bool in_arg = rd >= SPARC_I0_REGNUM && rd <= SPARC_I0_REGNUM + 5 &&
                        (cache.copied_regs_mask & (1u << (rd - SPARC_I0_REGNUM))) &&
                        x.simm13() == int(68 + 4 * (rd - SPARC_I0_REGNUM));
    if (!out_arg && !in_arg) break;
    pc += 4;
  }
  return pc;
}

/// Where the body of the function at each start begins, for each architecture, as `skip_prologue_of` found it: a
/// step into a function asks it at each call, and the answer changes only with the code or the symbols.
std::map<std::pair<const veskarch *, CORE_ADDR>, CORE_ADDR> &kept_prologue_ends() {
  static std::map<std::pair<const veskarch *, CORE_ADDR>, CORE_ADDR> kept;
  return kept;
}

} // namespace

CORE_ADDR sparc32_skip_prologue(veskarch *arch, CORE_ADDR start_pc) {
  const auto key = std::pair<const veskarch *, CORE_ADDR>(arch, start_pc);
  if (const auto kept = kept_prologue_ends().find(key); kept != kept_prologue_ends().end()) return kept->second;
  const CORE_ADDR end = skip_prologue_of(arch, start_pc);
  kept_prologue_ends().emplace(key, end);
  return end;
}

void sparc_forget_prologue_ends() {
  kept_prologue_ends().clear();
  kept_set_ups().clear();
}

bool sparc_is_annulled_branch_insn(CORE_ADDR pc) {
  const insn_fields x = fetch(pc);
  if (x.op() != 0) return false;
  const unsigned op2 = x.op2();
  const bool branch = op2 == 1 || op2 == 2 || op2 == 5 || op2 == 6 || (op2 == 3 && !((x.w >> 28) & 1));
  return branch && x.a();
}

bool sparc_transfer_taken(uint32_t insn, uint32_t psr, uint32_t fsr) {
  const insn_fields x{insn};
  if (x.op() != 0 || (x.op2() != 2 && x.op2() != 6)) return true;
  const unsigned cond = x.cond();
  if (x.op2() == 2) {
    const bool n = psr >> 23 & 1, z = psr >> 22 & 1, v = psr >> 21 & 1, c = psr >> 20 & 1;
    // The conditions 8 to 15 are the opposites of 0 to 7.
    bool holds = false;
    switch (cond & 7) {
    case 0: holds = false; break;       // never
    case 1: holds = z; break;           // equal
    case 2: holds = z || n != v; break; // less or equal
    case 3: holds = n != v; break;      // less
    case 4: holds = c || z; break;      // less or equal, unsigned
    case 5: holds = c; break;           // carry set
    case 6: holds = n; break;           // negative
    case 7: holds = v; break;           // overflow
    }
    return cond & 8 ? !holds : holds;
  }
  // The floating-point codes: equal, less, greater, unordered; each condition is the set of codes it holds for.
  static constexpr std::array<uint8_t, 16> holds_for{0x0, 0xe, 0x6, 0xa, 0x2, 0xc, 0x4, 0x8,
                                                     0xf, 0x1, 0x9, 0x5, 0xd, 0x3, 0xb, 0x7};
  const unsigned fcc = (fsr >> 10) & 3;
  return holds_for[cond] >> fcc & 1;
}

bool sparc32_transfer_taken(veskarch *, regcache *cache, CORE_ADDR pc) {
  ULONGEST psr = 0, fsr = 0;
  if (cache == nullptr || regcache_raw_read_unsigned(*cache, SPARC32_PSR_REGNUM, &psr) != REG_VALID) return true;
  const uint32_t insn = sparc_fetch_instruction(pc);
  // Without the floating-point registers a branch on their codes counts as taken.
  if (insn_fields{insn}.op2() == 6 && regcache_raw_read_unsigned(*cache, SPARC32_FSR_REGNUM, &fsr) != REG_VALID)
    return true;
  return sparc_transfer_taken(insn, uint32_t(psr), uint32_t(fsr));
}

sparc_step_targets sparc_step_successors(CORE_ADDR pc, CORE_ADDR npc, uint32_t word, CORE_ADDR trap_target) {
  const insn_fields x{word};
  sparc_step_targets t{.next = npc, .after = 0};
  if (x.op() == 2 && x.op3() == op_trap) {
    t.after = trap_target;
  } else if (x.op() == 0 && (x.op2() == 1 || x.op2() == 2 || x.op2() == 5 || x.op2() == 6)) {
    if ((x.cond() & 7) != 0) {
      if (x.a()) t.after = npc + 4;
    } else {
      t.after = x.cond() == 0 ? npc + 4 : *sparc_branch_target(pc, x);
      if (x.a()) t.next = 0;
    }
  } else if (x.op() == 0 && x.op2() == 3) {
    if (!((word >> 28) & 1)) {
      if (x.a()) t.after = npc + 4;
    } else {
      t.after = *sparc_branch_target(pc, x);
    }
  }
  // One breakpoint is enough for one place: a second one there would take the first one's trap for its shadow.
  if (t.after == t.next) t.after = 0;
  return t;
}

} // namespace vesk
