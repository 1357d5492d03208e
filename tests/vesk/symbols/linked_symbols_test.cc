// The symbol tables of a linked program: what its minimal symbols tell the lookups.
#include "../readers/linked_program.h"
#include "../support/console_fixture.h"
#include "orx/targets/targets.h"
#include "vesk/readers/elf/elf_reader.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symtab_builder.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class linked_symbols : public testing::linked_program_test {};

TEST_F(linked_symbols, DataIsInNoSymtabAndFunctionsTakeTheirMinimalSymbolsSection) {
  const std::string path = testing::link_program(dir_, "prog", R"(	.text
	.global	start
	.type	start, #function
start:	call	helper
	 nop
	.size	start, .-start
	.type	helper, #function
helper:	retl
	 nop
	.size	helper, .-helper
	.data
	.global	shared
shared:	.word	1)");
  ASSERT_FALSE(path.empty());
  objfile *record = symbol_file_add(path, 0, nullptr, 0);
  ASSERT_NE(record, nullptr);
  const bound_minimal_symbol start = lookup_minimal_symbol("start"), shared = lookup_minimal_symbol("shared");
  ASSERT_TRUE(start);
  ASSERT_TRUE(shared);

  // One unit that claims the whole image, data included, as a careless reader might.
  symtab_builder builder({allocate_symtab, deduce_language_from_filename});
  builder.start_symtab("prog.c", {}, start.address());
  symbol *function = allocate_symbol(*record);
  function->ginfo.language = language_c;
  symbol_set_names(function->ginfo, "start", true, *record);
  function->domain = VAR_DOMAIN;
  function->aclass_index = LOC_BLOCK;
  builder.add_symbol_to_list(function, &builder.global_symbols);
  builder.push_context(0, start.address()).name = function;
  const context_stack cstk = builder.pop_context();
  builder.finish_block(cstk.name, &builder.local_symbols, cstk.old_blocks, cstk.start_addr, start.address() + 8,
                       *record);
  builder.record_line(*builder.current_subfile(), 3, start.address());
  builder.record_line(*builder.current_subfile(), 0, start.address() + 8);
  symtab *s = builder.end_symtab(shared.address() + 4, *record, record->sect_index_text);
  ASSERT_NE(s, nullptr);

  EXPECT_EQ(find_pc_sect_symtab(start.address() + 4, nullptr), s);
  EXPECT_EQ(find_pc_sect_symtab(shared.address(), nullptr), nullptr);
  EXPECT_EQ(find_pc_line(start.address() + 4, false).line, 3);
  EXPECT_EQ(find_pc_line(shared.address(), false).symtab, nullptr);

  EXPECT_EQ(lookup_symbol_in_language("start", nullptr, VAR_DOMAIN, language_c, nullptr), function);
  EXPECT_EQ(function->ginfo.section, start.minsym->ginfo.section);
  // Only the minimal symbols know the helper.
  EXPECT_EQ(make_symbol_completion_list("hel", "hel"), std::vector<std::string>{"helper"});
  EXPECT_EQ(make_source_files_completion_list("pr", "pr"), std::vector<std::string>{"prog.c"});
}

} // namespace
} // namespace vesk
