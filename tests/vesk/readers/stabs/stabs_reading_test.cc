// Reading the stabs of linked programs: the first pass into partial symtabs, through each of the entries that the
// other readers call, and the expansion of a table into its symbols, blocks and lines.
#include "../linked_program.h"
#include "orx/core/handle.h"
#include "vesk/readers/stabs/stabs_reader.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/types/type.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

/// Two source files: the first includes a header whose type the second uses through N_EXCL. The linker gives the
/// N_BINCL the sum of the characters of the header's stabs, 2339, which is what the N_EXCL names.
constexpr std::string_view two_files = R"stabs(	.stabs	"one.c",100,0,0,.Lone
	.text
.Lone:
	.stabs	"int:t(0,1)=r(0,1);-2147483648;2147483647;",128,0,0,0
	.stabs	"pair.h",130,0,0,77
	.stabs	"pair:T(1,1)=s8a:(0,1),0,32;b:(0,1),32,32;;",128,0,0,0
	.stabs	"",162,0,0,0
	.global	start
	.type	start, #function
start:
	.stabs	"start:F(0,1)",36,0,3,start
	.stabs	"p:p(1,1)",160,0,3,68
	.stabn	68,0,4,.La-start
.La:	save	%sp, -104, %sp
	.stabs	"inner:(0,1)",128,0,5,-4
	.stabn	192,0,0,.Lb-start
.Lb:	.stabn	68,0,6,.Lc-start
.Lc:	nop
	.stabn	224,0,0,.Ld-start
.Ld:	ret
	 restore
.Le:	.size	start, .-start
	.stabs	"",36,0,0,.Le-start
	.stabs	"",100,0,0,.Lend1
.Lend1:
	.stabs	"two.c",100,0,0,.Ltwo
.Ltwo:
	.stabs	"int:t(0,1)=r(0,1);-2147483648;2147483647;",128,0,0,0
	.stabs	"pair.h",194,0,0,2339
	.global	other
	.type	other, #function
other:
	.stabs	"other:F(0,1)",36,0,2,other
	.stabn	68,0,2,.Lf-other
.Lf:	retl
	 nop
.Lg:	.size	other, .-other
	.stabs	"",36,0,0,.Lg-other
	.data
	.global	shared
shared:	.word	1, 2
	.stabs	"shared:G(1,1)",32,0,1,0
	.text
	.stabs	"",100,0,0,.Lend2
.Lend2:
)stabs";

class stabs_reading : public testing::linked_program_test {
protected:
  // Links the source and reads the result as a symbol file, so the first pass over the stabs has
  // been made when this returns. A failed link is reported here, and callers check the record for
  // null.
  objfile *load(std::string_view name, std::string_view source) {
    const std::string path = testing::link_program(dir_, name, source);
    EXPECT_FALSE(path.empty());
    return symbol_file_add(path, 0, nullptr, 0);
  }
  // Finds a section by name, or gives null. The pointer is into the record's own list of sections.
  static asection *section(objfile &record, std::string_view name) {
    for (asection &s : record.oorx->sections)
      if (s.name == name) return &s;
    return nullptr;
  }
  // The source names in the order of psymtabs_of, which is newest first; the tests index the
  // tables by this order.
  static std::vector<std::string> table_names(const objfile &record) {
    std::vector<std::string> names;
    for (const partial_symtab *pst : psymtabs_of(record)) names.emplace_back(pst->filename);
    return names;
  }
};

TEST_F(stabs_reading, TablesForEachSourceAndHeaderWithTheirDependencies) {
  objfile *record = load("two", two_files);
  ASSERT_NE(record, nullptr);
  // Newest first: the header's own table follows the file that included it.
  EXPECT_EQ(table_names(*record), (std::vector<std::string>{"two.c", "pair.h", "one.c"}));
  // Index 0 is the newest table, that of two.c. It depends on one.c because its N_EXCL names the
  // header whose types were read there.
  partial_symtab *two = psymtabs_of(*record)[0];
  ASSERT_EQ(two->dependencies.size(), 1u);
  EXPECT_EQ(two->dependencies[0]->filename, "one.c");

  // Expanding the second file reads the first, whose header gave the type of its global.
  symtab *expanded = psymtab_to_symtab(*record, two);
  ASSERT_NE(expanded, nullptr);
  // The dependency has to be expanded first: two.c uses type (1,1), but the definition of that
  // type stands in the stabs of one.c.
  EXPECT_TRUE(two->dependencies[0]->readin);
  const block *global = expanded->blockvector->blocks[GLOBAL_BLOCK];
  symbol *shared = nullptr;
  block_iterator it;
  // The symbol is sought in the global block because its stab has the descriptor G.
  for (symbol *sym = block_iterator_first(global, it); sym; sym = block_iterator_next(it))
    if (sym->ginfo.name == "shared") shared = sym;
  ASSERT_NE(shared, nullptr);
  // The structure pair with its members a and b, reached through the excluded header. Were the
  // header not matched, the type would have no such fields.
  EXPECT_EQ(shared->type->code(), TYPE_CODE_STRUCT);
  EXPECT_EQ(shared->type->fields().size(), 2u);
}

TEST_F(stabs_reading, FunctionsGetTheirBlocksAndLines) {
  objfile *record = load("blocks", two_files);
  ASSERT_NE(record, nullptr);
  // Tables come newest first, so index 2 is one.c.
  symtab *one = psymtab_to_symtab(*record, psymtabs_of(*record)[2]);
  ASSERT_NE(one, nullptr);
  symbol *start = nullptr;
  block_iterator it;
  for (symbol *sym = block_iterator_first(one->blockvector->blocks[GLOBAL_BLOCK], it); sym;
       sym = block_iterator_next(it))
    if (sym->ginfo.name == "start") start = sym;
  ASSERT_NE(start, nullptr);
  // A function's symbol has the class LOC_BLOCK, and its value is the block that covers its code.
  ASSERT_EQ(start->aclass(), LOC_BLOCK);
  const block *function = start->ginfo.value.block;
  EXPECT_EQ(function->startaddr, 0x40000000u);
  // Four instructions of 4 bytes, save, nop, ret and restore, end at 0x10 after the start. The end
  // comes from the N_FUN with an empty name, whose value is the size of the function.
  EXPECT_EQ(function->endaddr, 0x40000010u);
  // The local before the N_LBRAC belongs to the function's block, as does the parameter.
  std::vector<std::string> names;
  for (symbol *sym = block_iterator_first(function, it); sym; sym = block_iterator_next(it))
    names.emplace_back(sym->ginfo.name);
  // Sorted, because the order in which the iterator gives the symbols is not what is tested.
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"inner", "p"}));
  ASSERT_NE(one->linetable, nullptr);
  std::vector<std::pair<int, CORE_ADDR>> lines;
  for (const linetable_entry &e : one->linetable->items) lines.emplace_back(e.line, e.pc);
  EXPECT_EQ(lines, (std::vector<std::pair<int, CORE_ADDR>>{{4, 0x40000000}, {6, 0x40000004}, {0, 0x40000010}}));
}

TEST_F(stabs_reading, TheSectionEntriesOfOtherReaders) {
  objfile *record = load("entries", two_files);
  ASSERT_NE(record, nullptr);
  // Loading has already built tables from the same stabs. The calls below read them again, so the
  // checks count what is added: three tables a time, for one.c, pair.h and two.c.
  const size_t before = record->psymtabs.size();
  asection *stab = section(*record, ".stab"), *stabstr = section(*record, ".stabstr");
  asection *text = section(*record, ".text");
  ASSERT_TRUE(stab && stabstr && text);
  stabsect_build_psymtabs(*record, ".stab", ".stabstr", ".text");
  EXPECT_EQ(record->psymtabs.size(), before + 3);
  // This entry takes the address and size of the text and the file position of the strings as
  // numbers, and the stabs as a list of sections, where the other one takes section names.
  asection *const sections[] = {stab};
  coffstab_build_psymtabs(*record, text->vma, unsigned(text->size), sections, stabstr->filepos,
                          unsigned(stabstr->size));
  EXPECT_EQ(record->psymtabs.size(), before + 6);

  stabsect_build_psymtabs(*record, ".nostab", ".stabstr", ".text"); // no stabs: nothing
  EXPECT_EQ(record->psymtabs.size(), before + 6);
  try {
    // Missing stabs are no error, but stabs without their strings are, since the names could not
    // be read.
    stabsect_build_psymtabs(*record, ".stab", ".nostr", ".text");
    ADD_FAILURE();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "stabsect_build_psymtabs:  Found stabs (.stab), but not string section (.nostr)");
  }
  try {
    // Both stab sections exist here, so the missing text section is what is reported.
    stabsect_build_psymtabs(*record, ".stab", ".stabstr", ".notext");
    ADD_FAILURE();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Can't find .notext section in symbol file");
  }
  try {
    // A size of 1 << 30 bytes is more than the file can hold, and it is refused with a message
    // that gives the number.
    coffstab_build_psymtabs(*record, text->vma, unsigned(text->size), sections, stabstr->filepos, 1u << 30);
    ADD_FAILURE();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, ::format("ridiculous string table size: %d bytes", 1 << 30));
  }
}

TEST_F(stabs_reading, SectionMarkersGiveTheirFileItsDataAddress) {
  // As some compilers write them: the values of statics count from their section, whose start a local symbol after
  // the file symbol marks.
  objfile *record = load("marked", R"stabs(	.file	"marked.c"
	.stabs	"marked.c",100,0,0,.Ltext
	.text
.Ltext:
	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
	.global	start
	.type	start, #function
start:
	.stabs	"start:F1",36,0,1,start
	.stabs	"count:V1",38,0,2,4
	.stabn	68,0,2,.L1-start
.L1:	retl
	 nop
.L2:	.size	start, .-start
	.stabs	"",36,0,0,.L2-start
	.data
Ddata.data:
	.word	1
count:	.word	2
	.text
	.stabs	"",100,0,0,.Lend
.Lend:
)stabs");
  ASSERT_NE(record, nullptr);
  // Without a data section index the lookup of the offset below would have no valid place to read.
  ASSERT_GE(record->sect_index_data, 0);
  const CORE_ADDR data = section(*record, ".data")->vma;
  partial_symtab *marked = psymtabs_of(*record)[0];
  // The offset for data is the full address of .data, taken from the marker Ddata.data, because
  // the values in the stabs count from the start of the section.
  EXPECT_EQ(marked->section_offsets.at(size_t(record->sect_index_data)), data);
  symtab *expanded = psymtab_to_symtab(*record, marked);
  ASSERT_NE(expanded, nullptr);
  symbol *start = nullptr;
  block_iterator it;
  for (symbol *sym = block_iterator_first(expanded->blockvector->blocks[GLOBAL_BLOCK], it); sym;
       sym = block_iterator_next(it))
    if (sym->ginfo.name == "start") start = sym;
  ASSERT_NE(start, nullptr);
  symbol *count = nullptr;
  // The static has the descriptor V, which puts it in the function's block, so it is sought there
  // and not in the global block.
  for (symbol *sym = block_iterator_first(start->ginfo.value.block, it); sym; sym = block_iterator_next(it))
    if (sym->ginfo.name == "count") count = sym;
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->aclass(), LOC_STATIC);
  // The stab gives 4 for count, which follows one word of 4 bytes; adding the start of .data gives
  // its address.
  EXPECT_EQ(count->ginfo.value.address, data + 4);
}

} // namespace
} // namespace vesk
