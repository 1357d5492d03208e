#include "sorna/model/dump.h"

#include "sorna/assembled.h"
#include "sorna/expr/parser.h"

namespace {

using namespace sorna;

uintptr_t at(const void *record) { return reinterpret_cast<uintptr_t>(record); }

TEST(Dumps, ShowAFixUpWithItsSymbolsAndTheirValues) {
  assembly as(bare_metal_configuration, {"as"});
  symbol &weak = as.symbols.symbol_find_or_make("w");
  as.symbols.set_weak(weak);
  symbol &sum = make_expr_symbol(as, expression::of(weak, 16));
  sum.name = "sum";
  const fixup fix{.fx_where = 8, .fx_addsy = &sum, .where = {"t.s", 3}, .fx_r_type = ORX_RELOC_32, .fx_size = 4};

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

  const expression difference = expression::difference(weak, weak);
  print_expr(as, difference);
  EXPECT_EQ(errors.take(), format("expr %016x subtract\n    <sym %016x w weak *UND*>\n    <sym %016x w weak *UND*>\n",
                                  at(&difference), at(&weak), at(&weak)));
}

} // namespace
