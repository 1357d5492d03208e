// Loads, stores and the other instructions that reach memory.
#pragma once

#include "opcodes/table/builder.h"

namespace sparc_table {

/// Which state register an access moves is told by `rd`, or by nothing at all.
constexpr pattern state_access(unsigned code, unsigned which = 0) { return memory_op(code) | fixed(rd, which); }

constexpr void add_load(builder &table, text name, text destination, pattern bits, traits kind) {
  add_addresses(table, name, "[", "]," + destination, bits, kind, zero(immediate));
}

constexpr void add_store(builder &table, text name, text source, pattern bits, traits kind) {
  add_addresses(table, name, source + ",[", "]", bits, kind, zero(immediate));
}

/// Before V9 the address space is always in the instruction; V9 takes it from %asi when there is an offset.
constexpr void add_alternate(builder &table, text name, text before, text after, unsigned code, traits kind) {
  const pattern bits = memory_op(code | alternate_space);
  table.add(name, bits | zero(immediate), kind, {{before + "[1+2]A" + after}, {before + "[1]A" + after, zero(rs2)}});
  table.add(name, bits | by_immediate, kind.within(v9),
            {{before + "[1+i]o" + after},
             {before + "[i+1]o" + after},
             {before + "[i]o" + after, zero(rs1)},
             {before + "[1]o" + after, zero(simm13)}});
}

constexpr void add_loads(builder &table) {
  const auto load = [&](text name, text destination, unsigned code, traits kind) {
    add_load(table, name, destination, memory_op(code), kind);
  };
  load("ld", "d", load_word, v6);
  load("ld", "g", floating_access + load_word, v6);
  add_load(table, "ld", "F", state_access(0x21), v6);
  load("ld", "D", coprocessor_access + load_word, before_v9);
  add_load(table, "ld", "C", state_access(0x31), before_v9);
  load("lduw", "d", load_word, v9 | alias);
  load("ldtw", "d", load_pair, v9);
  load("ldd", "d", load_pair, v6 | alias);
  load("ldd", "H", floating_access + load_pair, v6);
  load("ldd", "D", coprocessor_access + load_pair, before_v9);
  load("ldq", "J", 0x22, v9);
  load("ldsb", "d", load_signed_byte, v6);
  load("ldsh", "d", load_signed_half, v6);
  load("ldstub", "d", load_and_set_byte, v6);
  load("ldsw", "d", load_signed_word, v9);
  load("ldub", "d", load_unsigned_byte, v6);
  load("lduh", "d", load_unsigned_half, v6);
  load("ldx", "d", load_extended, v9);
  add_load(table, "ldx", "F", state_access(0x21, 1), v9);
  add_load(table, "ldx", "(", state_access(0x21, 3), v9b);
}

constexpr void add_alternate_loads(builder &table) {
  const auto load = [&](text name, text destination, unsigned code, traits kind) {
    add_alternate(table, name, "", "," + destination, code, kind);
  };
  load("lda", "d", load_word, v6);
  load("lda", "g", floating_access + load_word, v9);
  load("ldtwa", "d", load_pair, v9);
  load("ldda", "d", load_pair, v6 | alias);
  load("ldda", "H", floating_access + load_pair, v9);
  load("ldqa", "J", 0x22, v9);
  load("ldsba", "d", load_signed_byte, v6);
  load("ldsha", "d", load_signed_half, v6);
  load("ldstuba", "d", load_and_set_byte, v6);
  load("ldswa", "d", load_signed_word, v9);
  load("lduba", "d", load_unsigned_byte, v6);
  load("lduha", "d", load_unsigned_half, v6);
  load("lduwa", "d", load_word, v9 | alias);
  load("ldxa", "d", load_extended, v9);
}

constexpr void add_stores(builder &table) {
  const auto store = [&](text name, text source, unsigned code, traits kind) {
    add_store(table, name, source, memory_op(code), kind);
  };
  const auto alternate = [&](text name, text source, unsigned code, traits kind) {
    add_alternate(table, name, source + ",", "", code, kind);
  };
  store("st", "d", store_word, v6);
  store("st", "g", floating_access + store_word, v6);
  store("st", "D", coprocessor_access + store_word, before_v9);
  add_store(table, "st", "C", state_access(0x35), before_v9);
  add_store(table, "st", "F", state_access(0x25), v6);
  for (const text name : {"stw", "stsw", "stuw"}) store(name, "d", store_word, v9 | alias);
  store("spill", "d", store_word, v6 | alias);
  alternate("sta", "d", store_word, v6);
  alternate("sta", "g", floating_access + store_word, v9);
  for (const text name : {"stwa", "stswa", "stuwa"}) alternate(name, "d", store_word, v9 | alias);

  store("stb", "d", store_byte, v6);
  for (const text name : {"stsb", "stub"}) store(name, "d", store_byte, v6 | alias);
  alternate("stba", "d", store_byte, v6);
  for (const text name : {"stsba", "stuba"}) alternate(name, "d", store_byte, v6 | alias);

  store("sttw", "d", store_pair, v9);
  store("std", "d", store_pair, v6 | preferred);
  add_store(table, "std", "q", state_access(0x26), before_v9);
  store("std", "H", floating_access + store_pair, v6);
  add_store(table, "std", "Q", state_access(0x36), before_v9);
  store("std", "D", coprocessor_access + store_pair, before_v9);
  store("spilld", "d", store_pair, v6 | alias);
  alternate("sttwa", "d", store_pair, v9);
  alternate("stda", "d", store_pair, v6 | alias);
  alternate("stda", "H", floating_access + store_pair, v9);

  store("sth", "d", store_half, v6);
  for (const text name : {"stsh", "stuh"}) store(name, "d", store_half, v6 | alias);
  alternate("stha", "d", store_half, v6);
  for (const text name : {"stsha", "stuha"}) alternate(name, "d", store_half, v6 | alias);

  store("stx", "d", store_extended, v9);
  add_store(table, "stx", "F", state_access(0x25, 1), v9);
  alternate("stxa", "d", store_extended, v9);
  store("stq", "J", 0x26, v9);
  alternate("stqa", "J", 0x26, v9);
}

constexpr void add_swaps(builder &table) {
  add_load(table, "swap", "d", memory_op(swap_word), v7);
  add_alternate(table, "swapa", "", ",d", swap_word, v7);
}

constexpr void add_prefetches(builder &table) {
  constexpr unsigned prefetch = 0x2d;
  add_load(table, "prefetch", "*", memory_op(prefetch), v9);
  add_alternate(table, "prefetcha", "", ",*", prefetch, v9);
}

/// `clr` and its kin: %g0 goes to a register or to memory.
constexpr void add_clears(builder &table) {
  const auto clear = [&](text name, unsigned code, traits kind) {
    add_addresses(table, name, "[", "]", memory_op(code) | zero(rd), kind | alias, zero(immediate));
  };
  table.add("clr", alu_op(0x02) | zero(rs1), v6 | alias, {{"d", by_g0}, {"d", by_constant(0)}});
  clear("clr", store_word, v6);
  clear("clrb", store_byte, v6);
  clear("clrh", store_half, v6);
  clear("clrx", store_extended, v9);
}

inline constexpr pattern compare_and_swap = memory_op(op_compare_and_swap),
                         compare_and_swap_extended = memory_op(op_compare_and_swap_extended);

constexpr void add_compare_and_swaps(builder &table) {
  const std::initializer_list<form> forms = {{"[1]A,2,d", zero(immediate)}, {"[1]o,2,d", by_immediate | zero(asi)}};
  table.add("casa", compare_and_swap, either(leon, v9), forms);
  table.add("casxa", compare_and_swap_extended, v9, forms);
}

/// The same in the primary address space, in either byte order.
constexpr void add_primary_compare_and_swaps(builder &table) {
  constexpr pattern big = zero(immediate) | fixed(asi, 0x80), little = zero(immediate) | fixed(asi, 0x88);
  table.add("cas", "[1],2,d", compare_and_swap | big, v9 | alias);
  table.add("casl", "[1],2,d", compare_and_swap | little, v9 | alias);
  table.add("casx", "[1],2,d", compare_and_swap_extended | big, v9 | alias);
  table.add("casxl", "[1],2,d", compare_and_swap_extended | little, v9 | alias);
}

} // namespace sparc_table
