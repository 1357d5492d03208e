/*
 * Exercises the ELF linker's dynamic-linking support, from a shared object's dynamic entries to
 * hash buckets, complex relocations, PLT limits and relocation sections. Most tests share a
 * fixture that begins a 32-bit SPARC link, and calling start again gives a case a new link with no
 * messages left over. Results are read from the link's hash table, section contents or messages,
 * where a bar ends each message.
 */
#include "orx/link/fixture.h"

#include "formats/elf/sparc.h"
#include "orx/elf/raw_elf.h"
#include "orx/link/elf/complex_relocation.h"
#include "orx/link/elf/dynamic_hash.h"
#include "orx/link/elf/dynamic_sections.h"
#include "orx/link/elf/dynamic_sizing.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/elf/input.h"
#include "orx/link/elf/needed.h"

namespace {

class elf_link : public link_fixture {
protected:
  elf_link() { start("elf32-sparc"); }

  // The section is its own output section, so code that reaches an address through output_section
  // works on it too.
  asection &output_section(std::string_view name, section_flags flags) {
    asection &section = *orx_make_section_anyway_with_flags(*output, name, flags);
    return *(section.output_section = &section);
  }

  /// A shared object whose dynamic section holds these string entries, and no symbols; its symbols added.
  orx &shared_object(std::string_view name, const std::vector<std::pair<uint32_t, std::string>> &entries) {
    // Offset 0 of a string table is the empty string, so real strings begin at 1. For {DT_RPATH,
    // "old"} and {DT_AUDIT, "watch.so"} the entries hold 1 and 5, each offset taken before its
    // text is appended.
    std::string strings(1, '\0'), dynamic;
    for (const auto &[tag, text] : entries) {
      dynamic += words({tag, static_cast<uint32_t>(strings.size())});
      strings += text + '\0';
    }
    dynamic += words({DT_NULL, 0});
    // Sections are numbered from 1 in this order, so the link value 1 of .dynsym and .dynamic
    // names .dynstr. The symbol table holds just the 16-byte null entry.
    const std::string image = raw_object({{".dynstr", SHT_STRTAB, SHF_ALLOC, strings},
                                          {".dynsym", SHT_DYNSYM, SHF_ALLOC, std::string(16, '\0'), 1, 1, 16},
                                          {".dynamic", SHT_DYNAMIC, SHF_ALLOC | SHF_WRITE, dynamic, 1, 0, 8}},
                                         ET_DYN)
                                  .bytes;
    orx &file = *inputs.emplace_back(recognise(formats, image));
    file.filename = name;
    EXPECT_TRUE(orx_link_operations_of(file).link_add_symbols(file, link)) << orx_errmsg();
    return file;
  }
};

TEST_F(elf_link, a_shared_object_gives_its_run_path_rather_than_its_old_one_and_its_audit_library) {
  // DT_RUNPATH displaces DT_RPATH even when it comes later, and several DT_RUNPATH entries keep
  // their file order.
  const struct {
    std::vector<std::pair<uint32_t, std::string>> entries;
    std::vector<std::string_view> runpath;
    std::string_view audit;
  } cases[] = {
      {{{DT_RPATH, "old"}}, {"old"}, ""},
      {{{DT_RPATH, "old"}, {DT_AUDIT, "watch.so"}, {DT_RUNPATH, "new"}}, {"new"}, "watch.so"},
      {{{DT_RUNPATH, "a"}, {DT_NEEDED, "libc.so"}, {DT_RUNPATH, "b"}}, {"a", "b"}, ""},
      {{{DT_NEEDED, "libc.so"}}, {}, ""},
  };
  for (const auto &[entries, runpath, audit] : cases) {
    start("elf32-sparc");
    orx &library = shared_object("lib.so", entries);
    std::vector<std::string_view> listed;
    for (const orx_link_needed_list &path : orx_elf_get_runpath_list(link)) {
      listed.push_back(path.name);
      EXPECT_EQ(path.by, &library);
    }
    EXPECT_EQ(listed, runpath);
    EXPECT_EQ(orx_elf_get_dt_audit(library), audit);
  }

  // Each library adds its own paths behind those of the libraries before it.
  start("elf32-sparc");
  orx &first = shared_object("first.so", {{DT_RUNPATH, "a"}});
  orx &second = shared_object("second.so", {{DT_RPATH, "b"}, {DT_SONAME, "libsecond.so.1"}});
  const auto paths = orx_elf_get_runpath_list(link);
  ASSERT_EQ(paths.size(), 2U);
  EXPECT_TRUE(paths[0].by == &first && paths[0].name == "a");
  EXPECT_TRUE(paths[1].by == &second && paths[1].name == "b");

  // Other formats have neither.
  start("binary");
  EXPECT_TRUE(orx_elf_get_runpath_list(link).empty());
  EXPECT_EQ(orx_elf_get_dt_audit(*input().owner), "");
}

TEST(dynamic_hash, takes_the_largest_listed_prime_that_the_symbols_fill) {
  // All hashes are zero, so the number of symbols alone decides: 16 stay at 3 buckets because the
  // next prime, 17, is not yet filled. The last argument sets a floor of two buckets.
  const std::pair<size_t, size_t> cases[] = {{0, 1}, {2, 1}, {3, 3}, {16, 3}, {17, 17}, {40000, 32771}};
  for (const auto &[symbols, buckets] : cases) {
    const std::vector<uint32_t> hashes(symbols);
    EXPECT_EQ(compute_bucket_count(hashes, symbols + 1, false, false), buckets);
    EXPECT_EQ(compute_bucket_count(hashes, symbols + 1, false, true), std::max<size_t>(buckets, 2));
  }
  // Five is the first count that parts them all.
  EXPECT_EQ(compute_bucket_count(std::vector<uint32_t>{0, 6, 12, 18}, 5, true, false), 5U);
}

TEST_F(elf_link, evaluates_complex_symbols) {
  asection &text = output_section(".text", SEC_ALLOC);
  text.vma = 0x1000;
  text.size = 0x20;
  entry("foo").define(text, 4);
  std::vector<elf_internal_rela> relocs;
  const elf_relocation_job job{elf_input(*output), text, {}, relocs};

  // Operators come before their operands, # introduces a hexadecimal number, and a name follows
  // its length. With foo at 0x1000 + 4, adding #10 gives 0x1014. Signedness matters: 0-#1 is -1,
  // which is less than 1 only when signed. The least signed value divided by -1 gives itself here,
  // a quotient that overflows in plain C++ division. An empty value means that evaluation fails.
  const struct {
    std::string_view expression;
    bool is_signed;
    std::optional<orx_vma> value;
  } cases[] = {
      {".", false, 7},
      {"+s3:foo:#10", false, 0x1014},
      {"-:S9:.text.end:s5:.text", false, 0x20},
      {">>#8000000000000000:#3f", false, 1},
      {">>#8000000000000000:#3f", true, UINT64_MAX},
      {"<0-#1:#1", true, 1},
      {"<0-#1:#1", false, 0},
      {"%0-#7:#4", true, -3},
      {"/#8000000000000000:0-#1", true, uint64_t{1} << 63},
      {"/#1:#0", false, {}},
      {"s3:bar", false, {}},
      {"s9:foo", false, {}},
      {"?", false, {}},
      {"+#1", false, {}},
  };
  for (const auto &[expression, is_signed, value] : cases)
    EXPECT_EQ(eval_symbol(link, job, expression, 7, is_signed), value) << expression;
  // Five expressions fail but three report it: a length running past the name and a missing second
  // operand fail silently.
  EXPECT_EQ(messages, "division by zero in complex symbol|undefined symbol reference in complex symbol: bar|"
                      "unknown operator '?' in complex symbol|");
}

TEST(complex_relocation, puts_the_value_where_the_addend_says) {
  // The addend packs a length of 16 bits at bit 6, a word of 4 bytes at bit 18 and chunks of 2
  // bytes at bit 22. Its low bits hold the start bit, counted from the top of the word unless bit
  // 27 is set.
  constexpr int64_t sixteen_bits_of_a_word_in_halves = 16 << 6 | 4 << 18 | 2 << 22, from_lowest_bit = 1 << 27;
  // Start 15 from the lowest bit covers bits 15 to 0, the second half. 0x11234 needs 17 bits, so
  // it overflows, yet its low 16 are still written. The last case asks for chunks of 3 bytes and
  // leaves the word untouched.
  const struct {
    int64_t addend;
    orx_vma value;
    orx_reloc_status_type status;
    byte_vector bytes;
  } cases[] = {
      {sixteen_bits_of_a_word_in_halves, 0x1234, orx_reloc_ok, {0x34, 0x12, 0xff, 0xff}},
      {sixteen_bits_of_a_word_in_halves | from_lowest_bit | 15, 0x11234, orx_reloc_overflow, {0xff, 0xff, 0x34, 0x12}},
      {sixteen_bits_of_a_word_in_halves | 1 << 22, 0, orx_reloc_notsupported, {0xff, 0xff, 0xff, 0xff}},
  };
  for (const auto &[addend, value, status, bytes] : cases) {
    byte_vector word(4, 0xff);
    EXPECT_EQ(orx_elf_perform_complex_relocation(word, byte_order::little, {.r_addend = addend}, value), status);
    EXPECT_EQ(word, bytes);
  }
}

TEST_F(elf_link, takes_the_stack_size_from_a_symbol_or_gives_it_to_one) {
  entry("given").define(*orx_abs_section_ptr, 0x800);
  elf_entry(entry("given")).def_regular = true;
  orx_elf_stack_segment_size(link, "given", 0x100);
  EXPECT_EQ(link.stacksize, 0x800);
  // The stack size is already set by now, so a defined symbol beside it is reported as a conflict.
  orx_elf_stack_segment_size(link, "given", 0x100);
  EXPECT_EQ(messages, "out: stack size specified and given set|");

  // An undefined symbol is defined with the size already chosen, 0x800, and not with the 0x100
  // passed in.
  entry("wanted").type = orx_link_hash_undefined;
  orx_elf_stack_segment_size(link, "wanted", 0x100);
  EXPECT_EQ(entry("wanted").address(), 0x800U);
}

TEST_F(elf_link, says_so_when_the_plt_is_full) {
  // An entry finds itself by the offset that its sethi puts in 22 bits.
  const struct {
    // 22 bits reach offsets below 0x400000, so a 12-byte entry that begins at 0x400000 - 12 fits
    // and the next one does not.
    orx_vma size;
    bool fits;
  } cases[] = {{0x400000 - 12, true}, {0x400000, false}};
  for (const auto &[size, fits] : cases) {
    start("elf32-sparc");
    link.shared = true;
    ASSERT_TRUE(orx_elf_link_create_dynamic_sections(*input().owner, link));
    elf_hash_table(link).splt->size = size;
    elf_link_hash_entry &function = elf_entry(entry("f"));
    function.type = orx_link_hash_undefined;
    // Before sizing, plt counts references; afterwards the same field holds the entry's offset,
    // here the old size of the section.
    function.plt = 1;
    EXPECT_EQ(elf_hash_table(link).size_dynamic_sections(link), fits);
    EXPECT_EQ(messages, fits ? "" : "out: too many entries in the procedure linkage table|");
    if (fits) EXPECT_EQ(function.plt, static_cast<int32_t>(size));
  }
}

TEST_F(elf_link, makes_the_dynamic_sections_that_the_output_and_the_hash_styles_call_for) {
  const auto names_of = [](const orx &file) {
    std::string names;
    for (const asection &section : file.sections) names.append(section.name).append(" ");
    return names;
  };
  const struct {
    bool executable, emit_hash, emit_gnu_hash;
    std::string_view names;
  } cases[] = {
      {true, true, false,
       ".interp .gnu.version_d .gnu.version .gnu.version_r .dynsym .dynstr .dynamic .hash .plt .rela.plt .rela.got "
       ".got "
       ".dynbss .rela.bss "},
      {false, false, true,
       ".gnu.version_d .gnu.version .gnu.version_r .dynsym .dynstr .dynamic .gnu.hash .plt .rela.plt .rela.got .got "
       ".dynbss "},
      {false, true, true,
       ".gnu.version_d .gnu.version .gnu.version_r .dynsym .dynstr .dynamic .hash .gnu.hash .plt .rela.plt .rela.got "
       ".got .dynbss "},
  };
  for (const auto &[executable, emit_hash, emit_gnu_hash, names] : cases) {
    start("elf32-sparc");
    link.executable = executable;
    link.shared = !executable;
    link.emit_hash = emit_hash;
    link.emit_gnu_hash = emit_gnu_hash;
    orx &file = *input().owner;
    file.sections.clear();
    for (int twice = 0; twice < 2; ++twice) ASSERT_TRUE(orx_elf_link_create_dynamic_sections(file, link));
    EXPECT_EQ(names_of(file), names);

    const elf_link_hash_table &table = elf_hash_table(link);
    EXPECT_EQ(table.sgot->size, 4U);
    EXPECT_EQ(table.hgot->section, table.sgot);
    EXPECT_EQ(table.hgot->value, 0U);
    EXPECT_EQ(table.hgot->visibility(), STV_HIDDEN);
    // The 32-bit SPARC dynamic linker rewrites PLT entries at run time, so the section is code but
    // must stay writable.
    EXPECT_TRUE(table.splt->flags.all(SEC_CODE | SEC_LOAD) && table.splt->flags.none(SEC_READONLY));
  }
}

TEST_F(elf_link, types_a_dynamic_relocation_section_by_its_use_and_not_its_name) {
  ASSERT_TRUE(orx_elf_link_create_dynamic_sections(*input().owner, link));
  orx &dynobj = *elf_hash_table(link).dynobj;
  // Appended to .rel, this name gives .relauto, which also begins with .rela. Choosing the type by
  // prefix would turn SHT_REL into SHT_RELA.
  asection &automatic = *orx_make_section_anyway_with_flags(*input().owner, "auto", SEC_ALLOC);
  for (const bool is_rela : {false, true}) {
    asection *const made = orx_elf_make_dynamic_reloc_section(automatic, dynobj, 2, is_rela);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, is_rela ? ".relaauto" : ".relauto");
    EXPECT_EQ(elf_section_data(*made).this_hdr.sh_type, is_rela ? SHT_RELA : SHT_REL);
    EXPECT_EQ(orx_elf_make_dynamic_reloc_section(automatic, dynobj, 2, is_rela), made);
  }
}

TEST_F(elf_link, gives_a_local_symbol_a_dynamic_index_unless_it_is_discarded) {
  auto written = create(formats, "in", "elf32-sparc");
  ASSERT_TRUE(orx_set_arch_mach(*written, orx_arch_sparc, orx_mach_sparc));
  asymbol &label = *orx_make_empty_symbol(*written);
  label.name = "label";
  label.flags = BSF_LOCAL;
  label.section = orx_make_section(*written, ".bss");
  // Closing writes the object so that it can be read back; index 0 is the null symbol, so label
  // has index 1.
  ASSERT_TRUE(orx_set_symtab(*written, {&label}) && orx_close(std::move(written)));
  orx &file = *inputs.emplace_back(recognise(formats, file_text("in")));

  file.sections.first()->output_section = orx_abs_section_ptr;
  EXPECT_EQ(orx_elf_link_record_local_dynamic_symbol(link, file, 1), local_dynamic_outcome::discarded);
  file.sections.first()->output_section = &output_section(".bss", SEC_ALLOC);
  // Recording the symbol again reports success but adds no entry: the 2 below counts the null
  // symbol and label.
  for (int twice = 0; twice < 2; ++twice)
    EXPECT_EQ(orx_elf_link_record_local_dynamic_symbol(link, file, 1), local_dynamic_outcome::recorded);
  EXPECT_EQ(orx_elf_link_renumber_dynsyms(link), 2U);
  EXPECT_EQ(orx_elf_link_lookup_local_dynindx(link, file, 1), 1);
}

TEST_F(elf_link, can_choose_index_sections_for_text_and_for_data) {
  // Lacking SEC_ALLOC, this section is passed over although it is first and read-only.
  output_section(".comment", SEC_READONLY);
  const asection &data = output_section(".data", SEC_ALLOC), &text = output_section(".text", SEC_ALLOC | SEC_READONLY);
  orx_elf_init_2_index_sections(link);
  EXPECT_EQ(elf_hash_table(link).text_index_section, &text);
  EXPECT_EQ(elf_hash_table(link).data_index_section, &data);
}

TEST_F(elf_link, appends_relocations_to_a_created_section_while_they_fit) {
  using append = void (*)(asection &, const elf_internal_rela &);
  // A REL entry takes 8 bytes and a RELA entry 12, so each room holds exactly two. Symbol 5 with
  // R_SPARC_32 gives the info bytes 0, 0, 5, 3. The addend -4 becomes 0xfffffffc in RELA form and
  // is dropped from REL form.
  const struct {
    append form;
    size_t room;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {elf_append_rel, 16, {0, 0, 0x12, 0x34, 0, 0, 5, 3, 0, 0, 0x20, 0, 0, 0, 0, 22}},
      {elf_append_rela, 24, {0, 0, 0x12, 0x34, 0, 0, 5, 3,  0xff, 0xff, 0xff, 0xfc,
                             0, 0, 0x20, 0,    0, 0, 0, 22, 0,    0,    0,    0}},
  };
  for (const auto &[form, room, bytes] : cases) {
    asection &section = output_section(".rela.test", SEC_HAS_CONTENTS);
    section.contents = output->memory.make_array<uint8_t>(section.size = room);
    std::vector<std::string> failures;
    const auto previous = orx_set_assert_handler([&](std::string_view message) { failures.emplace_back(message); });
    form(section, {.r_offset = 0x1234, .r_info = elf32_r_info(5, R_SPARC_32), .r_addend = -4});
    form(section, {.r_offset = 0x2000, .r_info = elf32_r_info(0, R_SPARC_RELATIVE)});
    EXPECT_TRUE(failures.empty());
    // A third entry has no room: it raises one assertion failure and leaves both the count and the
    // bytes as they were.
    form(section, {.r_offset = 0x3000, .r_info = elf32_r_info(1, R_SPARC_32)});
    // The handler holds a reference to failures, which ends with this iteration, so the old one
    // goes back.
    orx_set_assert_handler(previous);
    EXPECT_EQ(section.reloc_count, 2U) << room;
    EXPECT_EQ(std::vector<uint8_t>(section.contents.begin(), section.contents.end()), bytes) << room;
    ASSERT_EQ(failures.size(), 1U) << room;
    EXPECT_NE(failures[0].find("assertion fail"), std::string::npos) << failures[0];
  }
}

} // namespace
