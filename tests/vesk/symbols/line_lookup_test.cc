#include "vesk/symbols/line_lookup.h"

#include "symtab_fixture.h"
#include "vesk/support/file_names.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/section_map.h"

#include <initializer_list>
#include <tuple>
#include <utility>

namespace vesk {
namespace {

class line_lookup : public testing::symtab_test {
protected:
  struct file_lines {
    const char *name;
    std::vector<std::pair<int, CORE_ADDR>> lines;
  };

  /// One unit over [start, end) with one function over the whole of it; the first file is the main one.
  symtab *unit(CORE_ADDR start, CORE_ADDR end, const std::vector<file_lines> &files) {
    builder_.start_symtab(files.front().name, "/src", start);
    for (const file_lines &file : files) {
      builder_.start_subfile(file.name, {});
      for (auto [line, pc] : file.lines) builder_.record_line(*builder_.current_subfile(), line, pc);
    }
    open_function("f", start);
    close_scope(end);
    return builder_.end_symtab(end, *record_, 0);
  }

  symtab *named(std::string_view name) {
    for (symtab *s : record_->symtabs)
      if (s->filename == name) return s;
    return nullptr;
  }
};

TEST_F(line_lookup, TheLineOfAnAddressAndItsRange) {
  symtab *s = unit(0xf0, 0x200, {{"main.c", {{10, 0x100}, {11, 0x108}, {0, 0x110}}}});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(find_pc_sect_symtab(0x150, nullptr), s);
  EXPECT_EQ(find_pc_sect_symtab(0x200, nullptr), nullptr);

  const struct {
    CORE_ADDR pc;
    bool notcurrent;
    bool has_symtab;
    int line;
    CORE_ADDR start, end;
  } cases[] = {
      {0x104, false, true, 10, 0x100, 0x108},
      {0x100, false, true, 10, 0x100, 0x108},
      {0x10c, false, true, 11, 0x108, 0x110},
      {0x108, true, true, 10, 0x100, 0x108},
      {0x110, false, false, 0, 0x110, 0},
      {0x1f0, false, false, 0, 0x1f0, 0},
      // Below every table of the unit, and outside every unit.
      {0x0f8, false, false, 0, 0x0f8, 0},
      {0x300, true, false, 0, 0x300, 0},
  };
  for (const auto &c : cases) {
    const symtab_and_line sal = find_pc_sect_line(c.pc, nullptr, c.notcurrent);
    EXPECT_EQ(sal.symtab != nullptr, c.has_symtab) << std::hex << c.pc;
    EXPECT_EQ(sal.line, c.line) << std::hex << c.pc;
    EXPECT_EQ(sal.pc, c.start) << std::hex << c.pc;
    EXPECT_EQ(sal.end, c.end) << std::hex << c.pc;
    EXPECT_EQ(sal.pspace, &pspace_);
  }
  CORE_ADDR start = 0, end = 0;
  EXPECT_TRUE(find_pc_line_pc_range(0x10a, &start, &end));
  EXPECT_EQ(start, 0x108u);
  EXPECT_EQ(end, 0x110u);
}

TEST_F(line_lookup, TheFilesOfAUnitCompeteForAnAddress) {
  unit(0x40, 0x200,
       {{"main.c", {{10, 0x100}, {11, 0x108}, {0, 0x110}}},
        {"inc.h", {{30, 0x104}, {0, 0x106}}},
        {"other.h", {{21, 0x48}}}});
  const struct {
    CORE_ADDR pc;
    const char *file;
    int line;
    CORE_ADDR start, end;
  } cases[] = {
      // The entry nearest below wins; the range ends at the nearest entry of any file.
      {0x105, "inc.h", 30, 0x104, 0x106},
      {0x107, nullptr, 0, 0x107, 0},
      {0x102, "main.c", 10, 0x100, 0x104},
      {0x050, "other.h", 21, 0x48, 0x100},
      // The end of main.c's sequence ends other.h's line too.
      {0x120, nullptr, 0, 0x120, 0},
  };
  for (const auto &c : cases) {
    const symtab_and_line sal = find_pc_line(c.pc, false);
    EXPECT_EQ(sal.symtab, c.file != nullptr ? named(c.file) : nullptr) << std::hex << c.pc;
    EXPECT_EQ(sal.line, c.line) << std::hex << c.pc;
    EXPECT_EQ(sal.pc, c.start) << std::hex << c.pc;
    EXPECT_EQ(sal.end, c.end) << std::hex << c.pc;
  }
}

TEST_F(line_lookup, TheUnitOfAnAddressFollowsTheUnitsAndRecordsAsTheyChange) {
  symtab *outer = unit(0x100, 0x400, {{"outer.c", {{10, 0x100}}}});
  EXPECT_EQ(find_pc_sect_symtab(0x150, nullptr), outer);
  EXPECT_EQ(find_pc_sect_symtab(0x450, nullptr), nullptr);
  // A unit read later, nested in the first one's gaps, covers the address more tightly.
  symtab *inner = unit(0x140, 0x180, {{"inner.c", {{20, 0x140}}}});
  EXPECT_EQ(find_pc_sect_symtab(0x150, nullptr), inner);
  EXPECT_EQ(find_pc_sect_symtab(0x200, nullptr), outer);
  // So does a unit of another object file, and its record's going takes it away again.
  objfile *other = add_objfile();
  objfile *const first = std::exchange(record_, other);
  symtab *later = unit(0x400, 0x500, {{"later.c", {{30, 0x400}}}});
  record_ = first;
  EXPECT_EQ(find_pc_sect_symtab(0x450, nullptr), later);
  objfiles_changed(pspace_);
  pspace_.objfiles.pop_back();
  EXPECT_EQ(find_pc_sect_symtab(0x450, nullptr), nullptr);
  EXPECT_EQ(find_pc_sect_symtab(0x150, nullptr), inner);
  // Another program space has units of its own at the same addresses.
  program_space elsewhere;
  current_program_space() = &elsewhere;
  EXPECT_EQ(find_pc_sect_symtab(0x150, nullptr), nullptr);
  current_program_space() = &pspace_;
  EXPECT_EQ(find_pc_sect_symtab(0x150, nullptr), inner);
}

TEST_F(line_lookup, TheLineOfAnAddressFollowsTheUnitsAndRecordsAsTheyChange) {
  unit(0x100, 0x400, {{"outer.c", {{10, 0x100}}}});
  EXPECT_EQ(find_pc_line(0x150, false).line, 10);
  // Asked again at the same address after a unit nested in the first one's gaps was read, and for a return address
  // there, whose line is the one before it.
  unit(0x140, 0x180, {{"inner.c", {{20, 0x140}}}});
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(find_pc_line(0x150, false).line, 20);
    EXPECT_EQ(find_pc_line(0x140, false).line, 20);
    EXPECT_EQ(find_pc_line(0x140, true).line, 10);
  }
  // Another object file's unit, until its record goes.
  objfile *other = add_objfile();
  objfile *const first = std::exchange(record_, other);
  unit(0x400, 0x500, {{"later.c", {{30, 0x400}}}});
  record_ = first;
  EXPECT_EQ(find_pc_line(0x450, false).line, 30);
  objfiles_changed(pspace_);
  pspace_.objfiles.pop_back();
  EXPECT_EQ(find_pc_line(0x450, false).line, 0);
  // Another program space has no lines at the same addresses.
  program_space elsewhere;
  current_program_space() = &elsewhere;
  EXPECT_EQ(find_pc_line(0x150, false).symtab, nullptr);
  current_program_space() = &pspace_;
  EXPECT_EQ(find_pc_line(0x150, false).line, 20);
}

TEST_F(line_lookup, AHeaderFunctionHasTheLineThatItsFileBeginsWith) {
  // Where the rows move from main.c to inc.h, main.c's range is closed by a line 0 at the address of inc.h's first
  // row; that row is the line of the code there.
  unit(0x100, 0x200,
       {{"main.c", {{6, 0x100}, {7, 0x108}, {0, 0x110}, {9, 0x120}, {0, 0x128}}},
        {"inc.h", {{2, 0x110}, {3, 0x118}, {0, 0x120}}}});
  const struct {
    CORE_ADDR pc;
    const char *file;
    int line;
    CORE_ADDR start, end;
  } cases[] = {
      {0x110, "inc.h", 2, 0x110, 0x118},  {0x114, "inc.h", 2, 0x110, 0x118}, {0x11c, "inc.h", 3, 0x118, 0x120},
      {0x120, "main.c", 9, 0x120, 0x128}, {0x128, nullptr, 0, 0x128, 0},
  };
  for (const auto &c : cases) {
    const symtab_and_line sal = find_pc_line(c.pc, false);
    EXPECT_EQ(sal.symtab, c.file != nullptr ? named(c.file) : nullptr) << std::hex << c.pc;
    EXPECT_EQ(sal.line, c.line) << std::hex << c.pc;
    EXPECT_EQ(sal.pc, c.start) << std::hex << c.pc;
    EXPECT_EQ(sal.end, c.end) << std::hex << c.pc;
  }
}

TEST_F(line_lookup, ALineWithoutCodeMovesToTheNextLineThatHasSome) {
  symtab *s = unit(0x100, 0x200, {{"main.c", {{10, 0x100}, {12, 0x108}, {14, 0x110}, {12, 0x118}, {0, 0x120}}}});
  ASSERT_NE(s, nullptr);
  const struct {
    int line;
    symtab *found;
    int index;
    bool exact;
  } cases[] = {{10, s, 0, true}, {11, s, 1, false}, {12, s, 1, true}, {13, s, 2, false}, {15, nullptr, 0, false}};
  for (const auto &c : cases) {
    int index = -1;
    bool exact = false;
    EXPECT_EQ(find_line_symtab(s, c.line, &index, &exact), c.found) << c.line;
    if (c.found == nullptr) continue;
    EXPECT_EQ(index, c.index) << c.line;
    EXPECT_EQ(exact, c.exact) << c.line;
  }
  EXPECT_EQ(find_line_symtab(s, 0, nullptr, nullptr), nullptr);

  CORE_ADDR start = 0, end = 0;
  symtab_and_line sal;
  sal.symtab = s;
  sal.line = 11;
  ASSERT_TRUE(find_line_pc_range(sal, &start, &end));
  EXPECT_EQ(start, 0x108u);
  EXPECT_EQ(end, 0x108u);
  sal.line = 14;
  ASSERT_TRUE(find_line_pc_range(sal, &start, &end));
  EXPECT_EQ(start, 0x110u);
  EXPECT_EQ(end, 0x118u);
  sal.line = 20;
  EXPECT_FALSE(find_line_pc_range(sal, &start, &end));

  const linetable_entry *best = nullptr;
  EXPECT_EQ(find_pcs_for_symtab_line(s, 12, &best), (std::vector<CORE_ADDR>{0x108, 0x118}));
  EXPECT_EQ(best, nullptr);
  EXPECT_TRUE(find_pcs_for_symtab_line(s, 13, &best).empty());
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->line, 14);
}

TEST_F(line_lookup, RowsThatStartNoStatementOnlyGiveTheirCodeALine) {
  // Line 13 starts at 0x100; a merged call of no line follows, and the compiler's row after it, which starts no
  // statement, gives the rest of line 13's code its line again before line 14 starts.
  builder_.start_symtab("main.c", "/src", 0x100);
  builder_.start_subfile("main.c", {});
  subfile &file = *builder_.current_subfile();
  for (auto [line, pc, is_stmt] : std::initializer_list<std::tuple<int, CORE_ADDR, bool>>{
           {13, 0x100, true}, {0, 0x108, false}, {13, 0x110, false}, {14, 0x118, true}, {0, 0x120, true}})
    builder_.record_line(file, line, pc, is_stmt);
  open_function("f", 0x100);
  close_scope(0x120);
  symtab *s = builder_.end_symtab(0x120, *record_, 0);
  ASSERT_NE(s, nullptr);

  // The statement of line 13 runs on over the code of no line, but that code has no line of its own, as statements
  // see it too; the row after it gives its code line 13, starting no statement.
  const struct {
    CORE_ADDR pc;
    int line;
    CORE_ADDR start, end;
    bool is_stmt;
    int statement_line;
    CORE_ADDR statement_start, statement_end;
    bool statement_is_stmt;
  } cases[] = {
      {0x104, 13, 0x100, 0x108, true, 13, 0x100, 0x118, true},
      {0x10c, 0, 0x10c, 0, true, 0, 0x10c, 0, true},
      {0x110, 13, 0x110, 0x118, false, 13, 0x110, 0x118, false},
      {0x118, 14, 0x118, 0x120, true, 14, 0x118, 0x120, true},
  };
  for (const auto &c : cases) {
    const symtab_and_line sal = find_pc_sect_line(c.pc, nullptr, false);
    EXPECT_EQ(sal.line, c.line) << std::hex << c.pc;
    EXPECT_EQ(sal.pc, c.start) << std::hex << c.pc;
    EXPECT_EQ(sal.end, c.end) << std::hex << c.pc;
    EXPECT_EQ(sal.is_stmt, c.is_stmt) << std::hex << c.pc;
    const symtab_and_line statement = find_pc_sect_statement(c.pc, nullptr);
    EXPECT_EQ(statement.symtab, c.statement_line != 0 ? s : nullptr) << std::hex << c.pc;
    EXPECT_EQ(statement.line, c.statement_line) << std::hex << c.pc;
    EXPECT_EQ(statement.pc, c.statement_start) << std::hex << c.pc;
    EXPECT_EQ(statement.is_stmt, c.statement_is_stmt) << std::hex << c.pc;
    EXPECT_EQ(statement.end, c.statement_end) << std::hex << c.pc;
  }

  // A breakpoint on line 13 has the address where its statement starts, and no other.
  const linetable_entry *best = nullptr;
  EXPECT_EQ(find_pcs_for_symtab_line(s, 13, &best), (std::vector<CORE_ADDR>{0x100}));
}

TEST_F(line_lookup, TheFirstPrologueEndOfAFunctionIsWhereItsBodyStarts) {
  // Two functions of one unit: f's body starts at 0x108, past the mark that an inlined copy's file holds at 0x10c;
  // g has no mark.
  builder_.start_symtab("main.c", "/src", 0x100);
  builder_.start_subfile("main.c", {});
  subfile &main_file = *builder_.current_subfile();
  builder_.start_subfile("inl.h", {});
  subfile &header = *builder_.current_subfile();
  builder_.record_line(main_file, 3, 0x100, true);
  builder_.record_line(header, 0, 0x100, false);
  builder_.record_line(main_file, 4, 0x108, true, true);
  builder_.record_line(main_file, 0, 0x10c, false);
  builder_.record_line(header, 7, 0x10c, true, true);
  builder_.record_line(header, 0, 0x110, false);
  builder_.record_line(main_file, 5, 0x110, true);
  builder_.record_line(main_file, 9, 0x118, true);
  builder_.record_line(main_file, 0, 0x120, true);
  builder_.record_line(header, 0, 0x120, true);
  open_function("f", 0x100);
  close_scope(0x118);
  open_function("g", 0x118);
  close_scope(0x120);
  ASSERT_NE(builder_.end_symtab(0x120, *record_, 0), nullptr);

  EXPECT_EQ(find_prologue_end(0x100, 0x118), std::optional<CORE_ADDR>(0x108));
  EXPECT_EQ(find_prologue_end(0x10a, 0x118), std::optional<CORE_ADDR>(0x10c));
  EXPECT_EQ(find_prologue_end(0x118, 0x120), std::nullopt);
}

TEST_F(line_lookup, FileNamesNameTheirTrailingComponents) {
  const struct {
    const char *filename, *search;
    bool matches;
  } cases[] = {
      {"/a/b/foo.c", "b/foo.c", true},
      {"/a/b/foo.c", "oo.c", false},
      {"/a/b/foo.c", "/b/foo.c", false},
      {"/a/b/foo.c", "/a/b/foo.c", true},
      {"foo.c", "foo.c", true},
      {"foo.c", "a/foo.c", false},
      {"/a/b/foo.c", "./foo.c", true},
      {"./foo.c", "./foo.c", true},
      {"/a/b/foo.c", ".//b/foo.c", true},
      {"/a/b/xfoo.c", "./foo.c", false},
      // A name that begins "./" names the file in the directory before it, not one that ".." reached.
      {"/a/b/../inc/foo.c", "./foo.c", false},
      {"/a/b/../inc/foo.c", "./../inc/foo.c", true},
      {"/a/b/../inc/foo.c", "foo.c", true},
      {"/a/b/foo.c", "b/./foo.c", true},
      {"/a/b/foo.c", "/a/./b/foo.c", true},
      {"/a/b/foo.c", "/./b/foo.c", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(compare_filenames_for_search(c.filename, c.search), c.matches) << c.filename << " " << c.search;
  // A full name is canonical: "./" has nothing there to name.
  EXPECT_FALSE(compare_fullnames_for_search("/a/inc/foo.c", "./foo.c"));
  EXPECT_TRUE(compare_fullnames_for_search("/a/inc/foo.c", "inc/./foo.c"));

  symtab *s = unit(0x100, 0x200, {{"main.c", {{10, 0x100}}}});
  EXPECT_EQ(lookup_symtab("main.c"), s);
  EXPECT_EQ(lookup_symtab("src/main.c"), s);
  EXPECT_EQ(symtab_to_fullname(*s), "/src/main.c");
  EXPECT_EQ(lookup_symtab("other/main.c"), nullptr);
  EXPECT_EQ(lookup_symtab("nothere.c"), nullptr);
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST_F(line_lookup, ACallSiteIsFoundByItsReturnAddress) {
  symtab *s = unit(0x100, 0x200, {{"main.c", {{10, 0x100}}}});
  ASSERT_NE(s, nullptr);
  int a, b, c;
  call_site *const sites[] = {reinterpret_cast<call_site *>(&a), reinterpret_cast<call_site *>(&b),
                              reinterpret_cast<call_site *>(&c)};
  // The return address of a tail call at the unit's end lies just beyond it.
  const CORE_ADDR pcs[] = {0x104, 0x180, 0x200};
  const call_site_table table{pcs, sites};
  s->call_sites = &table;
  EXPECT_EQ(call_site_for_pc(nullptr, 0x200), sites[2]);
  EXPECT_EQ(call_site_for_pc(nullptr, 0x104), sites[0]);
  EXPECT_EQ(call_site_for_pc(nullptr, 0x180), sites[1]);
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { call_site_for_pc(nullptr, 0x108); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->error, NO_ENTRY_VALUE_ERROR);
  EXPECT_EQ(caught->message, "DW_OP_GNU_entry_value resolving cannot find DW_TAG_GNU_call_site 0x108 in ???");
}

} // namespace
} // namespace vesk
