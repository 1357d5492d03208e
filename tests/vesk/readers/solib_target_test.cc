/*
 * Tests the reader of library list documents and the relocation that uses its result. The first
 * test turns documents into a short text and checks it along with the warning for a refused one.
 * The second opens a linked program as a library, gives it one base per allocated section and
 * checks where each section lands, then repeats this with a wrong number of bases.
 */
#include "vesk/readers/solib_target.h"

#include "linked_program.h"
#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "vesk/support/errors.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

/// What a document gives: "NAME seg|sec ADDRESSES..." per library, or "none" when it is refused.
std::string libraries_of(std::string_view document) {
  const auto libraries = solib_target_parse_libraries(document);
  // A refused document has no value, which is different from an accepted list without libraries:
  // that one gives an empty text.
  if (!libraries) return "none";
  std::string text;
  for (const auto &info : *libraries) {
    text += info->name;
    for (CORE_ADDR a : info->segment_bases) text += ::format(" seg %#llx", (unsigned long long)a);
    for (CORE_ADDR a : info->section_bases) text += ::format(" sec %#llx", (unsigned long long)a);
    text += ";";
  }
  return text;
}

class solib_target : public testing::linked_program_test {};

TEST_F(solib_target, DocumentsGiveEachLibraryItsBases) {
  const struct {
    const char *document, *libraries, *warning;
  } cases[] = {
      {"<library-list><library name='/lib/a.so'><segment address='0x1000'/><segment address='0x2000'/></library>"
       "<library name='b.so'><section address='0x10'/></library></library-list>",
       "/lib/a.so seg 0x1000 seg 0x2000;b.so sec 0x10;", ""},
      {"<library-list version='1.0'/>", "", ""},
      {"<library-list version='2.0'/>", "none", "Library list has unsupported version \"2.0\""},
      {"<library-list><library name='a'><segment address='1'/><section address='2'/></library></library-list>", "none",
       "Library list with both segments and sections"},
      {"<library-list><library name='a'></library></library-list>", "none", "No segment or section bases defined"},
      {"<library-list><library name='a'><segment address='x'/></library></library-list>", "none",
       "Can't convert address=\"x\" to an integer"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(libraries_of(c.document), c.libraries) << c.document;
    // Taking the text also empties the stream, so a row sees only its own warnings. Rows that are
    // accepted have an empty warning, which is found in whatever text there is.
    const std::string warnings = err.release();
    EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
  }
}

TEST_F(solib_target, SectionBasesMoveTheAllocatedSectionsInOrder) {
  const std::string program = testing::link_program(dir_, "lib", R"(
	.text
	.global start
start:	retl
	 nop
	.data
	.word 1, 2
	.section .comment
	.asciz "x")");
  ASSERT_FALSE(program.empty());
  so_list so;
  so.so_name = program;
  so.aorx = vesk_orx_open(program, std::nullopt, -1);
  ASSERT_TRUE(so.aorx);
  ASSERT_TRUE(orx_check_format(*so.aorx, orx_object));
  auto info = std::make_unique<solib_target_lm_info>();
  std::vector<asection *> allocated;
  // The .comment section is not allocated, so it takes no base and must not shift the numbering of
  // the others.
  for (asection &section : so.aorx->sections)
    if (section.flags.any(SEC_ALLOC)) allocated.push_back(&section);
  // The first allocated section gets 0x100000, the second 0x200000, and so on, so a mix-up of two
  // bases shows.
  for (size_t i = 0; i < allocated.size(); ++i) info->section_bases.push_back(0x100000 * (i + 1));
  so.lm = std::move(info);
  const solib_target_ops ops;
  for (asection *section : allocated) {
    target_section entry{section->vma, section->vma + section->size, section, {}};
    ops.relocate_section_addresses(so, entry);
    // The base is added to the linked address: the first section moves by 0x100000, the second by
    // 0x200000.
    EXPECT_EQ(entry.addr,
              section->vma + 0x100000 * (size_t(std::ranges::find(allocated, section) - allocated.begin()) + 1));
  }
  // The library's low address is the first base.
  EXPECT_EQ(so.addr_low, 0x100000u);

  // A wrong count leaves every section where it was.
  auto wrong = std::make_unique<solib_target_lm_info>();
  // One base for a program that has at least .text and .data allocated.
  wrong->section_bases = {0x1000};
  so.lm = std::move(wrong);
  target_section entry{allocated.front()->vma, allocated.front()->vma + 4, allocated.front(), {}};
  ops.relocate_section_addresses(so, entry);
  EXPECT_EQ(entry.addr, allocated.front()->vma);
  EXPECT_NE(err.release().find("wrong number of ALLOC sections"), std::string::npos);
  so.lm.reset();
}

} // namespace
} // namespace vesk
