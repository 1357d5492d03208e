// Reading a linked program's minimal symbols, and looking them up by name and by address.
#include "../support/console_fixture.h"
#include "linked_program.h"
#include "orx/targets/targets.h"
#include "vesk/readers/elf/elf_reader.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utime.h>

namespace vesk {
namespace {

class symbol_reading : public testing::console_test {
protected:
  static void SetUpTestSuite() {
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
    [[maybe_unused]] static const bool registered = (initialize_progspace(), _initialize_elfread(), true);
  }
  void TearDown() override { free_all_objfiles(); }

  objfile *load(std::string_view name, std::string_view source, std::string_view text = "0x40000000") {
    const std::string path = testing::link_program(dir_, name, source, text);
    EXPECT_FALSE(path.empty());
    return symbol_file_add(path, 0, nullptr, 0);
  }

  scratch_directory dir_;
};

constexpr std::string_view kinds_source = R"(	.text
	.global	start
	.type	start, #function
start:	call	helper
	 nop
	.size	start, .-start
	.type	helper, #function
helper:	retl
	 nop
	.size	helper, .-helper
.Llocal:	nop
	.data
	.global	shared
shared:	.word	1
own:	.word	2
	.section	.bss
	.global	zeroed
zeroed:	.skip	8
	.set	limit, 0x40
	.global	limit)";

TEST_F(symbol_reading, EachKindOfSymbolBecomesItsMinimalSymbol) {
  objfile *record = load("kinds", kinds_source);
  struct expected {
    std::string_view name;
    minimal_symbol_type type;
    CORE_ADDR address;
    unsigned long size;
  };
  const expected cases[] = {
      {"start", mst_text, 0x40000000, 8},  {"helper", mst_file_text, 0x40000008, 8},
      {"shared", mst_data, 0x40010014, 0}, {"own", mst_file_data, 0x40010018, 0},
      {"zeroed", mst_bss, 0x4001001c, 0},  {"limit", mst_abs, 0x40, 0},
  };
  for (const expected &c : cases) {
    SCOPED_TRACE(c.name);
    const bound_minimal_symbol found = lookup_minimal_symbol(c.name);
    ASSERT_TRUE(found);
    EXPECT_EQ(found.objfile, record);
    EXPECT_EQ(found.minsym->type, c.type);
    EXPECT_EQ(found.address(), c.address);
    EXPECT_EQ(found.minsym->size, c.size);
  }
  // The assembler's local label makes none, and the table is sorted by address with its terminator after it.
  EXPECT_FALSE(lookup_minimal_symbol(".Llocal"));
  const std::span<minimal_symbol> table = objfile_msymbols(*record);
  EXPECT_TRUE(std::ranges::is_sorted(table, {}, &minimal_symbol::address));
  EXPECT_EQ(record->msymbols[record->minimal_symbol_count].ginfo.name.data(), nullptr);
  EXPECT_EQ(record->ei.entry_point, 0x40000000u);
  EXPECT_TRUE(record->ei.entry_point_p);
}

TEST_F(symbol_reading, AnAddressFindsTheSymbolThatCoversIt) {
  load("places", R"(	.text
	.global	start, sized
	.type	start, #function
start:	nop
	nop
	.size	start, .-start
label:	nop
	.type	sized, #function
sized:	nop
	.size	sized, .-sized
	nop
	nop)");
  struct place {
    CORE_ADDR pc;
    std::string_view name;
  };
  const place cases[] = {
      {0x40000000, "start"}, {0x40000004, "start"}, {0x40000008, "label"},
      {0x4000000c, "sized"}, {0x40000010, ""},      {0x40000020, ""},
  };
  for (const place &c : cases) {
    SCOPED_TRACE(c.pc);
    const bound_minimal_symbol found = lookup_minimal_symbol_by_pc(c.pc);
    EXPECT_EQ(found ? found.minsym->linkage_name() : "", c.name);
  }
  ASSERT_NE(find_pc_section(0x40000010), nullptr);
  EXPECT_EQ(find_pc_section(0x40000018), nullptr);
  EXPECT_TRUE(pc_in_section(0x40000004, ".text"));
}

TEST_F(symbol_reading, AGlobalSymbolIsPreferredWhateverTheOrderOfTheFiles) {
  load("first", "\t.text\n\t.global start\nstart:\tnop\ndup:\tnop");
  objfile *second = load("second", "\t.text\n\t.global start, dup\nstart:\tnop\ndup:\tnop", "0x50000000");
  const bound_minimal_symbol found = lookup_minimal_symbol("dup");
  ASSERT_TRUE(found);
  EXPECT_EQ(found.objfile, second);
  EXPECT_EQ(found.minsym->type, mst_text);
  EXPECT_EQ(lookup_minimal_symbol_text("dup")->address(), 0x50000004u);
  EXPECT_EQ(lookup_minimal_symbol("DUP").minsym, nullptr);
}

TEST_F(symbol_reading, RecordedSymbolsCollapseAndMarkersAreLeftOut) {
  objfile *record = allocate_objfile(nullptr, "synthetic", OBJF_NOT_FILENAME);
  {
    minimal_symbol_reader reader(*record);
    EXPECT_EQ(reader.record_full("pelk_compiled.", true, 0x10, mst_file_text, -1), nullptr);
    EXPECT_EQ(reader.record_full("__ostrel_compiled_unit", true, 0x10, mst_file_text, -1), nullptr);
    EXPECT_NE(reader.record_full("pelk_compiled.more", true, 0x10, mst_file_text, -1), nullptr);
    EXPECT_NE(reader.record_full("pelk_compiled.", true, 0x14, mst_text, -1), nullptr);
    reader.record_full("twice", true, 0x20, mst_unknown, -1);
    reader.record_full("twice", true, 0x20, mst_data, -1);
    reader.record_full("_ZN5shape4areaEv", true, 0x30, mst_text, -1);
    reader.install();
  }
  EXPECT_EQ(record->minimal_symbol_count, 4);
  const bound_minimal_symbol twice = lookup_minimal_symbol("twice");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice.minsym->type, mst_data);
  // A demangled name is found ignoring blanks and without the parameter list.
  const bound_minimal_symbol method = lookup_minimal_symbol("shape::area()");
  ASSERT_TRUE(method);
  EXPECT_EQ(method.minsym->linkage_name(), "_ZN5shape4areaEv");
  EXPECT_EQ(record->stats.n_minsyms, 5);
}

TEST(minimal_symbol_hash, IgnoresCaseAndTheParameterList) {
  EXPECT_EQ(msymbol_hash("Main"), msymbol_hash("main"));
  EXPECT_NE(msymbol_hash("main"), msymbol_hash("mian"));
  EXPECT_EQ(msymbol_hash_iw("area (int, char)"), msymbol_hash_iw("area"));
  EXPECT_EQ(msymbol_hash_iw("a b"), msymbol_hash_iw("ab"));
}

TEST_F(symbol_reading, RecordsReReadBeforeAFailureAreAnnouncedBeforeTheErrorGoesOn) {
  objfile *first = load("first", "\t.text\n\t.global start\nstart:\tnop");
  objfile *second = load("second", "\t.text\n\t.global start\nstart:\tnop", "0x50000000");
  const std::string first_path = first->original_name, second_path = second->original_name;
  // The first file gets a new symbol and a new time; the second becomes something that cannot be opened.
  ASSERT_FALSE(
      testing::link_program(dir_, "first", "\t.text\n\t.global start, added\nstart:\tnop\nadded:\tnop").empty());
  const utimbuf later{.actime = 1000000, .modtime = 1000000};
  ASSERT_EQ(::utime(first_path.c_str(), &later), 0);
  std::filesystem::remove(second_path);
  std::filesystem::create_directory(second_path);
  ASSERT_EQ(::utime(second_path.c_str(), &later), 0);

  std::vector<objfile *> announced;
  int executable_changes = 0;
  auto new_token = observers().new_objfile.attach([&](objfile *record) { announced.push_back(record); });
  auto exec_token = observers().executable_changed.attach([&] { ++executable_changes; });
  const auto caught = catch_exception(RETURN_MASK_ALL, [] { reread_symbols(); });
  observers().new_objfile.detach(new_token);
  observers().executable_changed.detach(exec_token);

  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, ::format("Can't open %s to read symbols.", second_path));
  EXPECT_EQ(announced.back(), first);
  EXPECT_EQ(executable_changes, 1);
  EXPECT_TRUE(lookup_minimal_symbol("added"));
  EXPECT_EQ(current_program_space()->objfiles.size(), 1u);
  EXPECT_NE(out.string().find("has changed; re-reading symbols."), std::string::npos);
}

} // namespace
} // namespace vesk
