/*
 * Checks how line_maps packs file, line, column and macro expansion into one source_location and
 * unpacks it again. The fixture enters main.c, and the tests start lines in it before asking for
 * columns. Macro maps are filled by hand, the outer one first, because an inner map takes its
 * expansion point from a location the outer map returned. Results are mostly compared as
 * "file:line:column" text.
 */
#include "preproc/line_maps.h"

#include "libquarn/output_stream.h"

#include <gtest/gtest.h>

namespace {

class line_maps_test : public testing::Test {
protected:
  line_maps_test() { maps.linemap_add(LC_ENTER, 0, "main.c", 1); }

  // The line must be started first, since linemap_position_for_column is given no line. A hint of
  // 80 leads to 7 column bits, enough for columns up to 127.
  source_location at(linenum_type line, unsigned column, unsigned hint = 80) {
    maps.linemap_line_start(line, hint);
    return maps.linemap_position_for_column(column);
  }
  // Resolving comes first, because it yields the map that linemap_expand_location needs. A
  // location without a file prints "?".
  std::string spelt(source_location location, location_resolution_kind kind = LRK_SPELLING_LOCATION) const {
    const auto [resolved, map] = maps.linemap_resolve_location(location, kind);
    const expanded_location place = maps.linemap_expand_location(map, resolved);
    return format("%s:%d:%d", place.file.value_or("?"), place.line, place.column);
  }
  int64_t map_count() const { return maps.linemap_get_statistics().num_ordinary_maps_used; }

  line_maps maps;
};

TEST_F(line_maps_test, starts_a_map_only_when_the_layout_must_change) {
  struct step {
    linenum_type line;
    unsigned column;
    int64_t maps;
  };
  constexpr step steps[] = {{1, 5, 1},   {143, 1, 1},    {286, 1, 2}, {286, 200, 2},
                            {287, 9, 2}, {288, 2000, 3}, {289, 3, 4}, {7, 1, 5}};
  std::vector<source_location> locations;
  for (const step &next : steps) {
    locations.push_back(at(next.line, next.column));
    EXPECT_EQ(map_count(), next.maps) << next.line;
  }
  EXPECT_EQ(locations[1], 2 + (142 << 7) + 1);
  EXPECT_EQ(maps.linemap_lookup(locations[0])->as_ordinary()->linemap_position_for_line_and_column(143, 1),
            locations[1]);
  for (size_t index = 0; index < locations.size(); ++index)
    EXPECT_EQ(spelt(locations[index]), format("main.c:%d:%d", steps[index].line, steps[index].column));
  EXPECT_EQ(spelt(builtin_location), "?:0:0");
}

TEST_F(line_maps_test, gives_up_columns_and_then_lines_as_locations_run_out) {
  EXPECT_EQ(spelt(at(1, 100001)), "main.c:1:0");
  EXPECT_EQ(spelt(at(2, 99990)), "main.c:2:0");
  // Wide lines use up locations quickly; past 0x60000000 even column 5 is dropped and just the
  // line is kept.
  linenum_type line = 3;
  while (maps.highest_location() <= 0x60000000) maps.linemap_line_start(line += 10, 100000);
  EXPECT_EQ(spelt(at(1, 5)), "main.c:1:0");
  // Jumping 0x10000000 lines ahead exhausts what is left, so the next line start yields
  // unknown_location and a macro map of 0x10000000 tokens is refused with null.
  maps.linemap_line_start(0x10000001, 0);
  EXPECT_EQ(maps.linemap_line_start(1, 80), unknown_location);
  EXPECT_EQ(maps.linemap_enter_macro(nullptr, "BIG", 2, 0x10000000), nullptr);
}

TEST_F(line_maps_test, follows_includes) {
  captured_output messages(standard_error());
  maps.trace_includes = true;
  at(4, 1);
  EXPECT_EQ(maps.linemap_add(LC_ENTER, 1, "", 1)->to_file, "<stdin>");
  EXPECT_TRUE(maps.linemap_location_in_system_header_p(at(1, 1)));
  EXPECT_EQ(maps.linemap_add(LC_RENAME_VERBATIM, 1, "", 9)->included_from, 0);
  maps.linemap_check_files_exited();
  EXPECT_EQ(spelt(maps.linemap_add(LC_LEAVE, 1, std::nullopt, 0)->start_location), "main.c:4:0");
  // Leaving to a file that was not entered is reported and handled as a rename; the LC_LEAVE after
  // it ends the main file and returns null.
  EXPECT_EQ(maps.linemap_add(LC_LEAVE, 0, "other.c", 0)->reason, LC_RENAME);
  EXPECT_EQ(maps.linemap_add(LC_LEAVE, 0, std::nullopt, 0), nullptr);
  EXPECT_EQ(maps.depth(), 0);
  EXPECT_EQ(messages.take(), ". <stdin>\nline-map: file \"\" entered but not left\n"
                             "line-map: file \"other.c\" left but not entered\n");
}

TEST_F(line_maps_test, traces_tokens_through_nested_expansions) {
  // #define INNER(x) x __LINE__      #define OUTER(y) ; INNER(y)      OUTER(argument)
  const source_location x = at(1, 18), semicolon = at(2, 18), inner = at(2, 20), y = at(2, 26);
  const source_location use = at(3, 1), argument = at(3, 7), after = at(4, 1);
  EXPECT_FALSE(maps.linemap_tracks_macro_expansion_locs_p());
  line_map_macro *outer_map = maps.linemap_enter_macro(nullptr, "OUTER", use, 3);
  EXPECT_TRUE(maps.linemap_tracks_macro_expansion_locs_p());
  const source_location first = outer_map->linemap_add_macro_token(0, {semicolon, semicolon});
  const source_location call = outer_map->linemap_add_macro_token(1, {inner, inner});
  // The pair holds where the token came from and where its parameter stands in the macro body. For
  // a token of the body itself both are the same.
  const source_location passed = outer_map->linemap_add_macro_token(2, {argument, y});
  line_map_macro *inner_map = maps.linemap_enter_macro(nullptr, "INNER", call, 2);
  const source_location token = inner_map->linemap_add_macro_token(0, {passed, x});
  const source_location number = inner_map->linemap_add_macro_token(1, {builtin_location, builtin_location});

  // Macro locations are handed out from the top down: 0x7fffffff less 3 tokens is 0x7ffffffc.
  EXPECT_EQ(first, 0x7ffffffcU);
  EXPECT_EQ(spelt(token), "main.c:3:7");
  EXPECT_EQ(spelt(token, LRK_MACRO_DEFINITION_LOCATION), "main.c:1:18");
  EXPECT_EQ(spelt(token, LRK_MACRO_EXPANSION_POINT), "main.c:3:1");
  EXPECT_EQ(maps.linemap_unwind_toward_expansion(token, *inner_map).location, passed);
  // The token for __LINE__ has just a reserved location, so unwinding falls back to the expansion
  // point, the INNER token in OUTER.
  EXPECT_EQ(maps.linemap_unwind_to_first_non_reserved_loc(number).location, call);
  for (const auto &[pre, post] : {std::pair(first, token), {token, number}, {number, after}}) {
    EXPECT_GT(maps.linemap_compare_locations(pre, post), 0);
    EXPECT_LT(maps.linemap_compare_locations(post, pre), 0);
  }
  // Three of the five pairs, those for the semicolon, INNER and __LINE__, repeat one location of 4
  // bytes.
  EXPECT_EQ(maps.linemap_get_statistics().duplicated_macro_maps_locations_size, 12);

  output_stream dump;
  maps.line_table_dump(dump, 1, 1);
  maps.linemap_dump_location(dump, token);
  for (const std::string_view text :
       {"LOC: 2 - REASON: LC_ENTER - SYSP: no\nFile: main.c:1\nIncluded from: [-1] None\n", "Macro: OUTER (3 tokens)\n",
        "{P:main.c;F:N/A;L:1;C:18;S:0;M:0x"})
    EXPECT_NE(dump.buffer().find(text), std::string::npos) << text;
}

TEST_F(line_maps_test, pairs_a_location_with_data_once) {
  const source_location place = at(2, 3);
  const char blocks[200] = {};
  for (const char &block : blocks) maps.get_combined_adhoc_loc(place, &block);
  // 0x80000005 is itself a combined location. Its place is taken out and paired with blocks[1],
  // which finds the existing entry 1 instead of adding another.
  const source_location combined = maps.get_combined_adhoc_loc(0x80000005, &blocks[1]);
  EXPECT_EQ(combined, 0x80000001);
  EXPECT_EQ(spelt(combined), "main.c:2:3");
  EXPECT_EQ(maps.get_data_from_adhoc_loc(combined), &blocks[1]);
  EXPECT_EQ(maps.get_combined_adhoc_loc(unknown_location, nullptr), unknown_location);
}

TEST_F(line_maps_test, names_the_line_and_file_of_the_outermost_expansion_point) {
  // sys.h:2 holds "#define INNER 1" and "#define OUTER INNER"; main.c:5 uses OUTER at column 3.
  const source_location before = at(4, 1);
  maps.linemap_add(LC_ENTER, 1, "sys.h", 1);
  const source_location one = at(2, 15), inner = at(3, 15);
  maps.linemap_add(LC_LEAVE, 0, std::nullopt, 0);
  const source_location use = at(5, 3);
  line_map_macro *outer_map = maps.linemap_enter_macro(nullptr, "OUTER", use, 1);
  const source_location call = outer_map->linemap_add_macro_token(0, {inner, inner});
  line_map_macro *inner_map = maps.linemap_enter_macro(nullptr, "INNER", call, 1);
  const source_location token = inner_map->linemap_add_macro_token(0, {one, one});

  const std::tuple<source_location, linenum_type, std::optional<std::string_view>> cases[] = {
      {before, 4, "main.c"},
      {one, 2, "sys.h"},
      {use, 5, "main.c"},
      {call, 5, "main.c"},
      {token, 5, "main.c"},
      {builtin_location, 0, std::nullopt},
      {unknown_location, 0, std::nullopt}};
  // Both macro tokens are spelt in sys.h but report the use of OUTER, while an ordinary location
  // in sys.h keeps its own line and file.
  for (const auto &[location, line, file] : cases) {
    EXPECT_EQ(maps.linemap_get_expansion_line(location), line) << location;
    EXPECT_EQ(maps.linemap_get_expansion_filename(location), file) << location;
  }
}

} // namespace
