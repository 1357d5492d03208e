#include "vesk/support/console_fixture.h"

#include "vesk/commands/completion.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/symbol_printing.h"

namespace vesk {
namespace {

/// A language whose demangler knows one name; everything else it leaves to the base.
class one_name_language : public language_defn {
public:
  one_name_language() { la_language = language_cplus; }
  expression_up parse(std::string_view, const block *) const override { return nullptr; }
  void printchar(int, type *, ui_file &) const override {}
  void printstr(ui_file &, type *, const uint8_t *, unsigned, std::string_view, bool,
                const value_print_options &) const override {}
  void emitchar(int, type *, ui_file &, int) const override {}
  void print_type(type *, std::string_view, ui_file &, int, int, const type_print_options &) const override {}
  void print_typedef(type *, symbol *, ui_file &) const override {}
  void value_print(value &, ui_file &, const value_print_options &) const override {}
  value *read_var_value(symbol *, frame_info *) const override { return nullptr; }
  symbol *lookup_symbol_nonlocal(std::string_view, const block *, domain_enum) const override { return nullptr; }
  type *lookup_transparent_type(std::string_view) const override { return nullptr; }
  std::vector<std::string> make_symbol_completion_list(std::string_view, std::string_view, int) const override {
    return {};
  }
  void language_arch_info(veskarch &, struct language_arch_info &) const override {}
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
  ASSERT_EQ(language_def(language_cplus), &language);
  demangle() = true;
  fprintf_symbol_filtered(out, "_Z1fv", language_cplus, 0);
  out.puts(" ");
  // A name the demangler does not know stays as it is.
  fprintf_symbol_filtered(out, "_Z1gv", language_cplus, 0);
  out.puts(" ");
  demangle() = false;
  fprintf_symbol_filtered(out, "_Z1fv", language_cplus, 0);
  EXPECT_EQ(out.string(), "f() _Z1gv _Z1fv");
  EXPECT_EQ(language.word_break_characters(), default_word_break_characters);
}

} // namespace
} // namespace vesk
