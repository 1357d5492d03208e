#include "vesk/symbols/macro_table.h"

#include "../support/console_fixture.h"
#include "vesk/support/byte_cache.h"
#include "vesk/support/complaints.h"
#include "vesk/symbols/macro_expansion.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

/// main.c includes a.h at line 3; A is defined at main.c:1 and undefined at a.h:5.
class macro_table_test : public testing::console_test {
protected:
  macro_table_test() : table(new_macro_table(true, nullptr, "/src")) {
    main = macro_set_main(*table, "main.c");
    header = macro_include(main, 3, "a.h");
    macro_define_object(main, 1, "A", "1");
    macro_undef(header, 5, "A");
    symfile_complaints().clear(false, false);
    stop_whining() = 10;
  }
  ~macro_table_test() override {
    stop_whining() = 0;
    symfile_complaints().clear(false, false);
  }
  std::string replacement_at(macro_source_file *file, int line, std::string_view name) {
    const macro_definition *definition = macro_lookup_definition(file, line, name);
    return definition ? std::string(definition->replacement) : "<none>";
  }
  /// How many printed complaints contain TEXT.
  int complaints_of(std::string_view text) {
    int count = 0;
    for (size_t at = 0; (at = err.string().find(text, at)) != std::string::npos; at += text.size()) ++count;
    return count;
  }

  std::unique_ptr<macro_table> table;
  macro_source_file *main, *header;
};

TEST_F(macro_table_test, a_definition_is_in_force_from_its_line_to_its_undef_in_preprocessed_order) {
  const struct {
    macro_source_file *file;
    int line;
    const char *expected;
  } cases[] = {{main, 1, "1"},        {main, 2, "1"},      {header, 4, "1"},
               {header, 6, "<none>"}, {main, 4, "<none>"}, {main, 0, "<none>"}};
  for (const auto &c : cases) EXPECT_EQ(replacement_at(c.file, c.line, "A"), c.expected) << c.line;
  int line = 0;
  EXPECT_EQ(macro_definition_location(header, 4, "A", &line), main);
  EXPECT_EQ(line, 1);
}

TEST_F(macro_table_test, iteration_in_scope_lists_only_definitions_made_strictly_before) {
  macro_define_object(main, 10, "B", "2");
  std::vector<std::string> seen;
  auto collect = [&](std::string_view name, const macro_definition &, macro_source_file *, int) {
    seen.emplace_back(name);
  };
  macro_for_each_in_scope(main, 10, collect);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(replacement_at(main, 10, "B"), "2");
  macro_for_each_in_scope(main, 11, collect);
  EXPECT_EQ(seen, std::vector<std::string>{"B"});
  seen.clear();
  macro_for_each_in_scope(header, 4, collect);
  EXPECT_EQ(seen, std::vector<std::string>{"A"});
}

TEST_F(macro_table_test, a_second_inclusion_at_a_taken_line_moves_to_the_next_free_one) {
  macro_include(main, 4, "c.h");
  macro_source_file *second = macro_include(main, 3, "b.h");
  EXPECT_EQ(second->included_at_line, 5);
  EXPECT_EQ(complaints_of("both `b.h' and `/src/a.h' allegedly #included at /src/main.c:3"), 1);
  EXPECT_EQ(macro_lookup_inclusion(main, "b.h"), second);
  EXPECT_EQ(macro_source_fullname(second), "/src/b.h");
}

TEST_F(macro_table_test, redefinitions_complain_only_when_the_text_differs) {
  macro_define_object(main, 20, "C", "x");
  macro_define_object(main, 22, "C", "x");
  EXPECT_EQ(complaints_of("macro `C' redefined"), 0);
  macro_define_object(main, 24, "C", "y");
  EXPECT_EQ(complaints_of("macro `C' redefined"), 1);
  EXPECT_EQ(replacement_at(main, 23, "C"), "x");
  EXPECT_EQ(replacement_at(main, 25, "C"), "y");
  // At one position the first definition wins.
  macro_define_function(main, 30, "D", {"p"}, "p");
  macro_define_object(main, 30, "D", "other");
  EXPECT_EQ(replacement_at(main, 31, "D"), "p");
}

TEST_F(macro_table_test, a_second_undef_moves_the_end_and_complains) {
  macro_define_object(main, 40, "E", "1");
  macro_undef(main, 42, "E");
  macro_undef(main, 41, "E");
  EXPECT_EQ(complaints_of("macro 'E' is #undefined twice, at /src/main.c:41 and /src/main.c:42"), 1);
  EXPECT_EQ(replacement_at(main, 41, "E"), "<none>");
}

TEST_F(macro_table_test, the_special_macros_take_the_position_of_the_lookup) {
  macro_define_special(*table);
  EXPECT_EQ(replacement_at(main, 42, "__LINE__"), "42");
  EXPECT_EQ(replacement_at(header, 2, "__FILE__"), "\"/src/a.h\"");
}

TEST(macro_table_storage, a_unit_s_table_lives_in_its_arena_with_its_texts_in_the_byte_cache) {
  objalloc arena;
  bcache cache;
  macro_table *table = new_macro_table(arena, &cache, nullptr);
  macro_source_file *main = macro_set_main(*table, "u.c");
  macro_define_object(main, 1, "A", "same");
  macro_define_object(main, 2, "B", "same");
  EXPECT_EQ(macro_lookup_definition(main, 3, "A")->replacement.data(),
            macro_lookup_definition(main, 3, "B")->replacement.data());
  EXPECT_EQ(macro_source_fullname(main), "u.c");
}

TEST(user_macro_table, every_definition_is_at_one_place_so_the_last_one_replaces_the_others) {
  macro_source_file *user = macro_main(macro_user_macros());
  macro_define_object(user, -1, "U", "1");
  macro_define_function(user, -1, "U", {"a", "b"}, "a+b");
  const macro_definition *definition = macro_lookup_definition(user, -1, "U");
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->kind, macro_function_like);
  EXPECT_EQ(definition->argc, 2);
  macro_undef(user, -1, "U");
  EXPECT_EQ(macro_lookup_definition(user, -1, "U"), nullptr);
}

TEST(macro_scopes, user_definitions_hide_the_program_s_own) {
  auto table = new_macro_table(true, nullptr, nullptr);
  macro_source_file *main = macro_set_main(*table, "p.c");
  macro_define_object(main, 1, "SIZE", "4");
  const macro_scope scope{main, 2};
  EXPECT_EQ(standard_macro_lookup("SIZE", scope)->replacement, "4");
  macro_source_file *user = macro_main(macro_user_macros());
  macro_define_object(user, -1, "SIZE", "8");
  EXPECT_EQ(standard_macro_lookup("SIZE", scope)->replacement, "8");
  EXPECT_EQ(macro_expand("SIZE*2", [&](std::string_view n) { return standard_macro_lookup(n, scope); }), "8*2");
  macro_undef(user, -1, "SIZE");
}

TEST(macro_expansion, the_next_invocation_is_expanded_and_the_text_moved_past_it) {
  auto table = new_macro_table(false, nullptr, nullptr);
  macro_source_file *main = macro_set_main(*table, "n.c");
  macro_define_function(main, 1, "F", {"x"}, "(x)");
  auto lookup = [&](std::string_view name) { return macro_lookup_definition(main, 2, name); };
  std::string_view text = "  F(1) + 2";
  EXPECT_EQ(macro_expand_next(text, lookup), "(1)");
  EXPECT_EQ(text, " + 2");
  std::string_view not_an_invocation = "F + 2";
  EXPECT_FALSE(macro_expand_next(not_an_invocation, lookup));
  EXPECT_EQ(not_an_invocation, "F + 2");
  EXPECT_EQ(macro_stringify(" a \t \"q\\\" "), "\"a \\\"q\\\\\\\"\"");
}

} // namespace
} // namespace vesk
