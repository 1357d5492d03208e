/*
 * Checks completion of source locations, of arguments that default to symbol names, and of
 * structure fields. The location tests install sample_symbols as the global symbol source through
 * the installed guard, and the source both answers from short lists and records each request, so a
 * test can check which lookup was chosen as well as its result. The field test needs no source: it
 * builds its types by hand and asks for their members directly.
 */
#include "vesk/commands/completion.h"

#include "vesk/types/field_completion.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

/// Symbols and files of a small program, recording what it was asked.
class sample_symbols : public symbol_completion_source {
public:
  // One entry for each request, in call order: the kind of lookup, the file if there is one, then
  // the text.
  std::vector<std::string> asked;
  std::vector<std::string> symbols{"main", "mainloop", "malloc"}, files{"main.c", "malloc.c"};

  std::vector<std::string> make_symbol_completion_list(const char *text, const char *) override {
    asked.push_back(std::string("symbol ") + text);
    return matching(symbols, text);
  }
  std::vector<std::string> make_file_symbol_completion_list(const char *text, const char *, const char *file) override {
    asked.push_back(std::string("file ") + file + " " + text);
    // Only main.c has a symbol here, so a lookup that passed the wrong file name would come back
    // empty.
    return std::string_view(file) == "main.c" ? matching({"main"}, text) : std::vector<std::string>{};
  }
  std::vector<std::string> make_source_files_completion_list(const char *text, const char *) override {
    asked.push_back(std::string("files ") + text);
    return matching(files, text);
  }

private:
  // Keeps the order of the list, which the expected results depend on; an empty prefix matches
  // every name.
  static std::vector<std::string> matching(const std::vector<std::string> &names, std::string_view prefix) {
    std::vector<std::string> found;
    for (const auto &name : names)
      if (name.starts_with(prefix)) found.push_back(name);
    return found;
  }
};

// Declare it after the source it points to, so that it is destroyed first and the global pointer
// is cleared while the source still exists. Clearing it also lets the tests that expect no source
// run in any order.
struct installed {
  explicit installed(symbol_completion_source &s) { installed_symbol_completion() = &s; }
  ~installed() { installed_symbol_completion() = nullptr; }
};

TEST(LocationCompletion, AFileAndColonOfferOnlyThatFilesSymbols) {
  sample_symbols symbols;
  installed on(symbols);
  const char *text = "main.c:ma";
  // The word starts after the colon, at offset 7, while the text before it still supplies the file
  // name. With quotes around the name the offset is 9.
  EXPECT_EQ(location_completer(nullptr, text, text + 7), std::vector<std::string>{"main"});
  const char *quoted = "'main.c':ma";
  EXPECT_EQ(location_completer(nullptr, quoted, quoted + 9), std::vector<std::string>{"main"});
  // Both requests carry the bare file name, so the quotes were removed before the lookup, and
  // neither the global symbols nor the source file list was asked.
  EXPECT_EQ(symbols.asked, (std::vector<std::string>{"file main.c ma", "file main.c ma"}));
}

TEST(LocationCompletion, WithoutAColonSymbolsComeFirstAndThenSourceFiles) {
  sample_symbols symbols;
  installed on(symbols);
  const char *text = "mal";
  EXPECT_EQ(location_completer(nullptr, text, text), (std::vector<std::string>{"malloc", "malloc.c"}));
  // With no symbol left to match, the file names alone are offered.
  symbols.symbols.clear();
  const char *file = "ma";
  EXPECT_EQ(location_completer(nullptr, file, file), (std::vector<std::string>{"main.c", "malloc.c"}));
}

TEST(LocationCompletion, WithNoSymbolTablesThereIsNothingToOffer) {
  const char *text = "main";
  EXPECT_TRUE(location_completer(nullptr, text, text).empty());
}

TEST(LineCompletion, ACommandWithoutACompleterOfItsOwnCompletesSymbolNames) {
  add_com("qqsymbolic", class_vars, [](command_args, int) {}, "Takes a symbol.");
  const char *line = "qqsymbolic mai";
  // The argument starts at offset 11, after the ten letters of the command and a blank, and the
  // cursor is at 14. Without an installed source the same line yields an empty list.
  EXPECT_TRUE(complete_line(line + 11, line, 14).empty());
  sample_symbols symbols;
  installed on(symbols);
  EXPECT_EQ(complete_line(line + 11, line, 14), (std::vector<std::string>{"main", "mainloop"}));
}

// The types point at one another and at the method table, so all of them are locals that live
// until the end of the test.
TEST(FieldCompletion, OffersFieldsThroughAnonymousUnionsAndMethodsOtherThanConstructors) {
  // A main type's class and bounds are kept behind accessors, so it is made member by member.
  const auto main_of = [](type_code code, const char *name = nullptr, type *target = nullptr) {
    main_type m;
    m.code = code;
    m.name = name;
    m.target_type = target;
    return m;
  };
  main_type int_main = main_of(TYPE_CODE_INT, "int");
  type int_type{.length = 4, .main_type = &int_main};
  main_type union_main = main_of(TYPE_CODE_UNION);
  set_fields(union_main, {field{.name = "value", .type = &int_type}, field{.name = "other", .type = &int_type}});
  type union_type{.main_type = &union_main};
  cplus_struct_type methods;
  // The first method bears the name of the structure itself, which is what marks it as a
  // constructor.
  methods.fn_fieldlists = {fn_fieldlist{.name = "point", .fn_fields = {}},
                           fn_fieldlist{.name = "vanish", .fn_fields = {}},
                           fn_fieldlist{.name = "visit", .fn_fields = {}}};
  main_type struct_main = main_of(TYPE_CODE_STRUCT, "point");
  struct_main.type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
  struct_main.type_specific.cplus_stuff = &methods;
  // The second field has no name and is a union, so the search has to descend into it to find
  // "value" and "other".
  set_fields(struct_main, {field{.name = "x", .type = &int_type}, field{.name = {}, .type = &union_type},
                           field{.name = "velocity", .type = &int_type}});
  type struct_type{.main_type = &struct_main};
  main_type typedef_main = main_of(TYPE_CODE_TYPEDEF, "point_t", &struct_type);
  type typedef_type{.main_type = &typedef_main};

  std::vector<std::string> found;
  add_struct_fields(&typedef_type, found, "v");
  // The typedef is followed to the structure. Fields come first in declaration order, with the
  // union's "value" in the place of the unnamed field; methods follow from last to first, so
  // "visit" precedes "vanish".
  EXPECT_EQ(found, (std::vector<std::string>{"value", "velocity", "visit", "vanish"}));
  found.clear();
  add_struct_fields(&struct_type, found, "p");
  // "point" is the only name starting with "p", and it is left out as a constructor.
  EXPECT_TRUE(found.empty());
}

} // namespace
} // namespace vesk
