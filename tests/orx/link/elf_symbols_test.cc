/*
 * Checks how the ELF linker treats single symbols: whether they bind locally or become dynamic,
 * how aliases merge, how copies are placed and how GOT reference counts turn into offsets. The
 * tests mostly set fields of hash entries directly, call the linker's functions and read the
 * fields back. The got and local_got values are counts before the GOT is laid out and offsets
 * after it, so the order of calls decides what a number means.
 */
#include "orx/link/fixture.h"

#include "orx/elf/string_table.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/elf/garbage_collection.h"

namespace {

class elf_symbols : public link_fixture {
protected:
  elf_symbols() { start("elf32-sparc"); }

  elf_link_hash_table &table() { return elf_hash_table(link); }
  elf_link_hash_entry &symbol(std::string_view name) { return elf_entry(entry(name)); }
};

TEST_F(elf_symbols, visibility_and_link_kind_decide_whether_a_definition_binds_locally) {
  // A default symbol of a shared object can be preempted unless the link is symbolic. Protected
  // data binds locally, but with these arguments a protected function does not, as its address may
  // have to equal a PLT entry in the executable.
  const struct {
    uint8_t visibility, type;
    bool symbolic;
    bool refs_local, may_be_preempted;
  } cases[] = {{STV_DEFAULT, STT_FUNC, false, false, true},
               {STV_DEFAULT, STT_FUNC, true, true, false},
               {STV_HIDDEN, STT_FUNC, false, true, false},
               {STV_PROTECTED, STT_OBJECT, false, true, false},
               {STV_PROTECTED, STT_FUNC, false, false, true}};
  link.shared = true;
  elf_link_hash_entry &f = symbol("f");
  f.define(input(), 0);
  f.def_regular = true;
  orx_elf_link_record_dynamic_symbol(link, f);
  for (const auto &[visibility, type, symbolic, refs_local, may_be_preempted] : cases) {
    f.set_visibility(visibility);
    f.st_type = type;
    link.symbolic = symbolic;
    EXPECT_EQ(orx_elf_symbol_refs_local_p(&f, link, false), refs_local);
    EXPECT_EQ(orx_elf_dynamic_symbol_p(&f, link, true), may_be_preempted);
  }
}

TEST_F(elf_symbols, an_alias_hands_over_its_counts_and_its_dynamic_name) {
  elf_link_hash_entry &alias = symbol("f"), &target = symbol("f@@V1");
  orx_elf_link_record_dynamic_symbol(link, alias);
  orx_elf_link_record_dynamic_symbol(link, target);
  // Both names are stored as f, without the version, so they share one string with two references.
  const uint32_t name = target.dynstr_index;
  EXPECT_EQ(table().dynstr().refcount(name), 2U);

  alias.got = 2;
  target.got = elf_no_index;
  alias.type = orx_link_hash_indirect;
  alias.link = &target;
  // The target takes over the alias's two GOT references and its dynamic index 1, the first one
  // handed out.
  table().copy_indirect_symbol(target, alias);
  EXPECT_EQ(target.got, 2);
  EXPECT_EQ(target.dynindx, 1);
  table().hide_symbol(target, true);
  // Hiding the symbol again must not release the string a second time.
  table().hide_symbol(target, true);
  EXPECT_EQ(table().dynstr().refcount(name), 0U);
}

TEST_F(elf_symbols, a_copy_is_aligned_no_better_than_its_original) {
  asection &library = input(), &dynbss = input();
  library.alignment_power = 3;
  dynbss.size = 1;
  // 0x104 is a multiple of 4 but not of 8, so the copy gets alignment 2^2 even though the section
  // has 2^3. The 1 byte in dynbss is padded to 4, and 12 more make 16.
  symbol("v").define(library, 0x104);
  symbol("v").size = 12;
  orx_elf_adjust_dynamic_copy(symbol("v"), dynbss);
  EXPECT_EQ(symbol("v").value, 4U);
  EXPECT_EQ(dynbss.size, 16U);
  EXPECT_EQ(dynbss.alignment_power, 2U);
}

TEST_F(elf_symbols, a_weak_reference_of_a_position_independent_program_becomes_dynamic) {
  symbol("w").type = orx_link_hash_undefweak;
  orx_elf_link_hash_fixup_symbol(link, symbol("w"));
  EXPECT_FALSE(symbol("w").is_dynamic());
  link.pie = true;
  orx_elf_link_hash_fixup_symbol(link, symbol("w"));
  EXPECT_TRUE(symbol("w").is_dynamic());
}

TEST_F(elf_symbols, counted_got_references_become_offsets_with_the_local_ones_first) {
  orx &file = *inputs.emplace_back(create(formats, "in", "elf32-sparc"));
  link.input_orxs = {&file};
  // Each nonzero count gets one 4-byte slot, however large it is, and zero becomes -1. Slots begin
  // after the 4 bytes passed in: locals at 4 and 8, then the global at 12.
  elf_input(file).local_got = {0, 3, 0, 1};
  symbol("used").got = 1;
  symbol("unused").got = 0;
  orx_elf_gc_common_finalize_got_offsets(link, 4);
  EXPECT_EQ(elf_input(file).local_got, (std::vector{-1, 4, -1, 8}));
  EXPECT_EQ(symbol("used").got, 12);
  EXPECT_EQ(symbol("unused").got, elf_no_index);
}

TEST_F(elf_symbols, the_final_link_of_a_counting_back_end_settles_the_got_first_and_fails_with_either_step) {
  // The input stays a SPARC ELF object even when the output is binary. The returned pointer refers
  // to that input's counts, so it is fetched again after each start.
  const auto link_with_counts = [&](std::string_view target) {
    start(target);
    orx &file = *inputs.emplace_back(create(formats, "in", "elf32-sparc"));
    link.input_orxs = {&file};
    elf_input(file).local_got = {2, 0};
    return &elf_input(file).local_got;
  };

  const std::vector<int32_t> *local_got = link_with_counts("elf32-sparc");
  symbol("used").got = 1;
  ASSERT_TRUE(orx_elf_gc_common_final_link(link, 0));
  EXPECT_EQ(*local_got, (std::vector{0, -1}));
  EXPECT_EQ(symbol("used").got, 4);

  // A relocation of a type that the output has no name for stops the writing.
  local_got = link_with_counts("elf32-sparc");
  asection &data = *orx_make_section_anyway_with_flags(*output, ".data", SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS);
  data.size = 4;
  link.link_orders(data).push_back({0, 4, orx_link_order_reloc{.reloc = ORX_RELOC_GPREL16, .section = &data}});
  EXPECT_FALSE(orx_elf_gc_common_final_link(link, 0));
  EXPECT_EQ(orx_get_error(), orx_error_bad_value);
  // The counts have become offsets already, which shows that the GOT was laid out before the
  // writing failed.
  EXPECT_EQ(*local_got, (std::vector{0, -1}));

  // Another format's link is no ELF link, and its counts stay counts.
  local_got = link_with_counts("binary");
  EXPECT_FALSE(orx_elf_gc_common_final_link(link, 0));
  EXPECT_EQ(*local_got, (std::vector{2, 0}));
}

TEST_F(elf_symbols, a_shared_object_cannot_give_just_its_symbols) {
  orx &file = *inputs.emplace_back(create(formats, "lib.so", "elf32-sparc"));
  file.flags.set(DYNAMIC);
  const orx_link_operations &operations = orx_link_operations_of(file);
  // This call has to come before link_add_symbols, which then refuses the file because it is
  // marked DYNAMIC.
  operations.link_just_syms(*orx_make_section_anyway_with_flags(file, ".text", SEC_ALLOC));
  EXPECT_FALSE(operations.link_add_symbols(file, link));
  EXPECT_EQ(orx_get_error(), orx_error_invalid_operation);
}

} // namespace
