/*
 * Checks how an address in a section is turned into a function, a file and a line, from DWARF 2 to
 * 4, the first DWARF, stabs, or symbols alone. A test assembles a source with load, which opens
 * the result; at asks for the nearest line and then for each inlined caller, and gives one string.
 * The opened file keeps state between queries, so their order can matter, and reopen starts
 * afresh. Many cases edit a sample source by text replacement and compare the answer or the
 * message. Damaged sections need only be survived. The last test compares range_index with a plain
 * search.
 */
#include "orx/lines/line_lookup.h"

#include "orx/core/error.h"
#include "orx/lines/range_index.h"
#include "sorna/assembled.h"
#include "support/byte_damage.h"
#include "support/sample_dwarf.h"

#include <random>

namespace {

// Gives, for example, "inner /proj/inc/b.h:30#7". A question mark stands for an unknown function
// or file, and a discriminator of 0 is not shown.
std::string shown(const orx_source_line &place) {
  const std::string discriminator = place.discriminator == 0 ? "" : format("#%u", place.discriminator);
  return format("%s %s:%u%s", place.function.value_or("?"), place.filename.value_or("?"), place.line, discriminator);
}

class line_lookup : public testing::Test {
protected:
  // The handler captures this object, so it must be gone before the members are.
  ~line_lookup() override { orx_set_error_handler({}); }

  void load(std::string_view source) {
    const assembled object(source);
    ASSERT_EQ(object.messages, "");
    // Copied, because the assembled object ends with this function, and because damage writes into
    // the copy.
    image.assign(object.object()->image.begin(), object.object()->image.end());
    // Set after assembly, so the string gathers what the reader says about the object.
    orx_set_error_handler([this](std::string_view message) { messages.append(message); });
    reopen();
  }

  // Opens the present bytes of the image as a new file, without what earlier queries have read.
  // The symbols are fetched again, as they belong to the file, and the messages of opening are
  // dropped so that those of the queries remain.
  void reopen() {
    file = orx_openr_memory(library, "t.o", image);
    ASSERT_TRUE(orx_check_format(*file, orx_object));
    symbols = orx_canonicalize_symtab(*file).value();
    messages.clear();
  }

  /// The place and, behind "<", each call that it was inlined for.
  std::string at(orx_vma offset, std::string_view section = ".text") {
    // This query has to come first: the calls below take only the file and continue from the place
    // found last. Each goes one caller outward until there is none.
    const auto place = orx_find_nearest_line(*orx_get_section_by_name(*file, section), symbols, offset);
    std::string text = place ? shown(*place) : "none";
    while (const auto caller = orx_find_inliner_info(*file)) text += " < " + shown(*caller);
    return text;
  }

  // The queries run in the order given, on one opened file, so an early one can change what a
  // later one finds. Messages are checked once, after the last.
  void expect_places(std::initializer_list<std::pair<orx_vma, std::string_view>> expected) {
    for (const auto &[offset, place] : expected) EXPECT_EQ(at(offset), place) << "at " << offset;
    EXPECT_EQ(messages, "");
  }

  /// No damage to the sections may crash or hang a query.
  void damage(std::initializer_list<std::string_view> sections) {
    for (const std::string_view name : sections) {
      // Looked up again for each name, because reopen replaces the file that owns the section.
      // Position and size are read before the first reopening, and the span refers to the image,
      // which reopening leaves in place.
      const asection &section = *orx_get_section_by_name(*file, name);
      for_each_damage(std::span(image).subspan(section.filepos, section.size), [&] {
        reopen();
        // The answers do not matter here; the queries only make the reader go through the damaged
        // bytes.
        for (const orx_vma offset : {0x8, 0x24, 0x7c}) at(offset);
        orx_find_line(*file, symbols, *symbols.back());
      });
    }
  }

  // Declared before the file, so it is destroyed after the file that was opened with it.
  orx_library library = orx_init(bare_metal_configuration);
  byte_vector image;
  std::unique_ptr<orx> file;
  orx_symbol_table symbols;
  std::string messages;
};

TEST_F(line_lookup, dwarf_gives_lines_and_inlined_callers_and_symbols_give_the_rest) {
  load(sample_dwarf);
  // At 0x0c nothing is known. At 0x10 and 0x40 there is a function but no line, as the lines run
  // from 0x14 up to 0x40. The bytes 0x1f and 0x20 lie on either side of the start of the innermost
  // call, so the chain grows by one there.
  expect_places({
      {0x0c, "none"},
      {0x10, "_Z5outerv ?:0"},
      {0x14, "_Z5outerv /proj/a.c:10"},
      {0x1f, "middle /proj/a.c:20 < _Z5outerv /proj/a.c:11"},
      {0x20, "inner /proj/inc/b.h:30#7 < middle /proj/inc/b.h:21 < _Z5outerv /proj/a.c:11"},
      {0x3f, "_Z5outerv /proj/a.c:12"},
      {0x40, "_Z5outerv ?:0"},
  });
  // A search by symbol gives the line where the function is declared, 9, rather than that of its
  // first instruction, and no function name.
  const auto outer = std::ranges::find(symbols, "_Z5outerv", &asymbol::name);
  EXPECT_EQ(shown(orx_find_line(*file, symbols, **outer).value()), "? /proj/a.c:9");
}

// A host name before the directory is dropped if a dot precedes the colon, and otherwise kept.
// File number 0 gives an unknown file without a message, unlike a number beyond the table.
TEST_F(line_lookup, unusual_but_sound_dwarf_is_understood) {
  const struct {
    std::string_view old_text, new_text;
    orx_vma offset;
    std::string_view place;
  } cases[] = {
      {"\"/proj\"", "\"host.:/proj\"", 0x14, "_Z5outerv /proj/a.c:10"},
      {"\"/proj\"", "\"host:/proj\"", 0x14, "_Z5outerv host:/proj/a.c:10"},
      {"\"/proj\"", "\"\"", 0x14, "_Z5outerv a.c:10"},
      {"\"a.c\"; .byte 0, 0, 0", "\"/a.c\"; .byte 1, 0, 0", 0x14, "_Z5outerv /a.c:10"},
      {".byte 4, 1, 3,", ".byte 4, 0, 3,", 0x30, "_Z5outerv <unknown>:12"},
      // Sequences: one ended at its last row, one inside another, one that overlaps, and rows out of order.
      {"2, 4,  0, 1, 1", "0, 1, 1,  0, 5, 2, 0, 0, 0, 0x48, 1, 2, 1, 0, 1, 1", 0x44, "_Z5outerv ?:0"},
      {"! last", "; .byte 0, 5, 2, 0, 0, 0, 0x14, 1, 2, 1, 0, 1, 1", 0x14, "_Z5outerv /proj/a.c:10"},
      {"! last", "; .byte 0, 5, 2, 0, 0, 0, 0x38, 1, 2, 4, 0, 1, 1", 0x3c, "_Z5outerv /proj/a.c:12"},
      {"! last", "; .byte 0, 5, 2, 0, 0, 0, 0x38, 1, 2, 4, 0, 1, 1", 0x40, "_Z5outerv /proj/a.c:1"},
      {"! 12", "; .byte 0, 5, 2, 0, 0, 0, 0x10, 19, 2, 8", 0x10, "_Z5outerv /proj/a.c:13"},
      // With two operations to an instruction, the same advances go half as far.
      {".Lheader: .byte 4, 1,", ".Lheader: .byte 4, 2,", 0x18, "middle /proj/inc/b.h:30#7 < _Z5outerv /proj/a.c:11"},
      // A specification that is its own.
      {".Ldeclared - .Lunit", ".Linner - .Lunit", 0x20,
       "_Z5outerv /proj/inc/b.h:30#7 < middle /proj/inc/b.h:21 < _Z5outerv /proj/a.c:11"},
  };
  for (const auto &[old_text, new_text, offset, place] : cases) {
    SCOPED_TRACE(new_text);
    load(sample_dwarf_with(old_text, new_text));
    // This also demands that the reader has nothing to complain of.
    expect_places({{offset, place}});
  }
}

/// Each case makes a few replacements in the sample; the answers follow from the rules of the format.
TEST_F(line_lookup, the_rules_of_the_format_decide_each_answer) {
  using edits = std::vector<std::pair<std::string_view, std::string_view>>;
  // Many edits touch the row after 0x20. There 3, 0x6e changes the line by -18, from 30 to 12.
  // Opcode 74 is 74 - 13 = 61, and 61 / 14 = 4 instructions, or 16 bytes, so the row is at 0x30.
  // The fixed advance 9, 0, 0x10 reaches 0x30 as well, with its operand in bytes. The constant
  // advance moves 17 * 4 = 0x44 bytes, to 0x64.
  const struct {
    // Applied in turn, each to the first match in the text as the earlier ones have left it.
    edits changes;
    orx_vma offset;
    // Compared in full; an empty string means that the reader must stay silent.
    std::string_view place, messages;
  } cases[] = {
      // The linkage name wins over the plain name, whichever comes first.
      {{{"0x6e, 0x08,  0x03, 0x08", "0x03, 0x08,  0x6e, 0x08"},
        {"\"_Z5outerv\", \"outer\"", "\"outer\", \"_Z5outerv\""}},
       0x14,
       "_Z5outerv /proj/a.c:10",
       ""},
      // A file beyond the table is unknown, and said to be so.
      {{{"4, 1, 3, 0x6e, 74", "4, 7, 3, 0x6e, 74"}},
       0x30,
       "_Z5outerv <unknown>:12",
       "Dwarf Error: mangled line number section (bad file number)."},
      // A file defined by the program, in a directory relative to the compilation's.
      {{{"4, 1, 3, 0x6e, 74", "0, 8, 3; .asciz \"c.h\"; .byte 1, 0, 0, 4, 3, 3, 0x6e, 74"}},
       0x30,
       "_Z5outerv /proj/inc/c.h:12",
       ""},
      // An absolute directory is not joined to the compilation's.
      {{{".asciz \"inc\", \"\"", ".asciz \"/inc\", \"\""}},
       0x20,
       "inner /inc/b.h:30#7 < middle /inc/b.h:21 < _Z5outerv /proj/a.c:11",
       ""},
      // A fixed advance moves by bytes, not by instructions; the row before it still covers the bytes passed.
      {{{"4, 1, 3, 0x6e, 74", "4, 1, 3, 0x6e, 9, 0, 0x10, 1"}}, 0x30, "_Z5outerv /proj/a.c:12", ""},
      {{{"4, 1, 3, 0x6e, 74", "4, 1, 3, 0x6e, 9, 0, 0x10, 1"}},
       0x2c,
       "middle /proj/inc/b.h:30#7 < _Z5outerv /proj/a.c:11",
       ""},
      // A constant advance is that of special opcode 255: (255 - 13) / 14 = 17 instructions. Lines beyond the
      // ranges that the unit claims are not sought in it.
      {{{"4, 1, 3, 0x6e, 74", "4, 1, 3, 0x6e, 8, 18"}, {"2, 4,  0, 1, 1", "2, 1,  0, 1, 1"}},
       0x64,
       "_Z5outerv ?:0",
       ""},
      {{{"4, 1, 3, 0x6e, 74", "4, 1, 3, 0x6e, 8, 18"}, {"2, 4,  0, 1, 1", "2, 1,  0, 1, 1"}, {"0, 0x40,", "0, 0x60,"}},
       0x64,
       "_Z5outerv /proj/a.c:12",
       ""},
      {{{"4, 1, 3, 0x6e, 74", "4, 1, 3, 0x6e, 8, 18"}, {"2, 4,  0, 1, 1", "2, 1,  0, 1, 1"}, {"0, 0x40,", "0, 0x60,"}},
       0x60,
       "_Z5outerv /proj/inc/b.h:30#7",
       ""},
      // Of two inlined calls with equally large ranges, the later entry is the inner one.
      {{{".byte 2, 21; .uaword 0x20, 0x28", ".byte 2, 21; .uaword 0x18, 0x30"}},
       0x18,
       "inner /proj/a.c:20 < middle /proj/inc/b.h:21 < _Z5outerv /proj/a.c:11",
       ""},
      // A block between a function and the call inlined into it does not hide the function.
      {{{".byte 4, 0x2e, 0,", ".byte 5, 0x0b, 1, 0, 0, 4, 0x2e, 0,"},
        {".uaword 0x10, 0x30\n", ".uaword 0x10, 0x30; .byte 5\n"},
        {".byte 0, 0, 0, 0", ".byte 0, 0, 0, 0, 0"}},
       0x20,
       "inner /proj/inc/b.h:30#7 < middle /proj/inc/b.h:21 < _Z5outerv /proj/a.c:11",
       ""},
      // Versions 2 and 3 have no count of operations to an instruction.
      {{{".Llines: .uahalf 4", ".Llines: .uahalf 2"}, {".Lheader: .byte 4, 1, 1,", ".Lheader: .byte 4, 1,"}},
       0x20,
       "inner /proj/inc/b.h:30#7 < middle /proj/inc/b.h:21 < _Z5outerv /proj/a.c:11",
       ""},
      {{{".Llines: .uahalf 4", ".Llines: .uahalf 3"}, {".Lheader: .byte 4, 1, 1,", ".Lheader: .byte 4, 1,"}},
       0x3c,
       "_Z5outerv /proj/a.c:12",
       ""},
      // A unit without a line program gives nothing, not even its functions; the symbol is left.
      {{{"0x10, 0x06,  0x55", "0x55"}, {".uaword 0, 0, 0 ! unit entry", ".uaword 0, 0 ! unit entry"}},
       0x14,
       "_Z5outerv ?:0",
       ""},
  };
  for (const auto &[changes, offset, place, expected_messages] : cases) {
    SCOPED_TRACE(changes.front().second);
    std::string source(sample_dwarf);
    for (const auto &[old_text, new_text] : changes) {
      const size_t where = source.find(old_text);
      // An edit that no longer matches the sample must fail, or the case would test something else
      // without a sign.
      ASSERT_NE(where, source.npos) << old_text;
      source.replace(where, old_text.size(), new_text);
    }
    load(source);
    EXPECT_EQ(at(offset), place);
    EXPECT_EQ(messages, expected_messages);
  }
}

// One query at 0x20 has to give exactly one message. Offsets equal to the size are refused too, as
// 6 of 6 and 24 of 24 show. A line range of 0 must be caught before a special opcode is divided by
// it. In the edit of 0, 2, 4, 7, the extended opcode that sets the discriminator becomes an
// unknown one of the same length.
TEST_F(line_lookup, damaged_dwarf_is_named) {
  const std::string_view cases[][3] = {
      {".Lversion: .uahalf 4", ".Lversion: .uahalf 5",
       "found dwarf version '5', this reader only handles version 2, 3 and 4 information."},
      {"4 ! unit header", "16", "found address size '16', this reader can not handle sizes greater than '8'."},
      {"4 ! unit header", "1", "found address size '1', this reader can only handle address sizes '2', '4' and '8'."},
      {".uaword 0; .byte 4", ".uaword 99; .byte 4", "Offset (99) greater than or equal to .debug_abbrev size (60)."},
      {".byte 1; .asciz", ".byte 0; .asciz", "Bad abbrev number: 0."},
      {".byte 2; .asciz", ".byte 7; .asciz", "Could not find abbrev number 7."},
      {".Lmiddle: .byte 9, 0x08", ".Lmiddle: .byte 9, 0x21", "Invalid or unhandled FORM value: 0x21."},
      {"0, 0, 0 ! unit entry", "6, 0, 0", "Offset (6) greater than or equal to .debug_str size (6)."},
      {"0, 0, 0 ! unit entry", "0, 0, 24", "Offset (24) greater than or equal to .debug_ranges size (24)."},
      {"0x20, 0x28\n  .byte 0, 0, 0, 0", "0x20", "Info pointer extends beyond the end of the unit at offset 0."},
      {".debug_ranges", ".other", "Can't find .debug_ranges section."},
      {".Llines: .uahalf 4", ".Llines: .uahalf 5", "Unhandled .debug_line version 5."},
      {".Lheader: .byte 4, 1,", ".Lheader: .byte 4, 0,", "Invalid maximum operations per instruction."},
      {"-5, 14, 13", "-5, 0, 13", "mangled line number section."},
      {"0, 2, 4, 7", "0, 2, 9, 7", "mangled line number section."},
      {".byte 4, 2, 3", ".byte 4, 7, 3", "mangled line number section (bad file number)."},
  };
  for (const auto &[old_text, new_text, message] : cases) {
    load(sample_dwarf_with(old_text, new_text));
    // The place is not compared, since the message is what this test is about.
    at(0x20);
    EXPECT_EQ(messages, format("Dwarf Error: %s", message));
  }
}

TEST_F(line_lookup, names_are_fetched_from_other_units_and_from_the_supplementary_file) {
  // A unit with abbreviations of its own, whose entry at 12 is named "far".
  constexpr std::string_view other_unit = R"(
  .section .debug_abbrev
1: .byte 1, 0x3c, 1, 0, 0,  2, 0x2e, 0, 0x03, 0x08, 0, 0,  0
  .section .debug_info
  .uaword 14; .uahalf 4; .uaword 1b; .byte 4, 1
.Lfar: .byte 2; .asciz "far"; .byte 0
)";
  // Has to outlast the queries, because the reader opens the supplementary file by the path in the
  // link.
  const scratch_directory directory;
  const std::string shared = directory.write("shared", as_text(assembled(other_unit).object()->image));
  // Changes the form and value by which the inner function refers to its declaration, and returns
  // the first name found at 0x20 with any messages behind it. The exclamation mark at the end of
  // the new form turns the rest of the old line into a comment.
  const auto name_by = [&](std::string_view form, std::string_view value, std::string_view more) {
    std::string source = sample_dwarf_with("0x47, 0x13", format("0x47; .uleb128 %s; .byte 0, 0 !", form));
    const std::string_view old_value = ".Ldeclared - .Lunit";
    load(source.replace(source.find(old_value), old_value.size(), value).append(more));
    const std::string place = at(0x20);
    return place.substr(0, place.find(' ')) + messages;
  };
  // The link section holds a path, its terminator and then an identifier, here one byte.
  const std::string link = format(".section .gnu_debugaltlink; .asciz \"%s\"; .byte 1", shared);
  // Form 0x10 is an offset in the whole of .debug_info, so it can reach the entry in the added
  // unit.
  EXPECT_EQ(name_by("0x10", ".Lfar", other_unit), "far");
  // Offset 0 is a unit's header and not an entry. The function stays without a name, and the
  // symbol's name is used, with no message.
  EXPECT_EQ(name_by("0x10", "0", other_unit), "_Z5outerv");
  // Form 0x1f20 is an offset in the supplementary file. The entry is at 12 there: 4 bytes of
  // length, 2 of version, 4 of abbreviation offset, 1 of address size and 1 for the unit's own
  // entry.
  EXPECT_EQ(name_by("0x1f20", "12", link), "far");
  // Without a link the same form cannot be followed; that is reported, and the symbol's name is
  // used again.
  EXPECT_TRUE(name_by("0x1f20", "12", "").starts_with("_Z5outervDwarf Error: Unable to read alt ref 12."));
}

TEST_F(line_lookup, a_link_may_move_the_sections_between_queries) {
  load(R"(.file 1 "a.c"
  .loc 1 1; nop
  .section .text.b, "ax"
  .loc 1 2; nop
  .section .debug_abbrev; .byte 1, 0x11, 0, 0x10, 0x06, 0, 0, 0
  .section .debug_info; .uaword 12; .uahalf 2; .uaword 0; .byte 4, 1; .uaword 0)");
  expect_places({{0, "? a.c:1"}});
  EXPECT_EQ(at(0, ".text.b"), "? a.c:2");
  asection output = {.vma = 0x1000};
  asection &second = *orx_get_section_by_name(*file, ".text.b");
  // The queries must leave the section's address as it was, whatever they use to tell the sections
  // apart.
  EXPECT_EQ(second.vma, 0u);
  // From here on the section has a place in an output, at 0x1000, as during a link. What was read
  // before the move has to remain valid for both sections.
  second.output_section = &output;
  EXPECT_EQ(at(0, ".text.b"), "? a.c:2");
  expect_places({{0, "? a.c:1"}});
}

TEST_F(line_lookup, no_damage_to_dwarf_is_fatal) {
  load(sample_dwarf);
  damage({".debug_info", ".debug_abbrev", ".debug_line", ".debug_ranges", ".debug_str"});
}

/// Two units without addresses of their own, whose lines cover 0 to 0x40 and 0x10 to 0x20 and, again, 0x40 to 0x50.
constexpr std::string_view overlapping_units = R"(
  .skip 0x80
  .section .debug_abbrev
  .byte 1, 0x11, 0, 0x10, 0x06, 0, 0, 0
  .macro sequence start, size
  .byte 0, 5, 2, 0, 0, 0, \start, 1, 2, \size, 0, 1, 1
  .endm
  .macro unit name
  .section .debug_info
  .uaword 12; .uahalf 2; .uaword 0; .byte 4, 1; .uaword 1f
  .section .debug_line
1: .uaword 2f - . - 4; .uahalf 2; .uaword 0; .byte 1, 1, 0, 1, 3, 0, 1, 0; .asciz "\name"; .byte 0, 0, 0, 0
  .endm
  unit long.c; sequence 0, 0x40
2: unit short.c; sequence 0x10, 0x10; sequence 0x40, 0x10
2:
)";

TEST_F(line_lookup, of_the_units_read_the_shortest_sequence_wins) {
  // The first query is answered by long.c, the only unit read so far. Its lines end before 0x40,
  // so the second query reads short.c as well. At 0x10 there are then two sequences, of 0x40 and
  // 0x10 bytes, and the shorter wins, which changes the answer. At 0x20 short.c has ended.
  load(overlapping_units);
  expect_places({{0x10, "? long.c:1"}, {0x40, "? short.c:1"}, {0x10, "? short.c:1"}, {0x20, "? long.c:1"}});
}

/// Two units whose lines both cover 0x10 to 0x20; only the second has a function there, and it also has lines at 0x40.
constexpr std::string_view units_of_equal_sequences = R"(
  .skip 0x80
  .section .debug_abbrev
  .byte 1, 0x11, 0, 0x10, 0x06, 0, 0
  .byte 2, 0x11, 1, 0x10, 0x06, 0, 0
  .byte 3, 0x2e, 0, 0x03, 0x08, 0x11, 0x01, 0x12, 0x01, 0, 0
  .byte 0
  .macro sequence start, size
  .byte 0, 5, 2, 0, 0, 0, \start, 1, 2, \size, 0, 1, 1
  .endm
  .macro lines name
  .section .debug_line
1: .uaword 2f - . - 4; .uahalf 2; .uaword 0; .byte 1, 1, 0, 1, 3, 0, 1, 0; .asciz "\name"; .byte 0, 0, 0, 0
  .endm
  .section .debug_info
  .uaword 12; .uahalf 2; .uaword 0; .byte 4, 1; .uaword 1f
  lines a.c; sequence 0x10, 0x10
2:
  .section .debug_info
  .uaword 2f - . - 4; .uahalf 2; .uaword 0; .byte 4, 2; .uaword 1f
  .byte 3; .asciz "fb"; .uaword 0x10, 0x20; .byte 0
2:
  lines b.c; sequence 0x10, 0x10; sequence 0x40, 0x10
2:
)";

TEST_F(line_lookup, an_answer_comes_from_one_unit) {
  // The function must come from the unit that gives the line. Naming "fb" beside a.c would mix two
  // units.
  load(units_of_equal_sequences);
  // The first query reads both units; in the second, the first unit wins the tie, and has no function to give.
  expect_places({{0x40, "? b.c:1"}, {0x10, "? a.c:1"}, {0x14, "? a.c:1"}});

  // With a shorter sequence the second unit wins, and names its function.
  std::string source(units_of_equal_sequences);
  // The new text is as long as the old, 30 characters. The sequence of b.c now ends at 0x18, where
  // a.c alone has a line; "fb" does reach to 0x20 but is still not named there.
  source.replace(source.find("lines b.c; sequence 0x10, 0x10"), 30, "lines b.c; sequence 0x10, 0x08");
  load(source);
  expect_places({{0x40, "? b.c:1"}, {0x10, "fb b.c:1"}, {0x18, "? a.c:1"}});
}

constexpr std::string_view stabs = R"(
  .stabs "/src/", 0x64, 0, 0, .Lstart
  .stabs "a.c", 0x64, 0, 0, .Lstart
  .skip 4
.Lstart:
  .stabs "f:F1", 0x24, 0, 0, .Lstart
  .stabn 0x44, 0, 3, 4
  .stabn 0x44, 0, 4, 8
  .stabs "/inc/b.h", 0x84, 0, 0, .Lstart + 0x10
  .stabn 0x44, 0, 50, 0x14
  .stabs "", 0x24, 0, 0, 0x20
  .skip 0x20
  .stabs "", 0x64, 0, 0, .
  .stabs "b.s", 0x64, 0, 0, .
  .stabn 0x44, 0, 7, .
  .stabn 0x44, 0, 8, . + 4
  .skip 0x60
)";

TEST_F(line_lookup, stabs_give_files_functions_and_lines) {
  load(stabs);
  expect_places({{0, "none"},
                 {4, "f /src/a.c:3"},
                 {0xb, "f /src/a.c:3"},
                 {0xc, "f /src/a.c:4"},
                 {0x14, "f /inc/b.h:0"},
                 {0x18, "f /inc/b.h:50"},
                 {0x28, "? b.s:8"},
                 {0x24, "? b.s:7"}});
  damage({".stab", ".stabstr"});
}

TEST_F(line_lookup, a_stab_with_a_relative_relocation_is_refused) {
  // The relocation sits on the third word, the value of the only stab.
  load("f: nop; .section .stabstr; .byte 0; .section .stab; .word 0, 0, %r_disp32(elsewhere)");
  // The refusal ends the query; it does not fall back to the label f.
  EXPECT_EQ(at(0), "none");
  EXPECT_EQ(messages, "Unsupported .stab relocation");
  EXPECT_EQ(orx_get_error(), orx_error_invalid_operation);
}

/// The last entry ends with the section.
constexpr std::string_view dwarf1 = R"(
.Lcode: .skip 0x80
  .section .debug
  .uaword 4
0: .uaword 1f - 0b; .uahalf 0x11, 0x12; .uaword 3f; .uahalf 0x38; .asciz "old.c"
  .uahalf 0x111; .uaword .Lcode + 4; .uahalf 0x121; .uaword .Lcode + 0x30; .uahalf 0x106; .uaword 0
1: .uaword 2f - 1b; .uahalf 6, 0x12; .uaword 2f; .uahalf 0x23, 2, 0, 0x38; .asciz "f"
  .uahalf 0x111; .uaword .Lcode + 4; .uahalf 0x121; .uaword .Lcode + 0x10
2: .uaword 3f - 2b; .uahalf 0x14, 0x38; .asciz "g"
  .uahalf 0x111; .uaword .Lcode + 0x10; .uahalf 0x121; .uaword .Lcode + 0x28
3:
  .section .line
  .uaword 38, .Lcode + 4
  .uaword 5; .uahalf 0; .uaword 0
  .uaword 9; .uahalf 0; .uaword 0xc
  .uaword 0; .uahalf 0; .uaword 0x1c
)";

TEST_F(line_lookup, the_first_dwarf_gives_lines_and_functions) {
  load(dwarf1);
  expect_places({{0, "none"}, {4, "f old.c:5"}, {0x10, "g old.c:9"}, {0x20, "g ?:0"}, {0x28, "none"}});
  damage({".debug", ".line"});
}

TEST_F(line_lookup, symbols_alone_give_the_largest_function_and_the_only_file) {
  // Two symbols share address 0, and the larger is taken. At 8, datum is nearer, but it is an
  // object and not a function, so big with its 16 bytes still holds. The last symbol also answers
  // for offsets beyond its code.
  load(R"(.file "a.s"; .global big; .type datum, #object
small: big: .skip 8
datum: .skip 8
next: nop
  .size small, 4; .size big, 16)");
  expect_places({{0, "big a.s:0"}, {8, "big a.s:0"}, {0x40, "next a.s:0"}});
}

TEST(range_index, finds_what_a_search_of_all_ranges_finds) {
  std::mt19937_64 random(1);
  // Three special ranges come first: one that holds each address tried, an empty one, and one
  // whose end lies before its start. The last two must not be found.
  std::vector<dwarf_range> ranges = {{0, ~uint64_t{0}}, {5, 5}, {9, 2}};
  while (ranges.size() < 300) {
    const uint64_t low = random() % 1000;
    // The width is below a power of two from 1 to 512, so short ranges are frequent, and some are
    // empty.
    ranges.push_back({low, low + random() % (uint64_t{1} << random() % 10)});
  }
  range_index<size_t> index;
  for (size_t i = 0; i < ranges.size(); ++i) index.add(ranges[i], i);
  // The random ranges end at 999 + 511 = 1510 at the latest, so the search also covers addresses
  // beyond them.
  for (uint64_t address = 0; address < 1600; ++address) {
    // As sets, the results compare without regard to the order in which the index reports them.
    std::set<size_t> found, expected;
    index.for_each_holding(address, [&](dwarf_range, size_t i) { found.insert(i); });
    for (size_t i = 0; i < ranges.size(); ++i)
      if (ranges[i].contains(address)) expected.insert(i);
    ASSERT_EQ(found, expected) << address;
  }
}

} // namespace
