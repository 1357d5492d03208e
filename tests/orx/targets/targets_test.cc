/*
 * Checks which formats a library offers and which of them it picks, for a name, a triple or the
 * contents of a file. Each test runs once per configuration, on a library made anew from the
 * parameter. Objects and archives are written through that library, read back as text and handed
 * to detection, so writing and recognising are tested together.
 */
#include "orx/fixture.h"

namespace {

class configured_targets : public orx_fixture, public testing::WithParamInterface<const target_configuration *> {
protected:
  /// An object that holds nothing.
  std::string empty_object(std::string_view target, orx_architecture arch) {
    // The same file name is used by each call, so the text is returned rather than the name.
    auto file = create(own, "empty.o", target);
    orx_set_arch_mach(*file, arch, 0);
    EXPECT_TRUE(orx_close(std::move(file)));
    return file_text("empty.o");
  }

  std::string archive_of(std::string_view object, bool with_map) {
    // The archive holds a plain pointer to the member, which therefore has to stay open until the
    // archive is closed.
    const auto member = orx_openr_memory(own, "member.o", bytes_of(object));
    auto archive = create(own, "lib.a", {}, orx_archive);
    archive->has_armap = with_map;
    orx_set_archive_members(*archive, {member.get()});
    EXPECT_TRUE(orx_close(std::move(archive)));
    return file_text("lib.a");
  }

  std::string detected(std::string_view text, orx_format format = orx_object) {
    const auto file = recognise(own, text, format);
    // A refusal comes back as the error text, so a test can expect it just like a format's name.
    return file ? std::string(file->xvec->name) : orx_errmsg();
  }

  // Belongs to one test, so a changed default or page size does not reach the next.
  orx_library own = orx_init(*GetParam());
};

TEST_P(configured_targets, the_triple_names_the_default) {
  EXPECT_EQ(own.default_target().name, "elf32-sparc");
  EXPECT_EQ(orx_find_target(own, GetParam()->triple), &own.default_target());
  EXPECT_EQ(orx_get_target_info(own, "sparclite-x-elf")->default_arch->printable_name, "sparc");
  EXPECT_FALSE(orx_set_default_target(own, "i386-pc-linux"));
  EXPECT_EQ(orx_get_error(), orx_error_invalid_target);
}

TEST_P(configured_targets, only_the_rtems_tools_have_coff) {
  // Compares addresses, which works because the suite is instantiated with pointers to the
  // configurations themselves.
  const bool is_rtems = GetParam() == &rtems_configuration;
  std::string names;
  for (const orx_target *target : own.targets()) names += format("%s ", target->name);
  // The inserted name brings its own trailing space, so the list stays well formed without it.
  EXPECT_EQ(names, format("elf32-sparc a.out-sunos-big %self32-little elf32-big plugin srec symbolsrec verilog tekhex "
                          "binary ihex ",
                          is_rtems ? "coff-sparc " : ""));
  // Without a COFF format the triple is not refused but falls to a.out.
  EXPECT_EQ(orx_find_target(own, "sparc-x-coff")->name, is_rtems ? "coff-sparc" : "a.out-sunos-big");
  EXPECT_EQ(detected(empty_object("sparc-sun-sunos4", orx_arch_sparc)), "a.out-sunos-big");
}

TEST_P(configured_targets, the_most_specific_format_takes_a_file) {
  const std::string sparc = empty_object("elf32-sparc", orx_arch_sparc);
  const std::string little = empty_object("elf32-little", orx_arch_unknown);
  EXPECT_EQ(detected(sparc), "elf32-sparc");
  EXPECT_EQ(detected(empty_object("elf32-big", orx_arch_unknown)), "elf32-big");
  EXPECT_EQ(detected(little), "elf32-little");
  EXPECT_EQ(detected(archive_of(sparc, true), orx_archive), "elf32-sparc");
  EXPECT_EQ(detected(archive_of(little, true), orx_archive), "elf32-little");
  // The same little-endian member gives another answer without a map: nothing is left to tell the
  // formats apart by, and the default takes the archive.
  EXPECT_EQ(detected(archive_of(little, false), orx_archive), "elf32-sparc");

  // Without the default's head start, its better priority still beats the generic ELF format.
  ASSERT_TRUE(orx_set_default_target(own, "srec"));
  EXPECT_EQ(detected(sparc), "elf32-sparc");
  // The magic alone, an archive without members, is enough. It goes to elf32-sparc although "srec"
  // is now the default.
  EXPECT_EQ(detected("!<arch>\n", orx_archive), "elf32-sparc");
}

TEST_P(configured_targets, text_images_are_told_apart_and_triples_are_matched_in_order) {
  // The checksums are real. For srec, 04 + 00 + 00 + 41 = 45 in hexadecimal, whose complement is
  // BA; for ihex, 01 + 00 + 00 + 00 + 41 = 42, whose negation is BE. Verilog text is refused even
  // though the library has that format.
  const std::pair<std::string_view, std::string_view> images[] = {
      {"S104000041BA\n", "srec"},
      {"$$ a\r\n  x $1\r\n$$ \r\n", "symbolsrec"},
      {":0100000041BE\n", "ihex"},
      {"%0781010\n", "tekhex"},
      {"@00000000\r\n01 \r\n", "File format not recognized"},
      {"anything", "File format not recognized"}};
  for (const auto &[text, found] : images) EXPECT_EQ(detected(text), found) << text;

  const std::pair<std::string_view, std::string_view> triples[] = {{"sparc-sun-sunos4", "a.out-sunos-big"},
                                                                   {"m68k-wrs-vxworks", "a.out-sunos-big"},
                                                                   {"sparc-any-linux-gnu", "elf32-sparc"},
                                                                   {"sparc64-any-aout", "a.out-sunos-big"},
                                                                   {"sparc-qel-rtems4.11", "elf32-sparc"}};
  for (const auto &[triple, name] : triples) EXPECT_EQ(orx_find_target(own, triple)->name, name) << triple;
  // A failed lookup returns null and sets the error, which is read before another call can change
  // it.
  EXPECT_EQ(orx_find_target(own, "i386-pc-linux"), nullptr);
  EXPECT_EQ(orx_get_error(), orx_error_invalid_target);
}

TEST_P(configured_targets, page_sizes_change_for_both_byte_orders_of_one_library) {
  const orx_vma usual = orx_emul_get_maxpagesize(library, "elf32-little");
  // Set through the big-endian name and read through the little-endian one, to show that both
  // change together. For "srec" the setting has no effect and the size reads as 0. The fixture's
  // other library keeps its usual value.
  orx_emul_set_maxpagesize(own, "elf32-big", 0x400);
  orx_emul_set_maxpagesize(own, "srec", 0x400);
  EXPECT_EQ(orx_emul_get_maxpagesize(own, "elf32-little"), 0x400U);
  EXPECT_EQ(orx_emul_get_maxpagesize(own, "srec"), 0U);
  EXPECT_EQ(orx_emul_get_maxpagesize(library, "elf32-little"), usual);
}

INSTANTIATE_TEST_SUITE_P(triples, configured_targets, testing::Values(&bare_metal_configuration, &rtems_configuration));

} // namespace
