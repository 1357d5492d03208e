// Objective-C method names: the compiler's symbols in bracket form, and the method specifications and selectors that
// locations and the method search read.
#include "../../arch/arch_fixture.h"
#include "../../frames/stopped_board.h"
#include "../../readers/linked_program.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/languages/objc/objc_language.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk::testing {
namespace {

TEST(ObjcDemangle, MethodSymbolsTakeTheBracketForm) {
  const struct {
    const char *mangled, *natural;
  } cases[] = {
      {"_i_Foo__bar_baz_", "-[Foo bar:baz:]"},
      {"_c_Foo_Cat_bar_", "+[Foo(Cat) bar:]"},
      {"_c_Foo__alloc", "+[Foo alloc]"},
      {"_i___Private__run_", "-[__Private run:]"},
      {"_i_Foo__", "-[Foo ]"},
      // Not method names: no end to the class, no end to the category, no method prefix.
      {"_i_Foo", ""},
      {"_c_Foo_Cat", ""},
      {"_Z3foov", ""},
      {"main", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(objc_demangle(c.mangled), c.natural) << c.mangled;
}

TEST(ObjcMethodSpecification, PartsAndTheTextConsumed) {
  objc_method_parts parts;
  EXPECT_EQ(parse_method("-[Foo bar:]", parts), 11);
  EXPECT_EQ(parts.type, '-');
  EXPECT_EQ(parts.klass, "Foo");
  EXPECT_FALSE(parts.has_category);
  EXPECT_EQ(parts.selector, "bar:");

  EXPECT_EQ(parse_method("  '+[Foo (Cat) set: x:]'  rest", parts), 26);
  EXPECT_EQ(parts.type, '+');
  EXPECT_EQ(parts.category, "Cat");
  EXPECT_TRUE(parts.has_category);
  EXPECT_EQ(parts.selector, "set:x:");

  EXPECT_EQ(parse_method("[Foo bar]", parts), 9);
  EXPECT_EQ(parts.type, 0);

  // An opening quote needs its closing one; a selector holds only names and colons; a "[" must come.
  EXPECT_EQ(parse_method("'-[Foo bar:]", parts), -1);
  EXPECT_EQ(parse_method("-[Foo bar-baz]", parts), -1);
  EXPECT_EQ(parse_method("-[Foo bar:", parts), -1);
  EXPECT_EQ(parse_method("Foo bar:", parts), -1);
}

TEST(ObjcMethodSpecification, BareSelectors) {
  std::string selector;
  EXPECT_EQ(parse_selector("bar: baz:", selector), 9);
  EXPECT_EQ(selector, "bar:baz:");
  EXPECT_EQ(parse_selector(" 'bar:' next", selector), 8);
  EXPECT_EQ(selector, "bar:");
  EXPECT_EQ(parse_selector("bar(1)", selector), -1);
}

/// The run-time's class records in a board's memory: a class holds its super class at 4 and its table of method
/// lists at 28; a list holds its count at 4 and 12-byte methods (selector, types, implementation) from 8.
class ObjcDispatch : public ::testing::Test {
protected:
  static constexpr CORE_ADDR base = 0x40001000;
  static void SetUpTestSuite() { start_architecture(); }
  ObjcDispatch() {
    board_.regions[base] = std::vector<uint8_t>(0x1000);
    push_target(board_);
  }
  ~ObjcDispatch() override { (void)unpush_target(board_); }

  /// A class at `at` with one method list of the given (selector, implementation) pairs.
  void make_class(CORE_ADDR at, CORE_ADDR super, std::vector<std::pair<uint32_t, uint32_t>> methods) {
    const CORE_ADDR table = at + 0x40, list = at + 0x50;
    board_.write_word(at + 4, uint32_t(super));
    board_.write_word(at + 28, uint32_t(table));
    board_.write_word(table, uint32_t(list));
    board_.write_word(table + 4, 0);
    board_.write_word(list + 4, uint32_t(methods.size()));
    for (size_t i = 0; i < methods.size(); ++i) {
      board_.write_word(list + 8 + 12 * i, methods[i].first);
      board_.write_word(list + 16 + 12 * i, methods[i].second);
    }
  }

  board_double board_;
};

TEST_F(ObjcDispatch, MethodsAreFoundUpTheSuperClassChain) {
  const CORE_ADDR root = base, child = base + 0x200;
  make_class(root, 0, {{17, 0x40002000}, {18, 0x40002100}});
  make_class(child, root, {{18, 0x40003000}});
  veskarch *arch = target_veskarch();
  EXPECT_EQ(find_implementation_from_class(arch, child, 18), 0x40003000u);
  EXPECT_EQ(find_implementation_from_class(arch, child, 17), 0x40002000u);
  EXPECT_EQ(find_implementation_from_class(arch, child, 99), 0u);
}

TEST_F(ObjcDispatch, MemoryOfTheProgramCannotMakeTheSearchEndless) {
  // Two classes that are each other's super class, and a list that claims four thousand million methods.
  const CORE_ADDR a = base, b = base + 0x200, c = base + 0x400;
  make_class(a, b, {{1, 0x40002000}});
  make_class(b, a, {{2, 0x40002100}});
  veskarch *arch = target_veskarch();
  EXPECT_EQ(find_implementation_from_class(arch, a, 3), 0u);
  make_class(c, 0, {});
  board_.write_word(c + 0x50 + 4, 0xffffffff);
  try {
    find_implementation_from_class(arch, c, 3);
    ADD_FAILURE() << "no error";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Objective-C method list at 0x40001450 has 4294967295 methods.");
  }
}

class ObjcMessageSends : public linked_program_test {
protected:
  /// A program whose message send begins after `before` words of other code.
  objfile *load(std::string_view name, int before) {
    std::string source = "  .text\n  .global start, _objc_msgSend, after\nstart:";
    for (int i = 0; i < before; ++i) source += " nop\n";
    source += "  nop\n_objc_msgSend: nop\n  nop\nafter: retl\n  nop\n";
    const std::string program = link_program(dir_, name, source);
    return program.empty() ? nullptr : symbol_file_add(program, 0, nullptr, 0);
  }
  /// Whether a stop at `pc` is taken for one in the send, whose target it then tries to find (without a program).
  bool in_send(CORE_ADDR pc) {
    err.rewind();
    EXPECT_EQ(find_objc_msgcall(pc), 0u);
    return err.string().starts_with("Unable to determine target of Objective-C method call (ignoring):\n");
  }
};

TEST_F(ObjcMessageSends, TheSendIsFoundWhereTheProgramNowHasIt) {
  ASSERT_NE(load("first", 0), nullptr);
  const CORE_ADDR first = lookup_minimal_symbol("_objc_msgSend").address();
  EXPECT_TRUE(in_send(first + 4));
  EXPECT_FALSE(in_send(first + 8));
  // Another program in its place, whose send lies further on.
  free_all_objfiles();
  EXPECT_FALSE(in_send(first + 4));
  ASSERT_NE(load("second", 8), nullptr);
  const CORE_ADDR second = lookup_minimal_symbol("_objc_msgSend").address();
  ASSERT_GE(second, first + 8);
  EXPECT_FALSE(in_send(first + 4));
  EXPECT_TRUE(in_send(second));
}

} // namespace
} // namespace vesk::testing
