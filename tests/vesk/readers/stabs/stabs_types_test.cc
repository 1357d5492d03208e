// The stabs type and symbol parser over stab texts, worked out from the format.
#include "formats/stab.h"
#include "vesk/languages/cplus/canonical_names.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/stabs/stabs_state.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symtab_builder.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

// Parses stab texts without an object file. The parser keeps its state in stabs(), which is shared
// by the process, so the constructor connects it to this test's builder and record and the
// destructor disconnects it. Types defined by number stay known for the rest of a test, which is
// why many tests begin by defining type 1 as int.
struct StabsParsing : testing::Test {
  static void SetUpTestSuite() {
    [[maybe_unused]] static const bool registered = (_initialize_stabsread(), _initialize_dbxread(), true);
  }
  StabsParsing() {
    // One section with offset 0, used as the text section, leaves the addresses in the stabs as
    // they are written.
    record->section_offsets.assign(1, 0);
    record->sect_index_text = 0;
    builder.buildsym_init();
    // The builder and the record must be in place before start_stabs, which comes last.
    stabs().builder = &builder;
    stabs().record = record;
    builder.start_symtab("stabs.c", {}, 0);
    start_stabs();
  }
  ~StabsParsing() override {
    // The reading is ended while the builder is still connected. Then the pointers are cleared,
    // since the builder dies with this object and stabs() does not.
    end_stabs();
    builder.really_free_pendings();
    stabs().builder = nullptr;
    stabs().record = nullptr;
    stabs().undef_types.clear();
    stabs().noname_undefs.clear();
    stabs().next_symbol_text_func = nullptr;
  }

  // Reads one type from the start of the text. The position where the parser stopped is dropped,
  // so text left over is not noticed.
  type *read(const char *text) {
    const char *p = text;
    return read_type(p, *record);
  }
  type *error() const { return get_objfile_type(record).builtin_error; }
  // The count is kept by the format string, before its values are filled in. It can hold
  // complaints from earlier tests, so callers mostly compare it with a count taken before.
  int complaints(const char *fmt) const { return symfile_complaints().count(fmt); }

  program_space *space = initialize_progspace();
  objfile *record = allocate_objfile(nullptr, "stabs", OBJF_NOT_FILENAME);
  symtab_builder builder{
      {.allocate_symtab = allocate_symtab, .deduce_language_from_filename = deduce_language_from_filename}};
};

TEST_F(StabsParsing, NumbersInEitherRadix) {
  struct row {
    const char *text;
    int end, width;
    int64_t value;
    int bits;
  } rows[] = {
      {"123;", ';', 0, 123, 0},
      {"-42,", ',', 0, -42, 0},
      {"0377", 0, 8, -1, 0}, // octal in two's complement of 8 bits
      {"0377", 0, 0, 255, 0},
      {"12x", ';', 0, 0, -1},                   // wrong end character
      {"99999999999999999999;", ';', 0, 0, -1}, // decimal overflow
      // 2 to the 63rd does not fit: its 64 bits are counted, for the range rules.
      {"01000000000000000000000;", ';', 64, 0, 64},
      {"0777777777777777777777;", ';', 64, std::numeric_limits<int64_t>::max(), 0},
  };
  for (const row &r : rows) {
    const char *p = r.text;
    // An end of 0 asks for no end character. The octal 0377 is 255, but in a width of 8 bits its
    // top bit is the sign and it becomes -1.
    const huge_number n = read_huge_number(p, r.end, r.width);
    EXPECT_EQ(n.value, r.value) << r.text;
    // Zero bits mean that the value fits, -1 that the text is not a valid number, and a positive
    // count that an octal number is too large for 64 signed bits.
    EXPECT_EQ(n.bits, r.bits) << r.text;
  }
}

// A range is the way stabs describe basic types, and its two bounds decide the kind. Bounds of 0
// and 127 give a character without a stated sign. A positive lower bound with an upper bound of 0
// gives a floating type of that many bytes, or a complex one if the range refers to itself. Bounds
// of 0 and -1 give an unsigned int, and 0 and -8 an unsigned type of 8 bytes.
TEST_F(StabsParsing, RangesSpellTheBasicTypes) {
  struct row {
    const char *text;
    type_code code;
    unsigned length;
    bool is_unsigned, nosign;
  } rows[] = {
      {"1=r1;-2147483648;2147483647;", TYPE_CODE_INT, 4, false, false},
      {"2=r2;0;127;", TYPE_CODE_INT, 1, false, true},
      {"3=r3;-128;127;", TYPE_CODE_INT, 1, false, false},
      {"4=r4;0;255;", TYPE_CODE_INT, 1, true, false},
      {"5=r5;0;65535;", TYPE_CODE_INT, 2, true, false},
      {"6=r1;0;-1;", TYPE_CODE_INT, 4, true, false},
      {"7=r1;4;0;", TYPE_CODE_FLT, 4, false, false},
      {"8=r8;4;0;", TYPE_CODE_COMPLEX, 8, false, false},
      {"9=r1;0;16777215;", TYPE_CODE_RANGE, 4, true, false}, // a range without negative values is unsigned
      {"10=r10;0;0;", TYPE_CODE_VOID, 1, false, false},
      {"11=@s64;r11;01000000000000000000000;0777777777777777777777;", TYPE_CODE_INT, 8, false, false},
      {"12=r1;0;-8;", TYPE_CODE_INT, 8, true, false},
  };
  // The rows run in order because later ones, such as 6=r1, refer to the type 1 that the first row
  // defines.
  for (const row &r : rows) {
    type *t = read(r.text);
    EXPECT_EQ(t->code(), r.code) << r.text;
    EXPECT_EQ(t->length, r.length) << r.text;
    EXPECT_EQ(t->is_unsigned(), r.is_unsigned) << r.text;
    EXPECT_EQ(t->main_type->flag_nosign, r.nosign) << r.text;
  }
}

TEST_F(StabsParsing, PredefinedNumbersAreTheRecordsOwn) {
  // A negative number names a predefined type. It may be written with file 0 or alone, and both
  // ways give the same object.
  type *dc = read("(0,-26)");
  EXPECT_EQ(dc->code(), TYPE_CODE_COMPLEX);
  // Two parts of 8 bytes each.
  EXPECT_EQ(dc->length, 16u);
  EXPECT_EQ(dc->name(), "double complex");
  EXPECT_EQ(dc->target()->length, 8u);
  EXPECT_EQ(read("-26"), dc);
  EXPECT_EQ(read("-33")->code(), TYPE_CODE_INT);
  const int before = complaints("Unknown builtin type %d");
  // One past the last known number would have no entry to return, so the error type comes back
  // with a complaint.
  EXPECT_EQ(read("(0,-35)"), error());
  EXPECT_EQ(complaints("Unknown builtin type %d"), before + 1);
  // A definition given to a predefined number leaves the predefined type alone.
  read("-1=*-2");
  EXPECT_EQ(read("-1")->code(), TYPE_CODE_INT);
}

TEST_F(StabsParsing, DerivedTypesAndForwardReferences) {
  read("1=r1;-2147483648;2147483647;");
  // The number is used before its definition, so a placeholder is made and remembered. The
  // definition then fills in the same object, and types that already point to it need no change.
  type *forward = read("7");
  EXPECT_EQ(forward->code(), TYPE_CODE_UNDEF);
  ASSERT_EQ(stabs().noname_undefs.size(), 1u);
  EXPECT_EQ(read("7=*1"), forward);
  EXPECT_EQ(forward->code(), TYPE_CODE_PTR);
  EXPECT_EQ(forward->target(), read("1"));

  // A type defined as itself is void.
  type *self = read("8=8");
  EXPECT_EQ(self->code(), TYPE_CODE_VOID);
  EXPECT_EQ(self->length, 1u);

  type *array = read("9=ar1;0;9;1");
  EXPECT_EQ(array->code(), TYPE_CODE_ARRAY);
  // The index type is 1, the bounds are 0 and 9 and the element is type 1, so ten elements of 4
  // bytes make 40.
  EXPECT_EQ(array->length, 40u);
  type *adjustable = read("10=ar1;0;T5;1");
  int64_t low = 1, high = 1;
  ASSERT_TRUE(get_array_bounds(adjustable, &low, &high));
  EXPECT_EQ(low, 0);
  // The T marks an upper bound that is not known in advance. It is given as -1, one below the
  // lower bound, like an empty array. The variables start at 1 to show that both are set.
  EXPECT_EQ(high, -1);

  // The return type comes first, then the parameters up to the #. The single parameter -11 stands
  // for an empty list.
  type *proto = read("11=g1-11#");
  EXPECT_EQ(proto->code(), TYPE_CODE_FUNC);
  EXPECT_TRUE(proto->main_type->flag_prototyped);
  EXPECT_TRUE(proto->fields().empty());
  type *two = read("12=g1(0,1)(0,1)#");
  EXPECT_EQ(two->fields().size(), 2u);

  type *c = read("13=k1");
  EXPECT_EQ(c->instance_flags, TYPE_INSTANCE_FLAG_CONST);
  type *cv = read("14=B13");
  // B adds volatile to type 13, which is const already, so both flags are present.
  EXPECT_EQ(cv->instance_flags, TYPE_INSTANCE_FLAG_CONST | TYPE_INSTANCE_FLAG_VOLATILE);
  // A definition may stand inside another: 16 is a function returning type 1, and 15 points to it.
  EXPECT_EQ(read("15=*16=f1")->target()->code(), TYPE_CODE_FUNC);
}

TEST_F(StabsParsing, EnumerationsKeepTheOrderWritten) {
  type *e = read("20=ered:0,green:5,blue:-1,;");
  ASSERT_EQ(e->code(), TYPE_CODE_ENUM);
  ASSERT_EQ(e->fields().size(), 3u);
  EXPECT_EQ(e->fields()[0].name, "red");
  EXPECT_EQ(e->fields()[1].loc.enumval, 5);
  EXPECT_EQ(e->fields()[2].loc.enumval, -1);
  // The negative constant makes the type signed; the enumeration without constants below is
  // unsigned.
  EXPECT_FALSE(e->is_unsigned());
  EXPECT_EQ(e->length, 4u);
  EXPECT_EQ(read("21=e;")->is_unsigned(), true);
}

TEST_F(StabsParsing, StructuresAndTheirMembers) {
  read("1=r1;-2147483648;2147483647;");
  // After the size of 12 bytes, a member has a name, a type, a bit position and a bit size. The
  // member flags takes 3 bits at bit 64, less than its int, so its bit size is kept.
  type *s = read("2=s12x:1,0,32;y:1,32,32;flags:1,64,3;;");
  ASSERT_EQ(s->code(), TYPE_CODE_STRUCT);
  EXPECT_EQ(s->length, 12u);
  ASSERT_EQ(s->fields().size(), 3u);
  EXPECT_EQ(s->fields()[1].name, "y");
  EXPECT_EQ(s->fields()[1].loc.bitpos, 32);
  EXPECT_EQ(s->fields()[1].bitsize, 0u); // a whole int is no bit-field
  EXPECT_EQ(s->fields()[2].bitsize, 3u);

  const int wipeouts = complaints("struct/union type gets multiply defined: %s%s");
  read("2=s4z:1,0,32;;");
  EXPECT_EQ(complaints("struct/union type gets multiply defined: %s%s"), wipeouts + 1);
  // The second definition is complained of and not taken: the three members stay.
  EXPECT_EQ(s->fields().size(), 3u);

  // The member c defines type 4 in passing, an array with bounds 0 and 3, whose own semicolons
  // must not be taken for the end of the member.
  type *u = read("3=u4i:1,0,32;c:4=ar1;0;3;-2,0,32;;");
  EXPECT_EQ(u->code(), TYPE_CODE_UNION);
  EXPECT_EQ(u->fields()[1].type->code(), TYPE_CODE_ARRAY);

  type *empty = read("5=s0;");
  EXPECT_EQ(empty->code(), TYPE_CODE_STRUCT);
  EXPECT_TRUE(empty->fields().empty());
}

TEST_F(StabsParsing, ClassesWithBasesMethodsAndVirtualTables) {
  read("1=r1;-2147483648;2147483647;");
  // The / before a member's type brings a visibility digit, and 1 is protected. A double colon
  // after get begins its methods: a type, the physical name, a visibility digit, a letter for
  // qualifiers and a dot for a method that is not virtual. The closing ~%2 says that the virtual
  // table pointer is in type 2, the class itself.
  type *base = read("2=s8_vptr$base:3=*4=ar1;0;0;1,0,32;b:/11,32,32;get::5=##1;:_ZN4base3getEv;2A.;;~%2;");
  ASSERT_EQ(base->code(), TYPE_CODE_STRUCT);
  ASSERT_EQ(base->fields().size(), 2u);
  EXPECT_EQ(base->main_type->vptr_basetype(), base);
  EXPECT_EQ(base->main_type->vptr_fieldno(), 0);
  const cplus_struct_type &c = *base->main_type->type_specific.cplus_stuff;
  ASSERT_EQ(c.fn_fieldlists.size(), 1u);
  EXPECT_EQ(c.fn_fieldlists[0].fn_fields[0].physname, "_ZN4base3getEv");
  ASSERT_FALSE(c.protected_field_bits.empty());
  // The mask has a bit for each field; b is field 1, so the value is 0x2.
  EXPECT_EQ(c.protected_field_bits[0], 0x2);

  // One base class follows the exclamation mark: not virtual, public, at offset 0, of type 2.
  type *derived = read("6=s12!1,020,2;d:1,64,32;;");
  // The base class is counted as the first field, so with d there are two.
  ASSERT_EQ(derived->fields().size(), 2u);
  EXPECT_EQ(derived->main_type->type_specific.cplus_stuff->n_baseclasses, 1);
  EXPECT_EQ(derived->fields()[0].type, base);
}

TEST_F(StabsParsing, DamagedTextGivesTheErrorType) {
  const char *texts[] = {"",      "=",      "1=",        "1=z",  "1=ar1;0", "1=r",  "1=xs",
                         "(1,2)", "1=s4x:", "1=s4x:1,0", "1=@s", "1=#1",    "1=g1", "(0,"};
  // Each text breaks off or goes wrong at another point of the grammar. What counts here is that
  // the parser returns and gives a type, not which type. They share the number 1, so remains of
  // one text are there when the next is read.
  for (const char *text : texts) {
    type *t = read(text);
    EXPECT_NE(t, nullptr) << text;
  }
  EXPECT_EQ(read("1=z"), error());
  EXPECT_GT(complaints("couldn't parse type; debugger out of date?"), 0);
}

TEST_F(StabsParsing, DeepNestingStopsWithAComplaint) {
  // The text nests 100,000 pointers, one level of the parser for each star if nothing stopped it.
  std::string deep = "30=";
  for (int i = 0; i < 100000; ++i) deep += "*";
  deep += "-1";
  const int before = complaints("stabs type nested too deeply at symtab pos %d");
  type *t = read(deep.c_str());
  EXPECT_NE(t, nullptr);
  // A single complaint for the whole text, not one for each level.
  EXPECT_EQ(complaints("stabs type nested too deeply at symtab pos %d"), before + 1);
  // A ring of typedefs, here and across two stabs, is cut where it closes.
  const char *ring = "type (%d,%d) is defined through itself at symtab pos %d";
  const int rings = complaints(ring);
  // 32 is defined as 31 while 31 is still being defined, so the ring closes inside one text. The
  // part that closes it becomes void, and check_typedef can come to an end.
  read("31=32=31");
  EXPECT_EQ(check_typedef(read("31"))->code(), TYPE_CODE_VOID);
  read("33=34");
  // Here 33 was left waiting for 34, and the ring closes with the second stab.
  read("34=33");
  EXPECT_EQ(check_typedef(read("33"))->code(), TYPE_CODE_VOID);
  EXPECT_EQ(complaints(ring), rings + 2);
}

TEST_F(StabsParsing, DamagedDefinitionsLeaveNoRingsAndNoHalfRecords) {
  read("1=r1;-2147483648;2147483647;");
  const char *ring = "type (%d,%d) is defined through itself at symtab pos %d";
  const int rings = complaints(ring);
  for (const char *text : {"40=*40", "41=g41;", "42=k43=*42", "44=ar1;0;3;44"}) {
    type *t = read(text);
    int steps = 0;
    // Follows the targets for ten steps at most. A ring would use them up, so fewer than ten shows
    // that the chain ends.
    for (type *at = t; at && steps < 10; at = at->target()) ++steps;
    EXPECT_LT(steps, 10) << text;
  }
  EXPECT_EQ(complaints(ring), rings + 3);
  // The base class and one member have been read when the text breaks. The record must not be left
  // claiming a base that has no field, which is checked by number at the end.
  EXPECT_EQ(read("45=s8!1,020,1;x:1,0,32;broken"), error());
  // A record that holds itself, by a typedef as its base, or by a member of another record that holds it.
  const char *held = "member `%s' holds its own structure at symtab pos %d";
  const int helds = complaints(held);
  // 46 is a typedef for a type not yet defined. When 47 names 46 as its base it would contain
  // itself, so the base gets the error type.
  read("46=47");
  type *self_based = read("47=s4!1,020,46;;");
  EXPECT_EQ(self_based->fields()[0].type, error());
  read("48=s4y:49,0,32;;");
  // 48 already has a member of type 49, so a member of type 48 in 49 would make both endless. It
  // is found when the second record is read.
  type *outer = read("49=s4x:48,0,32;;");
  EXPECT_EQ(outer->fields()[0].type, error());
  EXPECT_EQ(complaints(held), helds + 2);
  type *half = read("45");
  EXPECT_LE(size_t(half->main_type->type_specific.cplus_stuff->n_baseclasses), half->fields().size());
}

TEST_F(StabsParsing, AStrayBlockEndLeavesTheFunctionItsBlock) {
  process_one_symbol(N_FUN, 0, 0x100, "f:F1=r1;-2147483648;2147483647;", *record);
  const int mismatches = complaints("N_LBRAC/N_RBRAC symbol mismatch at symtab pos %d");
  // No N_LBRAC is open, so there is no block to close. The function's own context must not be
  // taken in its place, or the end of the function would have nothing to finish.
  process_one_symbol(N_RBRAC, 0, 0x8, "", *record);
  EXPECT_EQ(complaints("N_LBRAC/N_RBRAC symbol mismatch at symtab pos %d"), mismatches + 1);
  // An N_FUN with an empty name ends the function, with its size as the value.
  process_one_symbol(N_FUN, 0, 0x10, "", *record);
  symbol *f = builder.find_symbol_in_list(builder.global_symbols, "f");
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->ginfo.value.block, nullptr);
}

TEST_F(StabsParsing, IncludeEndsWithoutTheirStartsAreOnlyComplaints) {
  const char *unmatched = "N_EINCL without an open N_BINCL at symtab pos %d";
  const int before = complaints(unmatched);
  process_one_symbol(N_EINCL, 0, 0, "", *record);
  process_one_symbol(N_BINCL, 0, 1, "h.h", *record);
  process_one_symbol(N_EINCL, 0, 0, "", *record);
  process_one_symbol(N_EINCL, 0, 0, "", *record);
  // The first and the last N_EINCL have no partner. The one after the N_BINCL has, and closes h.h.
  EXPECT_EQ(complaints(unmatched), before + 2);
  EXPECT_EQ(builder.current_subfile()->name, "stabs.c");
}

TEST_F(StabsParsing, ContinuedTextIsReadAsOne) {
  const char *rest[] = {"y:1,32,32;;"};
  size_t next = 0;
  // Gives the next piece of a continued stab, or null when there is none.
  stabs().next_symbol_text_func = [&]() -> const char * { return next < 1 ? rest[next++] : nullptr; };
  read("1=r1;-2147483648;2147483647;");
  // The backslash at the end asks for the next piece, which brings the member y and the end of the
  // structure.
  type *s = read("2=s8x:1,0,32;\\");
  ASSERT_EQ(s->code(), TYPE_CODE_STRUCT);
  EXPECT_EQ(s->fields().size(), 2u);
}

TEST_F(StabsParsing, SymbolDescriptors) {
  define_symbol(0, "int:t1=r1;-2147483648;2147483647;", 0, N_LSYM, *record);
  symbol *global = define_symbol(0, "counter:G1", 0, N_GSYM, *record);
  ASSERT_NE(global, nullptr);
  // The address of a global is not in its stab. The class stays LOC_STATIC until scan_file_globals
  // looks for a minimal symbol at the end of the test.
  EXPECT_EQ(global->aclass(), LOC_STATIC);
  symbol *tag = define_symbol(0, "point:T2=s8x:1,0,32;y:1,32,32;;", 0, N_LSYM, *record);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->domain, STRUCT_DOMAIN);
  EXPECT_EQ(tag->type->main_type->tag_name, "point");
  // Tt makes one stab both a tag and a typedef, so the type also gets the name word.
  symbol *both = define_symbol(0, "word:Tt3=u4i:1,0,32;;", 0, N_LSYM, *record);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->type->name(), "word");
  // A blank name gives no symbol, but the type in the stab is still defined, as the next line
  // shows.
  EXPECT_EQ(define_symbol(0, " :t4=*1", 0, N_LSYM, *record), nullptr);
  EXPECT_EQ(read("4")->code(), TYPE_CODE_PTR);

  // The backslash in the stab keeps the quote after it from ending the string.
  symbol *text = define_symbol(0, "greeting:c=s'it\\'s'", 0, N_LSYM, *record);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->aclass(), LOC_CONST_BYTES);
  EXPECT_EQ(text->type->length, 5u); // four characters and the zero
  symbol *number = define_symbol(0, "answer:c=i42", 0, N_LSYM, *record);
  EXPECT_EQ(number->ginfo.value.ivalue, 42);

  symbol *param = define_symbol(68, "a:p1", 0, N_PSYM, *record);
  EXPECT_EQ(param->aclass(), LOC_ARG);
  EXPECT_TRUE(param->is_argument);
  // The return type comes before the first semicolon and the parameters after it; the closing 0
  // adds none.
  symbol *function = define_symbol(0x1000, "add:F1;1;1;0", 0, N_FUN, *record);
  EXPECT_EQ(function->aclass(), LOC_BLOCK);
  EXPECT_EQ(function->type->fields().size(), 2u);
  EXPECT_EQ(define_symbol(0, "nocolon", 0, N_LSYM, *record), nullptr);
  // A method name that is not whole stops the read, with or without a type after it.
  for (const char *text : {"-nocolon", "+[Box open:t1", "-[Box"})
    EXPECT_THROW(define_symbol(0, text, 0, N_LSYM, *record), vesk_exception) << text;
  // A whole method name that ends the stab is accepted, with no symbol and no error.
  EXPECT_EQ(define_symbol(0, "-[Box open]", 0, N_LSYM, *record), nullptr);

  // A name after the compiler's marker is one of its own, an ordinary name, or complained of and kept.
  const char *unknown = "Unknown C++ symbol name `%s'";
  const struct {
    const char *text;
    std::string_view name;
    int complaints;
  } marked[] = {{"$t:p1", "this", 0},
                {"$e:G1", "eh_throw", 0},
                {"$vtbl:G1", "$vtbl", 0},
                {"._x:G1", "._x", 0},
                {"$q:G1", "$q", 1}};
  for (const auto &m : marked) {
    // Counted anew for each name, so that a complaint is put down to the row that caused it.
    const int before = complaints(unknown);
    symbol *sym = define_symbol(0, m.text, 0, N_GSYM, *record);
    ASSERT_NE(sym, nullptr) << m.text;
    EXPECT_EQ(sym->ginfo.name, m.name) << m.text;
    EXPECT_EQ(complaints(unknown) - before, m.complaints) << m.text;
  }

  // A global without a minimal symbol ends unresolved.
  scan_file_globals(*record);
  EXPECT_EQ(global->aclass(), LOC_UNRESOLVED);
}

TEST_F(StabsParsing, CommonBlocksAndReferences) {
  const int unmatched = complaints("ECOMM symbol unmatched by BCOMM");
  common_block_end(*record);
  EXPECT_EQ(complaints("ECOMM symbol unmatched by BCOMM"), unmatched + 1);
  const char *text = "#12=foo";
  // The parser moves this pointer past the number and the equals sign, so the rest is the name
  // foo; text itself still points to the start.
  const char *p = text;
  EXPECT_EQ(symbol_reference_defined(p), 12);
  EXPECT_STREQ(p, "foo");
  // The reference is entered with a null symbol, so the search for 12 gives null too, like the
  // searches for numbers outside the table.
  ref_add(12, nullptr, text, 0);
  EXPECT_EQ(ref_search(12), nullptr);
  EXPECT_EQ(ref_search(-1), nullptr);
  EXPECT_EQ(ref_search(500), nullptr);
  // The references are shared state, so they are cleared for the next test.
  stabsread_clear_cache();
}

// The Sun forms state sign and size outright: after b come s or u, perhaps a letter for the kind,
// the size in bytes, an offset and the number of bits. So bu1;0;8; is an unsigned type of one
// byte, bsb1;0;8; a boolean and bs0;0;0; void. R gives a floating format and its size.
TEST_F(StabsParsing, SunTypesAttributesAndEmptyMethodArguments) {
  struct row {
    const char *text;
    type_code code;
    unsigned length;
    bool is_unsigned;
  } rows[] = {
      {"50=bs4;0;32;", TYPE_CODE_INT, 4, false},   {"51=bu1;0;8;", TYPE_CODE_INT, 1, true},
      {"52=bsb1;0;8;", TYPE_CODE_BOOL, 1, false},  {"53=bs0;0;0;", TYPE_CODE_VOID, 1, false},
      {"54=R1;4;", TYPE_CODE_FLT, 4, false},       {"55=R3;8;", TYPE_CODE_COMPLEX, 8, false},
      {"56=bx4;0;32;", TYPE_CODE_ERROR, 0, false},
  };
  read("1=r1;-2147483648;2147483647;");
  for (const row &r : rows) {
    type *t = read(r.text);
    EXPECT_EQ(t->code(), r.code) << r.text;
    // The error type has no size worth comparing.
    if (r.code != TYPE_CODE_ERROR) EXPECT_EQ(t->length, r.length) << r.text;
    EXPECT_EQ(t->is_unsigned(), r.is_unsigned) << r.text;
  }
  // A complex number of 8 bytes is made of two parts of 4.
  EXPECT_EQ(read("55")->target()->length, 4u);

  // The attribute S turns the array that follows into a string, and V marks one as a vector.
  type *text = read("57=@S;ar1;0;3;1");
  EXPECT_EQ(text->code(), TYPE_CODE_STRING);
  type *vector = read("58=@V;ar1;0;3;1");
  EXPECT_TRUE(vector->main_type->flag_vector);
  EXPECT_EQ(read("59=@s8;")->code(), TYPE_CODE_ERROR);
  // An '@' before a type number is a pointer to a member, also after an attribute.
  read("62=s4x:1,0,32;;");
  // The class is named first and the type of the member after the comma.
  for (const char *text : {"63=@62,1", "64=@s32;@62,1"}) {
    type *member = read(text);
    ASSERT_EQ(member->code(), TYPE_CODE_MEMBERPTR) << text;
    EXPECT_EQ(member->target()->code(), TYPE_CODE_INT) << text;
    EXPECT_EQ(member->main_type->vptr_basetype(), read("62")) << text;
  }

  const char *empty = "Invalid (empty) method arguments";
  const int before = complaints(empty);
  read("60=s4;");
  // A method of class 60 that returns type 1, with its argument list missing. It is read as a
  // method without arguments and complained of once.
  type *method = read("61=#60,1;");
  EXPECT_EQ(method->code(), TYPE_CODE_METHOD);
  EXPECT_TRUE(method->fields().empty());
  EXPECT_EQ(complaints(empty), before + 1);
}

TEST_F(StabsParsing, CrossReferencesFindThePendingTag) {
  define_symbol(0, "foo:T70=s4;", 0, N_LSYM, *record);
  type *foo = read("70");
  // The tag foo is known in this file, so the reference gives the same object and no stub.
  EXPECT_EQ(read("71=xsfoo:"), foo);
  // No bar has been defined, so a stub with that tag stands for it.
  type *stub = read("72=xsbar:");
  EXPECT_EQ(stub->code(), TYPE_CODE_STRUCT);
  EXPECT_TRUE(stub->main_type->flag_stub);
  EXPECT_EQ(stub->main_type->tag_name, "bar");
  // The colons inside the angle brackets belong to the name; the one after them ends it.
  type *templated = read("73=xsbox<ns::item>:");
  EXPECT_EQ(templated->main_type->tag_name, "box<ns::item>");
  const char *unknown = "Unrecognized cross-reference type `%c'";
  const int before = complaints(unknown);
  EXPECT_EQ(read("74=xqbaz:")->code(), TYPE_CODE_STRUCT);
  EXPECT_EQ(complaints(unknown), before + 1);
  // An enumeration's number taken again for a structure: its constants, which have no type, are not its members.
  EXPECT_EQ(read("75=eRED:0,GREEN:1,;")->fields().size(), 2u);
  // The fields of the enumeration must be dropped with its kind, or code that walks the members of
  // the structure would meet fields without a type.
  type *again = read("75=xsother:");
  EXPECT_EQ(again->code(), TYPE_CODE_STRUCT);
  EXPECT_TRUE(again->fields().empty());
}

TEST_F(StabsParsing, BitFieldsAndSplitDestructors) {
  read("1=r1;-2147483648;2147483647;");
  read("2=eone:1,;");
  // A bit size is dropped when the member fills its type at a fitting position, as a does at bit
  // 64 and c, an enumeration, at bit 96. The member b is as long as an int but starts at bit 4, so
  // it stays a bit-field. With position and size both 0, d is marked as ignored, which is bit 3 of
  // the mask, 0x8.
  type *s = read("3=s16a:1,64,32;b:1,4,32;c:2,96,32;d:1,0,0;;");
  ASSERT_EQ(s->fields().size(), 4u);
  EXPECT_EQ(s->fields()[0].bitsize, 0u);
  EXPECT_EQ(s->fields()[1].bitsize, 32u);
  EXPECT_EQ(s->fields()[2].bitsize, 0u);
  const cplus_struct_type &c = *s->main_type->type_specific.cplus_stuff;
  ASSERT_FALSE(c.ignore_field_bits.empty());
  EXPECT_EQ(c.ignore_field_bits[0], 0x8);

  // Both methods are listed under A, and the physical names tell the constructor, C1, from the
  // destructor, D1.
  type *a = read("4=s4x:1,0,32;A::5=##1;:_ZN1AC1Ev;2A.6=##1;:_ZN1AD1Ev;2A.;;");
  const cplus_struct_type &ac = *a->main_type->type_specific.cplus_stuff;
  ASSERT_EQ(ac.fn_fieldlists.size(), 2u);
  // The destructors' list is split off before the list they came from.
  EXPECT_EQ(ac.fn_fieldlists[0].name, "~A");
  ASSERT_EQ(ac.fn_fieldlists[0].fn_fields.size(), 1u);
  EXPECT_EQ(ac.fn_fieldlists[0].fn_fields[0].physname, "_ZN1AD1Ev");
  EXPECT_EQ(ac.fn_fieldlists[1].name, "A");
  ASSERT_EQ(ac.fn_fieldlists[1].fn_fields.size(), 1u);
  EXPECT_EQ(ac.fn_fieldlists[1].fn_fields[0].physname, "_ZN1AC1Ev");
}

TEST_F(StabsParsing, MethodListsKeepTheNamesTheirPhysicalNamesGive) {
  // Needed for this test: with these services the method name is taken from the physical name, so
  // old becomes a_rather_long_method_name.
  install_cplus_name_services();
  read("1=r1;-2147483648;2147483647;");
  type *t = read("2=s4x:1,0,32;old::3=##1;:_ZN4base25a_rather_long_method_nameEv;2A.;;");
  type *u = read("4=s4y:1,0,32;other::5=##1;:_ZN4base26another_rather_long_methodEv;2A.;;");
  std::vector<std::string> churn;
  // These strings take up memory that was freed before. A method name that pointed to a temporary
  // would now be likely to read as something else.
  for (int i = 0; i < 64; ++i) churn.emplace_back(40, char('a' + i % 26));
  ASSERT_EQ(t->main_type->type_specific.cplus_stuff->fn_fieldlists.size(), 1u);
  EXPECT_EQ(t->main_type->type_specific.cplus_stuff->fn_fieldlists[0].name, "a_rather_long_method_name");
  EXPECT_EQ(u->main_type->type_specific.cplus_stuff->fn_fieldlists[0].name, "another_rather_long_method");
}

TEST_F(StabsParsing, BlocksAfterAMarkerAndNestedFunctions) {
  const char *unmatched = "unmatched N_LBRAC before symtab pos %d";
  const int before = complaints(unmatched);
  // An N_OPT text that names another compiler changes how the brackets of the following functions
  // are treated.
  process_one_symbol(N_OPT, 0, 0, "other compiler", *record);
  process_one_symbol(N_FUN, 0, 0x100, "f:F1=r1;-2147483648;2147483647;", *record);
  // Ignored: the outermost pair of each function under this marker.
  process_one_symbol(N_LBRAC, 1, 0x0, "", *record);
  process_one_symbol(N_LBRAC, 2, 0x4, "", *record);
  // The bracket at level 2 is still open, so a new function cannot start here: it is complained of
  // and g is not defined.
  process_one_symbol(N_FUN, 0, 0x200, "g:F1", *record);
  EXPECT_EQ(complaints(unmatched), before + 1);
  EXPECT_EQ(builder.find_symbol_in_list(builder.global_symbols, "g"), nullptr);
  process_one_symbol(N_RBRAC, 2, 0x8, "", *record);
  process_one_symbol(N_RBRAC, 1, 0xc, "", *record);
  // The brackets are closed in reverse order and then the function ends, so f is finished in spite
  // of the stray start within it.
  process_one_symbol(N_FUN, 0, 0x10, "", *record);
  EXPECT_NE(builder.find_symbol_in_list(builder.global_symbols, "f"), nullptr);
}

} // namespace
} // namespace vesk
