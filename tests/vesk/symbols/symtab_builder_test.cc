/*
 * Drives the symbol-table builder through the calls a reader makes and checks the symtabs, blocks,
 * line tables and address maps that come out. A unit begins with start_symtab; symbols then go
 * onto pending lists, scopes open with push_context and close from the innermost outwards, and
 * end_symtab turns what was gathered into a symtab of the fixture's record. Block bounds are given
 * with an exclusive end, whereas record_block_range takes an inclusive one.
 */
#include "vesk/symbols/symtab_builder.h"

#include "vesk/support/complaints.h"
#include "vesk/symbols/macro_table.h"
#include "vesk/symbols/symbol_reader.h"

#include "symtab_fixture.h"
#include "vesk/support/address_map.h"
#include "vesk/symbols/block.h"

#include <limits>

namespace vesk {
namespace {

class building : public testing::symtab_test {
protected:
  // Names come in the iterator's own order. Given the global block of a unit with includes, the
  // iterator goes on into the included units, so names of other symtabs appear too.
  std::vector<std::string> names_in(const block *b) {
    std::vector<std::string> names;
    block_iterator iter;
    for (symbol *sym = block_iterator_first(b, iter); sym != nullptr; sym = block_iterator_next(iter))
      names.emplace_back(sym->ginfo.name);
    return names;
  }
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> ranges(const symtab *s) {
    std::vector<std::pair<CORE_ADDR, CORE_ADDR>> result;
    for (const block *b : s->blockvector->blocks) result.emplace_back(b->startaddr, b->endaddr);
    return result;
  }
};

TEST_F(building, AUnitWithNestedScopesGivesItsInnermostBlocks) {
  builder_.start_symtab("main.c", "/src", 0x100);
  symbol *f = open_function("f", 0x100);
  add("x", &builder_.local_symbols, VAR_DOMAIN, LOC_LOCAL);
  builder_.push_context(1, 0x140);
  add("y", &builder_.local_symbols, VAR_DOMAIN, LOC_LOCAL);
  // Pops the scope opened last, so inner is finished before the function's block; the fixture then
  // puts back the outer scope's local symbols, leaving x for body.
  block *inner = close_scope(0x180);
  block *body = close_scope(0x200);
  add("file_local", &builder_.file_symbols);
  symtab *s = builder_.end_symtab(0x300, *record_, 0);
  ASSERT_NE(s, nullptr);

  EXPECT_TRUE(s->primary);
  EXPECT_EQ(s->filename, "main.c");
  EXPECT_EQ(s->dirname, "/src");
  EXPECT_EQ(s->language, language_c);
  EXPECT_EQ(std::vector<symtab *>(record_->symtabs.begin(), record_->symtabs.end()), std::vector<symtab *>{s});
  const blockvector &bv = *s->blockvector;
  // Two blocks for the unit itself, then the two scopes. Although inner was finished first, body
  // stands before it: the enclosing block comes ahead of the one inside it.
  ASSERT_EQ(bv.blocks.size(), 4u);
  EXPECT_EQ(bv.blocks[2], body);
  EXPECT_EQ(bv.blocks[3], inner);
  EXPECT_EQ(block_symtab(*bv.blocks[GLOBAL_BLOCK]), s);
  EXPECT_EQ(f->ginfo.value.block, body);
  EXPECT_EQ(body->function, f);
  EXPECT_EQ(f->symtab, s);
  EXPECT_EQ(names_in(bv.blocks[GLOBAL_BLOCK]), std::vector<std::string>{"f"});
  EXPECT_EQ(names_in(bv.blocks[STATIC_BLOCK]), std::vector<std::string>{"file_local"});

  const struct {
    CORE_ADDR pc;
    const block *expected;
  } cases[] = {
      {0x150, inner},
      {0x140, inner},
      {0x180, body},
      {0x190, body},
      {0x100, body},
      {0x250, bv.blocks[STATIC_BLOCK]},
      {0x2ff, bv.blocks[STATIC_BLOCK]},
      {0x300, nullptr},
      {0xff, nullptr},
  };
  // A start belongs to its block and an end does not: 0x140 gives inner, 0x180 already gives body.
  // Past the function, 0x250 gives the static block and not the global one around it; 0xff and
  // 0x300 lie outside the unit and give null.
  for (const auto &c : cases) EXPECT_EQ(find_block_in_blockvector(bv, c.pc), c.expected) << std::hex << c.pc;

  EXPECT_EQ(block_static_block(bv.blocks[STATIC_BLOCK]), bv.blocks[STATIC_BLOCK]);
  EXPECT_EQ(block_static_block(bv.blocks[GLOBAL_BLOCK]), nullptr);
  EXPECT_EQ(block_static_block(inner), bv.blocks[STATIC_BLOCK]);
  EXPECT_EQ(block_global_block(inner), bv.blocks[GLOBAL_BLOCK]);
  EXPECT_EQ(block_linkage_function(inner), f);
  EXPECT_TRUE(contained_in(inner, body));
  EXPECT_FALSE(contained_in(inner, nullptr));
  EXPECT_FALSE(contained_in(nullptr, body));
}

TEST_F(building, RangesApartFromTheirBlocksBoundsAreMappedTheFirstRecordedWinning) {
  builder_.start_symtab("main.c", "/src", 0x100);
  open_function("f", 0x100);
  builder_.push_context(1, 0x140);
  block *inner = close_scope(0x1b0);
  // The inner block holds two pieces with a gap between them that is the function's.
  builder_.record_block_range(inner, 0x140, 0x15f);
  builder_.record_block_range(inner, 0x1a0, 0x1af);
  block *body = close_scope(0x200);
  builder_.record_block_range(body, 0x100, 0x1ff);
  // By now 0x100-0x1ff is taken, partly by inner and partly by body, so this late claim adds
  // nothing; were the last claim to win, 0x160 would give inner.
  builder_.record_block_range(inner, 0x100, 0x1ff);
  symtab *s = builder_.end_symtab(0x300, *record_, 0);
  ASSERT_NE(s, nullptr);
  const blockvector &bv = *s->blockvector;
  ASSERT_NE(bv.map, nullptr);
  const struct {
    CORE_ADDR pc;
    const block *expected;
  } cases[] = {{0x150, inner}, {0x160, body}, {0x19f, body}, {0x1a0, inner},  {0x1af, inner},
               {0x1b0, body},  {0x100, body}, {0x1ff, body}, {0x200, nullptr}};
  // The map knows recorded ranges alone: 0x200 is inside the unit, which runs to 0x300, yet gives
  // null here and not the static block.
  for (const auto &c : cases) EXPECT_EQ(bv.map->find(c.pc), c.expected) << std::hex << c.pc;

  // Ranges that are only the blocks' own bounds need no map.
  builder_.start_symtab("other.c", "/src", 0x400);
  open_function("g", 0x400);
  block *g_body = close_scope(0x480);
  // The inclusive end 0x47f and the exclusive end 0x480 describe the same bounds, so nothing is
  // left for a map to tell.
  builder_.record_block_range(g_body, 0x400, 0x47f);
  symtab *t = builder_.end_symtab(0x500, *record_, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->blockvector->map, nullptr);
}

// Checks the finished map against a reference built with set_empty, which fills just the addresses
// that have no block yet. In the first case block 2 takes 0x140-0x15f and 0x1a0-0x1af, block 1 the
// rest of 0x100-0x1ff, and block 0, claiming 0x100-0x2ff, is left with 0x200-0x2ff.
TEST_F(building, OverlappingRangesMapAsClaimingEachInTurnWould) {
  constexpr CORE_ADDR last = std::numeric_limits<CORE_ADDR>::max();
  struct claim {
    int block;
    CORE_ADDR start, end_inclusive;
  };
  // Nested and overlapping pieces, repeats, neighbours of one block that join, pieces at both ends of the address
  // space, and a piece that ends before it starts.
  const std::vector<std::vector<claim>> cases = {
      {{2, 0x140, 0x15f}, {2, 0x1a0, 0x1af}, {1, 0x100, 0x1ff}, {0, 0x100, 0x2ff}},
      {{1, 0x100, 0x1ff}, {1, 0x200, 0x27f}, {2, 0x180, 0x2ff}, {2, 0x180, 0x2ff}, {0, 0x80, 0x90}},
      {{0, 0, 0x10}, {1, 0x8, 0x20}, {2, last - 0xf, last}, {1, last - 0x20, last - 0x8}},
      {{2, 0x300, 0x3ff}, {1, 0x200, 0x2ff}, {0, 0x100, 0x4ff}, {2, 0x50, 0x60}, {1, 0x4ff, 0x500}},
      {{1, 0x100, 0x1ff}, {2, 0x180, 0x17f}, {0, 0x100, 0x2ff}},
  };
  for (size_t n = 0; n < cases.size(); ++n) {
    builder_.start_symtab("main.c", "/src", 0x100);
    open_function("f", 0x100);
    builder_.push_context(1, 0x140);
    builder_.push_context(2, 0x150);
    // Index 0 is the function's body and 2 the innermost scope. Scopes close innermost first, so
    // the vector is filled from the back.
    std::vector<block *> blocks(3);
    blocks[2] = close_scope(0x160);
    blocks[1] = close_scope(0x1b0);
    blocks[0] = close_scope(0x200);
    objalloc scratch;
    addrmap<block> *expected = addrmap_create_mutable<block>(scratch);
    for (const claim &c : cases[n]) {
      builder_.record_block_range(blocks[size_t(c.block)], c.start, c.end_inclusive);
      expected->set_empty(c.start, c.end_inclusive, blocks[size_t(c.block)]);
    }
    symtab *s = builder_.end_symtab(0x600, *record_, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->blockvector->map, nullptr);
    using transitions = std::vector<std::pair<CORE_ADDR, const block *>>;
    const auto transitions_of = [](const addrmap<block> &map) {
      transitions all;
      map.foreach ([&](CORE_ADDR at, block *b) {
        all.emplace_back(at, b);
        return false;
      });
      return all;
    };
    // Comparing transitions covers the whole address space, which sample lookups would not, and
    // also tells apart maps that agree at each address but split a run of one block differently.
    EXPECT_EQ(transitions_of(*s->blockvector->map), transitions_of(*expected->create_fixed(scratch))) << "case " << n;
  }
}

// Containment climbs through inlined functions but stops at a function that is not inlined: helper
// counts as part of outer, while nested does not, although its addresses lie inside outer's.
TEST_F(building, InlinedBodiesLieInTheirCallerAndNestedFunctionsDoNot) {
  builder_.start_symtab("main.c", {}, 0x100);
  open_function("outer", 0x100);
  symbol *inlined = open_function("helper", 0x120, false);
  inlined->is_inlined = true;
  block *inlined_body = close_scope(0x130);
  open_function("nested", 0x140, false);
  block *nested_body = close_scope(0x160);
  block *outer_body = close_scope(0x200);
  ASSERT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);

  EXPECT_TRUE(contained_in(inlined_body, outer_body));
  EXPECT_FALSE(contained_in(nested_body, outer_body));
  EXPECT_TRUE(block_inlined_p(inlined_body));
  // The linkage function skips inlined ones and gives outer, whereas the containing function is
  // the nearest one, inlined or not, and gives helper.
  EXPECT_EQ(block_linkage_function(inlined_body), outer_body->function);
  EXPECT_EQ(block_containing_function(inlined_body), inlined);
}

// The scopes nest as outer, wrap, leaf, scope, with wrap and leaf inlined. The answer is the
// inlined function furthest out from the block yet still inside the function asked; without one,
// outer, which is not inlined, bounds the search.
TEST_F(building, TheOutermostCopyAroundABlockIsFoundInsideTheFunctionAsked) {
  builder_.start_symtab("main.c", {}, 0x100);
  open_function("outer", 0x100);
  open_function("wrap", 0x110, false)->is_inlined = true;
  open_function("leaf", 0x120, false)->is_inlined = true;
  builder_.push_context(0, 0x124);
  block *scope = close_scope(0x128);
  block *leaf = close_scope(0x130);
  block *wrap = close_scope(0x140);
  open_function("other", 0x150, false);
  block *other = close_scope(0x160);
  block *outer = close_scope(0x200);
  ASSERT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);

  EXPECT_EQ(outermost_inlined_copy(scope), wrap);
  EXPECT_EQ(outermost_inlined_copy(scope, outer), wrap);
  EXPECT_EQ(outermost_inlined_copy(scope, wrap), leaf) << "the copy called in the inlined copy's own code";
  EXPECT_EQ(outermost_inlined_copy(wrap, wrap), nullptr) << "the function asked is left out";
  EXPECT_EQ(outermost_inlined_copy(scope, other), nullptr) << "outside the function asked";
}

TEST_F(building, IllFormedBlocksArePatchedWithComplaints) {
  builder_.start_symtab("main.c", {}, 0x100);
  open_function("backwards", 0x200);
  block *backwards = close_scope(0x180);
  open_function("f", 0x100);
  builder_.push_context(1, 0x180);
  block *lexical = close_scope(0x280);
  open_function("g", 0x1c0, false);
  block *nested = close_scope(0x280);
  close_scope(0x200);
  builder_.end_symtab(0x300, *record_, 0);

  EXPECT_EQ(backwards->endaddr, backwards->startaddr);
  EXPECT_EQ(lexical->startaddr, 0x180u);
  // The lexical scope is clipped from 0x280 to the end of f, its start untouched. The nested
  // function g also ends at 0x280 and keeps that end, since the clipping does not apply to
  // functions.
  EXPECT_EQ(lexical->endaddr, 0x200u);
  EXPECT_EQ(nested->endaddr, 0x280u);
  const std::string said = err.string();
  EXPECT_NE(said.find("block end address less than block start address in backwards (patched it)"), std::string::npos)
      << said;
  EXPECT_NE(said.find("inner block not inside outer block in f"), std::string::npos) << said;
  // The backwards block started after f, but came first.
  EXPECT_NE(said.find("block at 0x100 out of order"), std::string::npos) << said;
}

// With this flag on the record, blocks and lines may arrive out of address order and are sorted
// when the unit ends, without the complaint that misplaced blocks bring otherwise.
TEST_F(building, UnsortedCodeIsSortedByAddress) {
  record_->flags |= OBJF_UNSORTED_CODE;
  builder_.start_symtab("main.c", {}, 0x100);
  open_function("late", 0x200);
  close_scope(0x280);
  open_function("early", 0x100);
  close_scope(0x180);
  builder_.record_line(*builder_.current_subfile(), 20, 0x200);
  builder_.record_line(*builder_.current_subfile(), 0, 0x280);
  builder_.record_line(*builder_.current_subfile(), 10, 0x100);
  // This entry shares 0x180 with the end marker recorded next and is dropped by it, so five
  // recorded lines give four.
  builder_.record_line(*builder_.current_subfile(), 11, 0x180);
  builder_.record_line(*builder_.current_subfile(), 0, 0x180);
  symtab *s = builder_.end_symtab(0x280, *record_, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ranges(s), (std::vector<std::pair<CORE_ADDR, CORE_ADDR>>{
                           {0x100, 0x280}, {0x100, 0x280}, {0x100, 0x180}, {0x200, 0x280}}));
  std::vector<std::pair<int, CORE_ADDR>> lines;
  for (const linetable_entry &e : s->linetable->items) lines.emplace_back(e.line, e.pc);
  EXPECT_EQ(lines, (std::vector<std::pair<int, CORE_ADDR>>{{10, 0x100}, {0, 0x180}, {20, 0x200}, {0, 0x280}}));
  EXPECT_EQ(err.string().find("out of order"), std::string::npos);
}

TEST_F(building, AnEndOfSequenceDropsTheLinesAtItsAddress) {
  builder_.start_symtab("main.c", {}, 0x100);
  subfile &sub = *builder_.current_subfile();
  builder_.record_line(sub, 9, 0x0fc);
  builder_.record_line(sub, 10, 0x100);
  builder_.record_line(sub, 11, 0x100);
  builder_.record_line(sub, 0xffff, 0x100);
  builder_.record_line(sub, 0, 0x100);
  std::vector<std::pair<int, CORE_ADDR>> lines;
  for (const linetable_entry &e : sub.line_vector) lines.emplace_back(e.line, e.pc);
  EXPECT_EQ(lines, (std::vector<std::pair<int, CORE_ADDR>>{{9, 0x0fc}, {0, 0x100}}));
  EXPECT_TRUE(builder_.have_line_numbers);
}

// A reader may allocate a symtab for a subfile before the unit is known to hold anything, and the
// record lists it at once. When the unit turns out empty, end_symtab must take it off again.
TEST_F(building, AnEmptyUnitMakesNoSymtabAndGivesBackTheReadersOwn) {
  builder_.start_symtab("empty.c", {}, 0x100);
  builder_.current_subfile()->symtab = allocate_symtab("empty.c", *record_);
  ASSERT_EQ(record_->symtabs.size(), 1u);
  add("#marker", &builder_.global_symbols);
  // The builder left the name starting with # off the list, so the unit ends without symbols,
  // scopes or lines.
  EXPECT_EQ(builder_.global_symbols, nullptr);
  EXPECT_EQ(builder_.end_symtab(0x100, *record_, 0), nullptr);
  EXPECT_TRUE(record_->symtabs.empty());
}

TEST_F(building, TheMainFileTakesTheLinesOfItsOtherSpelling) {
  builder_.start_symtab("main.c", "/src", 0x100);
  builder_.start_subfile("./main.c", {});
  builder_.record_line(*builder_.current_subfile(), 3, 0x100);
  builder_.start_subfile("defs.h", {});
  builder_.record_line(*builder_.current_subfile(), 7, 0x110);
  open_function("f", 0x100);
  close_scope(0x120);
  symtab *s = builder_.end_symtab(0x120, *record_, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->filename, "main.c");
  ASSERT_NE(s->linetable, nullptr);
  EXPECT_EQ(s->linetable->items.size(), 1u);
  EXPECT_EQ(s->linetable->items[0].line, 3);
  ASSERT_EQ(record_->symtabs.size(), 2u);
  EXPECT_EQ(record_->symtabs[1]->filename, "defs.h");
  EXPECT_FALSE(record_->symtabs[1]->primary);
  EXPECT_EQ(record_->symtabs[1]->blockvector, s->blockvector);
}

TEST_F(building, AReaderWithItsOwnLineTablesReadsThemAsEachUnitEnds) {
  // Notes each record it is asked to read line tables for, so that the test can count the calls.
  // The list is mutable because the interface's methods are const.
  class line_table_reader final : public sym_fns {
  public:
    void sym_read(objfile &, int) const override {}
    bool has_read_linetable() const override { return true; }
    void sym_read_linetable(objfile &record) const override { read.push_back(&record); }
    mutable std::vector<objfile *> read;
  } reader;
  record_->sf = &reader;
  builder_.start_symtab("main.c", "/src", 0x100);
  open_function("f", 0x100);
  close_scope(0x120);
  ASSERT_NE(builder_.end_symtab(0x120, *record_, 0), nullptr);
  // The reader is local to this test while the record lives on in the fixture, so the pointer is
  // cleared before the reader goes.
  record_->sf = nullptr;
  EXPECT_EQ(reader.read, std::vector<objfile *>{record_});
}

// By its extension helpers.c would be C, and defs has none, yet both become C++ because the unit's
// main file is C++.
TEST_F(building, SubfilesTakeTheLanguageOfTheirUnit) {
  builder_.start_symtab("prog.cc", {}, 0);
  builder_.start_subfile("helpers.c", {});
  EXPECT_EQ(builder_.current_subfile()->language, language_cplus);
  builder_.start_subfile("defs", {});
  EXPECT_EQ(builder_.current_subfile()->language, language_cplus);
  builder_.start_subfile("prog.cc", {});
  EXPECT_EQ(builder_.subfiles().size(), 3u);
  EXPECT_TRUE(raises_internal_error([&] { builder_.pop_subfile(); }));
  builder_.push_subfile();
  EXPECT_EQ(builder_.pop_subfile(), "prog.cc");
  EXPECT_TRUE(raises_internal_error([&] { builder_.pop_context(); }));
}

// Each file of a unit keeps its own directory, whether its neighbours name the same one, another or none.
TEST_F(building, EachSymtabKeepsItsFilesDirectory) {
  // c.h must stay without a directory and not take /src from the unit, and f.h must keep its
  // trailing slash: directories are kept as written.
  const struct {
    const char *name, *directory;
  } files[] = {{"a.h", "/src"}, {"b.h", "/src"}, {"c.h", ""}, {"d.h", "/other"}, {"e.h", "/src"}, {"f.h", "/src/"}};
  builder_.start_symtab("main.c", "/src", 0x100);
  for (const auto &file : files) {
    builder_.start_subfile(file.name, file.directory);
    builder_.record_line(*builder_.current_subfile(), 1, 0x100);
  }
  symtab *primary = builder_.end_symtab(0x200, *record_, 0);
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(primary->dirname, "/src");
  for (const auto &file : files) {
    const auto found =
        std::ranges::find_if(record_->symtabs, [&](const symtab *s) { return s->filename == file.name; });
    ASSERT_NE(found, record_->symtabs.end()) << file.name;
    EXPECT_EQ((*found)->dirname, file.directory) << file.name;
  }
}

// The links are set by hand once the units are built: includes leads from a.c to the others, user
// leads back. A walk asked of b.c begins at its includer, so it gives the same names as one asked
// of a.c.
TEST_F(building, IncludedUnitsAreWalkedAfterTheirIncluder) {
  const auto unit = [&](const char *file, std::vector<std::string> names, CORE_ADDR start) {
    builder_.start_symtab(file, {}, start);
    for (const std::string &name : names) add(name, &builder_.global_symbols);
    return builder_.end_symtab(start + 0x10, *record_, 0);
  };
  symtab *a = unit("a.c", {"a1"}, 0x100);
  symtab *b = unit("b.c", {"b1", "b2"}, 0x200);
  symtab *c = unit("c.c", {"c1"}, 0x300);
  symtab *const included[] = {b, c};
  a->includes = included;
  b->user = a;
  c->user = a;
  std::vector<std::string> names = names_in(a->blockvector->blocks[GLOBAL_BLOCK]);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "a1");
  EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end() - 1).size(), 2u);
  EXPECT_EQ(names[3], "c1");
  // An included unit's block is walked from its includer.
  EXPECT_EQ(names_in(b->blockvector->blocks[GLOBAL_BLOCK]), names);
  block_iterator iter;
  symbol *found = block_iter_name_first(a->blockvector->blocks[GLOBAL_BLOCK], "c1", iter);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->symtab, c);
  EXPECT_EQ(block_iter_name_next("c1", iter), nullptr);
}

// A type unit's symtab can be filled in rounds: end_expandable_symtab leaves blocks that can grow,
// and a later round ends with augment_type_symtab, which puts its symbols into that symtab instead
// of making another.
TEST_F(building, TypeUnitsTakeMoreSymbolsIntoExpandableBlocks) {
  builder_.start_symtab("types.cc", {}, 0);
  add("first", &builder_.global_symbols, STRUCT_DOMAIN, LOC_TYPEDEF);
  symtab *s = builder_.end_expandable_symtab(0, *record_, 0);
  ASSERT_NE(s, nullptr);
  builder_.start_symtab("types.cc", {}, 0);
  symbol *second = add("second", &builder_.global_symbols, STRUCT_DOMAIN, LOC_TYPEDEF);
  builder_.augment_type_symtab(*record_, s);
  EXPECT_EQ(names_in(s->blockvector->blocks[GLOBAL_BLOCK]).size(), 2u);
  EXPECT_EQ(second->symtab, s);
  EXPECT_EQ(err.string().find("type symtab"), std::string::npos);
}

TEST_F(building, LeftoversOfATypeUnitAreComplainedAbout) {
  builder_.start_symtab("types.cc", {}, 0);
  add("first", &builder_.global_symbols, STRUCT_DOMAIN, LOC_TYPEDEF);
  symtab *s = builder_.end_expandable_symtab(0, *record_, 0);
  ASSERT_NE(s, nullptr);
  stop_whining() = 10;
  symfile_complaints().clear(false, false);
  builder_.start_symtab("types.cc", {}, 0);
  const std::unique_ptr<macro_table> macros = new_macro_table(false, nullptr, nullptr);
  builder_.pending_macros = macros.get();
  builder_.have_line_numbers = true;
  builder_.augment_type_symtab(*record_, s);
  // The builder holds a plain pointer to the table, which is destroyed at the end of this test,
  // before the builder is.
  builder_.pending_macros = nullptr;
  stop_whining() = 0;
  symfile_complaints().clear(false, false);
  EXPECT_NE(err.string().find("Macro in a type symtab"), std::string::npos) << err.string();
  EXPECT_NE(err.string().find("Line numbers recorded in a type symtab"), std::string::npos) << err.string();
}

} // namespace
} // namespace vesk
