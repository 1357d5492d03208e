// The SPARC calling convention of calls the debugger makes: the out registers, the parameter words on the stack, the
// return address, the struct-return word and the unimp word after the call, and where returned values are found.
// The stand-in process holds the registers and the stack that the convention writes.
#include "vesk/sparc/sparc_calls.h"

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/arch/regcache.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/support/errors.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vesk {
namespace {

constexpr ptid_t calling_thread{3, 1, 0};
constexpr CORE_ADDR caller_sp = 0x40001000;
constexpr CORE_ADDR bp_addr = caller_sp - 4;
/// A supervisor's PSR with its traps enabled (ET) and the next one with them disabled, as at reset.
constexpr uint32_t traps_enabled = 0xa0, traps_disabled = 0x80;

class sparc_calls_test : public testing::arch_test {
protected:
  sparc_calls_test() {
    for (int r = 0; r < SPARC32_NUM_REGS; ++r)
      if (r < SPARC_O0_REGNUM || r > SPARC_O7_REGNUM) process_.set_register(r, 0);
    process_.set_register(SPARC_SP_REGNUM, uint32_t(caller_sp));
    process_.set_register(SPARC32_PSR_REGNUM, traps_enabled);
    push_target(process_);
    registers_changed();
  }
  ~sparc_calls_test() override {
    registers_changed();
    pop_all_targets();
  }

  regcache &cache() { return get_thread_arch_regcache(sparc(), calling_thread); }
  const builtin_type &types() { return get_builtin_type(sparc()); }

  /// Pushes the call and gives the new stack pointer.
  CORE_ADDR push(std::vector<value_ref_ptr> args, bool struct_return = false, CORE_ADDR struct_addr = 0) {
    std::vector<value *> raw;
    for (auto &arg : args) raw.push_back(arg.get());
    return sparc32_push_dummy_call(sparc(), nullptr, &cache(), bp_addr, int(raw.size()), raw.data(), caller_sp,
                                   struct_return, struct_addr);
  }
  type *structure(unsigned length) {
    type *t = alloc_type_arch(sparc());
    t->main_type->code = TYPE_CODE_STRUCT;
    t->length = length;
    return t;
  }
  value_ref_ptr integer(int64_t number) { return value_from_longest(types().builtin_int, number); }
  value_ref_ptr of_type(type *t, const std::vector<uint8_t> &bytes) { return value_from_contents(t, bytes.data()); }

  /// The register as the stand-in process holds it; nothing when it was never written.
  std::optional<uint32_t> reg(int regnum) {
    auto found = process_.registers.find(regnum);
    if (found == process_.registers.end()) return std::nullopt;
    return uint32_t(extract_unsigned_integer(found->second.data(), 4, ORX_ENDIAN_BIG));
  }
  uint32_t word(CORE_ADDR address) {
    uint8_t bytes[4];
    EXPECT_TRUE(target_read_memory(address, bytes, 4)) << std::hex << address;
    return uint32_t(extract_unsigned_integer(bytes, 4, ORX_ENDIAN_BIG));
  }

  testing::process_target_double process_;
};

TEST_F(sparc_calls_test, ACallWithoutArgumentsReservesSixWordsAndTheSaveArea) {
  const CORE_ADDR sp = push({});
  EXPECT_EQ(sp, ((caller_sp - 28) & ~CORE_ADDR(7)) - 64);
  EXPECT_EQ(reg(SPARC_SP_REGNUM), sp);
  EXPECT_EQ(reg(SPARC_O7_REGNUM), bp_addr - 8);
  for (int r = SPARC_O0_REGNUM; r < SPARC_SP_REGNUM; ++r) EXPECT_FALSE(reg(r)) << r;
}

TEST_F(sparc_calls_test, SevenIntegersFillTheOutRegistersAndEveryParameterWord) {
  std::vector<value_ref_ptr> args;
  for (int i = 1; i <= 7; ++i) args.push_back(integer(i));
  const CORE_ADDR sp = push(args);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(reg(SPARC_O0_REGNUM + i), uint32_t(i + 1));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(word(sp + 68 + 4 * CORE_ADDR(i)), uint32_t(i + 1)) << i;
  EXPECT_EQ(sp, ((caller_sp - 7 * 4 - 4) & ~CORE_ADDR(7)) - 64);
}

TEST_F(sparc_calls_test, DoublesTravelInIntegerRegistersAndSplitAtTheLastOne) {
  const std::vector<uint8_t> pi = {0x40, 0x09, 0x21, 0xfb, 0x54, 0x44, 0x2d, 0x18};
  // Third argument: o2 and o3.
  CORE_ADDR sp = push({integer(1), integer(2), of_type(types().builtin_double, pi)});
  EXPECT_EQ(reg(SPARC_O0_REGNUM + 2), 0x400921fbu);
  EXPECT_EQ(reg(SPARC_O0_REGNUM + 3), 0x54442d18u);
  EXPECT_EQ(word(sp + 68 + 8), 0x400921fbu);
  EXPECT_EQ(word(sp + 68 + 12), 0x54442d18u);
  // Sixth: its first word in o5, its second on the stack only.
  process_.registers.erase(SPARC_O0_REGNUM + 5);
  registers_changed();
  sp = push({integer(1), integer(2), integer(3), integer(4), integer(5), of_type(types().builtin_double, pi)});
  EXPECT_EQ(reg(SPARC_O0_REGNUM + 5), 0x400921fbu);
  EXPECT_EQ(word(sp + 68 + 20), 0x400921fbu);
  EXPECT_EQ(word(sp + 68 + 24), 0x54442d18u);
}

TEST_F(sparc_calls_test, EachParameterArrivesInItsWordsRegistersThenTheCallersFrame) {
  // Word k of the arguments is out register k up to the sixth, then lies at the arguments address + 68 + 4k, as
  // push_dummy_call lays it out.
  type *const i = types().builtin_int, *const d = types().builtin_double, *const s = structure(12),
              *const c = types().builtin_char, *const h = types().builtin_short, *const ll = types().builtin_long_long;
  const auto arrivals = [&](const std::vector<type *> &params) {
    return lookup_function_type_with_arguments(types().builtin_void, params);
  };
  struct place {
    int first_register, register_bytes, stack_offset;
    bool by_address;
  };
  const struct {
    type *function;
    int index;
    std::optional<place> arrival;
  } cases[] = {
      {arrivals({i, d, s, i, d, i}), 0, place{SPARC_O0_REGNUM, 4, -1, false}},
      {arrivals({i, d, s, i, d, i}), 1, place{SPARC_O0_REGNUM + 1, 8, -1, false}}, // a double takes two words
      {arrivals({i, d, s, i, d, i}), 2, place{SPARC_O0_REGNUM + 3, 4, -1, true}},  // a structure as its address
      {arrivals({i, d, s, i, d, i}), 3, place{SPARC_O0_REGNUM + 4, 4, -1, false}},
      {arrivals({i, d, s, i, d, i}), 4, place{SPARC_O0_REGNUM + 5, 4, 92, false}},     // its second word in the frame
      {arrivals({i, d, s, i, d, i}), 5, place{-1, 0, 96, false}},                      // in the frame only
      {arrivals({i, d, s, i, d, i}), 6, std::nullopt},                                 // no such parameter
      {arrivals({i, i, i, i, ll, i, c}), 4, place{SPARC_O0_REGNUM + 4, 8, -1, false}}, // the fifth and sixth words
      {arrivals({i, i, i, i, i, d, c, s, d, h}), 6, place{-1, 0, 96 + 3, false}},      // a character, low-order byte
      {arrivals({i, i, i, i, i, d, c, s, d, h}), 7, place{-1, 0, 100, true}},          // a structure's address word
      {arrivals({i, i, i, i, i, d, c, s, d, h}), 8, place{-1, 0, 104, false}},         // a double in two words
      {arrivals({i, i, i, i, i, d, c, s, d, h}), 9, place{-1, 0, 112 + 2, false}},     // a short, low-order half
  };
  for (const auto &c : cases) {
    const std::optional<parameter_arrival> got = sparc32_arrival_of_parameter(sparc(), c.function, c.index);
    ASSERT_EQ(got.has_value(), c.arrival.has_value()) << c.index;
    if (!got) continue;
    EXPECT_EQ(got->first_register, c.arrival->first_register) << c.index;
    EXPECT_EQ(got->register_bytes, c.arrival->register_bytes) << c.index;
    EXPECT_EQ(got->stack_offset, c.arrival->stack_offset) << c.index;
    EXPECT_EQ(got->by_address, c.arrival->by_address) << c.index;
  }
  EXPECT_EQ(sparc32_arrival_of_parameter(sparc(), i, 0), std::nullopt);
}

TEST_F(sparc_calls_test, AParameterWhoseLengthReachesBeyondAnyFrameHasNoPlace) {
  // Damaged debugging information can give a type any 32-bit length. The words of a frame end where an offset from
  // the stack pointer stops fitting an int: 2^29 - 18 of them after the save area and the struct-return word.
  const auto of_length = [](type *t, uint32_t length) {
    t->length = length;
    return t;
  };
  const auto integer_of_length = [&](uint32_t length) {
    return of_length(arch_integer_type(sparc(), 32, false, "damaged"), length);
  };
  constexpr uint32_t widest = 4 * (0x1fffffff - 17);
  type *const i = types().builtin_int, *const d = types().builtin_double;
  type *const chars = of_length(init_vector_type(types().builtin_char, 2), 0xffffffff); // a word an element
  type *const shorts = of_length(init_vector_type(types().builtin_short, 2), 0xfffffffe);
  type *const endless = integer_of_length(0xffffffff), *const wide = integer_of_length(widest),
              *const big = integer_of_length(1u << 31);
  type *const half = integer_of_length(0x7fffff00); // 2^29 - 64 words: five of them sum past 2^31
  struct place {
    int first_register, register_bytes, stack_offset;
  };
  const struct {
    std::vector<type *> params;
    int index;
    std::optional<place> arrival;
    int register_words;
  } cases[] = {
      {{chars}, 0, std::nullopt, 6},
      {{chars, i}, 1, std::nullopt, 6},
      {{i, chars}, 0, place{SPARC_O0_REGNUM, 4, -1}, 6},
      {{shorts, i}, 0, std::nullopt, 6},
      {{endless, i}, 1, std::nullopt, 6},
      {{i, big}, 1, std::nullopt, 6},
      {{wide}, 0, place{SPARC_O0_REGNUM, 24, 92}, 6}, // the last word that a frame holds
      {{wide, i}, 1, std::nullopt, 6},
      {{i, wide}, 1, std::nullopt, 6},
      {{half, half, half, half, half, i}, 5, std::nullopt, 6},
      {{half, half}, 1, std::nullopt, 6},
      {{i, d}, 1, place{SPARC_O0_REGNUM + 1, 8, -1}, 3},
  };
  for (const auto &c : cases) {
    type *function = lookup_function_type_with_arguments(types().builtin_void, c.params);
    const std::optional<parameter_arrival> got = sparc32_arrival_of_parameter(sparc(), function, c.index);
    ASSERT_EQ(got.has_value(), c.arrival.has_value()) << &c - cases;
    EXPECT_EQ(sparc32_register_parameter_words(function), c.register_words) << &c - cases;
    if (!got) continue;
    EXPECT_EQ(got->first_register, c.arrival->first_register) << &c - cases;
    EXPECT_EQ(got->register_bytes, c.arrival->register_bytes) << &c - cases;
    EXPECT_EQ(got->stack_offset, c.arrival->stack_offset) << &c - cases;
  }
  for (type *t : {chars, shorts, endless, big}) EXPECT_EQ(sparc32_parameter_words(t), std::nullopt);
  EXPECT_EQ(sparc32_parameter_words(wide), int(widest / 4));
  // Nor do the registers of a returned value hold such a vector.
  EXPECT_TRUE(sparc32_return_in_memory_p(chars));
}

TEST_F(sparc_calls_test, AnArgumentThatCannotFitBelowTheStackIsRefusedBeforeAnythingIsWritten) {
  type *const chars = init_vector_type(types().builtin_char, 2);
  chars->length = 0xffffffff;
  chars->main_type->name = "chars";
  type *const huge = structure(0x7ffffff8); // its copy would go below address 0
  huge->main_type->name = "huge";
  for (type *t : {chars, huge}) {
    try {
      push({integer(1), value_at_lazy(t, 0x40000000)});
      ADD_FAILURE() << "passed";
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.message, "Cannot pass an argument of type " + std::string(t->name()) + " to a function");
    }
    EXPECT_EQ(reg(SPARC_O7_REGNUM), std::nullopt);
    EXPECT_EQ(reg(SPARC_O0_REGNUM), std::nullopt);
    EXPECT_EQ(process_.memory_reads(), 0u);
  }
  // One argument's frame takes 6 + 1 words and the save area: 92 bytes, which fit below 96 and not below 88.
  const value_ref_ptr one = integer(1);
  value *args[] = {one.get()};
  EXPECT_EQ(sparc32_push_dummy_call(sparc(), nullptr, &cache(), bp_addr, 1, args, 96, 0, 0), 0u);
  EXPECT_THROW(sparc32_push_dummy_call(sparc(), nullptr, &cache(), bp_addr, 1, args, 88, 0, 0), vesk_exception);
}

TEST_F(sparc_calls_test, ShortIntegersAreWidenedToWords) {
  const CORE_ADDR sp =
      push({value_from_longest(types().builtin_char, -2), value_from_longest(types().builtin_short, 7)});
  EXPECT_EQ(reg(SPARC_O0_REGNUM), 0xfffffffeu);
  EXPECT_EQ(reg(SPARC_O0_REGNUM + 1), 7u);
  EXPECT_EQ(word(sp + 68), 0xfffffffeu);
}

TEST_F(sparc_calls_test, StructuresArePassedAsPointersToCopiesBelowTheStack) {
  type *twelve = structure(12);
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const CORE_ADDR sp = push({of_type(twelve, bytes), integer(9)});
  const CORE_ADDR copy = (caller_sp - 12) & ~CORE_ADDR(7);
  EXPECT_EQ(reg(SPARC_O0_REGNUM), copy);
  EXPECT_EQ(reg(SPARC_O0_REGNUM + 1), 9u);
  EXPECT_EQ(word(copy), 0x01020304u);
  EXPECT_EQ(word(copy + 8), 0x090a0b0cu);
  EXPECT_EQ(sp, ((copy - 28) & ~CORE_ADDR(7)) - 64);
}

TEST_F(sparc_calls_test, MemberPointersArePassedAsTheProgramPassesThem) {
  // A method pointer's two words go as the address of their copy, as a structure's do; a data member pointer is the
  // member's offset in one word.
  type *method = lookup_methodptr_type(lookup_function_type(types().builtin_int));
  ASSERT_EQ(method->length, 8u);
  type *member = lookup_memberptr_type(types().builtin_int, structure(8));
  const std::vector<uint8_t> words = {0x40, 0x00, 0x12, 0x34, 0, 0, 0, 4};
  const CORE_ADDR sp = push({of_type(method, words), value_from_longest(member, 4)});
  const CORE_ADDR copy = (caller_sp - 8) & ~CORE_ADDR(7);
  EXPECT_EQ(reg(SPARC_O0_REGNUM), copy);
  EXPECT_EQ(word(copy), 0x40001234u);
  EXPECT_EQ(word(copy + 4), 4u);
  EXPECT_EQ(reg(SPARC_O0_REGNUM + 1), 4u);
  EXPECT_EQ(word(sp + 68 + 4), 4u);
  // A method pointer comes back through memory, after an unimp word that carries its size.
  EXPECT_TRUE(sparc32_return_in_memory_p(method));
  EXPECT_FALSE(sparc32_return_in_memory_p(member));
}

TEST_F(sparc_calls_test, AValueReturnedThroughMemoryComesFromTheStructReturnWord) {
  type *quad = types().builtin_long_double;
  ASSERT_EQ(quad->length, 16u);
  CORE_ADDR real_pc = 0, bp = 0;
  const CORE_ADDR sp =
      sparc32_push_dummy_code(sparc(), caller_sp, 0x40000100, nullptr, 0, quad, &real_pc, &bp, &cache());
  EXPECT_EQ(sp, caller_sp - 8);
  EXPECT_EQ(bp, caller_sp - 4);
  EXPECT_EQ(real_pc, 0x40000100u);
  EXPECT_EQ(word(caller_sp - 8), 16u);

  constexpr CORE_ADDR buffer = 0x40002000;
  const CORE_ADDR new_sp = push({}, true, buffer);
  EXPECT_EQ(reg(SPARC_O7_REGNUM), bp_addr - 12);
  EXPECT_EQ(word(new_sp + 64), buffer);
  process_.write(buffer, {0x3f, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  uint8_t read[16] = {};
  EXPECT_EQ(sparc32_return_value(sparc(), nullptr, quad, &cache(), read, nullptr), RETURN_VALUE_ABI_PRESERVES_ADDRESS);
  EXPECT_EQ(read[0], 0x3f);
  EXPECT_EQ(read[15], 1);
}

TEST_F(sparc_calls_test, NoCallIsSetUpWhileTrapsAreDisabled) {
  process_.write(caller_sp - 8, {0xde, 0xad, 0xbe, 0xef});
  process_.set_register(SPARC32_PSR_REGNUM, traps_disabled);
  registers_changed();
  CORE_ADDR real_pc = 0, bp = 0;
  try {
    sparc32_push_dummy_code(sparc(), caller_sp, 0x40000100, nullptr, 0, types().builtin_long_double, &real_pc, &bp,
                            &cache());
    ADD_FAILURE() << "the call was set up";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Cannot call functions while the processor's traps are disabled (the ET bit of the PSR is "
                         "clear).");
  }
  EXPECT_EQ(word(caller_sp - 8), 0xdeadbeefu);
}

TEST_F(sparc_calls_test, ValuesReturnedInRegistersComeFromO0OrF0) {
  process_.set_register(SPARC_O0_REGNUM, 0x11223344);
  process_.set_register(SPARC_O0_REGNUM + 1, 0x55667788);
  process_.set_register(SPARC_F0_REGNUM, 0x3ff00000);
  process_.set_register(SPARC_F0_REGNUM + 1, 0x00000001);
  registers_changed();
  struct expectation {
    type *t;
    std::vector<uint8_t> bytes;
  };
  const expectation cases[] = {
      {types().builtin_int, {0x11, 0x22, 0x33, 0x44}},
      {types().builtin_char, {0x44}},
      {types().builtin_short, {0x33, 0x44}},
      {types().builtin_long_long, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}},
      {types().builtin_float, {0x3f, 0xf0, 0, 0}},
      {types().builtin_double, {0x3f, 0xf0, 0, 0, 0, 0, 0, 1}},
      {lookup_pointer_type(types().builtin_int), {0x11, 0x22, 0x33, 0x44}},
  };
  for (const expectation &c : cases) {
    std::vector<uint8_t> read(c.bytes.size());
    EXPECT_EQ(sparc32_return_value(sparc(), nullptr, c.t, &cache(), read.data(), nullptr),
              RETURN_VALUE_REGISTER_CONVENTION);
    EXPECT_EQ(read, c.bytes) << c.t->name();
  }
}

TEST_F(sparc_calls_test, ReturnedValuesAreStoredWhereTheCallerLooks) {
  // A value shorter than a word fills %o0 widened by its sign, as the caller takes it.
  const struct {
    struct type *t;
    uint8_t bytes[2];
    uint32_t o0;
  } small[] = {
      {types().builtin_short, {0xab, 0xcd}, 0xffffabcd},      {types().builtin_short, {0x12, 0x34}, 0x1234},
      {types().builtin_unsigned_short, {0xab, 0xcd}, 0xabcd}, {types().builtin_signed_char, {0x80}, 0xffffff80},
      {types().builtin_unsigned_char, {0x80}, 0x80},
  };
  for (const auto &c : small) {
    sparc32_return_value(sparc(), nullptr, c.t, &cache(), nullptr, c.bytes);
    EXPECT_EQ(reg(SPARC_O0_REGNUM), c.o0) << c.t->name();
  }
  const uint8_t wide[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  sparc32_return_value(sparc(), nullptr, types().builtin_long_long, &cache(), nullptr, wide);
  EXPECT_EQ(reg(SPARC_O0_REGNUM), 0x01020304u);
  EXPECT_EQ(reg(SPARC_O0_REGNUM + 1), 0x05060708u);
  sparc32_return_value(sparc(), nullptr, types().builtin_double, &cache(), nullptr, wide);
  EXPECT_EQ(reg(SPARC_F0_REGNUM), 0x01020304u);
  EXPECT_EQ(reg(SPARC_F0_REGNUM + 1), 0x05060708u);
}

TEST_F(sparc_calls_test, VectorsTravelAsTheirElementsDo) {
  // Each element of a vector is an argument of its own: a short widened to a word, as the compiler passes it.
  type *v2hi = init_vector_type(types().builtin_short, 2);
  const CORE_ADDR sp = push({of_type(v2hi, {0xff, 0xfe, 0x00, 0x07}), integer(9)});
  EXPECT_EQ(reg(SPARC_O0_REGNUM), 0xfffffffeu);
  EXPECT_EQ(reg(SPARC_O0_REGNUM + 1), 7u);
  EXPECT_EQ(reg(SPARC_O0_REGNUM + 2), 9u);
  EXPECT_EQ(word(sp + 72), 7u);
  type *v8qi = init_vector_type(types().builtin_char, 8), *v4si = init_vector_type(types().builtin_int, 4);
  EXPECT_EQ(sparc32_parameter_words(v8qi), 8);
  EXPECT_FALSE(sparc32_return_in_memory_p(v4si));
  EXPECT_TRUE(sparc32_return_in_memory_p(v8qi));
  // The compiler's function returning a vector through memory returns to the word after the delay slot.
  EXPECT_FALSE(sparc32_returns_past_unimp_p(v8qi));
  EXPECT_TRUE(sparc32_returns_past_unimp_p(structure(8)));
}

TEST_F(sparc_calls_test, AVectorReturnedInRegistersComesFromAWordPerElement) {
  process_.set_register(SPARC_O0_REGNUM, 0x11223344);
  process_.set_register(SPARC_O0_REGNUM + 1, 0x55667788);
  registers_changed();
  type *v2hi = init_vector_type(types().builtin_short, 2);
  uint8_t read[4] = {};
  EXPECT_EQ(sparc32_return_value(sparc(), nullptr, v2hi, &cache(), read, nullptr), RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ(std::vector<uint8_t>(read, read + 4), (std::vector<uint8_t>{0x33, 0x44, 0x77, 0x88}));
}

TEST_F(sparc_calls_test, AnArgumentOfNoClassIsRefusedBeforeAnythingIsWritten) {
  for (type *t : {arch_integer_type(sparc(), 40, false, "odd"), arch_flags_type(sparc(), "flags", 4)}) {
    std::vector<uint8_t> bytes(t->length, 1);
    try {
      push({integer(1), of_type(t, bytes)});
      ADD_FAILURE() << "passed";
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.reason, RETURN_ERROR);
      EXPECT_NE(e.message.find("Cannot pass an argument of type"), std::string::npos) << e.message;
    }
    EXPECT_EQ(reg(SPARC_O7_REGNUM), std::nullopt);
    EXPECT_EQ(reg(SPARC_O0_REGNUM), std::nullopt);
  }
}

TEST_F(sparc_calls_test, TheVectorCarriesTheConvention) {
  EXPECT_EQ(veskarch_frame_align(sparc(), 0x4000100f), 0x40001008u);
  EXPECT_EQ(veskarch_call_dummy_location(sparc()), 1);
  EXPECT_TRUE(veskarch_push_dummy_call_p(sparc()));
  EXPECT_TRUE(veskarch_dummy_id_p(sparc()));
  type *twelve = structure(12);
  EXPECT_EQ(veskarch_stabs_argument_has_addr(sparc(), twelve), 1);
  EXPECT_EQ(veskarch_stabs_argument_has_addr(sparc(), types().builtin_double), 0);
  EXPECT_EQ(veskarch_stabs_argument_has_addr(sparc(), types().builtin_long_double), 1);
}

} // namespace
} // namespace vesk
