// Reading a linked program's minimal symbols, and looking them up by name and by address.
#include "../support/console_fixture.h"
#include "linked_program.h"
#include "orx/targets/targets.h"
#include "vesk/readers/elf/elf_reader.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"
#include "vesk/target/exec/exec_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utime.h>

namespace vesk {
namespace {

class symbol_reading : public testing::linked_program_test {
protected:
  objfile *load(std::string_view name, std::string_view source, std::string_view text = "0x40000000") {
    const std::string path = testing::link_program(dir_, name, source, text);
    EXPECT_FALSE(path.empty());
    return symbol_file_add(path, 0, nullptr, 0);
  }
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

TEST_F(symbol_reading, RelocatingARecordMovesItsSymbolsSectionsAndEntryPoint) {
  objfile *record = load("moved", kinds_source);
  const int text = record->sect_index_text, data = record->sect_index_data;
  ASSERT_GE(text, 0);
  ASSERT_GE(data, 0);
  // A unit's table with a line and a block, and a static template symbol, in the code section.
  symtab *unit = allocate_symtab("kinds.s", *record);
  unit->primary = true;
  unit->block_line_section = text;
  unit->linetable = record->objfile_obstack.make<linetable>();
  const linetable_entry line{.line = 3, .pc = 0x40000000};
  unit->linetable->items = record->objfile_obstack.copy_array(std::span(&line, 1));
  unit->blockvector = record->objfile_obstack.make<blockvector>();
  block *body = record->objfile_obstack.make<block>();
  body->startaddr = 0x40000000;
  body->endaddr = 0x40000008;
  unit->blockvector->blocks.push_back(body);
  symbol *instance = record->objfile_obstack.make<symbol>();
  instance->aclass_index = LOC_STATIC;
  instance->ginfo.section = int16_t(text);
  instance->ginfo.value.address = 0x40000008;
  record->template_symbols.push_back(instance);
  // One the reader left without a section finds it from its address before it moves.
  symbol *unplaced = record->objfile_obstack.make<symbol>();
  unplaced->aclass_index = LOC_STATIC;
  unplaced->ginfo.value.address = 0x40000008;
  record->template_symbols.push_back(unplaced);

  // The unit found for an address is kept for it, and forgotten as the unit moves away.
  ASSERT_EQ(find_pc_sect_symtab(0x40000004, nullptr), unit);
  std::vector<CORE_ADDR> offsets = record->section_offsets;
  EXPECT_FALSE(objfile_relocate(*record, offsets));
  offsets[size_t(text)] = 0x1000;
  offsets[size_t(data)] = 0x20000;
  ASSERT_TRUE(objfile_relocate(*record, offsets));
  EXPECT_EQ(find_pc_sect_symtab(0x40000004, nullptr), nullptr);
  EXPECT_EQ(find_pc_sect_symtab(0x40001004, nullptr), unit);
  EXPECT_EQ(lookup_minimal_symbol("start").address(), 0x40001000u);
  EXPECT_EQ(lookup_minimal_symbol("shared").address(), 0x40030014u);
  // An absolute symbol has no section to move with.
  EXPECT_EQ(lookup_minimal_symbol("limit").address(), 0x40u);
  EXPECT_EQ(record->ei.entry_point, 0x40001000u);
  EXPECT_EQ(find_pc_section(0x40000000), nullptr);
  ASSERT_NE(find_pc_section(0x40001004), nullptr);
  EXPECT_EQ(lookup_minimal_symbol_by_pc(0x4000100c).minsym->linkage_name(), "helper");
  EXPECT_TRUE(std::ranges::is_sorted(objfile_msymbols(*record), {}, &minimal_symbol::address));
  EXPECT_EQ(unit->linetable->items.front().pc, 0x40001000u);
  EXPECT_EQ(body->startaddr, 0x40001000u);
  EXPECT_EQ(body->endaddr, 0x40001008u);
  EXPECT_EQ(instance->ginfo.value.address, 0x40001008u);
  EXPECT_EQ(unplaced->ginfo.section, text);
  EXPECT_EQ(unplaced->ginfo.value.address, 0x40001008u);
}

TEST_F(symbol_reading, OfTwoOverlappingSectionsTheEarlierFilesIsKept) {
  objfile *first = load("first", "\t.text\n\t.global start\nstart:\tnop\n\tnop");
  objfile *second = load("second", "\t.text\n\t.global start\nstart:\tnop\n\tnop\n\tnop\n\tnop", "0x40000004");
  // The second file's code begins inside the first's and is left out of the map, past the first's end too.
  ASSERT_NE(find_pc_section(0x40000004), nullptr);
  EXPECT_EQ(find_pc_section(0x40000004)->owner, first);
  EXPECT_EQ(find_pc_section(0x4000000c), nullptr);
  EXPECT_TRUE(is_addr_in_objfile(0x4000000c, second));
  // Once the first goes, the map is made again from what is left.
  free_objfile(first);
  ASSERT_NE(find_pc_section(0x4000000c), nullptr);
  EXPECT_EQ(find_pc_section(0x4000000c)->owner, second);
}

TEST_F(symbol_reading, ADebugFilesSectionGivesWayToItsMainFilesWithAnotherFileBetween) {
  constexpr std::string_view code = "\t.text\n\t.global start\nstart:\tnop\n\tnop";
  objfile *main_file = load("main_file", code);
  objfile *other = load("other", code);
  objfile *debug_file = load("debug_file", code);
  debug_file->separate_debug_objfile_backlink = main_file;
  stop_whining() = 10;
  symfile_complaints().clear(false, false);
  ASSERT_NE(find_pc_section(0x40000000), nullptr);
  EXPECT_EQ(find_pc_section(0x40000000)->owner, main_file);
  // The debug file's copy is a duplicate, so only the other file's section overlaps the one kept.
  const std::string said = err.string();
  EXPECT_NE(said.find(::format("from `%s'", objfile_name(*other))), std::string::npos) << said;
  EXPECT_EQ(said.find(::format("from `%s'", objfile_name(*debug_file))), std::string::npos) << said;
  stop_whining() = 0;
  debug_file->separate_debug_objfile_backlink = nullptr;
}

TEST_F(symbol_reading, OneNewSegmentBaseMovesEverySegmentAlike) {
  objfile *record = load("segments", kinds_source);
  orx &file = *record->oorx;
  const std::unique_ptr<symfile_segment_data> data = get_symfile_segment_data(file);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->segment_bases.size(), 2u);
  EXPECT_EQ(data->segment_bases[0], 0x40000000u);
  EXPECT_EQ(data->segment_info[size_t(record->sect_index_text)], 1);
  EXPECT_EQ(data->segment_info[size_t(record->sect_index_data)], 2);
  std::vector<CORE_ADDR> offsets(record->section_offsets.size());
  ASSERT_TRUE(symfile_map_offsets_to_segments(file, *data, offsets, {0x40001000}));
  EXPECT_EQ(offsets[size_t(record->sect_index_text)], 0x1000u);
  EXPECT_EQ(offsets[size_t(record->sect_index_data)], 0x1000u);
  EXPECT_EQ(offsets[size_t(record->sect_index_bss)], 0x1000u);
}

TEST_F(symbol_reading, APltEntryIsAFunctionAndAStubIntoTheLibrary) {
  const std::string library = dir_ / "lib.so", program = dir_ / "user";
  ASSERT_TRUE(testing::assemble_and_link(
      dir_, "lib", "\t.text\n\t.global sum\n\t.type sum, #function\nsum:\tretl\n\t nop\n\t.size sum, .-sum",
      ::format("-shared -o %s %s", library, dir_ / "lib.o")));
  ASSERT_TRUE(testing::assemble_and_link(dir_, "user", "\t.text\n\t.global start\nstart:\tcall sum\n\t nop",
                                         ::format("-e start -o %s %s %s", program, dir_ / "user.o", library)));
  symbol_file_add(program, 0, nullptr, 0);
  const minimal_symbol *plt = lookup_minimal_symbol_text("sum@plt");
  ASSERT_NE(plt, nullptr);
  const minimal_symbol *stub = lookup_minimal_symbol_solib_trampoline("sum");
  ASSERT_NE(stub, nullptr);
  EXPECT_TRUE(stub->created_by_vesk);
  EXPECT_EQ(stub->address(), plt->address());
  // The plain lookup names the entry; the stub lookup finds the library's function once the library is loaded.
  EXPECT_EQ(lookup_minimal_symbol_by_pc(plt->address()).minsym, plt);
  EXPECT_EQ(find_solib_trampoline_target(plt->address()), 0u);
  section_addr_info at;
  at.other_sections.push_back({.addr = 0x70000000, .name = ".text", .sectindex = 0});
  symbol_file_add(library, 0, &at, OBJF_USER_ADDED);
  EXPECT_EQ(find_solib_trampoline_target(plt->address()), lookup_minimal_symbol_text("sum")->address());
  EXPECT_EQ(lookup_minimal_symbol_text("sum")->address(), 0x70000000u);
}

TEST_F(symbol_reading, ADebugSectionWithRelocationsIsReadRelocated) {
  const std::string source = dir_.write("lines.s", "\t.file 1 \"a.c\"\n\t.text\n\t.loc 1 3\n\tnop\n");
  const std::string object = dir_ / "lines.o";
  {
    const captured_output out(standard_output()), errors(standard_error());
    sorna::assembly as(bare_metal_configuration, buildargv(::format("as -o %s %s", object, source)));
    ASSERT_EQ(run_to_exit([&] { return as.run(); }), 0);
  }
  objfile *record = symbol_file_add(object, 0, nullptr, 0);
  asection *line = nullptr, *text = nullptr;
  for (asection &section : record->oorx->sections) {
    if (section.name == ".debug_line") line = &section;
    if (section.name == ".text") text = &section;
  }
  ASSERT_NE(line, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(symfile_relocate_debug_section(*record, *line).size(), line->size);
  EXPECT_TRUE(symfile_relocate_debug_section(*record, *text).empty());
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

TEST_F(symbol_reading, OfManySymbolsOfOneNameAndAddressTheLastRecordedGivesTheType) {
  objfile *record = allocate_objfile(nullptr, "repeated", OBJF_NOT_FILENAME);
  {
    minimal_symbol_reader reader(*record);
    // Enough of them that a sort that moves equal entries would reorder the run.
    for (int i = 0; i < 200; ++i) {
      reader.record_full("many", true, 0x20, i == 150 ? mst_bss : i > 150 ? mst_unknown : mst_data, -1);
      reader.record_full("other" + std::to_string(i), true, CORE_ADDR(0x20 + i % 3), mst_text, -1);
    }
    reader.install();
  }
  EXPECT_EQ(record->minimal_symbol_count, 201);
  const bound_minimal_symbol many = lookup_minimal_symbol("many");
  ASSERT_TRUE(many);
  EXPECT_EQ(many.minsym->type, mst_bss);
  const std::span<minimal_symbol> table = objfile_msymbols(*record);
  EXPECT_TRUE(std::ranges::is_sorted(table, {}, [](const minimal_symbol &s) { return s.address(); }));
  // A second install adds after the table it finds, so the symbol it records is the later one and is kept.
  {
    minimal_symbol_reader reader(*record);
    reader.record_full("x", true, 0x20, mst_data, -1);
    reader.install();
  }
  {
    minimal_symbol_reader reader(*record);
    reader.record_full("x", true, 0x20, mst_text, -1);
    reader.install();
  }
  EXPECT_EQ(record->minimal_symbol_count, 202);
  const bound_minimal_symbol x = lookup_minimal_symbol("x");
  ASSERT_TRUE(x);
  EXPECT_EQ(x.minsym->type, mst_text);
}

TEST_F(symbol_reading, FileLocalSymbolsKeepTheirSourceFilesAcrossInstallsAndSorting) {
  objfile *record = allocate_objfile(nullptr, "statics", OBJF_NOT_FILENAME);
  static const char a_c[] = "a.c", b_c[] = "b.c";
  // Two rounds, as a second reader of the same record adds to its table; the runs of each file interleave.
  {
    minimal_symbol_reader reader(*record);
    reader.set_filename(reader.record_full("counter", true, 0x300, mst_file_data, -1), b_c);
    reader.set_filename(reader.record_full("_ZN5shape4areaEv", true, 0x200, mst_text, -1), b_c);
    reader.set_filename(reader.record_full("counter", true, 0x100, mst_file_data, -1), a_c);
    reader.record_full("plain", true, 0x50, mst_text, -1);
    reader.install();
  }
  {
    minimal_symbol_reader reader(*record);
    reader.set_filename(reader.record_full("helper", true, 0x400, mst_file_text, -1), a_c);
    reader.set_filename(reader.record_full("helper", true, 0x40, mst_file_text, -1), b_c);
    reader.record_full("_ZN5shape6volumeEv", true, 0x10, mst_text, -1);
    reader.install();
  }
  auto check = [&] {
    struct expected {
      std::string_view name;
      const char *file;
      CORE_ADDR address;
    };
    const expected cases[] = {
        {"counter", "a.c", 0x100}, {"counter", "/src/b.c", 0x300},    {"helper", "a.c", 0x400},
        {"helper", "b.c", 0x40},   {"shape::area()", nullptr, 0x200}, {"shape::volume()", nullptr, 0x10},
        {"plain", "b.c", 0x50}};
    for (const expected &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (c.file ? c.file : ""));
      const bound_minimal_symbol found = lookup_minimal_symbol(c.name, c.file, record);
      ASSERT_TRUE(found);
      EXPECT_EQ(found.address(), c.address);
    }
    EXPECT_FALSE(lookup_minimal_symbol("counter", "c.c", record));
    const bound_minimal_symbol plain = lookup_minimal_symbol("plain", nullptr, record);
    EXPECT_EQ(msymbol_filename(*record, *plain.minsym), nullptr);
  };
  check();
  // Sorting again, as after the symbols move, keeps each symbol's file and rebuilds both chains.
  for (minimal_symbol &symbol : objfile_msymbols(*record)) symbol.ginfo.value.address = 0x1000 - symbol.address();
  msymbols_sort(*record);
  for (minimal_symbol &symbol : objfile_msymbols(*record)) symbol.ginfo.value.address = 0x1000 - symbol.address();
  msymbols_sort(*record);
  check();
}

TEST_F(symbol_reading, ASymbolTableTakesTheLanguageOfItsFilesExtension) {
  [[maybe_unused]] static const bool built_in = (_initialize_filename_languages(), true);
  objfile *record = allocate_objfile(nullptr, "sources", OBJF_NOT_FILENAME);
  struct source {
    std::string_view name;
    enum language lang;
  };
  const source cases[] = {{"unit.cc", language_cplus},    {"dir.d/boot.S", language_asm}, {"main.c", language_c},
                          {"shape.CC", language_unknown}, {"Makefile", language_unknown}, {"x.f08", language_fortran}};
  for (const source &c : cases) {
    SCOPED_TRACE(c.name);
    const symtab *made = allocate_symtab(c.name, *record);
    EXPECT_EQ(made->language, c.lang);
    EXPECT_EQ(record->symtabs.front(), made);
    EXPECT_EQ(made->filename, c.name);
  }
  // File names are kept once with the record's storage.
  EXPECT_EQ(allocate_symtab("unit.cc", *record)->filename.data(), record->symtabs.back()->filename.data());

  // An extension asked for again takes what the mapping says now, after a new one is added.
  EXPECT_EQ(deduce_language_from_filename("a.vkq"), language_unknown);
  add_filename_language(".vkq", language_fortran);
  EXPECT_EQ(deduce_language_from_filename("b.vkq"), language_fortran);
  EXPECT_EQ(deduce_language_from_filename("b.vkq.h"), language_unknown);
  EXPECT_EQ(deduce_language_from_filename("c.vkq"), language_fortran);
}

TEST(minimal_symbol_hash, IgnoresCaseAndTheParameterList) {
  EXPECT_EQ(msymbol_hash("Main"), msymbol_hash("main"));
  EXPECT_NE(msymbol_hash("main"), msymbol_hash("mian"));
  EXPECT_EQ(msymbol_hash_iw("area (int, char)"), msymbol_hash_iw("area"));
  EXPECT_EQ(msymbol_hash_iw("a b"), msymbol_hash_iw("ab"));
  // ((('a' - 113) * 67 + '_' - 113) * 67 + '0' - 113) modulo 2^32, in whatever case and spacing.
  for (std::string_view name : {"a_0", "A_0", " a _0", "a_0\t(int)"})
    EXPECT_EQ(msymbol_hash_iw(name), 4294894201u) << name;
  for (std::string_view name : {"a_0", "A_0"}) EXPECT_EQ(msymbol_hash(name), 4294894201u) << name;
  EXPECT_NE(msymbol_hash("a_0 "), 4294894201u);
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

TEST_F(symbol_reading, AChangedExecutableIsAttachedAgainWithItsSymbols) {
  [[maybe_unused]] static const bool registered = (_initialize_exec(), true);
  const std::string path = testing::link_program(dir_, "exec", "\t.text\n\t.global start\nstart:\tnop");
  exec_file_attach(path, 0);
  symbol_file_add_main(path, 0);
  const orx *before = current_program_space()->eorx;
  ASSERT_NE(before, nullptr);
  ASSERT_FALSE(
      testing::link_program(dir_, "exec", "\t.text\n\t.global start, later\nstart:\tnop\nlater:\tnop").empty());
  const utimbuf later{.actime = 2000000, .modtime = 2000000};
  ASSERT_EQ(::utime(path.c_str(), &later), 0);
  reread_symbols();
  EXPECT_TRUE(lookup_minimal_symbol("later"));
  ASSERT_NE(current_program_space()->eorx, nullptr);
  EXPECT_EQ(current_program_space()->eorx_mtime.seconds, 2000000);
  const auto &sections = current_program_space()->target_sections.sections;
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections.front().endaddr - sections.front().addr, 8u);
  exec_file_attach({}, 0);
  EXPECT_TRUE(current_program_space()->target_sections.sections.empty());
}

} // namespace
} // namespace vesk
