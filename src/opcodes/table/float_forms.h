// The floating-point operations of V7 to V9, and what the coprocessor and SPARClite put beside them.
#pragma once

#include "opcodes/table/builder.h"

namespace sparc_table {

inline constexpr traits float_v6 = v6 | SPARC_F_FLOAT, float_v7 = v7 | SPARC_F_FLOAT, float_v8 = v8 | SPARC_F_FLOAT,
                        float_v9 = v9 | SPARC_F_FLOAT;

constexpr void add_conversions(builder &table) {
  add_operations(table, fpop1, float_v6, {{"fdtoi", 0xd2, "B,g"}, {"fstoi", 0xd1, "f,g"}});
  add_operations(table, fpop1, float_v8, {{"fqtoi", 0xd3, "R,g"}});
  add_operations(table, fpop1, float_v9, {{"fdtox", 0x82, "B,H"}, {"fstox", 0x81, "f,H"}, {"fqtox", 0x83, "R,H"}});
  add_operations(table, fpop1, float_v6, {{"fitod", 0xc8, "f,H"}, {"fitos", 0xc4, "f,g"}});
  add_operations(table, fpop1, float_v8, {{"fitoq", 0xcc, "f,J"}});
  add_operations(table, fpop1, float_v9, {{"fxtod", 0x88, "B,H"}, {"fxtos", 0x84, "B,g"}, {"fxtoq", 0x8c, "B,J"}});
  add_operations(table, fpop1, float_v8, {{"fdtoq", 0xce, "B,J"}});
  add_operations(table, fpop1, float_v6, {{"fdtos", 0xc6, "B,g"}});
  add_operations(table, fpop1, float_v8, {{"fqtod", 0xcb, "R,H"}, {"fqtos", 0xc7, "R,g"}});
  add_operations(table, fpop1, float_v6, {{"fstod", 0xc9, "f,H"}});
  add_operations(table, fpop1, float_v8, {{"fstoq", 0xcd, "f,J"}});
}

/// The operands of one operation in single, double and quad precision.
struct operands_by_precision {
  text of_single, of_double, of_quad;
};

inline constexpr operands_by_precision one_source{"f,g", "B,H", "R,J"}, two_sources{"e,f,g", "v,B,H", "V,R,J"};

/// The low two bits of `opf` are 1, 2 and 3 for single, double and quad; "x", for extended, is the old name of quad.
constexpr void add_precisions(builder &table, text stem, uint32_t code, const operands_by_precision &operands,
                              traits as_single, traits as_double, traits as_quad) {
  add_operations(table, fpop1, as_double, {{stem + "d", code | 2, operands.of_double}});
  add_operations(table, fpop1, as_quad,
                 {{stem + "q", code | 3, operands.of_quad}, {stem + "x", code | 3, operands.of_quad, alias}});
  add_operations(table, fpop1, as_single, {{stem + "s", code | 1, operands.of_single}});
}

constexpr void add_float_arithmetic(builder &table) {
  add_precisions(table, "fdiv", 0x4c, two_sources, float_v6, float_v6, float_v8);
  add_precisions(table, "fmul", 0x48, two_sources, float_v6, float_v6, float_v8);
  add_operations(table, fpop1, float_v8, {{"fdmulq", 0x6e, "v,B,J"}, {"fdmulx", 0x6e, "v,B,J", alias}});
  add_operations(table, fpop1, float_v8 | sparc_hwcap("fsmuld"), {{"fsmuld", 0x69, "e,f,H"}});
  add_precisions(table, "fsqrt", 0x28, one_source, float_v7, float_v7, float_v8);
  add_precisions(table, "fabs", 0x08, one_source, float_v6, float_v9, float_v9);
  add_precisions(table, "fmov", 0x00, one_source, float_v6, float_v9, float_v9);
  add_precisions(table, "fneg", 0x04, one_source, float_v6, float_v9, float_v9);
  add_precisions(table, "fadd", 0x40, two_sources, float_v6, float_v6, float_v8);
  add_precisions(table, "fsub", 0x44, two_sources, float_v6, float_v6, float_v8);
}

/// The forms of a comparison that name one of the four sets of condition codes.
constexpr void add_comparison_into_codes(builder &table, unsigned group, const operation &compare, traits kind) {
  constexpr sparc_field which{25, 2};
  for (unsigned number = 0; const text codes : {"6,", "7,", "8,", "9,"})
    table.add(compare.name, codes + compare.args, alu_op(group) | fixed(opf, compare.code) | fixed(which, number++),
              kind | compare.flags);
}

constexpr void add_comparisons(builder &table) {
  const auto compare = [&](traits kind, std::initializer_list<operation> list) {
    for (const operation &each : list) {
      add_operations(table, fpop2, kind, {each});
      add_comparison_into_codes(table, fpop2, each, float_v9);
    }
  };
  compare(float_v6, {{"fcmpd", 0x52, "v,B"}, {"fcmped", 0x56, "v,B"}});
  compare(
      float_v8,
      {{"fcmpq", 0x53, "V,R"}, {"fcmpeq", 0x57, "V,R"}, {"fcmpx", 0x53, "V,R", alias}, {"fcmpex", 0x57, "V,R", alias}});
  compare(float_v6, {{"fcmps", 0x51, "e,f"}, {"fcmpes", 0x55, "e,f"}});
}

/// SPARClite's enhanced unit repeats the ordinary operations in the coprocessor's two groups.
constexpr void add_enhanced_float(builder &table) {
  constexpr traits kind = sparclite | SPARC_F_FLOAT;
  add_operations(table, impdep1, kind, {{"efitod", 0xc8, "f,H"},   {"efitos", 0xc4, "f,g"},   {"efdtoi", 0xd2, "B,g"},
                                        {"efstoi", 0xd1, "f,g"},   {"efstod", 0xc9, "f,H"},   {"efdtos", 0xc6, "B,g"},
                                        {"efmovs", 0x01, "f,g"},   {"efnegs", 0x05, "f,g"},   {"efabss", 0x09, "f,g"},
                                        {"efsqrtd", 0x2a, "B,H"},  {"efsqrts", 0x29, "f,g"},  {"efaddd", 0x42, "v,B,H"},
                                        {"efadds", 0x41, "e,f,g"}, {"efsubd", 0x46, "v,B,H"}, {"efsubs", 0x45, "e,f,g"},
                                        {"efdivd", 0x4e, "v,B,H"}, {"efdivs", 0x4d, "e,f,g"}, {"efmuld", 0x4a, "v,B,H"},
                                        {"efmuls", 0x49, "e,f,g"}, {"efsmuld", 0x69, "e,f,H"}});
  add_operations(
      table, impdep2, kind,
      {{"efcmpd", 0x52, "v,B"}, {"efcmped", 0x56, "v,B"}, {"efcmps", 0x51, "e,f"}, {"efcmpes", 0x55, "e,f"}});
}

constexpr void add_coprocessor_operations(builder &table) {
  table.add("cpop1", "x,b,c,D", alu_op(impdep1), before_v9);
  table.add("cpop2", "x,b,c,D", alu_op(impdep2), before_v9);
}

} // namespace sparc_table
