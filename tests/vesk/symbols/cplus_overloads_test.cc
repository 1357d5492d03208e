// The functions a call may mean: those of its namespace and of the namespaces that one imports, each once.
#include "symtab_fixture.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/types/type.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vesk {
namespace {

class cplus_overloads : public testing::symtab_test {
protected:
  // The symbols share one function type, which makes them candidates for a call; add() alone
  // leaves the type for the caller to set.
  symbol *function(std::string_view name) {
    symbol *sym = add(name, &builder_.global_symbols);
    sym->type = &function_type_;
    return sym;
  }
  main_type function_main_ = [] {
    main_type m;
    m.code = TYPE_CODE_FUNC;
    return m;
  }();
  type function_type_{.main_type = &function_main_};
};

TEST_F(cplus_overloads, ANamespacesImportsAddTheirFunctionsOnceAndCyclesEnd) {
  builder_.start_symtab("calls.cc", {}, 0x100);
  symbol *in_n = function("N::h");
  symbol *in_m = function("M::h");
  symbol *elsewhere = function("O::h");
  open_function("N::caller", 0x100);
  block *body = close_scope(0x180);
  ASSERT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);
  // N and M import each other. The search from N must reach M::h and then stop, without listing
  // N::h a second time on the way back.
  for (const auto &[dest, src] : {std::pair{"N", "M"}, std::pair{"M", "N"}}) {
    using_direct *list = block_using(body);
    cp_add_using_directive(list, dest, src, {}, {}, {}, true, record_->objfile_obstack);
    block_set_using(*body, list, record_->objfile_obstack);
  }
  std::vector<symbol *> found = make_symbol_overload_list("h", "N", body);
  // The order of the candidates is not part of what is checked, so both lists are sorted by
  // pointer. A function listed twice would still fail the comparison, since the lengths would
  // differ.
  std::ranges::sort(found);
  std::vector<symbol *> expected{in_m, in_n};
  std::ranges::sort(expected);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(std::ranges::count(found, elsewhere), 0);
  // The marks must be off again, as the same directives serve the next search.
  for (using_direct *d = block_using(body); d; d = d->next) EXPECT_FALSE(d->searched);
  // Without a scope only the namespace's own function is found.
  EXPECT_EQ(make_symbol_overload_list("h", "N", nullptr), (std::vector<symbol *>{in_n}));
}

} // namespace
} // namespace vesk
