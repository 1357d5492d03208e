#include "ld/idle_linker.h"
#include "support/scratch_directory.h"

namespace ld {
namespace {

class ConstructorSets : public testing::Test {
protected:
  ConstructorSets() {
    link.options.output_filename = directory / "out";
    link.output.open();
    section = orx_make_section(link.output_orx(), ".text");
    set = link.link_info.hash->lookup("__CTOR_LIST__", {.create = true});
  }

  void add(std::string_view name, orx_vma offset) {
    link.sets.ldctor_add_set_entry(*set, ORX_RELOC_32, {name, section, offset});
  }

  std::string build() {
    link.sets.ldctor_build_sets();
    std::string text;
    for (statement &each : link.tree.constructor_list) {
      if (const auto *assignment = each.as<assignment_statement>()) text += exp_print_tree(*assignment->exp);
      if (const auto *reloc = each.as<reloc_statement>()) format_to(text, "RELOC %s", reloc->name);
      if (const auto *data = each.as<data_statement>()) {
        const std::string value = exp_print_tree(*data->exp);
        format_to(text, "%s %s", token_text(data->type), value.substr(value.rfind(':') + 1));
      }
      text += "; ";
    }
    return text;
  }

  scratch_directory directory;
  idle_linker link;
  asection *section;
  orx_link_hash_entry *set;
};

TEST_F(ConstructorSets, AreCountedSortedAndTerminated) {
  link.tree.constructors_sorted = true;
  add("plain", 1);
  add("_GLOBAL_$I$00100$x", 2);
  add("_GLOBAL_$I.00200$mismatched", 3);
  add("__GLOBAL_.I.65535.y", 4);
  EXPECT_EQ(build(), ". = ALIGN (0x4); __CTOR_LIST__ = .; LONG 0x4; "
                     "LONG .text+0x4; LONG .text+0x2; LONG .text+0x1; LONG .text+0x3; LONG 0x0; ");
  EXPECT_TRUE(section->flags.any(SEC_KEEP));
}

TEST_F(ConstructorSets, HoldRelocationsInAnObject) {
  link.link_info.relocatable = true;
  add("f", 0);
  EXPECT_EQ(build(), ". = ALIGN (0x4); __CTOR_LIST__ = .; LONG 0x1; RELOC f; LONG 0x0; ");
}

TEST_F(ConstructorSets, RefuseMixedRelocationsAndLeaveADefinedSymbolAlone) {
  add("f", 0);
  EXPECT_EQ(link.errors_of([&] { link.callbacks.add_to_set(*set, ORX_RELOC_16, {nullptr, section, 0}); }),
            "ld: Different relocs used in set __CTOR_LIST__\n");
  EXPECT_FALSE(link.options.config.make_executable);
  set->define(*section, 0);
  EXPECT_EQ(build(), "");
}

} // namespace
} // namespace ld
