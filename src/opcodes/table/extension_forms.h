// What came after V9: the visual instruction sets, fused arithmetic and cryptography.
#pragma once

#include "opcodes/table/float_forms.h"
#include "opcodes/table/integer_forms.h"

namespace sparc_table {

// Adds rows that mostly lie in the groups impdep1 and impdep2, where `opf` picks the operation,
// and ties them to a level and often to a named hardware capability. Rows with up to two sources
// mostly go through add_operations, which also wants zero in the register fields that the operand
// letters leave unused. Rows with three sources go through add_three_sources, since the third
// register takes over part of `opf`. The few that keep something else in a register field are
// built by hand.
inline constexpr traits vis3 = v9b | sparc_hwcap("vis3"), sparc5 = v9b | sparc_hwcap("sparc5");

// The operand text is the syntax and also decides, through unused_registers, which fields must be
// zero. fpack16 has only `B,g`, so rs1 is fixed at zero; shutdown has no operands, so all three
// fields are.
constexpr void add_pixel_arithmetic(builder &table) {
  add_operations(table, impdep1, vis,
                 {{"shutdown", 0x80, ""},        {"fpadd16", 0x50, "v,B,H"},     {"fpadd16s", 0x51, "e,f,g"},
                  {"fpadd32", 0x52, "v,B,H"},    {"fpadd32s", 0x53, "e,f,g"},    {"fpsub16", 0x54, "v,B,H"},
                  {"fpsub16s", 0x55, "e,f,g"},   {"fpsub32", 0x56, "v,B,H"},     {"fpsub32s", 0x57, "e,f,g"},
                  {"fpack32", 0x3a, "v,B,H"},    {"fpack16", 0x3b, "B,g"},       {"fpackfix", 0x3d, "B,g"},
                  {"fexpand", 0x4d, "f,H"},      {"fpmerge", 0x4b, "e,f,H"},     {"fmul8x16", 0x31, "e,B,H"},
                  {"fmul8x16au", 0x33, "e,f,H"}, {"fmul8x16al", 0x35, "e,f,H"},  {"fmul8sux16", 0x36, "v,B,H"},
                  {"fmul8ulx16", 0x37, "v,B,H"}, {"fmuld8sux16", 0x38, "e,f,H"}, {"fmuld8ulx16", 0x39, "e,f,H"},
                  {"alignaddr", 0x18, "1,2,d"},  {"alignaddrl", 0x1a, "1,2,d"},  {"faligndata", 0x48, "v,B,H"}});
}

/// The sixteen functions of two bits. The single-precision form follows the double-precision one.
constexpr void add_pixel_logic(builder &table) {
  // Each entry makes three rows: fand with 0x70 gives fandd, its alias fand, and fands with 0x71.
  // A code must therefore be even, or the single-precision row would run into the next pair.
  const auto logic = [&](text of_double, text of_single, std::initializer_list<coded_name> list) {
    for (const auto &each : list)
      add_operations(table, impdep1, vis,
                     {{each.name + "d", each.code, of_double},
                      {each.name, each.code, of_double, alias},
                      {each.name + "s", each.code + 1, of_single}});
  };
  // The calls differ in which sources the function reads: none, the first, the second or both. A
  // source that is not named has its field fixed at zero, so the letters have to fit the function.
  logic("H", "g", {{"fzero", 0x60}, {"fone", 0x7e}});
  logic("v,H", "e,g", {{"fsrc1", 0x74}});
  logic("B,H", "f,g", {{"fsrc2", 0x78}});
  logic("v,H", "e,g", {{"fnot1", 0x6a}});
  logic("B,H", "f,g", {{"fnot2", 0x66}});
  logic("v,B,H", "e,f,g",
        {{"for", 0x7c},
         {"fnor", 0x62},
         {"fand", 0x70},
         {"fnand", 0x6e},
         {"fxor", 0x6c},
         {"fxnor", 0x72},
         {"fornot1", 0x7a},
         {"fornot2", 0x76},
         {"fandnot1", 0x68},
         {"fandnot2", 0x64}});
}

/// One operation under several names, of which the first is printed.
constexpr void add_spellings(builder &table, traits kind, uint32_t code, text args, std::initializer_list<text> names) {
  // The loop variable has to be a reference. The first name is recognised by its address in the
  // list, and a copy would have another address, which would make every name an alias.
  for (const text &name : names)
    add_operations(table, impdep1, kind, {{name, code, args, &name == names.begin() ? plain : alias}});
}

// The result goes to an integer register, `d`, not to a floating-point one. The code for 32-bit
// elements is that for 16-bit ones plus 4, as with 0x28 and 0x2c for greater-than.
constexpr void add_pixel_comparisons(builder &table) {
  add_spellings(table, vis, 0x28, "v,B,d", {"fpcmpgt16", "fcmpgt16"});
  add_spellings(table, vis, 0x2c, "v,B,d", {"fpcmpgt32", "fcmpgt32"});
  add_spellings(table, vis, 0x20, "v,B,d", {"fpcmple16", "fcmple16"});
  add_spellings(table, vis, 0x24, "v,B,d", {"fpcmple32", "fcmple32"});
  add_spellings(table, vis, 0x22, "v,B,d", {"fpcmpne16", "fpcmpune16", "fcmpne16"});
  add_spellings(table, vis, 0x26, "v,B,d", {"fpcmpne32", "fpcmpune32", "fcmpne32"});
  add_spellings(table, vis, 0x2a, "v,B,d", {"fpcmpeq16", "fpcmpueq16", "fcmpeq16"});
  add_spellings(table, vis, 0x2e, "v,B,d", {"fpcmpeq32", "fpcmpueq32", "fcmpeq32"});
}

constexpr void add_edges_and_arrays(builder &table) {
  // The variant is joined to an even code, so it can only be 0 or 1: edge8n gets 0x1 and edge32ln
  // 0xb.
  const auto edges = [&](text suffix, uint32_t variant, traits kind) {
    for (const auto &each : std::initializer_list<coded_name>{
             {"edge8", 0x0}, {"edge8l", 0x2}, {"edge16", 0x4}, {"edge16l", 0x6}, {"edge32", 0x8}, {"edge32l", 0xa}})
      add_operations(table, impdep1, kind, {{each.name + suffix, each.code | variant, "1,2,d"}});
  };
  edges("cc", 0, vis);
  // These repeat the codes of the cc names as aliases. edge8 and edge8cc are one word, and the
  // latter is printed.
  edges("", 0, vis | alias);
  add_operations(
      table, impdep1, vis,
      {{"pdist", 0x3e, "v,B,H"}, {"array8", 0x10, "1,2,d"}, {"array16", 0x12, "1,2,d"}, {"array32", 0x14, "1,2,d"}});

  // The assembler keeps these out of delay slots, as it does floating-point branches.
  constexpr traits second_set = vis2 | SPARC_F_FLOAT_BRANCH;
  edges("n", 1, second_set);
  add_operations(table, impdep1, second_set, {{"bmask", 0x19, "1,2,d"}, {"bshuffle", 0x4c, "v,B,H"}});
  // The operand lies in the low three bits of the rs2 field, and the two above it must be zero.
  // add_operations would not do: it does not know the letter `3` as a user of rs2 and would fix
  // the whole field at zero.
  table.add("siam", "3", alu_op(impdep1) | fixed(opf, 0x81) | zero(rd) | zero(rs1) | zero({3, 2}), second_set);
}

/// With a third source register, only four bits of `opf` are left to tell operations apart.
constexpr void add_three_sources(builder &table, unsigned group, traits kind, std::initializer_list<operation> list) {
  // These are bits 5 to 8, the low end of `opf`; the five above them hold the third source. No
  // field is checked for being unused, because four operands fill all the register fields.
  constexpr sparc_field op5{5, 4};
  for (const operation &each : list) table.add(each.name, each.args, alu_op(group) | fixed(op5, each.code), kind);
}

constexpr void add_fused_arithmetic(builder &table) {
  constexpr traits integer = v9b | sparc_hwcap("ima"), fused = v9b | SPARC_F_FLOAT | sparc_hwcap("fmaf"),
                   unfused = v9b | SPARC_F_FLOAT | sparc_hwcap("fjfmau");
  constexpr unsigned unfused_group = 0x3f;
  // The size goes into the low two bits, so the codes in the list must be multiples of 4. fmsub
  // with 0x4 gives fmsubs 0x5 and fmsubd 0x6.
  const auto both = [&](unsigned group, traits kind, std::initializer_list<coded_name> list) {
    for (const auto &each : list)
      add_three_sources(table, group, kind,
                        {{each.name + "s", each.code | 1, "e,f,4,g"}, {each.name + "d", each.code | 2, "v,B,5,H"}});
  };
  add_operations(table, fpop1, v9b | SPARC_F_FLOAT | sparc_hwcap("hpc"),
                 {{"fnadds", 0x51, "e,f,g"},
                  {"fnaddd", 0x52, "v,B,H"},
                  {"fnmuls", 0x59, "e,f,g"},
                  {"fnmuld", 0x5a, "v,B,H"},
                  {"fhadds", 0x61, "e,f,g"},
                  {"fhaddd", 0x62, "v,B,H"},
                  {"fhsubs", 0x65, "e,f,g"},
                  {"fhsubd", 0x66, "v,B,H"},
                  {"fnhadds", 0x71, "e,f,g"},
                  {"fnhaddd", 0x72, "v,B,H"},
                  {"fnsmuld", 0x79, "e,f,H"}});
  // The integer forms have zero in the two size bits, so 0x0 and 0x4 fit beside the floating-point
  // operations of the same group without a clash.
  add_three_sources(table, impdep2, integer, {{"fpmaddx", 0x0, "v,B,5,H"}});
  both(impdep2, fused, {{"fmadd", 0x0}});
  add_three_sources(table, impdep2, integer, {{"fpmaddxhi", 0x4, "v,B,5,H"}});
  both(impdep2, fused, {{"fmsub", 0x4}, {"fnmsub", 0x8}, {"fnmadd", 0xc}});
  both(unfused_group, unfused, {{"fumadd", 0x0}, {"fumsub", 0x4}, {"fnumsub", 0x8}, {"fnumadd", 0xc}});
}

constexpr void add_third_visual_set(builder &table) {
  // lzcnt and lzd share 0x17, and the alias flag makes lzcnt the printed name. The cmask forms
  // name only a second source, so both rs1 and rd must be zero.
  add_operations(table, impdep1, vis3,
                 {{"addxc", 0x11, "1,2,d"},     {"addxccc", 0x13, "1,2,d"},   {"umulxhi", 0x16, "1,2,d"},
                  {"lzcnt", 0x17, "2,d"},       {"lzd", 0x17, "2,d", alias},  {"cmask8", 0x1b, "2"},
                  {"cmask16", 0x1d, "2"},       {"cmask32", 0x1f, "2"},       {"fsll16", 0x21, "v,B,H"},
                  {"fsrl16", 0x23, "v,B,H"},    {"fsll32", 0x25, "v,B,H"},    {"fsrl32", 0x27, "v,B,H"},
                  {"fslas16", 0x29, "v,B,H"},   {"fsra16", 0x2b, "v,B,H"},    {"fslas32", 0x2d, "v,B,H"},
                  {"fsra32", 0x2f, "v,B,H"},    {"pdistn", 0x3f, "v,B,d"},    {"fmean16", 0x40, "v,B,H"},
                  {"fpadd64", 0x42, "v,B,H"},   {"fchksm16", 0x44, "v,B,H"},  {"fpsub64", 0x46, "v,B,H"},
                  {"fpadds16", 0x58, "v,B,H"},  {"fpadds16s", 0x59, "e,f,g"}, {"fpadds32", 0x5a, "v,B,H"},
                  {"fpadds32s", 0x5b, "e,f,g"}, {"fpsubs16", 0x5c, "v,B,H"},  {"fpsubs16s", 0x5d, "e,f,g"},
                  {"fpsubs32", 0x5e, "v,B,H"},  {"fpsubs32s", 0x5f, "e,f,g"}, {"movdtox", 0x110, "B,d"},
                  {"movstouw", 0x111, "f,d"},   {"movstosw", 0x113, "f,d"},   {"movxtod", 0x118, "2,H"},
                  {"movwtos", 0x119, "2,g"},    {"xmulx", 0x115, "1,2,d"},    {"xmulxhi", 0x116, "1,2,d"}});
  add_spellings(table, vis3, 0x120, "v,B,d", {"fpcmpule8", "fucmple8"});
  // Equality does not depend on the sign, so the names with and without `u` stand for one
  // operation here and in the eq row. Less-or-equal and greater-than do depend on it, and their
  // signed byte forms have codes of their own in add_latest_additions.
  add_spellings(table, vis3, 0x122, "v,B,d", {"fpcmpune8", "fpcmpne8", "fucmpne8"});
  add_spellings(table, vis3, 0x128, "v,B,d", {"fpcmpugt8", "fucmpgt8"});
  add_spellings(table, vis3, 0x12a, "v,B,d", {"fpcmpueq8", "fpcmpeq8", "fucmpeq8"});
}

constexpr void add_cryptography(builder &table) {
  constexpr traits aes = v9b | sparc_hwcap("aes"), des = v9b | sparc_hwcap("des"), kasumi = v9b | sparc_hwcap("kasumi"),
                   camellia = v9b | sparc_hwcap("camellia");
  add_operations(table, impdep1, aes, {{"aes_kexpand0", 0x130, "v,B,H"}, {"aes_kexpand2", 0x131, "v,B,H"}});
  // The `X` of des_kexpand is a number, but it lies in the rs2 field. unused_registers counts it
  // as a user of that field, which therefore stays open.
  add_operations(table, impdep1, des,
                 {{"des_ip", 0x134, "v,H"}, {"des_iip", 0x135, "v,H"}, {"des_kexpand", 0x136, "v,X,H"}});
  add_operations(table, impdep1, kasumi, {{"kasumi_fi_fi", 0x138, "v,B,H"}});
  add_operations(table, impdep1, camellia, {{"camellia_fi", 0x13c, "v,B,H"}, {"camellia_fli", 0x13d, "v,B,H"}});
  // The hash instructions name no operands, so all three register fields must be zero. Each has a
  // capability of its own, and a processor can offer one without the others.
  add_operations(table, impdep1, v9b | sparc_hwcap("md5"), {{"md5", 0x140, ""}});
  add_operations(table, impdep1, v9b | sparc_hwcap("sha1"), {{"sha1", 0x141, ""}});
  add_operations(table, impdep1, v9b | sparc_hwcap("sha256"), {{"sha256", 0x142, ""}});
  add_operations(table, impdep1, v9b | sparc_hwcap("sha512"), {{"sha512", 0x143, ""}});
  add_operations(table, impdep1, v9b | sparc_hwcap("crc32c"), {{"crc32c", 0x147, "v,B,H"}});

  // Each long multiplication has a twin without carries, which has 1 in rd.
  const auto multiplication = [&](text name, uint32_t code, sparc_hwcaps carrying, sparc_hwcaps carryless) {
    // add_operations cannot make the twins: `X` names no destination, so it would want rd to be
    // zero, against the 1 that marks the form without carries.
    const pattern bits = alu_op(impdep1) | fixed(opf, code) | zero(rs1);
    table.add("x" + name, "X", bits | fixed(rd, 1), v9b | carryless);
    table.add(name, "X", bits | zero(rd), v9b | carrying);
  };
  multiplication("mpmul", 0x148, sparc_hwcap("mpmul"), sparc_hwcap("xmpmul"));
  // montmul and montsqr share their two capabilities, unlike mpmul, which has a pair of its own.
  multiplication("montmul", 0x149, sparc_hwcap("mont"), sparc_hwcap("xmont"));
  multiplication("montsqr", 0x14a, sparc_hwcap("mont"), sparc_hwcap("xmont"));

  // The four ciphers share this `op3`, so their codes must differ across the lists below: 0 to 8
  // for aes, 9 for des, 0xa and 0xb for kasumi, 0xc for camellia. With four bits, 0xf is the
  // highest possible.
  constexpr unsigned rounds = 0x19;
  constexpr text round = "v,B,5,H";
  // The rounds ending in _l have the code of the plain round plus 4. aes_kexpand1 takes the
  // operand `)` where the rounds take the third register `5`.
  add_three_sources(table, rounds, aes,
                    {{"aes_eround01", 0, round},
                     {"aes_eround23", 1, round},
                     {"aes_dround01", 2, round},
                     {"aes_dround23", 3, round},
                     {"aes_eround01_l", 4, round},
                     {"aes_eround23_l", 5, round},
                     {"aes_dround01_l", 6, round},
                     {"aes_dround23_l", 7, round},
                     {"aes_kexpand1", 8, "v,B,),H"}});
  add_three_sources(table, rounds, des, {{"des_round", 0x9, round}});
  add_three_sources(table, rounds, kasumi, {{"kasumi_fl_xor", 0xa, round}, {"kasumi_fi_xor", 0xb, round}});
  add_three_sources(table, rounds, camellia, {{"camellia_f", 0xc, round}});
}

constexpr void add_latest_additions(builder &table) {
  constexpr traits lexicographic = v9b | SPARC_F_FLOAT | sparc_hwcap("hpc");
  add_comparison_into_codes(table, impdep1, {"flcmps", 0x151, "e,f"}, lexicographic);
  add_comparison_into_codes(table, impdep1, {"flcmpd", 0x152, "v,B"}, lexicographic);
  add_wait(table, "mwait", mwait_register, has_mwait);
  // The `}` of faligndatai counts as a user of rd, so none of its register fields is fixed at
  // zero. The comparisons end in `d` and put their result in an integer register, while the
  // minimum, maximum and saturating forms write to `H`.
  add_operations(table, impdep1, sparc5,
                 {{"subxc", 0x41, "1,2,d"},       {"subxccc", 0x43, "1,2,d"},     {"faligndatai", 0x49, "1,B,}"},
                  {"fpadd8", 0x124, "v,B,H"},     {"fpadds8", 0x126, "v,B,H"},    {"fpaddus8", 0x127, "v,B,H"},
                  {"fpaddus16", 0x123, "v,B,H"},  {"fpcmple8", 0x34, "v,B,d"},    {"fpcmpgt8", 0x3c, "v,B,d"},
                  {"fpcmpule16", 0x12e, "v,B,d"}, {"fpcmpugt16", 0x12b, "v,B,d"}, {"fpcmpule32", 0x12f, "v,B,d"},
                  {"fpcmpugt32", 0x12c, "v,B,d"}, {"fpmax8", 0x11d, "v,B,H"},     {"fpmax16", 0x11e, "v,B,H"},
                  {"fpmax32", 0x11f, "v,B,H"},    {"fpmaxu8", 0x15d, "v,B,H"},    {"fpmaxu16", 0x15e, "v,B,H"},
                  {"fpmaxu32", 0x15f, "v,B,H"},   {"fpmin8", 0x11a, "v,B,H"},     {"fpmin16", 0x11b, "v,B,H"},
                  {"fpmin32", 0x11c, "v,B,H"},    {"fpminu8", 0x15a, "v,B,H"},    {"fpminu16", 0x15b, "v,B,H"},
                  {"fpminu32", 0x15c, "v,B,H"},   {"fpsub8", 0x154, "v,B,H"},     {"fpsubs8", 0x156, "v,B,H"},
                  {"fpsubus8", 0x157, "v,B,H"},   {"fpsubus16", 0x153, "v,B,H"}});
}

/// Only plain V9 has these: the later levels have given the two groups their meanings.
constexpr void add_implementation_dependent(builder &table) {
  // The code here is an `op3`, not an `opf`. In the forms with `x` that operand supplies `opf`, so
  // only the `i` bit is fixed; by_register would also want bits 5 to 12 zero and leave `x` no
  // room.
  for (const auto &group : {coded_name{"impdep1", impdep1}, coded_name{"impdep2", impdep2}})
    table.add(
        group.name, alu_op(group.code), except(v9, v9a),
        {{"1,2,d", by_register}, {"1,i,d", by_immediate}, {"x,1,2,d", zero(immediate)}, {"x,e,f,g", zero(immediate)}});
}

} // namespace sparc_table
