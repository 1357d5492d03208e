#include "vesk/support/console_fixture.h"

#include "vesk/commands/completion.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/symbol_printing.h"

namespace vesk {
namespace {

/// A language whose demangler knows one name; everything else it leaves to the base.
class one_name_language : public language_defn {
public:
  one_name_language() { la_language = language_go; }
  std::string demangle(std::string_view mangled, int) const override { return mangled == "_Z1fv" ? "f()" : ""; }
};

class SymbolPrinting : public testing::console_test {
protected:
  ~SymbolPrinting() override { demangle() = saved; }
  bool saved = demangle();
};

TEST_F(SymbolPrinting, ANameWithoutADemanglerIsPrintedAsItIs) {
  demangle() = true;
  fprintf_symbol_filtered(out, "_Z1fv", language_d, 0);
  fprintf_symbol_filtered(out, nullptr, language_d, 0);
  EXPECT_EQ(out.string(), "_Z1fv");
}

TEST_F(SymbolPrinting, TheLanguageDemanglesWhileDemanglingIsOn) {
  static const one_name_language language;
  add_language(language);
  ASSERT_EQ(language_def(language_go), &language);
  demangle() = true;
  fprintf_symbol_filtered(out, "_Z1fv", language_go, 0);
  out.puts(" ");
  // A name the demangler does not know stays as it is.
  fprintf_symbol_filtered(out, "_Z1gv", language_go, 0);
  out.puts(" ");
  demangle() = false;
  fprintf_symbol_filtered(out, "_Z1fv", language_go, 0);
  EXPECT_EQ(out.string(), "f() _Z1gv _Z1fv");
  EXPECT_EQ(language.word_break_characters(), default_word_break_characters);
}

} // namespace
} // namespace vesk
