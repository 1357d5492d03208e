// The mdebug reader over synthetic tables, read into the record of a small linked program: partial symbol tables and
// minimal symbols, their expansion into symbols, types and lines, and the packed line numbers.
#include "vesk/readers/mdebug/mdebug_reader.h"

#include "../../arch/arch_fixture.h"
#include "../linked_program.h"
#include "ecoff_tables.h"
#include "formats/stab.h"
#include "vesk/commands/common_settings.h"
#include "vesk/readers/mdebug/ecoff_reader.h"
#include "vesk/readers/mdebug/mdebug_tables.h"
#include "vesk/readers/stabs/stabs_state.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"

#include <utility>

namespace vesk {
namespace {

TEST(mdebug_lines, PackedBytesGiveLinesAndAddresses) {
  bool overflow = false;
  // 0x80 0x00 0x05: five lines on; 0x1F: one line on, sixteen instructions; 0xF0: one line back.
  const std::vector<uint8_t> bytes = {0x00, 0x80, 0x00, 0x05, 0x1f, 0xf0, 0x00};
  const auto entries = decode_packed_lines(bytes, 10, 0x1000, 100, overflow);
  EXPECT_FALSE(overflow);
  // Seven bytes give four entries: the escape uses up three of them, and the last byte leaves the
  // line at 15.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].line, 10);
  EXPECT_EQ(entries[0].address, 0x1000u);
  EXPECT_EQ(entries[1].line, 15);
  EXPECT_EQ(entries[1].address, 0x1004u);
  EXPECT_EQ(entries[2].line, 16);
  EXPECT_EQ(entries[2].address, 0x1008u);
  EXPECT_EQ(entries[3].line, 15);
  EXPECT_EQ(entries[3].address, 0x1048u);
  // A line that does not change makes no entry; line 0 is entered as 1; an escape cut short ends the bytes.
  const auto zero = decode_packed_lines(std::vector<uint8_t>{0x00, 0x00, 0x80, 0x00}, 0, 0, 100, overflow);
  ASSERT_EQ(zero.size(), 1u);
  EXPECT_EQ(zero[0].line, 1);
  // More entries than room: the rest is dropped and said so.
  EXPECT_EQ(decode_packed_lines(bytes, 10, 0, 2, overflow).size(), 2u);
  // The same flag was false after the first call, when the room of 100 was enough; a room of 2 for
  // four entries sets it.
  EXPECT_TRUE(overflow);
}

// The input is four byte vectors built by hand: the symbol table, its strings, the dynamic tags
// and the GOT. An undefined function gets its address from its GOT entry, found from the symbol's
// index and the two tag values, while a defined symbol has its address in its own value.
TEST(alphacoff_dynamic_symbols, UndefinedFunctionsBecomeStubsAndDefinedOnesNeedNoOrdinaryTable) {
  // Appends the low size bytes of the value, most significant first. The order must agree with the
  // byte_order::big passed to the calls below.
  const auto word = [](std::vector<uint8_t> &out, uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
  };
  // The 24 zero bytes are the null symbol at index 0. An entry is 4 + 4 + 8 + 4 + 1 + 1 + 2 = 24
  // bytes, so the first symbol appended below has index 1, and the GOT arithmetic depends on that.
  std::vector<uint8_t> dynamic, dynsym(24, 0), got;
  // Both tags carry the value 2, so symbol i uses GOT entry 2 + i - 2. Each tag and each value is
  // four bytes followed by four of padding, and the zero tag closes the list.
  for (auto [tag, value] : {std::pair{0x7000000au, 2u}, std::pair{0x70000013u, 2u}, std::pair{0u, 0u}}) {
    word(dynamic, tag, 4);
    word(dynamic, 0, 4);
    word(dynamic, value, 4);
    word(dynamic, 0, 4);
  }
  // Names are given as offsets into these bytes: 1 is f, 3 is g, 5 is d and 7 is .x. Offset 0 is
  // the empty name.
  const std::vector<uint8_t> strings = {0, 'f', 0, 'g', 0, 'd', 0, '.', 'x', 0};
  const auto symbol = [&](uint32_t name, uint64_t value, uint8_t info, uint16_t shndx) {
    word(dynsym, name, 4);
    word(dynsym, 0, 4);
    word(dynsym, value, 8);
    word(dynsym, 0, 4);
    dynsym.push_back(info);
    dynsym.push_back(0);
    word(dynsym, shndx, 2);
  };
  symbol(1, 0, 0x12, 0);          // f: undefined global function, through GOT entry 1 (= 2 + 1 - 2)
  symbol(3, 0, 0x12, 0);          // g: its GOT entry, 2, is 0
  symbol(5, 0x100, 0x11, 0xff02); // d: defined data
  symbol(7, 0x200, 0x12, 0xff01); // .x: skipped by its name
  // Entry 1 belongs to f and holds the address expected for its stub. Entry 2 belongs to g, and
  // its zero means there is no stub to name, so g is left out of both results.
  for (uint64_t entry : {0ull, 0x4000ull, 0ull, 0ull}) word(got, entry, 8);

  // The last argument says that an ordinary symbol table exists. It then supplies the defined
  // symbols, so d is left out and the stub for f is the whole result.
  const auto with_table = alphacoff_dynamic_symbols(dynsym, strings, dynamic, got, byte_order::big, true);
  ASSERT_EQ(with_table.size(), 1u);
  EXPECT_EQ(with_table[0].name, "f");
  EXPECT_EQ(with_table[0].address, 0x4000u);
  EXPECT_EQ(with_table[0].kind, mst_solib_trampoline);
  // Without an ordinary table d is added after f, so the stub stays at index 0.
  const auto without_table = alphacoff_dynamic_symbols(dynsym, strings, dynamic, got, byte_order::big, false);
  ASSERT_EQ(without_table.size(), 2u);
  EXPECT_EQ(without_table[1].name, "d");
  EXPECT_EQ(without_table[1].kind, mst_data);
  // Without the GOT tags nothing is added.
  EXPECT_TRUE(alphacoff_dynamic_symbols(dynsym, strings, {}, got, byte_order::big, false).empty());
}

TEST(ecoff_objects, OnlyMipsObjectsWithTablesInsideThemAreRead) {
  // Four bytes are enough here: the input is turned down as the wrong format and no symbolic
  // header is looked for.
  EXPECT_EQ(read_ecoff_object_tables(std::vector<uint8_t>{0x7f, 'E', 'L', 'F'}).read.error,
            "file format not recognized");
  testing::ecoff_tables tables;
  tables.add_file("a.c");
  tables.local(tables.files[0], "a", stStatic, scData, 0, indexNil);
  // The file header's symbol pointer (at 8) says where the symbolic header is; the tables' offsets count from the
  // start of the object.
  std::vector<uint8_t> image = {0x01, 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0};
  // The image is still just the 20-byte file header, and its pointer is 20, the very end of the
  // data, so no symbolic header can be read there.
  EXPECT_EQ(read_ecoff_object_tables(image).read.error, "the symbolic header lies outside the file");
  // The base passed is the header's size, 20, which is where the tables are about to be appended.
  // With a base of 0 their offsets would each point 20 bytes too early in the object.
  const std::vector<uint8_t> symbolic = tables.image(image.size());
  image.insert(image.end(), symbolic.begin(), symbolic.end());
  const ecoff_object_tables read = read_ecoff_object_tables(image);
  ASSERT_TRUE(read.read.info) << read.read.error;
  // The caller passes no byte order; the reader finds it from the object itself and returns the
  // matching swap routines with the tables.
  EXPECT_EQ(read.swap->order(), byte_order::big);
  EXPECT_EQ(read.read.info->symbolic_header.ifdMax, 1);
  EXPECT_EQ(ecoff_string(read.read.info->ss, 1), "a.c");
}

// Links a two-instruction program for each test and loads it as the record that receives the
// tables. A test builds tables, calls read() to get partial symbol tables and minimal symbols, and
// then expands a table with psymtab_to_symtab. The addresses in the tables are free inventions and
// need not agree with the linked program.
class mdebug_reader : public testing::linked_program_test {
protected:
  // This hides the base class's function of the same name, so the base one has to be called by
  // hand. The architecture is started before it.
  static void SetUpTestSuite() {
    testing::start_architecture();
    linked_program_test::SetUpTestSuite();
  }
  mdebug_reader() {
    // The complaint limit outlives the test object, so the old value is kept and the destructor
    // restores it. With the limit at 10, the tests can look for complaints in the error stream.
    saved_whining_ = std::exchange(stop_whining(), 10);
    symfile_complaints().clear(false, false);
    const std::string path = testing::link_program(dir_, "prog", "\t.text\n\t.global start\nstart:\tretl\n\t nop\n");
    record_ = symbol_file_add(path, 0, nullptr, 0);
  }
  ~mdebug_reader() override { stop_whining() = saved_whining_; }

  /// Reads the tables into the record.
  void read(const testing::ecoff_tables &tables) {
    // The bytes and the tables read from them are members, because a test expands its partial
    // tables after this function has returned.
    image_ = tables.image();
    ecoff_debug_read read = read_ecoff_debug_info(image_, 0, tables.swap());
    // A failed assertion leaves just this helper; the test that called it goes on, and its own
    // check on table_named stops it.
    ASSERT_TRUE(read.info) << read.error;
    info_ = std::move(*read.info);
    // The reader gathers minimal symbols while the partial tables are built. They are entered in
    // the record by install(), so lookup_minimal_symbol finds them from then on.
    minimal_symbol_reader reader(*record_);
    mdebug_build_psymtabs(reader, *record_, tables.swap(), info_);
    reader.install();
  }
  // Returns the first partial table of that exact name, or null when there is none. Tests check
  // for null before they use the result.
  partial_symtab *table_named(std::string_view name) {
    for (partial_symtab *pst : psymtabs_of(*record_))
      if (pst->filename == name) return pst;
    return nullptr;
  }

  // The record is not deleted by this class; it belongs to the program's list of object files.
  objfile *record_ = nullptr;
  std::vector<uint8_t> image_;
  ecoff_debug_info info_;

private:
  int saved_whining_ = 0;
};

/// main.c: a procedure with a local, a static variable, a structure, a typedef of it and a function that says it
/// returns void but is malloc; lines for main.
testing::ecoff_tables sample_tables() {
  testing::ecoff_tables t;
  auto &f = t.add_file("main.c", 0x40000000);
  // A symbol's index field names an auxiliary entry by number, and these calls return that number.
  // This one is entry 0, the type int, shared by the variables, the members and the parameter
  // below.
  const int32_t int_type = t.aux_tir(f, {.bt = 6});
  // A procedure points at an entry holding the number of the symbol just past its end, and the
  // entry after that is its return type. main ends with symbol 5, so the value is 6 and an int
  // entry follows. The two must stay next to each other.
  const int32_t main_end = t.aux_int(f, 6);
  t.aux_tir(f, {.bt = 6});
  // A structure type needs a second entry right after it to say which structure it is: here file
  // 0, symbol 7, which is pair. Symbols added before pair would shift that number, as they would
  // the ends and the descriptors' symbol numbers.
  const int32_t struct_ref = t.aux_tir(f, {.bt = btStruct});
  t.aux_rndx(f, {.rfd = 0, .index = 7});
  // malloc ends with symbol 14, so its entry holds 15, and the void entry after it is the return
  // type it claims.
  const int32_t malloc_end = t.aux_int(f, 15);
  t.aux_tir(f, {.bt = btVoid});
  t.local(f, "main.c", stFile, scText, 0, 16);                            // 0
  t.local(f, "main", stProc, scText, 0x40000000, uint32_t(main_end));     // 1
  t.local(f, "x", stLocal, scAbs, uint32_t(-4), uint32_t(int_type));      // 2
  t.local(f, "", stBlock, scText, 0, 0);                                  // 3
  t.local(f, "", stEnd, scText, 8, 0);                                    // 4
  // The end symbol's value is the procedure's size, not an address: main runs from 0x40000000 to
  // 0x40000008.
  t.local(f, "main", stEnd, scText, 8, 0);                                // 5
  t.local(f, "counter", stStatic, scData, 0x100, uint32_t(int_type));     // 6
  // For a structure the value is its size in bytes and the index is the symbol just past its end,
  // 11. Its members give their offsets in bits, so second, after a four-byte int, is at 32.
  t.local(f, "pair", stStruct, scInfo, 8, 11);                            // 7
  t.local(f, "first", stMember, scInfo, 0, uint32_t(int_type));           // 8
  t.local(f, "second", stMember, scInfo, 32, uint32_t(int_type));         // 9
  t.local(f, "pair", stEnd, scInfo, 0, 0);                                // 10
  t.local(f, "pair_t", stTypedef, scInfo, 0, uint32_t(struct_ref));       // 11
  t.local(f, "malloc", stProc, scText, 0x40000010, uint32_t(malloc_end)); // 12
  t.local(f, "size", stParam, scAbs, 68, uint32_t(int_type));             // 13
  t.local(f, "malloc", stEnd, scText, 8, 0);                              // 14
  t.local(f, "main.c", stEnd, scText, 0, 0);                              // 15
  f.procedures.push_back({.adr = 0x40000000, .isym = 1, .iline = 0, .lnLow = 3, .lnHigh = 4, .cbLineOffset = 0});
  // A descriptor whose symbol is no procedure.
  f.procedures.push_back({.adr = 0x40000020, .isym = 6, .iline = -1, .lnLow = -1, .lnHigh = -1, .cbLineOffset = 2});
  f.lines = {0x00, 0x1f};
  f.cline = 2;
  // The second argument is the number of the file that owns the external. The tables hold just
  // file 0, so lost, which claims file 1, has no owner.
  t.external("main", 0, stProc, scText, 0x40000000);
  t.external("total", 0, stGlobal, scData, 0x200);
  t.external("shared", 0, stGlobal, scCommon, 4);
  t.external("lost", 1, stGlobal, scData, 0x300);
  t.external("elsewhere", 0, stGlobal, scUndefined, 0);
  return t;
}

TEST_F(mdebug_reader, EachFileIsAPartialTableWithItsSymbols) {
  read(sample_tables());
  partial_symtab *pst = table_named("main.c");
  ASSERT_NE(pst, nullptr);
  // Besides the table for main.c there is one with an empty name.
  EXPECT_NE(table_named(""), nullptr);
  EXPECT_EQ(pst->textlow, 0x40000000u);
  // The upper end comes from the last procedure: malloc starts at 0x40000010 and is 8 bytes long.
  EXPECT_EQ(pst->texthigh, 0x40000018u);
  std::vector<std::string> globals, statics;
  for (partial_symbol *p : psymtab_globals(*record_, *pst)) globals.emplace_back(p->ginfo.name);
  for (partial_symbol *p : psymtab_statics(*record_, *pst)) statics.emplace_back(p->ginfo.name);
  // main is both a local procedure and an external but is listed once, and malloc is global
  // without an external entry. The common symbol shared and the undefined elsewhere are not
  // listed.
  EXPECT_EQ(globals, (std::vector<std::string>{"main", "malloc", "total"}));
  // File-level names go here. The members of pair, the parameter size and the local x wait for the
  // full expansion.
  EXPECT_EQ(statics, (std::vector<std::string>{"counter", "pair", "pair_t"}));
  // The externals of a file give minimal symbols, except a common one; one of a file that is not there is refused.
  EXPECT_NE(lookup_minimal_symbol("total").minsym, nullptr);
  EXPECT_EQ(lookup_minimal_symbol("shared").minsym, nullptr);
  EXPECT_EQ(lookup_minimal_symbol("lost").minsym, nullptr);
  EXPECT_NE(err.release().find("bad ifd for external symbol: 1 (max 1)"), std::string::npos);
}

TEST_F(mdebug_reader, ExpansionMakesSymbolsTypesAndLines) {
  read(sample_tables());
  partial_symtab *pst = table_named("main.c");
  ASSERT_NE(pst, nullptr);
  // With verbose output the reading is announced, and so are the file's undefined externals; the complaints made
  // meanwhile end the announcement's line.
  common().info_verbose = true;
  symtab *unit = psymtab_to_symtab(*record_, pst);
  // The setting is switched off before the next assertion: a failing ASSERT returns at once and
  // would leave it on for the tests that follow.
  common().info_verbose = false;
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(out.release(), "Reading in symbols for main.c...\nWarning: variable `elsewhere' is undefined (in main.c)\n"
                           "File main.c contains 1 unresolved references:\n\t   1 variables\n\t   0 procedures\n"
                           "\t   0 labels\ndone.\n");
  EXPECT_EQ(cached_details(*unit).debugformat, "ECOFF");
  const blockvector &bv = *unit->blockvector;
  // Block 0 holds the global symbols and block 1 the file's static ones. Blocks for procedures
  // come after these two, so they are searched for by their function.
  const block *global = bv.blocks[0], *file = bv.blocks[1];
  symbol *main = lookup_block_symbol(global, "main", VAR_DOMAIN);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->aclass(), LOC_BLOCK);
  EXPECT_EQ(main->type->code(), TYPE_CODE_FUNC);
  EXPECT_EQ(main->type->target()->name(), "int");
  // malloc said it returned void: a pointer to void it is.
  symbol *malloc = lookup_block_symbol(global, "malloc", VAR_DOMAIN);
  ASSERT_NE(malloc, nullptr);
  EXPECT_EQ(malloc->type->target()->code(), TYPE_CODE_PTR);
  // Its type had no parameters: its argument gives them.
  ASSERT_EQ(malloc->type->fields().size(), 1u);
  EXPECT_EQ(malloc->type->fields()[0].type->name(), "int");
  symbol *counter = lookup_block_symbol(file, "counter", VAR_DOMAIN);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->aclass(), LOC_STATIC);
  // A structure's tag lives in a name space of its own, so the lookup must ask for STRUCT_DOMAIN;
  // its typedef pair_t is found in VAR_DOMAIN.
  symbol *pair = lookup_block_symbol(file, "pair", STRUCT_DOMAIN);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->type->code(), TYPE_CODE_STRUCT);
  ASSERT_EQ(pair->type->fields().size(), 2u);
  EXPECT_EQ(pair->type->fields()[1].name, "second");
  EXPECT_EQ(pair->type->fields()[1].loc.bitpos, 32);
  // The typedef's reference to the structure is the structure's own type.
  symbol *pair_t = lookup_block_symbol(file, "pair_t", VAR_DOMAIN);
  ASSERT_NE(pair_t, nullptr);
  // The same type object is expected, not an equal copy: the reference to symbol 7 and the
  // structure's definition must meet in one type.
  EXPECT_EQ(pair_t->type, pair->type);
  // The local lives in main's block; the first lexical block is main's own.
  const block *main_block = nullptr;
  for (const block *b : bv.blocks)
    if (b->function == main) main_block = b;
  ASSERT_NE(main_block, nullptr);
  EXPECT_NE(lookup_block_symbol(main_block, "x", VAR_DOMAIN), nullptr);
  EXPECT_EQ(main_block->endaddr, 0x40000008u);
  // main's descriptor is kept in its block for an unwinder; the other names no procedure.
  symbol *info = lookup_block_symbol(main_block, "__VESK_EFI_INFO__", LABEL_DOMAIN);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->aclass(), LOC_CONST_BYTES);
  // A copy of the descriptor, whose address is where the block starts.
  EXPECT_EQ(reinterpret_cast<const mdebug::mdebug_extra_func_info *>(info->ginfo.value.bytes)->pdr.adr, 0x40000000u);
  // The second descriptor names symbol 6, the variable counter, for which no procedure block
  // exists. It is complained about and the expansion goes on.
  EXPECT_NE(err.release().find("PDR for counter, but no symbol"), std::string::npos);
  ASSERT_NE(unit->linetable, nullptr);
  // The table may close with further entries, so a minimum is asked for rather than an exact
  // count.
  ASSERT_GE(unit->linetable->items.size(), 2u);
  EXPECT_EQ(unit->linetable->items[0].line, 3);
  EXPECT_EQ(unit->linetable->items[0].pc, 0x40000000u);
  EXPECT_EQ(unit->linetable->items[1].line, 4);
  EXPECT_EQ(unit->linetable->items[1].pc, 0x40000004u);
}

TEST_F(mdebug_reader, AFileIsReadAfterTheFilesItRefersTo) {
  testing::ecoff_tables t;
  for (const char *name : {"main.c", "util.c"}) {
    auto &f = t.add_file(name);
    t.local(f, name, stStatic, scData, 0x100, indexNil);
  }
  // The relative file table maps the file numbers used inside main.c to files of the whole table.
  // It lists main.c itself as well, but a file does not depend on itself, so one dependency is
  // left.
  t.files[0].relative_files = {0, 1};
  read(t);
  partial_symtab *pst = table_named("main.c");
  ASSERT_NE(pst, nullptr);
  ASSERT_EQ(pst->dependencies.size(), 1u);
  EXPECT_EQ(pst->dependencies[0], table_named("util.c"));
  common().info_verbose = true;
  (void)psymtab_to_symtab(*record_, pst);
  common().info_verbose = false;
  // The dependency is announced within the same line, and a single "done." closes both.
  EXPECT_EQ(out.release(), "Reading in symbols for main.c... and util.c...done.\n");
  EXPECT_TRUE(table_named("util.c")->readin);
}

// user.c has two typedefs that reach a structure of owner.c, one directly and one through a
// pointer. The direct one makes no symbol in user.c; the pointer is a type of its own, so its name
// is kept. Partial and full tables must agree on this.
TEST_F(mdebug_reader, ATypedefOfAnotherFilesStructureIsNoSymbolOfItsOwn) {
  testing::ecoff_tables t;
  auto &user = t.add_file("user.c");
  const int32_t elsewhere = t.aux_tir(user, {.bt = btStruct});
  // File 1 here is a relative number. It goes through user.relative_files, whose entry 1 is file
  // 1, owner.c, and symbol 0 there is the structure handle.
  t.aux_rndx(user, {.rfd = 1, .index = 0});
  const int32_t pointer = t.aux_tir(user, {.bt = btStruct, .tq0 = tqPtr});
  t.aux_rndx(user, {.rfd = 1, .index = 0});
  t.local(user, "handle_t", stTypedef, scInfo, 0, uint32_t(elsewhere));
  t.local(user, "handle_p", stTypedef, scInfo, 0, uint32_t(pointer));
  user.relative_files = {0, 1};
  auto &owner = t.add_file("owner.c");
  const int32_t int_type = t.aux_tir(owner, {.bt = 6});
  t.local(owner, "handle", stStruct, scInfo, 4, 3);
  t.local(owner, "fd", stMember, scInfo, 0, uint32_t(int_type));
  t.local(owner, "handle", stEnd, scInfo, 0, 0);
  read(t);
  partial_symtab *pst = table_named("user.c");
  ASSERT_NE(pst, nullptr);
  std::vector<std::string> statics;
  for (partial_symbol *p : psymtab_statics(*record_, *pst)) statics.emplace_back(p->ginfo.name);
  EXPECT_EQ(statics, (std::vector<std::string>{"handle_p"}));
  symtab *unit = psymtab_to_symtab(*record_, pst);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(lookup_block_symbol(unit->blockvector->blocks[1], "handle_t", VAR_DOMAIN), nullptr);
  EXPECT_NE(lookup_block_symbol(unit->blockvector->blocks[1], "handle_p", VAR_DOMAIN), nullptr);
}

TEST_F(mdebug_reader, DamagedEntriesAreComplaintsAndReadingGoesOn) {
  testing::ecoff_tables t;
  // Two files are damaged in different ways, and the tables must still be built for both. A name
  // offset of -1 marks a file without a name entry and gives "<stripped file>"; an offset of 0
  // leads to an empty name and gives "<NFY>".
  auto &stripped = t.files.emplace_back();
  stripped.rss = -1;
  t.local(stripped, "f", stProc, scText, 0x40000000, 77); // its end lies outside the auxiliary entries
  t.local(stripped, "s", stStruct, scInfo, 4, 0);         // its end comes before it
  auto &unnamed = t.files.emplace_back();
  unnamed.rss = 0;
  const int32_t bad = t.aux_tir(unnamed, {.bt = 40});
  t.local(unnamed, "odd", stStatic, scData, 0x10, uint32_t(bad));
  t.local(unnamed, "far", stStatic, scData, 0x14, 500);
  // Counts that no table holds: relative file indexes, and the members of an enumeration.
  unnamed.relative_files = {0, 1};
  // The count is overwritten after the two real entries are set, so a reader that trusted it would
  // run far past the end of the relative file table.
  unnamed.crfd = 0x7fffffff;
  // The end claimed for the enumeration, 0x7ffff, is far beyond the few symbols of the file, so it
  // cannot be used to count or to skip the members.
  t.local(unnamed, "colour", stEnum, scInfo, 4, 0x7ffff);
  t.local(unnamed, "red", stMember, scInfo, 0, indexNil);
  read(t);
  ASSERT_NE(table_named("<stripped file>"), nullptr);
  partial_symtab *pst = table_named("<NFY>");
  ASSERT_NE(pst, nullptr);
  // These are the complaints of building the partial tables. They are taken out before the
  // expansion, so the second release can be searched for what the expansion says.
  std::string complaints = err.release();
  EXPECT_NE(complaints.find("bad aux index at symbol f"), std::string::npos);
  EXPECT_NE(complaints.find("bad aux index at block symbol s"), std::string::npos);
  EXPECT_NE(complaints.find("bad aux index at block symbol colour"), std::string::npos);
  symtab *unit = psymtab_to_symtab(*record_, pst);
  ASSERT_NE(unit, nullptr);
  symbol *odd = lookup_block_symbol(unit->blockvector->blocks[1], "odd", VAR_DOMAIN);
  ASSERT_NE(odd, nullptr);
  // The unknown basic type, 40 or 0x28, is replaced by int, so the variable keeps a usable type.
  EXPECT_EQ(odd->type->name(), "int");
  complaints = err.release();
  EXPECT_NE(complaints.find("cannot map ECOFF basic type 0x28 for odd"), std::string::npos);
  EXPECT_NE(complaints.find("bad aux index at symbol far"), std::string::npos);
}

// In C a lone void parameter means that there are none, but a void one that follows others has to
// be counted. Dropping it would leave f with one field instead of two.
TEST_F(mdebug_reader, AVoidParameterAfterOthersStaysAParameter) {
  testing::ecoff_tables t;
  auto &f = t.add_file("void.c", 0x40000000);
  const int32_t int_type = t.aux_tir(f, {.bt = 6});
  // f ends with symbol 4, so the entry holds 5, and the int after it is the return type.
  const int32_t end = t.aux_int(f, 5);
  t.aux_tir(f, {.bt = 6});
  const int32_t void_type = t.aux_tir(f, {.bt = btVoid});
  t.local(f, "void.c", stFile, scText, 0, 6);                 // 0
  t.local(f, "f", stProc, scText, 0x40000000, uint32_t(end)); // 1
  t.local(f, "a", stParam, scAbs, 68, uint32_t(int_type));    // 2
  t.local(f, "b", stParam, scAbs, 72, uint32_t(void_type));   // 3
  t.local(f, "f", stEnd, scText, 8, 0);                       // 4
  t.local(f, "void.c", stEnd, scText, 0, 0);                  // 5
  f.procedures.push_back({.adr = 0x40000000, .isym = 1, .iline = -1, .lnLow = -1, .lnHigh = -1, .cbLineOffset = 0});
  read(t);
  partial_symtab *pst = table_named("void.c");
  ASSERT_NE(pst, nullptr);
  symtab *unit = psymtab_to_symtab(*record_, pst);
  ASSERT_NE(unit, nullptr);
  symbol *function = lookup_block_symbol(unit->blockvector->blocks[0], "f", VAR_DOMAIN);
  ASSERT_NE(function, nullptr);
  ASSERT_EQ(function->type->fields().size(), 2u);
  EXPECT_EQ(function->type->fields()[0].type->name(), "int");
  EXPECT_EQ(function->type->fields()[1].type->code(), TYPE_CODE_VOID);
}

/// A procedure returning void, with a nested block that the tables leave at the procedure's start and a local in
/// it; the local is typed in the file with debugging information only.
void add_procedure_file(testing::ecoff_tables &t, const char *name, uint32_t address, bool typed_local) {
  // The two files made with this function differ in name, address and the type of tmp, so a
  // difference in how work comes out can be put down to that one local's type.
  auto &f = t.add_file(name, address);
  const int32_t end = t.aux_int(f, 7);
  t.aux_tir(f, {.bt = btVoid});
  const int32_t int_type = t.aux_tir(f, {.bt = 6});
  t.local(f, name, stFile, scText, 0, 8);                                            // 0
  t.local(f, "work", stProc, scText, address, uint32_t(end));                        // 1
  // Every block symbol and block end has the value 0, so the tables alone would give the inner
  // block no extent. Just the procedure's own end symbol carries a size, 16.
  t.local(f, "", stBlock, scText, 0, 0);                                             // 2: the procedure's own
  t.local(f, "", stBlock, scText, 0, 0);                                             // 3
  // One typed symbol is enough to make the file count as having debugging information. Without it
  // the void return type cannot be told from a type that is missing.
  t.local(f, "tmp", stLocal, scAbs, 4, typed_local ? uint32_t(int_type) : indexNil); // 4
  t.local(f, "", stEnd, scText, 0, 0);                                               // 5
  t.local(f, "", stEnd, scText, 0, 0);                                               // 6
  t.local(f, "work", stEnd, scText, 16, 0);                                          // 7
  t.local(f, name, stEnd, scText, 0, 0);                                             // 8
  f.procedures.push_back({.adr = address, .isym = 1, .iline = -1, .lnLow = -1, .lnHigh = -1, .cbLineOffset = 0});
}

TEST_F(mdebug_reader, ProceduresOfFilesWithoutDebuggingInformationAreCodeOfUnknownType) {
  testing::ecoff_tables t;
  add_procedure_file(t, "plain.c", 0x40000000, false);
  // The second file lies 0x100 higher, so the code of the two 16-byte procedures does not overlap.
  add_procedure_file(t, "debug.c", 0x40000100, true);
  read(t);
  for (const char *name : {"plain.c", "debug.c"}) {
    SCOPED_TRACE(name);
    partial_symtab *pst = table_named(name);
    ASSERT_NE(pst, nullptr);
    symtab *unit = psymtab_to_symtab(*record_, pst);
    ASSERT_NE(unit, nullptr);
    symbol *work = lookup_block_symbol(unit->blockvector->blocks[0], "work", VAR_DOMAIN);
    ASSERT_NE(work, nullptr);
    // The comparison goes through string_view because name is a plain pointer, and == on two of
    // those would compare addresses.
    if (name == std::string_view("plain.c")) {
      // The exact type object that the record keeps for code without debugging information is
      // expected, not a function returning void.
      EXPECT_EQ(work->type, get_objfile_type(record_).nodebug_text_symbol);
    } else {
      ASSERT_EQ(work->type->code(), TYPE_CODE_FUNC);
      EXPECT_EQ(work->type->target()->code(), TYPE_CODE_VOID);
    }
    // The nested block that started and ended at the procedure's start covers the procedure.
    const block *procedure = nullptr, *nested = nullptr;
    for (const block *b : unit->blockvector->blocks)
      if (b->function == work) procedure = b;
    ASSERT_NE(procedure, nullptr);
    // The procedure's own first block is merged into the procedure, so the block found here is the
    // second one: it has the procedure as its parent and no function of its own.
    for (const block *b : unit->blockvector->blocks)
      if (b->superblock == procedure && b->function == nullptr) nested = b;
    ASSERT_NE(nested, nullptr);
    EXPECT_NE(lookup_block_symbol(nested, "tmp", VAR_DOMAIN), nullptr);
    EXPECT_EQ(nested->startaddr, procedure->startaddr);
    EXPECT_EQ(nested->endaddr, procedure->endaddr);
    EXPECT_EQ(procedure->endaddr - procedure->startaddr, 16u);
  }
}

TEST_F(mdebug_reader, AProcedureNestedInAnotherBelongsToItsBlock) {
  testing::ecoff_tables t;
  auto &f = t.add_file("nested.p", 0x40000000);
  // outer ends with symbol 5 and so holds 6; inner ends with symbol 3 and holds 4. The range of
  // inner lies inside that of outer in the symbols and also in the addresses: 0x40000010 to
  // 0x40000018 within 0x40000000 to 0x40000020.
  const int32_t outer_end = t.aux_int(f, 6);
  t.aux_tir(f, {.bt = btVoid});
  const int32_t inner_end = t.aux_int(f, 4);
  t.aux_tir(f, {.bt = btVoid});
  t.local(f, "nested.p", stFile, scText, 0, 7);                         // 0
  t.local(f, "outer", stProc, scText, 0x40000000, uint32_t(outer_end)); // 1
  t.local(f, "inner", stProc, scText, 0x40000010, uint32_t(inner_end)); // 2
  t.local(f, "inner", stEnd, scText, 8, 0);                             // 3
  // The block opened after inner has ended belongs to outer again, so the reader must have
  // returned to the enclosing procedure by then.
  t.local(f, "", stBlock, scText, 0, 0);                                // 4
  t.local(f, "outer", stEnd, scText, 32, 0);                            // 5
  t.local(f, "nested.p", stEnd, scText, 0, 0);                          // 6
  read(t);
  partial_symtab *pst = table_named("nested.p");
  ASSERT_NE(pst, nullptr);
  symtab *unit = psymtab_to_symtab(*record_, pst);
  ASSERT_NE(unit, nullptr);
  const blockvector &bv = *unit->blockvector;
  symbol *outer = lookup_block_symbol(bv.blocks[0], "outer", VAR_DOMAIN);
  ASSERT_NE(outer, nullptr);
  // inner is a procedure symbol like outer, but it must not be visible at file level; it is found
  // through the block of outer.
  EXPECT_EQ(lookup_block_symbol(bv.blocks[0], "inner", VAR_DOMAIN), nullptr);
  const block *outer_block = nullptr;
  for (const block *b : bv.blocks)
    if (b->function == outer) outer_block = b;
  ASSERT_NE(outer_block, nullptr);
  symbol *inner = lookup_block_symbol(outer_block, "inner", VAR_DOMAIN);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->aclass(), LOC_BLOCK);
}

TEST_F(mdebug_reader, ATypedefNamesAnUnnamedTypeButNotAStructureWithoutFields) {
  testing::ecoff_tables t;
  auto &f = t.add_file("types.c");
  const int32_t to_opaque = t.aux_tir(f, {.bt = btStruct});
  // The reference names symbol 0 of this file, the empty structure declared below.
  t.aux_rndx(f, {.rfd = 0, .index = 0});
  const int32_t to_pointer = t.aux_tir(f, {.bt = 6, .tq0 = tqPtr});
  // An array type takes more entries straight after it: a reference for the index type, the bounds
  // 0 and 3, and the element width, 32 bits. Their order is part of the format.
  const int32_t to_array = t.aux_tir(f, {.bt = 6, .tq0 = tqArray});
  t.aux_rndx(f, {.rfd = 0, .index = 0});
  t.aux_int(f, 0);
  t.aux_int(f, 3);
  t.aux_int(f, 32);
  t.local(f, "", stStruct, scInfo, 0, 2);                            // 0: a structure declared, never defined
  t.local(f, "", stEnd, scInfo, 0, 0);                               // 1
  t.local(f, "opaque_t", stTypedef, scInfo, 0, uint32_t(to_opaque)); // 2
  t.local(f, "ptr_t", stTypedef, scInfo, 0, uint32_t(to_pointer));   // 3
  t.local(f, "quad_t", stTypedef, scInfo, 0, uint32_t(to_array));    // 4
  read(t);
  partial_symtab *pst = table_named("types.c");
  ASSERT_NE(pst, nullptr);
  symtab *unit = psymtab_to_symtab(*record_, pst);
  ASSERT_NE(unit, nullptr);
  const block *file = unit->blockvector->blocks[1];
  const struct {
    const char *typedef_name;
    type_code code;
    const char *type_name;
  } cases[] = {
      {"opaque_t", TYPE_CODE_STRUCT, ""},
      {"ptr_t", TYPE_CODE_PTR, ""},
      {"quad_t", TYPE_CODE_ARRAY, "quad_t"},
  };
  for (const auto &c : cases) {
    symbol *s = lookup_block_symbol(file, c.typedef_name, VAR_DOMAIN);
    ASSERT_NE(s, nullptr) << c.typedef_name;
    EXPECT_EQ(s->type->code(), c.code) << c.typedef_name;
    EXPECT_EQ(s->type->name(), c.type_name) << c.typedef_name;
  }
}

TEST_F(mdebug_reader, CommonVariablesTakeTheAddressesOfTheirMinimalSymbols) {
  testing::ecoff_tables t;
  auto &f = t.add_file("common.c");
  // For a common symbol the value is a size, here 16 bytes, and not an address. It must not be
  // used as the variable's place.
  t.local(f, "pool", stStatic, scCommon, 16, indexNil);
  t.local(f, "nowhere", stStatic, scCommon, 8, indexNil);
  // This external has a data address, so it makes the minimal symbol from which the static pool
  // above takes its address.
  t.external("pool", 0, stGlobal, scData, 0x400);
  read(t);
  const bound_minimal_symbol pool_msym = lookup_minimal_symbol("pool");
  ASSERT_NE(pool_msym.minsym, nullptr);
  partial_symtab *pst = table_named("common.c");
  ASSERT_NE(pst, nullptr);
  symtab *unit = psymtab_to_symtab(*record_, pst);
  ASSERT_NE(unit, nullptr);
  symbol *pool = lookup_block_symbol(unit->blockvector->blocks[1], "pool", VAR_DOMAIN);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->aclass(), LOC_STATIC);
  // The comparison uses the minimal symbol's own address rather than 0x400, so it holds whatever
  // offset the record applies.
  EXPECT_EQ(pool->ginfo.value.address, pool_msym.minsym->address());
  // One that no minimal symbol names is left for a lookup by name when it is used.
  symbol *nowhere = lookup_block_symbol(unit->blockvector->blocks[1], "nowhere", VAR_DOMAIN);
  ASSERT_NE(nowhere, nullptr);
  EXPECT_EQ(nowhere->aclass(), LOC_UNRESOLVED);
}

/// A file whose symbols after "@stabs" are stabs, each with its stab type in its index.
TEST_F(mdebug_reader, StabsInsideTheTablesAreReadByTheStabsRules) {
  testing::ecoff_tables t;
  auto &f = t.add_file("stabs.c", 0x40000000);
  // A stab is stored as an ordinary symbol whose index is stabs_index_first plus the stab type.
  // The name holds the stab's text and the value holds its address or size.
  const auto stab = [&](const char *text, int type, uint32_t value) {
    t.local(f, text, stNil, scInfo, value, stabs_index_first + uint32_t(type));
  };
  t.local(f, "stabs.c", stFile, scText, 0, 0);
  // This marker in the second symbol makes the file's symbols go by the stabs rules instead of the
  // native ones.
  t.local(f, "@stabs", stNil, scInfo, 0, indexNil);
  stab("stabs.c", N_SO, 0x40000000);
  stab("int:t1=r1;-2147483648;2147483647;", N_LSYM, 0);
  // The text ends in a single backslash, which joins it to the next symbol's. Together they read
  // colour:T2=eRED:0,GREEN:1,; and define an enumeration with two constants.
  stab("colour:T2=eRED:0,\\", N_LSYM, 0); // continued in the next symbol
  stab("GREEN:1,;", N_LSYM, 0);
  stab("main:F1", N_FUN, 0x40000000);
  t.local(f, "", stLabel, scText, 0x40000000, 12); // a line
  t.local(f, "", stLabel, scText, 0x40000008, 13);
  // An N_FUN with no text ends the function, and its value is a size: 16 bytes puts the end of
  // main at 0x40000010.
  stab("", N_FUN, 16);
  // The native procedure symbol comes after the stabs. Its number is kept for the descriptor
  // below, which can name a procedure just by its symbol.
  const int32_t main_sym = t.local(f, "main", stProc, scText, 0x40000000, indexNil);
  // A local is neither a stab nor a label or procedure symbol, so it draws the complaint checked
  // at the end.
  t.local(f, "odd", stLocal, scAbs, 0, indexNil);
  // An N_SO with no text closes the file, and its address becomes the upper end of the partial
  // table's code.
  stab("", N_SO, 0x40000010);
  f.procedures.push_back({.adr = 0x40000000, .isym = main_sym, .iline = -1, .lnLow = -1, .lnHigh = -1});
  read(t);
  partial_symtab *pst = table_named("stabs.c");
  ASSERT_NE(pst, nullptr);
  EXPECT_EQ(pst->texthigh, 0x40000010u);
  std::vector<std::string> globals, statics;
  for (partial_symbol *p : psymtab_globals(*record_, *pst)) globals.emplace_back(p->ginfo.name);
  for (partial_symbol *p : psymtab_statics(*record_, *pst)) statics.emplace_back(p->ginfo.name);
  EXPECT_EQ(globals, (std::vector<std::string>{"main"}));
  // The constants of an enumeration are listed as symbols of their own, including GREEN from the
  // continued text.
  EXPECT_EQ(statics, (std::vector<std::string>{"int", "colour", "RED", "GREEN"}));

  symtab *unit = psymtab_to_symtab(*record_, pst);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(cached_details(*unit).debugformat, "stabs");
  const blockvector &bv = *unit->blockvector;
  symbol *main = lookup_block_symbol(bv.blocks[0], "main", VAR_DOMAIN);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->aclass(), LOC_BLOCK);
  EXPECT_EQ(main->type->target()->name(), "int");
  symbol *colour = lookup_block_symbol(bv.blocks[1], "colour", STRUCT_DOMAIN);
  ASSERT_NE(colour, nullptr);
  ASSERT_EQ(colour->type->fields().size(), 2u);
  EXPECT_EQ(colour->type->fields()[1].name, "GREEN");
  // The procedure's descriptor is kept in its block; the native symbols gave the lines.
  const block *main_block = nullptr;
  for (const block *b : bv.blocks)
    if (b->function == main) main_block = b;
  ASSERT_NE(main_block, nullptr);
  EXPECT_EQ(main_block->endaddr, 0x40000010u);
  EXPECT_NE(lookup_block_symbol(main_block, "__VESK_EFI_INFO__", LABEL_DOMAIN), nullptr);
  ASSERT_NE(unit->linetable, nullptr);
  ASSERT_GE(unit->linetable->items.size(), 2u);
  EXPECT_EQ(unit->linetable->items[0].line, 12);
  EXPECT_EQ(unit->linetable->items[1].line, 13);
  EXPECT_EQ(unit->linetable->items[1].pc, 0x40000008u);
  const std::string complaints = err.release();
  EXPECT_NE(complaints.find("unknown stabs symbol odd"), std::string::npos);
  // The descriptor was matched to main, which the stabs had defined, so the complaint about a
  // descriptor without a symbol must be absent.
  EXPECT_EQ(complaints.find("but no symbol"), std::string::npos) << complaints;
}

// The stabs reader keeps lists of undefined types and unresolved globals in a state that outlives
// a single read. If an error left entries there, they would refer to symbols and types of a record
// that may be freed before the next read.
TEST_F(mdebug_reader, AStabsReadThatFailsLeavesNothingWaiting) {
  testing::ecoff_tables t;
  auto &f = t.add_file("loose.c");
  t.local(f, "loose.c", stFile, scText, 0, 0);
  t.local(f, "@stabs", stNil, scInfo, 0, indexNil);
  // A reference to a structure that no stab defines, then a stab that ends the read with an error.
  t.local(f, "loose.c", stNil, scInfo, 0x40000000, stabs_index_first + N_SO);
  // p is a global, which waits in the global chain for its address, and it points to the structure
  // nowhere, which waits among the undefined types. Both lists have something in them when the
  // next stab fails.
  t.local(f, "p:G1=*2=xsnowhere:", stNil, scInfo, 0, stabs_index_first + N_GSYM);
  t.local(f, "+bad:t3=1", stNil, scInfo, 0, stabs_index_first + N_LSYM);
  read(t);
  partial_symtab *pst = table_named("loose.c");
  ASSERT_NE(pst, nullptr);
  bool failed = false;
  try {
    (void)psymtab_to_symtab(*record_, pst);
  } catch (...) {
    // Any exception will do; what matters is that the expansion was cut short before its normal
    // end.
    failed = true;
  }
  EXPECT_TRUE(failed);
  // The record may go now: nothing of it is left for the next read to complete.
  EXPECT_TRUE(stabs().undef_types.empty());
  EXPECT_TRUE(stabs().noname_undefs.empty());
  // The chain is a hash table, so every bucket has to be looked at to know that it is empty.
  for (const auto &bucket : stabs().global_sym_chain) EXPECT_TRUE(bucket.empty());
}

TEST_F(mdebug_reader, BasicTypesFollowTheTable) {
  // Lengths are in bytes. The name does not settle the length: type 36 is an "unsigned int" of 8
  // bytes, so a reader of this table must go by the number.
  const struct {
    int bt;
    type_code code;
    unsigned length;
    const char *name;
    bool is_unsigned;
  } cases[] = {
      {1, TYPE_CODE_PTR, 4, "adr_32", true},         {2, TYPE_CODE_INT, 1, "char", false},
      {5, TYPE_CODE_INT, 2, "unsigned short", true}, {9, TYPE_CODE_INT, 4, "unsigned long", true},
      {11, TYPE_CODE_FLT, 8, "double", false},       {19, TYPE_CODE_COMPLEX, 16, "double complex", false},
      {23, TYPE_CODE_STRING, 1, "string", false},    {33, TYPE_CODE_INT, 8, "unsigned long long", true},
      {34, TYPE_CODE_PTR, 8, "adr_64", true},        {36, TYPE_CODE_INT, 8, "unsigned int", true},
  };
  for (const auto &c : cases) {
    type *t = mdebug_basic_type(c.bt, *record_);
    ASSERT_NE(t, nullptr) << c.bt;
    EXPECT_EQ(t->code(), c.code) << c.bt;
    EXPECT_EQ(t->length, c.length) << c.bt;
    EXPECT_EQ(t->name(), c.name) << c.bt;
    EXPECT_EQ(t->is_unsigned(), c.is_unsigned) << c.bt;
    // A second request must give the same type object, since types are compared by address
    // elsewhere in these tests.
    EXPECT_EQ(mdebug_basic_type(c.bt, *record_), t) << c.bt;
  }
  EXPECT_EQ(mdebug_basic_type(0, *record_)->code(), TYPE_CODE_VOID);
  // Numbers without a type give null, whether they lie inside the table's range or are out of
  // range, such as -1. Callers have to be ready for that.
  for (int none : {12, 37, 63, 64, -1}) EXPECT_EQ(mdebug_basic_type(none, *record_), nullptr) << none;
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

/// A program whose ".mdebug" section holds the tables, their offsets counting from the start of the file as an ELF
/// file's do; its ELF symbols stand for the external ones.
class elf_mdebug : public testing::linked_program_test {
protected:
  static void SetUpTestSuite() {
    testing::start_architecture();
    linked_program_test::SetUpTestSuite();
  }
};

// The tables hold offsets from the start of the file, but the section's place is known just after
// linking. So the program is linked with an empty section of the right size, loaded once to learn
// the position, and then the tables are built for that position and copied over the gap.
TEST_F(elf_mdebug, TheSectionsTablesAreReadAndItsExternalsMakeNoMinimalSymbols) {
  testing::ecoff_tables t = sample_tables();
  // This first image is used for its size alone; the assertion before the copy checks that the one
  // built later for the real position fits into the file.
  const size_t size = t.image().size();
  const std::string path = testing::link_program(
      dir_, "prog",
      ::format("\t.text\n\t.global start\nstart:\tretl\n\t nop\n\t.section .mdebug\n\t.skip %d\n", int(size)));
  ASSERT_FALSE(path.empty());
  // Where the section lies in the file decides the offsets in its header.
  size_t position = 0;
  {
    objfile *probe = symbol_file_add(path, 0, nullptr, 0);
    asection *section = orx_get_section_by_name(*probe->oorx, ".mdebug");
    ASSERT_NE(section, nullptr);
    // The position is copied out before free_all_objfiles, after which neither probe nor section
    // may be used.
    position = size_t(section->filepos);
    free_all_objfiles();
  }
  std::string bytes = dir_.read("prog");
  const std::vector<uint8_t> image = t.image(position);
  ASSERT_LE(position + image.size(), bytes.size());
  std::copy(image.begin(), image.end(), bytes.begin() + std::ptrdiff_t(position));
  // Under other names, so that no handle of the first file is taken for them.
  objfile *record = symbol_file_add(dir_.write("with-tables", bytes), 0, nullptr, 0);
  asection *section = orx_get_section_by_name(*record->oorx, ".mdebug");
  ASSERT_NE(section, nullptr);
  // The caller passes the section itself, and the file position in it is what the tables' offsets
  // were built for.
  elfmdebug_build_psymtabs(*record, t.swap(), *section);
  bool found = false;
  for (partial_symtab *pst : psymtabs_of(*record)) found |= pst->filename == "main.c";
  EXPECT_TRUE(found);
  // total is an external of data class, which does give a minimal symbol when the tables are read
  // through mdebug_build_psymtabs. For an ELF file it is left to the file's own symbols, and this
  // program has none of that name.
  EXPECT_EQ(lookup_minimal_symbol("total").minsym, nullptr);
  // Tables that the section cannot hold are an error.
  std::vector<uint8_t> damaged = image;
  // The symbolic header starts with a two-byte magic number, high byte first. Clearing that byte
  // leaves 0x9, the number quoted in the message.
  damaged[0] = 0;
  std::copy(damaged.begin(), damaged.end(), bytes.begin() + std::ptrdiff_t(position));
  // The earlier record goes with this call, so record and section are both set again before they
  // are used.
  free_all_objfiles();
  record = symbol_file_add(dir_.write("damaged", bytes), 0, nullptr, 0);
  section = orx_get_section_by_name(*record->oorx, ".mdebug");
  // Reading the damaged header raises an error instead of making a complaint, so it is caught here
  // and its message compared.
  const auto caught =
      catch_exception(RETURN_MASK_ERROR, [&] { elfmdebug_build_psymtabs(*record, t.swap(), *section); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Error reading ECOFF debugging information: bad magic number 0x9");
}

} // namespace
} // namespace vesk
