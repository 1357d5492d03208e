// DWARF that the C compiler does not write, written here by hand: a Fortran common block, a variable in pieces and
// one whose location is a list.
#include "../linked_program.h"
#include "formats/dwarf/operation_constants.h"
#include "vesk/readers/dwarf/entry_values.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/macro_table.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type.h"
#include "vesk/values/value.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include <vector>

namespace vesk {

void _initialize_dwarf2_read();

namespace {

/// A unit of the language `language` whose children the test gives, with the abbreviations they use: 1 the unit, 2 a
/// common block, 3 a member (with a location in the block), 4 a base type, 5 a variable with a block location, 6 a
/// variable with a location list, 11 a call site, 12 a call site's parameter with its value, 13 one without.
std::string program_with(std::string_view language, std::string_view children, std::string_view more = "") {
  return ::format(R"(	.text
	.global	start
start:	retl
	 nop
.Lend:
	.data
	.global	cblock, piece_word
cblock:	.word	1, 2, 3, 4
piece_word:	.word	0x11223344
	.section	.debug_abbrev
	.byte	1, 0x11, 1, 0x03, 0x08, 0x13, 0x0b, 0x11, 0x01, 0x12, 0x01, 0, 0
	.byte	2, 0x1a, 1, 0x03, 0x08, 0x02, 0x0a, 0, 0
	.byte	3, 0x34, 0, 0x03, 0x08, 0x49, 0x13, 0x38, 0x0b, 0, 0
	.byte	4, 0x24, 0, 0x03, 0x08, 0x3e, 0x0b, 0x0b, 0x0b, 0, 0
	.byte	5, 0x34, 0, 0x03, 0x08, 0x49, 0x13, 0x02, 0x0a, 0, 0
	.byte	6, 0x34, 0, 0x03, 0x08, 0x49, 0x13, 0x02, 0x06, 0, 0
	.byte	7, 0x0d, 0, 0x03, 0x08, 0x49, 0x13, 0x38, 0x0b, 0, 0
	.byte	8, 0x34, 0, 0x03, 0x08, 0x49, 0x13, 0x47, 0x13, 0, 0
	.byte	9, 0x13, 1, 0x03, 0x08, 0x0b, 0x0b, 0, 0
	.byte	10, 0x0d, 0, 0x03, 0x08, 0x49, 0x13, 0x38, 0x0a, 0, 0
	.byte	11, 0x89, 0x82, 0x01, 1, 0x11, 0x01, 0, 0
	.byte	12, 0x8a, 0x82, 0x01, 0, 0x02, 0x0a, 0x91, 0x42, 0x0a, 0, 0
	.byte	13, 0x8a, 0x82, 0x01, 0, 0x02, 0x0a, 0, 0
	.byte	0
	.section	.debug_info
.Lcu:	.word	.Lcu_end - .Lcu - 4
	.half	2
	.word	0
	.byte	4
	.uleb128 1
	.asciz	"unit.f"
	.byte	%s
	.word	start, .Lend
.Lint:	.uleb128 4
	.asciz	"integer"
	.byte	5, 4
%s
	.byte	0
.Lcu_end:
%s
)",
                  language, children, more);
}

class handwritten_dwarf : public testing::linked_program_test {
protected:
  static void SetUpTestSuite() {
    linked_program_test::SetUpTestSuite();
    [[maybe_unused]] static const bool registered = (_initialize_dwarf2_read(), true);
  }
  void load(const std::string &source) {
    const std::string path = testing::link_program(dir_, "prog", source);
    ASSERT_FALSE(path.empty());
    objfile *record = symbol_file_add(path, 0, nullptr, 0);
    ASSERT_NE(record, nullptr);
    // Expand every unit: their symbols are what the test looks at.
    record->sf->qf()->expand_symtabs_matching(
        *record, [](std::string_view, bool basenames) { return !basenames; }, [](std::string_view) { return true; },
        ALL_DOMAIN);
    // A unit without symbols is expanded by its code address.
    (void)find_pc_line(lookup_minimal_symbol("start").address(), false);
  }
  static symbol *file_symbol(std::string_view name, domain_enum domain = VAR_DOMAIN) {
    symbol *sym = lookup_static_symbol_aux(name, domain);
    if (sym == nullptr) sym = lookup_symbol_global(name, nullptr, domain);
    EXPECT_NE(sym, nullptr) << name;
    return sym;
  }
  static value_ref_ptr read(symbol &sym) {
    return value_ref_ptr(symbol_impl_of(sym.aclass_index).ops_computed->read_variable(&sym, nullptr));
  }
};

TEST_F(handwritten_dwarf, MembersOfACommonBlockLieAtTheirOffsetsFromIt) {
  load(program_with("0x08", R"(	.uleb128 2
	.asciz	"area"
	.byte	5, 0x03
	.word	cblock
	.uleb128 3
	.asciz	"first"
	.word	.Lint - .Lcu
	.byte	0
	.uleb128 3
	.asciz	"third"
	.word	.Lint - .Lcu
	.byte	8
	.byte	0)"));
  const CORE_ADDR base = lookup_minimal_symbol("cblock").address();
  symbol *third = file_symbol("third");
  ASSERT_NE(third, nullptr);
  ASSERT_EQ(third->aclass_index, dwarf2_symbol_classes_of().locexpr_index);
  // The offset is a constant: an address operand would be moved with the object file's text.
  const auto &baton = *static_cast<const dwarf2_locexpr_baton *>(third->aux_value);
  const std::vector<uint8_t> expression(baton.data.begin(), baton.data.end());
  EXPECT_EQ(expression, (std::vector<uint8_t>{DW_OP_call4, 0, 0, 0, 0x27, DW_OP_constu, 8, DW_OP_plus}));
  value_ref_ptr v = read(*third);
  EXPECT_EQ(v->lval, lval_memory);
  EXPECT_EQ(value_address(*v), base + 8);
  EXPECT_EQ(value_address(*read(*file_symbol("first"))), base);

  symbol *block_symbol = file_symbol("area", COMMON_BLOCK_DOMAIN);
  ASSERT_NE(block_symbol, nullptr);
  EXPECT_EQ(block_symbol->aclass(), LOC_COMMON_BLOCK);
  const auto *members = static_cast<const common_block *>(block_symbol->ginfo.value.common_block);
  ASSERT_EQ(members->contents.size(), 2u);
  EXPECT_EQ(members->contents[1], third);
}

TEST_F(handwritten_dwarf, AValueInPiecesGathersItsBitsFromEachPiece) {
  // The high half from a computed number, the low half from the expression's own bytes.
  load(program_with("0x0c", R"(	.uleb128 5
	.asciz	"split"
	.word	.Lint - .Lcu
	.byte	12, 0x0a, 0x11, 0x22, 0x9f, 0x93, 2, 0x9e, 2, 0xab, 0xcd, 0x93, 2
	.uleb128 5
	.asciz	"lit"
	.word	.Lint - .Lcu
	.byte	4, 0x30 + 9, 0x9f, 0x93, 4)"));
  symbol *split = file_symbol("split");
  ASSERT_NE(split, nullptr);
  EXPECT_FALSE(symbol_impl_of(split->aclass_index).ops_computed->read_needs_frame(split));
  value_ref_ptr v = read(*split);
  EXPECT_EQ(v->lval, lval_computed);
  const auto bytes = value_contents_for_printing(*v);
  // A piece of a stack value is its low-order part, as in a register of a big-endian target.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), (std::vector<uint8_t>{0x11, 0x22, 0xab, 0xcd}));
  EXPECT_TRUE(value_bits_valid(*v, 16, 16));

  // A stack value as the only piece reads as the number.
  value_ref_ptr lit = read(*file_symbol("lit"));
  EXPECT_EQ(value_contents_for_printing(*lit)[3], 9);
  // The reader hands its value over: the caller's reference is the only one.
  EXPECT_EQ(lit->reference_count, 1);
  EXPECT_FALSE(value_bits_synthetic_pointer(*lit, 0, 32));
}

TEST_F(handwritten_dwarf, ATypedConstantOfAnySizeNeedsNoFrameAndReadsAsItsBytes) {
  // Variables of base types of 1, 2 and 8 bytes, each located by a typed constant of its own type on the stack.
  load(program_with("0x0c", R"(.Lbyte:	.uleb128 4
	.asciz	"byte"
	.byte	5, 1
.Lhalf:	.uleb128 4
	.asciz	"half"
	.byte	5, 2
.Lquad:	.uleb128 4
	.asciz	"quad"
	.byte	5, 8
	.uleb128 5
	.asciz	"one"
	.word	.Lbyte - .Lcu
	.byte	5, 0xf4
	.uleb128 .Lbyte - .Lcu
	.byte	1, 0x81, 0x9f
	.uleb128 5
	.asciz	"two"
	.word	.Lhalf - .Lcu
	.byte	6, 0xf4
	.uleb128 .Lhalf - .Lcu
	.byte	2, 0x12, 0x34, 0x9f
	.uleb128 5
	.asciz	"eight"
	.word	.Lquad - .Lcu
	.byte	12, 0xf4
	.uleb128 .Lquad - .Lcu
	.byte	8, 1, 2, 3, 4, 5, 6, 7, 8, 0x9f)"));
  const std::vector<std::pair<std::string_view, std::vector<uint8_t>>> cases{
      {"one", {0x81}},
      {"two", {0x12, 0x34}},
      {"eight", {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto &[name, bytes] : cases) {
    symbol *sym = file_symbol(name);
    ASSERT_NE(sym, nullptr);
    bool needs_frame = true;
    std::string refused;
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
          needs_frame = symbol_impl_of(sym->aclass_index).ops_computed->read_needs_frame(sym);
        }))
      refused = caught->message;
    EXPECT_EQ(refused, "") << name;
    EXPECT_FALSE(needs_frame) << name;
    value_ref_ptr v = read(*sym);
    const auto contents = value_contents_for_printing(*v);
    EXPECT_EQ(std::vector<uint8_t>(contents.begin(), contents.end()), bytes) << name;
  }
}

TEST_F(handwritten_dwarf, AListGivesTheExpressionOfThePcAndNoneElsewhere) {
  load(program_with("0x0c", R"(	.uleb128 6
	.asciz	"moving"
	.word	.Lint - .Lcu
	.word	.Lloc)",
                    R"(	.section	.debug_loc
.Lloc:	.word	0, 4
	.half	2
	.byte	0x30 + 5, 0x9f
	.word	0xffffffff, 0x100
	.word	0, 4
	.half	2
	.byte	0x30 + 6, 0x9f
	.word	0, 0)"));
  symbol *moving = file_symbol("moving");
  ASSERT_NE(moving, nullptr);
  ASSERT_EQ(moving->aclass_index, dwarf2_symbol_classes_of().loclist_index);
  const auto &baton = *static_cast<const dwarf2_loclist_baton *>(moving->aux_value);
  const CORE_ADDR start = lookup_minimal_symbol("start").address();
  const auto at_start = dwarf2_find_location_expression(baton, start);
  EXPECT_EQ(std::vector<uint8_t>(at_start.begin(), at_start.end()), (std::vector<uint8_t>{0x35, 0x9f}));
  const auto after_base = dwarf2_find_location_expression(baton, 0x100);
  EXPECT_EQ(std::vector<uint8_t>(after_base.begin(), after_base.end()), (std::vector<uint8_t>{0x36, 0x9f}));
  EXPECT_TRUE(dwarf2_find_location_expression(baton, start + 8).empty());
  EXPECT_TRUE(symbol_impl_of(moving->aclass_index).ops_computed->read_needs_frame(moving));
}

TEST_F(handwritten_dwarf, DamagedEntriesAreRefusedWithoutStoppingTheReader) {
  // A member outside any structure, a variable whose location calls an entry that is not there, and one at an
  // address that no section holds.
  load(program_with("0x0c", R"(	.uleb128 7
	.asciz	"stray"
	.word	.Lint - .Lcu
	.byte	0
	.uleb128 5
	.asciz	"caller"
	.word	.Lint - .Lcu
	.byte	3, 0x98, 0x7f, 0xff
	.uleb128 5
	.asciz	"absolute"
	.word	.Lint - .Lcu
	.byte	5, 0x03, 0, 0, 0x10, 0)"));
  EXPECT_EQ(lookup_static_symbol_aux("stray", VAR_DOMAIN), nullptr);
  // An address outside every section is kept as it is.
  symbol *absolute = file_symbol("absolute");
  ASSERT_NE(absolute, nullptr);
  EXPECT_EQ(absolute->aclass(), LOC_STATIC);
  EXPECT_EQ(absolute->ginfo.value.address, 0x1000u);
  symbol *caller = file_symbol("caller");
  ASSERT_NE(caller, nullptr);
  const auto caught = catch_exception(RETURN_MASK_ERROR, [&] { (void)read(*caller); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "invalid dwarf2 offset 32767");
}

TEST_F(handwritten_dwarf, ACallSiteParameterThatCannotBeReadIsNeverMatched) {
  // Passed in %o0 (DWARF register 8) as 5, then a parameter said to be in %g0 with no value, then %o1 as 7.
  load(program_with("0x0c", R"(	.uleb128 11
	.word	.Lend
	.uleb128 12
	.byte	1, 0x58, 1, 0x35
	.uleb128 13
	.byte	1, 0x50
	.uleb128 12
	.byte	1, 0x59, 1, 0x37
	.byte	0)"));
  const CORE_ADDR pc = lookup_minimal_symbol("start").address() + 8;
  const symtab *unit = find_pc_symtab(pc - 1);
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(unit->call_sites, nullptr);
  const call_site *site = unit->call_sites->find(pc);
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->parameter_count, 2u);
  const struct {
    int dwarf_reg;
    std::optional<uint8_t> value;
  } cases[] = {{8, DW_OP_lit5}, {9, DW_OP_lit7}, {0, std::nullopt}, {10, std::nullopt}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.dwarf_reg);
    call_site_parameter_u by_register{};
    by_register.dwarf_reg = c.dwarf_reg;
    const call_site_parameter *found = call_site_parameter_for(*site, CALL_SITE_PARAMETER_DWARF_REG, by_register);
    if (!c.value) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(found->value.begin(), found->value.end()), std::vector<uint8_t>{*c.value});
  }
}

TEST_F(handwritten_dwarf, ACycleOfSpecificationsEnds) {
  // Two C++ variables, each the specification of the other.
  load(program_with("0x04", R"(.Lfirst:	.uleb128 8
	.asciz	"first"
	.word	.Lint - .Lcu
	.word	.Lsecond - .Lcu
.Lsecond:	.uleb128 8
	.asciz	"second"
	.word	.Lint - .Lcu
	.word	.Lfirst - .Lcu)"));
  EXPECT_NE(lookup_static_symbol_aux("first", VAR_DOMAIN), nullptr);
}

TEST_F(handwritten_dwarf, MemberOffsetsMayBeSmallExpressions) {
  // The offsets of older compilers: DW_OP_plus_uconst, DW_OP_constu and DW_OP_plus, and a lone DW_OP_plus, which
  // has too little on its stack and gives 0.
  load(program_with("0x0c", R"(.Lpair:	.uleb128 9
	.asciz	"pair"
	.byte	12
	.uleb128 10
	.asciz	"first"
	.word	.Lint - .Lcu
	.byte	2, 0x23, 4
	.uleb128 10
	.asciz	"second"
	.word	.Lint - .Lcu
	.byte	3, 0x10, 8, 0x22
	.uleb128 10
	.asciz	"broken"
	.word	.Lint - .Lcu
	.byte	1, 0x22
	.byte	0
	.uleb128 5
	.asciz	"both"
	.word	.Lpair - .Lcu
	.byte	5, 0x03
	.word	cblock)"));
  symbol *both = file_symbol("both");
  ASSERT_NE(both, nullptr);
  std::vector<int> positions;
  for (const field &f : check_typedef(both->type)->fields()) positions.push_back(f.loc.bitpos);
  EXPECT_EQ(positions, (std::vector<int>{32, 64, 0}));
}

/// A unit with a line table of one file and the macros of `.debug_macro` at `.Lmacros`, which the test writes.
std::string program_with_macros(std::string_view macros) {
  return ::format(R"(	.text
	.global	start
start:	retl
	 nop
.Lend:
	.section	.debug_abbrev
	.byte	1, 0x11, 0, 0x03, 0x08, 0x13, 0x0b, 0x11, 0x01, 0x12, 0x01, 0x10, 0x06
	.uleb128 0x2119
	.byte	0x06, 0, 0
	.byte	0
	.section	.debug_info
.Lcu:	.word	.Lcu_end - .Lcu - 4
	.half	2
	.word	0
	.byte	4
	.uleb128 1
	.asciz	"unit.c"
	.byte	0x0c
	.word	start, .Lend
	.word	.Lline
	.word	.Lmacros
.Lcu_end:
	.section	.debug_line
.Lline:	.word	.Lline_end - .Lline - 4
	.half	2
	.word	.Lprogram - .Lline - 10
	.byte	4, 1, -5, 14, 10
	.byte	0, 1, 1, 1, 1, 0, 0, 0, 1
	.byte	0
	.asciz	"unit.c"
	.byte	0, 0, 0
	.asciz	"defs.h"
	.byte	0, 0, 0
	.byte	0
.Lprogram:
	.byte	0, 5, 2
	.word	start
	.byte	1
	.byte	0, 1, 1
.Lline_end:
	.section	.debug_str
.Lstr_width:	.asciz	"WIDTH 80"
	.section	.debug_macro
%s
)",
                  macros);
}

TEST_F(handwritten_dwarf, TheMacroSectionGivesDefinitionsIncludesAndItsVendorOpcodes) {
  // Version 4 with an operand table for the vendor opcode 0xe0 (one data2 operand): a command-line definition, the
  // main file, an indirect definition, a transparent include of a second list, the vendor record and an include.
  load(program_with_macros(R"macros(.Lmacros:	.half	4
	.byte	4
	.byte	1, 0xe0, 1, 0x05
	.byte	1, 0
	.asciz	"DEBUG 1"
	.byte	3, 0, 1
	.byte	5, 2
	.word	.Lstr_width
	.byte	7
	.word	.Lshared
	.byte	0xe0
	.half	0x1234
	.byte	3, 4, 2
	.byte	1, 1
	.asciz	"AREA(w, h) ((w) * (h))"
	.byte	4
	.byte	2, 9
	.asciz	"WIDTH"
	.byte	4, 0
.Lshared:	.half	4
	.byte	0
	.byte	1, 3
	.asciz	"SHARED"
	.byte	0)macros"));
  symtab *unit = nullptr;
  for (symtab *s : current_program_space()->objfiles.front()->symtabs)
    if (s->macro_table) unit = s;
  ASSERT_NE(unit, nullptr);
  macro_source_file *main_file = macro_main(*unit->macro_table);
  ASSERT_NE(main_file, nullptr);
  EXPECT_EQ(main_file->filename, "unit.c");
  auto defined = [&](std::string_view name, int line) -> std::string {
    const macro_definition *d = macro_lookup_definition(main_file, line, name);
    return d ? std::string(d->replacement) : "<none>";
  };
  EXPECT_EQ(defined("DEBUG", 1), "1");
  EXPECT_EQ(defined("WIDTH", 3), "80");
  EXPECT_EQ(defined("SHARED", 5), "");
  EXPECT_EQ(defined("WIDTH", 10), "<none>");
  macro_source_file *header = macro_lookup_inclusion(main_file, "defs.h");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->included_at_line, 4);
  const macro_definition *area = macro_lookup_definition(header, 2, "AREA");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->kind, macro_function_like);
  EXPECT_EQ(area->argv, (std::vector<std::string_view>{"w", "h"}));
}

TEST_F(handwritten_dwarf, AMacroSectionOfAnotherVersionIsRefused) {
  load(program_with_macros(R"(.Lmacros:	.half	5
	.byte	0
	.byte	3, 0, 1
	.byte	1, 1
	.asciz	"NEVER 1"
	.byte	4, 0)"));
  for (symtab *s : current_program_space()->objfiles.front()->symtabs)
    if (s->macro_table) EXPECT_EQ(macro_lookup_definition(macro_main(*s->macro_table), 2, "NEVER"), nullptr);
}

/// Moves the contents of the section `name` of the 32-bit big-endian ELF file at `path` past the end of the file.
void move_section_past_the_end(const std::string &path, std::string_view name) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto word = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | uint8_t(bytes.at(at + i));
    return v;
  };
  const auto half = [&](size_t at) { return uint32_t(uint8_t(bytes.at(at))) << 8 | uint8_t(bytes.at(at + 1)); };
  const uint32_t headers = word(0x20), entry = half(0x2e), count = half(0x30);
  const uint32_t names = word(headers + half(0x32) * entry + 16);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t header = headers + i * entry;
    if (std::string_view(bytes.c_str() + names + word(header)) != name) continue;
    const uint32_t past = uint32_t(bytes.size()) + 0x10000;
    for (size_t b = 0; b < 4; ++b) bytes[header + 16 + b] = char(past >> (24 - 8 * b));
    std::ofstream(path, std::ios::binary) << bytes;
    return;
  }
  FAIL() << "no section " << name;
}

TEST_F(handwritten_dwarf, ALocationSectionThatCannotBeReadIsAnErrorEachTimeItIsNeeded) {
  // Two units with a variable located by a list: reading the second must fail as the first did, not take the
  // section as read.
  const std::string path = testing::link_program(dir_, "prog",
                                                 program_with("0x0c", R"(	.uleb128 6
	.asciz	"first"
	.word	.Lint - .Lcu
	.word	.Lloc)",
                                                              R"(	.section	.debug_info
.Lcu2:	.word	.Lcu2_end - .Lcu2 - 4
	.half	2
	.word	0
	.byte	4
	.uleb128 1
	.asciz	"other.f"
	.byte	0x0c
	.word	start, .Lend
.Lint2:	.uleb128 4
	.asciz	"integer"
	.byte	5, 4
	.uleb128 6
	.asciz	"second"
	.word	.Lint2 - .Lcu2
	.word	.Lloc
	.byte	0
.Lcu2_end:
	.section	.debug_loc
.Lloc:	.word	0, 4
	.half	2
	.byte	0x30 + 5, 0x9f
	.word	0, 0)"));
  ASSERT_FALSE(path.empty());
  move_section_past_the_end(path, ".debug_loc");
  objfile *record = symbol_file_add(path, 0, nullptr, 0);
  ASSERT_NE(record, nullptr);
  for (const char *unit : {"unit.f", "other.f"})
    EXPECT_THROW(record->sf->qf()->expand_symtabs_matching(
                     *record, [&](std::string_view file, bool basenames) { return !basenames && file == unit; },
                     [](std::string_view) { return true; }, ALL_DOMAIN),
                 vesk_exception)
        << unit;
}

} // namespace
} // namespace vesk
