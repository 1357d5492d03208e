/*
 * Builds symbols, expressions and a fix-up by hand and compares their debugging dumps on standard
 * error with the exact text. Dumps contain the addresses of the records, so the expected text is
 * formatted from the same live objects, which must not move in between. Taking the captured output
 * also empties it, so each comparison sees only the latest dump.
 */
#include "sorna/model/dump.h"

#include "sorna/assembled.h"
#include "sorna/expr/parser.h"

namespace {

using namespace sorna;

// Gives an address as a number, to match the sixteen hexadecimal digits of a dump.
uintptr_t at(const void *record) { return reinterpret_cast<uintptr_t>(record); }

TEST(Dumps, ShowAFixUpWithItsSymbolsAndTheirValues) {
  assembly as(bare_metal_configuration, {"as"});
  symbol &weak = as.symbols.symbol_find_or_make("w");
  as.symbols.set_weak(weak);
  // The value of sum is w + 16, so the dump has to descend from the fix-up through sum to w; the
  // addend appears as 10 in hexadecimal.
  symbol &sum = make_expr_symbol(as, expression::of(weak, 16));
  sum.name = "sum";
  const fixup fix{
      .fx_addsy = &sum, .where = source_position{"t.s", 3}, .fx_where = 8, .fx_r_type = ORX_RELOC_32, .fx_size = 4};

  captured_output errors(standard_error());
  print_fixup(as, fix);
  EXPECT_EQ(errors.take(), format("fix %016x t.s:3\n"
                                  "    size=4 frag=0000000000000000 where=8 offset=0 addnumber=0\n"
                                  "    ORX_RELOC_32 (2)\n"
                                  "   +<sym %016x sum defined *SORNA `expr' section*\n"
                                  "    <expr %016x symbol\n"
                                  "        <sym %016x w weak *UND*>\n"
                                  "        10>>\n",
                                  at(&fix), at(&sum), at(&sum.value), at(&weak)));

  // Both operands are the same symbol, which must be printed twice and not left out as already
  // shown.
  const expression difference = expression::difference(weak, weak);
  print_expr(as, difference);
  EXPECT_EQ(errors.take(), format("expr %016x subtract\n    <sym %016x w weak *UND*>\n    <sym %016x w weak *UND*>\n",
                                  at(&difference), at(&weak), at(&weak)));
}

TEST(Dumps, ShowASymbolsStateAndItsValueToEightLevels) {
  assembly as(bare_metal_configuration, {"as"});
  symbol_table &symbols = as.symbols;
  segment text{.name = ".text"};
  fragment piece;
  const frag_position place{&piece, 0};
  captured_output errors(standard_error());

  symbol &label = symbols.symbol_new("f", text, {place.frag, 8});
  // The flags are set by hand, since no assembly runs here that would resolve the symbol.
  label.sy_resolved = true;
  symbols.set_external(label);
  // The flag is added to those present, so that "extern" stays in the dump beside "debug".
  label.flags = label.flags | BSF_DEBUGGING;
  print_symbol_value(as, label);
  EXPECT_EQ(errors.take(),
            format("sym %016x f frag %016x resolved extern debug defined .text 8\n", at(&label), at(place.frag)));

  // A short local label has no more to show than these two words.
  symbol &local = symbols.local_symbol_make(".L1", text, {place.frag, 4});
  local.sy_resolved = true;
  print_symbol_value(as, local);
  EXPECT_EQ(errors.take(), format("sym %016x .L1 frag %016x resolved local .text 4\n", at(&local), at(place.frag)));

  // Each equate takes two levels, for its value and for the symbol that this names: the fifth is at the eighth level,
  // where the dump stops.
  std::vector<symbol *> chain{&symbols.symbol_new("e", as.sections.absolute_section, symbols.fixed_value(5))};
  for (const char *name : {"d", "c", "b", ""}) {
    // Only pointers move in the vector; the symbols keep the addresses that the dump shows.
    chain.insert(chain.begin(), &symbols.symbol_new(name, as.sections.expr_section, symbols.fixed_value()));
    // After the insertion, chain[1] is the symbol that was at the front before.
    chain.front()->set_value(expression::of(*chain[1]));
  }
  print_symbol_value(as, *chain.front());
  std::string expected;
  for (size_t level = 0; level < 4; ++level) {
    const symbol &equate = *chain[level];
    // Each equate indents by eight columns, four for its expression and four for the symbol inside
    // it.
    const std::string indent(8 * level, ' ');
    format_to(expected, "sym %016x %s defined *SORNA `expr' section*\n%s    <expr %016x symbol\n%s        <",
              at(&equate), level == 0 ? "(unnamed)" : equate.name, indent, at(&equate.value), indent);
  }
  // The value 5 of e is missing because the dump stops here. The eight closing brackets match the
  // two that each of the four equates opened.
  format_to(expected, "sym %016x e defined *ABS*>>>>>>>>\n", at(chain.back()));
  EXPECT_EQ(errors.take(), expected);
}

} // namespace
