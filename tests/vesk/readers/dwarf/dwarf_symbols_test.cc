// Types, symbols, scopes and macros that the DWARF reader makes of programs the compiler built with debugging
// information. The expected layouts follow from C and the SPARC ABI.
#include "../linked_program.h"
#include "vesk/readers/dwarf/call_sites.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/readers/elf/elf_reader.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/macro_table.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace vesk {

// Declared outside the unnamed namespace on purpose: inside it, this would name a different
// function, local to this translation unit.
void _initialize_dwarf2_read();

namespace {

// Tests depend on the layout of this text. `local` is declared on its 25th line, both macros are
// in force on the 30th, and `WIDTH` is gone by the 33rd. A line added or removed above those
// places shifts the expected numbers. The initial values are of little concern; the types, scopes
// and storage classes are what the tests look at.
constexpr std::string_view program = R"(struct point { int x, y; };
union number { int i; float f; };
enum colour { red, green = 4, blue };
enum bitset { one = 1, two = 2, four = 4 };
enum sign { below = -1, above = 1 };
struct flags { unsigned a : 3; unsigned b : 5; int c : 4; };
struct node { struct node *next; int value; };
typedef int (*binop)(int, int);
int add(int a, int b) { return a + b; }
struct point origin = {3, 4};
union number num = {7};
enum colour shade = green;
enum bitset set = two;
enum sign direction = below;
int table[5] = {1, 2, 3, 4, 5};
const int limits[3] = {1, 2, 3};
struct flags bits = {5, 17, -3};
struct node chain = {0, 1};
binop op = add;
const char *greeting = "hi";
static int counter = 9;
#define WIDTH 80
#define AREA(w, h) ((w) * (h))
int main(void) {
  int local = counter + table[2];
  {
    int inner = local * 2;
    local += inner;
  }
  return add(local, origin.x) + bits.a + AREA(WIDTH, 2);
}
#undef WIDTH
)";

// Each test compiles a program with the cross compiler, loads the binary and then asks the symbol
// tables by name. `load` must therefore come before `global`, `type_of` and the other lookups.
class dwarf_symbols : public testing::linked_program_test {
protected:
  static void SetUpTestSuite() {
    linked_program_test::SetUpTestSuite();
    // The function-local static makes the registration run once in the process, even if the suite
    // is set up again, and the base class has finished its own setup by then.
    [[maybe_unused]] static const bool registered = (_initialize_dwarf2_read(), true);
  }

  /// The program compiled with `options` and loaded.
  objfile *load(const std::string &options, std::string_view text = program, std::string_view driver = "pelk",
                std::string_view file = "prog.c") {
    const std::string source = dir_.write(file, text), binary = dir_ / "prog";
    // The compiler runs inside the source's directory and is given the bare file name, so the
    // debugging information refers to "prog.c" and not to the path of the temporary directory.
    const std::string command = ::format("cd %s && %s/bin/sparc-qel-elf-%s -specs=leon3.specs %s %s -o %s",
                                         std::string(std::filesystem::path(source).parent_path()), VESK_TEST_STAGE,
                                         driver, options, file, binary);
    // A failed compilation prints the command but does not end the test, so later failures in the
    // same test may be mere consequences of this one.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return symbol_file_add(binary, 0, nullptr, 0);
  }

  // Looks a name up without a block. Structure tags need `STRUCT_DOMAIN`, while variables,
  // functions and enumerators are found in the default domain. A missing name is recorded as a
  // failure and null is returned.
  static symbol *global(std::string_view name, domain_enum domain = VAR_DOMAIN) {
    symbol *sym = lookup_symbol(name, nullptr, domain, nullptr);
    EXPECT_NE(sym, nullptr) << name;
    return sym;
  }
  // The name has to exist, since the symbol is used without a further check.
  static type *type_of(std::string_view name) { return global(name)->type; }

  /// The fields of a struct, union or enum as name and place: bit position and size, or the enumerator's value.
  static std::map<std::string, std::pair<int64_t, unsigned>> fields(type *t) {
    // A map makes the comparison independent of the order of the members. A size of 0 marks an
    // ordinary member: `y` in `struct point` is {32, 0}, while the bit-field `b` in `struct flags`
    // is {3, 5}.
    std::map<std::string, std::pair<int64_t, unsigned>> result;
    // Typedefs are peeled off first, because the members belong to the type underneath. `loc` is
    // read according to `loc_kind`, so an enumerator gives its value and a member its bit
    // position.
    for (const field &f : check_typedef(t)->fields())
      result[std::string(f.name)] = {f.loc_kind == FIELD_LOC_KIND_ENUMVAL ? f.loc.enumval : f.loc.bitpos, f.bitsize};
    return result;
  }
};

TEST_F(dwarf_symbols, AggregatesHaveTheirMembersInPlace) {
  load("-g -O0");
  type *point = type_of("origin");
  EXPECT_EQ(point->code(), TYPE_CODE_STRUCT);
  EXPECT_EQ(point->main_type->tag_name, "point");
  EXPECT_EQ(point->length, 8u);
  using place = std::pair<int64_t, unsigned>;
  EXPECT_EQ(fields(point), (std::map<std::string, place>{{"x", {0, 0}}, {"y", {32, 0}}}));

  type *number = type_of("num");
  EXPECT_EQ(number->code(), TYPE_CODE_UNION);
  EXPECT_EQ(number->length, 4u);
  // Both members begin at bit 0, which is what sets a union apart from a structure in this map.
  EXPECT_EQ(fields(number), (std::map<std::string, place>{{"i", {0, 0}}, {"f", {0, 0}}}));

  // Bit positions count from the most significant end of a big-endian word.
  EXPECT_EQ(fields(type_of("bits")), (std::map<std::string, place>{{"a", {0, 3}}, {"b", {3, 5}}, {"c", {8, 4}}}));

  // A structure that points to itself gets the same type back.
  type *node = type_of("chain");
  ASSERT_EQ(node->fields().size(), 2u);
  type *next = check_typedef(node->fields()[0].type);
  EXPECT_EQ(next->code(), TYPE_CODE_PTR);
  // This compares pointers, so a second, equal `struct node` built for the member would not pass.
  // `target` must lead back to the very object that is still being filled when `next` is read.
  EXPECT_EQ(next->target(), node);

  // In C a tag lives in a namespace of its own, so it has a separate symbol. That symbol and the
  // variable `origin` share one type object.
  symbol *tag = global("point", STRUCT_DOMAIN);
  EXPECT_EQ(tag->aclass(), LOC_TYPEDEF);
  EXPECT_EQ(tag->type, point);
}

TEST_F(dwarf_symbols, EnumerationsKnowTheirValuesAndWhetherTheyAreFlags) {
  load("-g -O0");
  using place = std::pair<int64_t, unsigned>;
  type *colour = type_of("shade");
  EXPECT_EQ(colour->code(), TYPE_CODE_ENUM);
  // `blue` has no value of its own in the source and follows `green`: 4 + 1 = 5.
  EXPECT_EQ(fields(colour), (std::map<std::string, place>{{"red", {0, 0}}, {"green", {4, 0}}, {"blue", {5, 0}}}));
  EXPECT_TRUE(colour->is_unsigned());
  // 5 is binary 101 and shares a bit with 4, so the values cannot be combined as flags. In
  // `bitset` the values 1, 2 and 4 are disjoint bits.
  EXPECT_FALSE(colour->main_type->flag_flag_enum);
  EXPECT_TRUE(type_of("set")->main_type->flag_flag_enum);
  // The value -1 makes the whole enumeration signed, and a negative value also rules out flags.
  EXPECT_FALSE(type_of("direction")->is_unsigned());
  EXPECT_FALSE(type_of("direction")->main_type->flag_flag_enum);

  // Enumerators are symbols among the ordinary names, found without naming their enumeration, and
  // carry their value in the symbol itself.
  symbol *green = global("green");
  EXPECT_EQ(green->aclass(), LOC_CONST);
  EXPECT_EQ(green->ginfo.value.ivalue, 4);
}

TEST_F(dwarf_symbols, ArraysPointersAndFunctionsHaveTheirShapes) {
  load("-g -O0");
  type *table = type_of("table");
  EXPECT_EQ(table->code(), TYPE_CODE_ARRAY);
  // Five elements of 4 bytes make 20. The upper bound further down is the last valid index, 4, and
  // not the count.
  EXPECT_EQ(table->length, 20u);
  int64_t low = 0, high = 0;
  ASSERT_TRUE(get_array_bounds(table, &low, &high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 4);

  // The qualifier of a const array goes to its elements.
  type *limits = type_of("limits");
  ASSERT_EQ(limits->code(), TYPE_CODE_ARRAY);
  EXPECT_EQ(limits->instance_flags & TYPE_INSTANCE_FLAG_CONST, 0);
  EXPECT_NE(limits->target()->instance_flags & TYPE_INSTANCE_FLAG_CONST, 0);

  type *greeting = type_of("greeting");
  ASSERT_EQ(greeting->code(), TYPE_CODE_PTR);
  EXPECT_NE(greeting->target()->instance_flags & TYPE_INSTANCE_FLAG_CONST, 0);
  EXPECT_EQ(greeting->target()->name(), "char");
  // Plain `char` is a type distinct from both `signed char` and `unsigned char`, and this flag
  // records that the source gave no sign.
  EXPECT_TRUE(greeting->target()->main_type->flag_nosign);

  type *binop = type_of("op");
  EXPECT_EQ(binop->code(), TYPE_CODE_TYPEDEF);
  EXPECT_EQ(binop->name(), "binop");
  // Two steps are taken here: `check_typedef` goes from `binop` to the pointer, and `target` from
  // the pointer to the function type. The fields of a function type are its parameters.
  type *function = check_typedef(binop)->target();
  ASSERT_EQ(function->code(), TYPE_CODE_FUNC);
  EXPECT_TRUE(function->main_type->flag_prototyped);
  ASSERT_EQ(function->fields().size(), 2u);
  EXPECT_EQ(function->fields()[0].type->name(), "int");
  EXPECT_EQ(function->target()->name(), "int");
}

TEST_F(dwarf_symbols, VariablesLiveWhereTheirLocationsSay) {
  objfile *record = load("-g -O0");
  ASSERT_NE(record, nullptr);
  // A plain address is static storage, at the minimal symbol's address.
  for (const char *name : {"origin", "table", "counter"}) {
    // `counter` has internal linkage, so it is sought among the static symbols. The comparison
    // goes through a `string_view` because comparing two `const char *` would compare addresses.
    symbol *sym = name == std::string_view("counter") ? lookup_symbol_static(name, nullptr, VAR_DOMAIN) : global(name);
    // A second try for names that the first lookup did not give, before the test counts them as
    // missing.
    if (sym == nullptr) sym = lookup_static_symbol_aux(name, VAR_DOMAIN);
    ASSERT_NE(sym, nullptr) << name;
    EXPECT_EQ(sym->aclass(), LOC_STATIC) << name;
    // The two addresses come from different sources, the debugging information and the ELF symbol
    // table, so their agreement shows that the location was decoded and placed correctly.
    EXPECT_EQ(sym->ginfo.value.address, lookup_minimal_symbol(name).address()) << name;
  }

  // A local lives in the frame: its class is the DWARF expression's, it needs a frame, and main has a frame base.
  symbol *main_function = global("main");
  // For a function the symbol's value is its outermost block, which the scope checks below start
  // from.
  ASSERT_EQ(main_function->aclass(), LOC_BLOCK);
  const block *body = main_function->ginfo.value.block;
  EXPECT_EQ(body->startaddr, lookup_minimal_symbol("main").address());
  EXPECT_NE(symbol_impl_of(main_function->aclass_index).ops_block, nullptr);
  symbol *local = lookup_symbol_aux_block("local", body, VAR_DOMAIN);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->aclass_index, dwarf2_symbol_classes_of().locexpr_index);
  // At -O0 a local is kept in the stack frame, so its address cannot be computed without a frame,
  // unlike the static variables above.
  EXPECT_TRUE(symbol_impl_of(local->aclass_index).ops_computed->read_needs_frame(local));
  EXPECT_FALSE(local->is_argument);
  EXPECT_EQ(local->line, 25);

  // The inner scope is a block of its own inside main's.
  bool found_inner = false;
  // The parent must be exactly the body of `main`: if `inner` had been put straight into that
  // body, or into some deeper block, the flag would stay false.
  for (const block *b : main_function->symtab->blockvector->blocks)
    if (b->superblock == body && lookup_symbol_aux_block("inner", b, VAR_DOMAIN)) found_inner = true;
  EXPECT_TRUE(found_inner);

  symbol *add = global("add");
  symbol *a = lookup_symbol_aux_block("a", add->ginfo.value.block, VAR_DOMAIN);
  ASSERT_NE(a, nullptr);
  // Parameters and locals are stored alike; this flag tells them apart, and for `local` it was
  // false.
  EXPECT_TRUE(a->is_argument);
}

TEST_F(dwarf_symbols, TheThirdLevelGivesTheProgramsMacros) {
  // Macros are recorded at level 3 of the debugging information and not at plain `-g`, which the
  // other tests use.
  load("-g3 -O0");
  symbol *main_function = global("main");
  ASSERT_NE(main_function->symtab->macro_table, nullptr);
  macro_table &table = *main_function->symtab->macro_table;
  macro_source_file *file = macro_main(table);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::filesystem::path(std::string(file->filename)).filename(), "prog.c");
  // A lookup needs a position, because a macro has a meaning from its definition to its #undef.
  // The position 30 is inside that stretch for both names.
  const macro_definition *area = macro_lookup_definition(file, 30, "AREA");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->kind, macro_function_like);
  EXPECT_EQ(area->replacement, "((w) * (h))");
  ASSERT_NE(macro_lookup_definition(file, 30, "WIDTH"), nullptr);
  EXPECT_EQ(macro_lookup_definition(file, 30, "WIDTH")->replacement, "80");
  // Undefined after its #undef.
  EXPECT_EQ(macro_lookup_definition(file, 33, "WIDTH"), nullptr);
}

TEST_F(dwarf_symbols, OptimisedCallsAreRecordedByTheirReturnAddresses) {
  // `noinline` keeps `helper` a real call at -O2, and adding 2 to the result leaves work after it,
  // so `caller` cannot turn the call into a jump that does not return to it.
  load("-g -O2", R"(extern int helper(int);
__attribute__((noinline)) int helper(int x) { return x * 3; }
int caller(int y) { return helper(y + 1) + 2; }
int main(void) { return caller(4); }
)");
  symbol *caller = global("caller");
  ASSERT_NE(caller->symtab->call_sites, nullptr);
  const call_site_table &sites = *caller->symtab->call_sites;
  EXPECT_TRUE(std::is_sorted(sites.pcs.begin(), sites.pcs.end()));
  const block *body = caller->ginfo.value.block;
  const CORE_ADDR helper = global("helper")->ginfo.value.block->startaddr;
  int calls_of_helper = 0;
  for (size_t at = 0; at < sites.pcs.size(); ++at) {
    const CORE_ADDR pc = sites.pcs[at];
    const call_site *site = sites.sites[at];
    EXPECT_EQ(site->pc, pc);
    EXPECT_EQ(sites.find(pc), site);
    // A return address lies after its call, so it cannot equal the start of the function but may
    // equal its end when the call is the last thing there. Hence the lower bound is excluded and
    // the upper one included. Sites in `main` are left out too, which matters if `caller` was
    // inlined there.
    if (pc <= body->startaddr || pc > body->endaddr) continue;
    // The target is either an address or a name, and `target_kind` must be tested first because it
    // says which member is valid.
    const bool to_helper =
        (site->target_kind == FIELD_LOC_KIND_PHYSADDR && site->target.physaddr == helper) ||
        (site->target_kind == FIELD_LOC_KIND_PHYSNAME && site->target.physname == std::string("helper"));
    calls_of_helper += to_helper;
  }
  EXPECT_EQ(calls_of_helper, 1);
}

TEST(unit_call_sites, SitesInAnyOrderAreFoundOnceAndTabledByAddress) {
  // The cases are ascending, mixed, descending and empty, plus a last list that is filled by the
  // loops below.
  std::vector<std::vector<CORE_ADDR>> orders = {
      {0x100, 0x108, 0x110, 0x200}, {0x200, 0x100, 0x110, 0x108}, {0x110, 0x108, 0x100}, {}, {}};
  // Very many, in order and then out of it.
  for (CORE_ADDR pc = 0x1000; pc < 0x1000 + 2000 * 8; pc += 8) orders.back().push_back(pc);
  // 2000 ascending addresses are followed by 32 descending ones, 0x100 down to 8, all below the
  // first 2000. The loop ends when the unsigned `pc` is exactly 0, which it reaches because 0x100
  // is a multiple of 8.
  for (CORE_ADDR pc = 0x100; pc > 0; pc -= 8) orders.back().push_back(pc);
  for (const std::vector<CORE_ADDR> &order : orders) {
    SCOPED_TRACE(order.size());
    unit_call_sites sites;
    // The vector has its full size from the start, so the addresses handed to `add` stay valid.
    std::vector<call_site> records(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
      // Asking right before and right after each insertion, and again for the first address,
      // catches an answer that goes stale when the container changes its form as it grows.
      EXPECT_FALSE(sites.contains(order[i])) << std::hex << order[i];
      records[i].pc = order[i];
      sites.add(order[i], &records[i]);
      EXPECT_TRUE(sites.contains(order[i])) << std::hex << order[i];
      EXPECT_TRUE(sites.contains(order[0]));
      // No list contains 0x104, which is not a multiple of 8, or 0x30000, which is above them all:
      // one probe falls between entries and the other beyond them.
      EXPECT_FALSE(sites.contains(0x104));
      EXPECT_FALSE(sites.contains(0x30000));
    }
    for (CORE_ADDR pc : order) EXPECT_TRUE(sites.contains(pc)) << std::hex << pc;
    objalloc arena;
    const call_site_table *table = make_call_site_table(sites, arena);
    if (order.empty()) {
      // A unit without call sites gets no table at all, so users must be ready for null.
      EXPECT_EQ(table, nullptr);
      continue;
    }
    ASSERT_NE(table, nullptr);
    std::vector<CORE_ADDR> sorted = order;
    std::ranges::sort(sorted);
    EXPECT_EQ(std::vector<CORE_ADDR>(table->pcs.begin(), table->pcs.end()), sorted);
    // The table must yield the same record that was added for the address, so sorting the
    // addresses has to move the records along with them.
    for (const call_site &record : records) EXPECT_EQ(table->find(record.pc), &record);
  }
}

TEST_F(dwarf_symbols, CplusplusNamesAreQualifiedByTheirScopes) {
  // `g` is declared in the class and defined outside it, while `f` is inline and const. The pair
  // covers a method with a separate definition and one whose name needs a qualifier.
  load("-g -O0", R"(namespace N {
struct S { int v; int f(int x) const { return v + x; } static int g(); };
int S::g() { return 2; }
}
template <int K> struct A { int a[K]; };
namespace { int hidden = 3; }
A<3> three;
N::S s = {4};
int main() { return s.f(1) + N::S::g() + hidden + three.a[0]; }
)",
       "pelk++", "prog.cc");
  type *s_type = type_of("s");
  EXPECT_EQ(s_type->name(), "N::S");
  EXPECT_EQ(type_of("three")->name(), "A<3>");
  // The method's physical name: from the linkage name when there is one, and the const from its object pointer.
  const auto &methods = check_typedef(s_type)->main_type->type_specific.cplus_stuff->fn_fieldlists;
  // Keyed by the plain method name, which is enough here because neither `f` nor `g` is
  // overloaded. A missing method reads as an empty string and fails the comparison below.
  std::map<std::string, std::string> physnames;
  for (const fn_fieldlist &list : methods)
    for (const fn_field &method : list.fn_fields) physnames[std::string(list.name)] = std::string(method.physname);
  EXPECT_EQ(physnames["f"], "N::S::f(int) const");
  EXPECT_EQ(physnames["g"], "N::S::g()");
  // A name in an unnamed namespace is still qualified, with a placeholder for the scope, and it is
  // static to its file.
  EXPECT_NE(lookup_static_symbol_aux("(anonymous namespace)::hidden", VAR_DOMAIN), nullptr);
}

} // namespace
} // namespace vesk
