// The words of the V7, V8 and LEON instructions and of every synthetic form, worked out from the instruction formats
// of the published instruction set, against what the assembler makes and what the disassembler reads back.
#include "libquarn/format.h"
#include "opcodes/instruction_printer.h"
#include "sorna/assembled.h"
#include "support/word_printer.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// The order carries meaning: rows are selected by comparing levels, the values index
// level_options, and `lowest - 1` has to be the next level down.
enum level { v7, v8, leon };
// Entries follow the order of `level`. The names of the test instances are these options without
// their first two characters, so "-Av7" becomes "v7".
constexpr const char *level_options[] = {"-Av7", "-Av8", "-Aleon"};

// The fields of the three formats.
constexpr uint32_t call_format(int32_t disp30) { return 1U << 30 | (static_cast<uint32_t>(disp30) & 0x3fffffff); }
// Takes the field itself and not the address: callers shift right by 10 first, so 0x12345678 goes
// in as 0x48d15. With register 0 and value 0 the result is 0x01000000, the word for `nop`.
constexpr uint32_t sethi_format(unsigned rd, uint32_t imm22) { return rd << 25 | 4U << 22 | (imm22 & 0x3fffff); }
// `op2` selects the family: 2 for integer, 6 for floating-point and 7 for coprocessor branches.
// The displacement counts words, so `.-8` is -2, which the mask turns into 0x3ffffe. Condition 8
// without annulment then gives 0x10bffffe.
constexpr uint32_t branch_format(unsigned op2, unsigned cond, bool annul, int32_t disp22) {
  return unsigned{annul} << 29 | cond << 25 | op2 << 22 | (static_cast<uint32_t>(disp22) & 0x3fffff);
}
/// Two source registers; `asi` only for loads and stores.
constexpr uint32_t register_format(unsigned op, unsigned op3, unsigned rd, unsigned rs1, unsigned rs2,
                                   unsigned asi = 0) {
  // Nothing is masked, so an argument that is too large for its field would spill into the next
  // one. Bit 13 stays 0, which marks the second operand as a register. For `add %o0, %o1, %o2` the
  // fields 10, 8 and 9 give 0x94020009.
  return op << 30 | rd << 25 | op3 << 19 | rs1 << 14 | asi << 5 | rs2;
}
// Bit 13 says that a constant takes the place of the second register. The mask keeps 13 bits in
// two's complement, so -8 becomes 0x1ff8. Values outside -4096 to 4095 would be cut without
// notice.
constexpr uint32_t immediate_format(unsigned op, unsigned op3, unsigned rd, unsigned rs1, int32_t simm13) {
  return op << 30 | rd << 25 | op3 << 19 | rs1 << 14 | 1U << 13 | (static_cast<uint32_t>(simm13) & 0x1fff);
}
/// Floating-point and coprocessor operates: `opf` (or `opc`) stands where `i` and `asi` would.
constexpr uint32_t operate_format(unsigned op3, unsigned opf, unsigned rd, unsigned rs1, unsigned rs2) {
  // The nine bits of `opf` reach from bit 5 to bit 13. As a check, opf 0x42 with destination 4 and
  // sources 0 and 2 gives 0x89a00842, which is `faddd %f0, %f2, %f4`.
  return 2U << 30 | rd << 25 | op3 << 19 | rs1 << 14 | opf << 5 | rs2;
}

// Register numbers.
constexpr unsigned g0 = 0, g1 = 1, g7 = 7, o0 = 8, o1 = 9, o2 = 10, o7 = 15, sp = 14, l0 = 16, i7 = 31, fp = 30;

// Arithmetic has 2 in the top two bits and memory access, further down, has 3. The op3 numbers are
// separate in the two: 0x04 is `sub` here but `st` there. The destination comes first in the
// arguments, although it comes last in most assembler text.
constexpr uint32_t arith(unsigned op3, unsigned rd, unsigned rs1, unsigned rs2) {
  return register_format(2, op3, rd, rs1, rs2);
}
constexpr uint32_t arith_i(unsigned op3, unsigned rd, unsigned rs1, int32_t simm13) {
  return immediate_format(2, op3, rd, rs1, simm13);
}
constexpr uint32_t mem(unsigned op3, unsigned rd, unsigned rs1, unsigned rs2, unsigned asi = 0) {
  return register_format(3, op3, rd, rs1, rs2, asi);
}
constexpr uint32_t mem_i(unsigned op3, unsigned rd, unsigned rs1, int32_t simm13) {
  return immediate_format(3, op3, rd, rs1, simm13);
}

// One line of source with the words it must become. There can be more than one word, since `set`
// may need two instructions.
struct encoding {
  level lowest;
  std::string source;
  std::vector<uint32_t> words;
  /// Whether it must be refused below `lowest`.
  bool refused_below = true;
};

void integer_arithmetic(std::vector<encoding> &rows) {
  // The forms that set the condition codes have op3 0x10 above the plain ones, as with `add` 0x00
  // and `addcc` 0x10, or `umul` 0x0a and `umulcc` 0x1a.
  const struct {
    const char *name;
    unsigned op3;
    level lowest;
  } operations[] = {
      {"add", 0x00, v7},      {"and", 0x01, v7},      {"or", 0x02, v7},     {"xor", 0x03, v7},    {"sub", 0x04, v7},
      {"andn", 0x05, v7},     {"orn", 0x06, v7},      {"xnor", 0x07, v7},   {"addx", 0x08, v7},   {"umul", 0x0a, v8},
      {"smul", 0x0b, v8},     {"subx", 0x0c, v7},     {"udiv", 0x0e, v8},   {"sdiv", 0x0f, v8},   {"addcc", 0x10, v7},
      {"andcc", 0x11, v7},    {"orcc", 0x12, v7},     {"xorcc", 0x13, v7},  {"subcc", 0x14, v7},  {"andncc", 0x15, v7},
      {"orncc", 0x16, v7},    {"xnorcc", 0x17, v7},   {"addxcc", 0x18, v7}, {"umulcc", 0x1a, v8}, {"smulcc", 0x1b, v8},
      {"subxcc", 0x1c, v7},   {"udivcc", 0x1e, v8},   {"sdivcc", 0x1f, v8}, {"taddcc", 0x20, v7}, {"tsubcc", 0x21, v7},
      {"taddcctv", 0x22, v7}, {"tsubcctv", 0x23, v7}, {"mulscc", 0x24, v7}, {"save", 0x3c, v7},   {"restore", 0x3d, v7},
      {"umac", 0x3e, leon},   {"smac", 0x3f, leon},
  };
  for (const auto &[name, op3, lowest] : operations) {
    // The first of three forms uses registers; the other two use the smallest and largest constant
    // that 13 signed bits can hold. `%%` leaves a single percent sign in front of a register name.
    rows.push_back({lowest, format("%s %%o0, %%o1, %%o2", name), {arith(op3, o2, o0, o1)}});
    rows.push_back({lowest, format("%s %%l0, -4096, %%i7", name), {arith_i(op3, i7, l0, -4096)}});
    rows.push_back({lowest, format("%s %%g7, 4095, %%g1", name), {arith_i(op3, g1, g7, 4095)}});
  }
  // The processor reads five bits of a shift count; the rest of the field is reserved.
  for (const auto &[name, op3] : {std::pair{"sll", 0x25U}, {"srl", 0x26U}, {"sra", 0x27U}}) {
    rows.push_back({v7, format("%s %%o0, %%o1, %%o2", name), {arith(op3, o2, o0, o1)}});
    // 31 is the largest count that five bits can hold, so the limits used above would not do here.
    rows.push_back({v7, format("%s %%l0, 31, %%i7", name), {arith_i(op3, i7, l0, 31)}});
    rows.push_back({v7, format("%s %%g7, 1, %%g1", name), {arith_i(op3, g1, g7, 1)}});
  }
  rows.push_back({v7, "sethi %hi(0x12345678), %o0", {sethi_format(o0, 0x12345678 >> 10)}});
  // A plain number is the field itself; the shift by 10 comes from `%hi`.
  rows.push_back({v7, "sethi 0x3fffff, %g1", {sethi_format(g1, 0x3fffff)}});
  // `%lo` keeps the low ten bits that `%hi` leaves out: 0x12345678 & 0x3ff is 0x278.
  rows.push_back({v7, "or %o0, %lo(0x12345678), %o0", {arith_i(0x02, o0, o0, 0x278)}});
  rows.push_back({v7, "jmpl %o0 + 8, %o7", {arith_i(0x38, o7, o0, 8)}});
  rows.push_back({v7, "jmpl %o0 + %o1, %g0", {arith(0x38, g0, o0, o1)}});
  rows.push_back({v7, "rett %i7 + 8", {arith_i(0x39, g0, i7, 8)}});
  rows.push_back({v7, "rett %o0 + %o1", {arith(0x39, g0, o0, o1)}});
  rows.push_back({v8, "flush %o0 + 4", {arith_i(0x3b, g0, o0, 4)}});
  rows.push_back({v8, "flush %o0 + %o1", {arith(0x3b, g0, o0, o1)}});
  // This is a read of state register 15 with %g0 as destination, so it shares its op3 with the
  // `rd` rows.
  rows.push_back({v8, "stbar", {arith(0x28, g0, 15, g0)}});
  rows.push_back({v7, "unimp 0x3fffff", {0x003fffff}});
  rows.push_back({v7, "unimp 0", {0}});
  // Displacements count words from the call itself, so `.+8` is 2. `.-4` is -1, which fills the
  // 30-bit field with ones.
  rows.push_back({v7, "call .+8", {call_format(2)}});
  rows.push_back({v7, "call .-4", {call_format(-1)}});
  rows.push_back({v7, "call .", {call_format(0)}});
  // The address space is written in decimal here and in hexadecimal in the next row; both must end
  // up as plain numbers in the asi field.
  rows.push_back({leon, "casa [%o0] 10, %o1, %o2", {mem(0x3c, o2, o0, o1, 10)}});
  rows.push_back({leon, "casa [%l0] 0xb, %g0, %i7", {mem(0x3c, i7, l0, g0, 11)}});
}

void loads_and_stores(std::vector<encoding> &rows) {
  const struct {
    const char *name;
    unsigned op3;
    bool store;
  } integer[] = {
      {"ld", 0x00, false},   {"ldub", 0x01, false}, {"lduh", 0x02, false},   {"ldd", 0x03, false},
      {"st", 0x04, true},    {"stb", 0x05, true},   {"sth", 0x06, true},     {"std", 0x07, true},
      {"ldsb", 0x09, false}, {"ldsh", 0x0a, false}, {"ldstub", 0x0d, false}, {"swap", 0x0f, false},
  };
  for (const auto &[name, op3, store] : integer) {
    // Builds the source for either direction, since a store names its register before the address
    // and a load after it. `alternate` is empty or "a"; its first character decides whether the
    // address space is added. So `st` gives `sta %o2, [%o0] 0x20` and `ld` gives `lda [%o0] 0x20,
    // %o2`.
    const auto text = [&](const char *address, const char *alternate, const char *reg) {
      return store ? format("%s%s %s, %s%s", name, alternate, reg, address, *alternate ? " 0x20" : "")
                   : format("%s%s %s%s, %s", name, alternate, address, *alternate ? " 0x20" : "", reg);
    };
    rows.push_back({v7, text("[%o0 + %o1]", "", "%o2"), {mem(op3, o2, o0, o1)}});
    rows.push_back({v7, text("[%o0 + -8]", "", "%o2"), {mem_i(op3, o2, o0, -8)}});
    // Tries the lowest offset, written as a subtraction, where the row before has a plus sign and
    // a negative number.
    rows.push_back({v7, text("[%fp - 4096]", "", "%l0"), {mem_i(op3, l0, fp, -4096)}});
    // A lone register is encoded as that register plus %g0, not as an offset of 0. The two would
    // load from the same place but differ in bit 13.
    rows.push_back({v7, text("[%o0]", "", "%o2"), {mem(op3, o2, o0, g0)}});
    // The alternate-space form of an access has op3 0x10 higher, so `ld` 0x00 becomes `lda` 0x10.
    rows.push_back({v7, text("[%o0 + %o1]", "a", "%o2"), {mem(op3 | 0x10, o2, o0, o1, 0x20)}});
    rows.push_back({v7, text("[%o0]", "a", "%o2"), {mem(op3 | 0x10, o2, o0, g0, 0x20)}});
  }
  rows.push_back({v7, "ld [%o0 + %o1], %f3", {mem(0x20, 3, o0, o1)}});
  rows.push_back({v7, "ld [%o0 + 4], %f31", {mem_i(0x20, 31, o0, 4)}});
  // A double takes a pair of registers, so its number is even here and in the other rows for
  // pairs.
  rows.push_back({v7, "ldd [%o0], %f2", {mem(0x23, 2, o0, g0)}});
  rows.push_back({v7, "st %f3, [%o0 + %o1]", {mem(0x24, 3, o0, o1)}});
  rows.push_back({v7, "std %f30, [%sp + 96]", {mem_i(0x27, 30, sp, 96)}});
  // The state register has an op3 of its own and is not numbered, so the register field stays 0.
  rows.push_back({v7, "ld [%o0], %fsr", {mem(0x21, 0, o0, g0)}});
  rows.push_back({v7, "st %fsr, [%o0 + 8]", {mem_i(0x25, 0, o0, 8)}});
  rows.push_back({v7, "std %fq, [%o0]", {mem(0x26, 0, o0, g0)}});
  // Coprocessor accesses have op3 0x10 above the matching floating-point ones: 0x20 becomes 0x30
  // for a load, and 0x26 becomes 0x36 for the queue.
  rows.push_back({v7, "ld [%o0 + %o1], %c3", {mem(0x30, 3, o0, o1)}});
  rows.push_back({v7, "ldd [%o0], %c2", {mem(0x33, 2, o0, g0)}});
  rows.push_back({v7, "st %c31, [%o0 + 4]", {mem_i(0x34, 31, o0, 4)}});
  rows.push_back({v7, "std %c4, [%o0]", {mem(0x37, 4, o0, g0)}});
  rows.push_back({v7, "ld [%o0], %csr", {mem(0x31, 0, o0, g0)}});
  rows.push_back({v7, "st %csr, [%o0]", {mem(0x35, 0, o0, g0)}});
  rows.push_back({v7, "std %cq, [%o0]", {mem(0x36, 0, o0, g0)}});
}

void floating_point(std::vector<encoding> &rows) {
  // Rows that leave out the level get v7; the quad operations, among others, name v8.
  const struct {
    const char *name;
    unsigned opf;
    bool two_sources;
    level lowest = v7;
  } fpop1[] = {
      {"fmovs", 0x001, false},     {"fnegs", 0x005, false},     {"fabss", 0x009, false},
      {"fsqrts", 0x029, false},    {"fsqrtd", 0x02a, false},    {"fsqrtq", 0x02b, false, v8},
      {"fadds", 0x041, true},      {"faddd", 0x042, true},      {"faddq", 0x043, true, v8},
      {"fsubs", 0x045, true},      {"fsubd", 0x046, true},      {"fsubq", 0x047, true, v8},
      {"fmuls", 0x049, true},      {"fmuld", 0x04a, true},      {"fmulq", 0x04b, true, v8},
      {"fdivs", 0x04d, true},      {"fdivd", 0x04e, true},      {"fdivq", 0x04f, true, v8},
      {"fsmuld", 0x069, true, v8}, {"fdmulq", 0x06e, true, v8}, {"fitos", 0x0c4, false},
      {"fdtos", 0x0c6, false},     {"fqtos", 0x0c7, false, v8}, {"fitod", 0x0c8, false},
      {"fstod", 0x0c9, false},     {"fqtod", 0x0cb, false, v8}, {"fitoq", 0x0cc, false, v8},
      {"fstoq", 0x0cd, false, v8}, {"fdtoq", 0x0ce, false, v8}, {"fstoi", 0x0d1, false},
      {"fdtoi", 0x0d2, false},     {"fqtoi", 0x0d3, false, v8},
  };
  // Registers that suit every width: quads start at multiples of four.
  for (const auto &[name, opf, two_sources, lowest] : fpop1) {
    // With a single source, that source goes in the second register field and the first stays 0.
    // The final `false` exempts the row from the test that requires an error at lower levels.
    if (two_sources)
      rows.push_back({lowest, format("%s %%f4, %%f8, %%f12", name), {operate_format(0x34, opf, 12, 4, 8)}, false});
    else
      rows.push_back({lowest, format("%s %%f8, %%f28", name), {operate_format(0x34, opf, 28, 0, 8)}, false});
  }
  const struct {
    const char *name;
    unsigned opf;
    level lowest = v7;
  } fpop2[] = {{"fcmps", 0x051},  {"fcmpd", 0x052},  {"fcmpq", 0x053, v8},
               {"fcmpes", 0x055}, {"fcmped", 0x056}, {"fcmpeq", 0x057, v8}};
  // A comparison writes no register, so its destination field is 0. It also has op3 0x35 where the
  // operations above have 0x34.
  for (const auto &[name, opf, lowest] : fpop2)
    rows.push_back({lowest, format("%s %%f4, %%f8", name), {operate_format(0x35, opf, 0, 4, 8)}, false});
  rows.push_back({v7, "fmovs %f31, %f0", {operate_format(0x34, 0x001, 0, 0, 31)}});
  // The text lists both sources and then the destination, while operate_format takes the
  // destination first: %c3 is the 3 after the operation number.
  rows.push_back({v7, "cpop1 1, %c1, %c2, %c3", {operate_format(0x36, 1, 3, 1, 2)}});
  // 0x1ff fills the nine bits of the operation number, which shows that none is lost.
  rows.push_back({v7, "cpop2 0x1ff, %c31, %c0, %c7", {operate_format(0x37, 0x1ff, 7, 31, 0)}});
}

void branches_and_traps(std::vector<encoding> &rows) {
  // Each condition, with its other spellings; the same four bits serve the integer, floating-point and coprocessor
  // branches and the traps.
  const std::array<std::vector<const char *>, 16> integer = {{{"n"},
                                                              {"e", "z"},
                                                              {"le"},
                                                              {"l"},
                                                              {"leu"},
                                                              {"cs", "lu"},
                                                              {"neg"},
                                                              {"vs"},
                                                              {"a", ""},
                                                              {"ne", "nz"},
                                                              {"g"},
                                                              {"ge"},
                                                              {"gu"},
                                                              {"cc", "geu"},
                                                              {"pos"},
                                                              {"vc"}}};
  // The place in the list is the condition number, so the order must not change. An entry and the
  // one eight places later are opposites, as in the integer list. The numbers differ between the
  // two lists, however: `ne` is 1 here and 9 there.
  const std::array<std::vector<const char *>, 16> floating = {{{"n"},
                                                               {"ne", "nz"},
                                                               {"lg"},
                                                               {"ul"},
                                                               {"l"},
                                                               {"ug"},
                                                               {"g"},
                                                               {"u"},
                                                               {"a", ""},
                                                               {"e", "z"},
                                                               {"ue"},
                                                               {"ge"},
                                                               {"uge"},
                                                               {"le"},
                                                               {"ule"},
                                                               {"o"}}};
  // The digits name the condition codes on which the branch is taken, and opposites are again
  // eight apart: "123" at 1 and "0" at 9 together cover all four codes.
  const std::array<const char *, 16> coprocessor = {"n", "123", "12", "13", "1",   "23", "2",   "3",
                                                    "a", "0",   "03", "02", "023", "01", "013", "012"};
  for (unsigned cond = 0; cond < 16; ++cond) {
    for (const char *name : integer[cond]) {
      // 16 bytes are four words. The empty spelling turns this into `b .+16`, the same word as `ba
      // .+16`.
      rows.push_back({v7, format("b%s .+16", name), {branch_format(2, cond, false, 4)}});
      rows.push_back({v7, format("b%s,a .-8", name), {branch_format(2, cond, true, -2)}});
      // The condition of a trap sits in the register field that elsewhere holds the destination. A
      // number alone is added to %g0; a register alone, as in the last of these rows, has %g0 as
      // its partner.
      rows.push_back({v7, format("t%s 5", name), {arith_i(0x3a, cond, g0, 5)}});
      rows.push_back({v7, format("t%s %%o0 + 127", name), {arith_i(0x3a, cond, o0, 127)}});
      rows.push_back({v7, format("t%s %%o0 + %%o1", name), {arith(0x3a, cond, o0, o1)}});
      rows.push_back({v7, format("t%s %%l0", name), {arith(0x3a, cond, l0, g0)}});
    }
    for (const char *name : floating[cond]) {
      rows.push_back({v7, format("fb%s .+16", name), {branch_format(6, cond, false, 4)}});
      rows.push_back({v7, format("fb%s,a .-8", name), {branch_format(6, cond, true, -2)}});
    }
    // Each coprocessor condition has one spelling, so no inner loop is needed.
    rows.push_back({v7, format("cb%s .+16", coprocessor[cond]), {branch_format(7, cond, false, 4)}});
    rows.push_back({v7, format("cb%s,a .-8", coprocessor[cond]), {branch_format(7, cond, true, -2)}});
  }
  // The farthest targets that 22 signed bits reach: 0x1fffff words are 0x7ffffc bytes forward, and
  // 0x200000 words are 0x800000 bytes back.
  rows.push_back({v7, "ba .+0x7ffffc", {branch_format(2, 8, false, 0x1fffff)}});
  rows.push_back({v7, "ba .-0x800000", {branch_format(2, 8, false, -0x200000)}});
}

void state_registers(std::vector<encoding> &rows) {
  // %y shares op3 0x28 with the numbered state registers and has number 0 among them, while %psr,
  // %wim and %tbr each have an op3 of their own.
  rows.push_back({v7, "rd %y, %o0", {arith(0x28, o0, 0, 0)}});
  rows.push_back({v7, "rd %psr, %l0", {arith(0x29, l0, 0, 0)}});
  rows.push_back({v7, "rd %wim, %l0", {arith(0x2a, l0, 0, 0)}});
  rows.push_back({v7, "rd %tbr, %l0", {arith(0x2b, l0, 0, 0)}});
  rows.push_back({v7, "wr %o0, %o1, %y", {arith(0x30, 0, o0, o1)}});
  rows.push_back({v7, "wr %o0, 5, %y", {arith_i(0x30, 0, o0, 5)}});
  rows.push_back({v7, "wr %l0, 0x20, %psr", {arith_i(0x31, 0, l0, 0x20)}});
  rows.push_back({v7, "wr %l0, %o1, %wim", {arith(0x32, 0, l0, o1)}});
  rows.push_back({v7, "wr %l0, -1, %tbr", {arith_i(0x33, 0, l0, -1)}});
  // Starts at 1 because number 0 is %y. A read has the number in the first source field, and a
  // write has it in the destination field.
  for (unsigned n = 1; n < 32; ++n) {
    if (n != 15) rows.push_back({v8, format("rd %%asr%u, %%g1", n), {arith(0x28, g1, n, 0)}});
    rows.push_back({v8, format("wr %%o0, %%o1, %%asr%u", n), {arith(0x30, n, o0, o1)}});
    rows.push_back({v8, format("wr %%o0, 7, %%asr%u", n), {arith_i(0x30, n, o0, 7)}});
  }
  // Number 15, left out of the loop's reads, is tried with %o0 as destination. With %g0 in its
  // place the word would be `stbar`.
  rows.push_back({v8, "rd %asr15, %o0", {arith(0x28, o0, 15, 0)}});
  rows.push_back({v7, "mov %y, %o0", {arith(0x28, o0, 0, 0)}});
  rows.push_back({v7, "mov %psr, %o0", {arith(0x29, o0, 0, 0)}});
  rows.push_back({v7, "mov %wim, %o0", {arith(0x2a, o0, 0, 0)}});
  rows.push_back({v7, "mov %tbr, %o0", {arith(0x2b, o0, 0, 0)}});
  rows.push_back({v8, "mov %asr17, %o0", {arith(0x28, o0, 17, 0)}});
  // Moving into a state register is a `wr` with %g0 as first source, so the value passes through
  // unchanged. Moving out, as in the rows above, is the same word as `rd`.
  rows.push_back({v7, "mov %o0, %y", {arith(0x30, 0, g0, o0)}});
  rows.push_back({v7, "mov 3, %y", {arith_i(0x30, 0, g0, 3)}});
  rows.push_back({v7, "mov %o0, %psr", {arith(0x31, 0, g0, o0)}});
  rows.push_back({v7, "mov %o0, %wim", {arith(0x32, 0, g0, o0)}});
  rows.push_back({v7, "mov %o0, %tbr", {arith(0x33, 0, g0, o0)}});
  rows.push_back({v8, "mov %o0, %asr20", {arith(0x30, 20, g0, o0)}});
  rows.push_back({v8, "mov -1, %asr31", {arith_i(0x30, 31, g0, -1)}});
}

void synthetic(std::vector<encoding> &rows) {
  // The rows added here are entered at the lowest level, so they are tested at each of the three.
  const auto add = [&](const char *source, std::vector<uint32_t> words) {
    rows.push_back({v7, source, std::move(words)});
  };
  // A comparison is `subcc` with its result dropped into %g0.
  add("cmp %o0, %o1", {arith(0x14, g0, o0, o1)});
  add("cmp %o0, -1", {arith_i(0x14, g0, o0, -1)});
  add("jmp %o0 + 4", {arith_i(0x38, g0, o0, 4)});
  add("jmp %o0 + %o1", {arith(0x38, g0, o0, o1)});
  add("jmp %o0", {arith(0x38, g0, o0, g0)});
  add("call %g1", {arith(0x38, o7, g1, g0)});
  add("call %o0 + 8", {arith_i(0x38, o7, o0, 8)});
  add("call %o0 + %o1", {arith(0x38, o7, o0, o1)});
  // The V8 manual spells this orcc %g0, %o1, %g0, which does the same; the disassembler shows both as tst.
  add("tst %o1", {arith(0x12, g0, o1, g0)});
  // Both return to the call's address plus 8, past the call and its delay slot. `ret` finds that
  // address in %i7, after a `save`, and `retl` in %o7.
  add("ret", {arith_i(0x38, g0, i7, 8)});
  add("retl", {arith_i(0x38, g0, o7, 8)});
  add("restore", {arith(0x3d, g0, g0, g0)});
  add("save", {arith(0x3c, g0, g0, g0)});
  // `set` picks the shortest sequence. From -4096 to 4095 one `or` will do, and a value with its
  // low ten bits clear needs one `sethi`, as 4096 = 4 << 10 does. Other values take both
  // instructions.
  add("set 0, %o0", {arith_i(0x02, o0, g0, 0)});
  add("set 4095, %o0", {arith_i(0x02, o0, g0, 4095)});
  add("set -4096, %o0", {arith_i(0x02, o0, g0, -4096)});
  add("set 4096, %o0", {sethi_format(o0, 4)});
  add("set 0x12345400, %o0", {sethi_format(o0, 0x12345400 >> 10)});
  add("set 0x12345678, %o0", {sethi_format(o0, 0x12345678 >> 10), arith_i(0x02, o0, o0, 0x278)});
  // One below the range of a single `or`: -4097 is 0xffffefff, whose upper 22 bits are 0x3ffffb
  // and whose low ten are 0x3ff.
  add("set -4097, %l0", {sethi_format(l0, 0xffffefffU >> 10), arith_i(0x02, l0, l0, 0x3ff)});
  // As a 32-bit value this is -1, which fits the constant of one `or`, so no `sethi` may appear.
  add("set 0xffffffff, %g1", {arith_i(0x02, g1, g0, -1)});
  // Inverting is `xnor` with %g0. With one operand the register is both source and destination.
  add("not %o0, %o1", {arith(0x07, o1, o0, g0)});
  add("not %o0", {arith(0x07, o0, o0, g0)});
  // Negating subtracts from %g0, so the operand moves to the second source field, unlike in `not`.
  add("neg %o0, %o1", {arith(0x04, o1, g0, o0)});
  add("neg %o0", {arith(0x04, o0, g0, o0)});
  add("inc %o0", {arith_i(0x00, o0, o0, 1)});
  // The amount is written first and defaults to 1 when it is left out.
  add("inc 100, %o0", {arith_i(0x00, o0, o0, 100)});
  add("inccc %o0", {arith_i(0x10, o0, o0, 1)});
  add("inccc -5, %o0", {arith_i(0x10, o0, o0, -5)});
  add("dec %o0", {arith_i(0x04, o0, o0, 1)});
  add("dec 100, %o0", {arith_i(0x04, o0, o0, 100)});
  add("deccc %o0", {arith_i(0x14, o0, o0, 1)});
  add("deccc 7, %o0", {arith_i(0x14, o0, o0, 7)});
  // The mask is written first but encoded as the second source. The bit operations stand for
  // `andcc`, `or`, `andn` and `xor`, and the test alone drops its result into %g0.
  add("btst %o1, %o0", {arith(0x11, g0, o0, o1)});
  add("btst 8, %o0", {arith_i(0x11, g0, o0, 8)});
  add("bset %o1, %o0", {arith(0x02, o0, o0, o1)});
  add("bset 8, %o0", {arith_i(0x02, o0, o0, 8)});
  add("bclr %o1, %o0", {arith(0x05, o0, o0, o1)});
  add("bclr 8, %o0", {arith_i(0x05, o0, o0, 8)});
  add("btog %o1, %o0", {arith(0x03, o0, o0, o1)});
  add("btog 8, %o0", {arith_i(0x03, o0, o0, 8)});
  add("clr %o0", {arith(0x02, o0, g0, g0)});
  // Clearing memory stores %g0, while clearing a register is an `or` of %g0 with itself.
  add("clr [%o0 + %o1]", {mem(0x04, g0, o0, o1)});
  add("clr [%o0 + 4]", {mem_i(0x04, g0, o0, 4)});
  add("clrb [%o0]", {mem(0x05, g0, o0, g0)});
  add("clrh [%o0 - 2]", {mem_i(0x06, g0, o0, -2)});
  add("mov %o1, %o0", {arith(0x02, o0, g0, o1)});
  add("mov -4096, %o0", {arith_i(0x02, o0, g0, -4096)});
  add("nop", {sethi_format(g0, 0)});
  // The number after the target is accepted but leaves no trace in the word, which equals that of
  // `call .+8`.
  add("call .+8, 3", {call_format(2)});
  add("call %g1, 2", {arith(0x38, o7, g1, g0)});
  // With a single operand %g0 fills the first source, so these are the words of the `mov` forms.
  add("wr %o0, %y", {arith(0x30, 0, g0, o0)});
  add("wr 5, %psr", {arith_i(0x31, 0, g0, 5)});
  add("iflush %o0 + 4", {arith_i(0x3b, g0, o0, 4)});
  // Further spellings of conditions already covered: `eq`, `gt` and `lt` have the numbers of `e`,
  // `g` and `l`, which are 1, 10 and 3.
  add("beq .+8", {branch_format(2, 1, false, 2)});
  add("bgt .+8", {branch_format(2, 10, false, 2)});
  add("blt,a .+8", {branch_format(2, 3, true, 2)});
  add("teq 3", {arith_i(0x3a, 1, g0, 3)});
  add("tgt %o0 + 1", {arith_i(0x3a, 10, o0, 1)});
  add("tlt %o0 + %o1", {arith(0x3a, 3, o0, o1)});
}

std::vector<encoding> all_encodings() {
  std::vector<encoding> rows;
  integer_arithmetic(rows);
  loads_and_stores(rows);
  floating_point(rows);
  branches_and_traps(rows);
  state_registers(rows);
  synthetic(rows);
  return rows;
}

std::vector<uint32_t> words_of(const assembled &result) {
  std::vector<uint32_t> words;
  const byte_view bytes = result.bytes();
  // Adding 4 on the left avoids subtracting from an unsigned size, which would wrap for an empty
  // result. An incomplete word at the end is not returned.
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
    words.push_back(static_cast<uint32_t>(load_unsigned(bytes.subspan(at, 4))));
  return words;
}

/// One word for the spellings that the disassembler shows alike: `clr` and `mov 0` give an immediate 0 or %g0, and
/// `tst` takes its register as either source.
uint32_t canonical(uint32_t word) {
  const unsigned op = word >> 30, op3 = word >> 19 & 0x3f;
  const bool immediate = word & 1U << 13;
  // Applies to `or` and `orcc` with a constant 0: clearing bit 13 turns it into %g0. So `mov 0,
  // %o0`, 0x90102000, becomes 0x90100000, the word for `clr %o0`.
  if (op == 2 && immediate && (word & 0x1fff) == 0 && (op3 == 0x02 || op3 == 0x12)) word &= ~(1U << 13);
  // Bit 13 is read again because the step above may just have cleared it. When the first source of
  // an `orcc` is %g0, the second moves into its place: 0x80900009 becomes 0x80924000, the word
  // that the assembler makes for `tst %o1`.
  if (op == 2 && !(word & 1U << 13) && op3 == 0x12 && (word >> 14 & 0x1f) == 0)
    word = (word & ~0x1fU) | (word & 0x1f) << 14;
  return word;
}

class published_encodings : public testing::TestWithParam<level> {
protected:
  std::vector<encoding> rows_at_level() const {
    std::vector<encoding> rows = all_encodings();
    // Rows from lower levels stay in, so each level must also accept what came before it.
    std::erase_if(rows, [&](const encoding &row) { return row.lowest > GetParam(); });
    return rows;
  }
};

TEST_P(published_encodings, are_what_the_assembler_makes) {
  const std::vector<encoding> rows = rows_at_level();
  std::string source;
  // The rows are unrelated and follow each other directly, so many land in a delay slot; `.empty`
  // keeps the assembler from warning about that. It must add no word, or the count at the end
  // would be wrong. Targets are written relative to the dot, so a row's place in the source does
  // not matter.
  for (const encoding &row : rows) source += row.source + "\n.empty\n";
  const assembled result(source, level_options[GetParam()]);
  // Stops here on a message, since a missing word would shift all those after it and bury the
  // cause.
  ASSERT_EQ(result.messages, "");
  const std::vector<uint32_t> words = words_of(result);
  size_t at = 0;
  for (const encoding &row : rows) {
    for (const uint32_t expected : row.words) {
      // Has to come before the next line, which reads the word and moves on.
      ASSERT_LT(at, words.size()) << row.source;
      EXPECT_EQ(format("%08x", words[at++]), format("%08x", expected)) << row.source;
    }
  }
  // Catches extra words at the end, which the loop would not see.
  EXPECT_EQ(at, words.size());
}

TEST_P(published_encodings, disassemble_to_text_that_assembles_back) {
  one_word printer;
  // Keeps words and texts in the order of the source, so that the results can be matched by
  // position.
  std::vector<std::pair<uint32_t, std::string>> texts;
  std::string source;
  for (const encoding &row : rows_at_level()) {
    // Words are printed one at a time, so a `set` of two words comes back as separate `sethi` and
    // `or` lines.
    for (const uint32_t word : row.words) {
      // The reference is good only until the next element is added, so it is used within this pass
      // alone.
      const std::string &text = texts.emplace_back(word, printer.print(word)).second;
      EXPECT_EQ(text.find("unknown"), text.npos) << row.source;
      source += text + "\n.empty\n";
    }
  }
  // The printer has no V7 machine, so it shows `iflush` as the V8 `flush`.
  const assembled result(source, level_options[std::max(GetParam(), v8)]);
  EXPECT_EQ(result.messages, "");
  const std::vector<uint32_t> words = words_of(result);
  // The loop below indexes both lists with one counter, so their sizes must agree first.
  ASSERT_EQ(words.size(), texts.size());
  for (size_t at = 0; at < words.size(); ++at)
    EXPECT_EQ(format("%08x", canonical(words[at])), format("%08x", canonical(texts[at].first))) << texts[at].second;
}

TEST(published_encodings_of_later_levels, are_refused_below_them) {
  for (const encoding &row : all_encodings()) {
    // Nothing lies below v7, and the floating-point rows entered with `false` are not required to
    // fail.
    if (row.lowest == v7 || !row.refused_below) continue;
    // Tries the level just below, so a `leon` row goes to v8 and a v8 row to v7. Each row is
    // assembled by itself, so that the error is known to be its own.
    const assembled result(row.source, level_options[row.lowest - 1]);
    EXPECT_EQ(result.status, 1) << row.source;
    EXPECT_NE(result.messages.find("Architecture mismatch"), std::string::npos) << row.source;
  }
}

INSTANTIATE_TEST_SUITE_P(each, published_encodings, testing::Values(v7, v8, leon),
                         [](const testing::TestParamInfo<level> &info) {
                           // Skips "-A", because a test name may not contain a dash.
                           return std::string(level_options[info.param] + 2);
                         });

} // namespace
