/*
 * Feeds small hand-made symbols, sections and link orders to the generic linker and compares the
 * table, the sections or the written file with what is expected. Most tests use the link that the
 * fixture's constructor begins; those that run through a table of cases call start() again, so
 * that neither symbols nor messages pass from one case to the next. Tests of the written output
 * close it before reading the file back. The last test needs no link and checks how a version
 * script chooses between its patterns.
 */
#include "orx/link/fixture.h"

#include "orx/link/generic/excluded_sections.h"
#include "orx/link/generic/hash_trial.h"

namespace {

class generic_link : public link_fixture {
protected:
  generic_link() { start("binary"); }

  /// Adds `name` as the letter says: U undefined, w weakly so, D defined, W weakly so, C common, I indirect, ! a
  /// warning and S a set element.
  bool add(char kind, std::string_view name, orx_vma value = 0, std::string_view string = {}) {
    // A new input for each call makes every symbol come from a file of its own, as duplicates in a
    // real link would. A letter not tested below, such as D, keeps this plain global definition.
    // `string` is the target of an indirect symbol or the text of a warning.
    asection &own = input();
    link_symbol symbol{name, BSF_GLOBAL, &own, value, string};
    if (kind == 'U' || kind == 'w') symbol.section = orx_und_section_ptr;
    if (kind == 'C') symbol.section = orx_com_section_ptr;
    // Replaces BSF_GLOBAL rather than adding to it. For 'w' both this line and the one for
    // undefined symbols apply.
    if (kind == 'W' || kind == 'w') symbol.flags = BSF_WEAK;
    if (kind == 'I') symbol.flags = BSF_INDIRECT;
    if (kind == '!') symbol.flags = BSF_WARNING;
    if (kind == 'S') symbol.flags = BSF_CONSTRUCTOR;
    return orx_generic_link_add_one_symbol(link, *own.owner, symbol) != nullptr;
  }

  std::string traversal() {
    std::string names;
    // Name, type and order all enter the text, so two equal traversals mean that nothing was
    // added, retyped or moved.
    link.hash->traverse([&](orx_link_hash_entry &found) { format_to(names, "%s:%d ", found.name(), found.type); });
    return names;
  }
};

TEST_F(generic_link, resolves_each_sequence_of_symbols) {
  // The n-th symbol has the value 4 << n, which for a common one is its size.
  const struct {
    // In "CD" a common symbol of size 4 meets a definition with value 8: the definition wins, and
    // the report gives size 0 because the newcomer is not common. In "CC" the sizes are 4 and 8,
    // and the larger stays. "!DUU" has two references but one "y", since a warning is given once.
    // "DI" keeps the definition and reports a duplicate, yet adding still succeeds.
    std::string_view kinds;
    orx_link_hash_type type;
    orx_vma value;
    std::string_view reports;
  } cases[] = {
      {"UD", orx_link_hash_defined, 8, ""},
      {"wU", orx_link_hash_undefined, 0, ""},
      {"Uw", orx_link_hash_undefined, 0, ""},
      {"DD", orx_link_hash_defined, 4, "twice x|"},
      {"WD", orx_link_hash_defined, 8, ""},
      {"DW", orx_link_hash_defined, 4, ""},
      {"WW", orx_link_hash_defweak, 4, ""},
      {"WC", orx_link_hash_common, 8, ""},
      {"CW", orx_link_hash_common, 4, ""},
      {"CC", orx_link_hash_common, 8, "common x 8|"},
      {"CD", orx_link_hash_defined, 8, "common x 0|"},
      {"DC", orx_link_hash_defined, 4, "common x 8|"},
      {"!D", orx_link_hash_defined, 8, ""},
      {"!DUU", orx_link_hash_defined, 8, "y|"},
      {"DU!U", orx_link_hash_defined, 4, "y|"},
      {"S", orx_link_hash_new, 0, "set x|"},
      {"II", orx_link_hash_undefined, 0, ""},
      {"DI", orx_link_hash_defined, 4, "twice x|"},
      {"IC", orx_link_hash_common, 8, ""},
  };
  for (const auto &[kinds, type, value, reports] : cases) {
    start("binary");
    for (size_t n = 0; n < kinds.size(); ++n) ASSERT_TRUE(add(kinds[n], "x", 4 << n, "y"));
    // `x` itself may be a warning or an indirection, so real() is needed to reach the symbol
    // behind it. In "IC" that is `y`, which the common symbol has given the size 8.
    EXPECT_EQ(entry("x").real().type, type) << kinds;
    EXPECT_EQ(entry("x").real().value, value) << kinds;
    EXPECT_EQ(messages, reports) << kinds;
  }
}

TEST_F(generic_link, refuses_indirect_loops_of_any_length) {
  EXPECT_FALSE(add('I', "self", 0, "self"));
  messages.clear();
  // Builds the chain a to b to c; the next symbol would close it. The refused one leaves `c` as
  // the end of the chain, so real() on `a` still terminates there.
  ASSERT_TRUE(add('I', "a", 0, "b") && add('I', "b", 0, "c"));
  EXPECT_FALSE(add('I', "c", 0, "a"));
  EXPECT_EQ(messages, "in: indirect symbol `c' to `a' is a loop|");
  EXPECT_EQ(&entry("a").real(), &entry("c"));
}

TEST_F(generic_link, aligns_a_common_symbol_by_its_size_up_to_sixteen) {
  ASSERT_TRUE(add('C', "big", 100));
  asection &common = *entry("big").section;
  // One byte already in use makes the padding visible. A size of 100 would ask for more than 16,
  // so the limit of 2^4 applies: the offset 1 is rounded up to 16, and the section ends at 16 +
  // 100 = 116.
  common.size = 1;
  orx_generic_define_common_symbol(entry("big"));
  EXPECT_EQ(entry("big").value, 16U);
  EXPECT_EQ(common.size, 116U);
  EXPECT_EQ(common.alignment_power, 4U);
}

TEST_F(generic_link, collects_constructors_by_their_names) {
  asection &code = input();
  for (const std::string_view name : {"_GLOBAL_.I.f", "__GLOBAL_$D$f", "GLOBAL_.I.f", "_GLOBAL_.I_f", "_GLOBAL_.I"})
    ASSERT_TRUE(orx_generic_link_add_one_symbol(link, *code.owner, {.name = name, .section = &code, .collect = true}));
  EXPECT_EQ(messages, "constructor|destructor|");
}

TEST_F(generic_link, wraps_references_behind_the_leading_character) {
  link.wrap_hash.insert("f");
  link.wrap_char = '.';
  // With '.' as leading character, ".f" becomes ".__wrap_f": the character is set aside, the rest
  // is wrapped, and the character is put back. "__real_g" stays as it is because `g` is not in the
  // wrap table.
  const std::pair<std::string_view, std::string_view> cases[] = {{"f", "__wrap_f"},        {"__real_f", "f"},
                                                                 {".f", ".__wrap_f"},      {".__real_f", ".f"},
                                                                 {"__real_g", "__real_g"}, {"", ""}};
  for (const auto &[reference, target] : cases)
    EXPECT_EQ(orx_wrapped_link_hash_lookup(*output, link, reference, {.create = true})->name(), target);
  EXPECT_EQ(unwrap_hash_lookup(link, *output, entry(".__wrap_f")), &entry(".f"));
}

TEST_F(generic_link, a_trial_is_rolled_back_even_when_the_table_has_grown) {
  // Must be set before start(), which creates the table. From 31 slots, the round with 200 new
  // names forces growth, while the round with 3 does not.
  formats.settings.hash_table_size = 31;
  for (const int added : {3, 200}) {
    start("binary");
    for (int n = 0; n < 15; ++n) link.hash->add_undef(entry(format("old%d", n)));
    const std::string before = traversal();

    orx_link_hash_trial trial(*link.hash);
    // Changes an entry that existed before the trial, so rolling back has to restore old contents
    // as well as drop new names.
    ASSERT_TRUE(add('D', "old3"));
    for (int n = 0; n < added; ++n) link.hash->add_undef(entry(format("new%d", n)));
    trial.roll_back([](auto &, auto &) {});
    EXPECT_EQ(traversal(), before);
    // The list of undefined symbols must shrink too, back to the 15 added before the trial.
    EXPECT_EQ(link.hash->undefs_tail(), 15U);
  }
}

TEST_F(generic_link, warns_of_duplicates_as_their_mode_asks) {
  // The arrays agree in the first byte and differ in the second. At size 2 the sections thus have
  // equal sizes but different contents, which SAME_SIZE accepts and SAME_CONTENTS reports; at size
  // 1 the sizes differ.
  std::array<uint8_t, 2> first_bytes{1, 2}, other_bytes{1, 3};
  const struct {
    section_flags mode;
    size_t size;
    std::string_view report;
  } cases[] = {
      {SEC_LINK_DUPLICATES_DISCARD, 1, ""},
      {SEC_LINK_DUPLICATES_ONE_ONLY, 2, "b: ignoring duplicate section `s'\n|"},
      {SEC_LINK_DUPLICATES_SAME_SIZE, 2, ""},
      {SEC_LINK_DUPLICATES_SAME_SIZE, 1, "b: duplicate section `s' has different size\n|"},
      {SEC_LINK_DUPLICATES_SAME_CONTENTS, 2, "b: duplicate section `s' has different contents\n|"},
  };
  for (const auto &[mode, size, report] : cases) {
    start("binary");
    const section_flags flags = SEC_LINK_ONCE | SEC_HAS_CONTENTS | SEC_IN_MEMORY | mode;
    asection &first = input("a", flags), &second = input("b", flags);
    first.contents = first_bytes;
    first.size = 2;
    second.contents = other_bytes;
    second.size = size;
    // The first call finds no earlier section of that name and records this one; the second call
    // then finds it. Swapping the two would make `b` the kept section.
    EXPECT_FALSE(orx_generic_section_already_linked(first, link));
    EXPECT_TRUE(orx_generic_section_already_linked(second, link));
    EXPECT_EQ(second.kept_section, &first);
    EXPECT_EQ(messages, report);
  }
}

TEST_F(generic_link, a_symbol_of_an_excluded_section_moves_to_the_likest_neighbour) {
  const auto section = [&](std::string_view name, section_flags flags, orx_vma address) -> asection & {
    asection &made = *orx_make_section_anyway_with_flags(*output, name, SEC_ALLOC | SEC_LOAD | flags);
    made.vma = address;
    // An output section is its own output section, so that a symbol's address can be worked out in
    // the same way as for one from an input.
    return *(made.output_section = &made);
  };
  asection &text = section("text", SEC_READONLY, 0x1000);
  asection &constants = section("constants", SEC_READONLY | SEC_EXCLUDE, 0x2000);
  asection &variables = section("variables", SEC_EXCLUDE, 0x2000);
  asection &data = section("data", {}, 0x2000);
  // The excluded sections leave the list, but the symbols defined below still point at them until
  // they are moved.
  output->sections.remove(constants);
  output->sections.remove(variables);
  entry("constant").define(constants, 0);
  entry("variable").define(variables, 0);

  orx_fix_excluded_sec_syms(link);
  // `data` starts at the very address of the constant, yet the read-only `text` is chosen because
  // its flags match. The value becomes 0x2000 - 0x1000 = 0x1000, which keeps the address
  // unchanged.
  EXPECT_EQ(entry("constant").section, &text);
  EXPECT_EQ(entry("variable").section, &data);
  EXPECT_EQ(entry("constant").address(), 0x2000U);
}

TEST_F(generic_link, repeats_or_cuts_the_pattern_of_a_data_order) {
  asection &section = *orx_make_section_anyway_with_flags(*output, "s", SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS);
  constexpr size_t long_gap = 200'000;
  section.size = 4 + long_gap;
  // An order is an offset, a size and a source. "xyz" is cut to "xy", an empty pattern gives two
  // zeros, and "abc" is repeated 66,666 times and then cut to "ab", as 200,000 = 3 * 66,666 + 2.
  link.link_orders(section) = {{0, 2, orx_data_link_order{bytes_of("xyz")}},
                               {2, 2, orx_data_link_order{}},
                               {4, long_gap, orx_data_link_order{bytes_of("abc")}}};
  ASSERT_TRUE(orx_link_operations_of(*output).final_link(link) && orx_close(std::move(output)));

  // The length is given because the literal contains zero bytes, at which the string would
  // otherwise end.
  std::string expected("xy\0\0", 4);
  for (size_t i = 0; i < long_gap; ++i) expected += "abc"[i % 3];
  // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 200,004 bytes.
  EXPECT_TRUE(file_text("out") == expected);
}

TEST_F(generic_link, writes_the_zeros_of_an_input_that_the_file_holds_no_bytes_of) {
  asection &section = *orx_make_section_anyway_with_flags(*output, "s", SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS);
  // Without SEC_HAS_CONTENTS the input has a size but no bytes to copy, so the linker has to
  // supply the zeros between "ab" and "cd".
  asection &empty = input("in", SEC_ALLOC | SEC_LOAD);
  constexpr size_t size = 200'000;
  empty.size = size;
  empty.output_section = &section;
  // Agrees with the offset of the indirect order below, which comes after the two bytes of "ab".
  empty.output_offset = 2;
  section.size = size + 4;
  link.link_orders(section) = {{0, 2, orx_data_link_order{bytes_of("ab")}},
                               {2, size, orx_indirect_link_order{&empty}},
                               {2 + size, 2, orx_data_link_order{bytes_of("cd")}}};
  ASSERT_TRUE(orx_link_operations_of(*output).final_link(link) && orx_close(std::move(output)));
  EXPECT_TRUE(file_text("out") == "ab" + std::string(size, '\0') + "cd");
}

TEST_F(generic_link, no_format_asks_for_its_sections_to_be_split) {
  for (const std::string_view target :
       {"binary", "srec", "elf32-sparc", "elf32-big", "a.out-sunos-big", "coff-sparc"}) {
    auto file = create(library, "split", target);
    asection &section = *orx_make_section_anyway_with_flags(*file, ".text", SEC_ALLOC | SEC_CODE | SEC_HAS_CONTENTS);
    // Only the size is set, and no contents are written, so the 256 MiB cost nothing.
    section.size = 0x10000000;
    EXPECT_FALSE(orx_link_operations_of(*file).link_split_section(section)) << target;
  }
}

/// Patterns of the forms "name" and "prefix*".
class patterns final : public orx_elf_version_expr_head {
public:
  explicit patterns(std::string_view text) {
    list.push_back({.pattern = std::string(text), .literal = !text.ends_with('*')});
  }

  orx_elf_version_expr *match(const orx_elf_version_expr *previous, std::string_view name) override {
    const std::string_view text = list[0].pattern;
    // Gives one match at most: when asked to go on from a previous one it returns null, which ends
    // a search. For "a*" the prefix compared is "a"; for "*" it is empty and fits every name.
    return !previous && (list[0].literal ? name == text : name.starts_with(text.substr(0, text.size() - 1)))
               ? list.data()
               : nullptr;
  }
};

TEST(version_script, a_literal_beats_a_wildcard_which_beats_a_star) {
  const struct {
    std::string_view global, local;
    bool hidden;
  } cases[] = {{"ab", "*", false}, {"*", "ab", true},   {"a*", "ab", true}, {"ab", "ab", false},
               {"*", "a*", true},  {"a*", "a*", false}, {"*", "*", false},  {"x", "*", true}};
  // On a tie the global pattern wins, as for "a*" against "a*". "x" does not match "ab" at all, so
  // even a local "*" decides there.
  for (const auto &[global, local, hidden] : cases) {
    // Globals are in the first node and locals in the second, so the node found tells which of the
    // two patterns was used.
    orx_elf_version_script script(2);
    script.front().globals = std::make_unique<patterns>(global);
    script.back().locals = std::make_unique<patterns>(local);
    const orx_symbol_version found = orx_find_version_for_sym(script, "ab");
    EXPECT_EQ(found.hide, hidden) << global << " " << local;
    EXPECT_EQ(found.node, hidden ? &script.back() : &script.front());
  }
}

} // namespace
