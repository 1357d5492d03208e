#include "vesk/support/console_fixture.h"

#include "vesk/symbols/symbol_printing.h"

namespace vesk {
namespace {

class SymbolPrinting : public testing::console_test {};

TEST_F(SymbolPrinting, ANameWithoutADemanglerIsPrintedAsItIs) {
  fprintf_symbol_filtered(out, "_Z1fv", language_cplus, 0);
  fprintf_symbol_filtered(out, nullptr, language_cplus, 0);
  EXPECT_EQ(out.string(), "_Z1fv");
}

} // namespace
} // namespace vesk
